// Foundation-beam forces from footings and piles: the beam formulas, the forces of a single
// span between two pile points and of a beam over interior piles, the contact pressure from
// mat, strip and spread footings, the floor-division parts, the records and links written,
// and the failures that pass a joint or end the pass.
#include "calculation/foundations/step/ftg_sig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <vector>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/tables/ftoutp.h"
#include "common/tables/fts_sui.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_btb.h"
#include "common/tables/kw_bts.h"
#include "common/tables/t_dkiso.h"
#include "common/tables/wt_ctl.h"

namespace {

using calc_test::read_table;
using calc_test::write_table;

struct FemCase {
  const char* name;
  bool uniform;
  double a, b, c;  // P, L, a of a point load; w, b, L of a uniform load
  double out[kFtgBeamValues];
};

TEST(FtgBeamFormulas, PointAndUniformLoads) {
  const FemCase cases[] = {
      {"point load at mid-span", false, 10, 6, 3, {7.5, -7.5, 5, -5, 15, 45}},
      {"point load in the left half", false, 12, 6, 2, {5.333333, -10.666667, 4, -8, 12, 46}},
      {"point load in the right half", false, 12, 6, 4, {10.666667, -5.333333, 8, -4, 12, 46}},
      {"uniform load", true, 2, 1, 6, {6, -6, 6, -6, 9, 33.75}},
      {"negative uniform load", true, -15, 2, 6, {-90, 90, -90, 90, -135, -506.25}},
  };
  for (const FemCase& c : cases) {
    SCOPED_TRACE(c.name);
    double out[kFtgBeamValues] = {};
    if (c.uniform)
      ftg_uniform_load_fem(c.a, c.b, c.c, out);
    else
      ftg_point_load_fem(c.a, c.b, c.c, out);
    for (int i = 0; i < kFtgBeamValues; ++i) EXPECT_NEAR(out[i], c.out[i], 1e-5) << i;
  }
  // A beam of no length takes nothing: what the caller had stays.
  double out[kFtgBeamValues] = {1, 2, 3, 4, 5, 6};
  ftg_point_load_fem(10, 0.0000005, 0, out);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[5], 6);
}

TEST(FtgBeamFormulas, InteriorPointLoads) {
  // Two loads of 10 at the third points of 6 m: the six values add up, and the moment
  // value is the largest of those at the two loads and at mid-span (all 20 = P L / 3, the
  // closed form of a simple beam with two equal loads at its third points).
  const double loads[] = {10, 10};
  double sums[kFtgBeamValues] = {};
  ftg_beam_point_loads(3, 6, loads, sums);
  EXPECT_NEAR(sums[0], 4.4444444 + 8.8888889, 1e-5);
  EXPECT_NEAR(sums[1], -8.8888889 - 4.4444444, 1e-5);
  EXPECT_NEAR(sums[2], 10, 1e-9);
  EXPECT_NEAR(sums[3], -10, 1e-9);
  EXPECT_NEAR(sums[4], 20, 1e-9);
  EXPECT_NEAR(sums[5], 2 * (3 * 36 - 4 * 4) * 2 * 10 / 48.0, 1e-9);

  // Unequal loads: the largest by size wins even when negative, the first on a tie.
  const double mixed[] = {-30, 6};
  double m[kFtgBeamValues] = {};
  ftg_beam_point_loads(3, 6, mixed, m);
  // Own-point moments P a b / L: -40 and 8. At x = 2: -40 + 8 x 2/4 = -36; at x = 4:
  // -40 x 2/4 + 8 = -12; at x = 3: -30 + 6 = -24.
  EXPECT_NEAR(m[4], -36, 1e-9);

  // One central load still gives P L / 4; one load at a quarter point gives P a b / L there.
  const double one[] = {8};
  double central[kFtgBeamValues] = {};
  ftg_beam_point_loads(2, 6, one, central);
  EXPECT_NEAR(central[4], 8 * 6 / 4.0, 1e-9);
  const double quarter[] = {8, 0, 0};
  double q[kFtgBeamValues] = {};
  ftg_beam_point_loads(4, 8, quarter, q);
  EXPECT_NEAR(q[4], 8 * 2 * 6 / 8.0, 1e-9);

  // No interior point: nothing is added.
  double none[kFtgBeamValues] = {};
  ftg_beam_point_loads(1, 6, loads, none);
  for (double v : none) EXPECT_EQ(v, 0);
}

// ML, MC, MR, QL, QR of case c of a record.
void expect_case(const KwFogkm& k, int c, const double (&v)[5]) {
  const float got[5] = {k.forces.ML[c], k.forces.MC[c], k.forces.MR[c], k.forces.QL[c], k.forces.QR[c]};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(got[i], v[i], 1e-3) << "case " << c << " value " << i;
}

