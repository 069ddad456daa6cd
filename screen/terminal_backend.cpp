#include "screen/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "screen/cp437.h"
#include "screen/terminal_caps.h"
#include "screen/terminal_picture.h"
#include "screen/terminal_signals.h"

extern char** environ;

namespace velmorance {

namespace {

constexpr int kTextRows = 24;  // the program never writes row 25 in text mode
constexpr int kQueryTimeoutMs = 500;  // the answer of a slow link; a terminal that answers ends it sooner
constexpr int kAssumedCellWidthPx = 8, kAssumedCellHeightPx = 16;  // images forced, size unknown

struct PixelSize {
  int cols = 0, rows = 0, width_px = 0, height_px = 0;
};

PixelSize WindowSize(int fd) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0) return {};
  return {ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
}

// How the screen is shown at the moment.
enum class View { Text, Symbols, Image, TooSmall };

class TerminalBackend : public Backend {
 public:
  TerminalBackend(const TerminalOptions& options, const TerminalFacts& start_facts) : adapter_(options.adapter) {
    TerminalFacts facts = start_facts;
    facts.utf8 = utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!std::getenv("ESCDELAY")) set_escdelay(25);
    initscr();
    active_ = true;
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    if (has_colors()) {
      start_color();
      facts.colours = COLORS;
    }
    terminal_signals::SaveProgramModes();
    cell_width_px_ = facts.cell_width_px;
    cell_height_px_ = facts.cell_height_px;
    shows_ = DecideTerminalGraphics(options.graphics, facts);
    if (shows_.kind == GraphicsKind::Pixels) {
      if (cell_width_px_ <= 0 || cell_height_px_ <= 0) {
        cell_width_px_ = kAssumedCellWidthPx;
        cell_height_px_ = kAssumedCellHeightPx;
      }
      pixels_ = std::make_unique<PixelPicture>(shows_.protocol);
    } else if (shows_.kind == GraphicsKind::Symbols) {
      symbols_ = std::make_unique<SymbolPicture>(shows_.symbols, shows_.colours);
    }
  }
  ~TerminalBackend() override { Close(); }

  bool CanShowMode(int mode) const override {
    if (mode == 0) return true;
    if (shows_.kind == GraphicsKind::None || !AdapterShowsMode(adapter_, mode)) return false;
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    return cols >= kCols && rows >= RowsNeeded(mode);
  }

  // A key already typed comes first: the screen is presented once no key waits, so that a
  // held arrow key builds no backlog of pictures.
  void Present(const ScreenModel& model) override {
    if (pending_.empty()) pending_ = TakeTypedKey();
    if (pending_.empty()) Show(model);
  }

  KeyResult NextKey(const ScreenModel& model, bool wait) override {
    for (;;) {
      if (const int sig = terminal_signals::EndSignal()) return KeyResult{{}, InputEnd{InputEnd::Why::Signal, sig}};
      KeyText k = pending_.empty() ? TakeTypedKey() : std::exchange(pending_, KeyText{});
      if (!k.empty()) return KeyResult{std::move(k), std::nullopt};
      if (!wait) return {};
      if (repaint_) Show(model);  // resized, or back after Ctrl+Z
      WaitForInput();
    }
  }

