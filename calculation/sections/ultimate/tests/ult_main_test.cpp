// The step on one line of one storey with two walls and no girders: the resisting moments,
// the line's share of the storey force, the storey judgement and its warnings in both modes,
// the shear failure of a wall, the foot joint against foundation girders, the wall stack and
// the memory failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/calc_model.h"
#include "calculation/driver/program/calc_entries.h"
#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/driver/warn.h"
#include "calculation/sections/ultimate/tests/ult_fixture.h"
#include "calculation/sections/ultimate/ult.h"
#include "common/platform/memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_kai.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ckw_pcw.h"
#include "common/tables/kw_cdaw.h"
#include "common/tables/ghan.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/kw_gou.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_jist.h"
#include "common/tables/mconc.h"
#include "common/tables/mlgir.h"
#include "common/tables/mtetsu.h"
#include "common/tables/so_gp.h"
#include "common/tables/wekst.h"
#include "common/tables/wkouzsn.h"
#include "common/tables/wt_elm.h"

namespace {

using calc_test::read_table;
using calc_test::write_table;

class UltStepTest : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ult_reset();
    wfc_log(nullptr);
    calc_model().storey_counts[0] = 1;
    calc_model().storey_counts[1] = 0;
    ult_test::write_materials();
    Cdk cdk{};
    cdk.pitch_factor = 1;
    cdk.dt_one = 25;
    write_table(F_CDK, std::vector<Cdk>{cdk});
    ult_test::write_one_storey();
    Hosf h{};
    h.ds = 0.45f;
    write_table(F_HOSF, std::vector<Hosf>{h});
    KwNezi z{};
    z.AW = 9000;
    write_table(F_KW_NEZI, std::vector<KwNezi>{z, KwNezi{}});
    KwHen hen{};
    hen.Fes[0] = hen.Fes[1] = 1, hen.Re[0] = hen.Re[1] = 0.2f;
    write_table(F_KW_HEN, std::vector<KwHen>{hen});
    KwGou gou{};
    gou.Fs[0] = gou.Fs[1] = 1;
    write_table(F_KW_GOU, std::vector<KwGou>{gou});
    // The wall: 250 cm long and 18 cm thick, 2-D19 at each end, vertical D10 at 250 mm.
    cdaw_.column_steel = 0, cdaw_.wall_steel = 1;
    for (int p = 0; p < 3; ++p) cdaw_.length[p][0] = 250, cdaw_.thickness[p][0] = 18;
    cdaw_.dt = 25;
    for (int e = 0; e < 2; ++e) cdaw_.bar_counts[e][0] = 2, cdaw_.bar_sizes[e][0] = 19;
    cdaw_.shear_bar_sizes[0] = cdaw_.shear_bar_sizes[4] = 10;
    cdaw_.shear_bar_pitch[0] = cdaw_.shear_bar_pitch[2] = 250;
    cdaw_.shear_bar_type[0] = 1;
    cdaw_.storey = 1;
    for (int a = 0; a < 2; ++a) {
      WtElm e{};
      e.kind = kWtElmWall;
      e.floor = 1;
      e.position = static_cast<uint8_t>(a);
      e.D1[WtElm::U] = e.D2[WtElm::U] = 1250 + 6000 * a;
      e.D2[WtElm::V] = 3000;
      e.left_height = e.right_height = 3000;
      e.length = 2500;
      e.area = 0.45f;
      e.N_T = 300;
      e.check_record = a;
      e.ultimate_record = 77;
      elements_.push_back(e);
    }
  }
  void TearDown() override {
    plat::reset_memory();
    ult_reset();
    CalcTest::TearDown();
  }
  // The line (direction 0) and one empty line of direction 1, the elements and wall checks.
  void write_model() {
    WtCtl line{};
    line.walls = 0;
    for (const WtElm& e : elements_) (e.kind == kWtElmGirder ? line.beams : line.walls)++;
    WtCtl other{};
    other.direction = 1;
    write_table(F_WT_CTL, std::vector<WtCtl>{line, other});
    write_table(F_WT_ELM, elements_);
    std::vector<KwCdaw> checks(2, cdaw_);
    checks[1].ordinal = 1;
    write_table(F_KW_CDAW, checks);
  }
  bool flag(int slot) { return warn_state().record.flag[slot] != 0; }
  KwCdaw cdaw_{};
  std::vector<WtElm> elements_;
};

