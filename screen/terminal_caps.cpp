/*
 * Finds out what a terminal can show and chooses how the graphics modes are drawn on it.
 * AskTerminal sends queries and feeds the replies to ScanQueryAnswers, while DatabaseImageProtocol
 * consults libchafa without touching the terminal. Their results reach DecideTerminalGraphics as
 * TerminalFacts, and it does no input or output of its own. AskTerminal reads from the keyboard's
 * descriptor, so it has to run before curses takes over.
 */
#include "screen/terminal_caps.h"

#include <chafa.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace velmorance {

namespace {

// The parameters of a control sequence "ESC [ <lead> p1;p2;... <final>" at pos, or nullopt.
std::optional<std::vector<int>> Parameters(std::string_view s, size_t pos, std::string_view lead, char final,
                                           size_t* end) {
  size_t i = pos + 2 + lead.size();
  // The order matters: the second compare would throw if pos + 2 lay past the end, and the first
  // proves that both bytes are there.
  if (s.compare(pos, 2, "\x1b[") != 0 || s.compare(pos + 2, lead.size(), lead) != 0) return std::nullopt;
  std::vector<int> params{0};
  bool digits = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      // Further digits are dropped from 100000 on, so the value stays below 1000000 and cannot
      // overflow.
      if (params.back() < 100000) params.back() = params.back() * 10 + (c - '0');
      digits = true;
    } else if (c == ';') {
      params.push_back(0);
    } else if (c == final && digits) {
      *end = i + 1;
      return params;
    } else {
      return std::nullopt;
    }
  }
  // The input ended before the final character, as when a reply has only partly arrived.
  return std::nullopt;
}

}  // namespace

QueryAnswers ScanQueryAnswers(std::string_view input) {
  QueryAnswers answers;
  for (size_t pos = input.find('\x1b'); pos != std::string_view::npos; pos = input.find('\x1b', pos + 1)) {
    size_t end = 0;
    if (auto da = Parameters(input, pos, "?", 'c', &end)) {
      answers.attributes_seen = true;
      // The first parameter is the terminal's class, not a feature, so the search starts at 1:
      // "ESC [ ? 62 ; 4 c" means sixel.
      for (size_t i = 1; i < da->size(); ++i) answers.sixel = answers.sixel || (*da)[i] == 4;
    } else if (auto size = Parameters(input, pos, "", 't', &end)) {
      // The reply gives height before width: "ESC [ 4 ; 350 ; 640 t" is 640 wide and 350 high.
      if (size->size() == 3 && (*size)[0] == 4) {
        answers.height_px = (*size)[1];
        answers.width_px = (*size)[2];
      }
    }
  }
  return answers;
}

QueryAnswers AskTerminal(int in_fd, int out_fd, bool ask_size, int timeout_ms) {
  termios saved{};
  if (tcgetattr(in_fd, &saved) != 0) return {};
  termios raw = saved;
  // Without ICANON the reply can be read though no newline follows it; without ECHO it does not
  // appear on the screen.
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // With both at 0 a read returns at once, which leaves all waiting to poll and its deadline.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(in_fd, TCSANOW, &raw) != 0) return {};

  // The window size first: a terminal that does not know it says nothing, and the device
  // attributes, which every terminal answers, end the wait.
  const std::string query = std::string(ask_size ? "\x1b[14t" : "") + "\x1b[c";
  QueryAnswers answers;
  if (write(out_fd, query.data(), query.size()) == static_cast<ssize_t>(query.size())) {
    std::string input;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!answers.attributes_seen) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // Also keeps a negative time from poll, which would wait without end.
      if (left.count() <= 0) break;
      pollfd p{in_fd, POLLIN, 0};
      const int ready = poll(&p, 1, static_cast<int>(left.count()));
      // The time left is worked out again on each pass, so signals cannot stretch the wait.
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      char buf[256];
      const ssize_t n = read(in_fd, buf, sizeof buf);
      if (n <= 0) break;
      input.append(buf, static_cast<size_t>(n));
      // All input so far is scanned again, because a reply may be split between two reads.
      answers = ScanQueryAnswers(input);
    }
  }
  // Whatever came late or half must not reach the program as keys.
  tcsetattr(in_fd, TCSAFLUSH, &saved);
  return answers;
}

std::optional<ImageProtocol> DatabaseImageProtocol(char** envp) {
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
  if (!info) return std::nullopt;
  std::optional<ImageProtocol> found;
  // The first match wins where an entry has several protocols: kitty, then iTerm2, then sixel.
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
    found = ImageProtocol::Kitty;
  } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) {
    found = ImageProtocol::Iterm2;
  } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
    found = ImageProtocol::Sixel;
  }
  chafa_term_info_unref(info);
  return found;
}

TerminalShows DecideTerminalGraphics(TerminalGraphics setting, const TerminalFacts& facts) {
  TerminalShows shows;
  if (setting == TerminalGraphics::None) return shows;

  std::optional<ImageProtocol> protocol = facts.database;
  if (!protocol && facts.answers_sixel) protocol = ImageProtocol::Sixel;
  const bool size_known = facts.cell_width_px > 0 && facts.cell_height_px > 0;
  // Pixels forces images even with no known protocol or cell size; Auto needs both and otherwise
  // goes on to symbols.
  if (setting == TerminalGraphics::Pixels || (setting == TerminalGraphics::Auto && protocol && size_known)) {
    shows.kind = GraphicsKind::Pixels;
    shows.protocol = protocol.value_or(ImageProtocol::Sixel);
    return shows;
  }

  shows.kind = GraphicsKind::Symbols;
  // Tested before the terminal's name, so a Linux console without UTF-8 gets ASCII, not blocks.
  if (!facts.utf8) {
    shows.symbols = SymbolSet::Ascii;
  } else if (facts.term == "linux" || facts.term.rfind("linux-", 0) == 0) {
    shows.symbols = SymbolSet::Blocks;
  }
  // Rounds down to a supported count: 256 gives Sixteen, 8 gives Eight, and 0 (no colours) gives
  // Two.
  shows.colours = facts.colours >= 16 ? TerminalColours::Sixteen
                  : facts.colours >= 8 ? TerminalColours::Eight
                                       : TerminalColours::Two;
  return shows;
}

}  // namespace velmorance