// A small building whose foundation girder on (2, 1) of the lowest level is the element
// worked on, with two pile points at its ends.
class FtgSig : public calc_test::CalcTest {
 protected:
  static constexpr size_t kLineMembers = 20000;
  void SetUp() override {
    CalcTest::SetUp();
    ftg_sig_reset();
    calc_test::write_building();
    load_model();
    baseline();
  }
  // One span of 6 m between the pile points of lists 1 and 2 (foundation-girder list 1 on
  // the piece of (2, 1)); list 3 names the second point again.
  void baseline() {
    piece(2, 1).GBEAM = 1;
    kmm = KmmRecord{};
    kmm.spans = 1;
    kmm.end_list[0] = 1;
    kmm.end_list[1] = 2;
    for (float& f : kmm.moment_factor) f = 1;
    kmm.head_factor[0] = kmm.head_factor[1] = 1;
    kmm.height = 0.5f;
    kmm2 = kmm;
    for (int i = 0; i < 3; ++i) {
      lists[i] = KslistRecord{};
      lists[i].footing_list = 1;
      lists[i].point = static_cast<int16_t>(i == 0 ? 1 : 2);
    }
    for (int i = 0; i < 2; ++i) {
      points[i] = FtoutpRecord{};
      points[i].psan_rec = static_cast<int16_t>(i + 1);
      points[i].ssui_rec = i + 1;
      // Pile-head moment and shear of the first pile kind in X, and their negated values.
      psan[i] = KPsanRecord{};
      psan[i].m_head[0][0][0] = 50;
      psan[i].m_head[0][1][0] = -50;
      psan[i].q_head[0][0][0] = 30;
      psan[i].q_head[0][1][0] = -30;
      psan[i].h_count[0][0] = 4;
      psan[i].nl[0] = 200;
    }
    footing = FtftinRecord{};
    footing.length_x = 2;
    footing.length_y = 2;
    elements = {girder(6000)};
    joints = {{2, 1, 0, 0, {}}};
  }
  void TearDown() override {
    ftg_sig_reset();
    CalcTest::TearDown();
  }

  static ElmPiece& piece(int x, int y, int k = 0) { return ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), 0)->ELM[k]; }
  // A girder element of the given span whose joints are the next joint_count entries.
  WtElm girder(int span_mm, int16_t first_joint = 0, int16_t joint_count = 1) {
    WtElm e{};
    e.kind = kWtElmGirder;
    e.D1[0] = 1000;
    e.D2[0] = 1000 + span_mm;
    e.first_joint = first_joint;
    e.joint_count = joint_count;
    return e;
  }
  // Writes every table the pass reads and runs it.
  int run() {
    // One frame line holds as many members as 16 bits count: more make further lines.
    std::vector<WtCtl> lines;
    for (size_t first = 0; first < elements.size() || lines.empty(); first += kLineMembers) {
      const size_t count = std::min(elements.size() - first, kLineMembers);
      lines.push_back({0, static_cast<uint8_t>(lines.size()), 1, 0, 0, static_cast<int16_t>(count),
                       static_cast<int32_t>(first), {}});
    }
    write_table(F_WT_CTL, lines);
    write_table(F_WT_ELM, elements);
    write_table(F_WTJT, joints);
    write_table(F_KMM, std::vector<KmmRecord>{kmm, kmm2});
    write_table(F_KSLIST, std::vector<KslistRecord>{lists[0], lists[1], lists[2]});
    write_table(F_FTFTIN, std::vector<FtftinRecord>{footing});
    write_table(F_FTOUTP, std::vector<FtoutpRecord>{points[0], points[1]});
    write_table(F_FTS_SUI, std::vector<FtsSuiRecord>(2));
    write_table(F_K_PSAN, std::vector<KPsanRecord>{psan[0], psan[1]});
    write_table(F_SNOWS, std::vector<Snows>{snows});
    write_table(F_KW_KJG_SAT, sat);
    write_table(F_KW_KJG, loads);
    write_table(F_KW_BTB, mat_points);
    write_table(F_KW_BTBN, strip_points);
    write_table(F_KW_BTSN, strips);
    write_table(F_T_DKISO, designs);
    return ftg_sig();
  }
  std::vector<KwFogkm> records() { return read_table<KwFogkm>(F_KW_FOGKM); }
  std::vector<WtElm> links() { return read_table<WtElm>(F_WT_ELM); }

 public:  // the inputs, spoiled by the cases of a table
  KmmRecord kmm{}, kmm2{};
  KslistRecord lists[3] = {};
  FtoutpRecord points[2] = {};
  KPsanRecord psan[2] = {};
  FtftinRecord footing{};
  Snows snows{};
  std::vector<KwKjgSat> sat;
  std::vector<KwKjg> loads;  // the girders' load records
  std::vector<KwBtbRecord> mat_points, strip_points;
  std::vector<KwBtsRecord> strips;
  std::vector<TDkisoRecord> designs;
  std::vector<WtElm> elements;
  std::vector<Wtjt> joints;
};

TEST_F(FtgSig, SingleSpanBetweenTwoPilePoints) {
  // The pile-head moment 50 and shear 30 of four piles, 0.5 m below the beam axis.
  ASSERT_EQ(run(), 0);
  const auto r = records();
  ASSERT_EQ(r.size(), 1u);
  const KwFogkm& k = r[0];
  EXPECT_NEAR(k.pile_head[0].ML, -140, 1e-4);
  EXPECT_NEAR(k.pile_head[0].MR, -140, 1e-4);
  EXPECT_NEAR(k.pile_head[0].MC, 0, 1e-4);
  EXPECT_NEAR(k.pile_head[0].QL, -46.667, 1e-3);
  EXPECT_NEAR(k.pile_head[0].QR, -46.667, 1e-3);
  // The negated moments and shears give the second set.
  EXPECT_NEAR(k.pile_head[1].ML, 140, 1e-4);
  EXPECT_NEAR(k.pile_head[1].QR, 46.667, 1e-3);
  EXPECT_FLOAT_EQ(k.pile_load, -200);
  EXPECT_FLOAT_EQ(k.snow_pile_load, 0);
  EXPECT_FLOAT_EQ(k.span, 6);
  EXPECT_EQ(k.span_count, 1);
  // No contact pressure and no floor division: the cases themselves stay 0.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(k.forces.ML[c], 0);
  EXPECT_EQ(links()[0].fogkm_record, 1);
  EXPECT_EQ(piece(2, 1).FOGKM, 1);
}

