// The page's program: the same run as the native program's, on the page's backend, started
// again whenever the page asks (after the end of a run, or with a folder of the user's own).
// The demo data set lies in /demo of the in-memory file system, the user's files in /own; a run
// starts in its folder as the native program starts in the current directory. The page has the
// user's files sorted (own_files.h) before it asks for a run in them, so that a set without a
// year file leaves the run shown as it is.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/web/web_backend.h"
#include "own_files.h"
#include "screen/settings.h"
#include "shell/shell.h"

namespace {

// The adapter the page's address names (#adapter=ega|cga|mono), EGA when it names none.
EM_JS(char*, PageAdapter, (), { return allocateUTF8(Module.velmorance.adapter || "ega"); });

constexpr char kDemoFolder[] = "/demo";

}  // namespace

// Sorts the files the page copied into `folder` (removing those passed over) and gives back how,
// as own_files.h's lines; the text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmorance_sort_own_files(const char* folder) {
  static std::string lines;
  lines = velmorance::OwnFilesLines(velmorance::SortOwnFiles(folder));
  return lines.c_str();
}

int main() {
  char* adapter_text = PageAdapter();
  const auto adapter = velmorance::ParseAdapter(adapter_text);
  free(adapter_text);
  velmorance::WebBackend backend(adapter.value_or(velmorance::Adapter::Ega));
  std::string folder = kDemoFolder;
  for (;;) {
    if (chdir(folder.c_str()) != 0) std::perror(folder.c_str());
    backend.StartRun();
    const velmorance::RunOutcome outcome = velmorance::RunProgram(backend, velmorance::ProcessEnvironment());
    folder = backend.AwaitRestart(outcome.status);
  }
}
