#include "backends/window_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>

#include "backends/window_drawable.h"
#include "backends/window_x11_errors.h"

namespace velmorance {

namespace {

KeyAction Keypad(NamedKey key) { return {KeyAction::Kind::Keypad, KeyTextOf(key)}; }

// The SDL key codes of the named keys.
NamedKey NamedKeyOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return NamedKey::Enter;
    case SDLK_ESCAPE: return NamedKey::Escape;
    case SDLK_BACKSPACE: return NamedKey::Backspace;
    case SDLK_PRINTSCREEN: return NamedKey::PrintScreen;
    case SDLK_c: return NamedKey::LetterC;
    case SDLK_PAUSE: return NamedKey::Pause;
    case SDLK_UP: return NamedKey::Up;
    case SDLK_DOWN: return NamedKey::Down;
    case SDLK_LEFT: return NamedKey::Left;
    case SDLK_RIGHT: return NamedKey::Right;
    case SDLK_PAGEUP: return NamedKey::PageUp;
    case SDLK_PAGEDOWN: return NamedKey::PageDown;
    case SDLK_HOME: return NamedKey::Home;
    case SDLK_END: return NamedKey::End;
    case SDLK_INSERT: return NamedKey::Insert;
    case SDLK_DELETE: return NamedKey::Delete;
    default: break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (sym - SDLK_F1));
  }
  return NamedKey::Other;
}

}  // namespace

KeyAction MapKeyDown(const SDL_Keysym& key) {
  const bool alt = (key.mod & KMOD_ALT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;

  // The keypad by its physical keys: with Num Lock off X11 reports KP_8 as an arrow key code.
  switch (key.scancode) {
    case SDL_SCANCODE_KP_8: return Keypad(NamedKey::Up);
    case SDL_SCANCODE_KP_2: return Keypad(NamedKey::Down);
    case SDL_SCANCODE_KP_4: return Keypad(NamedKey::Left);
    case SDL_SCANCODE_KP_6: return Keypad(NamedKey::Right);
    case SDL_SCANCODE_KP_9: return Keypad(NamedKey::PageUp);
    case SDL_SCANCODE_KP_3: return Keypad(NamedKey::PageDown);
    case SDL_SCANCODE_KP_7: return Keypad(NamedKey::Home);
    case SDL_SCANCODE_KP_1: return Keypad(NamedKey::End);
    case SDL_SCANCODE_KP_0: return Keypad(NamedKey::Insert);
    case SDL_SCANCODE_KP_PERIOD: return Keypad(NamedKey::Delete);
    case SDL_SCANCODE_KP_5: return Keypad(NamedKey::Other);  // a digit with Num Lock, else nothing
    default: break;
  }

  return MapNamedKey(NamedKeyOf(key.sym), alt, ctrl);
}

int WheelNotches(const SDL_MouseWheelEvent& wheel) {
  const int away = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  return wheel.x - away;
}

SDL_Rect AspectRect(int out_w, int out_h) {
  if (out_w <= 0 || out_h <= 0) return SDL_Rect{0, 0, 0, 0};
  int w = out_w, h = out_w * 3 / 4;
  if (h > out_h) {
    h = out_h;
    w = out_h * 4 / 3;
  }
  return SDL_Rect{(out_w - w) / 2, (out_h - h) / 2, w, h};
}

std::optional<std::string> SaveScreenshot(const std::string& dir, const IndexedImage& image,
                                          std::string* why) {
  const std::filesystem::path base = dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
  for (int n = 1; n <= 99999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "velmorance-%03d.png", n);
    const std::string path = (base / name).string();
    // Claiming the name first means a file that appears meanwhile is never overwritten.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      if (why) *why = path + ": " + std::strerror(errno);
      return std::nullopt;
    }
    ::close(fd);
    if (!WritePng(path, image, why)) {
      ::unlink(path.c_str());
      return std::nullopt;
    }
    return path;
  }
  if (why) *why = base.string() + ": no free screenshot name";
  return std::nullopt;
}

