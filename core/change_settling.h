// Changed paths held until the writes have settled: an editor's save in several steps (write,
// rename, touch) is read once, after a quiet spell with no further change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t SettleMs = 150;

class ChangeSettling {
 public:
  explicit ChangeSettling(std::uint32_t quietMs = SettleMs) : quietMs_(quietMs) {}

  // Each change starts the quiet spell again. Ticks wrap after 2^32 ms.
  void Add(std::string path, std::uint32_t nowMs);
  bool Pending() const { return !paths_.empty(); }
  // Changes are held and none came for the quiet spell.
  bool Settled(std::uint32_t nowMs) const;
  // The distinct paths in the order first seen; nothing is held afterwards.
  std::vector<std::string> Take();

 private:
  std::uint32_t quietMs_;
  std::uint32_t lastChangeMs_ = 0;
  std::vector<std::string> paths_;
};
