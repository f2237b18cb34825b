// Fuzzes GIF decoding: our size check, then SDL2_image's loader and the conversion.
#include <cstddef>
#include <cstdint>

#include "surface/picture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeGif(data, size);
  return 0;
}
