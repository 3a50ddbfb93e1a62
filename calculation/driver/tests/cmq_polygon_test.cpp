// Load polygon onto a member: special loads of the list onto span and column-type members,
// the diagram builder, the strip cut, the polygon integration with its overhangs, the
// cantilever integration, and the segment and area helpers.
#include "calculation/driver/cmq_polygon.h"

#include <gtest/gtest.h>

#include <vector>

#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/warn.h"
#include "calculation/driver/testing/cmq_lists.h"

namespace {

constexpr double kPolygonTol = 1e-4;

class SpecialLoads : public testing::Test {
 protected:
  void SetUp() override {
    cmq_reset();
    warn_reset();
  }
  void TearDown() override {
    cmq_reset();
    warn_reset();
  }
  void install(const std::vector<Tlist>& list) { calc_test::install_special(list); }
  // A request for list number 1 on the line [0, L] and the member [a, b], m.
  CmqRequest request(double L, double a, double b, int16_t list = 1) {
    CmqRequest rq;
    rq.line_end.x = L;
    rq.end_i.x = a;
    rq.end_j.x = b;
    rq.girder = &girder_;
    rq.column = &column_;
    rq.list = list;
    return rq;
  }
  KwKjgw girder_{};
  KwKjcw column_{};
};

Tlist special(int type, float w, float wE, uint8_t flags) {
  Tlist t{};
  t.name[0] = 'T';
  t.type = static_cast<uint8_t>(type);
  t.w = w;
  t.wE = wE;
  t.flags = flags;
  return t;
}

void expect_row(const KwKjgw& r, int row, double ci, double cj, double qi, double qj, double m) {
  EXPECT_NEAR(r.C[row][0], ci, kPolygonTol);
  EXPECT_NEAR(r.C[row][1], cj, kPolygonTol);
  EXPECT_NEAR(r.Q[row][0], qi, kPolygonTol);
  EXPECT_NEAR(r.Q[row][1], qj, kPolygonTol);
  EXPECT_NEAR(r.M[row], m, kPolygonTol);
}

TEST_F(SpecialLoads, UniformLoadOnTheWholeMember) {
  install({special(14, 2, 1, special_flag::reactions | special_flag::rows)});
  EXPECT_EQ(WHT_TKG(request(6, 0, 6)), 0);
  expect_row(girder_, 4, -6, 6, -6, 6, 9);
  expect_row(girder_, 5, -3, 3, -3, 3, 4.5);
  EXPECT_NEAR(girder_.T_K[0], 6, kPolygonTol);
  EXPECT_NEAR(girder_.T_K[1], 6, kPolygonTol);
  EXPECT_NEAR(girder_.T_KE[0], 3, kPolygonTol);
  EXPECT_NEAR(girder_.T_KE[1], 3, kPolygonTol);
  EXPECT_EQ(warn_state().record.flag[16], 1);
  EXPECT_EQ(warn_state().record.flag[17], 0);
}

TEST_F(SpecialLoads, OnlyThePartOnTheMemberCounts) {
  install({special(14, 2, 1, special_flag::rows)});
  WHT_TKG(request(6, 2, 6));
  expect_row(girder_, 4, -2.6667, 2.6667, -4, 4, 4);
  EXPECT_EQ(girder_.T_K[0], 0.0f);  // no reactions asked for
}

TEST_F(SpecialLoads, FlagsChooseReactionsAndRows) {
  struct Case {
    uint8_t flags;
    bool reactions, rows;
  };
  for (const Case& c : std::vector<Case>{{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.flags));
    cmq_reset();
    girder_ = KwKjgw{};
    install({special(14, 2, 1, c.flags)});
    WHT_TKG(request(6, 0, 6));
    EXPECT_NEAR(girder_.T_K[1], c.reactions ? 6 : 0, kPolygonTol);
    EXPECT_NEAR(girder_.M[4], c.rows ? 9 : 0, kPolygonTol);
    EXPECT_EQ(girder_.C[0][0], 0.0f);  // other rows untouched
  }
}

TEST_F(SpecialLoads, ColumnTypeMemberTakesTheWholeLoad) {
  install({special(14, 2, 1, special_flag::reactions | special_flag::rows)});
  EXPECT_EQ(cmq_poly_to_member2(request(6, 0, 6)), 0);
  EXPECT_NEAR(column_.T_K, 12, kPolygonTol);
  EXPECT_NEAR(column_.T_KE, 6, kPolygonTol);
}

TEST_F(SpecialLoads, DiagramOrdinates) {
  Tlist t = special(1, 2, 0, special_flag::rows);
  t.H[0] = 1500;  // ordinate 1.5: a line load of 3
  install({t});
  WHT_TKG(request(6, 0, 6));
  EXPECT_NEAR(girder_.C[4][0], -9, kPolygonTol);
  EXPECT_NEAR(girder_.C[4][1], 9, kPolygonTol);
}

TEST_F(SpecialLoads, JointPointLoadOfTwoTrapezoids) {
  Tlist t = special(4, 2, 0, special_flag::reactions);
  t.H[0] = 900;
  CmqPt line[2] = {{0, 0}, {6, 0}};
  CmqPt poly[kCmqPoly];
  CmqPoints points;
  const int n = cmq_load_segments(t, line, poly, points);
  ASSERT_EQ(points.count, 1);
  EXPECT_NEAR(points.pos[0], 3, kPolygonTol);
  EXPECT_NEAR(points.frame[0], 1.62, kPolygonTol);
  // Base, then two trapezoids of height 0.9 from right to left.
  const std::vector<CmqPt> want = {{0, 0}, {6, 0}, {5.1, 0.9}, {3.9, 0.9}, {3, 0}, {2.1, 0.9}, {0.9, 0.9}};
  ASSERT_EQ(n, static_cast<int>(want.size()));
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(poly[i].x, want[static_cast<size_t>(i)].x, 1e-12) << i;
    EXPECT_NEAR(poly[i].y, want[static_cast<size_t>(i)].y, 1e-12) << i;
  }
  install({t});
  WHT_TKG(request(6, 0, 6));
  EXPECT_NEAR(girder_.T_K[0], 4.59, kPolygonTol);
  EXPECT_NEAR(girder_.T_K[1], 4.59, kPolygonTol);
}

