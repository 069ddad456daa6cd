// The program in a real terminal: tmux at 80 x 24 (the size a new terminal opens at) and at
// 80 x 23 (stock tmux's pane in such a terminal, beside its status line), keys sent as a person
// types them, directly or over a slow link. The plots are shown as symbols there (tmux shows no
// images); the text cells of a plot must hold exactly the characters of the same screen
// captured by the replay tool. Signals and job control must leave the terminal, and the shell's
// screen, as they were. Without tmux the tests skip, or fail under CI.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <functional>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "screen/headless.h"
#include "shell/shell.h"
#include "support/demo_plot.h"
#include "support/run_command.h"
#include "support/tools.h"
#include "support/screen_values.h"
#include "support/year_files.h"

namespace {

using velmorance::testing::Bin;
using velmorance::testing::Lines;
using velmorance::testing::Sh;


// The code points of a UTF-8 line.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

// The symbols the figures are drawn with: box drawing, block elements, sextants.
bool IsBlockSymbol(char32_t c) { return (c >= 0x2500 && c <= 0x259F) || (c >= 0x1FB00 && c <= 0x1FB3B); }

// A capture's lines without the blank ones at its end.
std::vector<std::string> Written(const std::string& screen) {
  std::vector<std::string> lines = Lines(screen);
  while (!lines.empty() && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
  return lines;
}

// How long a wait for the screen or the end lasts before it counts as failed: generous, since
// tmux, the shell and the program share a machine that may be loaded (tests in parallel, a
// sanitizer build). A wait that is met returns at once, so this costs nothing when all is well.
constexpr int kPatienceMs = 30000;

class Tmux {
 public:
  Tmux() {
    char tmpl[] = "/tmp/velmorance-tmux-XXXXXX";
    dir_ = mkdtemp(tmpl);
    sock_ = dir_ + "/s";
  }
  ~Tmux() {
    Cmd("kill-server");
    Sh("rm -rf " + dir_);
  }
  std::string Cmd(const std::string& args) {
    return Sh("LANG=C.UTF-8 tmux -S " + sock_ + " " + args + " 2>/dev/null");
  }
  // The program in a shell that records its pid, the exit status and the terminal's settings
  // after the end. The shell's trap keeps it alive through a Ctrl+C, which the program gets.
  // There is no display, so that nothing but the terminal can be chosen. A wrapper (the slow
  // link) runs the program, in the data folder dir.
  void Start(const std::string& env, int rows = 24, const std::string& dir = VELMORANCE_DEMO_DIR,
             const std::string& wrapper = "") {
    // The terminal's settings are saved before the status, and the status appears whole, so
    // whoever sees the status finds the settings there too.
    const std::string shell = "trap : INT; echo $$ > " + dir_ + "/sh.pid; " + kNoDisplay +
                              " LANG=C.UTF-8 ESCDELAY=25 VELMORANCE_DISPLAY=terminal " + env + " " + wrapper +
                              " " + Bin("velmorance") + "; s=$?; stty -a > " + dir_ + "/after.txt; echo $s > " + dir_ +
                              "/status.new; mv " + dir_ + "/status.new " + dir_ + "/status";
    Open(rows, dir, "sh -c '" + shell + "'");
  }
  // An interactive shell, as a person has it: job control, and the program typed at its prompt.
  void StartShell(const std::string& dir = VELMORANCE_DEMO_DIR) {
    Open(24, dir, std::string(kNoDisplay) + " LANG=C.UTF-8 ESCDELAY=25 PS1='$ ' bash --norc --noprofile -i");
  }
  // Types the program's command line at the shell's prompt, without the Enter.
  void TypeProgram(const std::string& env = "") {
    ASSERT_TRUE(WaitFor("$")) << Screen();
    const std::string command = env + (env.empty() ? "" : " ") + "VELMORANCE_DISPLAY=terminal " + Bin("velmorance");
    Type(command);
    ASSERT_TRUE(WaitUntil([&](std::string screen) {  // the line wraps at the pane's width
      std::erase(screen, '\n');
      return screen.find(command) != std::string::npos;
    })) << Screen();
  }
  // A folder of the tmux run's own.
  const std::string& Dir() const { return dir_; }

  std::string Screen() { return Cmd("capture-pane -p -t v"); }
  std::string Line(int row) {  // row from 1
    const std::vector<std::string> lines = Lines(Screen());
    return row <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(row - 1)] : "";
  }
  bool WaitFor(const std::string& text, int timeout_ms = kPatienceMs) {
    return WaitUntil([&](const std::string& screen) { return screen.find(text) != std::string::npos; }, timeout_ms);
  }
  bool WaitForChange(const std::string& before, int timeout_ms = 3000) {
    return WaitUntil([&](const std::string& screen) { return screen != before; }, timeout_ms);
  }
  bool WaitUntil(const std::function<bool(const std::string&)>& done, int timeout_ms = kPatienceMs) {
    for (int waited = 0; waited < timeout_ms; waited += 20) {
      if (done(Screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Until the shell's prompt is back on the last written line.
  bool WaitForPrompt() {
    return WaitUntil([&](const std::string& screen) {
      const std::vector<std::string> lines = Written(screen);
      return !lines.empty() && (lines.back() == "$" || lines.back() == "$ ");
    });
  }
  void Key(const std::string& name) { Cmd("send-keys -t v " + name); }
  void Type(const std::string& text) { Cmd("send-keys -t v -l '" + text + "'"); }
  // The program's exit status once it has ended, or "" when it has not ended in time.
  std::string WaitDead(int timeout_ms = kPatienceMs) {
    for (int waited = 0; waited < timeout_ms; waited += 20) {
      std::string st = Sh("cat " + dir_ + "/status 2>/dev/null");
      if (!st.empty()) return st;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
  }
  std::string ProgramPid() { return Sh("ps -o pid= --ppid $(cat " + dir_ + "/sh.pid) | tr -d ' \\n'"); }
  // The program started from the interactive shell: the pane's one child.
  std::string ShellChildPid() {
    return Sh("ps -o pid= --ppid $(" + std::string("LANG=C.UTF-8 tmux -S ") + sock_ +
              " display -p -t v '#{pane_pid}') | tr -d ' \\n'");
  }
  // "1" while the terminal shows the text cursor, "0" while it is hidden.
  std::string CursorShown() { return Cmd("display -p -t v '#{cursor_flag}'"); }
  // "shown x,y" (from 0) or "hidden".
  std::string Cursor() {
    std::string at = Cmd("display -p -t v '#{cursor_flag} #{cursor_x},#{cursor_y}'");
    if (!at.empty() && at.back() == '\n') at.pop_back();
    return at.rfind("1 ", 0) == 0 ? "shown " + at.substr(2) : "hidden";
  }
  void Resize(int cols, int rows) { Cmd("resize-window -t v -x " + std::to_string(cols) + " -y " + std::to_string(rows)); }
  std::string SettingsAfter() { return Sh("cat " + dir_ + "/after.txt"); }
  // The terminal's modes as tmux knows them: alternate screen, keypad transmit.
  std::string Modes() { return Cmd("display -p -t v '#{alternate_on}#{keypad_cursor_flag}'"); }

 private:
  static constexpr const char* kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR";

  // The options go in the same tmux command as the session, so that they hold before the
  // program's first output (or its end, for a program that ends at once).
  void Open(int rows, const std::string& dir, const std::string& command) {
    Cmd("-f /dev/null new-session -d -s v -x 80 -y " + std::to_string(rows) + " -c " + dir + " -- " + command +
        " \\; set -g status off \\; set -g window-size manual \\; set -g remain-on-exit on");
  }
  std::string dir_, sock_;
};

// Start-up to the chooser with 1987 as the year, then the display key.
void ToDisplay(Tmux& t, const std::string& key) {
  ASSERT_TRUE(t.WaitFor("Hit any key to continue")) << t.Screen();
  t.Key("Space");
  ASSERT_TRUE(t.WaitFor("Which year?")) << t.Screen();
  t.Key("7");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitFor("Hit anything to continue")) << t.Screen();
  t.Key("Space");
  ASSERT_TRUE(t.WaitFor("Hit W, D or L:")) << t.Screen();
  t.Key(key);
}

// The settings of a terminal given back: canonical input and echo on.
void ExpectRestored(Tmux& t) {
  const std::string after = t.SettingsAfter();
  ASSERT_FALSE(after.empty()) << "no stty output";
  EXPECT_NE(after.find(" icanon"), std::string::npos) << after;
  EXPECT_NE(after.find(" echo "), std::string::npos) << after;
  EXPECT_EQ(t.Modes(), "00\n") << "alternate screen, keypad transmit";
}

TEST(Terminal, TitleYearListListingAndClosingScreenAsAPersonSeesThem) {
  VELMORANCE_NEED_TOOLS("tmux");
  Tmux t;
  t.Start("VELMORANCE_TERMINAL_GRAPHICS=None");  // today's text-only terminal, the setting in any case
  ASSERT_TRUE(t.WaitFor("Hit any key to continue")) << t.Screen();
  EXPECT_EQ(t.Line(1), "                          PROGRAM Velmorance");
  EXPECT_EQ(t.Line(14), "      Hit any key to continue");
  t.Key("F1");  // an extended key goes on
  ASSERT_TRUE(t.WaitFor("Which year?")) << t.Screen();
  EXPECT_NE(t.Screen().find("   9  1989"), std::string::npos) << t.Screen();
  t.Key("9");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitFor("Hit anything to continue")) << t.Screen();
  t.Key("Space");
  ASSERT_TRUE(t.WaitFor("Hit W, D or L:")) << t.Screen();
  t.Key("w");  // no graphics: the message, the terminal's hint below it, a key, the listing
  ASSERT_TRUE(t.WaitFor("CAN'T OPEN GRAPHICS SCREEN MODE!")) << t.Screen();
  EXPECT_EQ(t.Line(17), "CAN'T OPEN GRAPHICS SCREEN MODE!");
  EXPECT_EQ(t.Line(18), "   Hit anything to continue.");
  const std::string hint = "Plots are off: VELMORANCE_TERMINAL_GRAPHICS=none. Unset it to see them.";
  EXPECT_EQ(t.Line(20), hint) << t.Screen();
  t.Key("Space");
  ASSERT_TRUE(t.WaitFor("Opening, then hourly DJIA:")) << t.Screen();
  const std::string before = t.Screen();
  EXPECT_EQ(before.find(hint), std::string::npos) << before;
  t.Key("a");
  t.Key("Escape");
  t.Key("F3");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(t.Screen(), before);
  t.Key("Left");
  EXPECT_TRUE(t.WaitForChange(before));
  t.Key("x");
  ASSERT_TRUE(t.WaitFor("Thank you for using program Velmorance")) << t.Screen();
  EXPECT_EQ(t.WaitDead(), "0\n");
  // The closing screen stays in the terminal after the end.
  EXPECT_NE(t.Screen().find("Thank you for using program Velmorance"), std::string::npos) << t.Screen();
  ExpectRestored(t);
}

struct PlotCase {
  const char* name;
  const char* key;       // W or D
  const char* adapter;   // ega: mode 9, cga: mode 2
};

void PrintTo(const PlotCase& c, std::ostream* os) { *os << c.name; }

class TerminalPlot : public ::testing::TestWithParam<PlotCase> {};

// The plot as symbols at 80 x 24: each text cell of rows 1 to 24 holds the character the
// replay tool captures there, every other character of that capture was drawn over and shows
// as a symbol. Row 25 is blank in the capture: the terminal loses nothing.
TEST_P(TerminalPlot, TextCellsAsCapturedAndSymbolsForTheFigures) {
  VELMORANCE_NEED_TOOLS("tmux");
  const PlotCase& c = GetParam();
  const velmorance::ScreenModel model = velmorance::testing::DemoPlotScreen(c.key, std::string(c.adapter) == "ega");
  ASSERT_EQ(model.mode, std::string(c.adapter) == "ega" ? velmorance::testing::kMode9 : velmorance::testing::kMode2);
  const std::vector<std::string> want = Lines(velmorance::ScreenText(model));
  ASSERT_EQ(want.size(), 25u);
  EXPECT_EQ(want[24].find_first_not_of(' '), std::string::npos) << want[24];

  Tmux t;
  t.Start(std::string("VELMORANCE_TERMINAL_GRAPHICS=symbols VELMORANCE_ADAPTER=") + c.adapter);
  ToDisplay(t, c.key);
  ASSERT_TRUE(t.WaitFor("Hit F1 to change display mode.")) << t.Screen();
  const std::vector<std::string> shown = Lines(t.Cmd("capture-pane -p -N -t v"));
  ASSERT_EQ(shown.size(), 24u);
  int symbols = 0, text_cells = 0;
  for (size_t row = 0; row < 24; ++row) {
    const std::u32string w = Decode(want[row]), s = Decode(shown[row]);
    ASSERT_EQ(s.size(), 80u) << row + 1 << ": " << shown[row];
    for (size_t col = 0; col < 80; ++col) {
      if (model.grid[row][col].text) {
        ++text_cells;
        EXPECT_EQ(s[col], w[col]) << "row " << row + 1 << " column " << col + 1;
      } else if (w[col] != U' ') {
        EXPECT_TRUE(IsBlockSymbol(s[col])) << "drawn over, row " << row + 1 << " column " << col + 1;
      }
      symbols += IsBlockSymbol(s[col]);
    }
  }
  EXPECT_GT(text_cells, 200) << "the labels, the month line and the footer";
  EXPECT_GT(symbols, 400) << t.Screen();  // the frames, the bars and the marks

  if (std::string(c.key) == "W") {
    // The week of 19 October 1987 (slot 42 of 52, 9 pixels a slot from pixel 58) lies well
    // below the weeks of early October (slots 38 to 40): the lowest symbol of each.
    auto lowest_row = [&](int first_slot, int last_slot) {
      int lowest = 0;
      for (size_t row = 1; row < 14; ++row) {  // inside the price frame
        const std::u32string s = Decode(shown[row]);
        for (int slot = first_slot; slot <= last_slot; ++slot) {
          const size_t col = static_cast<size_t>((58 + (slot - 1) * 9 + 4) / 8);
          if (IsBlockSymbol(s[col])) lowest = static_cast<int>(row);
        }
      }
      return lowest;
    };
    EXPECT_GE(lowest_row(42, 42), lowest_row(38, 40) + 4) << t.Screen();
  }

  // An arrow key redraws: the footer names the week before.
  const std::string before = t.Screen();
  t.Key("Left");
  ASSERT_TRUE(t.WaitFor("Monday, 12-28-87")) << t.Screen();
  EXPECT_NE(t.Screen(), before);
  t.Key("x");
  ASSERT_TRUE(t.WaitFor("Thank you for using program Velmorance")) << t.Screen();
  EXPECT_EQ(t.WaitDead(), "0\n");
  ExpectRestored(t);
}

INSTANTIATE_TEST_SUITE_P(Plots, TerminalPlot,
                         ::testing::Values(PlotCase{"Weeks52Mode9", "W", "ega"}, PlotCase{"Days60Mode9", "D", "ega"},
                                           PlotCase{"Weeks52Mode2", "W", "cga"}, PlotCase{"Days60Mode2", "D", "CGA"}),
                         [](const ::testing::TestParamInfo<PlotCase>& info) { return std::string(info.param.name); });

// The symbols a locale and a TERM give, as the terminal shows them: without UTF-8 no cell
// that the replay's capture leaves blank holds a letter or a digit (nothing in a panel reads
// as text); in UTF-8, on the Linux console's TERM as in tmux's own, the panels' frames keep
// their corners.
struct SymbolsCase {
  const char* name;
  const char* env;
  bool utf8;
};

void PrintTo(const SymbolsCase& c, std::ostream* os) { *os << c.name; }

class TerminalSymbols : public ::testing::TestWithParam<SymbolsCase> {};

TEST_P(TerminalSymbols, PanelsDrawnWithTheLocalesCharacters) {
  VELMORANCE_NEED_TOOLS("tmux");
  const SymbolsCase& c = GetParam();
  for (const char* key : {"W", "D"}) {
    const velmorance::ScreenModel model = velmorance::testing::DemoPlotScreen(key, true);
    const std::vector<std::string> want = Lines(velmorance::ScreenText(model));
    ASSERT_EQ(want.size(), 25u);
    Tmux t;
    t.Start(c.env);
    ToDisplay(t, key);
    ASSERT_TRUE(t.WaitFor("Hit F1 to change display mode.")) << t.Screen();
    const std::vector<std::string> shown = Lines(t.Cmd("capture-pane -p -N -t v"));
    ASSERT_EQ(shown.size(), 24u);
    std::u32string drawn;    // the symbols of the cells the capture leaves blank
    std::u32string figures;  // the symbols of every cell that is not text
    for (size_t row = 0; row < 24; ++row) {
      const std::u32string w = Decode(want[row]);
      std::u32string s = Decode(shown[row]);
      ASSERT_LE(s.size(), 80u) << row + 1 << ": " << shown[row];
      s.resize(80, U' ');  // blanks the terminal was told to erase, not to write
      for (size_t col = 0; col < 80; ++col) {
        if (model.grid[row][col].text) {
          EXPECT_EQ(s[col], w[col]) << key << " row " << row + 1 << " column " << col + 1;
          continue;
        }
        figures += s[col];
        if (w[col] == U' ') {
          const char32_t ch = s[col];
          EXPECT_FALSE(ch < 0x80 && std::isalnum(static_cast<int>(ch)))
              << key << " row " << row + 1 << " column " << col + 1 << "\n" << t.Screen();
          if (ch != U' ') drawn += ch;
        }
      }
    }
    EXPECT_GT(drawn.size(), 300u) << key << ": the frames, the bars and the marks\n" << t.Screen();
    // The frames keep their corners: each corner is a line's corner, or a tee where a tick
    // or a label's dash meets it there.
    const std::u32string corners[] = {c.utf8 ? U"┌┬├┼" : U"+", c.utf8 ? U"┐┬┤┼" : U"+", c.utf8 ? U"└┴├┼" : U"+",
                                      c.utf8 ? U"┘┴┤┼" : U"+"};
    for (const std::u32string& corner : corners) {
      const auto n = std::count_if(figures.begin(), figures.end(),
                                   [&](char32_t ch) { return corner.find(ch) != std::u32string::npos; });
      EXPECT_GE(n, c.utf8 ? 1 : 4) << key << " U+" << std::hex << static_cast<int>(corner[0]) << "\n" << t.Screen();
    }
    if (!c.utf8) {
      for (char32_t ch : drawn) EXPECT_LT(ch, 0x80u) << key;
    }
    t.Key("x");
    EXPECT_TRUE(t.WaitFor("Thank you for using program Velmorance")) << t.Screen();
  }
}

INSTANTIATE_TEST_SUITE_P(
    LocalesAndTerms, TerminalSymbols,
    ::testing::Values(SymbolsCase{"NotUtf8", "LANG=C LC_ALL=C", false},
                      SymbolsCase{"LinuxConsoleTerm", "TERM=linux", true},
                      SymbolsCase{"TmuxTermSymbols", "VELMORANCE_TERMINAL_GRAPHICS=symbols", true}),
    [](const ::testing::TestParamInfo<SymbolsCase>& info) { return std::string(info.param.name); });

// On a terminal without colours (TERM=vt100) the markers of a user's file stand apart from the
// prices: over the 52-week plot of 1987 with AVG10.DAT, each cell that holds the markers' light
// red in the replay's screen (and no text) shows ○, and no other cell does.
TEST(Terminal, MarkersWithoutColoursHaveACharacterOfTheirOwn) {
  VELMORANCE_NEED_TOOLS("tmux");
  const std::string overlay = "{F2}83{Enter}wAVG10.DAT{Enter}";
  const velmorance::ScreenModel model = velmorance::testing::DemoPlotScreen("W" + overlay, true);
  ASSERT_EQ(model.mode, velmorance::testing::kMode9);
  Tmux t;
  t.Start("TERM=vt100 VELMORANCE_TERMINAL_GRAPHICS=quadrants");
  ToDisplay(t, "W");
  ASSERT_TRUE(t.WaitFor("Hit F1 to change display mode.")) << t.Screen();
  const std::string before = t.Screen();
  EXPECT_EQ(before.find("○"), std::string::npos) << "no marker yet\n" << before;
  t.Key("F2");
  ASSERT_TRUE(t.WaitFor("Enter year of data alignment")) << t.Screen();
  t.Type("83");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitFor("Daily (D) or Weekly (W)")) << t.Screen();
  t.Key("w");
  ASSERT_TRUE(t.WaitFor("Enter name of userfile")) << t.Screen();
  t.Type("AVG10.DAT");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitUntil([](const std::string& s) { return s.find("○") != std::string::npos && s.find("Hit F1") != std::string::npos; }))
      << t.Screen();
  const std::vector<std::string> shown = Lines(t.Cmd("capture-pane -p -N -t v"));
  ASSERT_EQ(shown.size(), 24u);
  int markers = 0;
  for (size_t row = 0; row < 24; ++row) {
    const std::u32string s = Decode(shown[row]);
    for (size_t col = 0; col < 80 && col < s.size(); ++col) {
      bool light_red = false;
      for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 8; ++x) light_red = light_red || model.Pixel(static_cast<int>(col) * 8 + x, static_cast<int>(row) * 14 + y) == 12;
      }
      const velmorance::Cell& cell = model.grid[row][col];
      if (cell.ch != ' ' && cell.ch != 0) continue;  // text
      markers += light_red;
      EXPECT_EQ(s[col] == U'○', light_red) << "row " << row + 1 << " column " << col + 1 << "\n" << t.Screen();
    }
  }
  EXPECT_GT(markers, 30) << t.Screen();
  t.Key("x");
  EXPECT_TRUE(t.WaitFor("Thank you for using program Velmorance")) << t.Screen();
}

