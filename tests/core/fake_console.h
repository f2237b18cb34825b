// A scripted console window for playback tests: answers prompts from a list, records text.
#pragma once

#include <deque>
#include <string>

#include "platform/console_window.h"
#include "tests/support/fake_window_canvas.h"

// Stands in for the console so that playback runs without a real window or a person typing. Images
// come from the canvas member, and prompts take their answers from the front of a queue. Printed
// text, prompts and cursor moves go into one string, so a test can check their order as well as
// their content.
class FakeConsole final : public gfx::ConsoleWindow {
 public:
  gfx::Bitmap& WindowImage() override { return canvas.windowImage; }
  gfx::Bitmap& BackBuffer() override { return canvas.backBuffer; }
  std::mutex& CanvasLock() override { return canvas.mutex; }
  void WindowImageChanged() override { ++presents; }

  void Start() override {}
  bool IsReady() const override { return true; }
  void SetTitle(std::string_view title) override { this->title = title; }
  void SetSmallIcon() override {}
  void RemoveSizingAndBoxes() override {}
  void PlaceWindow(int, int, int, int) override {}
  void ClearConsole(int mode) override {
    ++clears;
    if (mode == 2 || mode == 3) canvas.backBuffer.Fill(0);
  }
  void SetTextPosition(int column, int line) override {
    text += "@" + std::to_string(column) + "," + std::to_string(line);
  }
  void PrintText(std::string_view printed) override { text += printed; }
  std::int32_t InputNumber(std::string_view prompt) override {
    text += prompt;
    ++prompts;
    // With the answers used up, a prompt returns 0 at once instead of blocking.
    if (answers.empty()) return 0;
    const std::int32_t answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void WaitKey() override { ++keyWaits; }
  bool IsEscapeDown() override { return false; }

  FakeWindowCanvas canvas{512, 480, 640, 480};
  std::deque<std::int32_t> answers;
  std::string title, text;
  int presents = 0, clears = 0, prompts = 0, keyWaits = 0;
};
