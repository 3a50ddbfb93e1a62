// Foundation-beam section check: the footing forces added to a beam's design forces, the
// KM_GDAW record with its copy of the footing forces and of the beam check's forces, the
// record numbers at WT_ELM+144, the per-case results that differ from the beam check, and
// the placement problems of section lists shown one box each.
#include "calculation/foundations/step/fbeamchk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/sections/beams/beamchk_state.h"
#include "calculation/sections/beams/testing/beam_plan.h"
#include "calculation/driver/warn.h"

namespace {

using calc_test::read_table;
using calc_test::write_table;
using verta_test::answer_boxes_with;
using verta_test::boxes_seen;

// Footing forces whose every float is its byte offset plus 1 (K0 = 1, K4 = 5, ...): a value
// in the wrong place shows at once.
KwFogkm numbered_footing() {
  KwFogkm k{};
  auto* at = reinterpret_cast<float*>(&k);
  for (int n = 0; n < 37; ++n) at[n] = static_cast<float>(4 * n + 1);
  return k;
}

// The end forces of the beams of the plan (kN, kN·m).
KwFog beam_forces() {
  KwFog f{};
  f.ML[0] = -20, f.MR[0] = 20, f.MC[0] = 10, f.QL[0] = 30, f.QR[0] = -30;
  f.ML[2] = 20, f.MR[2] = 20, f.QL[2] = -5, f.QR[2] = -5;
  return f;
}

class FbeamForces : public ::testing::Test {
 protected:
  void SetUp() override { beamchk_reset(); }
  void TearDown() override { beamchk_reset(); }
};

// Without snow (mode 0) and with end and centre factors 1, over the node-to-node span
// 30 + 540 + 30 cm: the beam's own forces of the beam check (EL -18, ER 18) with the footing
// parts of each case; the snow case takes its footing parts although snow is not considered.
TEST_F(FbeamForces, FootingPartsPerCase) {
  BeamOptions& o = beamchk_options();
  o.end_factor = o.centre_factor = 1;
  BeamWork w{};
  w.a_left = w.a_right = 30, w.L = 540;
  KwFogkm k = numbered_footing();
  double negative[3] = {};
  fbeamchk_forces(beam_forces(), k, w, negative);

  const double M[3][4] = {{19, -122, -178, -5}, {-27, 40, 0, -21}, {53, 266, 298, 37}};
  const double Q[3][4] = {{79, 305, 371, 53}, {57, 301, 361, 61}, {35, 297, 351, 69}};
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 4; ++c) {
      EXPECT_DOUBLE_EQ(w.M[i][c], M[i][c]) << i << c;
      EXPECT_DOUBLE_EQ(w.Q[i][c], Q[i][c]) << i << c;
    }
  EXPECT_DOUBLE_EQ(w.EL, -27);
  EXPECT_DOUBLE_EQ(w.EC, -25);
  EXPECT_DOUBLE_EQ(w.ER, 59);
  EXPECT_DOUBLE_EQ(negative[0], -63);
  EXPECT_DOUBLE_EQ(negative[1], -85);
  EXPECT_DOUBLE_EQ(negative[2], 71);
  // The larger of |K120 + K56 + F56| = 173 and |K124 + K72 + F72| = 193.
  EXPECT_DOUBLE_EQ(w.QE, 193);

  // The record leaves with K0, K4, K8, K16, K20, K24, K80, K84, K108 and K128 reversed, the rest
  // as read.
  const KwFogkm read = numbered_footing();
  const auto* before = reinterpret_cast<const float*>(&read);
  const auto* after = reinterpret_cast<const float*>(&k);
  for (int n = 0; n < 106; ++n) {
    const int offset = 4 * n;
    const bool reversed = offset == 0 || offset == 4 || offset == 8 || offset == 16 || offset == 20 || offset == 24 ||
                          offset == 80 || offset == 84 || offset == 108 || offset == 128;
    EXPECT_EQ(after[n], reversed ? -before[n] : before[n]) << offset;
  }
}

