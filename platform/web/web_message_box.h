// Message boxes as the page's modal dialog: the viewer waits, giving the browser control,
// until the user has dismissed it.
#pragma once

#include "platform/message_box.h"

namespace gfx {

class WebMessageBox final : public MessageBoxPresenter {
 public:
  void ShowError(std::string_view caption, std::string_view text) override;
};

}  // namespace gfx