// A foundation girder as the stress model writes it: no axis (both ends at (0, 0)), its
// outline 6 m long from u = 2000 and 1200 deep under v = 0. Its span is its upper edge, and the
// pile-head shears are taken over it.
TEST_F(FtgSig, FoundationGirderWithoutAxis) {
  WtElm& e = elements.at(0);
  e.D1[0] = e.D2[0] = 0;
  const int32_t corners[4][2] = {{2000, -1200}, {8000, -1200}, {8000, 0}, {2000, 0}};
  std::memcpy(e.wza, corners, sizeof corners);
  ASSERT_EQ(run(), 0);
  const auto r = records();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_FLOAT_EQ(r[0].span, 6);
  EXPECT_NEAR(r[0].pile_head[0].QL, -46.667, 1e-3);
}

TEST_F(FtgSig, SingleSpanEndsAndSharing) {
  struct Case {
    const char* name;
    float head_left;
    int16_t marker_left;
    int ext_mm;             // end extension at each end
    int16_t second_list;    // 0: the first point serves both ends
    float second_moment;    // pile-head moment of the second point
    float left, right, shear;
  };
  const Case cases[] = {
      // A positive factor shares the end's moment half and half when the end has a marker.
      {"shared end", 1, 1, 0, 2, 50, -70, -140, -35},
      // A negative factor takes the whole moment, by its size.
      {"negative factor", -2, 1, 0, 2, 50, -280, -140, -70},
      // The extensions lengthen the span the shears are taken over, not L.
      {"extensions", 1, 0, 1000, 2, 50, -140, -140, -35},
      {"second point", 1, 0, 0, 2, 80, -140, -260, -66.667},
      {"one end list", 1, 0, 0, 0, 80, -140, -140, -46.667},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kmm.head_factor[0] = c.head_left;
    kmm.end_list[1] = c.second_list;
    psan[1].m_head[0][0][0] = c.second_moment;
    elements[0].left_beam = c.marker_left;
    elements[0].ext_left = elements[0].ext_right = c.ext_mm;
    ASSERT_EQ(run(), 0);
    const KwFogkm k = records().at(0);
    EXPECT_NEAR(k.pile_head[0].ML, c.left, 1e-3);
    EXPECT_NEAR(k.pile_head[0].MR, c.right, 1e-3);
    EXPECT_NEAR(k.pile_head[0].MC, (c.right - c.left) / 2, 1e-3);
    EXPECT_NEAR(k.pile_head[0].QL, c.shear, 1e-3);
    EXPECT_NEAR(k.span, 6, 1e-6);
  }
}

TEST_F(FtgSig, BeamOverInteriorPiles) {
  // Three spans of 2 m: the first point's piles stand at the two interior points.
  kmm.spans = 3;
  kmm.head_factor[0] = 2;
  elements[0].left_beam = 1;  // c1 = 0.5 with the positive factor
  psan[0].wf[0] = 10;
  psan[0].nl[0] = 100;
  psan[0].nk[0][0][0] = 30;
  psan[0].nk[0][1][0] = -30;
  lists[0].ns_sum = 20;
  snows.mode = 2;
  snows.long_share = 0.5f;
  ASSERT_EQ(run(), 0);
  const KwFogkm k = records().at(0);
  EXPECT_EQ(k.span_count, 3);
  // Long term: loads -NL - wf = -110 at 2 m and 4 m; the simple-beam moment under each load
  // is P a b / L = 220 (P L / 3).
  expect_case(k, 0, {146.667, 146.667 - 220, -146.667, 110, -110});
  // Snow: the snow pile load -NL - NS x s = -110, less wf.
  EXPECT_NEAR(k.snow_pile_load, -110, 1e-4);
  EXPECT_NEAR(k.forces.QL[1], 120, 1e-3);
  // First seismic case: -Nk1 = -30 at both points, the left end shared and factored.
  expect_case(k, 2, {2 * 40 * 0.5, 40 - 60, -40, 30, -30});
  EXPECT_NEAR(k.seismic2.QL, -30, 1e-3);
  EXPECT_NEAR(k.seismic2.ML, -40, 1e-3);
  // Pile heads: -(M - Q h) = -35 and its negated twin 35.
  EXPECT_NEAR(k.pile_head[0].ML, 2 * -35 * 0.5, 1e-3);
  EXPECT_NEAR(k.pile_head[0].MC, -17.5, 1e-3);
  EXPECT_NEAR(k.pile_head[0].MR, -35, 1e-3);
  EXPECT_NEAR(k.pile_head[0].QL, -11.667, 1e-3);
  EXPECT_NEAR(k.pile_head[1].MR, 35, 1e-3);

  // Without the long-term snow the snow case stays 0.
  snows.mode = 1;
  ASSERT_EQ(run(), 0);
  const KwFogkm s = records().at(0);
  EXPECT_EQ(s.snow_pile_load, 0);
  EXPECT_EQ(s.forces.QL[1], 0);
  EXPECT_EQ(s.forces.ML[1], 0);
}

