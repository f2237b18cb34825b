// The 48 object sprites in 8 variants: turrets, parked tanks, radar dishes, houses, bunkers and the
// like for the riding kinds, a vehicle seen from above for the movers, and a 32 x 32 landmark.
#pragma once

#include "tools/demo_data/image.h"

namespace demo {

constexpr int SpriteCount = 48;
constexpr int SpriteVariants = 8;

// Sprite number 1..48, variant 1..8. Variant 1 is the one the viewer draws; the others are recoloured.
Image PaintSprite(int number, int variant);

}  // namespace demo
