// velmorance-replay: runs the program headless with a key script and captures its screens.
//
//   velmorance-replay [--dir DATADIR | --demo] [--keys SCRIPT | --keys-file FILE]
//                     [--out DIR] [--adapter ega|cga|mono]
//
// The key script is UTF-8 and reads as the page's key script links read (ReadUtf8KeyScript).
// --dir makes DATADIR the current directory the program starts in; --demo instead starts the
// program's DataPath in the demo data set that comes with it (the current directory stays).
//
// Before key N of the script is taken, NNNN.txt and NNNN.png are written to DIR; when the
// program ends, or asks for a key after the script is used up, last.txt and last.png.
// The last line printed is "exit N" (the program's exit status) or "script ended".
// A usage or setup error (a bad option, an output folder that cannot be made) is one line on
// stderr and exit status 2; a failure during the run (a capture that cannot be written, memory
// that runs out) exit 1.
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "screen/headless.h"
#include "screen/key_names.h"
#include "screen/settings.h"
#include "shell/demo_path.h"
#include "shell/main_guard.h"
#include "shell/option_fault.h"
#include "shell/shell.h"

namespace {

constexpr const char* kUsage =
    "usage: velmorance-replay [--dir DATADIR | --demo]\n"
    "                         [--keys SCRIPT | --keys-file FILE] [--out DIR]\n"
    "                         [--adapter ega|cga|mono]\n";

constexpr const char* kHelp =
    "       velmorance-replay --help | --version\n"
    "Runs velmorance headless with a key script. Before key N it writes NNNN.txt\n"
    "and NNNN.png into DIR, at the end last.txt and last.png; its last line is\n"
    "\"exit N\" (the program's exit status) or \"script ended\".\n"
    "\n"
    "  --dir DATADIR     start the program in DATADIR (as velmorance DATADIR)\n"
    "  --demo            start it in the demo data set that comes with it\n"
    "  --keys SCRIPT     the key script (without it, none)\n"
    "  --keys-file FILE  the key script from FILE (line ends at its end dropped)\n"
    "  --out DIR         write the captures into DIR, made when missing\n"
    "                    (without it nothing is captured)\n"
    "  --adapter NAME    graphics modes: ega (default) 640x350 and 640x200, cga\n"
    "                    640x200, mono none; in any case, as VELMORANCE_ADAPTER\n"
    "  -h, --help        print this text and exit\n"
    "  --version         print the version and exit\n"
    "\n";
constexpr const char* kHelpSetting = "Setting: VELMORANCE_DRIVE_X=DIR, the folder a path typed as X:\\... means.\n";

// The key script's lines of the help: every name the script knows, from the table of key names.
std::string KeyScriptHelp() {
  std::string text =
      "Key script, in UTF-8: characters as themselves (one that code page 437 lacks\n"
      "types nothing), names in braces:";
  size_t column = text.size() - text.rfind('\n') - 1;
  for (const velmorance::KeyName& k : velmorance::KeyNames()) {
    if (k.script.empty()) continue;
    const std::string name = "{" + std::string(k.script) + "}";
    if (column + 1 + name.size() > 78) {
      text += "\n";
      column = 0;
    } else {
      text += " ";
      ++column;
    }
    text += name;
    column += name.size();
  }
  return text + ";\n{{ for a brace.\n";
}

// A usage error: one line naming it, the usage, exit status 2.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "velmorance-replay: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// A setup error: one line, exit status 2.
int SetupError(const std::string& message) {
  std::fprintf(stderr, "velmorance-replay: %s\n", message.c_str());
  return 2;
}

struct CommandLine {
  std::string dir, script, out;
  std::optional<std::string> keys_file;
  velmorance::Adapter adapter = velmorance::Adapter::Ega;
  bool demo = false, help = false, version = false;
};

// The command line parsed, or the exit status of a usage error already reported.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int* status) {
  enum : int { kDir = 256, kDemo, kKeys, kKeysFile, kOut, kAdapter, kVersion };  // long options only
  static const option kLong[] = {{"dir", required_argument, nullptr, kDir},
                                 {"demo", no_argument, nullptr, kDemo},
                                 {"keys", required_argument, nullptr, kKeys},
                                 {"keys-file", required_argument, nullptr, kKeysFile},
                                 {"out", required_argument, nullptr, kOut},
                                 {"adapter", required_argument, nullptr, kAdapter},
                                 {"help", no_argument, nullptr, 'h'},
                                 {"version", no_argument, nullptr, kVersion},
                                 {nullptr, 0, nullptr, 0}};
  CommandLine line;
  opterr = 0;  // the messages below name the program as its user typed it
  for (int c; (c = getopt_long(argc, argv, ":h", kLong, nullptr)) != -1;) {
    switch (c) {
      case 'h': line.help = true; break;
      case kVersion: line.version = true; break;
      case kDir: line.dir = optarg; break;
      case kDemo: line.demo = true; break;
      case kKeys: line.script = optarg; line.keys_file.reset(); break;
      case kKeysFile: line.keys_file = optarg; break;
      case kOut: line.out = optarg; break;
      case kAdapter: {
        const auto adapter = velmorance::ParseAdapter(optarg);
        if (!adapter) {
          *status = UsageError("--adapter takes " + std::string(velmorance::kAdapterNames) + ", not " + optarg);
          return std::nullopt;
        }
        line.adapter = *adapter;
        break;
      }
      default:
        *status = UsageError(velmorance::OptionFault(c, argv));
        return std::nullopt;
    }
  }
  if (line.help || line.version) return line;
  if (optind < argc) {
    *status = UsageError(std::string("takes no arguments beside its options: ") + argv[optind]);
    return std::nullopt;
  }
  if (line.demo && !line.dir.empty()) {
    *status = SetupError("--dir and --demo name two places; give one");
    return std::nullopt;
  }
  return line;
}

