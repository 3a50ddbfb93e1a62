// Wall mechanism: the flexural strength with its web-bar count, the shear strength limits, a
// wall without a check record and one whose joints cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/sections/bars/bar_tables.h"
#include "calculation/sections/ultimate/ult.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ckw_pcw.h"
#include "common/tables/kw_cdaw.h"
#include "common/tables/mtetsu.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"

namespace {

using calc_test::write_table;

// A wall 250 cm long with 2-D19 at each end, vertical D10 at 250 mm in one layer, end bars
// σy 34,500 and wall bars 29,500 N/cm²; end zones of 25 cm and a pitch allowance of 1.0.
class UltWallTest : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ult_reset();
    wfc_log(nullptr);
    Mtetsu ends{}, web{};
    ends.ft_short = 34500;
    web.stress28 = 29500;
    write_table(F_MTETSU, std::vector<Mtetsu>{ends, web});
    c_.column_steel = 0, c_.wall_steel = 1;
    c_.length[1][0] = 250;
    for (int e = 0; e < 2; ++e) c_.bar_counts[e][0] = 2, c_.bar_sizes[e][0] = 19;
    c_.shear_bar_sizes[0] = 10;
    c_.shear_bar_pitch[0] = 250;
    c_.shear_bar_type[0] = 1;
    cdk_.pitch_factor = 1.0f;
    cdk_.dt_one = 25;
  }
  void TearDown() override {
    ult_reset();
    CalcTest::TearDown();
  }
  // The strength the formula gives with `bars` web bars and L in m.
  static double expected(int bars, double L) {
    const double at = rbar_area_s(2, 19) / 10000, aw = rbar_area_s(static_cast<int16_t>(bars), 10) / 10000;
    return (at * 345000 + 0.5 * aw * 295000 + 0.5 * 300) * 0.9 * L;
  }
  KwCdaw c_{};
  Cdk cdk_{};
};

TEST_F(UltWallTest, FlexuralStrengthCountsTheWebBars) {
  const struct {
    float length_cm;
    uint8_t layers;
    int bars;
  } cases[] = {{250, 1, 7}, {260, 1, 8}, {250, 2, 14}};
  for (const auto& c : cases) {
    c_.length[1][0] = c.length_cm;
    c_.shear_bar_type[0] = c.layers;
    const double n[2] = {300, 300}, x[2] = {};
    float muf[4] = {};
    ult_wall_moments(c_, cdk_, n, x, muf);
    for (float m : muf) EXPECT_NEAR(m, expected(c.bars, c.length_cm / 100.0), 1e-3) << c.length_cm;
  }
  c_.length[1][0] = 250;
  c_.shear_bar_type[0] = 1;
  float muf[4] = {};
  const double n[2] = {300, 300}, none[2] = {};
  ult_wall_moments(c_, cdk_, n, none, muf);
  EXPECT_NEAR(muf[0], 948.01, 0.05);
  // Tension large enough to open the section: no strength; the attached walls' moment adds.
  const double pull[2] = {-5000, 300}, x[2] = {0, 1000};
  ult_wall_moments(c_, cdk_, pull, x, muf);
  EXPECT_EQ(muf[0], 0);
  EXPECT_NEAR(muf[2], 948.01 + 10, 0.05);
}

TEST_F(UltWallTest, ShearStrengthLimits) {
  CkwPcw r{};
  r.Fc = 2100;
  r.t[0] = 180, r.L[0] = 2500, r.depth[0] = 2250;
  r.bar_counts[0][0] = 2, r.bar_sizes[0][0] = 19;
  r.bars_per_pitch[0] = 1, r.horizontal_bar = 10;
  r.muf[0] = 948, r.qmu[0] = 300;
  r.nlk[0] = 300;
  auto with_pitch = [&](int16_t pitch) {
    CkwPcw x = r;
    x.pitch = pitch;
    return ult_wall_shear(0, 0, c_, x);
  };
  // pwh 0.0015 counts as 0.002; 0.02 as 0.012.
  EXPECT_NEAR(with_pitch(static_cast<int16_t>(rbar_area_s(1, 10) / (180 * 0.0015) * 100)),
              with_pitch(static_cast<int16_t>(rbar_area_s(1, 10) / (180 * 0.002) * 100)), 0.5);
  EXPECT_NEAR(with_pitch(10), with_pitch(static_cast<int16_t>(rbar_area_s(1, 10) / (180 * 0.012) * 100)), 0.5);
  // M/(Q·d) of 0.6 counts as 1, of 4 as 3.
  r.pitch = 200;
  auto with_ratio = [&](double ratio) {
    CkwPcw x = r;
    x.muf[0] = static_cast<float>(ratio * 2250 * 300 / 1000);
    return ult_wall_shear(0, 0, c_, x);
  };
  EXPECT_NEAR(with_ratio(0.6), with_ratio(1), 1e-3);
  EXPECT_NEAR(with_ratio(4), with_ratio(3), 1e-3);
  EXPECT_GT(with_ratio(1), with_ratio(3));
  r.nlk[0] = -1e6;  // a large tension: no strength rather than a negative one
  EXPECT_EQ(ult_wall_shear(0, 0, c_, r), 0);
}

