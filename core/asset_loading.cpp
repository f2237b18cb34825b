// The asset catalogue: name templates and the load order of buffers, tiles, sprites,
// masks and glyphs.
#include "core/asset_loading.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/asset_check.h"
#include "core/viewer.h"
#include "platform/file_read_ahead.h"
#include "platform/files.h"
#include "platform/gfx/bmp_decoder.h"
#include "platform/message_box.h"
#include "platform/utf8_path.h"
#include "platform/worker_pool.h"

namespace {

constexpr gfx::Colorref MaskWhite = 0xFFFFFF;

char Digit(int value) { return static_cast<char>('0' + value % 10); }

std::string InFolder(const Viewer& viewer, const std::string& name) {
  return gfx::Utf8FromPath(viewer.dataFolder / name);
}

// `path` is `name` in the data folder.
void LoadCollectionEntry(Viewer& viewer, PixelSurface& surface, const std::string& name,
                         const std::string& path, AssetCheck* check = nullptr,
                         GroupTally AssetCheck::*group = nullptr,
                         gfx::FileReadAhead* ahead = nullptr) {
  // A check reads no pixels back: no cache worker is started.
  if (check != nullptr) surface.SetRowDelay(-1);
  const bool loaded = surface.Load(path.c_str(), ahead) == 1;
  TallyLoad(check, group, name, path, loaded, surface.File().kind);
  if (!loaded) return;
  surface.BindToWindow(viewer.window);
  surface.SetRowDelay(-1);
}

// While the masks are made, a failed save shows its box the first time its message comes
// up and never again in that start: a read-only or full data folder would otherwise ask for
// one click per mask. What was not saved is summed up in one line at the end.
class MaskSaveFailures final : public gfx::MessageBoxPresenter {
 public:
  MaskSaveFailures() : next_(gfx::InstalledMessageBoxPresenter()) {
    gfx::SetMessageBoxPresenter(this);
  }
  ~MaskSaveFailures() override { gfx::SetMessageBoxPresenter(&next_); }
  MaskSaveFailures(const MaskSaveFailures&) = delete;
  MaskSaveFailures& operator=(const MaskSaveFailures&) = delete;

  void ShowError(std::string_view caption, std::string_view text) override {
    {
      std::lock_guard lock(lock_);
      if (!shown_.emplace(caption, text).second) return;
    }
    next_.ShowError(caption, text);
  }
  // A mask staged for writing, or one that failed at once.
  void Staged(bool staged) { staged ? ++staged_ : ++unsaved_; }
  // How many of the staged masks the batch wrote.
  void Committed(int written) { unsaved_ += staged_ - written; }
  void Report(const std::string& folder) const {
    if (unsaved_ == 0) return;
    std::fprintf(stderr, "korvane-map: %d %s not saved in %s\n", unsaved_,
                 unsaved_ == 1 ? "mask was" : "masks were", folder.c_str());
  }

