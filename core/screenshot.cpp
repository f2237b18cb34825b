// The screenshot key's file.
#include "core/screenshot.h"

#include "platform/png_writer.h"
#include "core/playback.h"
#include "core/viewer.h"

std::string ScreenshotName(std::int32_t area, std::uint64_t frame) {
  return "korvane-" + std::to_string(area) + "-" + std::to_string(frame) + ".png";
}

void Playback::TakeScreenshot() {
  const gfx::Bitmap* frame = viewer_.surfaces.FrameBuffer.Bitmap();
  const std::uint64_t handed = viewer_.pipeline.FramesHanded();
  const std::string name = ScreenshotName(area_, handed == 0 ? 0 : handed - 1);
  // The working folder is still the one the viewer was started in.
  const bool written = frame != nullptr && gfx::WritePng(*frame, name).empty();
  viewer_.controller.notice = written ? "saved " + name : "cannot write " + name;
  viewer_.controller.NoteChange();
}