// Smaller than 80 x 23 the terminal says the size it has and the size it needs and that X
// ends the program, takes no other key typed blind, and shows the plot once it is large enough.
TEST(Terminal, TooSmallSaysBothSizesAndWaitsForAResize) {
  VELMORANCE_NEED_TOOLS("tmux");
  Tmux t;
  t.Start("VELMORANCE_TERMINAL_GRAPHICS=symbols");
  ToDisplay(t, "W");
  ASSERT_TRUE(t.WaitFor("Hit F1 to change display mode.")) << t.Screen();
  t.Resize(80, 22);
  ASSERT_TRUE(t.WaitFor("this one is 80 x 22")) << t.Screen();
  EXPECT_EQ(t.Line(1), "Velmorance needs a terminal of at least 80 x 23;");
  EXPECT_EQ(t.Line(3), "or press X to end the program.");
  t.Key("Left");  // not seen: dropped
  t.Resize(79, 30);
  ASSERT_TRUE(t.WaitFor("this one is 79 x 30")) << t.Screen();
  t.Resize(80, 23);
  ASSERT_TRUE(t.WaitFor("Hit F1 to change display mode.")) << t.Screen();
  EXPECT_TRUE(t.WaitFor("Monday, 01-04-88")) << t.Screen();
  t.Key("x");
  EXPECT_TRUE(t.WaitFor("Thank you for using program Velmorance")) << t.Screen();
  EXPECT_EQ(t.WaitDead(), "0\n");
}

