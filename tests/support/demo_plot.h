// A plot of the demo data as a headless run leaves it: 1987 from the year list, then the
// display key (W or D), on an EGA (mode 9) or a CGA (mode 2).
#pragma once

#include <unistd.h>

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "screen/headless.h"
#include "shell/shell.h"

namespace velmorance::testing {

inline ScreenModel DemoPlotScreen(const std::string& key, bool mode9) {
  HeadlessBackend backend(ParseKeyScript(" 7{Enter} " + key), mode9 ? std::set<ScreenMode>{ScreenMode::Text, ScreenMode::Graphics640x200, ScreenMode::Graphics640x350}
                                : std::set<ScreenMode>{ScreenMode::Text, ScreenMode::Graphics640x200});
  backend.KeepSnapshots(true);
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd) || chdir(VELMORANCE_DEMO_DIR) != 0) return ScreenModel{};
  RunProgram(backend, [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  if (chdir(cwd) != 0) return ScreenModel{};
  return backend.snapshots().empty() ? ScreenModel{} : backend.snapshots().back();
}

}  // namespace velmorance::testing
