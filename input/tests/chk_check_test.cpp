// Input data check: the result records of the list, input-data, floor-shape, special-load
// and building-shape groups on small plans, the kept recognition findings, the warning
// slots, and the check list CHECK.TXT.
#include "input/chk_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "common/platform/process.h"
#include "common/platform/text.h"
#include "common/tables/chkrsl.h"
#include "common/tables/cski.h"
#include "common/tables/ctlst.h"
#include "common/tables/ftftin.h"
#include "common/tables/ftpil.h"
#include "common/tables/gdlist.h"
#include "common/tables/ghan.h"
#include "common/tables/jis_k.h"
#include "common/tables/ki_wl.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/kst.h"
#include "common/tables/kw_warn.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/s_s.h"
#include "common/tables/wind.h"
#include "common/tables/wkouzsn.h"
#include "common/tables/wl_sqar.h"
#include "common/tables/webase.h"
#include "input/scr_command.h"
#include "input/tests/plan_test_support.h"

namespace {

using input_test::PlanTest;

class Check : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    setenv("TZ", "UTC", 1);
    tzset();
    chk_reset_state();
  }
  void TearDown() override {
    chk_reset_state();
    PlanTest::TearDown();
  }
  // A plan without findings: the output building scale as the building's, the seismic and
  // wall-column settings as their forms start them.
  void plain(int spans_x, int spans_y, int above) {
    build(spans_x, spans_y, above);
    Webase w{};
    w.above = static_cast<int16_t>(above);
    wfc_writ(F_WEBASE, 0, 1, &w);
    input_test::write_settings();
  }
  static JisK seismic() { return input_test::seismic_settings(); }
  static Cski column_formulas() { return input_test::column_formulas(); }
  static std::vector<ChkrslRecord> results() {
    std::vector<ChkrslRecord> r(static_cast<size_t>(wfc_rcnt(F_CHKRSL)));
    if (!r.empty()) wfc_read(F_CHKRSL, 0, static_cast<int32_t>(r.size()), r.data());
    return r;
  }
  static std::vector<ChkrslRecord> with_code(int16_t code) {
    std::vector<ChkrslRecord> out;
    for (const ChkrslRecord& r : results())
      if (r.code == code) out.push_back(r);
    return out;
  }
  static KwWarn warnings() {
    KwWarn w{};
    wfc_read(F_KW_WARN, 0, 1, &w);
    return w;
  }
  static void wall(int x, int y, int z, int list = 1) {
    cell(x, y, z).flags |= segment_flag::wall;
    segment(x, y, z).wall_list = list;
  }
  std::string check_list() { return get(std::string(kProject) + "CHECK.TXT"); }
};

TEST_F(Check, APlanWithoutFindingsGivesTheCodeZeroRecord) {
  plain(1, 1, 1);
  input_test::fake_now() = 86400 * 366 + 3600 * 13 + 60 * 5 + 9;  // 1971-01-02 13:05:09
  EXPECT_EQ(chk_run_data_check(0), 0);
  const std::vector<ChkrslRecord> r = results();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].code, 0);
  EXPECT_EQ(r[0].group[0], 0);
  EXPECT_EQ(chk_write_report(), 0);
  EXPECT_EQ(check_list(), "日付:01/02/71\t時刻:13:05:09\r\nエラーはありません\r\n");
}

TEST_F(Check, AMissingWallListIsAnErrorAtItsSegment) {
  plain(2, 1, 1);
  wall_list(1, 150);
  wall(4, 1, 1, 5);  // beyond WLIST
  wall(2, 1, 1, 1);
  wall(2, 1, 0, 9);  // level 0 is not examined
  chk_run_data_check(0);
  const std::vector<ChkrslRecord> r = with_code(1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].severity, 2);
  EXPECT_EQ(r[0].category, 1);
  EXPECT_EQ(r[0].number, 5);
  EXPECT_EQ(r[0].x_no, 2);
  EXPECT_EQ(r[0].y_no, 1);
  EXPECT_EQ(r[0].level, 1);
  EXPECT_EQ(std::string(r[0].location), std::string("L1階,X方向Y1通り,2番目"));
  EXPECT_EQ(std::string(r[0].group), std::string("リスト有無"));
}

