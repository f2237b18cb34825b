// The console window on Win32: a window thread with its own message loop owns the window and
// a DIB section holding what the client area shows; the main thread draws on the images under
// the canvas lock. The window image is copied into the DIB section as it is (a BI_BITFIELDS
// header states our pixel order) and the text layer's glyphs are drawn over it with GDI.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/console_window.h"
#include "platform/message_box.h"
#include "platform/process_end.h"
#include "platform/text_layer.h"
#include "platform/text_painter.h"
#include "platform/utf8.h"
#include "platform/win32/wide_text.h"
#include "platform/window_icon.h"
#include "platform/windowed_console.h"

namespace gfx {
namespace {

constexpr UINT RunTaskMessage = WM_APP + 1;
constexpr UINT PresentMessage = WM_APP + 2;
constexpr UINT CloseDownMessage = WM_APP + 3;
constexpr wchar_t WindowClassName[] = L"KorvaneMapConsole";
// The Japanese console font; IPA Gothic stands in where it is missing (Wine).
constexpr const wchar_t* ConsoleFontFaces[] = {L"ＭＳ ゴシック", L"MS Gothic", L"IPAGothic"};
constexpr int FontPixelHeight = 16;
constexpr wchar_t CtrlV = 0x16;

// Our pixels are COLORREFs: red in the low byte.
struct BitfieldsInfo {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

BitfieldsInfo DescribePixels(int width, int height) {
  BitfieldsInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = -height;  // top-down, as Bitmap rows are
  info.header.biPlanes = 1;
  info.header.biBitCount = 32;
  info.header.biCompression = BI_BITFIELDS;
  info.masks[0] = 0x000000FF;
  info.masks[1] = 0x0000FF00;
  info.masks[2] = 0x00FF0000;
  return info;
}

HFONT CreateConsoleFont(HDC dc) {
  HFONT first = nullptr;
  for (const wchar_t* face : ConsoleFontFaces) {
    HFONT font = CreateFontW(-FontPixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, face);
    if (font == nullptr) continue;
    // GDI always gives some font: keep this one only when it is the face asked for.
    HGDIOBJ previous = SelectObject(dc, font);
    wchar_t chosen[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, chosen);
    SelectObject(dc, previous);
    if (lstrcmpiW(chosen, face) == 0) {
      if (first) DeleteObject(first);
      return font;
    }
    if (first) {
      DeleteObject(font);
    } else {
      first = font;
    }
  }
  return first;
}

// The icon drawn in code, as a 32-bit colour image with alpha and an empty mask.
HICON CreateProgramIcon() {
  const WindowIconPixels pixels = DrawWindowIcon();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = WindowIconSize;
  info.bmiHeader.biHeight = -WindowIconSize;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (colour == nullptr) return nullptr;
  // 0xAARRGGBB words are the BGRA byte order of a 32-bit DIB.
  std::memcpy(bits, pixels.data(), sizeof(pixels));
  HBITMAP mask = CreateBitmap(WindowIconSize, WindowIconSize, 1, 1, nullptr);
  ICONINFO icon{};
  icon.fIcon = TRUE;
  icon.hbmColor = colour;
  icon.hbmMask = mask;
  HICON handle = CreateIconIndirect(&icon);
  DeleteObject(colour);
  if (mask) DeleteObject(mask);
  return handle;
}

class Win32ConsoleWindow;

class Win32MessageBoxPresenter final : public MessageBoxPresenter {
 public:
  explicit Win32MessageBoxPresenter(Win32ConsoleWindow& window) : window_(window) {}
  void ShowError(std::string_view caption, std::string_view text) override;

 private:
  Win32ConsoleWindow& window_;
};

class Win32ConsoleWindow final : public WindowedConsole {
 public:
  Win32ConsoleWindow() = default;
  Win32ConsoleWindow(const Win32ConsoleWindow&) = delete;
  Win32ConsoleWindow& operator=(const Win32ConsoleWindow&) = delete;

  ~Win32ConsoleWindow() override {
    SetMessageBoxPresenter(nullptr);
    if (window_ != nullptr) PostMessageW(window_, CloseDownMessage, 0, 0);
    if (thread_.joinable()) thread_.join();
  }

  // Starts the window thread, which creates the window hidden; false when it cannot.
  bool Open() {
    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    thread_ = std::thread([this, &opened] { ThreadMain(opened); });
    if (!result.get()) {
      thread_.join();
      return false;
    }
    SetMessageBoxPresenter(&presenter_);
    return true;
  }

  void Start() override {
    RunOnWindowThread([this] {
      PaintAll();
      ShowWindow(window_, SW_SHOWNORMAL);
      UpdateWindow(window_);
    });
  }

  void SetTitle(std::string_view title) override {
    const std::wstring text = WideFromUtf8(title);
    RunOnWindowThread([&] { SetWindowTextW(window_, text.c_str()); });
  }

