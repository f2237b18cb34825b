// The headers are read through a bounds-checked cursor and every size is checked against the
// caps before anything is allocated. Indexed pixels (plain or run-length coded) go through a
// row of indices into the colour table; direct pixels through one mask and shift per channel.
#include "platform/gfx/bmp_decoder.h"

#include <array>
#include <bit>
#include <vector>

#include "platform/gfx/byte_cursor.h"

namespace gfx {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
// The versions with masks in the header (52, 56) and with colour spaces (108, 124).
constexpr std::uint32_t LaterHeaderSizes[] = {52, 56, 108, 124};

constexpr std::uint32_t CompressionNone = 0;
constexpr std::uint32_t CompressionRle8 = 1;
constexpr std::uint32_t CompressionRle4 = 2;
constexpr std::uint32_t CompressionBitFields = 3;
constexpr std::uint32_t CompressionAlphaBitFields = 6;

constexpr int MaxIndexedBits = 8;

// ReadHeader fills this from the file, and CheckHeader then validates it and supplies the default
// masks. The row arithmetic and both decoders depend on that check having passed.
struct Header {
  long long width = 0;
  long long height = 0;  // positive; topDown says which way the rows run
  bool topDown = false;
  unsigned bitCount = 0;
  std::uint32_t compression = CompressionNone;
  std::uint32_t colorsUsed = 0;
  // Counted from the start of the file, as tableOffset is.
  std::uint32_t pixelOffset = 0;
  std::size_t tableOffset = 0;
  std::size_t tableEntryBytes = 4;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue
};

// One channel of a direct pixel: its bits taken out by mask and shift, then brought to 8 bits.
// A narrow channel scales to the full range, rounding down (31 of 31 is 255, 22 of 31 is 180);
// a wide one keeps its top 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // Shift and width come from the lowest and highest set bits: 0x03E0 has 5 zeros below and 22
  // above, so shift is 5 and bits is 5. A zero mask must return early, since its count of 32
  // trailing zeros would not be a valid shift.
  explicit Channel(std::uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    bits = 32 - std::countl_zero(m) - shift;
  }
  std::uint32_t Of(std::uint32_t pixel) const {
    if (bits == 0) return 0;
    std::uint32_t value = (pixel & mask) >> shift;
    // A 10-bit channel drops its low 2 bits, so 1023 becomes 255.
    if (bits >= 8) return (value >> (bits - 8)) & 0xFF;
    return value * 255 / ((1u << bits) - 1);
  }
};

// Stored row length: bits rounded up to whole 32-bit words.
std::size_t RowBytes(const Header& h) {
  // Five pixels of 4 bits are 20 bits, which take one word, or 4 bytes. The result is used as a
  // divisor, so width and bitCount must already be known to be positive.
  return ((static_cast<std::size_t>(h.width) * h.bitCount + 31) / 32) * 4;
}

// Uncompressed rows must all be in the file before the image is allocated for them.
bool RowsPresent(const Header& h, std::size_t fileSize) {
  // Run-length data has no length that the header could predict; ReadRleRows finds a shortage as
  // it reads.
  if (h.compression == CompressionRle8 || h.compression == CompressionRle4) return true;
  // The offset is compared first so that the unsigned subtraction cannot wrap, and dividing by the
  // row length avoids a product that could overflow.
  return h.pixelOffset <= fileSize &&
         (fileSize - h.pixelOffset) / RowBytes(h) >= static_cast<std::size_t>(h.height);
}

bool IsLaterHeader(std::uint32_t size) {
  for (std::uint32_t s : LaterHeaderSizes)
    if (s == size) return true;
  return false;
}

