// JPEG through libjpeg-turbo from memory, straight into the bitmap's rows as RGBX. The
// library reports errors by a long jump, so the steps it can fail in hold no C++ objects.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/picture_decoder.h"

namespace gfx {
namespace {

struct ErrorExit {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void JumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorExit*>(info->err)->jump, 1); }
void Quiet(j_common_ptr) {}

struct Decompression {
  jpeg_decompress_struct info;
  ErrorExit error;
};

// Reads the headers and starts decompressing to RGBX.
bool Start(Decompression& d, const std::uint8_t* bytes, std::size_t size) {
  if (setjmp(d.error.jump)) return false;
  jpeg_mem_src(&d.info, bytes, static_cast<unsigned long>(size));
  if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
  d.info.out_color_space = JCS_EXT_RGBX;
  return jpeg_start_decompress(&d.info) == TRUE;
}

bool ReadRows(Decompression& d, Bitmap& image) {
  if (setjmp(d.error.jump)) return false;
  while (d.info.output_scanline < d.info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(image.Row(static_cast<int>(d.info.output_scanline)));
    if (jpeg_read_scanlines(&d.info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

}  // namespace

PictureDecoded DecodeJpeg(const std::uint8_t* bytes, std::size_t size) {
  PictureDecoded result;
  result.refusal = CheckJpegHeader(bytes, size);
  if (result.refusal != PictureRefusal::None) return result;
  result.refusal = PictureRefusal::DecodeFailed;
  Decompression d{};
  d.info.err = jpeg_std_error(&d.error.manager);
  d.error.manager.error_exit = JumpBack;
  d.error.manager.output_message = Quiet;
  jpeg_create_decompress(&d.info);
  std::unique_ptr<Bitmap> image;
  if (Start(d, bytes, size) && d.info.output_components == 4 &&
      Bitmap::AcceptsSize(d.info.output_width, d.info.output_height, MaxPicturePixels)) {
    image = std::make_unique<Bitmap>(static_cast<int>(d.info.output_width),
                                     static_cast<int>(d.info.output_height));
    if (!ReadRows(d, *image)) image.reset();
  }
  jpeg_destroy_decompress(&d.info);
  if (!image) return result;
  // RGBX in memory is red in the low byte: COLORREF once the filler byte is cleared.
  Colorref* pixels = image->Data();
  for (std::size_t i = 0, n = static_cast<std::size_t>(image->Width()) * image->Height(); i < n; ++i)
    pixels[i] &= ColorMask;
  result.bitmap = std::move(image);
  result.refusal = PictureRefusal::None;
  return result;
}

}  // namespace gfx