  void SetSmallIcon() override {
    RunOnWindowThread([this] {
      if (icon_ == nullptr) icon_ = CreateProgramIcon();
      if (icon_ == nullptr) return;
      SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
      SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    });
  }

  void RemoveSizingAndBoxes() override {
    RunOnWindowThread([this] {
      const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
      SetWindowLongPtrW(window_, GWL_STYLE, style & ~(WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
      SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      FitClient();
    });
  }

  void PlaceWindow(int x, int y, int outerWidth, int outerHeight) override {
    RunOnWindowThread([=, this] {
      // SetWindowPos takes the outer size, frame included.
      SetWindowPos(window_, HWND_TOP, x, y, outerWidth, outerHeight, 0);
      SetForegroundWindow(window_);
      FitClient();
    });
  }

  // The keyboard's state, which Windows reports whichever window has the focus.
  bool IsEscapeDown() override { return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0; }

  void WindowImageChanged() override {
    if (!presentWanted_.exchange(true)) PostMessageW(window_, PresentMessage, 0, 0);
  }

  // Blocks until `run` has run on the window thread; runs it at once on that thread.
  void RunOnWindowThread(const std::function<void()>& run) {
    SendMessageW(window_, RunTaskMessage, 0, reinterpret_cast<LPARAM>(&run));
  }
  HWND Handle() const { return window_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32ConsoleWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->HandleMessage(window, message, wParam, lParam);
  }

  void ThreadMain(std::promise<bool>& opened) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = WindowClassName;
    RegisterClassExW(&windowClass);  // fails harmlessly when a second window registers again
    HWND window = CreateWindowExW(0, WindowClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0,
                                  WindowOuterWidth, WindowOuterHeight, nullptr, nullptr,
                                  instance, this);
    memoryDc_ = window ? CreateCompatibleDC(nullptr) : nullptr;
    if (window == nullptr || memoryDc_ == nullptr) {
      if (window) DestroyWindow(window);
      opened.set_value(false);
      return;
    }
    window_ = window;
    font_ = CreateConsoleFont(memoryDc_);
    {
      std::lock_guard lock(canvas_);
      backBuffer_ = Bitmap(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }
    FitClient();
    opened.set_value(true);  // `opened` is gone after this

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (dib_) DeleteObject(dib_);
    if (font_) DeleteObject(font_);
    DeleteDC(memoryDc_);
    if (icon_) DestroyIcon(icon_);
  }

  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case RunTaskMessage:
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 0;
      case PresentMessage:
        presentWanted_ = false;
        Upload();
        return 0;
      case CloseDownMessage:
        DestroyWindow(window);
        return 0;
      case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
      case WM_CLOSE:
        EndProcessNow();
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        BitBlt(dc, 0, 0, dibWidth_, dibHeight_, memoryDc_, 0, 0, SRCCOPY);
        EndPaint(window, &paint);
        if (!IsReady() && IsWindowVisible(window)) MarkReady();
        return 0;
      }
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (!CollectingLine()) {
          PressKey(static_cast<int>(wParam));
          if (wParam == VK_TAB) SetTabHeld(true);
          QueuePlaybackKey(PlaybackKeyOf(wParam));
        }
        break;  // Alt+F4 and the like keep their meaning
      case WM_KEYUP:
        if (wParam == VK_TAB) SetTabHeld(false);
        break;
      case WM_KILLFOCUS:
        SetTabHeld(false);
        break;
      case WM_CHAR:
        if (CollectingLine()) OnCharacter(static_cast<wchar_t>(wParam));
        return 0;
      default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // The playback's keys by their virtual-key codes ('[' and ']' where US and Japanese
  // keyboards have them).
  static ViewerKey PlaybackKeyOf(WPARAM key) {
    switch (key) {
      case VK_OEM_PERIOD: return ViewerKey::Period;
      case VK_RIGHT: return ViewerKey::Right;
      case VK_OEM_6: return ViewerKey::BracketRight;
      case VK_OEM_4: return ViewerKey::BracketLeft;
      case VK_TAB: return ViewerKey::Tab;
      case VK_BACK: return ViewerKey::BackSpace;
      case 'Q': return ViewerKey::Q;
      case VK_NEXT: return ViewerKey::Next;
      case VK_F12: return ViewerKey::F12;
      case 'I': return ViewerKey::I;
      case 'G': return ViewerKey::G;
      case 'O': return ViewerKey::O;
      case VK_F1: return ViewerKey::F1;
      default: return ViewerKey::None;
    }
  }

  // Typed characters arrive as UTF-16 units, a character outside the BMP as two.
  void OnCharacter(wchar_t unit) {
    if (IS_HIGH_SURROGATE(unit)) {
      highSurrogate_ = unit;
      return;
    }
    std::wstring typed;
    if (IS_LOW_SURROGATE(unit)) {
      if (highSurrogate_ == 0) return;
      typed = {highSurrogate_, unit};
    } else {
      typed = {unit};
    }
    highSurrogate_ = 0;
    if (unit == L'\r') {
      EndLine();
    } else if (unit == L'\b') {
      EraseCharacter();
    } else if (unit == CtrlV) {
      PasteText(ClipboardText());
    } else {
      TypeText(Utf8FromWide(typed));
    }
  }

  std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(window_)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
        text = Utf8FromWide(wide);
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    return text;
  }