TEST_F(FtgSig, NoSpansKeepsThePileHeadsAndAddsFloorDivision) {
  kmm.spans = 0;
  KwKjgSat k{};
  k.FLAG = 0x101;
  k.C[0][0] = 1, k.C[0][1] = 2, k.M[0] = 3, k.Q[0][0] = 4, k.Q[0][1] = 5;
  k.C[1][0] = 10, k.C[1][1] = 20, k.M[1] = 30, k.Q[1][0] = 40, k.Q[1][1] = 50;
  k.C[2][0] = 100, k.C[2][1] = 200, k.M[2] = 300, k.Q[2][0] = 400, k.Q[2][1] = 500;
  kmm.moment_factor[0] = 2;  // left end
  sat.assign(1, k);          // the girder's load record 0
  ASSERT_EQ(run(), 0);
  const KwFogkm r = records().at(0);
  expect_case(r, 0, {2, 1 + 3, 2, 4, 5});
  EXPECT_FLOAT_EQ(r.forces.ML[2], 20);
  EXPECT_FLOAT_EQ(r.forces.QR[2], 50);
  EXPECT_FLOAT_EQ(r.seismic2.MC, 100 + 300);
  EXPECT_FLOAT_EQ(r.seismic2.MR, 200);
  // The first pile-head values stay and take the floor-division parts of their case.
  EXPECT_FLOAT_EQ(r.pile_head[0].ML, -50 + 20);
  EXPECT_FLOAT_EQ(r.pile_head[0].MC, 50 + 10 + 30);
  EXPECT_FLOAT_EQ(r.pile_head[0].QL, 40);
  EXPECT_FLOAT_EQ(r.pile_head[1].ML, -50 + 200);
  EXPECT_FLOAT_EQ(r.pile_head[1].MC, 50 + 100 + 300);
  EXPECT_FLOAT_EQ(r.pile_head[1].QR, 500);

  // A record not yet gathered adds nothing.
  sat[0].FLAG = 0;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(records().at(0).forces.ML[0], 0);
}

// The load record of a girder line of L m under w kN/m: C = wL^2/12, Mo = wL^2/8, Q = wL/2.
KwKjg uniform_load(float w, float L) {
  KwKjg k{};
  k.BZ[0] = L;
  k.CQM_K[kj_cqm::c_i] = -w * L * L / 12;
  k.CQM_K[kj_cqm::c_j] = w * L * L / 12;
  k.CQM_K[kj_cqm::q_i] = -w * L / 2;
  k.CQM_K[kj_cqm::q_j] = w * L / 2;
  k.CQM_K[kj_cqm::m0] = w * L * L / 8;
  return k;
}

// A girder of 0.45 x 1.2 m spanning free 9 m between two pile caps (no contact pressure under
// it, no pile between its ends) carries its own weight as its load record gives it: by hand
// 0.45 x 1.2 x 24 = 12.96 kN/m, C = wL^2/12 = 87.48 kN.m, M0 = wL^2/8 = 131.22 kN.m,
// Q = wL/2 = 58.32 kN. Fixed at the caps (end factors 1) its ends take C and its centre
// M0 - C = 43.74; with the ends free (factors 0) the centre takes M0 whole. The seismic cases
// keep the pile heads' values alone: the check adds the long-term case to them.
TEST_F(FtgSig, FreeGirderBetweenPileCapsCarriesItsOwnLoad) {
  elements = {girder(9000)};
  loads.assign(1, uniform_load(0.45f * 1.2f * 24, 9));  // the girder piece's load record 0
  ASSERT_EQ(run(), 0);
  KwFogkm k = records().at(0);
  expect_case(k, 0, {-87.48, 43.74, 87.48, -58.32, 58.32});
  EXPECT_NEAR(k.pile_head[0].ML, -140, 1e-4);
  EXPECT_EQ(k.forces.ML[2], 0);

  for (float& f : kmm.moment_factor) f = 0;  // ends free to turn
  ASSERT_EQ(run(), 0);
  expect_case(records().at(0), 0, {0, 131.22, 0, -58.32, 58.32});

  // Where the ground bears on the girder, the contact pressure (worked out with the girder's
  // weight among its loads) is taken whole, on the safe side: nothing is added to it.
  for (float& f : kmm.moment_factor) f = 1;
  KwBtbRecord p{};
  p.x = 2, p.y = 1, p.pressure = 15;
  strip_points = {p};
  ASSERT_EQ(run(), 0);
  k = records().at(0);
  EXPECT_FLOAT_EQ(k.sigma0, 15);
  EXPECT_NEAR(k.forces.ML[0], 15 * 2 * 81 / 12.0, 1e-2);

  // A load record longer than the beam holds the loads of a span beyond it: the girder stays
  // without.
  strip_points.clear();
  loads[0].BZ[0] = 12;
  ASSERT_EQ(run(), 0);
  expect_case(records().at(0), 0, {0, 0, 0, 0, 0});
}

