// The installed message-box presenter, with standard error as the fallback.
#include "platform/message_box.h"

#include <atomic>
#include <cstdio>

namespace gfx {
namespace {
std::atomic<MessageBoxPresenter*> installed{nullptr};
}

void SetMessageBoxPresenter(MessageBoxPresenter* presenter) { installed.store(presenter); }

void ShowErrorBox(std::string_view caption, std::string_view text) {
  if (MessageBoxPresenter* presenter = installed.load()) {
    presenter->ShowError(caption, text);
    return;
  }
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
               static_cast<int>(text.size()), text.data());
}

}  // namespace gfx
