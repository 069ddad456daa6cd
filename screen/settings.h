// The program's settings, read from the environment: their values are matched without
// regard to case ("EGA" is "ega"), and anything else is refused so that a typing error is
// reported, not silently taken for the default.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "screen/screen_mode.h"

namespace velmorance {

// Whether two setting values are the same word, ignoring ASCII case.
bool SameSettingValue(std::string_view a, std::string_view b);

// The value whose name the text is (ignoring case), or nullopt.
template <typename T>
std::optional<T> ParseSetting(std::string_view text,
                              std::initializer_list<std::pair<std::string_view, T>> choices) {
  for (const auto& [name, value] : choices) {
    if (SameSettingValue(text, name)) return value;
  }
  return std::nullopt;
}

// VELMORANCE_ADAPTER (and the replay tool's --adapter): which graphics modes a screen
// offers: ega 9 and 2, cga 2 only, mono none.
enum class Adapter { Ega, Cga, Mono };
std::optional<Adapter> ParseAdapter(std::string_view text);
// The names ParseAdapter takes, as a message lists them.
inline constexpr std::string_view kAdapterNames = "ega, cga or mono";
// Whether a screen on this adapter can show the mode. The text mode always.
bool AdapterShowsMode(Adapter adapter, ScreenMode mode);

// VELMORANCE_TERMINAL_GRAPHICS: how a terminal shows the graphics modes. Auto takes images
// where the terminal shows them, else symbols; Symbols takes the symbols the terminal is
// found to show; Sextants, Quadrants, Halves and Ascii force that set of symbols; None
// offers no graphics mode at all.
enum class TerminalGraphics { Auto, Pixels, Symbols, Sextants, Quadrants, Halves, Ascii, None };
std::optional<TerminalGraphics> ParseTerminalGraphics(std::string_view text);

// VELMORANCE_RENDERER: how the picture reaches a window: SDL's software path onto the window
// surface (the default), or SDL's accelerated renderer (GL where there is one).
enum class RendererKind { Software, Accelerated };
std::optional<RendererKind> ParseRenderer(std::string_view text);

}  // namespace velmorance
