// The quiet spell of ChangeSettling, measured on the wrapping millisecond tick.
#include "core/change_settling.h"

#include <algorithm>
#include <utility>

void ChangeSettling::Add(std::string path, std::uint32_t nowMs) {
  lastChangeMs_ = nowMs;
  if (std::find(paths_.begin(), paths_.end(), path) == paths_.end())
    paths_.push_back(std::move(path));
}

bool ChangeSettling::Settled(std::uint32_t nowMs) const {
  return Pending() && nowMs - lastChangeMs_ >= quietMs_;
}

std::vector<std::string> ChangeSettling::Take() { return std::exchange(paths_, {}); }
