// Riding objects and the hold object: descent to the hold line, holding, the release's
// wait and rise, and the frame in which each is freed.
#include <gtest/gtest.h>

#include "object_test_support.h"
#include "objects/ground_object_motion.h"
#include "objects/ground_object_spawn.h"

namespace {

constexpr int ReleaseRecord = 1;
constexpr int HoldRecord = 2;

}  // namespace

class GroundMotionTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    SetGroundRecord(ReleaseRecord, ReleaseCode, 0, 0, 0);
  }

  // A hold object in slot 0 spawned at y0, moved `frames` times.
  void SpawnHold(int y0, int frames = 0) {
    SetGroundRecord(HoldRecord, 12, 4, 0, static_cast<std::int16_t>(y0));
    SpawnGroundObject(HoldRecord);
    Frames(frames);
  }

  void Frames(int n) {
    for (int f = 0; f < n; ++f) MoveGroundObject(0);
  }
};

TEST_F(GroundMotionTest, RidingObjectMovesWithTheMapAndIsFreedPast320) {
  SetGroundRecord(3, 0, 1, 0, 0);
  SpawnGroundObject(3);
  slots[0].counter = 1;  // ignored by riding kinds
  Frames(320);
  EXPECT_EQ(slots[0].y, 320);
  EXPECT_TRUE(SlotInUse(slots[0]));
  Frames(1);
  EXPECT_EQ(slots[0].y, 321);
  EXPECT_FALSE(SlotInUse(slots[0]));
  EXPECT_EQ(slots[0].kind, 10);  // freeing clears the record number only
}

TEST_F(GroundMotionTest, HoldObjectDescendsToTheHoldLine) {
  struct Case {
    int y0;
    std::vector<double> ys;  // y after each of the first frames
    int holdFrame;           // frame in which counter becomes 0
  };
  const Case cases[] = {
      {80, {82, 84, 86, 88, 90, 90, 90}, 5},
      {89, {91, 91, 91}, 1},
      {-10, {-8, -6}, 50},
  };
  for (const Case& c : cases) {
    slots = {};
    SpawnHold(c.y0);
    for (std::size_t f = 1; f <= c.ys.size(); ++f) {
      Frames(1);
      EXPECT_EQ(slots[0].y, c.ys[f - 1]) << "from " << c.y0 << " frame " << f;
      EXPECT_EQ(slots[0].counter, static_cast<int>(f) >= c.holdFrame ? 0 : 1)
          << "from " << c.y0 << " frame " << f;
    }
  }
  slots = {};
  SpawnHold(80, 1000);
  EXPECT_EQ(slots[0].y, 90);
  EXPECT_TRUE(SlotInUse(slots[0]));
}

TEST_F(GroundMotionTest, ReleasedObjectStands31FramesThenRisesUntilPastMinus96) {
  SpawnHold(80, 10);
  SpawnGroundObject(ReleaseRecord);
  Frames(31);
  EXPECT_EQ(slots[0].y, 90);
  Frames(1);
  EXPECT_EQ(slots[0].y, 89);
  Frames(89 + 96);  // up to -96: still in use
  EXPECT_EQ(slots[0].y, -96);
  EXPECT_TRUE(SlotInUse(slots[0]));
  Frames(1);
  EXPECT_EQ(slots[0].y, -97);
  EXPECT_FALSE(SlotInUse(slots[0]));
}

TEST_F(GroundMotionTest, SecondReleaseWhileRisingStopsItFor31FramesAgain) {
  SpawnHold(80, 10);
  SpawnGroundObject(ReleaseRecord);
  Frames(40);  // risen 9 pixels
  EXPECT_EQ(slots[0].y, 81);
  SpawnGroundObject(ReleaseRecord);
  Frames(31);
  EXPECT_EQ(slots[0].y, 81);
  Frames(1);
  EXPECT_EQ(slots[0].y, 80);
}

TEST_F(GroundMotionTest, ReleaseDuringTheDescentEndsItAtOnce) {
  SpawnHold(0, 3);
  SpawnGroundObject(ReleaseRecord);
  Frames(31);
  EXPECT_EQ(slots[0].y, 6);
  Frames(1);
  EXPECT_EQ(slots[0].y, 5);
}
