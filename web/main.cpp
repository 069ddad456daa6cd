// The page's program: the same run as the native program's, on the page's backend, started
// again whenever the page asks (after the end of a run, or with a folder of the user's own).
// The demo data set lies in /demo of the in-memory file system, the user's files in /own; a run
// starts in its folder as the native program starts in the current directory.
#include <emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/web/web_backend.h"
#include "screen/settings.h"
#include "shell/shell.h"

namespace {

// The adapter the page's address names (#adapter=ega|cga|mono), EGA when it names none.
EM_JS(char*, PageAdapter, (), { return allocateUTF8(Module.velmorance.adapter || "ega"); });

}  // namespace

int main() {
  char* adapter_text = PageAdapter();
  const auto adapter = velmorance::ParseAdapter(adapter_text);
  free(adapter_text);
  velmorance::WebBackend backend(adapter.value_or(velmorance::Adapter::Ega));
  std::string folder = "/demo";
  for (;;) {
    if (chdir(folder.c_str()) != 0) std::perror(folder.c_str());
    backend.StartRun();
    const velmorance::RunOutcome outcome = velmorance::RunProgram(backend, velmorance::ProcessEnvironment());
    folder = backend.AwaitRestart(outcome.status);
  }
}
