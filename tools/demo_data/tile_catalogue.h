// Which of the 701 tile numbers shows what: pure terrains, corner transitions, roads, streets,
// rivers, bridges, roof parts and decorations. The map generator and the tile painter share it.
#pragma once

#include <cstdint>

#include "tools/demo_data/terrain.h"

namespace demo {

constexpr int TileCount = 701;
constexpr int TileSize = 8;

// Corner bits of a transition or the four sides of a connectivity tile.
constexpr int CornerNw = 1, CornerNe = 2, CornerSw = 4, CornerSe = 8;
constexpr int SideN = 1, SideE = 2, SideS = 4, SideW = 8;
constexpr int MaskCount = 16;

enum class TileCategory { Pure, Transition, Road, Street, River, Bridge, Roof, Decor };

enum class Decor {
  Flowers, LoneTree, Rocks, PavedMarks, SandShells, ShallowRocks, DeepWaves, ForestDark,
  Haystack, Hut, SmallHouse, Fountain, Park, Count
};

constexpr int RoofColourCount = 6;
// Parts of a roof rectangle, row by row: nw, n, ne, w, centre, e, sw, s, se.
constexpr int RoofPartCount = 9;

struct TileInfo {
  TileCategory category = TileCategory::Pure;
  Terrain terrain = Grass;  // pure: the terrain; transition: the child; decor: the ground
  int mask = 0;             // transition corners, or connected sides
  int variant = 0;
  int roof = 0;             // roof colour
  int part = 0;             // roof part, fountain quarter
  Decor decor = Decor::Flowers;
};

TileInfo TileInfoOf(int tile);

// Lookups used by the map generator; pick selects among variants and is reduced internally.
int PureTile(Terrain terrain, std::uint64_t pick);
int TransitionTile(Terrain child, int cornerMask, std::uint64_t pick);
int RoadTile(int sideMask, bool paved, std::uint64_t pick);
int RiverTile(int sideMask, std::uint64_t pick);
int BridgeTile(bool roadRunsNorthSouth, std::uint64_t pick);
int RoofTile(int roofColour, int part);
int DecorTile(Decor decor, std::uint64_t pick);
int DecorVariantCount(Decor decor);

}  // namespace demo
