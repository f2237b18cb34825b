// Loading the tiles, sprites with their masks, and glyphs from the "bmp" folder, and
// generating the masks whose files are missing.
#pragma once

#include <string>

class Viewer;

// File names relative to the data folder, built from the fixed templates by replacing digit
// positions.
std::string TileFileName(int tile);
std::string SpriteFileName(int number, int variant);
std::string MaskFileName(int number, int variant);
std::string GlyphFileName(int glyph);  // the file of glyph mod 100

// Binds the buffers to the viewer's window and creates them, then loads the tiles, the sprites
// with their masks and the glyphs from the viewer's data folder.
void LoadAssets(Viewer& viewer);
// Writes the mask of the MaskWorkSurface's picture into the FrameBuffer's top-left corner:
// white where the sprite is pure black, black elsewhere.
void GenerateMask(Viewer& viewer);
