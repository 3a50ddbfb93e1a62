// Horizontal resistance: the ground constant, Chang's solution for long and finite piles
// against closed forms and the tip conditions, the allowable-moment check, the group sharing
// through the whole step with its depth tables, and the points the step leaves out.
#include "calculation/piles/pile_sui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_steps.h"
#include "calculation/piles/sections/pile_allow.h"
#include "calculation/piles/sections/pilesec_sc.h"

namespace {

using calc_test::read_table;

constexpr double kPi = 3.14159265358979;

// The section of the worked examples: D 400 mm, E 400 t/cm2, I 100,000 cm4, kh 3 kgf/cm3.
PileSuiWork section(double length, double alpha, double h) {
  PileSuiWork w;
  FtsSuiRecord& f = w.fts_sui;
  f.kei[0] = 400;
  f.modulus[0] = 400;
  f.inertia[0] = 100000;
  f.kh_design = 3;
  f.length = static_cast<float>(length);
  f.alpha_r[0] = static_cast<float>(alpha);
  f.q_pile[0][0] = static_cast<float>(h);
  return w;
}

class PileSui : public ::testing::Test {
 protected:
  void SetUp() override {
    pile_sui_reset();
    pile_sui_state().mode = kSuiDesign;
  }
};

TEST_F(PileSui, GroundConstant) {
  PileSuiWork w = section(12, 1, 10);
  ASSERT_EQ(pile_sui_ground(0, 0, w), 0);
  EXPECT_NEAR(w.fts_sui.beta[0], 0.0052332, 5e-8);
  EXPECT_NEAR(w.fts_sui.beta_l[0], 6.2798, 5e-5);

  // Missing section data or kh 0: no constant.
  for (int field = 0; field < 4; ++field) {
    PileSuiWork b = section(12, 1, 10);
    if (field == 0) b.fts_sui.kei[0] = 0;
    if (field == 1) b.fts_sui.modulus[0] = 0;
    if (field == 2) b.fts_sui.inertia[0] = 0.000001f;
    if (field == 3) b.fts_sui.kh_design = 0;
    EXPECT_EQ(pile_sui_ground(0, 0, b), -1) << field;
    EXPECT_EQ(b.fts_sui.beta[0], 0) << field;
  }
  // A check run takes its own kh.
  pile_sui_state().mode = kSuiCheck;
  EXPECT_EQ(pile_sui_ground(0, 0, w), -1);
  w.fts_sui.kh_check = 3;
  EXPECT_EQ(pile_sui_ground(0, 0, w), 0);
}

TEST_F(PileSui, LongPile) {
  struct Case {
    double alpha;
    double y0, k, m_head, lm, m_max, rm, blm;
  } cases[] = {
      {1.0, 0.43610, 22931, -9.554, 3.001, 1.986, 0.2079, 1.5707964},
      {0.0, 0.87220, 11465, 0.0, 1.501, 6.161, 0.64479, kPi / 4},
      {0.5, -1, -1, -1, -1, -1, 0.36951, 1.10715},
  };
  for (const Case& c : cases) {
    PileSuiWork w = section(12, c.alpha, 10);
    ASSERT_EQ(pile_sui_ground(0, 0, w), 0);
    ASSERT_EQ(pile_sui_calc(0, 0, w), 0);
    const FtsSuiRecord& f = w.fts_sui;
    EXPECT_EQ(f.pile_class, 1);
    EXPECT_NEAR(f.c_mmax[0][0], c.rm, 5e-6) << c.alpha;
    EXPECT_NEAR(f.c_lm[0][0], c.blm, 5e-6) << c.alpha;
    EXPECT_NEAR(f.c_y0[0][0], 2 - c.alpha, 1e-7);
    EXPECT_NEAR(f.c_m0[0][0], c.alpha, 1e-7);
    if (c.y0 < 0) continue;
    EXPECT_NEAR(f.y0[0][0], c.y0, 5e-5) << c.alpha;
    EXPECT_NEAR(w.k_one[0], c.k, 0.5) << c.alpha;
    EXPECT_NEAR(f.m_head[0][0], c.m_head, 5e-4) << c.alpha;
    EXPECT_NEAR(f.lm[0][0], c.lm, 5e-4) << c.alpha;
    EXPECT_NEAR(f.lm[0][0] * 100 * f.beta[0], c.blm, 0.001) << c.alpha;
    EXPECT_NEAR(f.m_max[0][0], c.m_max, 5e-4) << c.alpha;
    EXPECT_NEAR(f.m_tip[0][0], 0, 1e-3);
  }
}

TEST_F(PileSui, FinitePileEndConditions) {
  struct Case {
    int code;
    double alpha, y0;
  } cases[] = {{kTipFree, 0, 0.96835},  {kTipPinned, 0, 0.86321}, {kTipFixed, 0, 0.85576},
               {kTipFree, 1, 0.46848},  {kTipPinned, 1, 0.45429}, {kTipFixed, 1, 0.41401}};
  for (const Case& c : cases) {
    PileSuiWork w = section(4, c.alpha, 10);
    w.end_condition = c.code;
    ASSERT_EQ(pile_sui_ground(0, 0, w), 0);
    ASSERT_NEAR(w.fts_sui.beta_l[0], 2.0933, 5e-5);
    double y0, theta0, m0, k;
    ASSERT_EQ(pile_sui_coef(0, 0, w, c.code, y0, theta0, m0, k), 0);
    EXPECT_NEAR(y0, c.y0, 5e-5) << c.code << " " << c.alpha;
    double y, theta, m, q;
    pile_sui_at(0, 0, w, 0, y, theta, m, q);
    EXPECT_NEAR(y, y0, 1e-9 + 1e-6 * y0) << c.code << " " << c.alpha;
    EXPECT_NEAR(m, -m0, 1e-6 * 10000 / (2 * w.fts_sui.beta[0]));
    // The head rotation equals that of the beam-on-elastic-foundation solution at the head
    // (theta0 is counted the other way round), for every tip; a fixed head does not turn.
    EXPECT_NEAR(theta0, -theta, 1e-6 * std::fabs(theta) + 1e-12) << c.code << " " << c.alpha;

    // The tip: free (M = Q = 0), pinned (y = M = 0) or fixed (y = theta = 0).
    double yt, tt, mt, qt;
    pile_sui_at(0, 0, w, 400, yt, tt, mt, qt);
    const double m_scale = 10000 / (2 * w.fts_sui.beta[0]);
    const double t_scale = std::fabs(y0 * w.fts_sui.beta[0]);
    if (c.code == kTipFree) {
      EXPECT_NEAR(mt, 0, 1e-6 * m_scale);
      EXPECT_NEAR(qt, 0, 1e-6 * 10000);
    } else if (c.code == kTipPinned) {
      EXPECT_NEAR(yt, 0, 1e-6 * y0);
      EXPECT_NEAR(mt, 0, 1e-6 * m_scale);
    } else {
      EXPECT_NEAR(yt, 0, 1e-6 * y0);
      EXPECT_NEAR(tt, 0, 1e-6 * t_scale);
    }
    ASSERT_EQ(pile_sui_calc(0, 0, w), 0);
    EXPECT_EQ(w.fts_sui.pile_class, 2);
    EXPECT_NEAR(w.fts_sui.y0[0][0], c.y0, 5e-5);
  }
  // No head force: no stiffness, and the finite pile's R_M stays.
  PileSuiWork w = section(4, 1, 0);
  ASSERT_EQ(pile_sui_ground(0, 0, w), 0);
  w.fts_sui.c_mmax[0][0] = 0.5f;
  double k = -1;
  ASSERT_EQ(pile_sui_stiff(0, 0, w, k), 0);
  EXPECT_EQ(k, 0);
  ASSERT_EQ(pile_sui_calc(0, 0, w), 0);
  EXPECT_EQ(w.fts_sui.c_mmax[0][0], 0.5f);
  // An end condition that is none of the three, and no beta.
  double y0, t0, m0;
  EXPECT_EQ(pile_sui_coef(0, 0, w, 3, y0, t0, m0, k), -1);
  w.fts_sui.beta[0] = 0;
  EXPECT_EQ(pile_sui_stiff(0, 0, w, k), -1);
  EXPECT_EQ(pile_sui_calc(0, 0, w), -1);
}

TEST_F(PileSui, AllowableMomentCheck) {
  // A PHC section whose allowable moment is 21.25 t m.
  PileSuiWork w = section(12, 1, 30);
  w.fts_sui.pile_type[0] = 1;
  w.area[0][0] = 1000;
  w.inertia[0][0] = 100000;
  w.mat[0].fc_s = 850;  // I / (2 r) (fc + ft) = 2500 * 850 kgf cm
  w.mat[0].ft_s = 0;
  w.mat[0].sigma_e = 0;
  // One pile at 425 t, the axial force of the peak A / 2 (fc - ft - 2 se): both edges reach
  // their allowables at (850 - 425) x 100,000 / 20 = 21.25 t m.
  w.fts_sui.hon[0] = 1;
  for (double& n : w.n_pile_bounds[0][0]) n = 425;
  double ma = 0;
  pile_pc_allow(400, w.mat[0].fc_s, w.mat[0].ft_s, w.area[0][0], w.inertia[0][0], w.mat[0].sigma_e, ma);
  ASSERT_NEAR(ma, 21.25, 0.005);
  ASSERT_NEAR(pile_pc_allow_at(400, 850, 0, 1000, 100000, 0, 425000, 425000), 21.25, 1e-9);
  ASSERT_EQ(pile_sui_ground(0, 0, w), 0);
  ASSERT_EQ(pile_sui_calc(0, 0, w), 0);
  EXPECT_NEAR(w.fts_sui.m_head[0][0], -28.66, 0.005);
  double depth = 0;
  EXPECT_EQ(pile_sui_allow(0, 0, 0, 1200, w, depth), 1);
  EXPECT_NEAR(depth, 26.5, 1200.0 / 1024);
  EXPECT_NEAR(w.fts_sui.ng_depth[0][0], 0.265, 0.012);

  PileSuiWork light = w;
  light.fts_sui.q_pile[0][0] = 10;
  pile_sui_stiff(0, 0, light, ma);
  EXPECT_EQ(pile_sui_allow(0, 0, 0, 1200, light, depth), 0);
  EXPECT_EQ(depth, 0);

  // The same pile between 300 t and 100 t: the compressed edge allows (850 - 300) x 5,000 =
  // 27.5 t m, the tensioned edge (0 + 0 + 100) x 5,000 = 5.0 t m; the head moment of H 10 t,
  // 9.55 t m, is over it, as the section check at the smallest force finds.
  light.n_pile_bounds[0][0][0] = 300;
  light.n_pile_bounds[0][0][1] = 100;
  EXPECT_DOUBLE_EQ(pile_pc_allow_at(400, 850, 0, 1000, 100000, 0, 300000, 100000), 5.0);
  EXPECT_EQ(pile_pc_allow_at(400, 850, 0, 1000, 100000, 0, 900000, 100000), 0) << "no moment left";
  EXPECT_EQ(pile_sui_allow(0, 0, 0, 1200, light, depth), 1);
  EXPECT_GT(depth, 0);

  for (uint8_t type : {uint8_t{5}, uint8_t{6}}) {
    PileSuiWork cast = w;
    cast.fts_sui.pile_type[0] = type;
    cast.fts_sui.q_pile[0][0] = 1000;
    pile_sui_stiff(0, 0, cast, ma);
    EXPECT_EQ(pile_sui_allow(0, 0, 0, 1200, cast, depth), 0) << int{type};
  }
}

TEST_F(PileSui, ScAllowableMomentAtTheForceOfOnePile) {
  // SC 400 (9 mm pipe in a 65 mm wall) under a fixed-head H: two piles of a point whose N + W
  // is 20 t carry 10 t each. The head moment is set between the allowable moments at 10 t and
  // at 20 t: the pile's own force decides whether it holds, not the point's.
  PileSuiWork w = section(12, 1, 1);
  w.fts_sui.pile_type[0] = 4;
  w.fts_sui.thickness[0] = 65;
  w.fts_sui.hon[0] = 2;
  w.ts[0] = 9;
  w.ec[0] = 400;
  w.e2[0] = 2100;
  w.mat[0].fc_s = 400;
  w.mat[0].st_s = 2400;
  w.mat[0].sc_s = 2400;
  w.n_long[0] = 20;
  double m_pile = 0, m_point = 0;
  pilesec_sc_allow(40, 0.9, 6.5, 10000, 400000, 2100000, 400, 2400, 2400, 0, m_pile);
  pilesec_sc_allow(40, 0.9, 6.5, 20000, 400000, 2100000, 400, 2400, 2400, 0, m_point);
  ASSERT_GT(std::fabs(m_point - m_pile), 0.02 * m_pile);
  ASSERT_EQ(pile_sui_ground(0, 0, w), 0);
  ASSERT_EQ(pile_sui_calc(0, 0, w), 0);
  const double head_per_t = std::fabs(w.fts_sui.m_head[0][0]);  // H 1 t
  w.fts_sui.q_pile[0][0] = static_cast<float>((m_pile + m_point) / 2 / head_per_t);
  ASSERT_EQ(pile_sui_calc(0, 0, w), 0);
  double depth = 0;
  EXPECT_EQ(pile_sui_allow(0, 0, 0, 1200, w, depth), m_pile < m_point ? 1 : 0)
      << "allowable " << m_pile << " t m at 10 t, " << m_point << " t m at 20 t";
}

// The whole step on two pile points of one horizontal-resistance group.
class PileSuiStep : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    zcmft_reset();
    pile_sui_reset();
    zcmft.points = 2;
    zcmft.outp.resize(2);
    zcmft.skihon.resize(2);
    zcmft.dan.resize(2);
    zcmft.kyopi.resize(1);
    zcmft.kyopi[0].master_set = 1;
    zcmft.pmas2.resize(kPileGuidelines);
    zcmft.pmas2[0].guideline_no = 1;
    zcmft.pmas2[0].pile_types[0].pile_type_no = 1;
    zcmft.plst.resize(2);
    zcmft.cgrp.resize(2);
    zcmft.lbgrp.resize(kKisoGroups);
    for (int i = 0; i < 2; ++i) {
      FtpilRecord& l = zcmft.plst[static_cast<size_t>(i)];
      l.guideline = 1;
      l.type_no[0] = 1;
      l.entry_no[0] = 1;
      l.kind[0] = 1;
      l.length = 12;
      l.fixity = i == 0 ? 1.0f : 0.0f;
      FtpilSizeRow& r = l.rows[0][0];
      r.diameter = 400;
      r.modulus = 400;
      r.inertia = 100000;
      r.area = 1000;
      r.kh = 3;
      zcmft.cgrp[static_cast<size_t>(i)].cg = static_cast<uint8_t>(i + 1);
      SKihonRecord& s = zcmft.skihon[static_cast<size_t>(i)];
      s.pile_count[0] = 2;
      s.row[0] = 1;
      FtoutpRecord& p = zcmft.outp[static_cast<size_t>(i)];
      p.pile_point = 1;
      p.pile_list = static_cast<int16_t>(i + 1);
      p.skihon_rec = static_cast<int16_t>(i + 1);
      p.line = 1;
      p.position = static_cast<uint8_t>(2 + 2 * i);
    }
    PileListGroup& g = zcmft.lbgrp[0];
    g.count = 2;
    g.lists[0] = 1;
    g.lists[1] = 2;
    g.values[0] = 30;
    g.in_use = 1;
    calc_test::write_table(F_FTPIL, zcmft.plst);
  }
  void TearDown() override {
    zcmft_reset();
    CalcTest::TearDown();
  }
};

