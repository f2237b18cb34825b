// The per-frame pass: motion before drawing, masks and sprites into the frame buffer,
// slot order, truncation of positions, and what is drawn in the frame an object is freed.
#include "objects/update_objects.h"

#include <gtest/gtest.h>

#include <vector>

#include "objects/ground_object_spawn.h"
#include "objects/mover_path.h"
#include "objects/object_drawing.h"
#include "objects/playfield.h"
#include "sprite_fixture.h"

namespace {

// These tests run the whole per-frame pass and read the frame buffer back pixel by pixel. Each
// slot in use is moved first and then drawn, so expected positions include that frame's motion,
// one pixel down for a riding object. The pass does not erase earlier drawing, which is why tests
// that look for an absent sprite clear the buffer between frames. Solid colours tell apart the
// variant, slot or kind that reached a pixel.
constexpr gfx::Colorref Red = gfx::Rgb(200, 0, 0);
constexpr gfx::Colorref Green = gfx::Rgb(0, 200, 0);
constexpr gfx::Colorref Blue = gfx::Rgb(0, 0, 200);

}  // namespace

using UpdateObjectsTest = SpriteTest;

TEST_F(UpdateObjectsTest, ObjectAtTheOriginIsDrawnAtThePlayfieldCornerWithVariant1) {
  // Variants 0 and 2 get other colours, so a draw from the wrong variant shows as green or blue
  // instead of red.
  SetSprite(0, 10, 2, 2, [](int, int) { return Green; });
  SetSolidSprite(10, 2, 2, Red);
  SetSprite(2, 10, 2, 2, [](int, int) { return Blue; });
  PlaceGroundObject(0, 10, 0, -1);  // rides to y 0 before it is drawn
  UpdateObjects(frameBuffer, Sprites());
  EXPECT_EQ(At(PlayfieldLeft, PlayfieldTop), Red);
  EXPECT_EQ(At(PlayfieldLeft + 1, PlayfieldTop + 1), Red);
  EXPECT_EQ(At(PlayfieldLeft - 1, PlayfieldTop), 0u);
  EXPECT_EQ(At(PlayfieldLeft, PlayfieldTop + 2), 0u);
}

TEST_F(UpdateObjectsTest, PositionsAreTruncatedTowardZero) {
  SetSolidSprite(10, 8, 1, Red);
  // The sprite covers x -4 to 3. Rounding -4.5 down to -5 would leave pixel 3 empty, and rounding
  // 116.7 to the nearest row would draw on 117.
  PlaceGroundObject(0, 10, -60.5, 99.7);  // left -4, top trunc(100.7 + 16) = 116
  UpdateObjects(frameBuffer, Sprites());
  EXPECT_EQ(At(3, 116), Red);
  EXPECT_EQ(At(4, 116), 0u);
  EXPECT_EQ(At(0, 117), 0u);
  EXPECT_EQ(At(0, 115), 0u);
}

TEST_F(UpdateObjectsTest, HigherSlotIsDrawnOnTop) {
  SetSolidSprite(10, 4, 4, Red);
  SetSolidSprite(11, 4, 4, Green);
  struct Case {
    int kindInSlot0, kindInSlot1;
    gfx::Colorref seen;
  };
  for (const Case& c : {Case{10, 11, Green}, Case{11, 10, Red}}) {
    // Placing resets the slot, so y starts at 20 again in the second case and both sprites cover
    // the pixels of the first.
    PlaceGroundObject(0, c.kindInSlot0, 20, 20);
    PlaceGroundObject(1, c.kindInSlot1, 20, 20);
    UpdateObjects(frameBuffer, Sprites());
    EXPECT_EQ(At(20 + PlayfieldLeft + 1, 21 + PlayfieldTop + 1), c.seen);
  }
}

TEST_F(UpdateObjectsTest, SpriteShowsThroughItsMaskOverTheMap) {
  // The map: every pixel a different non-black colour.
  gfx::Bitmap& frame = *frameBuffer.Bitmap();
  // The 0x40 bit keeps every map pixel non-black, so a mask that wrongly clears a pixel is
  // noticed.
  for (int y = 0; y < FrameHeight; ++y)
    for (int x = 0; x < FrameWidth; ++x) frame.SetPixel(x, y, gfx::Rgb(x & 255, y & 255, 0x40 | (x >> 8)));
  const gfx::Bitmap map = frame;

  // A ring: black (transparent) in the middle and the corners.
  auto ring = [](int x, int y) -> gfx::Colorref {
    const bool corner = (x == 0 || x == 5) && (y == 0 || y == 5);
    const bool middle = x >= 2 && x <= 3 && y >= 2 && y <= 3;
    // Blue 255 keeps the solid pixels non-zero, so SetSprite makes the mask white in the holes
    // alone. The colour changes with x and y, which exposes a shifted sprite.
    return corner || middle ? 0 : gfx::Rgb(10 + x, 20 + y, 255);
  };
  SetSprite(ObjectVariant, 12, 6, 6, ring);
  SetGroundRecord(5, CompanionCode, 12, 3, 40);  // kind 12 at (99, 40)
  SpawnGroundObject(5);
  UpdateObjects(frameBuffer, Sprites());

  // The spawn position is x 12 * 8 + 3 = 99 and y 40; one frame of riding makes y 41.
  const int left = 99 + PlayfieldLeft, top = 41 + PlayfieldTop;
  for (int y = 0; y < FrameHeight; ++y) {
    for (int x = 0; x < FrameWidth; ++x) {
      const bool inside = x >= left && x < left + 6 && y >= top && y < top + 6;
      const gfx::Colorref sprite = inside ? ring(x - left, y - top) : 0;
      // Outside the sprite and in its holes the map must be unchanged.
      const gfx::Colorref expected = sprite != 0 ? sprite : map.PixelAt(x, y);
      ASSERT_EQ(At(x, y), expected) << "first differing pixel (" << x << ", " << y << ")";
    }
  }
}

