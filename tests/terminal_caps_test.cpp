// What a terminal is found to show: its answers to the two start-up queries, and the choice
// between images, symbols and nothing that follows from them and from the setting.
#include "screen/terminal_caps.h"

#include <gtest/gtest.h>

#include <string>

namespace velmorance {
namespace {

TEST(TerminalQueries, AnswersAreFoundAmongOtherInput) {
  struct Case {
    const char* what;
    std::string input;
    QueryAnswers want;
  };
  const Case cases[] = {
      {"xterm -ti vt340: sixel, and its size", "\x1b[4;325;480t\x1b[?63;1;2;4;6;9;15;22c", {true, true, 480, 325}},
      {"tmux: no sixel, no size", "\x1b[?1;2c", {true, false, 0, 0}},
      {"the Linux console", "\x1b[?6c", {true, false, 0, 0}},
      {"a 4 that is the first parameter (the class) does not count", "\x1b[?4;6c", {true, false, 0, 0}},
      {"sixel last", "\x1b[?62;22;4c", {true, true, 0, 0}},
      {"keys typed before the answers", "jx\x1b[A\x1b[4;700;1000t\x1b[?64;4c", {true, true, 1000, 700}},
      {"the size only: the attributes are still awaited", "\x1b[4;350;640t", {false, false, 640, 350}},
      {"half an answer", "\x1b[?63;1;4", {false, false, 0, 0}},
      {"another report in the t form", "\x1b[8;25;80t\x1b[?1c", {true, false, 0, 0}},
      {"nothing", "", {false, false, 0, 0}},
  };
  for (const Case& c : cases) {
    const QueryAnswers got = ScanQueryAnswers(c.input);
    EXPECT_EQ(got.attributes_seen, c.want.attributes_seen) << c.what;
    EXPECT_EQ(got.sixel, c.want.sixel) << c.what;
    EXPECT_EQ(got.width_px, c.want.width_px) << c.what;
    EXPECT_EQ(got.height_px, c.want.height_px) << c.what;
  }
}

TerminalFacts Facts(const std::string& term, bool utf8, int colours) {
  TerminalFacts f;
  f.term = term;
  f.utf8 = utf8;
  f.colours = colours;
  return f;
}

TEST(TerminalGraphicsChoice, FollowsTheSettingAndWhatTheTerminalSays) {
  TerminalFacts xterm_vt340 = Facts("xterm", true, 8);
  xterm_vt340.answers_sixel = true;
  xterm_vt340.cell_width_px = 6;
  xterm_vt340.cell_height_px = 13;
  TerminalFacts kitty = Facts("xterm-kitty", true, 256);
  kitty.database = ImageProtocol::Kitty;
  kitty.answers_sixel = true;
  kitty.cell_width_px = 10;
  kitty.cell_height_px = 20;
  TerminalFacts sixel_no_size = xterm_vt340;
  sixel_no_size.cell_width_px = sixel_no_size.cell_height_px = 0;
  const TerminalFacts tmux = Facts("tmux-256color", true, 256);

  const TerminalShows none{};
  const TerminalShows sixel{GraphicsKind::Pixels, ImageProtocol::Sixel};
  const TerminalShows kitty_images{GraphicsKind::Pixels, ImageProtocol::Kitty};
  auto symbols = [](SymbolSet set, TerminalColours colours) {
    return TerminalShows{GraphicsKind::Symbols, ImageProtocol::Sixel, set, colours};
  };
  struct Case {
    const char* what;
    TerminalGraphics setting;
    TerminalFacts facts;
    TerminalShows want;
  };
  const Case cases[] = {
      {"xterm -ti vt340 answers sixel", TerminalGraphics::Auto, xterm_vt340, sixel},
      {"kitty: its own protocol before sixel", TerminalGraphics::Auto, kitty, kitty_images},
      {"sixel but no pixel size: symbols", TerminalGraphics::Auto, sixel_no_size,
       symbols(SymbolSet::Sextants, TerminalColours::Eight)},
      {"forced pixels without a size", TerminalGraphics::Pixels, sixel_no_size, sixel},
      {"forced pixels where nothing was found", TerminalGraphics::Pixels, tmux, sixel},
      {"tmux", TerminalGraphics::Auto, tmux, symbols(SymbolSet::Sextants, TerminalColours::Sixteen)},
      {"forced symbols on kitty", TerminalGraphics::Symbols, kitty, symbols(SymbolSet::Sextants, TerminalColours::Sixteen)},
      {"none", TerminalGraphics::None, kitty, none},
      {"the Linux console", TerminalGraphics::Auto, Facts("linux", true, 8), symbols(SymbolSet::Blocks, TerminalColours::Eight)},
      {"not UTF-8", TerminalGraphics::Auto, Facts("tmux-256color", false, 256),
       symbols(SymbolSet::Ascii, TerminalColours::Sixteen)},
      {"no colours", TerminalGraphics::Auto, Facts("vt220", true, 0), symbols(SymbolSet::Sextants, TerminalColours::Two)},
  };
  for (const Case& c : cases) EXPECT_EQ(DecideTerminalGraphics(c.setting, c.facts), c.want) << c.what;
}

TEST(TerminalGraphicsChoice, LibchafasDatabaseKnowsTheImageTerminals) {
  struct Case {
    std::vector<std::string> env;
    std::optional<ImageProtocol> want;
  };
  const Case cases[] = {
      {{"TERM=xterm-kitty"}, ImageProtocol::Kitty},
      {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, ImageProtocol::Iterm2},
      {{"TERM=mlterm"}, ImageProtocol::Sixel},
      {{"TERM=xterm"}, std::nullopt},  // xterm says so only when asked
      {{"TERM=tmux-256color"}, std::nullopt},
      {{"TERM=linux"}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<char*> envp;
    std::vector<std::string> storage = c.env;
    for (std::string& e : storage) envp.push_back(e.data());
    envp.push_back(nullptr);
    EXPECT_EQ(DatabaseImageProtocol(envp.data()), c.want) << c.env[0];
  }
}

}  // namespace
}  // namespace velmorance