// Reads the fields in file order, so each call depends on the cursor position left by the one
// before. Values are only collected here, and h may be partly filled when a refusal is returned.
BmpRefusal ReadHeader(ByteCursor& c, Header& h) {
  unsigned b = 0, m = 0;
  std::uint32_t ignored = 0, infoSize = 0;
  if (!c.Byte(b) || !c.Byte(m)) return BmpRefusal::TooShort;
  if (b != 'B' || m != 'M') return BmpRefusal::BadMagic;
  // The two skipped words are the declared file size and the reserved fields; the size that counts
  // is the one given to DecodeBmp.
  if (!c.Le32(ignored) || !c.Le32(ignored) || !c.Le32(h.pixelOffset) || !c.Le32(infoSize))
    return BmpRefusal::TooShort;
  // The 12-byte header has unsigned 16-bit sizes and no compression or colour count, so those keep
  // their defaults: uncompressed, bottom row first, and a full table of 3-byte entries.
  if (infoSize == CoreHeaderSize) {
    unsigned width = 0, height = 0, planes = 0;
    if (!c.Le16(width) || !c.Le16(height) || !c.Le16(planes) || !c.Le16(h.bitCount))
      return BmpRefusal::TooShort;
    h.width = width;
    h.height = height;
    h.tableEntryBytes = 3;
  } else if (infoSize == InfoHeaderSize || IsLaterHeader(infoSize)) {
    std::uint32_t width = 0, height = 0;
    unsigned planes = 0;
    if (!c.Le32(width) || !c.Le32(height) || !c.Le16(planes) || !c.Le16(h.bitCount) ||
        !c.Le32(h.compression) || !c.Le32(ignored) || !c.Le32(ignored) || !c.Le32(ignored) ||
        !c.Le32(h.colorsUsed) || !c.Le32(ignored))
      return BmpRefusal::TooShort;
    // The sizes are read as unsigned words and reinterpreted as signed, because a negative height
    // marks rows stored top first.
    h.width = static_cast<std::int32_t>(width);
    h.height = static_cast<std::int32_t>(height);
    if (h.height < 0) {
      h.topDown = true;
      // The wider type matters here: -2147483648 has no positive counterpart in 32 bits.
      h.height = -h.height;
    }
  } else {
    return BmpRefusal::BadHeaderSize;
  }
  h.tableOffset = FileHeaderSize + infoSize;
  // The seek to byte 54 changes nothing after a 40-byte header, but moves back to the masks if a
  // longer header has been read further.
  if (h.compression == CompressionBitFields || h.compression == CompressionAlphaBitFields) {
    // The masks follow a 40-byte header and are the first fields after it in the later ones.
    if (!c.Seek(FileHeaderSize + InfoHeaderSize) || !c.Le32(h.masks[0]) || !c.Le32(h.masks[1]) ||
        !c.Le32(h.masks[2]))
      return BmpRefusal::TooShort;
    // Only with the 40-byte header do the masks lie between header and table: three masks move the
    // table from 54 to 66, four move it to 70. Later headers already count them in their size.
    if (infoSize == InfoHeaderSize)
      h.tableOffset += h.compression == CompressionAlphaBitFields ? 16 : 12;
  }
  return BmpRefusal::None;
}

