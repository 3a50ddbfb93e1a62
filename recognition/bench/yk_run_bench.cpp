// Whole recognition runs of the built program (headless) on generated buildings: n x n spans
// of 6000 by 4000, three storeys, a 150 wall on every span of every grid line with one
// window in each, and a slab in every panel. The input tables are written before each run
// and committed, as the input program leaves them, and are not timed. The 20 x 20 building has
// four times the cells of the 10 x 10. The times, the shortest of three runs each, and their
// ratio are printed for information (a busy machine moves the ratio past 5). The bounds are
// on the instructions of one more run of each size under valgrind's cachegrind (the same from
// one run to the next whatever the load): the program exits 1 when those of 20 x 20 are more
// than five times those of 10 x 10, when those of 10 x 10 rise by more than a fifth over the
// figure recorded in yk_run_bench.figures beside this file (a slowdown alike at both sizes
// leaves the ratio as it was), and when a run fails: the program's exit not 0, or no element
// records left.
//
//   yk_run_bench [--record] [benchmark options]
// --record writes that figure anew from the run, once every other bound holds: after a change
// that makes the recognition do more work on purpose, or with another compiler or library.
//
// Built by an optimised configuration with VERTA_BENCH=ON as the target yk_run_bench.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "calculation/driver/bench/bench_project.h"
#include "calculation/driver/bench/bench_times.h"
#include "calculation/driver/testing/calc_building.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ki_wl.h"
#include "common/tables/snows.h"
#include "common/tables/so_gs.h"
#include "recognition/testing/yk_building.h"

namespace {

constexpr int kSmall = 10, kLarge = 20;
constexpr double kMaxRatio = 5.0;
constexpr double kMostRise = 0.2;  // of the instructions against the figure recorded
constexpr const char* kFiguresHead =
    "# The instructions of the recognition on the box building of 10 x 10 spans, three storeys,\n"
    "# in millions (instructions/recognition/10), counted by valgrind's cachegrind. Written by\n"
    "# yk_run_bench --record; yk_run_bench fails when it rises by more than a fifth.\n";

// A temporary installation with project 1, removed at the end.
struct Project {
  std::string root;
  Project() : root(bench::temp_installation()) {
    wfc_configure(WfcProgram::recognition);
    wfc_init();
    wfc_select(1);
  }
  ~Project() {
    bench::remove_installation(root);
  }
};

Project& project() {
  static Project p;
  return p;
}

// The input tables of the building of n x n spans.
void write_building(int n) {
  yk_test::Plan plan;
  plan.spans_x.assign(static_cast<size_t>(n), 6000);
  plan.spans_y.assign(static_cast<size_t>(n), 4000);
  plan.storeys = {3000, 3000, 3000};
  yk_test::Building b(plan);
  const int32_t wall = b.add_wall_list(1, 150);
  const int32_t slab = b.add_slab_list(150);
  b.slab_lists.back().finish_load = 500;
  b.slab_lists.back().loads[3] = 1800;
  b.slab_lists.back().loads[4] = 800;
  KlistOpening window{};
  window.ref_x = 1000, window.ref_y = 900, window.width = 1200, window.height = 1200;
  const int32_t opening = b.add_opening_list({window});
  for (int z = 1; z < b.nz; ++z) {
    for (int y = 1; y < b.ny - 1; y += 2)
      for (int x = 2; x < b.nx - 1; x += 2) b.wall(x, y, z, wall), b.opening(x, y, z, opening);
    for (int x = 1; x < b.nx - 1; x += 2)
      for (int y = 2; y < b.ny - 1; y += 2) b.wall(x, y, z, wall), b.opening(x, y, z, opening);
    for (int y = 2; y < b.ny - 2; y += 2)
      for (int x = 2; x < b.nx - 2; x += 2) b.slab(x, y, z, slab);
  }
  b.write();
  SoGs g{};
  g.beam_concrete = g.slab_concrete = 1;
  calc_test::write_table(F_SO_GS, std::vector<SoGs>(static_cast<size_t>(b.nz), g));
  calc_test::write_table(F_KI_WL, std::vector<KiWl>(static_cast<size_t>(b.nz)));
  Snows s{};
  calc_test::write_table(F_SNOWS, std::vector<Snows>{s});
  wfc_close_all();
  wfc_commit();  // the program finds the input committed, not under way
}

// The element records the run left (the recognition's result), none when it made none.
int32_t elements_left() {
  const int32_t n = wfc_rcnt(F_WL_ELM);
  wfc_close_all();
  return n;
}

// Runs the recognition on project 1; with `under`, a command that runs it (valgrind).
int run_program(const std::string& under = "") {
  const Project& p = project();
  const std::string cmd = "VERTA_HEADLESS=1 VERTA_ROOT='" + p.root + "' XDG_RUNTIME_DIR='" + p.root + "' " + under + " '" +
                          YUSK4_PATH + "' 1 > '" + p.root + "/out.txt' 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void whole_run(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  project();
  for (auto _ : state) {
    state.PauseTiming();
    write_building(n);
    state.ResumeTiming();
    if (const int status = run_program(); status != 0) {
      state.SkipWithError(("the run failed with exit " + std::to_string(status) + " (see " + project().root +
                           "/out.txt)").c_str());
      break;
    }
    state.PauseTiming();
    const int32_t made = elements_left();
    state.ResumeTiming();
    if (made <= 0) {
      state.SkipWithError("the run left no element records");
      break;
    }
  }
}
BENCHMARK(whole_run)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

}  // namespace

