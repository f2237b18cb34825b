// UpdateObjects: motion, then drawing, slot by slot, so higher slots lie on top.
#include "objects/update_objects.h"

#include <cstdint>

#include "data/field_number.h"
#include "objects/ground_object_motion.h"
#include "objects/mover_path.h"
#include "objects/object_drawing.h"
#include "objects/playfield.h"

namespace {

// Frame-buffer coordinate of a playfield position, stored into DrawObject's 16-bit argument
// by the rule of every 16-bit field: truncated toward zero, low 16 bits kept. A position far
// off the buffer may thus wrap back onto it.
std::int16_t BufferCoordinate(double position, int origin) {
  return StoreField16(position + origin);
}

}  // namespace

void UpdateObjects(ObjectSlots& slots, const MoverPathTable& moverPaths, Surface& frameBuffer,
                   const SpriteTables& sprites) {
  for (int i = 0; i < ObjectSlotCount; ++i) {
    ObjectSlot& slot = slots[i];
    if (!SlotInUse(slot)) continue;

    if (slot.fromMoverTable) {
      MoveMover(slots, moverPaths, i);
    } else {
      MoveGroundObject(slots, i);
    }

    // Not looking at recordNo again: an object just freed is drawn at its final position.
    if (slot.delay > 0) continue;
    DrawObject(slot.kind, ObjectVariant, BufferCoordinate(slot.x, PlayfieldLeft),
               BufferCoordinate(slot.y, PlayfieldTop), frameBuffer, sprites);
  }
}