// Besides refusing bad headers, this fills in the masks that uncompressed 16 and 32 bit pixels
// imply. It has to run before RowBytes is used and before the image is allocated.
BmpRefusal CheckHeader(Header& h) {
  if (h.width <= 0 || h.height <= 0) return BmpRefusal::BadSize;
  // Past this point both sides fit an int and the pixel count is at most 2^24, which the later
  // casts and allocations rely on.
  if (!Bitmap::AcceptsSize(h.width, h.height)) return BmpRefusal::TooLarge;
  switch (h.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return BmpRefusal::UnsupportedDepth;
  }
  switch (h.compression) {
    case CompressionNone:
      // 24-bit pixels need no masks, as DecodeDirect takes their bytes directly.
      if (h.bitCount == 16) h.masks = {0x7C00, 0x03E0, 0x001F};
      if (h.bitCount == 32) h.masks = {0xFF0000, 0x00FF00, 0x0000FF};
      break;
    case CompressionRle8:
      // Run-length rows are accepted only in bottom-up order, and only at the depth their coding
      // is defined for.
      if (h.bitCount != 8 || h.topDown) return BmpRefusal::UnsupportedCompression;
      break;
    case CompressionRle4:
      if (h.bitCount != 4 || h.topDown) return BmpRefusal::UnsupportedCompression;
      break;
    case CompressionBitFields:
    case CompressionAlphaBitFields:
      if (h.bitCount != 16 && h.bitCount != 32) return BmpRefusal::UnsupportedCompression;
      if (h.masks[0] == 0 || h.masks[1] == 0 || h.masks[2] == 0 ||
          (h.masks[0] & h.masks[1]) != 0 || (h.masks[0] & h.masks[2]) != 0 ||
          (h.masks[1] & h.masks[2]) != 0)
        return BmpRefusal::BadBitFields;
      // A 16-bit pixel has nothing above bit 15, so a mask reaching higher could never be filled.
      if (h.bitCount == 16 && ((h.masks[0] | h.masks[1] | h.masks[2]) >> 16) != 0)
        return BmpRefusal::BadBitFields;
      break;
    default:
      return BmpRefusal::UnsupportedCompression;
  }
  // Keeps the table within 256 entries. For direct pixels the count is left unchecked because no
  // table is read.
  if (h.bitCount <= MaxIndexedBits && h.colorsUsed > (1u << h.bitCount))
    return BmpRefusal::BadColorTable;
  return BmpRefusal::None;
}

// The colour table as COLORREF values; an entry count of 0 means as many as the depth indexes.
BmpRefusal ReadColorTable(ByteCursor& c, const Header& h, std::vector<Colorref>& table) {
  const std::uint32_t count = h.colorsUsed != 0 ? h.colorsUsed : 1u << h.bitCount;
  // This one check covers the whole table, so the loop below can read through Here() without
  // testing each entry.
  if (!c.Seek(h.tableOffset) || c.Remaining() / h.tableEntryBytes < count)
    return BmpRefusal::BadColorTable;
  table.resize(count);
  for (Colorref& entry : table) {
    const std::uint8_t* quad = c.Here();
    // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is passed over.
    entry = Rgb(quad[2], quad[1], quad[0]);
    c.Skip(h.tableEntryBytes);
  }
  return BmpRefusal::None;
}

// Rows of colour indices, bottom row first, from uncompressed rows of 1, 4 or 8 bits.
void ReadIndexRows(const std::uint8_t* data, const Header& h, std::vector<std::uint8_t>& out) {
  const std::size_t width = static_cast<std::size_t>(h.width);
  const std::size_t stride = RowBytes(h);
  const unsigned perByte = 8 / h.bitCount;
  const unsigned valueMask = (1u << h.bitCount) - 1;
  for (std::size_t y = 0; y < static_cast<std::size_t>(h.height); ++y) {
    const std::uint8_t* row = data + y * stride;
    std::uint8_t* indices = out.data() + y * width;
    for (std::size_t x = 0; x < width; ++x) {
      const unsigned slot = static_cast<unsigned>(x % perByte);
      // The leftmost pixel is in the highest bits. At 4 bits the slots shift by 4 and 0; at 1 bit,
      // x = 10 reads byte 1, slot 2, with a shift of 5.
      const unsigned shift = 8 - h.bitCount * (slot + 1);
      indices[x] = static_cast<std::uint8_t>((row[x / perByte] >> shift) & valueMask);
    }
  }
}

