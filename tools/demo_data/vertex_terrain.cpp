// Corner terrain. Water first (sea, lakes, a broad river, ponds), then town ground, fields in
// hedged rectangles and forest; legalisation then grows beaches and hedgerows where terrains meet.
#include "tools/demo_data/vertex_terrain.h"

#include <algorithm>
#include <cmath>

#include "tools/demo_data/area_profiles.h"
#include "tools/demo_data/demo_random.h"

namespace demo {
namespace {

// Turns a seed, the per-row area profiles and the planned paths into one terrain per tile corner.
// RawTerrain picks a water level or land type for each corner, drops tiny ponds and then lays sand
// round the remaining water. PinPathCorners and MakeLegal work on that result in place, and the
// order matters: MakeLegal leaves alone only corners already marked fixed, and pinning changes
// terrains that their neighbours must then adapt to.
constexpr int PathClearance = 3;  // corners this close to a path hold no water
constexpr int FieldWidth = 6;
constexpr int FieldHeight = 5;

// Chebyshev distance from each corner to the nearest path corner, capped at PathClearance.
std::vector<std::uint8_t> PathDistance(const PathGrid& paths) {
  // Starting at the cap means only corners nearer than PathClearance need visiting below.
  std::vector<std::uint8_t> distance(static_cast<std::size_t>(VertexRows) * VertexColumns, PathClearance);
  for (int row = 0; row < MapRows; ++row) {
    for (int c = 0; c < MapColumns; ++c) {
      if (!paths.IsRoad(c, row) && !paths.IsRiver(c, row)) continue;
      // A cell owns corners row and row + 1, so the window reaches two corners beyond either side.
      for (int y = row - PathClearance + 1; y <= row + PathClearance; ++y) {
        for (int x = c - PathClearance + 1; x <= c + PathClearance; ++x) {
          if (x < 0 || y < 0 || x >= VertexColumns || y >= VertexRows) continue;
          // For a cell at c = 10, corners 10 and 11 give 0, while 8 and 13 both give 2.
          const int d = std::max({0, c - x, x - (c + 1), row - y, y - (row + 1)});
          auto& slot = distance[VertexTerrain::IndexOf(x, y)];
          slot = static_cast<std::uint8_t>(std::min<int>(slot, d));
        }
      }
    }
  }
  return distance;
}

// Water depth from the sea, lakes, broad river and ponds: 0 land, 1 beach, 2 shallow, 3 deep.
int WaterLevel(std::uint64_t seed, const AreaProfile& p, int x, int y) {
  int level = 0;
  // d is how far the corner lies inside the water, negative on land. With the coast at 5, x = 1 is
  // deep, 2 to 4 shallow, 5 and 6 beach, and 7 land.
  auto shore = [&](double d) {
    if (d > 3.0) return 3;
    if (d > 0.5) return 2;
    if (d > -1.3) return 1;
    return 0;
  };
  if (p.seaLeft > 0.3) {
    const double coast = p.seaLeft + (FractalNoise(seed + 11, y / 22.0, 0.5) - 0.5) * 7.0;
    level = std::max(level, shore(coast - x));
  }
  if (p.seaRight > 0.3) {
    const double coast = p.seaRight + (FractalNoise(seed + 12, y / 22.0, 3.5) - 0.5) * 7.0;
    level = std::max(level, shore(x - (MapColumns - coast)));
  }
  if (p.lakes > 0.02) {
    const double n = FractalNoise(seed + 13, x / 6.0, y / 6.0);
    // With lakes at 0.5 the threshold is 0.61, so noise above 0.68 is deep and the rest above 0.61
    // shallow. No beach level comes from here; GrowBeaches adds the sand.
    const double threshold = 0.74 - 0.26 * p.lakes;
    if (n > threshold + 0.07) level = std::max(level, 3);
    else if (n > threshold) level = std::max(level, 2);
  }
  if (p.wideRiver > 0.05) {
    const double centre = 14.0 + (FractalNoise(seed + 14, y / 45.0, 7.0) - 0.5) * 10.0;
    // The middle of the river turns deep only where the half width exceeds 3; a narrower stretch
    // stays shallow.
    const double halfWidth = (2.0 + FractalNoise(seed + 15, y / 30.0, 3.0) * 1.7) * p.wideRiver;
    level = std::max(level, shore(halfWidth - std::abs(x - centre)));
  }
  if (p.ponds > 0.02) {
    const double n = ValueNoise(seed + 16, x / 2.3, y / 2.3);
    if (n > 1.0 - 0.22 * p.ponds) level = std::max(level, 2);
  }
  return level;
}

Terrain FieldTypeAt(std::uint64_t seed, const AreaProfile& p, int x, int y) {
  const int band = x / FieldWidth;
  // Each band shifts its patches by its own offset, so field edges don't line up across the map.
  // With offset 3, rows 0 and 1 form patch 0 and rows 2 to 6 patch 1.
  const int offset = static_cast<int>(HashOf(seed, 21, band) % FieldHeight);
  const int patch = (y + offset) / FieldHeight;
  const std::uint64_t h = HashOf(seed, 22, band, patch);
  if (UnitOf(h) >= p.fields) return Grass;
  constexpr Terrain Kinds[3] = {Wheat, Crops, Soil};
  return Kinds[(h >> 20) % 3];
}

Terrain LandAt(std::uint64_t seed, const AreaProfile& p, int x, int y) {
  if (p.town > 0.05) {
    const double blob = FractalNoise(seed + 31, x / 9.0, y / 12.0);
    if (blob < p.town * 0.78 + p.city * 0.3) return Paved;
  }
  const double forestThreshold = 0.7 - 0.4 * p.forest;
  const double wood = FractalNoise(seed + 32, x / 7.0, y / 7.0);
  const Terrain field = FieldTypeAt(seed, p, x, y);
  // Fields give way only to dense wood. With forest at 0.5 the threshold is 0.5: noise of 0.55
  // makes forest on grass but leaves a field standing, and 0.62 or more covers both.
  if (field != Grass && wood < forestThreshold + 0.12) return field;
  if (p.forest > 0.02 && wood > forestThreshold) return Forest;
  return field;
}

// Drops specks of water too small to read as a pond, which would otherwise show as bare sand.
void DropSpecks(std::uint64_t seed, VertexTerrain& vertices) {
  constexpr int MinWetNeighbours = 3;
  for (int pass = 0; pass < 2; ++pass) {
    // Neighbours are counted in a copy, so the scan order has no effect; the second pass catches
    // corners left isolated by the first. A 2 x 2 pond survives, as each corner has three wet
    // neighbours, but a single line of water goes.
    const std::vector<Terrain> before = vertices.terrain;
    for (int y = 0; y < VertexRows; ++y) {
      for (int x = 0; x < VertexColumns; ++x) {
        const std::size_t i = VertexTerrain::IndexOf(x, y);
        if (!IsWater(before[i])) continue;
        int wet = 0;
        for (int ny = std::max(0, y - 1); ny <= std::min(VertexRows - 1, y + 1); ++ny)
          for (int nx = std::max(0, x - 1); nx <= std::min(VertexColumns - 1, x + 1); ++nx)
            wet += (nx != x || ny != y) && IsWater(before[VertexTerrain::IndexOf(nx, ny)]) ? 1 : 0;
        if (wet < MinWetNeighbours) vertices.terrain[i] = LandAt(seed, ProfileAtRow(y), x, y);
      }
    }
  }
}

// Rings all water with sand so that legalisation has nothing to erode: a lake keeps its size.
void GrowBeaches(VertexTerrain& vertices) {
  const std::vector<Terrain> before = vertices.terrain;
  for (int y = 0; y < VertexRows; ++y) {
    for (int x = 0; x < VertexColumns; ++x) {
      const std::size_t i = VertexTerrain::IndexOf(x, y);
      if (IsWater(before[i]) || before[i] == Sand) continue;
      bool wet = false;
      for (int ny = std::max(0, y - 1); ny <= std::min(VertexRows - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(VertexColumns - 1, x + 1); ++nx)
          wet = wet || IsWater(before[VertexTerrain::IndexOf(nx, ny)]);
      if (wet) vertices.terrain[i] = Sand;
    }
  }
}

}  // namespace

VertexTerrain RawTerrain(std::uint64_t seed, const PathGrid& paths) {
  VertexTerrain vertices;
  const std::vector<std::uint8_t> distance = PathDistance(paths);
  for (int y = 0; y < VertexRows; ++y) {
    const AreaProfile p = ProfileAtRow(y);
    for (int x = 0; x < VertexColumns; ++x) {
      const int clearance = distance[VertexTerrain::IndexOf(x, y)];
      int level = WaterLevel(seed, p, x, y);
      // Clearance 0 or 1 forces land and 2 allows at most beach, so water begins at 3 and its sand
      // ring cannot reach a path's own corners.
      if (clearance < PathClearance) level = std::min(level, std::max(0, clearance - 1));
      Terrain t;
      switch (level) {
        case 3: t = Deep; break;
        case 2: t = Shallow; break;
        case 1: t = Sand; break;
        default: t = LandAt(seed, p, x, y); break;
      }
      vertices.terrain[VertexTerrain::IndexOf(x, y)] = t;
    }
  }
  // Specks must go before beaches grow, or their sand rings would remain.
  DropSpecks(seed, vertices);
  GrowBeaches(vertices);
  return vertices;
}

void PinPathCorners(const PathGrid& paths, VertexTerrain& vertices) {
  for (int row = 0; row < MapRows; ++row) {
    for (int c = 0; c < MapColumns; ++c) {
      if (!paths.IsRoad(c, row) && !paths.IsRiver(c, row)) continue;
      for (int dy = 0; dy <= 1; ++dy) {
        for (int dx = 0; dx <= 1; ++dx) {
          const std::size_t i = VertexTerrain::IndexOf(c + dx, row + dy);
          // Adjacent path cells share corners; the fixed flag makes later visits keep the first
          // result.
          if (!vertices.fixed[i]) vertices.terrain[i] = vertices.terrain[i] == Paved ? Paved : Grass;
          vertices.fixed[i] = 1;
        }
      }
    }
  }
}

void MakeLegal(VertexTerrain& vertices) {
  bool changed = true;
  while (changed) {
    changed = false;
    for (int y = 0; y < VertexRows; ++y) {
      for (int x = 0; x < VertexColumns; ++x) {
        const std::size_t i = VertexTerrain::IndexOf(x, y);
        const Terrain t = vertices.terrain[i];
        if (t == Grass || vertices.fixed[i]) continue;
        bool lawful = true;
        // Changes are made in place and can upset corners already passed, hence the repeated
        // sweeps until one changes nothing. Fixed corners never move, so their neighbours have to
        // yield.
        for (int ny = std::max(0, y - 1); ny <= std::min(VertexRows - 1, y + 1) && lawful; ++ny) {
          for (int nx = std::max(0, x - 1); nx <= std::min(VertexColumns - 1, x + 1); ++nx) {
            if (!MayBorder(t, vertices.At(nx, ny))) {
              lawful = false;
              break;
            }
          }
        }
        if (lawful) continue;
        vertices.terrain[i] = ParentOf(t);
        changed = true;
      }
    }
  }
}

}  // namespace demo
