// Wall weight transfer: the two parts of a wall's weight placed by transfer kind on its own
// girder, at that girder's ends or on the members of the storey below; the shares of the
// members below and the remainder; the opening unit loads split at mid-height; the errors.
#include "calculation/driver/load_walls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/driver/bmf_formulas.h"
#include "calculation/driver/load_constants.h"
#include "calculation/driver/load_records.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/tables/wlist.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

constexpr double kWallLoadTol = 1e-4;
constexpr int kLevels = 3;
constexpr int kCellsX = 5;
constexpr int kCellsY = 3;

// A wall girder 2 m long under a 3000-high wall, 600 deep: the unit loads of the wall above
// and below it for 1 kN/m2.
ElmPiece wall_girder_piece() {
  ElmPiece p{};
  p.P = piece_flag::wall_girder | piece_flag::wall_strip_above;
  p.MP = 0;
  p.EP = 2000;
  p.OT[0] = 2000;
  p.FRD = 0;
  p.GL_REC = 0;
  p.UP_Q[0] = -0.9f, p.UP_Q[1] = 0.9f;
  p.UP_C[0] = -0.3f, p.UP_C[1] = 0.3f;
  p.UP_M0 = 0.45f;
  p.DN_Q[0] = -1.5f, p.DN_Q[1] = 1.5f;
  p.DN_C[0] = -0.5f, p.DN_C[1] = 0.5f;
  p.DN_M0 = 0.75f;
  return p;
}

ElmPiece below_piece(uint32_t flags, int32_t mp, int16_t length, int32_t frd) {
  ElmPiece p{};
  p.P = flags;
  p.MP = mp;
  p.EP = mp + length;
  p.OT[0] = length;
  p.FRD = frd;
  return p;
}

// The segment cell (2, 1, z) of every level holds element z + 1; element 0 is the empty
// margin element of every other cell. Wall list 1: 150 thick, no finish, unit weight 24, so
// q = 3.6 kN/m2. Four records in each load table; girder record 1 is 2 m long.
class Walls : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    build();
  }
  void TearDown() override {
    load_reset_constants();
    kj_reset();
    CalcTest::TearDown();
  }
  // A fresh start with the fixture's model, tables and an empty run log (one case of a table).
  void rebuild() {
    restart();
    build();
  }
  void build() {
    wfc_log(nullptr);
    CalcGrid& g = calc_grid();
    g.rcnt.cells_x = kCellsX;
    g.rcnt.cells_y = kCellsY;
    g.rcnt.cell_levels = kLevels;
    g.rcnt.cell_count = kCellsX * kCellsY * kLevels;
    g.rcnt.segment_count = kLevels;
    g.idseg = static_cast<IdSeg*>(iimalloc(sizeof(IdSeg) * kCellsX * kCellsY * kLevels));
    g.wseg = static_cast<WSeg*>(iimalloc(sizeof(WSeg) * kLevels));
    for (int z = 0; z < kLevels; ++z) {
      IdSeg* c = calc_cell(2, 1, z);
      c->kind = cell_kind::segment;
      c->record = z;
      c->flags = segment_flag::wall;
      c->element = z + 1;
      g.wseg[z].wall_list = 1;
    }
    CalcModel& m = calc_model();
    m.elm_count = kLevels + 1;
    m.elms = static_cast<WlElm*>(iimalloc(sizeof(WlElm) * static_cast<size_t>(m.elm_count)));
    m.gl_count = 1;
    m.glms = static_cast<GlElm*>(iimalloc(sizeof(GlElm)));
    m.glms[0].L[0] = 2000;
    for (int z = 0; z < kLevels; ++z) element(z).P = 1;
    element(1).N = 1;
    element(1).ELM[0] = wall_girder_piece();
    element(1).PT[3][1] = 3000;  // plain wall height
    set_wall_list(kUpAndDown);
    load_constants_state().wall_unit_weight = {24.0f, 24.0f, 24.0f};
    std::vector<KwKjg> girders(4);
    girders[0].BZ[0] = girders[1].BZ[0] = 2.0f;
    write_table(F_KW_KJG, girders);
    write_table(F_KW_KJC, std::vector<KwKjc>(4));
  }

  static constexpr int16_t kUpAndDown = 1;
  WlElm& element(int z) { return calc_model().elms[z + 1]; }
  ElmPiece& wall() { return element(1).ELM[0]; }
  void set_wall_list(int16_t transfer, int16_t thickness = 150) {
    WlistRecord wl{};
    wl.thickness = thickness;
    wl.transfer = transfer;
    write_table(F_WLIST, std::vector<WlistRecord>{wl});
  }
  void pieces_below(const std::vector<ElmPiece>& pieces) {
    WlElm& e = element(0);
    e.N = static_cast<uint8_t>(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) e.ELM[i] = pieces[i];
  }
  std::vector<KwKjg> girders() {
    wfc_close_all();
    return read_table<KwKjg>(F_KW_KJG);
  }
  std::vector<KwKjc> columns() {
    wfc_close_all();
    return read_table<KwKjc>(F_KW_KJC);
  }
};

