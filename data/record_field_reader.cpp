// Cuts a record file into fields: blanks before a field skipped, quote state per field,
// CR LF taken as one line end. Reads the file in chunks, one byte of look-ahead.
#include "data/record_field_reader.h"

namespace {

constexpr int Tab = '\t';
constexpr int Space = ' ';
constexpr int Quote = '"';
constexpr int Comma = ',';
constexpr int CarriageReturn = '\r';
constexpr int LineFeed = '\n';
constexpr int ZeroByte = 0;

}  // namespace

int RecordFieldReader::OpenFile(const std::filesystem::path& path) {
  CloseFile();
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return 0;
  chunk_.resize(ChunkBytes);
  cursor_ = end_ = chunk_.data();
  return 1;
}

void RecordFieldReader::OpenMemory(std::string_view bytes) {
  CloseFile();
  cursor_ = reinterpret_cast<const unsigned char*>(bytes.data());
  end_ = cursor_ + bytes.size();
}

void RecordFieldReader::CloseFile() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  cursor_ = end_ = nullptr;
  readFailed_ = false;
  line_ = 1;
}

bool RecordFieldReader::Refill() {
  if (file_ == nullptr || readFailed_) return false;
  const std::size_t got = std::fread(chunk_.data(), 1, chunk_.size(), file_);
  if (got == 0) {
    readFailed_ = std::ferror(file_) != 0;
    return false;
  }
  cursor_ = chunk_.data();
  end_ = cursor_ + got;
  return true;
}

int RecordFieldReader::PeekByte() {
  if (cursor_ == end_ && !Refill()) return NoByte;
  return *cursor_;
}

bool RecordFieldReader::AtEnd() {
  int byte = PeekByte();
  while (byte == Space || byte == Tab) {
    ++cursor_;
    byte = PeekByte();
  }
  return byte == NoByte;
}

int RecordFieldReader::NextField(std::string& text) {
  if (AtEnd()) return 0;

  field_.clear();
  bool quoted = false;
  for (;;) {
    const int byte = PeekByte();
    if (byte == NoByte) {
      if (readFailed_) return 0;
      break;  // cut off by the end of the file: keep what was read
    }
    ++cursor_;
    if (byte == Quote) {
      quoted = !quoted;
      field_.push_back(static_cast<char>(byte));
      continue;
    }
    if (byte == Comma && !quoted) break;
    if (byte == ZeroByte) break;
    if (byte == LineFeed) {
      ++line_;
      break;
    }
    if (byte == CarriageReturn) {
      // Only an LF goes with the CR; any other byte starts the next field.
      if (PeekByte() == LineFeed) ++cursor_;
      ++line_;
      break;
    }
    field_.push_back(static_cast<char>(byte));
  }
  text.swap(field_);
  return 1;
}
