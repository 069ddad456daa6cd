#include "keyscript.h"

#include <algorithm>
#include <vector>

#include "random.h"
#include "screen/key_names.h"

namespace velmorance::soak {

namespace {

// Every key the replay tool can name, from the one table of key names.
std::vector<std::string> NamedKeys() {
  std::vector<std::string> names;
  for (const KeyName& k : KeyNames()) {
    if (!k.script.empty()) names.push_back("{" + std::string(k.script) + "}");
  }
  return names;
}

const std::vector<std::string> kMoves = {"{Up}", "{Down}", "{Left}", "{Right}", "{PgUp}", "{PgDn}",
                                         "2",    "4",      "6",      "8",       "9",      "3"};

// A character typed as itself; "{" is written "{{" and X (which ends the run) is left out.
std::string AnyCharacter(std::mt19937_64& rng) {
  char c = static_cast<char>(Between(rng, 32, 126));
  if (c == 'x' || c == 'X') c = 'y';
  return c == '{' ? "{{" : std::string(1, c);
}

std::string AnyKey(std::mt19937_64& rng) {
  switch (Between(rng, 0, 3)) {
    case 0: {
      static const std::vector<std::string> named = NamedKeys();
      return Pick(rng, named);
    }
    case 1: return std::string(1, static_cast<char>('0' + Between(rng, 0, 9)));
    default: return AnyCharacter(rng);
  }
}

// An answer to ReadNumber or ReadLine: good, out of range or unreadable, edited on the way.
std::string NumberAnswer(std::mt19937_64& rng, int good) {
  static const std::vector<std::string> odd = {"0",     "-1",   "99999", "1e1", "&H2",   "&o7", "abc", "",
                                               "1,2",   " 3 ",  "2.5",   "1D2", "32768", "\"1\"", "+"};
  std::string a = Chance(rng, 0.6) ? std::to_string(good) : Pick(rng, odd);
  if (Chance(rng, 0.1)) a += "9{Bksp}";
  if (Chance(rng, 0.05)) a = "{Esc}" + a;
  return a + "{Enter}";
}

std::string Chooser(std::mt19937_64& rng) {
  std::string s;
  while (Chance(rng, 0.2)) s += AnyKey(rng);  // ignored until W, D or L
  return s + Pick(rng, std::vector<std::string>{"W", "D", "L", "w", "d", "l"});
}

std::string UserFileDialog(const DataSet& data, std::mt19937_64& rng) {
  std::string s = "{F2}";
  if (Chance(rng, 0.3)) s += Pick(rng, std::vector<std::string>{"C", "c", "R", "r", "q", "{Enter}"});
  const int year = data.years.empty() ? 89 : Pick(rng, data.years);
  s += NumberAnswer(rng, Chance(rng, 0.8) ? year : year + 1900);
  s += Pick(rng, std::vector<std::string>{"D", "W", "d", "w", "qW", "{F1}D"});
  std::string name = Pick(rng, data.user_files);
  if (Chance(rng, 0.05)) name = std::string(static_cast<size_t>(Between(rng, 70, 200)), 'A');
  for (char c : name) s += c == '{' ? std::string("{{") : std::string(1, c);
  s += "{Enter}";
  // A name that did not open asks to try again.
  if (Chance(rng, 0.5)) s += Pick(rng, std::vector<std::string>{"N", "n", "Y", "y", "qN"});
  return s;
}

}  // namespace

std::string MakeKeyScript(const DataSet& data, std::mt19937_64& rng) {
  std::string s;
  if (Chance(rng, 0.9)) {
    s += AnyKey(rng);  // the title screen
    if (data.years.empty() || !data.sub_dir.empty()) {
      // The no-data screen: maybe a folder without data first, then the one that holds
      // data, or X.
      if (Chance(rng, 0.3)) s += Pick(rng, std::vector<std::string>{"NOWHERE", "C:", "", "~/", "\\"}) + "{Enter}";
      s += (data.sub_dir.empty() ? Pick(rng, std::vector<std::string>{"x", "X", "NOWHERE"})
                                 : Pick(rng, std::vector<std::string>{data.sub_dir, "sub", data.sub_dir + "\\"})) +
           "{Enter}";
    }
    // The year list (asked when more than one entry was found): refused answers, then one
    // that is taken. Where no question comes, the answer's keys go to the help screen and
    // the chooser, which ignore them.
    const int entries = std::max<int>(1, static_cast<int>(data.years.size()));
    for (int bad = Between(rng, 0, 2); bad > 0; --bad) s += NumberAnswer(rng, entries + Between(rng, 1, 40));
    s += std::to_string(Between(rng, 1, entries)) + "{Enter}";
    s += AnyKey(rng);  // the help screen
    s += Chooser(rng);
  }
  const int length = Between(rng, 0, 70);
  for (int i = 0; i < length; ++i) {
    const int what = Between(rng, 0, 99);
    if (what < 45) s += Pick(rng, kMoves);
    else if (what < 60) s += AnyKey(rng);
    else if (what < 70) s += "{F1}" + Chooser(rng);
    else if (what < 85) s += UserFileDialog(data, rng);
    else if (what < 95) s += std::string(1, static_cast<char>('0' + Between(rng, 0, 9)));
    else s += AnyCharacter(rng);
  }
  if (Chance(rng, 0.5)) s += Pick(rng, std::vector<std::string>{"x", "X"});
  return s;
}

}  // namespace velmorance::soak
