// The ground object table: kind, trigger row and placement of each of the 387 ground
// objects, read from "ground_chr_data.csv" and registered in the row trigger index.
#pragma once

#include <cstdint>
#include <filesystem>

#include "data/record_field_reader.h"
#include "data/record_loading.h"
#include "data/row_triggers.h"
#include "data/text_output.h"

inline constexpr int GroundObjectRecords = 387;
inline constexpr int GroundObjectFields = 8;
inline constexpr char GroundObjectFileName[] = "ground_chr_data.csv";

// Parallel tables indexed by record number 1..GroundObjectRecords; entry 0 stays 0.
struct GroundObjectTable {
  int16_t kindCode[GroundObjectRecords + 1] = {};
  int16_t xTile[GroundObjectRecords + 1] = {};
  int16_t triggerRow[GroundObjectRecords + 1] = {};
  int16_t xFine[GroundObjectRecords + 1] = {};
  int16_t yStart[GroundObjectRecords + 1] = {};
};

// Reads the file at path into the table and registers each record in the triggers,
// printing each record number on progress. A file that cannot be read leaves the table
// empty and is named once on standard error.
void LoadGroundObjectTable(GroundObjectTable& table, RowTriggers& triggers,
                           const std::filesystem::path& path, TextOutput& progress,
                           RecordFindings* findings = nullptr);

// Reads the header and the records from an open reader. Stops at the first record of
// which the data holds no field; a record cut short reads its missing fields as 0.
void ReadGroundObjectTable(GroundObjectTable& table, RowTriggers& triggers,
                           RecordFieldReader& reader, TextOutput& progress,
                           RecordFindings* findings = nullptr);
