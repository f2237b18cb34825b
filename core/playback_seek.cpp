// Seeking: frames played on without being handed to the sinks. Every frame's objects are
// stepped, but only the last frames before the target are composed in full: everything below
// the frame buffer's top row moves down one line per frame and is gone after BufferHeight
// frames, while the top row is never scrolled over, so what objects draw there persists.
// The top bar and the scroll buffer need nothing earlier: the composed frames redraw the bar
// on the top row, and what they copy down from it has scrolled out before the target.
#include <cstring>
#include <memory>

#include "core/playback.h"
#include "core/viewer.h"
#include "objects/update_objects.h"

namespace {

// The last frames composed in full: a buffer's height, and a row's frames to spare.
constexpr std::int64_t ComposedFrames = BufferHeight + SubStepsPerRow;

void CopyTopRow(const gfx::Bitmap& from, gfx::Bitmap& to) {
  std::memcpy(to.Row(0), from.Row(0), sizeof(std::uint32_t) * static_cast<std::size_t>(BufferWidth));
}

}  // namespace

void Playback::SeekTo(std::int32_t row) {
  if (row < LastPlaybackRow - 1) row = LastPlaybackRow - 1;
  if (row >= row_) return;
  const std::int64_t frames =
      static_cast<std::int64_t>(row_ - row) * SubStepsPerRow - subStep_;
  if (frames > ComposedFrames) SeekTopRowOnly(frames - ComposedFrames);
  while (row_ > row) ComposeNext();
}

void Playback::SeekTopRowOnly(std::int64_t frames) {
  ViewerSurfaces& s = viewer_.surfaces;
  gfx::Bitmap* frame = s.FrameBuffer.Bitmap();
  if (frame == nullptr || frame->Width() != BufferWidth) {
    for (; frames > 0; --frames) ComposeNext();
    return;
  }
  // The objects are drawn onto a one-line buffer standing for the top row; the blits clip
  // them exactly as they clip on the whole buffer.
  Surface topRow;
  topRow.SetImage(std::make_unique<gfx::Bitmap>(BufferWidth, 1));
  gfx::Bitmap& top = *topRow.Bitmap();
  CopyTopRow(*frame, top);
  for (; frames > 0; --frames) {
    if (subStep_ == 0) RunTriggerPass(viewer_, row_);
    UpdateObjects(viewer_.objectSlots, viewer_.moverPathTable, topRow, s.SpriteSet());
    Advance();
  }
  CopyTopRow(top, *frame);
}
