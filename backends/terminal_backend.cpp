#include "backends/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "backends/terminal_caps.h"
#include "backends/terminal_picture.h"
#include "backends/terminal_replies.h"
#include "backends/terminal_signals.h"
#include "backends/terminal_text.h"
#include "backends/terminal_view.h"
#include "base/cp437.h"
#include "screen/key_names.h"

extern char** environ;

namespace velmorance {

namespace {

// The program never writes row 25 (only rows 1 to 24 scroll, and nothing is put below them),
// so no view shows more than rows 1 to 24 (see terminal_view.h for a terminal of 23 rows).
constexpr int kShownRows = kTextAreaRows;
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

// Shown below the chooser's "CAN'T OPEN GRAPHICS SCREEN MODE!" when plots are turned off here.
constexpr const char* kPlotsOffHint = "Plots are off: VELMORANCE_TERMINAL_GRAPHICS=none. Unset it to see them.";

// The keys that end the program at the too-small notice, where there is no room for its
// closing screen; every other key is passed over there (typed blind).
bool EndsTheProgramWhenTooSmall(const KeyText& key) {
  return key.size() == 1 && (key[0] == 'X' || key[0] == 'x' || key[0] == 'Q' || key[0] == 'q');
}

// Text from outside (a file's name, TERM) as it may go to the terminal: no control characters.
std::string Printable(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}

bool HasCapability(const char* capability) {
  const char* s = tigetstr(const_cast<char*>(capability));
  return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s != '\0';
}

// Why the terminal that TERM names cannot hold the screen, or "" when it can. Every screen is
// drawn by moving the cursor to its cells: a terminal without cursor addressing only runs the
// rows together.
std::string TerminalProblem(int fd) {
  const char* term = std::getenv("TERM");
  constexpr const char* kUse = "; use a terminal such as xterm or tmux";
  if (term == nullptr || *term == '\0') return std::string("TERM is not set") + kUse;
  const std::string named = "TERM=" + Printable(term);
  int err = 0;
  if (setupterm(term, fd, &err) != OK) {
    return named + (err == 1 ? " cannot move the cursor" : " is not a terminal known here") + kUse;
  }
  const bool addressable = HasCapability("cup");
  del_curterm(cur_term);
  return addressable ? "" : named + " cannot move the cursor" + kUse;
}

class TerminalBackend : public Backend {
 public:
  // ask: the terminal is asked what it shows (the size in pixels too with ask_size), and
  // start_facts completed from its answers.
  TerminalBackend(const TerminalOptions& options, const TerminalFacts& start_facts, bool ask, bool ask_size)
      : adapter_(options.adapter) {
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
    if (ask) {
      const QueryAnswers answers = AskTerminal(ask_size);
      facts.answers_sixel = answers.sixel;
      facts.xtversion = answers.xtversion;
      if (ask_size && answers.width_px > 0 && answers.height_px > 0) {
        const PixelSize size = WindowSize(STDOUT_FILENO);
        if (size.cols > 0 && size.rows > 0) {
          facts.cell_width_px = answers.width_px / size.cols;
          facts.cell_height_px = answers.height_px / size.rows;
        }
      }
    }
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

  // The size of the terminal does not matter here: a screen that does not fit waits in the
  // too-small notice for a resize, whatever its mode.
  bool CanShowMode(ScreenMode mode) const override {
    if (mode == ScreenMode::Text) return true;
    return AdapterShowsMode(adapter_, mode) && shows_.kind != GraphicsKind::None;
  }

  std::string RefusalNote(ScreenMode mode) const override {
    const bool off_here = mode != ScreenMode::Text && AdapterShowsMode(adapter_, mode) && shows_.kind == GraphicsKind::None;
    return off_here ? kPlotsOffHint : "";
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
      if (quit_) return KeyResult{{}, InputEnd{InputEnd::Why::Quit}};
      if (!k.empty()) return KeyResult{std::move(k), std::nullopt};
      if (!wait) return {};
      if (repaint_) Show(model);  // resized, or back after Ctrl+Z
      WaitForInput();
    }
  }

  void ReportFailure(const std::string& line) override { failure_ = line; }

