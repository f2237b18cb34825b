// Surface::WriteBitmapFile: an uncompressed BMP file at 1-32 bits per pixel. The file is
// written under a temporary name in the target's folder and renamed over the target only
// when complete, so a failed write never leaves a truncated file under the real name.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/bitmap_rows.h"
#include "platform/fd_writing.h"
#include "platform/message_box.h"
#include "surface/bitmap_writer.h"
#include "surface/surface.h"

namespace {

int OpenFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

constexpr BitmapFileOps PosixFileOps = {OpenFile, ::write, ::fsync, ::close, ::rename, ::unlink};
BitmapFileOps installedOps = PosixFileOps;

constexpr std::string_view ErrorCaption = "エラー";
constexpr std::string_view OutOfMemory = "メモリ確保に失敗しました";
constexpr std::string_view NoRowsRead = "色数変更に失敗しました";
constexpr std::string_view CannotCreate = "ファイルを開くことができませんでした";
constexpr std::string_view CannotWriteFileHeader =
    "ビットマップファイルヘッダーを書き込むことができませんでした";
constexpr std::string_view CannotWriteInfo =
    "ビットマップ情報とカラーテーブルを書き込むことができませんでした";
constexpr std::string_view CannotWritePixels = "ビット配列を書き込むことができませんでした";
constexpr std::string_view CannotClose = "ファイルをクローズできませんでした";

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::size_t MaxColorTableBytes = 256 * 4;
constexpr std::uint16_t BitmapSignature = 0x4D42;  // "BM"
constexpr std::size_t MaxPathBytes = 4096;
constexpr int TemporaryNameAttempts = 16;
// The bitmap's own depth when asked for 0: every image holds 32-bit pixels.
constexpr int ImageBitsPerPixel = 32;

void Put16(std::uint8_t* at, std::uint32_t value) {
  at[0] = value & 0xFF;
  at[1] = (value >> 8) & 0xFF;
}
void Put32(std::uint8_t* at, std::uint32_t value) {
  Put16(at, value & 0xFFFF);
  Put16(at + 2, value >> 16);
}

// "<target>.<pid>-<n>.tmp", created exclusively; -1 when no such name can be made or opened.
int CreateTemporary(const char* target, char (&name)[MaxPathBytes]) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
    const int length = std::snprintf(name, sizeof name, "%s.%ld-%u.tmp", target,
                                      static_cast<long>(::getpid()), counter.fetch_add(1));
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof name) return -1;
    const int fd = installedOps.open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Ends a failed write: message, file closed and removed. The target is untouched.
int Abandon(std::string_view message, int fd, const char* temporary) {
  gfx::ShowErrorBox(ErrorCaption, message);
  installedOps.close(fd);
  installedOps.unlink(temporary);
  return 0;
}

}  // namespace

BitmapFileOps& WriterFileOps() { return installedOps; }
void ResetWriterFileOps() { installedOps = PosixFileOps; }

int Surface::SaveBitmapFile(const char* path) {
  return WriteBitmapFile(Bitmap(), path, ImageBitsPerPixel);
}

int Surface::WriteBitmapFile(const gfx::Bitmap* image, const char* path, std::int16_t bitCount) {
  // An absent image describes itself as all zeros.
  const int width = image != nullptr ? image->Width() : 0;
  const int height = image != nullptr ? image->Height() : 0;
  const int bitsPixel = image != nullptr ? ImageBitsPerPixel : 0;
  if (bitCount == 0) bitCount = static_cast<std::int16_t>(bitsPixel);
  if (!gfx::IsRowDepth(bitCount)) return 0;

  const std::size_t stride = gfx::RowStride(width, bitCount);
  const std::size_t imageSize = static_cast<std::size_t>(height) * stride;
  const std::size_t tableBytes = 4 * static_cast<std::size_t>(gfx::ColorTableEntries(bitCount));
  const std::uint32_t offBits = static_cast<std::uint32_t>(FileHeaderSize + InfoHeaderSize + tableBytes);

  // The information header followed by room for the largest colour table.
  std::uint8_t info[InfoHeaderSize + MaxColorTableBytes] = {};
  Put32(info + 0, InfoHeaderSize);
  Put32(info + 4, static_cast<std::uint32_t>(width));
  Put32(info + 8, static_cast<std::uint32_t>(height));
  Put16(info + 12, 1);
  Put16(info + 14, static_cast<std::uint32_t>(bitCount));
  Put32(info + 20, static_cast<std::uint32_t>(imageSize));  // biSizeImage: the rows' size

  std::uint8_t fileHeader[FileHeaderSize] = {};
  Put16(fileHeader + 0, BitmapSignature);
  Put32(fileHeader + 2, static_cast<std::uint32_t>(offBits + imageSize));
  Put32(fileHeader + 10, offBits);

  std::unique_ptr<std::uint8_t[]> rows(new (std::nothrow) std::uint8_t[imageSize]());
  if (!rows) {
    gfx::ShowErrorBox(ErrorCaption, OutOfMemory);
    return 0;
  }
  const int rowsRead = image != nullptr ? gfx::ReadRows(*image, bitCount, rows.get(), imageSize,
                                                        info + InfoHeaderSize)
                                        : 0;
  if (rowsRead == 0) {
    gfx::ShowErrorBox(ErrorCaption, NoRowsRead);
    return 0;
  }

  if (path == nullptr) {
    gfx::ShowErrorBox(ErrorCaption, CannotCreate);
    return 0;
  }
  char temporary[MaxPathBytes];
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) {
    gfx::ShowErrorBox(ErrorCaption, CannotCreate);
    return 0;
  }
  const gfx::WriteCall write = installedOps.write;
  if (!gfx::WriteAll(fd, fileHeader, sizeof fileHeader, write))
    return Abandon(CannotWriteFileHeader, fd, temporary);
  if (!gfx::WriteAll(fd, info, offBits - FileHeaderSize, write))
    return Abandon(CannotWriteInfo, fd, temporary);
  if (!gfx::WriteAll(fd, rows.get(), imageSize, write))
    return Abandon(CannotWritePixels, fd, temporary);

  // Data that may not have reached the disk is not put in place of a good file.
  const bool flushed = installedOps.fsync(fd) == 0;
  const bool closed = installedOps.close(fd) == 0;
  if (!flushed || !closed) {
    gfx::ShowErrorBox(ErrorCaption, CannotClose);
    installedOps.unlink(temporary);
    return 0;
  }
  if (installedOps.rename(temporary, path) != 0) {
    // The target could not be replaced, as when it cannot be created.
    gfx::ShowErrorBox(ErrorCaption, CannotCreate);
    installedOps.unlink(temporary);
    return 0;
  }
  return 1;
}
