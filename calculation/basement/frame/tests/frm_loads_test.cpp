// Member loads: the kernels and type routines of single rows, the end cases and rigid zones,
// and the given end values of types 14 to 16, on one member of a small view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculation/basement/frame/frm_loads.h"
#include "calculation/basement/frame/tests/frame_support.h"

namespace frame_test {
namespace {

// One member from (0, 0) to (x, y) with end case kk and rigid zones in m.
struct OneMember {
  double x[3] = {0, 0, 0}, y[3] = {0, 0, 0};
  int32_t ii[2] = {0, 1}, jj[2] = {0, 2}, kk[2] = {0, 1}, mt[2] = {0, 1};
  double xi[2] = {0, 0}, xj[2] = {0, 0};
  double e[2] = {0, 2.0e7}, g[2] = {0, 8.0e6}, a[2] = {0, 0.3}, i[2] = {0, 0.0225};
  double sum_rows[2][8] = {};
  double* sums[2] = {sum_rows[0], sum_rows[1]};

  OneMember(double x2, double y2, int32_t end_case = 1, double rigid = 0, int tens = 0) {
    x[2] = x2;
    y[2] = y2;
    kk[1] = end_case;
    xi[1] = xj[1] = rigid;
    frm_loads_reset();
    FrmLoadModel& v = frm_load_model();
    v.nc = 2;
    v.mc = 1;
    v.ms = 1;
    v.tens = tens;
    v.x = x;
    v.y = y;
    v.ii = ii;
    v.jj = jj;
    v.kk = kk;
    v.mt = mt;
    v.xi = xi;
    v.xj = xj;
    v.e = e;
    v.g = g;
    v.a = a;
    v.i = i;
    v.sums = sums;
  }
  // Runs one row on member 1; its CMQ sums MI, MJ, QI, QJ, NI, NJ, M0.
  std::vector<double> row(int type, int way, std::vector<double> values, int no = 1) {
    FrmLoadRow& r = frm_load_row();
    r.row = LoadRow{1, static_cast<double>(no), static_cast<double>(type), static_cast<double>(way), {}};
    for (size_t k = 0; k < values.size(); k++) r.row.value[k] = values[k];
    if (FUNC2800() == 0) frm_load_type(std::abs(type));
    return std::vector<double>(sum_rows[1], sum_rows[1] + 7);
  }
};

void expect_sums(const std::vector<double>& got, const std::vector<double>& want, double tol,
                 const std::string& what) {
  for (size_t k = 0; k < want.size(); k++) EXPECT_NEAR(got[k], want[k], tol) << what << " value " << k;
}

using Loads = FrameTest;

TEST_F(Loads, KernelsOfTheLoadTypes) {
  struct Case {
    const char* what;
    double length;
    int type, way;
    std::vector<double> values;
    std::vector<double> sums;  // MI, MJ, QI, QJ, NI, NJ, M0
    double tol;
  } cases[] = {
      {"uniform", 6, 5, 1, {10, 1}, {-30, 30, 30, -30, 0, 0, 45}, 1e-6},
      {"uniform doubled", 6, 5, -1, {10, 1}, {-60, 60, 60, -60, 0, 0, 90}, 1e-6},
      {"point at half the span", 4, 2, 1, {12, -0.5}, {-6, 6, 6, -6, 0, 0, 12}, 1e-4},
      {"one of n equal loads", 4, 3, 1, {12, 1}, {-6, 6, 6, -6, 0, 0, 12}, 1e-6},
      {"trapezoid of equal ends", 6, 10, 1, {10, 0, 1, 6, 1}, {-30, 30, 30, -30, 0, 0, 45}, 1e-6},
      {"five panels", 6, 7, 1, {10, 2, 5}, {0, 0, 0, 0, 0, 0, 0}, 0},
      {"no such direction", 6, 5, 6, {10, 1}, {0, 0, 0, 0, 0, 0, 0}, 0},
      {"along the member", 6, 5, 4, {10, 1}, {0, 0, 0, 0, 30, -30, 0}, 1e-6},
  };
  for (const Case& c : cases) {
    OneMember m(c.length, 0);
    expect_sums(m.row(c.type, c.way, c.values), c.sums, c.tol, c.what);
  }
}

TEST_F(Loads, ClosedFormsAgreeWithTheirKernels) {
  struct Case {
    const char* what;
    int type_a;
    std::vector<double> a;
    int type_b;
    std::vector<double> b;
  } cases[] = {
      {"two linear segments and a uniform load", 9, {10, 0, 1, 3, 1, 6, 1}, 5, {10, 1}},
      {"slab over the whole span and one panel", 6, {10, 6}, 8, {10, 6, 0, 6, 0, 0, 0}},
      {"two panels and their small beam", 7, {10, 4, 2}, 8, {10, 4, 0, 3, 6, 0, 0}},
      {"fractions of the span", 10, {10, -0.0, 1, -1.0, 1}, 5, {10, 1}},
  };
  for (const Case& c : cases) {
    std::vector<double> a = OneMember(6, 0).row(c.type_a, 1, c.a);  // one member view at a time
    std::vector<double> b = OneMember(6, 0).row(c.type_b, 1, c.b);
    expect_sums(a, b, 1e-3, c.what);
  }
  // A load rising over 2 m, flat over 2 m and falling over 2 m is symmetric.
  OneMember t(6, 0);
  std::vector<double> r = t.row(11, 1, {10, 2, 1, 4, 1});
  EXPECT_NEAR(r[2], 20, 1e-6);
  EXPECT_NEAR(r[0], -r[1], 1e-6);
}

TEST_F(Loads, DirectionsOnAnInclinedMember) {
  OneMember m(3, 3);
  frm_load_row().row = LoadRow{1, 1, 5, 3, {}};
  ASSERT_EQ(FUNC2800(), 0);
  frm_dir_dist(10);
  EXPECT_NEAR(frm_load_row().wn, 5, 1e-8);  // per length projected on X
  frm_load_row().way = 2;
  frm_dir_dist(10);
  EXPECT_NEAR(frm_load_row().wn, 7.0710678, 1e-6);
  frm_load_row().way = 7;
  frm_dir_point(10);
  EXPECT_EQ(frm_load_row().pn, 0.0);
  EXPECT_EQ(frm_load_row().pa, 0.0);
}

TEST_F(Loads, EndCasesAndRigidZones) {
  {
    OneMember m(6, 0, 2);
    expect_sums(m.row(5, 1, {10, 1}), {0, 45, 22.5, -37.5, 0, 0, 45}, 1e-6, "I released");
  }
  {
    OneMember m(6, 0, 4);
    expect_sums(m.row(4, 1, {12, 3}), {0, 0, -2, -2, 0, 0, 0}, 1e-4, "moment, both released");
    EXPECT_EQ(frm_load_row().sum_m, 0.0);
  }
  {
    OneMember m(7, 0, 1, 0.5);
    // L' = 6: MI = −30 carried to the joint as −30 − 0.5·30; M0 gains (15 + 15)/2.
    expect_sums(m.row(5, 1, {10, 1}), {-45, 45, 30, -30, 0, 0, 60}, 1e-6, "rigid zones");
  }
  for (int tens : {0, 1}) {
    OneMember m(7, 0, 1, 0.5, tens);
    double l = 7.0;
    int type = tens ? 5 : -5;  // a negative type drops the rigid zones too
    expect_sums(m.row(type, 1, {10, 1}), {-10 * l * l / 12, 10 * l * l / 12, 5 * l, -5 * l, 0, 0, 10 * l * l / 8},
                1e-6, tens ? "tens digit" : "negative type");
  }
}

TEST_F(Loads, GivenEndValues) {
  {
    OneMember m(4, 0);
    expect_sums(m.row(16, 1, {10, 10, 5, 5, 0}), {-10, 10, 5, -5, 0, 0, 0}, 1e-9, "type 16");
  }
  {
    OneMember m(4, 0);
    // Type 14 with WAY −3: the final end values (V3 moment I, V6 moment J, V2 shear I, V5
    // shear J, V1 axial I, V4 axial J, V7 M0) added twice.
    expect_sums(m.row(14, -3, {1, 2, 3, 4, 5, 6, 7}), {6, 12, 4, 10, 2, 8, 14}, 1e-12, "type 14");
  }
  {
    OneMember m(4, 0);
    expect_sums(m.row(14, 4, {1, 2, 3, 4, 5, 6, 7}), {0, 0, 0, 0, 0, 0, 0}, 0, "WAY 4");
  }
  {
    // Type 15 on a horizontal member: global to local by R.
    OneMember m(4, 0);
    expect_sums(m.row(15, 3, {1, 2, 3, 4, 5, 6, 7}), {-3, -6, 2, -5, -1, 4, 7}, 1e-8, "type 15");
  }
}

TEST_F(Loads, TemperatureAndBadRows) {
  OneMember m(6, 0);
  // E·I·α·ΔT/h with α = 1.0E-5, ΔT = 20, h = 0.5.
  double moment = 2.0e7 * 0.0225 * 1.0e-5 * 20 / 0.5;
  expect_sums(m.row(12, 1, {1, 20, 0.5}), {-moment, moment, 0, 0, 0, 0, 0}, 1e-6, "type 12");
  OneMember n(6, 0);
  expect_sums(n.row(13, 1, {1, 20}), {0, 0, 0, 0, -2.0e7 * 0.3 * 1.0e-5 * 20, -2.0e7 * 0.3 * 1.0e-5 * 20, 0}, 1e-6,
              "type 13");
  traces().clear();
  OneMember o(6, 0);
  expect_sums(o.row(5, 1, {10, 1}, 600), {0, 0, 0, 0, 0, 0, 0}, 0, "member 600");
  EXPECT_EQ(traces(), std::vector<std::string>{"FUNC2800: <== NO ==> Over Error NO=600:MC=1\n"});
  traces().clear();
  o.jj[1] = 900;
  expect_sums(o.row(5, 1, {10, 1}), {0, 0, 0, 0, 0, 0, 0}, 0, "joint 900");
  EXPECT_EQ(progress(), "(1) FUNC2800: <== JJ ==> Over Error JJ=900:NC=2\r\n(1) FUNC2800: <== II ==> Over Error II=1:NC=2\r\n");
  traces().clear();
  OneMember p(6, 0);
  expect_sums(p.row(2, 1, {12, 7}), {0, 0, 0, 0, 0, 0, 0}, 0, "beyond the span");
  ASSERT_FALSE(traces().empty());
  EXPECT_EQ(traces()[0].substr(0, 22), "FUNC6660 RETURN LL1=7.");
  // A load at the span's very end is taken: all of it goes to end J.
  OneMember q(6, 0, 4);
  std::vector<double> end = q.row(2, 1, {12, 6});
  EXPECT_NEAR(end[2], 0, 1e-4);
  EXPECT_NEAR(end[3], -12, 1e-4);
}

}  // namespace
}  // namespace frame_test