  // Curses gives the screen back. After an end the program chose (X, the closing screen) the
  // rows up to the cursor are written once more on the normal screen, so they stay. After a
  // signal, a failure or an end at the too-small notice nothing of the program stays (where
  // there is no alternate screen to leave, the screen is cleared first), and a failure's line
  // goes to standard error, where it is seen once the normal screen is back.
  void Finish(const ScreenModel& model) override {
    if (!active_) return;
    const bool ended_by_signal = terminal_signals::EndSignal() != 0;
    const bool keep_screen = !ended_by_signal && !quit_ && failure_.empty();
    if (!keep_screen && !HasCapability("rmcup")) {
      erase();
      refresh();
    }
    Close();
    if (!failure_.empty()) std::fprintf(stderr, "velmorance: %s\n", Printable(failure_).c_str());
    if (!keep_screen) return;
    const int last = model.cursor_row - 1;
    for (int r = 0; r < kShownRows && r < last; ++r) {
      std::string line;
      for (const Cell& c : model.grid[static_cast<size_t>(r)]) line += Glyph(kCp437[c.ch]);
      line.erase(line.find_last_not_of(' ') + 1);
      std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
  }

 private:
  void Close() {
    if (!active_) return;
    endwin();
    active_ = false;
    terminal_signals::Remove();
  }

  // Sends the queries and reads the answers until the device attributes come, for at most
  // kQueryTimeoutMs. Keys typed meanwhile stay queued for the program; answers that come
  // later are taken out of the input then, and passed over.
  QueryAnswers AskTerminal(bool ask_size) {
    const std::string query = TerminalQueries(ask_size);
    terminal_signals::WriteAll(STDOUT_FILENO, query.data(), query.size());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQueryTimeoutMs);
    std::string said;
    QueryAnswers found;
    while (!found.attributes_seen) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadInput(static_cast<int>(left.count()))) break;
      for (const std::string& answer : replies_.TakeAnswers()) said += answer;
      found = ScanQueryAnswers(said);
    }
    return found;
  }

  // One code of the input into the reply filter, waiting up to wait_ms for it (0: not at all).
  // False when none came.
  bool ReadInput(int wait_ms) {
    timeout(wait_ms);
    const int ch = getch();
    if (ch == ERR) return false;
    replies_.Take(ch);
    return true;
  }

  // The next code of the input with the terminal's answers taken out, or ERR when none is
  // ready. Only the rest of an answer or of a character already begun is waited for.
  int NextCode() {
    for (;;) {
      replies_.TakeAnswers();  // late: the display chosen at start stays
      if (const int code = replies_.NextKey(); code >= 0) return code;
      const int wait_ms = replies_.AwaitsAnswer() ? ReplyFilter::kAnswerRestMs : typed_.Holding() ? TypedCharacters::kRestMs : 0;
      if (ReadInput(wait_ms)) continue;
      if (!replies_.Holding()) return ERR;
      replies_.Release();
    }
  }

  // The oldest key typed, without waiting; empty when none is queued. A resize on the way asks
  // for a repaint. In a UTF-8 locale a character past ASCII comes as its bytes; in any other
  // they are passed over, as the screen shows no character past ASCII there. At the too-small
  // notice X or Q ends the program and every other key is dropped (typed blind).
  KeyText TakeTypedKey() {
    for (;;) {
      TakeResumed();
      const int ch = NextCode();
      const bool character_byte = utf8_ && ch >= 0x80 && ch <= 0xFF;
      if (!character_byte) typed_.Drop();  // what came instead of a character's rest
      if (ch == ERR) return {};
      if (ch == KEY_RESIZE) {
        repaint_ = true;
        continue;
      }
      KeyText k = character_byte ? typed_.Take(static_cast<unsigned char>(ch)) : TerminalKeyText(ch);
      if (k.empty()) continue;
      if (view_ != View::TooSmall) return k;
      if (EndsTheProgramWhenTooSmall(k)) {
        quit_ = true;
        return {};
      }
    }
  }

  // After Ctrl+Z and fg the handler has put the terminal's modes back; the screen is redrawn,
  // at the terminal's size of now (a resize while stopped reached the shell, not curses).
  void TakeResumed() {
    if (terminal_signals::TakeResumed()) {
      keypad(stdscr, TRUE);  // ncurses would turn it on only at the next key read
      const PixelSize size = WindowSize(STDOUT_FILENO);
      if (size.rows > 0 && size.cols > 0 && is_term_resized(size.rows, size.cols)) resize_term(size.rows, size.cols);
      repaint_ = true;
    }
  }

  static void ShowCursor(bool shown) {
    curs_set(shown ? 1 : 0);
    terminal_signals::NoteCursorShown(shown);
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
    if (cols < kCols || rows < kLeastTerminalRows) return View::TooSmall;
    if (model.mode == ScreenMode::Text) return View::Text;
    return shows_.kind == GraphicsKind::Pixels ? View::Image : View::Symbols;
  }

