// velmorance-data export: every reading of the catalogued pairs as CSV.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "store/hostpath.h"

namespace velmorance::datatool {

// One pair, as --year YY[N] names it.
struct PairChoice {
  int year = 0;       // year number, 82..149
  char layout = ' ';  // ' ' short, 'N' long
};
// "YY" or "YYN": the N picks the long layout, needed only for 1985 (85 is its short part,
// 85N its long part); other years have one layout. nullopt, with the reason, when the program
// never looks for that pair.
std::optional<PairChoice> ParsePairChoice(const std::string& text, std::string* why);

struct ExportRequest {
  std::string dir;
  std::optional<PairChoice> only;
  std::optional<std::string> output;  // standard output when not given
};

// Writes the CSV; warnings and errors go to err. Returns the exit status (0, or 1 on a failure).
int RunExport(const ExportRequest& request, const HostPaths& host, std::ostream& out, std::ostream& err);

}  // namespace velmorance::datatool
