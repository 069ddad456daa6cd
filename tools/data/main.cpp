// velmorance-data: looks into year files, and turns them into CSV and back.
//
//   velmorance-data info [--json] DIR
//   velmorance-data export [--year YY[N]] [-o FILE] DIR
//   velmorance-data import [--force] CSV DIR
//
// Exit status 0; 1 for findings, or a failure during the run; 2 for a usage error.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/data/export.h"
#include "tools/data/import.h"
#include "tools/data/info.h"

namespace {

using namespace velmorance::datatool;

constexpr const char* kHelp =
    "usage: velmorance-data info [--json] DIR\n"
    "       velmorance-data export [--year YY[N]] [-o FILE] DIR\n"
    "       velmorance-data import [--force] CSV DIR\n"
    "       velmorance-data --help | --version\n"
    "\n"
    "info    lists the years the program finds in DIR, then checks the year files:\n"
    "        findings (exit status 1) and notes; --json writes one JSON document.\n"
    "export  writes every reading as CSV (date,time,djia,volume), to standard output or\n"
    "        FILE; --year picks one pair: 83, 85 (1985 before 30 September), 85N, 89, 00.\n"
    "import  writes the year files for the rows of a CSV in that form (CSV - reads standard\n"
    "        input); nothing is written when a row cannot be placed, and files that are\n"
    "        there are replaced only with --force.\n"
    "\n"
    "DIR is a directory, or a path with a drive letter (C:\\DATA) mapped by VELMORANCE_DRIVE_C.\n"
    "Exit status: 0 success, 1 findings or a failure, 2 a usage error. See velmorance-data(1).\n";

struct UsageError {
  std::string message;
};

// The arguments after the command: options (with their values) and the operands in order.
struct Arguments {
  std::vector<std::string> operands;
  bool json = false, force = false;
  std::optional<std::string> year, output;
};

Arguments Parse(const std::string& command, int argc, char** argv) {
  Arguments a;
  bool options_end = false;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
      a.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_end = true;
      continue;
    }
    std::optional<std::string> inline_value;
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      inline_value = arg.substr(eq + 1);
      arg.erase(eq);
    }
    auto value = [&]() -> std::string {
      if (inline_value) return *inline_value;
      if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
      return argv[++i];
    };
    auto flag = [&](bool allowed) {
      if (!allowed) throw UsageError{command + " takes no option " + arg};
      if (inline_value) throw UsageError{arg + " takes no value"};
      return true;
    };
    if (arg == "--json") a.json = flag(command == "info");
    else if (arg == "--force") a.force = flag(command == "import");
    else if (arg == "--year" && command == "export") a.year = value();
    else if ((arg == "-o" || arg == "--output") && command == "export") a.output = value();
    else throw UsageError{command + " takes no option " + arg};
  }
  return a;
}

void NeedOperands(const std::string& command, const Arguments& a, size_t count, const char* names) {
  if (a.operands.size() != count) {
    throw UsageError{command + " takes " + names + (a.operands.size() < count ? "" : ", no more")};
  }
  for (const std::string& operand : a.operands) {
    if (operand.empty()) throw UsageError{command + ": an empty name"};
  }
}

int Run(int argc, char** argv) {
  if (argc < 2) throw UsageError{"a command is needed: info, export or import"};
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kHelp;
    return 0;
  }
  if (command == "--version") {
    std::cout << "velmorance-data " VELMORANCE_VERSION "\n";
    return 0;
  }
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::cout << kHelp;
      return 0;
    }
  }
  const velmorance::HostPaths host(velmorance::ProcessEnvironment());
  if (command == "info") {
    const Arguments a = Parse(command, argc, argv);
    NeedOperands(command, a, 1, "one directory");
    return RunInfo({a.operands[0], a.json}, host, std::cout, std::cerr);
  }
  if (command == "export") {
    const Arguments a = Parse(command, argc, argv);
    NeedOperands(command, a, 1, "one directory");
    ExportRequest request{a.operands[0], std::nullopt, a.output};
    if (a.year) {
      std::string why;
      request.only = ParsePairChoice(*a.year, &why);
      if (!request.only) throw UsageError{why};
    }
    if (a.output && a.output->empty()) throw UsageError{"-o needs a file name"};
    return RunExport(request, host, std::cout, std::cerr);
  }
  if (command == "import") {
    const Arguments a = Parse(command, argc, argv);
    NeedOperands(command, a, 2, "a CSV file and a directory");
    return RunImport({a.operands[0], a.operands[1], a.force}, host, std::cin, std::cout, std::cerr);
  }
  throw UsageError{"no command " + command + " (info, export or import)"};
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  try {
    return Run(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << "velmorance-data: " << e.message << "\n"
              << "usage: velmorance-data info [--json] DIR | export [--year YY[N]] [-o FILE] DIR | import "
                 "[--force] CSV DIR\n";
    return 2;
  }
}
