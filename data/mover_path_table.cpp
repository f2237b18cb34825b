// Reads the mover path records field by field and registers each under its trigger row.
#include "data/mover_path_table.h"

#include <string>

#include "data/record_loading.h"
#include "data/row_triggers.h"

void ReadMoverPathTable(MoverPathTable& table, RowTriggers& triggers, RecordFieldReader& reader,
                        TextOutput& progress, RecordFindings* findings) {
  std::string text;
  SkipFields(reader, text, MoverPathFields);
  for (int m = 1; m <= MoverPathRecords; ++m) {
    // A record with no field in the data does not exist; registering it would spawn
    // a phantom mover at row 0.
    if (reader.AtEnd()) {
      if (findings != nullptr) findings->FileEnded(m, MoverPathRecords);
      return;
    }
    if (findings != nullptr) findings->StartRecord(m, reader.Line());
    ShowRecordNumber(progress, m);
    table.xTile[m] = ReadField16(reader, text, findings, "xTile");
    table.triggerRow[m] = ReadField16(reader, text, findings, "triggerRow");
    table.xFine[m] = ReadField16(reader, text, findings, "xFine");
    table.yStart[m] = ReadField16(reader, text, findings, "yStart");
    table.legCount[m] = ReadField16(reader, text, findings, "legCount");
    for (int leg = 0; leg < MoverLegs; ++leg) {
      table.legDx[m][leg] = ReadField16(reader, text, findings, "legDx", leg);
      table.legDy[m][leg] = ReadField16(reader, text, findings, "legDy", leg);
    }
    RegisterRecordTrigger(triggers, table.triggerRow[m], m, findings);
  }
}

void LoadMoverPathTable(MoverPathTable& table, RowTriggers& triggers,
                        const std::filesystem::path& path, TextOutput& progress,
                        RecordFindings* findings) {
  LoadRecordFile(
      path, progress,
      [&](RecordFieldReader& reader, TextOutput& out) {
        ReadMoverPathTable(table, triggers, reader, out, findings);
      },
      findings);
}
