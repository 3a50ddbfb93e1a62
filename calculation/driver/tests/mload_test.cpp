// Floor-division loads added to member records: every field of the girder and column floor
// records in its places, the load rows by their mapping, the snow coefficient, the once-only
// guard, which pieces and sub-girders take part, and the mat-foundation tables.
#include "calculation/driver/mload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/driver/load_records.h"
#include "calculation/driver/testing/load_cells.h"
#include "common/tables/kw_kjgw.h"
#include "common/tables/snows.h"

using calc_test::write_table;

namespace {

constexpr float kF = 0.5f;  // long-term share of the snow

void expect_load_pair(const float* got, float i, float j) {
  EXPECT_FLOAT_EQ(got[0], i);
  EXPECT_FLOAT_EQ(got[1], j);
}

// One level: a girder piece (girder record 0) with a sub-girder (girder record 1) and a wall
// piece (column record 0), all with floor loads unless a case clears their flags.
class FloorLoads : public calc_test::LoadCells {
 protected:
  void prepare() override {
    LoadCells::prepare();
    levels(1);
    ElmPiece& g = piece(0, 0);
    g.P = piece_flag::girder | piece_flag::slab_left;
    g.FRD = 0;
    g.CGA_N = 1;
    g.CGA[0].FRD = 1;
    g.CGA[0].P = 1;
    ElmPiece& w = piece(0, 1);
    w.P = piece_flag::wall_column | piece_flag::special_placed;
    w.FRD = 0;
    Snows s{};
    s.long_share = kF;
    write_table(F_SNOWS, std::vector<Snows>{s});
    write_table(F_KW_KJG, std::vector<KwKjg>(2));
    write_table(F_KW_KJC, std::vector<KwKjc>(1));
  }
  static KwKjgw end_loads() {
    KwKjgw w{};
    w.S_K[0] = 10, w.S_K[1] = 12;
    w.S_S[0] = w.S_S[1] = 2;
    w.CSK[0] = w.CSK[1] = 1;
    w.T_KE[0] = w.T_KE[1] = 3;
    return w;
  }
};

TEST_F(FloorLoads, GirderEndLoadsAndTheSnowShare) {
  KwKjgw w = end_loads();
  w.C[3][0] = -1, w.C[3][1] = 1;
  w.Q[3][0] = -2, w.Q[3][1] = 2;
  w.M[3] = 4;
  write_table(F_KW_KJGW, std::vector<KwKjgw>{w, KwKjgw{}});
  install();
  ASSERT_EQ(mload_add(0), 0);
  const KwKjg r = girders()[0];
  expect_load_pair(r.S_K, 11, 13);
  expect_load_pair(r.N_T, 12, 14);
  expect_load_pair(r.N_K, 12, 14);
  expect_load_pair(r.N_S, 2, 2);
  expect_load_pair(r.S_S, 2, 2);
  expect_load_pair(r.E_K, 3, 3);
  expect_load_pair(r.N_JT, 3, 3);
  expect_load_pair(r.N_JK, 3, 3);
  expect_load_pair(r.T_K, 0, 0);  // T_KE never reaches T_K
  EXPECT_EQ(r.B, kj_state::floor_loads);
  // Floor row 3 reaches the two totals only.
  const float row3[kKjCqm] = {-1, 1, -2, 2, 4};
  for (int k = 0; k < kKjCqm; ++k) {
    EXPECT_EQ(r.CQM_K[k], row3[k]);
    EXPECT_EQ(r.CQM_X[k], row3[k]);
    EXPECT_EQ(r.CQM_J[k], 0.0f);
  }
  for (int row = 0; row < kKjRows; ++row) {
    expect_load_pair(r.C[row], 0, 0);
    EXPECT_EQ(r.M[row], 0.0f);
  }
  // A second run adds nothing.
  wfc_close_all();
  const std::string before = table("KW_KJG");
  ASSERT_EQ(mload_add(0), 0);
  wfc_close_all();
  EXPECT_EQ(table("KW_KJG"), before);
}

TEST_F(FloorLoads, OtherGirderFieldsInTheirPlaces) {
  KwKjgw w{};
  w.B_D[0] = 1, w.B_D[1] = 2;
  w.S_J[0] = 3, w.S_J[1] = 4;
  w.CSJ[0] = 5, w.CSJ[1] = 6;
  w.CSS[0] = 8, w.CSS[1] = 8;
  w.T_K[0] = 7, w.T_K[1] = 9;
  write_table(F_KW_KJGW, std::vector<KwKjgw>{w, KwKjgw{}});
  install();
  ASSERT_EQ(mload_add(0), 0);
  const KwKjg r = girders()[0];
  expect_load_pair(r.B_D, 1, 2);
  expect_load_pair(r.S_J, 8, 10);
  expect_load_pair(r.S_S, 8, 8);
  expect_load_pair(r.N_S, 8, 8);
  expect_load_pair(r.T_K, 7, 9);
  EXPECT_EQ(r.CQM_J[kj_cqm::q_i], 8.0f);  // S_J and CSJ reach the seismic total's shears
  EXPECT_EQ(r.CQM_J[kj_cqm::q_j], 10.0f);
  expect_load_pair(r.N_T, 1 + 4 + 7, 2 + 4 + 9);  // B_D, snow share, T_K
  expect_load_pair(r.N_JK, 1 + 8, 2 + 10);        // B_D, S_J, CSJ
}

TEST_F(FloorLoads, LoadRowsByTheirMapping) {
  struct Case {
    int row;
    int member_row;  // -1: none
    bool k, x, j;
  } cases[] = {
      {0, kj_row::floor_dead, true, false, false},  {1, kj_row::floor_slab, true, false, false},
      {2, kj_row::floor_slab, true, false, false},  {3, -1, true, true, false},
      {4, kj_row::floor_apart, true, false, false}, {5, -1, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    redo();
    KwKjgw w{};
    w.C[c.row][0] = -1, w.C[c.row][1] = 2;
    w.Q[c.row][0] = -3, w.Q[c.row][1] = 4;
    w.M[c.row] = 5;
    write_table(F_KW_KJGW, std::vector<KwKjgw>{w, KwKjgw{}});
    install();
    ASSERT_EQ(mload_add(0), 0);
    const KwKjg r = girders()[0];
    for (int row = 0; row < kKjRows; ++row) {
      const bool here = row == c.member_row;
      expect_load_pair(r.C[row], here ? -1 : 0, here ? 2 : 0);
      expect_load_pair(r.Q[row], here ? -3 : 0, here ? 4 : 0);
      EXPECT_EQ(r.M[row], here ? 5.0f : 0.0f);
    }
    const float values[kKjCqm] = {-1, 2, -3, 4, 5};
    for (int k = 0; k < kKjCqm; ++k) {
      EXPECT_EQ(r.CQM_K[k], c.k ? values[k] : 0.0f);
      EXPECT_EQ(r.CQM_X[k], c.x ? values[k] : 0.0f);
      EXPECT_EQ(r.CQM_J[k], c.j ? values[k] : 0.0f);
    }
  }
}

TEST_F(FloorLoads, ColumnRecord) {
  KwKjcw w{};
  w.B_D = 1;
  w.S_K = 2;
  w.CSK = 3;
  w.S_J = 4;
  w.CSJ = 5;
  w.S_S = 6;
  w.CSS = 2;
  w.T_K = 7;
  w.T_KE = 8;
  write_table(F_KW_KJCW, std::vector<KwKjcw>{w});
  install();
  ASSERT_EQ(mload_add(0), 0);
  const KwKjc r = columns()[0];
  EXPECT_EQ(r.B_D, 1.0f);
  EXPECT_EQ(r.S_K, 5.0f);
  EXPECT_EQ(r.S_J, 9.0f);
  EXPECT_EQ(r.S_S, 8.0f);
  EXPECT_EQ(r.N_S, 8.0f);
  EXPECT_EQ(r.T_K, 7.0f);
  EXPECT_EQ(r.E_K, 8.0f);
  EXPECT_EQ(r.N_K, 1 + 5 + 4 + 7.0f);
  EXPECT_EQ(r.N_T, r.N_K);
  EXPECT_EQ(r.N_JK, 1 + 9 + 8.0f);
  EXPECT_EQ(r.N_JT, r.N_JK);
  EXPECT_EQ(r.B, kj_state::floor_loads);
}

TEST_F(FloorLoads, OnlyLoadedPiecesAndMarkedSubGirdersTakePart) {
  write_table(F_SNOWS, std::vector<Snows>{});  // no snow settings: no snow in N_T
  piece(0, 0).P = piece_flag::girder;          // no floor-load bit
  KwKjgw w = end_loads();
  write_table(F_KW_KJGW, std::vector<KwKjgw>{w, w});
  install();
  ASSERT_EQ(mload_add(0), 0);
  const std::vector<KwKjg> r = girders();
  expect_load_pair(r[0].S_K, 0, 0);
  EXPECT_EQ(r[0].B, 0u);
  expect_load_pair(r[1].S_K, 11, 13);  // the sub-girder by its own byte
  expect_load_pair(r[1].N_T, 11, 13);
  expect_load_pair(r[1].N_S, 2, 2);
}

TEST_F(FloorLoads, MatRunUsesItsOwnTables) {
  write_table(F_KW_KJGW2, std::vector<KwKjgw>{end_loads(), KwKjgw{}});
  write_table(F_KW_KJGW, std::vector<KwKjgw>(2));
  write_table(F_KW_KJG2, std::vector<KwKjg>(2));
  write_table(F_KW_KJC2, std::vector<KwKjc>(1));
  install();
  wfc_close_all();
  const std::string own = table("KW_KJG");
  ASSERT_EQ(mload_add(1), 0);
  wfc_close_all();
  EXPECT_EQ(table("KW_KJG"), own);
  expect_load_pair(girders(F_KW_KJG2)[0].S_K, 11, 13);
}

}  // namespace
