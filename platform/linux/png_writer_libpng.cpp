// The PNG writer: libpng writes the file's signature and chunks, ISA-L's deflate compresses
// the rows. On the viewer's frames ISA-L's level 1 takes a fifth of the time of zlib's
// fastest level and gives smaller files; libpng cannot take another compressor, so the
// compressed rows go to it as IDAT chunks. Rows carry no filter: on our frames that is both
// the quickest and the smallest choice.
#include "platform/png_writer.h"

#include <isa-l/igzip_lib.h>
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace gfx {
namespace {

static_assert(std::endian::native == std::endian::little, "COLORREF bytes are R, G, B, 0");

constexpr int CompressionLevel = 1;
constexpr std::size_t LevelBufferBytes = ISAL_DEF_LVL1_DEFAULT;
// Rows are converted to RGB a strip at a time, so the compressor reads from the cache.
constexpr int StripRows = 16;
// Each full output buffer becomes one IDAT chunk: a frame of about 42 KB takes one.
constexpr std::size_t ChunkBytes = 1 << 16;
// A frame's file goes out in one write.
constexpr std::size_t FileBuffer = 1 << 16;
constexpr png_byte NoFilter = 0;

const png_byte IdatName[5] = "IDAT";
const png_byte IendName[5] = "IEND";

// The caller's buffers; they outlive the jumps libpng makes on errors.
struct Scratch {
  std::unique_ptr<std::uint8_t[]> level{new std::uint8_t[LevelBufferBytes]};
  std::unique_ptr<std::uint8_t[]> chunk{new std::uint8_t[ChunkBytes]};
  std::unique_ptr<std::uint8_t[]> strip;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  *reason = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Each row as PNG stores it: the filter byte, then R, G, B per pixel (the COLORREF's low
// three bytes, in memory order).
void PackRows(const Bitmap& image, int firstRow, int rows, std::uint8_t* out) {
  const int width = image.Width();
  for (int y = firstRow; y < firstRow + rows; ++y) {
    const Colorref* source = image.Row(y);
    *out++ = NoFilter;
    for (int x = 0; x < width; ++x) {
      const Colorref pixel = source[x];
      out[3 * x] = static_cast<std::uint8_t>(pixel);
      out[3 * x + 1] = static_cast<std::uint8_t>(pixel >> 8);
      out[3 * x + 2] = static_cast<std::uint8_t>(pixel >> 16);
    }
    out += 3 * static_cast<std::size_t>(width);
  }
}

// Compresses `avail` bytes at `next` into IDAT chunks; with `last`, ends the stream and
// writes what is left. Returns false with the reason set when the compressor refuses.
bool Compress(png_structp png, isal_zstream& stream, Scratch& scratch, std::size_t& pending,
              std::uint8_t* next, std::size_t avail, bool last, std::string& reason) {
  stream.next_in = next;
  stream.avail_in = static_cast<std::uint32_t>(avail);
  stream.end_of_stream = last ? 1 : 0;
  for (;;) {
    const std::uint32_t inBefore = stream.avail_in;
    const std::size_t outBefore = pending;
    stream.next_out = scratch.chunk.get() + pending;
    stream.avail_out = static_cast<std::uint32_t>(ChunkBytes - pending);
    const int result = isal_deflate(&stream);
    if (result != COMP_OK) {
      reason = "the compressor refused the rows (ISA-L error " + std::to_string(result) + ")";
      return false;
    }
    pending = ChunkBytes - stream.avail_out;
    const bool done = stream.avail_in == 0 && (!last || stream.internal_state.state == ZSTATE_END);
    const bool progressed = pending != outBefore || stream.avail_in != inBefore;
    if (pending == ChunkBytes || (done && last && pending > 0)) {
      png_write_chunk(png, IdatName, scratch.chunk.get(), pending);
      pending = 0;
    }
    if (done) return true;
    if (!progressed) {
      reason = "the compressor stopped before the end of the rows";
      return false;
    }
  }
}

// libpng reports errors by longjmp back here. Nothing with a destructor lives in this frame,
// and nothing it reads after the jump is changed after setjmp.
bool EncodeRows(png_structp png, png_infop info, std::FILE* file, const Bitmap& image,
                Scratch& scratch, std::string& reason) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()),
               static_cast<png_uint_32>(image.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);

  isal_zstream stream;
  isal_deflate_init(&stream);
  stream.level = CompressionLevel;
  stream.level_buf = scratch.level.get();
  stream.level_buf_size = static_cast<std::uint32_t>(LevelBufferBytes);
  stream.gzip_flag = IGZIP_ZLIB;
  stream.flush = NO_FLUSH;
  const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(image.Width());
  std::size_t pending = 0;
  for (int y = 0; y < image.Height(); y += StripRows) {
    const int rows = image.Height() - y < StripRows ? image.Height() - y : StripRows;
    PackRows(image, y, rows, scratch.strip.get());
    const bool last = y + rows == image.Height();
    if (!Compress(png, stream, scratch, pending, scratch.strip.get(), rowBytes * rows, last, reason))
      return false;
  }
  png_write_chunk(png, IendName, nullptr, 0);
  return true;
}

}  // namespace

std::string WritePng(const Bitmap& image, const std::string& path) {
  if (image.IsEmpty()) return "the image is empty";
  const std::string partial = path + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) return std::error_code(errno, std::generic_category()).message();
  std::setvbuf(file, nullptr, _IOFBF, FileBuffer);
  std::string reason;
  Scratch scratch;
  scratch.strip.reset(new std::uint8_t[(1 + 3 * static_cast<std::size_t>(image.Width())) * StripRows]);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    reason = "out of memory";
  } else if (!EncodeRows(png, info, file, image, scratch, reason) && reason.empty()) {
    reason = "the file could not be written";
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(file) != 0 && reason.empty())
    reason = std::error_code(errno, std::generic_category()).message();
  std::error_code error;
  if (reason.empty()) {
    std::filesystem::rename(partial, path, error);
    if (error) reason = error.message();
  }
  if (!reason.empty()) std::filesystem::remove(partial, error);
  return reason;
}

}  // namespace gfx
