// The recording presenter; boxes may come from any thread.
#include "tests/support/recording_message_box.h"

// Appends each box under a mutex, so the records keep the order in which the calls got the lock.
// Boxes returns a copy, which stays valid while other threads add more.
void RecordingMessageBox::ShowError(std::string_view caption, std::string_view text) {
  std::lock_guard<std::mutex> guard(mutex_);
  shown_.push_back({std::string(caption), std::string(text)});
}

std::vector<RecordingMessageBox::Shown> RecordingMessageBox::Boxes() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return shown_;
}

void RecordingMessageBox::Reset() {
  std::lock_guard<std::mutex> guard(mutex_);
  shown_.clear();
}
