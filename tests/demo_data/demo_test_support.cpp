// Test helpers for the demo data generator.
#include "demo_test_support.h"

namespace demo_test {
namespace {

// Turns raw file text into values that tests can compare. ReadBmp loads a whole file, decodes
// header fields through Le32 and unpacks the pixels only once the sizes agree, while SplitCrLfCsv
// walks its text once and builds rows. Le32 checks no bounds, so its caller must first make sure
// that four bytes exist at the offset.
std::uint32_t Le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

}  // namespace

BmpPicture ReadBmp(const std::filesystem::path& path) {
  BmpPicture picture;
  const std::string bytes = test_support::ReadFile(path);
  // The 54 bytes are the 14-byte file header plus the 40-byte info header, so the fixed-offset
  // reads below stay in range.
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || Le32(bytes, 14) != 40) return picture;
  picture.width = static_cast<int>(Le32(bytes, 18));
  picture.height = static_cast<int>(Le32(bytes, 22));
  picture.bitsPerPixel = static_cast<std::uint8_t>(bytes[28]) | static_cast<std::uint8_t>(bytes[29]) << 8;
  picture.compression = Le32(bytes, 30);
  const std::uint32_t offset = Le32(bytes, 10);
  // Rows are padded to four bytes: width 5 gives 15 + 3 = 18, rounded down to 16.
  const std::size_t rowBytes = (static_cast<std::size_t>(picture.width) * 3 + 3) & ~std::size_t{3};
  // Returning here leaves the header fields filled in with valid still false, so test valid first.
  if (picture.bitsPerPixel != 24 || picture.width <= 0 || picture.height <= 0 || Le32(bytes, 2) != bytes.size() ||
      offset + rowBytes * picture.height != bytes.size())
    return picture;
  for (int y = 0; y < picture.height; ++y) {
    const std::size_t row = offset + rowBytes * (picture.height - 1 - y);
    for (int x = 0; x < picture.width; ++x) {
      picture.rgb.push_back(static_cast<std::uint8_t>(bytes[row + x * 3 + 2]));
      picture.rgb.push_back(static_cast<std::uint8_t>(bytes[row + x * 3 + 1]));
      picture.rgb.push_back(static_cast<std::uint8_t>(bytes[row + x * 3]));
    }
  }
  picture.valid = true;
  return picture;
}

bool SplitCrLfCsv(const std::string& text, std::vector<std::vector<std::string>>& rows) {
  rows.clear();
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
      // A blank line becomes a row with one empty field.
      rows.push_back(fields);
      fields.assign(1, "");
      ++i;
    } else if (c == '\n') {
      return false;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  // "a,b" without its CR LF fails here, and its fields never reach rows; empty text succeeds with
  // no rows.
  return fields.size() == 1 && fields[0].empty();  // the text ends with a line end
}

}  // namespace demo_test
