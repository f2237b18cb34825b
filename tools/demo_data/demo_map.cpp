// Assembles the map: plans paths, lays corner terrain, adds town streets, makes the corners legal,
// then picks each cell's tile (bridge, road, river, transition or pure terrain) and adds roofs and
// small decorations on plain ground.
#include "tools/demo_data/demo_map.h"

#include <algorithm>
#include <array>

#include "tools/demo_data/area_profiles.h"
#include "tools/demo_data/demo_random.h"
#include "tools/demo_data/map_paths.h"
#include "tools/demo_data/tile_catalogue.h"
#include "tools/demo_data/vertex_terrain.h"

namespace demo {
namespace {

// Generates the whole map from a seed. GenerateMap plans paths and corner terrain, then ChooseCell
// turns the four corners and the paths at each cell into a tile, a class and a plain mark.
// AddBuildings and AddDecorations then work through Grid, which shares the map and the plain
// marks; a cell they fill loses its mark and is not used again. Buildings must come first, since
// decorations would take the plain paved cells they need.
constexpr double StreetTown = 0.3;  // town weight from which paved ground gets a street grid

std::size_t CellIndex(int column, int row) { return static_cast<std::size_t>(row) * MapColumns + column; }

// Corner order is north-west, north-east, south-west, south-east; the Bits table in ChooseCell
// relies on it.
std::array<Terrain, 4> CornersOf(const VertexTerrain& v, int c, int r) {
  return {v.At(c, r), v.At(c + 1, r), v.At(c, r + 1), v.At(c + 1, r + 1)};
}

bool AllPaved(const VertexTerrain& v, int c, int r) {
  const auto corners = CornersOf(v, c, r);
  return std::all_of(corners.begin(), corners.end(), [](Terrain t) { return t == Paved; });
}

bool NearRiver(const PathGrid& paths, int c, int r) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (paths.IsRiver(c + dx, r + dy)) return true;
  return false;
}

// Lays a street grid on paved ground by marking more road cells in paths. Spacing and offset
// decide the lines: with spacing 7 and offset 3, the street columns are 4, 11, 18 and 25. The
// offset is hashed from the area number, so lines keep their place from row to row within an area
// while the spacing is unchanged.
void AddStreets(std::uint64_t seed, const VertexTerrain& raw, PathGrid& paths) {
  // The neighbour tests below read this copy, so streets laid earlier in the loop do not count as
  // roads to keep away from.
  const PathGrid roads = paths;  // main and country roads, before any street
  for (int r = 0; r < MapRows; ++r) {
    const AreaProfile p = ProfileAtRow(r);
    if (p.town < StreetTown) continue;
    const int area = AreaOfRow(r);
    const int spacingX = p.city > 0.5 ? 6 : 7;
    const int spacingY = p.city > 0.5 ? 5 : 6;
    const int offsetX = static_cast<int>(HashOf(seed, 41, area) % spacingX);
    const int offsetY = static_cast<int>(HashOf(seed, 42, area) % spacingY);
    const bool streetRow = (r + offsetY) % spacingY == 0;
    for (int c = 0; c < MapColumns; ++c) {
      const bool streetColumn = (c + offsetX) % spacingX == 0;
      if (!streetRow && !streetColumn) continue;
      if (!AllPaved(raw, c, r) || NearRiver(paths, c, r)) continue;
      // A street running alongside a road would merge with it into one broad, broken band.
      if (!streetRow && (roads.IsRoad(c - 1, r) || roads.IsRoad(c + 1, r))) continue;
      if (!streetColumn && (roads.IsRoad(c, r - 1) || roads.IsRoad(c, r + 1))) continue;
      paths.road[PathGrid::IndexOf(c, r)] = 1;
    }
  }
}

// Sets one bit for each of the four neighbours that is also a path cell. The member pointer lets
// roads and rivers share the code; north is the lower row number.
int SidesOf(int c, int r, bool (PathGrid::*is)(int, int) const, const PathGrid& paths) {
  int mask = 0;
  if ((paths.*is)(c, r - 1)) mask |= SideN;
  if ((paths.*is)(c + 1, r)) mask |= SideE;
  if ((paths.*is)(c, r + 1)) mask |= SideS;
  if ((paths.*is)(c - 1, r)) mask |= SideW;
  return mask;
}

CellClass ClassOfTerrain(Terrain t) {
  switch (t) {
    case Deep: case Shallow: return CellClass::Water;
    case Sand: return CellClass::Shore;
    case Forest: return CellClass::Forest;
    case Wheat: case Crops: case Soil: return CellClass::Field;
    case Paved: return CellClass::Paved;
    default: return CellClass::Grass;
  }
}

struct CellChoice {
  std::int32_t cell;
  CellClass kind;
  bool plain;  // pure terrain, free for roofs and decorations
};

CellChoice ChooseCell(std::uint64_t seed, const PathGrid& paths, const VertexTerrain& v, int c, int r) {
  // Hashed from the position, not drawn in sequence, so a cell's pick does not depend on the cells
  // handled before it.
  const std::uint64_t pick = HashOf(seed, 77, c, r);
  const bool road = paths.IsRoad(c, r);
  const bool river = paths.IsRiver(c, r);
  // Must come before the separate road and river cases, or a crossing would get a plain road tile.
  if (road && river) {
    const bool northSouth = paths.IsRoad(c, r - 1) || paths.IsRoad(c, r + 1);
    return {BridgeTile(northSouth, pick) | FlagBridge, CellClass::Bridge, false};
  }
  const auto corners = CornersOf(v, c, r);
  if (road) {
    const auto paved = std::count(corners.begin(), corners.end(), Paved);
    return {RoadTile(SidesOf(c, r, &PathGrid::IsRoad, paths), paved >= 2, pick), CellClass::Road, false};
  }
  if (river) return {RiverTile(SidesOf(c, r, &PathGrid::IsRiver, paths), pick), CellClass::River, false};

  Terrain first = corners[0];
  Terrain other = first;
  // The choice below works for two kinds of terrain in a cell; with a third, other would hold just
  // the last one that differs.
  for (Terrain t : corners) {
    if (t != first) other = t;
  }
  if (other == first) {
    const std::int32_t flags = first == Deep ? FlagDeepWater : 0;
    return {PureTile(first, pick) | flags, ClassOfTerrain(first), true};
  }
  // The mask marks the child's corners, so the child must be settled first. With grass in the
  // north and sand in the south, child is sand and the mask is CornerSw | CornerSe.
  const Terrain child = (first != Grass && ParentOf(first) == other) ? first : other;
  int mask = 0;
  constexpr int Bits[4] = {CornerNw, CornerNe, CornerSw, CornerSe};
  for (int i = 0; i < 4; ++i) {
    if (corners[i] == child) mask |= Bits[i];
  }
  // These cells are not plain, so shells land only on pure sand, not on such edges.
  const bool wet = IsWater(first) || IsWater(other) || first == Sand || other == Sand;
  return {TransitionTile(child, mask, pick), wet ? CellClass::Shore : CellClass::Mixed, false};
}

struct Grid {
  DemoMap& map;
  std::vector<std::uint8_t>& plain;
  bool PlainOf(int c, int r, CellClass kind) const {
    // Outside the map the answer is false, so callers may probe past an edge.
    if (c < 0 || r < 0 || c >= MapColumns || r >= MapRows) return false;
    return plain[CellIndex(c, r)] && map.classes[CellIndex(c, r)] == kind;
  }
  void Put(int c, int r, std::int32_t cell, CellClass kind) {
    map.cells[CellIndex(c, r)] = cell;
    map.classes[CellIndex(c, r)] = kind;
    plain[CellIndex(c, r)] = 0;
  }
};

// Checks the rectangle plus a ring one cell wide, diagonals included, so two buildings never
// touch.
bool BuildingNear(const Grid& grid, int c0, int r0, int w, int h) {
  for (int r = r0 - 1; r <= r0 + h; ++r)
    for (int c = c0 - 1; c <= c0 + w; ++c)
      if (c >= 0 && r >= 0 && c < MapColumns && r < MapRows && grid.map.ClassAt(c, r) == CellClass::Building)
        return true;
  return false;
}

void AddBuildings(std::uint64_t seed, Grid& grid) {
  // One sequence serves the whole map, and a number is drawn only for plain paved cells. An extra
  // or missing draw therefore changes the buildings after it.
  Random random(HashOf(seed, 0xB1D));
  for (int r = 0; r < MapRows; ++r) {
    const AreaProfile p = ProfileAtRow(r);
    // Town 0.85 without city gives 0.255; town 1 with city 1 gives 0.75.
    const double density = p.town * 0.3 + p.city * 0.45;
    if (density <= 0.0) continue;
    for (int c = 0; c < MapColumns; ++c) {
      if (!grid.PlainOf(c, r, CellClass::Paved) || !random.Chance(density)) continue;
      const int big = p.city > 0.5 ? 2 : 0;
      const int w = random.Range(2, 3 + big);
      const int h = random.Range(2, 3 + big / 2);
      bool fits = c + w <= MapColumns && r + h <= MapRows;
      for (int y = r; y < r + h && fits; ++y)
        for (int x = c; x < c + w && fits; ++x) fits = grid.PlainOf(x, y, CellClass::Paved);
      if (!fits || BuildingNear(grid, c, r, w, h)) continue;
      const int roof = random.Range(0, RoofColourCount - 1);
      for (int y = r; y < r + h; ++y) {
        for (int x = c; x < c + w; ++x) {
          // Picks from a 3 by 3 set of roof pieces: first, middle or last in each direction. Width
          // 4 uses columns 0, 1, 1, 2 and width 2 uses 0 and 2, so a side needs at least two cells
          // to show both edges.
          const int row = y == r ? 0 : y == r + h - 1 ? 2 : 1;
          const int column = x == c ? 0 : x == c + w - 1 ? 2 : 1;
          grid.Put(x, y, RoofTile(roof, row * 3 + column) | FlagBuilding, CellClass::Building);
        }
      }
    }
  }
}

// Share of plain cells of each class that get a decoration, and which ones.
struct DecorRule {
  CellClass kind;
  Decor decor;
  double share;
};

// Order matters within a class, because AddDecorations takes the shares as consecutive slices of
// one roll. The shares of a class must add up to at most 1; paved cells reach 0.16.
constexpr DecorRule DecorRules[] = {
    {CellClass::Grass, Decor::Flowers, 0.05},  {CellClass::Grass, Decor::LoneTree, 0.035},
    {CellClass::Grass, Decor::Rocks, 0.012},   {CellClass::Grass, Decor::Hut, 0.004},
    {CellClass::Paved, Decor::PavedMarks, 0.06}, {CellClass::Paved, Decor::SmallHouse, 0.05},
    {CellClass::Paved, Decor::Park, 0.05},     {CellClass::Shore, Decor::SandShells, 0.06},
    {CellClass::Water, Decor::DeepWaves, 0.04}, {CellClass::Water, Decor::ShallowRocks, 0.005},
    {CellClass::Forest, Decor::ForestDark, 0.18}, {CellClass::Field, Decor::Haystack, 0.02},
};

// A class can cover several terrains, such as deep and shallow water, so the tile decides. Flags
// are masked off first because the lookup goes by tile number.
bool DecorFitsGround(Decor decor, std::int32_t cell) {
  const Terrain ground = TileInfoOf(cell & TileBits).terrain;
  switch (decor) {
    case Decor::DeepWaves: return ground == Deep;
    case Decor::ShallowRocks: return ground == Shallow;
    case Decor::Haystack: return ground == Wheat;
    default: return true;
  }
}

void AddDecorations(std::uint64_t seed, Grid& grid) {
  for (int r = 0; r < MapRows; ++r) {
    const AreaProfile p = ProfileAtRow(r);
    for (int c = 0; c < MapColumns; ++c) {
      const std::size_t i = CellIndex(c, r);
      if (!grid.plain[i]) continue;
      const CellClass kind = grid.map.classes[i];
      const std::uint64_t pick = HashOf(seed, 88, c, r);
      if (kind == CellClass::Paved && p.city > 0.3 && UnitOf(pick) < 0.02 && grid.PlainOf(c + 1, r, kind) &&
          grid.PlainOf(c, r + 1, kind) && grid.PlainOf(c + 1, r + 1, kind)) {
        // Parts 0 to 3 fill the square left to right, then top to bottom. Put clears the plain
        // marks, so the scan skips the other three cells later.
        for (int part = 0; part < 4; ++part)
          grid.Put(c + (part & 1), r + (part >> 1), DecorTile(Decor::Fountain, part) | FlagBuilding,
                   CellClass::Building);
        continue;
      }
      double roll = UnitOf(pick >> 3);
      const bool settled = p.town > 0.2 || p.fields > 0.4;  // huts belong to farms and towns
      for (const DecorRule& rule : DecorRules) {
        if (rule.kind != kind || (rule.decor == Decor::Hut && !settled)) continue;
        // A grass roll of 0.07 misses flowers at 0.05, leaves 0.02 and falls under 0.035, so it
        // gives a lone tree.
        if (roll < rule.share) {
          if (DecorFitsGround(rule.decor, grid.map.cells[i])) {
            // Keeps the flags of the old cell, so waves drawn on deep water still carry
            // FlagDeepWater.
            const std::int32_t flags = grid.map.cells[i] & ~TileBits;
            const bool solid = rule.decor == Decor::Hut || rule.decor == Decor::SmallHouse;
            grid.Put(c, r, DecorTile(rule.decor, pick >> 40) | flags | (solid ? FlagBuilding : 0),
                     solid ? CellClass::Building : kind);
          }
          // Ends the search even when the decoration does not fit: a shallow cell that rolls 0.02
          // lands on deep waves and stays undecorated.
          break;
        }
        roll -= rule.share;
      }
    }
  }
}

}  // namespace

