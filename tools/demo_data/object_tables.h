// The ground object table (387 records) and the mover table (108 records) of the demo set, placed
// on the generated map: every kind code with a role, sensible ground, at most four triggers a row.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo_data/demo_map.h"

namespace demo {

constexpr int GroundRecordCount = 387;
constexpr int MoverRecordCount = 108;
constexpr int MaxLegs = 15;
constexpr int TriggersPerRow = 4;

// Kind codes with a role of their own; code 4 is never written.
constexpr int CodeCommandPost = 7;  // spawns four companions of code 2 around it
constexpr int CodeHold = 12;
constexpr int CodeRelease = 13;
constexpr int UnusedCode = 4;

struct GroundRecord {
  int kindCode = 0;
  int xTile = 0;
  int triggerRow = 0;
  int xFine = 0;
  int yStart = 0;
};

struct MoverRecord {
  int xTile = 0;
  int triggerRow = 0;
  int xFine = 0;
  int yStart = 0;
  int legCount = 0;
  std::array<int, MaxLegs> legDx{};
  std::array<int, MaxLegs> legDy{};
};

struct ObjectTables {
  std::vector<GroundRecord> ground;  // records 1..387 in order
  std::vector<MoverRecord> movers;   // records 1..108 in order
};

ObjectTables PlaceObjects(const DemoMap& map, std::uint64_t seed);

// The ignored name field of a ground record: a word for what the code shows.
const char* NameOfCode(int kindCode);

}  // namespace demo
