// The values of the settings: their names in any case, nothing else.
#include "screen/settings.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmorance {
namespace {

// An empty optional stands for a refused name. The near misses, a trailing blank, the shortened
// "mon" and the longer "monos", catch a parser that trims its input or compares only a prefix.
TEST(Settings, AdapterNamesInAnyCaseAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<Adapter> want;
  };
  const Case cases[] = {
      {"ega", Adapter::Ega}, {"cga", Adapter::Cga}, {"mono", Adapter::Mono}, {"EGA", Adapter::Ega},
      {"Cga", Adapter::Cga}, {"MoNo", Adapter::Mono}, {"", std::nullopt},     {"vga", std::nullopt},
      {"ega ", std::nullopt}, {"mon", std::nullopt},  {"monos", std::nullopt},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports every wrong entry. The quotes
  // make empty text and stray blanks visible in the message.
  for (const Case& c : cases) EXPECT_EQ(ParseAdapter(c.text), c.want) << '"' << c.text << '"';
}

TEST(Settings, TerminalGraphicsNamesInAnyCaseAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<TerminalGraphics> want;
  };
  // The plural forms are the valid ones here: "sextants" and "pixels" are accepted, "sextant" and
  // "pixel" are not. A leading blank is refused too.
  const Case cases[] = {
      {"auto", TerminalGraphics::Auto},       {"pixels", TerminalGraphics::Pixels},
      {"symbols", TerminalGraphics::Symbols}, {"none", TerminalGraphics::None},
      {"AUTO", TerminalGraphics::Auto},       {"Pixels", TerminalGraphics::Pixels},
      {"sYmBoLs", TerminalGraphics::Symbols}, {"NONE", TerminalGraphics::None},
      {"sextants", TerminalGraphics::Sextants}, {"Quadrants", TerminalGraphics::Quadrants},
      {"HALVES", TerminalGraphics::Halves},     {"ascii", TerminalGraphics::Ascii},
      {"sextant", std::nullopt},                {"blocks", std::nullopt},
      {"", std::nullopt},                     {"sixel", std::nullopt},
      {"pixel", std::nullopt},                {" none", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTerminalGraphics(c.text), c.want) << '"' << c.text << '"';
}

TEST(Settings, CaseIsIgnoredForLettersOnly) {
  EXPECT_TRUE(SameSettingValue("Window", "window"));
  EXPECT_TRUE(SameSettingValue("TERMINAL", "terminal"));
  // A match over the shorter length is not enough; the lengths must agree as well.
  EXPECT_FALSE(SameSettingValue("window", "windows"));
  EXPECT_FALSE(SameSettingValue("@", "`"));  // 0x40 and 0x60 differ by the case bit, but are no letters
  // These are 0x5B and 0x7B, the neighbours just after Z and z, so they catch a letter range that
  // reaches one too far.
  EXPECT_FALSE(SameSettingValue("[", "{"));
}

TEST(Settings, RendererNamesInAnyCaseAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<RendererKind> want;
  };
  // "soft" is the start of a valid name and must still be refused.
  const Case cases[] = {
      {"software", RendererKind::Software},       {"SOFTWARE", RendererKind::Software},
      {"Accelerated", RendererKind::Accelerated}, {"accelerated", RendererKind::Accelerated},
      {"", std::nullopt},                         {"gl", std::nullopt},
      {"soft", std::nullopt},                     {"software ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRenderer(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
}  // namespace velmorance
