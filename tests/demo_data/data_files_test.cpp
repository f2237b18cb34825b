// The three data files of the demo set: their shape, and the rules the viewer's playback relies on
// (kind codes with roles, triggers per row, every area populated, movers that cross the screen).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <set>

#include "demo_test_support.h"
#include "tools/demo_data/demo_folder.h"

namespace {

constexpr int MapRows = 4096;
constexpr int AreaRows = 256;

// Areas count up as rows go down, in playback order: row 4095 gives 16 - 15 = 1 and row 0 gives
// 16. Valid for rows 0 to 4095.
int AreaOf(int row) { return 16 - row / AreaRows; }

struct Tables {
  std::vector<std::vector<std::string>> map, ground, movers;
};

// Generated and split once, on first use, then shared by the tests. A split failure is therefore
// reported in whichever test calls this first.
const Tables& Parsed() {
  static const Tables tables = [] {
    const demo::DataFiles files = demo::MakeDataFiles(demo::DefaultSeed);
    Tables t;
    EXPECT_TRUE(demo_test::SplitCrLfCsv(files.mapGrid, t.map));
    EXPECT_TRUE(demo_test::SplitCrLfCsv(files.groundTable, t.ground));
    EXPECT_TRUE(demo_test::SplitCrLfCsv(files.moverTable, t.movers));
    return t;
  }();
  return tables;
}

// Strict whole-number field, as the generator writes them.
int Number(const std::string& field) {
  // strtol turns an empty string into 0 with the end pointer on the terminator, so the check below
  // would not catch it.
  EXPECT_FALSE(field.empty());
  char* end = nullptr;
  const long v = std::strtol(field.c_str(), &end, 10);
  // Parsing must have used the whole field: "12x" stops at the x and fails.
  EXPECT_EQ(*end, '\0') << "'" << field << "'";
  return static_cast<int>(v);
}

struct Ground {
  int code, xTile, row, xFine, yStart;
};
struct Mover {
  int xTile, row, xFine, yStart, legCount;
  std::array<int, 15> dx, dy;
};

// Skips the header, so element 0 is record 1, and takes the same columns 0, 3, 4, 5 and 6 that the
// ground object reader uses.
std::vector<Ground> GroundRecords() {
  std::vector<Ground> out;
  const auto& rows = Parsed().ground;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto& f = rows[i];
    out.push_back({Number(f[0]), Number(f[3]), Number(f[4]), Number(f[5]), Number(f[6])});
  }
  return out;
}

// Leg k has its dx in column 5 + 2k and its dy in 6 + 2k; leg 14 ends at column 34, the last of
// 35.
std::vector<Mover> MoverRecords() {
  std::vector<Mover> out;
  const auto& rows = Parsed().movers;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto& f = rows[i];
    Mover m{Number(f[0]), Number(f[1]), Number(f[2]), Number(f[3]), Number(f[4]), {}, {}};
    for (int k = 0; k < 15; ++k) {
      m.dx[k] = Number(f[5 + 2 * k]);
      m.dy[k] = Number(f[6 + 2 * k]);
    }
    out.push_back(m);
  }
  return out;
}

TEST(DemoDataFiles, HaveTheViewersShape) {
  const Tables& t = Parsed();
  ASSERT_EQ(t.map.size(), 4096u);
  std::set<int> tiles;
  int flagged = 0;
  for (const auto& line : t.map) {
    ASSERT_EQ(line.size(), 28u);
    for (const auto& field : line) {
      const int cell = Number(field);
      // The low 12 bits are the tile number and whatever lies above them counts as a flag: 4660 is
      // 0x1234, tile 0x234 = 564 with a flag set.
      ASSERT_LE(cell & 0xFFF, 700);
      ASSERT_GE(cell, 0);
      tiles.insert(cell & 0xFFF);
      flagged += cell > 0xFFF;
    }
  }
  EXPECT_GT(tiles.size(), 600u);  // the map uses the tile numbers across 0..700
  EXPECT_TRUE(tiles.count(700) || tiles.count(699) || tiles.count(698));
  EXPECT_GT(flagged, 100);

  ASSERT_EQ(t.ground.size(), 1u + 387u);
  for (const auto& line : t.ground) ASSERT_EQ(line.size(), 8u);
  ASSERT_EQ(t.movers.size(), 1u + 108u);
  for (const auto& line : t.movers) ASSERT_EQ(line.size(), 35u);
  for (const auto& line : t.ground)
    for (int ignored : {1, 2, 7}) EXPECT_EQ(line[ignored].find_first_of(",\""), std::string::npos);
}

