// Progress display and field reading shared by the record-table readers, and what they
// report to a check.
#include "data/record_loading.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/field_number.h"
#include "data/row_triggers.h"
#include "data/unreadable_file.h"
#include "platform/files.h"
#include "platform/utf8_path.h"

namespace {

// Fields come from the reader as text and leave as 16-bit numbers, while an optional
// RecordFindings object follows along and reports what went wrong. StartRecord sets the record and
// line that later reports carry and restarts the field count, so it has to run before that
// record's fields are read. Null findings change no stored value; they only drop the reports,
// except that an unreadable file then goes to standard error.
constexpr std::size_t RecordNumberChars = 16;
constexpr std::string_view LineEnd = "\r\n";
// Far beyond any record table; a larger file is not read.
constexpr std::size_t MaxRecordFileBytes = std::size_t{256} << 20;
constexpr double Int32Limit = 2147483648.0;  // 2^31

std::string FieldName(const char* name, int leg) {
  if (leg < 0) return name;
  return std::string(name) + "[" + std::to_string(leg) + "]";
}

}  // namespace

void RecordFindings::Report(FindingLevel level, std::string field, std::optional<std::string> value,
                            std::string problem, std::string effect) {
  sink_.Report({level, file_, line_, record_, std::move(field), std::move(value), std::move(problem),
                std::move(effect)});
}

void RecordFindings::StartRecord(int record, int line) {
  record_ = record;
  line_ = line;
  fieldsRead_ = 0;
  recordCutShort_ = false;
  // RecordLines is indexed by record - 1, so records have to be started in order from 1, once
  // each.
  recordLines_.push_back(line);
}

void RecordFindings::FieldMissing() {
  // Record 0 means no record is under way. The flag limits a short record to one error, however
  // many of its fields are missing.
  if (record_ == 0 || recordCutShort_) return;
  recordCutShort_ = true;
  ++cutShort_;
  // The callers count the missing field before calling, hence the - 1: when the sixth field is
  // absent, fieldsRead_ is 6 and the report says "after field 5".
  Report(FindingLevel::Error, "", std::nullopt,
         "cut short after field " + std::to_string(fieldsRead_ - 1) + " of " +
             std::to_string(fieldsPerRecord_),
         "the missing fields read as 0, and its trigger still fires");
}

void RecordFindings::SkippedField(bool present) {
  ++fieldsRead_;
  if (!present) FieldMissing();
}

void RecordFindings::StoredField(const char* name, int leg, const std::string& text, bool present) {
  ++fieldsRead_;
  if (!present) {
    FieldMissing();
    return;
  }
  const FieldReading reading = ReadFieldNumber(text);
  const int16_t stored = StoreField16(reading.value);
  if (!reading.hasDigits) {
    Report(FindingLevel::Warning, FieldName(name, leg), text, "not a number", "reads as 0");
    return;
  }
  // There is no return here, so a number with trailing text can also be reported as cut to 16
  // bits.
  if (reading.restIgnored)
    Report(FindingLevel::Warning, FieldName(name, leg), text, "not a number",
           "reads as " + std::to_string(stored));
  // The lower bound lies one below -2^31 because the fraction is dropped: -2147483648.5 still
  // truncates into the 32-bit range. Truncating before the comparison likewise keeps 12.7 stored
  // as 12 from being reported.
  const bool inRange = reading.value > -Int32Limit - 1.0 && reading.value < Int32Limit;
  if (!inRange || std::trunc(reading.value) != stored)
    Report(FindingLevel::Warning, FieldName(name, leg), text, "cut to 16 bits",
           "stored as " + std::to_string(stored));
}

void RecordFindings::FileEnded(int nextRecord, int records) {
  // nextRecord is the first record not read, so a full table arrives with records + 1. With
  // nextRecord 4 of 10, the note says 3 are held and 4 to 10 are empty.
  if (nextRecord > records) return;
  const int held = nextRecord - 1;
  record_ = 0;
  line_ = 0;
  Report(FindingLevel::Note, "", std::nullopt,
         "holds " + std::to_string(held) + " of " + std::to_string(records) + " records",
         "records " + std::to_string(nextRecord) + " to " + std::to_string(records) +
             " are empty and spawn nothing");
}

void RecordFindings::TriggerDropped(int row, bool rowInIndex) {
  Report(FindingLevel::Error, "triggerRow", std::to_string(row),
         rowInIndex ? "row " + std::to_string(row) + " already has four triggers"
                    : "outside 0-" + std::to_string(TriggerRows - 1),
         "the trigger is dropped and the record never spawns");
}

void RecordFindings::Unreadable(std::string problem) {
  unread_ = true;
  record_ = 0;
  line_ = 0;
  Report(FindingLevel::Error, "", std::nullopt, std::move(problem),
         "the table stays empty and spawns nothing");
}

void ShowRecordNumber(TextOutput& progress, int record) {
  char line[RecordNumberChars];
  // A 32-bit int takes at most 11 characters, as in -2147483648, so it fits in the 14 left once CR
  // LF is set aside.
  char* end = std::to_chars(line, line + sizeof line - LineEnd.size(), record).ptr;
  end += LineEnd.copy(end, LineEnd.size());
  progress.SetTextPosition(0, 0);
  progress.PrintText({line, static_cast<std::size_t>(end - line)});
}

int16_t ReadField16(RecordFieldReader& reader, std::string& text, RecordFindings* findings,
                    const char* name, int leg) {
  text.clear();
  const int present = reader.NextField(text);
  if (findings != nullptr) findings->StoredField(name, leg, text, present == 1);
  return StoreField16(FieldNumber(text));
}

void RegisterRecordTrigger(RowTriggers& triggers, int row, int32_t value, RecordFindings* findings) {
  // Registration fails for a full row or a row outside the index; IsTriggerRow tells the two apart
  // for the message.
  if (!RegisterRowTrigger(triggers, row, value) && findings != nullptr)
    findings->TriggerDropped(row, IsTriggerRow(row));
}

void SkipFields(RecordFieldReader& reader, std::string& text, int count, RecordFindings* findings) {
  for (int i = 0; i < count; ++i) {
    // The text is not cleared first, since nothing converts it here; ReadField16 clears it before
    // its own read.
    const int present = reader.NextField(text);
    if (findings != nullptr) findings->SkippedField(present == 1);
  }
}

void LoadRecordFile(const std::filesystem::path& path, TextOutput& progress,
                    const std::function<void(RecordFieldReader&, TextOutput&)>& read,
                    RecordFindings* findings) {
  // One non-blocking open of a regular file, read whole: a FIFO, a device or a folder under
  // the name is unreadable rather than a wait.
  std::vector<std::uint8_t> bytes;
  if (gfx::ReadWholeFile(gfx::Utf8FromPath(path).c_str(), MaxRecordFileBytes, bytes) != gfx::FileRead::Ok) {
    if (findings != nullptr) {
      findings->Unreadable(UnreadableReason(path));
    } else {
      ReportUnreadableFile(path);
    }
    return;
  }
  RecordFieldReader reader;
  // The reader works on bytes in place, so the buffer has to stay unchanged until read returns.
  // Both are locals, so the callback must not keep a reference to the reader.
  reader.OpenMemory({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  read(reader, progress);
  reader.CloseFile();
}
