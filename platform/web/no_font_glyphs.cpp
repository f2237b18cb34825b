// The page draws the text layer itself, over the canvas, so the painter has no font here:
// a console that paints in memory (the headless one) shows its cells as black boxes.
#include "platform/text_painter.h"

namespace gfx {

TextPainter::~TextPainter() = default;
bool TextPainter::OpenFont(const std::string&) { return false; }
void TextPainter::CloseFont() { glyphs_.clear(); }
const TextPainter::Glyph* TextPainter::GlyphFor(char32_t, int) { return nullptr; }

}  // namespace gfx