  void Show(const ScreenModel& model) {
    if (presented_ == model.version && !repaint_) return;
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    const View view = ViewFor(model, rows, cols);
    const int top = view == View::TooSmall ? 0 : FirstShownRow(model, rows);
    // An image is not in curses' picture of the screen: it goes only by clearing the screen.
    if (repaint_ || (view != view_ && (view == View::Image || view_ == View::Image))) clearok(curscr, TRUE);
    // Symbols are written only where a cell changed; every other view starts from a blank.
    const bool all_cells = repaint_ || view != view_ || top != top_;
    repaint_ = false;
    presented_ = model.version;
    view_ = view;
    top_ = top;
    if (view != View::Symbols || all_cells) erase();
    switch (view) {
      case View::TooSmall: ShowTooSmall(rows, cols); break;
      case View::Text: ShowText(model, ShownRows(rows)); break;
      case View::Symbols: ShowSymbols(model, ShownRows(rows), all_cells); break;
      case View::Image: ShowImage(model, rows, cols); break;
    }
  }

  static int ShownRows(int rows) { return rows < kShownRows ? rows : kShownRows; }

  void ShowTooSmall(int rows, int cols) {
    ShowCursor(true);
    attrset(A_NORMAL);
    mvprintw(0, 0, "Velmorance needs a terminal of at least %d x %d;", kCols, kLeastTerminalRows);
    mvprintw(1, 0, "this one is %d x %d. Please make it larger,", cols, rows);
    mvprintw(2, 0, "or press X to end the program.");
    refresh();
  }

  // The model's cursor in the rows shown, where the terminal shows it (the cursor of a key
  // wait on a row out of view is not shown).
  void PlaceCursor(const ScreenModel& model, int shown, bool wanted) {
    const int row = (model.cursor_row - 1 < kShownRows ? model.cursor_row - 1 : kShownRows - 1) - top_;
    const int col = model.cursor_col > kCols ? kCols - 1 : model.cursor_col - 1;
    const bool in_view = row >= 0 && row < shown;
    if (wanted && in_view) move(row, col);
    ShowCursor(wanted && in_view);
  }

  void ShowText(const ScreenModel& model, int shown) {
    attrset(A_NORMAL);
    for (int r = 0; r < shown; ++r) {
      std::string line;
      for (const Cell& c : model.grid[static_cast<size_t>(r + top_)]) line += Glyph(kCp437[c.ch]);
      mvaddstr(r, 0, line.c_str());
    }
    PlaceCursor(model, shown, true);
    refresh();
  }

  // Over a picture the cursor shows only where an answer is typed.
  void ShowSymbols(const ScreenModel& model, int shown, bool all_cells) {
    shown_ = cells_;
    symbols_->Convert(model, cells_);
    const bool coloured = shows_.colours != TerminalColours::Two;
    for (int r = 0; r < shown; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const TerminalCell& cell = cells_[static_cast<size_t>(r + top_)][static_cast<size_t>(c)];
        if (!all_cells && cell == shown_[static_cast<size_t>(r + top_)][static_cast<size_t>(c)]) continue;
        const int pair = coloured ? alloc_pair(cell.fg, cell.bg) : 0;
        const std::string glyph = Glyph(cell.ch);
        attrset(A_NORMAL);
        if (pair > 0) attron(COLOR_PAIR(pair));
        mvaddstr(r, c, glyph.c_str());
      }
    }
    attrset(A_NORMAL);
    PlaceCursor(model, shown, model.answer_at_cursor);
    refresh();
  }

  // The image covers the whole screen, scaled: the cursor, where an answer is typed, goes to
  // the cell nearest its place on the picture. Curses does not know where the image leaves
  // the terminal's cursor, so both places are written as absolute moves.
  void ShowImage(const ScreenModel& model, int rows, int cols) {
    const PixelSize size = WindowSize(STDOUT_FILENO);
    // The pixel size of a cell, from the terminal where it says, else as at start-up.
    if (size.width_px > 0 && size.height_px > 0 && size.cols > 0 && size.rows > 0) {
      cell_width_px_ = size.width_px / size.cols;
      cell_height_px_ = size.height_px / size.rows;
    }
    const ImagePlace place = FitPicture(cols, rows, cell_width_px_, cell_height_px_);
    std::string out = MoveTo(place.row, place.col) + pixels_->Encode(model, place);
    if (model.answer_at_cursor) {
      const TerminalPosition at = CursorOverPicture(model, place);
      out += MoveTo(at.row, at.col);
    }
    ShowCursor(false);
    move(place.row, place.col);
    refresh();  // the screen as curses sees it (blank), the cursor at the picture's corner
    terminal_signals::WriteAll(STDOUT_FILENO, out.data(), out.size());
    if (model.answer_at_cursor) ShowCursor(true);
  }

  // The terminal's own cursor motion to a cell (from 0), as a string to write.
  static std::string MoveTo(int row, int col) {
    const char* cup = tigetstr(const_cast<char*>("cup"));
    if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) return {};
    const char* moved = tiparm(cup, row, col);
    return moved ? moved : "";
  }

  Adapter adapter_;
  TerminalShows shows_;
  bool utf8_ = false;
  bool active_ = false;
  bool repaint_ = false;
  bool quit_ = false;         // X or Q at the too-small notice
  std::string failure_;       // the failure the run ends on, for standard error
  std::optional<uint64_t> presented_;
  KeyText pending_;  // a key Present found queued, for the NextKey that follows
  ReplyFilter replies_;
  TypedCharacters typed_;  // the bytes of a character past ASCII, in a UTF-8 locale
  View view_ = View::Text;
  int top_ = 0;  // the grid row shown on the terminal's first row
  int cell_width_px_ = 0, cell_height_px_ = 0;
  std::unique_ptr<SymbolPicture> symbols_;
  std::unique_ptr<PixelPicture> pixels_;
  TerminalCells cells_{};
  TerminalCells shown_{};  // the cells as last written
};

}  // namespace

