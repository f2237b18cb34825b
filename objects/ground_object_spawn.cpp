// SpawnGroundObject: the record's position is relative to the top of its trigger row.
#include "objects/ground_object_spawn.h"

namespace {

// Companions sit this far above, below, right and left of a cluster's object.
constexpr int CompanionOffset = 13;

// Sets counter -1 on the first slot of the hold kind. The search looks at the kind alone,
// so a freed hold object whose slot has not been reused still takes the release.
void ReleaseHoldObject(ObjectSlots& slots) {
  for (ObjectSlot& slot : slots) {
    if (slot.kind != HoldKind) continue;
    slot.counter = -1;
    return;
  }
}

void SpawnCompanion(ObjectSlots& slots, const KindMap& kinds, int r, int x, int y) {
  InitSlot(slots, kinds, FindFreeSlot(slots), r, CompanionCode, x, y);
}

}  // namespace

void SpawnGroundObject(ObjectSlots& slots, const KindMap& kinds, const GroundObjectTable& table,
                       int r) {
  if (r < 1 || r > GroundObjectRecords) return;
  const int code = table.kindCode[r];
  if (!IsKindCode(code)) return;
  if (code == ReleaseCode) {
    ReleaseHoldObject(slots);
    return;
  }

  const int px = table.xTile[r] * 8 + table.xFine[r];
  const int y0 = table.yStart[r];
  const int s = FindFreeSlot(slots);
  InitSlot(slots, kinds, s, r, code, px, y0);
  ObjectSlot& slot = slots[s];
  slot.counter = 0;

  if (slot.kind == ClusterKind) {
    SpawnCompanion(slots, kinds, r, px, y0 + CompanionOffset);
    SpawnCompanion(slots, kinds, r, px, y0 - CompanionOffset);
    SpawnCompanion(slots, kinds, r, px + CompanionOffset, y0);
    SpawnCompanion(slots, kinds, r, px - CompanionOffset, y0);
  } else if (slot.kind == HoldKind) {
    slot.counter = 1;
  }
}
