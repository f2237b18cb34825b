// The field reader of the two record files: comma-separated fields with double-quote
// protection, read front to back from a file or from bytes in memory.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class RecordFieldReader {
 public:
  RecordFieldReader() = default;
  RecordFieldReader(const RecordFieldReader&) = delete;
  RecordFieldReader& operator=(const RecordFieldReader&) = delete;
  ~RecordFieldReader() { CloseFile(); }

  // 1 when the file is open for reading, 0 when it cannot be opened.
  int OpenFile(const std::filesystem::path& path);
  // Reads the given bytes as if they were a file; they must outlive the reading.
  void OpenMemory(std::string_view bytes);
  // 1 with the next field in text; 0 when the data ended before a field began or a read
  // failed, and then text is left exactly as it was.
  int NextField(std::string& text);
  void CloseFile();

  // True when no further field can be read; passes over the blanks a field would skip.
  bool AtEnd();
  // True once a read of the file has failed (not merely reached its end).
  bool ReadFailed() const { return readFailed_; }
  // The 1-based line the next field starts on: CR LF, CR and LF each end one line.
  int Line() const { return line_; }

 private:
  static constexpr int NoByte = -1;
  static constexpr std::size_t ChunkBytes = 64 * 1024;

  int PeekByte();
  bool Refill();

  std::FILE* file_ = nullptr;
  std::vector<unsigned char> chunk_;
  const unsigned char* cursor_ = nullptr;
  const unsigned char* end_ = nullptr;
  bool readFailed_ = false;
  int line_ = 1;
  std::string field_;
};
