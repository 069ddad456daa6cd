#include "screen/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "screen/cp437.h"

namespace velmorance {

namespace {

constexpr int kMinRows = 24;  // the program never writes row 25
constexpr int kMinCols = 80;

volatile std::sig_atomic_t g_curses_active = 0;

// Restores the terminal before anything else happens, then ends with the signal's status.
extern "C" void OnSignal(int sig) {
  if (g_curses_active) endwin();
  if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP) _exit(128 + sig);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallSignalHandlers() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

class TerminalBackend : public Backend {
 public:
  TerminalBackend() {
    std::setlocale(LC_ALL, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!std::getenv("ESCDELAY")) set_escdelay(25);
    initscr();
    g_curses_active = 1;
    InstallSignalHandlers();
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
  }
  ~TerminalBackend() override { Close(); }

  bool CanShowMode(int mode) const override { return mode == 0; }

  KeyResult NextKey(const ScreenModel& model, bool wait) override {
    for (;;) {
      Present(model);
      nodelay(stdscr, wait ? FALSE : TRUE);
      const int ch = getch();
      if (ch == ERR) {
        if (!wait) return {};
        continue;
      }
      if (ch == KEY_RESIZE) {
        presented_ = ~0ull;  // redraw everything at the new size
        clearok(stdscr, TRUE);
        continue;
      }
      KeyText k = TerminalKeyText(ch);
      if (!k.empty() && !too_small_) return KeyResult{std::move(k), std::nullopt};  // keys typed blind, on a too small screen, are dropped
      if (!wait) return {};
    }
  }

  // Leaves the last screen in the terminal: curses gives the screen back, and the rows up
  // to the cursor are written once more on the normal screen.
  void Finish(const ScreenModel& model) override {
    if (!g_curses_active) return;
    Close();
    int last = model.cursor_row - 1;
    for (int r = 0; r < kRows && r < last; ++r) {
      std::string line;
      for (const Cell& c : model.grid[static_cast<size_t>(r)]) line += Glyph(c.ch);
      line.erase(line.find_last_not_of(' ') + 1);
      std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
  }

 private:
  void Close() {
    if (g_curses_active) {
      endwin();
      g_curses_active = 0;
    }
  }

  std::string Glyph(uint8_t ch) const {
    if (ch >= 0x20 && ch < 0x7F) return std::string(1, static_cast<char>(ch));
    if (ch == 0) return " ";
    return utf8_ ? Utf8(kCp437[ch]) : std::string("?");
  }

  void Present(const ScreenModel& model) {
    if (presented_ == model.version) return;
    presented_ = model.version;
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    erase();
    too_small_ = rows < kMinRows || cols < kMinCols;
    if (too_small_) {
      mvprintw(0, 0, "Velmorance needs a terminal of at least 80 x 24;");
      mvprintw(1, 0, "this one is %d x %d. Please make it larger.", cols, rows);
      refresh();
      return;
    }
    const int shown = rows < kRows ? rows : kRows;
    for (int r = 0; r < shown; ++r) {
      std::string line;
      for (const Cell& c : model.grid[static_cast<size_t>(r)]) line += Glyph(c.ch);
      mvaddstr(r, 0, line.c_str());
    }
    const int cur_row = model.cursor_row - 1 < shown ? model.cursor_row - 1 : shown - 1;
    const int cur_col = model.cursor_col > kCols ? kCols - 1 : model.cursor_col - 1;
    move(cur_row, cur_col);
    refresh();
  }

  bool utf8_ = false;
  bool too_small_ = false;
  unsigned long long presented_ = ~0ull;
};

}  // namespace

KeyText TerminalKeyText(int ch) {
  if (ch >= KEY_F(1) && ch <= KEY_F(10)) return ExtendedKey(static_cast<char>(scan::F1 + (ch - KEY_F(1))));
  switch (ch) {
    case KEY_UP: return ExtendedKey(scan::Up);
    case KEY_DOWN: return ExtendedKey(scan::Down);
    case KEY_LEFT: return ExtendedKey(scan::Left);
    case KEY_RIGHT: return ExtendedKey(scan::Right);
    case KEY_PPAGE: case KEY_A3: return ExtendedKey(scan::PgUp);
    case KEY_NPAGE: case KEY_C3: return ExtendedKey(scan::PgDn);
    case KEY_HOME: case KEY_A1: return ExtendedKey(scan::Home);
    case KEY_END: case KEY_C1: return ExtendedKey(scan::End);
    case KEY_IC: return ExtendedKey(scan::Ins);
    case KEY_DC: return ExtendedKey(scan::Del);
    case KEY_BACKSPACE: case 127: case 8: return KeyText(1, kBackspace);
    case KEY_ENTER: case '\r': case '\n': return KeyText(1, kEnter);
    case 27: return KeyText(1, kEscape);
    default: break;
  }
  if (ch >= 0x20 && ch < 0x7F) return KeyText(1, static_cast<char>(ch));
  return {};
}

std::unique_ptr<Backend> OpenTerminalBackend(std::string* why) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    if (why) *why = "standard input and output are not a terminal";
    return nullptr;
  }
  return std::make_unique<TerminalBackend>();
}

}  // namespace velmorance
