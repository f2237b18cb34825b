// The text output the record readers show their progress on; the console window provides it.
#pragma once

#include <string_view>

class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void SetTextPosition(int column, int line) = 0;
  virtual void PrintText(std::string_view text) = 0;
};
