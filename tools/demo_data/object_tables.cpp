// Object placement. Each area gets 24 or 25 ground records and 6 or 7 movers. Ground objects sit
// where their footprint's ground suits them; most movers drive down the main road, the others
// cross country. Code 12's hold object is released by a code-13 record 60..120 rows further on.
#include "tools/demo_data/object_tables.h"

#include <algorithm>
#include <initializer_list>

#include "tools/demo_data/area_profiles.h"
#include "tools/demo_data/demo_random.h"

namespace demo {
namespace {

constexpr int TileSize = 8;
constexpr int ScreenWidth = 224;
constexpr int SpriteSize = 16;
constexpr int CompanionOffset = 13;  // the viewer's spacing of code 7's companions
constexpr int RowsPerAreaLoad = 2;   // this generator's own cap, well below TriggersPerRow
constexpr int HoldYStart = -32;
constexpr int HoldXTile = 12;        // the landmark's 32 pixels centred on the screen
constexpr int RoadMoverYStart = -12; // puts the mover's middle on the middle of the road cell above the row
constexpr int RoadMoversPerArea = 4;
constexpr int MoverRunPixels = 360;  // ground distance after which a path may end
constexpr int ExitLegDy = 400;       // a last leg long enough to leave the screen

struct CodeRule {
  int code;
  int width, height;
  std::initializer_list<CellClass> ground;
};

using C = CellClass;
const CodeRule OrdinaryCodes[] = {
    {0, 16, 16, {C::Grass, C::Shore, C::Mixed, C::Paved}},   // turret
    {1, 16, 16, {C::Grass, C::Field, C::Road, C::Mixed}},    // parked tank
    {2, 16, 16, {C::Grass, C::Mixed, C::Shore, C::Field}},   // gun nest
    {3, 16, 16, {C::Grass, C::Paved, C::Mixed}},             // radar dish
    {5, 16, 16, {C::Grass, C::Paved, C::Mixed}},             // house
    {6, 16, 16, {C::Grass, C::Shore, C::Mixed}},             // bunker
    {8, 16, 16, {C::Paved, C::Grass, C::Mixed}},             // fuel tanks
    {9, 32, 16, {C::Paved, C::Grass, C::Mixed}},             // barracks
    {10, 16, 16, {C::Paved, C::Grass, C::Mixed}},            // helipad
    {11, 16, 16, {C::Water}},                                // boat
    {14, 16, 16, {C::Grass, C::Paved, C::Field, C::Mixed}},  // supply depot
    {15, 16, 16, {C::Grass, C::Road, C::Field}},             // missile launcher
};
const std::initializer_list<CellClass> CommandPostGround = {C::Grass, C::Field, C::Mixed, C::Paved, C::Road, C::Shore};

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool GroundFits(const DemoMap& map, int x, int row, int yStart, int w, int h, std::initializer_list<CellClass> ok) {
  if (x < 0 || x + w > ScreenWidth) return false;
  for (int r = row + FloorDiv(yStart, TileSize); r <= row + FloorDiv(yStart + h - 1, TileSize); ++r) {
    if (r < 0 || r >= MapRows) return false;
    for (int c = x / TileSize; c <= (x + w - 1) / TileSize; ++c) {
      if (std::find(ok.begin(), ok.end(), map.ClassAt(c, r)) == ok.end()) return false;
    }
  }
  return true;
}

GroundRecord AtPixel(int code, int x, int row, int yStart) {
  return {code, x / TileSize, row, x % TileSize, yStart};
}

class Placer {
 public:
  Placer(const DemoMap& map, std::uint64_t seed) : map_(map), random_(HashOf(seed, 0x0B7)), load_(MapRows) {}

  ObjectTables Place() {
    ObjectTables tables;
    for (int area = 1; area <= AreaCount; ++area) {
      const int movers = MoverRecordCount / AreaCount + (area <= MoverRecordCount % AreaCount ? 1 : 0);
      const int ground = GroundRecordCount / AreaCount + (area <= GroundRecordCount % AreaCount ? 1 : 0);
      PlaceMovers(area, movers, tables.movers);
      PlaceGround(area, ground, tables.ground);
    }
    return tables;
  }

