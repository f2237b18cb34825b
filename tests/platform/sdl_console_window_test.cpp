// The SDL window on a private Xvfb server: title, icon, frame hints and geometry, the
// picture reaching the screen, typed input, the pending key, Escape from the keymap, the
// error box, and closing the window ending the process with status 0.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "platform/console_window.h"
#include "platform/message_box.h"
#include "tests/platform/x11_clipboard_owner.h"
#include "tests/platform/x11_close_request.h"

namespace {

using namespace std::chrono_literals;

constexpr auto PatienceLimit = 10s;

// Runs a shell command with the test's DISPLAY and returns its standard output. The output
// goes through a file, not a pipe: SDL forks to show a message box, and a child forked while a
// pipe is open would hold its write end and keep the read from ever ending.
std::string RunCommand(const std::string& command) {
  const std::string outFile = ::testing::TempDir() + "sdl_window_command." +
                              std::to_string(::getpid()) + ".out";
  if (std::system((command + " >" + outFile + " 2>/dev/null").c_str()) == -1) return {};
  std::ifstream in(outFile, std::ios::binary);
  std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(outFile.c_str());
  return out;
}

template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = PatienceLimit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// An Xvfb of our own on a display number it picks itself; killed by its pid.
class XvfbServer {
 public:
  bool Start() {
    int ready[2];
    if (pipe(ready) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // a crashed test leaves no server behind
      close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    if (pid_ < 0) return false;
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(ready[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
  }
  ~XvfbServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

class SdlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<XvfbServer>();
    if (!server_->Start()) GTEST_SKIP() << "no X server could be started (Xvfb missing?)";
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }

  // The window as the viewer's start-up leaves it.
  std::unique_ptr<gfx::ConsoleWindow> OpenPlaced() {
    auto window = gfx::CreateWindowedConsole();
    if (!window) return nullptr;
    window->Start();
    window->WaitUntilReady();
    EXPECT_TRUE(window->IsReady());
    window->SetTitle("KORVANE MAP");
    window->SetSmallIcon();
    window->RemoveSizingAndBoxes();
    window->PlaceWindow(0, 0, gfx::WindowOuterWidth, gfx::WindowOuterHeight);
    return window;
  }

  std::string WindowId() {
    std::string id;
    WaitFor([&] {
      id = RunCommand("xdotool search --name '^KORVANE MAP$' | head -1");
      return !id.empty();
    });
    while (!id.empty() && id.back() == '\n') id.pop_back();
    return id;
  }

  std::unique_ptr<XvfbServer> server_;
};

TEST_F(SdlWindow, RunsTheViewersWindow) {
  auto window = OpenPlaced();
  ASSERT_NE(window, nullptr);
  const std::string id = WindowId();
  ASSERT_FALSE(id.empty()) << "no window titled KORVANE MAP";

  const std::string info = RunCommand("xwininfo -id " + id);
  EXPECT_NE(info.find("Absolute upper-left X:  0\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Absolute upper-left Y:  0\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Width: 512\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Height: 480\n"), std::string::npos) << info;
  EXPECT_NE(RunCommand("xprop -id " + id + " _NET_WM_ICON").find("Icon (32 x 32)"), std::string::npos);
  EXPECT_NE(RunCommand("xprop -id " + id + " _MOTIF_WM_HINTS").find("= 0x3, 0x24, 0x1a"),
            std::string::npos);
  // Not resizable: the size hints pin the minimum to the maximum.
  const std::string hints = RunCommand("xprop -id " + id + " WM_NORMAL_HINTS");
  EXPECT_NE(hints.find("minimum size: 512 by 480"), std::string::npos) << hints;
  EXPECT_NE(hints.find("maximum size: 512 by 480"), std::string::npos) << hints;
  {
    std::lock_guard lock(window->CanvasLock());
    EXPECT_GE(window->BackBuffer().Width(), 1280);
    EXPECT_GE(window->BackBuffer().Height(), 1024);
  }

  // A red block drawn on the window image reaches the screen as red.
  {
    std::lock_guard lock(window->CanvasLock());
    for (int y = 300; y < 320; ++y) {
      for (int x = 300; x < 320; ++x) window->WindowImage().SetPixel(x, y, gfx::Rgb(255, 0, 0));
    }
  }
  window->WindowImageChanged();
  EXPECT_TRUE(WaitFor([] {
    const std::string pixel = RunCommand("import -window root -depth 8 -crop 1x1+310+310 txt:-");
    return pixel.find("#FF0000") != std::string::npos;
  })) << RunCommand("import -window root -depth 8 -crop 1x1+310+310 txt:-");

  // Typed characters reach InputNumber; a line with a comma is refused first.
  RunCommand("xdotool windowfocus --sync " + id);
  auto answer = std::async(std::launch::async, [&] { return window->InputNumber("AREA="); });
  std::this_thread::sleep_for(200ms);
  RunCommand("xdotool type --delay 20 '1,2'");
  RunCommand("xdotool key Return");
  RunCommand("xdotool type --delay 20 ' 42'");
  RunCommand("xdotool key BackSpace");
  RunCommand("xdotool type --delay 20 '3x'");
  RunCommand("xdotool key Return");
  ASSERT_EQ(answer.wait_for(PatienceLimit), std::future_status::ready);
  EXPECT_EQ(answer.get(), 43);
  // The refusal was drawn on line 1: some glyph pixels are lit there.
  {
    std::lock_guard lock(window->CanvasLock());
    int lit = 0;
    for (int y = 16; y < 32; ++y) {
      for (int x = 0; x < 28 * 8; ++x) lit += window->WindowImage().PixelAt(x, y) != 0;
    }
    EXPECT_GT(lit, 50) << "no text drawn on line 1";
  }

  // A key pressed while no line is asked for is pending: WaitKey returns at once.
  RunCommand("xdotool key a");
  auto waited = std::async(std::launch::async, [&] { window->WaitKey(); });
  EXPECT_EQ(waited.wait_for(PatienceLimit), std::future_status::ready);

  // Escape is read from the keyboard's state.
  EXPECT_FALSE(window->IsEscapeDown());
  RunCommand("xdotool keydown Escape");
  EXPECT_TRUE(WaitFor([&] { return window->IsEscapeDown(); }));
  RunCommand("xdotool keyup Escape");
  EXPECT_TRUE(WaitFor([&] { return !window->IsEscapeDown(); }));
}

// Typing past the window's right edge and pasting 10,000 characters: the line stops at 255
// characters, and Backspace and typing go on from there.
TEST_F(SdlWindow, LongTypedAndPastedLinesAreCutAtTheInputCap) {
  // 70 typed blanks and 184 pasted ones put the clipboard's 5 at the 255th character.
  const pid_t clipboard =
      StartClipboardOwner(std::string(184, ' ') + "5" + std::string(10000 - 185, '9'));
  ASSERT_GT(clipboard, 0) << "cannot own the clipboard";
  auto window = OpenPlaced();
  ASSERT_NE(window, nullptr);
  RunCommand("xdotool windowfocus --sync " + WindowId());
  auto enter = [&](const std::string& keys) {
    auto answer = std::async(std::launch::async, [&] { return window->InputNumber("AREA="); });
    std::this_thread::sleep_for(200ms);
    RunCommand(keys);
    RunCommand("xdotool key Return");
    EXPECT_EQ(answer.wait_for(PatienceLimit), std::future_status::ready);
    return answer.get();
  };
  EXPECT_EQ(enter("xdotool type --delay 2 '" + std::string(70, ' ') + "' && xdotool key ctrl+v" +
                  " && xdotool type --delay 2 '22'"),
            5);
  std::string backspaces = "xdotool key --delay 2";
  for (int i = 0; i < 70; ++i) backspaces += " BackSpace";
  EXPECT_EQ(enter("xdotool key ctrl+v && " + backspaces + " && xdotool type 3"), 53);
  kill(clipboard, SIGTERM);
  waitpid(clipboard, nullptr, 0);
}

TEST_F(SdlWindow, ErrorBoxBlocksUntilOk) {
  auto window = OpenPlaced();
  ASSERT_NE(window, nullptr);
  // Where no box can be shown the presenter falls back to standard error: capture it, so
  // that a failure says why (the X core fonts missing, for one).
  testing::internal::CaptureStderr();
  auto shown = std::async(std::launch::async,
                          [] { gfx::ShowErrorBox("エラー", "ファイルを書き込めません"); });
  std::string boxId;
  const bool boxAppeared = WaitFor([&] {
    const std::string tree = RunCommand("xwininfo -root -tree");
    const auto at = tree.find("\"エラー\"");
    if (at == std::string::npos) return false;
    const auto lineStart = tree.rfind('\n', at) + 1;
    boxId = tree.substr(tree.find("0x", lineStart), tree.find(' ', tree.find("0x", lineStart)) -
                                                        tree.find("0x", lineStart));
    return true;
  });
  if (!boxAppeared) shown.wait_for(PatienceLimit);
  const std::string fallback = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(boxAppeared) << "no box appeared; standard error got: \"" << fallback << "\"\n"
                           << RunCommand("xwininfo -root -tree");
  EXPECT_EQ(fallback, "") << "the box was shown and also written to standard error";
  EXPECT_EQ(shown.wait_for(300ms), std::future_status::timeout) << "the box did not block";
  // Without a window manager the focus can take a moment: press Return until the box goes.
  const bool dismissed = WaitFor([&] {
    RunCommand("timeout 2 xdotool windowfocus --sync " + boxId);
    RunCommand("xdotool key --window " + boxId + " Return");
    return shown.wait_for(200ms) == std::future_status::ready;
  });
  if (!dismissed) {
    // The future's destructor would wait for the box for ever.
    ADD_FAILURE() << "the box did not go on Return";
    std::_Exit(1);
  }
}

TEST_F(SdlWindow, ClosingTheWindowEndsTheProcessWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child shares this test's Xvfb
  EXPECT_EXIT(
      {
        auto window = OpenPlaced();
        if (!window) std::_Exit(2);
        SendCloseRequest(std::stoul(WindowId(), nullptr, 0));
        // Whatever the main thread is doing: here, waiting for a line that never comes.
        window->InputNumber("AREA=");
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

// A window destroyed or a client killed from outside counts as the window closing, whether
// or not anything is drawn after it.
TEST_F(SdlWindow, WindowLostFromOutsideEndsTheProcessWithStatusZero) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        auto window = OpenPlaced();
        if (!window) std::_Exit(2);
        DestroyWindowFromOutside(std::stoul(WindowId(), nullptr, 0));
        window->InputNumber("AREA=");
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        auto window = OpenPlaced();
        if (!window) std::_Exit(2);
        RunCommand("xdotool windowkill " + WindowId());
        for (;;) {
          window->PrintText("1");
          std::this_thread::sleep_for(10ms);
        }
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
