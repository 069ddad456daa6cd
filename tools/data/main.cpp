// velmorance-data: looks into year files, and turns them into CSV and back.
//
//   velmorance-data info [--json] DIR
//   velmorance-data export [--year YY[N]] [-o FILE] DIR
//   velmorance-data import [--merge | --force] [--keep-findings] CSV DIR
//   velmorance-data import --bars [--tz ZONE] [--bar-end] [--as-stamped] [--early-close DATES]
//                             [--no-early-close DATES] [--merge | --force] CSV DIR
//   velmorance-data import --daily [--early-close DATES] [--no-early-close DATES] [--merge | --force] CSV DIR
//
// Exit status 0; 1 for findings, or a failure during the run; 2 for a usage error.
#include <getopt.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/data/early_closes.h"
#include "tools/data/export.h"
#include "tools/data/import.h"
#include "tools/data/info.h"

namespace {

using namespace velmorance::datatool;

// Reads the command line, checks it and hands one filled request to the info, export or import
// code. Run picks the command, Parse turns the options into Arguments, and the rules on operands
// and on options that exclude each other are applied before the work starts. Wrong usage and a
// call for help leave from wherever they are noticed as exceptions, which main turns into output
// and an exit status. An option's name has to agree in three places: these texts, OptionsOf and
// the switch in Parse.
constexpr const char* kUsage =
    "usage: velmorance-data info [--json] DIR\n"
    "       velmorance-data export [--year YY[N]] [-o FILE] DIR\n"
    "       velmorance-data import [--merge | --force] [--keep-findings] [--dry-run] CSV DIR\n"
    "       velmorance-data import --bars [--tz ZONE] [--bar-end] [--as-stamped]\n"
    "                              [--early-close DATES] [--no-early-close DATES]\n"
    "                              [--merge | --force] CSV DIR\n"
    "       velmorance-data import --daily [--early-close DATES] [--no-early-close DATES]\n"
    "                              [--merge | --force] CSV DIR\n"
    "       velmorance-data --help | --version\n";

// Printed right after kUsage, hence the empty line at its start. A usage error shows kUsage alone.
constexpr const char* kHelp =
    "\n"
    "info    lists the years the program finds in DIR, then checks the year files:\n"
    "        findings (exit status 1) and notes; --json writes one JSON document.\n"
    "export  writes every reading as CSV, to standard output or FILE; --year picks one\n"
    "        pair: 83, 85 (1985 before 30 September), 85N, 89, 00, 24 (2024).\n"
    "import  writes the year files for the rows of a CSV in that form (CSV - reads standard\n"
    "        input). Nothing is written when a row cannot be placed or holds a value that\n"
    "        info reports as a finding (not finite, negative; --keep-findings imports\n"
    "        those). Year files that are there are left alone unless --merge (only what\n"
    "        the CSV holds is replaced, all else stays) or --force (the new files hold\n"
    "        only the CSV's weeks) is given.\n"
    "\n"
    "The CSV: a header date,time,djia,volume (in any case, blanks allowed), then one row\n"
    "for each reading: the date (YYYY-MM-DD), the time (HH:MM: 10:00 to 16:00 before the\n"
    "week of 30 September 1985, 9:30 and 10:00 to 16:00 from it), the DJIA value, and the\n"
    "NYSE volume of the hour that ends then, in thousands of shares (none at the opening).\n"
    "Fields are separated by commas and use a decimal point; an empty field is 0, but\n"
    "with --merge a row replaces only that reading and that volume: an empty field keeps\n"
    "the stored value, 0 writes a closed hour.\n"
    "Years 1982 to 2049 (a week belongs to the year of its Thursday).\n"
    "\n"
    "import --bars reads intraday bars instead: a header naming timestamp (or datetime, or\n"
    "date and time), open, close and volume (o, c, vol, v; high, low and other columns\n"
    "are passed over), one bar a row. A timestamp with a UTC offset or Z\n"
    "(2024-03-04T09:30:00-05:00, 2024-03-04 14:30:00Z) is exact, as are Unix seconds or\n"
    "milliseconds; a date and time without one are local to --tz ZONE (default\n"
    "America/New_York). Each bar is stamped with the start of its interval (--bar-end:\n"
    "with its end); stamps that look wrongly so, or off by whole hours, are refused unless\n"
    "--as-stamped is given. A day's bars are of its most common spacing: 1, 2, 3, 5, 6, 10,\n"
    "15 or 30 minutes, or 60 on the clock hour (without the opening and 10:00 reading).\n"
    "The opening is the open of the bar from 9:30; each hourly reading the close of the\n"
    "last bar of the period before it, its volume the period's sum in thousands of\n"
    "shares; a period without bars is closed. On the exchange's early closes (13:00; its\n"
    "rules from 2013 to 2049) bars from 13:00 are passed over: --early-close DATES adds\n"
    "days (YYYY-MM-DD,...), --no-early-close DATES reads days whole. With --merge each day\n"
    "with bars inside the trading hours replaces that day whole; other days stay.\n"
    "\n"
    "import --daily reads one row a day: a header naming date, open, close and volume\n"
    "(high, low, Adj Close and other columns are passed over). The open is the day's\n"
    "opening, the close its 16:00 reading (13:00 on an early close, as for --bars), the\n"
    "day's volume on that row; the other hours are closed. With --merge it fills only\n"
    "the days that hold no readings yet.\n"
    "\n"
    "import --dry-run (any form) reads and checks the CSV against DIR as import does,\n"
    "prints the notes and refusals and what it would write, and writes nothing.\n"
    "\n"
    "DIR is a directory, or a path with a drive letter (C:\\DATA) mapped by VELMORANCE_DRIVE_C.\n"
    "Exit status: 0 success, 1 findings or a failure, 2 a usage error. See velmorance-data(1).\n";

// Thrown for wrong usage and caught in main, which adds the program's name and the usage text and
// returns 2. It does not derive from std::exception, so it needs a handler of its own.
struct UsageError {
  std::string message;
};

struct Help {};  // --help or -h was given

// The arguments after the command: options (with their values) and the operands in order.
struct Arguments {
  std::vector<std::string> operands;
  bool json = false, force = false, merge = false, keep_findings = false, bars = false, bar_end = false;
  bool as_stamped = false, daily = false, dry_run = false;
  // Optional, so that an option not given differs from one given an empty value: Run can refuse -o
  // "" and still write to standard output without -o.
  std::optional<std::string> year, output, zone;
  std::vector<std::string> early_close, no_early_close;  // each as given, a list of days
};

// Numbered from 256, above the range of a character, so that no long option collides with 'h', 'o'
// or the ':' and '?' that getopt_long returns. OptionText relies on the same limit.
enum OptionCode : int {
  kJson = 256, kYear, kForce, kMerge, kKeepFindings, kBars, kZone, kBarEnd, kAsStamped, kDaily, kEarlyClose,
  kNoEarlyClose, kDryRun
};

// Only the options of the given command are in the table, so getopt_long itself turns down --json
// for import. The null flag in each entry makes it return the entry's code.
std::vector<option> OptionsOf(const std::string& command) {
  std::vector<option> options = {{"help", no_argument, nullptr, 'h'}};
  if (command == "info") options.push_back({"json", no_argument, nullptr, kJson});
  if (command == "export") {
    options.push_back({"year", required_argument, nullptr, kYear});
    // Shares its code with the short -o, so one case in Parse serves both.
    options.push_back({"output", required_argument, nullptr, 'o'});
  }
  if (command == "import") {
    options.push_back({"force", no_argument, nullptr, kForce});
    options.push_back({"merge", no_argument, nullptr, kMerge});
    options.push_back({"keep-findings", no_argument, nullptr, kKeepFindings});
    options.push_back({"bars", no_argument, nullptr, kBars});
    options.push_back({"tz", required_argument, nullptr, kZone});
    options.push_back({"bar-end", no_argument, nullptr, kBarEnd});
    options.push_back({"as-stamped", no_argument, nullptr, kAsStamped});
    options.push_back({"daily", no_argument, nullptr, kDaily});
    options.push_back({"early-close", required_argument, nullptr, kEarlyClose});
    options.push_back({"no-early-close", required_argument, nullptr, kNoEarlyClose});
    options.push_back({"dry-run", no_argument, nullptr, kDryRun});
  }
  // getopt_long finds the end of the table by this entry of zeros. Its name is null, which is why
  // the loops over the table test for that.
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
}

// The option getopt_long stopped at, as typed ("--year", "-o"), without any "=VALUE".
std::string OptionText(char* const* args) {
  const char* typed = args[optind - 1];
  // For an unknown "-x" optopt is the character, and "-x" is built from it. For "--output" without
  // its value optopt is 'o', also below 256, but the typed text starts with "--" and is kept.
  if (optopt != 0 && optopt < 256 && std::strncmp(typed, "--", 2) != 0) {
    return std::string("-") + static_cast<char>(optopt);
  }
  const std::string text = typed;
  // Cuts "--json=1" to "--json"; without a "=" find gives npos and the whole text stays.
  return text.substr(0, text.find('='));
}

// The long options that a shortened one typed ("--bar") could be, when more than one.
std::vector<std::string> Candidates(const std::vector<option>& options, const std::string& typed) {
  std::vector<std::string> names;
  if (!typed.starts_with("--")) return names;
  for (const option& o : options) {
    if (o.name != nullptr && std::string_view(o.name).starts_with(std::string_view(typed).substr(2))) {
      names.push_back(std::string("--") + o.name);
    }
  }
  // One match is no ambiguity and none is an unknown option; both come back as an empty list. In
  // import "--bar" fits --bars and --bar-end, so both are named.
  if (names.size() < 2) names.clear();
  return names;
}

// "--bars or --bar-end", "--a, --b or --c".
std::string OneOf(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // Looks at the place of each name: nothing before the first, " or " before the last, a comma
    // before those between. A single name comes out as it is.
    text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  }
  return text;
}

