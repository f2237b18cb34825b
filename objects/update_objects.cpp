// UpdateObjects: motion, then drawing, slot by slot, so higher slots lie on top.
#include "objects/update_objects.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "objects/ground_object_motion.h"
#include "objects/mover_path.h"
#include "objects/object_drawing.h"
#include "objects/object_slots.h"
#include "objects/playfield.h"

namespace {

// Frame-buffer coordinate of a playfield position, truncated toward zero. Positions beyond
// the 16-bit range (only extreme record values reach them) are held at its ends, which lie
// far outside the buffer, instead of being converted out of range.
std::int16_t BufferCoordinate(double position, int origin) {
  constexpr double Lowest = std::numeric_limits<std::int16_t>::min();
  constexpr double Highest = std::numeric_limits<std::int16_t>::max();
  const double v = std::trunc(position + origin);
  if (!(v >= Lowest)) return std::numeric_limits<std::int16_t>::min();
  if (v > Highest) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(v);
}

}  // namespace

void UpdateObjects(Surface& frameBuffer, const SpriteTables& sprites) {
  for (int i = 0; i < ObjectSlotCount; ++i) {
    ObjectSlot& slot = ObjectSlots[i];
    if (!SlotInUse(slot)) continue;

    if (slot.fromMoverTable) {
      MoveMover(i);
    } else {
      MoveGroundObject(i);
    }

    // Not looking at recordNo again: an object just freed is drawn at its final position.
    if (slot.delay > 0) continue;
    DrawObject(slot.kind, ObjectVariant, BufferCoordinate(slot.x, PlayfieldLeft),
               BufferCoordinate(slot.y, PlayfieldTop), frameBuffer, sprites);
  }
}
