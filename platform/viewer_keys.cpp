// Key names and the key schedule's text form.
#include "platform/viewer_keys.h"

#include <charconv>

namespace gfx {
namespace {

struct NamedKey {
  std::string_view name;
  ViewerKey key;
};

constexpr NamedKey KeyNames[] = {
    {"period", ViewerKey::Period},   {"Right", ViewerKey::Right},
    {"bracketright", ViewerKey::BracketRight}, {"bracketleft", ViewerKey::BracketLeft},
    {"Tab", ViewerKey::Tab},         {"BackSpace", ViewerKey::BackSpace},
    {"q", ViewerKey::Q},             {"Next", ViewerKey::Next},
    {"F12", ViewerKey::F12},         {"i", ViewerKey::I},
    {"g", ViewerKey::G},             {"o", ViewerKey::O},
    {"F1", ViewerKey::F1},
};

// Longer names must match exactly: tab is not Tab.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Single letters in either case, as a keysym may be written q or Q.
  if (a.size() == 1) return (a[0] | 0x20) == (b[0] | 0x20);
  return a == b;
}

}  // namespace

std::optional<ViewerKey> ViewerKeyFromName(std::string_view name) {
  for (const NamedKey& named : KeyNames)
    if (SameName(named.name, name)) return named.key;
  return std::nullopt;
}

// None has no row in KeyNames, so it comes back as "none", a word that ViewerKeyFromName does not
// accept.
std::string_view ViewerKeyName(ViewerKey key) {
  for (const NamedKey& named : KeyNames)
    if (named.key == key) return named.name;
  return "none";
}

// Takes one entry per turn: 12:q,40:F12 adds frame 12 with Q, then goes on with 40:F12. Entries
// are appended as they are read, so after a false return `keys` still holds the ones before the
// bad entry. Frames stay in the order written, neither sorted nor checked for repeats.
bool ParseKeySchedule(std::string_view text, std::vector<ScheduledKey>& keys, std::string& error) {
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    const std::size_t colon = entry.find(':');
    ScheduledKey scheduled;
    const char* end = entry.data() + (colon == std::string_view::npos ? entry.size() : colon);
    const auto [stop, failure] = std::from_chars(entry.data(), end, scheduled.frame);
    const std::optional<ViewerKey> key =
        colon == std::string_view::npos ? std::nullopt : ViewerKeyFromName(entry.substr(colon + 1));
    // Comparing stop with end refuses digits followed by other text, as in 12x:q; a sign, a
    // leading space or a number past 64 bits fails in from_chars.
    if (colon == 0 || failure != std::errc() || stop != end || !key) {
      error = "bad entry \"" + std::string(entry) + "\"";
      return false;
    }
    scheduled.key = *key;
    keys.push_back(scheduled);
    if (comma == std::string_view::npos) return true;
    // After a trailing comma the text is empty, and the next turn refuses that as a bad entry.
    text.remove_prefix(comma + 1);
  }
}

}  // namespace gfx
