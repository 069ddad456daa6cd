#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "backends/key_map.h"
#include "base/cp437.h"
#include "screen/headless.h"
#include "screen/render.h"

namespace velmorance {

namespace {

// The page's events (page.js keeps the queue; the kinds are its EVENT constants).
enum EventKind { kNoEvent = 0, kKeyEvent = 1, kTextEvent = 2, kScriptEvent = 3, kResizeEvent = 4, kRestartEvent = 5,
                 kWheelEvent = 6 };
constexpr int kAltFlag = 1 << 8;  // the page keeps Ctrl and Meta combinations for the browser

// The bytes the oldest queued event's text needs, its NUL included; 0 when none is queued.
EM_JS(int, PageEventSize, (), {
  const event = Module.velmorance.events[0];
  return event ? lengthBytesUTF8(event.text || "") + 1 : 0;
});

// The oldest queued event: its kind and flags, its text into `text` (NUL-terminated).
EM_JS(int, PageTakeEvent, (char* text, int capacity), {
  const event = Module.velmorance.events.shift();
  if (!event) return 0;
  stringToUTF8(event.text || "", text, capacity);
  return event.kind | (event.alt ? 256 : 0);
});

// Resolves when an event is queued: the page wakes the program, which polls nothing meanwhile.
EM_ASYNC_JS(void, PageAwaitEvent, (), {
  await Module.velmorance.nextEvent();
});

EM_JS(void, PageCanvasSize, (int* width, int* height), {
  const size = Module.velmorance.canvasSize();
  HEAP32[width >> 2] = size.width;
  HEAP32[height >> 2] = size.height;
});

// Whether the page scales the picture itself (on the GPU): it then takes the screen's indices
// with the cursor laid over them, and no scaled picture.
EM_JS(int, PageScalesItself, (), { return Module.velmorance.scalesItself() ? 1 : 0; });

// The scaled picture (RGBA) for the canvas, or none (0 x 0) where the page scales itself; the
// picture's palette indices as shown (with the cursor); the screen's own palette indices (no
// cursor) and its 25 text rows for the page's download, its text twin and its tests; whether
// it is a graphics mode (a plot, where a swipe moves a week).
EM_JS(void, PageShow, (const uint8_t* rgba, int width, int height, const uint8_t* shown, const uint8_t* indices,
                       int native_width, int native_height, const char* text, int graphics), {
  const pixels = native_width * native_height;
  Module.velmorance.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                         HEAPU8.subarray(shown, shown + pixels), HEAPU8.subarray(indices, indices + pixels),
                         native_width, native_height, UTF8ToString(text), graphics);
});

EM_JS(void, PageKeyTaken, (const char* script), { Module.velmorance.keyTaken(UTF8ToString(script)); });
EM_JS(void, PageRunStarted, (), { Module.velmorance.runStarted(); });
EM_JS(void, PageRunEnded, (int status, const char* failure), {
  Module.velmorance.runEnded(status, UTF8ToString(failure));
});
// The user file's name in UTF-8, "" when none is open; its year and kind then 0.
EM_JS(void, PageDisplayShown, (int display, const char* monday, const char* file, int year, int kind), {
  const name = UTF8ToString(file);
  Module.velmorance.displayShown(String.fromCharCode(display), UTF8ToString(monday),
                                 name ? { name, year, kind: String.fromCharCode(kind) } : null);
});
EM_JS(void, PageMessage, (const char* text), { Module.velmorance.message(UTF8ToString(text)); });
// What the page needs to know once: the DOM key names the program takes (comma-separated),
// and the palette as RGBA words for its PNG download.
EM_JS(void, PageSetUp, (const char* named_keys, const uint32_t* palette), {
  Module.velmorance.setUp(UTF8ToString(named_keys).split(","), HEAPU8.slice(palette, palette + 64));
});

// 0xAABBGGRR: the palette as the canvas's RGBA bytes read as little-endian words.
std::array<uint32_t, 16> CanvasPalette() {
  std::array<uint32_t, 16> colours;
  for (size_t i = 0; i < colours.size(); ++i) {
    const uint32_t rgb = kPalette[i];
    colours[i] = 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
  }
  return colours;
}

// A key script is a key a byte, the characters past ASCII as their code page 437 bytes; the
// page writes it in UTF-8, as it shows those characters, and reads it so (ReadUtf8KeyScript).
std::string ScriptForPage(std::string_view script) { return Cp437ToUtf8(script); }

}  // namespace

