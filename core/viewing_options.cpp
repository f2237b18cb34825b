// Parsing, cross-checks and help of the viewing options.
#include "core/viewing_options.h"

#include <charconv>

#include "core/area_export.h"
#include "core/playback.h"
#include "platform/console_window.h"

namespace {

// Succeeds only when the whole text is one number within low..high, both ends included. from_chars
// stops at the first character it can't use, so "12x" parses as 12 but leaves `end` short of the
// text's end and is refused, as are a leading blank or plus sign and a number too big for 32 bits.
// `out` is written only on success, so a caller's value survives bad input.
bool ParseInt(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& out) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  if (value < low || value > high) return false;
  out = value;
  return true;
}

// A 2,048-line picture 8 times over is already 16,384 lines high.
constexpr int MaxExportScale = 8;

}  // namespace

bool ParseViewingOption(std::string_view name, const std::function<bool(std::string_view&)>& value,
                        ViewingOptions& options, std::string& error, bool& known) {
  // Set before any name is compared, so a recognised option with a bad value returns false with
  // `known` still true. Only falling past the last comparison clears it.
  known = true;
  std::string_view text;
  // Shared by the numeric options. `out` is `auto&` because the fields are both std::int32_t and
  // int. A bad value leaves the field alone and builds the message from the name: --export-scale 9
  // gives "--export-scale needs a scale from 1 to 8".
  auto number = [&](std::int32_t low, std::int32_t high, auto& out, const char* what) {
    if (!value(text)) return false;
    std::int32_t read = 0;
    if (!ParseInt(text, low, high, read)) {
      error = std::string(name) + " needs " + what;
      return false;
    }
    out = read;
    return true;
  };
  if (name == "--keys-at") {
    if (!value(text)) return false;
    std::string entry;
    if (!gfx::ParseKeySchedule(text, options.keysAt, entry)) {
      error = "--keys-at needs K:KEY entries separated by commas: " + entry;
      return false;
    }
    return true;
  }
  if (name == "--area") return number(FirstArea, LastArea, options.area, "an area from 1 to 16");
  // Row numbers fall as play advances, so the last playback row is the low bound and the first
  // area's start row the high one. The tighter limit of the chosen area waits for
  // CheckViewingOptions, because --area may come later on the command line.
  if (name == "--start-row")
    return number(LastPlaybackRow, AreaStartRow(FirstArea), options.startRow, "a map row");
  // The assignment yields true, which doubles as the success result; `value` is not called for a
  // switch.
  if (name == "--status") return options.status = true;
  if (name == "--scale") return number(1, gfx::MaxWindowScale, options.scale, "a scale from 1 to 6");
  if (name == "--fullscreen") return options.fullscreen = true;
  if (name == "--export-area")
    return number(FirstArea, LastArea, options.exportArea, "an area from 1 to 16");
  if (name == "--export-scale")
    return number(1, MaxExportScale, options.exportScale, "a scale from 1 to 8");
  if (name == "--output" || name == "--export-all" || name == "--layers") {
    if (!value(text)) return false;
    std::string& out = name == "--output"       ? options.exportOutput
                       : name == "--export-all" ? options.exportAllFolder
                                                : options.layers;
    out = text;
    // The list is parsed here only to refuse a bad one early. The parsed layers are dropped and
    // the option keeps the text.
    if (name == "--layers") {
      ExportLayers layers;
      return ParseExportLayers(text, layers, error);
    }
    return true;
  }
  known = false;
  return false;
}

bool CheckViewingOptions(const ViewingOptions& options, std::string& error) {
  // 0 can stand for "not given" because --export-area accepts no number below FirstArea.
  if (options.exportArea != 0 && options.exportOutput.empty()) {
    error = "--export-area needs --output FILE.png";
    return false;
  }
  if (!options.exportOutput.empty() && options.exportArea == 0) {
    error = "--output goes with --export-area";
    return false;
  }
  if (options.startRow != INT32_MAX) {
    // Tested before the row limit, since area 0 has no start row to compare with.
    if (options.area == 0) {
      error = "--start-row needs --area";
      return false;
    }
    // The area's first row itself passes; only larger numbers, which lie before the area begins,
    // are refused.
    if (options.startRow > AreaStartRow(options.area)) {
      error = "--start-row must not be above the area's first row, " +
              std::to_string(AreaStartRow(options.area));
      return false;
    }
  }
  return true;
}

// The ranges are typed out here and again in ParseViewingOption's messages, so a change to an
// area, window scale or export scale limit must be carried into both by hand.
std::string ViewingHelpText() {
  return "  --area N            answer the first AREA= prompt with N (1-16)\n"
         "  --start-row R       with --area: play the area from row R on; the rows above it\n"
         "                      are played through without being shown\n"
         "  --status            show the status line from the start (key I)\n"
         "  --scale N           show the window N times its size (1-6), nearest neighbour\n"
         "  --fullscreen        fullscreen at the largest whole scale that fits, on black\n"
         "  --keys-at K:KEY[,K:KEY...]  headless only: press KEY when K frames have been\n"
         "                      presented, counted as --escape-at counts. KEY is one of\n"
         "                      period Right bracketright bracketleft Tab BackSpace q Next\n"
         "                      F12 i g o F1; Tab counts as held until the next frame\n"
         "  --export-area N     with no window, write area N as one picture: its 256 rows,\n"
         "                      the row labels, every object it spawns and the movers' paths\n"
         "  --output FILE.png   the export's picture; FILE.json beside it lists the objects\n"
         "  --export-all DIR    write DIR/area-01.png ... area-16.png, each with its JSON\n"
         "  --layers LIST       what an export draws, of map,labels,objects,paths (all)\n"
         "  --export-scale N    enlarge the export N times (1-8), nearest neighbour\n";
}

// ParseViewingOption compares whole names, so the --name=value form depends on its caller cutting
// off "=value" and handing it over through `value`.
std::string PlaybackKeysHelpText() {
  return "Every option with a value also takes the form --name=value.\n"
         "\n"
         "Keys during playback:\n"
         "  Escape              pause; Escape again resumes\n"
         "  . or Right          while paused: one frame on\n"
         "  ] and [             speed up and down: 1/4, 1/2, 1, 2, 4, 8, unlimited\n"
         "  Tab                 unlimited while held\n"
         "  Page Down           skip 32 rows ahead\n"
         "  Backspace or Q      leave the area, back to AREA=\n"
         "  I G O F1            status line, tile grid, object boxes, this help card\n"
         "  F12                 screenshot korvane-<area>-<frame>.png in the start folder\n"
         "  F11 or Alt+Enter    fullscreen on and off (window)\n"
         "  Ctrl+= and Ctrl+-   window scale up and down (window)\n";
}
