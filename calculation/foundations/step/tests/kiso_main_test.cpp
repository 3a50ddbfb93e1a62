// Foundation step: the points made from the element pieces and their lists, the pile-list
// groups, the pile masters and the project copy, the data check, a whole run with a pile
// point, and the failures that end the step.
#include "calculation/foundations/step/kiso_main.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/foundations/kiso_workset.h"
#include "common/storage/af_files.h"
#include "common/storage/af_kinds.h"
#include "common/tables/chkrsl.h"
#include "common/tables/ftftin.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wsp.h"

namespace {

using calc_test::read_table;
using calc_test::write_table;

constexpr float kT = 9.80665f;  // kN per t

class Kiso : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    zcmft_reset();
    kiso_reset();
    load();
  }
  void load() {
    building_ = calc_test::write_building();
    load_grid();
    ASSERT_EQ(calc_load_storeys(0), 0);
    ASSERT_EQ(calc_load_elements(), 0);
  }
  void TearDown() override {
    zcmft_reset();
    kiso_reset();
    CalcTest::TearDown();
  }
  // The first piece of the element at (x, y, z).
  ElmPiece& piece(int x, int y, int z) { return ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z))->ELM[0]; }

  static KslistRecord list(const char* name, uint8_t kind, int16_t footing) {
    KslistRecord l{};
    std::snprintf(l.name, sizeof l.name, "%s", name);
    l.footing_kind = kind;
    l.footing_list = footing;
    return l;
  }

  // Three lists on three girder pieces of level 0: a spread footing (list 1), one without a
  // footing list (list 2), and a pile footing with footing list 1 (list 3, on row y = 3).
  void three_lists(KslistRecord third) {
    std::vector<KslistRecord> lists = {list("SP1", 1, 1), list("NF2", 0, 0), third};
    write_table(F_KSLIST, lists);
    KwKjc a{}, b{};
    a.N_T = 100;
    a.N_S = 5;
    b.N_T = 200;
    b.N_S = 10;
    write_table(F_KW_KJC, std::vector<KwKjc>{a, b});
    piece(2, 1, 0).FOOT_GRP = 1;
    piece(4, 1, 0).FOOT_GRP = 2;
    piece(2, 3, 0).FOOT_GRP = 3;
  }
  static KslistRecord pile_list_3() {
    KslistRecord l = list("KS3", 0, 1);
    l.member_count = 2;
    l.members[0] = 1;
    l.members[1] = 2;
    l.shares[0] = 60;
    l.shares[1] = 40;
    l.added_load = 10;
    l.pile_list = 1;
    return l;
  }

  // The worked vertical bearing point's tables in SI: member load N 120 t, a footing of
  // 0.8 m x 0.8 m with surcharge 1 t/m2, Df 1.5 m and unit weight 2 t/m3, pile list 1 of 50 t
  // piles (100 t short) from master guideline 1.
  static void worked_point_tables() {
  KwKjc load{};
  load.N_T = 120 * kT;
  write_table(F_KW_KJC, std::vector<KwKjc>{load});
  FtftinRecord ft{};
  ft.area_load = 1 * kT;
  ft.depth_df = 1.5;
  ft.unit_weight = 2 * kT;
  ft.length_x = 0.8f;
  ft.length_y = 0.8f;
  write_table(F_FTFTIN, std::vector<FtftinRecord>{ft});
  FtpilRecord pl{};
  pl.guideline = 1;
  pl.type_no[0] = 1;
  pl.entry_no[0] = 1;
  pl.length = 10;
  pl.rows[0][0].diameter = 400;
  pl.rows[0][0].given_long = 50 * kT;
  pl.rows[0][0].given_short = 100 * kT;
  pl.rows[0][0].spacing = 2.5;
  pl.rows[0][0].edge = 1;
  write_table(F_FTPIL, std::vector<FtpilRecord>{pl});
  std::vector<PileMasterRecord> mast(kPileGuidelines);
  mast[0].guideline_no = 1;
  mast[0].pile_types[0].pile_type_no = 1;
  write_table(F_SISIN_MAST, mast);
  }

  calc_test::Building building_;
};