// Foundation references that name no list or a list of another kind: a pile group naming a
// load-concentration list that became a spread footing (or names none), a pile foundation
// without its pile list, a footing list or girder end that names no list. Each is a finding
// naming the group or list, and a line of the run log. A pile group or a girder end loses only
// the reference (light); a list without its footing or pile list drops its point's footing or
// piles, and the load they carry with them: heavy, errors of the check.
TEST_F(Check, FoundationReferencesToListsOfAnotherKindAreNamed) {
  plain(1, 1, 1);
  FtftinRecord footing{};
  std::memcpy(footing.name, "FT1", 3);
  wfc_writ(F_FTFTIN, 0, 1, &footing);
  FtpilRecord pile{};
  std::memcpy(pile.name, "P1", 2);
  wfc_writ(F_FTPIL, 0, 1, &pile);
  KslistRecord k[4] = {};
  for (int i = 0; i < 4; ++i) {
    k[i].name[0] = static_cast<char>('A' + i);
    k[i].footing_list = 1;
  }
  k[0].footing_kind = 0;  // K1: piles, list 1
  k[0].pile_list = 1;
  k[1].footing_kind = 1;  // K2: a spread footing
  k[2].footing_kind = 0;  // K3: piles without a pile list, on footing list 3 (none)
  k[2].footing_list = 3;
  k[3].footing_kind = 1;  // K4: deleted afterwards
  k[3].name[0] = 0;
  wfc_writ(F_KSLIST, 0, 4, k);
  KstRecord g{};
  std::snprintf(g.texts[0], sizeof g.texts[0], "%s", "1-2,4 9");
  g.values[0][0] = 30;
  std::snprintf(g.texts[1], sizeof g.texts[1], "%s", "2");  // no force: no group
  wfc_writ(F_KST, 0, 1, &g);
  KmmRecord m{};
  m.name[0] = 'G';
  m.end_list[0] = 1;
  m.end_list[1] = 4;
  wfc_writ(F_KMM, 0, 1, &m);
  EXPECT_EQ(chk_run_data_check(0), 2);  // K3's footing and piles
  struct Want {
    int16_t code, number;
    const char* location;
    uint8_t severity;
  } const wants[] = {
      {58, 2, "杭水平抵抗 グループ1 基礎荷重集中リスト2", 1},
      {57, 4, "杭水平抵抗 グループ1 基礎荷重集中リスト4", 1},
      {57, 9, "杭水平抵抗 グループ1 基礎荷重集中リスト9", 1},
      {64, 3, "基礎荷重集中リスト3", 2},
      {67, 0, "基礎荷重集中リスト3", 2},
      {59, 4, "地中梁データ1", 1},
  };
  wfc_log_flush();
  const std::string log = get("c/ODRIX4/ZELVO.LOG");
  std::vector<ChkrslRecord> found;
  for (int16_t code : {57, 58, 59, 64, 67})
    for (const ChkrslRecord& r : with_code(code)) found.push_back(r);
  ASSERT_EQ(found.size(), std::size(wants));
  for (const Want& w : wants) {
    SCOPED_TRACE(w.location);
    bool seen = false;
    for (const ChkrslRecord& r : found)
      seen |= r.code == w.code && r.number == w.number && std::string(r.location) == w.location &&
              r.severity == w.severity;
    EXPECT_TRUE(seen);
    EXPECT_NE(log.find(std::string(w.location) + ": " + chkrsl_message(w.code)), std::string::npos) << log;
  }
}

TEST_F(Check, ConcreteMastersOfTheStoreyTablesMustExist) {
  plain(1, 1, 1);
  Mconc m{};
  std::strcpy(reinterpret_cast<char*>(m.name), "Fc21");
  m.strength = 3000;  // above the usual range: a warning
  wfc_writ(F_MCONC, 0, 1, &m);
  KiWl k{};
  k.concrete = 4;
  wfc_writ(F_KI_WL, 0, 1, &k);
  wfc_writ(F_KI_WL, 1, 1, &k);
  KiWl ok{};
  ok.concrete = 1;
  wfc_writ(F_KI_WL, 2, 1, &ok);
  EXPECT_EQ(chk_run_data_check(0), 2);
  const std::vector<ChkrslRecord> r = with_code(31);
  ASSERT_EQ(r.size(), 2u);
  for (const ChkrslRecord& c : r) {
    EXPECT_EQ(c.number, 4);
    EXPECT_EQ(c.x_no, 0);
    EXPECT_EQ(c.location[0], 0);
    EXPECT_EQ(c.category, 12);
  }
  EXPECT_EQ(warnings().flag[5], 1);
}

