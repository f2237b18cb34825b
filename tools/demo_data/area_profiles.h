// The character of each of the sixteen areas: how much sea, lake, forest, field and town it holds,
// blended across area boundaries so that one area flows into the next.
#pragma once

namespace demo {

struct AreaProfile {
  const char* name;
  double seaLeft = 0;    // columns of sea along the left edge
  double seaRight = 0;   // columns of sea along the right edge
  double lakes = 0;      // 0..1
  double forest = 0;     // 0..1
  double fields = 0;     // 0..1
  double town = 0;       // 0..1: paved ground, streets and houses
  double city = 0;       // 0..1: larger buildings, squares
  double wideRiver = 0;  // 0..1: a broad river down the middle
  double ponds = 0;      // 0..1: small marsh ponds
  int rivers = 0;        // narrow rivers crossing the area
  int sideRoads = 0;     // country roads branching off the main road
  int roadMin = 2;       // columns the main road keeps to
  int roadMax = 25;
};

// Area 1..16.
const AreaProfile& ProfileOfArea(int area);
// The blended profile at a map row (numbers only; the name is the row's own area).
AreaProfile ProfileAtRow(int row);

}  // namespace demo
