// The painter without a font, for the backends that draw the glyphs themselves over what the
// window shows (the web page on its canvas, Windows with GDI): the painter draws the cells and
// the caret, and a console that paints in memory (the headless one) shows black boxes.
#include "platform/text_painter.h"

namespace gfx {

TextPainter::~TextPainter() = default;
bool TextPainter::OpenFont(const std::string&) { return false; }
void TextPainter::CloseFont() { glyphs_.clear(); }
const TextPainter::Glyph* TextPainter::GlyphFor(char32_t, int) { return nullptr; }

}  // namespace gfx
