// Benchmark support: runs the registered benchmarks with the usual console output and keeps
// the mean time of each (in its own unit) for the program's verdict on their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class Keeper : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// Runs every benchmark named on the command line (all by default); their mean times by name.
inline std::map<std::string, double> run_all(int* argc, char** argv) {
  benchmark::Initialize(argc, argv);
  Keeper keeper;
  benchmark::RunSpecifiedBenchmarks(&keeper);
  benchmark::Shutdown();
  return keeper.times;
}

}  // namespace bench