TEST_F(UltWallTest, WallWithoutCheckRecordIsNamedInTheLog) {
  write_table(F_KW_CDAW, std::vector<KwCdaw>(1));
  WtElm w{};
  w.floor = 1, w.position = 2;
  KwCdaw c{};
  for (int32_t rec : {-1, 1}) {
    w.check_record = rec;
    EXPECT_FALSE(ult_wall_check(w, c));
  }
  wfc_close_all();
  EXPECT_NE(log().find("KW_CDAW record missing: storey[1] position[3]"), std::string::npos);
  w.check_record = 0;
  EXPECT_TRUE(ult_wall_check(w, c));
}

// A wall whose second joint lies beyond the joint table takes no part in the mechanism: no
// strength from a zero joint (which would name the plan's corner cell), its mechanism record
// unnamed and left as it was, error 20001 and a run-log line.
TEST_F(UltWallTest, WallWithAnUnreadableJointIsLeftOut) {
  UltState& st = ult_state();
  st.rb = 0, st.n = 1;
  write_table(F_WTJT, std::vector<Wtjt>(1));
  CkwPcw before{};
  before.nlk[0] = 7;
  write_table(F_CKW_PCW, std::vector<CkwPcw>{before});
  WtElm w{};
  w.kind = kWtElmWall;
  w.floor = 1, w.position = 2;
  w.N_T = 120;
  w.check_record = -1;
  w.ultimate_record = 0;
  wt_set_first_joint(w, 0);
  w.joint_count = 2;
  EXPECT_EQ(ult_wall_flexure(&w, 1), 0);
  EXPECT_EQ(w.ultimate_record, -1);
  wfc_close_all();
  const auto pcw = calc_test::read_table<CkwPcw>(F_CKW_PCW);
  ASSERT_EQ(pcw.size(), 1u);
  EXPECT_FLOAT_EQ(pcw[0].nlk[0], 7.0f);  // nothing written
  EXPECT_NE(errors().find("20001 ファイル・リード・エラー"), std::string::npos) << errors();
  EXPECT_NE(log().find("WTJT record 1 unreadable: storey[1] position[3], wall left out"), std::string::npos) << log();
}

// A floor of a long line holds more than 256 members (a line of 100 spans with two openings in
// each span's wall holds 401): the wall at 258 takes the shears of the girders at 257 and 259
// beside it, not of those at 1 and 3 that share their low 8 bits.
TEST_F(UltWallTest, GirdersBesideAWallPastEightBits) {
  UltState& st = ult_state();
  st.rb = 0, st.n = 1;
  std::vector<WtElm> line(300);
  for (int32_t i = 0; i < static_cast<int32_t>(line.size()); ++i) {
    WtElm& m = line[static_cast<size_t>(i)];
    m.kind = i % 2 == 0 ? kWtElmWall : kWtElmGirder;
    m.floor = 1;
    wt_set_position(m, i);
    m.check_record = -1;
    m.ultimate_record = -1;
  }
  line[258].ultimate_record = 0;
  write_table(F_CKW_PCW, std::vector<CkwPcw>(1));
  std::vector<CkwPcg> girders(4);
  const int32_t at[4] = {1, 3, 257, 259};
  const float q[4][2] = {{100, 200}, {300, 400}, {1, 2}, {3, 4}};
  for (int k = 0; k < 4; ++k) {
    line[static_cast<size_t>(at[k])].ultimate_record = k;
    girders[static_cast<size_t>(k)].q[0] = q[k][0], girders[static_cast<size_t>(k)].q[1] = q[k][1];
  }
  write_table(F_CKW_PCG, girders);
  EXPECT_EQ(ult_wall_flexure(line.data(), static_cast<int16_t>(line.size())), 0);
  wfc_close_all();
  const auto pcw = calc_test::read_table<CkwPcw>(F_CKW_PCW);
  ASSERT_EQ(pcw.size(), 1u);
  // The left girder's shear adds to the first direction and the right one's to the second.
  EXPECT_FLOAT_EQ(pcw[0].nlk[1], 1.0f - 3.0f);
  EXPECT_FLOAT_EQ(pcw[0].nlk[2], -2.0f + 4.0f);
}

}  // namespace
