// File initialisation: the cleared load tables, the labelled records of pieces and
// sub-girders, the member labels, and the concrete lists of the wall, slab and beam lists.
#include "calculation/driver/calc_init.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/platform/memory.h"
#include "common/tables/glist.h"
#include "common/tables/ki_wl.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/mconc.h"
#include "common/tables/slist.h"
#include "common/tables/so_gs.h"
#include "common/tables/wlist.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

// The bytes of a record after its 10-byte NAME and the header words the file
// initialisation sets: all zero.
template <typename T>
bool zero_after(const T& rec, size_t from) {
  const auto* b = reinterpret_cast<const unsigned char*>(&rec);
  for (size_t i = from; i < sizeof(T); ++i)
    if (b[i] != 0) return false;
  return true;
}

std::string name_of(const char (&name)[10]) { return std::string(name, sizeof name); }

TEST(MemberLabel, Letters) {
  struct Case {
    int x, y, z, piece;
    const char* want;
  } cases[] = {
      {6, 3, 0, 0, "Y02-03A1"},        // along x on the second line, third span
      {3, 4, 1, 1, "X02-02B2"},        // along y
      {200, 201, 10, 0, "Y101-100A11"},  // 100 spans and 11 levels: eleven characters
  };
  for (const Case& c : cases) {
    char out[kMemberLabelSize];
    EXPECT_EQ(member_label(c.x, c.y, c.z, c.piece, out), 0);
    EXPECT_EQ(std::string(out), c.want);
  }
}

// The building of the test support with three spans in x: level 0 girders, level 1 walls.
class FileInit : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    calc_test::BuildingPlan plan;
    plan.spans_x = 3;
    b_ = calc_test::write_building(plan);
    struct Block {
      char bytes[4096];
    };
    write_table(F_KW_MTD, std::vector<Block>(2));  // loads of an earlier run
    load_grid();
    ASSERT_EQ(calc_load_storeys(0), 0);
    ASSERT_EQ(calc_load_elements(), 0);
  }
  WlElm& element(int x, int y, int z) { return calc_model().elms[calc_test::element_number(b_, x, y, z)]; }
  calc_test::Building b_;
};

TEST_F(FileInit, LabelledRecordsOfEveryPiece) {
  const int32_t frd = element(6, 3, 0).ELM[0].FRD;
  ASSERT_EQ(calc_file_init(), 0);
  const auto girders = read_table<KwKjg>(F_KW_KJG);
  const auto columns = read_table<KwKjc>(F_KW_KJC);
  ASSERT_EQ(static_cast<int>(girders.size()), b_.girder_lines);
  ASSERT_EQ(static_cast<int>(columns.size()), b_.column_loads);
  EXPECT_EQ(wfc_rcnt(F_KW_MTD), 0);
  const KwKjg& g = girders[static_cast<size_t>(frd)];
  EXPECT_EQ(name_of(g.NAME), std::string("Y02-03A1\0\0", 10));
  EXPECT_EQ(g.NAME_DIR, 0);
  EXPECT_EQ(g.NAME_LINE, 1);
  EXPECT_TRUE(zero_after(g, offsetof(KwKjg, NAME_LINE) + 2));
  // A wall along y on level 1: line x = 3, span y = 2.
  const KwKjc& c = columns[static_cast<size_t>(element(3, 2, 1).ELM[0].FRD)];
  EXPECT_EQ(name_of(c.NAME), std::string("X02-01A2\0\0", 10));
  EXPECT_EQ(c.NAME_DIR, 1);
  EXPECT_EQ(c.NAME_LINE, 1);
  EXPECT_TRUE(zero_after(c, offsetof(KwKjc, NAME_LINE) + 2));
  for (const KwKjc& r : columns) EXPECT_NE(r.NAME[0], 0);  // every column-type record named
}

TEST_F(FileInit, SubGirderRecordKeepsThePieceLetter) {
  ElmPiece& p = element(6, 3, 0).ELM[0];
  p.CGA_N = 1;
  p.CGA[0].FRD = b_.girder_lines;  // the sub-girders follow the girder lines
  calc_model().kicnt.GIR_LOADS = b_.girder_lines + 1;
  ASSERT_EQ(calc_file_init(), 0);
  const auto girders = read_table<KwKjg>(F_KW_KJG);
  ASSERT_EQ(static_cast<int>(girders.size()), b_.girder_lines + 1);
  const KwKjg& g = girders.back();
  EXPECT_EQ(name_of(g.NAME), std::string("Y02-03A1\0A", 10));
  EXPECT_EQ(g.NAME_DIR, 0);
  EXPECT_EQ(g.NAME_LINE, 1);
  EXPECT_EQ(g.NAME_Z, 0);
  EXPECT_TRUE(zero_after(g, offsetof(KwKjg, NAME_Z) + 2));
}

