// Movers: the leg set-up rule, waiting, following legs on top of the scroll, repeating the
// last leg, the leg-count limits, and the bounds tested after each move.
#include <gtest/gtest.h>

#include <cmath>

#include "object_test_support.h"
#include "objects/mover_path.h"

namespace {

// Checks spawning, leg set-up and per-frame movement of movers by writing a record, spawning it
// into the slot table and reading the slot back after a number of MoveMover calls. Spawning copies
// the record's position and first leg into a slot; each later call uses up the delay first, then
// adds the leg's step plus one pixel of downward scroll. The tests share the fixture's slots and
// movers tables, so loops that spawn again clear slots first to get slot 0 back.
constexpr int Record = 7;

}  // namespace

class MoverTest : public ObjectTest {
 protected:
  // Slot 0 after spawning Record and waiting out its delay.
  void SpawnAndWait() {
    SpawnMover(Record);
    // These calls use up the delay without changing the position, so the next call makes the first
    // step of leg 0.
    Frames(MoverSpawnDelay);
  }
  void Frames(int n) {
    for (int f = 0; f < n; ++f) MoveMover(0);
  }
};

TEST_F(MoverTest, SpawnPlacesTheMoverAndLoadsItsFirstLeg) {
  // A stale value, so the 5 expected below can only come from loading the leg.
  slots[0].counter = 99;
  SetMoverRecord(Record, 3, 5, -4, 2, {{5, -3}, {0, 7}});
  SpawnMover(Record);
  const ObjectSlot& s = slots[0];
  EXPECT_EQ(s.kind, MoverKind);
  EXPECT_EQ(s.recordNo, Record);
  // 3 * 8 + 5 = 29 across, and -4 + 16 = 12 down.
  EXPECT_EQ(s.x, 29);
  EXPECT_EQ(s.y, 12);
  EXPECT_EQ(s.lastLeg, 1);
  EXPECT_EQ(s.leg, 0);
  EXPECT_EQ(s.delay, 16);
  EXPECT_EQ(s.counter, 5);
  EXPECT_TRUE(s.fromMoverTable);
}

TEST_F(MoverTest, SetUpLegAdvancesOnePixelPerFrameAlongTheLongerAxis) {
  struct Case {
    int dx, dy;
    int counter;
    double stepX, stepY;
  };
  // The longer axis gives the frame count and the divisor: (5, -3) takes 5 frames of (1, -0.6). A
  // zero leg still counts 1 frame, and for -32768 the counter stops at 32767 while the steps
  // divide by 32768.
  const Case cases[] = {
      {5, -3, 5, 1, -0.6},  {-4, 4, 4, -1, 1},  {0, 7, 7, 0, 1},    {0, -9, 9, 0, -1},
      {3, 7, 7, 3.0 / 7, 1}, {-8, 2, 8, -1, 0.25}, {0, 0, 1, 0, 0}, {-32768, 1, 32767, -1, 1.0 / 32768},
  };
  for (const Case& c : cases) {
    SetMoverRecord(Record, 0, 0, 0, 1, {{c.dx, c.dy}});
    SetUpLeg(3, Record, 0);
    const ObjectSlot& s = slots[3];
    EXPECT_EQ(s.counter, c.counter) << c.dx << "," << c.dy;
    EXPECT_DOUBLE_EQ(s.stepX, c.stepX) << c.dx << "," << c.dy;
    EXPECT_DOUBLE_EQ(s.stepY, c.stepY) << c.dx << "," << c.dy;
  }
}

TEST_F(MoverTest, SetUpLegOutsideItsTablesChangesNothing) {
  slots[0].counter = 42;
  SetMoverRecord(Record, 0, 0, 0, 1, {{5, 5}});
  // Valid records run from 1 to MoverPathRecords, while legs and slots count from 0, so their
  // sizes are already out of range.
  SetUpLeg(0, 0, 0);
  SetUpLeg(0, MoverPathRecords + 1, 0);
  SetUpLeg(0, Record, -1);
  SetUpLeg(0, Record, MoverLegs);
  SetUpLeg(-1, Record, 0);
  SetUpLeg(ObjectSlotCount, Record, 0);
  EXPECT_EQ(slots[0].counter, 42);
}

TEST_F(MoverTest, LegTakesItsFramesOnTopOfTheScroll) {
  SetMoverRecord(Record, 10, 0, 50, 2, {{5, -3}, {0, 7}});
  SpawnAndWait();
  Frames(5);
  EXPECT_DOUBLE_EQ(slots[0].x, 85);
  EXPECT_NEAR(slots[0].y, 66 + 2, 1e-9);  // -3 against the ground, 5 of scroll
  // The fifth frame ends leg 0 and loads leg 1 at once, with its full 7 frames still to go.
  EXPECT_EQ(slots[0].leg, 1);
  EXPECT_EQ(slots[0].counter, 7);
  Frames(1);
  EXPECT_NEAR(slots[0].y, 70, 1e-9);  // (0, 7): two pixels per frame on the screen
}

