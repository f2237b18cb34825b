// Fuzzes GIF decoding in process: our header checks, then giflib.
#include <cstddef>
#include <cstdint>

#include "platform/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::DecodeGif(data, size);
  return 0;
}