TEST_F(PileSuiStep, GroupSharingAndDepthTables) {
  ASSERT_EQ(pile_sui_main(kSuiDesign), 0);
  const auto sui = read_table<FtsSuiRecord>(F_FTS_SUI);
  ASSERT_EQ(sui.size(), 2u);
  EXPECT_NEAR(pile_sui_state().sum_k[0][0], 3 * 22931.0, 3);
  const double q[2] = {10, 5};
  for (int i = 0; i < 2; ++i) {
    const FtsSuiRecord& f = sui[static_cast<size_t>(i)];
    EXPECT_EQ(f.sui_no, 1);
    EXPECT_EQ(f.all_hon[0][0], 2);
    EXPECT_NEAR(f.q_pile[0][0], q[i], 1e-4) << i;
    EXPECT_NEAR(f.q_all[0][0], 2 * q[i], 1e-4) << i;
    EXPECT_NEAR(f.shear[0], 30, 1e-6);
    EXPECT_EQ(f.outside, 1);
    EXPECT_EQ(f.outp_design, i + 1);
    EXPECT_EQ(f.error_design, 0);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(f.sigl[0][g], 4 * i + g + 1);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(f.sigl[1][g], 4 * i + g + 1);
    EXPECT_EQ(zcmft.outp[static_cast<size_t>(i)].ssui_rec, i + 1);
    EXPECT_EQ(zcmft.outp[static_cast<size_t>(i)].line, 1);
    EXPECT_EQ(zcmft.outp[static_cast<size_t>(i)].position, 2 + 2 * i);
  }
  // The fixed-head point shows the long-pile numbers of H 10 t.
  EXPECT_NEAR(sui[0].y0[0][0], 0.43610, 5e-5);
  EXPECT_NEAR(sui[0].m_head[0][0], -9.554, 5e-4);
  EXPECT_NEAR(sui[0].m_max[0][0], 1.986, 5e-4);

  const auto sigx = read_table<FtsigRecord>(F_FTSIGX);
  ASSERT_EQ(sigx.size(), 8u);
  const FtsigRecord& t = sigx[0];
  EXPECT_EQ(t.node_count, 130);
  EXPECT_FLOAT_EQ(t.length, 12);
  EXPECT_EQ(t.nodes[0].depth, 0);
  EXPECT_NEAR(t.nodes[0].displacement, 0.43610, 5e-5);
  EXPECT_NEAR(t.nodes[0].moment, -9.554, 5e-4);
  EXPECT_NEAR(t.nodes[0].shear, 10, 1e-4);
  EXPECT_NEAR(t.nodes[129].depth, 12.0, 1e-6);
  EXPECT_NEAR(t.nodes[65].depth, 6.0, 1e-6);
  // The pinned head turns: the slope of the deflection at the head is -H / (2 E I beta^2), in
  // radians (in degrees-to-radians it would be 57 times smaller).
  const double beta = sui[1].beta[0];
  EXPECT_NEAR(sigx[4].nodes[0].rotation, -5000 / (2 * 400000.0 * 100000 * beta * beta), 1e-8);
  EXPECT_NEAR(sigx[0].nodes[0].rotation, 0, 1e-7);  // the fixed head does not turn
  // Slots without piles keep their zeroed record.
  EXPECT_EQ(sigx[1].node_count, 0);
  EXPECT_EQ(sigx[1].nodes[0].moment, 0);
  // No force in Y: the tables exist, with no response.
  const auto sigy = read_table<FtsigRecord>(F_FTSIGY);
  ASSERT_EQ(sigy.size(), 8u);
  EXPECT_EQ(sui[0].q_pile[1][0], 0);
  EXPECT_EQ(sigy[0].nodes[0].moment, 0);
}

