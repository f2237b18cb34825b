// The row trigger index: slot order, the dropped fifth trigger, rows outside the index.
#include "data/row_triggers.h"

#include <gtest/gtest.h>

namespace {

class RowTriggersTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRowTriggers(); }
  void TearDown() override { ResetRowTriggers(); }
};

TEST_F(RowTriggersTest, FillsSlotsInRegistrationOrderAndDropsTheFifth) {
  RegisterRowTrigger(9, 5);
  RegisterRowTrigger(9, 6);
  RegisterRowTrigger(9, 1 * GroundObjectTriggerScale);
  RegisterRowTrigger(9, 2 * GroundObjectTriggerScale);
  RegisterRowTrigger(9, 3 * GroundObjectTriggerScale);
  EXPECT_EQ(RowTrigger(9, 0), 5);
  EXPECT_EQ(RowTrigger(9, 1), 6);
  EXPECT_EQ(RowTrigger(9, 2), 256);
  EXPECT_EQ(RowTrigger(9, 3), 512);
  EXPECT_EQ(RowTrigger(10, 0), 0);
  EXPECT_EQ(RowTriggers[9 * TriggerSlots + 3], 512);
}

TEST_F(RowTriggersTest, RowsOutsideTheIndexAreDropped) {
  for (const int row : {-1, TriggerRows, -32768, 32767}) RegisterRowTrigger(row, 7);
  RegisterRowTrigger(0, 1);
  RegisterRowTrigger(TriggerRows - 1, 2);
  int used = 0;
  for (const int32_t value : RowTriggers) used += value != 0;
  EXPECT_EQ(used, 2);
  EXPECT_EQ(RowTrigger(0, 0), 1);
  EXPECT_EQ(RowTrigger(TriggerRows - 1, 0), 2);
  EXPECT_EQ(RowTrigger(-1, 0), 0);
  EXPECT_EQ(RowTrigger(0, TriggerSlots), 0);
}

}  // namespace
