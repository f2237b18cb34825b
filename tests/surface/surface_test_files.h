// Helpers for the surface tests, on top of the shared ones: a scratch folder per test, files
// written byte by byte, the 24-bit BMP maker and the committed inputs' folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "tests/support/bmp_files.h"
#include "tests/support/scratch_folder.h"

namespace surface_test {

using test_support::Bytes;
using test_support::MakeBmp24;
using test_support::Put16;
using test_support::Put32;

inline Bytes ReadBytes(const std::filesystem::path& path) {
  const std::string text = test_support::ReadFile(path);
  return Bytes(text.begin(), text.end());
}

// The committed inputs: tests/inputs under the source folder that ctest names.
inline std::filesystem::path InputsDir() {
  const char* source = std::getenv("KORVANE_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : ".") / "tests" / "inputs";
}

class ScratchDirTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const Bytes& bytes) {
    return scratch_.Write(name, bytes).string();
  }
  std::vector<std::string> Listing() const { return scratch_.Listing(); }

 private:
  test_support::ScratchFolder scratch_{"surface"};

 protected:
  const std::filesystem::path& dir = scratch_.Path();
};

}  // namespace surface_test
