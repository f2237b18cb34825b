// The options of viewing: playback keys scripted headless, where to start, the overlays, the
// window's size and the area export.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/viewer_keys.h"

struct ViewingOptions {
  std::vector<gfx::ScheduledKey> keysAt;  // --keys-at K:KEY[,K:KEY...]
  std::int32_t area = 0;                  // --area N; 0: the prompt asks
  std::int32_t startRow = INT32_MAX;      // --start-row R; INT32_MAX: the area's first row
  bool status = false;                    // --status
  int scale = 1;                          // --scale N
  bool fullscreen = false;                // --fullscreen
  std::int32_t exportArea = 0;            // --export-area N
  std::string exportOutput;               // --output FILE.png
  std::string exportAllFolder;            // --export-all DIR
  std::string layers = "map,labels,objects,paths";  // --layers
  int exportScale = 1;                    // --export-scale N

  bool Exports() const { return exportArea != 0 || !exportAllFolder.empty(); }
};

// `value` fetches the option's value (from "=value" or the next argument). `known` is false
// for an option that is not one of these; false with `error` for a bad value.
bool ParseViewingOption(std::string_view name, const std::function<bool(std::string_view&)>& value,
                        ViewingOptions& options, std::string& error, bool& known);
// The rules between options, once all are read.
bool CheckViewingOptions(const ViewingOptions& options, std::string& error);
std::string ViewingHelpText();
std::string PlaybackKeysHelpText();
