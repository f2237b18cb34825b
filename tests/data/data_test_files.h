// Test helpers for the data readers: the shared scratch folder, a TextOutput that records
// what the readers print, and CSV lines.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/text_output.h"
#include "tests/support/scratch_folder.h"

using test_support::ScratchFolder;

struct RecordingTextOutput : TextOutput {
  struct Print {
    int column;
    int line;
    std::string text;
  };
  void SetTextPosition(int column, int line) override {
    this->column = column;
    this->line = line;
  }
  void PrintText(std::string_view text) override { prints.push_back({column, line, std::string(text)}); }

  int column = -1;
  int line = -1;
  std::vector<Print> prints;
};

// count comma-separated copies of field, each line ended by CR LF.
std::string CsvLine(int count, std::string_view field);
