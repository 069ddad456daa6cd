// velmorance: the program's entry. Without arguments it looks for the year files in the
// current directory; `velmorance DIR` (or --dir DIR) starts in DIR as if started there, and
// --demo starts in the demo data set. Screenshots still go where the user started it.
// The screen is a window when a real display is there, else the terminal;
// VELMORANCE_DISPLAY=window|terminal forces one, VELMORANCE_ADAPTER=ega|cga|mono says
// which graphics modes the screen offers.
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backends/terminal_backend.h"
#include "backends/window_backend.h"
#include "screen/settings.h"
#include "shell/demo_path.h"
#include "shell/main_guard.h"
#include "shell/option_fault.h"
#include "shell/shell.h"

namespace {

constexpr const char* kUsage = "usage: velmorance [--demo | DIR | --dir DIR]\n";

constexpr const char* kHelp =
    "usage: velmorance [--demo | DIR | --dir DIR]\n"
    "       velmorance --help | --version\n"
    "Browse hourly DJIA values and NYSE volumes (thousands of shares) from the year\n"
    "files DJyy.DJA, VOLyy.DJA, DJyyN.DJA and VOLyyN.DJA in the current folder.\n"
    "\n"
    "  DIR, --dir DIR  start in DIR, as if started there\n"
    "  --demo          start in the demo data set that comes with the program\n"
    "  -h, --help      print this text and exit\n"
    "  --version       print the version and exit\n"
    "\n"
    "Settings, from the environment (their values in any case):\n"
    "  VELMORANCE_DISPLAY=window|terminal\n"
    "      the screen to use (default: a window where a display is there)\n"
    "  VELMORANCE_ADAPTER=ega|cga|mono\n"
    "      graphics modes: ega (default) 640x350 and 640x200, cga 640x200, mono none\n"
    "  VELMORANCE_TERMINAL_GRAPHICS=auto|pixels|symbols|sextants|quadrants|\n"
    "                               halves|ascii|none\n"
    "      how a terminal shows the plots: auto (default) images where it shows\n"
    "      them, else symbols; pixels always images; symbols in the set the\n"
    "      terminal is found to draw; sextants, quadrants, halves (half blocks\n"
    "      and single lines: Liberation Mono, the Linux console) or ascii force\n"
    "      a set; none (no plots)\n"
    "  VELMORANCE_RENDERER=software|accelerated\n"
    "      how the window draws (default software)\n"
    "  VELMORANCE_DRIVE_X=DIR\n"
    "      the folder that a path typed as X:\\... means, for any drive letter X\n"
    "  VELMORANCE_SHOTS=DIR\n"
    "      where PrintScreen (window) saves (default: the folder started from)\n"
    "\n"
    "Keys: Left/Right, Up/Down, Page Up/Page Down (or 4 6 8 2 9 3) move, the\n"
    "mouse wheel too; Home/End the first/last week; G a week by its date; , .\n"
    "(or < >) the values of a slot on a plot; F1 the display, F2 your own\n"
    "numbers; X or Q ends from the listing or a plot; Ctrl+C ends at once.\n"
    "See man velmorance.\n";

// A usage error: one line naming it, the usage line, exit status 2.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "velmorance: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// What the command line asks for.
struct CommandLine {
  // When both --help and --version are given, the later one decides.
  enum class Action { Run, Help, Version } action = Action::Run;
  bool demo = false;
  // Empty when no folder was named, and Main then stays in the current directory.
  std::optional<std::string> dir;
};

// The command line parsed, or the exit status of a usage error already reported.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int* status) {
  enum : int { kDemo = 256, kDir, kVersion };  // long options only, outside any character
  static const option kLong[] = {{"demo", no_argument, nullptr, kDemo},
                                 {"dir", required_argument, nullptr, kDir},
                                 {"help", no_argument, nullptr, 'h'},
                                 {"version", no_argument, nullptr, kVersion},
                                 {nullptr, 0, nullptr, 0}};
  CommandLine line;
  opterr = 0;  // the messages below name the program as its user typed it
  // The leading colon in ":h" makes getopt_long return ':' for an option without its value instead
  // of '?', the distinction OptionFault relies on. GNU getopt_long also moves operands behind the
  // options by default, so `velmorance DIR --demo` still has its --demo read here and DIR left for
  // the loop below.
  for (int c; (c = getopt_long(argc, argv, ":h", kLong, nullptr)) != -1;) {
    switch (c) {
      case 'h': line.action = CommandLine::Action::Help; break;
      case kVersion: line.action = CommandLine::Action::Version; break;
      case kDemo: line.demo = true; break;
      case kDir:
        if (line.dir) {
          *status = UsageError("the data folder is named twice");
          return std::nullopt;
        }
        line.dir = optarg;
        break;
      default:
        *status = UsageError(velmorance::OptionFault(c, argv, "a folder"));
        return std::nullopt;
    }
  }
  // Help and version return before the operands are looked at: `--help A B` prints the help, while
  // `--help --bogus` has already ended above as a usage error.
  if (line.action != CommandLine::Action::Run) return line;
  for (int i = optind; i < argc; ++i) {
    // A folder from --dir counts as well, so both `A B` and `--dir A B` are refused with B named
    // in the message.
    if (line.dir) {
      *status = UsageError(std::string("takes one data folder, not also ") + argv[i]);
      return std::nullopt;
    }
    line.dir = argv[i];
  }
  // Checked last, because the folder may have come from --dir or from an operand.
  if (line.demo && line.dir) {
    *status = UsageError("--demo and " + *line.dir + " name two places; give one");
    return std::nullopt;
  }
  return line;
}