TEST_F(FileInit, KindsWithoutRecordAndSharedRecords) {
  WlElm& el = element(6, 3, 0);
  const int32_t frd = el.ELM[0].FRD;
  el.ELM[0].P = piece_flag::wall_girder | piece_flag::girder;  // kind 6: no record
  WlElm& shared = element(4, 3, 0);                           // two pieces on one record
  shared.N = 2;
  shared.ELM[1] = shared.ELM[0];
  ASSERT_EQ(calc_file_init(), 0);
  const auto girders = read_table<KwKjg>(F_KW_KJG);
  EXPECT_TRUE(zero_after(girders[static_cast<size_t>(frd)], 0));
  EXPECT_EQ(name_of(girders[static_cast<size_t>(shared.ELM[0].FRD)].NAME), std::string("Y02-02B1\0\0", 10));
}

TEST_F(FileInit, NoGirderLoadsStillNamesTheColumns) {
  calc_model().kicnt.GIR_LOADS = 0;
  ASSERT_EQ(calc_file_init(), 0);
  EXPECT_EQ(wfc_rcnt(F_KW_KJG), 0);
  const auto columns = read_table<KwKjc>(F_KW_KJC);
  ASSERT_EQ(static_cast<int>(columns.size()), b_.column_loads);
  for (const KwKjc& r : columns) EXPECT_NE(r.NAME[0], 0);
  // The girders' load numbers lie outside the (empty) table: each is logged, none written.
  EXPECT_NE(log().find("load record 0 of (2,1,0) piece 0 outside the 0 records"), std::string::npos);
}

// Without memory for the zeroed load records the run stops with error 7000 and its log line;
// the girder table comes first, so a failure of the column block leaves the girders written.
TEST_F(FileInit, NoMemoryForTheLoadRecordsStopsWithError7000) {
  struct Case {
    int nth;  // the allocation that fails
    const char* line;
    int32_t girders;
  };
  const Case cases[] = {{1, "(1) ge malloc error\r\n", 0}, {2, "(1) ce malloc error\r\n", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    wfc_close_all();
    plat::mem_fail_nth(c.nth);
    EXPECT_EQ(calc_file_init(), -1);
    plat::reset_memory();
    EXPECT_EQ(errors(), std::string("7000 メモリーアロケートエラー\t\r\n"));
    EXPECT_NE(log().find(c.line), std::string::npos) << log();
    EXPECT_EQ(wfc_rcnt(F_KW_KJG), c.girders < 0 ? b_.girder_lines : c.girders);
    EXPECT_EQ(wfc_rcnt(F_KW_KJC), 0);
    wfc_clear_errors();
  }
}

class FarElement : public calc_test::CalcTest {};

TEST_F(FarElement, LongLabelIsCutToTheNameField) {
  WlElm el{};
  el.P = 1;
  el.N = 1;
  el.ELM[0].P = piece_flag::girder;
  el.ELM[0].FRD = 1;
  calc_test::install_elements({el});
  calc_model().kicnt.GIR_LOADS = 2;
  write_table(F_KW_KJG, std::vector<KwKjg>(2));
  ASSERT_EQ(kj_make_records(200, 201, 10, 0), 0);
  const auto girders = read_table<KwKjg>(F_KW_KJG);
  EXPECT_EQ(name_of(girders[1].NAME), "Y101-100A1");
  EXPECT_EQ(girders[1].NAME_DIR, 0);
  EXPECT_EQ(girders[1].NAME_LINE, 100);
  EXPECT_TRUE(zero_after(girders[1], offsetof(KwKjg, NAME_LINE) + 2));
  EXPECT_TRUE(zero_after(girders[0], 0));
}

// Level tables listed from the top; materials per level z (0 to 2).
class ConcreteLists : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    calc_model().storey_counts[0] = 2;  // N = 2: levels 0 to 2
    calc_test::PlanGrid g(5, 3, 3);
    for (int z = 0; z < 3; ++z) g.segment(2, 1, z, 0x1).wall_list = 1;  // wall list 1 on every level
    g.panel(2, 2, 0, 0x1).strip_slab[0] = 1;                         // slab list 1 on level 0
    g.node(1, 1, 0, 0, 0, 0x1).cantilever[1].beam_list = 1;          // beam list 1 on level 0
    g.panel(2, 2, 2, 0x2).beam_list[0] = 2;                           // not counted: no small beam
    g.install();
    set_levels({7, 3, 5}, {2, 4, 6}, {9, 8, 1});
    write_table(F_WLIST, std::vector<WlistRecord>(2));
    write_table(F_SLIST, std::vector<Slist>(1));
    write_table(F_GLIST, std::vector<GlistRecord>(2));
  }
  // Materials of levels 0, 1, 2: walls, slabs, beams.
  void set_levels(std::vector<int> walls, std::vector<int> slabs, std::vector<int> beams) {
    std::vector<KiWl> wl(3);
    std::vector<SoGs> so(3);
    for (int z = 0; z < 3; ++z) {
      wl[static_cast<size_t>(2 - z)].concrete = static_cast<int16_t>(walls[static_cast<size_t>(z)]);
      so[static_cast<size_t>(2 - z)].slab_concrete = static_cast<int16_t>(slabs[static_cast<size_t>(z)]);
      so[static_cast<size_t>(2 - z)].beam_concrete = static_cast<int16_t>(beams[static_cast<size_t>(z)]);
    }
    write_table(F_KI_WL, wl);
    write_table(F_SO_GS, so);
  }
  void set_weights(std::vector<float> weights) {
    std::vector<Mconc> mc(weights.size());
    for (size_t i = 0; i < weights.size(); ++i) mc[i].unit_weight = weights[i];
    write_table(F_MCONC, mc);
  }
  static std::string list(const uint8_t* bytes, size_t n) { return std::string(reinterpret_cast<const char*>(bytes), n); }
};