// A concrete or steel master whose stored values are not those of its kind and strength (a
// project of before the forms derived them, or a value typed over) is named with each value it
// holds and the rule's; one that follows its rule is not.
TEST_F(Check, MastersWhoseValuesDifferFromTheirStrengthsRuleAreNamed) {
  plain(1, 1, 1);
  auto concrete = [](const char* name, float fc, const float (&shown)[10]) {
    Mconc m{};
    std::memcpy(m.name, name, std::strlen(name));
    m.kind = 1;
    m.strength = fc * 100;
    m.unit_weight = 24;
    float* values = &m.young;
    for (int k = 0; k < 10; ++k) values[k] = shown[k] * 100;
    return m;
  };
  // Fc24 as the rule gives it; Fc24 renamed from Fc18 with Fc18's values kept.
  const Mconc ruled = concrete("Fc24", 24, {22.669f, 9.445f, 8, 16, 0.73f, 1.095f, 1.54f, 2.31f, 2.31f, 3.465f});
  const Mconc kept = concrete("Fc24b", 24, {20.596f, 8.582f, 6, 12, 0.6f, 0.9f, 1.2f, 1.8f, 1.8f, 2.7f});
  wfc_writ(F_MCONC, 0, 1, &ruled);
  wfc_writ(F_MCONC, 1, 1, &kept);
  auto steel = [](const char* name, int32_t c, int32_t t, int32_t f, int32_t sl, int32_t ss) {
    Mtetsu m{};
    std::memcpy(m.name, name, std::strlen(name));
    m.stress12 = c * 100, m.ft_long = t * 100, m.ft_short = f * 100, m.stress24 = sl * 100, m.stress28 = ss * 100;
    return m;
  };
  const Mtetsu sd345 = steel("SD345", 215, 215, 345, 195, 345), sr235 = steel("SR235", 155, 155, 235, 195, 235);
  wfc_writ(F_MTETSU, 0, 1, &sd345);
  wfc_writ(F_MTETSU, 1, 1, &sr235);
  chk_run_data_check(0);
  const std::vector<ChkrslRecord> concretes = with_code(kChkConcreteOffRule);
  ASSERT_EQ(concretes.size(), 1u);
  EXPECT_EQ(concretes[0].number, 2);
  EXPECT_EQ(concretes[0].severity, 1);
  EXPECT_EQ(plat::cp932_to_utf8(concretes[0].location),
            input_test::u8s(u8"Fc24b E 20.596→22.669, G 8.582→9.445, fc長期 6.00→8.00, fc短期 12.00→16.00 他"));
  const std::vector<ChkrslRecord> steels = with_code(kChkSteelOffRule);
  ASSERT_EQ(steels.size(), 1u);
  EXPECT_EQ(steels[0].number, 2);
  EXPECT_EQ(plat::cp932_to_utf8(steels[0].location), input_test::u8s(u8"SR235 長期せん断補強 195→155"));
}

TEST_F(Check, ASmallBeamWithoutDistanceIsListedAsAnError) {
  plain(1, 1, 1);
  beam_list(1, 150, 450);
  GlistRecord g{};
  wfc_read(F_GLIST, 0, 1, &g);
  g.kind = 3;
  wfc_writ(F_GLIST, 0, 1, &g);
  cell(2, 2, 1).flags |= panel_flag::small_beams;
  SSeg& p = panel(2, 2, 1);
  p.beam_count = 1;
  p.beam_list[0] = 1;
  p.spacing[0] = -100;
  p.ref_x_index = 2;
  p.ref_y_index = 2;
  for (auto [x, y] : {std::pair{2, 1}, {3, 2}, {2, 3}, {1, 2}}) wall(x, y, 1);
  wall_list(1, 150);
  EXPECT_EQ(chk_run_data_check(0) >= 1, true);
  const std::vector<ChkrslRecord> r = with_code(13);
  ASSERT_EQ(r.size(), 1u);
  chk_write_report();
  const std::string line = std::string("リスト有無|") +
                           std::string("小梁配置で指定された小梁リストの小梁距離がゼロ以下である") +
                           std::string(75 - 56, ' ') + std::string("|重|L1階,X方向1,Y方向1\r\n");
  EXPECT_NE(check_list().find(line), std::string::npos) << check_list();
}

