// The recording sink against a recorder double: cadence stamps, one report per failure, and
// nothing handed on after one.
#include "core/recording_sink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/recorder_readback.h"
#include "tests/support/scratch_folder.h"

namespace {

// Kept outside the recorder because the sink takes ownership of that one; the test still reads the
// log once the sink is gone.
struct RecorderLog {
  std::vector<std::int64_t> stamps;
  int finishes = 0;
};

// Fails its Open, or its Push of frame `failAt` (counted from 0), with the given reason.
class ScriptedRecorder final : public gfx::VideoRecorder {
 public:
  ScriptedRecorder(RecorderLog& log, bool failOpen, int failAt)
      : log_(log), failOpen_(failOpen), failAt_(failAt) {}
  std::string Open(const std::string&, const gfx::RecordingOptions&) override {
    return failOpen_ ? "cannot open x.mkv.part: No such file or directory" : "";
  }
  // The stamp is logged before the outcome is chosen, so a failing push counts too: with `failAt`
  // 2 the third push makes the size 3, 3 - 1 matches, and three stamps remain. A `failAt` of -1
  // matches no push.
  std::string Push(const gfx::Bitmap&, std::int64_t timestampMs) override {
    log_.stamps.push_back(timestampMs);
    return static_cast<int>(log_.stamps.size()) - 1 == failAt_
               ? "cannot write x.mkv: No space left on device"
               : "";
  }
  std::string Finish() override {
    ++log_.finishes;
    return "";
  }

 private:
  RecorderLog& log_;
  bool failOpen_;
  int failAt_;
};

struct SinkRun {
  RecorderLog log;
  std::vector<std::string> reports;
  bool failed = false;
};

// `run` is declared before the sink because both the recorder and the report callback hold
// references into it.
SinkRun HandFrames(int frames, bool failOpen, int failAt) {
  SinkRun run;
  RecordingSink sink(std::make_unique<ScriptedRecorder>(run.log, failOpen, failAt),
                     [&run](const std::string& line) { run.reports.push_back(line); });
  sink.Open("x.mkv", {});
  const gfx::Bitmap frame(4, 3);
  // Frames go on being handed over after a failure, so the stamps show whether the sink stopped
  // passing them on.
  for (int i = 0; i < frames; ++i) {
    FrameInfo info;
    info.frameNumber = static_cast<std::uint64_t>(i);
    sink.OnFrame(info, frame);
  }
  sink.Finish();
  // The second call must not reach the recorder again: the tests expect `finishes` to be 1.
  sink.Finish();
  run.failed = sink.Failed();
  return run;
}

TEST(RecordingSink, StampsFramesWithTheCadenceNotTheClock) {
  const SinkRun run = HandFrames(8, false, -1);
  EXPECT_EQ(run.log.stamps, (std::vector<std::int64_t>{0, 34, 68, 101, 135, 169, 202, 236}));
  EXPECT_EQ(CadenceTimestampMs(3000), 101000);  // 1000 times three frames: 101 s exactly
  EXPECT_EQ(CadenceTimestampMs(3001), 101034);
  EXPECT_EQ(run.log.finishes, 1);
  EXPECT_TRUE(run.reports.empty());
  EXPECT_FALSE(run.failed);
}

TEST(RecordingSink, FailureIsReportedOnceAndEndsTheRecording) {
  struct Case {
    bool failOpen;
    int failAt;
    // Includes the push that failed, but is 0 when Open fails.
    std::size_t framesPushed;
    std::string report;
  };
  const Case cases[] = {
      {true, -1, 0,
       "korvane-map: recording failed: cannot open x.mkv.part: No such file or directory"},
      {false, 2, 3, "korvane-map: recording failed: cannot write x.mkv: No space left on device"},
  };
  for (const Case& c : cases) {
    const SinkRun run = HandFrames(6, c.failOpen, c.failAt);
    EXPECT_EQ(run.log.stamps.size(), c.framesPushed);
    // The recorder is finished once even when its Open failed.
    EXPECT_EQ(run.log.finishes, 1);
    EXPECT_EQ(run.reports, std::vector<std::string>{c.report});
    EXPECT_TRUE(run.failed);
  }
}

// The window closing mid-playback: the process end finishes the recording on its own thread
// while the playback thread is still handing frames on.
TEST(RecordingSink, FinishFromAnotherThreadLeavesACompleteFile) {
  test_support::ScratchFolder folder("recording-sink");
  const std::string path = (folder.Path() / "closed.mkv").string();
  std::vector<std::string> reports;
  RecordingSink sink(gfx::CreateVideoRecorder(),
                     [&reports](const std::string& line) { reports.push_back(line); });
  sink.Open(path, {});
  std::atomic<std::uint64_t> handed{0};
  std::thread playback([&] {
    const gfx::Bitmap frame(64, 48);
    for (std::uint64_t k = 0; k < 400; ++k) {
      FrameInfo info;
      info.frameNumber = k;
      sink.OnFrame(info, frame);
      // Set only after OnFrame returns, so a value of 20 means frames 0 to 19 have been handed
      // over.
      handed = k + 1;
    }
  });
  while (handed < 20) std::this_thread::yield();
  // Called before the join so that it can overlap OnFrame on the playback thread.
  sink.Finish();
  // Joined before `reports` is read, since the callback may append to that plain vector from the
  // playback thread.
  playback.join();

  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(sink.Failed());
  std::vector<gfx::RecordedFrame> frames;
  ASSERT_EQ(gfx::ReadRecording(path, frames), "");
  // How many frames get in before Finish depends on scheduling, so only the bounds are fixed: the
  // 20 waited for and the 400 offered.
  EXPECT_GE(frames.size(), 20u);
  EXPECT_LE(frames.size(), 400u);
}

}  // namespace
