// Scratch folders and fixture helpers for the data reader tests.
#include "data_test_files.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

namespace {

std::atomic<int> folderCount{0};

}  // namespace

ScratchFolder::ScratchFolder() {
  path_ = std::filesystem::temp_directory_path() /
          ("korvane-data-test-" + std::to_string(::getpid()) + "-" + std::to_string(folderCount++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::Write(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path file = path_ / name;
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::string CsvLine(int count, std::string_view field) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    if (i > 0) line += ',';
    line += field;
  }
  return line + "\r\n";
}
