// Loading the tiles, sprites with their masks, and glyphs from the "bmp" folder, and
// generating the masks whose files are missing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

class Viewer;
struct AssetCheck;

// The reads of a start's tiles, sprites and masks, begun before LoadAssets: the program starts
// them before it opens its window, so that they overlap the rest of its start.
class AssetReads;
struct AssetReadsDeleter {
  void operator()(AssetReads* reads) const;
};
using StartedAssetReads = std::unique_ptr<AssetReads, AssetReadsDeleter>;
StartedAssetReads StartAssetReads(const std::filesystem::path& dataFolder);

// File names relative to the data folder, built from the fixed templates by replacing digit
// positions.
std::string TileFileName(int tile);
std::string SpriteFileName(int number, int variant);
std::string MaskFileName(int number, int variant);
std::string GlyphFileName(int glyph);  // the file of glyph mod GlyphFiles

// Only two digits name a glyph file: glyphs 100 and up show the files of glyph mod 100.
inline constexpr int GlyphFiles = 100;

// What becomes of the masks generated for sprites without a mask file: written beside the
// others for later starts, or only kept in memory, nothing in the folder being touched.
enum class GeneratedMasks { Written, InMemory };

// Binds the buffers to the viewer's window and creates them, then loads the tiles, the sprites
// with their masks and the glyphs from the viewer's data folder. With a check (core/asset_check.h)
// no mask is generated and nothing is written or removed. Reads started for the same data
// folder are taken over; without them the reads start here.
void LoadAssets(Viewer& viewer, AssetCheck* check = nullptr,
                GeneratedMasks masks = GeneratedMasks::Written, StartedAssetReads started = nullptr);
// Writes the mask of the MaskWorkSurface's picture into the FrameBuffer's top-left corner:
// white where the sprite is pure black, black elsewhere.
void GenerateMask(Viewer& viewer);

// One image again after its file changed, as a start loads it; a file gone leaves the entry
// empty. A sprite whose mask file is missing gets its mask generated and written: then true.
void ReloadTile(Viewer& viewer, int tile);
void ReloadGlyphFile(Viewer& viewer, int file);  // every glyph drawn from that file
bool ReloadSprite(Viewer& viewer, int number, int variant);