TEST_F(ConcreteLists, OneEntryPerUnitWeight) {
  struct Case {
    float w3, w5;
    std::string walls;
  } cases[] = {{24, 24, std::string("\3", 1)}, {24, 23, std::string("\3\5", 2)}};
  for (const Case& c : cases) {
    set_weights({24, 24, c.w3, 24, c.w5, 24, 22, 24, 21});
    ASSERT_EQ(lst_concrete_use(), 0);
    const auto walls = read_table<WlistRecord>(F_WLIST);
    // Level 0's wall material 7 is never looked at; list 2 is used nowhere.
    EXPECT_EQ(list(walls[0].concretes, 10), c.walls + std::string(10 - c.walls.size(), '\0'));
    EXPECT_EQ(list(walls[1].concretes, 10), std::string(10, '\0'));
  }
  const auto slabs = read_table<Slist>(F_SLIST);
  EXPECT_EQ(std::string(slabs[0].concrete, 11), std::string("\2", 1) + std::string(10, '\0'));
  const auto beams = read_table<GlistRecord>(F_GLIST);
  EXPECT_EQ(list(beams[0].concretes, 11), std::string("\11", 1) + std::string(10, '\0'));
  EXPECT_EQ(list(beams[1].concretes, 11), std::string(11, '\0'));
  const std::string run = log();
  // The log file ends its lines with CR LF.
  EXPECT_LT(run.find("----- 壁リスト -----\r\n"), run.find("----- 床リスト -----\r\n"));
  EXPECT_LT(run.find("----- 床リスト -----\r\n"), run.find("----- 梁リスト -----\r\n"));
}

TEST_F(ConcreteLists, MaterialsOutsideTheMasterAreLeftOut) {
  set_levels({0, 0, 12}, {0, 0, 0}, {0, 0, 0});  // none on level 1, beyond the master on 2
  set_weights({24, 24, 24});
  ASSERT_EQ(lst_concrete_use(), 0);
  EXPECT_EQ(list(read_table<WlistRecord>(F_WLIST)[0].concretes, 10), std::string(10, '\0'));
  EXPECT_EQ(list(read_table<GlistRecord>(F_GLIST)[0].concretes, 11), std::string(11, '\0'));
}

TEST_F(ConcreteLists, MissingTablesChangeNoList) {
  set_weights({24, 24, 24, 24, 24});
  std::vector<WlistRecord> walls(2);
  walls[0].concretes[0] = 4;
  struct Case {
    int16_t missing;
    const char* line;
  } cases[] = {{F_SO_GS, "SO_GS 無し\r\n"}, {F_KI_WL, "KI_WL 無し"}, {F_MCONC, "MCONC 無し"}};
  for (const Case& c : cases) {
    set_levels({7, 3, 5}, {2, 4, 6}, {9, 8, 1});
    set_weights({24, 24, 24, 24, 24});
    write_table(F_WLIST, walls);
    wfc_del(c.missing);
    EXPECT_EQ(lst_concrete_use(), -1) << c.line;
    EXPECT_NE(log().find(c.line), std::string::npos) << c.line;
    EXPECT_EQ(log().find("----- 壁リスト -----"), std::string::npos);
    EXPECT_EQ(read_table<WlistRecord>(F_WLIST)[0].concretes[0], 4);
  }
}

TEST_F(ConcreteLists, ScannersAnswerPerLevel) {
  EXPECT_EQ(lst_scan_walls(0, 0), 1);
  EXPECT_EQ(lst_scan_walls(1, 0), 0);
  EXPECT_EQ(lst_scan_slabs(0, 0), 1);
  EXPECT_EQ(lst_scan_slabs(0, 1), 0);
  EXPECT_EQ(lst_scan_beams(0, 0), 1);
  EXPECT_EQ(lst_scan_beams(1, 2), 0);  // the panel's count of small beams is 0
}

}  // namespace
