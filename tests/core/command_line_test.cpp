// Option parsing: values, lists and refusals.
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
bool Parse(std::vector<const char*> args, ViewerOptions& options, std::string& error) {
  args.insert(args.begin(), "korvane-map");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}
}  // namespace

TEST(CommandLine, ReadsEveryOption) {
  ViewerOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--data", "d", "--headless", "--unpaced", "--capture", "c", "--capture-every",
                     "8", "--escape-at", "100,130"},
                    o, error))
      << error;
  EXPECT_EQ(o.dataFolder, "d");
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.unpaced);
  EXPECT_EQ(o.captureFolder, "c");
  EXPECT_EQ(o.captureEvery, 8u);
  EXPECT_EQ(o.escapeAt, (std::vector<std::uint64_t>{100, 130}));
  ViewerOptions check;
  ASSERT_TRUE(Parse({"--check", "--json"}, check, error)) << error;
  EXPECT_TRUE(check.check);
  EXPECT_TRUE(check.json);
  ViewerOptions none;
  EXPECT_TRUE(Parse({}, none, error));
  EXPECT_FALSE(none.headless);
  EXPECT_EQ(none.captureEvery, 1u);
}

TEST(CommandLine, RefusesBadInput) {
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"}, {"--data"}, {"--capture-every", "0"}, {"--capture-every", "x"},
      {"--escape-at", "1,,2"}, {"--escape-at", "-1"}, {"--capture-every", "99999999999"}, {"--json"},
      {"--record"}, {"--record-scale", "0"}, {"--record-scale", "9"}, {"--record-frames", "7"},
      {"--record-frames", "9-8"}, {"--record-frames", "1-x"}, {"--record-frames=-5"},
      {"--headless=yes"}};
  for (const auto& args : bad) {
    ViewerOptions o;
    std::string error;
    EXPECT_FALSE(Parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(CommandLine, ReadsTheRecordingOptionsInBothForms) {
  const std::vector<std::vector<const char*>> forms = {
      {"--record", "a.gif", "--record-scale", "3", "--record-frames", "100-250"},
      {"--record=a.gif", "--record-scale=3", "--record-frames=100-250"}};
  for (const auto& args : forms) {
    ViewerOptions o;
    std::string error;
    ASSERT_TRUE(Parse(args, o, error)) << error;
    EXPECT_EQ(o.recordPath, "a.gif");
    EXPECT_EQ(o.recordScale, 3);
    EXPECT_EQ(o.recordFirst, 100u);
    EXPECT_EQ(o.recordLast, 250u);
  }
  ViewerOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--data=x=y", "--record-frames=5-5"}, o, error)) << error;
  EXPECT_EQ(o.dataFolder, "x=y");  // only the first = splits
  EXPECT_EQ(o.recordScale, 0);     // the format's default
  EXPECT_EQ(o.recordFirst, 5u);
  EXPECT_EQ(o.recordLast, 5u);
}
