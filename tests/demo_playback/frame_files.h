// Reading the files the checks compare: captured PNG frames and the demo's 24-bit BMPs,
// with readers of their own so that expectations do not come from the viewer's code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, top row first
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Empty image when the file cannot be read.
RgbImage ReadPng(const std::string& path);
// Uncompressed 24-bit bottom-up BMP files only.
RgbImage ReadBmp24(const std::string& path);
