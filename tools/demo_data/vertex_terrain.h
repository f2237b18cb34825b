// The terrain at every tile corner of the map: raw terrain from the area profiles and noise, then
// made legal so that neighbouring corners are always the same terrain or parent and child.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/demo_data/map_paths.h"
#include "tools/demo_data/terrain.h"

namespace demo {

constexpr int VertexColumns = MapColumns + 1;
constexpr int VertexRows = MapRows + 1;

struct VertexTerrain {
  std::vector<Terrain> terrain;     // VertexRows x VertexColumns, row-major
  std::vector<std::uint8_t> fixed;  // corners that roads and rivers pin

  VertexTerrain()
      : terrain(static_cast<std::size_t>(VertexRows) * VertexColumns, Grass), fixed(terrain.size()) {}
  static std::size_t IndexOf(int x, int y) { return static_cast<std::size_t>(y) * VertexColumns + x; }
  Terrain At(int x, int y) const { return terrain[IndexOf(x, y)]; }
};

// Raw terrain; water keeps clear of the planned paths.
VertexTerrain RawTerrain(std::uint64_t seed, const PathGrid& paths);
// Pins the corners of every road, street and river cell to grass, or paved where the ground is paved.
void PinPathCorners(const PathGrid& paths, VertexTerrain& vertices);
// Moves every corner that has an unlawful neighbour toward grass until none is left.
void MakeLegal(VertexTerrain& vertices);

}  // namespace demo
