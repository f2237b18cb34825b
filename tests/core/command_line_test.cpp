// Option parsing: values, lists and refusals.
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Feeds argument lists to ParseCommandLine and checks the ViewerOptions it fills, or the refusal
// it returns together with an error text. Parse puts a program name in front, as in a real argv,
// so the lists in the tests hold options alone; it takes the vector by value, which leaves the
// caller's list unchanged. Accepted lines are compared field by field, while refused ones need
// both a false result and a non-empty error. Each call gets a fresh ViewerOptions, so a value left
// by an earlier line cannot satisfy a check.
bool Parse(std::vector<const char*> args, ViewerOptions& options, std::string& error) {
  args.insert(args.begin(), "korvane-map");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}
}  // namespace

TEST(CommandLine, ReadsEveryOption) {
  ViewerOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--data", "d", "--headless", "--unpaced", "--capture", "c", "--capture-every",
                     "8", "--escape-at", "100,130", "--watch"},
                    o, error))
      << error;
  EXPECT_EQ(o.dataFolder, "d");
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.unpaced);
  EXPECT_EQ(o.captureFolder, "c");
  EXPECT_EQ(o.captureEvery, 8u);
  EXPECT_EQ(o.escapeAt, (std::vector<std::uint64_t>{100, 130}));
  EXPECT_TRUE(o.watch);
  ViewerOptions check;
  // --json is accepted here because --check comes with it; by itself it is among the refused lines
  // below.
  ASSERT_TRUE(Parse({"--check", "--json"}, check, error)) << error;
  EXPECT_TRUE(check.check);
  EXPECT_TRUE(check.json);
  ViewerOptions none;
  // An empty list is valid and leaves the defaults, with every frame captured (1) rather than
  // none.
  EXPECT_TRUE(Parse({}, none, error));
  EXPECT_FALSE(none.headless);
  EXPECT_FALSE(none.watch);
  EXPECT_EQ(none.captureEvery, 1u);
}

