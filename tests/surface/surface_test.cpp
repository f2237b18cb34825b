// Surfaces: binding, region copies, draw sizes, and the back-buffer rules for bound and
// unbound surfaces.
#include "surface/surface.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/blit.h"
#include "tests/support/fake_window_canvas.h"

namespace {

std::unique_ptr<gfx::Bitmap> Solid(int w, int h, gfx::Colorref c) {
  auto b = std::make_unique<gfx::Bitmap>(w, h);
  b->Fill(c);
  return b;
}

class SurfaceTest : public ::testing::Test {
 protected:
  FakeWindowCanvas canvas;
};

}  // namespace

// A side of zero or less is missing and is worked out from the other side and the image's
// proportions; with both missing the image's own size is used. 32 wide from a 16x8 image gives 32
// * 8 / 16 = 16 high. Division drops the fraction: 5 * 7 / 3 gives 11, and 1 * 8 / 16 gives 0, so
// a filled-in side can still come out as zero. Two given sides are kept as they are, whatever the
// proportions.
TEST(ResolveDrawSize, FillsMissingSidesFromTheImage) {
  struct Case {
    int width, height, imageWidth, imageHeight, expectedWidth, expectedHeight;
  } cases[] = {
      {-1, -1, 16, 8, 16, 8}, {0, 0, 16, 8, 16, 8}, {32, -1, 16, 8, 32, 16},
      {-1, 4, 16, 8, 8, 4},   {5, 0, 3, 7, 5, 11},  {7, 9, 16, 8, 7, 9},
      {1, 0, 16, 8, 1, 0},
  };
  for (const Case& c : cases) {
    // ResolveDrawSize changes its first two arguments in place, so it works on copies and the case
    // stays intact for the failure messages.
    int w = c.width, h = c.height;
    Surface::ResolveDrawSize(w, h, c.imageWidth, c.imageHeight);
    EXPECT_EQ(w, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(h, c.expectedHeight) << c.width << "x" << c.height;
  }
}

TEST_F(SurfaceTest, EmptySurfaceHasNoSizeAndDrawsNothing) {
  Surface empty, target;
  target.SetImage(Solid(2, 2, 0x123456));
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_EQ(empty.Height(), 0);
  EXPECT_EQ(empty.DrawOnto(0, 0, -1, -1, gfx::RopSrcCopy, target), 0);
  EXPECT_EQ(target.Bitmap()->PixelAt(0, 0), 0x123456u);
}

// The refusal goes by the image, not only by the surface: DrawOntoBitmap gets no surface as its
// target, yet returns 0 when handed the source's own bitmap.
TEST_F(SurfaceTest, DrawingOntoItselfReturnsZeroAndChangesNothing) {
  Surface s;
  s.SetImage(Solid(2, 2, 0x00FF00));
  EXPECT_EQ(s.DrawOnto(1, 1, -1, -1, gfx::RopSrcCopy, s), 0);
  EXPECT_EQ(s.DrawOntoBitmap(0, 0, -1, -1, gfx::RopSrcCopy, s.Bitmap()), 0);
  EXPECT_EQ(s.Bitmap()->PixelAt(0, 0), 0x00FF00u);
  Surface a, b;  // both empty: the same (absent) image
  EXPECT_EQ(a.DrawOnto(0, 0, -1, -1, gfx::RopSrcCopy, b), 0);
}

// The target starts white, so a draw that did nothing would show as well as one that used another
// operation.
TEST_F(SurfaceTest, RopZeroDrawsLikeSourceCopy) {
  Surface source, target;
  source.SetImage(Solid(1, 1, 0x0000FF));
  target.SetImage(Solid(1, 1, 0xFFFFFF));
  EXPECT_EQ(source.DrawOnto(0, 0, -1, -1, 0, target), 1);
  EXPECT_EQ(target.Bitmap()->PixelAt(0, 0), 0x0000FFu);
}

// Being bound matters for drawing on the window, not for drawing between surfaces. Both surfaces
// share one canvas here, and still only the target's own image changes and no present is counted.
TEST_F(SurfaceTest, DrawOntoBetweenBoundSurfacesNeverTouchesTheWindow) {
  Surface source, target;
  source.SetImage(Solid(4, 4, 0xFFFFFF));
  target.SetImage(Solid(8, 8, 0));
  source.BindToWindow(&canvas);
  target.BindToWindow(&canvas);
  EXPECT_EQ(source.DrawOnto(2, 2, -1, -1, gfx::RopSrcCopy, target), 1);
  EXPECT_EQ(target.Bitmap()->PixelAt(2, 2), 0xFFFFFFu);
  EXPECT_EQ(canvas.windowImage.PixelAt(2, 2), 0u);
  EXPECT_EQ(canvas.backBuffer.PixelAt(2, 2), 0u);
  EXPECT_EQ(canvas.presents, 0);
}

// A 3x2 image put at (1, 1) covers columns 1 to 3 and rows 1 to 2, so (3, 2) is its last pixel and
// (4, 2) lies just outside. One put must change both canvas images but count as a single present.
TEST_F(SurfaceTest, PutOnBoundSurfaceReachesWindowAndBackBuffer) {
  Surface frame;
  frame.SetImage(Solid(3, 2, 0x0000FF));
  frame.BindToWindow(&canvas);
  EXPECT_EQ(frame.Put(1, 1, gfx::RopSrcCopy), 1);
  EXPECT_EQ(canvas.windowImage.PixelAt(1, 1), 0x0000FFu);
  EXPECT_EQ(canvas.windowImage.PixelAt(3, 2), 0x0000FFu);
  EXPECT_EQ(canvas.windowImage.PixelAt(4, 2), 0u);
  EXPECT_EQ(canvas.backBuffer.PixelAt(3, 2), 0x0000FFu);
  EXPECT_EQ(canvas.presents, 1);
}

TEST_F(SurfaceTest, UnboundSurfaceNeverDrawsOnTheBackBuffer) {
  Surface frame;
  frame.SetImage(Solid(3, 2, 0x0000FF));
  EXPECT_EQ(frame.Put(0, 0, gfx::RopSrcCopy), 0);  // no window to draw on
  frame.PutPixel(0, 0, 0x00FF00);
  EXPECT_EQ(frame.Bitmap()->PixelAt(0, 0), 0x00FF00u);
  EXPECT_EQ(canvas.backBuffer.PixelAt(0, 0), 0u);
  EXPECT_EQ(canvas.windowImage.PixelAt(0, 0), 0u);
}

// PutPixel writes the surface's image and the back buffer but leaves the window image alone, so
// the pixel is not visible there until something else copies it over.
TEST_F(SurfaceTest, PutPixelOnBoundSurfaceAlsoSetsTheBackBuffer) {
  Surface mask;
  mask.SetImage(Solid(4, 4, 0));
  mask.BindToWindow(&canvas);
  mask.PutPixel(3, 2, 0xFFFFFF);
  EXPECT_EQ(mask.Bitmap()->PixelAt(3, 2), 0xFFFFFFu);
  EXPECT_EQ(canvas.backBuffer.PixelAt(3, 2), 0xFFFFFFu);
  EXPECT_EQ(canvas.windowImage.PixelAt(3, 2), 0u);
  // The repeat follows the flag even outside the surface's own image.
  mask.PutPixel(10, 10, 0xFFFFFF);
  EXPECT_EQ(canvas.backBuffer.PixelAt(10, 10), 0xFFFFFFu);
}

TEST_F(SurfaceTest, BoundRegionCopiesReadTheBackBuffer) {
  // The same spot gets a different colour in each canvas image, so the copied pixel tells which of
  // the two was read.
  canvas.backBuffer.SetPixel(5, 6, 0x00FF00);
  canvas.windowImage.SetPixel(5, 6, 0x0000FF);
  Surface bound, unbound;
  bound.BindToWindow(&canvas);
  ASSERT_EQ(bound.CreateFromWindowRegion(5, 6, 2, 2), 1);
  EXPECT_EQ(bound.Width(), 2);
  EXPECT_EQ(bound.Bitmap()->PixelAt(0, 0), 0x00FF00u);
  // Unbound surfaces have no window: a black image, and the copy reports failure.
  EXPECT_EQ(unbound.CreateFromWindowRegion(0, 0, 2, 2), 0);
  EXPECT_EQ(unbound.Width(), 2);
  // Outside the source reads black; sizes of zero or less make no image.
  ASSERT_EQ(bound.CreateFromWindowRegion(-1, -1, 2, 2), 1);
  EXPECT_EQ(bound.Bitmap()->PixelAt(1, 1), 0u);
  EXPECT_EQ(bound.CreateFromWindowRegion(0, 0, 0, 5), 0);
  // A refused size also drops the image the surface held before, unlike a refused
  // CreateFromSurface, which keeps it.
  EXPECT_EQ(bound.Bitmap(), nullptr);
}

// Callers may hold the bitmap pointer across a bind: neither the first bind nor a repeated one to
// the same canvas replaces the image.
TEST_F(SurfaceTest, BindingKeepsTheImage) {
  Surface s;
  s.SetImage(Solid(2, 2, 0x010203));
  gfx::Bitmap* before = s.Bitmap();
  EXPECT_EQ(s.BindToWindow(&canvas), 1);
  EXPECT_EQ(s.BindToWindow(&canvas), 1);
  EXPECT_EQ(s.Bitmap(), before);
  EXPECT_TRUE(s.UsesBackBuffer());
  EXPECT_EQ(s.Window(), &canvas);
}

// The source's marked pixel (1, 1) lands at (0, 0) when the region starts at (1, 1), and stays at
// (1, 1) when it starts at (0, 0). The second copy is made after binding and must still read the
// source surface, not the canvas.
TEST_F(SurfaceTest, CreateFromSurfaceCopiesWhetherBoundOrNot) {
  Surface source, copy;
  source.SetImage(Solid(4, 4, 0x445566));
  source.Bitmap()->SetPixel(1, 1, 0x0000FF);
  EXPECT_EQ(copy.CreateFromSurface(1, 1, 2, 2, source), 1);
  EXPECT_EQ(copy.Bitmap()->PixelAt(0, 0), 0x0000FFu);
  copy.BindToWindow(&canvas);
  EXPECT_EQ(copy.CreateFromSurface(0, 0, 3, 3, source), 1);
  EXPECT_EQ(copy.Bitmap()->PixelAt(1, 1), 0x0000FFu);
  EXPECT_EQ(canvas.presents, 0);
}

// Both refusals must come before the old image is released. Otherwise a surface copying from
// itself would lose the very pixels it is to read, and an empty source would wipe a good image.
TEST_F(SurfaceTest, CreateFromSurfaceRefusesItselfAndEmptySources) {
  Surface s, emptyA, emptyB;
  s.SetImage(Solid(2, 2, 0x111111));
  gfx::Bitmap* before = s.Bitmap();
  EXPECT_EQ(s.CreateFromSurface(0, 0, 1, 1, s), 0);
  EXPECT_EQ(s.Bitmap(), before);
  EXPECT_EQ(emptyA.CreateFromSurface(0, 0, 1, 1, emptyB), 0);
  EXPECT_EQ(emptyA.Bitmap(), nullptr);
  EXPECT_EQ(s.CreateFromSurface(0, 0, 1, 1, emptyA), 0);
  EXPECT_EQ(s.Bitmap(), before);
}

// Stretching two columns to four gives each source column two target columns: 0 and 1 take the
// first colour, 2 and 3 the second. The checks at columns 1 and 2 sit on either side of that edge,
// with no blended colour between. Row 2 is the first one below the drawn area.
TEST_F(SurfaceTest, ScaledPutUsesNearestNeighbour) {
  Surface s;
  s.SetImage(Solid(2, 1, 0x0000FF));
  s.Bitmap()->SetPixel(1, 0, 0xFF0000);
  s.BindToWindow(&canvas);
  EXPECT_EQ(s.PutScaled(0, 0, 4, -1, gfx::RopSrcCopy), 1);  // height follows the aspect ratio: 2
  EXPECT_EQ(canvas.windowImage.PixelAt(1, 1), 0x0000FFu);
  EXPECT_EQ(canvas.windowImage.PixelAt(2, 1), 0xFF0000u);
  EXPECT_EQ(canvas.windowImage.PixelAt(0, 2), 0u);
}

// Each surface draws at its own column, so a put that reached the wrong canvas would leave a
// colour where the checks expect black. The present counts are kept per canvas too.
TEST_F(SurfaceTest, EachSurfaceDrawsOnTheWindowItWasBoundTo) {
  FakeWindowCanvas other;
  Surface here, there, nowhere;
  here.SetImage(Solid(1, 1, 0x0000FF));
  there.SetImage(Solid(1, 1, 0x00FF00));
  nowhere.SetImage(Solid(1, 1, 0xFF0000));
  here.BindToWindow(&canvas);
  there.BindToWindow(&other);
  EXPECT_EQ(here.Put(0, 0, gfx::RopSrcCopy), 1);
  EXPECT_EQ(there.Put(1, 0, gfx::RopSrcCopy), 1);
  EXPECT_EQ(nowhere.Put(2, 0, gfx::RopSrcCopy), 0);
  EXPECT_EQ(canvas.windowImage.PixelAt(0, 0), 0x0000FFu);
  EXPECT_EQ(canvas.backBuffer.PixelAt(0, 0), 0x0000FFu);
  EXPECT_EQ(canvas.windowImage.PixelAt(1, 0), 0u);
  EXPECT_EQ(other.windowImage.PixelAt(1, 0), 0x00FF00u);
  EXPECT_EQ(other.backBuffer.PixelAt(1, 0), 0x00FF00u);
  EXPECT_EQ(other.windowImage.PixelAt(0, 0), 0u);
  EXPECT_EQ(canvas.windowImage.PixelAt(2, 0), 0u);
  EXPECT_EQ(canvas.presents, 1);
  EXPECT_EQ(other.presents, 1);
}

namespace {

// A canvas nothing shows: it keeps a present by reference and copies it in when settled.
class DeferringCanvas final : public gfx::WindowCanvas {
 public:
  gfx::Bitmap& WindowImage() override { return inner.windowImage; }
  gfx::Bitmap& BackBuffer() override { return inner.backBuffer; }
  std::mutex& CanvasLock() override { return inner.mutex; }
  void WindowImageChanged() override { ++inner.presents; }
  // Only the address of the source is kept, so the bitmap must stay alive and unchanged until
  // SettlePresent has run. Returning true tells the surface that the canvas has taken the copy
  // over.
  bool PresentLater(const gfx::Bitmap& source, int x, int y, bool withBackBuffer) override {
    // There is room for one pending present, so an earlier one is copied in first; overwriting it
    // would lose its pixels.
    SettlePresent();
    pending = &source;
    // The rectangle is used as plain storage: x and y hold the position, width holds 1 when the
    // back buffer is to be drawn as well, and height is not read.
    at = {x, y, withBackBuffer ? 1 : 0, 0};
    return true;
  }
  void SettlePresent() override {
    // Settling with nothing pending does nothing, so it can be called before every use of the
    // window.
    if (pending == nullptr) return;
    gfx::Blit(inner.windowImage, at.x, at.y, *pending, gfx::RopSrcCopy);
    if (at.width == 1) gfx::Blit(inner.backBuffer, at.x, at.y, *pending, gfx::RopSrcCopy);
    pending = nullptr;
  }
  FakeWindowCanvas inner;
  const gfx::Bitmap* pending = nullptr;
  gfx::Rect at;
};

}  // namespace

// The frame's put leaves only its bitmap's address in the canvas, yet the present is counted at
// once. Every later draw on the canvas has to settle it first.
TEST(DeferredPresent, APlainPutIsHandedOverAndSettledBeforeTheWindowIsNextUsed) {
  DeferringCanvas canvas;
  Surface frame, pen, dot;
  frame.SetImage(Solid(3, 2, 0x0000FF));
  frame.BindToWindow(&canvas);
  pen.SetImage(Solid(1, 1, 0));
  pen.BindToWindow(&canvas);
  dot.SetImage(Solid(1, 1, 0));
  dot.BindToWindow(&canvas);
  EXPECT_EQ(frame.Put(1, 1, gfx::RopSrcCopy), 1);
  EXPECT_EQ(canvas.pending, frame.Bitmap());
  EXPECT_EQ(canvas.inner.windowImage.PixelAt(1, 1), 0u) << "not copied yet";
  EXPECT_EQ(canvas.inner.presents, 1);
  // Drawing on the window brings the present in first, so the drawing lands on top of it.
  pen.Put(2, 1, gfx::RopSrcAnd);
  EXPECT_EQ(canvas.pending, nullptr);
  EXPECT_EQ(canvas.inner.windowImage.PixelAt(1, 1), 0x0000FFu);
  // The black pen ANDed onto the frame's red gives 0. Had the frame been copied in after the pen,
  // this pixel would be red again.
  EXPECT_EQ(canvas.inner.windowImage.PixelAt(2, 1), 0u);
  EXPECT_EQ(canvas.inner.backBuffer.PixelAt(3, 2), 0x0000FFu);
  // So does a pixel that a bound surface repeats onto the back buffer.
  frame.Put(1, 1, gfx::RopSrcCopy);
  dot.PutPixel(3, 2, 0xFFFFFF);
  EXPECT_EQ(canvas.pending, nullptr);
  // White survives here only if the frame was settled before the dot was set; the other order
  // would cover it with the frame's red.
  EXPECT_EQ(canvas.inner.backBuffer.PixelAt(3, 2), 0xFFFFFFu);
  EXPECT_EQ(canvas.inner.backBuffer.PixelAt(2, 2), 0x0000FFu);
}

TEST(DeferredPresent, AnImageLetGoIsSettledFirstAndOtherDrawsAreNotHandedOver) {
  DeferringCanvas canvas;
  Surface frame;
  frame.SetImage(Solid(3, 2, 0x00FF00));
  frame.BindToWindow(&canvas);
  frame.Put(0, 0, gfx::RopSrcCopy);
  // The canvas still points at this bitmap, so deleting it without settling first would leave a
  // dangling pointer for the next settle to read.
  frame.DeleteImage();
  EXPECT_EQ(canvas.pending, nullptr);
  EXPECT_EQ(canvas.inner.windowImage.PixelAt(2, 1), 0x00FF00u);

  // Scaled puts and other raster operations draw at once.
  frame.SetImage(Solid(3, 2, 0x0000FF));
  frame.PutScaled(0, 4, 6, 4, gfx::RopSrcCopy);
  frame.Put(0, 10, gfx::RopSrcPaint);
  EXPECT_EQ(canvas.pending, nullptr);
  // The scaled put fills columns 0 to 5 and rows 4 to 7, and the OR put fills rows 10 and 11 over
  // black, which leaves the source colour. Each check reads the last pixel of its area, and the
  // areas do not overlap.
  EXPECT_EQ(canvas.inner.windowImage.PixelAt(5, 7), 0x0000FFu);
  EXPECT_EQ(canvas.inner.windowImage.PixelAt(2, 11), 0x0000FFu);
}