namespace {

constexpr const char* kTitle = "Velmorance";
constexpr Uint64 kTitleMessageMs = 4000;

bool IsStandInDriver(const char* name) {
  return !name || std::strcmp(name, "dummy") == 0 || std::strcmp(name, "offscreen") == 0 ||
         std::strcmp(name, "evdev") == 0;
}

// Shows the picture in the window. Present draws the image into the window's 4:3 place
// (black bars around it) and shows it; the size is the window's drawable size as the caller
// found it after the latest change.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void Present(const IndexedImage& image, int out_w, int out_h) = 0;
  virtual void Reset() {}  // the drawing surfaces were lost (a device reset)
};

// SDL's software path: the picture is scaled straight onto the window surface, which SDL
// shows with a shared-memory image (no GL, no renderer, no texture copies).
class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
  ~SurfacePresenter() override { SDL_FreeSurface(staging_); }

  void Present(const IndexedImage& image, int out_w, int out_h) override {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    // The surface follows SDL's idea of the window size; draw only within both.
    out_w = std::min(out_w, surface->w);
    out_h = std::min(out_h, surface->h);
    const SDL_Rect dest = AspectRect(out_w, out_h);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (dest.w > 0 && dest.h > 0) {
      const Uint32 format = surface->format->format;
      if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        auto* base = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(dest.y) * surface->pitch +
                     static_cast<ptrdiff_t>(dest.x) * 4;
        scaler_.Scale(image, colours_, reinterpret_cast<uint32_t*>(base), static_cast<size_t>(surface->pitch / 4),
                      dest.w, dest.h);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
      } else if (SDL_Surface* staging = Staging(dest.w, dest.h)) {
        // Another pixel layout: scaled as ARGB, then converted by SDL's blitter.
        scaler_.Scale(image, colours_, static_cast<uint32_t*>(staging->pixels),
                      static_cast<size_t>(staging->pitch / 4), dest.w, dest.h);
        SDL_Rect at = dest;
        SDL_BlitSurface(staging, nullptr, surface, &at);
      }
    }
    SDL_UpdateWindowSurface(window_);
  }

 private:
  SDL_Surface* Staging(int w, int h) {
    if (staging_ && staging_->w == w && staging_->h == h) return staging_;
    SDL_FreeSurface(staging_);
    staging_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    return staging_;
  }

  SDL_Window* window_;
  SDL_Surface* staging_ = nullptr;
  PictureScaler scaler_;
  const std::array<uint32_t, 16> colours_ = OpaquePalette();
};

