// A disk that is full after a few hundred kilobytes, for the recordings that must fail on it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// A small tmpfs where mounting is allowed; elsewhere the partial file is a link to /dev/full.
class FullDisk {
 public:
  explicit FullDisk(const std::filesystem::path& folder) : disk_(folder / "disk") {
    std::filesystem::create_directories(disk_);
    const std::string mount =
        "mount -t tmpfs -o size=256k tmpfs '" + disk_.string() + "' 2>/dev/null";
    mounted_ = std::system(mount.c_str()) == 0;
    if (!mounted_) std::filesystem::create_symlink("/dev/full", disk_ / "full.mkv.part");
  }
  ~FullDisk() {
    if (mounted_) std::system(("umount '" + disk_.string() + "'").c_str());
  }
  std::string File() const { return (disk_ / "full.mkv").string(); }
  const std::filesystem::path& Folder() const { return disk_; }

 private:
  std::filesystem::path disk_;
  bool mounted_ = false;
};
