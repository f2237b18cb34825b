// The console window on SDL2: a window thread that owns every SDL video call, paints the
// window image to the screen, and turns keys and text input into the pending key and the
// InputNumber line; the main thread draws on the images under the canvas lock.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "platform/console_font.h"
#include "platform/console_window.h"
#include "platform/gfx/scale.h"
#include "platform/gfx/screen_pixels.h"
#include "platform/line_input.h"
#include "platform/process_end.h"
#include "platform/sdl/sdl_message_box.h"
#include "platform/sdl/ttf_glyph_source.h"
#include "platform/text_layer.h"
#include "platform/text_painter.h"
#include "platform/window_icon.h"
#include "platform/windowed_console.h"
#include "platform/linux/window_module.h"
#include "platform/linux/x11_escape_key.h"
#include "platform/linux/x11_window_hints.h"
#include "platform/linux/x11_window_loss.h"

namespace gfx {
namespace {

constexpr int FallbackScreenWidth = 1280;
constexpr int FallbackScreenHeight = 1024;
constexpr int EventWaitMs = 100;   // the thread also wakes on every request
constexpr int FrameWaitTries = 10;
constexpr Uint32 FrameWaitStepMs = 10;
// COLORREF pixels as one packed 32-bit word: red in the low byte.
constexpr Uint32 WindowImageFormat = SDL_PIXELFORMAT_XBGR8888;

class SdlConsoleWindow final : public WindowedConsole {
 public:
  SdlConsoleWindow() = default;
  SdlConsoleWindow(const SdlConsoleWindow&) = delete;
  SdlConsoleWindow& operator=(const SdlConsoleWindow&) = delete;

  ~SdlConsoleWindow() override {
    SetMessageBoxPresenter(nullptr);
    stopping_ = true;
    Wake();
    if (thread_.joinable()) thread_.join();
  }

  // Starts the window thread, which opens SDL video and a hidden window; false when no
  // display can be opened.
  bool Open() {
    std::promise<bool> opened;
    std::future<bool> result = opened.get_future();
    thread_ = std::thread([this, &opened] { ThreadMain(opened); });
    if (result.get()) {
      presenter_ = std::make_unique<SdlMessageBoxPresenter>(
          window_, [this](const std::function<void()>& task) { RunOnWindowThread(task); });
      SetMessageBoxPresenter(presenter_.get());
      return true;
    }
    thread_.join();
    return false;
  }

  void Start() override {
    RunOnWindowThread([this] { SDL_ShowWindow(window_); });
  }

  void SetTitle(std::string_view title) override {
    const std::string text(title);
    RunOnWindowThread([&] { SDL_SetWindowTitle(window_, text.c_str()); });
  }

  void SetSmallIcon() override {
    RunOnWindowThread([this] {
      WindowIconPixels pixels = DrawWindowIcon();
      SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
          pixels.data(), WindowIconSize, WindowIconSize, 32, WindowIconSize * 4,
          SDL_PIXELFORMAT_ARGB8888);
      if (!icon) return;
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    });
  }

  void RemoveSizingAndBoxes() override {
    RunOnWindowThread([this] {
      SDL_SetWindowResizable(window_, SDL_FALSE);
      RequestFixedFrame(window_);
    });
  }

  void PlaceWindow(int x, int y, int outerWidth, int outerHeight) override {
    RunOnWindowThread([=, this] {
      int top = 0, left = 0, bottom = 0, right = 0;
      // A window manager reports the frame a little after mapping; without one it stays 0.
      for (int tries = 0; tries < FrameWaitTries; ++tries) {
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
          top = left = bottom = right = 0;  // no frame reported: the client is the outer size
          break;
        }
        if (top + left + bottom + right > 0) break;
        SDL_PumpEvents();
        SDL_Delay(FrameWaitStepMs);
      }
      const int clientWidth = std::max(outerWidth - left - right, 1);
      const int clientHeight = std::max(outerHeight - top - bottom, 1);
      SDL_SetWindowSize(window_, clientWidth * scale_, clientHeight * scale_);
      // SDL places the client area; the frame's corner goes to (x, y).
      SDL_SetWindowPosition(window_, x + left, y + top);
      SDL_RaiseWindow(window_);
      ResizeClient(clientWidth, clientHeight);
    });
  }