// Loads of each shape on a 6-m line: the whole load of the diagram, point loads included,
// as the column-type member receives it.
TEST_F(SpecialLoads, TotalLoadOfEachShape) {
  struct Case {
    int type;
    std::vector<int32_t> D, H;
    float P1;
    double total;  // kN with w = 1
  };
  const std::vector<Case> cases = {
      {2, {}, {}, 0, 9},                  // one 45-degree triangle over 6 m, 3 high
      {3, {}, {1000}, 0, 5},              // trapezoid 6 wide, 4 on top, 1 high
      {7, {}, {}, 0, 4.5},                // two triangles 1.5 high
      {10, {1000, 2000}, {500}, 0, 1},    // 2 m of ordinate 0.5
      {12, {2000}, {600}, 0, 1.2},        // rising over the last 4 m to 0.6
      {13, {2000}, {600}, 0, 1.2},        // falling over the first 4 m from 0.6
      {15, {}, {}, 4, 4},                 // a point load at mid-span
      {16, {}, {}, 4, 8},
      {17, {}, {}, 4, 12},
      {18, {2500}, {}, 4, 4},
      {19, {1000, 2000}, {1000}, 0, 1},   // a 2-m triangle 1 high
      {23, {0, 2000, 2000}, {1000, 1000, 0}, 0, 3},
      {29, {1000, 1000, 1000, 1000}, {}, 4, 0},  // laid out, never counted
      {30, {}, {1000}, 4, 0},             // no such type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    cmq_reset();
    column_ = KwKjcw{};
    Tlist t = special(c.type, 1, 1, special_flag::reactions);
    for (size_t i = 0; i < c.D.size(); ++i) t.D[i] = c.D[i];
    for (size_t i = 0; i < c.H.size(); ++i) t.H[i] = c.H[i];
    t.P[0] = c.P1;
    t.PE = c.P1;
    install({t});
    cmq_poly_to_member2(request(6, 0, 6));
    EXPECT_NEAR(column_.T_K, c.total, kPolygonTol);
    EXPECT_NEAR(column_.T_KE, c.total, kPolygonTol);
  }
}

TEST_F(SpecialLoads, PointLoadsOnTheMemberBoundaries) {
  Tlist t = special(18, 1, 1, special_flag::reactions);
  t.P[0] = 10;
  t.PE = 5;
  t.D[0] = 2000;
  install({t});
  // A point at the member's start counts, at its end it belongs to the next member; point
  // values are not scaled by w.
  cmq_poly_to_member2(request(6, 2, 4));
  EXPECT_NEAR(column_.T_K, 10, kPolygonTol);
  EXPECT_NEAR(column_.T_KE, 5, kPolygonTol);
  column_ = KwKjcw{};
  cmq_poly_to_member2(request(6, 0, 2));
  EXPECT_NEAR(column_.T_K, 0, kPolygonTol);
}

