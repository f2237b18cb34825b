// Reads the ground object records field by field and registers each under its trigger row.
#include "data/ground_object_table.h"

#include <string>

#include "data/record_loading.h"
#include "data/row_triggers.h"

namespace {

// Fields 2 and 3 (between kindCode and xTile) and field 8 are read and dropped.
constexpr int FieldsAfterKindCode = 2;
constexpr int FieldsAfterYStart = 1;

}  // namespace

void ReadGroundObjectTable(GroundObjectTable& table, RowTriggers& triggers,
                           RecordFieldReader& reader, TextOutput& progress, RecordFindings* findings) {
  std::string text;
  SkipFields(reader, text, GroundObjectFields);
  for (int g = 1; g <= GroundObjectRecords; ++g) {
    // A record with no field in the data does not exist; registering it would spawn
    // a phantom object at row 0.
    if (reader.AtEnd()) {
      if (findings != nullptr) findings->FileEnded(g, GroundObjectRecords);
      return;
    }
    if (findings != nullptr) findings->StartRecord(g, reader.Line());
    ShowRecordNumber(progress, g);
    table.kindCode[g] = ReadField16(reader, text, findings, "kindCode");
    SkipFields(reader, text, FieldsAfterKindCode, findings);
    table.xTile[g] = ReadField16(reader, text, findings, "xTile");
    table.triggerRow[g] = ReadField16(reader, text, findings, "triggerRow");
    table.xFine[g] = ReadField16(reader, text, findings, "xFine");
    table.yStart[g] = ReadField16(reader, text, findings, "yStart");
    SkipFields(reader, text, FieldsAfterYStart, findings);
    RegisterRecordTrigger(triggers, table.triggerRow[g], g * GroundObjectTriggerScale, findings);
  }
}

void LoadGroundObjectTable(GroundObjectTable& table, RowTriggers& triggers,
                           const std::filesystem::path& path, TextOutput& progress,
                           RecordFindings* findings) {
  LoadRecordFile(
      path, progress,
      [&](RecordFieldReader& reader, TextOutput& out) {
        ReadGroundObjectTable(table, triggers, reader, out, findings);
      },
      findings);
}
