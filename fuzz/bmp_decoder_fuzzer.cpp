// Fuzzes BMP decoding: our header checks, then SDL's loader and the conversion.
#include <cstddef>
#include <cstdint>

#include "surface/bmp_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeBmp(data, size);
  return 0;
}
