// MoveGroundObject: riding objects move with the one-pixel scroll; the hold object's counter
// is its state (1 descending, 0 holding, negative released).
#include "objects/ground_object_motion.h"

#include <cstdint>
#include <limits>

#include "objects/kind_map.h"
#include "objects/object_slots.h"
#include "objects/playfield.h"

namespace {

// The bottom of the screen area: an object past it is gone.
constexpr double BottomLimit = ScreenHeight + TopMargin;
constexpr double HoldLine = TopMargin + 58;
constexpr int HoldDescentStep = 2;
// A released object stands while its counter is at or above -TopMargin.
constexpr int ReleaseWait = -TopMargin;
// The data's own limit: far enough above the top of the buffer to be out of sight.
constexpr double RiseLimit = -96;

constexpr std::int16_t Descending = 1;

void MoveHoldObject(ObjectSlot& slot) {
  if (slot.counter == Descending) {
    slot.y += HoldDescentStep;
    if (slot.y >= HoldLine) slot.counter = 0;
    return;
  }
  if (slot.counter >= 0) return;
  // Saturates so that a very long rise cannot wrap the counter back to a holding value.
  if (slot.counter > std::numeric_limits<std::int16_t>::min()) --slot.counter;
  if (slot.counter >= ReleaseWait) return;
  slot.y -= 1;
  if (slot.y < RiseLimit) FreeSlot(slot);
}

}  // namespace

void MoveGroundObject(int i) {
  if (i < 0 || i >= ObjectSlotCount) return;
  ObjectSlot& slot = ObjectSlots[i];
  if (slot.kind == HoldKind) {
    MoveHoldObject(slot);
    return;
  }
  slot.y += 1;
  if (slot.y > BottomLimit) FreeSlot(slot);
}
