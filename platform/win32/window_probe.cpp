// A test helper for the window test under Wine: finds a top-level window by its title and
// tells what only the Windows side knows of it, or asks it to close as the close box does.
//   korvane-window-probe info TITLE   prints "client X Y W H", "sizing 0|1", "minimize 0|1"
//                                     and "maximize 0|1"; status 1 when not found
//   korvane-window-probe close TITLE  posts WM_CLOSE
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::wstring Wide(const char* text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(length > 0 ? length : 1, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  wide.resize(wide.size() - 1);
  return wide;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s info|close TITLE\n", argv[0]);
    return 2;
  }
  HWND window = FindWindowW(nullptr, Wide(argv[2]).c_str());
  if (window == nullptr) return 1;
  if (std::strcmp(argv[1], "close") == 0) return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;

  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  std::printf("client %ld %ld %ld %ld\n", origin.x, origin.y, client.right - client.left,
              client.bottom - client.top);
  std::printf("sizing %d\nminimize %d\nmaximize %d\n", (style & WS_THICKFRAME) != 0,
              (style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0);
  return 0;
}