  // The window image and the DIB section follow the client area's size.
  void FitClient() {
    RECT client{};
    GetClientRect(window_, &client);
    const int width = std::max<int>(client.right - client.left, 1);
    const int height = std::max<int>(client.bottom - client.top, 1);
    {
      std::lock_guard lock(canvas_);
      if (width != windowImage_.Width() || height != windowImage_.Height()) {
        windowImage_ = Bitmap(width, height);
        text_.SetVisibleLines(height / TextLineHeight);
      }
      PaintText(true);
    }
    Upload();
  }

  void PaintAll() {
    {
      std::lock_guard lock(canvas_);
      PaintText(true);
    }
    Upload();
  }

  bool EnsureDib(int width, int height) {
    if (dib_ != nullptr && width == dibWidth_ && height == dibHeight_) return true;
    const BitfieldsInfo info = DescribePixels(width, height);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memoryDc_, reinterpret_cast<const BITMAPINFO*>(&info),
                                   DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib == nullptr) return false;
    SelectObject(memoryDc_, dib);
    if (dib_) DeleteObject(dib_);
    dib_ = dib;
    dibBits_ = static_cast<std::uint32_t*>(bits);
    dibWidth_ = width;
    dibHeight_ = height;
    return true;
  }

  TextPainter& Painter() override { return painter_; }

  // Window thread: the window image into the DIB section, the glyphs over it, then to the
  // screen.
  void Upload() override {
    {
      std::lock_guard lock(canvas_);
      if (!EnsureDib(windowImage_.Width(), windowImage_.Height())) return;
      GdiFlush();
      std::memcpy(dibBits_, windowImage_.Data(),
                  static_cast<std::size_t>(dibWidth_) * dibHeight_ * sizeof(std::uint32_t));
      DrawGlyphs();
      GdiFlush();
    }
    if (HDC dc = GetDC(window_)) {
      BitBlt(dc, 0, 0, dibWidth_, dibHeight_, memoryDc_, 0, 0, SRCCOPY);
      ReleaseDC(window_, dc);
    }
  }

  // The painter has drawn each cell's black box; each character goes into its own cells.
  void DrawGlyphs() {
    if (font_ == nullptr) return;
    HGDIOBJ previous = SelectObject(memoryDc_, font_);
    SetBkMode(memoryDc_, TRANSPARENT);
    SetTextColor(memoryDc_, RGB(255, 255, 255));
    SetTextAlign(memoryDc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    const int shown = std::min(text_.VisibleLines(), TextLines);
    for (int row = 0; row < shown; ++row) {
      const int top = row * TextLineHeight;
      if (top >= dibHeight_) break;
      const TextLine& line = text_.Line(row);
      for (int column = 0; column < line.length; ++column) {
        const TextCell& cell = line.cells[column];
        if (cell.width == 0 || cell.codePoint == U' ') continue;
        std::string utf8;
        AppendUtf8(utf8, cell.codePoint);
        const std::wstring wide = WideFromUtf8(utf8);
        const int left = column * TextCellWidth;
        const RECT cellBox{left, top, left + cell.width * TextCellWidth, top + TextLineHeight};
        ExtTextOutW(memoryDc_, left, top, ETO_CLIPPED, &cellBox, wide.c_str(),
                    static_cast<UINT>(wide.size()), nullptr);
      }
    }
    SelectObject(memoryDc_, previous);
  }

  std::thread thread_;
  HWND window_ = nullptr;
  HDC memoryDc_ = nullptr;
  HFONT font_ = nullptr;
  HICON icon_ = nullptr;
  HBITMAP dib_ = nullptr;
  std::uint32_t* dibBits_ = nullptr;
  int dibWidth_ = 0;
  int dibHeight_ = 0;
  wchar_t highSurrogate_ = 0;

  // Single words shared between the threads.
  std::atomic<bool> presentWanted_{false};

  TextPainter painter_;  // cells and caret; the glyphs are GDI's, over the DIB section

  Win32MessageBoxPresenter presenter_{*this};
};

void Win32MessageBoxPresenter::ShowError(std::string_view caption, std::string_view text) {
  const std::wstring wideCaption = WideFromUtf8(caption);
  const std::wstring wideText = WideFromUtf8(text);
  window_.RunOnWindowThread([&] {
    MessageBoxW(window_.Handle(), wideText.c_str(), wideCaption.c_str(), MB_OK | MB_ICONERROR);
  });
}

}  // namespace

std::unique_ptr<ConsoleWindow> CreateWindowedConsole() {
  auto window = std::make_unique<Win32ConsoleWindow>();
  if (!window->Open()) return nullptr;
  return window;
}

}  // namespace gfx
