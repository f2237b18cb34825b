// Surface::WriteBitmapFile: the drawing layer's encoder makes the bytes, the platform's atomic
// write puts them in place, and a failure shows its message once the temporary is gone. Masks
// made at start-up are staged in a batch instead and made durable together.
#include <string_view>

#include "platform/files.h"
#include "platform/gfx/bmp_encoder.h"
#include "platform/message_box.h"
#include "surface/surface.h"

namespace {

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

// The message for a failed part, in the order the parts are written.
constexpr std::string_view PartMessages[] = {CannotWriteFileHeader, CannotWriteInfo, CannotWritePixels};

int Fail(std::string_view message) {
  gfx::ShowErrorBox(ErrorCaption, message);
  return 0;
}

// The message box for a failed step of an atomic write; 1 for a write that was done.
int ReportStep(const gfx::AtomicWriteResult& written) {
  switch (written.step) {
    case gfx::AtomicWriteStep::Done: return 1;
    case gfx::AtomicWriteStep::Write: return Fail(PartMessages[written.failedPart]);
    case gfx::AtomicWriteStep::Finish: return Fail(CannotClose);
    // A target that cannot be replaced fails as one that cannot be created.
    case gfx::AtomicWriteStep::Create:
    case gfx::AtomicWriteStep::Replace: return Fail(CannotCreate);
  }
  return 0;
}

// Every image holds 32-bit pixels, and a surface is saved at that depth.
constexpr std::int16_t ImageBitsPerPixel = 32;

}  // namespace

int Surface::SaveBitmapFile(const char* path) {
  return WriteBitmapFile(Bitmap(), path, ImageBitsPerPixel);
}

namespace {

// Encodes and hands the parts to `put`; 1 when put succeeds, else 0 with the message shown.
template <typename Put>
int EncodeAndPut(const gfx::Bitmap* image, std::int16_t bitCount, Put put) {
  const gfx::BmpEncoded encoded = gfx::EncodeBmp(image, bitCount);
  switch (encoded.failure) {
    case gfx::BmpEncodeFailure::None: break;
    case gfx::BmpEncodeFailure::BadDepth: return 0;
    case gfx::BmpEncodeFailure::OutOfMemory: return Fail(OutOfMemory);
    case gfx::BmpEncodeFailure::NoRowsRead: return Fail(NoRowsRead);
  }
  const std::span<const std::uint8_t> parts[] = {encoded.fileHeader, encoded.info, encoded.rows};
  return ReportStep(put(std::span<const std::span<const std::uint8_t>>(parts)));
}

}  // namespace

int Surface::WriteBitmapFile(const gfx::Bitmap* image, const char* path, std::int16_t bitCount) {
  return EncodeAndPut(image, bitCount, [path](std::span<const std::span<const std::uint8_t>> parts) {
    return gfx::WriteFileAtomically(path, parts);
  });
}

int Surface::StageBitmapFile(const char* path, gfx::AtomicWriteBatch& batch) {
  return EncodeAndPut(Bitmap(), ImageBitsPerPixel,
                      [path, &batch](std::span<const std::span<const std::uint8_t>> parts) {
                        return batch.Stage(path, parts);
                      });
}

int CommitBitmapFiles(gfx::AtomicWriteBatch& batch) {
  int written = 0;
  for (const gfx::AtomicWriteBatch::Outcome& outcome : batch.Commit())
    written += ReportStep({outcome.step, 0});
  return written;
}
