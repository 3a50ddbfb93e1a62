// The floor division of the mat slab: the five tables of every run, the ordinary and mat
// cases of a panel, the foundation cantilever slab, the node-beam table of a second run, a
// failed load array, the cantilever run's errors, and the ordinary loads against the
// recognition's floor step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/cmq_mat_loads.h"
#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/foundations/mat/matfl.h"
#include "common/platform/memory.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ircg.h"
#include "common/tables/kw_bts.h"
#include "common/tables/kw_kjgw.h"
#include "common/tables/mconc.h"
#include "common/tables/slc.h"
#include "common/tables/slist.h"
#include "common/tables/ctlst.h"
#include "common/tables/tlist.h"
#include "recognition/auto_elements.h"
#include "recognition/auto_steps.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_loads.h"
#include "recognition/floor/flr_panel.h"
#include "recognition/testing/yk_test_fixture.h"

namespace {

using calc_test::read_table;

constexpr float kMatTol = 1e-3f;

// The tables a run writes, in the order it clears them.
constexpr int16_t kTables[5] = {F_KW_KJCW2, F_KW_KJGW2, F_KW_KJCW_SAT, F_KW_KJGW_SAT, F_SLC2};

// The test building: two spans of 6 m in X and one of 4 m in Y, a base level with a
// foundation girder on every span and one storey above with walls, a girder on the middle
// line, and slab list 1 (150 mm, finish 600 N/m2, live loads 1800 and 800 N/m2) on its
// panels; the mat slab, where a test lays one, also takes list 1.
calc_test::BuildingPlan test_plan() {
  calc_test::BuildingPlan plan;
  plan.spans_x = 2;
  plan.spans_y = 1;
  plan.above = 1;
  plan.slab_list = 1;
  plan.girders = {{3, 2}};
  return plan;
}

calc_test::Building write_test_building() {
  calc_test::Building b = calc_test::write_building(test_plan());
  Slist s{};
  std::snprintf(s.name, sizeof s.name, "S15");
  s.thickness = 150;
  s.finish_load = 600;
  s.loads[3] = 1800;
  s.loads[4] = 800;
  calc_test::write_table(F_SLIST, std::vector<Slist>{s});
  // No special load of a span (an empty table, as the input program leaves it) and one
  // cantilever special load that no member names: the masters read without a complaint.
  calc_test::write_table(F_TLIST, std::vector<Tlist>{});
  Ctlst cantilever{};
  cantilever.name[0] = 'C';
  cantilever.type = 2;
  cantilever.w = 2;
  calc_test::write_table(F_CTLST, std::vector<Ctlst>{cantilever});
  // Every panel is a panel of one cell: its far corner is its own cell.
  auto cells = read_table<IdSeg>(F_IDSEG);
  auto panels = read_table<SSeg>(F_S_SEG);
  for (int z = 0; z < b.nz; ++z)
    for (int y = 0; y < b.ny; ++y)
      for (int x = 0; x < b.nx; ++x) {
        const IdSeg& c = cells[static_cast<size_t>((z * b.ny + y) * b.nx + x)];
        if (c.kind != cell_kind::panel) continue;
        panels[static_cast<size_t>(c.record)].ref_x_index = static_cast<int16_t>(x);
        panels[static_cast<size_t>(c.record)].ref_y_index = static_cast<int16_t>(y);
      }
  calc_test::write_table(F_S_SEG, panels);
  return b;
}

bool all_zero(const void* rec, size_t bytes) {
  const auto* b = static_cast<const unsigned char*>(rec);
  for (size_t i = 0; i < bytes; ++i)
    if (b[i]) return false;
  return true;
}

template <typename T>
bool all_zero(const std::vector<T>& v) {
  return v.empty() || all_zero(v.data(), v.size() * sizeof(T));
}

template <typename T>
bool same(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

class MatflMain : public calc_test::CalcTest {
 protected:
  void fresh_state() override {
    CalcTest::fresh_state();
    plat::reset_memory();
    flr_host() = FlrHost{};
    flr_reset_loads();
    flr_reset_work();
  }

  void load() {
    b_ = write_test_building();
    load_model();
  }

  // Records that no run may leave behind in any of the five tables.
  void stale_tables() {
    const std::vector<char> junk(404 * 9, 'x');
    for (const int16_t t : kTables) {
      wfc_del(t);
      wfc_writ(t, 0, 3, junk.data());
    }
  }

  static IdSeg& cell(int x, int y, int z) { return *calc_cell(x, y, z); }
  static SSeg& panel(int x, int y, int z) { return *calc_cell_sseg(calc_cell(x, y, z)); }
  static ElmPiece& piece(int x, int y, int z) {
    return ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z))->ELM[0];
  }
  // The mat slab (list 1) on panel cell (x, y) of the base level, linked to KW_BTS record
  // link - 1 (0 none).
  static void mat_panel(int x, int y, int16_t link, uint32_t flags = 0x10) {
    cell(x, y, 0).flags |= flags;
    panel(x, y, 0).lower_slab[0] = 1;
    panel(x, y, 0).mat_link = link;
  }
  // KW_BTS with one panel of mean contact pressure sigma kN/m2.
  static void contact_pressure(float sigma) {
    KwBtsRecord r{};
    r.x = 2, r.y = 2;
    r.sigma_m = sigma;
    wfc_del(F_KW_BTS);
    wfc_writ(F_KW_BTS, 0, 1, &r);
  }

