// What loading meets, for a check of the folder: every image file missing or refused, with
// the decoder's reason, and the loaded/missing/refused tally of each image group.
#pragma once

#include <string>

#include "core/asset_loading.h"
#include "core/check_report.h"
#include "core/viewer_surfaces.h"

// The sink the loaders report to and the tally of each image group.
struct AssetCheck {
  explicit AssetCheck(FindingSink& findings) : sink(findings) {}
  FindingSink& sink;
  // A mask is looked for only when its sprite loaded; the others count as missing.
  GroupTally tiles{"tiles", TileCount};
  GroupTally sprites{"sprites", LoadedSpriteNumbers * LoadedSpriteVariants};
  GroupTally masks{"masks", LoadedSpriteNumbers * LoadedSpriteVariants};
  GroupTally glyphs{"glyphs", GlyphFiles};
};

// Counts a load of `name` (read from `path`) in the group's tally; a failed one is reported as
// missing (a note, which the check makes an error when something needs the file) or refused
// (an error). Without a check or a group, nothing.
void TallyLoad(AssetCheck* check, GroupTally AssetCheck::*group, const std::string& name,
               const std::string& path, bool loaded, ImageKind kind);

// Loads the mask of a sprite whose image loaded (through `ahead` when given) and reports what
// a start would do with it: nothing is generated.
void CheckMask(AssetCheck& check, const PixelSurface& image, Surface& mask, const std::string& imageName,
               const std::string& maskName, const std::string& maskPath,
               gfx::FileReadAhead* ahead = nullptr);
