// Steps shared by the two record-table readers: opening the file, the progress line and
// reading one field as a 16-bit number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/findings.h"
#include "data/record_field_reader.h"
#include "data/row_triggers.h"
#include "data/text_output.h"

// What a record reader meets while it reads, for a check of the folder. Playback has none.
class RecordFindings {
 public:
  RecordFindings(FindingSink& sink, std::string file, int fieldsPerRecord)
      : sink_(sink), file_(std::move(file)), fieldsPerRecord_(fieldsPerRecord) {}

  void StartRecord(int record, int line);
  // A stored field as read: present is false when the data ended before it.
  void StoredField(const char* name, int leg, const std::string& text, bool present);
  void SkippedField(bool present);
  // The data ended before the record `nextRecord` began.
  void FileEnded(int nextRecord, int records);
  void TriggerDropped(int row, bool rowInIndex);
  void Unreadable(std::string problem);
  void Report(FindingLevel level, std::string field, std::optional<std::string> value,
              std::string problem, std::string effect);

  const std::string& File() const { return file_; }
  // The line each record read starts on, index record - 1.
  const std::vector<int>& RecordLines() const { return recordLines_; }
  int RecordsCutShort() const { return cutShort_; }
  bool Unread() const { return unread_; }

 private:
  void FieldMissing();

  FindingSink& sink_;
  std::string file_;
  int fieldsPerRecord_;
  std::vector<int> recordLines_;
  int record_ = 0;
  int line_ = 0;
  int fieldsRead_ = 0;
  bool recordCutShort_ = false;
  int cutShort_ = 0;
  bool unread_ = false;
};

// Shows the record number at the top-left of the progress output, then CR LF.
void ShowRecordNumber(TextOutput& progress, int record);

// The next field by the 16-bit store rule. The text is cleared first, so a field past
// the end of the file reads as 0 rather than as the previous field again. With findings,
// `name` (and `leg` from 0 when the field is one of a leg) names it in what is reported.
int16_t ReadField16(RecordFieldReader& reader, std::string& text, RecordFindings* findings = nullptr,
                    const char* name = "", int leg = -1);

// Reads a record file whole and cuts it with `read`; a file that cannot be read, or that is
// no regular file, is named once on standard error, or reported to the findings.
void LoadRecordFile(const std::filesystem::path& path, TextOutput& progress,
                    const std::function<void(RecordFieldReader&, TextOutput&)>& read,
                    RecordFindings* findings = nullptr);

// Reads fields and drops them unconverted.
// Registers the record's trigger in its row; with findings, a trigger the index drops is one.
void RegisterRecordTrigger(RowTriggers& triggers, int row, int32_t value, RecordFindings* findings);

void SkipFields(RecordFieldReader& reader, std::string& text, int count,
                RecordFindings* findings = nullptr);
