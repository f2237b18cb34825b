// The keys the viewer acts on during playback, as the backends report them, and the names a
// headless key schedule spells them with (X keysym names: period, bracketright, Next, ...).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

enum class ViewerKey : std::uint8_t {
  None,
  Period,        // frame step while paused
  Right,         // frame step while paused
  BracketRight,  // faster
  BracketLeft,   // slower
  Tab,           // unlimited speed while held
  BackSpace,     // leave the area
  Q,             // leave the area
  Next,          // Page Down: skip ahead
  F12,           // screenshot
  I,             // status line
  G,             // tile grid
  O,             // object boxes
  F1,            // help card
};

// nullopt for a name that is not one of ours; letters match in either case.
std::optional<ViewerKey> ViewerKeyFromName(std::string_view name);
std::string_view ViewerKeyName(ViewerKey key);

struct ScheduledKey {
  std::uint64_t frame = 0;  // counted as --escape-at counts
  ViewerKey key = ViewerKey::None;
};

// "K:KEY[,K:KEY...]"; false with the offending entry in `error`.
bool ParseKeySchedule(std::string_view text, std::vector<ScheduledKey>& keys, std::string& error);

}  // namespace gfx
