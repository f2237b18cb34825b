// F12: the current frame buffer written to the start folder.
#pragma once

#include <cstdint>
#include <string>

// korvane-<area>-<frame>.png, the frame being the number of the last frame handed on.
std::string ScreenshotName(std::int32_t area, std::uint64_t frame);
