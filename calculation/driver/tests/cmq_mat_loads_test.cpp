// Slab member loads of the mat floor division: a panel side on a girder or a column with its
// ground reaction, the member's frame in any plan direction or mirrored, cantilever slabs
// with their tip load and roots, the strip pass, snow, the sides without member passing their
// load on to their receivers, and the limits of a side.
#include "calculation/driver/cmq_mat_loads.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/testing/load_cells.h"
#include "common/tables/ftkyopi.h"
#include "common/tables/ki_wl.h"
#include "common/tables/kw_bts.h"
#include "common/tables/mconc.h"
#include "common/tables/slist.h"
#include "common/tables/snows.h"
#include "common/tables/so_gs.h"

namespace {

// The members' end points the mat floor division would find, by (storey, row, slot).
using Slot = std::tuple<int, int, int>;
std::map<Slot, std::pair<CmqPt, CmqPt>> g_members;

}  // namespace

int matfl_side_geom(int storey, int row, int slot, const int16_t[4], int32_t ends[2][3]) {
  const auto it = g_members.find({storey, row, slot});
  if (it == g_members.end()) return -1;
  const CmqPt* p[2] = {&it->second.first, &it->second.second};
  for (int k = 0; k < 2; ++k) {
    ends[k][0] = static_cast<int32_t>(p[k]->x);
    ends[k][1] = static_cast<int32_t>(p[k]->y);
    ends[k][2] = static_cast<int32_t>(p[k]->z);
  }
  return 1;
}

int matfl_side_dir(int, int, int, int32_t[2][3]) { return 0; }

namespace {

using calc_test::expect_pair;
constexpr double kTol = 2e-3;
constexpr double kWK = 6.0, kWJ = 5.5;  // 150 slab of gamma 24, finish 600, L3 1800, L4 1300
constexpr double kWG = 35.0;            // contact pressure 30 and 5000 / 1000
constexpr int kStorey = 0;              // the storey of the panels: the element at (2, 1, 0)
// Per unit load on the 6 m trapezoid with a 2 m peak: reactions, fixed-end moment, mid-span moment.
constexpr double kR = 4.0, kC = 4.88889, kM = 7.66667;
// The own weight a 300 x 600 small beam under a 150 slab, 4 m long, passes on at each end.
constexpr double kPb = 3.24;
// A 4 m side without member: its trapezoid of 3.75 m2 hands on half of it at each end.
constexpr double kRb = 1.875;

class MatLoads : public calc_test::LoadCells {
 protected:
  void prepare() override {
    wfc_log(nullptr);
    levels(2);
    for (int i = 0; i < 4; ++i) piece(kStorey, i).FRD = i;
    install();
    slab(0, 2);
    girders_.assign(4, KwKjgw{});
    girder_ground_.assign(4, KwKjgwSat{});
    columns_.assign(4, KwKjcw{});
    column_ground_.assign(4, KwKjcwSat{});
    CmqMatArrays& a = cmq_mat_arrays();
    a.girders = girders_.data();
    a.girder_ground = girder_ground_.data();
    a.girder_count = 4;
    a.columns = columns_.data();
    a.column_ground = column_ground_.data();
    a.column_count = 4;
    flr_reset_work();
    g_members.clear();
    row(0, 0);
  }
  void TearDown() override {
    cmq_end();
    cmq_reset();
    cmq_reset_floor_loads();
    cmq_mat_arrays() = CmqMatArrays{};
    flr_reset_work();
    g_members.clear();
    LoadCells::TearDown();
  }

