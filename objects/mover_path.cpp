// SpawnMover, SetUpLeg and MoveMover. Legs are displacements against the ground; the map
// scrolls one pixel per frame beneath them.
#include "objects/mover_path.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "objects/kind_map.h"
#include "objects/playfield.h"

namespace {

// A mover stays in use within these bounds, playfield pixels, edges included.
constexpr double LeftBound = -16;
constexpr double RightBound = ScreenWidth;
constexpr double TopBound = -16;
constexpr double BottomBound = ScreenHeight + TopMargin;

// Spawned this far below its start so that, after waiting, it shows yStart pixels below the
// top of its trigger row, as a ground object does.
constexpr int SpawnDrop = TopMargin - MoverSpawnDelay;

bool IsMoverRecord(int m) { return m >= 1 && m <= MoverPathRecords; }

double Sign(int v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

std::int16_t LegFrames(int length) {
  return static_cast<std::int16_t>(std::min(length, int{std::numeric_limits<std::int16_t>::max()}));
}

// The slot's record number as a table index; anything else reads as 0, which no table has.
int MoverRecordOf(double recordNo) {
  if (!(recordNo >= 1 && recordNo < MoverPathRecords + 1)) return 0;
  return static_cast<int>(recordNo);
}

bool OutsideBounds(const ObjectSlot& slot) {
  return slot.x < LeftBound || slot.x > RightBound || slot.y < TopBound || slot.y > BottomBound;
}

}  // namespace

void SpawnMover(ObjectSlots& slots, const MoverPathTable& table, int m) {
  if (!IsMoverRecord(m)) return;
  const int s = FindFreeSlot(slots);
  ObjectSlot& slot = slots[s];
  slot.kind = MoverKind;
  slot.recordNo = m;
  slot.x = table.xTile[m] * 8 + table.xFine[m];
  slot.y = table.yStart[m] + SpawnDrop;
  // A record has MoverLegs legs; a larger count would run past them.
  const int lastLeg = std::min(table.legCount[m] - 1, MoverLegs - 1);
  slot.lastLeg =
      static_cast<std::int16_t>(std::max(lastLeg, int{std::numeric_limits<std::int16_t>::min()}));
  slot.leg = 0;
  slot.delay = MoverSpawnDelay;
  slot.fromMoverTable = true;
  SetUpLeg(slots, table, s, m, 0);
}

void SetUpLeg(ObjectSlots& slots, const MoverPathTable& table, int s, int m, int k) {
  if (s < 0 || s >= ObjectSlotCount || !IsMoverRecord(m) || k < 0 || k >= MoverLegs) return;
  ObjectSlot& slot = slots[s];
  const int dx = table.legDx[m][k];
  const int dy = table.legDy[m][k];
  const int ax = std::abs(dx);
  const int ay = std::abs(dy);
  if (ax == 0 && ay == 0) {
    slot.counter = 1;
    slot.stepX = 0;
    slot.stepY = 0;
    return;
  }
  // The longer axis advances one pixel per frame; on a tie the vertical one counts as longer.
  if (ax > ay) {
    slot.counter = LegFrames(ax);
    slot.stepX = Sign(dx);
    slot.stepY = static_cast<double>(dy) / ax;
  } else {
    slot.counter = LegFrames(ay);
    slot.stepY = Sign(dy);
    slot.stepX = static_cast<double>(dx) / ay;
  }
}

void MoveMover(ObjectSlots& slots, const MoverPathTable& table, int i) {
  if (i < 0 || i >= ObjectSlotCount) return;
  ObjectSlot& slot = slots[i];
  if (slot.delay > 0) {
    --slot.delay;
    return;
  }
  slot.x += slot.stepX;
  slot.y = (slot.y + slot.stepY) + 1;  // the 1 is the map's scroll

  --slot.counter;
  if (slot.counter <= 0) {
    // After the last leg the same leg is set up again, so the mover keeps its course.
    if (slot.leg < slot.lastLeg) ++slot.leg;
    SetUpLeg(slots, table, i, MoverRecordOf(slot.recordNo), slot.leg);
  }
  if (OutsideBounds(slot)) FreeSlot(slot);
}