TEST_F(PileSuiStep, PointsLeftOut) {
  // A diameter number of 0: the message and the design exclusion byte, no error-list line.
  zcmft.skihon[0].row[0] = 0;
  ASSERT_EQ(pile_sui_main(kSuiDesign), 0);
  EXPECT_NE(log().find("***< Y[ 1] X[ 2] 杭径番号エラー >***"), std::string::npos);
  EXPECT_EQ(errors(), "");
  auto sui = read_table<FtsSuiRecord>(F_FTS_SUI);
  ASSERT_EQ(sui.size(), 2u);
  EXPECT_EQ(sui[0].error_design, 1);
  EXPECT_EQ(sui[1].error_design, 0);

  // kh 0: reported, and the slot gets no computation.
  zcmft.skihon[0].row[0] = 1;
  zcmft.plst[0].rows[0][0].kh = 0;
  ASSERT_EQ(pile_sui_main(kSuiDesign), 0);
  EXPECT_NE(log().find("Input Data Error : plst[  0].kuid[  0][  0].Kh = 0.000"), std::string::npos);
  sui = read_table<FtsSuiRecord>(F_FTS_SUI);
  EXPECT_EQ(sui[0].y0[0][0], 0);
  EXPECT_EQ(sui[0].error_design, 1) << "the section design reads the pile as not designed";
  // One error-list line for the slot, though both directions set it up: a code of the pile
  // design's input errors (counted with the input's, not the stress analysis's), what is
  // wrong, and where: the list, the kind and the row.
  EXPECT_EQ(errors(), "4101 杭の水平地盤反力係数Ｋｈが０です（杭の水平力を検討できません）\t杭リスト[1] 杭種[1] 杭径No[1]\r\n");
  EXPECT_NE(log().find("ERROR....(4101)"), std::string::npos);
  EXPECT_NEAR(sui[1].q_pile[0][0], 30.0 / 2, 1e-4);  // the other point carries the group alone

  // A pile count list of 99 takes the vertical bearing counts; another value is taken as given.
  zcmft.plst[0].rows[0][0].kh = 3;
  zcmft.pind.resize(1);
  zcmft.pind[0].pile_count = 99;
  zcmft.pind[0].horizontal[0] = 3;
  zcmft.pind[0].horizontal[1] = 99;
  zcmft.outp[0].pile_count_list = 1;
  ASSERT_EQ(pile_sui_main(kSuiDesign), 0);
  sui = read_table<FtsSuiRecord>(F_FTS_SUI);
  EXPECT_EQ(sui[0].hon[0], 2);
  EXPECT_EQ(sui[0].all_hon[0][0], 3);
  EXPECT_EQ(sui[0].all_hon[1][0], 2);

  // Outside every group: counted and written, no computation.
  zcmft.lbgrp[0].count = 1;
  ASSERT_EQ(pile_sui_main(kSuiDesign), 0);
  sui = read_table<FtsSuiRecord>(F_FTS_SUI);
  ASSERT_EQ(sui.size(), 2u);
  EXPECT_EQ(sui[1].sui_no, 0);
  EXPECT_EQ(sui[1].y0[0][0], 0);
  // Its piles carry no force: the 100 t that found their stiffness is no design shear. The
  // run log names the point as not checked, per direction.
  EXPECT_EQ(sui[1].q_pile[0][0], 0);
  EXPECT_EQ(sui[1].q_pile[1][0], 0);
  EXPECT_NE(log().find("Y[ 1] X[ 4] pile list 2: in no horizontal group, X not checked"), std::string::npos);
  EXPECT_NE(log().find("Y[ 1] X[ 4] pile list 2: in no horizontal group, Y not checked"), std::string::npos);
  EXPECT_EQ(log().find("X[ 2] pile list 1: in no horizontal group"), std::string::npos);
}

