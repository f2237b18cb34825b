// Fuzzes JPEG decoding in process: our header checks, then libjpeg-turbo.
#include <cstddef>
#include <cstdint>

#include "platform/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::DecodeJpeg(data, size);
  return 0;
}
