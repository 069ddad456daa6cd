// The prose outside the program's screens, held to the program: every key the key table binds
// is named in the README's key table, the manual page's KEYS, --help, the page's help line and
// its help page's key table, and every command has an on-screen key on the page; every setting
// and value --help names is in the manual page's ENVIRONMENT and the README's settings table,
// every option in its OPTIONS; every key-script name in the replay tool's manual page. A new
// key or setting that leaves one of them stale fails here.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "screen/key_names.h"
#include "shell/key_table.h"
#include "support/run_command.h"
#include "support/slurp.h"

namespace velmorance {
namespace {

using testing::Bin;
using testing::Lines;
using testing::Sh;

const std::string kSource = VELMORANCE_SOURCE_DIR;

// The text from the first line that starts with `from` up to the next that starts with `to`.
std::string Section(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  bool in = false;
  for (const std::string& line : Lines(text)) {
    if (in && line.starts_with(to)) break;
    if (!in && line.starts_with(from)) in = true;
    if (in) out += line + "\n";
  }
  return out;
}

// The text from `from` up to `to`, both found inside lines.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t start = text.find(from);
  if (start == std::string::npos) return "";
  return text.substr(start, text.find(to, start) - start);
}

// A manual page's text without its markup: the macros' names, quotes and font changes.
std::string Unmarked(const std::string& troff) {
  std::string out;
  for (std::string line : Lines(troff)) {
    if (line.starts_with(".")) {
      const size_t space = line.find(' ');
      line = space == std::string::npos ? "" : line.substr(space + 1);
    }
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\\-", "-"}, {"\\e", "\\"}, {"\\fP", ""}, {"\\fI", ""}, {"\\fB", ""}, {"\"", ""}}) {
      for (size_t at; (at = line.find(from)) != std::string::npos;) line.replace(at, from.size(), to);
    }
    out += line + "\n";
  }
  return out;
}

std::string Unescaped(std::string html) {
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (size_t at; (at = html.find(from)) != std::string::npos;) html.replace(at, from.size(), to);
  }
  return html;
}

// Whether `text` names `name` as a word of its own: what stands before and after it is a
// blank, a bracket, a quote, a slash or the end (after it also a mark of punctuation).
bool Names(const std::string& text, const std::string& name) {
  const std::string before = " \t\n/(`\">", after = " \t\n/)`\",;:.<";
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    const size_t end = at + name.size();
    const bool open = at == 0 || before.find(text[at - 1]) != std::string::npos;
    const bool close = end == text.size() || (after.find(text[end]) != std::string::npos && text.substr(end, 1) != name);
    if (open && close) return true;
  }
  return false;
}

// The names a document may give a binding's keys: each plain key (a letter in capitals, as
// the prose writes it) and the named key by its prose or its key-script name.
std::vector<std::vector<std::string>> NamesOf(const KeyBinding& b) {
  std::vector<std::vector<std::string>> each;
  std::set<char> seen;
  for (char c : b.chars) {
    const char shown = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (seen.insert(shown).second) each.push_back({std::string(1, shown)});
  }
  if (const KeyName* k = FindKeyName(b.key)) each.push_back({std::string(k->prose), std::string(k->script)});
  return each;
}

TEST(Prose, EveryBoundKeyIsNamedWhereTheDocumentsNameTheKeys) {
  const std::string readme = Slurp(kSource + "/README.md");
  const std::string html = Unescaped(Slurp(kSource + "/web/index.html"));
  std::string readme_keys;  // the first column of the key table
  for (const std::string& line : Lines(Section(readme, "| key | does |", "\n"))) {
    if (line.starts_with("| ")) readme_keys += line.substr(2, line.find(" | ", 2) - 2) + "\n";
  }
  const std::map<std::string, std::string> documents = {
      {"README key table", readme_keys},
      {"manual page KEYS", Unmarked(Section(Slurp(kSource + "/docs/man/velmorance.1"), ".SH KEYS", ".SH "))},
      {"--help", Section(Sh(Bin("velmorance") + " --help"), "Keys:", "See man")},
      {"page help line", Between(html, "<p id=\"help\">", "</p>")},
      {"page help page", Between(Unescaped(Slurp(kSource + "/web/help.html")), "<table id=\"keys\">", "</table>")},
  };
  for (const auto& [document, text] : documents) {
    ASSERT_FALSE(text.empty()) << document;
    for (const KeyBinding& b : KeyBindings()) {
      for (const std::vector<std::string>& names : NamesOf(b)) {
        bool named = false;
        for (const std::string& n : names) named = named || Names(text, n);
        EXPECT_TRUE(named) << document << " does not name " << names.front() << ":\n" << text;
      }
    }
  }
  // The on-screen keys: each command has one.
  std::set<std::string> buttons;
  for (size_t at = html.find("data-key=\""); at != std::string::npos; at = html.find("data-key=\"", at + 1)) {
    const size_t from = at + 10;
    buttons.insert(html.substr(from, html.find('"', from) - from));
  }
  for (const KeyBinding& b : KeyBindings()) {
    bool has = false;
    for (char c : b.chars) has = has || buttons.count(std::string(1, c)) != 0;
    if (const KeyName* k = FindKeyName(b.key)) has = has || buttons.count(std::string(k->page)) != 0;
    EXPECT_TRUE(has) << "no on-screen key for the binding of " << NamesOf(b).front().front();
  }
}

