// The courses of the demo map's roads and narrow rivers: a main road through all sixteen areas,
// country roads branching off it, town streets, and rivers that cross the map under bridges.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/demo_data/demo_map.h"

namespace demo {

struct PathGrid {
  std::vector<std::uint8_t> road;   // MapRows x MapColumns, 1 where a road or street runs
  std::vector<std::uint8_t> river;  // 1 where a narrow river runs
  std::vector<MapCell> mainRoad;    // rows ascending

  PathGrid() : road(static_cast<std::size_t>(MapRows) * MapColumns), river(road.size()) {}
  static std::size_t IndexOf(int column, int row) { return static_cast<std::size_t>(row) * MapColumns + column; }
  bool IsRoad(int column, int row) const { return Inside(column, row) && road[IndexOf(column, row)] != 0; }
  bool IsRiver(int column, int row) const { return Inside(column, row) && river[IndexOf(column, row)] != 0; }
  static bool Inside(int column, int row) {
    return column >= 0 && row >= 0 && column < MapColumns && row < MapRows;
  }
};

// Main road, country roads and rivers; streets come later, once the town ground is known.
PathGrid PlanPaths(std::uint64_t seed);

}  // namespace demo
