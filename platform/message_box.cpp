// The installed message-box presenter, with standard error as the fallback.
#include "platform/message_box.h"

#include <atomic>
#include <cstdio>

namespace gfx {
namespace {

class StandardErrorPresenter final : public MessageBoxPresenter {
 public:
  void ShowError(std::string_view caption, std::string_view text) override {
    // A string_view need not end in a null, so each length is passed as the precision.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
  }
};

StandardErrorPresenter standardError;
// Not owned: a presenter must outlive its time here.
std::atomic<MessageBoxPresenter*> installed{nullptr};

}  // namespace

void SetMessageBoxPresenter(MessageBoxPresenter* presenter) {
  // The fallback is stored as null, so a caller can save what InstalledMessageBoxPresenter
  // returned and later pass it back.
  installed.store(presenter == &standardError ? nullptr : presenter);
}

MessageBoxPresenter& InstalledMessageBoxPresenter() {
  MessageBoxPresenter* presenter = installed.load();
  return presenter ? *presenter : standardError;
}

void ShowErrorBox(std::string_view caption, std::string_view text) {
  InstalledMessageBoxPresenter().ShowError(caption, text);
}

}  // namespace gfx