class TerminalTooSmallEnd : public ::testing::TestWithParam<const char*> {};

// There is no room for the closing screen: the key ends the program at once, with status 0,
// and leaves the terminal as it was.
TEST_P(TerminalTooSmallEnd, EndsAtOnceWithStatusZero) {
  VELMORANCE_NEED_TOOLS("tmux");
  Tmux t;
  t.Start("", 20);
  t.Resize(70, 20);
  ASSERT_TRUE(t.WaitFor("this one is 70 x 20")) << t.Screen();
  t.Key("Space");  // passed over
  t.Key(GetParam());
  EXPECT_EQ(t.WaitDead(), "0\n") << t.Screen();
  ExpectRestored(t);
}

INSTANTIATE_TEST_SUITE_P(Keys, TerminalTooSmallEnd, ::testing::Values("X", "x", "q", "Q"));

// What the terminal shows, against the replay's screen after the same keys: terminal row r
// shows grid row r + first; in text every character, in a plot every text cell, and a symbol
// wherever the capture has a character that was drawn over.
void ExpectShownAsCaptured(Tmux& t, const velmorance::ScreenModel& model, int rows, int first) {
  const std::vector<std::string> want = Lines(velmorance::ScreenText(model));
  ASSERT_EQ(want.size(), 25u);
  const std::vector<std::string> shown = Lines(t.Cmd("capture-pane -p -N -t v"));
  ASSERT_EQ(shown.size(), static_cast<size_t>(rows)) << t.Screen();
  for (size_t row = 0; row < shown.size(); ++row) {
    const size_t grid_row = row + static_cast<size_t>(first);
    std::u32string w = Decode(want[grid_row]), s = Decode(shown[row]);
    s.resize(80, U' ');
    for (size_t col = 0; col < 80; ++col) {
      const velmorance::Cell& cell = model.grid[grid_row][col];
      if (model.mode == velmorance::ScreenMode::Text || cell.text || w[col] == U' ') {
        if (model.mode == velmorance::ScreenMode::Text || cell.text) {
          EXPECT_EQ(s[col], w[col]) << "terminal row " << row + 1 << " column " << col + 1 << "\n" << t.Screen();
        }
      } else {
        EXPECT_TRUE(IsBlockSymbol(s[col])) << "drawn over, terminal row " << row + 1 << " column " << col + 1;
      }
    }
  }
}