TEST(CommandLine, RefusesBadInput) {
  // Each inner list is one whole command line. Besides missing values and non-numbers, it covers
  // an empty list item (1,,2), a frame range without its second end (7), a reversed one (9-8), and
  // a value given to a plain switch (--headless=yes).
  const std::vector<std::vector<const char*>> bad = {
      {"--bogus"}, {"--data"}, {"--capture-every", "0"}, {"--capture-every", "x"},
      {"--escape-at", "1,,2"}, {"--escape-at", "-1"}, {"--capture-every", "99999999999"}, {"--json"},
      {"--record"}, {"--record-scale", "0"}, {"--record-scale", "9"}, {"--record-frames", "7"},
      {"--record-frames", "9-8"}, {"--record-frames", "1-x"}, {"--record-frames=-5"},
      {"--headless=yes"}};
  for (const auto& args : bad) {
    ViewerOptions o;
    // Declared inside the loop so that a message from the previous line cannot pass for this
    // one's.
    std::string error;
    EXPECT_FALSE(Parse(args, o, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(CommandLine, ReadsTheViewingOptionsInBothForms) {
  // Both spellings must give identical results. In the first, -39 follows --start-row as a
  // separate argument, so a leading dash must not make it count as an option.
  for (const std::vector<const char*>& args :
       {std::vector<const char*>{"--area", "3", "--start-row", "-39", "--keys-at", "5:period,9:Next",
                                 "--capture-every", "4", "--status", "--data", "d", "--scale",
                                 "6", "--fullscreen"},
        std::vector<const char*>{"--area=3", "--start-row=-39", "--keys-at=5:period,9:Next",
                                 "--capture-every=4", "--status", "--data=d", "--scale=6",
                                 "--fullscreen"}}) {
    ViewerOptions o;
    std::string error;
    ASSERT_TRUE(Parse(args, o, error)) << error;
    EXPECT_EQ(o.viewing.area, 3);
    EXPECT_EQ(o.viewing.startRow, -39);
    ASSERT_EQ(o.viewing.keysAt.size(), 2u);
    // Entries keep their order: 5:period,9:Next splits at the comma, then at the colon, so index 1
    // is frame 9 with key Next.
    EXPECT_EQ(o.viewing.keysAt[1].frame, 9u);
    EXPECT_EQ(o.viewing.keysAt[1].key, gfx::ViewerKey::Next);
    EXPECT_EQ(o.captureEvery, 4u);
    EXPECT_TRUE(o.viewing.status);
    EXPECT_EQ(o.dataFolder, "d");
    EXPECT_EQ(o.viewing.scale, 6);
    EXPECT_TRUE(o.viewing.fullscreen);
  }
}

TEST(CommandLine, RefusesBadViewingOptions) {
  // Several entries sit just outside a limit whose inner side is accepted elsewhere in these
  // tests: area 17 against 16, scale 7 against 6, export scale 9 against 8. --export-area and
  // --output are each refused without the other.
  const std::vector<std::vector<const char*>> bad = {
      {"--area", "0"}, {"--area", "17"}, {"--start-row", "5"},  // no --area
      {"--area", "16", "--start-row", "256"},                   // above area 16's first row
      {"--area", "1", "--start-row", "-40"}, {"--keys-at", "5"}, {"--keys-at", "5:Escape"},
      {"--keys-at", ":period"}, {"--keys-at", "x:period"}, {"--status=1"}, {"--headless=yes"},
      {"--area="}, {"--scale", "7"}, {"--scale", "0"}, {"--fullscreen=1"},
      {"--export-area", "2"}, {"--output", "a.png"}, {"--export-area", "17", "--output", "a.png"},
      {"--export-all", "d", "--layers", "map,grid"}, {"--export-all", "d", "--export-scale", "9"}};
  for (const auto& args : bad) {
    ViewerOptions o;
    std::string error;
    EXPECT_FALSE(Parse(args, o, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(error.empty());
  }
  ViewerOptions o;
  std::string error;
  // Row 255 is the last one accepted for area 16; 256 is refused in the list above.
  EXPECT_TRUE(Parse({"--area", "16", "--start-row", "255"}, o, error)) << error;
  ViewerOptions exports;
  // The two spellings may be mixed on one line, and a single-area export may be combined with
  // --export-all.
  ASSERT_TRUE(Parse({"--export-area=4", "--output=x.png", "--layers=map,paths", "--export-scale=8",
                     "--export-all", "d"},
                    exports, error))
      << error;
  EXPECT_TRUE(exports.viewing.Exports());
  EXPECT_EQ(exports.viewing.exportArea, 4);
  EXPECT_EQ(exports.viewing.exportOutput, "x.png");
  EXPECT_EQ(exports.viewing.exportAllFolder, "d");
  EXPECT_EQ(exports.viewing.layers, "map,paths");
  EXPECT_EQ(exports.viewing.exportScale, 8);
}

TEST(CommandLine, HelpListsEveryOptionAndKey) {
  const std::string help = HelpText();
  // The blank after --capture and --record matters: without it, --capture-every or --record-scale
  // would satisfy the search even if the shorter option were absent from the help.
  for (const char* item :
       {"--data", "--headless", "--unpaced", "--capture ", "--capture-every", "--escape-at",
        "--keys-at", "--area", "--start-row", "--status", "--scale", "--fullscreen",
        "--export-area", "--output", "--export-all", "--layers", "--export-scale", "--version",
        "--help", "--name=value", "Escape", "Right", "Tab", "Page Down", "Backspace", "F12",
        "F11", "Alt+Enter", "Ctrl+=", "F1", "--record ", "--record-scale", "--record-frames"})
    EXPECT_NE(help.find(item), std::string::npos) << item;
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
  // A range whose ends are equal is valid and selects one frame, unlike the reversed 9-8.
  ASSERT_TRUE(Parse({"--data=x=y", "--record-frames=5-5"}, o, error)) << error;
  EXPECT_EQ(o.dataFolder, "x=y");  // only the first = splits
  EXPECT_EQ(o.recordScale, 0);     // the format's default
  EXPECT_EQ(o.recordFirst, 5u);
  EXPECT_EQ(o.recordLast, 5u);
}
