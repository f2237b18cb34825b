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

  // A canvas whose images nothing shows may take a present of a whole bitmap at (x, y) as a
  // reference, and copy it in only when the images are next used. Whoever is about to use
  // them calls SettlePresent() first, with the lock held. The source must stay as it was
  // until then or until the next present replaces this one, and a surface settles before it
  // lets its image go. The frame loop keeps that: it draws on its buffers between presents
  // without touching the canvas images. Returns false
  // when the canvas takes no reference (a shown window): the caller draws as usual.
  virtual bool PresentLater(const Bitmap& source, int x, int y, bool withBackBuffer) {
    (void)source, (void)x, (void)y, (void)withBackBuffer;
    return false;
  }
  virtual void SettlePresent() {}
};

}  // namespace gfx
