// Load step driver and load constants: the concrete of each level from its own records, the
// unit weights in the member records, the refusals on short or bad concrete data, the slab
// list refresh, the mat-foundation tables, and the whole step on a small building.
#include "calculation/driver/load_constants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/calc_init.h"
#include "calculation/driver/testing/load_cells.h"
#include "common/tables/ki_wl.h"
#include "common/tables/kicnt.h"
#include "common/tables/mconc.h"
#include "common/tables/mload.h"
#include "common/tables/slist.h"
#include "common/tables/so_gs.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

// Concrete n (1-based) weighs 20 + n kN/m3, with values 2100 + n and 900 + n.
std::vector<Mconc> concretes(int n) {
  std::vector<Mconc> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    v[static_cast<size_t>(i)].name[0] = 'C';
    v[static_cast<size_t>(i)].unit_weight = 21.0f + static_cast<float>(i);
    v[static_cast<size_t>(i)].young = 2101.0f + static_cast<float>(i);
    v[static_cast<size_t>(i)].shear = 901.0f + static_cast<float>(i);
  }
  return v;
}

std::vector<KiWl> wall_concretes(const std::vector<int16_t>& top_first) {
  std::vector<KiWl> v;
  for (int16_t n : top_first) {
    KiWl k{};
    k.concrete = n;
    v.push_back(k);
  }
  return v;
}

// Pairs of (first, slab) concrete numbers, top level first.
std::vector<SoGs> level_concretes(const std::vector<std::pair<int16_t, int16_t>>& top_first) {
  std::vector<SoGs> v;
  for (const auto& [first, slab] : top_first) {
    SoGs g{};
    g.beam_concrete = first;
    g.slab_concrete = slab;
    v.push_back(g);
  }
  return v;
}

// Three levels; on each a wall piece (column record z) and a girder (girder record z) with a
// sub-girder (girder record 3 + z); the girder of level 2 is a wall girder.
class Constants : public calc_test::LoadCells {
 protected:
  void prepare() override {
    LoadCells::prepare();
    levels(3);
    for (int z = 0; z < 3; ++z) {
      ElmPiece& w = piece(z, 0);
      w.P = piece_flag::wall_column;
      w.FRD = z;
      ElmPiece& g = piece(z, 1);
      g.P = z == 2 ? piece_flag::wall_girder : piece_flag::girder;
      g.FRD = z;
      g.CGA_N = 1;
      g.CGA[0].FRD = 3 + z;
    }
    install();
    write_table(F_KW_KJG, std::vector<KwKjg>(6));
    write_table(F_KW_KJC, std::vector<KwKjc>(3));
    write_table(F_MCONC, concretes(4));
    write_table(F_KI_WL, wall_concretes({4, 3, 2}));
    write_table(F_SO_GS, level_concretes({{4, 1}, {2, 4}, {1, 4}}));
  }
};

TEST_F(Constants, LevelsTakeTheirOwnConcreteRecords) {
  ASSERT_EQ(load_constants(), 0);
  // Both tables list the levels from the top: level z takes record 2 - z of each, the walls
  // of level 0 concrete 2, of level 1 concrete 3 and of level 2 concrete 4.
  EXPECT_EQ(load_constants_state().wall_unit_weight, (std::vector<float>{22.0f, 23.0f, 24.0f}));
  EXPECT_EQ(load_wall_unit_weight(2), 24.0f);
  EXPECT_EQ(load_wall_unit_weight(3), 0.0f);
  const std::vector<KwKjc> c = columns();
  const std::vector<KwKjg> g = girders();
  struct Want {
    float w, s, f, a, b;
  } column[] = {
      {21, 24, 21, 2101, 901},  // storey 0: the walls take the level's first concrete
      {23, 24, 22, 2103, 903},
      {24, 21, 24, 2104, 904},
  };
  for (int z = 0; z < 3; ++z) {
    SCOPED_TRACE(z);
    const Want& w = column[z];
    EXPECT_EQ(c[z].CON_W, w.w);
    EXPECT_EQ(c[z].CON_S, w.s);
    EXPECT_EQ(c[z].CON_F, w.f);
    EXPECT_EQ(c[z].CON_A, w.a);
    EXPECT_EQ(c[z].CON_B, w.b);
    EXPECT_EQ(g[z].CON_W, w.w);
    EXPECT_EQ(g[z].CON_S, w.s);
    EXPECT_EQ(g[z].CON_F, w.f);
    EXPECT_EQ(g[3 + z].CON_W, w.f);  // a sub-girder: the level's first concrete
    EXPECT_EQ(g[3 + z].CON_S, 0.0f);
  }
  // A girder takes its values from the first concrete, a wall girder from the wall concrete.
  EXPECT_EQ(g[1].CON_A, 2102.0f);
  EXPECT_EQ(g[2].CON_A, 2104.0f);
  EXPECT_EQ(g[2].CON_B, 904.0f);
}