// The instructions of one run of the recognition on n x n spans, counted by cachegrind, with
// nothing of an earlier run in the project folder (what it finds there to delete or write over
// counts too); 0 when the run failed or left no element records.
uintmax_t count_run(int n) {
  const std::string folder = project().root + "/c/ODRIX4/DATA/zd001";
  wfc_close_all();
  for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
  write_building(n);
  const std::string log = project().root + "/cachegrind.txt";
  std::string under;
  for (const std::string& word : bench::cachegrind_command(log, false)) under += "'" + word + "' ";
  if (run_program(under) != 0 || elements_left() <= 0) {
    std::printf("the run on %d x %d under cachegrind failed (see %s/out.txt; is valgrind installed?)\n", n, n,
                project().root.c_str());
    return 0;
  }
  return bench::cachegrind_counts(log).instructions;
}

int main(int argc, char** argv) {
  const bool record = bench::take_flag(&argc, argv, "--record");
  // The shortest of three runs each: a run is long and the machine may be busy.
  const std::map<std::string, double> t = bench::run_all(&argc, argv, true);
  auto time_of = [&](int n) {
    const std::string prefix = "whole_run/" + std::to_string(n) + "/";
    for (const auto& [name, time] : t)
      if (name.rfind(prefix, 0) == 0) return time;
    return 0.0;
  };
  const double small = time_of(kSmall), large = time_of(kLarge);
  if (bench::failed()) {
    std::printf("OUTSIDE THE LIMITS: a run failed\n");
    return 1;
  }
  if (small > 0 && large > 0)  // else a filter left one out
    std::printf("20 x 20 against 10 x 10 in time: %.2f, for information\n", large / small);
  const uintmax_t counted_large = count_run(kLarge), counted = count_run(kSmall);
  const double growth = counted > 0 ? static_cast<double>(counted_large) / static_cast<double>(counted) : 0.0;
  std::printf("20 x 20 against 10 x 10 in instructions: %.2f (at most %.1f)\n", growth, kMaxRatio);
  bool ok = counted_large > 0 && growth <= kMaxRatio;
  const double millions = static_cast<double>(counted) / 1e6;
  const std::string name = "instructions/recognition/" + std::to_string(kSmall);
  ok = ok && counted > 0;
  if (record) {
    std::printf("the recognition's instructions on %d x %d, millions: %.1f\n", kSmall, kSmall, millions);
    return bench::record_figures(YK_FIGURES, kFiguresHead, {{name, millions}}, ok) ? 0 : 1;
  }
  const std::string what = "the recognition's instructions on " + std::to_string(kSmall) + " x " + std::to_string(kSmall) + ", millions";
  ok = counted > 0 && bench::within_recorded(bench::read_figures(YK_FIGURES), name, millions, kMostRise, what.c_str()) && ok;
  std::printf("%s\n", ok ? "within the limits" : "OUTSIDE THE LIMITS");
  return ok ? 0 : 1;
}
