// The plane-frame solver on small frames with known answers, its failures and the bytes of
// its result tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "calculation/basement/frame/frm_elements.h"
#include "calculation/basement/frame/frm_skyline.h"
#include "calculation/basement/frame/frm_solve.h"
#include "calculation/basement/frame/tests/frame_support.h"
#include "common/platform/text.h"

namespace frame_test {
namespace {

using Solve = FrameTest;

constexpr double kE = 2100.0, kI = 225000.0, kA = 3000.0;

// A uniform 10 kN/m (0.1 kN/cm) on a horizontal member of length l cm, held at both ends:
// NI, −QI, MI, NJ, QJ, MJ, M0 as the model builder writes them.
TestFrame::Cmq uniform(int lcase, int member, double l) {
  double w = 0.1, q = w * l / 2, m = w * l * l / 12;
  return {lcase, member, {0, -q, -m, 0, -q, m, w * l * l / 8}};
}

// Joints at (0, 0) and (600, 0) on rigid supports, one member, a uniform load.
TestFrame fixed_beam() {
  TestFrame f;
  f.joints = {{0, 0}, {600, 0}};
  f.materials = {{kE, 0, kA, kI, 0}};
  f.members = {{1, 2, 1}};
  f.supports = {{1, 1.0, 1.0, 1.0}, {2, 1.0, 1.0, 1.0}};
  f.cmq = {uniform(1, 1, 600)};
  return f;
}

// The same beam as two members with a free joint in the middle.
TestFrame two_span_beam(int deform, double g, double as) {
  TestFrame f;
  f.joints = {{0, 0}, {300, 0}, {600, 0}};
  f.materials = {{kE, g, kA, kI, as}};
  f.members = {{1, 2, 1}, {2, 3, 1}};
  f.supports = {{1, 1.0, 1.0, 1.0}, {3, 1.0, 1.0, 1.0}};
  f.cmq = {uniform(1, 1, 300), uniform(1, 2, 300)};
  f.deform = deform;
  return f;
}

const Fk5fonRecord& member_forces(int lcase, int m) { return frm_row<kFrmFon>(lcase)[m]; }

void expect_rel(double got, double want, double rel, const char* what) {
  EXPECT_NEAR(got, want, std::fabs(want) * rel) << what;
}

TEST_F(Solve, FixedBeamUnderAUniformLoad) {
  install(fixed_beam());
  ASSERT_EQ(frm_solve(), 0);
  const Fk5fonRecord& f = member_forces(1, 1);
  expect_rel(f.force[2], 3000, 1e-9, "M_I");  // wL²/12 = 30 kN·m
  expect_rel(f.force[5], -3000, 1e-9, "M_J");
  expect_rel(f.mc, 1500, 1e-9, "Mc");  // wL²/24
  expect_rel(f.force[1], 30, 1e-9, "Q_I");
  expect_rel(f.force[4], 30, 1e-9, "Q_J");
  const Fk5fooRecord* r = frm_row<kFrmFoo>(1);
  expect_rel(r[1].ry, 30, 1e-9, "reaction 1");
  expect_rel(r[2].ry, 30, 1e-9, "reaction 2");
  expect_rel(r[3].total_y, 60, 1e-9, "total");
  EXPECT_EQ(progress(), "(1) **** PROGRAM END.");
  EXPECT_EQ(traces(), (std::vector<std::string>{"##########################",
                                                "####  LOAD CASE : =  1 ###",
                                                "##########################"}));
}

TEST_F(Solve, AxialMemberLoadOnHorizontalAndVerticalMembers) {
  // 40 kN along the member at 0.4 of its length from I: NI and NJ as the model builder
  // writes them (NI with the sign of -QI). The end loads are -24 and -16 (-40 in all), and the
  // supports answer with +40 whatever the member's direction (a horizontal member once took
  // +24 and -16, so its supports answered with -8).
  const TestFrame::Cmq axial{1, 1, {-24, 0, 0, 16, 0, 0, 0}};
  TestFrame f = fixed_beam();
  f.cmq = {axial};
  install(f);
  ASSERT_EQ(frm_solve(), 0);
  const Fk5fooRecord* r = frm_row<kFrmFoo>(1);
  EXPECT_NEAR(r[1].rx + r[2].rx, 40, 1e-9);
  EXPECT_NEAR(r[3].total_x, 40, 1e-9);
  EXPECT_NEAR(r[3].total_y, 0, 1e-9);

  f.joints = {{0, 0}, {0, 600}};
  install(f);
  ASSERT_EQ(frm_solve(), 0);
  r = frm_row<kFrmFoo>(1);
  EXPECT_NEAR(r[3].total_y, 40, 1e-9);
  EXPECT_NEAR(r[3].total_x, 0, 1e-9);
}

TEST_F(Solve, TwoSpansWithAndWithoutShear) {
  struct Case {
    int deform;
    double g, as, dy;
  } cases[] = {{0, 0, 0, -1.0 / 14}, {1, 900, 3000, -0.0714286 - 0.1 * 600 * 600 / (8 * 900 * 3000.0)}};
  for (const Case& c : cases) {
    frm_reset();
    install(two_span_beam(c.deform, c.g, c.as));
    ASSERT_EQ(frm_solve(), 0) << c.deform;
    expect_rel(member_forces(1, 1).force[2], 3000, 1e-9, "support moment");
    expect_rel(member_forces(1, 1).force[5], 1500, 1e-9, "middle moment");
    expect_rel(member_forces(1, 2).force[2], -1500, 1e-9, "middle moment");
    expect_rel(member_forces(1, 2).force[5], -3000, 1e-9, "support moment");
    expect_rel(member_forces(1, 1).mc, 375, 1e-9, "quarter point");
    expect_rel(frm_row<kFrmFom>(1)[2].dy, c.dy, 1e-6, "middle deflection");
    EXPECT_EQ(frm_row<kFrmFom>(1)[2].dx, 0.0);
  }
}

TEST_F(Solve, PortalFrameWithEqualStiffness) {
  TestFrame f;
  f.joints = {{0, 0}, {0, 600}, {600, 600}, {600, 0}};
  f.materials = {{kE, 0, 1.0e8, kI, 0}};
  f.members = {{1, 2, 1}, {2, 3, 1}, {4, 3, 1}};
  f.supports = {{1, 1.0, 1.0, 1.0}, {4, 1.0, 1.0, 1.0}};
  f.cmq = {uniform(1, 2, 600)};
  install(f);
  ASSERT_EQ(frm_solve(), 0);
  expect_rel(std::fabs(member_forces(1, 2).force[2]), 2000, 1e-6, "corner");  // wL²/18
  expect_rel(std::fabs(member_forces(1, 2).force[5]), 2000, 1e-6, "corner");
  expect_rel(member_forces(1, 2).mc, 2500, 1e-6, "beam centre");  // 5wL²/72
  for (int m : {1, 3}) {
    expect_rel(std::fabs(member_forces(1, m).force[2]), 1000, 1e-6, "base");  // wL²/36
    expect_rel(std::fabs(member_forces(1, m).force[5]), 2000, 1e-6, "column top");
  }
  expect_rel(frm_row<kFrmFoo>(1)[3].total_y, 60, 1e-9, "vertical reactions");
}

TEST_F(Solve, MemberStiffnessAndEnds) {
  double l = 600, ei = kE * kI / l;
  double k11, k22, k12;
  coff(ei, 0, 0, 0, &k11, &k22, &k12);
  EXPECT_NEAR(k11, 4, 1e-12);
  EXPECT_NEAR(k22, 4, 1e-12);
  EXPECT_NEAR(k12, 2, 1e-12);
  Mat6 k;
  makes(kE * kA / l, ei, l, k11, k22, k12, k);
  double eil = kE * kI;
  struct Term {
    int r, c;
    double want;
  } terms[] = {{1, 1, kE * kA / l}, {1, 4, -kE * kA / l},      {3, 3, 4 * eil / l},
               {3, 6, 2 * eil / l}, {2, 3, 6 * eil / (l * l)}, {2, 2, 12 * eil / (l * l * l)},
               {2, 5, -12 * eil / (l * l * l)}, {5, 6, -6 * eil / (l * l)}, {1, 2, 0}};
  for (const Term& t : terms) {
    EXPECT_NEAR(k[t.r][t.c], t.want, 1e-9 * std::fabs(t.want)) << t.r << t.c;
    EXPECT_EQ(k[t.r][t.c], k[t.c][t.r]) << t.r << t.c;
  }

  // Pins at both ends carry no end moment: a simple-beam load row gives moments below
  // 1e-6 of wL²/8.
  TestFrame f = fixed_beam();
  f.members[0].end_i = f.members[0].end_j = 1;
  f.cmq = {{1, 1, {0, -30, 0, 0, -30, 0, 4500}}};
  f.supports[0].kr = f.supports[1].kr = 0.0;
  install(f);
  ASSERT_EQ(frm_solve(), 0);
  EXPECT_LT(std::fabs(member_forces(1, 1).force[2]), 4500e-6);
  EXPECT_LT(std::fabs(member_forces(1, 1).force[5]), 4500e-6);
  expect_rel(member_forces(1, 1).mc, 4500, 1e-6, "Mc");
  EXPECT_TRUE(frm_solver().k11.empty());  // the run's arrays are released
}

TEST_F(Solve, SupportSpringsAsUsed) {
  struct Case {
    double k, used;
  } cases[] = {{1.0, 1.0e30}, {0.999, 0.999}, {0.0, 0.0}, {-3.0, 1000.0}, {-2.7, 100.0}};
  for (const Case& c : cases) EXPECT_EQ(frm_spring(c.k), c.used) << c.k;
  TestFrame f = fixed_beam();
  f.supports[0] = {1, 1.0, 0.999, -3.0, 30.0};
  install(f);
  ASSERT_EQ(frm_solve(), 0);
  const Fk5fofRecord& s = frm_list<kFrmFof>()[1];
  EXPECT_EQ(s.kx, 1.0e30);
  EXPECT_EQ(s.ky, 0.999);
  EXPECT_EQ(s.kr, 1000.0);
  EXPECT_EQ(s.angle, 30.0);
  EXPECT_NEAR(s.rx, std::cos(M_PI / 6) * 1.0e30 - std::sin(M_PI / 6) * 0.999, 1e16);
  EXPECT_NEAR(s.ry, std::cos(M_PI / 6) * 0.999 + std::sin(M_PI / 6) * 1.0e30, 1e16);
}

TEST_F(Solve, ForcedDisplacementsActThroughTheSupportAtTheirJoint) {
  TestFrame f;
  f.joints = {{0, 0}, {100, 0}};
  f.materials = {{kE, 0, kA, kI, 0}};
  f.supports = {{1, 100, 100, 100}};
  f.forced = {{1, 1, 0, 0.5, 0}, {1, 2, 0.25, 0, 0}};
  install(f);
  ASSERT_EQ(frm_solve(), 0);
  const Fk5fokRecord* k = frm_row<kFrmFok>(1);
  EXPECT_EQ(k[1].support, 1);
  EXPECT_EQ(k[1].joint, 1);
  EXPECT_EQ(k[1].dy, 0.5);
  EXPECT_EQ(k[1].fy, 50.0);
  EXPECT_EQ(k[2].support, 0);  // joint 2 has no support: nothing added
  EXPECT_EQ(k[2].dx, 0.25);
  EXPECT_EQ(k[2].fx, 0.0);
  EXPECT_NEAR(frm_row<kFrmFom>(1)[1].dy, 0.5, 1e-12);
  EXPECT_EQ(frm_row<kFrmFom>(1)[2].dx, 0.0);  // the guard's unit stiffness, no load
  EXPECT_NEAR(frm_row<kFrmFol>(1)[1].y, 50.0, 1e-12);
  // The reaction is the spring force of the whole displacement.
  EXPECT_NEAR(frm_row<kFrmFoo>(1)[1].ry, -50.0, 1e-9);
}

TEST_F(Solve, FailuresLeaveTheTablesEmpty) {
  struct Case {
    const char* what;
    TestFrame frame;
    std::string progress;
  };
  TestFrame fixed = fixed_beam();
  for (auto& j : fixed.joints) j.ix = j.iy = j.iz = -1;
  TestFrame soft = fixed_beam();
  soft.materials[0].e = -kE;
  soft.supports = {};
  TestFrame linked = fixed_beam();
  linked.joints[0].iy = 2;
  linked.joints[1].iy = 1;
  TestFrame full;
  for (int j = 0; j < 499; j++) full.joints.push_back({100.0 * j, 0});
  full.materials = {{kE, 0, kA, kI, 0}};
  for (int j = 2; j <= 499; j++) full.members.push_back({1, static_cast<int16_t>(j), 1});
  Case cases[] = {
      {"all fixed", fixed, "(1) Error ! : NEQ = 0 "},
      {"E < 0", soft, "(1) STOP - STIFFNESS MATRIX NOT POSITIVE DEFINITE(1)        NONPOSITIVE PIVOT FOR EQUATION  N="},
      {"linked to each other", linked, "(1) ERROR : 節点番号が正しくない        1:       2"},
      {"full profile", full, "(1) ERROR : WORK ARRAY OVER ( N5= 1125746: 1000000 )(1) **** PROGRAM END."},
  };
  for (const Case& c : cases) {
    frm_reset();
    wfc_log(nullptr);
    install(c.frame);
    EXPECT_EQ(frm_solve(), -1) << c.what;
    EXPECT_EQ(progress().substr(0, c.progress.size()), c.progress) << c.what;
    for (int16_t id = F_FK5FOA; id <= F_FK5FOO; id++) EXPECT_EQ(wfc_rcnt(id), 0) << c.what << id;
    EXPECT_EQ(frm_solver().work, nullptr);
  }
}

TEST_F(Solve, AbsentOrShortArraysAreRefused) {
  EXPECT_EQ(frm_solve(), -1);  // nothing allocated
  install(fixed_beam());
  frm_list<kFrmAnaControl>()->nc = 5;  // more joints than the arrays hold
  EXPECT_EQ(frm_solve(), -1);
  frm_list<kFrmAnaControl>()->nc = 2;
  K5_COMSET(0, 0, kFrmCaseMemberCmq, 0);
  EXPECT_EQ(frm_solve(), -1);
  EXPECT_EQ(progress(), "");
}

TEST_F(Solve, NumbersOutsideTheModelAreSkipped) {
  TestFrame f = two_span_beam(0, 0, 0);
  f.joints.push_back({900, 0});                         // joint 4, free and unloaded
  f.members.push_back({2, 7, 1});                       // joint 7 does not exist
  f.members.push_back({2, 4, 9});                       // nor material 9
  f.supports.push_back({12, 1.0, 1.0, 1.0});            // nor joint 12
  install(f);
  frm_row<kFrmCaseMemberCmq>(1)[2].member = 600;        // a load naming member 600
  frm_list<kFrmCaseCounts>()[1].joint_loads = 30000;    // more entries than the row holds
  ASSERT_EQ(frm_solve(), 0);
  std::string p = progress();
  for (const char* line : {"<<< beam1 : Number Error >>> II=  2: JJ=  7",
                           "<<< beam2 : Number Error >>> M=  3 MTM=  1: IMM=  2: JMM=  7",
                           "<<< beam2 : Number Error >>> M=  4 MTM=  9: IMM=  2: JMM=  4",
                           "<<< bound12 : Number Error >>> MI= 12",
                           "<<< cmqp : Number Error >>> IMM=  0: JMM=  0",
                           "<<< beam3 : Number Error >>> MTM=  9: IMM=  2: JMM=  4"})
    EXPECT_NE(p.find(line), std::string::npos) << line;
  EXPECT_EQ(frm_list<kFrmFoe>()[3].member, 0);  // a member outside the model: zero record
  EXPECT_EQ(frm_list<kFrmFoh>()[1].njl, 4);     // the entries the rows hold
  EXPECT_EQ(frm_row<kFrmFoo>(1)[3].support, 0);
  EXPECT_EQ(frm_row<kFrmFoj>(1)[1].member, 1);
  EXPECT_EQ(frm_row<kFrmFoj>(1)[2].member, 0);  // the entry naming member 600 added nothing
  expect_rel(frm_row<kFrmFol>(1)[5].total_y, -30, 1e-12, "member 1's load alone");
}

TEST_F(Solve, AMemberOfNoLength) {
  TestFrame f = fixed_beam();
  f.members.push_back({1, 1, 1});
  install(f);
  ASSERT_EQ(frm_solve(), 0);
  std::string z = "        0";
  EXPECT_EQ(progress(),
            "(1) <<< beam2 >>> M=  2 MTM=  1: IMM=  1: JMM=  1"
            "(1) <<< beam2 : fabs Error >>> FL=" + z +
            "(1) XX=X[  1]-X[  1]=" + z + "-" + z + "=" + z +
            "(1) YY=Y[  1]-Y[  1]=" + z + "-" + z + "=" + z +
            "(1) FL=sqrt(xx*xx + yy*yy)=sqrt(" + z + "+" + z + ")=" + z +
            "(1) <<< beam2 : fabs Error >>> FLL=" + z +
            "(1) <<< makes : fabs Error >>> FLL=" + z +
            "(1) <<< makes : fabs Error >>> FLL=" + z +
            // the case's entry of member 2 carries no load but is measured all the same
            "(1) <<< cmqp : fabs Error >>> FL=" + z +
            "(1) XX=X[  1]-X[  1]=" + z + "-" + z + "=" + z +
            "(1) YY=Y[  1]-Y[  1]=" + z + "-" + z + "=" + z +
            "(1) FL=sqrt(xx*xx + yy*yy)=sqrt(" + z + "+" + z + ")=" + z +
            "(1) <<< beam3 : fabs Error >>> XX=" + z + ": YY=" + z +
            "(1) <<< beam3 : fabs Error >>> FLL=" + z +
            "(1) <<< makes : fabs Error >>> FLL=" + z +
            "(1) **** PROGRAM END.");
  expect_rel(member_forces(1, 1).force[2], 3000, 1e-9, "the other member");
}

TEST_F(Solve, CasesWhoseNumberIsWrongAreSkipped) {
  TestFrame f = fixed_beam();
  f.nl = 2;
  f.cmq.push_back(uniform(2, 1, 600));
  install(f);
  frm_list<kFrmCaseCounts>()[2].lcase = 5;
  ASSERT_EQ(frm_solve(), 0);
  EXPECT_EQ(traces()[6], "エラー：荷重ケースが正しくないLL=  5:L=  2");
  EXPECT_EQ(frm_list<kFrmFoh>()[2].nml, 1);
  EXPECT_EQ(member_forces(2, 1).force[2], 0.0);
  expect_rel(member_forces(1, 1).force[2], 3000, 1e-9, "case 1");
}

// Joints on a line, each on rigid supports, and members from every joint to the one 33
// further on: column heights of about 100, the matrix filling nearly the whole work array.
TestFrame long_band(int nc) {
  TestFrame f;
  for (int j = 0; j < nc; j++) f.joints.push_back({100.0 * j, 0});
  f.materials = {{kE, 0, kA, kI, 0}};
  for (int j = 1; j + 33 <= nc; j++) f.members.push_back({static_cast<int16_t>(j), static_cast<int16_t>(j + 33), 1});
  for (int j = 1; j <= nc; j++) f.supports.push_back({static_cast<int16_t>(j), 1.0, 1.0, 1.0});
  return f;
}

// N5 of that frame: where the per-case areas of the work array begin.
size_t band_n5(int nc) {
  int neq = 3 * nc;
  std::vector<double> colh(neq + 1, 0.0), diag(neq + 2, 0.0);
  for (int j = 1; j + 33 <= nc; j++) {
    int32_t eqm[6] = {3 * j - 2, 3 * j - 1, 3 * j, 3 * (j + 33) - 2, 3 * (j + 33) - 1, 3 * (j + 33)};
    sky_column_heights(eqm, 6, neq, colh.data());
  }
  size_t nterm;
  int32_t maxh;
  sky_diagonals(colh.data(), neq, diag.data(), &nterm, &maxh);
  return 2 * static_cast<size_t>(neq + 1) + nterm + neq;
}

TEST_F(Solve, ACaseThatOverflowsTheWorkArrayEndsTheLoop) {
  // The largest frame whose matrix fits: its joint loads (5 positions a joint) do not.
  int nc = 3000;
  while (band_n5(nc + 1) <= kFrmWork) nc++;
  size_t n5 = band_n5(nc);
  ASSERT_GT(n5 + 5 * static_cast<size_t>(nc), kFrmWork);
  TestFrame f = long_band(nc);
  f.nl = 3;
  f.joint_loads = {{2, 5, 1.0, 0, 0}, {3, 5, 1.0, 0, 0}};  // case 1 has no load and fits
  install(f);
  EXPECT_EQ(frm_solve(), -1);
  std::string over = plat::sformat("(1) Error : WORK ARRAY OVER (N12=%8d: 1000000)", static_cast<int>(n5 + 5 * nc));
  EXPECT_EQ(progress(), over + "(1) **** PROGRAM END.(1) **** PROGRAM END.");
  EXPECT_EQ(frm_row<kFrmFom>(1)[5].joint, 5);  // case 1 solved and kept
  EXPECT_EQ(member_forces(1, 7).member, 7);
  EXPECT_EQ(frm_row<kFrmFom>(2)[5].joint, 0);  // case 2 not
  EXPECT_EQ(frm_list<kFrmFoh>()[2].njl, nc);
  EXPECT_EQ(frm_list<kFrmFoh>()[3].njl, 0);      // case 3 not reached
  EXPECT_EQ(wfc_rcnt(F_FK5FOH), 4);
  EXPECT_EQ(wfc_rcnt(F_FK5FOL), 4 * (nc + 1));
}

TEST_F(Solve, NoLoadCaseWritesOneZeroBlock) {
  TestFrame f = fixed_beam();
  f.nl = 0;
  f.cmq = {};
  install(f);
  ASSERT_EQ(frm_solve(), 0);
  wfc_close_all();
  EXPECT_EQ(table("FK5FOL"), table("FK5FOL").substr(0, 40) + std::string(3 * 64, '\0'));
  EXPECT_EQ(wfc_rcnt(F_FK5FON), 2);
  EXPECT_EQ(wfc_rcnt(F_FK5FOH), 1);
  EXPECT_TRUE(traces().empty());
}

int32_t i32(const std::string& s, size_t at) {
  int32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
double f64(const std::string& s, size_t at) {
  double v;
  std::memcpy(&v, s.data() + at, 8);
  return v;
}

TEST_F(Solve, TableBytes) {
  TestFrame f;
  f.joints = {{0, 0}, {300, 0}, {600, 0}};
  f.materials = {{kE, 800, kA, kI, 2500}};
  f.members = {{1, 2, 1, 2, 0, 0, 0, 5.0, 0}, {2, 3, 1}};
  f.supports = {{1, 1.0, 1.0, 1.0}, {3, 1.0, 1.0, 1.0}};
  f.nl = 2;
  f.joint_loads = {{1, 2, 10, -20, 0}, {2, 2, 5, 0, 0}};
  install(f);
  ASSERT_EQ(frm_solve(), 0);

  struct Size {
    const char* name;
    size_t rsize, records;
  } sizes[] = {{"FK5FOA", 40, 1},  {"FK5FOB", 56, 4},  {"FK5FOC", 28, 4},  {"FK5FOD", 64, 2},
               {"FK5FOE", 72, 3},  {"FK5FOF", 72, 3},  {"FK5FOG", 32, 1},  {"FK5FOH", 28, 3},
               {"FK5FOI", 72, 12}, {"FK5FOJ", 88, 9},  {"FK5FOK", 72, 12}, {"FK5FOL", 64, 12},
               {"FK5FOM", 48, 12}, {"FK5FON", 88, 9},  {"FK5FOO", 88, 9}};
  wfc_close_all();
  for (const Size& s : sizes) {
    std::string t = table(s.name);
    EXPECT_EQ(t.size(), 40 + s.rsize * s.records) << s.name;
    EXPECT_EQ(i32(t, 20), static_cast<int32_t>(s.rsize)) << s.name;
    EXPECT_EQ(i32(t, 24), static_cast<int32_t>(s.records)) << s.name;
  }
  std::string l = table("FK5FOL");
  auto rec = [&](int r) { return 40 + 64 * r; };
  EXPECT_EQ(i32(l, rec(1)), 2);  // case 1, joint 2
  EXPECT_EQ(f64(l, rec(1) + 8), 10.0);
  EXPECT_EQ(f64(l, rec(1) + 16), -20.0);
  EXPECT_EQ(f64(l, rec(3) + 32), 10.0);  // case 1's totals
  EXPECT_EQ(f64(l, rec(3) + 40), -20.0);
  EXPECT_EQ(f64(l, rec(7) + 32), 5.0);  // case 2's totals
  EXPECT_EQ(l.substr(rec(8)), std::string(4 * 64, '\0'));  // the last block
  std::string e = table("FK5FOE");
  EXPECT_EQ(i32(e, 40 + 72 + 0), 1);
  EXPECT_EQ(static_cast<int8_t>(e[40 + 72 + 16]), 2);
  EXPECT_DOUBLE_EQ(f64(e, 40 + 72 + 40), 0.5);  // one tenth of the input end spring
  std::string d = table("FK5FOD");
  EXPECT_EQ(f64(d, 40 + 64 + 24), kI);
  EXPECT_EQ(f64(d, 40 + 64 + 32), kA);
  std::string g = table("FK5FOG");
  EXPECT_EQ(i32(g, 40), 9);       // NEQ
  EXPECT_EQ(i32(g, 40 + 4), 36);  // NTERM
  EXPECT_EQ(i32(g, 40 + 8), 6);   // MAXH
  EXPECT_EQ(i32(g, 40 + 12), 4);  // NTERM ÷ NEQ
}

}  // namespace
}  // namespace frame_test
