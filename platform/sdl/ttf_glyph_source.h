// The console's glyphs from a TrueType font through SDL_ttf.
#pragma once

#include <memory>
#include <string>

#include "platform/text_painter.h"

namespace gfx {

// The font in `file` at 16 points, or nullptr when it cannot be opened. SDL_ttf must be
// initialised, and stay so while the source lives.
std::unique_ptr<GlyphSource> OpenTtfGlyphSource(const std::string& file);

}  // namespace gfx
