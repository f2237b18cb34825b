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
      {"--escape-at", "1,,2"}, {"--escape-at", "-1"}, {"--capture-every", "99999999999"}, {"--json"}};
  for (const auto& args : bad) {
    ViewerOptions o;
    std::string error;
    EXPECT_FALSE(Parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}
