// The tile number layout. Blocks follow one another from 0 to 700; the last block adds extra
// variants of the pure terrains so that every number is a tile the map can use.
#include "tools/demo_data/tile_catalogue.h"

namespace demo {
namespace {

// Translates between tile numbers and what they show. The numbers form consecutive blocks, each
// base being the previous base plus that block's size, so changing a count moves all later blocks.
// The functions ending in Tile build a number from a description and a pick, which they reduce to
// a variant by modulo. TileInfoOf undoes the same arithmetic, so the two directions must change
// together.
constexpr int PureVariants = 10;
constexpr int TransitionVariants = 3;
constexpr int RoadVariants = 2;
constexpr int BridgeVariants = 2;
// Indexed by the numeric value of Decor, so the order must follow that enum. Each count must be
// above zero, because DecorTile takes a remainder by it.
constexpr int DecorCounts[static_cast<int>(Decor::Count)] = {8, 8, 4, 8, 4, 4, 4, 8, 6, 8, 8, 4, 8};

constexpr int PureBase = 0;
constexpr int TransitionBase = PureBase + TerrainCount * PureVariants;
// Masks 0 and 15 are left out because they hold a single terrain, which leaves 14. With 8 pairs
// and 3 variants that makes 336 tiles, from 90 to 425.
constexpr int RoadBase = TransitionBase + PairCount * (MaskCount - 2) * TransitionVariants;
constexpr int StreetBase = RoadBase + MaskCount * RoadVariants;
constexpr int RiverBase = StreetBase + MaskCount * RoadVariants;
constexpr int BridgeBase = RiverBase + MaskCount * RoadVariants;
constexpr int RoofBase = BridgeBase + 2 * BridgeVariants;
constexpr int DecorBase = RoofBase + RoofColourCount * RoofPartCount;

constexpr int DecorTotal() {
  int sum = 0;
  for (int count : DecorCounts) sum += count;
  return sum;
}
constexpr int ExtraPureBase = DecorBase + DecorTotal();
// The strict comparison also guarantees at least one extra pure tile.
static_assert(ExtraPureBase < TileCount, "the tile blocks overflow the 701 tile numbers");
constexpr int ExtraPureCount = TileCount - ExtraPureBase;

constexpr int DecorStart(Decor decor) {
  int start = DecorBase;
  for (int i = 0; i < static_cast<int>(decor); ++i) start += DecorCounts[i];
  return start;
}

// Extra pure variants of a terrain: tiles ExtraPureBase + terrain + k * TerrainCount.
constexpr int ExtraVariantsOf(Terrain t) {
  // The remainder goes to the lowest terrain numbers: with 3 tiles left over, terrains 0 to 2 get
  // one more each.
  return ExtraPureCount / TerrainCount + (t < ExtraPureCount % TerrainCount ? 1 : 0);
}

}  // namespace

TileInfo TileInfoOf(int tile) {
  TileInfo info;
  // Each test checks only the upper end of its block, so they must stay in ascending order. Pure
  // tiles leave category untouched and rely on the initial value in TileInfo.
  if (tile < TransitionBase) {
    info.terrain = static_cast<Terrain>(tile / PureVariants);
    info.variant = tile % PureVariants;
    return info;
  }
  if (tile < RoadBase) {
    const int index = tile - TransitionBase;
    info.category = TileCategory::Transition;
    info.terrain = ChildOfPair(index / ((MaskCount - 2) * TransitionVariants));
    // Tile 100 has index 10: pair 0, which is Deep, mask 1 + 3 = 4 and variant 1. The added 1
    // skips the absent mask 0.
    info.mask = 1 + (index / TransitionVariants) % (MaskCount - 2);
    info.variant = index % TransitionVariants;
    return info;
  }
  if (tile < BridgeBase) {
    // Roads, streets and rivers have blocks of equal size, 32 tiles each. Tile 470 is 44 past
    // RoadBase: block 1, a street, index 12, so mask 6 and variant 0.
    const int block = (tile - RoadBase) / (MaskCount * RoadVariants);
    const int index = (tile - RoadBase) % (MaskCount * RoadVariants);
    info.category = block == 0 ? TileCategory::Road : block == 1 ? TileCategory::Street : TileCategory::River;
    info.terrain = block == 1 ? Paved : Grass;
    info.mask = index / RoadVariants;
    info.variant = index % RoadVariants;
    return info;
  }
  if (tile < RoofBase) {
    info.category = TileCategory::Bridge;
    info.mask = (tile - BridgeBase) / BridgeVariants == 0 ? (SideN | SideS) : (SideE | SideW);
    info.variant = (tile - BridgeBase) % BridgeVariants;
    return info;
  }
  if (tile < DecorBase) {
    info.category = TileCategory::Roof;
    info.terrain = Paved;
    info.roof = (tile - RoofBase) / RoofPartCount;
    info.part = (tile - RoofBase) % RoofPartCount;
    return info;
  }
  if (tile < ExtraPureBase) {
    info.category = TileCategory::Decor;
    // Decor blocks differ in size, so the search walks them, moving start along until the tile
    // falls inside one.
    int start = DecorBase;
    for (int d = 0; d < static_cast<int>(Decor::Count); ++d) {
      if (tile < start + DecorCounts[d]) {
        info.decor = static_cast<Decor>(d);
        info.variant = tile - start;
        break;
      }
      start += DecorCounts[d];
    }
    // Sets the ground that DecorPixel paints beneath the object; a decoration not named here
    // stands on grass.
    switch (info.decor) {
      case Decor::PavedMarks: case Decor::SmallHouse: case Decor::Fountain: case Decor::Park:
        info.terrain = Paved; break;
      case Decor::SandShells: info.terrain = Sand; break;
      case Decor::ShallowRocks: info.terrain = Shallow; break;
      case Decor::DeepWaves: info.terrain = Deep; break;
      case Decor::ForestDark: info.terrain = Forest; break;
      case Decor::Haystack: info.terrain = Wheat; break;
      default: info.terrain = Grass; break;
    }
    // The fountain's variants are its four quarters, so a pick passed to DecorTile chooses the
    // quarter, not a different look.
    info.part = info.decor == Decor::Fountain ? info.variant : 0;
    return info;
  }
  const int index = tile - ExtraPureBase;
  // Extra tiles are interleaved by terrain: index 11 is terrain 2, Sand, with variant 10 + 1 = 11.
  info.terrain = static_cast<Terrain>(index % TerrainCount);
  info.variant = PureVariants + index / TerrainCount;
  return info;
}

int PureTile(Terrain terrain, std::uint64_t pick) {
  const int total = PureVariants + ExtraVariantsOf(terrain);
  // k covers the main block first and then the extras, so a terrain's variants are equally likely
  // for an evenly spread pick although they lie in two places.
  const int k = static_cast<int>(pick % static_cast<std::uint64_t>(total));
  if (k < PureVariants) return PureBase + terrain * PureVariants + k;
  return ExtraPureBase + terrain + (k - PureVariants) * TerrainCount;
}

int TransitionTile(Terrain child, int cornerMask, std::uint64_t pick) {
  // Uniform corners have no number in the transition block, so they become pure tiles. For mixed
  // corners child must not be Grass, which has no pair of its own and would land on that of Sand.
  if (cornerMask == 0) return PureTile(ParentOf(child), pick);
  if (cornerMask == MaskCount - 1) return PureTile(child, pick);
  return TransitionBase + (PairIndexOf(child) * (MaskCount - 2) + cornerMask - 1) * TransitionVariants +
         static_cast<int>(pick % TransitionVariants);
}

int RoadTile(int sideMask, bool paved, std::uint64_t pick) {
  // Masking to four bits keeps any side mask inside the block.
  return (paved ? StreetBase : RoadBase) + (sideMask & 15) * RoadVariants + static_cast<int>(pick % RoadVariants);
}

int RiverTile(int sideMask, std::uint64_t pick) {
  return RiverBase + (sideMask & 15) * RoadVariants + static_cast<int>(pick % RoadVariants);
}

int BridgeTile(bool roadRunsNorthSouth, std::uint64_t pick) {
  // North-south bridges come first, the order TileInfoOf expects.
  return BridgeBase + (roadRunsNorthSouth ? 0 : BridgeVariants) + static_cast<int>(pick % BridgeVariants);
}

// The colour wraps around but part does not: it must lie below RoofPartCount, or the number falls
// into the next colour.
int RoofTile(int roofColour, int part) { return RoofBase + (roofColour % RoofColourCount) * RoofPartCount + part; }

int DecorVariantCount(Decor decor) { return DecorCounts[static_cast<int>(decor)]; }

int DecorTile(Decor decor, std::uint64_t pick) {
  return DecorStart(decor) + static_cast<int>(pick % static_cast<std::uint64_t>(DecorVariantCount(decor)));
}

}  // namespace demo