// The girder under a door: the beam runs 9 m between the pile caps, the walls on either side
// of the door stand on it and carry it, and the girder line of the door's piece spans free
// 0.9 m between the walls' faces. By hand, 0.45 x (1.2 - 0.15) x 24 = 11.34 kN/m over 0.9 m:
// C = wL^2/12 = 0.7655 kN.m, Mo = wL^2/8 = 1.1482 kN.m and Q = wL/2 = 5.103 kN. Fixed at the
// walls (end factors 1) its faces take C, its centre Mo - C = 0.3827; it was left with no
// long-term force at all, its record being shorter than the beam.
TEST_F(FtgSig, GirderUnderADoorCarriesItsOwnSpan) {
  elements = {girder(9000)};
  loads.assign(1, uniform_load(0.45f * (1.2f - 0.15f) * 24, 0.9f));
  ASSERT_EQ(run(), 0);
  expect_case(records().at(0), 0, {-0.7655, 0.3827, 0.7655, -5.103, 5.103});
}

TEST_F(FtgSig, ContactPressure) {
  kmm.spans = 0;
  auto point = [](int16_t x, float pressure) {
    KwBtbRecord p{};
    p.x = x;
    p.y = 1;
    p.pressure = pressure;
    return p;
  };
  // Strip points: the first without pressure takes the mat point of its number.
  strip_points = {point(2, 0), point(2, 20), point(4, 99)};
  mat_points = {point(2, 10), point(2, 0), point(2, 0)};
  ASSERT_EQ(run(), 0);
  KwFogkm k = records().at(0);
  EXPECT_FLOAT_EQ(k.sigma0, 15);
  // -15 over the footing's 2 m width along 6 m.
  expect_case(k, 0, {90, 90 - 135, -90, 90, -90});
  EXPECT_EQ(k.forces.ML[2], 0);

  // A strip footing of the girder's second end list takes over.
  strips.resize(2);
  strips[0].list = 5;
  strips[0].sigma_m = 1;
  strips[1].list = 2;
  strips[1].sigma_m = 30;
  ASSERT_EQ(run(), 0);
  EXPECT_FLOAT_EQ(records().at(0).sigma0, 30);

  // A spread footing's design holds over the points and the strip: its net pressure (not the
  // one with the footing's weight) loads the beam over the footing's 2 m across it, and the
  // seismic increments stand in for the seismic cases.
  lists[0].footing_kind = 1;
  lists[0].spread_design = 1;
  designs.resize(1);
  designs[0].lx = designs[0].ly = 2;
  designs[0].pressure[0][0] = 50;
  designs[0].pressure[0][2] = 70;
  designs[0].pressure[0][4] = 40;
  designs[0].pressure_e[0][0] = 80;
  kmm.head_factor[0] = -3;  // the second seismic case takes the pile-head end factors
  ASSERT_EQ(run(), 0);
  k = records().at(0);
  EXPECT_FLOAT_EQ(k.sigma0, 50);
  EXPECT_FLOAT_EQ(k.delta_sigma[0], 20);
  EXPECT_FLOAT_EQ(k.delta_sigma[1], -10);
  EXPECT_NEAR(k.forces.ML[0], 300, 1e-3);
  expect_case(k, 2, {120, 120 - 180, -120, 120, -120});
  EXPECT_NEAR(k.seismic2.ML, 3 * -60, 1e-3);
  EXPECT_NEAR(k.seismic2.MR, 60, 1e-3);
  EXPECT_NEAR(k.seismic2.QL, -60, 1e-3);

  // A design number the table does not have: the footing end's pressure is unknown, and the
  // beam gets no record but a reason, unless the strip foundation gave the footing one.
  lists[0].spread_design = 2;
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(links()[0].foundation_skip, kFbeamSkipNoFooting);
  EXPECT_NE(log().find("地中梁(2,1,0)の断面検定を行いません：端部のフーチングリストまたはフーチングの設計がありません\r\n"),
            std::string::npos);
  strips[0].list = 1;
  ASSERT_EQ(run(), 0);
  k = records().at(0);
  EXPECT_FLOAT_EQ(k.sigma0, 1);
  EXPECT_EQ(k.delta_sigma[0], 0);
  EXPECT_EQ(links()[0].foundation_skip, kFbeamSkipNone);
}

