// Reads the file once, sniffs the BMP headers for the size, then lets SDL decode every
// variant it knows from memory and converts the result to COLORREF pixels.
#include "surface/bmp_decoder.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "surface/sdl_surface_pixels.h"

namespace {

// Larger files are refused unread: no accepted image needs more.
constexpr long MaxFileBytes = 256L << 20;

std::int32_t ReadLe32(const unsigned char* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                                   (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24));
}
std::int32_t ReadLe16(const unsigned char* p) { return p[0] | (p[1] << 8); }

bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
            info.st_size <= MaxFileBytes;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      ok = got > 0;
      if (ok) done += static_cast<std::size_t>(got);
    }
  }
  ::close(fd);
  return ok;
}

// True when the headers name a size we accept.
bool HeaderSizeAcceptable(const std::uint8_t* header, std::size_t size) {
  if (size < 18 || header[0] != 'B' || header[1] != 'M') return false;
  const std::int32_t infoSize = ReadLe32(header + 14);
  long long width = 0, height = 0;
  if (infoSize == 12) {
    if (size < 22) return false;
    width = ReadLe16(header + 18);
    height = ReadLe16(header + 20);
  } else if (infoSize >= 40) {
    if (size < 26) return false;
    width = ReadLe32(header + 18);
    height = std::llabs(static_cast<long long>(ReadLe32(header + 22)));
  } else {
    return false;
  }
  return gfx::Bitmap::AcceptsSize(width, height);
}

}  // namespace

std::unique_ptr<gfx::Bitmap> DecodeBmpFile(const char* path) {
  if (path == nullptr) return nullptr;
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path, bytes)) return nullptr;
  return DecodeBmp(bytes.data(), bytes.size());
}

std::unique_ptr<gfx::Bitmap> DecodeBmp(const std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size > static_cast<std::size_t>(MaxFileBytes)) return nullptr;
  if (!HeaderSizeAcceptable(bytes, size)) return nullptr;
  SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes, static_cast<int>(size)), 1);
  if (loaded == nullptr) return nullptr;
  std::unique_ptr<gfx::Bitmap> image = BitmapFromSdlSurface(loaded);
  SDL_FreeSurface(loaded);
  return image;
}
