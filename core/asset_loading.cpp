// The asset catalogue: name templates and the load order of buffers, tiles, sprites,
// masks and glyphs.
#include "core/asset_loading.h"

#include <chrono>
#include <thread>

#include "core/viewer.h"
#include "platform/files.h"

namespace {

constexpr int MaskPollMs = 10;
constexpr gfx::Colorref MaskWhite = 0xFFFFFF;

char Digit(int value) { return static_cast<char>('0' + value % 10); }

std::string InFolder(const Viewer& viewer, const std::string& name) {
  return (viewer.dataFolder / name).string();
}

void LoadCollectionEntry(Viewer& viewer, PixelSurface& surface, const std::string& name) {
  if (surface.Load(InFolder(viewer, name).c_str()) != 1) return;
  surface.BindToWindow(viewer.window);
  surface.SetRowDelay(-1);
}

void LoadSprite(Viewer& viewer, int number, int variant) {
  ViewerSurfaces& s = viewer.surfaces;
  const std::string imageName = InFolder(viewer, SpriteFileName(number, variant));
  const std::string maskName = InFolder(viewer, MaskFileName(number, variant));
  PixelSurface& image = s.SpriteImages[variant][number];
  Surface& mask = s.SpriteMasks[variant][number];
  if (image.Load(imageName.c_str()) != 1) return;
  if (mask.LoadBitmapFile(maskName.c_str()) == 0) {
    // The file may have vanished since the first load: its cache would never fill, so the
    // mask is skipped and stays empty.
    if (s.MaskWorkSurface.Load(imageName.c_str()) == 1) {
      GenerateMask(viewer);
      mask.CreateFromSurface(0, 0, image.Width(), image.Height(), s.FrameBuffer);
      mask.SaveBitmapFile(maskName.c_str());
    }
  }
  mask.BindToWindow(viewer.window);
  image.BindToWindow(viewer.window);
  image.SetRowDelay(-1);
}

}  // namespace

std::string TileFileName(int tile) {
  std::string name = "bmp/map/000.bmp";
  name[8] = Digit(tile / 100);
  name[9] = Digit(tile / 10);
  name[10] = Digit(tile);
  return name;
}

std::string SpriteFileName(int number, int variant) {
  std::string name = "bmp/chr0x-y.bmp";
  name[7] = Digit(number / 10);
  name[8] = Digit(number);
  name[10] = Digit(variant);
  return name;
}

std::string MaskFileName(int number, int variant) {
  std::string name = "bmp/msk/chr0x-y-ms.bmp";
  name[11] = Digit(number / 10);
  name[12] = Digit(number);
  name[14] = Digit(variant);
  return name;
}

std::string GlyphFileName(int glyph) {
  std::string name = "bmp/asc_chr/asc_chr00.bmp";
  name[19] = Digit(glyph / 10);
  name[20] = Digit(glyph);
  return name;
}

void GenerateMask(Viewer& viewer) {
  PixelSurface& work = viewer.surfaces.MaskWorkSurface;
  while (work.IsPixelCacheReady() != 1)
    std::this_thread::sleep_for(std::chrono::milliseconds(MaskPollMs));
  const int width = work.Width();
  const int height = work.Height();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      viewer.surfaces.FrameBuffer.PutPixel(x, y, work.PixelAt(x, y) == 0 ? MaskWhite : 0);
}

void LoadAssets(Viewer& viewer) {
  ViewerSurfaces& s = viewer.surfaces;
  s.MaskWorkSurface.BindToWindow(viewer.window);
  s.FrameBuffer.BindToWindow(viewer.window);
  s.FrameBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);
  s.ScrollBuffer.BindToWindow(viewer.window);
  s.ScrollBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);

  // Temporaries an interrupted earlier start left beside the masks go before new ones are made.
  gfx::RemoveLeftoverTemporaries(InFolder(viewer, "bmp/msk").c_str());
  for (int tile = 0; tile < TileCount; ++tile)
    LoadCollectionEntry(viewer, s.TileSet[tile], TileFileName(tile));
  for (int number = 1; number <= LoadedSpriteNumbers; ++number)
    for (int variant = 1; variant <= LoadedSpriteVariants; ++variant)
      LoadSprite(viewer, number, variant);
  for (int glyph = 0; glyph < GlyphCount; ++glyph)
    LoadCollectionEntry(viewer, s.GlyphSet[glyph], GlyphFileName(glyph % 100));
}
