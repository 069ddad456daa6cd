// What a terminal is found to show: its answers to the two start-up queries, and the choice
// between images, symbols and nothing that follows from them and from the setting.
#include "backends/terminal_caps.h"

#include <gtest/gtest.h>

#include <string>

namespace velmorance {
namespace {

// Checks the path from what a terminal reveals to what it is then shown. ScanQueryAnswers picks
// the answers out of raw input, ReadTerminalEnvironment and DatabaseImageProtocol work from
// environment arrays, and DecideTerminalGraphics and SymbolsTheTerminalDraws choose from the
// gathered TerminalFacts. The facts are built by hand, so the tests of the choice do not depend on
// the earlier steps. Each table is run with EXPECT, so a failing row prints its label and the rows
// after it still run.
TEST(TerminalQueries, AnswersAreFoundAmongOtherInput) {
  struct Case {
    const char* what;
    std::string input;
    // Filled by position: attributes seen, sixel, width, height, name. The size report gives the
    // height first, so "4;325;480t" is wanted as 480, 325.
    QueryAnswers want;
  };
  const Case cases[] = {
      {"xterm -ti vt340: sixel, its size and name", "\x1b[4;325;480t\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;2;4;6;9;15;22c",
       {true, true, 480, 325, "XTerm(379)"}},
      {"tmux: no sixel, no size", "\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c", {true, false, 0, 0, "tmux 3.3a"}},
      {"the Linux console: no name", "\x1b[?6c", {true, false, 0, 0, ""}},
      {"a 4 that is the first parameter (the class) does not count", "\x1b[?4;6c", {true, false, 0, 0, ""}},
      {"sixel last", "\x1b[?62;22;4c", {true, true, 0, 0, ""}},
      {"keys typed before the answers", "jx\x1b[A\x1b[4;700;1000t\x1b[?64;4c", {true, true, 1000, 700, ""}},
      {"the size only: the attributes are still awaited", "\x1b[4;350;640t", {false, false, 640, 350, ""}},
      {"half an answer", "\x1b[?63;1;4", {false, false, 0, 0, ""}},
      {"half a name", "\x1bP>|kitty(0.2", {false, false, 0, 0, ""}},
      {"another report in the t form", "\x1b[8;25;80t\x1b[?1c", {true, false, 0, 0, ""}},
      {"nothing", "", {false, false, 0, 0, ""}},
  };
  for (const Case& c : cases) {
    // An unfinished answer must leave its fields as if nothing had come: "\x1b[?63;1;4" already
    // contains the 4 for sixel, yet neither attributes_seen nor sixel may be set before the
    // closing c.
    const QueryAnswers got = ScanQueryAnswers(c.input);
    EXPECT_EQ(got.attributes_seen, c.want.attributes_seen) << c.what;
    EXPECT_EQ(got.sixel, c.want.sixel) << c.what;
    EXPECT_EQ(got.width_px, c.want.width_px) << c.what;
    EXPECT_EQ(got.height_px, c.want.height_px) << c.what;
    EXPECT_EQ(got.xtversion, c.want.xtversion) << c.what;
  }
}

// Sets the three facts given for every terminal here; the rest keep their defaults, which the
// cases rely on to mean that nothing more was found out.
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
  // 6 x 13 is the cell that a window of 480 x 325 pixels has at 80 x 25 characters.
  xterm_vt340.cell_width_px = 6;
  xterm_vt340.cell_height_px = 13;
  TerminalFacts kitty = Facts("xterm-kitty", true, 256);
  // Both the database and the sixel answer are set, so that the Auto row shows which of them wins.
  kitty.database = ImageProtocol::Kitty;
  kitty.answers_sixel = true;
  kitty.cell_width_px = 10;
  kitty.cell_height_px = 20;
  // Later than 0.19.0, so the row that asks for symbols on kitty expects sextants.
  kitty.xtversion = "kitty(0.26.5)";
  // Copied once xterm_vt340 is complete, so the missing cell size is the one difference and alone
  // accounts for Auto turning from pixels to symbols.
  TerminalFacts sixel_no_size = xterm_vt340;
  sixel_no_size.cell_width_px = sixel_no_size.cell_height_px = 0;
  const TerminalFacts tmux = Facts("tmux-256color", true, 256);

