// Sprite pictures, one painter per sprite number. The numbers the kind codes reach are drawn to
// be told apart at a glance; the rest are small props of the same style.
#include "tools/demo_data/sprite_art.h"

#include <algorithm>

#include "tools/demo_data/sprite_canvas.h"

namespace demo {
namespace {

// Must not be pure black: the tint loop in PaintSprite takes black for background and would leave
// such pixels untinted.
constexpr Rgb OutlineColour{28, 28, 32};
constexpr Rgb Concrete{150, 150, 146};
constexpr Rgb Steel{120, 122, 128};
constexpr Rgb DarkSteel{66, 68, 72};
constexpr Rgb Olive{100, 118, 68};
constexpr Rgb Khaki{176, 156, 104};
constexpr Rgb Wood{160, 118, 70};
constexpr Rgb Leaf{62, 132, 54};
constexpr Rgb RoofRed{186, 62, 44};
constexpr Rgb White{226, 228, 230};
constexpr Rgb Glass{140, 192, 224};
constexpr Rgb Lamp{250, 224, 90};
constexpr Rgb Signal{240, 56, 48};
constexpr Rgb Gold{204, 172, 80};

// Variant tints, mixed into every opaque pixel of variants 2..8.
constexpr Rgb Tints[8] = {{0, 0, 0},      {220, 60, 60},  {60, 100, 220}, {230, 200, 60},
                          {80, 200, 90},  {200, 90, 210}, {240, 240, 240}, {80, 200, 210}};
// Each channel moves 30 percent of the way to the tint: 228 towards 60 becomes 177.6, stored as
// 178. Entry 0 of the table is never used, since variant 1 returns before the lookup.
constexpr double TintShare = 0.3;

// Canvas size in pixels; the defaults are the one-tile size that ShapeOf returns for ordinary
// sprites.
struct Shape {
  int width = 16;
  int height = 16;
};

// Seen from above, gun pointing down the screen. The hull covers columns 4..11 and so hides the
// inner column of each track, which is why the track links are dotted in columns 3 and 12. The
// barrel comes last to lie over turret and hull.
void Tank(SpriteCanvas& c, Rgb body) {
  c.Rect(2, 1, 3, 14, DarkSteel);
  c.Rect(11, 1, 3, 14, DarkSteel);
  for (int y = 2; y < 15; y += 2) {
    c.Dot(3, y, Steel);
    c.Dot(12, y, Steel);
  }
  c.ShadedRect(4, 2, 8, 12, body);
  c.ShadedDisc(8, 7.5, 3.3, Scale(body, 1.12));
  c.Rect(7, 10, 2, 6, DarkSteel);
}

// The body is centred on row 8: length 14 fills rows 1..14 and 16 fills the whole tile. Keep
// length even and within 10..16; below 10 the roof panel's height, length - 9, drops to zero or
// less, and above 16 the body leaves the tile.
void Vehicle(SpriteCanvas& c, Rgb body, int length) {
  const int top = 8 - length / 2;
  for (int y : {top + 1, top + length - 4}) {
    c.Rect(3, y, 1, 3, DarkSteel);
    c.Rect(12, y, 1, 3, DarkSteel);
  }
  c.ShadedRect(4, top, 8, length, body);
  c.Rect(5, top + length - 5, 6, 2, Glass);  // windscreen: the vehicle faces down the screen
  c.Rect(5, top + 3, 6, length - 9, Scale(body, 0.85));
  c.Dot(5, top + length - 1, Lamp);
  c.Dot(10, top + length - 1, Lamp);
}

// The shadow is offset down and right and goes first, so the crown leaves just a dark rim of it
// showing.
void Tree(SpriteCanvas& c, double cx, double cy, double r, Rgb leaf) {
  c.Disc(cx + 1.5, cy + 1.5, r, Rgb{30, 60, 30});
  c.ShadedDisc(cx, cy, r, leaf);
}

// The cross braces start one pixel inside the box, leaving its edge as a frame: size 10 at 3, 3
// spans 3..12 and the braces run between 4 and 11.
void Crate(SpriteCanvas& c, int x, int y, int size, Rgb wood) {
  c.ShadedRect(x, y, size, size, wood);
  c.Line(x + 1, y + 1, x + size - 2, y + size - 2, Scale(wood, 0.7));
  c.Line(x + size - 2, y + 1, x + 1, y + size - 2, Scale(wood, 0.7));
}

// Two slopes, the left one lighter, meet at a ridge running down the picture. An odd width gives
// the spare column to the right slope. The course lines come last and cross the ridge on every
// third row.
void Gable(SpriteCanvas& c, int x, int y, int w, int h, Rgb roof) {
  const int half = w / 2;
  c.Rect(x, y, half, h, Scale(roof, 1.12));
  c.Rect(x + half, y, w - half, h, Scale(roof, 0.78));
  c.Line(x + half, y, x + half, y + h - 1, Scale(roof, 1.35));
  for (int py = y + 2; py < y + h; py += 3) c.Line(x, py, x + w - 1, py, Scale(roof, 0.9));
}

// Needs the 32 x 32 canvas that ShapeOf gives number 30. It is built from the largest disc
// inwards, so the order of the calls decides what stays visible.
void Landmark(SpriteCanvas& c) {
  c.ShadedDisc(16, 16, 14.5, Rgb{148, 144, 134});
  c.Disc(16, 16, 11.5, Rgb{92, 98, 86});
  // Spoke ends are fixed pixels, clockwise from the top, so no trigonometry is needed. The gold
  // disc drawn later hides the inner part of each spoke.
  for (int i = 0; i < 8; ++i) {
    constexpr int Ends[8][2] = {{16, 3}, {25, 7}, {29, 16}, {25, 25}, {16, 29}, {7, 25}, {3, 16}, {7, 7}};
    c.Line(16, 16, Ends[i][0], Ends[i][1], Rgb{70, 74, 66});
  }
  // The first point spells out std::pair so the type of the list can be deduced; the bare braces
  // after it convert to that type.
  for (const auto& p : {std::pair{5.0, 5.0}, {27.0, 5.0}, {5.0, 27.0}, {27.0, 27.0}}) {
    c.ShadedDisc(p.first, p.second, 4.5, Rgb{128, 124, 116});
    c.ShadedDisc(p.first, p.second, 2.0, Signal);
  }
  c.ShadedDisc(16, 16, 8, Gold);
  c.Ring(16, 16, 8, 1, Rgb{150, 120, 50});
  c.ShadedDisc(16, 16, 3, Rgb{255, 132, 64});
  c.Dot(15, 15, Rgb{255, 230, 180});
}

// Must agree with the coordinates used in Paint: the barracks reach column 30 and need the
// 32-pixel width. A new sprite larger than one tile needs an entry here as well as its painter.
Shape ShapeOf(int number) {
  switch (number) {
    case 19: case 28: return {32, 16};
    case 30: return {32, 32};
    case 46: return {16, 32};
    default: return {};
  }
}

void Paint(int number, SpriteCanvas& c) {
  switch (number) {
    case 1: Crate(c, 3, 3, 10, Wood); break;
    case 2:  // barrels
      for (const auto& p : {std::pair{5.0, 5.0}, {11.0, 6.0}, {7.5, 11.0}}) {
        c.ShadedDisc(p.first, p.second, 3.2, Rgb{170, 60, 50});
        c.Ring(p.first, p.second, 3.2, 0.8, DarkSteel);
      }
      break;
    case 3: Tree(c, 7.5, 7.5, 6, Leaf); break;
    case 4:  // boulder
      c.ShadedDisc(7, 8, 5.5, Rgb{140, 136, 128});
      c.ShadedDisc(11, 10, 3.5, Rgb{124, 120, 112});
      break;
    case 5:  // round hay bale
      c.ShadedDisc(8, 8, 6, Rgb{222, 190, 90});
      c.Ring(8, 8, 4, 1, Rgb{176, 142, 56});
      c.Ring(8, 8, 1.8, 1, Rgb{176, 142, 56});
      break;
    case 6:  // signpost
      c.Rect(7, 6, 2, 9, Wood);
      c.ShadedRect(2, 3, 12, 4, Rgb{220, 210, 170});
      c.Line(4, 5, 11, 5, DarkSteel);
      break;
    case 7:  // tent
      c.Rect(2, 3, 6, 11, Scale(Khaki, 1.15));
      c.Rect(8, 3, 6, 11, Scale(Khaki, 0.8));
      c.Line(8, 3, 8, 13, DarkSteel);
      break;
    case 8:  // flag
      c.Rect(3, 2, 1, 13, Steel);
      c.ShadedRect(4, 2, 9, 6, Signal);
      c.Disc(3.5, 15, 1.5, DarkSteel);
      break;
    case 9:  // searchlight
      c.ShadedDisc(8, 8, 6, Steel);
      c.ShadedDisc(8, 8, 3.5, Lamp);
      c.Dot(7, 7, White);
      break;
    case 10:  // gun turret: concrete base, round turret, barrel toward the player
      c.ShadedDisc(8, 8, 7, Concrete);
      c.Ring(8, 8, 7, 1, Scale(Concrete, 0.7));
      c.ShadedDisc(8, 7.5, 4, Olive);
      c.Rect(7, 10, 2, 6, DarkSteel);
      c.Dot(7, 15, Rgb{40, 40, 40});
      break;
    case 11: Tank(c, Olive); break;
    case 12:  // gun nest: sandbag ring round a small gun
      c.Ring(8, 8, 6.5, 2.5, Khaki);
      // Marks fall on columns 0, 3, 6, 9, 12 and 15; the pit disc drawn next covers those at 6 and
      // 9.
      for (int i = 0; i < 16; i += 3) c.Dot(i, 8, Scale(Khaki, 0.75));
      c.Disc(8, 8, 4, Rgb{84, 80, 64});
      c.ShadedDisc(8, 8, 2.2, Steel);
      c.Rect(7, 9, 2, 4, DarkSteel);
      break;
    case 13:  // radar dish
      c.ShadedRect(5, 10, 6, 5, Concrete);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          // Offsets of the pixel's middle from the dish centre at 8, 6.5, divided by the radii 6.5
          // and 5, so the ellipse becomes a unit circle and d is the squared distance.
          const double dx = (x + 0.5 - 8) / 6.5, dy = (y + 0.5 - 6.5) / 5.0;
          const double d = dx * dx + dy * dy;
          // The rim begins at d = 0.6, about 0.77 of the radius. Inside it the white brightens
          // towards the upper left and darkens towards the lower right, by roughly 13 percent at
          // most.
          if (d <= 1.0) c.Dot(x, y, d > 0.6 ? Rgb{168, 172, 178} : Scale(White, 1.0 - (dx + dy) * 0.12));
        }
      c.Line(8, 6, 8, 2, DarkSteel);
      c.Dot(8, 1, Signal);
      break;
    case 14: Vehicle(c, Rgb{196, 70, 52}, 14); break;  // the movers
    case 15:  // house: gabled roof with a chimney
      Gable(c, 2, 3, 12, 10, RoofRed);
      c.ShadedRect(10, 4, 2, 3, Rgb{128, 112, 100});
      break;
    case 16:  // bunker
      c.ShadedDisc(8, 9, 6.5, Rgb{162, 160, 150});
      c.Rect(4, 10, 8, 1, Rgb{36, 36, 36});
      c.ShadedDisc(8, 6, 2, Steel);
      break;
    case 17:  // command post: the centre of four gun nests
      c.ShadedDisc(8, 8, 7, Rgb{112, 120, 100});
      c.ShadedRect(4, 4, 8, 8, Rgb{176, 156, 92});
      c.Rect(6, 6, 4, 4, Rgb{90, 80, 50});
      c.Line(8, 8, 13, 2, White);
      c.Dot(13, 1, Signal);
      c.Dot(14, 1, Signal);
      break;
    case 18:  // fuel tanks
      c.Line(5, 5, 11, 11, DarkSteel);
      c.ShadedDisc(5, 5, 4, White);
      c.Ring(5, 5, 4, 0.8, Steel);
      c.ShadedDisc(11, 11, 4.3, White);
      c.Ring(11, 11, 4.3, 0.8, Steel);
      c.Dot(11, 11, Signal);
      break;
    case 19:  // barracks, two tiles long
      c.Rect(1, 3, 30, 5, Rgb{130, 144, 112});
      c.Rect(1, 8, 30, 5, Rgb{96, 108, 84});
      // The ridge takes the first row of the darker slope, so the two slopes meet at row 8.
      c.Line(1, 8, 30, 8, Rgb{168, 178, 146});
      for (int x = 4; x < 30; x += 6) c.Dot(x, 5, DarkSteel);
      break;
    case 20:  // windmill
      c.ShadedDisc(8, 8, 4, Rgb{220, 210, 190});
      c.Line(2, 2, 14, 14, Wood);
      c.Line(14, 2, 2, 14, Wood);
      c.Disc(8, 8, 1.5, DarkSteel);
      break;
    case 21:  // helipad
      c.ShadedDisc(8, 8, 7.5, Rgb{96, 96, 102});
      c.Ring(8, 8, 6.5, 0.9, White);
      c.Rect(5, 4, 1, 8, Lamp);
      c.Rect(10, 4, 1, 8, Lamp);
      c.Rect(5, 7, 6, 1, Lamp);
      break;
    case 22:  // boat, bow up
      for (int y = 1; y < 15; ++y) {
        // The hull widens by one pixel a side every two rows: half is 1 on rows 1 and 2, 2 on rows
        // 3 and 4, 3 on rows 5 and 6, then stays at 4.
        const int half = std::min(4, 1 + (y - 1) / 2);
        c.Rect(8 - half, y, 2 * half, 1, y < 3 ? Scale(White, 0.9) : White);
      }
      c.Rect(6, 4, 4, 9, Wood);
      c.ShadedRect(6, 8, 4, 4, Rgb{70, 110, 170});
      break;
    case 23:  // watchtower
      c.Line(2, 14, 6, 8, Wood);
      c.Line(13, 14, 9, 8, Wood);
      c.ShadedRect(4, 2, 8, 7, Rgb{150, 112, 68});
      c.Rect(6, 4, 4, 3, Rgb{60, 44, 30});
      break;
    case 24:  // supply depot: stacked crates, one under a tarpaulin
      // Four 7-pixel squares at 1 and 8 touch without a gap; their differing shades keep them
      // apart.
      Crate(c, 1, 1, 7, Wood);
      Crate(c, 8, 1, 7, Scale(Wood, 0.9));
      Crate(c, 1, 8, 7, Scale(Wood, 0.85));
      c.ShadedRect(8, 8, 7, 7, Rgb{80, 120, 70});
      break;
    case 25:  // missile launcher
      c.ShadedRect(4, 1, 8, 14, Rgb{92, 104, 66});
      c.Rect(5, 11, 6, 3, Rgb{70, 80, 52});
      c.Rect(5, 12, 6, 1, Glass);
      // Two missiles on columns 5..6 and 9..10. The red tips overwrite the top row of the white
      // bodies, so they must follow them.
      for (int x : {5, 9}) {
        c.Rect(x, 2, 2, 8, White);
        c.Dot(x, 2, Signal);
        c.Dot(x + 1, 2, Signal);
      }
      break;
    case 26:  // rubble
      for (const auto& p : {std::pair{4.0, 5.0}, {10.0, 4.0}, {7.0, 10.0}, {12.0, 11.0}})
        c.ShadedDisc(p.first, p.second, 2.6, Rgb{120, 110, 100});
      break;
    case 27: Vehicle(c, Rgb{90, 76, 60}, 12); c.Disc(9, 9, 2, Rgb{50, 46, 40}); break;  // wreck
    case 28:  // hangar
      c.ShadedRect(1, 2, 30, 12, Rgb{140, 146, 150});
      for (int x = 4; x < 30; x += 4) c.Line(x, 3, x, 12, Rgb{116, 122, 126});
      // Drawn after the seams so that the door covers their lower ends at columns 12 and 16.
      c.Rect(12, 12, 8, 2, DarkSteel);
      break;
    case 29:  // antenna mast
      c.Disc(8, 8, 2, Steel);
      c.Line(8, 8, 2, 2, Steel);
      c.Line(8, 8, 14, 2, Steel);
      c.Line(8, 8, 8, 15, Steel);
      c.Dot(8, 8, Signal);
      break;
    case 30: Landmark(c); break;
    case 31:  // beacon
      c.ShadedDisc(8, 8, 4, Steel);
      c.ShadedDisc(8, 8, 2, Signal);
      break;
    case 32: Vehicle(c, Rgb{200, 56, 56}, 10); break;
    case 33: Vehicle(c, Rgb{56, 96, 200}, 10); break;
    // Length 14 puts the windscreen on rows 10 and 11; the load covers rows 1..8 and leaves the
    // cab in view.
    case 34: Vehicle(c, Rgb{210, 190, 80}, 14); c.Rect(5, 1, 6, 8, Rgb{180, 176, 166}); break;  // truck
    case 35: Vehicle(c, Rgb{230, 150, 40}, 16); break;                                         // bus
    case 36: Tree(c, 6, 7, 4, Scale(Leaf, 1.1)); Tree(c, 10, 9, 4, Leaf); break;             // bushes
    case 37:  // palm
      c.Line(8, 8, 2, 4, Leaf);
      c.Line(8, 8, 14, 4, Leaf);
      c.Line(8, 8, 3, 13, Leaf);
      c.Line(8, 8, 13, 13, Leaf);
      c.ShadedDisc(8, 8, 2, Wood);
      break;
    case 38: c.Rect(7, 4, 2, 11, Steel); c.ShadedDisc(8, 3.5, 2.5, Lamp); break;  // street lamp
    case 39: c.Ring(8, 8, 6, 2, Concrete); c.Disc(8, 8, 4, Rgb{50, 90, 150}); break;  // well
    case 40: c.ShadedRect(4, 9, 8, 5, Concrete); c.ShadedDisc(8, 6, 3.5, Gold); break;  // statue
    case 41: c.ShadedRect(2, 6, 12, 3, Wood); c.Rect(3, 9, 1, 3, DarkSteel); c.Rect(12, 9, 1, 3, DarkSteel); break;
    case 42:  // power pylon
      c.Line(3, 3, 12, 12, Steel);
      c.Line(12, 3, 3, 12, Steel);
      c.Rect(1, 7, 14, 1, DarkSteel);
      break;
    case 43: c.ShadedRect(1, 4, 14, 8, Rgb{60, 120, 160}); break;  // container
    case 44: c.ShadedDisc(8, 8, 6.5, Rgb{190, 190, 196}); c.Ring(8, 8, 3, 1, Steel); break;  // silo
    case 45: c.ShadedDisc(8, 8, 4.5, Rgb{150, 80, 60}); c.Disc(8, 8, 2.5, Rgb{40, 36, 34}); break;  // chimney
    case 46:  // lighthouse, tall
      c.ShadedRect(5, 6, 6, 24, White);
      // Bands start at rows 10, 16 and 22, each three rows high with three white rows between
      // them.
      for (int y = 10; y < 28; y += 6) c.Rect(5, y, 6, 3, Signal);
      c.ShadedDisc(8, 4, 3.5, Lamp);
      break;
    case 47: c.ShadedDisc(8, 8, 4, Signal); c.Ring(8, 8, 4, 1, White); break;  // buoy
    case 48:  // crane
      c.ShadedRect(5, 5, 6, 6, Lamp);
      c.Rect(7, 0, 2, 16, Scale(Lamp, 0.8));
      c.Rect(10, 12, 4, 3, DarkSteel);
      break;
    // A number without a painter draws nothing, and ShapeOf gives it the one-tile size.
    default: break;
  }
}

}  // namespace

// Sizes the canvas, paints, outlines, then tints the finished image. The outline has to follow the
// painting because it depends on the complete figure, and tinting last colours every variant from
// the same drawing.
Image PaintSprite(int number, int variant) {
  const Shape shape = ShapeOf(number);
  SpriteCanvas canvas(shape.width, shape.height);
  Paint(number, canvas);
  canvas.Outline(OutlineColour);
  Image image = canvas.Finish();
  // Variant 1 and any number out of range come back untinted. This also bounds the lookup below,
  // so SpriteVariants must not exceed the eight entries of Tints.
  if (variant <= 1 || variant > SpriteVariants) return image;
  const Rgb tint = Tints[variant - 1];
  for (Rgb& p : image.pixels) {
    // Black stands for background here, so a painter's own pure black pixels would stay untinted
    // too.
    if (p == Black) continue;
    p = Mix(p, tint, TintShare);
    // Keeps a painted pixel from turning into background. The tints in use have no channel below
    // 60, which adds at least 18, so this matters only if a much darker tint is added.
    if (p == Black) p = Rgb{12, 12, 12};
  }
  return image;
}

}  // namespace demo
