// The program's own window icon, drawn in code: a folded map with a compass rose.
#pragma once

#include <array>
#include <cstdint>

namespace gfx {

constexpr int WindowIconSize = 32;

// Pixels as 0xAARRGGBB, row by row; the corners around the map are transparent.
using WindowIconPixels = std::array<std::uint32_t, WindowIconSize * WindowIconSize>;

WindowIconPixels DrawWindowIcon();

}  // namespace gfx
