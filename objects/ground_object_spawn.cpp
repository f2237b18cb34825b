// SpawnGroundObject: the record's position is relative to the top of its trigger row.
#include "objects/ground_object_spawn.h"

#include "data/ground_object_table.h"
#include "objects/kind_map.h"
#include "objects/object_slots.h"

namespace {

// Companions sit this far above, below, right and left of a cluster's object.
constexpr int CompanionOffset = 13;

// Sets counter -1 on the first slot of the hold kind. The search looks at the kind alone,
// so a freed hold object whose slot has not been reused still takes the release.
void ReleaseHoldObject() {
  for (ObjectSlot& slot : ObjectSlots) {
    if (slot.kind != HoldKind) continue;
    slot.counter = -1;
    return;
  }
}

void SpawnCompanion(int r, int x, int y) { InitSlot(FindFreeSlot(), r, CompanionCode, x, y); }

}  // namespace

void SpawnGroundObject(int r) {
  if (r < 1 || r > GroundObjectRecords) return;
  const int code = GroundObjectTable.kindCode[r];
  if (!IsKindCode(code)) return;
  if (code == ReleaseCode) {
    ReleaseHoldObject();
    return;
  }

  const int px = GroundObjectTable.xTile[r] * 8 + GroundObjectTable.xFine[r];
  const int y0 = GroundObjectTable.yStart[r];
  const int s = FindFreeSlot();
  InitSlot(s, r, code, px, y0);
  ObjectSlot& slot = ObjectSlots[s];
  slot.counter = 0;

  if (slot.kind == ClusterKind) {
    SpawnCompanion(r, px, y0 + CompanionOffset);
    SpawnCompanion(r, px, y0 - CompanionOffset);
    SpawnCompanion(r, px + CompanionOffset, y0);
    SpawnCompanion(r, px - CompanionOffset, y0);
  } else if (slot.kind == HoldKind) {
    slot.counter = 1;
  }
}