TEST_F(Kiso, PointsFromTheLists) {
  three_lists(pile_list_3());
  write_table(F_FTFTIN, std::vector<FtftinRecord>(1));
  ASSERT_EQ(KISO_MAIN(), 0);

  const auto points = read_table<FtoutpRecord>(F_FTOUTP);
  ASSERT_EQ(points.size(), 1u);
  const FtoutpRecord& p = points[0];
  EXPECT_EQ(std::string(p.list_name, 3), "KS3");
  EXPECT_EQ(std::string(p.list_name2, 3), "KS3");
  EXPECT_NEAR(p.n_long, 150, 1e-3);
  EXPECT_EQ(p.pile_list, 1);
  EXPECT_EQ(p.line, 3);
  EXPECT_EQ(p.position, 1);
  EXPECT_EQ(p.pile_point, 1);
  EXPECT_EQ(p.kslist_rec, 3);
  EXPECT_EQ(p.runs_y, 0);

  const auto lists = read_table<KslistRecord>(F_KSLIST);
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_NEAR(lists[2].n_long_sum, 150, 1e-4);
  EXPECT_NEAR(lists[2].ns_sum, 7, 1e-5);
  EXPECT_EQ(lists[2].point, 1);
  EXPECT_EQ(lists[0].point, 0);
  EXPECT_EQ(lists[1].point, 0);
  EXPECT_NE(log().find("KISO_MAIN: --<< 計算終了 >>--"), std::string::npos);
}

TEST_F(Kiso, PositionsRestartOnEveryLine) {
  // Two points on row y = 1, one on row y = 3 of level 0, one on column x = 3 (a Y piece),
  // each of a list of its own.
  write_table(F_KSLIST, std::vector<KslistRecord>{list("P1", 0, 1), list("P2", 0, 1), list("P3", 0, 1), list("P4", 0, 1)});
  write_table(F_FTFTIN, std::vector<FtftinRecord>(1));
  int16_t number = 0;
  for (auto [x, y] : {std::pair{2, 1}, {4, 1}, {4, 3}, {3, 2}}) piece(x, y, 0).FOOT_GRP = ++number;
  ASSERT_EQ(KISO_MAIN(), 0);
  const auto points = read_table<FtoutpRecord>(F_FTOUTP);
  ASSERT_EQ(points.size(), 4u);
  struct Want {
    int line, position, runs_y;
  } want[] = {{1, 1, 0}, {1, 2, 0}, {3, 1, 0}, {3, 1, 1}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i].line, want[i].line) << i;
    EXPECT_EQ(points[i].position, want[i].position) << i;
    EXPECT_EQ(points[i].runs_y, want[i].runs_y) << i;
  }
  // Each list names its point.
  const auto lists = read_table<KslistRecord>(F_KSLIST);
  ASSERT_EQ(lists.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(lists[i].point, static_cast<int16_t>(i + 1)) << i;
}

