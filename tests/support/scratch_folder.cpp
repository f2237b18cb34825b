// Scratch folders named by process, label and a counter, so parallel test programs and
// tests within one program never share one.
#include "tests/support/scratch_folder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

namespace test_support {
namespace {

// Gives each test its own folder on disk: the constructor creates it, Write and Listing work
// inside it, and the destructor removes it. This counter is shared by the whole process and
// atomic, so two folders made at once still get different numbers.
std::atomic<int> folderCount{0};

}  // namespace

ScratchFolder::ScratchFolder(std::string_view label) {
  path_ = std::filesystem::temp_directory_path() /
          ("korvane-" + std::string(label) + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(folderCount++));
  // An earlier process with the same id may have left a folder of this name.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchFolder::Write(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path file = path_ / name;
  // The name may hold subfolders, as in "a/b.bmp".
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

std::filesystem::path ScratchFolder::Write(std::string_view name, const Bytes& bytes) const {
  return Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::string> ScratchFolder::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // The directory iterator promises no order, so tests could not compare the list unsorted.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
