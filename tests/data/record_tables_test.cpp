// The ground object and mover path readers: field counting, header shifts, progress,
// registration and the files that are short, missing or too long.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ground_object_table.h"
#include "data/mover_path_table.h"
#include "data/row_triggers.h"
#include "data_test_files.h"

namespace {

// A comma goes in once the line already holds text, so the first field must not be empty: {"",
// "a"} would give "a" instead of ",a".
std::string Line(const std::vector<std::string>& fields) {
  std::string line;
  for (const auto& field : fields) line += (line.empty() ? "" : ",") + field;
  return line + "\r\n";
}

// Eight titles, the first with a comma inside quotes. A reader that split on that comma would
// count nine fields and shift every value by one, so the unshifted tests also prove that quotes
// are honoured.
std::string GroundHeader() { return "\"kind, code\",name,note,x,row,fine,y,memo\r\n"; }

// Values sit in fields 0, 3, 4, 5 and 6. Fields 1, 2 and 7 are filler text; the quoted comma in
// field 1 must not count as a separator, and "-" reads as 0 when a shift moves it into a numeric
// column.
std::string GroundRecord(int kind, int xTile, int row, int xFine, int yStart) {
  return Line({std::to_string(kind), "\"tank, big\"", "-", std::to_string(xTile), std::to_string(row),
               std::to_string(xFine), std::to_string(yStart), "end"});
}

// The count can be overridden so that a test can build a header that is too short or too long.
std::string MoverHeader(int fields = MoverPathFields) { return CsvLine(fields, "title"); }

// Leg k moves by (k + 1, -(k + 1)) so that a shift by one field shows.
std::string MoverRecord(int xTile, int row, int xFine, int yStart, int legCount) {
  // Five leading values, then dx and dy alternate leg by leg: 1, -1, 2, -2 and so on.
  std::vector<std::string> fields = {std::to_string(xTile), std::to_string(row), std::to_string(xFine),
                                     std::to_string(yStart), std::to_string(legCount)};
  for (int leg = 0; leg < MoverLegs; ++leg) {
    fields.push_back(std::to_string(leg + 1));
    fields.push_back(std::to_string(-(leg + 1)));
  }
  return Line(fields);
}

// The readers get these members as their targets, not the program-wide tables. GoogleTest builds a
// new fixture object for each test, so nothing carries over between tests; loops inside one test
// call ResetAll instead.
class RecordTablesTest : public ::testing::Test {
 protected:
  // Triggers add up over loads, because a second load on the same row takes the next slot.
  // Clearing the tables also stops a value from the previous case passing for a fresh one. The
  // recorded progress is kept.
  void ResetAll() {
    ground = {};
    movers = {};
    triggers = {};
  }
  void LoadGround(const std::string& bytes) {
    LoadGroundObjectTable(ground, triggers, folder.Write(GroundObjectFileName, bytes), progress);
  }
  void LoadMovers(const std::string& bytes) {
    LoadMoverPathTable(movers, triggers, folder.Write(MoverPathFileName, bytes), progress);
  }
  // A mover is indexed as its record number and a ground object as its number times 256; 0 marks
  // an empty slot.
  int32_t Trigger(int row, int slot) const { return RowTrigger(triggers, row, slot); }

