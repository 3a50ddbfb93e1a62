// One storey of 60 x 60 mat panels with walls on every span: the scans that make the load
// points and panels and the pressure passes, against writing the KW_BTB, KW_BTS and KW_BETA
// records they give. The passes should take at most about three times as long as the writes.
// A storey lists at most 577 panels and every panel beyond is refused with a run-log line,
// so the 60 x 60 storey mostly measures those lines; 24 x 24 (576 panels) is run beside it.
// Built by an optimised configuration with VERTA_BENCH=ON as the target mat_contact_bench.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_plan.h"
#include "calculation/foundations/mat/mat_foundation.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/slist.h"

namespace {


void put(const std::string& root, const std::string& rel, const std::string& bytes) {
  const std::filesystem::path p = std::filesystem::path(root) / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A project with the plan, elements, axial forces and slab list of the storey.
struct Storey {
  std::string root;
  int32_t records = 0;
  int cells = 0;  // margins, nodes and spans

  explicit Storey(int spans) : cells(2 * spans + 3) {
    const int kCells = cells;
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

    calc_test::PlanGrid g(kCells, kCells, 1);
    std::vector<WlElm> elms;
    for (int y = 1; y < kCells - 1; y += 2)
      for (int x = 1; x < kCells - 1; x += 2) g.node(x, y, 0, (x - 1) / 2 * 6000, (y - 1) / 2 * 4000);
    const auto wall = [&](int x, int y) {
      g.segment(x, y, 0, 0, static_cast<int32_t>(elms.size()));
      WlElm el{};
      el.N = 1;
      el.ELM[0].P = 0x1001;
      el.ELM[0].OT[0] = static_cast<int16_t>(y % 2 ? 6000 : 4000);
      el.ELM[0].FRD = records++;
      elms.push_back(el);
    };
    for (int y = 1; y < kCells - 1; y += 2)
      for (int x = 2; x < kCells - 1; x += 2) wall(x, y);
    for (int x = 1; x < kCells - 1; x += 2)
      for (int y = 2; y < kCells - 1; y += 2) wall(x, y);
    for (int y = 2; y < kCells - 2; y += 2)
      for (int x = 2; x < kCells - 2; x += 2) {
        SSeg& s = g.panel(x, y, 0, 0x10);
        const int16_t slab = 1;
        std::memcpy(reinterpret_cast<char*>(&s) + 200, &slab, 2);
      }
    g.install();
    calc_grid().rcnt.nx = calc_grid().rcnt.ny = kCells / 2;
    calc_test::install_elements(elms);
    std::vector<KwKjc> loads(static_cast<size_t>(records));
    for (size_t i = 0; i < loads.size(); ++i) loads[i].N_T = 100.0f + static_cast<float>(i % 7);
    wfc_writ(F_KW_KJC2, 0, records, loads.data());
    Slist sl{};
    sl.mat_values[0] = 5000;
    wfc_writ(F_SLIST, 0, 1, &sl);
  }
  ~Storey() {
    wfc_close_all();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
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

// The scans and one pressure pass of the storey, as the mat step runs them.
void passes(benchmark::State& state) {
  const int kCells = storey(static_cast<int>(state.range(0))).cells;
  for (auto _ : state) {
    beta_alloc();
    BetaState& st = beta_state();
    std::memset(&st.summary, 0, sizeof st.summary);
    for (int y = 1; y < kCells - 1; y += 2)
      for (int x = 2; x < kCells - 1; x += 2) beta_column_point(x, y, 0);
    for (int x = 1; x < kCells - 1; x += 2)
      for (int y = 2; y < kCells - 1; y += 2) beta_column_point(x, y, 0);
    for (int y = 2; y < kCells - 2; y += 2)
      for (int x = 2; x < kCells - 2; x += 2) beta_panel(x, y, 0);
    beta_centres();
    for (int i = 0; i < st.panel_count; ++i) beta_panel_inertia(i);
    beta_moments();
    for (int j = 0; j < st.point_count; ++j) beta_point_pressure(j);
    for (int i = 0; i < st.panel_count; ++i) beta_panel_pressure(i);
    benchmark::DoNotOptimize(st.summary);
    beta_free();
  }
}
BENCHMARK(passes)->Arg(60)->Arg(24)->Unit(benchmark::kMillisecond);

// Writing the records the storey gives: one per load point and panel and the summary.
void writes(benchmark::State& state) {
  const int spans = static_cast<int>(state.range(0));
  const Storey& s = storey(spans);
  std::vector<KwBtbRecord> points(static_cast<size_t>(s.records));
  std::vector<KwBtsRecord> panels(static_cast<size_t>(std::min(spans * spans, 577)));
  KwBetaRecord summary{};
  for (auto _ : state) {
    wfc_writ(F_KW_BTB, 0, static_cast<int32_t>(points.size()), points.data());
    wfc_writ(F_KW_BTS, 0, static_cast<int32_t>(panels.size()), panels.data());
    wfc_writ(F_KW_BETA, 0, 1, &summary);
  }
}
BENCHMARK(writes)->Arg(60)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