TEST_F(Check, TheKeepFlagKeepsTheRecognitionsFindings) {
  plain(1, 1, 1);
  wall_list(1, 150);
  wall(2, 1, 1, 7);  // a new finding
  ChkrslRecord old{};
  old.code = 61;
  old.severity = 2;
  wfc_writ(F_CHKRSL, 0, 1, &old);
  old.code = 40;  // not the recognition's: never kept
  wfc_writ(F_CHKRSL, 1, 1, &old);
  chk_run_data_check(1);
  std::vector<ChkrslRecord> r = results();
  ASSERT_GE(r.size(), 2u);
  EXPECT_EQ(r.back().code, 61);
  EXPECT_EQ(r.front().code, 1);
  EXPECT_TRUE(with_code(40).empty());
  chk_run_data_check(0);
  EXPECT_TRUE(with_code(61).empty());
}

// A slab region of nx by ny panels on level 1 from panel (2, 2), closed by walls.
class FloorShape : public Check {
 protected:
  void region(int nx, int ny) {
    plain(nx, ny, 1);
    wall_list(1, 150);
    cell(2, 2, 1).flags |= panel_flag::slab;
    panel(2, 2, 1).ref_x_index = static_cast<int16_t>(2 * nx);
    panel(2, 2, 1).ref_y_index = static_cast<int16_t>(2 * ny);
    for (int i = 2; i <= 2 * nx; i += 2) wall(i, 1, 1), wall(i, 2 * ny + 1, 1);
    for (int j = 2; j <= 2 * ny; j += 2) wall(1, j, 1), wall(2 * nx + 1, j, 1);
    SlistLike();
  }
  // The slab list the region names, so the lists group finds nothing.
  void SlistLike() {
    std::vector<char> rec(static_cast<size_t>(wfc_rsize(F_SLIST)), 0);
    rec[0] = 'S';
    wfc_writ(F_SLIST, 0, 1, rec.data());
    panel(2, 2, 1).strip_slab[0] = 1;
  }
};

TEST_F(FloorShape, AnOpenSideGivesOneFindingForItsSegment) {
  region(2, 1);
  cell(4, 3, 1).flags &= ~segment_flag::wall;
  chk_run_data_check(0);
  const std::vector<ChkrslRecord> r = with_code(61);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].x_no, 2);
  EXPECT_EQ(r[0].y_no, 2);
  EXPECT_TRUE(with_code(54).empty());
  EXPECT_TRUE(with_code(62).empty());
}

TEST_F(FloorShape, ABorderOfMoreThanSixtyFourPointsGivesOneFinding) {
  region(17, 16);  // 66 border segments
  chk_run_data_check(0);
  EXPECT_EQ(with_code(63).size(), 1u);
  EXPECT_TRUE(with_code(54).empty());
  EXPECT_TRUE(with_code(61).empty());
}

TEST_F(FloorShape, WallsInsideARegionGiveOneFinding) {
  region(3, 2);
  wall(3, 2, 1);
  wall(5, 4, 1);
  chk_run_data_check(0);
  EXPECT_EQ(with_code(62).size(), 1u);
  EXPECT_TRUE(with_code(61).empty());
}

TEST_F(FloorShape, AFarCornerOffTheGridIsNotWalked) {
  region(1, 1);
  panel(2, 2, 1).ref_x_index = 40;
  chk_run_data_check(0);
  EXPECT_EQ(with_code(61).size(), 1u);
}

