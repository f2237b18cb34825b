// Shared setup of the object tests: empty slots, a built kind map, empty record tables, and
// helpers that write records and fill slots the way the data and the spawns would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "data/ground_object_table.h"
#include "data/mover_path_table.h"
#include "objects/ground_object_motion.h"
#include "objects/ground_object_spawn.h"
#include "objects/kind_map.h"
#include "objects/mover_path.h"
#include "objects/object_slots.h"
#include "objects/update_objects.h"

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildKindMap(kinds); }

  // The operations on this test's own slots and tables.
  void SpawnGroundObject(int r) { ::SpawnGroundObject(slots, kinds, ground, r); }
  void SpawnMover(int m) { ::SpawnMover(slots, movers, m); }
  void SetUpLeg(int s, int m, int k) { ::SetUpLeg(slots, movers, s, m, k); }
  void MoveMover(int i) { ::MoveMover(slots, movers, i); }
  void MoveGroundObject(int i) { ::MoveGroundObject(slots, i); }
  int FindFreeSlot() const { return ::FindFreeSlot(slots); }
  void InitSlot(int slot, int recordNo, int code, int x, int y) {
    ::InitSlot(slots, kinds, slot, recordNo, code, x, y);
  }
  void UpdateObjects(Surface& frameBuffer, const SpriteTables& sprites) {
    ::UpdateObjects(slots, movers, frameBuffer, sprites);
  }

  void SetGroundRecord(int r, std::int16_t code, std::int16_t xTile, std::int16_t xFine,
                       std::int16_t yStart) {
    ground.kindCode[r] = code;
    ground.xTile[r] = xTile;
    ground.xFine[r] = xFine;
    ground.yStart[r] = yStart;
  }

  void SetMoverRecord(int m, std::int16_t xTile, std::int16_t xFine, std::int16_t yStart,
                      std::int16_t legCount, std::initializer_list<std::pair<int, int>> legs) {
    movers.xTile[m] = xTile;
    movers.xFine[m] = xFine;
    movers.yStart[m] = yStart;
    movers.legCount[m] = legCount;
    int k = 0;
    for (auto [dx, dy] : legs) {
      movers.legDx[m][k] = static_cast<std::int16_t>(dx);
      movers.legDy[m][k] = static_cast<std::int16_t>(dy);
      ++k;
    }
  }

  // Marks every slot in use with a recognisable record number and field values.
  void FillAllSlots() {
    for (int i = 0; i < ObjectSlotCount; ++i) {
      ObjectSlot& s = slots[i];
      s.kind = 19;
      s.recordNo = 500 + i;
      s.x = 1000 + i;
      s.y = 2000 + i;
      s.lastLeg = 7;
      s.leg = 6;
      s.counter = 55;
      s.stepX = 0.25;
      s.stepY = -0.75;
      s.delay = 9;
    }
  }

  int SlotsInUse() {
    int n = 0;
    for (const ObjectSlot& s : slots) n += SlotInUse(s) ? 1 : 0;
    return n;
  }

  ObjectSlots slots{};
  KindMap kinds{};
  GroundObjectTable ground;
  MoverPathTable movers;
};
