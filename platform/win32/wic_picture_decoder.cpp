// JPEG and GIF through the Windows Imaging Component, from bytes in memory, after our own
// header checks. A GIF gives its first image at that image's size, its colours looked up in
// the frame's palette as it stands (transparency plays no part).
#include <wincodec.h>
#include <windows.h>

#include <vector>

#include "platform/picture_decoder.h"
#include "platform/win32/wic_imaging.h"

namespace gfx {
namespace {

// The first frame of a picture in memory, with what must stay alive while it is read.
struct FirstFrame {
  WicSession wic;
  ComRef<IWICStream> stream;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  UINT width = 0;
  UINT height = 0;

  // False when WIC cannot decode the bytes or the size is over the picture caps.
  bool Open(const std::uint8_t* bytes, std::size_t size) {
    IWICImagingFactory* factory = wic.Factory();
    if (factory == nullptr || size > MAXDWORD) return false;
    if (FAILED(factory->CreateStream(stream.Out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(size))) ||
        FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, decoder.Out())) ||
        FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(frame->GetSize(&width, &height))) {
      return false;
    }
    return Bitmap::AcceptsSize(width, height, MaxPicturePixels);
  }
};

PictureDecoded Decoded(std::unique_ptr<Bitmap> image) {
  PictureDecoded result;
  result.bitmap = std::move(image);
  return result;
}

PictureDecoded Failed() {
  PictureDecoded result;
  result.refusal = PictureRefusal::DecodeFailed;
  return result;
}

PictureDecoded DecodeTrueColour(const std::uint8_t* bytes, std::size_t size) {
  FirstFrame first;
  if (!first.Open(bytes, size)) return Failed();
  const UINT width = first.width, height = first.height;
  ComRef<IWICBitmapSource> converted;
  if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, first.frame.Get(), converted.Out())))
    return Failed();
  std::vector<std::uint32_t> bgrx(static_cast<std::size_t>(width) * height);
  if (FAILED(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(bgrx.size() * 4),
                                   reinterpret_cast<BYTE*>(bgrx.data()))))
    return Failed();
  auto image = std::make_unique<Bitmap>(static_cast<int>(width), static_cast<int>(height));
  Colorref* out = image->Data();
  for (std::size_t i = 0; i < bgrx.size(); ++i) {
    const std::uint32_t p = bgrx[i];
    out[i] = Rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  return Decoded(std::move(image));
}

PictureDecoded DecodeIndexed(const std::uint8_t* bytes, std::size_t size) {
  FirstFrame first;
  if (!first.Open(bytes, size)) return Failed();
  const UINT width = first.width, height = first.height;
  WICPixelFormatGUID format{};
  ComRef<IWICPalette> palette;
  if (FAILED(first.frame->GetPixelFormat(&format)) || format != GUID_WICPixelFormat8bppIndexed ||
      FAILED(first.wic.Factory()->CreatePalette(palette.Out())) ||
      FAILED(first.frame->CopyPalette(palette.Get())))
    return Failed();
  WICColor colours[256] = {};
  UINT colourCount = 0;
  if (FAILED(palette->GetColors(256, colours, &colourCount))) return Failed();
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
  if (FAILED(first.frame->CopyPixels(nullptr, width, static_cast<UINT>(indices.size()), indices.data())))
    return Failed();
  auto image = std::make_unique<Bitmap>(static_cast<int>(width), static_cast<int>(height));
  Colorref* out = image->Data();
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // Indices past the table stay black. WICColor is 0xAARRGGBB.
    if (indices[i] >= colourCount) continue;
    const WICColor c = colours[indices[i]];
    out[i] = Rgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  }
  return Decoded(std::move(image));
}

}  // namespace

PictureDecoded DecodeJpeg(const std::uint8_t* bytes, std::size_t size) {
  if (const PictureRefusal refusal = CheckJpegHeader(bytes, size); refusal != PictureRefusal::None)
    return {nullptr, refusal};
  return DecodeTrueColour(bytes, size);
}

PictureDecoded DecodeGif(const std::uint8_t* bytes, std::size_t size) {
  if (const PictureRefusal refusal = CheckGifHeader(bytes, size); refusal != PictureRefusal::None)
    return {nullptr, refusal};
  return DecodeIndexed(bytes, size);
}

}  // namespace gfx
