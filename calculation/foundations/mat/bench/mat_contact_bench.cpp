// One storey of mat panels with walls on every span: the scans that make its load points and
// panels and the pressure passes (beta_storey, as the mat step runs it), against writing the
// KW_BTB, KW_BTS and KW_BETA records they give, both in the same run; the times are printed
// for information. The bound is on instructions, counted by valgrind's callgrind on more runs
// of this program (the same from one run to the next whatever the load): exits 1 when the
// passes of a storey run more than kMaxRatios times the instructions of its writes, when a
// storey makes no load points or panels, or when a run fails.
//
// The storey of 60 x 60 panels has 3,600 panel cells, more than the 577 panels a storey's
// summary lists: the first 577 are made and written, the rest are refused (one run-log line),
// so its passes scan every cell and wall but compute 577 panels. The storey of 24 x 24 (576
// panels) fits whole and is run beside it. Each iteration starts from the state the run's
// allocation leaves (tables cleared, work arrays empty); that set-up is not part of the
// passes and is timed on its own for information.
//
// Built by an optimised configuration with VERTA_BENCH=ON as the target mat_contact_bench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calculation/driver/bench/bench_project.h"
#include "calculation/driver/bench/bench_times.h"
#include "calculation/driver/testing/calc_plan.h"
#include "calculation/foundations/mat/mat_foundation.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/slist.h"

