// Loading the tiles, sprites with their masks, and glyphs from the "bmp" folder, and
// generating the masks whose files are missing.
#pragma once

#include <string>

// File names built from the fixed templates by replacing digit positions.
std::string TileFileName(int tile);
std::string SpriteFileName(int number, int variant);
std::string MaskFileName(int number, int variant);
std::string GlyphFileName(int glyph);  // the file of glyph mod 100

void LoadAssets();
// Writes the mask of the MaskWorkSurface's picture into the FrameBuffer's top-left corner:
// white where the sprite is pure black, black elsewhere.
void GenerateMask();