TEST_F(Kiso, GroupsOfPileLists) {
  KstRecord kst{};
  write_table(F_KST, std::vector<KstRecord>{kst});
  struct Case {
    const char* text;
    float values[2];
    std::vector<uint8_t> lists;
    int in_use;
  } cases[] = {
      {"3-5,8", {30, 0}, {2, 3, 1}, 1},
      {"3-5,8", {0, 0}, {2, 3, 1}, 0},
      {"7", {0, 5}, {4}, 1},
      {"0", {30, 0}, {}, 0},
      {"9-12", {30, 0}, {5, 6}, 1},
      {"5-3", {30, 0}, {}, 0},
      {"1 2,,3", {30, 0}, {1, 2}, 1},
      {"10,9,10", {30, 0}, {6, 5}, 1},
  };
  const int16_t piles[10] = {1, 2, 2, 2, 3, 1, 4, 1, 5, 6};
  for (const Case& c : cases) {
    zcmft_reset();
    zcmft.kslst.resize(10);
    for (int i = 0; i < 10; ++i) zcmft.kslst[static_cast<size_t>(i)].pile_list = piles[i];
    zcmft.kst.resize(1);
    zcmft.lbgrp.resize(kKisoGroups);
    std::snprintf(zcmft.kst[0].texts[0], kKstTextSize, "%s", c.text);
    zcmft.kst[0].values[0][0] = c.values[0];
    zcmft.kst[0].values[0][1] = c.values[1];
    kiso_group_set();
    const PileListGroup& g = zcmft.lbgrp[0];
    ASSERT_EQ(g.count, static_cast<int16_t>(c.lists.size())) << c.text;
    EXPECT_EQ(std::vector<uint8_t>(g.lists, g.lists + g.count), c.lists) << c.text;
    EXPECT_EQ(g.in_use, c.in_use) << c.text;
    EXPECT_EQ(g.values[0], c.values[0]);
    EXPECT_EQ(zcmft.lbgrp[1].count, 0);
  }

  // A full 32-byte text without terminator is read to its end and no further.
  zcmft_reset();
  zcmft.kslst.resize(2);
  zcmft.kslst[1].pile_list = 200;
  zcmft.kst.resize(1);
  zcmft.lbgrp.resize(kKisoGroups);
  std::memset(zcmft.kst[0].texts[0], ' ', kKstTextSize);
  zcmft.kst[0].texts[0][kKstTextSize - 1] = '2';
  zcmft.kst[0].texts[1][0] = '1';
  kiso_group_set();
  ASSERT_EQ(zcmft.lbgrp[0].count, 1);
  EXPECT_EQ(zcmft.lbgrp[0].lists[0], 200);  // above 127: one unsigned byte, stored once

  // A pile list number above 255 names another list when cut to a byte: refused.
  zcmft.kslst[0].pile_list = 300;
  zcmft.lbgrp.assign(kKisoGroups, PileListGroup{});
  std::snprintf(zcmft.kst[0].texts[0], kKstTextSize, "1,2");
  kiso_group_set();
  ASSERT_EQ(zcmft.lbgrp[0].count, 1);
  EXPECT_EQ(zcmft.lbgrp[0].lists[0], 200);
  EXPECT_NE(log().find("pile list 300 is not a pile list number"), std::string::npos);
}

TEST_F(Kiso, GroupHoldsEachPileListOnce) {
  KstRecord kst{};
  write_table(F_KST, std::vector<KstRecord>{kst});
  zcmft.kslst.resize(1100);
  for (size_t i = 0; i < zcmft.kslst.size(); ++i) zcmft.kslst[i].pile_list = static_cast<int16_t>(i % 256);
  zcmft.kst.resize(1);
  zcmft.lbgrp.resize(kKisoGroups);
  std::snprintf(zcmft.kst[0].texts[0], kKstTextSize, "1-1100");
  kiso_group_set();
  EXPECT_EQ(zcmft.lbgrp[0].count, 256);  // distinct byte values only
}