// The screen a headless run of the program in dir leaves after the key script.
velmorance::ScreenModel ReplayScreen(const std::string& dir, const std::string& script) {
  using velmorance::ScreenMode;
  velmorance::HeadlessBackend backend(velmorance::ParseKeyScript(script),
                                      {ScreenMode::Text, ScreenMode::Graphics640x200, ScreenMode::Graphics640x350});
  backend.KeepSnapshots(true);
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd) || chdir(dir.c_str()) != 0) return {};
  velmorance::RunProgram(backend, [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  if (chdir(cwd) != 0) return {};
  return backend.snapshots().empty() ? velmorance::ScreenModel{} : backend.snapshots().back();
}

// A folder whose year list has 20 entries (1985 twice, in both layouts): its question then
// stands on row 24, after the list has scrolled.
void WriteTwentyEntries(const std::filesystem::path& dir) {
  using velmorance::testing::WriteYearFiles;
  for (int year = 82; year <= 100; ++year) {
    if (year <= 85) WriteYearFiles(dir, {.year = year, .layout = ' ', .weeks = 52});
    if (year >= 85) WriteYearFiles(dir, {.year = year, .layout = 'N', .weeks = 52});
  }
}

// A 23-row pane shows rows 1 to 23 of each screen, but rows 2 to 24 while an answer is typed
// on row 24 (the long year list's question), and the cursor of a key wait on row 24 moves
// nothing. Every screen keeps every text character in its cell.
TEST(Terminal, TwentyThreeRowsShowEveryScreen) {
  VELMORANCE_NEED_TOOLS("tmux");
  velmorance::testing::TempDir data;
  WriteTwentyEntries(data.path());
  struct Step {
    const char* keys;   // typed before the screen, as tmux key names
    const char* shows;  // a text the screen shows once drawn
    const char* script; // the same keys so far, as the replay's key script
    int first;          // the grid row on the pane's first row
    const char* cursor; // Tmux::Cursor(), or "" where it is not looked at
  };
  const Step steps[] = {
      {"", "Hit any key to continue", "", 0, "hidden"},  // a key wait's cursor on row 24
      {"Space", "Which year?", " ", 1, "shown 12,22"},     // typed on row 24: rows 2 to 24
      {"1 2", "Which year? 12", " 12", 1, "shown 14,22"},
      {"Enter", "Hit anything to continue", " 12{Enter}", 0, ""},
      {"Space", "Hit W, D or L:", " 12{Enter} ", 0, ""},
      {"L", "Opening, then hourly DJIA:", " 12{Enter} L", 0, ""},
      {"F1 W", "Hit F1 to change display mode.", " 12{Enter} L{F1}W", 0, "hidden"},
      {"F1 D", "Hit F1 to change display mode.", " 12{Enter} L{F1}W{F1}D", 0, "hidden"},
  };
  Tmux t;
  t.Start("VELMORANCE_TERMINAL_GRAPHICS=symbols", 23, data.path().string());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.script);
    std::istringstream names(step.keys);
    for (std::string name; names >> name;) t.Key(name);
    const velmorance::ScreenModel model = ReplayScreen(data.path().string(), step.script);
    const std::vector<std::string> captured = Lines(velmorance::ScreenText(model));
    ASSERT_EQ(captured.size(), 25u);
    ASSERT_TRUE(t.WaitFor(step.shows)) << t.Screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the rest of the screen's bytes
    ExpectShownAsCaptured(t, model, 23, step.first);
    if (*step.cursor) {
      EXPECT_EQ(t.Cursor(), step.cursor);
    }
    if (step.first == 0) {
      EXPECT_EQ(captured[23].find_first_not_of(' '), std::string::npos) << "row 24: " << captured[23];
    }
  }
  t.Key("x");
  EXPECT_TRUE(t.WaitFor("Thank you for using program Velmorance")) << t.Screen();
  EXPECT_EQ(t.WaitDead(), "0\n");
}