TEST_F(UltStepTest, TwoWallsWithoutGirdersInBothModes) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    warn_reset();
    write_model();
    ASSERT_EQ(ult_main(mode), 0);
    wfc_close_all();
    const auto tr = read_table<CkwTr>(F_CKW_TR);
    ASSERT_EQ(tr.size(), 2u);
    for (int d = 0; d < 2; ++d) {
      EXPECT_NEAR(tr[0].MW1[d], 1896.02, 0.1);
      EXPECT_NEAR(tr[0].MW2[d], 1896.02, 0.1);
      EXPECT_NEAR(tr[0].alph1[d], 0.316003, 2e-5);
      EXPECT_NEAR(tr[0].alph2[d], 0.316003, 2e-5);
      EXPECT_NEAR(tr[0].Pi1[d], 632.01, 0.05);
      EXPECT_NEAR(tr[0].Qu[d], 632.01, 0.05);
      EXPECT_DOUBLE_EQ(tr[0].Qihi[1], 6000);
      EXPECT_EQ(tr[1].Qu[d], 0);  // the empty line
    }
    const auto kai = read_table<CkwKai>(F_CKW_KAI);
    ASSERT_EQ(kai.size(), 1u);
    EXPECT_NEAR(kai[0].Qu[0][0], 632.01, 0.05);
    EXPECT_NEAR(kai[0].Qu[0][1], 632.01, 0.05);
    EXPECT_NEAR(kai[0].Qun[0][0], 900, 1e-3);
    EXPECT_NEAR(kai[0].Ds[0], 0.45, 1e-6);
    EXPECT_TRUE(flag(49));
    EXPECT_TRUE(flag(56));
    EXPECT_FLOAT_EQ(warn_get(56), 2);
    EXPECT_EQ(flag(52), mode == 0);
    EXPECT_EQ(flag(53), mode == 0);
    const auto elms = read_table<WtElm>(F_WT_ELM);
    EXPECT_EQ(elms[0].ultimate_record, 0);
    EXPECT_EQ(elms[1].ultimate_record, 1);
    const auto pcw = read_table<CkwPcw>(F_CKW_PCW);
    ASSERT_EQ(pcw.size(), 2u);
    EXPECT_NEAR(pcw[0].muf[1], 948.01, 0.05);
    EXPECT_EQ(pcw[1].iti, 1);
    EXPECT_EQ(pcw[0].meka[1], 1);
    EXPECT_FLOAT_EQ(pcw[0].mcs[0], 0);  // the top of a stack without girders
    ult_reset();
  }
  EXPECT_NE(log().find("+++ 通り番号：Ｙ[ 1] +++"), std::string::npos);
  EXPECT_NE(log().find("+++ 通り番号：Ｘ[ 1] +++"), std::string::npos);
}