TEST_F(SpecialLoads, NothingForAPolygonOffTheMemberOrABadListNumber) {
  Tlist t = special(10, 2, 1, special_flag::reactions | special_flag::rows);
  t.D[0] = 1000;
  t.D[1] = 2000;
  t.H[0] = 1000;
  install({t});
  WHT_TKG(request(6, 4, 6));
  expect_row(girder_, 4, 0, 0, 0, 0, 0);
  EXPECT_EQ(girder_.T_K[0], 0.0f);
  for (int16_t list : {0, 2, -1}) {
    WHT_TKG(request(6, 0, 6, list));
    cmq_poly_to_member2(request(6, 0, 6, list));
  }
  expect_row(girder_, 4, 0, 0, 0, 0, 0);
  EXPECT_EQ(column_.T_K, 0.0f);
  // Without any special-load array nothing happens either.
  cmq_reset();
  WHT_TKG(request(6, 0, 6));
  cmq_poly_to_member2(request(6, 0, 6));
  EXPECT_EQ(girder_.T_K[0], 0.0f);
  EXPECT_EQ(column_.T_K, 0.0f);
}

TEST_F(SpecialLoads, NegativeLoadsWarn) {
  struct Case {
    int type;
    float w, wE, P1, PE;
    bool negative;
  };
  const std::vector<Case> cases = {
      {14, -1, 1, 0, 0, true},  {14, 1, -1, 0, 0, true},  {14, 1, 1, -5, 0, false},
      {15, -1, -1, 1, 1, false}, {15, 1, 1, -1, 1, true},  {18, 1, 1, 1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " w " << c.w << " P1 " << c.P1);
    warn_reset();
    Tlist t = special(c.type, c.w, c.wE, 0);
    t.P[0] = c.P1;
    t.PE = c.PE;
    cmq_warn_negative(t);
    EXPECT_EQ(warn_state().record.flag[16], 1);
    EXPECT_EQ(warn_state().record.flag[17], c.negative ? 1 : 0);
  }
}

