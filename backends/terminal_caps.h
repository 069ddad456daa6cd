// What a terminal can show of the graphics modes: images (sixel, kitty, iTerm2), symbols, or
// nothing. Decided once at start-up from the setting, libchafa's terminal database, the
// environment, and the terminal's answers to standard queries (primary device attributes: a
// 4 among them means sixel; its name and version (XTVERSION); the window size in pixels,
// asked only where TIOCGWINSZ gives none).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backends/terminal_picture.h"
#include "screen/settings.h"

namespace velmorance {

// What the environment says of the terminal. It may be inherited: from the terminal that
// tmux or screen (or another terminal) was started in.
struct TerminalEnvironment {
  std::string term_program, term_program_version;  // TERM_PROGRAM, TERM_PROGRAM_VERSION
  std::string vte_version;                         // VTE_VERSION: 6003 is VTE 0.60.3
  std::string konsole_version;                     // KONSOLE_VERSION: 220401 is Konsole 22.04.1
  bool multiplexer = false;                        // TMUX or STY: inside tmux or screen
  bool operator==(const TerminalEnvironment&) const = default;
};
TerminalEnvironment ReadTerminalEnvironment(char** envp);

// What start-up found out about the terminal.
struct TerminalFacts {
  std::string term;                        // $TERM
  bool utf8 = false;                       // the locale's character set
  int colours = 0;                         // terminfo's colors
  std::optional<ImageProtocol> database;   // the protocol libchafa's database knows for it
  bool answers_sixel = false;              // its device attributes list 4
  std::string xtversion;                   // its name and version as it answered, "" without
  TerminalEnvironment environment;
  int cell_width_px = 0, cell_height_px = 0;  // 0 when the terminal did not say
};

enum class GraphicsKind { None, Symbols, Pixels };

struct TerminalShows {
  GraphicsKind kind = GraphicsKind::None;
  ImageProtocol protocol = ImageProtocol::Sixel;  // with Pixels
  SymbolSet symbols = SymbolSet::Quadrants;       // with Symbols
  TerminalColours colours = TerminalColours::Sixteen;
  bool operator==(const TerminalShows&) const = default;
};

TerminalShows DecideTerminalGraphics(TerminalGraphics setting, const TerminalFacts& facts);

// The finest symbols the terminal is known to draw in a UTF-8 locale: sextants where it
// draws them itself (not from a font), the Linux console's halves, else the quadrants that
// stock fonts have.
SymbolSet SymbolsTheTerminalDraws(const TerminalFacts& facts);

// The protocol libchafa's database finds for this environment (TERM, TERM_PROGRAM, ...).
std::optional<ImageProtocol> DatabaseImageProtocol(char** envp);

// The terminal's answers as read so far: the device attributes end the wait.
struct QueryAnswers {
  bool attributes_seen = false;
  bool sixel = false;
  int width_px = 0, height_px = 0;  // from the window-size answer, 0 without one
  std::string xtversion;            // the text of the XTVERSION answer, "" without one
};
QueryAnswers ScanQueryAnswers(std::string_view input);

// The queries that ask for those answers: the window size in pixels (only with ask_size) and
// the name first, since a terminal that does not know them says nothing, then the device
// attributes, which every terminal answers, so that their answer ends the wait.
std::string TerminalQueries(bool ask_size);

}  // namespace velmorance