  bool IsEscapeDown() override {
    if (x11Keyboard_ && escapeKey_.Open()) return escapeKey_.IsDown();
    return escapeDownByEvents_;
  }


  void SetWindowScale(int scale, bool fullscreen) override {
    RunOnWindowThread([=, this] {
      fullscreen_ = fullscreen;
      ApplyScale(scale);
    });
  }

  void WindowImageChanged() override {
    if (!presentWanted_.exchange(true)) Wake();
  }

 private:
  struct Task {
    const std::function<void()>* run = nullptr;
    bool done = false;
  };

  // SDL falls back to its off-screen driver when there is no display; a window nobody can
  // see is no window, unless the user asked for that driver by name.
  static bool ShowsOnAScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string_view name(driver);
    if (name != "offscreen" && name != "dummy") return true;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return requested != nullptr && name == requested;
  }

  void ThreadMain(std::promise<bool>& opened) {
    windowThread_ = std::this_thread::get_id();
    // Ctrl+C in a terminal keeps its usual meaning.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window surface is a plain shared-memory image. SDL would otherwise present it through
    // an OpenGL texture, which without a GPU is software GL costing several times the frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    InstallX11ErrorHandlers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || !ShowsOnAScreen() || !CreateWindow()) {
      SDL_Quit();
      opened.set_value(false);
      return;
    }
    opened.set_value(true);  // `opened` is gone after this
    while (!stopping_) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, EventWaitMs)) {
        HandleEvent(event);
        while (SDL_PollEvent(&event)) HandleEvent(event);
      }
      RunTasks();
      if (presentWanted_.exchange(false)) Upload();
    }
    RunTasks();
    {
      std::lock_guard lock(canvas_);
      painter_.SetFont(nullptr);
    }
    WatchX11Window(nullptr);
    SDL_DestroyWindow(window_);
    TTF_Quit();
    SDL_Quit();
  }

  bool CreateWindow() {
    SDL_Rect screen{0, 0, FallbackScreenWidth, FallbackScreenHeight};
    if (SDL_GetDisplayBounds(0, &screen) != 0 || screen.w <= 0 || screen.h <= 0) {
      screen = {0, 0, FallbackScreenWidth, FallbackScreenHeight};
    }
    window_ = SDL_CreateWindow("", 0, 0, WindowOuterWidth, WindowOuterHeight, SDL_WINDOW_HIDDEN);
    if (!window_) return false;
    WatchX11Window(window_);
    wakeEvent_ = SDL_RegisterEvents(1);
    x11Keyboard_ = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    std::lock_guard lock(canvas_);
    backBuffer_ = Bitmap(screen.w, screen.h);
    windowImage_ = Bitmap(WindowOuterWidth, WindowOuterHeight);
    text_.SetVisibleLines(WindowOuterHeight / TextLineHeight);
    // Without a font the text layer still works; its cells show as blank boxes.
    if (TTF_Init() == 0) painter_.SetFont(OpenTtfGlyphSource(FindConsoleFontFile()));
    return true;
  }

  void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        EndProcessNow();
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) EndProcessNow();
        // A release while another window has the keyboard never arrives here.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetTabHeld(false);
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          PaintAll();
        }
        break;
      case SDL_SYSWMEVENT:
        if (IsWatchedWindowDestroyed(event.syswm.msg)) EndProcessNow();
        break;
      case SDL_KEYDOWN:
        OnKeyDown(event.key.keysym);
        break;
      case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_ESCAPE) escapeDownByEvents_ = false;
        if (event.key.keysym.sym == SDLK_TAB) SetTabHeld(false);
        break;
      case SDL_TEXTINPUT:
        // Ctrl+= and Ctrl+- scale the window; they type nothing.
        if (CollectingLine() && !ScaleKeyModifiers(SDL_GetModState())) TypeText(event.text.text);
        break;
      default:
        break;
    }
  }

  void OnKeyDown(const SDL_Keysym& key) {
    if (key.sym == SDLK_ESCAPE) escapeDownByEvents_ = true;
    if (HandleScaleKey(key)) return;
    if (!CollectingLine()) {
      PressKey(key.sym != 0 ? key.sym : SDL_SCANCODE_TO_KEYCODE(key.scancode));
      if (key.sym == SDLK_TAB) SetTabHeld(true);
      QueuePlaybackKey(PlaybackKeyOf(key.sym));
      return;
    }
    if (key.sym == SDLK_BACKSPACE) {
      EraseCharacter();
    } else if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) {
      EndLine();
    } else if (key.sym == SDLK_v && (key.mod & KMOD_CTRL)) {
      char* clipboard = SDL_GetClipboardText();
      if (!clipboard) return;
      PasteText(clipboard);
      SDL_free(clipboard);
    }
  }

  // Ctrl without Alt, which some layouts use for typing (AltGr).
  static bool ScaleKeyModifiers(Uint16 mod) {
    return (mod & KMOD_CTRL) != 0 && (mod & KMOD_ALT) == 0;
  }

  // F11 or Alt+Enter, Ctrl+= and Ctrl+-: the window's own keys, at any time.
  bool HandleScaleKey(const SDL_Keysym& key) {
    const bool ctrl = ScaleKeyModifiers(key.mod);
    if (key.sym == SDLK_F11 || ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) &&
                                (key.mod & KMOD_ALT) != 0)) {
      fullscreen_ = !fullscreen_;
      ApplyScale(scale_);
      return true;
    }
    if (ctrl && (key.sym == SDLK_EQUALS || key.sym == SDLK_PLUS || key.sym == SDLK_KP_PLUS)) {
      ApplyScale(scale_ + 1);
      return true;
    }
    if (ctrl && (key.sym == SDLK_MINUS || key.sym == SDLK_KP_MINUS)) {
      ApplyScale(scale_ - 1);
      return true;
    }
    return false;
  }

  // Window thread: the window's size for the scale, or the whole screen.
  void ApplyScale(int scale) {
    scale_ = std::clamp(scale, 1, MaxWindowScale);
    if (fullscreen_) {
      EnterFullscreen();
    } else {
      LeaveFullscreen();
      int width = 0, height = 0;
      {
        std::lock_guard lock(canvas_);
        width = windowImage_.Width();
        height = windowImage_.Height();
      }
      SDL_SetWindowSize(window_, width * scale_, height * scale_);
    }
    Upload();
  }

  // A borderless window over the whole display, which is all there is without a window
  // manager; then the window manager's own fullscreen, where there is one.
  void EnterFullscreen() {
    if (coveringDisplay_) return;
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) return;
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_RaiseWindow(window_);
    coveringDisplay_ = true;
  }

  void LeaveFullscreen() {
    if (!coveringDisplay_) return;
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    coveringDisplay_ = false;
  }

  static ViewerKey PlaybackKeyOf(SDL_Keycode sym) {
    switch (sym) {
      case SDLK_PERIOD: return ViewerKey::Period;
      case SDLK_RIGHT: return ViewerKey::Right;
      case SDLK_RIGHTBRACKET: return ViewerKey::BracketRight;
      case SDLK_LEFTBRACKET: return ViewerKey::BracketLeft;
      case SDLK_TAB: return ViewerKey::Tab;
      case SDLK_BACKSPACE: return ViewerKey::BackSpace;
      case SDLK_q: return ViewerKey::Q;
      case SDLK_PAGEDOWN: return ViewerKey::Next;
      case SDLK_F12: return ViewerKey::F12;
      case SDLK_i: return ViewerKey::I;
      case SDLK_g: return ViewerKey::G;
      case SDLK_o: return ViewerKey::O;
      case SDLK_F1: return ViewerKey::F1;
      default: return ViewerKey::None;
    }
  }

  void ResizeClient(int width, int height) {
    std::lock_guard lock(canvas_);
    if (width != windowImage_.Width() || height != windowImage_.Height()) {
      windowImage_ = Bitmap(width, height);
      text_.SetVisibleLines(height / TextLineHeight);
    }
    PaintText(true);
    presentWanted_ = true;
  }

  // The whole client area again: the back buffer's picture with the text over it.
  void PaintAll() {
    {
      std::lock_guard lock(canvas_);
      PaintText(true);
    }
    Upload();
    MarkReady();
  }

  TextPainter& Painter() override { return painter_; }

  void Upload() override {
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return;
    {
      std::lock_guard lock(canvas_);
      const Bitmap& shown = ScaledImage(screen->w, screen->h);
      const int width = std::min(screen->w, shown.Width());
      const int height = std::min(screen->h, shown.Height());
      // X11 screens at 24 bits take 0x00RRGGBB words: our own loop swaps the bytes several
      // times faster than SDL's general conversion.
      if (width > 0 && height > 0 && screen->format->format == SDL_PIXELFORMAT_RGB888) {
        CopyAsXrgb(shown, width, height, screen->pixels, static_cast<std::size_t>(screen->pitch));
      } else if (width > 0 && height > 0) {
        SDL_ConvertPixels(width, height, WindowImageFormat, shown.Data(), shown.Width() * 4,
                          screen->format->format, screen->pixels, screen->pitch);
      }
    }
    SDL_UpdateWindowSurface(window_);
  }

  // Under the canvas lock: the window image as the screen shows it, enlarged by the scale or
  // to fit the whole screen, centred on black.
  const Bitmap& ScaledImage(int screenWidth, int screenHeight) {
    if (scale_ == 1 && !fullscreen_) return windowImage_;
    const int w = windowImage_.Width(), h = windowImage_.Height();
    const int factor = fullscreen_ ? FitScale(screenWidth, screenHeight, w, h) : scale_.load();
    if (scaled_.Width() != screenWidth || scaled_.Height() != screenHeight) {
      scaled_ = Bitmap(screenWidth, screenHeight);
    }
    const int left = fullscreen_ ? (screenWidth - w * factor) / 2 : 0;
    const int top = fullscreen_ ? (screenHeight - h * factor) / 2 : 0;
    ScaleInteger(windowImage_, scaled_, factor, left, top);
    return scaled_;
  }

  void Wake() {
    if (wakeEvent_ == static_cast<Uint32>(-1)) return;
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
  }

  // Blocks until the task has run on the window thread; runs it at once on that thread.
  void RunOnWindowThread(const std::function<void()>& run) {
    if (std::this_thread::get_id() == windowThread_) {
      run();
      return;
    }
    Task task{&run, false};
    std::unique_lock lock(tasksLock_);
    tasks_.push_back(&task);
    lock.unlock();
    Wake();
    lock.lock();
    tasksDone_.wait(lock, [&] { return task.done; });
  }

  void RunTasks() {
    std::unique_lock lock(tasksLock_);
    while (!tasks_.empty()) {
      Task* task = tasks_.front();
      tasks_.pop_front();
      lock.unlock();
      (*task->run)();
      lock.lock();
      task->done = true;
      tasksDone_.notify_all();
    }
  }

  std::thread thread_;
  std::thread::id windowThread_;
  SDL_Window* window_ = nullptr;
  std::atomic<Uint32> wakeEvent_{static_cast<Uint32>(-1)};
  bool x11Keyboard_ = false;

  // Single words shared between the threads.
  std::atomic<bool> stopping_{false};
  std::atomic<bool> presentWanted_{false};
  std::atomic<bool> escapeDownByEvents_{false};
  std::atomic<int> scale_{1};
  std::atomic<bool> fullscreen_{false};

  // Under the canvas lock.
  TextPainter painter_;
  Bitmap scaled_;  // black where the enlarged picture does not reach
  // Window thread only: fullscreen on, and where the window was before.
  bool coveringDisplay_ = false;
  int windowedX_ = 0, windowedY_ = 0;


  std::mutex tasksLock_;
  std::condition_variable tasksDone_;
  std::deque<Task*> tasks_;

  std::unique_ptr<SdlMessageBoxPresenter> presenter_;
  X11EscapeKey escapeKey_;
};

}  // namespace

}  // namespace gfx

extern "C" __attribute__((visibility("default"))) gfx::ConsoleWindow*
korvane_create_windowed_console() {
  auto window = std::make_unique<gfx::SdlConsoleWindow>();
  if (!window->Open()) return nullptr;
  return window.release();
}