 private:
  gfx::MessageBoxPresenter& next_;
  std::mutex lock_;  // boxes may come from any thread
  std::set<std::pair<std::string, std::string>> shown_;
  int staged_ = 0;
  int unsaved_ = 0;
};

// The mask rule of GenerateMask, read from the image's own pixels: no worker, no file.
std::unique_ptr<gfx::Bitmap> MaskInMemory(const PixelSurface& image) {
  const gfx::Bitmap* pixels = image.Bitmap();
  if (pixels == nullptr) return nullptr;
  auto mask = std::make_unique<gfx::Bitmap>(pixels->Width(), pixels->Height());
  for (int y = 0; y < pixels->Height(); ++y)
    for (int x = 0; x < pixels->Width(); ++x)
      mask->SetPixel(x, y, pixels->PixelAt(x, y) == 0 ? MaskWhite : 0);
  return mask;
}

// Where a sprite and its mask are read from, in the data folder.
struct SpritePaths {
  std::string image;
  std::string mask;
};

SpritePaths SpritePathsIn(const Viewer& viewer, int number, int variant) {
  return {InFolder(viewer, SpriteFileName(number, variant)),
          InFolder(viewer, MaskFileName(number, variant))};
}

void LoadSprite(Viewer& viewer, int number, int variant, const SpritePaths& paths,
                AssetCheck* check, GeneratedMasks masks, gfx::AtomicWriteBatch& newMasks,
                MaskSaveFailures& saveFailures, gfx::FileReadAhead* ahead = nullptr) {
  ViewerSurfaces& s = viewer.surfaces;
  const std::string imageFile = SpriteFileName(number, variant);
  const std::string maskFile = MaskFileName(number, variant);
  const std::string& imageName = paths.image;
  const std::string& maskName = paths.mask;
  PixelSurface& image = s.SpriteImages[variant][number];
  Surface& mask = s.SpriteMasks[variant][number];
  if (check != nullptr) image.SetRowDelay(-1);
  const bool loaded = image.Load(imageName.c_str(), ahead) == 1;
  TallyLoad(check, &AssetCheck::sprites, imageFile, imageName, loaded, image.File().kind);
  if (!loaded) return;
  if (check != nullptr) {
    CheckMask(*check, image, mask, imageFile, maskFile, maskName, ahead);
    return;
  }
  const bool maskLoaded = mask.LoadBitmapFile(maskName.c_str(), ahead) != 0;
  if (!maskLoaded && masks == GeneratedMasks::InMemory) {
    mask.SetImage(MaskInMemory(image));
  } else if (!maskLoaded) {
    // The file may have vanished since the first load: its cache would never fill, so the
    // mask is skipped and stays empty.
    if (s.MaskWorkSurface.Load(imageName.c_str()) == 1) {
      GenerateMask(viewer);
      mask.CreateFromSurface(0, 0, image.Width(), image.Height(), s.FrameBuffer);
      saveFailures.Staged(mask.StageBitmapFile(maskName.c_str(), newMasks) == 1);
    }
  }
  mask.BindToWindow(viewer.window);
  image.BindToWindow(viewer.window);
  image.SetRowDelay(-1);
}

// Every path a start reads, built once for the read-ahead and the loads: each tile, each
// sprite with its mask, and each glyph file, in the data folder.
struct StartPaths {
  explicit StartPaths(const std::filesystem::path& folder) {
    // The folder with its separator, as `folder / name` writes it, then each name: the strings
    // InFolder gives, without a path object for each of some 1,600 files.
    const std::string prefix = gfx::Utf8FromPath(folder / "");
    auto in = [&prefix](const std::string& name) { return prefix + name; };
    tiles.reserve(TileCount);
    for (int tile = 0; tile < TileCount; ++tile) tiles.push_back(in(TileFileName(tile)));
    sprites.reserve(LoadedSpriteNumbers * LoadedSpriteVariants);
    for (int number = 1; number <= LoadedSpriteNumbers; ++number)
      for (int variant = 1; variant <= LoadedSpriteVariants; ++variant)
        sprites.push_back({in(SpriteFileName(number, variant)), in(MaskFileName(number, variant))});
    glyphFiles.reserve(GlyphFiles);
    for (int file = 0; file < GlyphFiles; ++file) glyphFiles.push_back(in(GlyphFileName(file)));
  }
  const SpritePaths& Sprite(int number, int variant) const {
    return sprites[(number - 1) * LoadedSpriteVariants + variant - 1];
  }

  std::vector<std::string> tiles;
  std::vector<SpritePaths> sprites;  // number by number, variant by variant
  std::vector<std::string> glyphFiles;
};

// The files the tile and sprite loops read, in their order: each tile, then each sprite with
// its mask (a mask is asked for only when its sprite loaded; the read-ahead passes over the
// others).
std::vector<gfx::FileToRead> TileAndSpriteFiles(const StartPaths& paths) {
  std::vector<gfx::FileToRead> files;
  files.reserve(TileCount + 2 * LoadedSpriteNumbers * LoadedSpriteVariants);
  for (const std::string& tile : paths.tiles) files.push_back({tile, ImageFile::MaxFileBytes});
  for (int number = 1; number <= LoadedSpriteNumbers; ++number)
    for (int variant = 1; variant <= LoadedSpriteVariants; ++variant) {
      const SpritePaths& sprite = paths.Sprite(number, variant);
      files.push_back({sprite.image, ImageFile::MaxFileBytes});
      files.push_back({sprite.mask, gfx::MaxBmpFileBytes});
    }
  return files;
}

}  // namespace

// The paths, and the read-ahead of the files the tile and sprite loops read. A mask read early
// reads what the loop would: new masks are only staged until the commit.
class AssetReads {
 public:
  explicit AssetReads(const std::filesystem::path& dataFolder) : folder(dataFolder), paths(dataFolder) {
    ahead.emplace(TileAndSpriteFiles(paths));
  }
  const std::filesystem::path folder;
  const StartPaths paths;
  std::optional<gfx::FileReadAhead> ahead;  // gone once the loops have taken their files
};

void AssetReadsDeleter::operator()(AssetReads* reads) const { delete reads; }

StartedAssetReads StartAssetReads(const std::filesystem::path& dataFolder) {
  return StartedAssetReads(new AssetReads(dataFolder));
}

