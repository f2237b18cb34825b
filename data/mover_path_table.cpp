// Reads the mover path records field by field and registers each under its trigger row.
#include "data/mover_path_table.h"

#include <string>

#include "data/record_loading.h"
#include "data/row_triggers.h"

MoverPathTableData MoverPathTable = {};

void ReadMoverPathTable(RecordFieldReader& reader, TextOutput& progress, RecordFindings* findings) {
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
    MoverPathTable.xTile[m] = ReadField16(reader, text, findings, "xTile");
    MoverPathTable.triggerRow[m] = ReadField16(reader, text, findings, "triggerRow");
    MoverPathTable.xFine[m] = ReadField16(reader, text, findings, "xFine");
    MoverPathTable.yStart[m] = ReadField16(reader, text, findings, "yStart");
    MoverPathTable.legCount[m] = ReadField16(reader, text, findings, "legCount");
    for (int leg = 0; leg < MoverLegs; ++leg) {
      MoverPathTable.legDx[m][leg] = ReadField16(reader, text, findings, "legDx", leg);
      MoverPathTable.legDy[m][leg] = ReadField16(reader, text, findings, "legDy", leg);
    }
    const int row = MoverPathTable.triggerRow[m];
    if (!RegisterRowTrigger(row, m) && findings != nullptr)
      findings->TriggerDropped(row, IsTriggerRow(row));
  }
}

void LoadMoverPathTable(TextOutput& progress) { LoadMoverPathTable(MoverPathFileName, progress); }

void LoadMoverPathTable(const std::filesystem::path& path, TextOutput& progress,
                        RecordFindings* findings) {
  LoadRecordFile(path, progress, ReadMoverPathTable, findings);
}

void ResetMoverPathTable() { MoverPathTable = {}; }
