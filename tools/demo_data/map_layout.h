// Dimensions of the demo map and its sixteen areas, as the viewer plays them.
#pragma once

namespace demo {

constexpr int MapRows = 4096;
constexpr int MapColumns = 28;
constexpr int AreaCount = 16;
constexpr int AreaRows = 256;

// Area a (1..16) covers rows (16 - a) * 256 .. (16 - a) * 256 + 255 and is played from its highest row down.
constexpr int AreaFirstRow(int area) { return (AreaCount - area) * AreaRows; }
constexpr int AreaLastRow(int area) { return AreaFirstRow(area) + AreaRows - 1; }
constexpr int AreaOfRow(int row) { return AreaCount - row / AreaRows; }

}  // namespace demo
