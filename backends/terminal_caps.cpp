#include "backends/terminal_caps.h"

#include <chafa.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "base/ascii.h"

namespace velmorance {

namespace {

// The parameters of a control sequence "ESC [ <lead> p1;p2;... <final>" at pos, or nullopt.
std::optional<std::vector<int>> Parameters(std::string_view s, size_t pos, std::string_view lead, char final,
                                           size_t* end) {
  size_t i = pos + 2 + lead.size();
  if (s.compare(pos, 2, "\x1b[") != 0 || s.compare(pos + 2, lead.size(), lead) != 0) return std::nullopt;
  std::vector<int> params{0};
  bool digits = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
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
  return std::nullopt;
}

// The text of an XTVERSION answer "ESC P > | text ESC \\" at pos, or nullopt.
std::optional<std::string> XtversionAt(std::string_view s, size_t pos, size_t* end) {
  constexpr std::string_view kStart = "\x1bP>|", kEnd = "\x1b\\";
  constexpr size_t kLongest = 256;  // a name and a version; anything longer is not one
  if (s.compare(pos, kStart.size(), kStart) != 0) return std::nullopt;
  const size_t text = pos + kStart.size();
  const size_t stop = s.find(kEnd, text);
  if (stop == std::string_view::npos || stop - text > kLongest) return std::nullopt;
  *end = stop + kEnd.size();
  return std::string(s.substr(text, stop - text));
}

}  // namespace

QueryAnswers ScanQueryAnswers(std::string_view input) {
  QueryAnswers answers;
  for (size_t pos = input.find('\x1b'); pos != std::string_view::npos; pos = input.find('\x1b', pos + 1)) {
    size_t end = 0;
    if (auto version = XtversionAt(input, pos, &end)) {
      answers.xtversion = *version;
    } else if (auto da = Parameters(input, pos, "?", 'c', &end)) {
      answers.attributes_seen = true;
      for (size_t i = 1; i < da->size(); ++i) answers.sixel = answers.sixel || (*da)[i] == 4;
    } else if (auto size = Parameters(input, pos, "", 't', &end)) {
      if (size->size() == 3 && (*size)[0] == 4) {
        answers.height_px = (*size)[1];
        answers.width_px = (*size)[2];
      }
    }
  }
  return answers;
}

std::string TerminalQueries(bool ask_size) { return std::string(ask_size ? "\x1b[14t" : "") + "\x1b[>0q\x1b[c"; }

TerminalEnvironment ReadTerminalEnvironment(char** envp) {
  TerminalEnvironment env;
  for (char** e = envp; e && *e; ++e) {
    const std::string_view entry = *e;
    const size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view name = entry.substr(0, eq), value = entry.substr(eq + 1);
    if (name == "TERM_PROGRAM") env.term_program = value;
    else if (name == "TERM_PROGRAM_VERSION") env.term_program_version = value;
    else if (name == "VTE_VERSION") env.vte_version = value;
    else if (name == "KONSOLE_VERSION") env.konsole_version = value;
    else if ((name == "TMUX" || name == "STY") && !value.empty()) env.multiplexer = true;
  }
  return env;
}

std::optional<ImageProtocol> DatabaseImageProtocol(char** envp) {
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp);
  if (!info) return std::nullopt;
  std::optional<ImageProtocol> found;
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

namespace {

// A terminal as it names itself, and its version.
struct TerminalClaim {
  std::string name;  // in lower case: "kitty", "wezterm", "vte", "tmux", ...
  std::string version;
};

// "kitty(0.26.5)", "WezTerm 20220207-230252-0826fb06", "tmux 3.3a", "XTerm(379)".
std::optional<TerminalClaim> ClaimOfXtversion(std::string_view text) {
  const size_t split = text.find_first_of("( ");
  if (split == 0 || text.empty()) return std::nullopt;
  TerminalClaim claim;
  for (char c : text.substr(0, split)) claim.name += LowerAscii(c);
  if (split != std::string_view::npos) claim.version = text.substr(split + 1);
  return claim;
}

// The numbers of a version, in order: "20210814-124438-54e29167" is 20210814, 124438, 54, 29167.
std::vector<long> VersionNumbers(std::string_view version) {
  std::vector<long> numbers;
  bool in_number = false;
  for (char c : version) {
    if (c >= '0' && c <= '9') {
      if (!in_number) numbers.push_back(0);
      if (numbers.back() < 100000000L) numbers.back() = numbers.back() * 10 + (c - '0');
      in_number = true;
    } else {
      in_number = false;
    }
  }
  return numbers;
}

bool VersionAtLeast(std::string_view version, std::initializer_list<long> least) {
  const std::vector<long> have = VersionNumbers(version);
  if (have.empty()) return false;  // no version: in doubt
  return !std::lexicographical_compare(have.begin(), have.end(), least.begin(), least.end());
}

// The terminals that draw sextants themselves, from the release that began to (their change
// logs); xterm and Windows Terminal take them from the font.
bool DrawsSextants(const TerminalClaim& claim) {
  struct Since {
    std::string_view name;
    std::initializer_list<long> version;
  };
  static const Since kSince[] = {
      {"kitty", {0, 19, 0}}, {"wezterm", {20210814}}, {"foot", {1, 7, 0}},  {"vte", {6000}},
      {"konsole", {22, 4}},  {"alacritty", {0, 13, 2}}, {"iterm2", {3, 6, 7}},
  };
  for (const Since& s : kSince) {
    if (claim.name == s.name) return VersionAtLeast(claim.version, s.version);
  }
  return false;
}


}  // namespace

SymbolSet SymbolsTheTerminalDraws(const TerminalFacts& facts) {
  if (facts.term == "linux" || facts.term.starts_with("linux-")) return SymbolSet::Halves;
  const std::optional<TerminalClaim> answer = ClaimOfXtversion(facts.xtversion);
  const bool multiplexed = facts.environment.multiplexer || facts.term.starts_with("tmux") ||
                           facts.term.starts_with("screen") ||
                           (answer && (answer->name == "tmux" || answer->name == "screen"));
  // The terminal's own answer outweighs the environment, which a terminal started from
  // another one inherits.
  if (answer && !multiplexed) return DrawsSextants(*answer) ? SymbolSet::Sextants : SymbolSet::Quadrants;
  // Inside tmux or screen the terminal outside draws the cells: what the environment passed
  // on of it is all there is to go by. Outside them, the variables count only where TERM is
  // what those terminals set, so that one started from them with its own TERM does not pass.
  if (!multiplexed && !facts.term.starts_with("xterm")) return SymbolSet::Quadrants;
  const TerminalEnvironment& env = facts.environment;
  std::vector<TerminalClaim> claims;
  if (!env.vte_version.empty()) claims.push_back({"vte", env.vte_version});
  if (env.konsole_version.size() == 6) {  // 220401: 22.04.01
    const std::string& v = env.konsole_version;
    claims.push_back({"konsole", v.substr(0, 2) + "." + v.substr(2, 2) + "." + v.substr(4, 2)});
  }
  if (env.term_program == "WezTerm") claims.push_back({"wezterm", env.term_program_version});
  if (env.term_program == "iTerm.app") claims.push_back({"iterm2", env.term_program_version});
  for (const TerminalClaim& claim : claims) {
    if (DrawsSextants(claim)) return SymbolSet::Sextants;
  }
  return SymbolSet::Quadrants;
}

TerminalShows DecideTerminalGraphics(TerminalGraphics setting, const TerminalFacts& facts) {
  TerminalShows shows;
  if (setting == TerminalGraphics::None) return shows;

  std::optional<ImageProtocol> protocol = facts.database;
  if (!protocol && facts.answers_sixel) protocol = ImageProtocol::Sixel;
  const bool size_known = facts.cell_width_px > 0 && facts.cell_height_px > 0;
  if (setting == TerminalGraphics::Pixels || (setting == TerminalGraphics::Auto && protocol && size_known)) {
    shows.kind = GraphicsKind::Pixels;
    shows.protocol = protocol.value_or(ImageProtocol::Sixel);
    return shows;
  }

  shows.kind = GraphicsKind::Symbols;
  switch (setting) {
    case TerminalGraphics::Sextants: shows.symbols = SymbolSet::Sextants; break;
    case TerminalGraphics::Quadrants: shows.symbols = SymbolSet::Quadrants; break;
    case TerminalGraphics::Halves: shows.symbols = SymbolSet::Halves; break;
    case TerminalGraphics::Ascii: shows.symbols = SymbolSet::Ascii; break;
    default: shows.symbols = SymbolsTheTerminalDraws(facts); break;
  }
  // Without UTF-8 nothing but ASCII reaches the screen, whatever was asked for.
  if (!facts.utf8) shows.symbols = SymbolSet::Ascii;
  shows.colours = facts.colours >= 16 ? TerminalColours::Sixteen
                  : facts.colours >= 8 ? TerminalColours::Eight
                                       : TerminalColours::Two;
  return shows;
}

}  // namespace velmorance
