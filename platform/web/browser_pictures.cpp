// JPEG and GIF pictures decoded by the browser (createImageBitmap) when the data folder was
// chosen: the page keeps their pixels by content, and a decode here looks the bytes up after
// the same header checks as everywhere else.
#include <emscripten.h>

#include "platform/picture_decoder.h"

// The picture's number in the page's store, or -1; its size goes to width and height.
EM_JS(int, KorvanePageFindPicture, (const std::uint8_t* bytes, std::size_t size, int* width,
                                    int* height), {
  const page = Module['korvane'];
  if (!page || !page.findPicture) return -1;
  const found = page.findPicture(HEAPU8.subarray(bytes, bytes + size));
  if (!found) return -1;
  HEAP32[width >> 2] = found.width;
  HEAP32[height >> 2] = found.height;
  return found.index;
});
// COLORREF pixels, row by row from the top.
EM_JS(void, KorvanePageCopyPicture, (int index, std::uint32_t* pixels), {
  Module['korvane'].copyPicture(index, HEAPU32.subarray(pixels >> 2));
});

namespace gfx {
namespace {

PictureDecoded FromPage(PictureRefusal header, const std::uint8_t* bytes, std::size_t size) {
  PictureDecoded result;
  result.refusal = header;
  if (header != PictureRefusal::None) return result;
  int width = 0, height = 0;
  const int index = KorvanePageFindPicture(bytes, size, &width, &height);
  if (index < 0 || !Bitmap::AcceptsSize(width, height, MaxPicturePixels)) {
    result.refusal = PictureRefusal::DecodeFailed;
    return result;
  }
  result.bitmap = std::make_unique<Bitmap>(width, height);
  KorvanePageCopyPicture(index, result.bitmap->Data());
  return result;
}

}  // namespace

PictureDecoded DecodeJpeg(const std::uint8_t* bytes, std::size_t size) {
  return FromPage(CheckJpegHeader(bytes, size), bytes, size);
}
PictureDecoded DecodeGif(const std::uint8_t* bytes, std::size_t size) {
  return FromPage(CheckGifHeader(bytes, size), bytes, size);
}

}  // namespace gfx
