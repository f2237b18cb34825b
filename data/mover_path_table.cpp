// Reads the mover path records field by field and registers each under its trigger row.
#include "data/mover_path_table.h"

#include <string>

#include "data/record_loading.h"
#include "data/row_triggers.h"

MoverPathTableData MoverPathTable = {};

void ReadMoverPathTable(RecordFieldReader& reader, TextOutput& progress) {
  std::string text;
  SkipFields(reader, text, MoverPathFields);
  for (int m = 1; m <= MoverPathRecords; ++m) {
    // A record with no field in the data does not exist; registering it would spawn
    // a phantom mover at row 0.
    if (reader.AtEnd()) return;
    ShowRecordNumber(progress, m);
    MoverPathTable.xTile[m] = ReadField16(reader, text);
    MoverPathTable.triggerRow[m] = ReadField16(reader, text);
    MoverPathTable.xFine[m] = ReadField16(reader, text);
    MoverPathTable.yStart[m] = ReadField16(reader, text);
    MoverPathTable.legCount[m] = ReadField16(reader, text);
    for (int leg = 0; leg < MoverLegs; ++leg) {
      MoverPathTable.legDx[m][leg] = ReadField16(reader, text);
      MoverPathTable.legDy[m][leg] = ReadField16(reader, text);
    }
    RegisterRowTrigger(MoverPathTable.triggerRow[m], m);
  }
}

void LoadMoverPathTable(TextOutput& progress) { LoadMoverPathTable(MoverPathFileName, progress); }

void LoadMoverPathTable(const std::filesystem::path& path, TextOutput& progress) {
  LoadRecordFile(path, progress, ReadMoverPathTable);
}

void ResetMoverPathTable() { MoverPathTable = {}; }
