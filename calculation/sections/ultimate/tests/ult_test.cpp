// Ultimate lateral strength: the Ds rule and the eccentricity factor, the overturning moments
// with their level offsets, the inputs of the step and its memory failures, and the storey
// judgement of both modes.
#include <gtest/gtest.h>

#include <vector>

#include "calculation/driver/calc_model.h"
#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/driver/warn.h"
#include "calculation/sections/ultimate/tests/ult_fixture.h"
#include "calculation/sections/ultimate/ult.h"
#include "common/platform/memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_kai.h"
#include "common/tables/ki_hoxy.h"
#include "common/tables/kw_gou.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_jist.h"
#include "common/tables/wekst.h"
#include "common/tables/wkouzsn.h"

namespace {

using calc_test::read_table;
using calc_test::write_table;

TEST(UltRules, DsOutsideItsRangeIsHalf) {
  // The settings are floats, as the record holds them: 0.449f lies above the double 0.449 and
  // 0.551f below 0.551, yet both are on the bounds.
  const struct {
    float setting;
    double ds;
  } cases[] = {{0.449f, 0.5}, {0.551f, 0.5}, {0.45f, 0.45f}, {0.5005f, 0.5005f}, {0.55f, 0.55f}, {0, 0.5}, {0.6f, 0.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ult_ds(c.setting), c.ds) << c.setting;
}

TEST(UltRules, EccentricityFactor) {
  // Fe' = 1 below a ratio of 0.15, then ratio · 3.3333333 + 0.5, at most 1.5; times fs.
  const struct {
    float ratio, fs;
    double factor;
  } cases[] = {
      {0.2f, 1.0f, 1.16667},  // 0.66667 + 0.5
      {0.1f, 1.0f, 1.0},
      {0.15f, 1.2f, 1.2},     // (0.5 + 0.5) · 1.2
      {0.1f, 1.5f, 1.5},
      {0.3f, 1.0f, 1.5},      // 1.0 + 0.5: on the bound
      {0.565f, 1.0f, 1.5},    // 1.88333 + 0.5 = 2.38333, bounded
      {0.565f, 1.2f, 1.8},    // 1.5 · 1.2
  };
  for (const auto& c : cases) EXPECT_NEAR(ult_fe_factor(c.ratio, c.fs), c.factor, 1e-5) << c.ratio << " " << c.fs;
}

class UltTest : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    ult_reset();
    wfc_log(nullptr);
  }
  void TearDown() override {
    plat::reset_memory();
    ult_reset();
    CalcTest::TearDown();
  }
  // One above-ground storey (n = 1, no basement) of H 3 m, ΣW 2,000 kN, Ai 1, z = c = 1,
  // with lines of both directions and the level offsets all 0.
  void one_storey(int lines_y = 1, int lines_x = 1) {
    calc_model().storey_counts[0] = 1;
    calc_model().storey_counts[1] = 0;
    std::vector<WtCtl> ctl(static_cast<size_t>(lines_y + lines_x));
    for (size_t r = 0; r < ctl.size(); ++r) ctl[r].direction = r < static_cast<size_t>(lines_y) ? 0 : 1;
    write_table(F_WT_CTL, ctl);
    ult_test::write_one_storey();
  }
  void storey_tables(float ds, float re) {
    Hosf h{};
    h.ds = ds;
    write_table(F_HOSF, std::vector<Hosf>{h});
    KwHen hen{};
    hen.Fes[0] = hen.Fes[1] = 1, hen.Re[0] = hen.Re[1] = re, hen.Fe[0] = hen.Fe[1] = 1;
    write_table(F_KW_HEN, std::vector<KwHen>{hen});
    KwGou gou{};
    gou.Fs[0] = gou.Fs[1] = 1;
    write_table(F_KW_GOU, std::vector<KwGou>{gou});
  }
  bool flag(int slot) { return warn_state().record.flag[slot] != 0; }
};

TEST_F(UltTest, ReadsStoreysForcesAndZeroLineRecords) {
  one_storey(2, 1);
  // A basement pair before the storey is not an entry; two storeys complete, n = 1 keeps the last.
  KwJis base{}, lower{}, upper{};
  base.kind = -1, base.TWi = 99;
  lower.kind = 1, lower.H = 2.5, lower.TWi = 500, lower.Ai = 1;
  upper.kind = 1, upper.H = 3, upper.TWi = 2000, upper.Ai = 1.2f;
  write_table(F_KW_JIS, std::vector<KwJis>{base, base, lower, lower, upper, upper});
  KwJist jist{};
  jist.value[jist::z] = 0.9f, jist.value[5] = 0.2f, jist.value[6] = 0.25f;
  write_table(F_KW_JIST, std::vector<KwJist>{jist});
  ASSERT_EQ(ult_read(), 0);
  const UltState& st = ult_state();
  EXPECT_EQ(st.lines, 3);
  EXPECT_EQ(st.lines_y, 2);
  EXPECT_DOUBLE_EQ(st.storeys[0].H, 3);
  EXPECT_NEAR(st.storeys[0].Qud[0], 0.9 * 0.2 * 1.2 * 2000, 1e-3);
  EXPECT_NEAR(st.storeys[0].Qud[1], 0.9 * 0.25 * 1.2 * 2000, 1e-3);
  EXPECT_DOUBLE_EQ(st.storeys[0].P[1], st.storeys[0].Qud[1]);
  EXPECT_FALSE(flag(50));
  const auto tr = read_table<CkwTr>(F_CKW_TR);
  ASSERT_EQ(tr.size(), 3u);
  const int16_t tri[] = {0, 1, 0}, hou[] = {0, 0, 1};
  for (size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(tr[r].tri, tri[r]) << r;
    EXPECT_EQ(tr[r].hou, hou[r]) << r;
    EXPECT_EQ(tr[r].kai, 0) << r;
    EXPECT_EQ(tr[r].Qu[0], 0);
  }
}

