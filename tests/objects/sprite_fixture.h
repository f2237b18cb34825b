// A 512 x 368 frame buffer and a sprite set of test-made images, each with the mask the
// loader would generate: black where the sprite's pixel is not black, white where it is.
#pragma once

#include <memory>

#include "object_test_support.h"
#include "objects/sprite_tables.h"
#include "platform/gfx/bitmap.h"
#include "surface/surface.h"

inline constexpr int FrameWidth = 512;
inline constexpr int FrameHeight = 368;
inline constexpr gfx::Colorref White = gfx::Rgb(255, 255, 255);

class SpriteTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    frameBuffer.SetImage(std::make_unique<gfx::Bitmap>(FrameWidth, FrameHeight));
  }

  // Sprite (v, n): w x h pixels, pixel (x, y) = paint(x, y).
  template <typename Paint>
  void SetSprite(int v, int n, int w, int h, Paint paint) {
    auto image = std::make_unique<gfx::Bitmap>(w, h);
    auto mask = std::make_unique<gfx::Bitmap>(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const gfx::Colorref p = paint(x, y);
        image->SetPixel(x, y, p);
        mask->SetPixel(x, y, p == 0 ? White : 0);
      }
    }
    images[v][n].SetImage(std::move(image));
    masks[v][n].SetImage(std::move(mask));
  }

  void SetSolidSprite(int n, int w, int h, gfx::Colorref c) {
    SetSprite(ObjectVariant, n, w, h, [c](int, int) { return c; });
  }

  gfx::Colorref At(int x, int y) const { return frameBuffer.Bitmap()->PixelAt(x, y); }
  SpriteTables Sprites() { return SpriteTables{images, masks}; }

  ObjectSlot& PlaceGroundObject(int slot, int kind, double x, double y) {
    ObjectSlot& s = slots[slot];
    s = ObjectSlot{};
    s.kind = static_cast<std::int16_t>(kind);
    s.recordNo = 1;
    s.x = x;
    s.y = y;
    return s;
  }

  Surface frameBuffer;
  PixelSurface images[SpriteVariants][SpriteNumbers];
  Surface masks[SpriteVariants][SpriteNumbers];
};
