// Tests that drive outside tools (tmux, Xvfb, xdotool) skip when a tool is missing, so a
// developer without them still gets a passing suite; under CI (the CI variable set) a
// missing tool fails the test instead, since tools/install-deps.sh brings every one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

namespace velmorance::testing {

inline bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The first of the tools that is not on the PATH.
inline std::optional<std::string> MissingTool(std::initializer_list<const char*> tools) {
  for (const char* tool : tools) {
    if (!HaveTool(tool)) return tool;
  }
  return std::nullopt;
}

inline bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

}  // namespace velmorance::testing

// Skips the test (fails it under CI) when one of the named tools is missing.
#define VELMORANCE_NEED_TOOLS(...)                                                              \
  if (const auto velmorance_missing = ::velmorance::testing::MissingTool({__VA_ARGS__})) {       \
    if (::velmorance::testing::InCi()) {                                                         \
      GTEST_FAIL() << *velmorance_missing << " is not installed (CI is set: tools/install-deps.sh " \
                   << "installs it)";                                                          \
    }                                                                                            \
    GTEST_SKIP() << *velmorance_missing << " is not installed";                                  \
  }