// A beam under a uniform contact pressure with a seismic increment of it (both written by the
// footing step as fixed-end forces, wL^2/12 at the ends and wL^2/12 - wL^2/8 at mid-span in the
// frame's sense): the seismic case of more pressure carries more moment at every place, the
// ends and the centre alike, and the other case less; the centre does not swap the two.
TEST_F(FbeamForces, PressureIncrementScalesTheCentreAsTheEnds) {
  BeamOptions& o = beamchk_options();
  o.end_factor = o.centre_factor = 1;
  BeamWork w{};
  w.L = 600;
  const auto uniform = [](double wl2, float& ml, float& mc, float& mr) {
    ml = static_cast<float>(wl2 / 12), mc = static_cast<float>(wl2 / 12 - wl2 / 8), mr = static_cast<float>(-wl2 / 12);
  };
  KwFogkm k{};
  uniform(1200, k.forces.ML[0], k.forces.MC[0], k.forces.MR[0]);   // w L^2 = 1200: 100, -50, -100
  uniform(120, k.forces.ML[2], k.forces.MC[2], k.forces.MR[2]);    // a tenth more pressure
  uniform(-120, k.seismic2.ML, k.seismic2.MC, k.seismic2.MR);      // a tenth less
  double negative[3] = {};
  fbeamchk_forces(KwFog{}, k, w, negative);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(w.M[i][1], 1.1 * w.M[i][0], 1e-4);
    EXPECT_NEAR(w.M[i][2], 0.9 * w.M[i][0], 1e-4);
  }
  EXPECT_NEAR(w.M[1][0], 50, 1e-4);
  EXPECT_NEAR(w.EC, 5, 1e-4);
  EXPECT_NEAR(negative[1], -5, 1e-4);
}

// The beams of the plan on footings: records of KW_FOGKM linked through WT_ELM+142.
class FbeamStep : public beam_test::BeamPlanTest {
 protected:
  static constexpr size_t kLineMembers = 20000;
  // A beam at (x, y, 1) resting on footings with the forces k.
  WtElm& footing_beam(int x, int y, const KwFogkm& k, float depth = 0.6f, int32_t master = 1) {
    WtElm& e = beam(x, y, depth, master);
    forces_.back() = beam_forces();
    footings_.push_back(k);
    e.fogkm_record = static_cast<int16_t>(footings_.size());
    e.check_record = -1;
    return e;
  }
  int run() {
    install_all();
    if (members_.size() > kLineMembers) {
      // One frame line holds as many members as 16 bits count: more make further lines.
      std::vector<WtCtl> lines;
      for (size_t first = 0; first < members_.size(); first += kLineMembers) {
        WtCtl line{};
        line.line = static_cast<uint8_t>(lines.size());
        line.beams = static_cast<int16_t>(std::min(members_.size() - first, kLineMembers));
        line.first_record = static_cast<int32_t>(first);
        lines.push_back(line);
      }
      write_table(F_WT_CTL, lines);
    }
    write_table(F_KW_FOGKM, footings_);
    write_table(F_GDXY, std::vector<Gdxy>{gdxy_});
    return fbeamchk_main();
  }
  std::vector<KwFogkm> footings_;
  Gdxy gdxy_{};
};

