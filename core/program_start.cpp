// Start-up in its fixed order, top to bottom.
#include "core/program_start.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "core/frame_capture.h"
#include "core/frame_pacing.h"
#include "core/data_check.h"
#include "core/live_reload.h"
#include "core/playback.h"
#include "core/recording_sink.h"
#include "core/viewer.h"
#include "data/text_output.h"
#include "platform/console_window.h"
#include "platform/process_end.h"
#include "platform/utf8_path.h"
#include "platform/video_recorder.h"

namespace {

// Headless runs end with their input; say how much was played, for batch use.
void ReportPresentedFrames(const Viewer& viewer, std::chrono::steady_clock::time_point start) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "korvane-map: %llu frames presented in %.2f s\n",
               static_cast<unsigned long long>(viewer.pipeline.FramesHanded()), seconds);
}

// The record readers' progress goes to the console's text layer.
class ConsoleTextOutput final : public TextOutput {
 public:
  explicit ConsoleTextOutput(gfx::ConsoleWindow& console) : console_(console) {}
  void SetTextPosition(int column, int line) override { console_.SetTextPosition(column, line); }
  void PrintText(std::string_view text) override { console_.PrintText(text); }

 private:
  gfx::ConsoleWindow& console_;
};

class ConsolePlaybackKeys final : public PlaybackKeys {
 public:
  explicit ConsolePlaybackKeys(gfx::ConsoleWindow& console) : console_(console) {}
  gfx::ViewerKey NextKey() override { return console_.NextPlaybackKey(); }
  bool TabHeld() override { return console_.IsTabHeld(); }
  void DropPendingKey() override { console_.DropPendingKey(); }

 private:
  gfx::ConsoleWindow& console_;
};

class ConsoleEscapeKey final : public EscapeKey {
 public:
  explicit ConsoleEscapeKey(gfx::ConsoleWindow& console) : console_(console) {}
  bool IsDown() override { return console_.IsEscapeDown(); }

 private:
  gfx::ConsoleWindow& console_;
};

// A failed recording is told once on standard error; the playback goes on, and the exit
// status says so at the end.
RecordingSink* StartRecording(Viewer& viewer, const ViewerOptions& options) {
  auto report = [](const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    gfx::ProcessExitStatus() = 1;
  };
  auto sink = std::make_unique<RecordingSink>(gfx::CreateVideoRecorder(), report);
  gfx::RecordingOptions recording;
  recording.scale = options.recordScale;
  recording.firstFrame = options.recordFirst;
  recording.lastFrame = options.recordLast;
  sink->Open(options.recordPath, recording);
  return &static_cast<RecordingSink&>(viewer.pipeline.Add(std::move(sink)));
}

std::unique_ptr<gfx::ConsoleWindow> OpenConsole(const ViewerOptions& options) {
  if (options.headless) {
    gfx::ConsoleWindowOptions headless;
    headless.headless = true;
    headless.escapeAt = options.escapeAt;
    headless.keysAt = options.viewing.keysAt;
    return gfx::CreateHeadlessConsole(headless);
  }
  return gfx::CreateWindowedConsole();
}

}  // namespace

int RunViewer(const ViewerOptions& options) {
  // Files are read from the data folder by path; the working directory stays where it was.
  if (!options.dataFolder.empty()) {
    std::error_code error;
    if (!std::filesystem::is_directory(gfx::PathFromUtf8(options.dataFolder), error)) {
      if (!error) error = std::make_error_code(std::errc::not_a_directory);
      std::fprintf(stderr, "korvane-map: cannot use %s as the data folder: %s\n",
                   options.dataFolder.c_str(), error.message().c_str());
      return 2;
    }
  }
  const std::string& captureFolder = options.captureFolder;
  if (!captureFolder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(gfx::PathFromUtf8(captureFolder), error);
    if (error) {
      std::fprintf(stderr, "korvane-map: cannot create %s: %s\n", captureFolder.c_str(),
                   error.message().c_str());
      return 2;
    }
  }

  // The image files are read while the window opens and the viewer is made.
  StartedAssetReads assetReads = StartAssetReads(gfx::PathFromUtf8(options.dataFolder));
  std::unique_ptr<gfx::ConsoleWindow> console = OpenConsole(options);
  if (!console) {
    std::fprintf(stderr, "korvane-map: no display can be opened; run with --headless\n");
    return 1;
  }
  console->Start();
  console->WaitUntilReady();

  console->SetTitle("KORVANE MAP");
  console->SetSmallIcon();
  console->RemoveSizingAndBoxes();
  console->PlaceWindow(0, 0, gfx::WindowOuterWidth, gfx::WindowOuterHeight);
  if (options.viewing.scale != 1 || options.viewing.fullscreen)
    console->SetWindowScale(options.viewing.scale, options.viewing.fullscreen);

  // Every surface is constructed empty with the viewer.
  ConsoleEscapeKey escape(*console);
  ViewerServices services;
  services.window = console.get();
  services.escape = &escape;
  services.unpaced = options.unpaced;
  ConsolePlaybackKeys keys(*console);
  services.keys = &keys;
  const auto viewer = std::make_unique<Viewer>(gfx::PathFromUtf8(options.dataFolder), services);
  CaptureSink* capture = nullptr;
  if (!captureFolder.empty()) {
    auto sink = std::make_unique<CaptureSink>(captureFolder, options.captureEvery);
    capture = sink.get();
    viewer->pipeline.Add(std::move(sink));
  }
  RecordingSink* recording =
      options.recordPath.empty() ? nullptr : StartRecording(*viewer, options);

  ConsoleTextOutput progress(*console);
  LoadViewerFiles(*viewer, progress, GeneratedMasks::Written, std::move(assetReads));
  const std::string missing =
      MissingImagesLine(viewer->surfaces, options.dataFolder.empty() ? "." : options.dataFolder);
  if (!missing.empty()) std::fprintf(stderr, "korvane-map: %s\n", missing.c_str());
  const std::unique_ptr<LiveReload> reload = options.watch ? StartLiveReload(*viewer) : nullptr;

  // The window may close, or the input end, in the middle of a frame: the last captured
  // frames are written and the recording completed before the process ends.
  const auto start = std::chrono::steady_clock::now();
  const Viewer* played = viewer.get();
  const bool headless = options.headless;
  gfx::SetProcessEndHook([played, start, capture, recording, headless] {
    if (capture != nullptr) capture->Finish();
    if (recording != nullptr) recording->Finish();
    // The time includes writing the last captured frames.
    if (headless) ReportPresentedFrames(*played, start);
  });
  viewer->controller.overlays.status = options.viewing.status;
  FirstAnswer first;
  first.area = options.viewing.area;
  first.startRow = options.viewing.startRow;
  PlayArea(*viewer, *console, first);
}