namespace {

constexpr int kSizes[] = {60, 24};
// The passes run some 26 times the instructions of the writes on 60 x 60 and 9 times on
// 24 x 24 (measured: 25.84 and 8.98; the writes hold their records in memory, few
// instructions, and the journal's hashes of the bytes written count among them); a fifth above
// each, so that passes a quarter slower fail. Taken again when the writes' work changes.
constexpr double kMaxRatios[] = {31.0, 10.8};

void put(const std::string& root, const std::string& rel, const std::string& bytes) {
  const std::filesystem::path p = std::filesystem::path(root) / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A project with the plan, elements, axial forces and slab list of one storey of spans x
// spans mat panels of 6 x 4 m, a wall on a foundation girder on every span.
struct Storey {
  std::string root;
  int32_t records = 0;
  int cells = 0;  // margins, nodes and spans

  explicit Storey(int spans) : cells(2 * spans + 3) {
    const int n = cells;
    char tmpl[] = "/tmp/verta-bench-XXXXXX";
    root = mkdtemp(tmpl);
    setenv("VERTA_ROOT", root.c_str(), 1);
    put(root, "windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
    put(root, "c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n");
    put(root, "c/ODRIX4/DATA/WBUK.DAT", "1");
    std::filesystem::create_directories(root + "/c/ODRIX4/DATA/zd001");
    wfc_configure(WfcProgram::calculation);
    wfc_init();
    wfc_select(1);

    calc_test::PlanGrid g(n, n, 1);
    std::vector<WlElm> elms;
    elms.reserve(static_cast<size_t>(2 * (spans + 1) * spans));
    for (int y = 1; y < n - 1; y += 2)
      for (int x = 1; x < n - 1; x += 2) g.node(x, y, 0, (x - 1) / 2 * 6000, (y - 1) / 2 * 4000);
    const auto wall = [&](int x, int y) {
      g.segment(x, y, 0, 0, static_cast<int32_t>(elms.size()));
      WlElm& el = elms.emplace_back();
      el.N = 1;
      el.ELM[0].P = 0x1001;
      el.ELM[0].OT[0] = static_cast<int16_t>(y % 2 ? 6000 : 4000);
      el.ELM[0].FRD = records++;
    };
    for (int y = 1; y < n - 1; y += 2)
      for (int x = 2; x < n - 1; x += 2) wall(x, y);
    for (int x = 1; x < n - 1; x += 2)
      for (int y = 2; y < n - 1; y += 2) wall(x, y);
    for (int y = 2; y < n - 2; y += 2)
      for (int x = 2; x < n - 2; x += 2) {
        SSeg& s = g.panel(x, y, 0, 0x10);
        const int16_t slab = 1;
        std::memcpy(reinterpret_cast<char*>(&s) + 200, &slab, 2);
      }
    g.install();
    calc_grid().rcnt.nx = calc_grid().rcnt.ny = static_cast<int16_t>(n / 2);
    calc_test::install_elements(elms);
    std::vector<KwKjc> loads(static_cast<size_t>(records));
    for (size_t i = 0; i < loads.size(); ++i) loads[i].N_T = 100.0f + static_cast<float>(i % 7);
    wfc_writ(F_KW_KJC2, 0, records, loads.data());
    Slist sl{};
    sl.mat_values[0] = 5000;
    wfc_writ(F_SLIST, 0, 1, &sl);
  }
  ~Storey() {
    bench::remove_installation(root);
  }
};

// The storey of the given spans; one at a time, built on first use.
Storey& storey(int spans) {
  static std::unique_ptr<Storey> s;
  if (!s || s->cells != 2 * spans + 3) {
    s.reset();
    s = std::make_unique<Storey>(spans);
  }
  return *s;
}

// Seconds on the monotonic clock (<chrono> does not build with the Shift-JIS execution set).
double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What the storey gave, for the report.
struct Made {
  int32_t points = 0, panels = 0;
};
std::map<int, Made> g_made;

// The run's allocation: tables cleared, load table and slab list read, work arrays empty.
void set_up(benchmark::State& state) {
  storey(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (beta_alloc() != 0) state.SkipWithError("beta_alloc failed");
    beta_free();
  }
}

// The four scans and the passes of storey 0.
void passes(benchmark::State& state) {
  const int spans = static_cast<int>(state.range(0));
  storey(spans);
  for (auto _ : state) {
    if (beta_alloc() != 0) {
      state.SkipWithError("beta_alloc failed");
      break;
    }
    const double t0 = now();
    bench::counted("passes/" + std::to_string(spans), [] { benchmark::DoNotOptimize(beta_storey(0)); });
    state.SetIterationTime(now() - t0);
    g_made[spans] = {beta_state().point_count, beta_state().panel_count};
    beta_free();
  }
}

// Writing the storey's records as the run does, into the tables its allocation cleared.
void writes(benchmark::State& state) {
  const int spans = static_cast<int>(state.range(0));
  storey(spans);
  if (beta_alloc() != 0) state.SkipWithError("beta_alloc failed");
  beta_storey(0);
  const BetaState& st = beta_state();
  for (auto _ : state) {
    for (int16_t id : {F_KW_BTB, F_KW_BTS, F_KW_BETA}) wfc_del(id);
    const double t0 = now();
    bool written = true;
    bench::counted("writes/" + std::to_string(spans), [&] {
      written = wfc_writ(F_KW_BETA, 0, 1, &st.summary) >= 0 && wfc_writ(F_KW_BTB, 0, st.point_count, st.points) >= 0 &&
                wfc_writ(F_KW_BTS, 0, st.panel_count, st.panels) >= 0;
    });
    state.SetIterationTime(now() - t0);
    if (!written) {
      state.SkipWithError("the records could not be written");
      break;
    }
  }
  beta_free();
}

// Each size's benchmarks run together, so that one storey is built once.
void register_all() {
  for (int spans : kSizes) {
    benchmark::RegisterBenchmark("set_up", set_up)->Arg(spans)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("passes", passes)->Arg(spans)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("writes", writes)->Arg(spans)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  std::map<std::string, double> times = bench::run_all(&argc, argv);
  bool ok = true;
  for (size_t k = 0; k < std::size(kSizes); ++k) {
    const int spans = kSizes[k];
    char passes_name[48], writes_name[48];
    std::snprintf(passes_name, sizeof passes_name, "passes/%d/manual_time", spans);
    std::snprintf(writes_name, sizeof writes_name, "writes/%d/manual_time", spans);
    const double p = times[passes_name], w = times[writes_name];
    const double ratio = w > 0 ? p / w : 0.0;
    const Made& m = g_made[spans];
    std::printf("%d x %d panels: %d load points, %d panels made; passes %.3f ms, writes %.3f ms, ratio %.2f, for information\n",
                spans, spans, m.points, m.panels, p, w, ratio);
    const std::string size = std::to_string(spans);
    const uintmax_t passes_counted = bench::count_instructions("passes/" + size, "^passes/" + size + "/");
    const uintmax_t writes_counted = bench::count_instructions("writes/" + size, "^writes/" + size + "/");
    ok = bench::instructions_within(("passes against writes on " + size + " x " + size).c_str(), passes_counted,
                                    writes_counted, kMaxRatios[k]) &&
         ok;
    if (m.points <= 0 || m.panels <= 0) std::printf("the storey made no load points or panels\n");
    ok = ok && p > 0 && w > 0 && m.points > 0 && m.panels > 0;
  }
  ok = ok && !bench::failed();
  std::printf("%s\n", ok ? "within the limits" : "OUTSIDE THE LIMITS");
  return ok ? 0 : 1;
}
