// The 31 slots of the ground objects active during playback, and the rule that picks a
// slot for a new object. A slot is in use exactly while its recordNo is not 0.
#pragma once

#include <array>
#include <cstdint>

#include "objects/kind_map.h"

inline constexpr int ObjectSlotCount = 31;
// Taken when every slot is in use: the new object replaces the one there.
inline constexpr int OverflowSlot = ObjectSlotCount - 1;

// Every field 0 at program start.
struct ObjectSlot {
  std::int16_t kind = 0;
  double recordNo = 0;  // ground-object or mover record number; 0 = free
  double x = 0;         // top-left corner, playfield pixels
  double y = 0;
  std::int16_t lastLeg = 0;  // movers: index of the path's last leg
  std::int16_t leg = 0;      // movers: current leg
  std::int16_t counter = 0;  // movers: frames left in the leg; hold object: its state
  double stepX = 0;          // movers: displacement per frame against the ground
  double stepY = 0;
  std::int16_t delay = 0;  // frames still to wait before being drawn and moved
  // Set only by SpawnMover: a ground record of code 4 also has the movers' kind, but its
  // record number does not name a path, so motion goes by this flag and not by the kind.
  bool fromMoverTable = false;
};

using ObjectSlots = std::array<ObjectSlot, ObjectSlotCount>;

inline bool SlotInUse(const ObjectSlot& slot) { return slot.recordNo != 0; }
inline void FreeSlot(ObjectSlot& slot) { slot.recordNo = 0; }

// The lowest free slot, or OverflowSlot when all are in use.
int FindFreeSlot(const ObjectSlots& slots);

// Writes kind (from the kind map), recordNo, x, y and delay 0 and marks the slot as a ground
// object; every other field keeps its value. A code outside the kind map writes nothing.
void InitSlot(ObjectSlots& slots, const KindMap& kinds, int slot, int recordNo, int code, int x,
              int y);
