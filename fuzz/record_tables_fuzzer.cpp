// Fuzzes the record field reader through both record-table readers, from memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/ground_object_table.h"
#include "data/mover_path_table.h"
#include "data/row_triggers.h"

namespace {
// Runs the same input through both table readers, with progress output discarded and fresh tables
// for each input.
struct SilentOutput : TextOutput {
  void SetTextPosition(int, int) override {}
  void PrintText(std::string_view) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SilentOutput progress;
  RecordFieldReader reader;
  MoverPathTable movers;
  GroundObjectTable ground;
  RowTriggers triggers{};
  reader.OpenMemory(bytes);
  ReadMoverPathTable(movers, triggers, reader, progress);
  // Opened again so the second reader sees the input from its start; the trigger index is shared
  // and may already hold mover entries.
  reader.OpenMemory(bytes);
  ReadGroundObjectTable(ground, triggers, reader, progress);
  return 0;
}