// The record of a checked foundation beam: the footing forces copied with their reversals,
// WT_ELM+144 the record number for each beam and -1 for the other members and the beams
// not checked (no link, a link past the table), no warning and no box.
TEST_F(FbeamStep, RecordsAndLinks) {
  footing_beam(2, 1, numbered_footing());
  wall(2000, 4000, 1);
  beam(1, 2).check_record = -1;                            // no footing forces
  footing_beam(4, 3, KwFogkm{}).fogkm_record = 5;         // a record KW_FOGKM lacks
  footing_beam(3, 4, KwFogkm{});
  ASSERT_EQ(run(), 0);
  const auto km = read_table<KmGdawRecord>(F_KM_GDAW);
  ASSERT_EQ(km.size(), 2u);
  const auto ms = read_table<WtElm>(F_WT_ELM);
  const int16_t links[] = {0, -1, -1, -1, 1};
  for (size_t m = 0; m < ms.size(); ++m) EXPECT_EQ(ms[m].foundation_beam, links[m]) << m;
  EXPECT_EQ(std::string(km[0].name), "G1");
  EXPECT_EQ(std::string(km[1].name), "G4");

  KwFogkm expected = numbered_footing();
  for (float* v : {&expected.forces.ML[0], &expected.forces.ML[1], &expected.forces.ML[2], &expected.forces.MC[0],
                   &expected.forces.MC[1], &expected.forces.MC[2], &expected.seismic2.ML, &expected.seismic2.MC,
                   &expected.pile_head[0].ML, &expected.pile_head[1].ML})
    *v = -*v;
  EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&km[0]) + 844, &expected, sizeof expected), 0);
  EXPECT_FLOAT_EQ(km[0].contact_moment[0][0], -1.0f);   // K0
  EXPECT_FLOAT_EQ(km[0].qkg1_left, 57.0f);              // K56
  EXPECT_FLOAT_EQ(km[0].mp2[0], -129.0f);               // K128
  EXPECT_EQ(km[0].span_count, 0);

  // The seismic moments of both senses and QE with the footing parts; the section as the
  // beam check builds it; the bar master number is not kept.
  EXPECT_FLOAT_EQ(km[0].seismic_moment[0], -27.0f);
  EXPECT_FLOAT_EQ(km[0].seismic_moment_negative[2], 71.0f);
  EXPECT_FLOAT_EQ(km[0].seismic_shear, 193.0f);
  EXPECT_FLOAT_EQ(km[0].design_moment[0][1], -27.0f);
  EXPECT_FLOAT_EQ(km[0].design_moment[2][4], 71.0f);
  EXPECT_FLOAT_EQ(km[0].span, 600.0f);
  EXPECT_FLOAT_EQ(km[0].centre, 300.0f);
  EXPECT_FLOAT_EQ(km[0].depth[1], 60.0f);
  EXPECT_FLOAT_EQ(km[0].eff_depth[0], 54.0f);
  EXPECT_FLOAT_EQ(km[0].arm[0], 47.25f);
  EXPECT_EQ(km[0].reserved38, 0);
  EXPECT_EQ(km[0].bars[0][0], 3);
  EXPECT_EQ(km[0].bars[0][1], 22);

  EXPECT_EQ(warn_get(40), 0.0f);
  EXPECT_EQ(warn_get(41), 0.0f);
  EXPECT_TRUE(boxes_seen().empty());
}

// A foundation beam with footing forces that the section step cannot check is named in the
// run log with the reason, which its WT_ELM record keeps for the report; a beam that is
// checked keeps 0, and one without footing forces is left to the footing-force step.
TEST_F(FbeamStep, BeamsLeftUncheckedSayWhy) {
  footing_beam(2, 1, KwFogkm{});
  footing_beam(4, 3, KwFogkm{}, 0.6f, 0);                // no bar master
  footing_beam(3, 4, KwFogkm{}).fogkm_record = 9;        // footing forces KW_FOGKM lacks
  beam(1, 2, 0.1f).check_record = -1;                    // no footing forces: no word here
  footing_beam(5, 2, KwFogkm{}, 0.1f);                   // 10 cm deep
  masters_.push_back(masters_[0]);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(wfc_rcnt(F_KM_GDAW), 1);
  const auto ms = read_table<WtElm>(F_WT_ELM);
  const uint8_t reasons[] = {kFbeamSkipNone, kFbeamSkipNoMaster, kFbeamSkipNoForces, kFbeamSkipNone, kFbeamSkipShallow};
  for (size_t m = 0; m < ms.size(); ++m) EXPECT_EQ(ms[m].foundation_skip, reasons[m]) << m;
  EXPECT_NE(log().find("地中梁(4,3,1)の断面検定を行いません：梁配筋マスターがありません\r\n"), std::string::npos);
  EXPECT_NE(log().find("地中梁(3,4,1)の断面検定を行いません：梁の応力が読めません\r\n"), std::string::npos);
  EXPECT_NE(log().find("地中梁(5,2,1)の断面検定を行いません：梁せいが15cm未満です\r\n"), std::string::npos);
  EXPECT_EQ(log().find("地中梁(1,2,1)"), std::string::npos);
}

