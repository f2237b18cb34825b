// Fuzzes our BMP decoder: headers, colour tables, bit fields and run-length data.
#include <cstddef>
#include <cstdint>

#include "platform/gfx/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::DecodeBmp(data, size);
  return 0;
}
