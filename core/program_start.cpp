// Start-up in its fixed order, top to bottom.
#include "core/program_start.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "core/asset_loading.h"
#include "core/frame_capture.h"
#include "core/frame_pacing.h"
#include "core/playback.h"
#include "core/recording_sink.h"
#include "core/viewer_surfaces.h"
#include "data/ground_object_table.h"
#include "data/map_grid.h"
#include "data/mover_path_table.h"
#include "data/text_output.h"
#include "objects/kind_map.h"
#include "platform/console_window.h"
#include "platform/process_end.h"
#include "platform/video_recorder.h"
#include "surface/surface.h"

namespace {

constexpr int ReadyPollMs = 20;

std::chrono::steady_clock::time_point playbackStart;
RecordingSink* recording = nullptr;
bool reportFrames = false;

// Headless runs end with their input; say how much was played, for batch use.
void ReportPresentedFrames() {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - playbackStart).count();
  std::fprintf(stderr, "korvane-map: %llu frames presented in %.2f s\n",
               static_cast<unsigned long long>(PresentedFrames()), seconds);
}

// The window may close, or the input end, at any moment: the recording is completed first.
void EndOfRun() {
  if (recording != nullptr) recording->Finish();
  if (reportFrames) ReportPresentedFrames();
}

// A failed recording is told once; the playback goes on and the exit status says so.
std::unique_ptr<RecordingSink> StartRecording(const ViewerOptions& options) {
  auto sink = std::make_unique<RecordingSink>(gfx::CreateVideoRecorder(), [](const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    gfx::SetProcessExitStatus(1);
  });
  gfx::RecordingOptions recordingOptions;
  recordingOptions.scale = options.recordScale;
  recordingOptions.firstFrame = options.recordFirst;
  recordingOptions.lastFrame = options.recordLast;
  sink->Open(options.recordPath, recordingOptions);
  return sink;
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

class ConsoleEscapeKey final : public EscapeKey {
 public:
  explicit ConsoleEscapeKey(gfx::ConsoleWindow& console) : console_(console) {}
  bool IsDown() override { return console_.IsEscapeDown(); }

 private:
  gfx::ConsoleWindow& console_;
};

std::unique_ptr<gfx::ConsoleWindow> OpenConsole(const ViewerOptions& options) {
  if (options.headless) {
    gfx::ConsoleWindowOptions headless;
    headless.headless = true;
    headless.escapeAt = options.escapeAt;
    return gfx::CreateHeadlessConsoleWindow(headless);
  }
  return gfx::CreateSdlConsoleWindow();
}

}  // namespace

int RunViewer(const ViewerOptions& options) {
  // The capture folder is named from where the viewer was started, not from the data folder.
  std::error_code startError;
  const std::filesystem::path startFolder = std::filesystem::current_path(startError);
  std::string captureFolder;
  if (!options.captureFolder.empty()) {
    std::error_code error;
    captureFolder = std::filesystem::absolute(options.captureFolder, error).string();
    if (error) captureFolder = options.captureFolder;
  }
  if (!options.dataFolder.empty()) {
    std::error_code error;
    std::filesystem::current_path(options.dataFolder, error);
    if (error) {
      std::fprintf(stderr, "korvane-map: cannot use %s as the data folder: %s\n",
                   options.dataFolder.c_str(), error.message().c_str());
      return 2;
    }
  }
  if (!captureFolder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(captureFolder, error);
    if (error) {
      std::fprintf(stderr, "korvane-map: cannot create %s: %s\n", captureFolder.c_str(),
                   error.message().c_str());
      return 2;
    }
  }
  SetFrameCapture(captureFolder, options.captureEvery);
  // Named from where the viewer was started, as the capture folder is.
  std::unique_ptr<RecordingSink> recordingSink;
  if (!options.recordPath.empty()) {
    ViewerOptions fromStart = options;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(startFolder / options.recordPath, error);
    if (!error) fromStart.recordPath = absolute.string();
    recordingSink = StartRecording(fromStart);
    recording = recordingSink.get();
    SetFrameRecording(recording);
  }

  std::unique_ptr<gfx::ConsoleWindow> console = OpenConsole(options);
  if (!console) {
    std::fprintf(stderr, "korvane-map: no display can be opened; run with --headless\n");
    return 1;
  }
  console->Start();
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(ReadyPollMs));
  } while (!console->IsReady());
  SetSurfaceWindow(console.get());

  console->SetTitle("KORVANE MAP");
  console->SetSmallIcon();
  console->RemoveSizingAndBoxes();
  console->PlaceWindow(0, 0, gfx::WindowOuterWidth, gfx::WindowOuterHeight);

  // The surfaces are constructed empty with the program; nothing to do for them here.
  LoadAssets();
  LoadMapGrid();
  BuildKindMap();
  ConsoleTextOutput progress(*console);
  LoadMoverPathTable(progress);
  LoadGroundObjectTable(progress);

  ConsoleEscapeKey escape(*console);
  SetPacingServices(&gfx::SystemClock(), &escape, options.unpaced);
  playbackStart = std::chrono::steady_clock::now();
  reportFrames = options.headless;
  gfx::SetProcessEndHook(EndOfRun);
  PlayArea(*console);
}
