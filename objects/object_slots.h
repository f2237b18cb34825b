// The 31 slots of the ground objects active during playback, and the rule that picks a
// slot for a new object. A slot is in use exactly while its recordNo is not 0.
#pragma once

#include <cstdint>

inline constexpr int ObjectSlotCount = 31;
// Taken when every slot is in use: the new object replaces the one there.
inline constexpr int OverflowSlot = ObjectSlotCount - 1;

struct ObjectSlot {
  std::int16_t kind;
  double recordNo;  // ground-object or mover record number; 0 = free
  double x;         // top-left corner, playfield pixels
  double y;
  std::int16_t lastLeg;  // movers: index of the path's last leg
  std::int16_t leg;      // movers: current leg
  std::int16_t counter;  // movers: frames left in the leg; hold object: its state
  double stepX;          // movers: displacement per frame against the ground
  double stepY;
  std::int16_t delay;  // frames still to wait before being drawn and moved
  // Set only by SpawnMover: a ground record of code 4 also has the movers' kind, but its
  // record number does not name a path, so motion goes by this flag and not by the kind.
  bool fromMoverTable;
};

extern ObjectSlot ObjectSlots[ObjectSlotCount];

// Every field of every slot 0, as at program start.
void ResetObjectSlots();

inline bool SlotInUse(const ObjectSlot& slot) { return slot.recordNo != 0; }
inline void FreeSlot(ObjectSlot& slot) { slot.recordNo = 0; }

// The lowest free slot, or OverflowSlot when all are in use.
int FindFreeSlot();

// Writes kind (from the kind map), recordNo, x, y and delay 0 and marks the slot as a ground
// object; every other field keeps its value. A code outside the kind map writes nothing.
void InitSlot(int slot, int recordNo, int code, int x, int y);
