// ImageFile: kind detection by leading bytes, the BMP loader, the PNG measurement and the
// JPEG/GIF picture loader.
#include "surface/image_file.h"

#include <cstring>
#include <vector>

#include "surface/bmp_decoder.h"
#include "surface/picture_decoder.h"

namespace {

constexpr std::size_t SignatureBytes = 8;
constexpr unsigned char PngSignature[SignatureBytes] = {0x89, 0x50, 0x4E, 0x47,
                                                        0x0D, 0x0A, 0x1A, 0x0A};
// The header chunk's data (width, then height) starts after the signature, length and type.
constexpr long PngHeaderDataOffset = 16;
// A picture file larger than this is refused before it is read into memory.
constexpr long MaxPictureFileBytes = 256L << 20;

std::int32_t ReadBe32(const unsigned char* p) {
  return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                   (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
}

}  // namespace

int ImageFile::Open(const char* path) {
  if (path == nullptr) return 0;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 0;
  Clear();
  kind = DetectKind(file);
  if (kind == ImageKind::Bmp) {
    std::fclose(file);
    return LoadBmp(path);
  }
  int result = 0;
  switch (kind) {
    case ImageKind::Png:
      result = ReadPngSize(file);
      break;
    case ImageKind::Jpeg:
    case ImageKind::Gif:
      result = LoadPicture(file);
      break;
    default:
      break;
  }
  std::fclose(file);
  return result;
}

ImageKind ImageFile::DetectKind(std::FILE* file) {
  unsigned char lead[SignatureBytes] = {};
  std::rewind(file);
  // A short read leaves zeros, which no signature matches beyond the bytes present.
  (void)std::fread(lead, 1, sizeof lead, file);
  std::rewind(file);
  if (lead[0] == 'B' && lead[1] == 'M') return ImageKind::Bmp;
  if (lead[0] == 'G' && lead[1] == 'I' && lead[2] == 'F') return ImageKind::Gif;
  if (lead[0] == 0xFF && lead[1] == 0xD8) return ImageKind::Jpeg;
  if (std::memcmp(lead, PngSignature, sizeof PngSignature) == 0) return ImageKind::Png;
  return ImageKind::None;
}

int ImageFile::LoadBmp(const char* path) {
  bitmap = DecodeBmpFile(path);
  if (!bitmap) return 0;
  width = bitmap->Width();
  height = bitmap->Height();
  return 1;
}

int ImageFile::ReadPngSize(std::FILE* file) {
  unsigned char size[8] = {};
  // A file too short to hold its header chunk measures 0 x 0.
  if (std::fseek(file, PngHeaderDataOffset, SEEK_SET) == 0 &&
      std::fread(size, 1, sizeof size, file) == sizeof size) {
    width = ReadBe32(size);
    height = ReadBe32(size + 4);
  }
  return 0;
}

int ImageFile::LoadPicture(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long fileSize = std::ftell(file);
  std::rewind(file);
  if (fileSize <= 0 || fileSize > MaxPictureFileBytes) return 0;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fileSize));
  const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  if (got != bytes.size()) return 0;
  // The decoders always give a bitmap, so there is no picture of another type to refuse.
  picture = kind == ImageKind::Gif ? DecodeGif(bytes.data(), bytes.size())
                                   : DecodeJpeg(bytes.data(), bytes.size());
  if (!picture) return 0;
  width = picture->Width();
  height = picture->Height();
  return 1;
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