// The GL (or other accelerated) renderer: the indexed image goes through the palette into an
// ARGB8888 streaming texture, is blown up by whole factors with nearest neighbour into a
// target texture at least as large as the picture's place, and that is drawn into the place
// with linear filtering.
class RendererPresenter final : public Presenter {
 public:
  explicit RendererPresenter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
      max_texture_w_ = info.max_texture_width;
      max_texture_h_ = info.max_texture_height;
      gl_ = info.name && std::strncmp(info.name, "opengl", 6) == 0;
    }
    targets_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
  }
  ~RendererPresenter() override {
    Reset();
    SDL_DestroyRenderer(renderer_);
  }

  void Present(const IndexedImage& image, int out_w, int out_h) override {
    if (!UploadFrame(image)) return;
    int renderer_w = 0, renderer_h = 0;
    SDL_GetRendererOutputSize(renderer_, &renderer_w, &renderer_h);
    SDL_Rect dest = AspectRect(std::min(out_w, renderer_w), std::min(out_h, renderer_h));
    // GL counts rows from the bottom of the drawable: when SDL takes the drawable for larger
    // than it is (a fullscreen request that no window manager carried out), the visible part
    // is the bottom of SDL's output.
    if (gl_ && renderer_h > out_h) dest.y += renderer_h - out_h;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (dest.w > 0 && dest.h > 0) {
      SDL_Texture* scaled = ScaledTexture(image.width, image.height, dest);
      if (scaled && SDL_SetRenderTarget(renderer_, scaled) == 0) {
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);  // whole factors, nearest
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, scaled, nullptr, &dest);    // the rest, linear
      } else {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, &dest);
      }
    }
    SDL_RenderPresent(renderer_);
  }

  void Reset() override {
    if (frame_) SDL_DestroyTexture(frame_);
    if (scaled_) SDL_DestroyTexture(scaled_);
    frame_ = scaled_ = nullptr;
    frame_w_ = frame_h_ = scaled_w_ = scaled_h_ = 0;
  }

 private:
  // The indexed image into the streaming texture, through the palette.
  bool UploadFrame(const IndexedImage& image) {
    if (!frame_ || frame_w_ != image.width || frame_h_ != image.height) {
      if (frame_) SDL_DestroyTexture(frame_);
      frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 image.width, image.height);
      if (!frame_) return false;
      SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
      frame_w_ = image.width;
      frame_h_ = image.height;
    }
    void* raw = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frame_, nullptr, &raw, &pitch) != 0) return false;
    for (int y = 0; y < image.height; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<char*>(raw) + static_cast<ptrdiff_t>(y) * pitch);
      const uint8_t* src = &image.pixels[static_cast<size_t>(y) * image.width];
      for (int x = 0; x < image.width; ++x) row[x] = colours_[src[x] & 15];
    }
    SDL_UnlockTexture(frame_);
    return true;
  }

  // The target texture of the nearest-neighbour pass, or nullptr when the renderer has none.
  SDL_Texture* ScaledTexture(int image_w, int image_h, const SDL_Rect& dest) {
    if (!targets_) return nullptr;
    const UpscaleFactors f = ChooseUpscale(image_w, image_h, dest.w, dest.h, max_texture_w_, max_texture_h_);
    const int w = image_w * f.x, h = image_h * f.y;
    if (scaled_ && scaled_w_ == w && scaled_h_ == h) return scaled_;
    if (scaled_) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scaled_) return nullptr;
    SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    scaled_w_ = w;
    scaled_h_ = h;
    return scaled_;
  }

  SDL_Renderer* renderer_;
  SDL_Texture* frame_ = nullptr;
  SDL_Texture* scaled_ = nullptr;
  int frame_w_ = 0, frame_h_ = 0, scaled_w_ = 0, scaled_h_ = 0;
  int max_texture_w_ = 0, max_texture_h_ = 0;
  bool targets_ = false;
  bool gl_ = false;
  const std::array<uint32_t, 16> colours_ = OpaquePalette();
};

class WindowBackend final : public Backend {
 public:
  WindowBackend(Adapter adapter, SDL_Window* window, std::unique_ptr<Presenter> presenter, int finish_wait_ms,
                std::string shots_dir)
      : adapter_(adapter),
        window_(window),
        presenter_(std::move(presenter)),
        finish_wait_ms_(finish_wait_ms),
        shots_dir_(std::move(shots_dir)) {}

