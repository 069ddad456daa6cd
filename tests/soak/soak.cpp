// velmorance-soak: many whole headless runs of random key scripts over random and damaged
// data sets, each run a velmorance-replay process under a watchdog.
//
//   velmorance-soak --replay PATH --demo DIR [--runs N] [--seed S] [--first I] [--jobs J]
//                   [--watchdog SECONDS] [--out DIR] [--no-special-files] [--keep-all]
//
// Run i uses the generator seeded with (S, i), so `--seed S --first i --runs 1` makes the
// same data set and script again. A run passes when the replay ends in one of the program's
// ways ("exit 0", "exit 1" or "script ended"), says nothing on standard error about a sanitizer
// or an uncaught exception, ends before the watchdog and leaves every data file as it was.
// A run that fails is kept in OUT/findings/run-I with its data, keys, output and repro.sh;
// the program exits 1 when any run failed. --keep-all keeps the passing runs too (under
// findings/, with their ending in notes.txt), to look at what the scripts reach.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child.h"
#include "dataset.h"
#include "keyscript.h"

namespace {

namespace fs = std::filesystem;
using namespace velmorance::soak;

struct Options {
  std::string replay, demo, out = "soak";
  long runs = 300, first = 0;
  uint64_t seed = 1;
  int jobs = 2;
  int watchdog_seconds = 60;
  bool special_files = true;
  bool keep_all = false;
};

struct Run {
  long index = 0;
  fs::path dir;
  std::vector<FileImage> before;
  DataSet data;
  std::string keys;
  Child child;
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string LastLine(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const size_t nl = text.rfind('\n');
  return nl == std::string::npos ? text : text.substr(nl + 1);
}

bool Contains(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

// The outcome of a finished run: an ending of the program ("exit 0" ...) or a finding.
struct Verdict {
  std::string kind;
  bool finding = false;
};

Verdict Judge(const Run& run, int status) {
  const std::string err = ReadText(run.dir / "stderr.txt");
  const std::string last = LastLine(ReadText(run.dir / "stdout.txt"));
  if (run.child.killed) return {"hang", true};
  if (Contains(err, "Sanitizer") || Contains(err, "runtime error:")) return {"sanitizer report", true};
  if (Contains(err, "terminate called")) return {"uncaught exception", true};
  if (WIFSIGNALED(status)) return {"crash (signal " + std::to_string(WTERMSIG(status)) + ")", true};
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"replay failed (status " + std::to_string(WEXITSTATUS(status)) + ")", true};
  if (last == "exit 0" || last == "exit 1" || last == "script ended") return {last, false};
  return {"unexpected ending: " + last, true};
}

void Keep(const Run& run, const Options& o, const std::string& kind) {
  const fs::path to = fs::path(o.out) / "findings" / ("run-" + std::to_string(run.index));
  fs::remove_all(to);
  fs::create_directories(to.parent_path());
  fs::rename(run.dir, to);
  std::ofstream notes(to / "notes.txt");
  notes << (kind.rfind("exit", 0) == 0 || kind == "script ended" ? "ending: " : "finding: ") << kind << "\nseed " << o.seed << ", run " << run.index << "\ndata set:\n";
  for (const std::string& d : run.data.damage) notes << "  " << d << "\n";
  std::ofstream repro(to / "repro.sh");
  repro << "#!/bin/sh\n# " << kind << "\ncd \"$(dirname \"$0\")\"\nexec " << fs::absolute(o.replay).string()
        << " --dir data --keys-file keys.txt --adapter \"$(cat adapter.txt)\"\n";
  fs::permissions(to / "repro.sh", fs::perms::owner_exec, fs::perm_options::add);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "velmorance-soak: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--replay") o.replay = value();
    else if (a == "--demo") o.demo = value();
    else if (a == "--out") o.out = value();
    else if (a == "--runs") o.runs = std::stol(value());
    else if (a == "--first") o.first = std::stol(value());
    else if (a == "--seed") o.seed = std::stoull(value());
    else if (a == "--jobs") o.jobs = std::max(1, std::stoi(value()));
    else if (a == "--watchdog") o.watchdog_seconds = std::stoi(value());
    else if (a == "--no-special-files") o.special_files = false;
    else if (a == "--keep-all") o.keep_all = true;
    else {
      std::fprintf(stderr, "velmorance-soak: unknown option %s (see the top of tests/soak/soak.cpp)\n", a.c_str());
      std::exit(2);
    }
  }
  if (o.replay.empty() || o.demo.empty()) {
    std::fprintf(stderr, "velmorance-soak: --replay and --demo are needed\n");
    std::exit(2);
  }
  o.replay = fs::weakly_canonical(fs::absolute(o.replay)).string();
  return o;
}

