// GIF through giflib from memory: the first image of the file, its pixels looked up in its own
// colour table or else the screen's. Indices past the table read as black.
#include <gif_lib.h>

#include <cstring>

#include "platform/picture_decoder.h"

namespace gfx {
namespace {

struct MemorySource {
  const std::uint8_t* bytes;
  std::size_t size;
  std::size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted) {
  auto* source = static_cast<MemorySource*>(gif->UserData);
  if (wanted <= 0) return 0;
  std::size_t count = static_cast<std::size_t>(wanted);
  if (count > source->size - source->at) count = source->size - source->at;
  std::memcpy(out, source->bytes + source->at, count);
  source->at += count;
  return static_cast<int>(count);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

}  // namespace

PictureDecoded DecodeGif(const std::uint8_t* bytes, std::size_t size) {
  PictureDecoded result;
  result.refusal = CheckGifHeader(bytes, size);
  if (result.refusal != PictureRefusal::None) return result;
  result.refusal = PictureRefusal::DecodeFailed;
  MemorySource source{bytes, size};
  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, ReadFromMemory, &error));
  if (!gif) return result;
  // A file cut short after its first image still gives that image.
  if (DGifSlurp(gif.get()) != GIF_OK && gif->ImageCount < 1) return result;
  if (gif->ImageCount < 1 || gif->SavedImages == nullptr) return result;
  const SavedImage& first = gif->SavedImages[0];
  const GifImageDesc& desc = first.ImageDesc;
  const ColorMapObject* colours = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  if (first.RasterBits == nullptr || colours == nullptr || colours->Colors == nullptr ||
      !Bitmap::AcceptsSize(desc.Width, desc.Height, MaxPicturePixels))
    return result;
  auto image = std::make_unique<Bitmap>(desc.Width, desc.Height);
  const std::size_t count = static_cast<std::size_t>(desc.Width) * desc.Height;
  Colorref* out = image->Data();
  for (std::size_t i = 0; i < count; ++i) {
    const int index = first.RasterBits[i];
    if (index < colours->ColorCount) {
      const GifColorType& c = colours->Colors[index];
      out[i] = Rgb(c.Red, c.Green, c.Blue);
    }
  }
  result.bitmap = std::move(image);
  result.refusal = PictureRefusal::None;
  return result;
}

}  // namespace gfx
