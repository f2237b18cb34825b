/*
 * Keeps a text console's picture and hands keys and typed lines from the window thread to the main
 * thread. Each change to the text is made and painted into the window image under the canvas lock,
 * which is released before the image is shown. A number prompt prints through PrintText and then
 * polls in CollectLine until EndLine, on the window thread, publishes the line's length.
 */
#include "platform/windowed_console.h"

#include "platform/clock.h"

namespace gfx {
namespace {

constexpr std::uint32_t InputPollMs = 10;
constexpr std::uint32_t KeyPollMs = 1;
// A stalled playback should not gather an endless queue of repeats.
constexpr std::size_t MaxQueuedKeys = 64;

}  // namespace

void WindowedConsole::WaitUntilReady() {
  std::unique_lock lock(readyLock_);
  readyChanged_.wait(lock, [this] { return ready_.load(); });
}

void WindowedConsole::MarkReady() {
  {
    // Without this lock the flag could change between a waiter's test and its sleep, and the
    // wake-up would be lost.
    std::lock_guard lock(readyLock_);
    ready_ = true;
  }
  readyChanged_.notify_all();
}

void WindowedConsole::ClearConsole(int mode) {
  {
    std::lock_guard lock(canvas_);
    ApplyClearConsole(mode, text_, backBuffer_);
    PaintText(true);
  }
  WindowImageChanged();
}

void WindowedConsole::SetTextPosition(int column, int line) {
  {
    std::lock_guard lock(canvas_);
    text_.SetPosition(column, line);
    PaintText(false);
  }
  WindowImageChanged();
}

void WindowedConsole::PrintText(std::string_view text) {
  {
    std::lock_guard lock(canvas_);
    text_.Print(text);
    PaintText(false);
  }
  WindowImageChanged();
}

std::int32_t WindowedConsole::InputNumber(std::string_view prompt) {
  return RunNumberPrompt(
      prompt, [this](std::string_view text) { PrintText(text); }, [this] { return CollectLine(); });
}

// A key pressed before the call ends the wait at once; the exchange takes it, so it counts only
// once.
void WindowedConsole::WaitKey() {
  while (pendingKey_.exchange(0) == 0) SystemClock().SleepMs(KeyPollMs);
}

ViewerKey WindowedConsole::NextPlaybackKey() {
  std::lock_guard lock(keysLock_);
  if (keys_.empty()) return ViewerKey::None;
  const ViewerKey key = keys_.front();
  keys_.pop_front();
  return key;
}

void WindowedConsole::QueuePlaybackKey(ViewerKey key) {
  if (key == ViewerKey::None) return;
  std::lock_guard lock(keysLock_);
  // With 64 keys waiting a new one is dropped and the older ones stay.
  if (keys_.size() < MaxQueuedKeys) keys_.push_back(key);
}

template <typename Edit>
void WindowedConsole::EditLine(Edit edit) {
  {
    std::lock_guard lock(canvas_);
    edit();
    PaintText(false);
  }
  Upload();
}

void WindowedConsole::TypeText(std::string_view utf8) {
  EditLine([&] { TypeIntoLine(line_, text_, utf8); });
}

void WindowedConsole::EraseCharacter() {
  EditLine([&] { EraseLastCharacter(line_, text_); });
}

void WindowedConsole::PasteText(std::string_view clipboard) { TypeText(PastableText(clipboard)); }

void WindowedConsole::EndLine() {
  int length = 0;
  {
    std::lock_guard lock(canvas_);
    caretVisible_ = false;
    // Marked before the line break moves the cursor, so that the caret's old line is repainted
    // without it.
    text_.MarkLineChanged(text_.CursorLine());
    text_.Print("\r\n");
    PaintText(false);
    length = static_cast<int>(line_.text.size());
  }
  Upload();
  inputActive_ = false;
  // Stored last: the waiting thread may start another input at once, and clearing inputActive_
  // after that would switch it off. An empty line stores 0, which still ends the wait for a value
  // not below 0.
  completedLength_ = length;
}

std::string WindowedConsole::CollectLine() {
  {
    std::lock_guard lock(canvas_);
    ClearLineInput(line_);
    caretVisible_ = true;
    text_.MarkLineChanged(text_.CursorLine());
    PaintText(false);
  }
  // Reset before input opens, or a line ended at once would be overwritten with -1 and the wait
  // would never finish.
  completedLength_ = -1;
  inputActive_ = true;
  WindowImageChanged();
  while (completedLength_ < 0) SystemClock().SleepMs(InputPollMs);
  std::lock_guard lock(canvas_);
  return line_.text;
}

}  // namespace gfx
