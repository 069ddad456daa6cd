// The symbols each set draws are in the fonts it is meant for: the quadrant set in the stock
// monospace fonts (DejaVu Sans Mono, Noto Sans Mono), the halves in Liberation Mono as well.
// Sextants are left out: they are used only where the terminal draws them itself. The fonts
// are found through fontconfig; a missing font skips (fails under CI, where
// tools/install-deps.sh installs them).
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "backends/terminal_picture.h"
#include "support/tools.h"

namespace velmorance {
namespace {

struct FontCase {
  const char* family;
  const char* package;
  std::vector<SymbolSet> sets;
};

void PrintTo(const FontCase& c, std::ostream* os) { *os << c.family; }

class SymbolFonts : public ::testing::TestWithParam<FontCase> {};

TEST_P(SymbolFonts, HaveEveryCharacterOfTheirSets) {
  const FontCase& c = GetParam();
  // A configuration of the test's own, released at its end (the library's default one lives
  // on to the process's end).
  std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
  ASSERT_TRUE(config);
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
      FcNameParse(reinterpret_cast<const FcChar8*>(c.family)), FcPatternDestroy);
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> font(FcFontMatch(config.get(), pattern.get(), &result),
                                                               FcPatternDestroy);
  FcChar8* family = nullptr;
  if (!font || FcPatternGetString(font.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
      std::string(reinterpret_cast<const char*>(family)) != c.family) {
    if (testing::InCi()) GTEST_FAIL() << c.family << " is not installed (" << c.package << ")";
    GTEST_SKIP() << c.family << " is not installed (" << c.package << ")";
  }
  FcCharSet* charset = nullptr;
  ASSERT_EQ(FcPatternGetCharSet(font.get(), FC_CHARSET, 0, &charset), FcResultMatch);
  for (SymbolSet set : c.sets) {
    for (char32_t ch : SymbolsOf(set)) {
      EXPECT_TRUE(FcCharSetHasChar(charset, ch))
          << c.family << " lacks U+" << std::hex << static_cast<int>(ch) << " of set " << static_cast<int>(set);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    StockFonts, SymbolFonts,
    ::testing::Values(
        FontCase{"DejaVu Sans Mono", "fonts-dejavu-core", {SymbolSet::Quadrants, SymbolSet::Halves, SymbolSet::Ascii}},
        FontCase{"Noto Sans Mono", "fonts-noto-mono", {SymbolSet::Quadrants, SymbolSet::Halves, SymbolSet::Ascii}},
        FontCase{"Liberation Mono", "fonts-liberation", {SymbolSet::Halves, SymbolSet::Ascii}}),
    [](const ::testing::TestParamInfo<FontCase>& info) {
      std::string name;
      for (const char* p = info.param.family; *p; ++p) {
        if (*p != ' ') name += *p;
      }
      return name;
    });

}  // namespace
}  // namespace velmorance
