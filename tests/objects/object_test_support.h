// Shared setup of the object tests: empty slots, a built kind map, empty record tables, and
// helpers that write records and fill slots the way the data and the spawns would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "data/ground_object_table.h"
#include "data/mover_path_table.h"
#include "objects/kind_map.h"
#include "objects/object_slots.h"

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetObjectSlots();
    ResetKindMap();
    BuildKindMap();
    ResetGroundObjectTable();
    ResetMoverPathTable();
  }

  static void SetGroundRecord(int r, std::int16_t code, std::int16_t xTile, std::int16_t xFine,
                              std::int16_t yStart) {
    GroundObjectTable.kindCode[r] = code;
    GroundObjectTable.xTile[r] = xTile;
    GroundObjectTable.xFine[r] = xFine;
    GroundObjectTable.yStart[r] = yStart;
  }

  static void SetMoverRecord(int m, std::int16_t xTile, std::int16_t xFine, std::int16_t yStart,
                             std::int16_t legCount,
                             std::initializer_list<std::pair<int, int>> legs) {
    MoverPathTable.xTile[m] = xTile;
    MoverPathTable.xFine[m] = xFine;
    MoverPathTable.yStart[m] = yStart;
    MoverPathTable.legCount[m] = legCount;
    int k = 0;
    for (auto [dx, dy] : legs) {
      MoverPathTable.legDx[m][k] = static_cast<std::int16_t>(dx);
      MoverPathTable.legDy[m][k] = static_cast<std::int16_t>(dy);
      ++k;
    }
  }

  // Marks every slot in use with a recognisable record number and field values.
  static void FillAllSlots() {
    for (int i = 0; i < ObjectSlotCount; ++i) {
      ObjectSlot& s = ObjectSlots[i];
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

  static int SlotsInUse() {
    int n = 0;
    for (const ObjectSlot& s : ObjectSlots) n += SlotInUse(s) ? 1 : 0;
    return n;
  }
};