TEST_F(Constants, ShortOrMissingConcreteDataStopsTheStep) {
  struct Case {
    const char* what;
    int16_t table;
    size_t keep;  // records kept
    const char* log;
    const char* error;
  } cases[] = {
      {"one wall record for three levels", F_KI_WL, 1, "(1) KI_WL 無し\r\n", nullptr},
      {"two wall records for three levels", F_KI_WL, 2, "(1) KI_WL 無し\r\n", nullptr},
      {"two level records for three levels", F_SO_GS, 2, "(1) SO_GS 無し\r\n", nullptr},
      {"no concrete", F_MCONC, 0, "(1) con iimalloc error\r\n", "8000 メモリーアロケートエラー\t\r\n"},
      {"no wall concrete", F_KI_WL, 0, "(1) kwl iimalloc error\r\n", "8000"},
      {"no level concrete", F_SO_GS, 0, "(1) kgs iimalloc error\r\n", "8000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    redo();
    if (c.table == F_KI_WL) write_table(F_KI_WL, std::vector<KiWl>(c.keep));
    if (c.table == F_SO_GS) write_table(F_SO_GS, std::vector<SoGs>(c.keep));
    if (c.table == F_MCONC) write_table(F_MCONC, std::vector<Mconc>(c.keep));
    EXPECT_EQ(load_constants(), -1);
    EXPECT_NE(log().find(c.log), std::string::npos) << log();
    if (c.error)
      EXPECT_NE(errors().find(c.error), std::string::npos) << errors();
    else
      EXPECT_EQ(errors(), "");
    for (const KwKjc& r : columns()) EXPECT_EQ(r.CON_W, 0.0f);
  }
}

TEST_F(Constants, ConcreteNumberOutsideTheMastersWeighsNothing) {
  write_table(F_KI_WL, wall_concretes({4, 0, 0}));
  write_table(F_SO_GS, level_concretes({{9, 1}, {2, 4}, {1, 4}}));
  ASSERT_EQ(load_constants(), 0);
  EXPECT_EQ(load_constants_state().wall_unit_weight, (std::vector<float>{0.0f, 0.0f, 24.0f}));
  const std::vector<KwKjc> c = columns();
  EXPECT_EQ(c[0].CON_W, 21.0f);  // storey 0 walls use the first concrete all the same
  EXPECT_EQ(c[1].CON_W, 0.0f);
  EXPECT_EQ(c[1].CON_A, 0.0f);
  EXPECT_EQ(c[2].CON_F, 0.0f);
  EXPECT_EQ(c[2].CON_S, 21.0f);
  const std::string l = log();
  EXPECT_NE(l.find("MCONC rec(0) error"), std::string::npos) << l;
  EXPECT_NE(l.find("MCONC rec(9) error"), std::string::npos) << l;
}

TEST_F(Constants, SlabListTakesItsLoadMasterOnlyWhenAskedTo) {
  Mload m{};
  m.name[0] = 'M';
  std::snprintf(m.load_name, sizeof m.load_name, "事務室");
  for (int i = 0; i < 5; ++i) m.load[i] = 1000 * (i + 1);
  write_table(F_MLOAD, std::vector<Mload>{m});
  std::vector<Slist> slabs(2);
  for (Slist& s : slabs) {
    s.name[0] = 'S';
    s.load_master = 1;
    std::snprintf(s.master_name, sizeof s.master_name, "own");
    s.loads[0] = 7;
  }
  slabs[0].use_master = 1;
  write_table(F_SLIST, slabs);
  ASSERT_EQ(load_constants(), 0);
  const std::vector<Slist> after = read_table<Slist>(F_SLIST);
  EXPECT_STREQ(after[0].master_name, "事務室");
  EXPECT_EQ(after[0].loads[4], 5000);
  EXPECT_STREQ(after[1].master_name, "own");
  EXPECT_EQ(after[1].loads[0], 7);
}

TEST_F(Constants, MatTablesAreMadeAfreshWithoutLabels) {
  Kicnt k{};
  k.GIR_LOADS = 3;
  k.COL_LOADS = 2;
  write_table(F_KICNT, std::vector<Kicnt>{k});
  KwKjg old{};
  old.G_D[0] = 5.0f;
  write_table(F_KW_KJG2, std::vector<KwKjg>(7, old));
  ASSERT_EQ(load_init_mat(), 0);
  const std::vector<KwKjg> g = girders(F_KW_KJG2);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(columns(F_KW_KJC2).size(), 2u);
  for (const KwKjg& r : g) EXPECT_EQ(r.G_D[0], 0.0f);
  // A girder count of 0 writes no girder records and still makes the column records.
  k.GIR_LOADS = 0;
  write_table(F_KICNT, std::vector<Kicnt>{k});
  ASSERT_EQ(load_init_mat(), 0);
  EXPECT_TRUE(girders(F_KW_KJG2).empty());
  EXPECT_EQ(columns(F_KW_KJC2).size(), 2u);
}

// The whole step on the test building: girders on level 0, 180 walls on level 1.
class LoadStep : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    building_ = calc_test::write_building();
    load_model();
    ASSERT_EQ(calc_file_init(), 0);
    wfc_close_all();
    wfc_log(nullptr);
  }
  std::vector<std::string> marks() {
    std::vector<std::string> out;
    const std::string l = log();
    for (const char* m : {"(1) CONS\r\n", "(1) MIND\r\n", "(1) WH\r\n", "(1) HWH\r\n", "(1) KJSET\r\n", "(1) ENENEN\r\n"}) {
      const size_t at = l.find(m);
      if (at != std::string::npos) out.push_back(std::to_string(at) + m);
    }
    return out;
  }
  calc_test::Building building_;
};

