// The asset catalogue: name templates and the load order of buffers, tiles, sprites,
// masks and glyphs.
#include "core/asset_loading.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "core/viewer_surfaces.h"
#include "data/unreadable_file.h"

namespace {

constexpr int MaskPollMs = 10;
constexpr gfx::Colorref MaskWhite = 0xFFFFFF;

char Digit(int value) { return static_cast<char>('0' + value % 10); }

void ReportImage(AssetCheck& check, FindingLevel level, const std::string& name, std::string problem,
                 std::string effect) {
  check.sink.Report({level, name, 0, 0, "", std::nullopt, std::move(problem), std::move(effect)});
}

std::string SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// The kind the image reader gives the file by its leading bytes, whatever its name says.
ImageKind KindOfFile(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return ImageKind::None;
  ImageFile probe;
  const ImageKind kind = probe.DetectKind(file);
  std::fclose(file);
  return kind;
}

std::string RefusalOf(ImageKind kind) {
  switch (kind) {
    case ImageKind::Bmp:
      return "refused: the BMP reader cannot read it";
    case ImageKind::Jpeg:
      return "refused: the JPEG reader cannot read it";
    case ImageKind::Gif:
      return "refused: the GIF reader cannot read it";
    case ImageKind::Png:
      return "refused: a PNG file, which is only measured";
    default:
      return "refused: not a BMP, JPEG or GIF file";
  }
}

// Counts a load in its group's tally; a failed one is reported as missing (a note, which the
// check makes an error when something needs the file) or refused (an error). The check says
// what needs it.
void TallyLoad(AssetCheck* check, GroupTally AssetCheck::*group, const std::string& name, bool loaded,
               ImageKind kind) {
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
  const std::string reason = UnreadableReason(name);
  if (reason == "missing") {
    ReportImage(*check, FindingLevel::Note, name, "missing", "nothing draws it");
    return;
  }
  ++tally.refused;
  ReportImage(*check, FindingLevel::Error, name,
              reason == "not a regular file" ? reason : RefusalOf(KindOfFile(name)), "nothing draws it");
}

void LoadCollectionEntry(PixelSurface& surface, const std::string& name, AssetCheck* check,
                         GroupTally AssetCheck::*group) {
  // A check reads no pixels back: no cache worker is started.
  if (check != nullptr) surface.SetRowDelay(-1);
  const bool loaded = surface.Load(name.c_str()) == 1;
  TallyLoad(check, group, name, loaded, surface.imageFile.kind);
  if (!loaded) return;
  surface.BindToWindow();
  surface.SetRowDelay(-1);
}

// The mask of a sprite whose image loaded, as a check sees it: nothing is generated.
void CheckMask(AssetCheck& check, const PixelSurface& image, Surface& mask, const std::string& imageName,
               const std::string& maskName) {
  if (mask.LoadBitmapFile(maskName.c_str()) == 1) {
    ++check.masks.loaded;
    if (mask.Width() != image.Width() || mask.Height() != image.Height())
      ReportImage(check, FindingLevel::Warning, maskName,
                  "the mask is " + SizeText(mask.Width(), mask.Height()) + ", its sprite " +
                      SizeText(image.Width(), image.Height()),
                  "the mask is applied at its own size");
    return;
  }
  const std::string reason = UnreadableReason(maskName);
  if (reason == "missing") {
    ReportImage(check, FindingLevel::Note, maskName, "missing",
                "generated from " + imageName + " and written here on the first start");
    return;
  }
  ++check.masks.refused;
  const ImageKind kind = KindOfFile(maskName);
  ReportImage(check, FindingLevel::Error, maskName,
              reason == "not a regular file"
                  ? reason
                  : (kind == ImageKind::Bmp ? RefusalOf(kind) : "refused: masks are read as BMP only"),
              "a mask is generated and written over it on the first start");
}

void LoadSprite(int number, int variant, AssetCheck* check) {
  const std::string imageName = SpriteFileName(number, variant);
  const std::string maskName = MaskFileName(number, variant);
  PixelSurface& image = SpriteImages[variant][number];
  Surface& mask = SpriteMasks[variant][number];
  if (check != nullptr) image.SetRowDelay(-1);
  const bool loaded = image.Load(imageName.c_str()) == 1;
  TallyLoad(check, &AssetCheck::sprites, imageName, loaded, image.imageFile.kind);
  if (!loaded) return;
  if (check != nullptr) {
    CheckMask(*check, image, mask, imageName, maskName);
    return;
  }
  if (mask.LoadBitmapFile(maskName.c_str()) == 0) {
    // The file may have vanished since the first load: its cache would never fill, so the
    // mask is skipped and stays empty.
    if (MaskWorkSurface.Load(imageName.c_str()) == 1) {
      GenerateMask();
      mask.CreateFromSurface(0, 0, image.Width(), image.Height(), FrameBuffer);
      mask.SaveBitmapFile(maskName.c_str());
    }
  }
  mask.BindToWindow();
  image.BindToWindow();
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

void GenerateMask() {
  while (MaskWorkSurface.IsPixelCacheReady() != 1)
    std::this_thread::sleep_for(std::chrono::milliseconds(MaskPollMs));
  const int width = MaskWorkSurface.Width();
  const int height = MaskWorkSurface.Height();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      FrameBuffer.PutPixel(x, y, MaskWorkSurface.PixelAt(x, y) == 0 ? MaskWhite : 0);
}

void LoadAssets(AssetCheck* check) {
  MaskWorkSurface.BindToWindow();
  FrameBuffer.BindToWindow();
  FrameBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);
  ScrollBuffer.BindToWindow();
  ScrollBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);

  for (int tile = 0; tile < TileCount; ++tile)
    LoadCollectionEntry(TileSet[tile], TileFileName(tile), check, &AssetCheck::tiles);
  for (int number = 1; number <= LoadedSpriteNumbers; ++number)
    for (int variant = 1; variant <= LoadedSpriteVariants; ++variant) LoadSprite(number, variant, check);
  // Glyphs 100 and up load the files of glyphs 0 to 99 again: those are tallied once.
  for (int glyph = 0; glyph < GlyphCount; ++glyph)
    LoadCollectionEntry(GlyphSet[glyph], GlyphFileName(glyph % GlyphFiles), check,
                        glyph < GlyphFiles ? &AssetCheck::glyphs : nullptr);
}
