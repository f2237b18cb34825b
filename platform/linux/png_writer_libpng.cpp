// The PNG writer on libpng. Our pixels go to libpng as they are: a COLORREF is the bytes
// R, G, B, 0 in memory, which is RGB with a trailing filler byte that libpng strips. No row
// filter and the fastest zlib level: on the viewer's frames that is both the quickest and the
// smallest choice, where the adaptive filter search cost more than the compression itself.
#include "platform/png_writer.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace gfx {
namespace {

static_assert(std::endian::native == std::endian::little, "COLORREF bytes are R, G, B, 0");

constexpr int CompressionLevel = 1;
// A smaller match table than zlib's default stays in cache: 7 % faster, 0.6 % larger files.
constexpr int CompressionMemory = 6;
constexpr std::size_t CompressionBuffer = 1 << 16;  // fewer, larger IDAT chunks
// A frame's file, about 45 KB, goes out in one write.
constexpr std::size_t FileBuffer = 1 << 16;

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  *reason = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp back here. Nothing with a destructor lives in this frame,
// and nothing it reads after the jump is changed after setjmp.
bool EncodeRows(png_structp png, png_infop info, std::FILE* file, const Bitmap& image) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_compression_level(png, CompressionLevel);
  png_set_compression_mem_level(png, CompressionMemory);
  png_set_compression_buffer_size(png, CompressionBuffer);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()),
               static_cast<png_uint_32>(image.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < image.Height(); ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(image.Row(y)));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::string WritePng(const Bitmap& image, const std::string& path) {
  if (image.IsEmpty()) return "the image is empty";
  const std::string partial = path + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) return std::error_code(errno, std::generic_category()).message();
  std::setvbuf(file, nullptr, _IOFBF, FileBuffer);
  std::string reason;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    reason = "out of memory";
  } else {
    EncodeRows(png, info, file, image);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(file) != 0 && reason.empty())
    reason = std::error_code(errno, std::generic_category()).message();
  std::error_code error;
  if (reason.empty()) {
    std::filesystem::rename(partial, path, error);
    if (error) reason = error.message();
  }
  if (!reason.empty()) std::filesystem::remove(partial, error);
  return reason;
}

}  // namespace gfx