struct CursorCase {
  const char* name;
  const char* env;
  int rows;
};

void PrintTo(const CursorCase& c, std::ostream* os) { *os << c.name; }

class TerminalCursor : public ::testing::TestWithParam<CursorCase> {};

// Over a plot the cursor shows where the F2 dialog takes an answer, at the end of what is
// typed or of the one-key question, and hides again once the plot is back; in every set.
TEST_P(TerminalCursor, ShownWhereTheDialogTakesAnAnswer) {
  VELMORANCE_NEED_TOOLS("tmux");
  const CursorCase& c = GetParam();
  Tmux t;
  t.Start(c.env, c.rows);
  ToDisplay(t, "W");
  ASSERT_TRUE(t.WaitFor("Monday, 01-04-88")) << t.Screen();
  EXPECT_EQ(t.Cursor(), "hidden");
  // Where the cursor stands after text ending at column `text.size()` of (program) row `row`.
  auto after = [](const std::string& text, int row) {
    return "shown " + std::to_string(text.size()) + "," + std::to_string(row - 1);
  };
  const std::string year = "Enter year of data alignment (88, 89, etc.): ";
  const std::string kind = "Is userfile Daily (D) or Weekly (W) data?";
  const std::string name = "if different from data files): ";
  t.Key("F2");
  ASSERT_TRUE(t.WaitFor(year.substr(0, year.size() - 1))) << t.Screen();  // the pane drops trailing blanks
  EXPECT_EQ(t.Cursor(), after(year, 21));
  t.Type("87");
  ASSERT_TRUE(t.WaitFor(year + "87")) << t.Screen();
  EXPECT_EQ(t.Cursor(), after(year + "87", 21));
  t.Key("Enter");
  ASSERT_TRUE(t.WaitFor(kind)) << t.Screen();
  EXPECT_EQ(t.Cursor(), after(kind, 23));
  t.Key("W");
  ASSERT_TRUE(t.WaitFor(name.substr(0, name.size() - 1))) << t.Screen();
  EXPECT_EQ(t.Cursor(), after(name, 22));
  t.Type("NOPE");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitFor("Want to try again (Y/N)?")) << t.Screen();
  // The question ends its line: the answer is awaited on row 24, which a 23-row pane then shows.
  EXPECT_EQ(t.Cursor(), after("", c.rows == 23 ? 23 : 24));
  t.Key("n");
  ASSERT_TRUE(t.WaitUntil([&](const std::string& screen) { return screen.find("Y/N") == std::string::npos; })) << t.Screen();
  ASSERT_TRUE(t.WaitFor("Hit F1 to change display mode.")) << t.Screen();
  EXPECT_EQ(t.Cursor(), "hidden");
  t.Key("x");
  EXPECT_TRUE(t.WaitFor("Thank you for using program Velmorance")) << t.Screen();
}

