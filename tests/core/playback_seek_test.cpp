// Seeking on hand-placed objects: an object that crosses the frame buffer's top row leaves
// its pixels there, where they persist and stream down long after; a seek that composes only
// the last frames must still show them, and the top bar must still cover what it covers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/playback.h"
#include "core/viewer.h"
#include "objects/playfield.h"
#include "tests/support/same_pixels.h"

namespace {

constexpr std::int16_t Kind = 21;
constexpr gfx::Colorref Paint = 0x3060C0;

// The fingerprint of every frame handed on from row keepFrom, and the last frame whole.
class KeepingSink final : public FrameSink {
 public:
  void OnFrame(const FrameInfo& info, const gfx::Bitmap& frame) override {
    if (info.row > keepFrom) return;
    frames.push_back(PixelFingerprint(frame));
    last = std::make_unique<gfx::Bitmap>(frame);
  }
  std::int32_t keepFrom = INT32_MAX;
  std::vector<std::uint64_t> frames;
  std::unique_ptr<gfx::Bitmap> last;
};

struct PlacedViewer {
  PlacedViewer() {
    ViewerSurfaces& s = viewer.surfaces;
    s.FrameBuffer.SetImage(std::make_unique<gfx::Bitmap>(BufferWidth, BufferHeight));
    s.ScrollBuffer.SetImage(std::make_unique<gfx::Bitmap>(BufferWidth, BufferHeight));
    auto image = std::make_unique<gfx::Bitmap>(8, 8);
    image->Fill(Paint);
    s.SpriteImages[ObjectVariant][Kind].SetImage(std::move(image));
    s.SpriteMasks[ObjectVariant][Kind].SetImage(std::make_unique<gfx::Bitmap>(8, 8));
    // Riding down one line a frame from just above the buffer: on its top row for 8 frames.
    // One left of the top bar, whose pixels stay; one under it, covered again every frame.
    Place(0, 6 - PlayfieldLeft);
    Place(1, 100 - PlayfieldLeft);
    sink = static_cast<KeepingSink*>(&viewer.pipeline.Add(std::make_unique<KeepingSink>()));
  }
  void Place(int slot, double x) {
    ObjectSlot& object = viewer.objectSlots[slot];
    object.kind = Kind;
    object.recordNo = 1;
    object.x = x;
    object.y = -7 - PlayfieldTop;
  }
  Viewer viewer{"", ViewerServices{nullptr, nullptr, nullptr, true}};
  KeepingSink* sink = nullptr;
};

}  // namespace

TEST(PlaybackSeek, WhatTheTopRowKeepsIsThereAfterASeekPastIt) {
  constexpr std::int32_t KeptFrom = 200;
  PlacedViewer full;
  full.sink->keepFrom = KeptFrom;
  PlayRows(full.viewer, LastArea);
  for (std::int32_t row : {KeptFrom, 100}) {
    PlacedViewer seeking;
    ASSERT_TRUE(PlayRowsFrom(seeking.viewer, LastArea, row));
    const std::size_t skipped = static_cast<std::size_t>(KeptFrom - row) * SubStepsPerRow;
    ASSERT_EQ(seeking.sink->frames.size() + skipped, full.sink->frames.size());
    for (std::size_t k = 0; k < seeking.sink->frames.size(); ++k)
      ASSERT_EQ(seeking.sink->frames[k], full.sink->frames[k + skipped])
          << "from row " << row << ", frame " << k;
  }
  // The check has something to see: the paint stays on the top row and streams down.
  ASSERT_NE(full.sink->last, nullptr);
  const gfx::Bitmap& last = *full.sink->last;
  EXPECT_EQ(last.PixelAt(6, 0), Paint);
  EXPECT_EQ(last.PixelAt(6, 300), Paint);
  EXPECT_EQ(last.PixelAt(100, 0), 0u);
}
