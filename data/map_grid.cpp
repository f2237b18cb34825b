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

// Lines from `at` to the end of the data, the last one counted even without its CR.
int LinesLeft(const char* at) {
  int lines = 0;
  bool lineOpen = false;
  for (; *at != ZeroByte; ++at) {
    if (*at == CarriageReturn) {
      ++lines;
      lineOpen = false;
      // The LF is passed over, as the scan passes over it.
      if (at[1] != ZeroByte) ++at;
    } else {
      lineOpen = true;
    }
  }
  return lines + (lineOpen ? 1 : 0);
}

}  // namespace

int32_t MapGridCell(const MapGrid& grid, int column, int row) {
  if (column < 0 || column >= MapGridColumns || row < 0 || row >= MapGridRows) return 0;
  return grid.cells[column * MapGridRows + row];
}

void MapFindings::Report(FindingLevel level, int line, std::string field,
                         std::optional<std::string> value, std::string problem, std::string effect) {
  sink_.Report({level, file_, line, 0, std::move(field), std::move(value), std::move(problem),
                std::move(effect)});
}

void MapFindings::StoredField(int row, int column, std::string_view text, std::size_t length) {
  if (row + 1 > rowsRead_) rowsRead_ = row + 1;
  const std::string field = "column " + std::to_string(column);
  if (length > MapFieldBytes)
    Report(FindingLevel::Warning, row + 1, field, std::string(text),
           "longer than " + std::to_string(MapFieldBytes) + " bytes",
           "only the first " + std::to_string(MapFieldBytes) + " are read");
  if (column >= drawnColumns_ || row >= drawnRows_) return;
  const FieldReading reading = ReadFieldNumber(text);
  if (!reading.hasDigits) {
    Report(FindingLevel::Warning, row + 1, field, std::string(text), "not a number", "reads as 0");
  } else if (reading.restIgnored) {
    Report(FindingLevel::Warning, row + 1, field, std::string(text), "not a number",
           "reads as " + std::to_string(StoreCell32(reading.value)));
  }
}

void MapFindings::LineEnded(int row, int fields) {
  if (fields <= MapGridColumns) return;
  Report(FindingLevel::Warning, row + 1, "column " + std::to_string(MapGridColumns), std::nullopt,
         "the line has " + std::to_string(fields) + " fields",
         "fields after the " + std::to_string(MapGridColumns) + "th are ignored");
}

void MapFindings::LinesIgnored(int more) {
  if (more <= 0) return;
  Report(FindingLevel::Warning, MapGridRows + 1, "", std::nullopt,
         "the file has " + std::to_string(MapGridRows + more) + " lines",
         "lines after the " + std::to_string(MapGridRows) + "st are ignored");
}

void MapFindings::Unreadable(std::string problem) {
  unread_ = true;
  Report(FindingLevel::Error, 0, "", std::nullopt, std::move(problem),
         "every map cell is 0 and shows tile 0");
}

void ScanMapGrid(MapGrid& grid, const char* text, MapFindings* findings) {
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
    const std::size_t fullLength = at - fieldStart;
    const auto length = std::min<std::size_t>(fullLength, MapFieldBytes);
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
      if (findings != nullptr) findings->StoredField(row, column, {fieldStart, length}, fullLength);
    }
    ++column;
    if (findings != nullptr && (lineEnds || *at == ZeroByte)) findings->LineEnded(row, column);
    if (lineEnds) {
      column = 0;
      ++row;
    }
  }
  if (findings != nullptr && *at != ZeroByte) findings->LinesIgnored(LinesLeft(at));
}

void LoadMapGrid(MapGrid& grid, const std::filesystem::path& path, MapFindings* findings) {
  auto unreadable = [&] {
    if (findings == nullptr) {
      ReportUnreadableFile(path);
    } else {
      findings->Unreadable(UnreadableReason(path));
    }
  };
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    unreadable();
    return;
  }
  // One byte more than the file, left zero, ends the scan.
  std::unique_ptr<char[]> text(new (std::nothrow) char[size + 1]());
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (text == nullptr || file == nullptr) {
    if (file != nullptr) std::fclose(file);
    unreadable();
    return;
  }
  const std::size_t got = std::fread(text.get(), 1, size, file);
  std::fclose(file);
  if (got != size) {
    unreadable();
    return;
  }
  ScanMapGrid(grid, text.get(), findings);
}
