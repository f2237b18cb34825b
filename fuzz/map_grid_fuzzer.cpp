// Fuzzes the map grid tokenizer over the input followed by the zero byte that ends it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/map_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  // One grid for the whole run: clearing 1.6 MB per input would take most of the time.
  static MapGrid grid;
  ScanMapGrid(grid, text.data());
  return 0;
}