TEST_F(Kiso, KindBytesAndMasters) {
  // A 2001 master file in the project folder, written through the record-file library.
  std::vector<PileMasterRecord> set(kPileGuidelines);
  set[0].guideline_no = 1;
  set[0].pile_types[0].pile_type_no = 1;
  set[0].pile_types[2].pile_type_no = 5;
  PileMasterEntry& e = set[0].pile_types[0].entries[0];
  e.num[pile_size_item(1, 0)] = 400;  // the entry is in use
  e.num[0] = 80;                      // effective prestress, kgf/cm2
  af_init();
  ASSERT_EQ(Wks_open(FFT2PMAS, 1, 1, "root"), 0);
  ASSERT_EQ(af_writn(FFT2PMAS, 0, set.data(), kPileGuidelines), kPileGuidelines);
  af_end();

  FtpilRecord a{}, b{}, c{};
  a.guideline = 1;
  a.type_no[0] = 1;
  a.type_no[1] = 3;
  a.type_no[2] = 9;
  b.guideline = 7;
  b.type_no[0] = 1;
  c.guideline = 1;
  c.type_no[0] = 0;
  write_table(F_FTPIL, std::vector<FtpilRecord>{a, b, c});
  three_lists(pile_list_3());
  write_table(F_FTFTIN, std::vector<FtftinRecord>(1));
  ASSERT_EQ(KISO_MAIN(), 0);

  const auto mast = read_table<PileMasterRecord>(F_SISIN_MAST);
  ASSERT_EQ(mast.size(), static_cast<size_t>(kPileGuidelines));
  EXPECT_NEAR(mast[0].pile_types[0].entries[0].num[0], 7.84532, 1e-5);
  EXPECT_NE(log().find("Wks_rcnt2(FFT2PMAS,C:/ODRIX4) = 6"), std::string::npos);
  EXPECT_NE(log().find("wfc_writ( F_SISIN_MAST,   0,   6, zcmft.pmas2 )"), std::string::npos);
  EXPECT_NE(log().find("zcmft.cgrp[  2].cg=  3"), std::string::npos);

  // The kind bytes of the lists: from the master block, 0 for numbers outside the master.
  zcmft_reset();
  zcmft.plst = {a, b, c};
  zcmft.pmas2 = mast;
  kiso_kind_bytes();
  EXPECT_EQ(zcmft.plst[0].kind[0], 1);
  EXPECT_EQ(zcmft.plst[0].kind[1], 5);  // block 3
  EXPECT_EQ(zcmft.plst[0].kind[2], 0);  // block 9
  EXPECT_EQ(zcmft.plst[1].kind[0], 0);  // guideline 7
  EXPECT_EQ(zcmft.plst[2].kind[0], 0);  // block 0

  // With the master file empty the project's copy stays.
  std::filesystem::remove(root_ + "/" + kProject + "FTPMAS2.DAT");
  restart();
  load();
  std::vector<PileMasterRecord> kept(kPileGuidelines);
  kept[2].guideline_no = 3;
  write_table(F_SISIN_MAST, kept);
  ASSERT_EQ(KISO_MAIN(), 0);
  const auto again = read_table<PileMasterRecord>(F_SISIN_MAST);
  ASSERT_EQ(again.size(), static_cast<size_t>(kPileGuidelines));
  EXPECT_EQ(again[2].guideline_no, 3);
  EXPECT_NE(log().find("Wks_rcnt2(FFT2PMAS,C:/ODRIX4) = 0"), std::string::npos);
}

TEST_F(Kiso, DataCheckOfFoundationGirders) {
  // A list naming member 1; a foundation-girder wall piece with member number 7.
  KslistRecord l = list("A", 1, 0);
  l.member_count = 1;
  l.members[0] = 1;
  write_table(F_KSLIST, std::vector<KslistRecord>{l});
  Wsp y1{};
  std::snprintf(y1.line_name, sizeof y1.line_name, "Y1");
  write_table(F_WSPY, std::vector<Wsp>{y1});
  write_table(F_WSPX, std::vector<Wsp>(3));
  std::vector<Wkai> storeys(2);
  std::snprintf(storeys[1].level_name, sizeof storeys[1].level_name, "1");
  write_table(F_WKAI, storeys);
  ElmPiece& p = piece(2, 1, 0);
  p.P = 0x1000 | 0x1;
  p.FRD = 6;
  ElmPiece& named = piece(4, 1, 0);  // member 1: named by the list
  named.P = 0x1000 | 0x8000;
  named.FRD = 0;
  ElmPiece& plain = piece(2, 3, 0);  // no foundation girder
  plain.P = 0x1;
  plain.FRD = 8;

  kiso_check();
  const auto found = read_table<ChkrslRecord>(F_CHKRSL);
  ASSERT_EQ(found.size(), 1u);
  const ChkrslRecord& r = found[0];
  EXPECT_EQ(r.code, 75);
  EXPECT_EQ(r.x_no, 2);
  EXPECT_EQ(r.y_no, 1);
  EXPECT_EQ(r.level, 0);
  EXPECT_EQ(r.severity, 2);  // its load reaches no footing: an error, not a remark
  EXPECT_EQ(std::string(r.group), "基礎データ");
  EXPECT_EQ(std::string(r.location), "1階,Y1通り,部材No.007");
  EXPECT_NE(log().find("KD.Kout[  0]  hou=  0  tori=  0  cno=  7"), std::string::npos);

  // Without any member in the lists nothing is checked.
  write_table(F_CHKRSL, std::vector<ChkrslRecord>{});
  write_table(F_KSLIST, std::vector<KslistRecord>{list("A", 1, 0)});
  kiso_check();
  EXPECT_EQ(wfc_rcnt(F_CHKRSL), 0);
}

