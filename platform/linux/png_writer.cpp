// PNG files through libpng, written to a temporary name and renamed when complete.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/png_writer.h"

namespace gfx {
namespace {

// libpng reports errors by longjmp back here; nothing is changed after setjmp but the image
// rows, so the jump leaves no local in doubt.
bool WritePngRows(png_structp png, png_infop info, std::FILE* file, const Bitmap& image,
                  std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, image.Width(), image.Height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint32_t* src = image.Row(y);
    for (int x = 0; x < image.Width(); ++x) {
      row[3 * x + 0] = RedOf(src[x]);
      row[3 * x + 1] = GreenOf(src[x]);
      row[3 * x + 2] = BlueOf(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WritePng(const Bitmap& image, const std::string& path, std::error_code* error) {
  std::error_code failure;
  const auto fail = [&](std::error_code reason) {
    if (error) *error = reason;
    return false;
  };
  const auto lastErrno = [] { return std::error_code(errno, std::generic_category()); };
  if (image.IsEmpty()) return fail(std::make_error_code(std::errc::invalid_argument));
  const std::string partial = path + ".part";
  errno = 0;
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) return fail(lastErrno());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<std::size_t>(image.Width()) * 3);
  // A write that fails inside libpng (a full disk) leaves its errno.
  errno = 0;
  bool ok = png != nullptr && info != nullptr && WritePngRows(png, info, file, image, row);
  if (!ok) failure = errno != 0 ? lastErrno() : std::make_error_code(std::errc::io_error);
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    failure = lastErrno();
  }
  if (ok) std::filesystem::rename(partial, path, failure);
  if (!ok || failure) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return fail(failure);
  }
  return true;
}

}  // namespace gfx
