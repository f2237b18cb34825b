// Helpers for the demo data tests, beside the shared scratch folder and file reading: a
// minimal BMP header reader and a CSV splitter that follows the data files' dialect.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace demo_test {

struct BmpPicture {
  bool valid = false;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::vector<std::uint8_t> rgb;  // top-down, 3 bytes a pixel
};
// Reads a 24-bit BITMAPINFOHEADER file; valid is false for anything else.
BmpPicture ReadBmp(const std::filesystem::path& path);

// Lines ended by CR LF, split at commas; fails (returns false) on a bare LF or CR.
bool SplitCrLfCsv(const std::string& text, std::vector<std::vector<std::string>>& rows);

}  // namespace demo_test