// Where PrintScreen saves: VELMORANCE_SHOTS, else the folder the program was started from;
// fixed before the program moves into its data folder, so a relative setting means the same.
std::string ShotsFolder() {
  const char* shots = std::getenv("VELMORANCE_SHOTS");
  std::error_code ec;
  // An unset and an empty setting both mean the current directory. Started in /home/u, "shots"
  // becomes /home/u/shots, which still holds after Main has changed directory.
  const std::filesystem::path where = std::filesystem::absolute(shots && *shots ? shots : ".", ec);
  // If no absolute path can be made, the setting is handed on as it was typed, or as an empty
  // string when unset.
  return ec ? std::string(shots ? shots : "") : where.lexically_normal().string();
}

// Whether the environment names a display a window could open on.
bool DisplayIsThere() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(name); value && *value) return true;
  }
  return false;
}

std::unique_ptr<velmorance::Backend> ChooseBackend(const std::string& shots_folder, std::string* why) {
  using namespace velmorance;
  enum class Display { Either, Window, Terminal };
  const char* display_text = std::getenv("VELMORANCE_DISPLAY");
  const std::optional<Display> forced =
      display_text == nullptr || *display_text == '\0'
          ? std::optional<Display>(Display::Either)
          : ParseSetting<Display>(display_text, {{"window", Display::Window}, {"terminal", Display::Terminal}});
  if (!forced) {
    *why = std::string("VELMORANCE_DISPLAY must be window or terminal, not ") + display_text;
    return nullptr;
  }
  const char* adapter_text = std::getenv("VELMORANCE_ADAPTER");
  const auto adapter = ParseAdapter(adapter_text ? adapter_text : "ega");
  if (!adapter) {
    *why = std::string("VELMORANCE_ADAPTER must be ") + std::string(kAdapterNames) + ", not " + adapter_text;
    return nullptr;
  }
  const char* renderer_text = std::getenv("VELMORANCE_RENDERER");
  WindowOptions window;
  const auto renderer = ParseRenderer(renderer_text ? renderer_text : "software");
  if (!renderer) {
    *why = std::string("VELMORANCE_RENDERER must be software or accelerated, not ") + renderer_text;
    return nullptr;
  }
  window.renderer = *renderer;
  window.shots_dir = shots_folder;
  std::string window_why;
  if (*forced != Display::Terminal) {
    if (auto b = OpenWindowBackend(*adapter, &window_why, window)) return b;
    if (*forced == Display::Window) {
      *why = "cannot open a window: " + window_why;
      return nullptr;
    }
  }
  const char* graphics_text = std::getenv("VELMORANCE_TERMINAL_GRAPHICS");
  const auto graphics = ParseTerminalGraphics(graphics_text ? graphics_text : "auto");
  if (!graphics) {
    *why = std::string("VELMORANCE_TERMINAL_GRAPHICS must be auto, pixels, symbols, sextants, quadrants, halves, ascii or none, not ") + graphics_text;
    return nullptr;
  }
  TerminalRefusal refusal;
  if (auto b = OpenTerminalBackend(TerminalOptions{*adapter, *graphics}, &refusal)) return b;
  const bool window_failed_on_a_display = *forced == Display::Either && !window_why.starts_with("no display");
  if (refusal.term_unusable) {
    // The one thing to change, in one line: the terminal, or the window where a display is there.
    *why = window_failed_on_a_display ? "no window (" + window_why + "); " + refusal.why : refusal.why;
    if (*forced == Display::Terminal && DisplayIsThere()) *why += ", or VELMORANCE_DISPLAY=window";
    return nullptr;
  }
  *why = *forced == Display::Terminal ? "cannot use the terminal: " + refusal.why
                              : "no window (" + window_why + ") and no terminal (" + refusal.why + ")";
  return nullptr;
}

int Main(int argc, char** argv) {
  int status = 0;
  const std::optional<CommandLine> line = ParseCommandLine(argc, argv, &status);
  if (!line) return status;
  if (line->action == CommandLine::Action::Help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (line->action == CommandLine::Action::Version) {
    std::puts("velmorance " VELMORANCE_VERSION);
    return 0;
  }
  velmorance::ProgramOptions options;
  if (line->demo) {
    options.data_path = velmorance::DemoDataPath();
    if (!options.data_path) {
      std::fprintf(stderr, "velmorance: the demo data set is not installed beside this program\n");
      return 1;
    }
  }
  options.named_folder = line->dir;
  const std::string shots_folder = ShotsFolder();
  if (line->dir && chdir(line->dir->c_str()) != 0) {
    std::fprintf(stderr, "velmorance: cannot enter %s: %s\n", line->dir->c_str(), std::strerror(errno));
    return 2;
  }
  std::string why;
  auto backend = ChooseBackend(shots_folder, &why);
  if (!backend) {
    std::fprintf(stderr, "velmorance: %s\n", why.c_str());
    return 1;
  }
  return velmorance::RunProgram(*backend, velmorance::ProcessEnvironment(), options).status;
}

}  // namespace

// Expected failures come back as Main's own status and pass through unchanged; only an escaping
// exception gets its status from RunGuarded.
int main(int argc, char** argv) {
  return velmorance::RunGuarded("velmorance", [&] { return Main(argc, argv); });
}
