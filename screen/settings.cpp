/*
 * Turns setting texts into enum values and tells which modes an adapter can show. Each parser only
 * supplies a table of names; ParseSetting walks it and calls back to SameSettingValue, so the rule
 * for matching is kept in one place. A text that matches no name comes back as nullopt, and the
 * caller decides what to report.
 */
#include "screen/settings.h"

#include "base/ascii.h"

namespace velmorance {

bool SameSettingValue(std::string_view a, std::string_view b) { return SameIgnoringCase(a, b); }

std::optional<Adapter> ParseAdapter(std::string_view text) {
  // A name added here belongs in kAdapterNames too, which messages show to the user.
  return ParseSetting<Adapter>(text, {{"ega", Adapter::Ega}, {"cga", Adapter::Cga}, {"mono", Adapter::Mono}});
}

bool AdapterShowsMode(Adapter adapter, ScreenMode mode) {
  switch (mode) {
    case ScreenMode::Text: return true;
    case ScreenMode::Graphics640x200: return adapter == Adapter::Ega || adapter == Adapter::Cga;
    case ScreenMode::Graphics640x350: return adapter == Adapter::Ega;
  }
  // Reached by a value cast from a number outside the enum, such as 1.
  return false;  // no other mode
}

std::optional<TerminalGraphics> ParseTerminalGraphics(std::string_view text) {
  return ParseSetting<TerminalGraphics>(text, {{"auto", TerminalGraphics::Auto},
                                               {"pixels", TerminalGraphics::Pixels},
                                               {"symbols", TerminalGraphics::Symbols},
                                               {"sextants", TerminalGraphics::Sextants},
                                               {"quadrants", TerminalGraphics::Quadrants},
                                               {"halves", TerminalGraphics::Halves},
                                               {"ascii", TerminalGraphics::Ascii},
                                               {"none", TerminalGraphics::None}});
}

std::optional<RendererKind> ParseRenderer(std::string_view text) {
  return ParseSetting<RendererKind>(text, {{"software", RendererKind::Software}, {"accelerated", RendererKind::Accelerated}});
}

}  // namespace velmorance
