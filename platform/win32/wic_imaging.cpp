#include "platform/win32/wic_imaging.h"

namespace gfx {

WicSession::WicSession() {
  // S_FALSE: COM was already open on this thread, and still needs its matching close.
  const HRESULT opened = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  uninitialize_ = SUCCEEDED(opened);
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(&factory_)))) {
    factory_ = nullptr;
  }
}

WicSession::~WicSession() {
  if (factory_) factory_->Release();
  if (uninitialize_) CoUninitialize();
}

}  // namespace gfx
