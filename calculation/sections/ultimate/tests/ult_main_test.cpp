// The step on one line of one storey with two walls and no girders: the resisting moments,
// the line's share of the storey force, the storey judgement and its warnings in both modes,
// the shear failure of a wall, the foot joint against foundation girders, the wall stack and
// the memory failures.
#include <gtest/gtest.h>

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
#include "common/tables/kw_gou.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_jist.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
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
  EXPECT_EQ(ult_state().storeys, nullptr);

  ult_reset();
  write_model();
  plat::mem_fail_nth(8);  // the first line's elements, after the seven blocks of the inputs
  EXPECT_EQ(ult_main(0), 0);
  plat::reset_memory();
  wfc_close_all();
  EXPECT_NE(log().find("wte malloc error n(2)"), std::string::npos);
}

}  // namespace
