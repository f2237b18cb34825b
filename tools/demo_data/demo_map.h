// The generated map: 4096 rows of 28 cells (tile number in the low 12 bits, flag bits above),
// what each cell shows, and the main road's course, which the movers follow.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/demo_data/map_layout.h"

namespace demo {

enum class CellClass : std::uint8_t { Water, Shore, Grass, Forest, Field, Paved, Road, River, Bridge, Building, Mixed };

// Flags kept above the tile number; the viewer reads only cell AND 0xFFF.
constexpr std::int32_t TileBits = 0xFFF;
constexpr std::int32_t FlagBuilding = 1 << 12;
constexpr std::int32_t FlagDeepWater = 2 << 12;
constexpr std::int32_t FlagBridge = 4 << 12;

struct MapCell {
  int column = 0;
  int row = 0;
};

struct DemoMap {
  std::vector<std::int32_t> cells;  // row-major: cells[row * MapColumns + column]
  std::vector<CellClass> classes;   // same layout
  std::vector<MapCell> mainRoad;    // the main road's cells, rows ascending

  std::int32_t CellAt(int column, int row) const { return cells[static_cast<std::size_t>(row) * MapColumns + column]; }
  CellClass ClassAt(int column, int row) const {
    return classes[static_cast<std::size_t>(row) * MapColumns + column];
  }
};

DemoMap GenerateMap(std::uint64_t seed);

}  // namespace demo
