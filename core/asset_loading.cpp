// The asset catalogue: name templates and the load order of buffers, tiles, sprites,
// masks and glyphs.
#include "core/asset_loading.h"

#include <chrono>
#include <thread>
#include <vector>

#include "core/viewer.h"
#include "data/unreadable_file.h"
#include "platform/files.h"
#include "platform/gfx/bmp_decoder.h"
#include "platform/picture_decoder.h"

namespace {

constexpr int MaskPollMs = 10;
constexpr gfx::Colorref MaskWhite = 0xFFFFFF;

char Digit(int value) { return static_cast<char>('0' + value % 10); }

std::string InFolder(const Viewer& viewer, const std::string& name) {
  return (viewer.dataFolder / name).string();
}

void ReportImage(AssetCheck& check, FindingLevel level, const std::string& name, std::string problem,
                 std::string effect) {
  check.sink.Report({level, name, 0, 0, "", std::nullopt, std::move(problem), std::move(effect)});
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Why an image did not load, from the same read and decoder that the load ran; "missing"
// when there is no file.
std::string ImageProblem(const std::string& path, bool bmpOnly) {
  std::vector<std::uint8_t> bytes;
  switch (gfx::ReadWholeFile(path.c_str(), gfx::MaxBmpFileBytes, bytes)) {
    case gfx::FileRead::Ok:
      break;
    case gfx::FileRead::TooLarge:
      return "refused: TooLarge";
    default:
      return UnreadableReason(path);
  }
  const ImageKind kind = ImageFile::DetectKind(bytes.data(), bytes.size());
  if (bmpOnly && kind != ImageKind::Bmp) return "refused: masks are read as BMP only";
  switch (kind) {
    case ImageKind::Bmp:
      return std::string("refused: ") + gfx::BmpRefusalName(gfx::DecodeBmp(bytes.data(), bytes.size()).refusal);
    case ImageKind::Jpeg:
      return std::string("refused: ") +
             gfx::PictureRefusalName(gfx::DecodeJpeg(bytes.data(), bytes.size()).refusal);
    case ImageKind::Gif:
      return std::string("refused: ") +
             gfx::PictureRefusalName(gfx::DecodeGif(bytes.data(), bytes.size()).refusal);
    case ImageKind::Png:
      return "refused: a PNG file, which is only measured";
    default:
      return "refused: not a BMP, JPEG or GIF file";
  }
}

// Counts a load in its group's tally; a failed one is reported as missing (a note, which the
// check makes an error when something needs the file) or refused (an error). The check says
// what needs it.
void TallyLoad(AssetCheck* check, GroupTally AssetCheck::*group, const std::string& name,
               const std::string& path, bool loaded, ImageKind kind) {
  if (check == nullptr || group == nullptr) return;
  GroupTally& tally = check->*group;
  if (loaded) {
    ++tally.loaded;
    if (kind == ImageKind::Jpeg || kind == ImageKind::Gif)
      ReportImage(*check, FindingLevel::Note, name,
                  std::string(kind == ImageKind::Jpeg ? "a JPEG" : "a GIF") + " file under a .bmp name",
                  "read as what its leading bytes say");
    return;
  }
  const std::string problem = ImageProblem(path, false);
  if (problem == "missing") {
    ReportImage(*check, FindingLevel::Note, name, problem, "nothing draws it");
    return;
  }
  ++tally.refused;
  ReportImage(*check, FindingLevel::Error, name, problem, "nothing draws it");
}

void LoadCollectionEntry(Viewer& viewer, PixelSurface& surface, const std::string& name,
                         AssetCheck* check = nullptr, GroupTally AssetCheck::*group = nullptr) {
  // A check reads no pixels back: no cache worker is started.
  if (check != nullptr) surface.SetRowDelay(-1);
  const std::string path = InFolder(viewer, name);
  const bool loaded = surface.Load(path.c_str()) == 1;
  TallyLoad(check, group, name, path, loaded, surface.File().kind);
  if (!loaded) return;
  surface.BindToWindow(viewer.window);
  surface.SetRowDelay(-1);
}

// The mask of a sprite whose image loaded, as a check sees it: nothing is generated.
void CheckMask(AssetCheck& check, const PixelSurface& image, Surface& mask, const std::string& imageName,
               const std::string& maskName, const std::string& maskPath) {
  if (mask.LoadBitmapFile(maskPath.c_str()) == 1) {
    ++check.masks.loaded;
    if (mask.Width() != image.Width() || mask.Height() != image.Height())
      ReportImage(check, FindingLevel::Warning, maskName,
                  "the mask is " + SizeText(mask.Width(), mask.Height()) + ", its sprite " +
                      SizeText(image.Width(), image.Height()),
                  "the mask is applied at its own size");
    return;
  }
  const std::string problem = ImageProblem(maskPath, true);
  if (problem == "missing") {
    ReportImage(check, FindingLevel::Note, maskName, problem,
                "generated from " + imageName + " and written here on the first start");
    return;
  }
  ++check.masks.refused;
  // The writer replaces a regular file only.
  ReportImage(check, FindingLevel::Error, maskName, problem,
              problem == "not a regular file"
                  ? "a mask is generated on every start and cannot be written there: a message box each time"
                  : "a mask is generated and written over it on the first start");
}

void LoadSprite(Viewer& viewer, int number, int variant, AssetCheck* check) {
  ViewerSurfaces& s = viewer.surfaces;
  const std::string imageName = InFolder(viewer, SpriteFileName(number, variant));
  const std::string maskName = InFolder(viewer, MaskFileName(number, variant));
  PixelSurface& image = s.SpriteImages[variant][number];
  Surface& mask = s.SpriteMasks[variant][number];
  if (check != nullptr) image.SetRowDelay(-1);
  const bool loaded = image.Load(imageName.c_str()) == 1;
  TallyLoad(check, &AssetCheck::sprites, SpriteFileName(number, variant), imageName, loaded,
            image.File().kind);
  if (!loaded) return;
  if (check != nullptr) {
    CheckMask(*check, image, mask, SpriteFileName(number, variant), MaskFileName(number, variant), maskName);
    return;
  }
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

void LoadAssets(Viewer& viewer, AssetCheck* check) {
  ViewerSurfaces& s = viewer.surfaces;
  s.MaskWorkSurface.BindToWindow(viewer.window);
  s.FrameBuffer.BindToWindow(viewer.window);
  s.FrameBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);
  s.ScrollBuffer.BindToWindow(viewer.window);
  s.ScrollBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);

  // Temporaries an interrupted earlier start left beside the masks go before new ones are made;
  // a check leaves them.
  if (check == nullptr) gfx::RemoveLeftoverTemporaries(InFolder(viewer, "bmp/msk").c_str());
  for (int tile = 0; tile < TileCount; ++tile)
    LoadCollectionEntry(viewer, s.TileSet[tile], TileFileName(tile), check, &AssetCheck::tiles);
  for (int number = 1; number <= LoadedSpriteNumbers; ++number)
    for (int variant = 1; variant <= LoadedSpriteVariants; ++variant)
      LoadSprite(viewer, number, variant, check);
  // Glyphs 100 and up load the files of glyphs 0 to 99 again: those are tallied once.
  for (int glyph = 0; glyph < GlyphCount; ++glyph)
    LoadCollectionEntry(viewer, s.GlyphSet[glyph], GlyphFileName(glyph % GlyphFiles), check,
                        glyph < GlyphFiles ? &AssetCheck::glyphs : nullptr);
}