// Run-length coded indices, bottom row first. Pixels no run reaches keep index 0.
BmpRefusal ReadRleRows(ByteCursor& c, const Header& h, std::vector<std::uint8_t>& out) {
  // x and y are the write position, counted from the first stored row. Every pass consumes at
  // least two bytes, so the loop ends at the end marker, at a refusal or when the data runs out.
  const bool fourBit = h.bitCount == 4;
  const long long width = h.width, height = h.height;
  long long x = 0, y = 0;
  auto put = [&](unsigned index) {
    // A run may not wrap into the next row: the first pixel past the width refuses the image.
    if (x >= width || y >= height) return false;
    out[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(index);
    ++x;
    return true;
  };
  for (;;) {
    unsigned count = 0, value = 0;
    if (!c.Byte(count) || !c.Byte(value)) return BmpRefusal::PixelsPastEnd;
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) {
        // A 4-bit run alternates the two halves of the byte, high half first: count 5 with value
        // 0x12 gives 1, 2, 1, 2, 1.
        const unsigned index = !fourBit ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F);
        if (!put(index)) return BmpRefusal::RleOverrun;
      }
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        // y may reach the height here, as when the last row is closed before the end marker; only
        // a pixel written after that is refused.
        ++y;
        break;
      case 1:  // end of bitmap
        return BmpRefusal::None;
      case 2: {  // jump right and up
        unsigned dx = 0, dy = 0;
        if (!c.Byte(dx) || !c.Byte(dy)) return BmpRefusal::PixelsPastEnd;
        x += dx;
        y += dy;
        // Landing exactly on the right or top edge is allowed, since nothing is written until put
        // tests the position again.
        if (x > width || y > height) return BmpRefusal::RleOverrun;
        break;
      }
      default: {  // a literal run of `value` pixels, padded to a whole 16-bit word
        // Values 0 to 2 are taken above, so a literal run has 3 to 255 pixels. Five 4-bit pixels
        // take 3 bytes and one byte of padding.
        const std::size_t bytes = fourBit ? (value + 1) / 2 : value;
        // The padding is included in the test, so both the direct reads and the Skip after them
        // stay inside the data.
        if (c.Remaining() < bytes + bytes % 2) return BmpRefusal::PixelsPastEnd;
        const std::uint8_t* literal = c.Here();
        for (unsigned i = 0; i < value; ++i) {
          const unsigned index =
              !fourBit ? literal[i] : (i % 2 == 0 ? literal[i / 2] >> 4 : literal[i / 2] & 0x0F);
          if (!put(index)) return BmpRefusal::RleOverrun;
        }
        c.Skip(bytes + bytes % 2);
        break;
      }
    }
  }
}

// Works in two stages, file to indices and indices to colours, so plain and run-length images
// share the table lookup. The index buffer starts at zero, which gives pixels skipped by a
// run-length jump the table's first colour.
BmpRefusal DecodeIndexed(ByteCursor& c, const Header& h, Bitmap& image) {
  std::vector<Colorref> table;
  if (const BmpRefusal r = ReadColorTable(c, h, table); r != BmpRefusal::None) return r;
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(h.width) *
                                    static_cast<std::size_t>(h.height));
  if (!c.Seek(h.pixelOffset)) return BmpRefusal::PixelsPastEnd;
  if (h.compression == CompressionNone) {
    const std::size_t stride = RowBytes(h);
    if (c.Remaining() / stride < static_cast<std::size_t>(h.height)) return BmpRefusal::PixelsPastEnd;
    ReadIndexRows(c.Here(), h, indices);
  } else if (const BmpRefusal r = ReadRleRows(c, h, indices); r != BmpRefusal::None) {
    return r;
  }
  const int width = image.Width(), height = image.Height();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * width;
    // Index rows are in stored order, so they are flipped here unless the file runs top first.
    Colorref* target = image.Row(h.topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      // The table may be shorter than the depth allows: with 10 entries at 4 bits, index 12 is
      // refused.
      if (row[x] >= table.size()) return BmpRefusal::IndexPastColorTable;
      target[x] = table[row[x]];
    }
  }
  return BmpRefusal::None;
}

