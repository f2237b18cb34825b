// Reads the mover path records field by field and registers each under its trigger row.
#include "data/mover_path_table.h"

#include <string>

#include "data/record_loading.h"
#include "data/row_triggers.h"

void ReadMoverPathTable(MoverPathTable& table, RowTriggers& triggers, RecordFieldReader& reader,
                        TextOutput& progress) {
  std::string text;
  SkipFields(reader, text, MoverPathFields);
  for (int m = 1; m <= MoverPathRecords; ++m) {
    // A record with no field in the data does not exist; registering it would spawn
    // a phantom mover at row 0.
    if (reader.AtEnd()) return;
    ShowRecordNumber(progress, m);
    table.xTile[m] = ReadField16(reader, text);
    table.triggerRow[m] = ReadField16(reader, text);
    table.xFine[m] = ReadField16(reader, text);
    table.yStart[m] = ReadField16(reader, text);
    table.legCount[m] = ReadField16(reader, text);
    for (int leg = 0; leg < MoverLegs; ++leg) {
      table.legDx[m][leg] = ReadField16(reader, text);
      table.legDy[m][leg] = ReadField16(reader, text);
    }
    RegisterRowTrigger(triggers, table.triggerRow[m], m);
  }
}

void LoadMoverPathTable(MoverPathTable& table, RowTriggers& triggers,
                        const std::filesystem::path& path, TextOutput& progress) {
  LoadRecordFile(path, progress, [&](RecordFieldReader& reader, TextOutput& out) {
    ReadMoverPathTable(table, triggers, reader, out);
  });
}