TEST_F(PileSuiStep, ListGroupBeyondTwenty) {
  zcmft.plst.resize(21);
  zcmft.cgrp.resize(21);
  zcmft.plst[20] = zcmft.plst[1];
  zcmft.cgrp[20].cg = 21;
  zcmft.outp[1].pile_list = 21;
  zcmft.lbgrp[0].lists[1] = 21;
  calc_test::write_table(F_FTPIL, zcmft.plst);
  ASSERT_EQ(pile_sui_main(kSuiDesign), 0);
  const auto sui = read_table<FtsSuiRecord>(F_FTS_SUI);
  ASSERT_EQ(sui.size(), 2u);
  EXPECT_EQ(sui[1].sui_no, 1);
  EXPECT_EQ(sui[1].y0[0][0], 0);
  EXPECT_EQ(sui[1].q_pile[0][0], 0);
  EXPECT_EQ(zcmft.outp[1].ssui_rec, 2);
  EXPECT_NE(log().find("Y[ 1] X[ 4] pile list 21: no horizontal computation beyond list 20"), std::string::npos);
}

TEST_F(PileSuiStep, NoPilePointAndCheckRun) {
  // A check run whose multi-layer check replaces the step changes nothing.
  zcmft.kyopi[0].pile_section_mode3 = 1;
  calc_test::write_table(F_FTS_SUI, std::vector<FtsSuiRecord>(3));
  EXPECT_EQ(pile_sui_main(kSuiCheck), 0);
  EXPECT_EQ(wfc_rcnt(F_FTS_SUI), 3);

  // No pile point: the line, and the design tables left empty.
  calc_test::write_table(F_FTSIGX, std::vector<FtsigRecord>(1));
  for (FtoutpRecord& p : zcmft.outp) p.pile_point = 0;
  EXPECT_EQ(pile_sui_main(kSuiDesign), 0);
  EXPECT_NE(log().find("!! --- No Data ---"), std::string::npos);
  EXPECT_EQ(wfc_rcnt(F_FTS_SUI), 0);
  EXPECT_EQ(wfc_rcnt(F_FTSIGX), 0);
  EXPECT_EQ(wfc_rcnt(F_FTSIGY), 0);
}

}  // namespace