// The foundation girder of the base level gets no end forces and so no beam-check record: it
// takes no part in the mechanism (no record of its own, nothing logged as missing), and the
// walls standing on it yield at their feet as they do without any girder.
TEST_F(UltStepTest, AFoundationGirderWithoutACheckRecordLeavesTheFootJointsToTheWalls) {
  WtElm footing{};
  footing.kind = kWtElmGirder;
  footing.floor = 0;
  footing.D1[WtElm::U] = 1250, footing.D2[WtElm::U] = 7250;
  footing.left_height = footing.right_height = 1200;
  footing.length = 6000;
  footing.check_record = -1;
  footing.ultimate_record = 77;
  elements_.insert(elements_.begin(), footing);
  write_model();
  ASSERT_EQ(ult_main(0), 0);
  wfc_close_all();
  EXPECT_EQ(read_table<WtElm>(F_WT_ELM)[0].ultimate_record, -1);
  EXPECT_TRUE(read_table<CkwPcg>(F_CKW_PCG).empty());
  EXPECT_EQ(log().find("record missing"), std::string::npos);
  const auto pcw = read_table<CkwPcw>(F_CKW_PCW);
  ASSERT_EQ(pcw.size(), 2u);
  for (const CkwPcw& w : pcw) {
    EXPECT_EQ(w.meka[1], 1);
    EXPECT_NEAR(w.mcs[1], 948.01, 0.05);
  }
  const auto tr = read_table<CkwTr>(F_CKW_TR);
  ASSERT_FALSE(tr.empty());
  EXPECT_NEAR(tr[0].Qu[0], 632.01, 0.05);
}

TEST_F(UltStepTest, WallShearFailureIsLoggedAndWarned) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    warn_reset();
    cdaw_.thickness[0][0] = 1;  // a sliver of a wall: almost no shear strength at the head
    write_model();
    ASSERT_EQ(ult_main(mode), 0);
    wfc_close_all();
    EXPECT_NE(log().find("壁せん断破壊 階[1]位置[1]"), std::string::npos);
    EXPECT_NE(log().find("壁せん断破壊 階[1]位置[2]"), std::string::npos);
    EXPECT_EQ(flag(54), mode == 0);
    if (mode == 0) {
      EXPECT_FLOAT_EQ(warn_get(54), 2);
    }
    ult_reset();
  }
}

TEST_F(UltStepTest, MemoryFailures) {
  write_model();
  plat::mem_fail_nth(2);  // the storey entries
  EXPECT_EQ(ult_main(0), -1);
  plat::reset_memory();
  wfc_close_all();
  EXPECT_NE(log().find("KID malloc error"), std::string::npos);
  EXPECT_NE(errors().find("23000"), std::string::npos);
  EXPECT_EQ(ult_state().storeys, nullptr);
  EXPECT_EQ(ult_state().shares, nullptr);
  EXPECT_EQ(ult_state().aaw, nullptr);
  EXPECT_EQ(ult_state().offsets, nullptr);

  ult_reset();
  write_model();
  plat::mem_fail_nth(8);  // the first line's elements, after the seven blocks of the inputs
  EXPECT_EQ(ult_main(0), 0);
  plat::reset_memory();
  wfc_close_all();
  EXPECT_NE(log().find("wte malloc error n(2)"), std::string::npos);
}

TEST_F(UltStepTest, FailedLineMemorySkipsOnlyThatLine) {
  // A second line, of direction 1, with a copy of the two walls.
  std::vector<WtElm> both = elements_;
  both.insert(both.end(), elements_.begin(), elements_.end());
  WtCtl first{}, second{};
  first.walls = second.walls = 2;
  second.direction = 1, second.first_record = 2;
  KwNezi z{};
  z.AW = 9000;
  write_table(F_WT_CTL, std::vector<WtCtl>{first, second});
  write_table(F_KW_NEZI, std::vector<KwNezi>{z, z});
  write_table(F_WT_ELM, both);
  write_table(F_KW_CDAW, std::vector<KwCdaw>(2, cdaw_));
  plat::mem_fail_nth(8);  // the first line's elements, after the seven blocks of the inputs
  EXPECT_EQ(ult_main(0), 0);
  plat::reset_memory();
  wfc_close_all();
  EXPECT_NE(log().find("wte malloc error n(2)"), std::string::npos);
  EXPECT_NE(errors().find("23000"), std::string::npos);
  const auto tr = read_table<CkwTr>(F_CKW_TR);
  ASSERT_EQ(tr.size(), 2u);
  EXPECT_EQ(tr[0].Qu[0], 0);
  EXPECT_NEAR(tr[1].Qu[0], 632.01, 0.05);
  const auto elms = read_table<WtElm>(F_WT_ELM);
  EXPECT_EQ(elms[0].ultimate_record, 77);  // the skipped line is not rewritten
  EXPECT_EQ(elms[2].ultimate_record, 0);
  EXPECT_EQ(elms[3].ultimate_record, 1);
}

