// Steps shared by the two record-table readers: opening the file, the progress line and
// reading one field as a 16-bit number.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "data/record_field_reader.h"
#include "data/text_output.h"

// Shows the record number at the top-left of the progress output, then CR LF.
void ShowRecordNumber(TextOutput& progress, int record);

// The next field by the 16-bit store rule. The text is cleared first, so a field past
// the end of the file reads as 0 rather than as the previous field again.
int16_t ReadField16(RecordFieldReader& reader, std::string& text);

// Reads a record file whole and cuts it with `read`; a file that cannot be read, or that is
// no regular file, is named once on standard error.
void LoadRecordFile(const std::filesystem::path& path, TextOutput& progress,
                    const std::function<void(RecordFieldReader&, TextOutput&)>& read);

// Reads fields and drops them unconverted.
void SkipFields(RecordFieldReader& reader, std::string& text, int count);
