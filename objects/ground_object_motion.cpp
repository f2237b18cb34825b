// MoveGroundObject: riding objects move with the one-pixel scroll; the hold object's counter
// is its state (1 descending, 0 holding, negative released).
#include "objects/ground_object_motion.h"

#include <cstdint>

#include "objects/kind_map.h"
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
  // A 16-bit field like any other: below -32768 it wraps to 32767, a holding value.
  slot.counter = static_cast<std::int16_t>(static_cast<std::uint16_t>(slot.counter) - 1u);
  if (slot.counter >= ReleaseWait) return;
  slot.y -= 1;
  if (slot.y < RiseLimit) FreeSlot(slot);
}

}  // namespace

void MoveGroundObject(ObjectSlots& slots, int i) {
  if (i < 0 || i >= ObjectSlotCount) return;
  ObjectSlot& slot = slots[i];
  if (slot.kind == HoldKind) {
    MoveHoldObject(slot);
    return;
  }
  slot.y += 1;
  if (slot.y > BottomLimit) FreeSlot(slot);
}
