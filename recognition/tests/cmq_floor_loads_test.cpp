// Slab loads on members: a girder's span and cantilever loads by source with their edge line
// loads, a column's area load, a small beam resting on a girder or a column at an end or
// inside, its own weight, and the beam section cache.
#include "recognition/floor/cmq_floor_loads.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "calculation/driver/cmq_masters.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "recognition/floor/cmq_elements.h"
#include "recognition/tests/flr_fixture.h"

namespace {

constexpr double kFloorLoadTol = 1e-3;
constexpr double kFloorK = 5.9, kFloorJ = 5.11, kFloorS = 0.6;

class SlabLoads : public flr_test::FloorTest {
 protected:
  // The test slab as list 1, a small beam of 300 x 600 under a 150 slab without finish as
  // GLIST 1, the level materials, and the masters read as the floor step reads them.
  void SetUp() override {
    FloorTest::SetUp();
    yk_test::Building b;
    add_test_slab(b);
    add_small_beam_list(b);
    load(b);
    masters(b.nz);
    CALINIT();
  }
  void TearDown() override {
    cmq_end();
    FloorTest::TearDown();
  }

  static MemberLoadPolygon polygon(std::initializer_list<std::pair<double, double>> pts, int32_t len) {
    MemberLoadPolygon m{};
    int i = 0;
    for (const auto& p : pts) m.PTS[i][0] = p.first, m.PTS[i][1] = p.second, ++i;
    m.NPT = static_cast<int16_t>(i);
    m.LEN = len;
    m.SLAB_NO = 1;
    m.STOREY_TOP = 0;
    m.SOURCE = 1;
    return m;
  }
  // The 45-degree faces of a 6000 x 4000 panel: the trapezoid of a 6 m side and the
  // triangle of a 4 m side.
  static MemberLoadPolygon trapezoid() { return polygon({{0, 0}, {6000, 0}, {4000, 2000}, {2000, 2000}}, 6000); }
  static MemberLoadPolygon triangle() { return polygon({{0, 0}, {4000, 0}, {2000, 2000}}, 4000); }
  // A small beam's face: a trapezoid of 3.75 m2 on a 4 m small beam.
  static MemberLoadPolygon beam_face(int32_t len, int32_t pos) {
    MemberLoadPolygon m = polygon({{0, 0}, {4000, 0}, {2500, 1500}, {1500, 1500}}, len);
    m.POS = pos;
    m.GIRDER_NO = 1;
    return m;
  }
};

TEST_F(SlabLoads, SpanFacesByTheTextbookFormulas) {
  struct Case {
    const char* name;
    MemberLoadPolygon m;
    double R, C, M;  // per unit load: reaction, fixed-end moment, mid-span moment
  };
  // Trapezoid, peak 2 m: C = w L^2 / 12 (1 - 2 a^2 / L^2 + a^3 / L^3), M = w L^2 / 8 - w a^2 / 6;
  // triangle: C = 5 w L^2 / 96, M = w L^2 / 12.
  const Case cases[] = {{"trapezoid", trapezoid(), 4.0, 28.844 / kFloorK, 45.233 / kFloorK},
                        {"triangle", triangle(), 2.0, 9.8333 / kFloorK, 15.7333 / kFloorK}};
  for (const Case& c : cases) {
    for (uint8_t source : {1, 2}) {
      KwKjgw out{};
      MemberLoadPolygon m = c.m;
      m.OUT.girder = &out;
      m.SOURCE = source;
      double line[4] = {0, 0, 1, 0};
      ASSERT_EQ(YK_WHT_G(m, line), 0);
      const float* k = source == 1 ? out.S_K : out.CSK;
      const float* j = source == 1 ? out.S_J : out.CSJ;
      const float* s = source == 1 ? out.S_S : out.CSS;
      const float* other = source == 1 ? out.CSK : out.S_K;
      const int row = source == 1 ? 1 : 2;
      for (int e = 0; e < 2; ++e) {
        EXPECT_NEAR(k[e], c.R * kFloorK, kFloorLoadTol) << c.name;
        EXPECT_NEAR(j[e], c.R * kFloorJ, kFloorLoadTol) << c.name;
        EXPECT_NEAR(s[e], c.R * kFloorS, kFloorLoadTol) << c.name;
        EXPECT_EQ(other[e], 0.0f);
      }
      EXPECT_NEAR(out.C[row][0], -c.C * kFloorK, kFloorLoadTol) << c.name;
      EXPECT_NEAR(out.C[row][1], c.C * kFloorK, kFloorLoadTol) << c.name;
      EXPECT_NEAR(out.Q[row][0], -c.R * kFloorK, kFloorLoadTol) << c.name;
      EXPECT_NEAR(out.Q[row][1], c.R * kFloorK, kFloorLoadTol) << c.name;
      EXPECT_NEAR(out.M[row], c.M * kFloorK, kFloorLoadTol) << c.name;
      EXPECT_NEAR(out.C[3][1], c.C * kFloorS, kFloorLoadTol) << c.name;
      EXPECT_NEAR(out.M[3], c.M * kFloorS, kFloorLoadTol) << c.name;
      EXPECT_EQ(out.M[row == 1 ? 2 : 1], 0.0f);  // the other source's row
    }
  }
  // A polygon placed along the member: 1 m2 over 1 to 2 m of 6 m.
  KwKjgw out{};
  MemberLoadPolygon m = polygon({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 6000);
  m.POS = 1000;
  m.OUT.girder = &out;
  double line[4] = {};
  YK_WHT_G(m, line);
  EXPECT_NEAR(out.S_K[0], 4.5 / 6 * kFloorK, kFloorLoadTol);
  EXPECT_NEAR(out.S_K[1], 1.5 / 6 * kFloorK, kFloorLoadTol);
  // No slab: nothing at all.
  KwKjgw none{};
  m.SLAB_NO = 0;
  m.OUT.girder = &none;
  m.BYTE_B = 3;
  m.LINE_W = 1000;
  YK_WHT_G(m, line);
  EXPECT_EQ(none.S_K[0], 0.0f);
  EXPECT_EQ(none.T_K[0], 0.0f);
}

TEST_F(SlabLoads, GirderLineLongerThanSixteenBitsKeepsItsLength) {
  // A 40 m line with a 1 m strip: 20 m2 at each end, not a wrapped length.
  KwKjgw out{};
  MemberLoadPolygon m = polygon({{0, 0}, {40000, 0}, {40000, 1000}, {0, 1000}}, 40000);
  m.OUT.girder = &out;
  double line[4] = {};
  YK_WHT_G(m, line);
  EXPECT_NEAR(out.S_K[0], 20 * kFloorK, kFloorLoadTol);
  EXPECT_NEAR(out.S_K[1], 20 * kFloorK, kFloorLoadTol);
  EXPECT_NEAR(out.M[1], kFloorK * 40 * 40 / 8, 0.01);
}

TEST_F(SlabLoads, EdgeLineLoadOfASpanLiesOverTheEdgesExtent) {
  // The top edge of the trapezoid, 2 m from x 4 to 2 m: 1 kN/m from 2 to 4 m of 6 m.
  KwKjgw out{};
  MemberLoadPolygon m = trapezoid();
  m.OUT.girder = &out;
  m.BYTE_B = 3;
  m.LINE_W = 1000;
  double line[4] = {4000, 2000, 2000, 2000};
  YK_WHT_G(m, line);
  EXPECT_DOUBLE_EQ(line[0], 4.0);  // converted in place
  for (const float* pair : {out.T_K, out.T_KE}) {
    EXPECT_NEAR(pair[0], 1.0, 1e-6);
    EXPECT_NEAR(pair[1], 1.0, 1e-6);
  }
  for (int row : {4, 5}) {
    EXPECT_NEAR(out.Q[row][0], -1.0, 1e-6);
    EXPECT_NEAR(out.M[row], 3.0 - 1.0 * 1.0 / 2, 1e-6);  // R L / 2 - w (L / 2 - 2)^2 / 2
    EXPECT_LT(out.C[row][0], 0.0f);
  }
  // An edge with no extent along the member, or a triangle, carries no line load.
  for (auto [npt, x1] : {std::pair{4, 4000.0}, std::pair{3, 2000.0}}) {
    KwKjgw none{};
    MemberLoadPolygon t = npt == 4 ? trapezoid() : triangle();
    t.OUT.girder = &none;
    t.BYTE_B = 2;
    t.LINE_W = 1000;
    double edge[4] = {4000, 0, x1, 2000};
    YK_WHT_G(t, edge);
    EXPECT_EQ(none.T_K[0], 0.0f) << npt;
    EXPECT_GT(none.S_K[0], 0.0f);
  }
}

TEST_F(SlabLoads, CantileverAddsShearAndMomentAtItsFixedEndOnly) {
  // 1 m wide over a 1.5 m cantilever: shear 1.5, moment 1.125 per unit load.
  for (uint8_t fixed : {1, 2}) {
    KwKjgw out{};
    MemberLoadPolygon m = polygon({{0, 0}, {1500, 0}, {1500, 1000}, {0, 1000}}, 1500);
    m.OUT.girder = &out;
    m.BYTE_A = fixed;
    m.BYTE_B = 2;  // the tip edge, 1 m long
    m.LINE_W = 1000;
    m.SOURCE = 2;
    double line[4] = {1500, 0, 1500, 1000};
    YK_WHT_G(m, line);
    const int e = fixed - 1, other = 1 - e;
    EXPECT_NEAR(out.CSK[e], 1.5 * kFloorK, kFloorLoadTol);
    EXPECT_NEAR(out.CSJ[e], 1.5 * kFloorJ, kFloorLoadTol);
    EXPECT_NEAR(out.CSS[e], 1.5 * kFloorS, kFloorLoadTol);
    EXPECT_EQ(out.CSK[other], 0.0f);
    EXPECT_NEAR(out.Q[2][e], 1.5 * kFloorK, kFloorLoadTol);
    EXPECT_NEAR(out.M[2], 1.125 * kFloorK, kFloorLoadTol);
    EXPECT_NEAR(out.Q[3][e], 1.5 * kFloorS, kFloorLoadTol);
    EXPECT_NEAR(out.M[3], 1.125 * kFloorS, kFloorLoadTol);
    EXPECT_EQ(out.C[2][0], 0.0f);
    EXPECT_EQ(out.C[2][1], 0.0f);
    EXPECT_EQ(out.S_K[e], 0.0f);
    // The edge line load: 1 kN at the tip, 1.5 m out.
    EXPECT_NEAR(out.T_K[e], 1.0, 1e-6);
    EXPECT_NEAR(out.T_KE[e], 1.0, 1e-6);
    EXPECT_NEAR(out.Q[4][e], 1.0, 1e-6);
    EXPECT_NEAR(out.M[5], 1.5, 1e-6);
    EXPECT_EQ(out.T_K[other], 0.0f);
  }
}

TEST_F(SlabLoads, ColumnTakesTheAreaAddedOrSubtracted) {
  struct Case {
    uint8_t source, subtract;
    double area;
  };
  for (const Case& c : {Case{1, 0, 8.0}, Case{1, 1, -8.0}, Case{2, 0, 8.0}}) {
    KwKjcw out{};
    MemberLoadPolygon m = trapezoid();
    m.OUT.column = &out;
    m.SOURCE = c.source;
    m.BYTE_B = c.subtract;
    m.BYTE_A = 3;
    m.LINE_W = 1000;
    double line[4] = {4000, 2000, 2000, 2000};
    cmq_column_slab(m, line);
    EXPECT_NEAR(c.source == 1 ? out.S_K : out.CSK, c.area * kFloorK, kFloorLoadTol);
    EXPECT_NEAR(c.source == 1 ? out.S_J : out.CSJ, c.area * kFloorJ, kFloorLoadTol);
    EXPECT_NEAR(c.source == 1 ? out.S_S : out.CSS, c.area * kFloorS, kFloorLoadTol);
    EXPECT_NEAR(out.T_K, 2.0, 1e-6);  // the 2 m edge at 1000 N/m
    EXPECT_NEAR(out.T_KE, 2.0, 1e-6);
  }
}

TEST_F(SlabLoads, SmallBeamOnAGirderAtAnEndOrInside) {
  // The face gives the small beam's start R = 1.875 per unit load; its own weight share is
  // 0.45 x 0.3 x 24 x 4 / 4 = 3.24.
  const double R = 1.875, P = 3.24;
  struct Case {
    int32_t pos;
    int at;  // end slot, -1 inside
  };
  for (const Case& c : {Case{0, 0}, Case{6000, 1}, Case{1, -1}, Case{3000, -1}}) {
    KwKjgw out{}, end{};
    MemberLoadPolygon m = beam_face(6000, c.pos);
    m.OUT.girder = &out;
    const int r = cmq_small_beam_girder(m, end);
    if (c.at >= 0) {
      EXPECT_EQ(r, 1) << c.pos;
      EXPECT_NEAR(end.S_K[c.at], R * kFloorK, kFloorLoadTol);
      EXPECT_NEAR(end.S_J[c.at], R * kFloorJ, kFloorLoadTol);
      EXPECT_NEAR(end.S_S[c.at], R * kFloorS, kFloorLoadTol);
      EXPECT_NEAR(end.B_D[c.at], P, 1e-5);
      EXPECT_EQ(end.S_K[1 - c.at], 0.0f);
      EXPECT_EQ(end.M[1], 0.0f);
      EXPECT_EQ(out.S_K[0] + out.S_K[1] + out.B_D[0] + out.B_D[1], 0.0f);
      continue;
    }
    EXPECT_EQ(r, 0) << c.pos;
    const double a = c.pos * 0.001, b = 6 - a;
    EXPECT_NEAR(out.S_K[0], R * kFloorK * b / 6, kFloorLoadTol) << c.pos;
    EXPECT_NEAR(out.S_K[1], R * kFloorK * a / 6, kFloorLoadTol) << c.pos;
    EXPECT_NEAR(out.B_D[0], P * b / 6, 1e-5) << c.pos;
    EXPECT_NEAR(out.B_D[1], P * a / 6, 1e-5) << c.pos;
    EXPECT_NEAR(out.C[0][0], -P * a * b * b / 36, 1e-5) << c.pos;
    EXPECT_NEAR(out.M[0], P * a / 2, 1e-5) << c.pos;
    EXPECT_NEAR(out.M[1], R * kFloorK * a / 2, kFloorLoadTol) << c.pos;
    EXPECT_EQ(end.S_K[0] + end.S_K[1] + end.B_D[0], 0.0f);
  }
  // No slab: the own weight alone; and two vertices carry no slab either.
  for (int npt : {4, 2}) {
    KwKjgw out{}, end{};
    MemberLoadPolygon m = beam_face(6000, 0);
    if (npt == 4) m.SLAB_NO = 0;
    m.NPT = static_cast<int16_t>(npt);
    m.OUT.girder = &out;
    EXPECT_EQ(cmq_small_beam_girder(m, end), 1);
    EXPECT_EQ(end.S_K[0], 0.0f);
    EXPECT_NEAR(end.B_D[0], P, 1e-5);
  }
}

TEST_F(SlabLoads, SmallBeamOnAColumn) {
  const double R = 1.875, P = 3.24;
  KwKjcw out{}, end{};
  MemberLoadPolygon m = beam_face(1000, 500);
  m.OUT.column = &out;
  EXPECT_EQ(cmq_small_beam_column(m, end), 0);
  EXPECT_NEAR(out.S_K, R * kFloorK, kFloorLoadTol);
  EXPECT_NEAR(out.S_J, R * kFloorJ, kFloorLoadTol);
  EXPECT_NEAR(out.B_D, P, 1e-5);
  EXPECT_EQ(end.S_K, 0.0f);
  // At an end the end record takes it; its own weight is set once, not added again.
  for (int32_t pos : {0, 1000}) {
    m.POS = pos;
    EXPECT_EQ(cmq_small_beam_column(m, end), 1);
  }
  EXPECT_NEAR(end.S_K, 2 * R * kFloorK, kFloorLoadTol);
  EXPECT_NEAR(end.B_D, P, 1e-5);
  EXPECT_NEAR(out.S_K, R * kFloorK, kFloorLoadTol);
}

TEST_F(SlabLoads, BeamSectionsAndTheirCache) {
  double dt = 0, b = 0;
  // Shape 3 with a finish of 1000 N/m2: factor 0.45 / 0.6.
  GlistRecord g{};
  g.name[0] = 'G';
  g.width = 300;
  g.depth = 600;
  g.slab_thickness = 150;
  g.finish_load = 1000;
  g.shape = 3;
  wfc_writ(F_GLIST, 1, 1, &g);
  EXPECT_NEAR(cmq_glist_section(1, 4.0, dt, b), 0.75, 1e-6);
  EXPECT_NEAR(dt, 0.45, 1e-6);
  EXPECT_NEAR(b, 0.3, 1e-6);
  EXPECT_EQ(cmq_glist_section(1, 0.0, dt, b), 0.0f);  // a span of 0
  EXPECT_NEAR(dt, 0.45, 1e-6);
  EXPECT_NEAR(cmq_glist_section(0, 4.0, dt, b), 0.0, 1e-9);  // shape 0
  double P = 0;
  cmq_point_load(4.0, 0, 0, P);
  EXPECT_NEAR(P, 3.24, 1e-5);
  // Outside the table: a zero section, nothing cached.
  for (int32_t index : {-1, 2}) {
    dt = b = 1;
    EXPECT_EQ(cmq_glist_section(index, 4.0, dt, b), 0.0f) << index;
    EXPECT_EQ(dt, 0.0);
    EXPECT_EQ(b, 0.0);
    cmq_point_load(4.0, 0, index, P);
    EXPECT_EQ(P, 0.0);
  }
  EXPECT_EQ(cmq_floor_state().girders[2].uses, 0);
  // A cached section is not read again.
  g.shape = 6;
  wfc_writ(F_GLIST, 1, 1, &g);
  EXPECT_NEAR(cmq_glist_section(1, 4.0, dt, b), 0.75, 1e-6);
}

TEST_F(SlabLoads, SeventeenthBeamReplacesTheLeastUsed) {
  std::vector<GlistRecord> lists(18);
  for (size_t i = 0; i < lists.size(); ++i) {
    lists[i].name[0] = 'G';
    lists[i].width = static_cast<int16_t>(100 + i);
    lists[i].depth = 600;
  }
  calc_test::write_table(F_GLIST, lists);
  double dt, b;
  for (int i = 0; i < 16; ++i) cmq_glist_section(i, 1.0, dt, b);
  for (int i = 0; i < 16; ++i)
    if (i != 9) cmq_glist_section(i, 1.0, dt, b);
  cmq_glist_section(16, 1.0, dt, b);
  GirderCacheEntry* c = cmq_floor_state().girders;
  EXPECT_EQ(c[9].index, 16);
  EXPECT_EQ(c[9].uses, 1);
  EXPECT_NEAR(b, 0.116, 1e-6);
  // An entry at 32000 uses is left while another is below.
  for (int i = 0; i < kGirderListCache; ++i) c[i].uses = 32500;
  c[0].uses = 32000;
  c[5].uses = 31999;
  cmq_glist_section(17, 1.0, dt, b);
  EXPECT_EQ(c[5].index, 17);
  EXPECT_EQ(c[0].index, 0);
  // All at 32000 or more: entry 0 goes.
  c[5].uses = 32000;
  cmq_glist_section(3, 1.0, dt, b);  // cached: no replacement
  cmq_glist_section(9, 1.0, dt, b);
  EXPECT_EQ(c[0].index, 9);
}

}  // namespace
