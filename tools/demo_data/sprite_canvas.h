// A small painter for sprites: shapes lit from the top left, outlines, and a finish that keeps
// transparent pixels pure black and opaque ones never pure black, as the viewer's masks need.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/demo_data/image.h"

namespace demo {

class SpriteCanvas {
 public:
  SpriteCanvas(int width, int height) : image_(width, height), opaque_(static_cast<std::size_t>(width) * height) {}

  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  bool IsOpaque(int x, int y) const {
    return image_.Contains(x, y) && opaque_[static_cast<std::size_t>(y) * image_.width + x] != 0;
  }

  void Dot(int x, int y, Rgb c);
  void Rect(int x, int y, int w, int h, Rgb c);
  // A rectangle shaded lighter on its top and left rim and darker on its bottom and right rim.
  void ShadedRect(int x, int y, int w, int h, Rgb c);
  void Disc(double cx, double cy, double r, Rgb c);
  // A disc lit from the top left.
  void ShadedDisc(double cx, double cy, double r, Rgb c);
  void Ring(double cx, double cy, double r, double thickness, Rgb c);
  void Line(int x0, int y0, int x1, int y1, Rgb c);
  // Surrounds every opaque area with a one-pixel dark rim so the sprite reads on any ground.
  void Outline(Rgb c);

  Image Finish() const;

 private:
  Image image_;
  std::vector<std::uint8_t> opaque_;
};

}  // namespace demo