DemoMap GenerateMap(std::uint64_t seed) {
  PathGrid paths = PlanPaths(seed);
  VertexTerrain vertices = RawTerrain(seed, paths);
  // Streets need the raw terrain to find paved ground, and must be in paths before the corners are
  // pinned so that they are pinned too. ChooseCell reads the corners only after MakeLegal.
  AddStreets(seed, vertices, paths);
  PinPathCorners(paths, vertices);
  MakeLegal(vertices);

  DemoMap map;
  map.cells.resize(static_cast<std::size_t>(MapRows) * MapColumns);
  map.classes.resize(map.cells.size());
  // Working marks for the two passes below; they are not part of the returned map.
  std::vector<std::uint8_t> plain(map.cells.size());
  for (int r = 0; r < MapRows; ++r) {
    for (int c = 0; c < MapColumns; ++c) {
      const CellChoice choice = ChooseCell(seed, paths, vertices, c, r);
      map.cells[CellIndex(c, r)] = choice.cell;
      map.classes[CellIndex(c, r)] = choice.kind;
      plain[CellIndex(c, r)] = choice.plain ? 1 : 0;
    }
  }
  Grid grid{map, plain};
  AddBuildings(seed, grid);
  AddDecorations(seed, grid);
  // Moved out last, once nothing reads paths any more.
  map.mainRoad = std::move(paths.mainRoad);
  return map;
}

}  // namespace demo
