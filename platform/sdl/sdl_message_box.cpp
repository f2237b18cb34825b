// SDL_ShowSimpleMessageBox with the error icon and the window as parent.
#include "platform/sdl/sdl_message_box.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

namespace gfx {

void SdlMessageBoxPresenter::ShowError(std::string_view caption, std::string_view text) {
  const std::string captionText(caption);
  const std::string messageText(text);
  runOnWindowThread_([&] {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionText.c_str(), messageText.c_str(),
                                 parent_) == 0) {
      return;
    }
    // No box could be shown: the message still reaches the user.
    std::fprintf(stderr, "%s: %s\n", captionText.c_str(), messageText.c_str());
  });
}

}  // namespace gfx