Run Start(long index, const Options& o) {
  Run run;
  run.index = index;
  std::seed_seq seq{o.seed, static_cast<uint64_t>(index)};
  std::mt19937_64 rng(seq);
  run.dir = fs::absolute(fs::path(o.out) / "work" / ("run-" + std::to_string(index)));
  fs::remove_all(run.dir);
  fs::create_directories(run.dir / "data");
  run.data = MakeDataSet(run.dir / "data", o.demo, rng, o.special_files);
  run.keys = MakeKeyScript(run.data, rng);
  const std::string adapter = std::vector<std::string>{"ega", "ega", "cga", "mono"}[rng() % 4];
  std::ofstream(run.dir / "keys.txt") << run.keys;
  std::ofstream(run.dir / "adapter.txt") << adapter;
  run.before = TakeImage(run.dir / "data");
  run.child = Spawn({o.replay, "--dir", (run.dir / "data").string(), "--keys-file", (run.dir / "keys.txt").string(),
                     "--adapter", adapter},
                    (run.dir / "stdout.txt").string(), (run.dir / "stderr.txt").string());
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  std::printf("soak: %ld runs from run %ld (seed %llu), %d at a time, watchdog %d s per run\n", o.runs, o.first,
              static_cast<unsigned long long>(o.seed), o.jobs, o.watchdog_seconds);
  std::fflush(stdout);
  std::map<std::string, long> endings, findings;
  long changed = 0, done = 0;
  std::vector<Run> active;
  long next = o.first;
  const long end = o.first + o.runs;
  const long progress_every = std::max(100L, o.runs / 10);
  const auto started = std::chrono::steady_clock::now();
  while (next < end || !active.empty()) {
    while (next < end && static_cast<int>(active.size()) < o.jobs) active.push_back(Start(next++, o));
    bool any = false;
    for (size_t i = 0; i < active.size();) {
      Run& run = active[i];
      int status = 0;
      const pid_t r = waitpid(run.child.pid, &status, WNOHANG);
      if (r == 0) {
        if (std::chrono::steady_clock::now() - run.child.started > std::chrono::seconds(o.watchdog_seconds)) Kill(run.child);
        ++i;
        continue;
      }
      any = true;
      Verdict v = Judge(run, status);
      if (TakeImage(run.dir / "data") != run.before) {
        ++changed;
        v = {v.finding ? v.kind + ", data files changed" : "data files changed", true};
      }
      if (v.finding) {
        ++findings[v.kind];
        std::printf("  run %ld: %s (kept in %s/findings/run-%ld)\n", run.index, v.kind.c_str(), o.out.c_str(), run.index);
        std::fflush(stdout);
        Keep(run, o, v.kind);
      } else {
        ++endings[v.kind];
        if (o.keep_all) Keep(run, o, v.kind);
        else fs::remove_all(run.dir);
      }
      ++done;
      if (done % progress_every == 0) {
        std::printf("  %ld runs done\n", done);
        std::fflush(stdout);
      }
      active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  fs::remove_all(fs::path(o.out) / "work");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  long found = 0;
  for (const auto& [kind, n] : findings) found += n;
  std::printf("soak: %ld runs in %.0f s\n  ended as the program ends:", done, seconds);
  for (const auto& [kind, n] : endings) std::printf(" %s: %ld,", kind.c_str(), n);
  std::printf("\n  findings: %ld", found);
  for (const auto& [kind, n] : findings) std::printf(", %s: %ld", kind.c_str(), n);
  std::printf("\n  data files changed in %ld runs\n", changed);
  return found == 0 ? 0 : 1;
}
