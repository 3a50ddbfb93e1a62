// Benchmark support: runs the registered benchmarks with the usual console output and keeps
// the mean time of each (in its own unit) for the program's verdict on their ratio.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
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

// Writes bytes to the file rel below root, making its folders.
inline void put_file(const std::string& root, const std::string& rel, const std::string& bytes) {
  const std::filesystem::path p = std::filesystem::path(root) / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A temporary installation C:\ODRIX4 with its data folder and an empty project 1, made the
// root of the suite's paths; its folder, for the caller to remove.
inline std::string temp_installation() {
  char tmpl[] = "/tmp/verta-bench-XXXXXX";
  const std::string root = mkdtemp(tmpl);
  setenv("VERTA_ROOT", root.c_str(), 1);
  put_file(root, "windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
  put_file(root, "c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n");
  put_file(root, "c/ODRIX4/DATA/WBUK.DAT", "1");
  std::filesystem::create_directories(root + "/c/ODRIX4/DATA/zd001");
  return root;
}

}  // namespace bench