INSTANTIATE_TEST_SUITE_P(
    Sets, TerminalCursor,
    ::testing::Values(CursorCase{"Quadrants", "VELMORANCE_TERMINAL_GRAPHICS=quadrants", 24},
                      CursorCase{"Sextants", "VELMORANCE_TERMINAL_GRAPHICS=sextants", 24},
                      CursorCase{"Halves", "VELMORANCE_TERMINAL_GRAPHICS=halves", 24},
                      CursorCase{"Ascii", "VELMORANCE_TERMINAL_GRAPHICS=ascii", 24},
                      CursorCase{"NotUtf8", "LANG=C LC_ALL=C", 24},
                      CursorCase{"QuadrantsIn23Rows", "VELMORANCE_TERMINAL_GRAPHICS=quadrants", 23}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return std::string(info.param.name); });

struct TypedNameCase {
  const char* name;
  const char* env;
  const char* typed;   // at the F2 dialog's name prompt, as tmux sends it (UTF-8)
  const char* echoed;  // as the prompt shows it
  bool opens;
};

void PrintTo(const TypedNameCase& c, std::ostream* os) { *os << c.name; }

class TerminalTypedName : public ::testing::TestWithParam<TypedNameCase> {};

// A name typed past ASCII in the F2 dialog, in a folder that holds données.txt: in a UTF-8
// locale each character types the key the window and the page give for it (its code page 437
// byte), so the name echoes as typed and opens the host's UTF-8 file, and a character the code
// page lacks is passed over; in the C locale, whose screen shows nothing past ASCII, every
// character past it is passed over.
TEST_P(TerminalTypedName, EchoesAsTypedAndOpensTheHostsFile) {
  VELMORANCE_NEED_TOOLS("tmux");
  const TypedNameCase& c = GetParam();
  Tmux t;
  const std::filesystem::path data = t.Dir() + "/data";
  std::filesystem::create_directory(data);
  for (const auto& entry : std::filesystem::directory_iterator(VELMORANCE_DEMO_DIR)) {
    std::filesystem::copy_file(entry.path(), data / entry.path().filename());
  }
  std::filesystem::copy_file(data / "AVG10.DAT", data / "donn\xC3\xA9" "es.txt");
  t.Start(c.env, 24, data.string());
  ToDisplay(t, "W");
  ASSERT_TRUE(t.WaitFor("Hit F1 to change display mode.")) << t.Screen();
  t.Key("F2");
  ASSERT_TRUE(t.WaitFor("Enter year of data alignment")) << t.Screen();
  t.Type("83");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitFor("Daily (D) or Weekly (W)")) << t.Screen();
  t.Key("w");
  ASSERT_TRUE(t.WaitFor("Enter name of userfile")) << t.Screen();
  t.Type(c.typed);
  ASSERT_TRUE(t.WaitFor(std::string("if different from data files): ") + c.echoed + "\n")) << t.Screen();
  t.Key("Enter");
  if (c.opens) {
    ASSERT_TRUE(t.WaitFor("Hit F1 to change display mode.")) << t.Screen();
    t.Key("F2");
    EXPECT_TRUE(t.WaitFor(std::string(c.echoed) + " open.")) << t.Screen();
    t.Key("c");
  } else {
    EXPECT_TRUE(t.WaitFor(std::string(c.echoed) + " not found.")) << t.Screen();
    t.Key("n");
  }
  ASSERT_TRUE(t.WaitUntil([](const std::string& s) { return s.find("Hit F1") != std::string::npos && s.find("(C)") == std::string::npos; }))
      << t.Screen();
  t.Key("x");
  EXPECT_TRUE(t.WaitFor("Thank you for using program Velmorance")) << t.Screen();
  EXPECT_EQ(t.WaitDead(), "0\n");
}

INSTANTIATE_TEST_SUITE_P(
    Locales, TerminalTypedName,
    ::testing::Values(TypedNameCase{"Utf8", "", "donn\xC3\xA9" "es.txt", "donn\xC3\xA9" "es.txt", true},
                      TypedNameCase{"Utf8WithoutCodePage437Form", "", "donn\xE2\x82\xAC" "es.txt", "donnes.txt", false},
                      TypedNameCase{"NotUtf8", "LC_ALL=C", "donn\xC3\xA9" "es.txt", "donnes.txt", false}),
    [](const ::testing::TestParamInfo<TypedNameCase>& info) { return std::string(info.param.name); });

class TerminalSlowLink : public ::testing::TestWithParam<const char*> {};