  ~WindowBackend() override {
    presenter_.reset();
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool CanShowMode(ScreenMode mode) const override { return AdapterShowsMode(adapter_, mode); }
  std::string RefusalNote(ScreenMode) const override { return {}; }  // the adapter's refusal says it all

  // The window shows each screen presented, keys queued or not: a picture costs it little.
  void Present(const ScreenModel& model) override {
    TakeEvents(model);
    PresentIfNeeded(model);
  }

  KeyResult NextKey(const ScreenModel& model, bool wait) override {
    TakeEvents(model);
    SDL_Event event;
    while (keys_.empty() && !ended_ && wait) {
      // Sleep in SDL until an event comes, or until the title message is due to go.
      int got;
      if (title_restore_at_ms_ != 0) {
        const Uint64 now = SDL_GetTicks64();
        const Uint64 left = title_restore_at_ms_ > now ? title_restore_at_ms_ - now : 0;
        got = SDL_WaitEventTimeout(&event, static_cast<int>(left) + 1);
      } else {
        got = SDL_WaitEvent(&event);
        if (!got) SDL_Delay(50);  // an SDL failure: still never a busy loop
      }
      if (got) {
        Handle(event, model);
        while (SDL_PollEvent(&event)) Handle(event, model);
      }
      RestoreTitleWhenDue();
      if (dirty_) Show(model);  // exposed, resized, or the renderer was reset
    }
    // A close or Ctrl+C ends the input at once, even with keys still queued.
    if (ended_) return KeyResult{{}, ended_};
    if (keys_.empty()) return {};
    KeyText key = std::move(keys_.front());
    keys_.pop_front();
    answered_version_ = model.version;
    return KeyResult{std::move(key), std::nullopt};
  }

  // The last screen (the closing screen) stays up until a key is pressed, the window is
  // closed or finish_wait_ms have passed. Not when the user already ended the program
  // (closed the window, Ctrl+C), nor when a key was taken on this very screen.
  void Finish(const ScreenModel& model) override {
    if (ended_ || answered_version_ == model.version || !keys_.empty()) return;
    PresentIfNeeded(model);
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(finish_wait_ms_, 0));
    for (;;) {
      const Uint64 now = SDL_GetTicks64();
      if (now >= deadline) return;
      SDL_Event event;
      if (!SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now))) continue;
      do {
        switch (event.type) {
          case SDL_QUIT:
          case SDL_KEYDOWN: return;
          case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return;
            if (IsRepaintEvent(event.window.event)) dirty_ = true;
            break;
          default: break;
        }
      } while (SDL_PollEvent(&event));
      PresentIfNeeded(model);
    }
  }

 private:
  // The events queued so far (keys into keys_), and the title put back when its time is up.
  void TakeEvents(const ScreenModel& model) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, model);
    RestoreTitleWhenDue();
  }

  static bool IsRepaintEvent(Uint8 window_event) {
    switch (window_event) {
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED: return true;
      default: return false;
    }
  }

  void Handle(const SDL_Event& event, const ScreenModel& model) {
    switch (event.type) {
      case SDL_QUIT: ended_ = InputEnd{InputEnd::Why::WindowClosed}; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) ended_ = InputEnd{InputEnd::Why::WindowClosed};
        if (IsRepaintEvent(event.window.event)) dirty_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET: dirty_ = true; break;
      case SDL_RENDER_DEVICE_RESET:
        presenter_->Reset();
        dirty_ = true;
        break;
      case SDL_TEXTINPUT:
        for (KeyText& k : MapTextInput(event.text.text)) keys_.push_back(std::move(k));
        break;
      case SDL_KEYDOWN: HandleKeyDown(event.key, model); break;
      case SDL_MOUSEWHEEL:
        for (KeyText& k : MapWheel(WheelNotches(event.wheel))) keys_.push_back(std::move(k));
        break;
      default: break;
    }
  }
  void HandleKeyDown(const SDL_KeyboardEvent& key, const ScreenModel& model) {
    const KeyAction action = MapKeyDown(key.keysym);
    switch (action.kind) {
      case KeyAction::Kind::None: break;
      case KeyAction::Kind::Key: keys_.push_back(action.text); break;
      case KeyAction::Kind::Keypad: {
        // SDL queues a key's text input right behind its key press. With Num Lock on that
        // text is the digit and replaces the extended key, so a key is never taken twice.
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT) {
          SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
          for (KeyText& k : MapTextInput(next.text.text)) keys_.push_back(std::move(k));
        } else if (!action.text.empty()) {
          keys_.push_back(action.text);
        }
        break;
      }
      case KeyAction::Kind::ToggleFullscreen:
        if (!key.repeat) {
          const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          dirty_ = true;
        }
        break;
      case KeyAction::Kind::SaveScreenshot:
        if (!key.repeat) TakeScreenshot(model);
        break;
      case KeyAction::Kind::Interrupt: ended_ = InputEnd{InputEnd::Why::Signal, SIGINT}; break;
    }
  }

  void TakeScreenshot(const ScreenModel& model) {
    std::string why;
    const auto path = SaveScreenshot(shots_dir_, RenderScreen(model), &why);
    std::string title = std::string(kTitle) + " - ";
    if (path) {
      std::error_code ec;
      const auto shown = std::filesystem::absolute(*path, ec).lexically_normal();
      title += "saved " + (ec ? *path : shown.string());
    } else {
      title += "screenshot failed: " + why;
    }
    SDL_SetWindowTitle(window_, title.c_str());
    title_restore_at_ms_ = SDL_GetTicks64() + kTitleMessageMs;
  }

  void RestoreTitleWhenDue() {
    if (title_restore_at_ms_ != 0 && SDL_GetTicks64() >= title_restore_at_ms_) {
      SDL_SetWindowTitle(window_, kTitle);
      title_restore_at_ms_ = 0;
    }
  }

  void PresentIfNeeded(const ScreenModel& model) {
    if (dirty_ || !presented_version_ || *presented_version_ != model.version) Show(model);
  }

  void Show(const ScreenModel& model) {
    IndexedImage image = RenderScreen(model);
    DrawTextCursor(model, image);
    presented_version_ = model.version;
    dirty_ = false;
    if (image.width <= 0 || image.height <= 0) return;
    int out_w = 0, out_h = 0;
    DrawableSize(window_, &out_w, &out_h);
    presenter_->Present(image, out_w, out_h);
  }

  Adapter adapter_;
  SDL_Window* window_;
  std::unique_ptr<Presenter> presenter_;
  int finish_wait_ms_;
  std::string shots_dir_;
  std::deque<KeyText> keys_;
  std::optional<uint64_t> presented_version_;
  std::optional<uint64_t> answered_version_;  // the screen on which the last key was taken
  bool dirty_ = true;
  std::optional<InputEnd> ended_;  // the window was closed or Ctrl+C was pressed
  Uint64 title_restore_at_ms_ = 0;  // 0: the plain title is shown
};

