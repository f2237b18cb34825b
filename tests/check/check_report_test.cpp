// The text line of a finding, the shown form of values, the summary and the exit status.
#include "core/check_report.h"

#include <gtest/gtest.h>

namespace {

// Zero for line or record, an empty field or effect, and nullopt for the value each leave that
// part out of the text line. The strings are taken by value so that they can be moved into the
// finding.
Finding Make(FindingLevel level, std::string file, int line, int record, std::string field,
             std::optional<std::string> value, std::string problem, std::string effect) {
  return Finding{level, std::move(file), line, record, std::move(field), std::move(value),
                 std::move(problem), std::move(effect)};
}

TEST(CheckReport, FindingLineShowsOnlyThePartsThatApply) {
  struct Case {
    Finding finding;
    const char* line;
  };
  const Case cases[] = {
      {Make(FindingLevel::Error, "area_mapdata.csv", 0, 0, "", std::nullopt, "missing", "every map cell is 0"),
       "error: area_mapdata.csv: missing; every map cell is 0"},
      {Make(FindingLevel::Warning, "area_mapdata.csv", 12, 0, "column 4", "abc", "not a number", "reads as 0"),
       "warning: area_mapdata.csv:12: column 4 \"abc\": not a number; reads as 0"},
      {Make(FindingLevel::Warning, "ground_chr_data.csv", 3, 2, "xTile", "70000", "cut to 16 bits", "stored as 4464"),
       "warning: ground_chr_data.csv:3: record 2: xTile \"70000\": cut to 16 bits; stored as 4464"},
      {Make(FindingLevel::Warning, "m.csv", 4, 3, "leg 2", std::nullopt, "a leg of (0, 0)", ""),
       "warning: m.csv:4: record 3: leg 2: a leg of (0, 0)"},
      {Make(FindingLevel::Note, "bmp/map/001.bmp", 0, 0, "", std::nullopt, "a JPEG file under a .bmp name", ""),
       "note: bmp/map/001.bmp: a JPEG file under a .bmp name"},
      // An empty field is still a value.
      {Make(FindingLevel::Warning, "a.csv", 1, 0, "column 0", "", "not a number", "reads as 0"),
       "warning: a.csv:1: column 0 \"\": not a number; reads as 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindingLine(c.finding), c.line);
}

// A quote or backslash gets a backslash before it, and a control or non-ASCII byte becomes \x with
// two lower-case hex digits.
TEST(CheckReport, ShownValueEscapesAndCuts) {
  EXPECT_EQ(ShownValue("12"), "12");
  EXPECT_EQ(ShownValue("\"5\""), "\\\"5\\\"");
  EXPECT_EQ(ShownValue("a\\b"), "a\\\\b");
  // The line feed shows as \x0a and the digit 6 follows it directly: an escape is two hex digits
  // long and no more.
  EXPECT_EQ(ShownValue(std::string("5\n6\t\x82", 5)), "5\\x0a6\\x09\\x82");
  // A value of just the limit stays whole. One byte more is cut to the limit and gets three dots,
  // so the shown text can be longer than ShownValueBytes.
  EXPECT_EQ(ShownValue(std::string(ShownValueBytes, '7')), std::string(ShownValueBytes, '7'));
  EXPECT_EQ(ShownValue(std::string(ShownValueBytes + 1, '7')), std::string(ShownValueBytes, '7') + "...");
}

// Notes leave the status at 0, while one warning or one error is enough for 1.
TEST(CheckReport, ExitStatusAndCountsFollowTheLevels) {
  CheckReport report;
  EXPECT_EQ(report.ExitStatus(), 0);
  report.Report(Make(FindingLevel::Note, "f", 0, 0, "", std::nullopt, "n", ""));
  EXPECT_EQ(report.ExitStatus(), 0);
  report.Report(Make(FindingLevel::Warning, "f", 0, 0, "", std::nullopt, "w", ""));
  EXPECT_EQ(report.ExitStatus(), 1);
  // The first report already gives 1 because of its warning, so the error needs a report of its
  // own to prove anything.
  CheckReport errors;
  errors.Report(Make(FindingLevel::Error, "f", 0, 0, "", std::nullopt, "e", ""));
  EXPECT_EQ(errors.ExitStatus(), 1);
  // The numbers are total, loaded, missing and refused, and 700 + 1 + 0 makes up the 701.
  errors.groups.push_back({"tiles", 701, 700, 1, 0});
  // Findings come first, then a line for the group, then the counts, where one error is singular
  // and zero takes the plural.
  EXPECT_EQ(ReportText(errors),
            "error: f: e\n"
            "summary:\n"
            "  tiles: 700 of 701 loaded, 1 missing, 0 refused\n"
            "1 error, 0 warnings, 0 notes\n");
}

}  // namespace
