// Slot picking, the kind map, and ground-object spawns: clusters, the hold object and its
// release, a full table, and records the kind map or the table do not cover.
#include <gtest/gtest.h>

#include <vector>

#include "object_test_support.h"
#include "objects/ground_object_spawn.h"
#include "objects/kind_map.h"
#include "objects/object_slots.h"

// These tests check how a record's code becomes a kind and how a spawn then picks and fills a
// slot. Records are written into the fixture's tables, spawned, and the slots read back, so the
// order of spawns decides which slot numbers the expectations name. A slot is taken or free by its
// record number alone, and a full table sends new objects to slot 30, where each replaces the one
// before. Stale field values left by FillAllSlots show which fields a spawn writes.
TEST(KindMapTest, BuildsCodePlusTenExceptTheFourSpecialCodes) {
  KindMap kinds{};
  EXPECT_EQ(kinds[7], 0);  // empty until built
  BuildKindMap(kinds);
  const std::int16_t expected[KindCodes] = {10, 11, 12, 13, 14, 15, 16, 17,
                                            18, 19, 21, 22, 30, 31, 24, 25};
  for (int code = 0; code < KindCodes; ++code) EXPECT_EQ(kinds[code], expected[code]) << code;
}

TEST_F(ObjectTest, FindFreeSlotTakesTheLowestFreeSlotAndSlot30WhenFull) {
  struct Case {
    std::vector<int> used;
    int expected;
  };
  const Case cases[] = {
      {{}, 0},
      {{0, 1, 2, 4, 5, 6, 7, 8, 9}, 3},
      {{0}, 1},
      {{1, 2, 3}, 0},
  };
  for (const Case& c : cases) {
    slots = {};
    // The record number alone marks a slot as used; the other fields stay zero.
    for (int i : c.used) slots[i].recordNo = 1;
    EXPECT_EQ(FindFreeSlot(), c.expected);
  }
  FillAllSlots();
  EXPECT_EQ(FindFreeSlot(), 30);
  // With slot 30 as the one free slot the answer is again 30, so a caller cannot tell this case
  // from a full table.
  slots[30].recordNo = 0;
  EXPECT_EQ(FindFreeSlot(), 30);
}

TEST_F(ObjectTest, SpawnIntoAFullTableReplacesSlot30AndKeepsTheFieldsItDoesNotWrite) {
  FillAllSlots();
  // A tile is 8 pixels wide: 3 * 8 + 2 = 26.
  SetGroundRecord(4, 5, 3, 2, -20);  // code 5 -> kind 15 at x 26
  SpawnGroundObject(4);

  const ObjectSlot& s = slots[30];
  EXPECT_EQ(s.kind, 15);
  EXPECT_EQ(s.recordNo, 4);
  EXPECT_EQ(s.x, 26);
  EXPECT_EQ(s.y, -20);
  EXPECT_EQ(s.delay, 0);
  EXPECT_EQ(s.counter, 0);
  // From here on the values are those of FillAllSlots: a ground-object spawn leaves the leg and
  // step fields as they were.
  EXPECT_EQ(s.lastLeg, 7);
  EXPECT_EQ(s.leg, 6);
  EXPECT_EQ(s.stepX, 0.25);
  EXPECT_EQ(s.stepY, -0.75);
  EXPECT_EQ(slots[29].recordNo, 529);  // nothing else touched
}

TEST_F(ObjectTest, ClusterSpawnsFourCompanionsInOrderAroundIt) {
  SetGroundRecord(9, 7, 10, 4, 6);  // px 84, y0 6
  SpawnGroundObject(9);

  struct Expect {
    int kind;
    double x, y;
  };
  // The centre comes first, then companions 13 pixels away at greater y, smaller y, greater x and
  // smaller x: 6 + 13 = 19, 6 - 13 = -7, 84 + 13 = 97, 84 - 13 = 71.
  const Expect expected[] = {{17, 84, 6}, {12, 84, 19}, {12, 84, -7}, {12, 97, 6}, {12, 71, 6}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(slots[i].kind, expected[i].kind) << i;
    EXPECT_EQ(slots[i].recordNo, 9) << i;
    EXPECT_EQ(slots[i].x, expected[i].x) << i;
    EXPECT_EQ(slots[i].y, expected[i].y) << i;
  }
  EXPECT_EQ(SlotsInUse(), 5);
}