// 960 x 720, or the largest 4:3 size within 90% of a smaller desktop.
void InitialWindowSize(int* w, int* h) {
  *w = 960;
  *h = 720;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  const double scale = std::min({1.0, 0.9 * usable.w / *w, 0.9 * usable.h / *h});
  *w = std::max(320, static_cast<int>(*w * scale));
  *h = std::max(240, static_cast<int>(*h * scale));
}

}  // namespace

std::unique_ptr<Backend> OpenWindowBackend(Adapter adapter, std::string* why, WindowOptions options) {
  auto fail = [&](const std::string& reason) -> std::unique_ptr<Backend> {
    if (why) *why = reason;
    SDL_Quit();
    return nullptr;
  };
  const RendererKind renderer = options.renderer;
  // Ctrl+C and SIGTERM belong to the program, not to SDL's quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The window surface is the display's own shared-memory image, not a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL falls back to an offscreen driver when there is no display: ask for real ones only,
  // and only for those the environment names (libwayland prints to stderr when it has no
  // runtime directory, which would spoil the terminal the program falls back to).
  if (!options.allow_dummy && !std::getenv("SDL_VIDEODRIVER")) {
    std::string drivers;
    if (std::getenv("DISPLAY")) drivers = "x11";
    if (std::getenv("WAYLAND_DISPLAY") || std::getenv("XDG_RUNTIME_DIR")) {
      drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    if (drivers.empty()) {
      if (why) *why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
      return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  PassOverEventsSentToGoneWindows();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(std::string("no video driver: ") + SDL_GetError());
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!options.allow_dummy && IsStandInDriver(driver)) {
    return fail(std::string("no display (SDL video driver ") + (driver ? driver : "none") + ")");
  }

  int w = 0, h = 0;
  InitialWindowSize(&w, &h);
  SDL_Window* window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return fail(std::string("cannot create the window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window, 320, 240);
  std::unique_ptr<Presenter> presenter;
  if (renderer == RendererKind::Accelerated) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (r) presenter = std::make_unique<RendererPresenter>(r);
  } else if (SDL_GetWindowSurface(window)) {
    presenter = std::make_unique<SurfacePresenter>(window);
  }
  if (!presenter) {
    const std::string reason = std::string("cannot draw into the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    return fail(reason);
  }
  // Only keys, the wheel and window events matter; the rest of the mouse need not wake the program.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_FINGERMOTION, SDL_FINGERDOWN, SDL_FINGERUP}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  SDL_StartTextInput();
  return std::make_unique<WindowBackend>(adapter, window, std::move(presenter), options.finish_wait_ms,
                                         options.shots_dir);
}

}  // namespace velmorance