TEST_F(Check, SetbacksByAngle) {
  struct Case {
    int32_t shift;   // mm in x of node (1, 1) of the top level over a 3000 mm storey
    int16_t code;    // 0: not reported
    float value;
    bool warned;
  } cases[] = {{1092, 38, 20.0f, true}, {546, 40, 10.3f, false}, {26, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shift);
    plain(1, 1, 1);
    KwWarn keep{};
    keep.flag[30] = 1;
    keep.value[30] = 7.5f;
    keep.flag[4] = 1;  // the check's own slot: cleared
    wfc_writ(F_KW_WARN, 0, 1, &keep);
    node(1, 1, 1).x += c.shift;
    EXPECT_EQ(chk_run_data_check(0), 0);
    const std::vector<ChkrslRecord> found = with_code(c.code ? c.code : 38);
    if (c.code) {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_NEAR(found[0].value, c.value, 0.05);
      EXPECT_EQ(found[0].severity, c.code == 38 ? 3 : 1);
      EXPECT_EQ(found[0].category, 11);
    } else {
      EXPECT_TRUE(with_code(40).empty());
      EXPECT_TRUE(found.empty());
    }
    const KwWarn w = warnings();
    EXPECT_EQ(w.flag[4], c.warned ? 1 : 0);
    if (c.warned) {
      EXPECT_NEAR(w.value[4], 20.0, 0.05);
    }
    EXPECT_EQ(w.flag[30], 1);
    EXPECT_EQ(w.value[30], 7.5f);
  }
}

TEST_F(Check, SlendernessSettingSetsSlotSixOrSeven) {
  for (uint8_t v : {1, 2}) {
    plain(1, 1, 1);
    JisK j = seismic();
    j.col_run_sw = v;
    wfc_writ(F_JIS_K, 0, 1, &j);
    chk_run_data_check(0);
    const KwWarn w = warnings();
    EXPECT_EQ(w.flag[6], v == 1 ? 1 : 0);
    EXPECT_EQ(w.flag[7], v == 1 ? 0 : 1);
  }
}

TEST_F(Check, CantileverSpecialLoads) {
  plain(1, 1, 1);
  Ctlst c{};
  std::strcpy(c.name, "C");
  c.type = 1;
  c.a = 1600;
  wfc_writ(F_CTLST, 0, 1, &c);
  // Node (1, 1): a load without a cantilever beam. Node (3, 3): a 1500 mm cantilever.
  cell(1, 1, 1).flags |= 0x10;
  node(1, 1, 1).special_list[0] = 1;
  cell(3, 3, 1).flags |= 0x10 | node_flag::cantilever_beam;
  node(3, 3, 1).special_list[0] = 1;
  beam_list(1, 150, 450);
  CantileverBeamSlot* slot = reinterpret_cast<CantileverBeamSlot*>(reinterpret_cast<char*>(&node(3, 3, 1)) + 16);
  slot->beam_list = 1;
  slot->length = 1500;
  chk_run_data_check(0);
  const std::vector<ChkrslRecord> a = with_code(23);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].number, 1);
  EXPECT_EQ(a[0].x_no, 1);
  ASSERT_EQ(with_code(25).size(), 1u);
  EXPECT_EQ(with_code(25)[0].x_no, 2);
}

TEST_F(Check, SpecialLoadsMustRunOnCarryingMembers) {
  plain(3, 1, 1);
  wall_list(1, 150);
  std::vector<char> rec(static_cast<size_t>(wfc_rsize(F_TLIST)), 0);
  rec[0] = 'T';
  wfc_writ(F_TLIST, 0, 1, rec.data());
  // A load over three spans from (2, 1); the wall stops after the first, the third span's
  // segment is merged away.
  wall(2, 1, 1);
  cell(2, 1, 1).flags |= segment_flag::special_load;
  segment(2, 1, 1).special_load[0] = 1 | (2 << 16);
  cell(6, 1, 1).flags |= segment_flag::merged_away;
  // A load on a segment without a member.
  cell(2, 3, 1).flags |= segment_flag::special_load << 1;
  segment(2, 3, 1).special_load[1] = 1;
  chk_run_data_check(0);
  const std::vector<ChkrslRecord> run = with_code(70);
  ASSERT_EQ(run.size(), 1u);
  EXPECT_EQ(run[0].x_no, 2);
  EXPECT_EQ(with_code(81).size(), 1u);
}