void expect_pair(const float* got, double i, double j) {
  EXPECT_NEAR(got[0], i, kWallLoadTol);
  EXPECT_NEAR(got[1], j, kWallLoadTol);
}

// The five fields that take a wall weight at one end, or at both.
void expect_wall_ends(const KwKjg& r, double i, double j) {
  for (const float* f : {r.M_D, r.N_T, r.N_K, r.N_JT, r.N_JK}) expect_pair(f, i, j);
}
void expect_wall_weight(const KwKjc& r, double w) {
  for (float f : {r.M_D, r.N_T, r.N_K, r.N_JT, r.N_JK}) EXPECT_NEAR(f, w, kWallLoadTol);
}

TEST_F(Walls, UpperPartOnTheGirderLowerPartOnTwoColumns) {
  pieces_below({below_piece(piece_flag::wall_column, 0, 1000, 0), below_piece(piece_flag::wall_column, 1000, 1000, 1)});
  EXPECT_EQ(load_wall_transfer(2, 1, 1, 0), 1);
  const KwKjg g = girders()[0];
  expect_wall_ends(g, 3.24, 3.24);
  expect_pair(g.C[kj_row::wall_weight], -1.08, 1.08);
  expect_pair(g.Q[kj_row::wall_weight], -3.24, 3.24);
  EXPECT_NEAR(g.M[kj_row::wall_weight], 1.62, kWallLoadTol);
  expect_pair(g.WT, 0, 0);
  const std::vector<KwKjc> c = columns();
  expect_wall_weight(c[0], 5.4);
  expect_wall_weight(c[1], 5.4);
}

