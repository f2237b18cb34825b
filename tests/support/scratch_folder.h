// A fresh folder under the system's temporary folder for one test's files, removed with its
// contents when the object goes. Shared by every test folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

using Bytes = std::vector<std::uint8_t>;

class ScratchFolder {
 public:
  // The label goes into the folder's name, to tell whose leftovers they are.
  explicit ScratchFolder(std::string_view label = "test");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes bytes exactly as given to a file in the folder (making its folders) and returns
  // its path.
  std::filesystem::path Write(std::string_view name, std::string_view bytes) const;
  std::filesystem::path Write(std::string_view name, const Bytes& bytes) const;
  // The names of the folder's entries, sorted.
  std::vector<std::string> Listing() const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);

}  // namespace test_support