  // The slab list (150 mm, finish 600, snow as given, L3 1800, L4 1300), the concretes (24 and
  // 20 kN/m3), the level materials with concrete 1, the snow kind with the seismic share 0.35,
  // the mat slab's concrete 2, the small beam list and one mat panel; then cmq_begin.
  void slab(int32_t snow, int16_t snow_kind) {
    Slist s{};
    s.name[0] = 'S';
    s.thickness = 150;
    s.finish_load = 600;
    const int32_t loads[5] = {snow, 0, 0, 1800, 1300};
    std::copy(loads, loads + 5, s.loads);
    calc_test::write_table(F_SLIST, std::vector<Slist>{s});
    std::vector<Mconc> con(2);
    con[0].name[0] = con[1].name[0] = 'C';
    con[0].unit_weight = 24;
    con[1].unit_weight = 20;
    calc_test::write_table(F_MCONC, con);
    SoGs g{};
    g.beam_concrete = g.slab_concrete = 1;
    calc_test::write_table(F_SO_GS, std::vector<SoGs>(2, g));
    calc_test::write_table(F_KI_WL, std::vector<KiWl>(2));
    Snows sn{};
    sn.mode = snow_kind;
    sn.long_share = 0.7f;
    sn.seismic_share = 0.35f;
    calc_test::write_table(F_SNOWS, std::vector<Snows>{sn});
    FtkyopiRecord f{};
    f.slab_concrete = 2;
    calc_test::write_table(F_FTKYOPI, std::vector<FtkyopiRecord>{f});
    GlistRecord b{};
    b.name[0] = 'G';
    b.kind = 3;
    b.width = 300;
    b.depth = 600;
    b.slab_thickness = 150;
    calc_test::write_table(F_GLIST, std::vector<GlistRecord>{b});
    KwBtsRecord p{};
    p.sigma_m = 30;
    p.uplift = 5000;
    calc_test::write_table(F_KW_BTS, std::vector<KwBtsRecord>{p});
    cmq_end();
    cmq_reset();
    cmq_begin();
  }

  // Row r of the storey's outline with its mirror flag and strip width.
  FlrElsm& row(int r, int16_t mirror, int16_t strip = 0) {
    FlrSkn& s = flr_work().SKN[0];
    s.c[2] = kStorey;
    s.lst = 1;
    if (s.mpn <= r) s.mpn = static_cast<int16_t>(r + 1);
    FlrElsm& e = flr_work().SKN[0].ELSM[r];
    e.p = mirror;
    e.offset = strip;
    return e;
  }
  // Slot k of row r: a member piece of the element (piece, its flags), or with the flag 0x1000
  // a side without member with its transfer record and small beam list.
  FlrElA& slot(int r, int k, int16_t piece, int32_t flags) {
    FlrElsm& e = flr_work().SKN[0].ELSM[r];
    if (e.el_an <= k) e.el_an = static_cast<int16_t>(k + 1);
    FlrElA& a = e.EL_A[k];
    a = FlrElA{};
    a.elp[0] = kX, a.elp[1] = kY, a.elp[2] = kStorey, a.elp[3] = piece;
    a.p = flags;
    return a;
  }

  // The side record of (row r, slot k) with the member from p1 to p2 and its piece.
  static FloorLoadRequest side(int r, int k, std::vector<std::pair<int32_t, int32_t>> pts,
                               std::pair<int32_t, int32_t> p1, std::pair<int32_t, int32_t> p2,
                               int16_t slab = 1) {
    FloorLoadRequest rq{};
    rq.lst = slab;
    rq.level = 0, rq.side = static_cast<int16_t>(r), rq.entry = static_cast<int16_t>(k);
    rq.line[0][0] = p1.first, rq.line[0][1] = p1.second;
    rq.line[1][0] = p2.first, rq.line[1][1] = p2.second;
    rq.n = static_cast<int16_t>(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) rq.points[i][0] = pts[i].first, rq.points[i][1] = pts[i].second;
    return rq;
  }
  static FloorLoadRequest trapezoid() {
    return side(0, 0, {{0, 0}, {6000, 0}, {4000, 2000}, {2000, 2000}}, {0, 0}, {6000, 0});
  }
  CmqSideTargets girder(int n, int32_t bts = 0, int mat = 0) {
    CmqSideTargets t;
    t.girder = &girders_[static_cast<size_t>(n)];
    t.girder_ground = &girder_ground_[static_cast<size_t>(n)];
    t.column = &columns_[static_cast<size_t>(n)];
    t.column_ground = &column_ground_[static_cast<size_t>(n)];
    t.bts = bts;
    t.mat = mat;
    return t;
  }
  bool warned(int n) { return warn_state().record.flag[n] != 0; }

