// The row trigger index: slot order, the dropped fifth trigger, rows outside the index.
#include "data/row_triggers.h"

#include <gtest/gtest.h>

namespace {

class RowTriggersTest : public ::testing::Test {
 protected:
  // Zeroed at the start, because 0 is what marks a slot as free.
  RowTriggers triggers{};
};

TEST_F(RowTriggersTest, FillsSlotsInRegistrationOrderAndDropsTheFifth) {
  RegisterRowTrigger(triggers, 9, 5);
  RegisterRowTrigger(triggers, 9, 6);
  RegisterRowTrigger(triggers, 9, 1 * GroundObjectTriggerScale);
  RegisterRowTrigger(triggers, 9, 2 * GroundObjectTriggerScale);
  RegisterRowTrigger(triggers, 9, 3 * GroundObjectTriggerScale);
  EXPECT_EQ(RowTrigger(triggers, 9, 0), 5);
  EXPECT_EQ(RowTrigger(triggers, 9, 1), 6);
  EXPECT_EQ(RowTrigger(triggers, 9, 2), 256);
  EXPECT_EQ(RowTrigger(triggers, 9, 3), 512);
  EXPECT_EQ(RowTrigger(triggers, 10, 0), 0);
  // The index is one flat array, row by row: row 9, slot 3 is element 9 * TriggerSlots + 3.
  EXPECT_EQ(triggers[9 * TriggerSlots + 3], 512);
}

TEST_F(RowTriggersTest, RowsOutsideTheIndexAreDropped) {
  // Both neighbours of the valid range 0 to TriggerRows - 1, and the two ends of a signed 16-bit
  // row.
  for (const int row : {-1, TriggerRows, -32768, 32767}) RegisterRowTrigger(triggers, row, 7);
  RegisterRowTrigger(triggers, 0, 1);
  RegisterRowTrigger(triggers, TriggerRows - 1, 2);
  int used = 0;
  for (const int32_t value : triggers) used += value != 0;
  EXPECT_EQ(used, 2);
  EXPECT_EQ(RowTrigger(triggers, 0, 0), 1);
  EXPECT_EQ(RowTrigger(triggers, TriggerRows - 1, 0), 2);
  EXPECT_EQ(RowTrigger(triggers, -1, 0), 0);
  // In the flat array this position would be slot 0 of row 1, so the slot number needs its own
  // bound.
  EXPECT_EQ(RowTrigger(triggers, 0, TriggerSlots), 0);
}

}  // namespace
