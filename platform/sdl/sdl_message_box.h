// Error boxes over the SDL window: SDL's modal box, shown on the window's own thread (SDL
// video is used from one thread only) while the caller waits for OK.
#pragma once

#include <functional>
#include <string_view>

#include "platform/message_box.h"

struct SDL_Window;

namespace gfx {

class SdlMessageBoxPresenter final : public MessageBoxPresenter {
 public:
  // Runs a task on the window thread and returns once it has run.
  using WindowThreadRunner = std::function<void(const std::function<void()>&)>;

  SdlMessageBoxPresenter(SDL_Window* parent, WindowThreadRunner runOnWindowThread)
      : parent_(parent), runOnWindowThread_(std::move(runOnWindowThread)) {}

  void ShowError(std::string_view caption, std::string_view text) override;

 private:
  SDL_Window* parent_;
  WindowThreadRunner runOnWindowThread_;
};

}  // namespace gfx
