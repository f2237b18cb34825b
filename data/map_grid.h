// The map grid: 57 columns by 7001 rows of tile-number cells read from "area_mapdata.csv".
// The low 12 bits of a cell are a tile number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

inline constexpr int MapGridColumns = 57;
inline constexpr int MapGridRows = 7001;
inline constexpr int MapFieldBytes = 255;
inline constexpr char MapGridFileName[] = "area_mapdata.csv";

// All cells 0 until loaded. Held on the heap: at 1.6 MB it is too large for a stack frame.
struct MapGrid {
  // Column by column: the cell of column c and row r is element c * MapGridRows + r.
  std::vector<int32_t> cells = std::vector<int32_t>(MapGridColumns * MapGridRows);

  int32_t& At(int column, int row) { return cells[column * MapGridRows + row]; }
};

// The cell of column and row, 0 outside the grid.
int32_t MapGridCell(const MapGrid& grid, int column, int row);

// Reads the file at path. A file that cannot be read leaves the grid as it was and is
// named once on standard error.
void LoadMapGrid(MapGrid& grid, const std::filesystem::path& path);

// Fills the grid from text, which ends at its first zero byte.
void ScanMapGrid(MapGrid& grid, const char* text);
