// What the window shows over the frames when asked for: a status panel, the tile grid, boxes
// around the live objects with the movers' remaining paths, and a help card. They are drawn
// on a copy of the frame that goes to the window, never into the FrameBuffer or the sinks.
#pragma once

#include <string>

#include "core/frame_sinks.h"
#include "platform/gfx/bitmap.h"

class Viewer;

class FrameOverlay {
 public:
  virtual ~FrameOverlay() = default;
  virtual bool Active() const = 0;
  virtual void Draw(gfx::Bitmap& picture, const FrameInfo& info) = 0;
};

class ViewerOverlay final : public FrameOverlay {
 public:
  explicit ViewerOverlay(Viewer& viewer) : viewer_(viewer) {}
  bool Active() const override;
  void Draw(gfx::Bitmap& picture, const FrameInfo& info) override;

 private:
  void DrawText(gfx::Bitmap& picture, int x, int y, const std::string& text);
  void DrawStatus(gfx::Bitmap& picture, const FrameInfo& info);
  void DrawGrid(gfx::Bitmap& picture, const FrameInfo& info);
  void DrawObjects(gfx::Bitmap& picture);
  void DrawHelp(gfx::Bitmap& picture);

  Viewer& viewer_;
};

// The number of objects in use.
int LiveObjects(const Viewer& viewer);
