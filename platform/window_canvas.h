// What a surface bound to the window needs of it: the window's client image and the
// screen-sized back buffer from which the window repaints, both as drawing targets.
#pragma once

#include <mutex>

#include "platform/gfx/bitmap.h"

namespace gfx {

class WindowCanvas {
 public:
  virtual ~WindowCanvas() = default;

  // The picture the window shows in its client area. Drawing on it shows at the next present.
  virtual Bitmap& WindowImage() = 0;
  // The lasting copy the window repaints from (screen-sized, black at start).
  virtual Bitmap& BackBuffer() = 0;
  // Held by whoever draws on or reads either image; the window thread takes it to paint.
  virtual std::mutex& CanvasLock() = 0;
  // Called (without the lock held) after drawing on the window image, so that it is shown.
  virtual void WindowImageChanged() = 0;
};

}  // namespace gfx
