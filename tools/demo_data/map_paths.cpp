// Road and river courses. The main road runs north-south in straight stretches joined by short
// east-west jogs; rivers run east-west and are held straight where they pass under the main road,
// so every crossing is a plain bridge.
#include "tools/demo_data/map_paths.h"

#include <algorithm>
#include <cstdlib>

#include "tools/demo_data/area_profiles.h"
#include "tools/demo_data/demo_random.h"

namespace demo {
namespace {

constexpr int RangeLookRows = 32;   // the main road settles into an area's columns this early
constexpr int QuietRows = 7;        // rows around a river or country road kept free of jogs
constexpr int RiverSwing = 4;       // how far a river strays from its base row
constexpr int AreaEdgeMargin = 40;  // rivers and country roads keep away from area boundaries

struct ColumnRange {
  int lo, hi;
};

ColumnRange RoadRangeAt(int row) {
  ColumnRange range{0, MapColumns - 1};
  for (int r : {row - RangeLookRows, row, row + RangeLookRows}) {
    const AreaProfile& p = ProfileOfArea(AreaOfRow(std::clamp(r, 0, MapRows - 1)));
    range.lo = std::max(range.lo, p.roadMin);
    range.hi = std::min(range.hi, p.roadMax);
  }
  return range;
}

std::vector<int> MainRoadColumns(Random& random) {
  std::vector<int> column(MapRows);
  int current = std::clamp(14, RoadRangeAt(0).lo, RoadRangeAt(0).hi);
  int row = 0;
  while (row < MapRows) {
    int length = random.Range(28, 80);
    ColumnRange range{0, MapColumns - 1};
    int end = row;
    for (; end < std::min(MapRows, row + length); ++end) {
      const ColumnRange here = RoadRangeAt(end);
      const ColumnRange both{std::max(range.lo, here.lo), std::min(range.hi, here.hi)};
      if (both.lo > both.hi) break;
      range = both;
    }
    if (end == row) end = row + 1;  // cannot happen with overlapping neighbour ranges; never stall
    if (current < range.lo || current > range.hi || random.Chance(0.6)) current = random.Range(range.lo, range.hi);
    for (int r = row; r < end; ++r) column[r] = current;
    row = end;
  }
  return column;
}

void LayMainRoad(const std::vector<int>& column, PathGrid& grid) {
  for (int row = 0; row < MapRows; ++row) {
    const int from = row == 0 ? column[0] : column[row - 1];
    const int to = column[row];
    const int step = to >= from ? 1 : -1;
    for (int c = from;; c += step) {
      grid.road[PathGrid::IndexOf(c, row)] = 1;
      grid.mainRoad.push_back({c, row});
      if (c == to) break;
    }
  }
}

bool RoadStraightAround(const std::vector<int>& column, int row, int rows) {
  for (int r = std::max(1, row - rows); r <= std::min(MapRows - 1, row + rows); ++r) {
    if (column[r] != column[r - 1]) return false;
  }
  return true;
}

bool NearAny(const std::vector<int>& rows, int row, int distance) {
  return std::any_of(rows.begin(), rows.end(), [&](int r) { return std::abs(r - row) <= distance; });
}

// A row in the area where the main road runs straight and nothing else is planned nearby.
int QuietRow(Random& random, const std::vector<int>& column, const std::vector<int>& taken, int lo, int hi) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    const int row = random.Range(lo, hi);
    if (RoadStraightAround(column, row, QuietRows) && !NearAny(taken, row, 2 * QuietRows + 2)) return row;
  }
  return -1;
}

void LayCountryRoad(Random& random, const std::vector<int>& column, int row, PathGrid& grid) {
  const int road = column[row];
  const int side = random.Range(0, 2);  // 0 west, 1 east, 2 both
  const int from = side == 1 ? road : 0;
  const int to = side == 0 ? road : MapColumns - 1;
  for (int c = from; c <= to; ++c) grid.road[PathGrid::IndexOf(c, row)] = 1;
}

void LayRiver(Random& random, int crossing, int baseRow, PathGrid& grid) {
  std::vector<int> rowOf(MapColumns, baseRow);
  for (int direction : {1, -1}) {
    int r = baseRow;
    for (int c = crossing + 2 * direction; c >= 0 && c < MapColumns; c += direction) {
      if (random.Chance(0.45)) r = std::clamp(r + random.Range(-1, 1), baseRow - RiverSwing, baseRow + RiverSwing);
      rowOf[c] = r;
    }
  }
  for (int c = 0; c < MapColumns; ++c) {
    grid.river[PathGrid::IndexOf(c, rowOf[c])] = 1;
    if (c + 1 == MapColumns) break;
    // Turn at column c, so the course stays connected side to side.
    const int next = rowOf[c + 1];
    const int step = next > rowOf[c] ? 1 : -1;
    for (int r = rowOf[c]; r != next + step && next != rowOf[c]; r += step) grid.river[PathGrid::IndexOf(c, r)] = 1;
  }
}

}  // namespace

PathGrid PlanPaths(std::uint64_t seed) {
  Random random(HashOf(seed, 0x5041));
  PathGrid grid;
  const std::vector<int> column = MainRoadColumns(random);
  LayMainRoad(column, grid);

  for (int area = 1; area <= AreaCount; ++area) {
    const AreaProfile& profile = ProfileOfArea(area);
    const int lo = AreaFirstRow(area) + AreaEdgeMargin;
    const int hi = AreaLastRow(area) - AreaEdgeMargin;
    std::vector<int> taken;
    for (int i = 0; i < profile.sideRoads; ++i) {
      const int row = QuietRow(random, column, taken, lo, hi);
      if (row < 0) continue;
      taken.push_back(row);
      LayCountryRoad(random, column, row, grid);
    }
    for (int i = 0; i < profile.rivers; ++i) {
      const int row = QuietRow(random, column, taken, lo, hi);
      if (row < 0) continue;
      taken.push_back(row);
      LayRiver(random, column[row], row, grid);
    }
  }
  return grid;
}

}  // namespace demo