TEST_F(UltTest, DirectForcesComeFromTheForceTableInModeZeroWithAWarning) {
  for (int mode : {0, 1}) {
    ult_reset();
    warn_reset();
    one_storey();
    calc_model().storey_counts[2] = 1;  // one penthouse: its force is the first record
    Hosf h{};
    h.direct_forces = 1;
    write_table(F_HOSF, std::vector<Hosf>{h});
    KiHoxy top{}, first{};
    top.force[0] = 10, first.force[0] = 1500, first.force[1] = 1600;
    write_table(F_KI_HOXY, std::vector<KiHoxy>{top, first});
    ult_state().mode = mode;
    ASSERT_EQ(ult_read(), 0);
    EXPECT_DOUBLE_EQ(ult_state().storeys[0].P[0], 1500);
    EXPECT_DOUBLE_EQ(ult_state().storeys[0].P[1], 1600);
    EXPECT_DOUBLE_EQ(ult_state().S1[1], 1600 * 3);
    EXPECT_EQ(flag(50), mode == 0) << mode;
  }
}

TEST_F(UltTest, LevelOffsetsSkipAndReplaceRowsAndFeedTheOverturningMoments) {
  one_storey();
  calc_model().storey_counts[0] = 2;
  KwJis a{};
  a.kind = 1, a.H = 3, a.TWi = 1000, a.Ai = 1;
  write_table(F_KW_JIS, std::vector<KwJis>(4, a));
  // Rows top first: penthouse (passed over), storey 2, storey 1 grouped with the row below
  // it (which it replaces), ground level, and the lowest row (not used).
  const struct {
    int16_t position, group;
    int32_t hang;
  } rows[] = {{2, 0, 900}, {1, 0, 200}, {1, 5, 150}, {1, 5, 70}, {0, 0, 40}, {-1, 0, 0}};
  std::vector<Wekst> w;
  std::vector<Wkouzsn> k;
  for (const auto& r : rows) {
    Wekst e{};
    e.level_position = r.position, e.group = r.group;
    w.push_back(e);
    Wkouzsn z{};
    z.hang_x = r.hang, z.hang_y = 2 * r.hang;
    k.push_back(z);
  }
  write_table(F_WEKST, w);
  write_table(F_WKOUZSN, k);
  ASSERT_EQ(ult_read(), 0);
  const UltState& st = ult_state();
  ASSERT_EQ(st.offset_count, 3);
  EXPECT_EQ(ult_offset(st, 0, 0), 40);
  EXPECT_EQ(ult_offset(st, 1, 0), 150);  // 70 replaced by its grouped row
  EXPECT_EQ(ult_offset(st, 2, 1), 400);
  EXPECT_EQ(ult_offset(st, 3, 0), 0);    // past the list
  // P = 1000 per storey: h(0) = 3 - 0.15, h(1) = 0.15 + 3 - 0.2; h2(0) adds o(0) = 0.04.
  EXPECT_NEAR(st.S1[0], 1000 * (2.85 + 2.95), 1e-9);
  EXPECT_NEAR(st.S2[0], 1000 * (2.89 + 2.95), 1e-9);
}

TEST_F(UltTest, MemoryFailuresAreLoggedAndFreeEverything) {
  const char* texts[] = {"WCT malloc error\n", "KID malloc error\n", "KTD malloc error\n",
                         "AAW malloc error\n", "SKB malloc error\n", "KSN malloc error\n",
                         "KSN malloc error\n"};
  for (int nth = 1; nth <= 7; ++nth) {
    ult_reset();
    one_storey();
    const std::string before = log();
    plat::mem_fail_nth(nth);
    EXPECT_EQ(ult_read(), -1) << nth;
    plat::reset_memory();
    wfc_close_all();
    EXPECT_NE(log().substr(before.size()).find(std::string(texts[nth - 1]).substr(0, 16)), std::string::npos) << nth;
    EXPECT_EQ(ult_state().storeys, nullptr);
    EXPECT_EQ(ult_state().ctl, nullptr);
  }
}