TEST_F(UpdateObjectsTest, RidingObjectIsDrawnInTheFrameItsMotionFreesIt) {
  SetSolidSprite(10, 1, 1, Red);
  SetGroundRecord(3, 0, 1, 0, 0);
  SpawnGroundObject(3);
  // After 320 frames y is 320 and the object is still in use; the next step frees it.
  for (int f = 0; f < 320; ++f) UpdateObjects(frameBuffer, Sprites());
  // Clears the trail of earlier frames, so the red pixel checked below can only come from the
  // 321st frame.
  frameBuffer.Bitmap()->Fill(0);
  UpdateObjects(frameBuffer, Sprites());  // 321st frame: y becomes 321 and the slot is freed
  EXPECT_FALSE(SlotInUse(slots[0]));
  EXPECT_EQ(At(8 + PlayfieldLeft, 321 + PlayfieldTop), Red);
  frameBuffer.Bitmap()->Fill(0);
  UpdateObjects(frameBuffer, Sprites());
  EXPECT_EQ(At(8 + PlayfieldLeft, 322 + PlayfieldTop), 0u);
  EXPECT_EQ(At(8 + PlayfieldLeft, 321 + PlayfieldTop), 0u);
}

TEST_F(UpdateObjectsTest, MoverOutsideTheBoundsIsDrawnFromItsSixteenthFrameAndFreedInItsSeventeenth) {
  SetSolidSprite(MoverKind, 1, 1, Red);
  SetMoverRecord(7, 12, 4, 314, 1, {{2, 0}});  // spawned at (100, 330), below the bottom bound
  SpawnMover(7);
  const int x = 100 + PlayfieldLeft, y = 330 + PlayfieldTop;
  // The spawn delay keeps the mover undrawn and unmoved for 15 frames, although its slot is
  // already in use. The bounds are tested only when it moves, so starting below them does not free
  // it yet.
  for (int f = 1; f <= 15; ++f) {
    UpdateObjects(frameBuffer, Sprites());
    ASSERT_EQ(At(x, y), 0u) << "frame " << f;
  }
  UpdateObjects(frameBuffer, Sprites());
  EXPECT_EQ(At(x, y), Red);
  EXPECT_TRUE(SlotInUse(slots[0]));
  UpdateObjects(frameBuffer, Sprites());  // first move: freed, drawn once more where it went
  EXPECT_FALSE(SlotInUse(slots[0]));
  // The first move goes from (100, 330) to (101, 331). The pixel at the old place is still red
  // from the frame before, so the new place is the one to check.
  EXPECT_EQ(At(x + 1, y + 1), Red);
  frameBuffer.Bitmap()->Fill(0);
  UpdateObjects(frameBuffer, Sprites());
  // One further equal step would have reached this pixel; a freed slot is neither moved nor drawn.
  EXPECT_EQ(At(x + 2, y + 2), 0u);
}

TEST_F(UpdateObjectsTest, Code4GroundRecordRidesWithTheMapAndIsDrawnWithSprite14) {
  SetSolidSprite(MoverKind, 1, 1, Blue);
  SetGroundRecord(300, 4, 2, 0, 10);  // a record number no path table has
  movers.legDx[108][0] = 5;           // nothing of the path table is read
  SpawnGroundObject(300);
  UpdateObjects(frameBuffer, Sprites());
  UpdateObjects(frameBuffer, Sprites());
  // After two frames x is still 2 * 8 = 16, and y has gone from 10 to 12 by riding alone.
  EXPECT_EQ(slots[0].x, 16);
  EXPECT_EQ(slots[0].y, 12);
  EXPECT_EQ(At(16 + PlayfieldLeft, 12 + PlayfieldTop), Blue);
}

TEST_F(UpdateObjectsTest, EmptyTableUnloadedSpritesAndKindsBeyondTheSetDrawNothing) {
  for (int n = 0; n < SpriteNumbers; ++n) {
    // All other numbers are loaded with red, so a kind mapped to a wrong sprite would leave a
    // visible mark.
    if (n != 10) SetSolidSprite(n, 4, 4, Red);
  }
  frameBuffer.Bitmap()->Fill(Green);
  UpdateObjects(frameBuffer, Sprites());
  const std::vector<int> kinds = {10, 51, -1, 1000, -32768};  // 10 is not loaded
  for (std::size_t i = 0; i < kinds.size(); ++i)
    PlaceGroundObject(static_cast<int>(i), kinds[i], 20, 20);
  UpdateObjects(frameBuffer, Sprites());
  // Sprite 12 is loaded in the object variant, so here it is the variant number, one past the end
  // and then negative, that must stop the draw.
  DrawObject(12, SpriteVariants, 100, 100, frameBuffer, Sprites());
  DrawObject(12, -1, 100, 100, frameBuffer, Sprites());
  for (int y = 0; y < FrameHeight; ++y)
    for (int x = 0; x < FrameWidth; ++x) ASSERT_EQ(At(x, y), Green) << x << ", " << y;
}
