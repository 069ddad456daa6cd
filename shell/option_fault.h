// The message for what getopt_long refused, shared by the programs' command lines (each
// parses with opterr = 0 and its long-only options outside the character range).
#pragma once

#include <getopt.h>

#include <string>

namespace velmorance {

// For getopt_long's ':' (an option without its value, named by `needs`: "a value", "a
// folder") or '?' (an option it does not know, or a value given to one that takes none),
// right after that return.
inline std::string OptionFault(int result, char* const* argv, const char* needs = "a value") {
  const std::string arg = argv[optind - 1];
  if (result == ':') return arg + " needs " + needs;
  // optopt names a known long option given a value (--demo=1), or an unknown short one;
  // it is 0 for an unknown (or ambiguous) long option.
  if (optopt != 0 && arg.rfind("--", 0) == 0) return arg + " takes no value";
  if (optopt != 0) return std::string("unknown option -") + static_cast<char>(optopt);
  return "unknown option " + arg;
}

}  // namespace velmorance