WebBackend::WebBackend(Adapter adapter) : adapter_(adapter), colours_(CanvasPalette()) {
  // The DOM's names of the keys that have them (KeyboardEvent.key), from the one table of key
  // names; a key without a page name (F5, F11, F12) stays the browser's.
  std::string names;
  for (const KeyName& k : KeyNames()) {
    if (!k.page.empty()) names += std::string(names.empty() ? "" : ",") + std::string(k.page);
  }
  PageSetUp(names.c_str(), colours_.data());
}

void WebBackend::StartRun() {
  ended_.reset();
  failure_.clear();
  restart_.reset();
  last_.reset();
  dirty_ = true;
  PageRunStarted();
}

void WebBackend::TakeKey(const std::string& dom_key, bool alt) {
  const KeyName* name = KeyNamedByPage(dom_key);
  const NamedKey named = name ? name->key : NamedKey::Other;
  const KeyAction action = MapNamedKey(named, alt, false);
  switch (action.kind) {
    case KeyAction::Kind::Key:
    case KeyAction::Kind::Keypad: keys_.push_back(action.text); return;
    // The page does these itself, before the key reaches the program; an interrupt needs Ctrl,
    // which the page leaves to the browser.
    case KeyAction::Kind::ToggleFullscreen:
    case KeyAction::Kind::SaveScreenshot:
    case KeyAction::Kind::Interrupt: return;
    case KeyAction::Kind::None: break;
  }
  // A character key: its character, as typed text comes.
  for (KeyText& k : MapTextInput(dom_key)) keys_.push_back(std::move(k));
}

void WebBackend::TakeEvents(bool wait) {
  if (wait) PageAwaitEvent();
  // A text of any length: a link's key script is as long as the session it was copied from.
  std::string buffer;
  for (int size; (size = PageEventSize()) > 0;) {
    buffer.assign(static_cast<size_t>(size), '\0');
    const int got = PageTakeEvent(buffer.data(), size);
    const char* text = buffer.c_str();
    const bool alt = (got & kAltFlag) != 0;
    switch (got & 0xFF) {
      case kKeyEvent: TakeKey(text, alt); break;
      case kTextEvent:
        for (KeyText& k : MapTextInput(text)) keys_.push_back(std::move(k));
        break;
      case kScriptEvent: {
        // The keys before a fault are typed, as far as the script reads.
        KeyScriptReading reading = ReadUtf8KeyScript(text);
        for (KeyText& k : reading.keys) keys_.push_back(std::move(k));
        if (!reading.fault.empty()) {
          PageMessage(("The keys in the address were typed up to a fault: " + reading.fault + " (after " +
                       std::to_string(reading.keys.size()) + (reading.keys.size() == 1 ? " key)." : " keys)."))
                          .c_str());
        }
        break;
      }
      case kWheelEvent:  // its text is the notches turned, positive towards later weeks
        for (KeyText& k : MapWheel(std::atoi(text))) keys_.push_back(std::move(k));
        break;
      case kResizeEvent: dirty_ = true; break;
      case kRestartEvent:
        restart_ = text;
        // The run in progress ends as a closed window ends it; the next one starts afresh.
        ended_ = InputEnd{InputEnd::Why::WindowClosed};
        break;
      default: break;
    }
  }
}

void WebBackend::Present(const ScreenModel& model) {
  TakeEvents(false);  // a change of the canvas's size since the last wait
  PresentIfNeeded(model);
}