 private:
  bool RowFree(int row) const { return row >= 0 && row < MapRows && load_[row] < RowsPerAreaLoad; }
  void Take(int row) { ++load_[row]; }

  // A free row near the wanted one, inside the area.
  int FreeRowNear(int area, int wanted) {
    for (int d = 0; d < AreaRows; ++d) {
      for (int row : {wanted - d, wanted + d}) {
        if (row >= AreaFirstRow(area) && row <= AreaLastRow(area) && RowFree(row)) return row;
      }
    }
    return -1;
  }

  void PlaceHold(int area, std::vector<GroundRecord>& out) {
    const int hold = FreeRowNear(area, AreaLastRow(area) - random_.Range(30, 60));
    Take(hold);
    const int release = FreeRowNear(area, hold - random_.Range(70, 110));
    Take(release);
    out.push_back({CodeHold, HoldXTile, hold, 0, HoldYStart});
    out.push_back({CodeRelease, 0, release, 0, 0});
  }

  bool PlaceCommandPost(int row, std::vector<GroundRecord>& out) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      const int x = random_.Range(CompanionOffset, ScreenWidth - SpriteSize - CompanionOffset);
      const int yStart = random_.Range(-8, 0);
      if (!GroundFits(map_, x - CompanionOffset, row, yStart - CompanionOffset, SpriteSize + 2 * CompanionOffset,
                      SpriteSize + 2 * CompanionOffset, CommandPostGround))
        continue;
      out.push_back(AtPixel(CodeCommandPost, x, row, yStart));
      return true;
    }
    return false;
  }

  // The least used code of the area that finds suitable ground near the row.
  bool PlaceOrdinary(int row, std::array<int, 16>& used, std::vector<GroundRecord>& out) {
    std::vector<const CodeRule*> order;
    for (const CodeRule& rule : OrdinaryCodes) order.push_back(&rule);
    std::vector<std::uint64_t> tieBreak(16);
    for (auto& t : tieBreak) t = random_.Next();
    std::sort(order.begin(), order.end(), [&](const CodeRule* a, const CodeRule* b) {
      if (used[a->code] != used[b->code]) return used[a->code] < used[b->code];
      return tieBreak[a->code] < tieBreak[b->code];
    });
    for (const CodeRule* rule : order) {
      for (int attempt = 0; attempt < 80; ++attempt) {
        const int x = random_.Range(0, ScreenWidth - rule->width);
        const int yStart = -2 * random_.Range(0, 4);
        if (!GroundFits(map_, x, row, yStart, rule->width, rule->height, rule->ground)) continue;
        ++used[rule->code];
        out.push_back(AtPixel(rule->code, x, row, yStart));
        return true;
      }
    }
    return false;
  }

  void PlaceGround(int area, int count, std::vector<GroundRecord>& out) {
    const std::size_t first = out.size();
    if (area % 2 == 0) PlaceHold(area, out);
    std::array<int, 16> used{};
    const int slots = count - static_cast<int>(out.size() - first);
    const int commandSlot = random_.Range(slots / 4, 3 * slots / 4);
    for (int i = 0; i < slots; ++i) {
      // Spread the records over the area, from its first row played (the highest) down.
      const int wanted = AreaLastRow(area) - 8 - (AreaRows - 16) * i / slots - random_.Range(0, 4);
      int row = FreeRowNear(area, wanted);
      bool placed = false;
      // The command post looks a little longer for open ground before an ordinary object takes its turn.
      for (int tries = 0; tries < 24 && !placed; ++tries) {
        placed = i == commandSlot && tries < 16 ? PlaceCommandPost(row, out) : PlaceOrdinary(row, used, out);
        if (!placed) {
          const int next = FreeRowNear(area, row - 3);
          row = next >= 0 ? next : row;
        }
      }
      if (!placed) out.push_back(AtPixel(0, 0, row, 0));  // unreachable on the generated map; keeps the count
      Take(row);
    }
  }

