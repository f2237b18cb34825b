// The JPEG frame header and the GIF screen and first image descriptor, read through the byte
// cursor for the size and the fields the libraries would trust.
#include "platform/gfx/byte_cursor.h"
#include "platform/picture_decoder.h"

namespace gfx {
namespace {

PictureRefusal SizeRefusal(long long width, long long height) {
  if (width <= 0 || height <= 0) return PictureRefusal::BadSize;
  if (!Bitmap::AcceptsSize(width, height, MaxPicturePixels)) return PictureRefusal::TooLarge;
  return PictureRefusal::None;
}

constexpr unsigned JpegMarkerPrefix = 0xFF;
constexpr unsigned JpegStartOfImage = 0xD8;
constexpr unsigned JpegStartOfScan = 0xDA;
constexpr unsigned JpegEndOfImage = 0xD9;

// SOF0..SOF15 carry the frame size; C4 (Huffman tables), C8 (reserved) and CC (arithmetic
// conditioning) share the range but are no frame headers.
bool IsStartOfFrame(unsigned marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
// Markers without a length field.
bool IsStandalone(unsigned marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

constexpr std::size_t GifSignatureSize = 6;
constexpr unsigned GifTableFlag = 0x80;
constexpr unsigned GifTableSizeMask = 0x07;
constexpr unsigned GifMinCodeSize = 2;
constexpr unsigned GifMaxCodeSize = 8;
constexpr unsigned GifExtensionIntroducer = 0x21;
constexpr unsigned GifImageSeparator = 0x2C;

std::size_t GifTableBytes(unsigned flags) { return 3u << ((flags & GifTableSizeMask) + 1); }

}  // namespace

const char* PictureRefusalName(PictureRefusal refusal) {
  switch (refusal) {
    case PictureRefusal::None: return "None";
    case PictureRefusal::TooShort: return "TooShort";
    case PictureRefusal::BadSignature: return "BadSignature";
    case PictureRefusal::BadMarker: return "BadMarker";
    case PictureRefusal::NoFrameHeader: return "NoFrameHeader";
    case PictureRefusal::BadSize: return "BadSize";
    case PictureRefusal::TooLarge: return "TooLarge";
    case PictureRefusal::ImageOutsideScreen: return "ImageOutsideScreen";
    case PictureRefusal::BadBlock: return "BadBlock";
    case PictureRefusal::BadLzwCodeSize: return "BadLzwCodeSize";
    case PictureRefusal::NoColorTable: return "NoColorTable";
    case PictureRefusal::DecodeFailed: return "DecodeFailed";
  }
  return "Unknown";
}

PictureRefusal CheckJpegHeader(const std::uint8_t* bytes, std::size_t size) {
  ByteCursor c(bytes, bytes != nullptr ? size : 0);
  unsigned prefix = 0, marker = 0;
  if (!c.Byte(prefix) || !c.Byte(marker)) return PictureRefusal::TooShort;
  if (prefix != JpegMarkerPrefix || marker != JpegStartOfImage) return PictureRefusal::BadSignature;
  for (;;) {
    if (!c.Byte(prefix)) return PictureRefusal::TooShort;
    if (prefix != JpegMarkerPrefix) return PictureRefusal::BadMarker;
    do {
      if (!c.Byte(marker)) return PictureRefusal::TooShort;
    } while (marker == JpegMarkerPrefix);  // fill bytes
    if (IsStandalone(marker)) continue;
    if (marker == JpegStartOfScan || marker == JpegEndOfImage) return PictureRefusal::NoFrameHeader;
    unsigned length = 0;
    if (!c.Be16(length)) return PictureRefusal::TooShort;
    if (length < 2) return PictureRefusal::BadMarker;
    if (IsStartOfFrame(marker)) {
      unsigned precision = 0, height = 0, width = 0;
      if (!c.Byte(precision) || !c.Be16(height) || !c.Be16(width)) return PictureRefusal::TooShort;
      return SizeRefusal(width, height);
    }
    if (!c.Skip(length - 2)) return PictureRefusal::TooShort;
  }
}

PictureRefusal CheckGifHeader(const std::uint8_t* bytes, std::size_t size) {
  ByteCursor c(bytes, bytes != nullptr ? size : 0);
  if (c.Remaining() < GifSignatureSize) return PictureRefusal::TooShort;
  const std::uint8_t* signature = c.Here();
  if (signature[0] != 'G' || signature[1] != 'I' || signature[2] != 'F')
    return PictureRefusal::BadSignature;
  unsigned screenWidth = 0, screenHeight = 0, flags = 0;
  if (!c.Skip(GifSignatureSize) || !c.Le16(screenWidth) || !c.Le16(screenHeight) ||
      !c.Byte(flags) || !c.Skip(2))
    return PictureRefusal::TooShort;
  if (const PictureRefusal r = SizeRefusal(screenWidth, screenHeight); r != PictureRefusal::None)
    return r;
  const bool globalTable = (flags & GifTableFlag) != 0;
  if (globalTable && !c.Skip(GifTableBytes(flags))) return PictureRefusal::TooShort;
  for (;;) {
    unsigned block = 0;
    if (!c.Byte(block)) return PictureRefusal::TooShort;
    if (block == GifImageSeparator) {
      unsigned left = 0, top = 0, width = 0, height = 0, imageFlags = 0, codeSize = 0;
      if (!c.Le16(left) || !c.Le16(top) || !c.Le16(width) || !c.Le16(height) || !c.Byte(imageFlags))
        return PictureRefusal::TooShort;
      // An image must lie within its logical screen; decoders have been seen to write past
      // their buffers on one that does not.
      if (left + width > screenWidth || top + height > screenHeight)
        return PictureRefusal::ImageOutsideScreen;
      if (const PictureRefusal r = SizeRefusal(width, height); r != PictureRefusal::None) return r;
      const bool localTable = (imageFlags & GifTableFlag) != 0;
      if (localTable && !c.Skip(GifTableBytes(imageFlags))) return PictureRefusal::TooShort;
      if (!globalTable && !localTable) return PictureRefusal::NoColorTable;
      // The LZW code size that starts the image data is 2..8 in a valid file; a larger one
      // has made decoders ask for hundreds of megabytes.
      if (!c.Byte(codeSize)) return PictureRefusal::TooShort;
      if (codeSize < GifMinCodeSize || codeSize > GifMaxCodeSize) return PictureRefusal::BadLzwCodeSize;
      return PictureRefusal::None;
    }
    if (block != GifExtensionIntroducer) return PictureRefusal::BadBlock;
    if (!c.Skip(1)) return PictureRefusal::TooShort;
    unsigned subBlock = 0;
    do {
      if (!c.Byte(subBlock) || !c.Skip(subBlock)) return PictureRefusal::TooShort;
    } while (subBlock != 0);
  }
}

}  // namespace gfx
