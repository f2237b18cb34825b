// Lattice value noise for the demo terrain; no transcendental functions, so results do not depend on libm.
#include "tools/demo_data/demo_random.h"

#include <cmath>

namespace demo {
namespace {

double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }

double LatticeValue(std::uint64_t seed, std::int64_t x, std::int64_t y) { return UnitOf(HashOf(seed, x, y)); }

}  // namespace

double ValueNoise(std::uint64_t seed, double x, double y) {
  // Floor, not a plain cast, keeps the fraction in 0..1 for negative input: -0.25 lies in cell -1
  // at fraction 0.75.
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const auto ix = static_cast<std::int64_t>(fx);
  const auto iy = static_cast<std::int64_t>(fy);
  const double tx = Smooth(x - fx);
  const double ty = Smooth(y - fy);
  const double top = LatticeValue(seed, ix, iy) + (LatticeValue(seed, ix + 1, iy) - LatticeValue(seed, ix, iy)) * tx;
  const double bottom =
      LatticeValue(seed, ix, iy + 1) + (LatticeValue(seed, ix + 1, iy + 1) - LatticeValue(seed, ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

double FractalNoise(std::uint64_t seed, double x, double y) {
  // Separate seeds keep the octaves from repeating one lattice; weights 4 + 2 + 1 make the 7
  // divided out below.
  const double sum = ValueNoise(seed, x, y) * 4.0 + ValueNoise(seed + 1, x * 2.0, y * 2.0) * 2.0 +
                     ValueNoise(seed + 2, x * 4.0, y * 4.0);
  return sum / 7.0;
}

}  // namespace demo
