// velmorance-bench: how long one whole redraw takes, for the listing and the two plots,
// on the demo data set, and how long one PNG capture of such a screen takes. The week is
// the fifth of 1987, so both plots reach back into 1986 and reopen two pairs of files on
// every redraw, as they do after a move.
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

#include "screen/render.h"
#include "shell/shell.h"
#include "shell/texts.h"
#include "store/catalogue.h"
#include "tests/support/script_backend.h"

namespace {

using namespace velmorance;

constexpr int16_t kYear = 87;
constexpr int16_t kWeek = 5;

// A session as the start-up leaves it, in the demo directory, with the cursor on kWeek of
// kYear and the display mode in force.
class DemoSession {
 public:
  explicit DemoSession(int16_t dspn)
      : s_(backend_, [](std::string_view) -> std::optional<std::string> { return std::nullopt; }) {
    s_.DayHeader = texts::kDayHeader;
    s_.PricePicture = texts::kPricePicture;
    s_.VolumePicture = texts::kVolumePicture;
    s_.Label52Picture = " #####_-" + std::string(59, ' ') + "-";
    s_.Label60Picture = " #####_-" + std::string(60, ' ') + "-";
    FillMonthNames(s_);
    ScanDataPath(s_);
    for (int i = 1; i <= s_.catalogue.N(); ++i) {
      if (s_.catalogue[i].Year == kYear) s_.cursor.CurYear = static_cast<int16_t>(i);
    }
    s_.cursor.CurWeek = kWeek;
    s_.DspN = dspn;
    if (dspn != kList) {
      s_.graphics.SetScreenMode(9);
      s_.VerticalScale = 1.0f;
      s_.console.SetColour(7, 0);
    }
  }
  bool ready() const { return s_.cursor.CurYear > 0; }
  Session& session() { return s_; }

 private:
  testing::ScriptBackend backend_;
  Session s_;
};

void Redraw(benchmark::State& state, int16_t dspn) {
  DemoSession demo(dspn);
  if (!demo.ready()) {
    state.SkipWithError("no 1987 in the demo data");
    return;
  }
  Session& s = demo.session();
  for (auto _ : state) {
    ShowDisplay(s);
    benchmark::DoNotOptimize(s.screen.version);
  }
}

void BM_HourlyListing(benchmark::State& state) { Redraw(state, kList); }
void BM_Plot52Weeks(benchmark::State& state) { Redraw(state, kWeeks52); }
void BM_Plot60Days(benchmark::State& state) { Redraw(state, kDays60); }

// One capture as the replay tool and PrintScreen write it: the screen rendered to palette
// indices and written as a PNG file (to the temporary directory).
void Capture(benchmark::State& state, int16_t dspn) {
  DemoSession demo(dspn);
  if (!demo.ready()) {
    state.SkipWithError("no 1987 in the demo data");
    return;
  }
  ShowDisplay(demo.session());
  const std::string path =
      (std::filesystem::temp_directory_path() / ("velmorance-bench-" + std::to_string(getpid()) + ".png")).string();
  std::string error;
  for (auto _ : state) {
    if (!WritePng(path, RenderScreen(demo.session().screen), &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  std::error_code ec;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
  std::filesystem::remove(path, ec);
}

void BM_PngCapturePlot52(benchmark::State& state) { Capture(state, kWeeks52); }
void BM_PngCaptureListing(benchmark::State& state) { Capture(state, kList); }

BENCHMARK(BM_HourlyListing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plot52Weeks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plot60Days)->Unit(benchmark::kMicrosecond);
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
