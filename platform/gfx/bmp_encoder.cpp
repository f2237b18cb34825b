// The 14-byte file header and the 40-byte information header, then the colour table and the
// rows as ReadRows gives them.
#include "platform/gfx/bmp_encoder.h"

#include <new>

#include "platform/gfx/bitmap_rows.h"

namespace gfx {
namespace {

// Builds a BMP in memory as three byte buffers that form the file when written in order. EncodeBmp
// settles the depth, sizes the buffers, fills the information header, lets ReadRows supply both
// colour table and rows, and writes the file header last. Put16 and Put32 store every multi-byte
// field low byte first, whatever the host's byte order. Failure is reported through the result's
// failure field.
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::size_t MaxColorTableBytes = 256 * 4;
// Stored low byte first, 0x4D42 becomes 0x42 0x4D, which reads as B, M.
constexpr std::uint16_t BitmapSignature = 0x4D42;  // "BM"
// The bitmap's own depth when asked for 0: every image holds 32-bit pixels.
constexpr int ImageBitsPerPixel = 32;

void Put16(std::uint8_t* at, std::uint32_t value) {
  at[0] = value & 0xFF;
  at[1] = (value >> 8) & 0xFF;
}
void Put32(std::uint8_t* at, std::uint32_t value) {
  Put16(at, value & 0xFFFF);
  Put16(at + 2, value >> 16);
}

}  // namespace

BmpEncoded EncodeBmp(const Bitmap* image, int bitCount) {
  BmpEncoded out;
  const int width = image != nullptr ? image->Width() : 0;
  const int height = image != nullptr ? image->Height() : 0;
  const int bitsPixel = image != nullptr ? ImageBitsPerPixel : 0;
  if (bitCount == 0) bitCount = bitsPixel;
  if (!IsRowDepth(bitCount)) {
    out.failure = BmpEncodeFailure::BadDepth;
    return out;
  }
  const std::size_t stride = RowStride(width, bitCount);
  const std::size_t imageSize = static_cast<std::size_t>(height) * stride;
  const std::size_t tableBytes = 4 * static_cast<std::size_t>(ColorTableEntries(bitCount));
  // Pixel offset from the start of the file: a 256-entry table gives 14 + 40 + 1024 = 1078.
  const std::uint32_t offBits = static_cast<std::uint32_t>(FileHeaderSize + InfoHeaderSize + tableBytes);

  try {
    out.rows.resize(imageSize);
    // Room for the largest table, since ReadRows writes it straight after the header. The new
    // bytes are zero, so fields not set below, compression among them, stay 0, meaning
    // uncompressed.
    out.info.resize(InfoHeaderSize + MaxColorTableBytes);
  } catch (const std::bad_alloc&) {
    out.rows.clear();
    out.failure = BmpEncodeFailure::OutOfMemory;
    return out;
  }
  std::uint8_t* info = out.info.data();
  Put32(info + 0, InfoHeaderSize);
  Put32(info + 4, static_cast<std::uint32_t>(width));
  Put32(info + 8, static_cast<std::uint32_t>(height));
  Put16(info + 12, 1);
  Put16(info + 14, static_cast<std::uint32_t>(bitCount));
  Put32(info + 20, static_cast<std::uint32_t>(imageSize));  // biSizeImage: the rows' size

  const int rowsRead =
      image != nullptr ? ReadRows(*image, bitCount, out.rows.data(), imageSize, info + InfoHeaderSize) : 0;
  if (rowsRead == 0) {
    out.rows.clear();
    out.failure = BmpEncodeFailure::NoRowsRead;
    return out;
  }
  // Cuts the unused table room, so that the rows begin exactly at offBits once the parts are
  // joined.
  out.info.resize(offBits - FileHeaderSize);

  out.fileHeader.assign(FileHeaderSize, 0);
  Put16(out.fileHeader.data() + 0, BitmapSignature);
  Put32(out.fileHeader.data() + 2, static_cast<std::uint32_t>(offBits + imageSize));
  Put32(out.fileHeader.data() + 10, offBits);
  return out;
}

}  // namespace gfx