KeyResult WebBackend::NextKey(const ScreenModel& model, bool wait) {
  TakeEvents(false);
  while (keys_.empty() && !ended_ && wait) {
    TakeEvents(true);
    if (dirty_) Show(model);  // the canvas changed size
  }
  // A restart ends the input at once, even with keys still queued.
  if (ended_) return KeyResult{{}, ended_};
  if (keys_.empty()) return {};
  KeyText key = std::move(keys_.front());
  keys_.pop_front();
  PageKeyTaken(ScriptForPage(FormatKeyScript({key})).c_str());
  return KeyResult{std::move(key), std::nullopt};
}

void WebBackend::DisplayShown(const DisplayName& shown) {
  const std::string name = shown.user_file ? Cp437ToUtf8(shown.user_file->name) : std::string();
  const int year = shown.user_file ? shown.user_file->year : 0;
  const int kind = shown.user_file ? shown.user_file->kind : 0;
  PageDisplayShown(shown.display, shown.monday.c_str(), name.c_str(), year, kind);
}

void WebBackend::Finish(const ScreenModel& model) {
  last_ = model;
  PresentIfNeeded(model);
}

std::string WebBackend::AwaitRestart(int status) {
  if (!restart_) {
    PageRunEnded(status, failure_.c_str());
    while (!restart_) {
      TakeEvents(true);
      if (last_) PresentIfNeeded(*last_);
    }
  }
  keys_.clear();  // keys typed on the ended screen mean nothing to the next run
  return *restart_;
}

void WebBackend::PresentIfNeeded(const ScreenModel& model) {
  if (dirty_ || !presented_version_ || *presented_version_ != model.version) Show(model);
}

void WebBackend::Show(const ScreenModel& model) {
  presented_version_ = model.version;
  dirty_ = false;
  const IndexedImage native = RenderScreen(model);
  if (native.width <= 0 || native.height <= 0) return;
  IndexedImage shown = native;
  DrawTextCursor(model, shown);
  int width = 0, height = 0;
  if (!PageScalesItself()) {
    PageCanvasSize(&width, &height);
    if (width <= 0 || height <= 0) return;
    canvas_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    scaler_.Scale(shown, colours_, canvas_.data(), static_cast<size_t>(width), width, height);
  }
  const std::string text = ScreenText(model);
  PageShow(reinterpret_cast<const uint8_t*>(canvas_.data()), width, height, shown.pixels.data(),
           native.pixels.data(), native.width, native.height, text.c_str(), model.mode == ScreenMode::Text ? 0 : 1);
}

// The page's "as shown" picture: the screen's own palette indices scaled to `out_width` x
// `out_height` by the window's scaler, as RGBA bytes that stay valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* velmorance_scale_picture(const uint8_t* indices, int width,
                                                                         int height, int out_width, int out_height) {
  static PictureScaler scaler;
  static std::vector<uint32_t> picture;
  static const std::array<uint32_t, 16> colours = CanvasPalette();
  if (width <= 0 || height <= 0 || out_width <= 0 || out_height <= 0) return nullptr;
  IndexedImage image{width, height, std::vector<uint8_t>(indices, indices + static_cast<size_t>(width) * height)};
  picture.resize(static_cast<size_t>(out_width) * static_cast<size_t>(out_height));
  scaler.Scale(image, colours, picture.data(), static_cast<size_t>(out_width), out_width, out_height);
  return picture.data();
}

// Whether typed text reaches the program whole, each of its characters one that a key types
// (the page asks before it types a link's answer: a character no key types would be dropped).
extern "C" EMSCRIPTEN_KEEPALIVE int velmorance_types_whole(const char* utf8, int length) {
  if (length < 0) return 0;
  const std::string_view text(utf8, static_cast<size_t>(length));
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // a lead byte, not a continuation
  });
  return MapTextInput(text).size() == static_cast<size_t>(characters) ? 1 : 0;
}

}  // namespace velmorance