// Options may stand before or after the operands; "--" ends them.
Arguments Parse(const std::string& command, int argc, char** argv) {
  const std::vector<option> options = OptionsOf(command);
  // The leading ':' makes getopt_long report a missing value as ':' instead of '?', which gives it
  // a message of its own. "o:" says that -o takes a value.
  const std::string short_options = command == "export" ? ":ho:" : ":h";
  // getopt_long reads its arguments from the one after the first: here the command's.
  char** args = argv + 1;
  // One less than argc, in step with args: the command now stands where getopt_long expects the
  // program's name and is skipped.
  const int count = argc - 1;
  Arguments a;
  // Keeps getopt_long from printing its own messages; the wording comes from the UsageErrors
  // below.
  opterr = 0;
  optind = 1;
  for (;;) {
    // Cleared before each call, as OptionText reads it to tell short options from long ones and a
    // value left from an earlier call would mislead it.
    optopt = 0;
    const int c = getopt_long(count, args, short_options.c_str(), options.data(), nullptr);
    if (c == -1) break;
    switch (c) {
      // Help wins at once: options after it are not looked at, and operands are not required.
      case 'h': throw Help{};
      case kJson: a.json = true; break;
      case kForce: a.force = true; break;
      case kMerge: a.merge = true; break;
      case kKeepFindings: a.keep_findings = true; break;
      case kBars: a.bars = true; break;
      // A repeated --tz replaces the one before, as do --year and -o, whereas the lists of early
      // closes add up.
      case kZone: a.zone = optarg; break;
      case kBarEnd: a.bar_end = true; break;
      case kAsStamped: a.as_stamped = true; break;
      case kDaily: a.daily = true; break;
      case kEarlyClose: a.early_close.emplace_back(optarg); break;
      case kNoEarlyClose: a.no_early_close.emplace_back(optarg); break;
      case kDryRun: a.dry_run = true; break;
      case kYear: a.year = optarg; break;
      case 'o': a.output = optarg; break;
      case ':': throw UsageError{OptionText(args) + " needs a value"};
      default: {  // '?': no option of this command, or a value given to an option that takes none
        const std::string text = OptionText(args);
        // Tried first, because a shortened name that fits several options would otherwise be
        // reported as unknown.
        if (const std::vector<std::string> names = Candidates(options, text); !names.empty()) {
          throw UsageError{text + " is short for more than one option: " + OneOf(names)};
        }
        // Only a typed "=" can be a value where none is taken. "--js=1" has the text "--js", which
        // begins "--json", so the message gives the full name. An unknown "--foo=1" matches
        // nothing and falls through to the last error.
        if (std::string(args[optind - 1]).find('=') != std::string::npos) {
          for (const option& o : options) {  // as typed, or shortened
            const std::string name = std::string("--") + (o.name != nullptr ? o.name : "");
            if (o.name != nullptr && name.starts_with(text)) throw UsageError{name + " takes no value"};
          }
        }
        throw UsageError{command + " takes no option " + text};
      }
    }
  }
  // By the end getopt_long has moved the operands behind the options, in their order, so they run
  // from optind to the end. After "--" even words that start with a dash land here.
  for (int i = optind; i < count; ++i) a.operands.emplace_back(args[i]);
  return a;
}

