// A window canvas in memory for tests: a client image, a back buffer and a count of presents.
#pragma once

#include <mutex>

#include "platform/window_canvas.h"

class FakeWindowCanvas final : public gfx::WindowCanvas {
 public:
  FakeWindowCanvas(int windowWidth = 512, int windowHeight = 480, int screenWidth = 800,
                   int screenHeight = 600)
      : windowImage(windowWidth, windowHeight), backBuffer(screenWidth, screenHeight) {}

  gfx::Bitmap& WindowImage() override { return windowImage; }
  gfx::Bitmap& BackBuffer() override { return backBuffer; }
  std::mutex& CanvasLock() override { return mutex; }
  void WindowImageChanged() override { ++presents; }

  gfx::Bitmap windowImage;
  gfx::Bitmap backBuffer;
  std::mutex mutex;
  int presents = 0;
};