// The settings --help names, each with its values (placeholders such as DIR left out).
std::map<std::string, std::vector<std::string>> HelpSettings(const std::string& help) {
  std::map<std::string, std::vector<std::string>> settings;
  std::string current, values;
  auto keep = [&] {
    if (current.empty()) return;
    std::vector<std::string>& list = settings[current];
    for (size_t at = 0; at <= values.size();) {
      const size_t bar = std::min(values.find('|', at), values.size());
      const std::string v = values.substr(at, bar - at);
      if (!v.empty() && v.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) list.push_back(v);
      at = bar + 1;
    }
    current.clear();
  };
  for (const std::string& line : Lines(help)) {
    if (line.starts_with("  VELMORANCE_")) {
      keep();
      const size_t eq = line.find('=');
      current = line.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      values = eq == std::string::npos ? "" : line.substr(eq + 1);
    } else if (!current.empty() && !values.empty() && values.back() == '|') {
      values += line.substr(line.find_first_not_of(' '));  // the values go on on the next line
    } else {
      keep();
    }
  }
  keep();
  return settings;
}

TEST(Prose, EverySettingValueAndOptionOfTheHelpIsInTheManualPageAndTheReadme) {
  const std::string help = Sh(Bin("velmorance") + " --help");
  const std::string man = Slurp(kSource + "/docs/man/velmorance.1");
  const std::string readme = Slurp(kSource + "/README.md");
  const std::map<std::string, std::vector<std::string>> settings = HelpSettings(help);
  ASSERT_GE(settings.size(), 6u) << help;
  EXPECT_EQ(settings.at("VELMORANCE_TERMINAL_GRAPHICS").size(), 8u);

  const std::string environment = Section(man, ".SH ENVIRONMENT", ".SH ");
  std::set<std::string> in_man, in_readme;
  for (const std::string& line : Lines(environment)) {
    if (line.starts_with(".B VELMORANCE_")) in_man.insert(line.substr(3));
  }
  const std::string table = Section(readme, "| variable | meaning |", "\n");
  for (const std::string& line : Lines(table)) {
    if (line.starts_with("| `VELMORANCE_")) in_readme.insert(line.substr(3, line.find('`', 3) - 3));
  }
  std::set<std::string> in_help;
  for (const auto& [name, values] : settings) in_help.insert(name);
  EXPECT_EQ(in_man, in_help);
  EXPECT_EQ(in_readme, in_help);

  for (const auto& [name, values] : settings) {
    const std::string paragraph = Section(environment, ".B " + name, ".TP");
    std::string row;
    for (const std::string& line : Lines(table)) {
      if (line.starts_with("| `" + name + "`")) row = line;
    }
    for (const std::string& v : values) {
      EXPECT_TRUE(paragraph.find("\n.B " + v + "\n") != std::string::npos ||
                  paragraph.find("\n.BR " + v + " ") != std::string::npos)
          << "the manual page's " << name << " does not name " << v << ":\n" << paragraph;
      EXPECT_NE(row.find("`" + v + "`"), std::string::npos) << "the README's " << name << " does not name " << v;
    }
  }

  const std::string options = Unmarked(Section(man, ".SH OPTIONS", ".SH "));
  for (const std::string& line : Lines(Section(help, "  ", "Settings"))) {
    for (size_t at = line.find("--"); at != std::string::npos; at = line.find("--", at + 2)) {
      const std::string option = line.substr(at, line.find_first_of(" ,", at) - at);
      EXPECT_TRUE(Names(options, option)) << "the manual page's OPTIONS do not name " << option;
    }
  }
}

TEST(Prose, TheReplaysManualPageNamesEveryKeyScriptName) {
  const std::string man = Unmarked(Slurp(kSource + "/docs/man/velmorance-replay.1"));
  const std::string help = Sh(Bin("velmorance-replay") + " --help");
  for (const KeyName& k : KeyNames()) {
    if (k.script.empty()) continue;
    const std::string name = "{" + std::string(k.script) + "}";
    EXPECT_TRUE(Names(man, name)) << name;
    EXPECT_TRUE(Names(help, name)) << name;
  }
}

}  // namespace
}  // namespace velmorance
