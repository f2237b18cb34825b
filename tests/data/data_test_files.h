// Test helpers for the data readers: a scratch folder that the test writes its fixture
// files into, and a TextOutput that records what the readers print.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/text_output.h"

// A fresh folder under the system's temporary folder, removed with its contents.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Writes bytes exactly as given to a file in the folder and returns its path.
  std::filesystem::path Write(std::string_view name, std::string_view bytes) const;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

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
