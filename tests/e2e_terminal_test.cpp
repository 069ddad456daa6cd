// The program in a real terminal: tmux at 80 x 25, keys sent as a person types them. The
// plots are shown as symbols there (tmux shows no images); the text cells of a plot must hold
// exactly the characters of the same screen captured by the replay tool. Signals and job
// control must leave the terminal as it was. Without tmux the tests skip, or fail under CI.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

namespace {

using velmorance::testing::Sh;


std::string Bin(const std::string& name) { return std::string(VELMORANCE_BIN_DIR) + "/" + name; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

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

// Box drawing, block elements and sextants.
bool IsBlockSymbol(char32_t c) { return (c >= 0x2500 && c <= 0x259F) || (c >= 0x1FB00 && c <= 0x1FB3B); }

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
  void Start(const std::string& env, int rows = 25) {
    // The terminal's settings are saved before the status, and the status appears whole, so
    // whoever sees the status finds the settings there too.
    const std::string shell = "trap : INT; echo $$ > " + dir_ + "/sh.pid; env LANG=C.UTF-8 ESCDELAY=25 " +
                              "VELMORANCE_DISPLAY=terminal " + env + " " + Bin("velmorance") + "; s=$?; stty -a > " +
                              dir_ + "/after.txt; echo $s > " + dir_ + "/status.new; mv " + dir_ + "/status.new " +
                              dir_ + "/status";
    Open(rows, "sh -c '" + shell + "'");
  }
  // An interactive shell for job control.
  void StartShell() { Open(25, "env LANG=C.UTF-8 ESCDELAY=25 PS1='$ ' bash --norc --noprofile -i"); }

  std::string Screen() { return Cmd("capture-pane -p -t v"); }
  std::string Line(int row) {  // row from 1
    const std::vector<std::string> lines = Lines(Screen());
    return row <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(row - 1)] : "";
  }
  bool WaitFor(const std::string& text, int timeout_ms = 10000) {
    for (int waited = 0; waited < timeout_ms; waited += 20) {
      if (Screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool WaitForChange(const std::string& before, int timeout_ms = 3000) {
    for (int waited = 0; waited < timeout_ms; waited += 20) {
      if (Screen() != before) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void Key(const std::string& name) { Cmd("send-keys -t v " + name); }
  void Type(const std::string& text) { Cmd("send-keys -t v -l '" + text + "'"); }
  // The program's exit status once it has ended, or "" after ten seconds (a loaded machine
  // running the sanitizer build is slow).
  std::string WaitDead() {
    for (int i = 0; i < 500; ++i) {
      std::string st = Sh("cat " + dir_ + "/status 2>/dev/null");
      if (!st.empty()) return st;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
  }
  std::string ProgramPid() { return Sh("ps -o pid= --ppid $(cat " + dir_ + "/sh.pid) | tr -d ' \\n'"); }
  std::string SettingsAfter() { return Sh("cat " + dir_ + "/after.txt"); }
  // The terminal's modes as tmux knows them: alternate screen, keypad transmit.
  std::string Modes() { return Cmd("display -p -t v '#{alternate_on}#{keypad_cursor_flag}'"); }

 private:
  void Open(int rows, const std::string& command) {
    Cmd("-f /dev/null new-session -d -s v -x 80 -y " + std::to_string(rows) + " -c " + VELMORANCE_DEMO_DIR +
        " -- " + command);
    Cmd("set -g status off");
    Cmd("set -g window-size manual");
    Cmd("set -g remain-on-exit on");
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
  t.Key("w");  // no graphics: the message, a key, the listing
  ASSERT_TRUE(t.WaitFor("CAN'T OPEN GRAPHICS SCREEN MODE!")) << t.Screen();
  t.Key("Space");
  ASSERT_TRUE(t.WaitFor("Opening, then hourly DJIA:")) << t.Screen();
  const std::string before = t.Screen();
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

// The plot as symbols: each text cell holds the character the replay tool captures there,
// every other character of that capture was drawn over and shows as a symbol.
TEST_P(TerminalPlot, TextCellsAsCapturedAndSymbolsForTheFigures) {
  VELMORANCE_NEED_TOOLS("tmux");
  const PlotCase& c = GetParam();
  const velmorance::ScreenModel model = velmorance::testing::DemoPlotScreen(c.key, std::string(c.adapter) == "ega");
  ASSERT_EQ(model.mode, std::string(c.adapter) == "ega" ? 9 : 2);
  const std::vector<std::string> want = Lines(velmorance::ScreenText(model));
  ASSERT_EQ(want.size(), 25u);

  Tmux t;
  t.Start(std::string("VELMORANCE_ADAPTER=") + c.adapter);
  ToDisplay(t, c.key);
  ASSERT_TRUE(t.WaitFor("Hit F1 to change display mode.")) << t.Screen();
  const std::vector<std::string> shown = Lines(t.Cmd("capture-pane -p -N -t v"));
  ASSERT_GE(shown.size(), 25u);
  int symbols = 0, text_cells = 0;
  for (size_t row = 0; row < 25; ++row) {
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
    ASSERT_GE(shown.size(), 25u);
    std::u32string drawn;    // the symbols of the cells the capture leaves blank
    std::u32string figures;  // the symbols of every cell that is not text
    for (size_t row = 0; row < 25; ++row) {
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

TEST(Terminal, At80x24APlotTakesTheChoosersFallback) {
  VELMORANCE_NEED_TOOLS("tmux");
  Tmux t;
  t.Start("", 24);
  ToDisplay(t, "W");
  ASSERT_TRUE(t.WaitFor("CAN'T OPEN GRAPHICS SCREEN MODE!")) << t.Screen();
  t.Key("Space");
  ASSERT_TRUE(t.WaitFor("Opening, then hourly DJIA:")) << t.Screen();
}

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

// Ctrl+Z gives the terminal back to the shell; after fg the very first arrow key moves.
TEST(Terminal, CtrlZAndFgKeepTheKeys) {
  VELMORANCE_NEED_TOOLS("tmux");
  Tmux t;
  t.StartShell();
  ASSERT_TRUE(t.WaitFor("$")) << t.Screen();
  t.Type("VELMORANCE_DISPLAY=terminal " + Bin("velmorance"));
  t.Key("Enter");
  ToDisplay(t, "W");
  ASSERT_TRUE(t.WaitFor("Monday, 01-04-88")) << t.Screen();
  t.Key("C-z");
  ASSERT_TRUE(t.WaitFor("Stopped")) << t.Screen();
  EXPECT_EQ(t.Modes(), "00\n");
  t.Type("fg");
  t.Key("Enter");
  ASSERT_TRUE(t.WaitFor("Monday, 01-04-88")) << t.Screen();
  EXPECT_EQ(t.Modes(), "11\n");
  t.Key("Left");
  EXPECT_TRUE(t.WaitFor("Monday, 12-28-87")) << t.Screen();
  t.Key("x");
  EXPECT_TRUE(t.WaitFor("Thank you for using program Velmorance")) << t.Screen();
}

}  // namespace
