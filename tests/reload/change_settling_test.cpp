// The quiet spell before changes are read: one table of change times and polls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/change_settling.h"

namespace {

struct Change {
  std::uint32_t at;
  const char* path;
};

struct SettlingCase {
  const char* name;
  std::uint32_t start;  // the tick the case's times count from
  std::vector<Change> changes;
  std::uint32_t notYet;  // a poll here still finds them settling
  std::uint32_t settled;
  std::vector<std::string> taken;
};

const SettlingCase Cases[] = {
    {"one save", 0, {{0, "a.csv"}}, 149, 150, {"a.csv"}},
    {"a save in steps starts the spell again each time",
     0,
     {{0, "a.csv"}, {100, "a.csv"}, {200, "a.csv"}},
     349,
     350,
     {"a.csv"}},
    {"paths kept once, in the order first seen",
     0,
     {{0, "b.bmp"}, {10, "a.csv"}, {20, "b.bmp"}},
     169,
     170,
     {"b.bmp", "a.csv"}},
    {"the tick wrapping inside the spell", 0xFFFFFFB0u, {{0, "a.csv"}}, 149, 150, {"a.csv"}},
};

TEST(ChangeSettling, SettlesAfterAQuietSpellSinceTheLastChange) {
  for (const SettlingCase& c : Cases) {
    SCOPED_TRACE(c.name);
    ChangeSettling settling;
    EXPECT_FALSE(settling.Settled(c.start));
    for (const Change& change : c.changes) settling.Add(change.path, c.start + change.at);
    EXPECT_TRUE(settling.Pending());
    EXPECT_FALSE(settling.Settled(c.start + c.notYet));
    EXPECT_TRUE(settling.Settled(c.start + c.settled));
    EXPECT_EQ(settling.Take(), c.taken);
    EXPECT_FALSE(settling.Pending());
    EXPECT_FALSE(settling.Settled(c.start + c.settled + 1000));
  }
}

}  // namespace