TEST_F(MoverTest, AfterTheLastLegUpwardsTheMoverStandsStillOnTheScreen) {
  SetMoverRecord(Record, 10, 0, 50, 2, {{0, 2}, {0, -3}});
  SpawnAndWait();
  Frames(2);
  // Leg 0 has ended at 66 + 2 * (1 + 1) = 70; from here each step of -1 cancels the scroll.
  const double y = slots[0].y;
  Frames(100);
  EXPECT_EQ(slots[0].leg, 1);
  EXPECT_EQ(slots[0].y, y);
  EXPECT_TRUE(SlotInUse(slots[0]));
}

TEST_F(MoverTest, LegCountsOfOneOrLessRepeatTheFirstLegAndAbove15CountAs15) {
  struct Case {
    std::int16_t legCount;
    int lastLeg;
  };
  // lastLeg is the count, capped at 15, less one, and stays at -32768 for the lowest count.
  const Case cases[] = {{1, 0}, {0, -1}, {-3, -4}, {-32768, -32768}, {15, 14}, {16, 14}, {32767, 14}};
  for (const Case& c : cases) {
    slots = {};
    // Every leg (1, 0) except the first; the first is (0, -1), which stands still on the screen.
    SetMoverRecord(Record, 10, 0, 50, c.legCount, {{0, -1}});
    for (int k = 1; k < MoverLegs; ++k) movers.legDx[Record][k] = 1;
    SpawnAndWait();
    EXPECT_EQ(slots[0].lastLeg, c.lastLeg) << c.legCount;
    Frames(40);
    // The later legs last one frame each, so 40 frames are enough to reach leg 14; a negative
    // lastLeg leaves the mover on leg 0.
    const int expectedLeg = std::max(0, std::min(c.lastLeg, 40));
    EXPECT_EQ(slots[0].leg, expectedLeg) << c.legCount;
    if (c.lastLeg <= 0) {
      EXPECT_EQ(slots[0].x, 80) << c.legCount;
      EXPECT_EQ(slots[0].y, 66) << c.legCount;
    }
  }
}

TEST_F(MoverTest, ZeroLegStandsOnTheGroundForOneFrame) {
  SetMoverRecord(Record, 10, 0, 50, 2, {{0, 0}, {4, 0}});
  SpawnAndWait();
  Frames(1);
  EXPECT_EQ(slots[0].x, 80);
  EXPECT_EQ(slots[0].y, 67);
  EXPECT_EQ(slots[0].leg, 1);
  Frames(1);
  EXPECT_EQ(slots[0].x, 81);
  // A zero last leg keeps riding with the map, never producing a NaN.
  SetMoverRecord(Record + 1, 10, 0, 50, 1, {{0, 0}});
  SpawnMover(Record + 1);
  for (int f = 0; f < 30; ++f) MoveMover(1);
  EXPECT_FALSE(std::isnan(slots[1].x));
  // Of the 30 frames 16 are spent waiting, leaving 14 of scroll.
  EXPECT_EQ(slots[1].y, 66 + 14);
}

TEST_F(MoverTest, BoundsIncludeTheirEdgesAndAreTestedAfterTheMove) {
  struct Case {
    double x, y;
    bool inUse;
  };
  const Case cases[] = {
      {-16, 100, true},  {224, 100, true},   {-16.5, 100, false}, {224.5, 100, false},
      {100, -16, true},  {100, 320, true},   {100, -16.5, false}, {100, 320.5, false},
      {-16, -16, true},  {224, 320, true},
  };
  for (const Case& c : cases) {
    slots = {};
    // A leg (0, -1) repeated: the move leaves the screen position unchanged.
    SetMoverRecord(Record, 0, 0, 0, 1, {{0, -1000}});
    SpawnMover(Record);
    // Without a delay the single call below both moves the mover and tests its bounds.
    slots[0].delay = 0;
    slots[0].x = c.x;
    slots[0].y = c.y;
    MoveMover(0);
    EXPECT_EQ(SlotInUse(slots[0]), c.inUse) << c.x << "," << c.y;
  }
}

TEST_F(MoverTest, WaitingMoverIsNotTestedAgainstTheBounds) {
  // Spawns at x = -80, y = 416, outside the bounds on both axes.
  SetMoverRecord(Record, -10, 0, 400, 1, {{1, 1}});
  SpawnMover(Record);
  Frames(MoverSpawnDelay);
  EXPECT_TRUE(SlotInUse(slots[0]));
  EXPECT_EQ(slots[0].delay, 0);
  Frames(1);
  EXPECT_FALSE(SlotInUse(slots[0]));
}

TEST_F(MoverTest, SpawnIntoAFullTableReplacesSlot30AndOutsideTheTableSpawnsNothing) {
  SetMoverRecord(Record, 1, 0, 0, 1, {{1, 1}});
  for (int m : {0, -1, MoverPathRecords + 1, 255}) SpawnMover(m);
  EXPECT_EQ(SlotsInUse(), 0);
  FillAllSlots();
  SpawnMover(Record);
  EXPECT_EQ(slots[30].kind, MoverKind);
  EXPECT_EQ(slots[30].recordNo, Record);
  // The neighbouring slot keeps the kind it was filled with, so only slot 30 was given up.
  EXPECT_EQ(slots[29].kind, 19);
}