namespace {

std::vector<gfx::FileToRead> GlyphFilesInOrder(const StartPaths& paths) {
  std::vector<gfx::FileToRead> files;
  files.reserve(GlyphCount);
  for (int glyph = 0; glyph < GlyphCount; ++glyph)
    files.push_back({paths.glyphFiles[glyph % GlyphFiles], ImageFile::MaxFileBytes});
  return files;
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
  work.WaitForPixelCache();
  const int width = work.Width();
  const int height = work.Height();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      viewer.surfaces.FrameBuffer.PutPixel(x, y, work.PixelAt(x, y) == 0 ? MaskWhite : 0);
}

void LoadAssets(Viewer& viewer, AssetCheck* check, GeneratedMasks masks, StartedAssetReads started) {
  ViewerSurfaces& s = viewer.surfaces;
  s.MaskWorkSurface.BindToWindow(viewer.window);
  s.FrameBuffer.BindToWindow(viewer.window);
  s.FrameBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);
  s.ScrollBuffer.BindToWindow(viewer.window);
  s.ScrollBuffer.CreateFromWindowRegion(0, 0, BufferWidth, BufferHeight);

  // Temporaries an interrupted earlier start left beside the masks go before new ones are made;
  // a check leaves them.
  if (check == nullptr && masks == GeneratedMasks::Written)
    gfx::RemoveLeftoverTemporaries(InFolder(viewer, "bmp/msk").c_str());
  // Each load queues a tiny cache job; they are run together once every image is loaded, and
  // a mask waits for no thread, its job being taken back and run here.
  gfx::WakeupHold heldCacheJobs(gfx::SharedWorkerPool());
  if (!started || started->folder != viewer.dataFolder) started = StartAssetReads(viewer.dataFolder);
  const StartPaths& paths = started->paths;
  {
    // New masks are written as they are made and made durable together once all are written.
    // A check writes nothing, so it has no saves to fail.
    MaskSaveFailures saveFailures;
    gfx::AtomicWriteBatch newMasks;
    {
      // The files are read on a few threads while the ones before them are decoded here.
      gfx::FileReadAhead& ahead = *started->ahead;
      for (int tile = 0; tile < TileCount; ++tile)
        LoadCollectionEntry(viewer, s.TileSet[tile], TileFileName(tile), paths.tiles[tile], check,
                            &AssetCheck::tiles, &ahead);
      for (int number = 1; number <= LoadedSpriteNumbers; ++number)
        for (int variant = 1; variant <= LoadedSpriteVariants; ++variant)
          LoadSprite(viewer, number, variant, paths.Sprite(number, variant), check, masks,
                     newMasks, saveFailures, &ahead);
      started->ahead.reset();
    }
    saveFailures.Committed(CommitBitmapFiles(newMasks));
    saveFailures.Report(InFolder(viewer, "bmp/msk"));
  }
  // Read ahead only once the masks are in place, so that no glyph is read from before the commit.
  gfx::FileReadAhead ahead(GlyphFilesInOrder(paths));
  // Glyphs 100 and up load the files of glyphs 0 to 99 again: those are tallied once.
  for (int glyph = 0; glyph < GlyphCount; ++glyph)
    LoadCollectionEntry(viewer, s.GlyphSet[glyph], GlyphFileName(glyph % GlyphFiles),
                        paths.glyphFiles[glyph % GlyphFiles], check,
                        glyph < GlyphFiles ? &AssetCheck::glyphs : nullptr, &ahead);
}

void ReloadTile(Viewer& viewer, int tile) {
  PixelSurface& surface = viewer.surfaces.TileSet[tile];
  surface.ReleaseImage();
  LoadCollectionEntry(viewer, surface, TileFileName(tile), InFolder(viewer, TileFileName(tile)));
}

void ReloadGlyphFile(Viewer& viewer, int file) {
  for (int glyph = file; glyph < GlyphCount; glyph += GlyphFiles) {
    PixelSurface& surface = viewer.surfaces.GlyphSet[glyph];
    surface.ReleaseImage();
    LoadCollectionEntry(viewer, surface, GlyphFileName(file), InFolder(viewer, GlyphFileName(file)));
  }
}

bool ReloadSprite(Viewer& viewer, int number, int variant) {
  viewer.surfaces.SpriteImages[variant][number].ReleaseImage();
  viewer.surfaces.SpriteMasks[variant][number].DeleteImage();
  MaskSaveFailures saveFailures;
  gfx::AtomicWriteBatch newMask;
  LoadSprite(viewer, number, variant, SpritePathsIn(viewer, number, variant), nullptr,
             GeneratedMasks::Written, newMask, saveFailures);
  const int written = CommitBitmapFiles(newMask);
  saveFailures.Committed(written);
  saveFailures.Report(InFolder(viewer, "bmp/msk"));
  return written > 0;
}