TEST(LoadPolygon, ClipToTheStrip) {
  struct Case {
    const char* name;
    double a, b;
    std::vector<CmqPt> want;
  };
  // The rectangle 0..6 of ordinate 1, base first, counter-clockwise.
  const std::vector<Case> cases = {
      {"inside", -1, 7, {{0, 0}, {6, 0}, {6, 1}, {0, 1}}},
      {"cut at 2", 2, 6, {{2, 0}, {6, 0}, {6, 1}, {2, 1}}},
      {"cut at 2 and 5", 2, 5, {{2, 0}, {5, 0}, {5, 1}, {2, 1}}},
      {"cut at 4", 0, 4, {{0, 0}, {4, 0}, {4, 1}, {0, 1}}},
      {"outside", 7, 9, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CmqPt poly[8] = {{0, 0}, {6, 0}, {6, 1}, {0, 1}};
    const CmqPt strip[2] = {{c.a, 0}, {c.b, 0}};
    const int n = cmq_clip_poly(strip, poly, 4);
    ASSERT_EQ(n, static_cast<int>(c.want.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(poly[i].x, c.want[static_cast<size_t>(i)].x, 1e-12) << i;
      EXPECT_NEAR(poly[i].y, c.want[static_cast<size_t>(i)].y, 1e-12) << i;
    }
  }
  // A triangle whose apex lies in the strip keeps its apex and gains the two cut corners.
  CmqPt tri[8] = {{0, 0}, {6, 0}, {3, 3}};
  const CmqPt strip[2] = {{1, 0}, {6, 0}};
  const int n = cmq_clip_poly(strip, tri, 3);
  ASSERT_EQ(n, 4);
  EXPECT_NEAR(cmq_poly_area(static_cast<int16_t>(n), tri), 9 - 0.5, 1e-12);
}

TEST(LoadPolygon, Integrate) {
  struct Case {
    const char* name;
    std::vector<CmqPt> poly;
    double cj, ci, qj, qi, m0;
  };
  const std::vector<Case> cases = {
      {"rectangle with a triangle beyond end j", {{0, 0}, {6, 0}, {7, 1}, {0, 1}}, 3, -3, 3.5, -3, 4.5},
      {"trapezoid", {{0, 0}, {6, 0}, {4.5, 1.5}, {1.5, 1.5}}, 4.0078, -4.0078, 3.375, -3.375, 6.1875},
      {"rectangle with a triangle beyond end i", {{0, 0}, {6, 0}, {6, 1}, {-1, 1}}, 3, -3, 3, -3.5, 4.5},
  };
  const CmqPt span[2] = {{0, 0}, {6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CmqResult r{};
    EXPECT_EQ(cmq_integrate(static_cast<int>(c.poly.size()), 1.0, span, c.poly.data(), r), 0);
    EXPECT_NEAR(r.cj, c.cj, kPolygonTol);
    EXPECT_NEAR(r.ci, c.ci, kPolygonTol);
    EXPECT_NEAR(r.qj, c.qj, kPolygonTol);
    EXPECT_NEAR(r.qi, c.qi, kPolygonTol);
    EXPECT_NEAR(r.m0, c.m0, kPolygonTol);
  }
  const std::vector<CmqPt> trapezoid = cases[1].poly;
  EXPECT_NEAR(cmq_poly_area(4, trapezoid.data()), 6.75, 1e-12);
  // The scale multiplies every ordinate.
  CmqResult r{};
  cmq_integrate(4, 2.0, span, trapezoid.data(), r);
  EXPECT_NEAR(r.qj, 6.75, kPolygonTol);
  // A span of no length, or too few vertices, gives nothing.
  const CmqPt none[2] = {{0, 0}, {0, 0}};
  r.qj = 9;
  EXPECT_EQ(cmq_integrate(4, 1.0, none, trapezoid.data(), r), -1);
  EXPECT_EQ(r.qj, 0);
  EXPECT_EQ(cmq_integrate(2, 1.0, span, trapezoid.data(), r), -1);
}

TEST(LoadPolygon, CantileverIntegrate) {
  struct Case {
    const char* name;
    std::vector<CmqPt> poly;
    double m, q;
  };
  const std::vector<Case> cases = {
      {"uniform", {{0, 0}, {2, 0}, {2, 1}, {0, 1}}, 2, 2},
      {"rising to the tip", {{0, 0}, {2, 0}, {2, 1}}, 1.3333, 1},
      {"falling from the root", {{0, 0}, {2, 0}, {0, 1}}, 0.6667, 1},
      // 0.5 beyond the tip acts at the tip: moment 0.5 x 2 more.
      {"beyond the tip", {{0, 0}, {2, 0}, {3, 1}, {0, 1}}, 3, 2.5},
      // 0.5 beyond the root acts at the root: shear only.
      {"beyond the root", {{0, 0}, {2, 0}, {2, 1}, {-1, 1}}, 2, 2.5},
  };
  const CmqPt span[2] = {{0, 0}, {2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CantResult r{};
    EXPECT_EQ(cmq_cant_integrate(static_cast<int>(c.poly.size()), 1.0, span, c.poly.data(), r), 0);
    EXPECT_NEAR(r.m, c.m, kPolygonTol);
    EXPECT_NEAR(r.q, c.q, kPolygonTol);
  }
}

TEST(LoadPolygon, SegmentCross) {
  struct Case {
    const char* name;
    CmqPt s1[2], s2[2];
    int code;
    double x, y;
  };
  const std::vector<Case> cases = {
      {"crossing", {{0, 0}, {2, 2}}, {{0, 2}, {2, 0}}, 1, 1, 1},
      {"at an end point", {{0, 0}, {2, 0}}, {{2, -1}, {2, 1}}, 1, 2, 0},
      {"beyond the first", {{0, 0}, {1, 0}}, {{2, -1}, {2, 1}}, 5, 2, 0},
      {"beyond the second", {{0, 0}, {4, 0}}, {{2, 1}, {2, 3}}, 3, 2, 0},
      {"beyond both", {{0, 0}, {1, 0}}, {{2, 1}, {2, 3}}, 7, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CmqPt p;
    EXPECT_EQ(cmq_segment_cross(c.s1, c.s2, p), c.code);
    EXPECT_NEAR(p.x, c.x, 1e-12);
    EXPECT_NEAR(p.y, c.y, 1e-12);
  }
  const CmqPt a[2] = {{0, 0}, {1, 0}}, b[2] = {{0, 1}, {1, 1}};
  CmqPt p{9, 9};
  EXPECT_EQ(cmq_segment_cross(a, b, p), 0);
  EXPECT_EQ(p.x, 9);  // not written for parallel lines
}

TEST(LoadPolygon, Area) {
  const CmqPt square[4] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_DOUBLE_EQ(cmq_poly_area(4, square), 4);
  const CmqPt clockwise[4] = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
  EXPECT_DOUBLE_EQ(cmq_poly_area(4, clockwise), 4);
  EXPECT_DOUBLE_EQ(cmq_poly_area(0, square), 0);
}

}  // namespace
