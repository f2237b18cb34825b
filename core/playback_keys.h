// The playback keys as the controller reads them between frames.
#pragma once

#include "platform/viewer_keys.h"

class PlaybackKeys {
 public:
  virtual ~PlaybackKeys() = default;
  // The next key pressed since the last call; None when there is none.
  virtual gfx::ViewerKey NextKey() = 0;
  virtual bool TabHeld() = 0;
  // The key that left an area must not also end the next area's key wait.
  virtual void DropPendingKey() = 0;
};
