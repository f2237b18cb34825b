// Reads the map grid file whole and cuts it into fields in place: comma ends a field,
// CR ends a field and the line, a zero byte ends the data.
#include "data/map_grid.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

#include "data/field_number.h"
#include "data/unreadable_file.h"

namespace {

constexpr char Comma = ',';
constexpr char CarriageReturn = '\r';
constexpr char ZeroByte = 0;
// Nine digits always fit the cell as they stand.
constexpr std::size_t MaxPlainDigits = 9;

}  // namespace

int32_t MapGridCell(const MapGrid& grid, int column, int row) {
  if (column < 0 || column >= MapGridColumns || row < 0 || row >= MapGridRows) return 0;
  return grid.cells[column * MapGridRows + row];
}

void ScanMapGrid(MapGrid& grid, const char* text) {
  const char* at = text;
  int column = 0;
  int row = 0;
  while (*at != ZeroByte && row < MapGridRows) {
    const char* fieldStart = at;
    // Most fields are a few plain digits: their value is read on the way, which is what the
    // number conversion would give them.
    std::uint32_t digits = 0;
    bool plainDigits = true;
    while (*at != ZeroByte && *at != Comma && *at != CarriageReturn) {
      const unsigned digit = static_cast<unsigned char>(*at) - '0';
      if (digit > 9) plainDigits = false;
      digits = digits * 10 + digit;
      ++at;
    }
    // A longer field keeps its first MapFieldBytes bytes, as the field buffer would.
    const auto length = std::min<std::size_t>(at - fieldStart, MapFieldBytes);
    plainDigits = plainDigits && length > 0 && length <= MaxPlainDigits;
    const bool lineEnds = *at == CarriageReturn;
    if (*at == Comma) {
      ++at;
    } else if (lineEnds) {
      ++at;
      // The byte after the CR (the LF) is passed over, but never the end of the data.
      if (*at != ZeroByte) ++at;
    }

    if (column < MapGridColumns) {
      grid.At(column, row) = plainDigits ? static_cast<int32_t>(digits)
                                         : StoreCell32(FieldNumber({fieldStart, length}));
    }
    ++column;
    if (lineEnds) {
      column = 0;
      ++row;
    }
  }
}

void LoadMapGrid(MapGrid& grid, const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    ReportUnreadableFile(path);
    return;
  }
  // One byte more than the file, left zero, ends the scan.
  std::unique_ptr<char[]> text(new (std::nothrow) char[size + 1]());
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (text == nullptr || file == nullptr) {
    if (file != nullptr) std::fclose(file);
    ReportUnreadableFile(path);
    return;
  }
  const std::size_t got = std::fread(text.get(), 1, size, file);
  std::fclose(file);
  if (got != size) {
    ReportUnreadableFile(path);
    return;
  }
  ScanMapGrid(grid, text.get());
}
