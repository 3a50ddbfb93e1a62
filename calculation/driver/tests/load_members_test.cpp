// Element self-weights: walls with their finish, openings and the girder on them; girders
// from their girder line with the finish types of their beam list; cantilever girders and
// sub-girders at their roots; the guard bit; the list caches; the member errors.
#include "calculation/driver/load_members.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/driver/testing/load_cells.h"
#include "common/tables/glist.h"
#include "common/tables/klist.h"
#include "common/tables/wlist.h"

using calc_test::expect_pair;
using calc_test::write_table;

namespace {

constexpr double kMemberLoadTol = 1e-4;

void expect_cqm(const float* got, double ci, double cj, double qi, double qj, double m0) {
  const double want[] = {ci, cj, qi, qj, m0};
  for (int k = 0; k < kKjCqm; ++k) EXPECT_NEAR(got[k], want[k], kMemberLoadTol) << "value " << k;
}

WlistRecord wall_list(int16_t thickness, int16_t faces = 0, int32_t per_face = 0) {
  WlistRecord w{};
  w.name[0] = 'W';
  w.thickness = thickness;
  w.finished_faces = faces;
  w.finish_load = per_face;
  return w;
}

GlistRecord beam_list(int16_t shape, int32_t finish, int16_t slab, int16_t depth = 600) {
  GlistRecord g{};
  g.name[0] = 'G';
  g.width = 300;
  g.depth = depth;
  g.shape = shape;
  g.finish_load = finish;
  g.slab_thickness = slab;
  return g;
}

// Member records with the unit weights that load_constants would have put in.
template <typename T>
std::vector<T> records(int n, float gamma = 24.0f) {
  std::vector<T> v(static_cast<size_t>(n));
  for (T& r : v) r.CON_W = r.CON_F = r.CON_S = gamma;
  return v;
}

class SelfWeights : public calc_test::LoadCells {
 protected:
  // Two levels, empty member records (four of each kind), wall list 1 (180, no finish) and
  // beam list 1 (finish type 3, 500 N/m2, slab 150).
  void prepare() override {
    LoadCells::prepare();
    levels(2);
    write_table(F_KW_KJG, records<KwKjg>(4));
    write_table(F_KW_KJC, records<KwKjc>(4));
    write_table(F_WLIST, std::vector<WlistRecord>{wall_list(180)});
    write_table(F_GLIST, std::vector<GlistRecord>{beam_list(3, 500, 150)});
  }
  // A 6 m x 3 m wall piece, 180 thick, at level 1, column load 0.
  ElmPiece& wall() {
    ElmPiece& p = piece(1, 0);
    p.P = piece_flag::wall_column;
    p.MP = 0;
    p.EP = 6000;
    p.OT[0] = 6000;
    p.OT[1] = 3000;
    p.OT[2] = 180;
    return p;
  }
  // A girder piece of girder line 0 (6 m, 600 x 300) at level 0, in a cell without a wall.
  ElmPiece& girder(int i = 0, uint32_t kind = piece_flag::girder) {
    ElmPiece& p = piece(0, i);
    p.P = kind;
    p.GL_REC = 0;
    p.FRD = 0;
    cell_flags(0) = segment_flag::beam;
    return p;
  }
  void run(const std::vector<GlElm>& lines = {line(6000, 600, 300)}) {
    install(lines);
    ASSERT_EQ(load_members(), 0);
  }
};

TEST_F(SelfWeights, WallWeightWithFinishAndOpenings) {
  struct Case {
    const char* what;
    int16_t faces;
    int32_t opening_start;  // -1 none
    double want;
  } cases[] = {
      {"bare wall", 0, -1, 77.76},
      {"300 N/m2 on both faces", 2, -1, 88.56},
      {"opening at the piece's start", 2, 0, 79.704},
      {"opening starting elsewhere", 2, 1500, 88.56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    redo();
    write_table(F_WLIST, std::vector<WlistRecord>{wall_list(180, c.faces, 300)});
    ElmPiece& p = wall();
    if (c.opening_start >= 0) {
      Klist kl{};
      kl.name[0] = 'K';
      kl.count = 2;
      kl.openings[1].width = 900;
      kl.openings[1].height = 2000;
      write_table(F_KLIST, std::vector<Klist>{kl});
      p.P |= piece_flag::has_openings;
      WlElm& el = element(1);
      el.FLG = 1;
      el.OLST[0].EP[0][0] = static_cast<uint16_t>(c.opening_start);
      el.OLST[0].klist = 1;
      el.OLST[0].type = 2;
    }
    run();
    const KwKjc r = columns()[0];
    EXPECT_NEAR(r.W_D, c.want, kMemberLoadTol);
    for (float n : {r.N_T, r.N_K, r.N_JT, r.N_JK}) EXPECT_FLOAT_EQ(n, r.W_D);
    EXPECT_EQ(r.B, kj_state::self_weight);
    EXPECT_EQ(r.NAME_Z, 1);
    EXPECT_NEAR(r.BZ[0], 6.0, kMemberLoadTol);
    EXPECT_NEAR(r.BZ[2], 0.18, kMemberLoadTol);
  }
}

TEST_F(SelfWeights, WallCarryingAGirderAddsThePartOutsideTheWall) {
  // A 400 x 600 girder 6 m long on the 180 wall: (0.6 - 0.15) x 6 x (0.22 x 24 + 0.5) of
  // concrete and finish below the slab and outside the wall; the wall's finish starts at the
  // girder's bottom (t_top = 0.6).
  write_table(F_WLIST, std::vector<WlistRecord>{wall_list(180, 2, 300)});
  ElmPiece& p = wall();
  p.P |= piece_flag::column_with_beam;
  p.ST[0] = 6000;
  p.ST[1] = 600;
  p.ST[2] = 400;
  p.STLST = 1;
  run();
  const double wall_weight = (3.0 - 0.15) * 6 * 0.18 * 24 + (3.0 - 0.6) * 6 * 0.6;
  const double girder_part = 0.45 * 6 * (0.22 * 24 + 0.5);
  EXPECT_NEAR(columns()[0].W_D, wall_weight + girder_part, kMemberLoadTol);
}

TEST_F(SelfWeights, GirderSelfWeightByFinishType) {
  struct Case {
    int16_t shape;
    double q;  // kN/m: (0.3 x 24 + finish) x 0.45
  } cases[] = {{3, 3.465}, {1, 3.84}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    redo();
    write_table(F_GLIST, std::vector<GlistRecord>{beam_list(c.shape, 500, 150)});
    girder();
    run();
    const KwKjg r = girders()[0];
    const double C = c.q * 36 / 12, Q = c.q * 6 / 2, M = c.q * 36 / 8;
    expect_pair(r.C[kj_row::self_weight], -C, C);
    expect_pair(r.Q[kj_row::self_weight], -Q, Q);
    EXPECT_NEAR(r.M[kj_row::self_weight], M, kMemberLoadTol);
    expect_cqm(r.CQM_K, -C, C, -Q, Q, M);
    expect_cqm(r.CQM_J, -C, C, -Q, Q, M);
    for (const float* f : {r.G_D, r.N_T, r.N_K, r.N_JT, r.N_JK}) expect_pair(f, Q, Q);
    expect_pair(r.B_D, 0, 0);
    EXPECT_EQ(r.B, kj_state::self_weight);
  }
}

TEST_F(SelfWeights, FoundationBeamBooksItsWeightAsBD) {
  girder(0, piece_flag::beam_kind3);
  run();
  const KwKjg r = girders()[0];
  expect_pair(r.B_D, 10.395, 10.395);
  expect_pair(r.G_D, 0, 0);
  for (const float* f : {r.N_T, r.N_K, r.N_JT, r.N_JK}) expect_pair(f, 10.395, 10.395);
}

TEST_F(SelfWeights, GirderLineOfThreePiecesIsWeighedOnce) {
  for (int i = 0; i < 3; ++i) {
    ElmPiece& p = girder(i);
    p.OT[0] = 2000;  // the pieces' own sizes play no part
  }
  run();
  const KwKjg r = girders()[0];
  expect_pair(r.G_D, 10.395, 10.395);
  EXPECT_NEAR(r.BZ[0], 6.0, kMemberLoadTol);
}

TEST_F(SelfWeights, WallThickerThanTheGirderGivesItsWidth) {
  struct Case {
    int16_t wall;
    double width;
  } cases[] = {{400, 0.4}, {300, 0.3}, {200, 0.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wall);
    redo();
    write_table(F_WLIST, std::vector<WlistRecord>{wall_list(c.wall)});
    girder();
    cell_flags(0) = segment_flag::wall | segment_flag::beam;
    run();
    const double q = (c.width * 24 + 0.5) * 0.45;
    expect_pair(girders()[0].G_D, q * 3, q * 3);
  }
}

TEST_F(SelfWeights, WallGirderTakesTheWallListAndWallConcrete) {
  write_table(F_WLIST, std::vector<WlistRecord>{wall_list(180, 1, 1000)});
  std::vector<KwKjg> recs = records<KwKjg>(4);
  recs[0].CON_W = 20.0f;  // the wall concrete; CON_F stays 24
  write_table(F_KW_KJG, recs);
  girder(0, piece_flag::wall_girder);
  cell_flags(0) = segment_flag::wall;
  run();
  // b = 0.3 (the wall is thinner), no slab: q = (0.3 x 20 + 1.0) x 0.6.
  const double q = 7.0 * 0.6;
  expect_pair(girders()[0].G_D, q * 3, q * 3);
}

TEST_F(SelfWeights, CantileverGirderAtItsRoot) {
  struct Case {
    uint32_t fixed;
    int end;
  } cases[] = {{piece_flag::cantilever_j, 1}, {piece_flag::cantilever_i, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    redo();
    write_table(F_GLIST, std::vector<GlistRecord>{beam_list(3, 0, 150), beam_list(3, 0, 150, 500)});
    ElmPiece& p = girder(0, piece_flag::girder | c.fixed);
    p.LST = 2;  // its own list
    element(0).CGB = c.end == 0 ? 1 : 2;
    run({line(2000, 500, 300)});
    const KwKjg r = girders()[0];
    EXPECT_NEAR(r.G_D[c.end], 5.04, kMemberLoadTol);
    EXPECT_EQ(r.G_D[1 - c.end], 0.0f);
    EXPECT_NEAR(r.Q[kj_row::self_weight][c.end], 5.04, kMemberLoadTol);
    EXPECT_NEAR(r.CQM_K[kj_cqm::q_i + c.end], 5.04, kMemberLoadTol);
    EXPECT_NEAR(r.CQM_J[kj_cqm::q_i + c.end], 5.04, kMemberLoadTol);
    EXPECT_NEAR(r.M[kj_row::self_weight], 5.04, kMemberLoadTol);
    EXPECT_NEAR(r.CQM_K[kj_cqm::m0], 5.04, kMemberLoadTol);
    expect_pair(r.C[kj_row::self_weight], 0, 0);
    EXPECT_NEAR(r.N_T[c.end], 5.04, kMemberLoadTol);
  }
}

TEST_F(SelfWeights, SubGirdersByTheirSideCode) {
  write_table(F_GLIST, std::vector<GlistRecord>{beam_list(3, 0, 150, 500)});
  ElmPiece& p = girder();
  p.CGA_N = 4;
  const int16_t sides[] = {1, 2, 4, 0};
  for (int j = 0; j < 4; ++j) {
    CgaEntry& e = p.CGA[j];
    e.FRD = j + 1;
    e.OT[0] = 2000;
    e.OT[1] = 500;
    e.OT[2] = j == 3 ? 0 : 300;  // the last one has no width
    e.LST = 1;
    e.NS = sides[j];
  }
  // The girder's own record (0) is already weighed, so only the entries add.
  std::vector<KwKjg> recs = records<KwKjg>(5);
  recs[0].B = kj_state::self_weight;
  write_table(F_KW_KJG, recs);
  run();
  const std::vector<KwKjg> r = girders();
  expect_pair(r[1].G_D, 5.04, 0);  // side 1: end i
  expect_pair(r[2].G_D, 0, 5.04);  // side 2: end j
  expect_pair(r[3].G_D, 0, 0);     // side 4: the moment only
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(r[k].M[kj_row::self_weight], 5.04, kMemberLoadTol);
    EXPECT_NEAR(r[k].CQM_J[kj_cqm::m0], 5.04, kMemberLoadTol);
    EXPECT_EQ(r[k].B, kj_state::self_weight);
  }
  expect_pair(r[2].N_JK, 0, 5.04);
  EXPECT_EQ(r[4].B, 0u);  // zero width: not written
  EXPECT_NE(errors().find("8001 材長ゼロ\tX方向 階[0] 通り[1] スパン[1]"), std::string::npos) << errors();
  EXPECT_NE(log().find("wk_cgmd cga[3] Bz Zero(2.000000)(0.500000)(0.000000)"), std::string::npos);
}

TEST_F(SelfWeights, WeighedRecordIsPassedOver) {
  std::vector<KwKjc> recs = records<KwKjc>(4);
  recs[0].B = kj_state::self_weight;
  recs[0].W_D = 1.0f;
  write_table(F_KW_KJC, recs);
  wall();
  run();
  EXPECT_EQ(columns()[0].W_D, 1.0f);
  EXPECT_EQ(columns()[0].NAME_Z, 0);
}

TEST_F(SelfWeights, MemberErrorsLetTheStageGoOn) {
  ElmPiece& q = piece(1, 1);
  q = wall();
  q.FRD = 1;
  q.P |= piece_flag::column_with_beam;  // a girder of no length on it
  q.ST[1] = 600;
  q.ST[2] = 400;
  q.STLST = 1;
  seg(1).wall_list = 0;  // and no wall list
  wall().OT[0] = 0;      // a wall piece of no length
  run();
  const std::vector<KwKjc> r = columns();
  EXPECT_EQ(r[0].B, 0u);
  EXPECT_EQ(r[0].W_D, 0.0f);
  EXPECT_EQ(r[0].NAME_Z, 1);  // written back all the same
  EXPECT_NEAR(r[1].W_D, (3.0 - 0.15) * 6 * 0.18 * 24, kMemberLoadTol);  // finite, below the girder's slab
  const std::string e = errors();
  EXPECT_NE(e.find("8001 材長ゼロ\tX方向 階[1] 通り[1] スパン[1]"), std::string::npos) << e;
  EXPECT_NE(e.find("8006 壁リストが無い\tリスト番号[0]"), std::string::npos) << e;
  const std::string l = log();
  EXPECT_NE(l.find("wk_cmd BZ zero (0.000000)(3.000000)(0.180000)"), std::string::npos) << l;
  EXPECT_NE(l.find("Locate (2)(1)(1).(0)"), std::string::npos) << l;
  EXPECT_NE(l.find("WLIST rec(-1) error"), std::string::npos) << l;
}

TEST_F(SelfWeights, GirderWithoutItsLineIsReported) {
  girder().GL_REC = 5;
  run();
  EXPECT_EQ(girders()[0].B, 0u);
  EXPECT_NE(log().find("wk_gmd glrec(5) BZ zero (0.000000)(0.000000)(0.000000)"), std::string::npos) << log();
  EXPECT_NE(errors().find("8001 材長ゼロ"), std::string::npos);
}

TEST_F(SelfWeights, BeamFinishByType) {
  // 500 N/m2 on a 6 m member 0.6 deep and 0.3 wide under a 0.15 slab.
  struct Case {
    int16_t shape;
    int16_t slab;
    double want;
  } cases[] = {
      {1, 150, 0.5 * (0.3 + 0.9) / 0.45}, {2, 150, 0.5 * (0.15 + 0.45) / 0.45}, {3, 150, 0.5},
      {4, 150, 0.5 * 0.9 / 0.45},         {5, 150, 0.5 * 0.75 / 0.45},          {6, 150, 0.5 * 0.6 / 0.45},
      {7, 150, 0.0},                      {3, 600, 0.0},  // no depth below the slab
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    load_reset_members();
    write_table(F_GLIST, std::vector<GlistRecord>{beam_list(c.shape, 500, c.slab)});
    int16_t slab = -1;
    EXPECT_NEAR(load_glist_rec(0, 6.0, 0.6, 0.3, &slab), c.want, kMemberLoadTol);
    EXPECT_EQ(slab, c.slab);
  }
  // A member of no length has no face to spread the finish over.
  load_reset_members();
  EXPECT_EQ(load_glist_rec(0, 0.0, 0.6, 0.3, nullptr), 0.0);
}

TEST_F(SelfWeights, BeamCacheKeepsTheFirstMembersValue) {
  write_table(F_GLIST, std::vector<GlistRecord>{beam_list(1, 500, 150)});
  const double first = load_glist_rec(0, 6.0, 0.6, 0.3, nullptr);
  EXPECT_EQ(load_glist_rec(0, 6.0, 0.9, 0.5, nullptr), first);
  EXPECT_EQ(load_members_state().beams[0].uses, 2);
}

TEST_F(SelfWeights, NegativeListIndexIsReportedAndWeighsNothing) {
  EXPECT_EQ(load_wlist_rec(-1), 0.0);
  int16_t slab = 7;
  EXPECT_EQ(load_glist_rec(-3, 6.0, 0.6, 0.3, &slab), 0.0);
  EXPECT_EQ(slab, 0);
  const std::string e = errors();
  EXPECT_NE(e.find("8006 壁リストが無い\tリスト番号[0]"), std::string::npos) << e;
  EXPECT_NE(e.find("8007 梁リストが無い\tリスト番号[-2]"), std::string::npos) << e;
  EXPECT_NE(log().find("GLIST rec(-3) error"), std::string::npos);
}

TEST_F(SelfWeights, WallCacheReplacesTheLeastUsedSlot) {
  std::vector<WlistRecord> lists;
  for (int i = 0; i < 17; ++i) lists.push_back(wall_list(180, 1, 100 * (i + 1)));
  write_table(F_WLIST, lists);
  for (int i = 0; i < 16; ++i) load_wlist_rec(i);
  for (int i = 0; i < 16; ++i)
    if (i != 3 && i != 9) load_wlist_rec(i);
  EXPECT_NEAR(load_wlist_rec(16), 1.7, kMemberLoadTol);  // takes slot 3, the first of the least used
  for (WlistRecord& w : lists) w.finish_load *= 2;
  write_table(F_WLIST, lists);
  EXPECT_NEAR(load_wlist_rec(9), 1.0, kMemberLoadTol);   // still held
  EXPECT_NEAR(load_wlist_rec(3), 0.8, kMemberLoadTol);   // read again: the new value
  EXPECT_NEAR(load_wlist_rec(16), 3.4, kMemberLoadTol);  // its slot went to record 3: read again
}

}  // namespace
