// One read of the whole file, then decoding from memory.
#include "surface/bmp_decoder.h"

#include <cstdint>
#include <vector>

#include "platform/file_read_ahead.h"
#include "platform/files.h"
#include "platform/gfx/bmp_decoder.h"

std::unique_ptr<gfx::Bitmap> DecodeBmpFile(const char* path, gfx::FileReadAhead* ahead) {
  std::vector<std::uint8_t> bytes;
  if (gfx::ReadWholeFile(ahead, path, gfx::MaxBmpFileBytes, bytes) != gfx::FileRead::Ok)
    return nullptr;
  return gfx::DecodeBmp(bytes.data(), bytes.size()).bitmap;
}
