// Modal error messages. The window backend installs its presenter; without one the
// caption and text go to standard error.
#pragma once

#include <string_view>

namespace gfx {

class MessageBoxPresenter {
 public:
  virtual ~MessageBoxPresenter() = default;
  // Shows a modal box with the error icon and an OK button; returns when it is dismissed.
  virtual void ShowError(std::string_view caption, std::string_view text) = 0;
};

// nullptr restores the standard-error presenter.
void SetMessageBoxPresenter(MessageBoxPresenter* presenter);
// The presenter boxes go to now, the standard-error one when none is installed; never
// nullptr. For a presenter that passes boxes on to the one it replaces.
MessageBoxPresenter& InstalledMessageBoxPresenter();
void ShowErrorBox(std::string_view caption, std::string_view text);

}  // namespace gfx
