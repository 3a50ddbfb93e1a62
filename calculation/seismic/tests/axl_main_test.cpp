// Axial-force takedown: the side transfer of the walls above onto a girder with its spread
// zones, the girder ends into the columns beside them or at their node, the missing carrier,
// the footing loads, conservation of the loads on whole buildings, and the mat-foundation set.
#include "calculation/seismic/axl_main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "calculation/driver/calc_init.h"
#include "calculation/driver/load_constants.h"
#include "calculation/driver/load_records.h"
#include "calculation/driver/testing/load_cells.h"
#include "calculation/driver/warn.h"
#include "calculation/seismic/axl_cells.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_chihan.h"
#include "common/tables/kw_kjgw.h"

using calc_test::read_table;
using calc_test::expect_pair;
using calc_test::write_table;

namespace {

constexpr double kTol = 1e-4;

ElmPiece column_piece(int32_t mp, int16_t length, int32_t frd) {
  ElmPiece p{};
  p.P = piece_flag::wall_column;
  p.MP = mp;
  p.EP = mp + length;
  p.OT[0] = length;
  p.FRD = frd;
  return p;
}

// Level 1 at (2, 1): a wall column 1 m long, a girder line of `length` mm (600 deep), and a
// second wall column unless `end_column` is false; level 2 above: one wall column 1 m long
// at 2 to 3 m from the girder's start (N_T 30, N_JT 25). Column records 0 and 1 are level
// 1's, record 2 the wall above.
class SideTransfer : public calc_test::LoadCells {
 protected:
  void build(int16_t length, bool end_column = true, float theta = 45.0f) {
    levels(3);
    piece(1, 0) = column_piece(0, 1000, 0);
    ElmPiece& g = piece(1, 1);
    g.P = piece_flag::girder | 0x100 | 0x200;
    g.MP = 1000;
    g.EP = 1000 + length;
    g.OT[0] = length;
    if (end_column) piece(1, 2) = column_piece(1000 + length, 1000, 1);
    piece(2, 0) = column_piece(3000, 1000, 2);
    cell_flags(1) = segment_flag::wall | segment_flag::beam;
    install({line(length, 600, 300)});
    calc_model().jis_k.transfer_angle = theta;
    KwKjg girder{};
    girder.BZ[0] = length / 1000.0f;
    girder.BZ[1] = 0.6f;
    girder.BZ[2] = 0.3f;
    write_table(F_KW_KJG, std::vector<KwKjg>{girder});
    std::vector<KwKjc> walls(3);
    walls[2].N_T = 30;
    walls[2].N_JT = 25;
    write_table(F_KW_KJC, walls);
  }
};

TEST_F(SideTransfer, WallAboveOnTheGirderAndTheEndsIntoTheColumns) {
  build(6000);
  ASSERT_EQ(axl_main(0), 0);
  const KwKjg g = girders()[0];
  expect_pair(g.MV, 0.6, 0.6);
  expect_pair(g.N_T, 17.5, 12.5);
  expect_pair(g.N_JT, 14.5833, 10.4167);
  expect_pair(g.N_S, 0, 0);
  expect_pair(g.N_K, 0, 0);
  expect_pair(g.C[kj_row::walls_above], -25.5208, 18.2292);
  expect_pair(g.Q[kj_row::walls_above], -17.5, 12.5);
  EXPECT_NEAR(g.M[kj_row::walls_above], 37.5, kTol);
  EXPECT_EQ(g.B, kj_state::side_walls | kj_state::end_i_columns | kj_state::end_j_columns);
  const std::vector<KwKjc> c = columns();
  EXPECT_NEAR(c[0].N_T, 17.5, kTol);
  EXPECT_NEAR(c[0].N_JT, 14.5833, kTol);
  expect_pair(c[0].MV, 0, 0.6);  // the girder's spread length on the column's end side
  EXPECT_NEAR(c[1].N_T, 12.5, kTol);
  expect_pair(c[1].MV, 0.6, 0);
  EXPECT_NEAR(c[2].N_T, 30, kTol);  // the top level keeps its own loads
  EXPECT_EQ(warn_state().record.flag[10], 0);
}

TEST_F(SideTransfer, AngleOtherThan45WidensTheSpreadAndIsWarned) {
  build(6000, true, 30.0f);
  ASSERT_EQ(axl_main(0), 0);
  expect_pair(girders()[0].MV, 1.03923, 1.03923);
  EXPECT_EQ(warn_state().record.flag[10], 1);
  EXPECT_NEAR(warn_get(10), 30.0, kTol);
}

TEST_F(SideTransfer, ShortGirderIsAllSpreadZone) {
  struct Case {
    bool end_column;
    double mv0, mv1;
  } cases[] = {{true, 0.25, 0.25}, {false, 0.5, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end_column);
    redo();
    build(500, c.end_column);
    // The wall above would stand on the girder but for the spread zones.
    element(2).ELM[0].MP = 1000;
    install({line(500, 600, 300)});
    ASSERT_EQ(axl_main(0), 0);
    const KwKjg g = girders()[0];
    expect_pair(g.MV, c.mv0, c.mv1);
    EXPECT_EQ(g.M[kj_row::walls_above], 0.0f);
    EXPECT_TRUE(g.B & kj_state::side_walls);
  }
}

// The test building with three storeys and 2 x 2 spans, its walls on the grid lines, the
// girders named by the case, and the loads of the load step.
class Takedown : public calc_test::LoadCells {
 protected:
  void build(calc_test::BuildingPlan plan) {
    plan.spans_x = 2;
    plan.spans_y = 2;
    plan.above = 2;
    b_ = calc_test::write_building(plan);
    load_model();
    calc_model().jis_k.transfer_angle = 45.0f;
    ASSERT_EQ(calc_file_init(), 0);
  }
  WlElm& element(int x, int y, int z) { return calc_model().elms[calc_test::element_number(b_, x, y, z)]; }
  int32_t frd(int x, int y, int z) { return element(x, y, z).ELM[0].FRD; }
  // N_T of every member record of a level: both ends of its girders and its columns.
  double level_total(int z, bool with_girders) {
    const std::vector<KwKjg> g = girders();
    const std::vector<KwKjc> c = columns();
    double sum = 0;
    for (int y = 1; y < b_.ny - 1; ++y)
      for (int x = 1; x < b_.nx - 1; ++x) {
        const int e = calc_test::element_number(b_, x, y, z);
        if (e < 0 || calc_model().elms[e].N == 0) continue;
        const ElmPiece& p = calc_model().elms[e].ELM[0];
        if (p.P & piece_flag::wall_column)
          sum += c.at(static_cast<size_t>(p.FRD)).N_T;
        else if (with_girders)
          sum += g.at(static_cast<size_t>(p.FRD)).N_T[0] + g.at(static_cast<size_t>(p.FRD)).N_T[1];
      }
    return sum;
  }
  calc_test::Building b_;
};

TEST_F(Takedown, LoadsOfTheUpperLevelsReachTheWallsOfLevel1) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> girders;
    float snow;
  } cases[] = {
      {"walls only", {}, 0.0f},
      {"girders between walls", {{4, 3}, {2, 1}, {3, 2}}, 0.0f},
      {"girders with floor loads and snow", {{4, 3}, {3, 4}}, 0.35f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    calc_test::BuildingPlan plan;
    plan.girders = c.girders;
    plan.snow_long = c.snow;
    build(plan);
    // Floor loads on every member of the upper levels.
    std::vector<KwKjgw> gw(static_cast<size_t>(b_.girder_lines));
    std::vector<KwKjcw> cw(static_cast<size_t>(b_.column_loads));
    for (KwKjgw& w : gw) {
      w.S_K[0] = 3, w.S_K[1] = 5;
      w.S_S[0] = w.S_S[1] = 2;
      w.CSK[1] = 1;
    }
    for (KwKjcw& w : cw) {
      w.S_K = 4;
      w.S_S = 1;
      w.T_K = 0.5f;
    }
    write_table(F_KW_KJGW, gw);
    write_table(F_KW_KJCW, cw);
    for (int z = 1; z < b_.nz; ++z)
      for (int y = 1; y < b_.ny - 1; ++y)
        for (int x = 1; x < b_.nx - 1; ++x) {
          const int e = calc_test::element_number(b_, x, y, z);
          if (e >= 0 && calc_model().elms[e].N > 0) calc_model().elms[e].ELM[0].P |= piece_flag::slab_left;
        }
    ASSERT_EQ(load_main(0), 0);
    const double loads = level_total(1, true) + level_total(2, true);
    ASSERT_GT(loads, 100.0);
    ASSERT_EQ(axl_main(0), 0);
    EXPECT_NEAR(level_total(1, false), loads, 1e-3);
    // The girders of level 0 meet without columns: only their node groups, which have no
    // support, may complain.
    EXPECT_EQ(errors().find("9001"), std::string::npos) << errors();
  }
}

