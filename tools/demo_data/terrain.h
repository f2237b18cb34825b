// The base terrains of the demo map and the tree of which terrain may border which.
// Each terrain borders only its parent and its children, so a tile's four corners never hold three terrains.
#pragma once

namespace demo {

enum Terrain : int {
  Deep,     // open water
  Shallow,  // shore water, lakes
  Sand,     // beaches and banks
  Grass,    // the root: every land terrain borders grass
  Forest,
  Wheat,    // ripe field, stripes
  Crops,    // green rows
  Soil,     // ploughed field
  Paved,    // town ground
  TerrainCount
};

constexpr Terrain ParentOf(Terrain t) {
  switch (t) {
    case Deep: return Shallow;
    case Shallow: return Sand;
    default: return Grass;
  }
}

constexpr bool IsWater(Terrain t) { return t == Deep || t == Shallow; }
constexpr bool IsField(Terrain t) { return t == Wheat || t == Crops || t == Soil; }

// Two terrains may share a tile when one is the other's parent.
constexpr bool MayBorder(Terrain a, Terrain b) {
  return a == b || (a != Grass && ParentOf(a) == b) || (b != Grass && ParentOf(b) == a);
}

// Transition pairs are named by their child terrain; grass has none.
constexpr int PairCount = TerrainCount - 1;
constexpr int PairIndexOf(Terrain child) { return child < Grass ? child : child - 1; }
constexpr Terrain ChildOfPair(int pair) { return static_cast<Terrain>(pair < Grass ? pair : pair + 1); }

}  // namespace demo