namespace {

// The curses key codes of the named keys (the keypad's corners as the keys they bear).
NamedKey TerminalNamedKey(int ch) {
  if (ch >= KEY_F(1) && ch <= KEY_F(10)) {
    return static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (ch - KEY_F(1)));
  }
  switch (ch) {
    case KEY_UP: return NamedKey::Up;
    case KEY_DOWN: return NamedKey::Down;
    case KEY_LEFT: return NamedKey::Left;
    case KEY_RIGHT: return NamedKey::Right;
    case KEY_PPAGE: case KEY_A3: return NamedKey::PageUp;
    case KEY_NPAGE: case KEY_C3: return NamedKey::PageDown;
    case KEY_HOME: case KEY_A1: return NamedKey::Home;
    case KEY_END: case KEY_C1: return NamedKey::End;
    case KEY_IC: return NamedKey::Insert;
    case KEY_DC: return NamedKey::Delete;
    case KEY_BACKSPACE: case 127: case 8: return NamedKey::Backspace;
    case KEY_ENTER: case '\r': case '\n': return NamedKey::Enter;
    case 27: return NamedKey::Escape;
    default: return NamedKey::Other;
  }
}

}  // namespace

KeyText TerminalKeyText(int ch) {
  if (const NamedKey named = TerminalNamedKey(ch); named != NamedKey::Other) return KeyTextOf(named);
  if (ch >= 0x20 && ch < 0x7F) return KeyText(1, static_cast<char>(ch));
  return {};
}

std::unique_ptr<Backend> OpenTerminalBackend(const TerminalOptions& options, TerminalRefusal* refusal) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    if (refusal) *refusal = {"standard input and output are not a terminal", false};
    return nullptr;
  }
  // Before anything is sent to the terminal, so that one it cannot use is told at once.
  if (std::string problem = TerminalProblem(STDOUT_FILENO); !problem.empty()) {
    if (refusal) *refusal = {std::move(problem), true};
    return nullptr;
  }
  std::setlocale(LC_ALL, "");
  terminal_signals::Install(STDOUT_FILENO);

  // Before curses takes the screen: what the terminal says of images and of its size; its
  // answers to the queries come once curses reads the input, so that no key typed meanwhile
  // is lost.
  TerminalFacts facts;
  if (const char* term = std::getenv("TERM")) facts.term = term;
  facts.environment = ReadTerminalEnvironment(environ);
  const bool graphics_wanted = options.adapter != Adapter::Mono &&
                               (options.graphics == TerminalGraphics::Auto || options.graphics == TerminalGraphics::Pixels ||
                                options.graphics == TerminalGraphics::Symbols);
  bool size_known = false;
  if (graphics_wanted) {
    facts.database = DatabaseImageProtocol(environ);
    const PixelSize size = WindowSize(STDOUT_FILENO);
    size_known = size.width_px > 0 && size.height_px > 0;
    if (size_known && size.cols > 0 && size.rows > 0) {
      facts.cell_width_px = size.width_px / size.cols;
      facts.cell_height_px = size.height_px / size.rows;
    }
  }
  return std::make_unique<TerminalBackend>(options, facts, graphics_wanted, graphics_wanted && !size_known);
}

}  // namespace velmorance