// Girders between and beside the walls: wall, girder A, wall, girder B standing free at its
// right end, a girder only 120 mm deep and a narrow wall far off. A and B are the 300 x 600
// girder of 3-D22 with stirrups 2-D10@200 over a clear span of 5,400 mm; A carries a
// long-term shear of 300 kN, B of 50 kN; B is of lightweight concrete, so its top bars fail
// the bond check.
TEST_F(UltStepTest, GirdersAreJudgedWithAlphaAndLongTermShearInModeZeroOnly) {
  Ghan ghan{};
  ghan.strength_factor = 1, ghan.bond_method = 1;
  write_table(F_GHAN, std::vector<Ghan>{ghan});
  Mlgir bars{};
  bars.name[0] = 'G';
  bars.value10 = 22, bars.main_steel = 1;
  bars.value26[0] = 10, bars.value26[1] = 2, bars.value26[2] = 200;
  write_table(F_MLGIR, std::vector<Mlgir>{bars});
  SoGp gp{};
  gp.dt[0] = gp.dt[1] = 5;
  write_table(F_SO_GP, std::vector<SoGp>{gp});
  std::vector<KwGdaw> gdaw(2);
  for (int i = 0; i < 2; ++i) {
    KwGdaw& g = gdaw[static_cast<size_t>(i)];
    g.main_steel = 0, g.stirrup_steel = 1, g.concrete = 0, g.bar_master = 1;
    g.storey = 1, g.ordinal = static_cast<int16_t>(i);
    g.node_length = 600;
    g.concrete_kind = i == 0 ? 1 : 2;
    for (int p = 0; p < 3; ++p) {
      g.width[p] = 30, g.depth[p] = 60, g.bottom_depth[p] = 54, g.bottom_arm[p] = 47.25f;
      for (int t = 0; t < 2; ++t) g.bars[p][t][0] = 3, g.bars[p][t][1] = 22;
      g.stirrups[p][0] = 2, g.stirrups[p][1] = 10, g.stirrups[p][2] = 200;
      g.anchorage_length[p] = 100;
    }
    g.shear[0][0] = g.shear[2][0] = i == 0 ? 300 : 50;
  }
  // Members along u (mm), each with its outline: walls 2,500 long, girders 5,400.
  auto member = [](uint8_t kind, uint8_t position, int32_t left, int32_t right, int32_t soffit) {
    WtElm e{};
    e.kind = kind, e.floor = 1, e.position = position;
    e.wza[WtElm::L_D][WtElm::U] = e.wza[WtElm::L_U][WtElm::U] = left;
    e.wza[WtElm::R_D][WtElm::U] = e.wza[WtElm::R_U][WtElm::U] = right;
    e.wza[WtElm::L_D][WtElm::V] = e.wza[WtElm::R_D][WtElm::V] = soffit;
    e.wza[WtElm::L_U][WtElm::V] = e.wza[WtElm::R_U][WtElm::V] = 3000;
    e.ultimate_record = 77;
    return e;
  };
  auto girder = [&](uint8_t position, int32_t left, int16_t depth, int32_t check) {
    WtElm g = member(kWtElmGirder, position, left, left + 5400, 3000 - depth);
    g.D1[WtElm::U] = left, g.D2[WtElm::U] = left + 5400;
    g.D1[WtElm::V] = g.D2[WtElm::V] = 3000;
    g.length = 5400;
    g.left_height = g.right_height = depth;
    g.ext_left = g.ext_right = 300;
    g.check_record = check;
    return g;
  };
  // The fixture's walls, moved into place with their outlines.
  auto place = [&](WtElm w, uint8_t position, int32_t left) {
    const WtElm o = member(kWtElmWall, position, left, left + 2500, 0);
    std::memcpy(w.wza, o.wza, sizeof w.wza);
    w.position = position;
    w.D1[WtElm::U] = w.D2[WtElm::U] = left + 1250;
    return w;
  };
  const WtElm w0 = place(elements_[0], 0, 0), w1 = place(elements_[1], 2, 7900);
  WtElm narrow = member(kWtElmNarrow, 5, 29900, 30100, 0);
  narrow.D1[WtElm::U] = narrow.D2[WtElm::U] = 30000;
  elements_ = {w0, girder(1, 2500, 600, 0), w1, girder(3, 10400, 600, 1), girder(4, 15800, 120, 1), narrow};

  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    warn_reset();
    write_model();
    write_table(F_KW_GDAW, gdaw);
    ASSERT_EQ(ult_main(mode), 0);
    wfc_close_all();
    const auto elms = read_table<WtElm>(F_WT_ELM);
    const int32_t numbers[] = {0, 0, 1, 1, -1, -1};
    for (size_t a = 0; a < 6; ++a) EXPECT_EQ(elms[a].ultimate_record, numbers[a]) << a;
    EXPECT_EQ(read_table<CkwPcw>(F_CKW_PCW).size(), 2u);
    const auto pcg = read_table<CkwPcg>(F_CKW_PCG);
    ASSERT_EQ(pcg.size(), 2u);
    const CkwPcg& a = pcg[0];
    const CkwPcg& b = pcg[1];
    EXPECT_EQ(b.iti, 1);
    // A yields at both walls (1.2); B only at its wall (1.1).
    for (int d = 0; d < 2; ++d) {
      EXPECT_EQ(a.meka[2 * d] && a.meka[2 * d + 1], true);
      EXPECT_EQ(b.meka[2 * d], 1);
      EXPECT_EQ(b.meka[2 * d + 1], 0);
      EXPECT_FLOAT_EQ(a.alpha[d], 1.2f);
      EXPECT_FLOAT_EQ(b.alpha[d], 1.1f);
    }
    // B: 1.1 q + QL = 129.31 kN against qu 189.00 passes in both modes.
    EXPECT_NEAR(b.q[0], 72.098, 0.02);
    EXPECT_NEAR(1.1 * b.q[0] + b.QL[0], 129.31, 0.02);
    EXPECT_NEAR(b.qu[0], 189.00, 0.3);
    for (uint8_t h : b.han) EXPECT_EQ(h, 0);
    // A: q 72.098 passes qu alone, but 1.2 q + 300 exceeds every qu.
    for (int i = 0; i < 4; ++i) {
      EXPECT_GT(a.qu[i], a.q[i / 2]);
      EXPECT_LT(a.qu[i], 1.2 * a.q[i / 2] + 300);
      EXPECT_EQ(a.han[i], mode == 0 ? 1 : 0) << i;
    }
    // The mechanism shear of A: its two yielding end moments over the node length of 6 m.
    EXPECT_NEAR(a.qm[0], (a.mcs[0] + a.mcs[1]) / 6, 1e-3);
    EXPECT_NEAR(a.mcs[0], a.mus[0], 1e-3);
    EXPECT_EQ(flag(51), mode == 0);
    if (mode == 0) {
      EXPECT_FLOAT_EQ(warn_get(51), 1);
      EXPECT_FLOAT_EQ(warn_state().record.value[60], 0);
    }
    // The bond of B's top bars fails in lightweight concrete: warning 44 in both modes.
    EXPECT_EQ(b.bond_ng[0], 1);
    EXPECT_EQ(a.bond_ng[0], 0);
    EXPECT_TRUE(flag(44));
    EXPECT_FLOAT_EQ(warn_get(44), 1);
    EXPECT_FLOAT_EQ(warn_state().record.value[62], 0);
    ult_reset();
  }
}

}  // namespace