TEST_F(Check, CommandFiftyTwoWritesTheListAndOpensIt) {
  plain(1, 1, 1);
  scr_dispatch_command(52);
  EXPECT_NE(check_list().find(std::string("エラーはありません")), std::string::npos);
  ASSERT_FALSE(plat::viewer_requests().empty());
  EXPECT_NE(plat::viewer_requests().back().find("CHECK.TXT"), std::string::npos);
}

TEST_F(Check, InputDataSettings) {
  plain(1, 1, 1);
  for (int i = 0; i < 3; ++i) {  // every row but the last needs both hanging distances
    Wkouzsn z{};
    std::snprintf(z.level_name, sizeof z.level_name, "%s", i == 0 ? "RF   " : "2F   ");
    z.hang_x = i == 1 ? 300 : 0;
    z.hang_y = 300;
    wfc_writ(F_WKOUZSN, i, 1, &z);
  }
  Ghan g{};
  g.stirrup_upper[1] = 1.3f;
  wfc_writ(F_GHAN, 0, 1, &g);
  Webase w{};
  w.above = 1;
  w.penthouse = 1;  // the output scale differs
  wfc_writ(F_WEBASE, 0, 1, &w);
  SS area{};
  wfc_writ(F_S_S, 0, 1, &area);
  EXPECT_EQ(chk_run_data_check(0), 0);
  ASSERT_EQ(with_code(55).size(), 1u);
  // No position, but the level of its row, so that rows of the same finding can be told apart.
  EXPECT_EQ(with_code(55)[0].x_no, 0);
  EXPECT_STREQ(with_code(55)[0].location, "RF階");
  EXPECT_EQ(with_code(37).size(), 1u);
  EXPECT_EQ(with_code(56).size(), 1u);
  const KwWarn k = warnings();
  EXPECT_EQ(k.flag[0], 1);
  EXPECT_EQ(k.flag[1], 1);
  EXPECT_EQ(k.flag[5], 0);
}

