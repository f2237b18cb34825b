// Progress display and field reading shared by the record-table readers.
#include "data/record_loading.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/field_number.h"
#include "data/unreadable_file.h"
#include "platform/files.h"

namespace {

constexpr std::size_t RecordNumberChars = 16;
constexpr std::string_view LineEnd = "\r\n";
// Far beyond any record table; a larger file is not read.
constexpr std::size_t MaxRecordFileBytes = std::size_t{256} << 20;

}  // namespace

void ShowRecordNumber(TextOutput& progress, int record) {
  char line[RecordNumberChars];
  char* end = std::to_chars(line, line + sizeof line - LineEnd.size(), record).ptr;
  end += LineEnd.copy(end, LineEnd.size());
  progress.SetTextPosition(0, 0);
  progress.PrintText({line, static_cast<std::size_t>(end - line)});
}

int16_t ReadField16(RecordFieldReader& reader, std::string& text) {
  text.clear();
  reader.NextField(text);
  return StoreField16(FieldNumber(text));
}

void SkipFields(RecordFieldReader& reader, std::string& text, int count) {
  for (int i = 0; i < count; ++i) reader.NextField(text);
}

void LoadRecordFile(const std::filesystem::path& path, TextOutput& progress,
                    const std::function<void(RecordFieldReader&, TextOutput&)>& read) {
  // One non-blocking open of a regular file, read whole: a FIFO, a device or a folder under
  // the name is unreadable rather than a wait.
  std::vector<std::uint8_t> bytes;
  if (gfx::ReadWholeFile(path.c_str(), MaxRecordFileBytes, bytes) != gfx::FileRead::Ok) {
    ReportUnreadableFile(path);
    return;
  }
  RecordFieldReader reader;
  reader.OpenMemory({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  read(reader, progress);
  reader.CloseFile();
}
