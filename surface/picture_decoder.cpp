// Sniffs the JPEG frame header or the GIF screen and first image descriptor for the size,
// then lets SDL2_image's format-specific loader decode and converts to COLORREF pixels.
#include "surface/picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/fd_writing.h"
#include "surface/sdl_surface_pixels.h"

namespace {

// SDL2_image's GIF loader needs many times a picture's size while it decodes (a 63-byte file
// naming a 14648 x 865 screen took 2.6 GB), so pictures get a tighter cap than bitmaps.
constexpr unsigned long long MaxPicturePixels = 1ULL << 22;

bool SizeAcceptable(long long width, long long height) {
  return gfx::Bitmap::AcceptsSize(width, height, MaxPicturePixels);
}

// Reads bytes front to back and never past the end.
struct Cursor {
  const std::uint8_t* bytes;
  std::size_t size;
  std::size_t at = 0;

  std::size_t Remaining() const { return size - at; }
  bool Skip(std::size_t count) {
    if (count > Remaining()) return false;
    at += count;
    return true;
  }
  bool Byte(unsigned& out) {
    if (Remaining() < 1) return false;
    out = bytes[at++];
    return true;
  }
  bool Be16(unsigned& out) {
    if (Remaining() < 2) return false;
    out = (unsigned{bytes[at]} << 8) | bytes[at + 1];
    at += 2;
    return true;
  }
  bool Le16(unsigned& out) {
    if (Remaining() < 2) return false;
    out = bytes[at] | (unsigned{bytes[at + 1]} << 8);
    at += 2;
    return true;
  }
};

constexpr unsigned JpegMarkerPrefix = 0xFF;
constexpr unsigned JpegStartOfImage = 0xD8;
constexpr unsigned JpegStartOfScan = 0xDA;
constexpr unsigned JpegEndOfImage = 0xD9;

// SOF0..SOF15 carry the frame size; C4 (Huffman tables), C8 (reserved) and CC (arithmetic
// conditioning) share the range but are no frame headers.
bool IsStartOfFrame(unsigned marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}
// Markers without a length field.
bool IsStandalone(unsigned marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// True when the first frame header before the scan names an acceptable size.
bool JpegSizeAcceptable(const std::uint8_t* bytes, std::size_t size) {
  Cursor c{bytes, size};
  unsigned prefix = 0, marker = 0;
  if (!c.Byte(prefix) || !c.Byte(marker) || prefix != JpegMarkerPrefix ||
      marker != JpegStartOfImage)
    return false;
  for (;;) {
    if (!c.Byte(prefix) || prefix != JpegMarkerPrefix) return false;
    do {
      if (!c.Byte(marker)) return false;
    } while (marker == JpegMarkerPrefix);  // fill bytes
    if (IsStandalone(marker)) continue;
    if (marker == JpegStartOfScan || marker == JpegEndOfImage) return false;
    unsigned length = 0;
    if (!c.Be16(length) || length < 2) return false;
    if (IsStartOfFrame(marker)) {
      unsigned precision = 0, height = 0, width = 0;
      if (!c.Byte(precision) || !c.Be16(height) || !c.Be16(width)) return false;
      return SizeAcceptable(width, height);
    }
    if (!c.Skip(length - 2)) return false;
  }
}

constexpr std::size_t GifSignatureSize = 6;
constexpr unsigned GifGlobalTableFlag = 0x80;
constexpr unsigned GifTableSizeMask = 0x07;
constexpr unsigned GifLocalTableFlag = 0x80;
constexpr unsigned GifMinCodeSize = 2;
constexpr unsigned GifMaxCodeSize = 8;
constexpr unsigned GifExtensionIntroducer = 0x21;
constexpr unsigned GifImageSeparator = 0x2C;

// True when the logical screen and the first image descriptor both name acceptable sizes,
// the image lying within the screen, and its data starts with a valid LZW code size.
bool GifSizeAcceptable(const std::uint8_t* bytes, std::size_t size) {
  Cursor c{bytes, size};
  unsigned screenWidth = 0, screenHeight = 0, flags = 0;
  if (!c.Skip(GifSignatureSize) || !c.Le16(screenWidth) || !c.Le16(screenHeight) ||
      !c.Byte(flags) || !c.Skip(2))
    return false;
  if (!SizeAcceptable(screenWidth, screenHeight)) return false;
  if ((flags & GifGlobalTableFlag) && !c.Skip(3u << ((flags & GifTableSizeMask) + 1))) return false;
  for (;;) {
    unsigned block = 0;
    if (!c.Byte(block)) return false;
    if (block == GifImageSeparator) {
      unsigned left = 0, top = 0, width = 0, height = 0;
      if (!c.Le16(left) || !c.Le16(top) || !c.Le16(width) || !c.Le16(height)) return false;
      // An image must lie within its logical screen; SDL2_image's loader has been seen to
      // free a wild pointer on one that does not.
      if (left + width > screenWidth || top + height > screenHeight) return false;
      if (!SizeAcceptable(width, height)) return false;
      // The LZW code size that starts the image data is 2..8 in a valid file; the loader
      // trusts it, and a larger one made it ask for hundreds of megabytes.
      unsigned imageFlags = 0, codeSize = 0;
      if (!c.Byte(imageFlags)) return false;
      if ((imageFlags & GifLocalTableFlag) && !c.Skip(3u << ((imageFlags & GifTableSizeMask) + 1)))
        return false;
      return c.Byte(codeSize) && codeSize >= GifMinCodeSize && codeSize <= GifMaxCodeSize;
    }
    if (block != GifExtensionIntroducer || !c.Skip(1)) return false;
    unsigned subBlock = 0;
    do {
      if (!c.Byte(subBlock) || !c.Skip(subBlock)) return false;
    } while (subBlock != 0);
  }
}

using SdlLoader = SDL_Surface* (*)(SDL_RWops*);

std::unique_ptr<gfx::Bitmap> Decode(const std::uint8_t* bytes, std::size_t size, SdlLoader load) {
  SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (stream == nullptr) return nullptr;
  SDL_Surface* loaded = load(stream);
  SDL_RWclose(stream);
  if (loaded == nullptr) return nullptr;
  std::unique_ptr<gfx::Bitmap> image;
  if (SizeAcceptable(loaded->w, loaded->h)) image = BitmapFromSdlSurface(loaded);
  SDL_FreeSurface(loaded);
  return image;
}

// SDL_RWFromConstMem takes an int size.
constexpr std::size_t MaxStreamBytes = 0x7FFFFFFF;
// A child that has not answered by then is taken to hang, and is ended.
constexpr int ChildDecodeTimeoutMs = 10000;

// Reads exactly `size` bytes, waiting at most until `deadline` (a poll clock in ms).
bool ReadAll(int fd, void* data, std::size_t size, std::chrono::steady_clock::time_point deadline) {
  auto* at = static_cast<std::uint8_t*>(data);
  while (size > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return false;
    const ssize_t got = ::read(fd, at, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// SDL2_image's GIF loader crashes on some malformed files (the fuzzer found several kinds,
// through a wild free), so GIFs are decoded in a child process: a crash there fails the load
// instead of ending the viewer. The child sends the width, the height and the pixels.
std::unique_ptr<gfx::Bitmap> DecodeInChild(const std::uint8_t* bytes, std::size_t size,
                                           SdlLoader load) {
  int channel[2];
  if (::pipe(channel) != 0) return nullptr;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return nullptr;
  }
  if (child == 0) {
    ::close(channel[0]);
    const std::unique_ptr<gfx::Bitmap> image = Decode(bytes, size, load);
    bool sent = false;
    if (image) {
      const std::int32_t header[2] = {image->Width(), image->Height()};
      sent = gfx::WriteAll(channel[1], header, sizeof header) &&
             gfx::WriteAll(channel[1], image->Data(),
                      static_cast<std::size_t>(image->Width()) * image->Height() * 4);
    }
    ::_exit(sent ? 0 : 1);
  }
  ::close(channel[1]);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ChildDecodeTimeoutMs);
  std::unique_ptr<gfx::Bitmap> image;
  std::int32_t header[2] = {0, 0};
  if (ReadAll(channel[0], header, sizeof header, deadline) && SizeAcceptable(header[0], header[1])) {
    image = std::make_unique<gfx::Bitmap>(header[0], header[1]);
    if (!ReadAll(channel[0], image->Data(),
                 static_cast<std::size_t>(header[0]) * header[1] * 4, deadline))
      image.reset();
  }
  ::close(channel[0]);
  int status = 0;
  if (!image) ::kill(child, SIGKILL);
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return nullptr;
  if (image) {
    std::uint32_t* pixels = image->Data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(header[0]) * header[1]; i < n; ++i)
      pixels[i] &= gfx::ColorMask;
  }
  return image;
}

}  // namespace

std::unique_ptr<gfx::Bitmap> DecodeJpeg(const std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size > MaxStreamBytes || !JpegSizeAcceptable(bytes, size)) return nullptr;
  return Decode(bytes, size, IMG_LoadJPG_RW);
}

std::unique_ptr<gfx::Bitmap> DecodeGif(const std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size > MaxStreamBytes || !GifSizeAcceptable(bytes, size)) return nullptr;
  return DecodeInChild(bytes, size, IMG_LoadGIF_RW);
}