// A large building's footing forces lie past record 32,767 of KW_FOGKM: the beam finds its
// record there (WT_ELM+142 with its high part beside it), not a wrapped negative one.
TEST_F(FbeamStep, FootingForcesPastSixteenBits) {
  footings_.assign(40000, KwFogkm{});
  WtElm& e = footing_beam(2, 1, numbered_footing());
  wt_set_fogkm_record(e, static_cast<int32_t>(footings_.size()));
  ASSERT_EQ(wt_fogkm_record(e), 40001);
  ASSERT_EQ(run(), 0);
  const auto km = read_table<KmGdawRecord>(F_KM_GDAW);
  ASSERT_EQ(km.size(), 1u);
  EXPECT_FLOAT_EQ(km[0].qkg1_left, 57.0f);  // K56 of the numbered footing
  EXPECT_EQ(wt_foundation_beam(read_table<WtElm>(F_WT_ELM).at(0)), 0);
}

// More foundation beams than 16 bits count: each checked beam's result lies at its own record
// of KM_GDAW past 32,767, named at WT_ELM+144 with its high part at +180, and holds the
// footing forces of the record its beam names past 32,767.
TEST_F(FbeamStep, RecordsPastSixteenBits) {
  constexpr size_t kBeams = 32770;
  const WtElm one = footing_beam(2, 1, numbered_footing());
  members_.assign(kBeams, one);
  footings_.resize(kBeams);
  for (size_t i = 0; i < kBeams; ++i) {
    footings_[i].forces.QL[2] = static_cast<float>(i);  // K56: the record's own number
    wt_set_fogkm_record(members_[i], static_cast<int32_t>(i + 1));
  }
  ASSERT_EQ(run(), 0);
  const auto km = read_table<KmGdawRecord>(F_KM_GDAW);
  ASSERT_EQ(km.size(), kBeams);
  const auto ms = read_table<WtElm>(F_WT_ELM);
  for (size_t i : {size_t{0}, size_t{32767}, size_t{32768}, kBeams - 1}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(wt_foundation_beam(ms[i]), static_cast<int32_t>(i));
    EXPECT_FLOAT_EQ(km[i].qkg1_left, static_cast<float>(i));
  }
  EXPECT_EQ(ms.back().foundation_beam_high, 1);
}

// The beam check's forces of the same beam are copied when it was checked in step 7; a beam
// never checked there has zeros in their place.
TEST_F(FbeamStep, BeamCheckForcesCopied) {
  KwGdaw checked{};
  for (int i = 0; i < 3; ++i) {
    for (int n = 0; n < 4; ++n) checked.moment[i][n] = static_cast<float>(10 * i + n + 1);
    for (int n = 0; n < 6; ++n) checked.shear[i][n] = static_cast<float>(100 + 10 * i + n);
  }
  write_table(F_KW_GDAW, std::vector<KwGdaw>{KwGdaw{}, checked});
  footing_beam(2, 1, KwFogkm{}).check_record = 1;
  footing_beam(4, 3, KwFogkm{});
  ASSERT_EQ(run(), 0);
  const auto km = read_table<KmGdawRecord>(F_KM_GDAW);
  ASSERT_EQ(km.size(), 2u);
  EXPECT_EQ(std::memcmp(km[0].member_moment, checked.moment, sizeof checked.moment), 0);
  EXPECT_EQ(std::memcmp(km[0].member_shear, checked.shear, sizeof checked.shear), 0);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&km[1]);
  for (size_t b = 168; b < 216; ++b) EXPECT_EQ(bytes[b], 0) << b;
  for (size_t b = 288; b < 360; ++b) EXPECT_EQ(bytes[b], 0) << b;
}

