// The start-up forms of the readers find their files by fixed name in the working directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/ground_object_table.h"
#include "data/map_grid.h"
#include "data/mover_path_table.h"
#include "data/row_triggers.h"
#include "data_test_files.h"

namespace {

TEST(WorkingDirectory, StartUpReadersUseTheFixedFileNames) {
  ScratchFolder folder;
  folder.Write(MapGridFileName, "&H1234,5\r\n");
  folder.Write(MoverPathFileName, CsvLine(MoverPathFields, "t") + CsvLine(MoverPathFields, "3"));
  folder.Write(GroundObjectFileName, CsvLine(GroundObjectFields, "t") + CsvLine(GroundObjectFields, "3"));
  // These readers fill program-wide tables, so they are emptied before the load and again at the
  // end, to keep other tests in this process unaffected.
  ResetMapGrid();
  ResetMoverPathTable();
  ResetGroundObjectTable();
  ResetRowTriggers();

  // The working directory belongs to the whole process. It is put back before the checks, so a
  // failing ASSERT cannot leave it changed.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  RecordingTextOutput progress;
  LoadMapGrid();
  LoadMoverPathTable(progress);
  LoadGroundObjectTable(progress);
  std::filesystem::current_path(previous);

  // &H1234 is 4660.
  EXPECT_EQ(MapGridCell(0, 0), 4660);
  EXPECT_EQ(MoverPathTable.legDy[1][MoverLegs - 1], 3);
  EXPECT_EQ(GroundObjectTable.yStart[1], 3);
  // Both records name row 3; the mover was loaded first and has slot 0.
  EXPECT_EQ(RowTrigger(3, 0), 1);
  EXPECT_EQ(RowTrigger(3, 1), 256);
  ASSERT_EQ(progress.prints.size(), 2u);

  ResetMapGrid();
  ResetMoverPathTable();
  ResetGroundObjectTable();
  ResetRowTriggers();
}

}  // namespace
