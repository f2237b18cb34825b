/*
 * Shows an error in the page's dialog and holds the caller until it closes, asking the page at
 * intervals and sleeping in between. Without a dialog the message goes through ShowErrorBox.
 */
#include "platform/web/web_message_box.h"

#include <emscripten.h>

#include <string>

#include "platform/clock.h"

// Returns 0 when the page has no dialog, so that the text goes to the console instead.
EM_JS(int, KorvanePageOpenDialog, (const char* caption, const char* text), {
  const page = Module['korvane'];
  if (!page || !page.openDialog) return 0;
  page.openDialog(UTF8ToString(caption), UTF8ToString(text));
  return 1;
});
// A page without a dialogOpen handler counts as closed, so the wait ends.
EM_JS(int, KorvanePageDialogOpen, (), {
  const page = Module['korvane'];
  return page && page.dialogOpen && page.dialogOpen() ? 1 : 0;
});

namespace gfx {
namespace {
constexpr std::uint32_t DialogPollMs = 20;
}

void WebMessageBox::ShowError(std::string_view caption, std::string_view text) {
  // The views need not end in a NUL, which UTF8ToString relies on, hence the copies.
  const std::string captionText(caption), messageText(text);
  if (!KorvanePageOpenDialog(captionText.c_str(), messageText.c_str())) {
    // ShowErrorBox runs with no presenter set; this one is put back for the next message.
    SetMessageBoxPresenter(nullptr);
    ShowErrorBox(caption, text);
    SetMessageBoxPresenter(this);
    return;
  }
  while (KorvanePageDialogOpen()) SystemClock().SleepMs(DialogPollMs);
}

}  // namespace gfx
