#include "platform/win32/wic_png_writer.h"

#include <vector>

#include "platform/win32/wic_imaging.h"
#include "platform/win32/wide_text.h"

namespace gfx {

bool WritePngWithWic(const Bitmap& image, const std::string& path) {
  if (image.IsEmpty()) return false;
  const UINT width = static_cast<UINT>(image.Width());
  const UINT height = static_cast<UINT>(image.Height());
  // 24bppBGR rows: blue, green, red.
  const UINT stride = width * 3;
  std::vector<BYTE> rows(static_cast<std::size_t>(stride) * height);
  for (UINT y = 0; y < height; ++y) {
    const Colorref* in = image.Row(static_cast<int>(y));
    BYTE* out = rows.data() + static_cast<std::size_t>(y) * stride;
    for (UINT x = 0; x < width; ++x) {
      out[3 * x] = BlueOf(in[x]);
      out[3 * x + 1] = GreenOf(in[x]);
      out[3 * x + 2] = RedOf(in[x]);
    }
  }

  WicSession wic;
  if (wic.Factory() == nullptr) return false;
  const std::wstring widePath = WideFromUtf8(path);
  bool opened = false;
  bool written = false;
  {
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapEncoder> encoder;
    ComRef<IWICBitmapFrameEncode> frame;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    opened = SUCCEEDED(wic.Factory()->CreateStream(stream.Out())) &&
             SUCCEEDED(stream->InitializeFromFilename(widePath.c_str(), GENERIC_WRITE));
    written = opened &&
        SUCCEEDED(wic.Factory()->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) &&
        SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(frame.Out(), nullptr)) &&
        SUCCEEDED(frame->Initialize(nullptr)) && SUCCEEDED(frame->SetSize(width, height)) &&
        SUCCEEDED(frame->SetPixelFormat(&format)) && format == GUID_WICPixelFormat24bppBGR &&
        SUCCEEDED(frame->WritePixels(height, stride, static_cast<UINT>(rows.size()), rows.data())) &&
        SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  }
  // The stream has closed the file: a part-written one goes.
  if (opened && !written) DeleteFileW(widePath.c_str());
  return written;
}

}  // namespace gfx
