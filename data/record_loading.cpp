// Progress display and field reading shared by the record-table readers.
#include "data/record_loading.h"

#include <charconv>
#include <string_view>

#include "data/field_number.h"
#include "data/unreadable_file.h"

namespace {

constexpr std::size_t RecordNumberChars = 16;
constexpr std::string_view LineEnd = "\r\n";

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
  RecordFieldReader reader;
  if (!reader.OpenFile(path)) {
    ReportUnreadableFile(path);
    return;
  }
  read(reader, progress);
  if (reader.ReadFailed()) ReportUnreadableFile(path);
  reader.CloseFile();
}
