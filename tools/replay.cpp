// velmorance-replay: runs the program headless with a key script and captures its screens.
//
//   velmorance-replay [--dir DATADIR | --demo] [--keys SCRIPT | --keys-file FILE] [--out DIR]
//                     [--adapter ega|cga|mono]
//
// --dir makes DATADIR the current directory the program starts in; --demo instead starts the
// program's DataPath in the demo data set that comes with it (the current directory stays).
//
// Before key N of the script is taken, NNNN.txt and NNNN.png are written to DIR; when the
// program ends, or asks for a key after the script is used up, last.txt and last.png.
// The last line printed is "exit N" (the program's exit status) or "script ended".
// A usage or setup error (a bad option, an output folder that cannot be made) is one line on
// stderr and exit status 2; a failure during the run (a capture that cannot be written) exit 1.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "screen/headless.h"
#include "shell/demo_path.h"
#include "shell/shell.h"

namespace {

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: velmorance-replay [--dir DATADIR | --demo] [--keys SCRIPT | --keys-file FILE] [--out DIR]\n"
               "                         [--adapter ega|cga|mono]\n"
               "Key script: characters as themselves, names in braces: {F1} {F2} {F3} {Up} {Down}\n"
               "{Left} {Right} {PgUp} {PgDn} {Home} {End} {Enter} {Esc} {Bksp}; {{ for a brace.\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, script, out, adapter = "ega";
  bool demo = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "velmorance-replay: %s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--dir") dir = value();
    else if (arg == "--demo") demo = true;
    else if (arg == "--keys") script = value();
    else if (arg == "--keys-file") {
      const std::string path = value();
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "velmorance-replay: cannot read %s\n", path.c_str());
        return 2;
      }
      std::stringstream ss;
      ss << in.rdbuf();
      script = ss.str();
      while (!script.empty() && (script.back() == '\n' || script.back() == '\r')) script.pop_back();
    } else if (arg == "--out") out = value();
    else if (arg == "--adapter") adapter = value();
    else if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "velmorance-replay: unknown option %s\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
  }

  if (demo && !dir.empty()) {
    std::fprintf(stderr, "velmorance-replay: --dir and --demo name two places; give one\n");
    return 2;
  }

  std::set<int> modes;
  if (adapter == "ega") modes = {0, 2, 9};
  else if (adapter == "cga") modes = {0, 2};
  else if (adapter == "mono") modes = {0};
  else {
    std::fprintf(stderr, "velmorance-replay: --adapter takes ega, cga or mono\n");
    return 2;
  }

  std::vector<velmorance::KeyText> keys;
  try {
    keys = velmorance::ParseKeyScript(script);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "velmorance-replay: %s\n", e.what());
    return 2;
  }

  std::optional<std::string> out_dir;
  if (!out.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec || !std::filesystem::is_directory(out, ec)) {
      std::fprintf(stderr, "velmorance-replay: cannot make the output folder %s: %s\n", out.c_str(),
                   ec ? ec.message().c_str() : "not a folder");
      return 2;
    }
    out_dir = std::filesystem::absolute(out).string();
  }
  if (!dir.empty() && chdir(dir.c_str()) != 0) {
    std::fprintf(stderr, "velmorance-replay: cannot enter %s: %s\n", dir.c_str(), std::strerror(errno));
    return 2;
  }

  velmorance::ProgramOptions options;
  if (demo) {
    options.data_path = velmorance::DemoDataPath();
    if (!options.data_path) {
      std::fprintf(stderr, "velmorance-replay: the demo data set is not installed beside this program\n");
      return 2;
    }
  }

  velmorance::HeadlessBackend backend(std::move(keys), modes, out_dir);
  const velmorance::RunOutcome outcome = velmorance::RunProgram(backend, velmorance::ProcessEnvironment(), options);
  if (backend.capture_error()) {
    std::fprintf(stderr, "velmorance-replay: %s\n", backend.capture_error()->c_str());
    return 1;
  }
  using Why = velmorance::InputEnd::Why;
  if (outcome.input_end && outcome.input_end->why == Why::ScriptUsedUp) {
    std::printf("script ended\n");
  } else {
    std::printf("exit %d\n", outcome.status);
  }
  return 0;
}
