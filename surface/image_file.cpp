// ImageFile: one read of the file, the kind from its leading bytes, then the BMP decoder, the
// PNG measurement or the JPEG/GIF picture decoder on the same bytes.
#include "surface/image_file.h"

#include <cstring>
#include <vector>

#include "platform/file_read_ahead.h"
#include "platform/files.h"
#include "platform/gfx/bmp_decoder.h"
#include "platform/picture_decoder.h"

namespace {

constexpr std::size_t SignatureBytes = 8;
constexpr unsigned char PngSignature[SignatureBytes] = {0x89, 0x50, 0x4E, 0x47,
                                                        0x0D, 0x0A, 0x1A, 0x0A};
// The header chunk's data (width, then height) starts after the signature, length and type.
constexpr std::size_t PngHeaderDataOffset = 16;

std::int32_t ReadBe32(const unsigned char* p) {
  return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                   (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
}

}  // namespace

int ImageFile::Open(const char* path, gfx::FileReadAhead* ahead) {
  std::vector<std::uint8_t> bytes;
  if (gfx::ReadWholeFile(ahead, path, MaxFileBytes, bytes) != gfx::FileRead::Ok) return 0;
  Clear();
  kind = DetectKind(bytes.data(), bytes.size());
  std::unique_ptr<gfx::Bitmap> decoded;
  switch (kind) {
    case ImageKind::Bmp:
      decoded = gfx::DecodeBmp(bytes.data(), bytes.size()).bitmap;
      break;
    case ImageKind::Jpeg:
      decoded = gfx::DecodeJpeg(bytes.data(), bytes.size()).bitmap;
      break;
    case ImageKind::Gif:
      decoded = gfx::DecodeGif(bytes.data(), bytes.size()).bitmap;
      break;
    case ImageKind::Png:
      // Measured only; a file too short to hold its header chunk measures 0 x 0.
      if (bytes.size() >= PngHeaderDataOffset + 8) {
        width = ReadBe32(bytes.data() + PngHeaderDataOffset);
        height = ReadBe32(bytes.data() + PngHeaderDataOffset + 4);
      }
      return 0;
    default:
      return 0;
  }
  if (!decoded) return 0;
  width = decoded->Width();
  height = decoded->Height();
  (kind == ImageKind::Bmp ? bitmap : picture) = std::move(decoded);
  return 1;
}

ImageKind ImageFile::DetectKind(const std::uint8_t* bytes, std::size_t size) {
  // A short file counts as padded with zeros, which no signature matches.
  unsigned char lead[SignatureBytes] = {};
  if (size > 0) std::memcpy(lead, bytes, size < SignatureBytes ? size : SignatureBytes);
  if (lead[0] == 'B' && lead[1] == 'M') return ImageKind::Bmp;
  if (lead[0] == 'G' && lead[1] == 'I' && lead[2] == 'F') return ImageKind::Gif;
  if (lead[0] == 0xFF && lead[1] == 0xD8) return ImageKind::Jpeg;
  if (std::memcmp(lead, PngSignature, sizeof PngSignature) == 0) return ImageKind::Png;
  return ImageKind::None;
}

gfx::Bitmap* ImageFile::BitmapHandle() const {
  switch (kind) {
    case ImageKind::Bmp:
      return bitmap.get();
    case ImageKind::Jpeg:
    case ImageKind::Gif:
      return picture.get();
    default:
      return nullptr;
  }
}

std::unique_ptr<gfx::Bitmap> ImageFile::TakeBitmap() {
  switch (kind) {
    case ImageKind::Bmp:
      return std::move(bitmap);
    case ImageKind::Jpeg:
    case ImageKind::Gif:
      return std::move(picture);
    default:
      return nullptr;
  }
}

void ImageFile::Clear() {
  bitmap.reset();
  picture.reset();
  kind = ImageKind::None;
  width = 0;
  height = 0;
}