// The seismic shear increments: with a pile-head shear at an end, the footing parts of the
// case come off that end's increments; the centre shows the left face's.
TEST_F(FbeamStep, ShearIncrements) {
  const struct {
    float K120, K124;
    float left[2], right[2];  // cases 1, 2
  } cases[] = {
      // Q(0,0) = 31, Q(0,1) = 32, Q(0,2) = 54; Q(2,0) = -30, Q(2,1) = -35, Q(2,2) = -25.
      {0, 0, {1, 23}, {-5, 5}},
      // The left face's case 1 part 4 + 1 + 2 + 8, case 2 part 16 + 1 + 2 + 32.
      {8, 0, {1 + 8 - 15, 23 + 32 - 51}, {-5, 5}},
      // The right face's case 1 part 0 + 0 + 0 + 64, case 2 part 0 + 0 + 0 + 128.
      {0, 64, {1, 23}, {-5 + 64 - 64, 5 + 128 - 128}},
  };
  for (const auto& c : cases) {
    restart();
    fresh();
    footings_.clear();
    gdxy_ = Gdxy{};
    KwFogkm k{};
    k.forces.QL[0] = 1, k.forces.QL[1] = 2, k.forces.QL[2] = 4, k.seismic2.QL = 16;
    k.pile_head[0].QL = c.K120, k.pile_head[1].QL = c.K120 == 0 ? 0 : 32;
    k.pile_head[0].QR = c.K124, k.pile_head[1].QR = c.K124 == 0 ? 0 : 128;
    footing_beam(2, 1, k);
    ASSERT_EQ(run(), 0);
    const auto km = read_table<KmGdawRecord>(F_KM_GDAW);
    ASSERT_EQ(km.size(), 1u);
    const auto& q = km[0].design_shear;
    EXPECT_FLOAT_EQ(q[0][1], c.left[0]) << c.K120 << ' ' << c.K124;
    EXPECT_FLOAT_EQ(q[0][6], c.left[1]) << c.K120 << ' ' << c.K124;
    EXPECT_FLOAT_EQ(q[2][1], c.right[0]) << c.K120 << ' ' << c.K124;
    EXPECT_FLOAT_EQ(q[2][6], c.right[1]) << c.K120 << ' ' << c.K124;
    EXPECT_FLOAT_EQ(q[1][1], c.left[0]);
    EXPECT_FLOAT_EQ(q[1][6], c.left[1]);
    EXPECT_FLOAT_EQ(q[0][0], 31.0f);
  }
}

// The allowable moment of each case is kept for the side its moment puts in tension; the
// ultimate moments take no strength factor; a position failing in shear in the long term
// only has no required stirrup ratio, the short-term cases alone counting.
TEST_F(FbeamStep, PerCaseResults) {
  ghan_.strength_factor = 0.5f;
  KwFogkm k{};
  k.forces.ML[2] = 60;  // the first seismic case's left-end moment, reversed: M(0,1) = 2 - 60
  footing_beam(2, 1, k);
  forces_.back().QL[0] = forces_.back().QR[0] = 900;
  gdxy_.shear_method[0] = 1;  // the short-term design shear from the ultimate moments
  ASSERT_EQ(run(), 0);
  const auto km = read_table<KmGdawRecord>(F_KM_GDAW);
  ASSERT_EQ(km.size(), 1u);
  const KmGdawRecord& r = km[0];
  const int moment_of_case[3] = {0, 3, 5};
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) {
      const int side = r.design_moment[i][moment_of_case[c]] >= 0 ? 0 : 1;
      EXPECT_GT(r.allow_moment[i][2 * c + side], 0.0f) << i << c;
      EXPECT_EQ(r.allow_moment[i][2 * c + 1 - side], 0.0f) << i << c;
    }
  EXPECT_LT(r.design_moment[0][3], 0.0f);
  EXPECT_GT(r.allow_moment[0][3], 0.0f);
  // 0.9 x 34,500 N/cm2 x 3-D22 (11.61 cm2) x d 54 cm.
  EXPECT_NEAR(r.yield_no_slab[0], 0.9 * 34500 * 11.61 * 54 / 100000, 1e-3);
  EXPECT_EQ(r.shear_short[0], 7);  // every position fails in the long term
  EXPECT_EQ(r.shear_short[1] | r.shear_short[2], 0);
  EXPECT_NE(r.flags[4], 0);
  for (float pw : r.pwn) EXPECT_EQ(pw, 0.0f);
}

