// PNG files made by the browser's encoder and offered as downloads.
#include <emscripten.h>

#include "platform/png_writer.h"

// slice copies the pixels out of the heap, so the page can go on using them after the image is
// gone. The shift turns a byte address into an index of 32-bit words.
EM_JS(int, KorvanePageDownloadPng, (const std::uint32_t* pixels, int width, int height,
                                    const char* name), {
  const page = Module['korvane'];
  if (!page || !page.downloadPng) return 0;
  page.downloadPng(HEAPU32.slice(pixels >> 2, (pixels >> 2) + width * height), width, height,
                   UTF8ToString(name));
  return 1;
});

namespace gfx {

// An empty result means the page's handler was called, not that a file was saved. The path
// shots/a.png is offered as a.png.
std::string WritePng(const Bitmap& image, const std::string& path) {
  if (image.IsEmpty()) return "the image is empty";
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (KorvanePageDownloadPng(image.Data(), image.Width(), image.Height(), name.c_str()) == 0)
    return "the page offers no downloads";
  return "";
}

}  // namespace gfx
