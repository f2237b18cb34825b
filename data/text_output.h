// The text output the record readers show their progress on; the console window provides it.
#pragma once

#include <string_view>

class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void SetTextPosition(int column, int line) = 0;
  virtual void PrintText(std::string_view text) = 0;
};

// For loading that shows no progress: a check, an export, a reload.
class NoProgress final : public TextOutput {
 public:
  void SetTextPosition(int, int) override {}
  void PrintText(std::string_view) override {}
};