// A foundation girder of three 6 m spans (node to node 0.3 + 17.4 + 0.3 = 18 m between walls
// 60 cm thick) is checked on one span: l = 18 / 3 = 6.000 m, l' = 6 - 0.3 - 0.3 = 5.400 m,
// the centre at 0.3 + 5.4 / 2 = 3.0 m. With 3-D22 at top and bottom, Mu = 0.9 x 34,500 N/cm2 x
// 11.61 cm2 x 54 cm = 194.66 kN·m at each face, the short-term design shear from the ultimate
// moments takes 2 x 194.66 / 5.4 = 72.10 kN on the simple-beam shear, not 2 x 194.66 / 17.4 =
// 22.37 over the whole beam. A one-span beam keeps its length.
TEST_F(FbeamStep, SeveralSpansCheckedOnOneSpan) {
  struct Case {
    int16_t spans;
    float node, clear, centre;
  };
  const Case cases[] = {{1, 1800, 1740, 900}, {3, 600, 540, 300}, {0, 1800, 1740, 900}};
  gdxy_.shear_method[0] = 1;
  int x = 2;
  for (const Case& c : cases) {
    KwFogkm k{};
    k.span_count = c.spans;
    WtElm& e = footing_beam(x, 1, k);
    x += 2;
    e.length = 17400;
    e.D2[0] = 17700;
  }
  ASSERT_EQ(run(), 0);
  const auto km = read_table<KmGdawRecord>(F_KM_GDAW);
  ASSERT_EQ(km.size(), std::size(cases));
  const double mu = 0.9 * 34500 * 11.61 * 54 / 100000;
  for (size_t n = 0; n < km.size(); ++n) {
    const Case& c = cases[n];
    const KmGdawRecord& r = km[n];
    SCOPED_TRACE(c.spans);
    EXPECT_FLOAT_EQ(r.span, c.node);
    EXPECT_FLOAT_EQ(r.clear_span, c.clear);
    EXPECT_FLOAT_EQ(r.centre, c.centre);
    EXPECT_NEAR(r.yield_no_slab[1], mu, 1e-3);
    EXPECT_NEAR(r.yield_no_slab[2], mu, 1e-3);
    // The ultimate moments over l' on the simple-beam shear of the load record (none here).
    EXPECT_NEAR(r.design_shear[0][4], 2 * mu / (c.clear / 100), 1e-2);
  }
}

// The short-term design shear from the ultimate moments, |Qo ± ΣMu/l'|, takes as Qo the
// long-term shear the footings give the beam, in the sign they give it at each end. The beam
// (3-D22 top and bottom, d 54 cm, l' 5.4 m) has Mu = 0.9 x 34,500 N/cm2 x 11.61 cm2 x 54 cm =
// 194.66 kN·m at each face: ΣMu/l' = 2 x 194.66 / 5.4 = 72.10 kN. Its member-load record has
// the end shears -20 and +20 kN of its own weight (a downward load: negative at the left end);
// the frame gives a foundation girder no long-term forces of its own. A contact pressure
// (upward) gives the left end a positive shear and the right end a negative one: with 100 and
// -100, Qo = 100 at the left, 0 at the centre, -100 at the right, and the design shears are
// |100 + 72.10| = 172.10 and |100 - 72.10| = 27.90 at the left, 72.10 at the centre, 27.90
// and 172.10 at the right: at each end the larger is the long-term shear 100 and more (the
// member-load record's -20 gave 52.10 and 92.10, under the long-term shear). Reactions that
// differ at the two ends (60 and -40) give Qo 60, 10, -40. Without a long-term footing shear
// the member-load record's end shears stay Qo.
TEST_F(FbeamStep, MechanismShearTakesTheFootingsLongTermShear) {
  struct Case {
    float K48, K64;
    double qo[3];  // left face, centre, right face
  };
  const Case cases[] = {{0, 0, {-20, 0, 20}}, {100, -100, {100, 0, -100}}, {60, -40, {60, 10, -40}}};
  gdxy_.shear_method[0] = 1;
  int x = 2;
  for (const Case& c : cases) {
    KwFogkm k{};
    k.forces.QL[0] = c.K48, k.forces.QR[0] = c.K64;
    footing_beam(x, 1, k);
    x += 2;
    forces_.back().QL[0] = forces_.back().QR[0] = 0;
    loads_.back().CQM_K[kj_cqm::q_i] = -20;
    loads_.back().CQM_K[kj_cqm::q_j] = 20;
  }
  ASSERT_EQ(run(), 0);
  const auto km = read_table<KmGdawRecord>(F_KM_GDAW);
  ASSERT_EQ(km.size(), std::size(cases));
  const double per_span = 2 * (0.9 * 34500 * 11.61 * 54 / 100000) / 5.4;
  EXPECT_NEAR(per_span, 72.10, 5e-3);
  for (size_t n = 0; n < km.size(); ++n) {
    const Case& c = cases[n];
    const KmGdawRecord& r = km[n];
    SCOPED_TRACE(c.K48);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(r.design_shear[i][4], std::fabs(c.qo[i] + per_span), 1e-2);
      EXPECT_NEAR(r.design_shear[i][5], std::fabs(c.qo[i] - per_span), 1e-2);
    }
    EXPECT_FLOAT_EQ(r.design_shear[0][0], c.K48);
    EXPECT_FLOAT_EQ(r.design_shear[2][0], c.K64);
    for (int i : {0, 2}) EXPECT_GE(std::max(r.design_shear[i][4], r.design_shear[i][5]), std::fabs(r.design_shear[i][0]));
  }
  EXPECT_NEAR(km[1].design_shear[0][4], 172.10, 1e-2);
  EXPECT_NEAR(km[1].design_shear[0][5], 27.90, 1e-2);
  EXPECT_NEAR(km[1].design_shear[2][5], 172.10, 1e-2);
}

