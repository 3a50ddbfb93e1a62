// The start-up check of every drawing row of the report item table (the availability pass of
// the output program, text rows answered at once) on a building of 10 x 10 spans of 6000 by
// 5000 and three storeys of 3000, with a wall on every span of every storey, an element record
// for every span cell (a wall piece on the storeys, a foundation beam piece on level 0) and
// empty result tables, against one pass that reads every element record of the project
// through the table reader, both in the same run; the times are printed for information.
// The bound is on the instructions of one check against those of one pass, counted by
// valgrind's callgrind on two more runs of this program (the same from one run to the next
// whatever the load): exits 1 when the check runs more than kMaxRatio times the pass's
// instructions, when it offers no drawing row or other rows than drawing every floor and frame
// line of every row offers, or when a read fails.
//
// Built by an optimised configuration with VERTA_BENCH=ON as the target drw_check_bench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calculation/driver/bench/bench_project.h"
#include "calculation/driver/bench/bench_times.h"
#include "calculation/driver/testing/calc_building.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wsp.h"
#include "output/drawings/drw_view.h"
#include "output/drawings/tests/drw_render.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_main.h"
#include "recognition/testing/yk_building.h"

namespace {

constexpr int kSpans = 10;
constexpr int32_t kSpanX = 6000, kSpanY = 5000, kStorey = 3000;
// The check runs some 6.5 times the instructions of the pass (measured: 6.49); a fifth above.
constexpr double kMaxRatio = 7.8;
constexpr uint32_t kEveryStep = 0x3FFF;  // every calculation step done: no row is held back

// A temporary installation with the building as project 1, loaded as the output program
// loads it; removed at the end.
struct Project {
  std::string root;
  int32_t elements = 0;

  Project() : root(bench::temp_installation()) {
    wfc_configure(WfcProgram::output);
    wfc_init();
    wfc_select(1);
    write();
    wfc_close_all();
    if (drw_render::open_project(1) != 0) {
      std::fprintf(stderr, "drw_check_bench: the building cannot be loaded\n");
      std::exit(2);
    }
  }
  ~Project() {
    bench::remove_installation(root);
  }

