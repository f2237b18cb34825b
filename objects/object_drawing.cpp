// DrawObject: the mask clears the pixels the sprite covers, then the sprite is ORed in, so
// the sprite's pure black pixels are transparent.
#include "objects/object_drawing.h"

namespace {

constexpr int OwnSize = -1;

}  // namespace

void DrawObject(std::int16_t n, std::int16_t v, std::int16_t left, std::int16_t top,
                Surface& frameBuffer, const SpriteTables& sprites) {
  if (n < 0 || n >= SpriteNumbers || v < 0 || v >= SpriteVariants) return;
  if (sprites.images == nullptr || sprites.masks == nullptr) return;
  sprites.masks[v][n].DrawOnto(left, top, OwnSize, OwnSize, gfx::RopSrcAnd, frameBuffer);
  sprites.images[v][n].DrawOnto(left, top, OwnSize, OwnSize, gfx::RopSrcPaint, frameBuffer);
}
