// The objects' per-frame pass with a full table of 31 objects, each a 16 x 16 sprite drawn
// through its mask; a copy of the whole frame buffer runs beside it as the yardstick.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "data/mover_path_table.h"
#include "objects/kind_map.h"
#include "objects/mover_path.h"
#include "objects/object_slots.h"
#include "objects/sprite_tables.h"
#include "objects/update_objects.h"
#include "platform/gfx/bitmap.h"
#include "surface/surface.h"

namespace {

constexpr int FrameWidth = 512;
constexpr int FrameHeight = 368;
constexpr int SpriteSize = 16;

PixelSurface Images[SpriteVariants][SpriteNumbers];
Surface Masks[SpriteVariants][SpriteNumbers];

void LoadSprites() {
  for (int n = 0; n < SpriteNumbers; ++n) {
    auto image = std::make_unique<gfx::Bitmap>(SpriteSize, SpriteSize);
    auto mask = std::make_unique<gfx::Bitmap>(SpriteSize, SpriteSize);
    for (int y = 0; y < SpriteSize; ++y) {
      for (int x = 0; x < SpriteSize; ++x) {
        const bool opaque = (x - 8) * (x - 8) + (y - 8) * (y - 8) < 49;
        image->SetPixel(x, y, opaque ? gfx::Rgb(200, 40 + n, 90) : 0);
        mask->SetPixel(x, y, opaque ? 0 : gfx::Rgb(255, 255, 255));
      }
    }
    Images[ObjectVariant][n].SetImage(std::move(image));
    Masks[ObjectVariant][n].SetImage(std::move(mask));
  }
}

// Fifteen movers on a three-leg path and sixteen riding objects, all on the screen.
void FillTable(ObjectSlots& slots, MoverPathTable& movers) {
  movers.xTile[1] = 6;
  movers.yStart[1] = 60;
  movers.legCount[1] = 3;
  const int legs[3][2] = {{40, -20}, {-20, -10}, {0, -1}};
  for (int k = 0; k < 3; ++k) {
    movers.legDx[1][k] = static_cast<std::int16_t>(legs[k][0]);
    movers.legDy[1][k] = static_cast<std::int16_t>(legs[k][1]);
  }
  for (int i = 0; i < 15; ++i) SpawnMover(slots, movers, 1);
  for (int i = 15; i < ObjectSlotCount; ++i) {
    ObjectSlot& s = slots[i];
    s.kind = static_cast<std::int16_t>(10 + i % 10);
    s.recordNo = 1;
    s.x = 10 * (i - 15);
    s.y = 40 + 8 * (i - 15);
  }
  for (ObjectSlot& s : slots) s.delay = 0;
}

void BM_UpdateObjects31(benchmark::State& state) {
  LoadSprites();
  ObjectSlots slots{};
  MoverPathTable movers;
  FillTable(slots, movers);
  const ObjectSlots start = slots;
  Surface frameBuffer;
  frameBuffer.SetImage(std::make_unique<gfx::Bitmap>(FrameWidth, FrameHeight));
  const SpriteTables sprites{Images, Masks};
  for (auto _ : state) {
    // Puts the objects back so every frame moves and draws all 31 (a 2.5 KB copy).
    slots = start;
    UpdateObjects(slots, movers, frameBuffer, sprites);
    benchmark::DoNotOptimize(frameBuffer.Bitmap()->Data());
  }
  state.counters["blits"] = benchmark::Counter(2.0 * ObjectSlotCount * state.iterations(),
                                               benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UpdateObjects31);

void BM_FrameBufferCopy(benchmark::State& state) {
  gfx::Bitmap from(FrameWidth, FrameHeight);
  gfx::Bitmap to(FrameWidth, FrameHeight);
  const std::size_t bytes = std::size_t{FrameWidth} * FrameHeight * sizeof(std::uint32_t);
  for (auto _ : state) {
    std::memcpy(to.Data(), from.Data(), bytes);
    benchmark::DoNotOptimize(to.Data());
  }
}
BENCHMARK(BM_FrameBufferCopy);

}  // namespace
