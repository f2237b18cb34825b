// The console window without a display: images and text layer in memory, typed input from
// a descriptor (standard input by default), the text layer mirrored to standard output, and
// Escape pressed by a frame schedule.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <utility>

#include "platform/gfx/blit.h"
#include "platform/clock.h"
#include "platform/console_window.h"
#include "platform/escape_schedule.h"
#include "platform/posix/fd_writing.h"
#include "platform/posix/fd_reader.h"
#include "platform/line_input.h"
#include "platform/process_end.h"
#include "platform/text_layer.h"
#include "platform/text_painter.h"

namespace gfx {
namespace {

constexpr int HeadlessScreenWidth = 1280;
constexpr int HeadlessScreenHeight = 1024;
constexpr int EscapeKeyCode = 27;
constexpr int ScheduledKeyCode = 1;  // any key but none

class HeadlessConsoleWindow final : public ConsoleWindow {
 public:
  explicit HeadlessConsoleWindow(const ConsoleWindowOptions& options)
      : backBuffer_(HeadlessScreenWidth, HeadlessScreenHeight),
        windowImage_(WindowOuterWidth, WindowOuterHeight),
        input_(options.inputFd),
        outputFd_(options.outputFd),
        mirrorEcho_(!isatty(options.inputFd)),
        escape_(options.escapeAt, SystemClock()),
        keys_(options.keysAt) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const ScheduledKey& a, const ScheduledKey& b) { return a.frame < b.frame; });
    text_.SetVisibleLines(WindowOuterHeight / TextLineHeight);
  }

  void Start() override {
    std::lock_guard lock(canvas_);
    SettleLocked();
    painter_.Paint(windowImage_, backBuffer_, text_, false, true);
    ready_ = true;
  }
  bool IsReady() const override { return ready_; }

  void SetTitle(std::string_view) override {}
  void SetSmallIcon() override {}
  void RemoveSizingAndBoxes() override {}
  void PlaceWindow(int, int, int outerWidth, int outerHeight) override {
    // Without a frame the client area is the whole outer size.
    std::lock_guard lock(canvas_);
    if (outerWidth == windowImage_.Width() && outerHeight == windowImage_.Height()) return;
    SettleLocked();
    windowImage_ = Bitmap(outerWidth, outerHeight);
    text_.SetVisibleLines(outerHeight / TextLineHeight);
    painter_.Paint(windowImage_, backBuffer_, text_, false, true);
  }

  void ClearConsole(int mode) override {
    std::lock_guard lock(canvas_);
    SettleLocked();
    ApplyClearConsole(mode, text_, backBuffer_);
    painter_.Paint(windowImage_, backBuffer_, text_, false, true);
  }

  void SetTextPosition(int column, int line) override {
    std::lock_guard lock(canvas_);
    text_.SetPosition(column, line);
    SettleLocked();
    painter_.Paint(windowImage_, backBuffer_, text_, false, false);
  }

  void PrintText(std::string_view text) override {
    {
      std::lock_guard lock(canvas_);
      text_.Print(text);
      SettleLocked();
      painter_.Paint(windowImage_, backBuffer_, text_, false, false);
    }
    Mirror(text);
  }

  std::int32_t InputNumber(std::string_view prompt) override {
    return RunNumberPrompt(
        prompt, [this](std::string_view text) { PrintText(text); },
        [this] { return CollectLine(); });
  }

  void WaitKey() override {
    if (pendingKey_.exchange(0) != 0) return;
    if (input_.ReadByte() == FdReader::EndOfInput) EndProcessNow();
  }

  bool IsEscapeDown() override {
    std::lock_guard lock(escapeLock_);
    bool startedPress = false;
    const bool down = escape_.IsDown(&startedPress);
    if (startedPress) pendingKey_.store(EscapeKeyCode);
    return down;
  }

  ViewerKey NextPlaybackKey() override {
    std::lock_guard lock(escapeLock_);
    if (nextKey_ == keys_.size() || keys_[nextKey_].frame > escape_.Frame())
      return ViewerKey::None;
    const ViewerKey key = keys_[nextKey_++].key;
    if (key == ViewerKey::Tab) tabHeldAt_ = escape_.Frame();
    pendingKey_.store(ScheduledKeyCode);
    return key;
  }

  bool IsTabHeld() override {
    std::lock_guard lock(escapeLock_);
    return tabHeldAt_ == escape_.Frame();
  }

  void DropPendingKey() override { pendingKey_.store(0); }

  Bitmap& WindowImage() override { return windowImage_; }
  Bitmap& BackBuffer() override { return backBuffer_; }
  std::mutex& CanvasLock() override { return canvas_; }
  void WindowImageChanged() override {
    std::lock_guard lock(escapeLock_);
    escape_.OnPresent();
  }

  // Nothing shows these images: a present is kept as a reference and copied in only when the
  // text layer or a drawing next uses them.
  bool PresentLater(const Bitmap& source, int x, int y, bool withBackBuffer) override {
    std::lock_guard lock(canvas_);
    const bool replaces = pending_.source != nullptr && pending_.source->Width() == source.Width() &&
                          pending_.source->Height() == source.Height() && pending_.x == x &&
                          pending_.y == y && (withBackBuffer || !pending_.withBackBuffer);
    if (!replaces) SettleLocked();
    pending_ = {&source, x, y, withBackBuffer};
    return true;
  }
  void SettlePresent() override { SettleLocked(); }

 private:
  struct PendingPresent {
    const Bitmap* source = nullptr;
    int x = 0;
    int y = 0;
    bool withBackBuffer = false;
  };

  // With canvas_ held.
  void SettleLocked() {
    if (pending_.source == nullptr) return;
    const PendingPresent present = std::exchange(pending_, {});
    Blit(windowImage_, present.x, present.y, *present.source, RopSrcCopy);
    if (present.withBackBuffer) Blit(backBuffer_, present.x, present.y, *present.source, RopSrcCopy);
  }

  // The bytes up to the next LF, a CR before it dropped; the end of input with nothing
  // read closes the window, a last line without LF still counts as entered.
  std::string CollectLine() {
    std::string typed;
    int byte = input_.ReadByte();
    if (byte == FdReader::EndOfInput) EndProcessNow();
    for (; byte != FdReader::EndOfInput && byte != '\n'; byte = input_.ReadByte()) {
      typed.push_back(static_cast<char>(byte));
    }
    if (!typed.empty() && typed.back() == '\r') typed.pop_back();

    std::string line;
    {
      std::lock_guard lock(canvas_);
      LineInput input;
      ClearLineInput(input);
      TypeIntoLine(input, text_, typed);
      text_.Print("\r\n");
      SettleLocked();
      painter_.Paint(windowImage_, backBuffer_, text_, false, false);
      line = std::move(input.text);
    }
    if (mirrorEcho_) Mirror(line + "\r\n");
    return line;
  }

  // The layer's text as a terminal shows it: CR LF written as LF.
  void Mirror(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      out.push_back(text[i]);
    }
    // A closed mirror does not stop the viewer.
    (void)WriteAll(outputFd_, out.data(), out.size());
  }

  std::mutex canvas_;
  Bitmap backBuffer_;
  Bitmap windowImage_;
  PendingPresent pending_;  // under canvas_
  TextLayer text_;
  TextPainter painter_;  // no font: cells show as black boxes
  FdReader input_;
  int outputFd_;
  bool mirrorEcho_;
  std::atomic<bool> ready_{false};
  std::atomic<int> pendingKey_{0};
  std::mutex escapeLock_;
  EscapeSchedule escape_;
  std::vector<ScheduledKey> keys_;
  std::size_t nextKey_ = 0;
  std::uint64_t tabHeldAt_ = UINT64_MAX;
};

}  // namespace

std::unique_ptr<ConsoleWindow> CreateHeadlessConsole(const ConsoleWindowOptions& options) {
  return std::make_unique<HeadlessConsoleWindow>(options);
}

}  // namespace gfx
