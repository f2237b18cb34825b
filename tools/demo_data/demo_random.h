// Seeded randomness for the demo data: a SplitMix64 stream, position hashes and value noise.
// Everything is integer or plain double arithmetic, so one seed gives the same bytes everywhere.
#pragma once

#include <cstdint>

namespace demo {

constexpr std::uint64_t MixBits(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Hash of up to four integers and a seed, for choices tied to a position.
constexpr std::uint64_t HashOf(std::uint64_t seed, std::int64_t a, std::int64_t b = 0, std::int64_t c = 0,
                               std::int64_t d = 0) {
  std::uint64_t h = MixBits(seed + 0x9E3779B97F4A7C15ULL);
  h = MixBits(h ^ static_cast<std::uint64_t>(a));
  h = MixBits(h ^ (static_cast<std::uint64_t>(b) * 0x9E3779B97F4A7C15ULL));
  h = MixBits(h ^ (static_cast<std::uint64_t>(c) * 0xC2B2AE3D27D4EB4FULL));
  h = MixBits(h ^ (static_cast<std::uint64_t>(d) * 0x165667B19E3779F9ULL));
  return h;
}

// A hash mapped to [0, 1).
constexpr double UnitOf(std::uint64_t h) { return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0); }

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    return MixBits(state_);
  }
  // Uniform in lo..hi inclusive; lo when hi < lo.
  int Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<int>(Next() % span);
  }
  double Unit() { return UnitOf(Next()); }
  bool Chance(double p) { return Unit() < p; }

 private:
  std::uint64_t state_;
};

// Smooth value noise in [0, 1) on a unit lattice.
double ValueNoise(std::uint64_t seed, double x, double y);
// Three octaves of value noise, still in [0, 1).
double FractalNoise(std::uint64_t seed, double x, double y);

}  // namespace demo