// The lower 10.8 kN sent down onto what stands below the wall.
TEST_F(Walls, LowerPartSharedByThePiecesBelow) {
  struct Case {
    const char* name;
    std::vector<ElmPiece> below;
    double column0;     // column record 0
    double wt;          // the wall girder's own WT at each end
    double girder_c;    // girder record 1, row 4: C_j (C_i = -C_j), Q_j, M
    double girder_q;
    double girder_m;
  };
  const std::vector<Case> cases = {
      {"one column under half of the wall", {below_piece(piece_flag::wall_column, 0, 1000, 0)}, 5.4, 2.7, 0, 0, 0},
      {"a girder just as long", {below_piece(piece_flag::girder, 0, 2000, 1)}, 0, 0, 1.8, 5.4, 2.7},
      {"a piece of no length", {below_piece(piece_flag::wall_column, 0, 0, 0)}, 0, 5.4, 0, 0, 0},
      {"nothing below", {}, 0, 5.4, 0, 0, 0},
      {"a column whose record is outside the table", {below_piece(piece_flag::wall_column, 0, 2000, 99)}, 0, 5.4,
       0, 0, 0},
      {"a piece of another kind", {below_piece(0, 0, 2000, 0)}, 0, 5.4, 0, 0, 0},
      // The shares stop once the wall is carried whole.
      {"a column carries all, a girder behind it nothing",
       {below_piece(piece_flag::wall_column, 0, 2000, 0), below_piece(piece_flag::girder, 0, 2000, 1)}, 10.8, 0, 0,
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rebuild();
    pieces_below(c.below);
    set_wall_list(3);  // all down: the upper 6.48 kN first, then the lower 10.8 kN
    wall().UP_Q[0] = wall().UP_Q[1] = 0.0f;
    EXPECT_EQ(load_wall_transfer(2, 1, 1, 0), 1);
    const std::vector<KwKjg> g = girders();
    const std::vector<KwKjc> col = columns();
    expect_wall_weight(col[0], c.column0);
    expect_pair(g[0].WT, c.wt, c.wt);
    expect_pair(g[1].C[kj_row::wall_weight], -c.girder_c, c.girder_c);
    expect_pair(g[1].Q[kj_row::wall_weight], -c.girder_q, c.girder_q);
    EXPECT_NEAR(g[1].M[kj_row::wall_weight], c.girder_m, kWallLoadTol);
    expect_wall_ends(g[1], c.girder_q, c.girder_q);
  }
}

// The range of a wall against a girder below that starts half-way along it: the load starts
// at the girder's own start and covers the half of the wall above it.
TEST_F(Walls, PartialOverlapLoadsTheGirderWhereTheWallStands) {
  struct Case {
    const char* name;
    int32_t below_mp;   // start of the girder piece in its element
    double start;       // where the load starts on the girder, m
  };
  for (const Case& c : std::vector<Case>{{"girder from the wall's middle", 1000, 0.0},
                                          {"girder ending at the wall's middle", -1000, 1.0}}) {
    SCOPED_TRACE(c.name);
    rebuild();
    ElmPiece g = below_piece(piece_flag::girder, c.below_mp, 2000, 1);
    pieces_below({g});
    EXPECT_EQ(load_send_weight(10.8, 2, 1, 1, 0, 3.6), 1);
    BeamLoad ld{};
    ld.span = 2;
    ld.start = c.start;
    ld.len = 1;
    ld.w = 3.6;
    ld.k1 = 5.4 / 3.6;
    CmqResult want{};
    bmf_part_uniform(ld, want);
    const std::vector<KwKjg> r = girders();
    expect_pair(r[1].C[kj_row::wall_weight], want.ci, want.cj);
    expect_pair(r[1].Q[kj_row::wall_weight], want.qi, want.qj);
    expect_wall_ends(r[1], -want.qi, want.qj);
    expect_pair(r[0].WT, 2.7, 2.7);
  }
}

// A nearly weightless wall list still spreads the share as P / a along the girder.
TEST_F(Walls, TinyUnitWeightStillGivesTheIntensity) {
  pieces_below({below_piece(piece_flag::girder, 0, 2000, 1)});
  EXPECT_EQ(load_send_weight(10.8, 2, 1, 1, 0, 0.00005), 1);
  const KwKjg g = girders()[1];
  expect_pair(g.C[kj_row::wall_weight], -1.8, 1.8);
  EXPECT_NEAR(g.M[kj_row::wall_weight], 2.7, kWallLoadTol);
}

// A cantilever girder below takes the share at its fixed end, with the moment of the load
// about that end.
TEST_F(Walls, CantileverBelowTakesTheShareAtItsRoot) {
  struct Case {
    uint32_t fixed;
    int end;
    double q, m;
  };
  for (const Case& c : std::vector<Case>{{piece_flag::cantilever_i, 0, -10.8, 5.4}, {piece_flag::cantilever_j, 1, 10.8, 16.2}}) {
    SCOPED_TRACE(c.end);
    rebuild();
    wall().EP = 1000;  // a 1-m wall over the first metre of the 2-m cantilever
    pieces_below({below_piece(piece_flag::girder | c.fixed, 0, 2000, 1)});
    EXPECT_EQ(load_send_weight(10.8, 2, 1, 1, 0, 3.6), 1);
    const KwKjg g = girders()[1];
    for (const float* f : {g.M_D, g.N_T, g.N_K, g.N_JT, g.N_JK}) {
      EXPECT_NEAR(f[c.end], 10.8, kWallLoadTol);
      EXPECT_NEAR(f[1 - c.end], 0.0, kWallLoadTol);
    }
    EXPECT_NEAR(g.Q[kj_row::wall_weight][c.end], c.q, kWallLoadTol);
    EXPECT_NEAR(g.M[kj_row::wall_weight], c.m, kWallLoadTol);
    expect_pair(g.C[kj_row::wall_weight], 0, 0);
  }
}

TEST_F(Walls, ColumnTypeWallKeepsItsRemainderInItsOwnRecord) {
  wall().P = piece_flag::wall_column | piece_flag::wall_strip_above;
  wall().FRD = 2;  // its own column-type record
  pieces_below({below_piece(piece_flag::wall_column, 0, 1000, 0)});
  EXPECT_EQ(load_send_weight(10.8, 2, 1, 1, 0, 3.6), 1);
  const std::vector<KwKjc> c = columns();
  expect_wall_weight(c[0], 5.4);
  expect_wall_weight(c[2], 5.4);
  for (const KwKjg& g : girders()) expect_pair(g.WT, 0, 0);
}

// The transfer kinds with the upper 6.48 kN and the lower 10.8 kN (two columns below).
TEST_F(Walls, TransferKinds) {
  struct Case {
    const char* name;
    int16_t kind;
    bool girder;       // the wall piece is girder-type
    double ends;       // the girder's M_D at each end
    double wt;         // the girder's WT at each end
    double column;     // each column below
    bool log_line;     // "no girder above" in the run log
  };
  const std::vector<Case> cases = {
      {"1, girder", 1, true, 3.24, 0, 5.4, false},
      {"1, no girder", 1, false, 0, 0, 8.64, true},
      {"2, girder", 2, true, 0, 8.64, 0, false},
      {"2, no girder", 2, false, 0, 0, 8.64, true},
      {"3", 3, true, 0, 0, 8.64, false},
      {"4, girder", 4, true, 8.64, 0, 0, false},
      {"4, no girder", 4, false, 0, 0, 8.64, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rebuild();
    set_wall_list(c.kind);
    if (!c.girder) {
      wall().P = piece_flag::wall_column | piece_flag::wall_strip_above;
      wall().FRD = 2;
    }
    pieces_below({below_piece(piece_flag::wall_column, 0, 1000, 0), below_piece(piece_flag::wall_column, 1000, 1000, 1)});
    EXPECT_EQ(load_wall_transfer(2, 1, 1, 0), 1);
    const KwKjg g = girders()[0];
    expect_wall_ends(g, c.ends, c.ends);
    expect_pair(g.WT, c.wt, c.wt);
    const std::vector<KwKjc> col = columns();
    expect_wall_weight(col[0], c.column);
    expect_wall_weight(col[1], c.column);
    expect_wall_weight(col[2], 0);
    EXPECT_EQ(log().find("(1) 上側に梁が無いので下に伝達した\r\n") != std::string::npos, c.log_line);
  }
}

TEST_F(Walls, BothPartsOnTheGirderAddTheirRows) {
  set_wall_list(4);
  EXPECT_EQ(load_wall_transfer(2, 1, 1, 0), 1);
  const KwKjg g = girders()[0];
  expect_pair(g.C[kj_row::wall_weight], -1.08 - 1.8, 1.08 + 1.8);
  expect_pair(g.Q[kj_row::wall_weight], -8.64, 8.64);
  EXPECT_NEAR(g.M[kj_row::wall_weight], 1.62 + 2.7, kWallLoadTol);
}

TEST_F(Walls, CantileverWallGirderTakesItsWeightAtTheRoot) {
  struct Case {
    uint32_t fixed;
    int16_t kind;
    int end;
  };
  for (const Case& c : std::vector<Case>{{piece_flag::cantilever_i, 4, 0}, {piece_flag::cantilever_j, 4, 1},
                                         {piece_flag::cantilever_i, 2, 0}, {piece_flag::cantilever_j, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " end " << c.end);
    rebuild();
    set_wall_list(c.kind);
    wall().P |= c.fixed;
    EXPECT_EQ(load_wall_transfer(2, 1, 1, 0), 1);
    const KwKjg g = girders()[0];
    if (c.kind == 4) {
      EXPECT_NEAR(g.M_D[c.end], 17.28, kWallLoadTol);
      EXPECT_NEAR(g.N_JK[c.end], 17.28, kWallLoadTol);
      EXPECT_NEAR(g.M_D[1 - c.end], 0, kWallLoadTol);
      EXPECT_NEAR(g.Q[kj_row::wall_weight][c.end], c.end == 0 ? -17.28 : 17.28, kWallLoadTol);
      EXPECT_NEAR(g.M[kj_row::wall_weight], 4.32, kWallLoadTol);
      expect_pair(g.C[kj_row::wall_weight], 0, 0);
    } else {
      EXPECT_NEAR(g.WT[c.end], 17.28, kWallLoadTol);
      EXPECT_NEAR(g.WT[1 - c.end], 0, kWallLoadTol);
      expect_wall_ends(g, 0, 0);
    }
  }
}

TEST_F(Walls, Refusals) {
  // No wall list on the cell.
  calc_cell(2, 1, 1)->flags = 0;
  EXPECT_EQ(load_wall_transfer(2, 1, 1, 0), 0);
  EXPECT_NE(errors().find("8002 壁がありません"), std::string::npos);
  EXPECT_NE(log().find("(1) KABE LIST NASI (2)(1)(1)!!!!!!!!!!!\r\n"), std::string::npos);
  calc_cell(2, 1, 1)->flags = segment_flag::wall;

  // An unknown transfer kind places nothing.
  set_wall_list(9);
  EXPECT_EQ(load_wall_transfer(2, 1, 1, 0), 0);
  EXPECT_NE(errors().find("8003 壁の伝達方向が認識できません"), std::string::npos);

  // A wall of the lowest level has nothing below it.
  element(0).N = 1;
  element(0).ELM[0] = wall_girder_piece();
  EXPECT_EQ(load_send_weight(10.8, 2, 1, 0, 0, 3.6), 0);
  EXPECT_NE(errors().find("8005 最下階壁を下方向へ伝達"), std::string::npos);
  EXPECT_NE(log().find("(1) ZZZ Zero Error\r\n"), std::string::npos);

  // No weight, or a wall of no length: a run-log line and nothing placed.
  EXPECT_EQ(load_send_weight(1e-8, 2, 1, 1, 0, 3.6), 0);
  EXPECT_NE(log().find("(1) SEND WEIGHT Zero Error(2)(1)(1)\r\n"), std::string::npos);
  wall().EP = wall().MP;
  EXPECT_EQ(load_send_weight(10.8, 2, 1, 1, 0, 3.6), 0);
  for (const KwKjg& g : girders()) {
    expect_wall_ends(g, 0, 0);
    expect_pair(g.WT, 0, 0);
  }
}

TEST_F(Walls, ZaLengthOverridesThePieceLength) {
  wall().ZA[0][0] = 1000;  // the wall stands over the first metre only
  pieces_below({below_piece(piece_flag::wall_column, 0, 1000, 0), below_piece(piece_flag::wall_column, 1000, 1000, 1)});
  EXPECT_EQ(load_send_weight(10.8, 2, 1, 1, 0, 3.6), 1);
  const std::vector<KwKjc> c = columns();
  expect_wall_weight(c[0], 10.8);
  expect_wall_weight(c[1], 0);
}

TEST(LoadInterpolate, Values) {
  EXPECT_DOUBLE_EQ(load_interpolate(0, 2000, 4000, 4000, 1000), 2500);
  EXPECT_DOUBLE_EQ(load_interpolate(0, 2000, 4000, 4000, 6000), 5000);  // extends the line
  EXPECT_DOUBLE_EQ(load_interpolate(1000, 2000, 1000, 4000, 1000), -1);
}

// One opening 400 wide from 500 in the 2-m piece, per kN/m2 of its area, split at half the
// wall height H.
TEST_F(Walls, OpeningUnitLoadsSplitAtMidHeight) {
  struct Case {
    const char* name;
    uint8_t slope;
    int bottom, top;
    double upper_h, lower_h;  // m of the opening above and below H/2
  };
  const std::vector<Case> cases = {
      // Plain height 3000: H/2 = 1500.
      {"wholly upper, bottom at mid-height", 0, 1500, 2500, 1.0, 0},
      {"wholly lower, top at mid-height", 0, 500, 1500, 0, 1.0},
      {"across mid-height", 0, 1000, 2000, 0.5, 0.5},
      // Top line from 2000 at 0 to 4000 at 4000: 3000 at the piece's end, 2000 at its start.
      {"height at the piece end", elm_slope::at_piece_end, 1400, 2000, 0.5, 0.1},
      {"height at the piece start", elm_slope::at_piece_start, 1400, 2000, 0.6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rebuild();
    WlElm& e = element(1);
    e.KJ = c.slope;
    if (c.slope) {
      e.PT[3][0] = 0, e.PT[3][1] = 2000;
      e.PT[2][0] = 4000, e.PT[2][1] = 4000;
    }
    e.FLG = 1;
    OlstEntry& o = e.OLST[0];
    o.EP[0][0] = o.EP[3][0] = 500;
    o.EP[1][0] = o.EP[2][0] = 900;
    o.EP[0][1] = o.EP[1][1] = static_cast<uint16_t>(c.bottom);
    o.EP[2][1] = o.EP[3][1] = static_cast<uint16_t>(c.top);
    o.K_WT = 600;
    double b[kWallOpeningValues] = {};
    double O = 0;
    EXPECT_EQ(load_wall_line(2, 1, 1, 0, b, O), 0);
    EXPECT_DOUBLE_EQ(O, 0.6);
    auto unit = [](double k1) {
      BeamLoad ld{};
      ld.w = 1, ld.span = 2, ld.start = 0.5, ld.len = 0.4, ld.k1 = k1;
      CmqResult r{};
      bmf_part_uniform(ld, r);
      return r;
    };
    const CmqResult up = unit(c.upper_h), dn = unit(c.lower_h);
    const double want[kWallOpeningValues] = {up.qi, up.qj, dn.qi, dn.qj, up.ci, up.cj, dn.ci, dn.cj, up.m0, dn.m0};
    for (int i = 0; i < kWallOpeningValues; ++i) EXPECT_NEAR(b[i], want[i], 1e-12) << "value " << i;
  }
}

TEST_F(Walls, OpeningsOutsideThePieceAndTheLastOpeningDecides) {
  WlElm& e = element(1);
  e.FLG = 3;
  auto opening = [](int x0, int x1, int16_t weight) {
    OlstEntry o{};
    o.EP[0][0] = o.EP[3][0] = static_cast<uint16_t>(x0);
    o.EP[1][0] = o.EP[2][0] = static_cast<uint16_t>(x1);
    o.EP[0][1] = o.EP[1][1] = 1600;
    o.EP[2][1] = o.EP[3][1] = 2400;
    o.K_WT = weight;
    return o;
  };
  e.OLST[0] = opening(200, 600, 300);
  e.OLST[1] = opening(1000, 1400, 500);
  e.OLST[2] = opening(2000, 2400, 900);  // starts at the piece's end: the next piece's
  double b[kWallOpeningValues] = {};
  double O = 0;
  load_wall_line(2, 1, 1, 0, b, O);
  EXPECT_DOUBLE_EQ(O, 0.5);
  BeamLoad ld{};
  ld.w = 1, ld.span = 2, ld.start = 1.0, ld.len = 0.4, ld.k1 = 0.8;
  CmqResult r{};
  bmf_part_uniform(ld, r);
  EXPECT_NEAR(b[1], r.qj, 1e-12);  // the second opening's values overwrote the first's
  EXPECT_NEAR(b[8], r.m0, 1e-12);
}

// The opening's own weight rides on the wall's upper part onto the girder.
TEST_F(Walls, OpeningWeightEntersThePlacedPart) {
  WlElm& e = element(1);
  e.FLG = 1;
  OlstEntry& o = e.OLST[0];
  o.EP[0][0] = o.EP[3][0] = 500;
  o.EP[1][0] = o.EP[2][0] = 1500;
  o.EP[0][1] = o.EP[1][1] = 2000;
  o.EP[2][1] = o.EP[3][1] = 2500;
  o.K_WT = 1000;  // 1 kN/m2 over 1 m x 0.5 m, centred: 0.25 kN more at each end
  wall().P |= piece_flag::has_openings;
  EXPECT_EQ(load_wall_transfer(2, 1, 1, 0), 1);
  const KwKjg g = girders()[0];
  expect_wall_ends(g, 3.24 + 0.25, 3.24 + 0.25);
  expect_pair(g.Q[kj_row::wall_weight], -3.49, 3.49);
}

TEST_F(Walls, StageVisitsMarkedPiecesOfCellsTakingPart) {
  // Level 2 holds a wall over the level-1 wall girder; level 1's wall is not marked.
  wall().P = piece_flag::wall_girder;
  element(2).N = 2;
  element(2).ELM[0] = wall_girder_piece();
  element(2).ELM[0].FRD = 3;
  element(2).ELM[1] = wall_girder_piece();
  element(2).ELM[1].P = piece_flag::wall_girder;  // no wall strip, no openings: skipped
  element(2).ELM[1].FRD = 2;
  EXPECT_EQ(load_wall_weights(), 0);
  std::vector<KwKjg> g = girders();
  expect_wall_ends(g[3], 3.24, 3.24);
  expect_wall_ends(g[2], 0, 0);
  // The lower 10.8 kN went down onto the level-1 wall girder, spread over its 2 m.
  expect_pair(g[0].Q[kj_row::wall_weight], -5.4, 5.4);

  // A cell merged away by a node merge takes no part.
  rebuild();
  element(2).N = 1;
  element(2).ELM[0] = wall_girder_piece();
  element(2).ELM[0].FRD = 3;
  calc_cell(2, 1, 2)->flags |= segment_flag::merged_away;
  EXPECT_EQ(load_wall_weights(), 0);
  g = girders();
  expect_wall_ends(g[3], 0, 0);
}

}  // namespace
