// Every surface the viewer uses, alive from start-up to the end of the process.
#pragma once

#include "objects/sprite_tables.h"
#include "surface/surface.h"

inline constexpr int BufferWidth = 512;
inline constexpr int BufferHeight = 368;
inline constexpr int TileCount = 701;
inline constexpr int LoadedSpriteNumbers = 48;
inline constexpr int LoadedSpriteVariants = 8;
inline constexpr int GlyphCount = 256;

extern Surface FrameBuffer;
extern Surface ScrollBuffer;
extern PixelSurface MaskWorkSurface;
extern PixelSurface TileSet[TileCount];
extern PixelSurface SpriteImages[SpriteVariants][SpriteNumbers];
extern Surface SpriteMasks[SpriteVariants][SpriteNumbers];
extern PixelSurface GlyphSet[GlyphCount];

// Empties and unbinds every surface (tests start from the state of program start).
void ResetViewerSurfaces();
