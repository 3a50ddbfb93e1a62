// Benchmark support: runs the registered benchmarks with the usual console output and keeps
// the mean time of each (in its own unit) for the program's verdict on their ratio.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace bench {

class Keeper : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  std::map<std::string, double> least;  // over the repetitions: the run least disturbed by a busy machine
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      const double t = r.GetAdjustedRealTime();
      times[r.benchmark_name()] = t;
      auto [at, fresh] = least.emplace(r.benchmark_name(), t);
      if (!fresh && t < at->second) at->second = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Runs every benchmark named on the command line (all by default); their mean times by name,
// or with least the shortest of their repetitions.
inline std::map<std::string, double> run_all(int* argc, char** argv, bool least = false) {
  benchmark::Initialize(argc, argv);
  Keeper keeper;
  benchmark::RunSpecifiedBenchmarks(&keeper);
  benchmark::Shutdown();
  return least ? keeper.least : keeper.times;
}

// A monotonic clock in ms (<chrono> does not compile with the suite's execution character set).
inline double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The shortest of repeated runs of work, in ms, each run after an untimed prepare() and
// followed by an untimed finish(): at least `runs` runs, and more until they have taken
// `seconds` in all (at most `most`). On a busy machine the shortest run is the one least
// disturbed; with enough of them its verdict holds from one invocation to the next. The
// number of runs made goes to *made when given.
template <typename Prepare, typename Work, typename Finish>
double shortest_run(Prepare prepare, Work work, Finish finish, int runs = 10, double seconds = 1.0,
                    int most = 1000, int* made = nullptr) {
  double least = 0.0, total = 0.0;
  int n = 0;
  while (n < most && (n < runs || total < seconds * 1000.0)) {
    prepare();
    const double start = now_ms();
    work();
    const double ms = now_ms() - start;
    finish();
    least = n == 0 ? ms : std::min(least, ms);
    total += ms;
    ++n;
  }
  if (made) *made = n;
  return least;
}

// The shortest of the repeated runs (shortest_run) as the benchmark's one manual time, with
// the number of runs as its counter "runs"; for a benchmark registered with UseManualTime()
// and Iterations(1).
template <typename Prepare, typename Work, typename Finish>
void time_shortest(benchmark::State& state, Prepare prepare, Work work, Finish finish, int runs, double seconds,
                   int most) {
  for (auto _ : state) {
    int made = 0;
    const double ms = shortest_run(prepare, work, finish, runs, seconds, most, &made);
    state.SetIterationTime(ms / 1000.0);
    state.counters["runs"] = made;
  }
}

// The time run_all gave benchmark `name` with argument n, 0 when it did not run.
inline double time_of(const std::map<std::string, double>& times, const char* name, int n) {
  const std::string prefix = std::string(name) + "/" + std::to_string(n) + "/";
  for (const auto& [run, time] : times)
    if (run.rfind(prefix, 0) == 0) return time;
  return 0.0;
}

// The bytes of every file of a folder, by name.
inline std::map<std::string, std::string> folder_files(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

// Writes bytes to the file rel below root, making its folders.
inline void put_file(const std::string& root, const std::string& rel, const std::string& bytes) {
  const std::filesystem::path p = std::filesystem::path(root) / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A temporary installation C:\ODRIX4 with its data folder and an empty project 1, made the
// root of the suite's paths; its folder, for the caller to remove. With `at`, the
// installation goes into that folder instead.
inline std::string temp_installation(const std::string& at = "") {
  char tmpl[] = "/tmp/verta-bench-XXXXXX";
  const std::string root = at.empty() ? std::string(mkdtemp(tmpl)) : at;
  setenv("VERTA_ROOT", root.c_str(), 1);
  put_file(root, "windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
  put_file(root, "c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n");
  put_file(root, "c/ODRIX4/DATA/WBUK.DAT", "1");
  std::filesystem::create_directories(root + "/c/ODRIX4/DATA/zd001");
  return root;
}

}  // namespace bench