// A setting that the calculation divides by, or whose formula has no value outside a range, is
// an error naming its form when it is zero (or its record is missing), so that the integrated
// calculation does not start.
TEST_F(Check, SettingsTheCalculationDividesByMustNotBeZero) {
  struct Case {
    const char* what;
    void (*spoil)(JisK&, Cski&);
    std::vector<int16_t> codes;
  } cases[] = {
      {"nothing", [](JisK&, Cski&) {}, {}},
      {"Tc 0", [](JisK& j, Cski&) { j.soil_tc = 0.0f; }, {86}},
      {"Z negative", [](JisK& j, Cski&) { j.zone_z = -1.0f; }, {87}},
      {"Co of Y 0", [](JisK& j, Cski&) { j.co[1] = 0.0f; }, {88}},
      {"terrain 0", [](JisK& j, Cski&) { j.terrain = 0; }, {84}},
      {"terrain 5", [](JisK& j, Cski&) { j.terrain = 5; }, {84}},
      {"n of X 0", [](JisK&, Cski& c) { c.shear_factor[0][0] = 0.0f; }, {89}},
      // The period's height: that of the period when above 0, else the building's.
      {"no heights", [](JisK& j, Cski&) { j.height = j.eaves_height = j.period_height = 0; }, {76}},
      {"building height negative", [](JisK& j, Cski&) { j.height = -1, j.period_height = 0; }, {76}},
      {"period height alone", [](JisK& j, Cski&) { j.height = 0, j.period_height = 5900; }, {}},
      {"building height alone", [](JisK& j, Cski&) { j.height = 5900, j.period_height = 0; }, {}},
      {"no heights, Y period entered", [](JisK& j, Cski&) { j.height = 0, j.period[1] = 0.3f; }, {76}},
      {"no heights, both periods entered",
       [](JisK& j, Cski&) { j.height = 0, j.period[0] = j.period[1] = 0.3f; }, {}},
      {"no records", [](JisK& j, Cski& c) { j = JisK{}, c = Cski{}; }, {76, 84, 86, 87, 88, 89}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plain(1, 1, 1);
    JisK j = seismic();
    Cski k = column_formulas();
    c.spoil(j, k);
    if (j.soil_tc == 0.0f && j.zone_z == 0.0f) {
      wfc_del(F_JIS_K);
      wfc_del(F_CSKI);
    } else {
      input_test::write_settings(j, k);
    }
    EXPECT_EQ(chk_run_data_check(0), static_cast<int16_t>(c.codes.size()));
    std::vector<int16_t> heavy;
    for (const ChkrslRecord& r : results())
      if (r.severity == 2) heavy.push_back(r.code);
    std::sort(heavy.begin(), heavy.end());
    EXPECT_EQ(heavy, c.codes);
  }
  ASSERT_EQ(chk_write_report(), 0);
  EXPECT_NE(check_list().find(plat::utf8_to_cp932(input_test::u8s(u8"地震係数の地盤周期Ｔｃがゼロ以下である"))), std::string::npos);
}

// A project with no building height (the form's default) is refused with the 地震係数 error,
// and the integrated calculation does not start; with the height entered it starts.
TEST_F(Check, ABuildingOfNoHeightKeepsTheCalculationFromStarting) {
  plain(1, 1, 1);
  JisK j = seismic();
  j.height = j.eaves_height = j.period_height = 0;
  input_test::write_settings(j);
  EXPECT_EQ(chk_run_data_check(0), 1);
  ASSERT_EQ(with_code(76).size(), 1u);
  EXPECT_EQ(with_code(76)[0].severity, 2);
  ASSERT_EQ(chk_write_report(), 0);
  EXPECT_NE(check_list().find(plat::utf8_to_cp932(input_test::u8s(u8"地震係数の固有周期算定用の高さ"))), std::string::npos);
  j.height = 5900;
  input_test::write_settings(j);
  EXPECT_EQ(chk_run_data_check(0), 0);
  EXPECT_TRUE(with_code(76).empty());
}

// Wind forces are q Cf A: a direction whose every storey above ground has no wind-receiving
// area gets a light warning naming 風荷重 (the calculation still starts); the area of a
// basement storey does not count.
TEST_F(Check, NoWindAreaInADirectionIsALightWarning) {
  struct Case {
    const char* what;
    int basement;
    std::vector<std::array<float, 2>> areas;  // WIND records from the top
    std::vector<int16_t> codes;
  } cases[] = {
      {"every area entered", 0, {{12, 20}, {12, 20}}, {}},
      {"one storey of each direction", 0, {{0, 20}, {12, 0}}, {}},
      {"no Y area", 0, {{12, 0}, {12, 0}}, {78}},
      {"nothing entered", 0, {{0, 0}, {0, 0}}, {77, 78}},
      {"no records", 0, {}, {77, 78}},
      {"only the basement's", 1, {{0, 0}, {0, 0}, {30, 30}}, {77, 78}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plain(1, 1, 2);
    ses_model().project.basement = static_cast<int16_t>(c.basement);
    input_test::write_settings(seismic(), column_formulas(), false);
    wfc_del(F_WIND);
    for (size_t i = 0; i < c.areas.size(); ++i) {
      Wind w{};
      w.area[0] = c.areas[i][0];
      w.area[1] = c.areas[i][1];
      wfc_writ(F_WIND, static_cast<int32_t>(i), 1, &w);
    }
    EXPECT_EQ(chk_run_data_check(0), 0);
    std::vector<int16_t> found;
    for (const ChkrslRecord& r : results())
      if (r.code == 77 || r.code == 78) {
        EXPECT_EQ(r.severity, 1);
        found.push_back(r.code);
      }
    EXPECT_EQ(found, c.codes);
  }
  ASSERT_EQ(chk_write_report(), 0);
  EXPECT_NE(check_list().find(plat::utf8_to_cp932(input_test::u8s(u8"風荷重の見付面積がＹ方向"))), std::string::npos);
}

TEST_F(Check, CantileversOverlappingMembers) {
  plain(2, 2, 1);
  wall_list(1, 150);
  beam_list(1, 150, 450);
  std::vector<char> slab(static_cast<size_t>(wfc_rsize(F_SLIST)), 0);
  slab[0] = 'S';
  wfc_writ(F_SLIST, 0, 1, slab.data());
  // A cantilever beam of node (3, 3) pointing along +x with an offset in +y lands on the wall
  // at (4, 4); one pointing along -y into the free panel does not.
  wall(4, 4, 1);
  cell(3, 3, 1).flags |= node_flag::cantilever_beam;
  auto* slots = reinterpret_cast<CantileverBeamSlot*>(reinterpret_cast<char*>(&node(3, 3, 1)) + 16);
  slots[0].beam_list = 1;
  slots[0].quadrant = 0;
  slots[0].panel_b = 200;
  slots[1].beam_list = 1;
  slots[1].quadrant = 3;
  // A cantilever slab of segment (2, 1) projecting into the slab panel above it (side 0).
  cell(2, 2, 1).flags |= panel_flag::slab;
  cell(2, 1, 1).flags |= segment_flag::cantilever_slab;
  segment(2, 1, 1).cantilever[0].slab_list = 1;
  segment(2, 1, 1).cantilever[0].side = 0;
  chk_run_data_check(0);
  const std::vector<ChkrslRecord> beams = with_code(35);
  ASSERT_EQ(beams.size(), 1u);
  EXPECT_EQ(beams[0].x_no, 2);
  EXPECT_TRUE(with_code(36).empty());
  EXPECT_EQ(with_code(33).size(), 1u);
}

TEST_F(Check, BeamSectionListsAfterARecognition) {
  plain(1, 1, 1);
  ses_model().status.done_bits = 0x3;
  Ghan g{};
  g.section_lists = 1;
  wfc_writ(F_GHAN, 0, 1, &g);
  beam_list(1, 150, 450);
  beam_list(2, 150, 450);
  for (int k = 0; k < ses_model().rcnt.cell_count; ++k) ses_model().cells[k].element = -1;
  Gdlist d{};
  std::strcpy(d.name, "GD");
  d.beam_list = 2;
  d.level = 2;  // levels 2 - 2 = level 0, the cell is on level 1
  wfc_writ(F_GDLIST, 0, 1, &d);
  cell(2, 1, 1).flags |= segment_flag::beam;
  segment(2, 1, 1).beam_list = 1;
  cell(2, 1, 1).element = 0;
  cell(1, 2, 1).element = 1;  // no beam here
  cell(2, 3, 1).element = 9;  // beyond the settings loaded: passed over
  WlSqar w{};
  w.count = 1;
  w.item[0].beam_section = 1;
  wfc_writ(F_WL_SQAR, 0, 1, &w);
  wfc_writ(F_WL_SQAR, 1, 1, &w);
  chk_run_data_check(0);
  EXPECT_EQ(with_code(50).size(), 2u);
  EXPECT_EQ(with_code(51).size(), 1u);
  EXPECT_EQ(with_code(52).size(), 1u);
  // Without a completed recognition the group does not run.
  ses_model().status.done_bits = 0x1;
  chk_run_data_check(0);
  EXPECT_TRUE(with_code(50).empty());
}

TEST_F(Check, SlopedAndInclinedMembers) {
  plain(1, 1, 1);
  wall_list(1, 150);
  wall(2, 1, 1);
  node(3, 1, 1).z += 2000;  // one end of the wall along x raised: a slope of 21.7 degrees,
  node(3, 1, 1).y += 546;   // and moved sideways: an inclination of 6.2 degrees
  chk_run_data_check(0);
  const std::vector<ChkrslRecord> slope = with_code(46);
  ASSERT_EQ(slope.size(), 1u);
  EXPECT_NEAR(slope[0].value, std::atan2(2000.0, std::hypot(5000.0, 546.0)) * 57.29577951308232, 0.01);
  const std::vector<ChkrslRecord> plan = with_code(45);
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_NEAR(plan[0].value, std::atan2(546.0, 5000.0) * 57.29577951308232, 0.01);
  EXPECT_EQ(warnings().flag[3], 1);
  EXPECT_EQ(warnings().flag[2], 0);
}

TEST(CheckPolygon, AReflexVertexTurnsByMoreThan181Degrees) {
  const double square[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(chk_polygon_turns(4, square), 0);
  const double ell[6][2] = {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}};
  EXPECT_EQ(chk_polygon_turns(6, ell), 1);
}

}  // namespace
