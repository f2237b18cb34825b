// The object slot table and its slot-picking rules.
#include "objects/object_slots.h"

// Picks the lowest unused slot; with none unused, the caller gets OverflowSlot and fills it like a
// free one.
int FindFreeSlot(const ObjectSlots& slots) {
  for (int i = 0; i < ObjectSlotCount; ++i) {
    if (!SlotInUse(slots[i])) return i;
  }
  return OverflowSlot;
}

void InitSlot(ObjectSlots& slots, const KindMap& kinds, int slot, int recordNo, int code, int x,
              int y) {
  if (slot < 0 || slot >= ObjectSlotCount) return;
  if (!IsKindCode(code)) return;
  ObjectSlot& s = slots[slot];
  // The counter is not written here; SpawnGroundObject sets it afterwards.
  s.kind = kinds[code];
  s.recordNo = recordNo;
  s.x = x;
  s.y = y;
  s.delay = 0;
  s.fromMoverTable = false;
}