void NeedOperands(const std::string& command, const Arguments& a, size_t count, const char* names) {
  if (a.operands.size() != count) {
    // With too few operands the message says what the command takes; with too many it adds ", no
    // more".
    throw UsageError{command + " takes " + names + (a.operands.size() < count ? "" : ", no more")};
  }
  for (const std::string& operand : a.operands) {
    // An empty word, as from a shell variable without a value in quotes, would otherwise go on as
    // a path.
    if (operand.empty()) throw UsageError{command + ": an empty name"};
  }
}

// The days of each list given to an option, handed to take; a day that is none is a usage error.
template <class Take>
void EarlyCloseDays(const std::vector<std::string>& lists, const char* option, Take take) {
  for (const std::string& list : lists) {
    std::string why;
    const std::optional<std::vector<velmorance::Date>> days = ParseDayList(list, &why);
    if (!days) throw UsageError{std::string(option) + ": " + why};
    for (velmorance::Date day : *days) take(day);
  }
}

int Run(int argc, char** argv) {
  if (argc < 2) throw UsageError{"a command is needed: info, export or import"};
  const std::string command = argv[1];
  // Looked at before Parse, because here the word stands in the place of the command. After a
  // command, -h and --help come through getopt_long instead.
  if (command == "--help" || command == "-h" || command == "help") throw Help{};
  if (command == "--version") {
    // The macro has to be a string literal, as it is joined with its neighbours when compiled.
    std::cout << "velmorance-data " VELMORANCE_VERSION "\n";
    return 0;
  }
  // Has to come before Parse: for an unknown command OptionsOf would offer --help alone, and the
  // error would blame an option instead of the command.
  if (command != "info" && command != "export" && command != "import") {
    throw UsageError{"no command " + command + " (info, export or import)"};
  }
  const Arguments a = Parse(command, argc, argv);
  const velmorance::HostPaths host(velmorance::ProcessEnvironment());
  if (command == "info") {
    NeedOperands(command, a, 1, "one directory");
    // The braces fill InfoRequest in the order of its members, directory first, then json.
    return RunInfo({a.operands[0], a.json}, host, std::cout, std::cerr);
  }
  if (command == "export") {
    NeedOperands(command, a, 1, "one directory");
    ExportRequest request{a.operands[0], std::nullopt, a.output};
    if (a.year) {
      std::string why;
      // Stays empty without --year, and the export then covers every pair. With it, a choice that
      // cannot be read is a usage error and not an export of everything.
      request.only = ParsePairChoice(*a.year, &why);
      if (!request.only) throw UsageError{why};
    }
    if (a.output && a.output->empty()) throw UsageError{"-o needs a file name"};
    return RunExport(request, host, std::cout, std::cerr);
  }
  NeedOperands(command, a, 2, "a CSV file and a directory");
  if (a.merge && a.force) {
    throw UsageError{"--merge and --force do not go together (--merge keeps what the CSV does not hold, "
                     "--force drops it)"};
  }
  if (a.bars && a.daily) throw UsageError{"--bars and --daily do not go together (intraday bars, or one row a day)"};
  if (!a.bars) {
    // Names the first of the options that belong to --bars, in this fixed order and not as typed.
    // It also catches them beside --daily, since a.bars is false then.
    const char* bars_only = a.zone ? "--tz" : a.bar_end ? "--bar-end" : a.as_stamped ? "--as-stamped" : nullptr;
    if (bars_only) throw UsageError{std::string(bars_only) + " goes with --bars"};
  }
  if (!a.bars && !a.daily && (!a.early_close.empty() || !a.no_early_close.empty())) {
    // At least one of the two lists has entries here, so when --early-close has none the other is
    // the one to name.
    throw UsageError{std::string(a.early_close.empty() ? "--no-early-close" : "--early-close") +
                     " goes with --bars or --daily"};
  }
  EarlyCloses early_closes;
  // Additions are handed over before removals whatever their order on the command line, as Parse
  // keeps them in separate lists.
  EarlyCloseDays(a.early_close, "--early-close", [&](velmorance::Date day) { early_closes.Add(day); });
  EarlyCloseDays(a.no_early_close, "--no-early-close", [&](velmorance::Date day) { early_closes.Remove(day); });
  // Filled by position: force, merge and keep_findings are neighbours of one type, so swapping two
  // of them would still compile. The two empty optionals at the end are the bars and daily forms;
  // left empty, they mean the plain form of the CSV.
  ImportRequest request{a.operands[0], a.operands[1], a.force, a.merge, a.keep_findings, std::nullopt, std::nullopt};
  if (a.bars) {
    // The presence of bars is what selects that form, so it is created even when none of its
    // options was given. The zone is written only when --tz was, which leaves the default in place
    // otherwise.
    request.bars.emplace();
    if (a.zone) request.bars->zone = *a.zone;
    request.bars->bar_end = a.bar_end;
    request.bars->as_stamped = a.as_stamped;
    request.bars->early_closes = std::move(early_closes);
  } else if (a.daily) {
    // early_closes is moved from in one branch or the other, and it is not used again after them.
    request.daily = DailyOptions{std::move(early_closes)};
  }
  request.dry_run = a.dry_run;
  return RunImport(request, host, std::cin, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Stands before the first output, because the effect of this call after input or output is
    // left to the implementation, and inside the try, so that a failed allocation is reported too.
    // From here on the C++ streams are no longer in step with the C ones.
    std::ios::sync_with_stdio(false);  // allocates the streams' buffers
    return Run(argc, argv);
  } catch (const Help&) {
    std::cout << kUsage << kHelp;
    // Flushed before the test below, so that help which could not be written gives status 1.
    std::cout.flush();
    return std::cout ? 0 : 1;
  } catch (const UsageError& e) {
    std::cerr << "velmorance-data: " << e.message << "\n" << kUsage;
    return 2;
  } catch (const std::bad_alloc&) {
    // Written without allocating.
    std::cerr << "velmorance-data: out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    // std::bad_alloc is a std::exception as well, so its handler has to stand above this one or it
    // would not be reached.
    std::cerr << "velmorance-data: " << e.what() << "\n";
    return 1;
  }
}
