// velmorance: the program's entry. Without arguments it behaves as the program always has
// (year files looked for in the current directory); --demo starts in the demo data set, and
// --help and --version print the usual.
// The screen is a window when a real display is there, else the terminal;
// VELMORANCE_DISPLAY=window|terminal forces one, VELMORANCE_ADAPTER=ega|cga|mono says
// which graphics modes the window offers.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "screen/settings.h"
#include "screen/terminal_backend.h"
#include "shell/demo_path.h"
#include "screen/window_backend.h"
#include "shell/shell.h"

namespace {

constexpr const char* kHelp =
    "usage: velmorance [--demo]\n"
    "Browse hourly DJIA values and NYSE volumes from the year files (DJyy.DJA, VOLyy.DJA,\n"
    "DJyyN.DJA, VOLyyN.DJA) in the current directory, or with --demo in the demo data set\n"
    "that comes with the program.\n"
    "Environment: VELMORANCE_DISPLAY=window|terminal, VELMORANCE_ADAPTER=ega|cga|mono,\n"
    "VELMORANCE_TERMINAL_GRAPHICS=auto|pixels|symbols|none,\n"
    "VELMORANCE_DRIVE_X=DIR (where drive X: lies), VELMORANCE_SHOTS=DIR (screenshots).\n";

std::unique_ptr<velmorance::Backend> ChooseBackend(std::string* why) {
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
    *why = std::string("VELMORANCE_ADAPTER must be ega, cga or mono, not ") + adapter_text;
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
  std::string window_why, terminal_why;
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
    *why = std::string("VELMORANCE_TERMINAL_GRAPHICS must be auto, pixels, symbols or none, not ") + graphics_text;
    return nullptr;
  }
  if (auto b = OpenTerminalBackend(TerminalOptions{*adapter, *graphics}, &terminal_why)) return b;
  *why = *forced == Display::Terminal ? "cannot use the terminal: " + terminal_why
                              : "no window (" + window_why + ") and no terminal (" + terminal_why + ")";
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  velmorance::ProgramOptions options;
  if (argc > 2) {
    std::fprintf(stderr, "velmorance takes one option at most (try --help)\n");
    return 2;
  }
  if (argc > 1) {
    const std::string arg = argv[1];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::puts("velmorance " VELMORANCE_VERSION);
      return 0;
    }
    if (arg != "--demo") {
      std::fprintf(stderr, "velmorance: unknown option %s (try --help)\n", arg.c_str());
      return 2;
    }
    options.data_path = velmorance::DemoDataPath();
    if (!options.data_path) {
      std::fprintf(stderr, "velmorance: the demo data set is not installed beside this program\n");
      return 1;
    }
  }
  std::string why;
  auto backend = ChooseBackend(&why);
  if (!backend) {
    std::fprintf(stderr, "velmorance: %s\n", why.c_str());
    return 1;
  }
  return velmorance::RunProgram(*backend, velmorance::ProcessEnvironment(), options).status;
}
