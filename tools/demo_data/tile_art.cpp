// Procedural tile pictures. Textures use only tile-local coordinates; transition boundaries meet
// every tile edge at its midpoint, so any two tiles that agree on a shared corner pair line up.
#include "tools/demo_data/tile_art.h"

#include <cmath>

#include "tools/demo_data/demo_random.h"
#include "tools/demo_data/tile_catalogue.h"

namespace demo {
namespace {

// Paints one tile by asking a painter for the colour of each pixel. PaintTile decodes the tile
// number once, and its category picks the painter. Painters hold no state: each colour follows
// from the tile's description, the pixel position and, except for bridges and roofs, the seed.
// TerrainPixel is the shared base, since transitions, the ground beside roads and rivers, and
// decorations take their ground from it. Within a painter the order of the returns is the paint
// order, the first match lying on top.
constexpr int Bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Thresholds run from 0.03125 to 0.96875, so Dither gives plain a for t up to the lowest and plain
// b above the highest. The pattern repeats every 4 pixels and so carries on unbroken across
// 8-pixel tiles.
double BayerAt(int x, int y) { return (Bayer4[y & 3][x & 3] + 0.5) / 16.0; }

// b where t passes the ordered-dither threshold, else a.
Rgb Dither(Rgb a, Rgb b, double t, int x, int y) { return t > BayerAt(x, y) ? b : a; }

// dark and base are usually dithered together as the body of a texture, while light is kept for
// sparse highlights and rims.
struct Palette {
  Rgb dark, base, light;
};

constexpr Palette DeepColours{{22, 48, 108}, {30, 62, 132}, {52, 96, 168}};
constexpr Palette ShallowColours{{50, 112, 178}, {64, 136, 200}, {140, 196, 230}};
constexpr Palette SandColours{{200, 174, 112}, {218, 194, 132}, {238, 218, 164}};
constexpr Palette GrassColours{{62, 124, 46}, {78, 146, 54}, {104, 170, 66}};
constexpr Palette ForestColours{{30, 82, 36}, {46, 110, 46}, {76, 144, 62}};
constexpr Rgb ForestGap{18, 50, 26};
constexpr Palette WheatColours{{186, 152, 58}, {214, 182, 78}, {232, 206, 112}};
// dark is the bare ground between the rows here, not a shade of the plants.
constexpr Palette CropColours{{112, 86, 52}, {90, 146, 52}, {112, 168, 62}};
constexpr Palette SoilColours{{108, 74, 44}, {140, 100, 62}, {160, 120, 78}};
constexpr Palette PavedColours{{128, 128, 124}, {150, 148, 142}, {168, 166, 158}};
constexpr Rgb Foam{214, 234, 244};
constexpr Rgb WetSand{182, 158, 104};
constexpr Rgb GrassShadow{46, 94, 38};
constexpr Rgb Hedge{40, 90, 34};
constexpr Rgb Kerb{190, 188, 178};
constexpr Palette RoadColours{{100, 98, 92}, {114, 110, 102}, {156, 150, 138}};
constexpr Palette StreetColours{{74, 74, 80}, {86, 86, 92}, {178, 176, 168}};
constexpr Palette RiverColours{{46, 102, 164}, {62, 128, 194}, {110, 170, 220}};
constexpr Rgb RiverBank{192, 172, 118};
constexpr Rgb RoofColours[RoofColourCount] = {{172, 60, 44}, {64, 92, 156}, {112, 116, 128},
                                              {70, 120, 80}, {140, 98, 60}, {204, 128, 56}};
constexpr Rgb StoneGrey{132, 132, 128};
constexpr Rgb FlowerColours[8] = {{240, 240, 232}, {240, 212, 60},  {220, 64, 56},  {236, 140, 180},
                                  {120, 140, 232}, {248, 248, 248}, {240, 160, 40}, {200, 100, 220}};

// Gentle texture value in [0, 1) for a terrain and variant at a tile pixel.
double Grain(std::uint64_t seed, int terrain, int variant, int x, int y, double scale) {
  // Each variant reads the noise field at another offset, 8 pixels across and 3 down, so variants
  // differ without needing a seed of their own.
  return ValueNoise(seed + static_cast<std::uint64_t>(terrain) * 977, (x + variant * 8.0) / scale,
                    (y + variant * 3.0) / scale);
}

std::uint64_t PixelHash(std::uint64_t seed, int tag, int variant, int x, int y) {
  return HashOf(seed, tag, variant, x, y);
}

Rgb ForestPixel(std::uint64_t seed, int variant, int x, int y, const Palette& colours) {
  // Four tree crowns, one per quadrant, lit from the top left.
  double best = 99.0;
  double bestDx = 0.0, bestDy = 0.0;
  for (int q = 0; q < 4; ++q) {
    const std::uint64_t h = HashOf(seed, 71, variant, q);
    // The hash shifts each crown by -0.5, 0 or 0.5 from its quadrant's middle, so the left crowns
    // have cx 1.5 to 2.5 and the right ones 5.5 to 6.5.
    const double cx = 2.0 + 4.0 * (q & 1) + static_cast<double>(h % 3) * 0.5 - 0.5;
    const double cy = 2.0 + 4.0 * (q >> 1) + static_cast<double>((h >> 8) % 3) * 0.5 - 0.5;
    const double dx = x + 0.5 - cx;
    const double dy = y + 0.5 - cy;
    const double d = dx * dx + dy * dy;
    if (d < best) {
      best = d;
      bestDx = dx;
      bestDy = dy;
    }
  }
  // Only the nearest crown counts, so overlapping crowns split along the line midway between them.
  // Pixels over 2.7 from every centre are gaps, with about one in five lightened to dark foliage.
  if (best > 2.7 * 2.7) return HashOf(seed, 72, variant, x, y) % 5 == 0 ? colours.dark : ForestGap;
  const double light = -(bestDx + bestDy) / 3.0;  // > 0 toward the top left
  if (light > 0.55) return colours.light;
  if (light < -0.6) return Dither(colours.dark, ForestGap, 0.35, x, y);
  // Light between -0.6 and 0.55 moves the dither share from about -0.05 to 1.1, so a crown fades
  // from all dark to all base before the highlight takes over.
  return Dither(colours.dark, colours.base, 0.55 + light, x, y);
}

Rgb TerrainPixel(Terrain terrain, std::uint64_t seed, int variant, int x, int y) {
  // One hash per pixel drives the speckles below; each modulus sets how rare a speckle is, such as
  // about one pixel in 19 for light grass.
  const std::uint64_t h = PixelHash(seed, terrain, variant, x, y);
  switch (terrain) {
    case Deep: {
      const double t = Grain(seed, terrain, variant, x, y, 3.0);
      // Variants divisible by 3 stay calm. Variant 1 gets dashes on rows 3 and 7, at x = 5 to 7.
      const bool wave = ((y + variant) % 4 == 0) && ((x + variant * 3) % 8) < 3 && (variant % 3 != 0);
      if (wave) return DeepColours.light;
      return Dither(DeepColours.dark, DeepColours.base, 0.3 + t * 0.6, x, y);
    }
    case Shallow: {
      const double t = Grain(seed, terrain, variant, x, y, 3.0);
      if (h % 41 == 0) return ShallowColours.light;
      return Dither(ShallowColours.dark, ShallowColours.base, 0.35 + t * 0.6, x, y);
    }
    case Sand: {
      const double t = Grain(seed, terrain, variant, x, y, 2.5);
      if (h % 23 == 0) return SandColours.light;
      return Dither(SandColours.dark, SandColours.base, 0.45 + t * 0.6, x, y);
    }
    case Grass: {
      const double t = Grain(seed, terrain, variant, x, y, 3.0);
      if (h % 19 == 0) return GrassColours.light;
      if (h % 29 == 1) return GrassShadow;
      return Dither(GrassColours.dark, GrassColours.base, 0.3 + t * 0.7, x, y);
    }
    case Forest: return ForestPixel(seed, variant, x, y, ForestColours);
    case Wheat: {
      // Adding the variant shifts the stripes, so neighbouring tiles of different variants need
      // not line up their furrows.
      const bool furrow = (y + variant) % 3 == 0;
      if (furrow) return h % 9 == 0 ? WheatColours.base : WheatColours.dark;
      return h % 7 == 0 ? WheatColours.light : WheatColours.base;
    }
    case Crops: {
      const int column = (x + variant) % 3;
      if (column == 0) return CropColours.dark;
      return (h % 5 == 0) ? CropColours.light : CropColours.base;
    }
    case Soil: {
      const bool furrow = (x + y + variant) % 4 == 0;
      if (furrow) return SoilColours.dark;
      return h % 6 == 0 ? SoilColours.light : SoilColours.base;
    }
    case Paved: {
      // The two low bits of the variant shift the slab joints by two pixels in x and y: joints
      // stand at x = 3 and 7 when bit 0 is clear, at 1 and 5 when it is set.
      const bool joint = (x + (variant & 1) * 2) % 4 == 3 || (y + (variant >> 1 & 1) * 2) % 4 == 3;
      if (joint) return PavedColours.dark;
      return h % 13 == 0 ? PavedColours.light : PavedColours.base;
    }
    default: return GrassColours.base;
  }
}

// A parabola that is 0 at t = 0 and 1 and reaches 1 at t = 0.5. TransitionPixel uses it to fade
// the wobble toward the tile edges, where neighbours have to meet.
double Bump(double t) { return 4.0 * t * (1.0 - t); }

// A soft value above 0 also skips the coloured rims in TransitionPixel, which exist only for hard
// edges.
struct PairStyle {
  double wobble;  // how far the boundary strays from the straight blend
  double soft;    // dithered blend instead of a hard edge
};

// Natural borders wander widely, paved ground stays almost straight, and the three fields share
// the default.
PairStyle StyleOf(Terrain child) {
  switch (child) {
    case Deep: return {0.25, 0.55};
    case Shallow: return {0.45, 0.0};
    case Sand: return {0.35, 0.0};
    case Forest: return {0.5, 0.0};
    case Paved: return {0.04, 0.0};
    default: return {0.12, 0.0};
  }
}

// Decides for each pixel whether child or parent terrain shows, then paints a rim where the two
// meet. The mask tells which corners belong to the child.
Rgb TransitionPixel(const TileInfo& info, std::uint64_t seed, int x, int y) {
  const Terrain child = info.terrain;
  const Terrain parent = ParentOf(child);
  const double u = (x + 0.5) / TileSize;
  const double v = (y + 0.5) / TileSize;
  const double nw = (info.mask & CornerNw) ? 1.0 : 0.0;
  const double ne = (info.mask & CornerNe) ? 1.0 : 0.0;
  const double sw = (info.mask & CornerSw) ? 1.0 : 0.0;
  const double se = (info.mask & CornerSe) ? 1.0 : 0.0;
  // Bilinear mix of the corners, 1 for child and 0 for parent. With only the north-west corner
  // set, row 0 gives 0.527 at x = 3 and 0.410 at x = 4, so the 0.5 boundary leaves the top edge at
  // its middle.
  const double blend = (nw * (1 - u) + ne * u) * (1 - v) + (sw * (1 - u) + se * u) * v;
  const PairStyle style = StyleOf(child);
  const double noise = ValueNoise(seed + 5000 + static_cast<std::uint64_t>(info.variant) * 31 + info.mask,
                                  x / 2.5, y / 2.5) - 0.5;
  // The doubled noise spans about -1 to 1, so wobble is the largest shift of the blend, reached
  // only at the tile's centre.
  const double w = blend + noise * 2.0 * style.wobble * Bump(u) * Bump(v);
  const double edge = w - 0.5;  // > 0 on the child's side; one pixel is about 0.125

  // Including the mask varies the ground texture between corner patterns as well as between
  // variants.
  const int variant = info.variant + info.mask;
  if (style.soft > 0.0) {
    // With soft at 0.55 the dither moves w by at most about 0.26, so pixels mix only while w lies
    // between about 0.24 and 0.76.
    const bool isChild = w + (BayerAt(x, y) - 0.5) * style.soft > 0.5;
    return TerrainPixel(isChild ? child : parent, seed, variant, x, y);
  }
  const bool isChild = edge > 0.0;
  const Rgb own = TerrainPixel(isChild ? child : parent, seed, variant, x, y);
  switch (child) {
    case Shallow:
      // Foam, pale water and wet sand form three bands outward from the boundary. The narrower
      // foam test must come first, as the next one would also match its pixels.
      if (isChild && edge < 0.13) return Foam;
      if (isChild && edge < 0.22) return ShallowColours.light;
      if (!isChild && edge > -0.12) return WetSand;
      return own;
    case Sand:
      if (!isChild && edge > -0.1) return GrassShadow;
      return own;
    case Forest:
      if (!isChild && edge > -0.16) return GrassShadow;
      return own;
    case Wheat: case Crops: case Soil:
      // The hedge straddles the boundary, covering a little of both field and grass, whereas the
      // other rims keep to one side.
      if (edge > -0.08 && edge < 0.06) return Hedge;
      return own;
    case Paved:
      if (isChild && edge < 0.1) return Kerb;
      return own;
    default: return own;
  }
}

// The band of a road or river: columns lo..hi across, reaching each connected side.
bool InBand(int mask, int x, int y, int lo, int hi) {
  const bool centre = x >= lo && x <= hi && y >= lo && y <= hi;
  // An unconnected tile gets a lone patch with its four corner pixels cut off, so it looks
  // rounded.
  if (mask == 0) return centre && !((x == lo || x == hi) && (y == lo || y == hi));
  // Any connected side needs the whole centre square, which joins the arms below into bends,
  // crossings and dead ends.
  if (centre) return true;
  if ((mask & SideN) && y < lo && x >= lo && x <= hi) return true;
  if ((mask & SideS) && y > hi && x >= lo && x <= hi) return true;
  if ((mask & SideW) && x < lo && y >= lo && y <= hi) return true;
  if ((mask & SideE) && x > hi && y >= lo && y <= hi) return true;
  return false;
}

struct Band {
  int mask, lo, hi;
  bool In(int x, int y) const { return InBand(mask, x, y, lo, hi); }
  // Counts the neighbouring tile as band where a side is connected.
  bool InOrBeyond(int x, int y) const {
    // With lo 1 and hi 6, a band pixel touches the tile's border only on a connected side.
    // Counting the outside as band there keeps Edge from drawing a rim across the joint between
    // two tiles.
    if (x < 0 || y < 0 || x >= TileSize || y >= TileSize) return true;
    return In(x, y);
  }
  // Meant for pixels already inside the band; it tests the four direct neighbours, not the
  // diagonals.
  bool Edge(int x, int y) const {
    return !InOrBeyond(x - 1, y) || !InOrBeyond(x + 1, y) || !InOrBeyond(x, y - 1) || !InOrBeyond(x, y + 1);
  }
  bool Beside(int x, int y) const {
    // Unlike InOrBeyond, the outside does not count here, otherwise every ground pixel on the
    // tile's border would turn into bank or verge.
    auto in = [&](int px, int py) { return px >= 0 && py >= 0 && px < TileSize && py < TileSize && In(px, py); };
    return in(x - 1, y) || in(x + 1, y) || in(x, y - 1) || in(x, y + 1);
  }
};

Rgb ConnectivityPixel(const TileInfo& info, std::uint64_t seed, int x, int y) {
  const bool river = info.category == TileCategory::River;
  const Palette& colours = river ? RiverColours : info.category == TileCategory::Street ? StreetColours : RoadColours;
  const Terrain ground = info.terrain;
  // Six pixels of band leave one pixel of ground on each unconnected side, which is where the bank
  // or verge goes. BridgePixel relies on the same 1 to 6 span.
  const Band band{info.mask, 1, 6};
  if (!band.In(x, y)) {
    const Rgb base = TerrainPixel(ground, seed, info.variant + 3, x, y);
    if (!band.Beside(x, y)) return base;
    if (river) return RiverBank;
    return ground == Paved ? PavedColours.dark : GrassShadow;
  }
  if (band.Edge(x, y)) return river ? colours.dark : colours.light;
  // Tags from 90 up keep these hashes apart from those of TerrainPixel, whose tags are the small
  // terrain numbers.
  const std::uint64_t h = PixelHash(seed, 90 + static_cast<int>(info.category), info.variant, x, y);
  if (river && h % 9 == 0) return colours.light;
  if (!river && h % 7 == 0) return Scale(colours.base, 1.1);  // patched asphalt
  return Dither(colours.dark, colours.base, 0.6, x, y);
}

Rgb BridgePixel(const TileInfo& info, int x, int y) {
  // The mask gives the sides the road reaches; the river crosses at right angles to it.
  const bool northSouth = info.mask == (SideN | SideS);
  // Paint as a north-south bridge over an east-west river, transposing for the other way.
  const int across = northSouth ? x : y;
  const int along = northSouth ? y : x;
  const Rgb railing = info.variant == 0 ? Rgb{204, 200, 190} : Rgb{150, 110, 70};
  // Railings stand on 1 and 6, the same columns as the rims of a road band, so they continue the
  // road's edges onto the bridge.
  if (across == 1 || across == 6) return (along % 3 == 0) ? Scale(railing, 0.7) : railing;
  if (across >= 2 && across <= 5) return Dither(RoadColours.dark, RoadColours.base, 0.6, x, y);
  // Matches the river band of the neighbouring tiles, so water meets water and the bank rows 0 and
  // 7 carry on.
  const bool water = along >= 1 && along <= 6;
  if (!water) return RiverBank;
  return across == 0 || across == 7 ? RiverColours.dark : RiverColours.base;
}

Rgb RoofPixel(const TileInfo& info, int x, int y) {
  // A roof is 3 x 3 tiles numbered row by row: part 5 is row 1, column 2, the middle of the right
  // side. Only outer parts get rims, so inner seams stay invisible.
  const int row = info.part / 3;
  const int column = info.part % 3;
  const Rgb base = RoofColours[info.roof];
  Rgb c = (y % 3 == 2) ? Scale(base, 0.86) : base;
  if (((x + y * 3) % 7) == 0) c = Scale(c, 1.08);
  // The centre part carries a 3 x 3 block whose right and lower pixels are dark, as the light
  // comes from the top left.
  if (info.part == 4 && x >= 2 && x <= 4 && y >= 2 && y <= 4) {
    if (x == 4 || y == 4) return Scale(base, 0.55);
    return StoneGrey;
  }
  // Outer lines come before the shading inside them, so they stay unbroken at the corners. They
  // scale base rather than c, which keeps the tile courses from showing through.
  if (row == 0 && y == 0) return Scale(base, 0.42);
  if (column == 0 && x == 0) return Scale(base, 0.42);
  if (row == 2 && y == 7) return {40, 40, 44};
  if (column == 2 && x == 7) return {40, 40, 44};
  if (row == 2 && y == 6) return Scale(c, 0.68);
  if (column == 2 && x == 6) return Scale(c, 0.72);
  if (row == 0 && y == 1) return Scale(c, 1.22);
  if (column == 0 && x == 1) return Scale(c, 1.18);
  return c;
}

// A small round crown with a shadow to its lower right, used for lone and street trees.
bool CrownPixel(int x, int y, double cx, double cy, double r, Rgb& out) {
  const double dx = x + 0.5 - cx;
  const double dy = y + 0.5 - cy;
  if (dx * dx + dy * dy <= r * r) {
    const double light = -(dx + dy) / r;
    out = light > 0.5 ? ForestColours.light : light < -0.6 ? ForestColours.dark : ForestColours.base;
    return true;
  }
  // The shadow is the same disc moved one pixel right and down, tested after the crown so that the
  // crown covers it. When neither matches, out is left unset and the caller must use its own
  // ground.
  const double sx = dx - 1.0, sy = dy - 1.0;
  if (sx * sx + sy * sy <= r * r) {
    out = GrassShadow;
    return true;
  }
  return false;
}

Rgb SmallRoofPixel(int x, int y, int left, int top, int size, Rgb roof, Rgb ground) {
  const int right = left + size - 1, bottom = top + size - 1;
  if (x >= left && x <= right && y >= top && y <= bottom) {
    if (x == left || y == top) return Scale(roof, 0.45);
    if (x == right || y == bottom) return Scale(roof, 0.5);
    // For size 5 at left 1, mid is 3: column 2 is lit, columns 3 and 4 are shaded, and 1 and 5 are
    // the rims.
    const int mid = left + size / 2;
    return x < mid ? Scale(roof, 1.15) : Scale(roof, 0.85);  // gable: lit and shaded halves
  }
  // Roof pixels have already returned, so only a one-pixel strip to the right and below remains of
  // the shifted square. A size of 7 at 0 is the largest whose shadow still fits the tile.
  if (x >= left + 1 && x <= right + 1 && y >= top + 1 && y <= bottom + 1) return Scale(ground, 0.6);
  return ground;
}

Rgb DecorPixel(const TileInfo& info, std::uint64_t seed, int x, int y) {
  const int v = info.variant;
  const Rgb ground = TerrainPixel(info.terrain, seed, v + 7, x, y);
  // This hash leaves out x and y, so all pixels of a tile agree on where its object stands; the
  // per-pixel hashes below scatter small details instead.
  const std::uint64_t h = HashOf(seed, 300 + static_cast<int>(info.decor), v);
  switch (info.decor) {
    case Decor::Flowers: {
      const std::uint64_t p = PixelHash(seed, 301, v, x, y);
      // The test fixes p modulo 9, so the colour is drawn from the quotient, which still varies
      // between flowers.
      if (p % 9 == 0) return FlowerColours[(v + p / 9) % 8];
      return ground;
    }
    case Decor::LoneTree: {
      Rgb c;
      if (CrownPixel(x, y, 3.5 + (h % 3) * 0.5, 3.5 + (h >> 4) % 2 * 0.5, 2.6 + (v % 2) * 0.4, c)) return c;
      return ground;
    }
    case Decor::Rocks: {
      // rx is 1 to 3 and ry 2 to 4, so the small stone at rx + 4, ry + 3 reaches at most (7, 7)
      // and stays in the tile.
      const int rx = 1 + static_cast<int>(h % 3), ry = 2 + static_cast<int>((h >> 3) % 3);
      if (x >= rx && x <= rx + 2 && y >= ry && y <= ry + 1) return (x == rx || y == ry) ? Kerb : StoneGrey;
      if (x == rx + 4 && y == ry + 3) return StoneGrey;
      if (x >= rx + 1 && x <= rx + 3 && y == ry + 2) return GrassShadow;
      return ground;
    }
    case Decor::PavedMarks: {
      // Higher variants repeat the four marks on differently textured ground.
      switch (v % 4) {
        case 0: {  // manhole
          const double dx = x - 3.5, dy = y - 3.5;
          const double d = dx * dx + dy * dy;
          if (d < 4.5) return d > 2.0 ? Rgb{70, 70, 72} : Rgb{100, 100, 104};
          return ground;
        }
        case 1: return (x == 1 || x == 6) ? Rgb{232, 232, 224} : ground;  // parking lines
        case 2: return (y >= 3 && y <= 4 && x >= 1 && x <= 6) ? ((x & 1) ? Rgb{60, 60, 64} : StoneGrey) : ground;
        default: return (PixelHash(seed, 302, v, x, y) % 6 == 0 && x + y > 5 && x + y < 11) ? Rgb{96, 94, 90}
                                                                                           : ground;
      }
    }
    case Decor::SandShells: {
      const std::uint64_t p = PixelHash(seed, 303, v, x, y);
      if (v < 2 && (y + x / 3 + v) % 4 == 0) return SandColours.dark;
      if (p % 17 == 0) return Rgb{244, 236, 228};
      return ground;
    }
    case Decor::ShallowRocks: {
      const double dx = x + 0.5 - 4.0 - (h % 2), dy = y + 0.5 - 4.0;
      const double d = dx * dx + dy * dy;
      if (d < 3.0) return dx + dy < 0 ? Kerb : StoneGrey;
      if (d < 6.0) return Foam;
      return ground;
    }
    case Decor::DeepWaves: {
      // Groups as (v * 2) % 6, so variants 0, 1 and 2 put the first dash on rows 1, 3 and 5.
      const int wy = 1 + v * 2 % 6;
      if ((y == wy && x >= 1 && x <= 3) || (y == wy + 3 && x >= 4 && x <= 6)) return DeepColours.light;
      return TerrainPixel(Deep, seed, v + 1, x, y);
    }
    case Decor::ForestDark:
      // The offset of 20 gives crown layouts separate from those of the ordinary forest variants,
      // besides the darker palette.
      return ForestPixel(seed, v + 20, x, y, Palette{{24, 68, 32}, {36, 94, 42}, {60, 124, 54}});
    case Decor::Haystack: {
      const double dx = x + 0.5 - 4.0, dy = y + 0.5 - 4.0;
      const double d = dx * dx + dy * dy;
      if (d < 7.5) {
        if (d > 5.0) return {150, 118, 44};
        return (d < 1.2 || (d > 2.8 && d < 4.0)) ? Rgb{178, 144, 54} : Rgb{230, 198, 96};
      }
      // Pixels of the stack have returned by now, so this darkens only a thin arc on its lower
      // right.
      if (dx > 0 && dy > 0 && d < 12.0) return Scale(ground, 0.7);
      return ground;
    }
    case Decor::Hut: return SmallRoofPixel(x, y, 1, 1, 5, RoofColours[v % RoofColourCount], ground);
    case Decor::SmallHouse: return SmallRoofPixel(x, y, 0, 0, 6 + (v & 1), RoofColours[v % RoofColourCount], ground);
    case Decor::Fountain: {
      // Four tiles share one centre. Part 0 is the top left tile and sees it at its own bottom
      // right corner (8, 8); part 3 sees it at (0, 0). The rings then join into circles across the
      // seams.
      const double cx = (info.part & 1) ? 0.0 : 8.0;
      const double cy = (info.part & 2) ? 0.0 : 8.0;
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      if (d < 1.6) return Foam;
      if (d < 5.0) return Dither(RiverColours.base, RiverColours.light, d < 2.6 ? 0.6 : 0.15, x, y);
      if (d < 6.6) return dx + dy < 0 ? Kerb : StoneGrey;
      if (d < 7.4) return PavedColours.dark;
      return ground;
    }
    case Decor::Park: {
      Rgb c;
      if (CrownPixel(x, y, 4.0, 4.0, 2.9, c)) return c;
      return ground;
    }
    default: return ground;
  }
}

}  // namespace

Image PaintTile(int tile, std::uint64_t seed) {
  Image image(TileSize, TileSize);
  // The number is not range-checked on the way, so it must be 0 to 700.
  const TileInfo info = TileInfoOf(tile);
  for (int y = 0; y < TileSize; ++y) {
    for (int x = 0; x < TileSize; ++x) {
      Rgb c;
      // There is no default case, so a new TileCategory needs its own line here to get a colour.
      switch (info.category) {
        case TileCategory::Pure: c = TerrainPixel(info.terrain, seed, info.variant, x, y); break;
        case TileCategory::Transition: c = TransitionPixel(info, seed, x, y); break;
        case TileCategory::Road: case TileCategory::Street: case TileCategory::River:
          c = ConnectivityPixel(info, seed, x, y); break;
        case TileCategory::Bridge: c = BridgePixel(info, x, y); break;
        case TileCategory::Roof: c = RoofPixel(info, x, y); break;
        case TileCategory::Decor: c = DecorPixel(info, seed, x, y); break;
      }
      image.Set(x, y, c);
    }
  }
  return image;
}

}  // namespace demo