TEST_F(ObjectTest, ClusterIntoAFullTableLeavesOnlyTheLastCompanionInSlot30) {
  FillAllSlots();
  SetGroundRecord(9, 7, 10, 4, 6);
  SpawnGroundObject(9);
  // All five spawns land in slot 30, so the one written last, at x 84 - 13 = 71, is what remains.
  EXPECT_EQ(slots[30].kind, 12);
  EXPECT_EQ(slots[30].x, 71);
  EXPECT_EQ(slots[30].y, 6);
  EXPECT_EQ(slots[29].recordNo, 529);
}

TEST_F(ObjectTest, ClusterWithTwoFreeSlotsSendsTheLastThreeCompanionsToSlot30) {
  FillAllSlots();
  slots[5].recordNo = 0;
  slots[20].recordNo = 0;
  SetGroundRecord(9, 7, 10, 4, 6);
  SpawnGroundObject(9);
  // The centre takes the lowest free slot and the first companion the next one; the other three
  // overwrite each other in slot 30.
  EXPECT_EQ(slots[5].kind, 17);
  EXPECT_EQ(slots[20].kind, 12);
  EXPECT_EQ(slots[20].y, 19);
  EXPECT_EQ(slots[30].kind, 12);
  EXPECT_EQ(slots[30].x, 71);
  // The companions are not given a counter: slot 20 keeps the value left there.
  EXPECT_EQ(slots[20].counter, 55);
}

TEST_F(ObjectTest, HoldObjectSpawnsDescending) {
  SetGroundRecord(2, 12, 5, 0, 80);
  SpawnGroundObject(2);
  EXPECT_EQ(slots[0].kind, HoldKind);
  EXPECT_EQ(slots[0].counter, 1);
}

TEST_F(ObjectTest, ReleaseTakesNoSlotAndReleasesTheFirstHoldObject) {
  SetGroundRecord(1, ReleaseCode, 3, 3, 3);
  SpawnGroundObject(1);  // no hold object: nothing happens
  EXPECT_EQ(SlotsInUse(), 0);
  EXPECT_EQ(slots[0].counter, 0);

  SetGroundRecord(2, 12, 5, 0, 80);
  SetGroundRecord(3, 0, 1, 0, 0);
  SpawnGroundObject(3);  // slot 0, a riding object
  SpawnGroundObject(2);  // slot 1
  SpawnGroundObject(2);  // slot 2
  SpawnGroundObject(1);
  EXPECT_EQ(SlotsInUse(), 3);
  // The riding object in slot 0 is passed over because of its kind, and the second hold object
  // keeps its descending counter of 1.
  EXPECT_EQ(slots[0].counter, 0);
  EXPECT_EQ(slots[1].counter, -1);
  EXPECT_EQ(slots[2].counter, 1);
}

TEST_F(ObjectTest, ReleaseLooksAtTheKindOnlySoAFreedHoldSlotAbsorbsIt) {
  SetGroundRecord(1, ReleaseCode, 0, 0, 0);
  SetGroundRecord(2, 12, 5, 0, 80);
  SpawnGroundObject(2);
  SpawnGroundObject(2);
  // Freeing clears the use mark but leaves the kind in place, and the kind is what the release
  // searches for.
  FreeSlot(slots[0]);
  SpawnGroundObject(1);
  EXPECT_EQ(slots[0].counter, -1);
  EXPECT_EQ(slots[1].counter, 1);
}

TEST_F(ObjectTest, RecordsOutsideTheTableOrTheKindMapSpawnNothing) {
  // Codes 16 and -1 lie just outside the map's range of 0 to 15.
  SetGroundRecord(1, 16, 1, 1, 1);
  SetGroundRecord(2, -1, 1, 1, 1);
  for (int r : {0, -5, 388, 100000, 1, 2}) SpawnGroundObject(r);
  EXPECT_EQ(SlotsInUse(), 0);
  // Record numbers start at 1 and include GroundObjectRecords itself, while 0 is refused.
  SpawnGroundObject(GroundObjectRecords);  // the last record is a record: code 0, kind 10
  EXPECT_EQ(slots[0].kind, 10);
}

TEST_F(ObjectTest, Code4RecordGetsTheMoverKindButIsAGroundObject) {
  SetGroundRecord(200, 4, 2, 0, 10);
  SpawnGroundObject(200);
  EXPECT_EQ(slots[0].kind, MoverKind);
  // The kind alone does not tell a path-following mover from a ground object; this flag does.
  EXPECT_FALSE(slots[0].fromMoverTable);
  EXPECT_EQ(slots[0].delay, 0);
}