TEST_F(Kiso, PilePointThroughTheWholeStep) {
  // The worked vertical bearing point in SI: N 120 t, increments 40 t and 30 t, a footing of
  // 0.8 m x 0.8 m with surcharge 1 t/m2, Df 1.5 m and unit weight 2 t/m3.
  KslistRecord l = list("KS1", 0, 1);
  l.member_count = 1;
  l.members[0] = 1;
  l.shares[0] = 100;
  l.seismic_x[0] = 40 * kT;
  l.seismic_y[0] = 30 * kT;
  l.pile_list = 1;
  write_table(F_KSLIST, std::vector<KslistRecord>{l});
  worked_point_tables();
  piece(2, 3, 0).FOOT_GRP = 1;

  ASSERT_EQ(KISO_MAIN(), 0);
  const auto sk = read_table<SKihonRecord>(F_S_KIHON);
  ASSERT_EQ(sk.size(), 1u);
  EXPECT_NEAR(sk[0].design_long[0], 1201.9, 0.05);
  EXPECT_NEAR(sk[0].capacity[0][0], 150 * 9.80665, 0.01);
  EXPECT_EQ(sk[0].pile_count[0], 3);
  EXPECT_EQ(sk[0].stamp150, 3);
  EXPECT_EQ(sk[0].stamp152, 1);
  EXPECT_EQ(std::string(sk[0].point_name, 3), "KS1");
  const auto points = read_table<FtoutpRecord>(F_FTOUTP);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].skihon_rec, 1);
  EXPECT_NEAR(points[0].n_long, 120 * kT, 1e-3);
  EXPECT_NE(log().find("杭計算: 鉛直支持力の計算 (算定) "), std::string::npos);
  EXPECT_NE(log().find("＊＊＊ 杭の計算 : 階数[ 1]  Ｘスパン[ 2] Ｙスパン[ 1] ＊＊＊"), std::string::npos);
}

// One load-concentration list placed on three members (two along X on row y = 3, one along Y
// on column x = 3) is one footing with its piles, which carries the list's load once: the
// worked point above, N 120 t = 1,176.80 kN and with the footing's weight 1,201.9 kN, on 3
// piles of 50 t. A point under every member carried the whole load three times (three points
// of 1,176.80 kN, nine piles). The point stands at the first member met, the members along X
// before those along Y, and the run log names the list with the members it makes no point at.
TEST_F(Kiso, AListOnSeveralMembersIsOnePointCarryingItsLoadOnce) {
  KslistRecord l = list("KS1", 0, 1);
  l.member_count = 1;
  l.members[0] = 1;
  l.shares[0] = 100;
  l.pile_list = 1;
  KslistRecord other = list("KS2", 0, 1);
  other.added_load = 50;
  other.pile_list = 1;
  write_table(F_KSLIST, std::vector<KslistRecord>{l, other});
  worked_point_tables();
  // List 2 on the piece between the two of list 1: its own point, the second on the row.
  piece(2, 3, 0).FOOT_GRP = 1;
  piece(4, 1, 0).FOOT_GRP = 2;
  piece(4, 3, 0).FOOT_GRP = 1;
  piece(3, 2, 0).FOOT_GRP = 1;

  ASSERT_EQ(KISO_MAIN(), 0);
  const auto points = read_table<FtoutpRecord>(F_FTOUTP);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].kslist_rec, 2);
  EXPECT_EQ(points[1].kslist_rec, 1);
  EXPECT_EQ(points[1].line, 3);
  EXPECT_EQ(points[1].position, 1);
  EXPECT_EQ(points[1].runs_y, 0);
  const auto lists = read_table<KslistRecord>(F_KSLIST);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].point, 2);
  EXPECT_EQ(lists[1].point, 1);
  // The list's load once on its one point.
  EXPECT_NEAR(lists[0].n_long_sum, 120 * kT, 1e-3);
  EXPECT_NEAR(points[1].n_long, lists[0].n_long_sum, 1e-3);
  EXPECT_NEAR(points[0].n_long, 50, 1e-4);
  const auto sk = read_table<SKihonRecord>(F_S_KIHON);
  ASSERT_EQ(sk.size(), 2u);
  EXPECT_EQ(std::string(sk[1].point_name, 3), "KS1");
  EXPECT_NEAR(sk[1].design_long[0], 1201.9, 0.05);
  EXPECT_EQ(sk[1].pile_count[0], 3);
  EXPECT_EQ(sk[0].pile_count[0], 1);
  EXPECT_NE(log().find("基礎荷重集中リスト[  1]は複数の部材に配置されています：杭・フーチングの基礎点は(2,3,0)の一つで"),
            std::string::npos);
  EXPECT_NE(log().find("（(4,3,0)には作りません）"), std::string::npos);
  EXPECT_NE(log().find("（(3,2,0)には作りません）"), std::string::npos);
  EXPECT_EQ(log().find("基礎荷重集中リスト[  2]は複数"), std::string::npos);
}