  void write() {
    yk_test::Plan plan;
    plan.spans_x.assign(kSpans, kSpanX);
    plan.spans_y.assign(kSpans, kSpanY);
    plan.storeys.assign(3, kStorey);
    yk_test::Building b(plan);
    const int32_t wall = b.add_wall_list(1, 180);
    std::vector<WlElm> records;
    // The span cells: one element record each, numbered in the order they are met.
    auto element = [&](int x, int y, int z) {
      const bool along_x = (x & 1) == 0;
      const int32_t length = along_x ? kSpanX : kSpanY;
      const int32_t height = z > 0 ? kStorey : 0;
      WlElm& e = records.emplace_back();
      e.P = along_x ? 1 : 2;
      e.N = 1;
      const int32_t corners[4][2] = {{0, 0}, {length, 0}, {length, height}, {0, height}};
      for (int i = 0; i < 4; ++i) e.PT[i][0] = corners[i][0], e.PT[i][1] = corners[i][1];
      e.PT[4][0] = (z > 0 ? z - 1 : 0) * kStorey;
      e.PT[4][1] = (along_x ? x / 2 - 1 : y / 2 - 1) * length;
      ElmPiece& p = e.ELM[0];
      p.P = z > 0 ? piece_flag::wall_column : piece_flag::girder;
      p.EP = length;
      p.OT[0] = static_cast<int16_t>(length);
      p.OT[1] = static_cast<int16_t>(z > 0 ? 0 : 600);
      p.FRD = static_cast<int32_t>(records.size()) - 1;
      b.cell(x, y, z).element = p.FRD;
      if (z > 0) b.wall(x, y, z, wall);
    };
    for (int z = 0; z < b.nz; ++z) {
      for (int y = 1; y < b.ny - 1; y += 2)
        for (int x = 2; x < b.nx - 1; x += 2) element(x, y, z);
      for (int x = 1; x < b.nx - 1; x += 2)
        for (int y = 2; y < b.ny - 1; y += 2) element(x, y, z);
    }
    b.write();
    std::vector<Wsp> names(kSpans + 1);
    for (size_t i = 0; i < names.size(); ++i) std::snprintf(names[i].line_name, sizeof names[i].line_name, "%zu", i + 1);
    calc_test::write_table(F_WSPX, names);
    calc_test::write_table(F_WSPY, names);
    calc_test::write_table(F_WL_ELM, records);
    elements = static_cast<int32_t>(records.size());
  }
};

Project& project() {
  static Project p;
  return p;
}

// Seconds on the monotonic clock (<chrono> does not build with the Shift-JIS execution set).
double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int32_t no_text(int) { return -1; }

std::vector<int> g_offered;  // drawing rows found to have something, for the report

// The drawing rows the last pass offered.
std::vector<int> offered() {
  std::vector<int> rows;
  for (int row = 0; row < kItemRows; ++row)
    if (const ReportItem* it = outp_item(row); it != nullptr && item_is_drawing(it->code) && it->available)
      rows.push_back(row);
  return rows;
}

// The availability pass over the whole table from the state of program start.
void checks(benchmark::State& state) {
  project();
  for (auto _ : state) {
    outp_items_reset();
    outp_state().ccpm.done_bits = kEveryStep;
    const double t0 = now();
    bench::counted("checks", [] { outp_availability_pass(0, no_text, nullptr); });
    state.SetIterationTime(now() - t0);
  }
  g_offered = offered();
}

// The rows that drawing every floor and frame line of every row offers.
std::vector<int> offered_by_drawing() {
  outp_items_reset();
  outp_state().ccpm.done_bits = kEveryStep;
  outp_availability_pass(0, no_text, [](int row) {
    drw_check_end();  // no element facts
    return drw_view(drw_mode::check, 0, nullptr, row, -1, -1);
  });
  return offered();
}

// Every element record of the project read once.
void reads(benchmark::State& state) {
  const int32_t n = project().elements;
  auto e = std::make_unique<WlElm>();
  for (auto _ : state) {
    const double t0 = now();
    bool read = true;
    bench::counted("reads", [&] {
      for (int32_t i = 0; i < n; ++i) read = wfc_read(F_WL_ELM, i, 1, e.get()) >= 0 && read;
    });
    state.SetIterationTime(now() - t0);
    if (!read) {
      state.SkipWithError("an element record could not be read");
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("checks", checks)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("reads", reads)->UseManualTime()->Unit(benchmark::kMillisecond);
  std::map<std::string, double> times = bench::run_all(&argc, argv);
  const double c = times["checks/manual_time"], r = times["reads/manual_time"];
  const double ratio = r > 0 ? c / r : 0.0;
  int drawings = 0;
  const uintmax_t check_instructions = bench::count_instructions("checks", "^checks/");
  const uintmax_t read_instructions = bench::count_instructions("reads", "^reads/");
  for (int row = 0; row < kItemRows; ++row)
    if (const ReportItem* it = outp_item(row); it != nullptr && item_is_drawing(it->code)) ++drawings;
  std::printf("%d element records; %d drawing rows, %zu with something to draw; checks %.3f ms, reads %.3f ms, "
              "ratio %.2f, for information\n",
              project().elements, drawings, g_offered.size(), c, r, ratio);
  bool ok = bench::instructions_within("checks against reads", check_instructions, read_instructions, kMaxRatio);
  const bool same = offered_by_drawing() == g_offered;
  if (!same) std::printf("the rows offered differ from those that drawing every row offers\n");
  if (g_offered.empty()) std::printf("no drawing row was offered: the check did nothing\n");
  ok = ok && c > 0 && r > 0 && same && !g_offered.empty() && project().elements > 0 && !bench::failed();
  std::printf("%s\n", ok ? "within the limit" : "OUTSIDE THE LIMIT");
  return ok ? 0 : 1;
}