  ScratchFolder folder;
  RecordingTextOutput progress;
  GroundObjectTable ground;
  MoverPathTable movers;
  RowTriggers triggers{};
};

TEST_F(RecordTablesTest, GroundObjectsFillTheTableAndPrintEachRecord) {
  std::string bytes = GroundHeader();
  // Rows run from 10 to 3870 in steps of ten, so all are inside the index and no two records share
  // one. That puts each trigger in slot 0.
  for (int g = 1; g <= GroundObjectRecords; ++g) bytes += GroundRecord(g % 16, g % 28, g * 10, -(g % 8), g);
  bytes += GroundRecord(1, 1, 5, 1, 1);  // a 388th record is never read
  LoadGround(bytes);

  // Record 200, for example, has kind 200 % 16 = 8, tile 200 % 28 = 4, row 2000 and trigger 200 *
  // 256 = 51200, which would not fit a signed 16-bit slot.
  for (const int g : {1, 200, GroundObjectRecords}) {
    SCOPED_TRACE(g);
    EXPECT_EQ(ground.kindCode[g], g % 16);
    EXPECT_EQ(ground.xTile[g], g % 28);
    EXPECT_EQ(ground.triggerRow[g], g * 10);
    EXPECT_EQ(ground.xFine[g], -(g % 8));
    EXPECT_EQ(ground.yStart[g], g);
    EXPECT_EQ(Trigger(g * 10, 0), g * 256);
  }
  // Records are numbered from 1, so entry 0 must stay untouched.
  EXPECT_EQ(ground.kindCode[0], 0);
  // Row 5 is used by the surplus record alone, as the others are multiples of ten.
  EXPECT_EQ(Trigger(5, 0), 0);

  ASSERT_EQ(progress.prints.size(), static_cast<size_t>(GroundObjectRecords));
  EXPECT_EQ(progress.prints.front().text, "1\r\n");
  const auto& last = progress.prints.back();
  EXPECT_EQ(last.text, "387\r\n");
  EXPECT_EQ(last.column, 0);
  EXPECT_EQ(last.line, 0);
}

// The bytes of a whole file and the values expected in record 1 after loading it.
struct ShiftCase {
  const char* name;
  std::string bytes;
  int kindCode, xTile, triggerRow, xFine, yStart;
};

TEST_F(RecordTablesTest, GroundObjectsCountFieldsNotLines) {
  // As a stream this is 7, "tank, big", -, 3, 40, 5, 6, end. After a header of 7 fields, record 1
  // starts at "tank, big": kind 0 from text, then 40, 5, 6 and 0 from "end". After 9 fields it
  // starts at the last title, so "-" lands in the tile column and row, fine and y become 3, 40 and
  // 5.
  const std::string record = GroundRecord(7, 3, 40, 5, 6);
  const ShiftCase cases[] = {
      {"one line", GroundHeader() + record, 7, 3, 40, 5, 6},
      {"fraction truncated", GroundHeader() + Line({"7.9", "a", "b", "3", "40", "-2", "6.5", "c"}), 7, 3, 40, -2, 6},
      {"split over two lines", GroundHeader() + "7,a,b,3\r\n40,5,6,c\r\n", 7, 3, 40, 5, 6},
      // Short by one: the record's first field ends the header.
      {"header of 7 fields", CsvLine(7, "t") + record, 0, 40, 5, 6, 0},
      // Long by one: the last title becomes the record's first field.
      {"header of 9 fields", CsvLine(9, "t") + record, 0, 0, 3, 40, 5},
      {"comma at the end of the header", CsvLine(8, "t").insert(15, ",") + record, 0, 0, 3, 40, 5},
      {"hex and octal", GroundHeader() + Line({"&HC", "a", "b", "&O10", "&H20", "-1", "&HFFFF", "c"}), 12, 8, 32, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAll();
    LoadGround(c.bytes);
    EXPECT_EQ(ground.kindCode[1], c.kindCode);
    EXPECT_EQ(ground.xTile[1], c.xTile);
    EXPECT_EQ(ground.triggerRow[1], c.triggerRow);
    EXPECT_EQ(ground.xFine[1], c.xFine);
    EXPECT_EQ(ground.yStart[1], c.yStart);
  }
}

TEST_F(RecordTablesTest, CommaAtTheEndOfARecordShiftsTheNextRecord) {
  std::string first = GroundRecord(1, 2, 30, 4, 5);
  // The comma goes in front of the closing "\r\n" and so adds an empty ninth field to the record.
  first.insert(first.size() - 2, ",");
  LoadGround(GroundHeader() + first + GroundRecord(7, 3, 40, 5, 6));
  EXPECT_EQ(ground.triggerRow[1], 30);
  // Record 2 starts at the empty field, so each of its fields is the one before it.
  EXPECT_EQ(ground.kindCode[2], 0);
  EXPECT_EQ(ground.xTile[2], 0);  // the text "-"
  EXPECT_EQ(ground.triggerRow[2], 3);
  EXPECT_EQ(ground.xFine[2], 40);
  EXPECT_EQ(ground.yStart[2], 5);
}

TEST_F(RecordTablesTest, ShortFileReadsMissingFieldsAsZeroAndStopsAtTheLastRecord) {
  // The last record breaks off after its fifth field, without a line end.
  LoadGround(GroundHeader() + GroundRecord(3, 4, 50, 6, 7) + "9,a,b,2,60");
  EXPECT_EQ(ground.kindCode[2], 9);
  EXPECT_EQ(ground.triggerRow[2], 60);
  EXPECT_EQ(ground.xFine[2], 0);  // not 60 again
  EXPECT_EQ(ground.yStart[2], 0);
  // A record cut short still counts: it is registered with the row it has and gets its progress
  // line.
  EXPECT_EQ(Trigger(60, 0), 2 * 256);
  // Records absent from the file are not registered: row 0 stays empty.
  EXPECT_EQ(Trigger(0, 0), 0);
  ASSERT_EQ(progress.prints.size(), 2u);
  EXPECT_EQ(progress.prints.back().text, "2\r\n");
}

TEST_F(RecordTablesTest, TriggerRowOutsideTheIndexIsStoredButNotRegistered) {
  LoadGround(GroundHeader() + GroundRecord(1, 1, -1, 0, 0) + GroundRecord(1, 1, 4096, 0, 0) +
             GroundRecord(1, 1, 40000, 0, 0) + GroundRecord(1, 1, 4095, 0, 0));
  EXPECT_EQ(ground.triggerRow[1], -1);
  EXPECT_EQ(ground.triggerRow[2], 4096);
  // Fields are kept as signed 16-bit values, so 40000 wraps to -25536 and falls below the index.
  EXPECT_EQ(ground.triggerRow[3], 40000 - 65536);
  int used = 0;
  // Counting used slots over the whole index shows that the three outside rows did not land on
  // some other row.
  for (const int32_t value : triggers) used += value != 0;
  EXPECT_EQ(used, 1);
  EXPECT_EQ(Trigger(4095, 0), 4 * 256);
}

TEST_F(RecordTablesTest, MissingFilesLeaveTheTablesEmptyAndSaySoOnce) {
  ::testing::internal::CaptureStderr();
  LoadGroundObjectTable(ground, triggers, folder.Path() / GroundObjectFileName, progress);
  LoadMoverPathTable(movers, triggers, folder.Path() / MoverPathFileName, progress);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(progress.prints.empty());
  EXPECT_EQ(Trigger(0, 0), 0);
  // These two checks must come first: if a name were absent, find and rfind would both return npos
  // and the comparisons below would pass.
  ASSERT_NE(said.find(GroundObjectFileName), std::string::npos);
  ASSERT_NE(said.find(MoverPathFileName), std::string::npos);
  // The first and the last occurrence are at the same position, so the name was printed once.
  EXPECT_EQ(said.find(GroundObjectFileName), said.rfind(GroundObjectFileName));
  EXPECT_EQ(said.find(MoverPathFileName), said.rfind(MoverPathFileName));
}

TEST_F(RecordTablesTest, MoversFillTheTableAndPrintEachRecord) {
  std::string bytes = MoverHeader();
  bytes += MoverRecord(10, 100, 4, -8, 3);
  // Record 5 also has row 100, but record 1 registered first and keeps slot 0 there.
  for (int m = 2; m <= MoverPathRecords; ++m) bytes += MoverRecord(m % 28, m * 20, 0, m, m % 16);
  bytes += MoverRecord(1, 7, 1, 1, 1);  // a 109th record is never read
  LoadMovers(bytes);

  EXPECT_EQ(movers.xTile[1], 10);
  EXPECT_EQ(movers.triggerRow[1], 100);
  EXPECT_EQ(movers.xFine[1], 4);
  EXPECT_EQ(movers.yStart[1], -8);
  EXPECT_EQ(movers.legCount[1], 3);
  for (const int m : {1, MoverPathRecords}) {
    // Differing values for each leg and opposite signs for dx and dy expose a swapped pair as well
    // as a shift.
    for (int leg = 0; leg < MoverLegs; ++leg) {
      EXPECT_EQ(movers.legDx[m][leg], leg + 1) << m << " leg " << leg;
      EXPECT_EQ(movers.legDy[m][leg], -(leg + 1)) << m << " leg " << leg;
    }
  }
  EXPECT_EQ(movers.triggerRow[MoverPathRecords], MoverPathRecords * 20);
  EXPECT_EQ(movers.legCount[MoverPathRecords], MoverPathRecords % 16);
  EXPECT_EQ(Trigger(100, 0), 1);
  EXPECT_EQ(Trigger(MoverPathRecords * 20, 0), MoverPathRecords);
  EXPECT_EQ(Trigger(7, 0), 0);
  ASSERT_EQ(progress.prints.size(), static_cast<size_t>(MoverPathRecords));
  EXPECT_EQ(progress.prints.back().text, "108\r\n");
  EXPECT_EQ(progress.prints.back().line, 0);
}

TEST_F(RecordTablesTest, MoverHeaderOfWrongLengthShiftsEveryField) {
  struct Case {
    int headerFields;
    int xTile, triggerRow, legDx0;
  };
  // With 34 titles the record's first field ends the header; with 36 the last title
  // becomes its first field.
  for (const Case c : {Case{35, 10, 100, 1}, Case{34, 100, 4, -1}, Case{36, 0, 10, 3}}) {
    SCOPED_TRACE(c.headerFields);
    ResetAll();
    LoadMovers(MoverHeader(c.headerFields) + MoverRecord(10, 100, 4, -8, 3));
    EXPECT_EQ(movers.xTile[1], c.xTile);
    EXPECT_EQ(movers.triggerRow[1], c.triggerRow);
    EXPECT_EQ(movers.legDx[1][0], c.legDx0);
  }
}

TEST_F(RecordTablesTest, MoversRegisterBeforeGroundObjectsOnASharedRow) {
  // Slots are handed out in load order, so loading the movers first gives them slots 0 and 1.
  LoadMovers(MoverHeader() + MoverRecord(1, 12, 0, 0, 1) + MoverRecord(1, 12, 0, 0, 1));
  LoadGround(GroundHeader() + GroundRecord(1, 1, 12, 0, 0) + GroundRecord(1, 1, 12, 0, 0) +
             GroundRecord(1, 1, 12, 0, 0));
  EXPECT_EQ(Trigger(12, 0), 1);
  EXPECT_EQ(Trigger(12, 1), 2);
  EXPECT_EQ(Trigger(12, 2), 256);
  EXPECT_EQ(Trigger(12, 3), 512);  // ground object 3 is the one dropped
}

}  // namespace
