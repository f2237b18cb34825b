// The console window in a web page: the picture goes to a 512 x 480 canvas with
// putImageData on the browser's animation frame, the text layer to a canvas laid over it,
// drawn by the page in 8 x 16 cells. Keys come from the page's event handlers, which run
// while the viewer sleeps: the playback gives the browser control in every wait.
#include <emscripten.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/blit.h"
#include "platform/clock.h"
#include "platform/console_window.h"
#include "platform/line_input.h"
#include "platform/text_layer.h"
#include "platform/utf8.h"
#include "platform/png_writer.h"
#include "platform/viewer_keys.h"
#include "platform/web/web_message_box.h"

// The page's side; each call does nothing when the page has not set its handler.
EM_JS(void, KorvanePageShow, (const std::uint32_t* pixels, int width, int height), {
  const page = Module['korvane'];
  if (page && page.showPicture)
    page.showPicture(HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height), width, height);
});
EM_JS(void, KorvanePageTextLine, (int line, const char* text, const char* widths), {
  const page = Module['korvane'];
  if (page && page.showTextLine) page.showTextLine(line, UTF8ToString(text), UTF8ToString(widths));
});
EM_JS(void, KorvanePageCaret, (int column, int line, int visible), {
  const page = Module['korvane'];
  if (page && page.showCaret) page.showCaret(column, line, visible !== 0);
});
EM_JS(void, KorvanePageFrameHeld, (double frames), {
  const page = Module['korvane'];
  if (page && page.frameHeld) page.frameHeld(frames);
});
EM_JS(void, KorvanePageState, (const char* state), {
  const page = Module['korvane'];
  if (page && page.stateChanged) page.stateChanged(UTF8ToString(state));
});

namespace gfx {
namespace {

constexpr int BackBufferWidth = 1280;
constexpr int BackBufferHeight = 1024;
constexpr std::uint32_t InputPollMs = 10;
constexpr std::uint32_t KeyPollMs = 1;
constexpr std::uint32_t HeldFramePollMs = 4;
constexpr int EscapeKeyCode = 27;
constexpr int BackspaceKeyCode = 8;
constexpr int EnterKeyCode = 13;
constexpr std::size_t MaxQueuedKeys = 64;

class WebConsoleWindow final : public ConsoleWindow {
 public:
  WebConsoleWindow()
      : backBuffer_(BackBufferWidth, BackBufferHeight),
        windowImage_(WindowOuterWidth, WindowOuterHeight) {
    text_.SetVisibleLines(WindowOuterHeight / TextLineHeight);
    SetMessageBoxPresenter(&messageBox_);
  }
  ~WebConsoleWindow() override { SetMessageBoxPresenter(nullptr); }

  void Start() override {
    pictureChanged_ = true;
    ShowTextChanges();
    ready_ = true;
  }
  bool IsReady() const override { return ready_; }

  // The page has its own title, no icon, and a canvas of a fixed size.
  void SetTitle(std::string_view) override {}
  void SetSmallIcon() override {}
  void RemoveSizingAndBoxes() override {}
  void PlaceWindow(int, int, int, int) override {}

  void ClearConsole(int mode) override {
    ApplyClearConsole(mode, text_, backBuffer_);
    RestoreFromBackBuffer();
    ShowTextChanges();
  }

  void SetTextPosition(int column, int line) override {
    text_.SetPosition(column, line);
    ShowTextChanges();
  }

  void PrintText(std::string_view text) override {
    text_.Print(text);
    ShowTextChanges();
  }

  std::int32_t InputNumber(std::string_view prompt) override {
    return RunNumberPrompt(
        prompt, [this](std::string_view text) { PrintText(text); },
        [this] { return CollectLine(); });
  }

  void WaitKey() override {
    KorvanePageState("key");
    while (pendingKey_ == 0) SystemClock().SleepMs(KeyPollMs);
    pendingKey_ = 0;
    KorvanePageState("playing");
  }

  bool IsEscapeDown() override { return escapeDown_; }

  Bitmap& WindowImage() override { return windowImage_; }
  Bitmap& BackBuffer() override { return backBuffer_; }
  std::mutex& CanvasLock() override { return canvas_; }

  // A presented frame. While the page steps frames, the viewer stops after the allowed
  // number with that frame on the canvas, and goes on when the page allows more.
  void WindowImageChanged() override {
    pictureChanged_ = true;
    ++presentedFrames_;
    if (!stepping_ || presentedFrames_ < allowedFrames_) return;
    ShowPicture();
    KorvanePageFrameHeld(static_cast<double>(presentedFrames_));
    while (stepping_ && presentedFrames_ >= allowedFrames_) SystemClock().SleepMs(HeldFramePollMs);
  }

  // Called by the page.
  void ShowPicture() {
    if (!pictureChanged_) return;
    pictureChanged_ = false;
    KorvanePageShow(windowImage_.Data(), windowImage_.Width(), windowImage_.Height());
  }

