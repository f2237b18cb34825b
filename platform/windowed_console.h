// What the consoles with a real window share: the images, the text layer, its painter and the
// typed line under the canvas lock, and the ready flag, the pressed keys and the finished line
// that the window thread, which owns the window, hands to the main thread, which waits for them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/console_window.h"
#include "platform/line_input.h"
#include "platform/text_layer.h"
#include "platform/text_painter.h"

namespace gfx {

class WindowedConsole : public ConsoleWindow {
 public:
  bool IsReady() const override { return ready_; }
  void WaitUntilReady() override;

  void ClearConsole(int mode) override;
  void SetTextPosition(int column, int line) override;
  void PrintText(std::string_view text) override;
  std::int32_t InputNumber(std::string_view prompt) override;
  void WaitKey() override;
  void DropPendingKey() override { pendingKey_ = 0; }
  ViewerKey NextPlaybackKey() override;
  bool IsTabHeld() override { return tabHeld_; }

  Bitmap& WindowImage() override { return windowImage_; }
  Bitmap& BackBuffer() override { return backBuffer_; }
  std::mutex& CanvasLock() override { return canvas_; }

 protected:
  // The backend's painter, which knows its font.
  virtual TextPainter& Painter() = 0;
  // Window thread: shows the window image on the screen now.
  virtual void Upload() = 0;

  // Window thread, once the window has been painted on the screen.
  void MarkReady();

  // Window thread, from the keyboard. Outside a line input a key is the pending key.
  bool CollectingLine() const { return inputActive_; }
  void PressKey(int key) { pendingKey_ = key; }
  // A key the playback acts on; None is ignored.
  void QueuePlaybackKey(ViewerKey key);
  void SetTabHeld(bool held) { tabHeld_ = held; }
  void TypeText(std::string_view utf8);
  void EraseCharacter();
  void PasteText(std::string_view clipboard);
  void EndLine();

  // With the canvas lock held: the window image again from the back buffer and the text.
  void PaintText(bool full) { Painter().Paint(windowImage_, backBuffer_, text_, caretVisible_, full); }

  std::mutex canvas_;
  Bitmap backBuffer_;
  Bitmap windowImage_;
  TextLayer text_;

 private:
  // Main thread: shows the caret, then waits until the window thread ends the line.
  std::string CollectLine();
  template <typename Edit>
  void EditLine(Edit edit);

  LineInput line_;
  bool caretVisible_ = false;
  std::atomic<bool> ready_{false};
  std::mutex readyLock_;
  std::condition_variable readyChanged_;
  std::atomic<int> pendingKey_{0};
  std::atomic<bool> inputActive_{false};
  std::atomic<int> completedLength_{-1};
  std::atomic<bool> tabHeld_{false};
  std::mutex keysLock_;
  std::deque<ViewerKey> keys_;
};

}  // namespace gfx