// A 6 m beam between two spread footings. The beam carries the net contact pressure
// σ = N / A of a footing over its width across the beam: the weight of the footing and of the
// soil on it (W = A (q + Df γ)) rests on its own share of the ground and bends nothing. Of the
// two ends the one giving the larger load per metre governs the whole span.
//   end 1: 1.6 x 1.6 m, N = 200 kN: σ = 200 / 2.56 = 78.125 kN/m2, w = 78.125 x 1.6 = 125 kN/m
//   end 2: Lx 2.5, Ly 2.0 m, N = 500 kN: σ = 500 / 5 = 100 kN/m2, w = 100 x 2.0 = 200 kN/m
//   (σe with q = 10, Df = 1, γ = 20 would be 108.125 and 130: not the beam's load)
//   ends ML = w L2 / 12 = 200 x 36 / 12 = 600; mid-span (fixed ends) 600 - w L2 / 8 = 600 - 900
//   = -300; shears w L / 2 = 600.
// First seismic case in X: end 1 Nk = -32 kN: Δσ = -12.5, Δw = -20; end 2 Nk = +80 kN: Δσ = 16,
// Δw = 32 (the larger): ML = 32 x 3 = 96, MC = 96 - 144 = -48, Q = 96. Second case the other
// way: end 1 +12.5 (Δw 20), end 2 -16 (Δw -32): ML = -96.
// The same beam along Y takes the footings' widths Lx: end 2 w = 100 x 2.5 = 250 kN/m, ML =
// 750, and the seismic pressures of Y (end 2 Nk = +100 kN: Δσ = 20, Δw = 50, ML = 150).
TEST_F(FtgSig, BeamBetweenTwoSpreadFootings) {
  for (KslistRecord& l : lists) {
    l.footing_kind = 1;
    l.point = 0;
  }
  lists[0].spread_design = 1;
  lists[1].spread_design = lists[2].spread_design = 2;
  designs.assign(2, TDkisoRecord{});
  designs[0].lx = designs[0].ly = 1.6f;
  designs[1].lx = 2.5f;
  designs[1].ly = 2.0f;
  const float N[2] = {200, 500}, A[2] = {2.56f, 5.0f}, weight = 10 + 1 * 20;
  const float Nk[2][2][2] = {{{-32, 32}, {-40, 40}}, {{80, -80}, {100, -100}}};  // [end][dir][case]
  for (int i = 0; i < 2; ++i)
    for (int d = 0; d < 2; ++d) {
      designs[i].pressure[d][0] = N[i] / A[i];
      designs[i].pressure_e[d][0] = N[i] / A[i] + weight;
      for (int k = 0; k < 2; ++k) {
        designs[i].pressure[d][2 + 2 * k] = (N[i] + Nk[i][d][k]) / A[i];
        designs[i].pressure_e[d][2 + 2 * k] = (N[i] + Nk[i][d][k]) / A[i] + weight;
      }
    }
  points[0].psan_rec = points[1].psan_rec = 9;  // nothing of the piles can be read
  points[0].ssui_rec = points[1].ssui_rec = 9;
  ASSERT_EQ(run(), 0);
  const auto r = records();
  ASSERT_EQ(r.size(), 1u);
  const KwFogkm& k = r[0];
  EXPECT_FLOAT_EQ(k.sigma0, 100);
  EXPECT_NEAR(k.delta_sigma[0], 16, 1e-4);
  EXPECT_NEAR(k.delta_sigma[1], -16, 1e-4);
  EXPECT_FLOAT_EQ(k.pile_load, 0);
  for (const KwFogkmSet& s : k.pile_head) {
    EXPECT_EQ(s.ML, 0);
    EXPECT_EQ(s.MR, 0);
    EXPECT_EQ(s.QL, 0);
  }
  expect_case(k, 0, {600, 600 - 900, -600, 600, -600});
  expect_case(k, 2, {96, 96 - 144, -96, 96, -96});
  EXPECT_NEAR(k.seismic2.ML, -96, 1e-3);
  EXPECT_NEAR(k.seismic2.QR, 96, 1e-3);
  EXPECT_EQ(links()[0].fogkm_record, 1);
  EXPECT_EQ(links()[0].foundation_skip, kFbeamSkipNone);
  EXPECT_EQ(piece(2, 1).FOGKM, 1);

  // Lists of kind 2 without piles under them are spread footings as well (the footing design
  // designs them and their page calls them 直接基礎): the same pressure loads the beam, where
  // a pile end would find no pile results.
  for (KslistRecord& l : lists) l.footing_kind = 2;
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(records().size(), 1u);
  EXPECT_FLOAT_EQ(records()[0].sigma0, 100);
  expect_case(records()[0], 0, {600, 600 - 900, -600, 600, -600});
  EXPECT_EQ(links()[0].foundation_skip, kFbeamSkipNone);
  for (KslistRecord& l : lists) l.footing_kind = 1;

  // Along Y.
  piece(1, 2).P = piece_flag::girder;
  piece(1, 2).GBEAM = 1;
  joints = {{1, 2, 0, 0, {}}};
  ASSERT_EQ(run(), 0);
  const KwFogkm y = records().at(0);
  EXPECT_FLOAT_EQ(y.sigma0, 100);
  expect_case(y, 0, {750, 750 - 1125, -750, 750, -750});
  EXPECT_NEAR(y.delta_sigma[0], 20, 1e-4);
  EXPECT_NEAR(y.forces.ML[2], 150, 1e-3);

  // Three spans of 6 m between the footings (18 m): the pressure loads each span, fixed at
  // the interior supports. By hand, w = 200 kN/m over 6 m: ends w 6^2 / 12 = 600, mid-span
  // 600 - w 6^2 / 8 = -300, shears w 6 / 2 = 600; the seismic Δw = 32: 32 x 36 / 12 = 96. Over
  // the whole 18 m the ends would be 200 x 18^2 / 12 = 5,400, nine times a span's.
  kmm.spans = 3;
  elements = {girder(18000)};
  joints = {{2, 1, 0, 0, {}}};
  ASSERT_EQ(run(), 0);
  const KwFogkm three = records().at(0);
  EXPECT_FLOAT_EQ(three.span, 18);
  EXPECT_EQ(three.span_count, 3);
  expect_case(three, 0, {600, 600 - 900, -600, 600, -600});
  expect_case(three, 2, {96, 96 - 144, -96, 96, -96});
  EXPECT_NEAR(three.seismic2.ML, -96, 1e-3);
  kmm.spans = 1;
  elements = {girder(6000)};

  // A pile point at one end and a spread footing at the other: the footing end takes no
  // pile forces, and its pressure loads the beam.
  joints = {{2, 1, 0, 0, {}}};
  lists[0].footing_kind = 0;
  lists[0].point = 1;
  points[0].psan_rec = 1;
  points[0].ssui_rec = 1;
  ASSERT_EQ(run(), 0);
  const KwFogkm m = records().at(0);
  EXPECT_NEAR(m.pile_head[0].ML, -140, 1e-4);
  EXPECT_NEAR(m.pile_head[0].MR, 0, 1e-4);
  EXPECT_FLOAT_EQ(m.sigma0, 100);

  // A list of kind 2 whose point has pile results stays a pile end.
  lists[0].footing_kind = 2;
  ASSERT_EQ(run(), 0);
  EXPECT_NEAR(records().at(0).pile_head[0].ML, -140, 1e-4);
}