struct SummaryCase {
  const char* name;
  int mode;
  float ds, re;
  double Qu, MW2;
  int fail0;
  bool warn49;
  double Ds, Qun, factor;  // as worked out by hand: Qun = Fes 1 · Ds · Qud 2,000
};

// Qud = 2,000 kN and H = 3 m, so the required moment of mode 1 is 2,000 · 0.5 · 3 · Fe' · fs
// (fs 1): 3,500 for a ratio of 0.2 (Fe' 1.16667), 4,500 for 0.565 (Fe' 1.5, not 2.38333).
TEST_F(UltTest, StoreySummaryJudgesBothModes) {
  const SummaryCase cases[] = {
      {"mode 0, Ds 0.45 kept, both loadings short", 0, 0.45f, 0.2f, 632.01, 1896.02, 2, true, 0.45, 900, 1.16667},
      {"mode 0, enough strength", 0, 0.5f, 0.2f, 1000, 1896.02, 0, false, 0.5, 1000, 1.16667},
      {"mode 1, required 3,500 above the moment", 1, 0.5f, 0.2f, 632.01, 1896.02, 2, false, 0.5, 1000, 1.16667},
      {"mode 1, moment enough", 1, 0.5f, 0.2f, 632.01, 3600, 0, false, 0.5, 1000, 1.16667},
      {"mode 0, Ds 0.449 on the bound is 0.5", 0, 0.449f, 0.2f, 1000, 1896.02, 0, false, 0.5, 1000, 1.16667},
      {"mode 0, Ds 0.551 on the bound is 0.5", 0, 0.551f, 0.2f, 1000, 1896.02, 0, false, 0.5, 1000, 1.16667},
      {"mode 0, Ds 0.5005 kept without a warning", 0, 0.5005f, 0.2f, 1000, 1896.02, 2, false, 0.5005, 1001, 1.16667},
      {"mode 1, ratio 0.565: required 4,500 under the moment", 1, 0.5f, 0.565f, 632.01, 4600, 0, false, 0.5, 1000, 1.5},
      {"mode 1, ratio 0.565: required 4,500 above the moment", 1, 0.5f, 0.565f, 632.01, 4400, 2, false, 0.5, 1000, 1.5},
  };
  for (const SummaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    ult_reset();
    warn_reset();
    one_storey();
    storey_tables(c.ds, c.re);
    ult_state().mode = c.mode;
    ASSERT_EQ(ult_read(), 0);
    UltState& st = ult_state();
    st.shares[0].Pi2[0] = st.shares[0].Pi2[1] = c.Qu;
    UltLineSums sums;
    sums.MW1[0] = sums.MW1[1] = sums.MW2[0] = sums.MW2[1] = c.MW2;
    sums.alph2[0] = sums.alph2[1] = c.MW2 / st.S1[0];
    sums.T = st.S1[0];
    ult_tr_line(0, 0, sums);
    ASSERT_EQ(ult_storey_summary(), 0);
    const auto kai = read_table<CkwKai>(F_CKW_KAI);
    ASSERT_EQ(kai.size(), 1u);
    EXPECT_DOUBLE_EQ(kai[0].Qu[0][1], c.Qu);
    EXPECT_DOUBLE_EQ(kai[0].Qu[1][0], 0);  // the direction-1 line holds nothing
    EXPECT_NEAR(kai[0].Ds[1], c.Ds, 1e-6);
    EXPECT_NEAR(kai[0].Qun[0][1], c.Qun, 1e-3);
    EXPECT_NEAR(kai[0].factor[0], c.factor, 1e-5);
    EXPECT_FLOAT_EQ(kai[0].resisting[0][0], static_cast<float>(c.MW2));
    EXPECT_DOUBLE_EQ(kai[0].Qi[0], 2000);
    EXPECT_EQ(st.storey_fail[0], c.fail0);
    EXPECT_EQ(st.storey_fail[1], 2);  // the direction-1 line holds no strength
    EXPECT_EQ(flag(49), c.warn49);
    if (c.warn49) {
      EXPECT_NEAR(warn_get(49), 0.45, 1e-6);
    }
    const auto tr = read_table<CkwTr>(F_CKW_TR);
    EXPECT_DOUBLE_EQ(tr[0].Qihi[0], 6000);
    EXPECT_DOUBLE_EQ(tr[0].Pi2[1], c.Qu);
  }
}

TEST_F(UltTest, StoreyWithoutRequiredStrengthIsNotJudged) {
  one_storey();
  storey_tables(0.5f, 0.1f);
  write_table(F_KW_HEN, std::vector<KwHen>{KwHen{}});  // Fes 0: Qun 0
  ASSERT_EQ(ult_read(), 0);
  ASSERT_EQ(ult_storey_summary(), 0);
  EXPECT_EQ(ult_state().storey_fail[0], 0);
  EXPECT_EQ(ult_state().storey_fail[1], 0);
}

}  // namespace
