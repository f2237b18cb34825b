// The PNG writer on the Windows Imaging Component's PNG encoder: 24-bit BGR rows, written to a
// temporary name beside the target and moved over it when complete.
#include <wincodec.h>
#include <windows.h>

#include <vector>

#include "platform/png_writer.h"
#include "platform/win32/wic_imaging.h"
#include "platform/win32/wide_text.h"

namespace gfx {
namespace {

std::vector<BYTE> BgrRows(const Bitmap& image) {
  const std::size_t width = static_cast<std::size_t>(image.Width());
  std::vector<BYTE> rows(width * 3 * static_cast<std::size_t>(image.Height()));
  BYTE* out = rows.data();
  for (int y = 0; y < image.Height(); ++y) {
    const Colorref* in = image.Row(y);
    for (std::size_t x = 0; x < width; ++x) {
      *out++ = BlueOf(in[x]);
      *out++ = GreenOf(in[x]);
      *out++ = RedOf(in[x]);
    }
  }
  return rows;
}

// The reason the encoding failed, or an empty string. `opened` tells whether the file exists.
std::string Encode(IWICImagingFactory& factory, const std::wstring& path, const Bitmap& image,
                   bool& opened) {
  const UINT width = static_cast<UINT>(image.Width());
  const UINT height = static_cast<UINT>(image.Height());
  const UINT stride = width * 3;
  std::vector<BYTE> rows = BgrRows(image);
  ComRef<IWICStream> stream;
  ComRef<IWICBitmapEncoder> encoder;
  ComRef<IWICBitmapFrameEncode> frame;
  opened = SUCCEEDED(factory.CreateStream(stream.Out())) &&
           SUCCEEDED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE));
  if (!opened) return "cannot create the file";
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(factory.CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) ||
      FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.Out(), nullptr)) || FAILED(frame->Initialize(nullptr)) ||
      FAILED(frame->SetSize(width, height)) || FAILED(frame->SetPixelFormat(&format)) ||
      format != GUID_WICPixelFormat24bppBGR)
    return "the PNG encoder cannot be set up";
  if (FAILED(frame->WritePixels(height, stride, static_cast<UINT>(rows.size()), rows.data())) ||
      FAILED(frame->Commit()) || FAILED(encoder->Commit()))
    return "the PNG could not be written";
  return {};
}

}  // namespace

std::string WritePng(const Bitmap& image, const std::string& path) {
  if (image.IsEmpty()) return "the image is empty";
  WicSession wic;
  if (wic.Factory() == nullptr) return "the imaging component is not available";
  const std::wstring target = WideFromUtf8(path);
  const std::wstring partial = target + L".part";
  bool opened = false;
  // The stream is closed when Encode returns, so the file can be moved or removed.
  std::string reason = Encode(*wic.Factory(), partial, image, opened);
  if (reason.empty() &&
      !MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    reason = "cannot replace the file";
  if (!reason.empty() && opened) DeleteFileW(partial.c_str());
  return reason;
}

}  // namespace gfx
