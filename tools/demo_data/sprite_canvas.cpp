// Sprite painting primitives.
#include "tools/demo_data/sprite_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace demo {
namespace {

// Draws shapes into a picture and an opacity mask kept beside it. Every shape paints through Dot,
// which clips to the canvas and marks the mask, so callers may draw past the edges. Outline reads
// that mask, so it belongs after the shapes it should surround, and a second call would add a
// second rim. Finish then turns the mask into colour, leaving unmarked pixels black.
constexpr Rgb DarkestOpaque{12, 12, 12};

}  // namespace

void SpriteCanvas::Dot(int x, int y, Rgb c) {
  if (!image_.Contains(x, y)) return;
  image_.Set(x, y, c);
  opaque_[static_cast<std::size_t>(y) * image_.width + x] = 1;
}

void SpriteCanvas::Rect(int x, int y, int w, int h, Rgb c) {
  for (int py = y; py < y + h; ++py)
    for (int px = x; px < x + w; ++px) Dot(px, py, c);
}

void SpriteCanvas::ShadedRect(int x, int y, int w, int h, Rgb c) {
  for (int py = y; py < y + h; ++py) {
    for (int px = x; px < x + w; ++px) {
      Rgb shade = c;
      if (py == y || px == x) shade = Scale(c, 1.25);
      // Tested after the light rim, so the top right and bottom left corners come out dark.
      if (py == y + h - 1 || px == x + w - 1) shade = Scale(c, 0.7);
      Dot(px, py, shade);
    }
  }
}

void SpriteCanvas::Disc(double cx, double cy, double r, Rgb c) {
  for (int py = 0; py < image_.height; ++py) {
    for (int px = 0; px < image_.width; ++px) {
      const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
      if (dx * dx + dy * dy <= r * r) Dot(px, py, c);
    }
  }
}

void SpriteCanvas::ShadedDisc(double cx, double cy, double r, Rgb c) {
  for (int py = 0; py < image_.height; ++py) {
    for (int px = 0; px < image_.width; ++px) {
      const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
      if (dx * dx + dy * dy > r * r) continue;
      const double light = -(dx + dy) / (r * 1.6);
      // At the top left rim dx + dy is about -1.41 r, so light is 0.88 and is clamped to 0.4; the
      // factor therefore runs from 0.55 to 1.4.
      Dot(px, py, Scale(c, 1.0 + std::clamp(light, -0.45, 0.4)));
    }
  }
}

void SpriteCanvas::Ring(double cx, double cy, double r, double thickness, Rgb c) {
  const double inner = r - thickness;
  for (int py = 0; py < image_.height; ++py) {
    for (int px = 0; px < image_.width; ++px) {
      const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
      const double d = dx * dx + dy * dy;
      if (d <= r * r && d >= inner * inner) Dot(px, py, c);
    }
  }
}

void SpriteCanvas::Line(int x0, int y0, int x1, int y1, Rgb c) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Bresenham with dy held negative. e2 is taken once per step so both tests see the same error
  // and can step diagonally: (0,0) to (2,1) paints (0,0), (1,1), (2,1).
  int err = dx + dy;
  while (true) {
    Dot(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void SpriteCanvas::Outline(Rgb c) {
  // Tests run against this copy because Dot marks the rim as opaque; on the live mask the rim
  // would spread right and down.
  const std::vector<std::uint8_t> before = opaque_;
  auto was = [&](int x, int y) {
    return image_.Contains(x, y) && before[static_cast<std::size_t>(y) * image_.width + x] != 0;
  };
  for (int y = 0; y < image_.height; ++y) {
    for (int x = 0; x < image_.width; ++x) {
      if (was(x, y)) continue;
      if (was(x - 1, y) || was(x + 1, y) || was(x, y - 1) || was(x, y + 1)) Dot(x, y, c);
    }
  }
}

Image SpriteCanvas::Finish() const {
  Image out(image_.width, image_.height);
  for (int y = 0; y < image_.height; ++y) {
    for (int x = 0; x < image_.width; ++x) {
      if (!IsOpaque(x, y)) continue;  // stays pure black: transparent
      Rgb c = image_.At(x, y);
      if (c.r < DarkestOpaque.r && c.g < DarkestOpaque.g && c.b < DarkestOpaque.b) c = DarkestOpaque;
      out.Set(x, y, c);
    }
  }
  return out;
}

}  // namespace demo
