// The mover path table: trigger row, start position and up to 15 path legs of each of
// the 108 movers, read from "vetrinox_move_data.csv" and registered in the row trigger index.
#pragma once

#include <cstdint>
#include <filesystem>

#include "data/record_field_reader.h"
#include "data/record_loading.h"
#include "data/row_triggers.h"
#include "data/text_output.h"

inline constexpr int MoverPathRecords = 108;
inline constexpr int MoverLegs = 15;
inline constexpr int MoverSingleFields = 5;
inline constexpr int MoverPathFields = MoverSingleFields + 2 * MoverLegs;
inline constexpr char MoverPathFileName[] = "vetrinox_move_data.csv";

// Parallel tables indexed by record number 1..MoverPathRecords; entry 0 stays 0.
struct MoverPathTable {
  int16_t xTile[MoverPathRecords + 1] = {};
  int16_t triggerRow[MoverPathRecords + 1] = {};
  int16_t xFine[MoverPathRecords + 1] = {};
  int16_t yStart[MoverPathRecords + 1] = {};
  int16_t legCount[MoverPathRecords + 1] = {};
  int16_t legDx[MoverPathRecords + 1][MoverLegs] = {};
  int16_t legDy[MoverPathRecords + 1][MoverLegs] = {};
};

// Reads the file at path into the table and registers each record in the triggers,
// printing each record number on progress. A file that cannot be read leaves the table
// empty and is named once on standard error.
void LoadMoverPathTable(MoverPathTable& table, RowTriggers& triggers,
                        const std::filesystem::path& path, TextOutput& progress,
                        RecordFindings* findings = nullptr);

// Reads the header and the records from an open reader. Stops at the first record of
// which the data holds no field; a record cut short reads its missing fields as 0.
void ReadMoverPathTable(MoverPathTable& table, RowTriggers& triggers, RecordFieldReader& reader,
                        TextOutput& progress, RecordFindings* findings = nullptr);