int Main(int argc, char** argv) {
  int status = 0;
  std::optional<CommandLine> line = ParseCommandLine(argc, argv, &status);
  if (!line) return status;
  if (line->help) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    std::fputs(KeyScriptHelp().c_str(), stdout);
    std::fputs(kHelpSetting, stdout);
    return 0;
  }
  if (line->version) {
    std::puts("velmorance-replay " VELMORANCE_VERSION);
    return 0;
  }
  if (line->keys_file) {
    std::ifstream in(*line->keys_file, std::ios::binary);
    if (!in) return SetupError("cannot read " + *line->keys_file);
    std::stringstream ss;
    ss << in.rdbuf();
    line->script = ss.str();
    while (!line->script.empty() && (line->script.back() == '\n' || line->script.back() == '\r')) {
      line->script.pop_back();
    }
  }

  using velmorance::ScreenMode;
  std::set<ScreenMode> modes;
  for (ScreenMode mode : {ScreenMode::Text, ScreenMode::Graphics640x200, ScreenMode::Graphics640x350}) {
    if (velmorance::AdapterShowsMode(line->adapter, mode)) modes.insert(mode);
  }

  // The script is read as the page reads its address, in UTF-8, so that both type the same keys.
  velmorance::KeyScriptReading reading = velmorance::ReadUtf8KeyScript(line->script);
  if (!reading.fault.empty()) return SetupError(reading.fault);
  std::vector<velmorance::KeyText> keys = std::move(reading.keys);

  std::optional<std::string> out_dir;
  if (!line->out.empty()) {
    const std::string& out = line->out;
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec || !std::filesystem::is_directory(out, ec)) {
      return SetupError("cannot make the output folder " + out + ": " + (ec ? ec.message() : "not a folder"));
    }
    out_dir = std::filesystem::absolute(out).string();
  }
  if (!line->dir.empty() && chdir(line->dir.c_str()) != 0) {
    return SetupError("cannot enter " + line->dir + ": " + std::strerror(errno));
  }

  velmorance::ProgramOptions options;
  if (!line->dir.empty()) options.named_folder = line->dir;
  if (line->demo) {
    options.data_path = velmorance::DemoDataPath();
    if (!options.data_path) return SetupError("the demo data set is not installed beside this program");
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

}  // namespace

int main(int argc, char** argv) {
  return velmorance::RunGuarded("velmorance-replay", [&] { return Main(argc, argv); });
}
