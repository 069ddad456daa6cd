// velmorance-bench-terminal: what showing a plot in a terminal without images costs beyond
// drawing it: the graphics screen turned into 80 x 25 terminal cells (SymbolPicture). The
// screens are the program's own, run headless on the demo data: the 52-week and 60-day plots
// of 1987 and then 40 weeks of Right arrow, as a held key gives them.
//
//   velmorance-bench-terminal [Google Benchmark options]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

#include "screen/headless.h"
#include "screen/terminal_picture.h"
#include "shell/shell.h"

namespace {

using namespace velmorance;

// The plot screens a run shows, in order: each screen the program waited on in a graphics mode.
std::vector<ScreenModel> PlotScreens(char plot) {
  std::string keys = std::string(" 7{Enter} ") + plot;
  for (int i = 0; i < 40; ++i) keys += "{Right}";
  HeadlessBackend backend(ParseKeyScript(keys));
  backend.KeepSnapshots(true);
  RunProgram(backend, [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
  std::vector<ScreenModel> plots;
  for (const ScreenModel& m : backend.snapshots()) {
    if (m.mode == 9) plots.push_back(m);
  }
  return plots;
}

void Convert(benchmark::State& state, char plot, SymbolSet symbols, TerminalColours colours, bool moving) {
  const std::vector<ScreenModel> screens = PlotScreens(plot);
  if (screens.size() < 10) {
    state.SkipWithError("the demo run showed no plots");
    return;
  }
  SymbolPicture picture(symbols, colours);
  TerminalCells cells;
  size_t i = 0;
  for (auto _ : state) {
    picture.Convert(screens[moving ? i++ % screens.size() : 0], cells);
    benchmark::DoNotOptimize(cells);
  }
}

// The same screen again (a repaint), and a new screen each time (a held arrow key).
void BM_Plot52WeeksRepaint(benchmark::State& s) { Convert(s, 'W', SymbolSet::Sextants, TerminalColours::Sixteen, false); }
void BM_Plot52WeeksMoving(benchmark::State& s) { Convert(s, 'W', SymbolSet::Sextants, TerminalColours::Sixteen, true); }
void BM_Plot60DaysMoving(benchmark::State& s) { Convert(s, 'D', SymbolSet::Sextants, TerminalColours::Sixteen, true); }
void BM_Plot52WeeksMovingBlocks8(benchmark::State& s) { Convert(s, 'W', SymbolSet::Blocks, TerminalColours::Eight, true); }

// The first conversion of a run: nothing matched before.
void BM_Plot52WeeksFirst(benchmark::State& state) {
  const std::vector<ScreenModel> screens = PlotScreens('W');
  if (screens.empty()) {
    state.SkipWithError("the demo run showed no plots");
    return;
  }
  TerminalCells cells;
  for (auto _ : state) {
    SymbolPicture picture(SymbolSet::Sextants, TerminalColours::Sixteen);
    picture.Convert(screens[0], cells);
    benchmark::DoNotOptimize(cells);
  }
}

// Process CPU time: libchafa may use threads of its own.
BENCHMARK(BM_Plot52WeeksFirst)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Plot52WeeksRepaint)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Plot52WeeksMoving)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Plot60DaysMoving)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Plot52WeeksMovingBlocks8)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  if (chdir(VELMORANCE_DEMO_DIR) != 0) {  // the program looks for its year files here
    std::perror(VELMORANCE_DEMO_DIR);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