BmpRefusal DecodeDirect(ByteCursor& c, const Header& h, Bitmap& image) {
  const std::size_t bytesPerPixel = h.bitCount / 8;
  const std::size_t stride = RowBytes(h);
  if (!c.Seek(h.pixelOffset) || c.Remaining() / stride < static_cast<std::size_t>(h.height))
    return BmpRefusal::PixelsPastEnd;
  // For 24-bit images these masks are zero and the channels go unused.
  const Channel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
  const int width = image.Width(), height = image.Height();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = c.Here() + static_cast<std::size_t>(y) * stride;
    Colorref* target = image.Row(h.topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x, row += bytesPerPixel) {
      if (bytesPerPixel == 3) {
        target[x] = Rgb(row[2], row[1], row[0]);
        continue;
      }
      // Building the pixel from bytes, low byte first, gives the same value on any host. The upper
      // two bytes are added only for 32 bits, as for 16 bits they belong to the next pixel.
      std::uint32_t pixel = row[0] | (std::uint32_t{row[1]} << 8);
      if (bytesPerPixel == 4) pixel |= (std::uint32_t{row[2]} << 16) | (std::uint32_t{row[3]} << 24);
      // Of returns at most 255, so the casts lose nothing. Alpha bits are dropped.
      target[x] = Rgb(static_cast<std::uint8_t>(red.Of(pixel)),
                      static_cast<std::uint8_t>(green.Of(pixel)),
                      static_cast<std::uint8_t>(blue.Of(pixel)));
    }
  }
  return BmpRefusal::None;
}

}  // namespace

const char* BmpRefusalName(BmpRefusal refusal) {
  switch (refusal) {
    case BmpRefusal::None: return "None";
    case BmpRefusal::TooShort: return "TooShort";
    case BmpRefusal::BadMagic: return "BadMagic";
    case BmpRefusal::BadHeaderSize: return "BadHeaderSize";
    case BmpRefusal::BadSize: return "BadSize";
    case BmpRefusal::TooLarge: return "TooLarge";
    case BmpRefusal::UnsupportedDepth: return "UnsupportedDepth";
    case BmpRefusal::UnsupportedCompression: return "UnsupportedCompression";
    case BmpRefusal::BadColorTable: return "BadColorTable";
    case BmpRefusal::BadBitFields: return "BadBitFields";
    case BmpRefusal::PixelsPastEnd: return "PixelsPastEnd";
    case BmpRefusal::RleOverrun: return "RleOverrun";
    case BmpRefusal::IndexPastColorTable: return "IndexPastColorTable";
  }
  // Reached only by a value that is not one of the enumerators above.
  return "Unknown";
}

// Goes from the cheapest check to the costliest: file size, header fields, presence of the rows,
// then allocation and decoding. A refusal at any stage ends the work, and its reason is returned
// in the result.
BmpDecoded DecodeBmp(const std::uint8_t* bytes, std::size_t size) {
  BmpDecoded result;
  // A null pointer is handled as an empty file, whatever size came with it.
  if (bytes == nullptr) size = 0;
  if (size > MaxBmpFileBytes) {
    result.refusal = BmpRefusal::TooLarge;
    return result;
  }
  ByteCursor c(bytes, size);
  Header h;
  result.refusal = ReadHeader(c, h);
  if (result.refusal == BmpRefusal::None) result.refusal = CheckHeader(h);
  // Must follow CheckHeader, because a zero width would make the row length a zero divisor.
  if (result.refusal == BmpRefusal::None && !RowsPresent(h, size))
    result.refusal = BmpRefusal::PixelsPastEnd;
  if (result.refusal != BmpRefusal::None) return result;
  auto image = std::make_unique<Bitmap>(static_cast<int>(h.width), static_cast<int>(h.height));
  result.refusal = h.bitCount <= MaxIndexedBits ? DecodeIndexed(c, h, *image)
                                                : DecodeDirect(c, h, *image);
  // The image is handed over only after a complete decode, so a partly drawn one is destroyed with
  // the local pointer.
  if (result.refusal == BmpRefusal::None) result.bitmap = std::move(image);
  return result;
}

}  // namespace gfx