  const TerminalShows none{};
  const TerminalShows sixel{GraphicsKind::Pixels, ImageProtocol::Sixel, SymbolSet::Quadrants};
  const TerminalShows kitty_images{GraphicsKind::Pixels, ImageProtocol::Kitty, SymbolSet::Quadrants};
  // The fields are positional, so a protocol must be named before the set; it is Sixel even in the
  // rows for kitty, whose database protocol is another.
  auto symbols = [](SymbolSet set, TerminalColours colours) {
    return TerminalShows{GraphicsKind::Symbols, ImageProtocol::Sixel, set, colours};
  };
  struct Case {
    const char* what;
    TerminalGraphics setting;
    TerminalFacts facts;
    TerminalShows want;
  };
  // A forced choice overrides what was found: Pixels gives sixel even for tmux, which reported
  // none. The exception is a set that needs UTF-8, which falls back to Ascii without it. Colour
  // counts of 0, 8 and 256 become Two, Eight and Sixteen, so symbols use at most sixteen.
  const Case cases[] = {
      {"xterm -ti vt340 answers sixel", TerminalGraphics::Auto, xterm_vt340, sixel},
      {"kitty: its own protocol before sixel", TerminalGraphics::Auto, kitty, kitty_images},
      {"sixel but no pixel size: symbols", TerminalGraphics::Auto, sixel_no_size,
       symbols(SymbolSet::Quadrants, TerminalColours::Eight)},
      {"forced pixels without a size", TerminalGraphics::Pixels, sixel_no_size, sixel},
      {"forced pixels where nothing was found", TerminalGraphics::Pixels, tmux, sixel},
      {"tmux", TerminalGraphics::Auto, tmux, symbols(SymbolSet::Quadrants, TerminalColours::Sixteen)},
      {"symbols on kitty: the set it draws", TerminalGraphics::Symbols, kitty,
       symbols(SymbolSet::Sextants, TerminalColours::Sixteen)},
      {"forced quadrants on kitty", TerminalGraphics::Quadrants, kitty, symbols(SymbolSet::Quadrants, TerminalColours::Sixteen)},
      {"forced sextants in tmux", TerminalGraphics::Sextants, tmux, symbols(SymbolSet::Sextants, TerminalColours::Sixteen)},
      {"forced halves", TerminalGraphics::Halves, tmux, symbols(SymbolSet::Halves, TerminalColours::Sixteen)},
      {"forced ASCII", TerminalGraphics::Ascii, tmux, symbols(SymbolSet::Ascii, TerminalColours::Sixteen)},
      {"forced sextants without UTF-8", TerminalGraphics::Sextants, Facts("tmux-256color", false, 256),
       symbols(SymbolSet::Ascii, TerminalColours::Sixteen)},
      {"none", TerminalGraphics::None, kitty, none},
      {"the Linux console", TerminalGraphics::Auto, Facts("linux", true, 8), symbols(SymbolSet::Halves, TerminalColours::Eight)},
      {"not UTF-8", TerminalGraphics::Auto, Facts("tmux-256color", false, 256),
       symbols(SymbolSet::Ascii, TerminalColours::Sixteen)},
      {"no colours", TerminalGraphics::Auto, Facts("vt220", true, 0), symbols(SymbolSet::Quadrants, TerminalColours::Two)},
  };
  for (const Case& c : cases) EXPECT_EQ(DecideTerminalGraphics(c.setting, c.facts), c.want) << c.what;
}

// Sextants only where the terminal draws them itself, from the release that began to; the
// stock set wherever that is in doubt.
TEST(TerminalGraphicsChoice, SextantsWhereTheTerminalDrawsThem) {
  struct Case {
    const char* what;
    std::string term, xtversion;
    TerminalEnvironment env;
    SymbolSet want;
  };
  const TerminalEnvironment none{};
  // VTE packs its version into one number, two digits each for minor and micro: "6003" is 0.60.3
  // and "5803" is 0.58.3. Konsole's "220401" is read likewise as 22.04.1.
  auto vte = [](const char* v) { return TerminalEnvironment{"", "", v, "", false}; };
  auto konsole = [](const char* v) { return TerminalEnvironment{"", "", "", v, false}; };
  auto program = [](const char* name, const char* v) { return TerminalEnvironment{name, v, "", "", false}; };
  // Takes its argument by value, so the caller's environment is unchanged. The outer terminal's
  // VTE or Konsole version stays beside tmux's own program name, and is what still identifies the
  // terminal outside.
  auto in_tmux = [](TerminalEnvironment e) {
    e.multiplexer = true;
    // The comma joins both assignments under the one if; a semicolon there would overwrite the
    // version even where a program was already named.
    if (e.term_program.empty()) e.term_program = "tmux", e.term_program_version = "3.3a";
    return e;
  };
  // Most terminals come as a pair either side of the release that counts, such as kitty 0.19.0 and
  // 0.18.3. Variables are inherited by programs started from a terminal, so VTE's version must not
  // count when the answer or TERM names another one.
  const Case cases[] = {
      {"kitty 0.19.0", "xterm-kitty", "kitty(0.19.0)", none, SymbolSet::Sextants},
      {"kitty 0.18.3", "xterm-kitty", "kitty(0.18.3)", none, SymbolSet::Quadrants},
      {"kitty, no answer", "xterm-kitty", "", none, SymbolSet::Quadrants},
      {"WezTerm's answer", "xterm-256color", "WezTerm 20220207-230252-0826fb06", none, SymbolSet::Sextants},
      {"WezTerm before block glyphs", "xterm-256color", "WezTerm 20210502-154244-3f7122cb", none, SymbolSet::Quadrants},
      {"WezTerm by its variables", "xterm-256color", "", program("WezTerm", "20210814-124438-54e29167"), SymbolSet::Sextants},
      {"foot 1.7.0", "foot", "foot(1.7.0)", none, SymbolSet::Sextants},
      {"foot 1.6.4", "foot", "foot(1.6.4)", none, SymbolSet::Quadrants},
      {"VTE 0.60", "xterm-256color", "", vte("6003"), SymbolSet::Sextants},
      {"VTE 0.58", "xterm-256color", "", vte("5803"), SymbolSet::Quadrants},
      {"Konsole 22.04", "xterm-256color", "", konsole("220401"), SymbolSet::Sextants},
      {"Konsole 21.12", "xterm-256color", "", konsole("211203"), SymbolSet::Quadrants},
      {"Alacritty 0.13.2", "alacritty", "alacritty 0.13.2", none, SymbolSet::Sextants},
      {"Alacritty 0.13.1", "alacritty", "alacritty 0.13.1", none, SymbolSet::Quadrants},
      {"iTerm2 3.6.7", "xterm-256color", "", program("iTerm.app", "3.6.7"), SymbolSet::Sextants},
      {"iTerm2 3.5.4", "xterm-256color", "", program("iTerm.app", "3.5.4"), SymbolSet::Quadrants},
      {"iTerm2 without a version", "xterm-256color", "", program("iTerm.app", ""), SymbolSet::Quadrants},
      {"xterm: from the font", "xterm", "XTerm(379)", none, SymbolSet::Quadrants},
      {"xterm started from GNOME Terminal: its answer counts", "xterm", "XTerm(379)", vte("7006"),
       SymbolSet::Quadrants},
      {"urxvt started from GNOME Terminal: TERM is not VTE's", "rxvt-unicode-256color", "", vte("7006"),
       SymbolSet::Quadrants},
      {"Windows Terminal", "xterm-256color", "", none, SymbolSet::Quadrants},
      {"tmux in GNOME Terminal", "tmux-256color", "tmux 3.3a", in_tmux(vte("7006")), SymbolSet::Sextants},
      {"tmux in Konsole 22.04", "tmux-256color", "tmux 3.3a", in_tmux(konsole("220401")), SymbolSet::Sextants},
      {"tmux in xterm", "tmux-256color", "tmux 3.3a", in_tmux(none), SymbolSet::Quadrants},
      {"screen in GNOME Terminal", "screen-256color", "", [&] {
         // Built without in_tmux, which would add tmux's program name; here only the multiplexer
         // flag joins the VTE version.
         TerminalEnvironment e = vte("6800");
         e.multiplexer = true;
         return e;
       }(),
       SymbolSet::Sextants},
      {"the Linux console", "linux", "", none, SymbolSet::Halves},
  };
  for (const Case& c : cases) {
    // UTF-8 and 256 colours are held fixed, so neither can be the reason for a lesser set.
    TerminalFacts facts = Facts(c.term, true, 256);
    facts.xtversion = c.xtversion;
    facts.environment = c.env;
    EXPECT_EQ(SymbolsTheTerminalDraws(facts), c.want) << c.what;
  }
}

TEST(TerminalGraphicsChoice, TheEnvironmentAsRead) {
  // TERM and HOME have no place in the result, and TMUX shows only as the final true.
  std::vector<std::string> storage = {"TERM=tmux-256color", "TERM_PROGRAM=WezTerm",
                                      "TERM_PROGRAM_VERSION=20240203-110809-5046fc22", "VTE_VERSION=7006",
                                      "KONSOLE_VERSION=230804", "TMUX=/tmp/tmux-0/default,1,0", "HOME=/root"};
  std::vector<char*> envp;
  // The loop must take references: pointers into copies would dangle. For the same reason storage
  // must not grow or change after this.
  for (std::string& e : storage) envp.push_back(e.data());
  envp.push_back(nullptr);
  EXPECT_EQ(ReadTerminalEnvironment(envp.data()),
            (TerminalEnvironment{"WezTerm", "20240203-110809-5046fc22", "7006", "230804", true}));
  // An environment without entries is just the terminator, and must give the default value.
  char* empty[] = {nullptr};
  EXPECT_EQ(ReadTerminalEnvironment(empty), TerminalEnvironment{});
}

TEST(TerminalGraphicsChoice, LibchafasDatabaseKnowsTheImageTerminals) {
  struct Case {
    std::vector<std::string> env;
    // Empty where the variables alone settle nothing; for xterm the sixel answer has to decide.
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
    // A copy, because the cases are const and envp needs pointers to writable characters.
    std::vector<std::string> storage = c.env;
    for (std::string& e : storage) envp.push_back(e.data());
    envp.push_back(nullptr);
    EXPECT_EQ(DatabaseImageProtocol(envp.data()), c.want) << c.env[0];
  }
}

}  // namespace
}  // namespace velmorance
