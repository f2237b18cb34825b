// The map grid: 57 columns by 7001 rows of tile-number cells read from "area_mapdata.csv".
// The low 12 bits of a cell are a tile number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/findings.h"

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

// What the map reader meets while it reads, for a check of the folder. Playback has none.
class MapFindings {
 public:
  // Fields that are no number are reported only where they are drawn: in the first
  // `drawnColumns` columns of the first `drawnRows` rows.
  MapFindings(FindingSink& sink, std::string file, int drawnColumns, int drawnRows)
      : sink_(sink), file_(std::move(file)), drawnColumns_(drawnColumns), drawnRows_(drawnRows) {}

  // A stored field: its text as the number conversion sees it and its length in the file.
  void StoredField(int row, int column, std::string_view text, std::size_t length);
  void LineEnded(int row, int fields);
  // The scan stopped at the last row of the grid with `more` lines left in the file.
  void LinesIgnored(int more);
  void Unreadable(std::string problem);

  const std::string& File() const { return file_; }
  // Lines of the file that filled a row of the grid.
  int RowsRead() const { return rowsRead_; }
  bool Unread() const { return unread_; }

 private:
  void Report(FindingLevel level, int line, std::string field, std::optional<std::string> value,
              std::string problem, std::string effect);

  FindingSink& sink_;
  std::string file_;
  int drawnColumns_;
  int drawnRows_;
  int rowsRead_ = 0;
  bool unread_ = false;
};

// Reads the file at path. A file that cannot be read leaves the grid as it was and is
// named once on standard error, or reported to the findings.
void LoadMapGrid(MapGrid& grid, const std::filesystem::path& path, MapFindings* findings = nullptr);

// Fills the grid from text, which ends at its first zero byte.
void ScanMapGrid(MapGrid& grid, const char* text, MapFindings* findings = nullptr);