// Over a link that brings what the terminal sends late (its answers to the start-up queries
// come after the program stopped waiting for them), no answer becomes a key: the title waits
// for a key, the year question shows only what was typed, and the run goes on as without the
// delay, to its end.
TEST_P(TerminalSlowLink, AnswersThatComeLateAreNoKeys) {
  VELMORANCE_NEED_TOOLS("tmux", "python3");
  const int delay_ms = static_cast<int>(std::stod(GetParam()) * 1000);
  const int wait_ms = delay_ms * 2 + kPatienceMs;
  Tmux t;
  t.Start("", 24, VELMORANCE_DEMO_DIR,
          std::string("python3 ") + VELMORANCE_SOURCE_DIR + "/tests/support/slow_link.py " + GetParam());
  ASSERT_TRUE(t.WaitFor("Hit any key to continue", wait_ms)) << t.Screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms + 800));  // the answers have come
  EXPECT_EQ(t.Line(14), "      Hit any key to continue") << t.Screen();
  t.Key("Space");
  ASSERT_TRUE(t.WaitFor("Which year?", wait_ms)) << t.Screen();
  t.Key("7");
  ASSERT_TRUE(t.WaitFor("Which year? 7", wait_ms)) << t.Screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NE(t.Screen().find("Which year? 7\n"), std::string::npos) << t.Screen();
  t.Key("Enter");
  ASSERT_TRUE(t.WaitFor("Hit anything to continue", wait_ms)) << t.Screen();
  EXPECT_EQ(t.Screen().find("Redo from start"), std::string::npos) << t.Screen();
  t.Key("Space");
  ASSERT_TRUE(t.WaitFor("Hit W, D or L:", wait_ms)) << t.Screen();
  t.Key("W");
  ASSERT_TRUE(t.WaitFor("Monday, 01-04-88", wait_ms)) << t.Screen();
  t.Key("Escape");  // a real Esc still reaches the program (where it does nothing)
  t.Key("Left");
  ASSERT_TRUE(t.WaitFor("Monday, 12-28-87", wait_ms)) << t.Screen();
  t.Key("x");
  ASSERT_TRUE(t.WaitFor("Thank you for using program Velmorance", wait_ms)) << t.Screen();
  EXPECT_EQ(t.WaitDead(wait_ms), "0\n");
}

INSTANTIATE_TEST_SUITE_P(Delays, TerminalSlowLink, ::testing::Values("0.7", "2"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param[0] == '0' ? "Delay700ms" : "Delay2s");
                         });

