// Every surface a viewer uses, constructed empty and filled by LoadAssets.
#pragma once

#include "objects/sprite_tables.h"
#include "surface/surface.h"

inline constexpr int BufferWidth = 512;
inline constexpr int BufferHeight = 368;
inline constexpr int TileCount = 701;
inline constexpr int LoadedSpriteNumbers = 48;
inline constexpr int LoadedSpriteVariants = 8;
inline constexpr int GlyphCount = 256;

struct ViewerSurfaces {
  Surface FrameBuffer;
  Surface ScrollBuffer;
  PixelSurface MaskWorkSurface;
  PixelSurface TileSet[TileCount];
  // The SpriteSet: images and their masks, by variant and sprite number.
  PixelSurface SpriteImages[SpriteVariants][SpriteNumbers];
  Surface SpriteMasks[SpriteVariants][SpriteNumbers];
  PixelSurface GlyphSet[GlyphCount];

  SpriteTables SpriteSet() { return SpriteTables{SpriteImages, SpriteMasks}; }
};