TEST_F(LoadStep, RunsTheStagesInOrder) {
  ASSERT_EQ(load_main(0), 0);
  const std::vector<std::string> m = marks();
  ASSERT_EQ(m.size(), 6u) << log();
  for (size_t i = 1; i < m.size(); ++i) EXPECT_LT(std::stoul(m[i - 1]), std::stoul(m[i]));
  wfc_close_all();
  const std::vector<KwKjc> walls = read_table<KwKjc>(F_KW_KJC);
  ASSERT_FALSE(walls.empty());
  for (const KwKjc& c : walls) {
    EXPECT_NEAR(c.W_D, c.BZ[0] * 3 * 0.18 * 24, 1e-3);  // 180 walls 3 m high, no finish
    EXPECT_GT(c.BZ[0], 3.9f);
    EXPECT_EQ(c.NAME_Z, 1);
    EXPECT_NE(c.NAME[0], 0);  // the labels of the file initialisation stay
  }
  // 300 x 600 girders under a 150 slab: 3.24 kN/m.
  for (const KwKjg& g : read_table<KwKjg>(F_KW_KJG)) EXPECT_NEAR(g.G_D[0], 3.24 * g.BZ[0] / 2, 1e-3);
  EXPECT_EQ(errors(), "");
}

TEST_F(LoadStep, FailedConstantsEndTheStep) {
  write_table(F_MCONC, std::vector<Mconc>{});
  EXPECT_EQ(load_main(0), -1);
  EXPECT_EQ(marks().size(), 1u);
}

TEST_F(LoadStep, MatRunLeavesTheCalculationsTablesAlone) {
  ASSERT_EQ(load_main(0), 0);
  wfc_close_all();
  const std::string kjg = table("KW_KJG"), kjc = table("KW_KJC");
  const std::vector<KwKjc> own = read_table<KwKjc>(F_KW_KJC);
  ASSERT_EQ(load_main(1), 0);
  wfc_close_all();
  EXPECT_EQ(table("KW_KJG"), kjg);
  EXPECT_EQ(table("KW_KJC"), kjc);
  const std::vector<KwKjc> mat = read_table<KwKjc>(F_KW_KJC2);
  ASSERT_EQ(mat.size(), own.size());
  for (size_t i = 0; i < mat.size(); ++i) {
    EXPECT_EQ(std::string(mat[i].NAME, 10), std::string(10, '\0'));
    EXPECT_EQ(mat[i].W_D, own[i].W_D);
    EXPECT_EQ(mat[i].CON_W, own[i].CON_W);
  }
  EXPECT_EQ(read_table<KwKjg>(F_KW_KJG2).size(), static_cast<size_t>(building_.girder_lines));
  EXPECT_EQ(kj_tables().girder, F_KW_KJG2);
}

}  // namespace
