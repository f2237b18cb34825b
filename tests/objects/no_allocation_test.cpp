// The per-frame pass allocates nothing: global operator new is replaced in this program and
// counts while a pass runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "objects/mover_path.h"
#include "objects/update_objects.h"
#include "sprite_fixture.h"

namespace {

// The replaced allocation functions forward to malloc and free, and a shared counter goes up while
// the flag is set. The test prepares sprites, records and slots with the flag off, switches it on
// around 100 update passes, and expects a count of zero. A deliberate allocation afterwards proves
// that the counter reacts.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// malloc(0) may return null, which would look like a failure here, so a zero size asks for one
// byte.
void* CountedAllocation(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using NoAllocationTest = SpriteTest;

TEST_F(NoAllocationTest, FullTableOfMovingAndDrawnObjectsAllocatesNothing) {
  for (int n = 10; n <= 30; ++n) {
    SetSprite(ObjectVariant, n, 16, 16, [](int x, int y) { return (x + y) % 3 ? gfx::Rgb(90, 9, 9) : 0; });
  }
  SetMoverRecord(3, 10, 0, 40, 3, {{5, -3}, {0, 0}, {-2, 9}});
  for (int i = 0; i < 15; ++i) SpawnMover(3);
  for (int i = 15; i < ObjectSlotCount; ++i) PlaceGroundObject(i, 10 + i % 20, 3 * i, 2 * i);
  slots[20].kind = 30;
  slots[20].counter = -1;

  const SpriteTables sprites = Sprites();
  counting = true;
  for (int frame = 0; frame < 100; ++frame) UpdateObjects(frameBuffer, sprites);
  // Switched off before the expectation, because the test framework may allocate on its own.
  counting = false;
  EXPECT_EQ(allocations.load(), 0);

  // The counter itself works: an allocation while counting is seen.
  counting = true;
  void* volatile probe = ::operator new(sizeof(int));
  counting = false;
  ::operator delete(probe);
  // The count is never reset: 0 from the frames plus 1 from the probe.
  EXPECT_EQ(allocations.load(), 1);
}
