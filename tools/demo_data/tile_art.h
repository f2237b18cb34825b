// Paints the 701 map tiles: textured terrains, noisy corner transitions with shores, hedges and
// kerbs, roads, streets, rivers and bridges by their connected sides, roof parts and decorations.
#pragma once

#include <cstdint>

#include "tools/demo_data/image.h"

namespace demo {

// An 8 x 8 picture of tile number tile (0..700).
Image PaintTile(int tile, std::uint64_t seed);

}  // namespace demo