  // Leaves the last screen in the terminal: curses gives the screen back, and the rows up
  // to the cursor are written once more on the normal screen.
  void Finish(const ScreenModel& model) override {
    if (!active_) return;
    Close();
    const int last = model.cursor_row - 1;
    for (int r = 0; r < kRows && r < last; ++r) {
      std::string line;
      for (const Cell& c : model.grid[static_cast<size_t>(r)]) line += Glyph(kCp437[c.ch]);
      line.erase(line.find_last_not_of(' ') + 1);
      std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
  }

 private:
  int RowsNeeded(int mode) const {
    return mode != 0 && shows_.kind == GraphicsKind::Symbols ? kRows : kTextRows;
  }

  void Close() {
    if (!active_) return;
    endwin();
    active_ = false;
    terminal_signals::Remove();
  }

  // The oldest key typed, without waiting; empty when none is queued. A resize on the way asks
  // for a repaint; a key typed while the terminal is too small is dropped (typed blind).
  KeyText TakeTypedKey() {
    for (;;) {
      TakeResumed();
      nodelay(stdscr, TRUE);
      const int ch = getch();
      if (ch == ERR) return {};
      if (ch == KEY_RESIZE) {
        repaint_ = true;
        continue;
      }
      KeyText k = TerminalKeyText(ch);
      if (!k.empty() && view_ != View::TooSmall) return k;
    }
  }

  // After Ctrl+Z and fg the handler has put the terminal's modes back; the screen is redrawn.
  void TakeResumed() {
    if (terminal_signals::TakeResumed()) {
      keypad(stdscr, TRUE);  // ncurses would turn it on only at the next key read
      repaint_ = true;
    }
  }

  // Blocks (using no CPU) until a key, a resize or a signal comes.
  void WaitForInput() {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal_signals::WakeFd(), POLLIN, 0}};
    const int n = poll(fds, fds[1].fd >= 0 ? 2 : 1, -1);
    if (n > 0 && (fds[1].revents & POLLIN)) terminal_signals::DrainWake();
  }

  std::string Glyph(char32_t cp) const {
    if (cp >= 0x20 && cp < 0x7F) return std::string(1, static_cast<char>(cp));
    return utf8_ ? Utf8(cp) : std::string("?");
  }

  View ViewFor(const ScreenModel& model, int rows, int cols) const {
    if (cols < kCols || rows < RowsNeeded(model.mode)) return View::TooSmall;
    if (model.mode == 0) return View::Text;
    return shows_.kind == GraphicsKind::Pixels ? View::Image : View::Symbols;
  }

  void Show(const ScreenModel& model) {
    if (presented_ == model.version && !repaint_) return;
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    const View view = ViewFor(model, rows, cols);
    // An image is not in curses' picture of the screen: it goes only by clearing the screen.
    if (repaint_ || (view != view_ && (view == View::Image || view_ == View::Image))) clearok(curscr, TRUE);
    // Symbols are written only where a cell changed; every other view starts from a blank.
    const bool all_cells = repaint_ || view != view_;
    repaint_ = false;
    presented_ = model.version;
    view_ = view;
    if (view != View::Symbols || all_cells) erase();
    switch (view) {
      case View::TooSmall: ShowTooSmall(model, rows, cols); break;
      case View::Text: ShowText(model, rows); break;
      case View::Symbols: ShowSymbols(model, all_cells); break;
      case View::Image: ShowImage(model, rows, cols); break;
    }
  }

  void ShowTooSmall(const ScreenModel& model, int rows, int cols) {
    curs_set(1);
    attrset(A_NORMAL);
    mvprintw(0, 0, "Velmorance needs a terminal of at least 80 x %d;", RowsNeeded(model.mode));
    mvprintw(1, 0, "this one is %d x %d. Please make it larger.", cols, rows);
    refresh();
  }

  void ShowText(const ScreenModel& model, int rows) {
    attrset(A_NORMAL);
    const int shown = rows < kRows ? rows : kRows;
    for (int r = 0; r < shown; ++r) {
      std::string line;
      for (const Cell& c : model.grid[static_cast<size_t>(r)]) line += Glyph(kCp437[c.ch]);
      mvaddstr(r, 0, line.c_str());
    }
    const int cur_row = model.cursor_row - 1 < shown ? model.cursor_row - 1 : shown - 1;
    const int cur_col = model.cursor_col > kCols ? kCols - 1 : model.cursor_col - 1;
    move(cur_row, cur_col);
    curs_set(1);
    refresh();
  }

  void ShowSymbols(const ScreenModel& model, bool all_cells) {
    shown_ = cells_;
    symbols_->Convert(model, cells_);
    const bool coloured = shows_.colours != TerminalColours::Two;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const TerminalCell& cell = cells_[static_cast<size_t>(r)][static_cast<size_t>(c)];
        if (!all_cells && cell == shown_[static_cast<size_t>(r)][static_cast<size_t>(c)]) continue;
        const int pair = coloured ? alloc_pair(cell.fg, cell.bg) : 0;
        const std::string glyph = Glyph(cell.ch);
        attrset(A_NORMAL);
        if (pair > 0) attron(COLOR_PAIR(pair));
        mvaddstr(r, c, glyph.c_str());
      }
    }
    attrset(A_NORMAL);
    curs_set(0);
    refresh();
  }

  void ShowImage(const ScreenModel& model, int rows, int cols) {
    const PixelSize size = WindowSize(STDOUT_FILENO);
    // The pixel size of a cell, from the terminal where it says, else as at start-up.
    if (size.width_px > 0 && size.height_px > 0 && size.cols > 0 && size.rows > 0) {
      cell_width_px_ = size.width_px / size.cols;
      cell_height_px_ = size.height_px / size.rows;
    }
    const ImagePlace place = FitPicture(cols, rows, cell_width_px_, cell_height_px_);
    const std::string image = pixels_->Encode(model, place);
    curs_set(0);
    move(place.row, place.col);
    refresh();  // the screen as curses sees it (blank), the cursor at the picture's corner
    WriteAll(image);
  }

  static void WriteAll(const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
      const ssize_t n = write(STDOUT_FILENO, s.data() + done, s.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  Adapter adapter_;
  TerminalShows shows_;
  bool utf8_ = false;
  bool active_ = false;
  bool repaint_ = false;
  std::optional<uint64_t> presented_;
  KeyText pending_;  // a key Present found queued, for the NextKey that follows
  View view_ = View::Text;
  int cell_width_px_ = 0, cell_height_px_ = 0;
  std::unique_ptr<SymbolPicture> symbols_;
  std::unique_ptr<PixelPicture> pixels_;
  TerminalCells cells_{};
  TerminalCells shown_{};  // the cells as last written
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

std::unique_ptr<Backend> OpenTerminalBackend(const TerminalOptions& options, std::string* why) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    if (why) *why = "standard input and output are not a terminal";
    return nullptr;
  }
  std::setlocale(LC_ALL, "");
  terminal_signals::Install(STDOUT_FILENO);

  // Before curses takes the screen: what the terminal says of images and of its size.
  TerminalFacts facts;
  if (const char* term = std::getenv("TERM")) facts.term = term;
  const bool graphics_wanted = options.adapter != Adapter::Mono &&
                               (options.graphics == TerminalGraphics::Auto || options.graphics == TerminalGraphics::Pixels);
  if (graphics_wanted) {
    facts.database = DatabaseImageProtocol(environ);
    PixelSize size = WindowSize(STDOUT_FILENO);
    const bool size_known = size.width_px > 0 && size.height_px > 0;
    const QueryAnswers answers = AskTerminal(STDIN_FILENO, STDOUT_FILENO, !size_known, kQueryTimeoutMs);
    facts.answers_sixel = answers.sixel;
    if (!size_known) {
      size.width_px = answers.width_px;
      size.height_px = answers.height_px;
    }
    if (size.cols > 0 && size.rows > 0) {
      facts.cell_width_px = size.width_px / size.cols;
      facts.cell_height_px = size.height_px / size.rows;
    }
  }
  return std::make_unique<TerminalBackend>(options, facts);
}

}  // namespace velmorance