  calc_test::Building b_;
};

TEST_F(MatflMain, WithoutMatSlabsEveryRunRewritesTheFiveTables) {
  load();
  const Kicnt k = calc_model().kicnt;
  ASSERT_GT(k.COL_LOADS, 0);
  ASSERT_GT(k.GIR_LOADS, 0);
  std::vector<KwKjcw> first_columns;
  std::vector<KwKjgw> first_girders;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    stale_tables();
    wfc_close_all();
    const std::string log_before = log();
    ASSERT_EQ(matfl_main(), 0);
    wfc_close_all();
    EXPECT_EQ(log(), log_before);  // no run-log line
    const auto columns = read_table<KwKjcw>(F_KW_KJCW2);
    const auto girders = read_table<KwKjgw>(F_KW_KJGW2);
    ASSERT_EQ(static_cast<int32_t>(columns.size()), k.COL_LOADS);
    ASSERT_EQ(static_cast<int32_t>(girders.size()), k.GIR_LOADS);
    EXPECT_EQ(static_cast<int32_t>(read_table<KwKjcwSat>(F_KW_KJCW_SAT).size()), k.COL_LOADS);
    EXPECT_EQ(static_cast<int32_t>(read_table<KwKjgwSat>(F_KW_KJGW_SAT).size()), k.GIR_LOADS);
    EXPECT_TRUE(all_zero(read_table<KwKjcwSat>(F_KW_KJCW_SAT)));
    EXPECT_TRUE(all_zero(read_table<KwKjgwSat>(F_KW_KJGW_SAT)));
    EXPECT_EQ(wfc_rcnt(F_SLC2), 0);
    // The walls of the storey carry its slabs; the foundation girders below carry nothing.
    EXPECT_GT(columns[static_cast<size_t>(piece(2, 1, 1).FRD)].S_K, 0.0f);
    EXPECT_TRUE(all_zero(&girders[static_cast<size_t>(piece(2, 1, 0).FRD)], sizeof(KwKjgw)));
    EXPECT_GT(girders[static_cast<size_t>(piece(3, 2, 1).FRD)].S_K[0], 0.0f);
    if (run == 0) {
      first_columns = columns;
      first_girders = girders;
    } else {
      EXPECT_TRUE(same(columns, first_columns));
      EXPECT_TRUE(same(girders, first_girders));
    }
    // The arrays are given back with the run.
    EXPECT_EQ(flr_loads().kjcw, nullptr);
    EXPECT_EQ(cmq_mat_arrays().girders, nullptr);
  }
}

