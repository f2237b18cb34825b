// A tiny writer of uncompressed 24-bit BMP files (bottom-up rows padded to 4 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo_data/image.h"

namespace demo {

// The whole file as bytes: 14-byte file header, 40-byte info header, pixel rows.
std::vector<std::uint8_t> EncodeBmp24(const Image& image);

}  // namespace demo
