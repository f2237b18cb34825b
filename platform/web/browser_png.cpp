#include "platform/web/browser_png.h"

#include <emscripten.h>

#include <system_error>

EM_JS(int, KorvanePageDownloadPng, (const std::uint32_t* pixels, int width, int height,
                                    const char* name), {
  const page = Module['korvane'];
  if (!page || !page.downloadPng) return 0;
  page.downloadPng(HEAPU32.slice(pixels >> 2, (pixels >> 2) + width * height), width, height,
                   UTF8ToString(name));
  return 1;
});

namespace gfx {

bool DownloadPng(const Bitmap& image, const std::string& name) {
  if (image.IsEmpty()) return false;
  const std::size_t slash = name.find_last_of('/');
  const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  return KorvanePageDownloadPng(image.Data(), image.Width(), image.Height(), file.c_str()) != 0;
}

}  // namespace gfx

// Frame captures leave the page as downloads.
bool WritePng(const gfx::Bitmap& image, const std::string& path, std::error_code* error) {
  if (gfx::DownloadPng(image, path)) return true;
  if (error) *error = std::make_error_code(std::errc::io_error);  // the page took no download
  return false;
}