  // Legs that follow the main road from its cell in the row above the trigger row.
  bool RoadMover(int row, MoverRecord& m) {
    const auto& road = map_.mainRoad;
    auto it = std::find_if(road.begin(), road.end(), [&](const MapCell& c) { return c.row == row; });
    if (it == road.begin() || it == road.end()) return false;
    std::size_t i = static_cast<std::size_t>(it - road.begin()) - 1;  // last cell of the row above
    const int x = road[i].column * TileSize + TileSize / 2 - SpriteSize / 2;
    m.xTile = std::max(0, x / TileSize);
    m.xFine = x - m.xTile * TileSize;
    m.yStart = RoadMoverYStart;
    int legs = 0, travelled = 0;
    while (i + 1 < road.size() && legs < MaxLegs && travelled < MoverRunPixels) {
      const int dc = road[i + 1].column - road[i].column;
      const int dr = road[i + 1].row - road[i].row;
      int steps = 0;
      while (i + 1 < road.size() && road[i + 1].column - road[i].column == dc && road[i + 1].row - road[i].row == dr) {
        ++i;
        ++steps;
      }
      m.legDx[legs] = dc * steps * TileSize;
      m.legDy[legs] = dr * steps * TileSize;
      travelled += steps * TileSize;
      ++legs;
    }
    if (legs == 0) return false;
    if (m.legDx[legs - 1] != 0 || m.legDy[legs - 1] <= 0) {
      if (legs == MaxLegs) --legs;
      m.legDx[legs] = 0;
      m.legDy[legs] = ExitLegDy;
      ++legs;
    }
    m.legCount = legs;
    return true;
  }

  // A few diagonal legs over open ground, always heading down the screen.
  void CrossCountryMover(MoverRecord& m) {
    int x = random_.Range(16, ScreenWidth - 2 * SpriteSize);
    m.xTile = x / TileSize;
    m.xFine = x % TileSize;
    m.yStart = -8;
    const int legs = random_.Range(3, 5);
    for (int k = 0; k < legs; ++k) {
      int dx = random_.Range(-6, 6) * 8;
      dx = std::clamp(x + dx, 0, ScreenWidth - SpriteSize) - x;
      x += dx;
      m.legDx[k] = dx;
      m.legDy[k] = k + 1 == legs ? ExitLegDy : random_.Range(3, 10) * 8;
    }
    m.legCount = legs;
  }

  void PlaceMovers(int area, int count, std::vector<MoverRecord>& out) {
    for (int i = 0; i < count; ++i) {
      const int wanted = AreaLastRow(area) - 12 - (AreaRows - 24) * i / count - random_.Range(0, 6);
      const int row = FreeRowNear(area, wanted);
      MoverRecord m;
      m.triggerRow = row;
      if (i >= RoadMoversPerArea || !RoadMover(row, m)) {
        m = MoverRecord{};
        m.triggerRow = row;
        CrossCountryMover(m);
      }
      Take(row);
      out.push_back(m);
    }
  }

  const DemoMap& map_;
  Random random_;
  std::vector<int> load_;
};

}  // namespace

ObjectTables PlaceObjects(const DemoMap& map, std::uint64_t seed) { return Placer(map, seed).Place(); }

const char* NameOfCode(int kindCode) {
  switch (kindCode) {
    case 0: return "turret";
    case 1: return "tank";
    case 2: return "gun_nest";
    case 3: return "radar";
    case 5: return "house";
    case 6: return "bunker";
    case 7: return "command_post";
    case 8: return "fuel_tanks";
    case 9: return "barracks";
    case 10: return "helipad";
    case 11: return "boat";
    case 12: return "landmark";
    case 13: return "release";
    case 14: return "supply_depot";
    case 15: return "launcher";
    default: return "object";
  }
}

}  // namespace demo
