// The object slot table and its slot-picking rules.
#include "objects/object_slots.h"

#include "objects/kind_map.h"

ObjectSlot ObjectSlots[ObjectSlotCount];

void ResetObjectSlots() {
  for (ObjectSlot& slot : ObjectSlots) slot = ObjectSlot{};
}

int FindFreeSlot() {
  for (int i = 0; i < ObjectSlotCount; ++i) {
    if (!SlotInUse(ObjectSlots[i])) return i;
  }
  return OverflowSlot;
}

void InitSlot(int slot, int recordNo, int code, int x, int y) {
  if (slot < 0 || slot >= ObjectSlotCount) return;
  if (!IsKindCode(code)) return;
  ObjectSlot& s = ObjectSlots[slot];
  s.kind = KindMap[code];
  s.recordNo = recordNo;
  s.x = x;
  s.y = y;
  s.delay = 0;
  s.fromMoverTable = false;
}
