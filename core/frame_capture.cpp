// Frame capture through libpng, written to a temporary name and renamed when complete.
#include "core/frame_capture.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

CaptureSink::CaptureSink(std::string folder, std::uint32_t every)
    : folder_(std::move(folder)), every_(every == 0 ? 1 : every) {}

void CaptureSink::OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) {
  const std::uint64_t k = info.frameNumber;
  if (k % every_ != 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(k));
  const std::string path = (std::filesystem::path(folder_) / name).string();
  if (!WritePng(frame, path)) std::fprintf(stderr, "korvane-map: cannot write %s\n", path.c_str());
}

namespace {

// libpng reports errors by longjmp back here; nothing is changed after setjmp but the image
// rows, so the jump leaves no local in doubt.
bool WritePngRows(png_structp png, png_infop info, std::FILE* file, const gfx::Bitmap& image,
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
      row[3 * x + 0] = gfx::RedOf(src[x]);
      row[3 * x + 1] = gfx::GreenOf(src[x]);
      row[3 * x + 2] = gfx::BlueOf(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WritePng(const gfx::Bitmap& image, const std::string& path) {
  if (image.IsEmpty()) return false;
  const std::string partial = path + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<std::size_t>(image.Width()) * 3);
  bool ok = png != nullptr && info != nullptr && WritePngRows(png, info, file, image, row);
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(file) != 0) ok = false;
  std::error_code error;
  if (ok) std::filesystem::rename(partial, path, error);
  if (!ok || error) {
    std::filesystem::remove(partial, error);
    return false;
  }
  return true;
}