  void KeyDown(int key) {
    if (key == EscapeKeyCode) escapeDown_ = true;
    if (!inputActive_) {
      pendingKey_ = key;
      return;
    }
    if (key == BackspaceKeyCode) {
      EraseLastCharacter(line_, text_);
      ShowTextChanges();
    } else if (key == EnterKeyCode) {
      EndLine();
    }
  }
  void KeyUp(int key) {
    if (key == EscapeKeyCode) escapeDown_ = false;
  }
  // The page names the playback keys as --keys-at does; outside the line editor they go to
  // the playback, as on the desktop.
  void PlaybackKeyDown(std::string_view name) {
    const std::optional<ViewerKey> key = ViewerKeyFromName(name);
    if (inputActive_ || !key) return;
    if (*key == ViewerKey::Tab) tabDown_ = true;
    // A stalled playback should not gather an endless queue of repeats.
    if (keys_.size() < MaxQueuedKeys) keys_.push_back(*key);
  }
  void PlaybackKeyUp(std::string_view name) {
    if (ViewerKeyFromName(name) == ViewerKey::Tab) tabDown_ = false;
  }
  ViewerKey NextPlaybackKey() override {
    if (keys_.empty()) return ViewerKey::None;
    const ViewerKey key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool IsTabHeld() override { return tabDown_; }
  void DropPendingKey() override { pendingKey_ = 0; }
  void Type(std::string_view typed) {
    if (!inputActive_) return;
    TypeIntoLine(line_, text_, typed);
    ShowTextChanges();
  }
  void Paste(std::string_view clipboard) { Type(PastableText(clipboard)); }

  void StepFrames(bool stepping, std::uint64_t allowed) {
    stepping_ = stepping;
    allowedFrames_ = allowed;
  }
  std::uint64_t PresentedFrames() const { return presentedFrames_; }
  bool SaveScreenshot(const std::string& name) const { return WritePng(windowImage_, name).empty(); }

 private:
  std::string CollectLine() {
    ClearLineInput(line_);
    inputActive_ = true;
    lineComplete_ = false;
    KorvanePageState("input");
    ShowTextChanges();
    while (!lineComplete_) SystemClock().SleepMs(InputPollMs);
    KorvanePageState("playing");
    return line_.text;
  }

  void EndLine() {
    inputActive_ = false;
    text_.MarkLineChanged(text_.CursorLine());
    text_.Print("\r\n");
    ShowTextChanges();
    lineComplete_ = true;
  }

  void RestoreFromBackBuffer() {
    StretchBlit(windowImage_, {0, 0, windowImage_.Width(), windowImage_.Height()}, backBuffer_,
                {0, 0, windowImage_.Width(), windowImage_.Height()}, RopSrcCopy);
    pictureChanged_ = true;
  }

  // The page redraws the changed lines: each cell's character and its width in cells.
  void ShowTextChanges() {
    const bool all = text_.AllChanged();
    for (int line = 0; line < text_.VisibleLines(); ++line) {
      if (!all && !text_.IsLineChanged(line)) continue;
      const TextLine& cells = text_.Line(line);
      std::string characters, widths;
      for (int column = 0; column < cells.length; ++column) {
        if (cells.cells[column].width == 0) continue;
        AppendUtf8(characters, cells.cells[column].codePoint);
        widths.push_back(static_cast<char>('0' + cells.cells[column].width));
      }
      KorvanePageTextLine(line, characters.c_str(), widths.c_str());
    }
    text_.TakeChanges();
    KorvanePageCaret(text_.CursorColumn(), text_.CursorLine(), inputActive_ ? 1 : 0);
  }

  std::mutex canvas_;  // no second thread here; the interface asks for it
  Bitmap backBuffer_;
  Bitmap windowImage_;
  TextLayer text_;
  LineInput line_;
  WebMessageBox messageBox_;
  bool ready_ = false;
  bool pictureChanged_ = false;
  bool inputActive_ = false;
  bool lineComplete_ = false;
  bool escapeDown_ = false;
  int pendingKey_ = 0;
  std::deque<ViewerKey> keys_;
  bool tabDown_ = false;
  bool stepping_ = false;
  std::uint64_t allowedFrames_ = 0;
  std::uint64_t presentedFrames_ = 0;
};

// The page's handlers reach the one console through this.
WebConsoleWindow* pageConsole = nullptr;

}  // namespace

std::unique_ptr<ConsoleWindow> CreateWindowedConsole() {
  auto window = std::make_unique<WebConsoleWindow>();
  pageConsole = window.get();
  return window;
}

}  // namespace gfx

extern "C" {

EMSCRIPTEN_KEEPALIVE void KorvaneShowPicture() {
  if (gfx::pageConsole) gfx::pageConsole->ShowPicture();
}
EMSCRIPTEN_KEEPALIVE void KorvaneKeyDown(int key) {
  if (gfx::pageConsole) gfx::pageConsole->KeyDown(key);
}
EMSCRIPTEN_KEEPALIVE void KorvaneKeyUp(int key) {
  if (gfx::pageConsole) gfx::pageConsole->KeyUp(key);
}
EMSCRIPTEN_KEEPALIVE void KorvanePlaybackKeyDown(const char* name) {
  if (gfx::pageConsole) gfx::pageConsole->PlaybackKeyDown(name);
}
EMSCRIPTEN_KEEPALIVE void KorvanePlaybackKeyUp(const char* name) {
  if (gfx::pageConsole) gfx::pageConsole->PlaybackKeyUp(name);
}
EMSCRIPTEN_KEEPALIVE void KorvaneType(const char* text) {
  if (gfx::pageConsole) gfx::pageConsole->Type(text);
}
EMSCRIPTEN_KEEPALIVE void KorvanePaste(const char* text) {
  if (gfx::pageConsole) gfx::pageConsole->Paste(text);
}
EMSCRIPTEN_KEEPALIVE void KorvaneStepFrames(int stepping, double allowed) {
  if (gfx::pageConsole) gfx::pageConsole->StepFrames(stepping != 0, static_cast<std::uint64_t>(allowed));
}
EMSCRIPTEN_KEEPALIVE double KorvanePresentedFrames() {
  return gfx::pageConsole ? static_cast<double>(gfx::pageConsole->PresentedFrames()) : 0;
}
EMSCRIPTEN_KEEPALIVE int KorvaneScreenshot(const char* name) {
  return gfx::pageConsole && gfx::pageConsole->SaveScreenshot(name) ? 1 : 0;
}

}  // extern "C"
