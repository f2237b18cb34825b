// PNG files made by the browser's encoder and offered as downloads.
#include <emscripten.h>

#include "platform/png_writer.h"

EM_JS(int, KorvanePageDownloadPng, (const std::uint32_t* pixels, int width, int height,
                                    const char* name), {
  const page = Module['korvane'];
  if (!page || !page.downloadPng) return 0;
  page.downloadPng(HEAPU32.slice(pixels >> 2, (pixels >> 2) + width * height), width, height,
                   UTF8ToString(name));
  return 1;
});

namespace gfx {

bool WritePng(const Bitmap& image, const std::string& path, std::error_code* error) {
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!image.IsEmpty() &&
      KorvanePageDownloadPng(image.Data(), image.Width(), image.Height(), name.c_str()) != 0) {
    return true;
  }
  // An empty image, or a page that takes no downloads.
  if (error) *error = std::make_error_code(std::errc::io_error);
  return false;
}

}  // namespace gfx
