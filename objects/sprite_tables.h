// The shape of the loaded sprite set as the objects draw from it: images and masks by
// variant and sprite number. The tables themselves are loaded and owned by the viewer core.
#pragma once

#include "surface/surface.h"

inline constexpr int SpriteVariants = 9;
inline constexpr int SpriteNumbers = 51;
// Every object is drawn with this variant of the sprite number equal to its kind.
inline constexpr int ObjectVariant = 1;

struct SpriteTables {
  PixelSurface (*images)[SpriteNumbers];  // [SpriteVariants][SpriteNumbers]
  Surface (*masks)[SpriteNumbers];        // same shape, each the size of its image
};