TEST_F(Kiso, FailuresThatEndOrPassTheStep) {
  // No foundation point: the run goes on.
  ASSERT_EQ(KISO_MAIN(), 0);
  EXPECT_NE(log().find("フーチングデータが有りません！"), std::string::npos);
  EXPECT_NE(log().find("KISO_MAIN: --<< 計算終了 >>--"), std::string::npos);

  // A refused work-set block: its line, everything freed, -1.
  three_lists(pile_list_3());
  write_table(F_FTFTIN, std::vector<FtftinRecord>(1));
  kiso_state().refuse = [](const char* member) { return std::strcmp(member, "zcmft.outp") == 0; };
  EXPECT_EQ(KISO_MAIN(), -1);
  EXPECT_NE(log().find("Malloc Error : zcmft.outp"), std::string::npos);
  EXPECT_EQ(log().find("Malloc Error : zcmft.plst"), std::string::npos);
  EXPECT_TRUE(zcmft.outp.empty());
  EXPECT_TRUE(zcmft.pmas2.empty());
  EXPECT_TRUE(zcmft.skihon.empty());
  kiso_state().refuse = nullptr;

  // The building-scale record unreadable.
  write_table(F_WKIBO, std::vector<Wkibo>{});
  EXPECT_EQ(KISO_MAIN(), -1);
  EXPECT_NE(errors().find("20001 ファイル・リード・エラー\t"), std::string::npos);
  EXPECT_NE(log().find("<<< Error >>> WFC_READ( F_WKIBO, REC[  0] )"), std::string::npos);
}

TEST_F(Kiso, AllocationSizes) {
  write_table(F_FTPIL, std::vector<FtpilRecord>(3));
  zcmft.points = 2;
  ASSERT_EQ(kiso_alloc(1), 0);
  EXPECT_EQ(zcmft.points, 2);
  EXPECT_EQ(zcmft.plst.size(), 3u);
  EXPECT_EQ(zcmft.cgrp.size(), 3u);
  EXPECT_EQ(zcmft.outp.size(), 2u);
  EXPECT_EQ(zcmft.sigx.size(), 8u);
  EXPECT_EQ(zcmft.lbgrp.size(), static_cast<size_t>(kKisoGroups));
  EXPECT_EQ(zcmft.pmas.size(), static_cast<size_t>(kPileGuidelines));
  EXPECT_TRUE(zcmft.pind.empty());  // no records: no block, and no failure
  EXPECT_EQ(kiso_alloc(0), 0);
  EXPECT_TRUE(zcmft.plst.empty());
}

}  // namespace
