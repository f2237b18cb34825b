// The map grid reader: its own tokenizer, the cell store rule and the grid's limits.
#include "data/map_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "data_test_files.h"

namespace {

using std::string_literals::operator""s;

// Masks the tile number out of a cell: 4660 is 0x1234 and leaves 0x234, which is 564.
constexpr int TileBits = 0xFFF;
// The table's cases fill rows 0 to 2 at most, so row 3 shows a line stored too low.
constexpr int CheckedRows = 4;

class MapGridTest : public ::testing::Test {
 protected:
  void Load(const std::string& bytes) { LoadMapGrid(grid, folder.Write(MapGridFileName, bytes)); }
  int32_t Cell(int column, int row) const { return MapGridCell(grid, column, row); }

  ScratchFolder folder;
  MapGrid grid;
};

struct GridCase {
  const char* name;
  std::string bytes;
  std::map<std::pair<int, int>, int32_t> cells;  // (column, row) -> value; every other cell 0
};

TEST_F(MapGridTest, CutsFieldsAndStoresCells) {
  // A CR ends the line and takes the next byte with it: in "1\r92" the 9 is lost and 2 opens row
  // 1. Quotes aren't stripped, so a quoted 7 converts to 0. 4294967297 is 2^32 + 1 and keeps 1,
  // while 2^63 is out of range and stores 0. The s suffix makes a std::string, so that adding '\0'
  // appends a zero byte.
  const GridCase cases[] = {
      {"short lines", "1,2,3\r\n4\r\n", {{{0, 0}, 1}, {{1, 0}, 2}, {{2, 0}, 3}, {{0, 1}, 4}}},
      {"empty field", "1,,3\r\n", {{{0, 0}, 1}, {{2, 0}, 3}}},
      {"comma before line end", "1,\r\n2\r\n", {{{0, 0}, 1}, {{0, 1}, 2}}},
      {"spaces around", " 34 ,\t5\r\n", {{{0, 0}, 34}, {{1, 0}, 5}}},
      {"quoted number", "\"7\",8\r\n", {{{1, 0}, 8}}},
      {"decimal and hex", "4660,&H1234,-2.7\r\n", {{{0, 0}, 4660}, {{1, 0}, 4660}, {{2, 0}, -2}}},
      {"last line without CR LF", "1\r\n2,3", {{{0, 0}, 1}, {{0, 1}, 2}, {{1, 1}, 3}}},
      {"zero byte ends the data", "1,2\r\n3"s + '\0' + "4\r\n5\r\n", {{{0, 0}, 1}, {{1, 0}, 2}, {{0, 1}, 3}}},
      {"LF alone stays in the field", "5\n6,7\r\n8\r\n", {{{0, 0}, 5}, {{1, 0}, 7}, {{0, 1}, 8}}},
      {"CR passes over any next byte", "1\r92\r\n", {{{0, 0}, 1}, {{0, 1}, 2}}},
      {"CR as the last byte", "1,2\r", {{{0, 0}, 1}, {{1, 0}, 2}}},
      {"CR before a zero byte", "1\r"s + '\0' + "2\r\n", {{{0, 0}, 1}}},
      {"empty line", "1\r\n\r\n3\r\n", {{{0, 0}, 1}, {{0, 2}, 3}}},
      {"32-bit wrap", "4294967297,&HFFFFFFFF,9223372036854775808\r\n", {{{0, 0}, 1}, {{1, 0}, -1}}},
      {"empty file", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cells left by the case before must not count for or against this one.
    grid = MapGrid{};
    Load(c.bytes);
    for (int column = 0; column < MapGridColumns; ++column) {
      for (int row = 0; row < CheckedRows; ++row) {
        const auto found = c.cells.find({column, row});
        const int32_t expected = found == c.cells.end() ? 0 : found->second;
        EXPECT_EQ(Cell(column, row), expected) << "column " << column << " row " << row;
      }
    }
  }
}

TEST_F(MapGridTest, StoresColumnByColumn) {
  Load("1,2\r\n3,4\r\n");
  // The index is column * MapGridRows + row, so 3, below 1 in the file, lies right after it, and 2
  // lies a whole column further on.
  EXPECT_EQ(grid.cells[0 * MapGridRows + 0], 1);
  EXPECT_EQ(grid.cells[1 * MapGridRows + 0], 2);
  EXPECT_EQ(grid.cells[0 * MapGridRows + 1], 3);
  EXPECT_EQ(grid.cells[1 * MapGridRows + 1], 4);
}

TEST_F(MapGridTest, CellOf4660DrawsTile564) {
  Load("&H1234\r\n");
  EXPECT_EQ(Cell(0, 0) & TileBits, 564);
}

TEST_F(MapGridTest, FillsEveryDrawnRowAndColumn) {
  std::string bytes;
  // Row 700 holds 700, row 701 starts again at 0 and row 4095 holds 590.
  for (int row = 0; row < 4096; ++row) bytes += CsvLine(28, std::to_string(row % 701));
  Load(bytes);
  EXPECT_EQ(Cell(0, 0), 0);
  EXPECT_EQ(Cell(27, 700), 700);
  EXPECT_EQ(Cell(13, 701), 0);
  EXPECT_EQ(Cell(27, 4095), 4095 % 701);
  EXPECT_EQ(Cell(28, 4095), 0);
  EXPECT_EQ(Cell(0, 4096), 0);
}

TEST_F(MapGridTest, IgnoresWhatLiesBeyondTheGrid) {
  std::string bytes = CsvLine(60, "9");  // three fields past the last column
  // Row 0 is the line above, so counting from 1 fills the grid exactly to its last row.
  for (int row = 1; row < MapGridRows; ++row) bytes += "1\r\n";
  bytes += "5\r\n6\r\n";  // two lines past the last row
  Load(bytes);
  EXPECT_EQ(Cell(MapGridColumns - 1, 0), 9);
  EXPECT_EQ(Cell(0, MapGridRows - 1), 1);
  // Row 7001 of column 0 would be row 0 of column 1 in the flat array.
  EXPECT_EQ(Cell(1, 0), 9);
  EXPECT_EQ(Cell(MapGridColumns, 0), 0);  // outside the grid reads as 0
  EXPECT_EQ(Cell(0, MapGridRows), 0);
  EXPECT_EQ(Cell(-1, 0), 0);
}

TEST_F(MapGridTest, LongFieldKeepsItsFirst255Bytes) {
  // The number starts in the 256th byte, past the part that is kept.
  Load(std::string(250, ' ') + "12345" + "\r\n" + std::string(255, ' ') + "7,8\r\n");
  EXPECT_EQ(Cell(0, 0), 12345);
  EXPECT_EQ(Cell(0, 1), 0);
  EXPECT_EQ(Cell(1, 1), 8);
}

TEST_F(MapGridTest, MissingFileLeavesTheGridAndSaysSoOnce) {
  grid.cells[0] = 42;
  ::testing::internal::CaptureStderr();
  LoadMapGrid(grid, folder.Path() / MapGridFileName);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Cell(0, 0), 42);
  EXPECT_NE(said.find(MapGridFileName), std::string::npos);
  // The first newline must be the last character, so one line was printed. Empty output would pass
  // here, since npos equals size() - 1 at size 0; the file name check rules that out.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

TEST_F(MapGridTest, FolderInPlaceOfTheFileIsUnreadable) {
  ::testing::internal::CaptureStderr();
  LoadMapGrid(grid, folder.Path());
  EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
  EXPECT_EQ(Cell(0, 0), 0);
}

TEST_F(MapGridTest, ScansTextInMemoryUpToItsZeroByte) {
  // The end of the text closes the last field, so 5 is stored without a line end.
  ScanMapGrid(grid, "3,4\r\n5");
  EXPECT_EQ(Cell(1, 0), 4);
  EXPECT_EQ(Cell(0, 1), 5);
}

}  // namespace