TEST_F(Takedown, GirderEndAtANodeOfColumns) {
  struct Case {
    const char* what;
    bool collinear;
  } cases[] = {{"a collinear column takes it all", true}, {"two perpendicular columns share it", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    calc_test::BuildingPlan plan;
    plan.girders = {{4, 3}};
    if (!c.collinear) plan.empty = {{2, 3}};
    build(plan);
    ASSERT_EQ(load_main(0), 0);
    // Spread lengths to see which column takes the girder's.
    std::vector<KwKjg> g = girders();
    KwKjg& girder = g[static_cast<size_t>(frd(4, 3, 1))];
    girder.MV[0] = 0.7f;
    write_table(F_KW_KJG, g);
    std::vector<KwKjc> before = columns();
    for (KwKjc& k : before) k.MV[0] = k.MV[1] = 0.2f;
    write_table(F_KW_KJC, before);
    axl_lr_transfer(4, 3, 1, 0);
    const std::vector<KwKjc> after = columns();
    const double end = girder.N_T[0];
    ASSERT_GT(end, 1.0);
    auto gained = [&](int x, int y) {
      const size_t n = static_cast<size_t>(frd(x, y, 1));
      return after[n].N_T - before[n].N_T;
    };
    if (c.collinear) {
      EXPECT_NEAR(gained(2, 3), end, 1e-3);
      EXPECT_FLOAT_EQ(after[static_cast<size_t>(frd(2, 3, 1))].MV[1], 0.7f);
      EXPECT_EQ(gained(3, 2), 0.0f);
      EXPECT_EQ(gained(3, 4), 0.0f);
    } else {
      for (auto [x, y] : {std::pair{3, 2}, std::pair{3, 4}}) {
        EXPECT_NEAR(gained(x, y), end / 2, 1e-3);
        expect_pair(after[static_cast<size_t>(frd(x, y, 1))].MV, 0.2, 0.2);
      }
    }
    EXPECT_TRUE(girders()[static_cast<size_t>(frd(4, 3, 1))].B & kj_state::end_i_columns);
  }
}

TEST_F(Takedown, GirderEndWithoutCarrierIsReported) {
  calc_test::BuildingPlan plan;
  plan.girders = {{2, 1}};
  plan.empty = {{1, 2}};  // nothing meets the girder's start node
  build(plan);
  // A foundation beam: no node group takes its ends.
  element(2, 1, 1).ELM[0].P = piece_flag::beam_kind3 | 0x100 | 0x200;
  ASSERT_EQ(load_main(0), 0);
  const KwKjg before = girders()[static_cast<size_t>(frd(2, 1, 1))];
  ASSERT_EQ(axl_main(0), 0);
  const KwKjg after = girders()[static_cast<size_t>(frd(2, 1, 1))];
  EXPECT_EQ(after.N_T[0], before.N_T[0]);  // the start end stays where it was
  EXPECT_FALSE(after.B & (kj_state::end_i_onward | kj_state::end_i_columns));
  EXPECT_TRUE(after.B & kj_state::end_j_columns);
  EXPECT_NE(errors().find("9001 伝達部材なし\tX方向 階[1] 通り[1] スパン[1]"), std::string::npos) << errors();
  EXPECT_NE(log().find("LEFT DAME (2,1,1)"), std::string::npos);
}

TEST_F(Takedown, MatRunLeavesTheCalculationsTablesAndFootingsAlone) {
  calc_test::BuildingPlan plan;
  plan.footings = true;
  plan.supported_base = true;
  build(plan);
  IdSeg* panel = calc_cell(2, 2, 1);
  panel->flags |= panel_flag::floor_panel;
  ASSERT_EQ(load_main(0), 0);
  ASSERT_EQ(axl_main(0), 0);
  wfc_close_all();
  const std::string kjg = table("KW_KJG"), kjc = table("KW_KJC"), cells = table("KW_CHIHAN");
  ASSERT_EQ(cells.size(), 40u + sizeof(KwChihan));
  const WlElm& footing = element(2, 1, 0);
  ASSERT_NE(footing.ELM[0].FOOT_GRP, 0);
  const float ks = footing.ELM[0].KS_N;
  EXPECT_NEAR(ks, columns()[static_cast<size_t>(frd(2, 1, 0))].N_T, 1e-3);
  ASSERT_EQ(load_main(1), 0);
  ASSERT_EQ(axl_main(1), 0);
  wfc_close_all();
  EXPECT_EQ(table("KW_KJG"), kjg);
  EXPECT_EQ(table("KW_KJC"), kjc);
  EXPECT_EQ(table("KW_CHIHAN"), cells);
  EXPECT_EQ(footing.ELM[0].KS_N, ks);
  // The twins went through the same takedown.
  const std::vector<KwKjc> own = columns(), mat = columns(F_KW_KJC2);
  ASSERT_EQ(mat.size(), own.size());
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(mat[i].N_T, own[i].N_T) << i;
}

// Each column of a level takes the pieces of the level above standing within its catch range:
// through the level's pass it visits only the pieces whose extent meets the range, and every
// sum comes out as the walk of the whole line gives it. The pieces are scattered so that the
// lines hold overlapping, reversed (negative length) and out-of-order pieces, girders among
// them, and ranges widened, narrowed or turned round by the spread lengths (one not a number).
TEST_F(Takedown, LevelPassSumsAsTheWalkOfTheWholeLine) {
  calc_test::BuildingPlan plan;
  plan.spans_x = 7;
  plan.spans_y = 3;
  plan.above = 2;
  b_ = calc_test::write_building(plan);
  load_model();
  std::mt19937 random(125);
  auto between = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  int32_t records = 0;
  for (int z = 1; z < b_.nz; ++z)
    for (int y = 0; y < b_.ny; ++y)
      for (int x = 0; x < b_.nx; ++x) {
        const int e = calc_test::element_number(b_, x, y, z);
        if (e < 0) continue;
        WlElm& el = calc_model().elms[e];
        // Most elements where the line puts them, some moved back over their neighbours.
        if (between(0, 5) == 0) el.MP -= between(1000, 9000);
        el.N = static_cast<uint8_t>(between(1, 3));
        for (int i = 0; i < el.N; ++i) {
          ElmPiece& p = el.ELM[i];
          p = ElmPiece{};
          p.P = between(0, 4) == 0 ? piece_flag::girder : piece_flag::wall_column;
          p.MP = between(-1500, 7000);
          p.OT[0] = static_cast<int16_t>(between(-800, 4000));
          p.FRD = records++;
        }
      }
  std::vector<KwKjc> start(static_cast<size_t>(records));
  for (KwKjc& c : start) {
    c.N_T = static_cast<float>(between(0, 100000)) / 7.0f;
    c.N_JT = static_cast<float>(between(0, 100000)) / 11.0f;
    c.N_S = static_cast<float>(between(0, 100000)) / 13.0f;
    c.MV[0] = static_cast<float>(between(-300, 2500)) / 1000.0f;
    c.MV[1] = static_cast<float>(between(-300, 2500)) / 1000.0f;
  }
  start[5].MV[1] = std::nanf("");
  kj_select(0);
  auto sums = [&](bool whole_walks) {
    write_table(F_KW_KJC, start);
    for (int z = b_.nz - 2; z >= 0; --z) {
      if (whole_walks)
        axl::each_piece(z, [](int16_t x, int16_t y, int16_t zz, const WlElm& el, int i) {
          if (axl::is_column(el.ELM[i])) axl_distribute(x, y, zz, i);
        });
      else
        axl_distribute_level(static_cast<int16_t>(z));
    }
    return columns();
  };
  const std::vector<KwKjc> walked = sums(true), passed = sums(false);
  ASSERT_EQ(passed.size(), walked.size());
  int changed = 0;
  for (size_t i = 0; i < walked.size(); ++i) {
    EXPECT_EQ(std::memcmp(&passed[i], &walked[i], sizeof(KwKjc)), 0) << "record " << i;
    changed += std::memcmp(&walked[i], &start[i], sizeof(KwKjc)) != 0;
  }
  EXPECT_GT(changed, 40);  // of about 150 columns of level 1, the only ones under others
}

class Footings : public calc_test::LoadCells {};

TEST_F(Footings, ListSharesOfTheColumnForces) {
  levels(1);
  piece(0, 0).P = piece_flag::girder;
  piece(0, 0).FOOT_GRP = 1;
  piece(0, 0).KS_N = 9.0f;
  piece(0, 1).P = piece_flag::girder;
  piece(0, 1).FOOT_GRP = 3;  // no such list: nothing, from 0
  piece(0, 1).KS_N = 9.0f;
  install();
  KslistRecord k{};
  k.member_count = 4;
  k.members[0] = 1, k.shares[0] = 60;
  k.members[1] = 2, k.shares[1] = 40;
  k.members[2] = 0, k.shares[2] = 100;  // an empty slot
  k.members[3] = 7, k.shares[3] = 100;  // beyond the column records
  write_table(F_KSLIST, std::vector<KslistRecord>{k});
  std::vector<KwKjc> c(2);
  c[0].N_T = 100;
  c[1].N_T = 50;
  write_table(F_KW_KJC, c);
  write_table(F_KW_KJC2, std::vector<KwKjc>(2));  // never read
  kj_select(1);
  axl_walk_members();
  const WlElm& el = calc_model().elms[1];
  EXPECT_FLOAT_EQ(el.ELM[0].KS_N, 80.0f);
  EXPECT_EQ(el.ELM[1].KS_N, 0.0f);
}

}  // namespace