// Section lists placed wrongly on two beams: each problem goes to the run log and to a box at
// once, the beams are not checked, and no box follows the loop. The texts and the cell tests
// take the beam's first joint, wherever the list is placed.
TEST_F(FbeamStep, SectionListProblemsOneBoxEach) {
  ghan_.section_lists = 1;
  footing_beam(2, 1, KwFogkm{});
  second_piece(0.6f).BEAM_SEC = 1;
  piece_of(footing_beam(4, 3, KwFogkm{})).BEAM_SEC = 1;
  section_list(1, 1, 1);  // the top level, not storey 1
  answer_boxes_with({"Return"});
  ASSERT_EQ(run(), 0);
  const char* texts[] = {"梁断面リストの指定階が間違っています\n方向(X) 階(2F) 通り(Y1) ｽﾊﾟﾝ(1)\n",
                         "梁断面リストの指定階が間違っています\n方向(X) 階(2F) 通り(Y2) ｽﾊﾟﾝ(2)\n"};
  ASSERT_EQ(boxes_seen().size(), 2u);
  for (int n = 0; n < 2; ++n) {
    EXPECT_EQ(boxes_seen()[static_cast<size_t>(n)].text, texts[n]);
    std::string line = texts[n];
    for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 2)) line.replace(at, 1, "\r\n");
    EXPECT_NE(log().find(line), std::string::npos) << n;
  }
  EXPECT_EQ(wfc_rcnt(F_KM_GDAW), 0);
  for (const WtElm& e : read_table<WtElm>(F_WT_ELM)) EXPECT_EQ(e.foundation_beam, -1);
  EXPECT_EQ(warn_get(40), 0.0f);
}

// A list on a second joint in a cell without a beam: the cells are judged at the first joint,
// whose cell has the beam, and the list's master describes the beam.
TEST_F(FbeamStep, SectionListJudgedAtTheFirstJoint) {
  ghan_.section_lists = 1;
  WtElm& e = footing_beam(2, 1, KwFogkm{});
  // The second joint lies in the next cell along the line, which has no beam.
  WlElm el{};
  el.N = 1;
  el.ELM[0].P = 0x4;
  el.ELM[0].FRD = 0;
  el.ELM[0].BEAM_SEC = 1;
  grid_->segment(4, 1, 1, 0, static_cast<int>(elms_.size()));
  elms_.push_back(el);
  joints_.push_back(Wtjt{4, 1, 1, 0, {}});
  ++e.joint_count;
  Mlgir other = masters_[0];
  other.value26[2] = 200;
  masters_.push_back(other);
  section_list(2, 1, 2);
  ASSERT_EQ(run(), 0);
  const auto km = read_table<KmGdawRecord>(F_KM_GDAW);
  ASSERT_EQ(km.size(), 1u);
  EXPECT_EQ(km[0].gdlist, 1);
  EXPECT_EQ(km[0].bar_list, 2);
  EXPECT_EQ(km[0].stirrups[0][2], 200);
  EXPECT_TRUE(boxes_seen().empty());
}

// Without SO_GS the step stops as the beam check does, the old records cleared.
TEST_F(FbeamStep, NoStoreyTables) {
  write_table(F_KM_GDAW, std::vector<KmGdawRecord>(2));
  EXPECT_EQ(fbeamchk_main(), -1);
  EXPECT_EQ(wfc_rcnt(F_KM_GDAW), 0);
  EXPECT_NE(log().find("SO_GS 無し"), std::string::npos);
}

}  // namespace
