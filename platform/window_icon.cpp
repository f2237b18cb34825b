// A 32 x 32 icon: a three-panel folded map with a coast and a river, and a compass rose
// whose north needle is red.
#include "platform/window_icon.h"

#include <cmath>
#include <cstdlib>

namespace gfx {
namespace {

constexpr std::uint32_t Opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

constexpr std::uint32_t Transparent = 0;
constexpr std::uint32_t PaperLight = Opaque(236, 222, 178);
constexpr std::uint32_t PaperShade = Opaque(214, 196, 146);
constexpr std::uint32_t Land = Opaque(112, 168, 88);
constexpr std::uint32_t River = Opaque(56, 112, 200);
constexpr std::uint32_t Outline = Opaque(72, 52, 28);
constexpr std::uint32_t RoseRing = Opaque(40, 40, 48);
constexpr std::uint32_t RoseFace = Opaque(250, 250, 244);
constexpr std::uint32_t NorthNeedle = Opaque(208, 32, 32);
constexpr std::uint32_t SouthNeedle = Opaque(96, 96, 110);

constexpr int MapLeft = 2, MapTop = 4, MapRight = 29, MapBottom = 27;  // inclusive
constexpr int PanelWidth = 9;
constexpr int RoseX = 22, RoseY = 20, RoseRadius = 8;

std::uint32_t MapPixel(int x, int y) {
  if (x < MapLeft || x > MapRight || y < MapTop || y > MapBottom) return Transparent;
  if (x == MapLeft || x == MapRight || y == MapTop || y == MapBottom) return Outline;
  // A coast running diagonally, with land in the upper left.
  if (x + y < 22 + (y % 3)) return Land;
  // A river winding down from the coast.
  const double riverX = 14 + 3 * std::sin(y / 3.0);
  if (std::abs(x - riverX) < 1.0) return River;
  const int panel = (x - MapLeft) / PanelWidth;
  return panel % 2 == 0 ? PaperLight : PaperShade;
}

std::uint32_t RosePixel(int x, int y, std::uint32_t under) {
  const int dx = x - RoseX, dy = y - RoseY;
  const int distanceSquared = dx * dx + dy * dy;
  if (distanceSquared > RoseRadius * RoseRadius) return under;
  if (distanceSquared > (RoseRadius - 1) * (RoseRadius - 1)) return RoseRing;
  // A diamond needle: wide at the centre, pointed at north and south.
  const int halfWidth = (RoseRadius - 1 - std::abs(dy)) / 3;
  if (std::abs(dx) <= halfWidth) return dy < 0 ? NorthNeedle : SouthNeedle;
  if (dy == 0 && std::abs(dx) < RoseRadius - 1) return RoseRing;  // the east-west bar
  return RoseFace;
}

}  // namespace

WindowIconPixels DrawWindowIcon() {
  WindowIconPixels pixels{};
  for (int y = 0; y < WindowIconSize; ++y) {
    for (int x = 0; x < WindowIconSize; ++x) {
      pixels[y * WindowIconSize + x] = RosePixel(x, y, MapPixel(x, y));
    }
  }
  return pixels;
}

}  // namespace gfx
