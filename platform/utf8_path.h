// Paths to and from the UTF-8 that the viewer keeps its names in. A narrow string given to
// std::filesystem is read in the system's own way, which on Windows is not UTF-8 (the mingw-w64
// runtime takes it byte by byte), so names from the command line and names handed to the file
// services go through these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gfx {

std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace gfx
