// The frame model builder: analysis records from the input arrays, the load table by case,
// the cleaning of values, and whole analyses from the input in metres and kN.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculation/basement/frame/frm_k5load.h"
#include "calculation/basement/frame/tests/frame_support.h"

namespace frame_test {
namespace {

using Builder = FrameTest;

// Runs the model builder on a one-member beam and compares the solved forces, reactions and
// analysis records with hand-calculated values. Each test has beam() write the input arrays, may
// alter some records, and then calls k5load(), which returns 0 after a full analysis and -1 when a
// count stops it. Input is in metres and kN, while the checked moments are in kN·cm.
struct MemberLoad {
  int lcase, type, way, member;
  std::vector<double> values;
};

// A beam of one member from (0, 0) to (x, y) m on two supports, material of a 30 × 75 cm
// section of E = 2,100 kN/cm², and member loads.
void beam(double x, double y, std::vector<MemberLoad> loads, double kr = 1.0, double kx2 = 1.0) {
  // The control record comes with the input arrays, so they must exist before the counts are set.
  // Joint 1 isn't written and stays at the origin.
  frm_input_arrays(1);
  FrameControl& c = *frm_list<kFrmControl>();
  c.nc = 2;
  c.ns = 2;
  c.ms = 1;
  c.mc = 1;
  c.nl = 1;
  c.ln = static_cast<int32_t>(loads.size());
  frm_list<kFrmJoint>()[2].x = x;
  frm_list<kFrmJoint>()[2].y = y;
  // A stiffness of 1.0 marks a rigid direction and 0.0 a free one: kr = 0 frees the rotation at
  // both ends, and kx2 = 0 lets joint 2 slide along X.
  frm_list<kFrmSupport>()[1] = {1, {}, 1.0, 1.0, kr, 0};
  frm_list<kFrmSupport>()[2] = {2, {}, kx2, 1.0, kr, 0};
  frm_list<kFrmMaterial>()[1] = {2100, 900, 3000, 225000, 2500};
  FrameMember& m = frm_list<kFrmMember>()[1];
  m.im = 1;
  m.jm = 2;
  m.material = 1;
  for (size_t r = 0; r < loads.size(); r++) {
    FrameMemberLoad& l = frm_list<kFrmMemberLoad>()[r + 1];
    l.lno = loads[r].lcase;
    l.tp = loads[r].type;
    l.wy = loads[r].way;
    l.member = loads[r].member;
    for (size_t k = 0; k < loads[r].values.size(); k++) l.value[k] = loads[r].values[k];
  }
}

const Fk5fonRecord& forces(int m) { return frm_row<kFrmFon>(1)[m]; }

TEST_F(Builder, FixedBeamFromTheInput) {
  // 10 kN/m over 6 m gives end moments wL²/12 = 30 kN·m = 3000 kN·cm, a midspan moment of 45 − 30
  // = 15 kN·m and reactions wL/2 = 30 kN.
  beam(6, 0, {{1, 5, 1, 1, {10, 1}}});
  ASSERT_EQ(k5load(), 0);
  EXPECT_NEAR(forces(1).force[2], 3000, 1e-3);
  EXPECT_NEAR(forces(1).force[5], -3000, 1e-3);
  EXPECT_NEAR(forces(1).mc, 1500, 1e-3);
  EXPECT_NEAR(frm_row<kFrmFoo>(1)[1].ry, 30, 1e-6);
  EXPECT_NEAR(frm_row<kFrmFoo>(1)[2].ry, 30, 1e-6);
  const CaseMemberCmq& cmq = frm_row<kFrmCaseMemberCmq>(1)[1];
  EXPECT_NEAR(cmq.value[1], -30, 1e-6);
  EXPECT_NEAR(cmq.value[2], -3000, 1e-4);
  EXPECT_NEAR(cmq.value[6], 4500, 1e-4);
  EXPECT_EQ(frm_list<kFrmAnaJoint>()[2].x, 600);
  EXPECT_EQ(frm_list<kFrmCaseCounts>()[1].member_loads, 1);
  // The count is NC = 2 although the input has no forced displacement.
  EXPECT_EQ(frm_list<kFrmCaseCounts>()[1].forced, 2);
  EXPECT_EQ(traces().back(), "  <<<  応 力 計 算 終 了  >>>   \n");
}

TEST_F(Builder, StandingBeamLoadedAcross) {
  // Way 1 acts across the member, so standing the beam upright turns the reactions from Y to X.
  // The end moments keep their size; their signs are left open.
  beam(0, 6, {{1, 5, 1, 1, {10, 1}}});
  ASSERT_EQ(k5load(), 0);
  EXPECT_NEAR(std::fabs(forces(1).force[2]), 3000, 1e-3);
  EXPECT_NEAR(std::fabs(forces(1).force[5]), 3000, 1e-3);
  EXPECT_NEAR(frm_row<kFrmFoo>(1)[1].rx, -30, 1e-6);
  EXPECT_NEAR(frm_row<kFrmFoo>(1)[2].rx, -30, 1e-6);
}

TEST_F(Builder, SimplySupportedBeam) {
  // With both rotations free the ends carry no moment, and midspan takes the full wL²/8 = 45 kN·m
  // = 4500 kN·cm.
  beam(6, 0, {{1, 5, 1, 1, {10, 1}}}, 0.0, 0.0);
  ASSERT_EQ(k5load(), 0);
  EXPECT_NEAR(forces(1).mc, 4500, 1e-2);
  EXPECT_NEAR(std::fabs(forces(1).force[2]), 0, 1e-2);
  EXPECT_NEAR(frm_row<kFrmFoo>(1)[1].ry, 30, 1e-6);
  EXPECT_NEAR(frm_row<kFrmFoo>(1)[2].ry, 30, 1e-6);
}

TEST_F(Builder, RecordsOfTheModel) {
  beam(6, 0, {{1, 5, 1, 1, {150000, 1}}, {1, 2, 1, 1, {99999, 3}}});
  frm_list<kFrmMember>()[1].kc = 12;
  frm_list<kFrmMember>()[1].ki = 2.0;
  frm_list<kFrmMember>()[1].xi = 25;
  FrameControl& c = *frm_list<kFrmControl>();
  c.nc = 3;
  // Joint 3 belongs to no member, so its load fills the case table without touching the beam's CMQ
  // values.
  frm_list<kFrmJoint>()[3] = {3, 0, 0, 0, 0, {}};
  c.cn = 1;
  frm_list<kFrmJointLoad>()[1] = {1, 3, 10, 5, 2, 15};
  ASSERT_EQ(k5load(), 0);
  const AnaMember& am = frm_list<kFrmAnaMember>()[1];
  EXPECT_EQ(am.end_i, 1);
  EXPECT_EQ(am.end_j, 2);
  EXPECT_EQ(frm_list<kFrmMember>()[1].kc, 2);  // rewritten into its end case
  EXPECT_EQ(am.spring_i, 20.0);
  EXPECT_EQ(am.xi, 25.0);
  EXPECT_EQ(frm_list<kFrmAnaSupport>()[1].ky, 1.0);  // 1.0E30 only where the builder computes
  // py and pm change sign, and pm also goes from kN·m to kN·cm: 5 becomes −5 and 2 becomes −200.
  const CaseJointLoad& j = frm_row<kFrmCaseJointLoad>(1)[3];
  EXPECT_EQ(j.joint, 3);
  EXPECT_EQ(j.px, 10);
  EXPECT_EQ(j.py, -5);
  EXPECT_EQ(j.pm, -200);
  EXPECT_EQ(j.angle, 15);
  EXPECT_EQ(frm_list<kFrmCaseCounts>()[1].joint_loads, 3);
  // The 150,000 kN load is dropped; the point load of 99,999 kN at 3 m stays (end I
  // released: QI = P/2 − MJ/L).
  const CaseMemberCmq& cmq = frm_row<kFrmCaseMemberCmq>(1)[1];
  double l = 6 - 0.25, a = 3 - 0.0, p = 99999;
  double ci = -p * a * (l - a) * (l - a) / (l * l), cj = p * a * a * (l - a) / (l * l);
  EXPECT_NEAR(cmq.value[2], -0.25 * ((p * (l - a) / l) - (cj / l) + ci / (2 * l)) * 100, 1e-3 * p);
  EXPECT_GT(std::fabs(cmq.value[5]), 1e6);
}

TEST_F(Builder, CountsThatStopTheBuilder) {
  struct Case {
    const char* what;
    int nc, nl;
    std::string progress;
    std::string trace;
  } cases[] = {
      {"no joints", 0, 1,
       "(1) 接点数    [NC] =  0\r\n(1) 支点数    [NS] =  2\r\n(1) 材料数    [MS] =  1\r\n(1) 部材数    [MC] =  1\r\n",
       "  ＊ フレームデータにゼロが有る ＊  \n"},
      {"beyond the lists", 600, 1,
       "(1) 接点数    [NC] =600\r\n(1) 支点数    [NS] =  2\r\n(1) 材料数    [MS] =  1\r\n(1) 部材数    [MC] =  1\r\n",
       "  ＊ フレームデータにゼロが有る ＊  \n"},
      {"no load case", 2, 0, "", "    ＊ 荷重データにゼロが有る ＊    \n"},
  };
  for (const Case& c : cases) {
    // Arrays, log and traces outlive a pass, so all three are reset before beam() writes valid
    // input and the case's counts replace its own.
    frm_reset();
    wfc_log(nullptr);
    traces().clear();
    beam(6, 0, {{1, 5, 1, 1, {10, 1}}});
    frm_list<kFrmControl>()->nc = c.nc;
    frm_list<kFrmControl>()->nl = c.nl;
    EXPECT_EQ(k5load(), -1) << c.what;
    EXPECT_EQ(progress(), c.progress) << c.what;
    ASSERT_EQ(traces().size(), 2u) << c.what;
    EXPECT_EQ(traces()[0], c.trace) << c.what;
    EXPECT_EQ(traces()[1], " <<<  準 備 計 算 エ ラ ー  >>> \n") << c.what;
  }
}

TEST_F(Builder, RowsNamingNothingAreSkipped) {
  beam(6, 0, {{1, 5, 1, 600, {10, 1}}, {1, 5, 1, 1, {10, 1}}});
  FrameControl& c = *frm_list<kFrmControl>();
  c.cn = 2;
  frm_list<kFrmJointLoad>()[1] = {1, 900, 10, 0, 0, 0};
  frm_list<kFrmJointLoad>()[2] = {7, 1, 10, 0, 0, 0};  // case 7 of 1
  c.forced = 1;
  frm_list<kFrmForcedDisp>()[1] = {900, 1, 1, 1, 0};
  ASSERT_EQ(k5load(), 0);
  bool member = false, joint = false;
  for (const std::string& t : traces()) {
    member |= t == "FUNC2800: <== NO ==> Over Error NO=600:MC=1\n";
    joint |= t == "FUNC2630: <== NO ==> Over Error NO=900:NM=6\n";
  }
  EXPECT_TRUE(member);
  EXPECT_TRUE(joint);
  // The row for member 600 carries the same load; charged to member 1 it would double this moment
  // to 6000.
  EXPECT_NEAR(forces(1).force[2], 3000, 1e-3);  // the good row alone
}

}  // namespace
}  // namespace frame_test
