// The page's program: the same run as the native program's, on the page's backend, started
// again whenever the page asks (after the end of a run, or with a folder of the user's own).
// The demo data set lies in /demo of the in-memory file system, the user's files in /own; a run
// starts in its folder as the native program starts in the current directory. Before a run in
// the user's folder, its files are sorted (own_files.h) and the page is told how.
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

// How the user's files were sorted, as own_files.h's lines.
EM_JS(void, PageOwnFilesSorted, (const char* lines), { Module.velmorance.ownFilesSorted(UTF8ToString(lines)); });

constexpr char kDemoFolder[] = "/demo";

}  // namespace

int main() {
  char* adapter_text = PageAdapter();
  const auto adapter = velmorance::ParseAdapter(adapter_text);
  free(adapter_text);
  velmorance::WebBackend backend(adapter.value_or(velmorance::Adapter::Ega));
  std::string folder = kDemoFolder;
  for (;;) {
    if (folder != kDemoFolder) PageOwnFilesSorted(velmorance::OwnFilesLines(velmorance::SortOwnFiles(folder)).c_str());
    if (chdir(folder.c_str()) != 0) std::perror(folder.c_str());
    backend.StartRun();
    const velmorance::RunOutcome outcome = velmorance::RunProgram(backend, velmorance::ProcessEnvironment());
    folder = backend.AwaitRestart(outcome.status);
  }
}
