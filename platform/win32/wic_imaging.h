// The Windows Imaging Component, opened for one decode or encode on the calling thread.
#pragma once

#include <wincodec.h>
#include <windows.h>

namespace gfx {

// COM for this thread and a WIC factory, both released when it goes.
class WicSession {
 public:
  WicSession();
  WicSession(const WicSession&) = delete;
  WicSession& operator=(const WicSession&) = delete;
  ~WicSession();

  IWICImagingFactory* Factory() const { return factory_; }

 private:
  bool uninitialize_ = false;
  IWICImagingFactory* factory_ = nullptr;
};

// Releases a COM pointer when it goes out of scope.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() {
    if (pointer_) pointer_->Release();
  }
  T** Out() { return &pointer_; }
  T* operator->() const { return pointer_; }
  T* Get() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

 private:
  T* pointer_ = nullptr;
};

}  // namespace gfx
