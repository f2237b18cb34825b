// The capture sink: every Nth frame as a PNG file, and a folder that refuses a frame stopping
// the capture with one line that gives the reason, and a failing status at the end.
#include "core/frame_capture.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/process_end.h"
#include "tests/support/scratch_folder.h"

namespace {

using test_support::ScratchFolder;

TEST(CaptureSink, WritesEveryNthFrame) {
  ScratchFolder folder("capture");
  CaptureSink sink(folder.Path().string(), 2);
  const gfx::Bitmap frame(16, 8);
  for (std::uint64_t k = 0; k < 5; ++k) sink.OnFrame({1, 0, 0, k}, frame);
  sink.Finish();
  EXPECT_FALSE(sink.Stopped());
  EXPECT_EQ(folder.Listing(),
            (std::vector<std::string>{"frame-000000.png", "frame-000002.png", "frame-000004.png"}));
}

TEST(CaptureSink, FirstFailureStopsTheCaptureWithOneLineAndAFailingEndStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ScratchFolder scratch("capture");
  // A folder path through a regular file refuses every frame, whoever runs the test.
  const std::string folder = scratch.Write("file", "x").string() + "/frames";
  const gfx::Bitmap frame(16, 8);
  testing::internal::CaptureStderr();
  {
    CaptureSink sink(folder, 1);
    for (std::uint64_t k = 0; k < 50; ++k) sink.OnFrame({1, 0, 0, k}, frame);
    sink.Finish();
    EXPECT_TRUE(sink.Stopped());
  }
  // Frames are written side by side: whichever fails first is told, and only that one.
  const std::string told = testing::internal::GetCapturedStderr();
  const std::string start = "korvane-map: cannot write " + folder + "/frame-";
  const std::string end = ".png: Not a directory; capture stopped\n";
  EXPECT_EQ(told.rfind(start, 0), 0u) << told;
  EXPECT_EQ(told.size(), start.size() + 6 + end.size()) << told;
  EXPECT_TRUE(told.ends_with(end)) << told;
  EXPECT_EXIT(
      {
        CaptureSink sink(folder, 1);
        sink.OnFrame({1, 0, 0, 0}, frame);
        sink.Finish();
        gfx::EndProcessNow();
      },
      ::testing::ExitedWithCode(CaptureFailedStatus), "capture stopped");
  gfx::ProcessExitStatus() = 0;  // the sink above set it for this process too
}

}  // namespace
