// A message-box presenter for tests: records each box's caption and text instead of showing it.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"

class RecordingMessageBox final : public gfx::MessageBoxPresenter {
 public:
  struct Shown {
    std::string caption;
    std::string text;
  };

  // Installs itself for its lifetime.
  RecordingMessageBox() { gfx::SetMessageBoxPresenter(this); }
  ~RecordingMessageBox() override { gfx::SetMessageBoxPresenter(nullptr); }
  RecordingMessageBox(const RecordingMessageBox&) = delete;
  RecordingMessageBox& operator=(const RecordingMessageBox&) = delete;

  void ShowError(std::string_view caption, std::string_view text) override;
  std::vector<Shown> Boxes() const;
  void Reset();

 private:
  mutable std::mutex mutex_;
  std::vector<Shown> shown_;
};