// Foundation beams that get no footing forces are named in the run log with the reason, which
// their WT_ELM record keeps for the report; a girder that is no foundation beam is passed over
// without a word.
TEST_F(FtgSig, FoundationBeamsLeftWithoutForces) {
  struct Case {
    const char* name;
    void (*spoil)(FtgSig&);
    uint8_t reason;
    const char* text;
  };
  const Case cases[] = {
      {"no foundation-girder list", [](FtgSig&) { piece(2, 1).GBEAM = 0; piece(2, 1).P |= piece_flag::foundation_girder; },
       kFbeamSkipNoList, "地中梁リストが指定されていません"},
      {"second end list not there", [](FtgSig& t) { t.kmm.end_list[1] = 7; }, kFbeamSkipNoEndList,
       "地中梁リストの基礎荷重集中リストが読めません"},
      {"footing end without a design",
       [](FtgSig& t) {
         t.lists[0].footing_kind = 1;
         t.lists[0].spread_design = 0;
       },
       kFbeamSkipNoFooting, "端部のフーチングリストまたはフーチングの設計がありません"},
      {"footing end without a footing list",
       [](FtgSig& t) {
         t.lists[0].footing_kind = 1;
         t.lists[0].spread_design = 1;
         t.designs.assign(1, TDkisoRecord{});
         t.lists[0].footing_list = 0;
       },
       kFbeamSkipNoFooting, "端部のフーチングリストまたはフーチングの設計がありません"},
      {"pile point without results", [](FtgSig& t) { t.points[1].psan_rec = 5; }, kFbeamSkipNoPile,
       "端部の杭の計算結果がありません"},
      // Under a wall the beam's pieces are the wall's, which take no foundation-girder list.
      {"beam under a wall",
       [](FtgSig&) {
         piece(2, 1).GBEAM = 0;
         piece(2, 1).P = piece_flag::wall_column | piece_flag::foundation_girder;
       },
       kFbeamSkipUnderWall, "壁下の地中梁（地中梁リストを指定できない部材）"},
      // A list on a wall girder or a small beam (saved before the input refused it there) is
      // taken by no foundation beam: named so, not as a list missing.
      {"list on a wall girder", [](FtgSig&) { piece(2, 1).P = piece_flag::wall_girder; }, kFbeamSkipNotGirder,
       "地中梁リストが梁でない部材（壁梁・小梁）に指定されています"},
      {"list on a small beam", [](FtgSig&) { piece(2, 1).P = piece_flag::beam_kind3; }, kFbeamSkipNotGirder,
       "地中梁リストが梁でない部材（壁梁・小梁）に指定されています"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    baseline();
    piece(2, 1).P = piece_flag::girder;
    wfc_log(nullptr);
    c.spoil(*this);
    EXPECT_EQ(run(), -1);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(links()[0].foundation_skip, c.reason);
    EXPECT_NE(log().find(std::string("地中梁(2,1,0)の断面検定を行いません：") + c.text + "\r\n"), std::string::npos);
  }

  // An upper-floor girder with neither a foundation girder under it nor a list: no word.
  baseline();
  piece(2, 1).P = piece_flag::girder;
  piece(2, 1).GBEAM = 0;
  wfc_log(nullptr);
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(links()[0].foundation_skip, kFbeamSkipNone);
  EXPECT_EQ(log().find("地中梁"), std::string::npos);

  // A reason of an earlier run goes with the record the beam now gets.
  elements[0].foundation_skip = kFbeamSkipNoPile;
  piece(2, 1).GBEAM = 1;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(links()[0].foundation_skip, kFbeamSkipNone);
}

TEST_F(FtgSig, JointsTriedInTurn) {
  // The first joint's piece has no foundation-girder list; the second gives the record, and
  // the third is not looked at.
  elements = {girder(6000, 0, 3)};
  joints = {{4, 1, 0, 0, {}}, {2, 1, 0, 0, {}}, {2, 3, 0, 0, {}}};
  piece(2, 3).GBEAM = 1;
  piece(2, 3).FOGKM = 9;  // a stale number is cleared by the pass
  elements[0].fogkm_record = 7;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(records().size(), 1u);
  EXPECT_EQ(links()[0].fogkm_record, 1);
  EXPECT_EQ(piece(2, 1).FOGKM, 1);
  EXPECT_EQ(piece(2, 3).FOGKM, 0);

  // An element whose joints all fail keeps 0 and gets no record; the pass gives the last
  // joint's result.
  elements = {girder(6000, 0, 1)};
  joints = {{4, 1, 0, 0, {}}};
  elements[0].fogkm_record = 7;
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(links()[0].fogkm_record, 0);

  // Walls and members without joints are passed over without a try.
  elements = {girder(6000), girder(6000)};
  elements[0].kind = kWtElmWall;
  elements[1].joint_count = 0;
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(records().empty());
}

TEST_F(FtgSig, ElementsSharingAPiece) {
  // Both elements are made of the piece on (2, 1): each names its own record, the piece the
  // first.
  elements = {girder(6000), girder(3000)};
  ASSERT_EQ(run(), 0);
  const auto r = records();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_FLOAT_EQ(r[0].span, 6);
  EXPECT_FLOAT_EQ(r[1].span, 3);
  const auto e = links();
  EXPECT_EQ(e[0].fogkm_record, 1);
  EXPECT_EQ(e[1].fogkm_record, 2);
  EXPECT_EQ(piece(2, 1).FOGKM, 1);
}

// A large building's foundation girders number more records than 16 bits count: the element
// past 32,767 names its own record (WT_ELM+142 with its high part at +178), and that record
// holds the element's own forces.
TEST_F(FtgSig, RecordsPastSixteenBits) {
  constexpr size_t kElements = 32770;
  elements.assign(kElements, girder(6000));
  elements.back() = girder(3000);
  ASSERT_EQ(run(), 0);
  const auto r = records();
  ASSERT_EQ(r.size(), kElements);
  EXPECT_FLOAT_EQ(r[kElements - 2].span, 6);
  EXPECT_FLOAT_EQ(r.back().span, 3);
  const auto e = links();
  for (size_t i : {size_t{0}, size_t{32766}, size_t{32767}, size_t{32768}, kElements - 1})
    EXPECT_EQ(wt_fogkm_record(e[i]), static_cast<int32_t>(i + 1)) << i;
  EXPECT_EQ(e.back().fogkm_record_high, 1);
  EXPECT_EQ(piece(2, 1).FOGKM, 1);  // the piece keeps the first element's number
}

TEST_F(FtgSig, RecordsThatFailAJoint) {
  // Each missing record fails the element's only joint; the next element is still given its
  // record, so the pass ends with 0.
  struct Case {
    const char* name;
    void (*spoil)(FtgSig&);
  };
  const Case cases[] = {
      {"not a girder", [](FtgSig&) { piece(2, 1).P = piece_flag::wall_column; }},
      {"piece beyond the element", [](FtgSig& t) { t.joints[0].piece = 1; }},
      {"footing list", [](FtgSig& t) { t.lists[0].footing_list = 3; }},
      {"foundation point", [](FtgSig& t) { t.lists[0].point = 0; }},
      {"horizontal-resistance record", [](FtgSig& t) { t.points[0].ssui_rec = 0x30000; }},
      {"pile section record", [](FtgSig& t) { t.points[0].psan_rec = 3; }},
      {"second end list", [](FtgSig& t) { t.kmm.end_list[1] = 4; }},
      {"second point", [](FtgSig& t) { t.lists[1].point = 7; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    baseline();
    piece(2, 1).P = piece_flag::girder;
    // The second element stands on (4, 1) with list 3 alone.
    elements = {girder(6000), girder(4000, 1)};
    joints = {{2, 1, 0, 0, {}}, {4, 1, 0, 0, {}}};
    piece(4, 1).GBEAM = 2;
    kmm2.end_list[0] = 3;
    kmm2.end_list[1] = 0;
    c.spoil(*this);
    EXPECT_EQ(run(), 0);
    const auto r = records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FLOAT_EQ(r[0].span, 4);
    const auto e = links();
    EXPECT_EQ(e[0].fogkm_record, 0);
    EXPECT_EQ(e[1].fogkm_record, 1);
  }
}

TEST_F(FtgSig, ListsThatEndThePass) {
  // A foundation-girder list or a first end list that cannot be read ends the pass: what was
  // written stays, and the elements after it are not looked at.
  for (int spoil = 0; spoil < 2; ++spoil) {
    SCOPED_TRACE(spoil);
    elements = {girder(6000), girder(4000, 1), girder(5000)};
    elements[2].fogkm_record = 5;
    joints = {{2, 1, 0, 0, {}}, {4, 1, 0, 0, {}}};
    kmm2 = kmm;
    if (spoil == 0)
      piece(4, 1).GBEAM = 3;
    else
      piece(4, 1).GBEAM = 2, kmm2.end_list[0] = 0;
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(records().size(), 1u);
    const auto e = links();
    EXPECT_EQ(e[0].fogkm_record, 1);
    EXPECT_EQ(e[1].fogkm_record, 0);
    EXPECT_EQ(e[2].fogkm_record, 5);
  }
}

TEST_F(FtgSig, CountsFromTheFiles) {
  // Joint counts beyond a member's joints, or joints beyond the table, give no record; the
  // low half of the horizontal-resistance number is the one used.
  points[0].ssui_rec = 0x10001;
  elements = {girder(6000, 0, 101), girder(6000, 0, 2), girder(6000, -1, 1), girder(6000)};
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(records().size(), 1u);
  const auto e = links();
  EXPECT_EQ(e[0].fogkm_record, 0);
  EXPECT_EQ(e[1].fogkm_record, 0);
  EXPECT_EQ(e[2].fogkm_record, 0);
  EXPECT_EQ(e[3].fogkm_record, 1);

  // No frame lines: nothing to do.
  write_table(F_WT_CTL, std::vector<WtCtl>{});
  EXPECT_EQ(ftg_sig(), 0);
  EXPECT_TRUE(records().empty());
}

}  // namespace