  std::vector<KwKjgw> girders_;
  std::vector<KwKjgwSat> girder_ground_;
  std::vector<KwKjcw> columns_;
  std::vector<KwKjcwSat> column_ground_;
};

TEST_F(MatLoads, PanelSideOnAGirderWithItsGroundReaction) {
  struct Case {
    const char* name;
    int32_t bts;
    int mat;
    double wK, wJ, wG;
  };
  const std::vector<Case> cases = {
      {"no panel record", 0, 0, kWK, kWJ, 0},
      {"mat panel 1", 1, 0, kWK, kWJ, kWG},
      {"a panel record beyond the table", 2, 0, kWK, kWJ, 0},
      // The mat's concrete of 20 kN/m3 instead of the level's 24.
      {"the mat's concrete", 1, 1, kWK - 0.6, kWJ - 0.6, kWG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    redo();
    slot(0, 0, 0, 0);
    EXPECT_EQ(cmq_member_loads_core(trapezoid(), girder(0, c.bts, c.mat)), 0);
    const KwKjgw& g = girders_[0];
    expect_pair(g.S_K, kR * c.wK, kR * c.wK, kTol);  // one pass, not two
    expect_pair(g.S_J, kR * c.wJ, kR * c.wJ, kTol);
    expect_pair(g.S_S, 0, 0);
    expect_pair(g.C[1], -kC * c.wK, kC * c.wK, kTol);
    expect_pair(g.Q[1], -kR * c.wK, kR * c.wK, kTol);
    EXPECT_NEAR(g.M[1], kM * c.wK, kTol);
    expect_pair(g.CSK, 0, 0);
    const KwKjgwSat& s = girder_ground_[0];
    expect_pair(s.END, kR * c.wG, kR * c.wG, kTol);
    expect_pair(s.C[0], -kC * c.wG, kC * c.wG, kTol);
    expect_pair(s.Q[0], -kR * c.wG, kR * c.wG, kTol);
    EXPECT_NEAR(s.M[0], kM * c.wG, kTol);
    // The slab's thickness goes into the piece for its unmirrored side.
    EXPECT_EQ(ELMS(kX, kY, kStorey)->ELM[0].SLB_REC[0], 150);
    EXPECT_EQ(ELMS(kX, kY, kStorey)->ELM[0].SLB_REC[1], 0);
    if (c.wG == kWG && c.wK == kWK) {
      // Done by hand: 6 m of 8 m2 under 6 kN/m2, and 35 kN/m2 of ground reaction.
      EXPECT_NEAR(g.C[1][1], 29.333, kTol);
      EXPECT_NEAR(g.M[1], 46.0, kTol);
      expect_pair(s.END, 140, 140, kTol);
      EXPECT_NEAR(s.C[0][1], 171.11, 5e-3);
      EXPECT_NEAR(s.M[0], 268.33, 5e-3);
    }
  }
}

TEST_F(MatLoads, TheMembersFrameInAnyDirection) {
  // A piece whose reactions differ: the triangle (0, 0), (6000, 0), (0, 3000) of 9 m2 gives
  // 6 at end i and 3 at end j per unit load.
  struct Case {
    const char* name;
    FloorLoadRequest rq;
    int16_t mirror;
    double ri, rj;
    int thickness_side;
  };
  const std::vector<Case> cases = {
      {"along +x", side(0, 0, {{0, 0}, {6000, 0}, {0, 3000}}, {0, 0}, {6000, 0}), 0, 6, 3, 0},
      {"along -y (270 degrees)", side(0, 0, {{0, 0}, {0, -6000}, {3000, 0}}, {0, 0}, {0, -6000}), 0, 6, 3, 0},
      {"along -x (180 degrees)", side(0, 0, {{6000, 0}, {0, 0}, {6000, -3000}}, {6000, 0}, {0, 0}), 0, 6, 3, 0},
      // Mirrored: the member runs from vertex 1 to vertex 0, its ends swap.
      {"mirrored row", side(0, 0, {{0, 0}, {6000, 0}, {0, 3000}}, {0, 0}, {6000, 0}), 1, 3, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    redo();
    row(0, c.mirror);
    slot(0, 0, 0, 0);
    cmq_member_loads_core(c.rq, girder(0));
    expect_pair(girders_[0].S_K, c.ri * kWK, c.rj * kWK, kTol);
    EXPECT_EQ(ELMS(kX, kY, kStorey)->ELM[0].SLB_REC[c.thickness_side], 150);
  }
}

TEST_F(MatLoads, CantileverSlabWithItsTipLoad) {
  // 6000 x 1000 beside a 6 m member, the tip load on the free edge from vertex 2 to 3.
  const FloorLoadRequest rq = side(0, 0, {{0, 0}, {6000, 0}, {6000, 1000}, {0, 1000}}, {0, 0}, {6000, 0});
  struct Case {
    int32_t tip;
    double end, C, M;  // tip load: each end's share, the fixed-end moment, the mid-span moment
  };
  // 2000 N/m: 12 kN over 6 m; 40,000 N/m passes the 16-bit range without wrapping.
  for (const Case& c : std::vector<Case>{{2000, 6, 6, 9}, {0, 0, 0, 0}, {40000, 120, 120, 180}}) {
    SCOPED_TRACE(c.tip);
    redo();
    slot(0, 0, 0, 0);
    EXPECT_EQ(cmq_member_loads(rq, girder(0), 2, c.tip, 0), 0);
    const KwKjgw& g = girders_[0];
    expect_pair(g.CSK, 3 * kWK, 3 * kWK, kTol);
    expect_pair(g.CSJ, 3 * kWJ, 3 * kWJ, kTol);
    expect_pair(g.CSS, 0, 0);
    expect_pair(g.Q[2], -3 * kWK, 3 * kWK, kTol);
    EXPECT_NEAR(g.M[2], 4.5 * kWK, kTol);
    expect_pair(g.S_K, 0, 0);
    expect_pair(g.T_K, c.end, c.end, kTol);
    expect_pair(g.T_KE, c.end, c.end, kTol);
    for (int r : {4, 5}) {
      expect_pair(g.C[r], -c.C, c.C, kTol);
      expect_pair(g.Q[r], -c.end, c.end, kTol);
      EXPECT_NEAR(g.M[r], c.M, kTol);
    }
    EXPECT_EQ(warned(20), c.tip != 0);
    // The mode values are back at rest.
    EXPECT_EQ(cmq_load_mode(), 1);
    EXPECT_EQ(cmq_tip_load(), 0);
    EXPECT_EQ(cmq_tip_edge(), 0);
    EXPECT_EQ(cmq_end_mode(), 0);
  }
}

TEST_F(MatLoads, CantileverRootsAtEitherEnd) {
  // A 2 m cantilever sub-girder carrying 2 m x 1 m of slab: root shear 2 and moment 2 per unit
  // load; the tip load of 2000 N/m on the 2 m free edge is 4 kN at the arm of 2 m.
  const FloorLoadRequest base = side(0, 1, {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}}, {0, 0}, {2000, 0});
  for (int16_t end : {1, 2}) {
    SCOPED_TRACE(end);
    redo();
    FloorLoadRequest rq = base;
    rq.level = 1;  // the storey number itself: no work-table slot is read
    EXPECT_EQ(cmq_member_loads(rq, girder(0, 1), 2, 2000, end), 0);
    const int e = end - 1, o = 1 - e;
    const KwKjgw& g = girders_[0];
    EXPECT_NEAR(g.CSK[e], 2 * kWK, kTol);
    EXPECT_NEAR(g.CSJ[e], 2 * kWJ, kTol);
    EXPECT_NEAR(g.Q[2][e], 2 * kWK, kTol);
    EXPECT_NEAR(g.M[2], 2 * kWK, kTol);
    EXPECT_NEAR(g.T_K[e], 4, kTol);
    EXPECT_NEAR(g.T_KE[e], 4, kTol);
    EXPECT_NEAR(g.Q[4][e], 4, kTol);
    EXPECT_NEAR(g.M[4], 8, kTol);
    EXPECT_NEAR(g.M[5], 8, kTol);
    EXPECT_EQ(g.CSK[o], 0.0f);
    EXPECT_EQ(g.T_K[o], 0.0f);
    EXPECT_NEAR(girder_ground_[0].END[e], 2 * kWG, kTol);
    EXPECT_NEAR(girder_ground_[0].Q[0][e], 2 * kWG, kTol);
    EXPECT_NEAR(girder_ground_[0].M[0], 2 * kWG, kTol);
    // A root writes no slab thickness into any piece.
    EXPECT_EQ(ELMS(kX, kY, kStorey)->ELM[1].SLB_REC[0], 0);
  }
}

TEST_F(MatLoads, ColumnTypeMemberWithItsStrip) {
  // The trapezoid of 8 m2 on a wall column, with a strip of 0.3 m over the 6 m side.
  for (const auto& [strip, area] : std::vector<std::pair<int16_t, double>>{{0, 8}, {-300, 9.8}, {300, 6.2}}) {
    SCOPED_TRACE(strip);
    redo();
    row(0, 0, strip);
    slot(0, 0, 0, flr_type::column);
    FloorLoadRequest rq = trapezoid();
    rq.offset = strip;
    EXPECT_EQ(cmq_member_loads_core(rq, girder(0, 1)), 0);
    EXPECT_NEAR(columns_[0].S_K, area * kWK, kTol);
    EXPECT_NEAR(columns_[0].S_J, area * kWJ, kTol);
    EXPECT_NEAR(column_ground_[0].VALUE, area * kWG, 5e-3);
    expect_pair(girders_[0].S_K, 0, 0);
  }
}

TEST_F(MatLoads, SnowByItsKind) {
  // Snow of 600 N/m2: the seismic weight takes 0.35 of it only for snow kind 2; the snow
  // fields and row 3 take it either way.
  for (int16_t kind : {1, 2}) {
    for (int mode : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " mode " << mode);
      redo();
      slab(600, kind);
      slot(0, 0, 0, 0);
      if (mode == 1)
        cmq_member_loads_core(trapezoid(), girder(0));
      else
        cmq_member_loads(trapezoid(), girder(0), 0, 0, 0);
      const KwKjgw& g = girders_[0];
      const double wJ = kWJ + (kind == 2 ? 0.35 * 0.6 : 0.0);
      expect_pair(mode == 1 ? g.S_J : g.CSJ, kR * wJ, kR * wJ, kTol);
      expect_pair(mode == 1 ? g.S_S : g.CSS, kR * 0.6, kR * 0.6, kTol);
      EXPECT_NEAR(g.M[3], kM * 0.6, kTol);
    }
  }
}

// The side without member from (0, 0) to (4000, 0), its 3.75 m2 trapezoid and its small beam;
// its first end's receivers set by each case, none at its second end.
class Transfer : public MatLoads {
 protected:
  void prepare() override {
    MatLoads::prepare();
    slot(0, 0, 1, flr_type::small_beam).elp[0] = 0;  // transfer record 0, small beam list 1
    row(1, 0);
  }
  static FloorLoadRequest beam_side(int16_t slab = 1) {
    return side(0, 0, {{0, 0}, {4000, 0}, {2500, 1500}, {1500, 1500}}, {0, 0}, {4000, 0}, slab);
  }
  // Receiver j at end k: slot j of row 1, a girder-type (with its member's ends) or a
  // column-type piece of the element.
  void receiver(int k, int j, int16_t piece, bool column, CmqPt e0 = {}, CmqPt e1 = {}) {
    FlrResid& r = flr_work().RESID[0];
    r.n[k] = static_cast<uint8_t>(j + 1);
    int16_t* ps = (k == 0 ? r.ps0 : r.ps1) + 3 * j;
    ps[0] = 0, ps[1] = 1, ps[2] = static_cast<int16_t>(2 * k + j);
    slot(1, 2 * k + j, piece, column ? flr_type::column : 0);
    if (!column) g_members[{0, 1, 2 * k + j}] = {e0, e1};
  }
};

TEST_F(Transfer, ReceiverRules) {
  // A girder across the side's start: 6 m from (0, -3000) to (0, 3000).
  const CmqPt a{0, -3000, 0}, b{0, 3000, 0};
  struct Case {
    const char* name;
    bool is_column[2];
    int16_t piece[2];
    int count;
    // S_K of girders 0 and 1 (end i + end j) and of columns 0 and 1.
    double girder[2], column[2];
  };
  const double full = kRb * kWK;
  const std::vector<Case> cases = {
      {"one girder", {false}, {0}, 1, {full, 0}, {0, 0}},
      {"one girder twice: once with 1.0", {false, false}, {0, 0}, 2, {full, 0}, {0, 0}},
      {"two girders: half each", {false, false}, {0, 1}, 2, {full / 2, full / 2}, {0, 0}},
      {"two columns: half each", {true, true}, {0, 1}, 2, {0, 0}, {full / 2, full / 2}},
      {"a girder and a column: the column", {false, true}, {0, 1}, 2, {0, 0}, {0, full}},
      {"a column and a girder: the column", {true, false}, {0, 1}, 2, {0, 0}, {full, 0}},
      {"one column", {true}, {0}, 1, {0, 0}, {full, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    redo();
    for (int j = 0; j < c.count; ++j) receiver(0, j, c.piece[j], c.is_column[j], a, b);
    EXPECT_EQ(cmq_member_loads_core(beam_side(), girder(3, 1)), 1);
    for (int n = 0; n < 2; ++n) {
      EXPECT_NEAR(girders_[static_cast<size_t>(n)].S_K[0] + girders_[static_cast<size_t>(n)].S_K[1], c.girder[n], kTol) << n;
      EXPECT_NEAR(columns_[static_cast<size_t>(n)].S_K, c.column[n], kTol) << n;
      EXPECT_NEAR(column_ground_[static_cast<size_t>(n)].VALUE, c.column[n] / kWK * kWG, 5e-3) << n;
    }
    // The small beam's weight goes the same ways; a column takes it once.
    const double weight = c.girder[0] + c.girder[1] > 0 ? kPb : 0;
    EXPECT_NEAR(girders_[0].B_D[0] + girders_[0].B_D[1] + girders_[1].B_D[0] + girders_[1].B_D[1], weight, kTol);
    // The side's own record is not touched.
    expect_pair(girders_[3].S_K, 0, 0);
  }
}

TEST_F(Transfer, OneGirderInsideItsSpan) {
  // The side's start meets the girder at its middle: a point load at 3000 of 6000 into the
  // girder's own record, its rows and its ground record.
  receiver(0, 0, 0, false, {0, -3000, 0}, {0, 3000, 0});
  cmq_member_loads_core(beam_side(), girder(3, 1));
  const KwKjgw& g = girders_[0];
  expect_pair(g.S_K, kRb * kWK / 2, kRb * kWK / 2, kTol);
  EXPECT_NEAR(g.M[1], kRb * kWK * 1.5, kTol);  // P L / 4
  expect_pair(g.B_D, kPb / 2, kPb / 2, kTol);
  EXPECT_NEAR(g.M[0], kPb * 1.5, kTol);
  expect_pair(girder_ground_[0].END, kRb * kWG / 2, kRb * kWG / 2, 5e-3);
  EXPECT_NEAR(girder_ground_[0].M[0], kRb * kWG * 1.5, 5e-3);
}

TEST_F(Transfer, TwoGirdersTakeTheLoadAtAnEnd) {
  // The touching end of the side rests on the node between girders L, 6 m up to the node, and
  // R, 6 m on from it. Each takes its half at its end at the node, L's j-end and R's i-end,
  // whichever end of the side touches and whichever way the side's row and the receivers'
  // row run: a mirrored row's member ends come swapped, and the position is measured from
  // the second.
  for (int k = 0; k < 2; ++k)
    for (int16_t side_mirror : {0, 1})
      for (int16_t receiver_mirror : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "end " << k << " side mirrored " << side_mirror << " receivers mirrored "
                                        << receiver_mirror);
        redo();
        row(0, side_mirror);
        const double x = k == 0 ? 0 : 4000;
        const CmqPt l0{x, -6000, 0}, node{x, 0, 0}, r1{x, 6000, 0};
        if (receiver_mirror) {
          receiver(k, 0, 0, false, node, l0);
          receiver(k, 1, 1, false, r1, node);
        } else {
          receiver(k, 0, 0, false, l0, node);
          receiver(k, 1, 1, false, node, r1);
        }
        row(1, receiver_mirror);
        cmq_member_loads_core(beam_side(), girder(3));
        const int at_node[2] = {1, 0};
        for (int n = 0; n < 2; ++n) {
          const KwKjgw& g = girders_[static_cast<size_t>(n)];
          EXPECT_NEAR(g.S_K[at_node[n]], kRb * kWK / 2, kTol) << n;
          EXPECT_EQ(g.S_K[1 - at_node[n]], 0.0f) << n;
          EXPECT_NEAR(g.B_D[at_node[n]], kPb / 2, kTol) << n;
        }
      }
}

TEST_F(Transfer, StoreyWithoutSlab) {
  // Without a slab a side with a member of its own gets nothing; a side without member still
  // passes its small beam's weight on.
  slot(2, 0, 2, 0);
  FloorLoadRequest own = trapezoid();
  own.side = 2;
  own.lst = 0;
  EXPECT_EQ(cmq_member_loads_core(own, girder(2)), 0);
  expect_pair(girders_[2].S_K, 0, 0);
  EXPECT_EQ(ELMS(kX, kY, kStorey)->ELM[2].SLB_REC[0], 0);

  receiver(0, 0, 0, false, {0, 0, 0}, {0, 6000, 0});
  receiver(1, 0, 1, true);
  EXPECT_EQ(cmq_member_loads_core(beam_side(0), girder(3, 1)), 1);
  expect_pair(girders_[0].S_K, 0, 0);
  expect_pair(girders_[0].B_D, kPb, 0, kTol);
  EXPECT_EQ(columns_[1].S_K, 0.0f);
  EXPECT_NEAR(columns_[1].B_D, kPb, kTol);
  expect_pair(girder_ground_[0].END, 0, 0);
  EXPECT_EQ(column_ground_[1].VALUE, 0.0f);
}

TEST_F(Transfer, ReceiversThatCannotTakeTheLoad) {
  // A girder whose ends are not found, a record beyond the table and a receiver that is itself
  // a side without member are passed over.
  receiver(0, 0, 0, false, {0, -3000, 0}, {0, 3000, 0});
  receiver(0, 1, 0, false, {0, -3000, 0}, {0, 3000, 0});
  slot(1, 1, 0, flr_type::small_beam);
  g_members.clear();
  receiver(1, 0, 1, true);
  piece(kStorey, 1).FRD = 9;
  install();
  EXPECT_EQ(cmq_member_loads_core(beam_side(), girder(3)), 1);
  for (const KwKjgw& g : girders_) expect_pair(g.S_K, 0, 0);
  for (const KwKjgw& g : girders_) expect_pair(g.B_D, 0, 0);
  for (const KwKjcw& c : columns_) EXPECT_EQ(c.B_D, 0.0f);
}

TEST_F(MatLoads, LongMembersAndTheCornerLimit) {
  // 40 m of a 2 m wide strip: 80 m2, half at each end.
  slot(0, 0, 0, 0);
  cmq_member_loads_core(side(0, 0, {{0, 0}, {40000, 0}, {40000, 2000}, {0, 2000}}, {0, 0}, {40000, 0}), girder(0));
  expect_pair(girders_[0].S_K, 40 * kWK, 40 * kWK, 5e-3);
  EXPECT_NEAR(girders_[0].M[1], 2 * 40 * 40 / 8.0 * kWK, 0.05);

  // 65 corners are refused, with a line in the run log.
  std::vector<std::pair<int32_t, int32_t>> pts = {{0, 0}, {6000, 0}};
  for (int i = 0; i < 63; ++i) pts.emplace_back(6000 - 90 * i, 2000);
  EXPECT_EQ(cmq_member_loads_core(side(0, 0, pts, {0, 0}, {6000, 0}), girder(1)), 0);
  expect_pair(girders_[1].S_K, 0, 0);
  EXPECT_NE(log().find("storey 0 row 0 slot 0: 65 corners"), std::string::npos) << log();
  pts.pop_back();
  cmq_member_loads_core(side(0, 0, pts, {0, 0}, {6000, 0}), girder(1));
  EXPECT_GT(girders_[1].S_K[0], 0.0f);
}

}  // namespace
