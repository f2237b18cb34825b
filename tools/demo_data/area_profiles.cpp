// The sixteen area characters. Area 1 is played first (rows 3840..4095), area 16 last (rows 0..255).
#include "tools/demo_data/area_profiles.h"

#include <algorithm>
#include <array>

#include "tools/demo_data/map_layout.h"

namespace demo {
namespace {

// Holds a fixed table of area settings and works out which settings apply at a given map row.
// Profiles builds the table on first use, ProfileOfArea looks up one entry, and ProfileAtRow mixes
// an area with its nearer neighbour close to their shared boundary, using SmoothStep for the
// weight and MixProfiles for the sum. The table does not change once built, so a row gives the
// same answer on every call.
constexpr double BlendRows = 28.0;

AreaProfile Make(const char* name) {
  AreaProfile p;
  p.name = name;
  return p;
}

// Built once, on the first call, and kept until the program ends, so references into it stay
// valid. Entry i holds area i + 1; settings an entry does not name keep the defaults from
// AreaProfile.
const AreaProfile* Profiles() {
  static const std::array<AreaProfile, AreaCount> profiles = [] {
    std::array<AreaProfile, AreaCount> p;
    p[0] = Make("western coast");
    p[0].seaLeft = 9; p[0].fields = 0.35; p[0].forest = 0.2; p[0].roadMin = 15;
    p[1] = Make("fishing bay");
    p[1].seaLeft = 6; p[1].town = 0.45; p[1].forest = 0.15; p[1].lakes = 0.2; p[1].roadMin = 12;
    p[2] = Make("river valley");
    p[2].rivers = 3; p[2].fields = 0.45; p[2].forest = 0.25; p[2].sideRoads = 1;
    p[3] = Make("farmland");
    p[3].fields = 0.9; p[3].sideRoads = 3; p[3].rivers = 1; p[3].forest = 0.1;
    p[4] = Make("market town");
    p[4].town = 0.85; p[4].fields = 0.3; p[4].roadMin = 8; p[4].roadMax = 19;
    p[5] = Make("deep forest");
    p[5].forest = 0.85; p[5].lakes = 0.12;
    p[6] = Make("lake country");
    p[6].lakes = 0.75; p[6].forest = 0.4; p[6].fields = 0.15;
    p[7] = Make("broad river");
    p[7].wideRiver = 1; p[7].fields = 0.45; p[7].forest = 0.2; p[7].roadMin = 1; p[7].roadMax = 2;
    p[8] = Make("river farms");
    p[8].fields = 0.7; p[8].rivers = 2; p[8].sideRoads = 1; p[8].roadMin = 1; p[8].roadMax = 14;
    p[9] = Make("city");
    p[9].town = 1; p[9].city = 1; p[9].roadMin = 6; p[9].roadMax = 21;
    p[10] = Make("outskirts");
    p[10].town = 0.55; p[10].city = 0.3; p[10].fields = 0.35; p[10].sideRoads = 1;
    p[11] = Make("forest lakes");
    p[11].forest = 0.65; p[11].lakes = 0.45;
    p[12] = Make("marshland");
    p[12].ponds = 0.85; p[12].forest = 0.25; p[12].fields = 0.1;
    p[13] = Make("hill farms");
    p[13].forest = 0.45; p[13].fields = 0.55; p[13].rivers = 1; p[13].sideRoads = 1;
    p[14] = Make("lakeside town");
    p[14].lakes = 0.4; p[14].town = 0.6; p[14].forest = 0.15;
    p[15] = Make("harbour coast");
    p[15].seaRight = 8; p[15].town = 0.55; p[15].roadMax = 12;
    return p;
  }();
  return profiles.data();
}

// Starts as a copy of a, so the name, the river and side road counts and the road limits stay
// those of a. Only the fractional settings move toward b: sea widths 9 and 6 at t = 0.5 give 7.5.
AreaProfile MixProfiles(const AreaProfile& a, const AreaProfile& b, double t) {
  AreaProfile m = a;
  auto mix = [t](double x, double y) { return x + (y - x) * t; };
  m.seaLeft = mix(a.seaLeft, b.seaLeft);
  m.seaRight = mix(a.seaRight, b.seaRight);
  m.lakes = mix(a.lakes, b.lakes);
  m.forest = mix(a.forest, b.forest);
  m.fields = mix(a.fields, b.fields);
  m.town = mix(a.town, b.town);
  m.city = mix(a.city, b.city);
  m.wideRiver = mix(a.wideRiver, b.wideRiver);
  m.ponds = mix(a.ponds, b.ponds);
  return m;
}

double SmoothStep(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

}  // namespace

// Numbers out of range take the nearest end, so 0 gives area 1.
const AreaProfile& ProfileOfArea(int area) { return Profiles()[std::clamp(area, 1, AreaCount) - 1]; }

AreaProfile ProfileAtRow(int row) {
  row = std::clamp(row, 0, MapRows - 1);
  const int area = AreaOfRow(row);
  const int k = row % AreaRows;
  const AreaProfile& own = ProfileOfArea(area);
  // Half-and-half on a boundary, fading to the area's own character BlendRows away from it.
  if (k < AreaRows / 2 && area < AreaCount) {
    // Area numbers rise as rows fall, so low k borders area + 1. The weight is about 0.4995 at k =
    // 0, 0.24 at k = 14 and 0 from k = 28.
    const double weight = 0.5 * (1.0 - SmoothStep((k + 0.5) / BlendRows));
    return MixProfiles(own, ProfileOfArea(area + 1), weight);
  }
  if (k >= AreaRows / 2 && area > 1) {
    const double weight = 0.5 * (1.0 - SmoothStep((AreaRows - 1 - k + 0.5) / BlendRows));
    return MixProfiles(own, ProfileOfArea(area - 1), weight);
  }
  // Reached only in the outer halves of the first and last areas, which have no neighbour there.
  return own;
}

}  // namespace demo
