// The map grid: 57 columns by 7001 rows of tile-number cells read from "area_mapdata.csv".
// The low 12 bits of a cell are a tile number.
#pragma once

#include <cstdint>
#include <filesystem>

inline constexpr int MapGridColumns = 57;
inline constexpr int MapGridRows = 7001;
inline constexpr int MapFieldBytes = 255;
inline constexpr char MapGridFileName[] = "area_mapdata.csv";

// Column by column: the cell of column c and row r is element c * MapGridRows + r.
extern int32_t MapGrid[MapGridColumns * MapGridRows];

// The cell of column and row, 0 outside the grid.
int32_t MapGridCell(int column, int row);

// Reads MapGridFileName from the working directory. A file that cannot be read leaves
// the grid as it was and is named once on standard error.
void LoadMapGrid();
void LoadMapGrid(const std::filesystem::path& path);

// Fills the grid from text, which ends at its first zero byte.
void ScanMapGrid(const char* text);

void ResetMapGrid();