TEST(DemoDataFiles, SameSeedSameTextOtherSeedOtherMap) {
  const demo::DataFiles a = demo::MakeDataFiles(42);
  const demo::DataFiles b = demo::MakeDataFiles(42);
  const demo::DataFiles c = demo::MakeDataFiles(43);
  EXPECT_EQ(a.mapGrid, b.mapGrid);
  EXPECT_EQ(a.groundTable, b.groundTable);
  EXPECT_EQ(a.moverTable, b.moverTable);
  EXPECT_NE(a.mapGrid, c.mapGrid);
  EXPECT_NE(a.groundTable, c.groundTable);
}

TEST(DemoDataFiles, GroundRecordsStayInRangeAndUseEveryCodeWithARoleButFour) {
  std::map<int, int> codes;
  for (const Ground& g : GroundRecords()) {
    ++codes[g.code];
    EXPECT_GE(g.xTile, 0);
    EXPECT_LE(g.xTile, 27);
    EXPECT_GE(g.row, 0);
    EXPECT_LT(g.row, MapRows);
    // Records with code 12 are exempt from the start range of -8 to 0.
    if (g.code != 12) {
      EXPECT_GE(g.yStart, -8);
      EXPECT_LE(g.yStart, 0);
    }
  }
  EXPECT_EQ(codes.count(4), 0u);
  // Looking up an absent code inserts it with a count of 0, which then fails the check.
  for (int code : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) EXPECT_GT(codes[code], 0) << code;
  for (const auto& [code, count] : codes) EXPECT_TRUE(code >= 0 && code <= 15) << code;
}

TEST(DemoDataFiles, EveryHoldObjectIsReleasedLaterInItsArea) {
  // Playback runs from high rows down: the release must come at a lower row, before the next hold.
  std::vector<Ground> events;
  for (const Ground& g : GroundRecords())
    if (g.code == 12 || g.code == 13) events.push_back(g);
  // Sorted into playback order, the holds and releases must alternate, which lets the loop walk
  // them in pairs.
  std::sort(events.begin(), events.end(), [](const Ground& a, const Ground& b) { return a.row > b.row; });
  ASSERT_FALSE(events.empty());
  // The loop reads element i + 1, so an odd count would run past the end.
  ASSERT_EQ(events.size() % 2, 0u);
  for (std::size_t i = 0; i < events.size(); i += 2) {
    EXPECT_EQ(events[i].code, 12) << events[i].row;
    EXPECT_EQ(events[i + 1].code, 13) << events[i + 1].row;
    // A hold at row 3000 needs its release between rows 2880 and 2940.
    const int gap = events[i].row - events[i + 1].row;
    EXPECT_GE(gap, 60);
    EXPECT_LE(gap, 120);
    EXPECT_EQ(AreaOf(events[i].row), AreaOf(events[i + 1].row));
  }
}

TEST(DemoDataFiles, NoRowHasMoreThanFourTriggersAndEveryAreaIsPopulated) {
  std::vector<int> load(MapRows);
  // Seventeen entries let areas 1 to 16 be used as the index directly; entry 0 stays unused.
  std::array<int, 17> groundPerArea{}, moversPerArea{};
  for (const Ground& g : GroundRecords()) {
    ++load[g.row];
    ++groundPerArea[AreaOf(g.row)];
  }
  for (const Mover& m : MoverRecords()) {
    ASSERT_GE(m.row, 0);
    ASSERT_LT(m.row, MapRows);
    ++load[m.row];
    ++moversPerArea[AreaOf(m.row)];
  }
  // Ground objects and movers share the slots of a row, and the row trigger index drops a fifth
  // trigger, so their sum is what must stay within four.
  for (int row = 0; row < MapRows; ++row) EXPECT_LE(load[row], 4) << row;
  for (int area = 1; area <= 16; ++area) {
    EXPECT_GE(groundPerArea[area], 20) << area;
    EXPECT_GE(moversPerArea[area], 5) << area;
  }
}

