// Helpers for the demo data tests: a scratch folder, file reading, a minimal BMP header reader
// and a CSV splitter that follows the data files' dialect.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace demo_test {

// A fresh folder under the system's temporary folder, removed when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);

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
