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

bool OpenFirstFrame(const WicSession& wic, const std::uint8_t* bytes, std::size_t size,
                    ComRef<IWICStream>& stream, ComRef<IWICBitmapDecoder>& decoder,
                    ComRef<IWICBitmapFrameDecode>& frame, UINT& width, UINT& height) {
  if (wic.Factory() == nullptr || size > MAXDWORD) return false;
  if (FAILED(wic.Factory()->CreateStream(stream.Out())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(size))) ||
      FAILED(wic.Factory()->CreateDecoderFromStream(stream.Get(), nullptr,
                                                    WICDecodeMetadataCacheOnDemand, decoder.Out())) ||
      FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(frame->GetSize(&width, &height))) {
    return false;
  }
  return Bitmap::AcceptsSize(width, height, MaxPicturePixels);
}

PictureDecoded DecodeTrueColour(const std::uint8_t* bytes, std::size_t size) {
  PictureDecoded result;
  result.refusal = PictureRefusal::DecodeFailed;
  WicSession wic;
  ComRef<IWICStream> stream;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  UINT width = 0, height = 0;
  if (!OpenFirstFrame(wic, bytes, size, stream, decoder, frame, width, height)) return result;
  ComRef<IWICBitmapSource> converted;
  if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame.Get(), converted.Out())))
    return result;
  std::vector<std::uint32_t> bgrx(static_cast<std::size_t>(width) * height);
  if (FAILED(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(bgrx.size() * 4),
                                   reinterpret_cast<BYTE*>(bgrx.data()))))
    return result;
  auto image = std::make_unique<Bitmap>(static_cast<int>(width), static_cast<int>(height));
  Colorref* out = image->Data();
  for (std::size_t i = 0; i < bgrx.size(); ++i) {
    const std::uint32_t p = bgrx[i];
    out[i] = Rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  result.bitmap = std::move(image);
  result.refusal = PictureRefusal::None;
  return result;
}

PictureDecoded DecodeIndexed(const std::uint8_t* bytes, std::size_t size) {
  PictureDecoded result;
  result.refusal = PictureRefusal::DecodeFailed;
  WicSession wic;
  ComRef<IWICStream> stream;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  UINT width = 0, height = 0;
  if (!OpenFirstFrame(wic, bytes, size, stream, decoder, frame, width, height)) return result;
  WICPixelFormatGUID format{};
  ComRef<IWICPalette> palette;
  if (FAILED(frame->GetPixelFormat(&format)) || format != GUID_WICPixelFormat8bppIndexed ||
      FAILED(wic.Factory()->CreatePalette(palette.Out())) ||
      FAILED(frame->CopyPalette(palette.Get())))
    return result;
  WICColor colours[256] = {};
  UINT colourCount = 0;
  if (FAILED(palette->GetColors(256, colours, &colourCount))) return result;
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
  if (FAILED(frame->CopyPixels(nullptr, width, static_cast<UINT>(indices.size()), indices.data())))
    return result;
  auto image = std::make_unique<Bitmap>(static_cast<int>(width), static_cast<int>(height));
  Colorref* out = image->Data();
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // Indices past the table stay black. WICColor is 0xAARRGGBB.
    if (indices[i] >= colourCount) continue;
    const WICColor c = colours[indices[i]];
    out[i] = Rgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
  }
  result.bitmap = std::move(image);
  result.refusal = PictureRefusal::None;
  return result;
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