// The viewer's mover motion, written from its rules, to see where each path takes its mover.
struct MoverRun {
  // If all three stay false, the mover left at the top or was still under way when the frame limit
  // ended the run.
  bool enteredScreen = false;
  bool leftAtBottom = false;
  bool leftAtSide = false;
};

MoverRun SimulateMover(const Mover& m) {
  // Tiles are 8 pixels wide, and the vertical start lies 16 below the stored value. The mover then
  // waits 16 frames before its first step.
  double x = m.xTile * 8 + m.xFine, y = m.yStart + 16;
  const int lastLeg = m.legCount - 1;
  int leg = 0, counter = 0, delay = 16;
  double stepX = 0, stepY = 0;
  // The longer axis moves one pixel a frame and sets the frame count; the other moves by the
  // ratio. Leg (4, -10) lasts 10 frames with steps 0.4 and -1. On equal lengths the vertical axis
  // leads. A leg of (0, 0) would divide by zero, so used legs must not be empty.
  auto setUp = [&](int k) {
    const int dx = m.dx[k], dy = m.dy[k];
    if (std::abs(dx) > std::abs(dy)) {
      counter = std::abs(dx);
      stepX = dx > 0 ? 1 : -1;
      stepY = static_cast<double>(dy) / std::abs(dx);
    } else {
      counter = std::abs(dy);
      stepY = dy > 0 ? 1 : dy < 0 ? -1 : 0;
      stepX = static_cast<double>(dx) / std::abs(dy);
    }
  };
  setUp(0);
  MoverRun run;
  for (int frame = 0; frame < 5000; ++frame) {
    if (delay > 0) {
      --delay;
      continue;
    }
    x += stepX;
    // The extra 1 is added each moving frame on top of the leg, so a leg with vertical step -1
    // holds its height on the screen.
    y = y + stepY + 1;
    if (--counter == 0) {
      // After the last leg the same leg is set up again and repeats until the mover leaves.
      if (leg < lastLeg) ++leg;
      setUp(leg);
    }
    // The sides are tested first, so a mover that crosses a side and the bottom in one frame
    // counts as leaving at the side.
    if (x < -16 || x > 224) {
      run.leftAtSide = true;
      return run;
    }
    if (y < -16 || y > 320) {
      run.leftAtBottom = y > 320;
      return run;
    }
    if (y >= 32 && y <= 304 && x >= 0 && x <= 208) run.enteredScreen = true;
  }
  return run;
}

TEST(DemoDataFiles, EveryMoverEntersTheScreenAndCrossesIt) {
  const std::vector<Mover> movers = MoverRecords();
  ASSERT_EQ(movers.size(), 108u);
  for (std::size_t i = 0; i < movers.size(); ++i) {
    const Mover& m = movers[i];
    ASSERT_GE(m.legCount, 1) << i + 1;
    ASSERT_LE(m.legCount, 15) << i + 1;
    for (int k = 0; k < m.legCount; ++k) EXPECT_TRUE(m.dx[k] != 0 || m.dy[k] != 0) << i + 1;
    // Legs past the leg count must be filled with zeros.
    for (int k = m.legCount; k < 15; ++k) EXPECT_TRUE(m.dx[k] == 0 && m.dy[k] == 0) << i + 1;
    const MoverRun run = SimulateMover(m);
    EXPECT_TRUE(run.enteredScreen) << "mover " << i + 1;
    EXPECT_TRUE(run.leftAtBottom) << "mover " << i + 1;
    EXPECT_FALSE(run.leftAtSide) << "mover " << i + 1;
  }
}

}  // namespace
