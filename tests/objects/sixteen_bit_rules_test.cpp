// DrawObject's coordinates and the hold object's counter are 16-bit fields: they keep their
// low 16 bits in two's complement, so far positions wrap and a long rise wraps the counter.
#include <gtest/gtest.h>

#include <optional>

#include "objects/kind_map.h"
#include "objects/playfield.h"
#include "sprite_fixture.h"

namespace {

constexpr gfx::Colorref Red = gfx::Rgb(255, 0, 0);
constexpr int RidingKind = 10;
constexpr int SpriteSize = 4;

struct Corner {
  int left;
  int top;
};

}  // namespace

using SixteenBitRulesTest = SpriteTest;

TEST_F(SixteenBitRulesTest, DrawPositionsKeepTheirLowSixteenBits) {
  struct Case {
    const char* name;
    double x, y;                  // playfield position before the frame's one-pixel ride
    std::optional<Corner> drawn;  // buffer corner of the sprite; none when off the buffer
  };
  const Case cases[] = {
      {"on the buffer", 100, 20, Corner{156, 37}},
      {"x 65,636 wraps to left 156", 65636, 20, Corner{156, 37}},
      {"x -65,506 wraps to left 86", -65506, 20, Corner{86, 37}},
      {"y past 65,536 wraps to top 67", 100, 65586, Corner{156, 67}},
      {"truncated toward zero before wrapping", 65636.9, -0.5, Corner{156, 16}},
      {"x 40,000 wraps to a negative left", 40000, 20, std::nullopt},
      {"outside 32 bits stores 0", 3e9, 20, Corner{0, 37}},
  };
  SetSolidSprite(RidingKind, SpriteSize, SpriteSize, Red);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frameBuffer.Bitmap()->Fill(0);
    slots = {};
    PlaceGroundObject(0, RidingKind, c.x, c.y);
    UpdateObjects(frameBuffer, Sprites());
    std::optional<Corner> found;
    int redPixels = 0;
    for (int y = 0; y < FrameHeight; ++y)
      for (int x = 0; x < FrameWidth; ++x) {
        if (At(x, y) != Red) continue;
        if (!found) found = Corner{x, y};
        ++redPixels;
      }
    ASSERT_EQ(found.has_value(), c.drawn.has_value());
    if (!c.drawn) continue;
    EXPECT_EQ(found->left, c.drawn->left);
    EXPECT_EQ(found->top, c.drawn->top);
    EXPECT_EQ(redPixels, SpriteSize * SpriteSize);
  }
}

TEST_F(SixteenBitRulesTest, HoldCounterWrapsBelowMinus32768AndThenHolds) {
  struct Case {
    std::int16_t counter;
    std::int16_t after;  // after one frame
    double rise;         // pixels risen in that frame
  };
  const Case cases[] = {
      {1, 1, -2},     // descending, far above the hold line
      {0, 0, 0},      // holding
      {-1, -2, 0},    // released: standing
      {-32, -33, 1},  // the first frame of the rise
      {-32767, -32768, 1},
      {-32768, 32767, 0},  // wraps to a holding value instead of staying at -32768
      {32767, 32767, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    slots = {};
    ObjectSlot& hold = PlaceGroundObject(0, HoldKind, 50, 20);
    hold.counter = c.counter;
    MoveGroundObject(0);
    EXPECT_EQ(hold.counter, c.after);
    EXPECT_EQ(20 - hold.y, c.rise);
    EXPECT_TRUE(SlotInUse(hold));
  }
}
