// The window the viewer runs in: its own thread, a text layer with a cursor, a one-line
// numeric input, a one-key wait, and a screen-sized back buffer it repaints from.
// Two backends: a real SDL2 window and a headless one (tests, CI, batch use).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/viewer_keys.h"
#include "platform/window_canvas.h"

namespace gfx {

constexpr int WindowOuterWidth = 512;
constexpr int WindowOuterHeight = 480;
constexpr int TextLines = 101;
constexpr int TextColumns = 254;

class ConsoleWindow : public WindowCanvas {
 public:
  // Starts the window thread. The ready flag is set once the window has been painted.
  virtual void Start() = 0;
  virtual bool IsReady() const = 0;
  // Returns once IsReady() holds. Backends that know the moment wake the caller then; this
  // fallback only gives the processor away between looks.
  virtual void WaitUntilReady() {
    while (!IsReady()) std::this_thread::yield();
  }

  // Window management used once at start-up.
  virtual void SetTitle(std::string_view title) = 0;
  virtual void SetSmallIcon() = 0;          // the program's own icon
  virtual void RemoveSizingAndBoxes() = 0;  // no sizing border, no minimize/maximize box
  virtual void PlaceWindow(int x, int y, int outerWidth, int outerHeight) = 0;  // and raise it

  // Text layer. Mode 0 counts as 1; 1 and 3 empty the text, 2 and 3 blank the back buffer.
  virtual void ClearConsole(int mode) = 0;
  virtual void SetTextPosition(int column, int line) = 0;
  virtual void PrintText(std::string_view text) = 0;  // UTF-8
  // Prompts, collects one line (comma rule included) and converts it.
  virtual std::int32_t InputNumber(std::string_view prompt) = 0;
  // Returns after one key press, at once when a key is already pending.
  virtual void WaitKey() = 0;

  // The keyboard's current Escape state, read without needing the focus where possible.
  virtual bool IsEscapeDown() = 0;

  // Playback keys pressed since the last call, oldest first; None when there are none. Each
  // also counts as the pending key WaitKey returns on.
  virtual ViewerKey NextPlaybackKey() { return ViewerKey::None; }
  virtual bool IsTabHeld() { return false; }
  // Forgets the pending key, so that the key that left an area does not end the next wait.
  virtual void DropPendingKey() {}

  // The window shown `scale` times its size (1-6, nearest neighbour), or fullscreen at the
  // largest whole scale that fits, centred on black. The images keep their size.
  virtual void SetWindowScale(int scale, bool fullscreen) {
    (void)scale;
    (void)fullscreen;
  }
};

inline constexpr int MaxWindowScale = 6;

struct ConsoleWindowOptions {
  bool headless = false;
  // Headless only: frame numbers (counted over presents, from 0) at which Escape is pressed;
  // each press is held for one frame (the rule is in platform/escape_schedule.h).
  std::vector<std::uint64_t> escapeAt;
  // Headless only: playback keys pressed at frames counted the same way. Tab counts as held
  // from its frame until the next present.
  std::vector<ScheduledKey> keysAt;
  // Headless only: where typed input is read from and where the text layer is mirrored.
  // The echo of a typed line is mirrored only when the input is not a terminal, which
  // shows it already.
  int inputFd = 0;
  int outputFd = 1;
};

// The window of this platform's backend; nullptr when no display can be opened.
std::unique_ptr<ConsoleWindow> CreateWindowedConsole();
// Images and text in memory, input and output on descriptors.
std::unique_ptr<ConsoleWindow> CreateHeadlessConsole(const ConsoleWindowOptions& options);

// The conversion InputNumber applies to its line: blanks and tabs skipped, "&H"/"&O" forms,
// sign, fraction, truncated toward zero.
std::int32_t ConvertInputNumber(std::string_view text);

}  // namespace gfx
