// velmorance-bench: how long one whole redraw takes, for the listing and the two plots, on the
// demo data set; how long one PNG capture of such a screen takes; and what showing a plot in a
// terminal without images costs beyond drawing it (the graphics screen turned into 80 x 25
// terminal cells). The redraw week is the fifth of 1987, so both plots reach back into 1986
// and reopen two pairs of files on every redraw, as they do after a move.
//
//   velmorance-bench [Google Benchmark options]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/terminal_picture.h"
#include "screen/headless.h"
#include "screen/render.h"
#include "shell/shell.h"

namespace {

using namespace velmorance;

constexpr int kYear = 1987;
constexpr int16_t kWeek = 5;

EnvLookup NoEnvironment() {
  return [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
}

// A run as the start-up leaves it, in the demo directory, with the cursor on kWeek of kYear
// and the display mode in force.
class DemoRun {
 public:
  explicit DemoRun(DisplayMode mode) : run_(backend_, NoEnvironment()) {
    DataStore& store = run_.store;
    store.Rescan("");
    ready_ = store.GoToYear(kYear).outcome == DateOutcome::InItsWeek && store.Move(kWeek - 1) == MoveOutcome::Moved;
    run_.display.DspN = mode;
    if (mode != DisplayMode::List) {
      run_.screen.graphics.SetScreenMode(ScreenMode::Graphics640x350);
      run_.display.VerticalScale = 1.0f;
      run_.screen.console.SetColour(kLightGrey, kBlack);
    }
  }
  bool ready() const { return ready_; }
  RunState& run() { return run_; }

 private:
  HeadlessBackend backend_;
  RunState run_;
  bool ready_ = false;
};

void Redraw(benchmark::State& state, DisplayMode mode) {
  DemoRun demo(mode);
  if (!demo.ready()) {
    state.SkipWithError("no 1987 in the demo data");
    return;
  }
  RunState& run = demo.run();
  for (auto _ : state) {
    ShowDisplay(run);
    benchmark::DoNotOptimize(run.screen.model.version);
  }
}

void BM_HourlyListing(benchmark::State& state) { Redraw(state, DisplayMode::List); }
void BM_Plot52Weeks(benchmark::State& state) { Redraw(state, DisplayMode::Weeks52); }
void BM_Plot60Days(benchmark::State& state) { Redraw(state, DisplayMode::Days60); }

// The demo pairs copied under later year numbers up to 2000, and a daily user file of 100,000
// values, in a folder of their own (removed afterwards).
class LateFolder {
 public:
  LateFolder() : dir_(std::filesystem::temp_directory_path() / ("velmorance-bench-late-" + std::to_string(getpid()))) {
    namespace fs = std::filesystem;
    fs::create_directories(dir_);
    for (const auto& f : fs::directory_iterator(fs::current_path())) {
      if (f.path().extension() == ".DJA") fs::copy_file(f.path(), dir_ / f.path().filename());
    }
    for (int y = 90; y <= 100; ++y) {
      const int source = 86 + (y - 90) % 4;
      char digits[4];
      std::snprintf(digits, sizeof digits, "%02d", y % 100);
      for (const char* kind : {"DJ", "VOL"}) {
        fs::copy_file(fs::current_path() / (std::string(kind) + std::to_string(source) + "N.DJA"),
                      dir_ / (std::string(kind) + digits + "N.DJA"));
      }
    }
    std::FILE* user = std::fopen((dir_ / "USER.TXT").c_str(), "wb");
    if (!user) return;
    std::srand(3);
    for (int i = 0; i < 100000; ++i) std::fprintf(user, "%.2f\r\n", 1500.0 + 1000.0 * std::rand() / RAND_MAX);
    ready_ = std::fclose(user) == 0;
  }
  ~LateFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool ready() const { return ready_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  bool ready_ = false;
};

// The 52-week plot of the late folder's last year, moved back a week before each redraw (a
// hundred weeks, then again from the last week), with or without the user file aligned at 1982:
// each redraw passes over 18 years of the file's values before the first one it shows.
void LatePlot(benchmark::State& state, bool with_user_file) {
  LateFolder late;
  const std::filesystem::path home = std::filesystem::current_path();
  if (!late.ready()) {
    state.SkipWithError("the late folder could not be written");
    return;
  }
  std::filesystem::current_path(late.dir());
  {
    HeadlessBackend backend;
    RunState run(backend, NoEnvironment());
    DataStore& store = run.store;
    store.Rescan("");
    run.display.DspN = DisplayMode::Weeks52;
    run.screen.graphics.SetScreenMode(ScreenMode::Graphics640x350);
    run.display.VerticalScale = 1.0f;
    run.screen.console.SetColour(kLightGrey, kBlack);
    if (with_user_file && run.user.file.Open("USER.TXT")) {
      run.user.UserFileOpen = true;
      run.user.UserFileName = "USER.TXT";
      run.user.AlignmentYear = 82;
      run.user.Kind = UserFileKind::Daily;
    }
    int moves = 0;
    for (auto _ : state) {
      if (moves++ % 100 == 0) {
        store.GoToLastWeek();
      } else {
        store.Move(-1);
      }
      ShowDisplay(run);
      benchmark::DoNotOptimize(run.screen.model.version);
    }
    if (with_user_file && !run.user.UserFileOpen) state.SkipWithError("USER.TXT did not open");
  }
  std::filesystem::current_path(home);
}

void BM_Plot52WeeksOf2000(benchmark::State& state) { LatePlot(state, false); }
void BM_Plot52WeeksOf2000UserFile(benchmark::State& state) { LatePlot(state, true); }

// One capture as the replay tool and PrintScreen write it: the screen rendered to palette
// indices and written as a PNG file (to the temporary directory).
void Capture(benchmark::State& state, DisplayMode mode) {
  DemoRun demo(mode);
  if (!demo.ready()) {
    state.SkipWithError("no 1987 in the demo data");
    return;
  }
  ShowDisplay(demo.run());
  const std::string path =
      (std::filesystem::temp_directory_path() / ("velmorance-bench-" + std::to_string(getpid()) + ".png")).string();
  std::string error;
  for (auto _ : state) {
    if (!WritePng(path, RenderScreen(demo.run().screen.model), &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  std::error_code ec;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
  std::filesystem::remove(path, ec);
}

void BM_PngCapturePlot52(benchmark::State& state) { Capture(state, DisplayMode::Weeks52); }
void BM_PngCaptureListing(benchmark::State& state) { Capture(state, DisplayMode::List); }

// The terminal's symbols: the plot screens of a headless run of 1987 and then 40 weeks of
// Right arrow, as a held key gives them.
// The plot screens a run shows, in order: each screen the program waited on in a graphics mode.
std::vector<ScreenModel> PlotScreens(char plot) {
  std::string keys = std::string(" 7{Enter} ") + plot;
  for (int i = 0; i < 40; ++i) keys += "{Right}";
  HeadlessBackend backend(ParseKeyScript(keys));
  backend.KeepSnapshots(true);
  RunProgram(backend, NoEnvironment());
  std::vector<ScreenModel> plots;
  for (const ScreenModel& m : backend.snapshots()) {
    if (m.mode == ScreenMode::Graphics640x350) plots.push_back(m);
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
void BM_Plot52WeeksRepaint(benchmark::State& s) { Convert(s, 'W', SymbolSet::Quadrants, TerminalColours::Sixteen, false); }
void BM_Plot52WeeksMoving(benchmark::State& s) { Convert(s, 'W', SymbolSet::Quadrants, TerminalColours::Sixteen, true); }
void BM_Plot60DaysMoving(benchmark::State& s) { Convert(s, 'D', SymbolSet::Quadrants, TerminalColours::Sixteen, true); }
void BM_Plot52WeeksMovingHalves8(benchmark::State& s) { Convert(s, 'W', SymbolSet::Halves, TerminalColours::Eight, true); }
void BM_Plot52WeeksMovingSextants(benchmark::State& s) { Convert(s, 'W', SymbolSet::Sextants, TerminalColours::Sixteen, true); }
void BM_Plot52WeeksMovingAscii(benchmark::State& s) { Convert(s, 'W', SymbolSet::Ascii, TerminalColours::Sixteen, true); }

// The first conversion of a run: nothing matched before.
void BM_Plot52WeeksFirst(benchmark::State& state) {
  const std::vector<ScreenModel> screens = PlotScreens('W');
  if (screens.empty()) {
    state.SkipWithError("the demo run showed no plots");
    return;
  }
  TerminalCells cells;
  for (auto _ : state) {
    SymbolPicture picture(SymbolSet::Quadrants, TerminalColours::Sixteen);
    picture.Convert(screens[0], cells);
    benchmark::DoNotOptimize(cells);
  }
}

// Process CPU time: libchafa may use threads of its own.
BENCHMARK(BM_Plot52WeeksFirst)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Plot52WeeksRepaint)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Plot52WeeksMoving)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Plot60DaysMoving)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Plot52WeeksMovingHalves8)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Plot52WeeksMovingSextants)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Plot52WeeksMovingAscii)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();


BENCHMARK(BM_HourlyListing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plot52Weeks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plot60Days)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plot52WeeksOf2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plot52WeeksOf2000UserFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PngCapturePlot52)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PngCaptureListing)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (chdir(VELMORANCE_DEMO_DIR) != 0) {
    std::perror(VELMORANCE_DEMO_DIR);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