TEST_F(MatflMain, MatPanelLoadsCarryTheContactPressureOfItsLink) {
  struct Case {
    const char* what;
    int16_t link;
    bool ground;
  } cases[] = {
      {"first run: no link yet", 0, false},
      {"second run: linked to its contact pressure", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    load();
    contact_pressure(20.0f);
    mat_panel(2, 2, c.link);
    ASSERT_EQ(matfl_main(), 0);
    const auto girders = read_table<KwKjgw>(F_KW_KJGW2);
    const auto ground = read_table<KwKjgwSat>(F_KW_KJGW_SAT);
    // The four foundation girders round the panel: bottom and right run forward, top and
    // left back.
    struct Side {
      int x, y;
      uint32_t flag;
    } sides[] = {{2, 1, 0x2000}, {3, 2, 0x2000}, {2, 3, 0x4000}, {1, 2, 0x4000}};
    for (const Side& s : sides) {
      SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
      const ElmPiece& p = piece(s.x, s.y, 0);
      EXPECT_EQ(p.P & (0x2000 | 0x4000), s.flag);
      EXPECT_GT(girders[static_cast<size_t>(p.FRD)].S_K[0], 0.0f);
      EXPECT_EQ(!all_zero(&ground[static_cast<size_t>(p.FRD)], sizeof(KwKjgwSat)), c.ground);
    }
    // The girders of the other panel take nothing; one division record per side.
    EXPECT_TRUE(all_zero(&girders[static_cast<size_t>(piece(4, 1, 0).FRD)], sizeof(KwKjgw)));
    EXPECT_EQ(wfc_rcnt(F_SLC2), 4);
  }
}

TEST_F(MatflMain, PanelWithBothSlabsIsDividedOnceForEach) {
  // The storey's panel (2, 2, 1) with its ordinary slab, the mat slab list, or both.
  auto columns = [&](uint32_t flags) {
    restart();
    load();
    cell(2, 2, 1).flags = flags;
    panel(2, 2, 1).lower_slab[0] = 1;
    EXPECT_EQ(matfl_main(), 0);
    return read_table<KwKjcw>(F_KW_KJCW2);
  };
  // The other panel of the storey loads its walls in every case.
  const auto other = columns(0);
  const auto ordinary = columns(0x1);
  const auto mat = columns(0x10);
  const auto both = columns(0x11);
  ASSERT_EQ(both.size(), other.size());
  ASSERT_EQ(both.size(), ordinary.size());
  ASSERT_EQ(both.size(), mat.size());
  const size_t bottom = static_cast<size_t>(piece(2, 1, 1).FRD);
  EXPECT_EQ(other[bottom].S_K, 0.0f);
  EXPECT_GT(ordinary[bottom].S_K, 0.0f);
  EXPECT_GT(mat[bottom].S_K, 0.0f);
  for (size_t i = 0; i < both.size(); ++i) {
    EXPECT_NEAR(both[i].S_K + other[i].S_K, ordinary[i].S_K + mat[i].S_K, kMatTol) << i;
    EXPECT_NEAR(both[i].S_J + other[i].S_J, ordinary[i].S_J + mat[i].S_J, kMatTol) << i;
  }
}

TEST_F(MatflMain, FoundationCantileverSlabIsOutlinedAndLoaded) {
  load();
  contact_pressure(20.0f);
  // A 1 m cantilever of the mat slab on side 1 (-90 degrees, outside the building) of the
  // bottom foundation girder (2, 1) from (0, 0) to (6000, 0), linked to the contact pressure.
  cell(2, 1, 0).flags |= 0x400;
  WSeg2& lower = *calc_cell_wseg2(calc_cell(2, 1, 0));
  CantileverSlabBlock& cs = lower.lower[1];
  cs.side = 1;
  cs.slab_list = 1;
  cs.start = 0;
  cs.length = 6000;
  cs.projection = 1000;
  lower.mat_link[1] = 1;

  int32_t corners[4][3] = {};
  MatflRun run;
  ASSERT_EQ(matfl_cs_outline(2, 1, 0, 1, corners, run), 0);
  const int32_t expected[4][3] = {{0, 0, 0}, {6000, 0, 0}, {6000, -1000, 0}, {0, -1000, 0}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(corners[i][k], expected[i][k]) << i << "," << k;
  ASSERT_EQ(run.count, 1);
  EXPECT_EQ(run.pieces[0].x, 2);
  EXPECT_EQ(run.pieces[0].y, 1);
  EXPECT_EQ(run.pieces[0].z, 0);
  EXPECT_EQ(run.pieces[0].piece, 0);

  ASSERT_EQ(matfl_main(), 0);
  const ElmPiece& p = piece(2, 1, 0);
  const auto girders = read_table<KwKjgw>(F_KW_KJGW2);
  const auto ground = read_table<KwKjgwSat>(F_KW_KJGW_SAT);
  EXPECT_GT(girders[static_cast<size_t>(p.FRD)].CSK[0], 0.0f);
  EXPECT_FALSE(all_zero(&ground[static_cast<size_t>(p.FRD)], sizeof(KwKjgwSat)));
  EXPECT_EQ(p.P & (0x2000 | 0x4000), 0x4000u);  // the run walks the girder backwards
  EXPECT_EQ(wfc_rcnt(F_SLC2), 1);
}

TEST_F(MatflMain, CantileverRunErrors) {
  load();
  // The bottom foundation girder (2, 1) of the base level runs from (0, 0) to (6000, 0).
  struct Case {
    const char* what;
    int16_t side;
    int32_t first_x, second_x;
    const char* error;
  } cases[] = {
      {"no end rule", -1, 0, 6000, "3101 床の向きが認識出来ません\tX方向 階[0] 通り[1] スパン[1]"},
      {"nothing at the first end", 0, -5000, 6000, "3102 床の左に部材がありません"},
      {"nothing at the second end", 0, 0, 20000, "3103 床の右に部材がありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    load();
    const int16_t at[3] = {2, 1, 0};
    CantileverSlabBlock cs{};
    cs.side = c.side;
    cs.slab_list = 1;
    const CantileverBeamSlot beams[2] = {};
    const int32_t corners[4][3] = {{c.first_x, 0, 0}, {c.second_x, 0, 0}, {6000, 1000, 0}, {0, 1000, 0}};
    EXPECT_EQ(matfl_cs_run(0, at, cs, beams, corners), -1);
    wfc_close_all();
    EXPECT_NE(errors().find(c.error), std::string::npos) << errors();
  }
  // Both ends on the girder: the run holds its one piece, and no error is added.
  restart();
  load();
  const int16_t at[3] = {2, 1, 0};
  CantileverSlabBlock cs{};
  cs.slab_list = 1;
  const CantileverBeamSlot beams[2] = {};
  const int32_t corners[4][3] = {{0, 0, 0}, {6000, 0, 0}, {6000, 1000, 0}, {0, 1000, 0}};
  wfc_close_all();
  const std::string before = errors();
  EXPECT_EQ(matfl_cs_run(0, at, cs, beams, corners), 0);
  EXPECT_EQ(flr_work().SKN[0].mpn, 1);
  wfc_close_all();
  EXPECT_EQ(errors(), before);
}

TEST_F(MatflMain, SecondRunLoadsTheNodeBeamTableAgain) {
  load();
  // A node beam at node (3, 1) of the storey, carried by the wall (2, 1) beside it.
  cell(3, 1, 1).flags |= 0x10;
  calc_cell_pseg(calc_cell(3, 1, 1))->cantilever[0].beam_list = 1;
  Ircg r{};
  r.P[0] = 3, r.P[1] = 1, r.P[2] = 1;
  r.EP[0] = 2, r.EP[1] = 1, r.EP[2] = 1;
  wfc_writ(F_IRCG, 0, 1, &r);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    piece(2, 1, 1).P &= ~0x40000u;
    ASSERT_EQ(matfl_main(), 0);
    EXPECT_NE(piece(2, 1, 1).P & 0x40000u, 0u);  // the carrying piece was found
    EXPECT_EQ(flr_loads().ircg, nullptr);
    EXPECT_EQ(flr_loads().ircg_count, 0);
  }
}

TEST_F(MatflMain, FailedLoadArrayStopsTheRunAndWritesNothing) {
  load();
  mat_panel(2, 2, 0);
  std::set<std::string> seen;
  // The allocations of the load masters come first: fail each one in turn until each of the
  // four arrays has failed once.
  for (int n = 1; n < 400 && seen.size() < 4; ++n) {
    stale_tables();
    wfc_close_all();
    const size_t before = log().size();
    plat::mem_fail_nth(n);
    ASSERT_EQ(matfl_main(), 0);
    plat::reset_memory();
    wfc_close_all();
    std::string added = log().substr(before);
    std::erase(added, '\r');
    for (const char* name : {"kjcw", "kjcw_sat", "kjgw", "kjgw_sat"}) {
      if (!added.ends_with("(1) " + std::string(name) + " malloc error\n")) continue;
      SCOPED_TRACE(name);
      seen.insert(name);
      for (const int16_t t : kTables) EXPECT_EQ(wfc_rcnt(t), 0) << t;
      EXPECT_NE(errors().find("3000 メモリーアロケートエラー"), std::string::npos);
      EXPECT_EQ(flr_loads().kjcw, nullptr);
      EXPECT_EQ(cmq_mat_arrays().columns, nullptr);
    }
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MatflMain, CellWithoutElementIsPassedOver) {
  load();
  mat_panel(2, 2, 0);
  flr_host().element = [](int16_t, int16_t, int16_t) -> WlElm* { return nullptr; };
  const int16_t at[3] = {2, 2, 0};
  // The outline finds no member on the panel's sides: the panel is given up, not read
  // through a missing element.
  EXPECT_EQ(flr_outline(at), -1);
  EXPECT_EQ(wl_nsa(at, 1), -1);
  EXPECT_EQ(wfc_rcnt(F_CHKRSL), 1);
}

// The recognition's floor step and the mat floor division on the same building.
class MatflFloorStep : public yk_test::YkTest {};

TEST_F(MatflFloorStep, OrdinaryLoadsEqualTheRecognitionsFloorStep) {
  write_test_building();
  ASSERT_EQ(m_init(), 0);
  AutoElements& ae = auto_elements();
  const auto elms = read_table<WlElm>(F_WL_ELM);
  ASSERT_EQ(static_cast<int32_t>(elms.size()), ae.count);
  std::memcpy(static_cast<void*>(ae.elms), elms.data(), elms.size() * sizeof(WlElm));
  ae.kicnt = read_table<Kicnt>(F_KICNT).at(0);
  ASSERT_EQ(YK_MAIN(), 0);
  wfc_close_all();
  const auto floor_girders = read_table<KwKjgw>(F_KW_KJGW);
  const auto floor_columns = read_table<KwKjcw>(F_KW_KJCW);

  auto_reset_elements();
  calc_reset_grid();
  wfc_configure(WfcProgram::calculation);
  load_model();
  flr_host() = FlrHost{};
  ASSERT_EQ(matfl_main(), 0);
  wfc_close_all();
  const auto girders = read_table<KwKjgw>(F_KW_KJGW2);
  const auto columns = read_table<KwKjcw>(F_KW_KJCW2);

  ASSERT_EQ(girders.size(), floor_girders.size());
  ASSERT_EQ(columns.size(), floor_columns.size());
  bool loaded = false;
  auto compare = [&](const void* a, const void* b, size_t floats, size_t record) {
    const auto* x = static_cast<const float*>(a);
    const auto* y = static_cast<const float*>(b);
    for (size_t i = 0; i < floats; ++i) {
      EXPECT_NEAR(x[i], y[i], kMatTol) << "record " << record << " value " << i;
      loaded = loaded || x[i] != 0.0f;
    }
  };
  for (size_t r = 0; r < girders.size(); ++r) compare(&girders[r], &floor_girders[r], offsetof(KwKjgw, reserved192) / 4, r);
  for (size_t r = 0; r < columns.size(); ++r) compare(&columns[r], &floor_columns[r], sizeof(KwKjcw) / 4, r);
  EXPECT_TRUE(loaded);
}

}  // namespace