struct SignalCase {
  const char* name;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class TerminalSignal : public ::testing::TestWithParam<SignalCase> {};

// Sent to the program while a plot is on the screen: it ends with 128 + the signal's number,
// and the terminal is as it was before the program started.
TEST_P(TerminalSignal, EndsWithItsStatusAndRestoresTheTerminal) {
  VELMORANCE_NEED_TOOLS("tmux");
  Tmux t;
  t.Start("");
  ToDisplay(t, "W");
  ASSERT_TRUE(t.WaitFor("Hit F1 to change display mode.")) << t.Screen();
  const std::string pid = t.ProgramPid();
  ASSERT_FALSE(pid.empty());
  Sh("kill -" + std::to_string(GetParam().signal) + " " + pid);
  EXPECT_EQ(t.WaitDead(), std::to_string(128 + GetParam().signal) + "\n");
  ExpectRestored(t);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignal,
                         ::testing::Values(SignalCase{"INT", SIGINT}, SignalCase{"TERM", SIGTERM},
                                           SignalCase{"HUP", SIGHUP}, SignalCase{"USR1", SIGUSR1},
                                           SignalCase{"USR2", SIGUSR2}, SignalCase{"ALRM", SIGALRM},
                                           SignalCase{"PIPE", SIGPIPE}, SignalCase{"XCPU", SIGXCPU},
                                           SignalCase{"VTALRM", SIGVTALRM}, SignalCase{"QUIT", SIGQUIT}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

TEST(Terminal, CtrlCTypedEndsWith130) {
  VELMORANCE_NEED_TOOLS("tmux");
  Tmux t;
  t.Start("");
  ASSERT_TRUE(t.WaitFor("Hit any key to continue"));
  t.Key("C-c");
  EXPECT_EQ(t.WaitDead(), "130\n");
  ExpectRestored(t);
}

// Ctrl+Z gives the terminal back to the shell; after fg the screen is as it was, the cursor
// still hidden over the plot, and the very first arrow key moves.
TEST(Terminal, CtrlZAndFgGiveTheScreenBackAsItWas) {
  VELMORANCE_NEED_TOOLS("tmux");
  Tmux t;
  t.StartShell();
  t.TypeProgram();
  t.Key("Enter");
  ToDisplay(t, "W");
  ASSERT_TRUE(t.WaitFor("Monday, 01-04-88")) << t.Screen();
  const std::string plot = t.Screen();
  EXPECT_EQ(t.CursorShown(), "0\n");
  t.Key("C-z");
  ASSERT_TRUE(t.WaitFor("Stopped")) << t.Screen();
  EXPECT_EQ(t.Modes(), "00\n");
  EXPECT_EQ(t.CursorShown(), "1\n") << "the shell's cursor";
  t.Type("fg");
  t.Key("Enter");
  EXPECT_TRUE(t.WaitUntil([&](const std::string& screen) { return screen == plot; })) << t.Screen();
  EXPECT_EQ(t.Modes(), "11\n");
  EXPECT_EQ(t.CursorShown(), "0\n");
  t.Key("Left");
  EXPECT_TRUE(t.WaitFor("Monday, 12-28-87")) << t.Screen();
  EXPECT_EQ(t.CursorShown(), "0\n");
  t.Key("x");
  EXPECT_TRUE(t.WaitFor("Thank you for using program Velmorance")) << t.Screen();
}

// What the shell's screen shows after the program ended: the lines it showed before the start
// (the prompt with the command line), then only what the shell itself writes.
void ExpectOnlyTheShellAfter(const std::vector<std::string>& before, const std::string& after,
                             const std::vector<std::string>& the_shells) {
  const std::vector<std::string> lines = Written(after);
  ASSERT_GT(lines.size(), before.size()) << after;
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(lines[i], before[i]) << "line " << i + 1;
  std::vector<std::string> rest(lines.begin() + static_cast<long>(before.size()), lines.end());
  EXPECT_EQ(rest, the_shells) << after;
}

struct EndCase {
  const char* name;
  const char* key;  // typed, or
  int signal;       // sent to the program
  const char* env;  // before the command line
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class TerminalEndFromAShell : public ::testing::TestWithParam<EndCase> {};

// Ended on a plot by Ctrl+C, kill or a closed terminal (HUP), the program leaves nothing of its
// screens on the shell's: the alternate screen is left, and no row is written on the normal one.
// A terminal without an alternate screen (the Linux console) is left blank.
TEST_P(TerminalEndFromAShell, LeavesTheShellsScreenAsItWas) {
  VELMORANCE_NEED_TOOLS("tmux");
  const EndCase& c = GetParam();
  Tmux t;
  t.StartShell();
  t.TypeProgram(c.env);
  const std::vector<std::string> before = Written(t.Screen());
  t.Key("Enter");
  ToDisplay(t, "W");
  ASSERT_TRUE(t.WaitFor("Hit F1 to change display mode.")) << t.Screen();
  if (c.key[0] != '\0') {
    t.Key(c.key);
  } else {
    const std::string pid = t.ShellChildPid();
    ASSERT_FALSE(pid.empty());
    Sh("kill -" + std::to_string(c.signal) + " " + pid);
  }
  ASSERT_TRUE(t.WaitForPrompt()) << t.Screen();
  EXPECT_EQ(t.Modes(), "00\n");
  if (std::string(c.env).empty()) {
    ExpectOnlyTheShellAfter(before, t.Screen(), {"$"});
  } else {  // what the shell showed is gone with the program's first screen; nothing is left
    const std::vector<std::string> lines = Written(t.Screen());
    for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], "") << t.Screen();
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, TerminalEndFromAShell,
                         ::testing::Values(EndCase{"CtrlC", "C-c", 0, ""}, EndCase{"Kill", "", SIGTERM, ""},
                                           EndCase{"Hangup", "", SIGHUP, ""},
                                           EndCase{"CtrlCWithoutAlternateScreen", "C-c", 0, "TERM=linux"}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// A failure the program cannot go on from: its screen names it and waits for a key, then the
// same line is on the shell's screen (standard error, written once the alternate screen is
// left), and nothing else of the program.
TEST(Terminal, AFailureIsNamedOnTheShellsScreenAfterTheEnd) {
  VELMORANCE_NEED_TOOLS("tmux");
  Tmux t;
  const std::string data = t.Dir() + "/data";
  Sh(std::string("mkdir ") + data + " && cp " + VELMORANCE_DEMO_DIR + "/*.DJA " + data);
  t.StartShell(data);
  t.TypeProgram();
  const std::vector<std::string> before = Written(t.Screen());
  t.Key("Enter");
  ToDisplay(t, "W");
  ASSERT_TRUE(t.WaitFor("Monday, 01-04-88")) << t.Screen();
  Sh("rm " + data + "/DJ86N.DJA");
  t.Key("PPage");  // the 52 weeks before January 1987 reach into 1986
  ASSERT_TRUE(t.WaitFor("Hit any key to return to system")) << t.Screen();
  const std::string line = "Cannot open DJ86N.DJA: No such file or directory";
  EXPECT_EQ(t.Line(1), line);
  t.Key("Space");
  ASSERT_TRUE(t.WaitForPrompt()) << t.Screen();
  ExpectOnlyTheShellAfter(before, t.Screen(), {"velmorance: " + line, "$"});
}

// After X the closing screen stays on the shell's screen, above the prompt.
TEST(Terminal, TheClosingScreenStaysOnTheShellsScreen) {
  VELMORANCE_NEED_TOOLS("tmux");
  Tmux t;
  t.StartShell();
  t.TypeProgram();
  const std::vector<std::string> before = Written(t.Screen());
  t.Key("Enter");
  ToDisplay(t, "L");
  ASSERT_TRUE(t.WaitFor("Opening, then hourly DJIA:")) << t.Screen();
  t.Key("x");
  ASSERT_TRUE(t.WaitForPrompt()) << t.Screen();
  const std::vector<std::string> lines = Written(t.Screen());
  ASSERT_GT(lines.size(), before.size() + 3);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(lines[i], before[i]) << "line " << i + 1;
  EXPECT_NE(t.Screen().find("Thank you for using program Velmorance"), std::string::npos) << t.Screen();
  EXPECT_NE(t.Screen().find("Good bye."), std::string::npos) << t.Screen();
}

struct UnusableCase {
  const char* name;
  const char* env;
  const char* line;  // the one line written
};

void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

class TerminalUnusable : public ::testing::TestWithParam<UnusableCase> {};

// A terminal the program cannot draw on is told so at once, before anything is sent to it:
// one short line that names TERM and what to use instead, exit status 1, and nothing else on
// the screen. The wait is bounded at a second (a terminal query unanswered would take half of
// it, a key wait for ever).
TEST_P(TerminalUnusable, OneShortLineNamingTermAndStatusOne) {
  VELMORANCE_NEED_TOOLS("tmux");
  const UnusableCase& c = GetParam();
  Tmux t;
  t.Start(c.env);
  EXPECT_EQ(t.WaitDead(1000), "1\n");
  std::vector<std::string> lines;  // the written lines of the pane and its history, wrapped ones joined
  for (const std::string& line : Lines(t.Cmd("capture-pane -p -J -S - -t v"))) {
    if (line.find_first_not_of(' ') != std::string::npos && line.rfind("Pane is dead", 0) != 0) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 1u) << t.Screen();
  EXPECT_EQ(lines[0], c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Terms, TerminalUnusable,
    ::testing::Values(
        UnusableCase{"Dumb", "TERM=dumb", "velmorance: TERM=dumb cannot move the cursor; use a terminal such as xterm or tmux"},
        UnusableCase{"DumbAndNoDisplay", "VELMORANCE_DISPLAY= TERM=dumb",
                     "velmorance: TERM=dumb cannot move the cursor; use a terminal such as xterm or tmux"},
        UnusableCase{"DumbWhereADisplayIsThere", "DISPLAY=:99 TERM=dumb",
                     "velmorance: TERM=dumb cannot move the cursor; use a terminal such as xterm or tmux, or "
                     "VELMORANCE_DISPLAY=window"},
        UnusableCase{"Unknown", "TERM=no-such-terminal",
                     "velmorance: TERM=no-such-terminal is not a terminal known here; use a terminal such as xterm or tmux"},
        UnusableCase{"Unset", "TERM=", "velmorance: TERM is not set; use a terminal such as xterm or tmux"}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

}  // namespace
