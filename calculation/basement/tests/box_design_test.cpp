// The basement results and design: the extraction of the solver's results, the section
// design of the groups and the slab design across the frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "calculation/basement/box.h"
#include "calculation/basement/frame/frm_model.h"
#include "calculation/basement/tests/box_test_support.h"

namespace {

using box_test::BoxTest;
using box_test::closed_box;
using calc_test::read_table;
using calc_test::write_table;

// The closed box with earth on both sides up to 2.0 m, D13 bars and a 70-mm cover.
BoxInp earth_box() {
  BoxInp in = closed_box();
  in.ground_left = in.ground_right = 2.0f;
  in.friction = 0.5f;
  in.cover = 70;
  for (int16_t& s : in.bar1) s = 13;
  return in;
}

bool all_zero(const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  for (size_t k = 0; k < n; k++)
    if (b[k] != 0) return false;
  return true;
}

// Every 4-byte field of a record image that is a float is a number.
bool all_finite(const void* p, size_t n) {
  for (size_t at = 0; at + 4 <= n; at += 4) {
    float f;
    std::memcpy(&f, static_cast<const uint8_t*>(p) + at, 4);
    if (!std::isfinite(f)) return false;
  }
  return true;
}

class BoxDesignTest : public BoxTest {
 protected:
  // Designs the lists through the step and returns the output records.
  std::vector<BoxOutput> run(const std::vector<BoxInp>& lists) {
    write_table<BoxInp>(F_BOX_INP, lists);
    box_main();
    wfc_close_all();
    return read_table<BoxOutput>(F_BOX_OUTPUT);
  }
  // The design of a group set up by hand on the checked closed box: joints 1 (0, 0), 9 (4, 0),
  // 24 (0, 3) and 32 (4, 3) carry the coordinates, the group's results are the caller's.
  BoxOutput& by_hand(const BoxInp& in, const BoxGroupResult& g) {
    EXPECT_EQ(check(in), 0);
    BoxOutput& o = box_state().out;
    BoxHead& h = o.head();
    h.joint[8][0] = 4.0f;
    h.joint[23][1] = 3.0f;
    h.joint[31][0] = 4.0f;
    h.joint[31][1] = 3.0f;
    h.groups = g.group;
    BoxGroupResult& r = o.group(g.group);
    r.joint_i = g.joint_i;
    r.joint_j = g.joint_j;
    r.kind = g.kind;
    r.group = g.group;
    r.m_i = g.m_i;
    r.m_mid = g.m_mid;
    r.m_j = g.m_j;
    r.q_mid = g.q_mid;
    r.q_max = g.q_max;
    r.d_max = g.d_max;
    BOX_dan();
    return o;
  }
};

TEST_F(BoxDesignTest, ReactionsCarryTheLoadsWithoutBuoyancyAndGround) {
  struct Case {
    uint8_t earth_side;
    float rx_sum;
  };
  for (const Case& c : std::vector<Case>{{2, 0.0f}, {0, -18.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.earth_side));
    BoxInp in = earth_box();
    in.earth_side = c.earth_side;
    std::vector<BoxOutput> out = run({in});
    ASSERT_EQ(out.size(), 1u);
    BoxOutput& o = out[0];
    const BoxHead& h = o.head();
    EXPECT_EQ(h.nc, 32);
    EXPECT_EQ(h.ns, 2);
    EXPECT_EQ(h.ms, 6);
    EXPECT_EQ(h.mc, 32);
    EXPECT_EQ(h.nl, 7);
    EXPECT_EQ(h.comb_cases, 1);
    EXPECT_EQ(h.comb_terms, 7);
    EXPECT_GT(h.ln, 0);
    EXPECT_EQ(h.groups, 4);
    EXPECT_EQ(h.corners, 4);
    EXPECT_EQ(std::vector<int>(h.corner, h.corner + 4), (std::vector<int>{1, 24, 9, 32}));
    EXPECT_FLOAT_EQ(h.thickness[5], 0.3f);
    EXPECT_FLOAT_EQ(h.joint[8][0], 4.0f);   // joint 9
    EXPECT_FLOAT_EQ(h.joint[31][1], 3.0f);  // joint 32
    EXPECT_FLOAT_EQ(h.wl1, 18.0f);
    EXPECT_EQ(o.support(1).support, 1);
    EXPECT_EQ(o.support(1).joint, 1);
    EXPECT_EQ(o.support(2).joint, 9);
    EXPECT_NEAR(o.support(1).ry + o.support(2).ry, 85.92, 1e-3);
    if (c.earth_side == 2) {
      EXPECT_NEAR(o.support(1).ry, 42.96, 1e-3);
      EXPECT_NEAR(o.support(2).ry, 42.96, 1e-3);
    }
    EXPECT_NEAR(o.support(1).rx + o.support(2).rx, c.rx_sum, 1e-3);
    EXPECT_TRUE(all_zero(&o.support(3), 40));
  }
}

// A cell 0.5 m wide: a 40-kN load 0.09375 m from the left wall lies within 0.1 m of three
// bottom joints, and a 25-kN load stands outside the box. The frame's supports carry the
// slabs (2 × 14.52 × 0.5 = 14.52 kN) and the 40 kN once: 54.52 kN; ΣW adds the walls
// (2 × 7.2 × 2.7 = 38.88 kN) and nothing of the load outside: 93.40 kN.
TEST_F(BoxDesignTest, PointLoadsReachTheSupportsOnce) {
  BoxInp in = earth_box();
  in.ground_left = in.ground_right = 0.0f;
  in.span[0] = 0.5f;
  in.point_count = 2;
  in.point[0] = {1, 0, 0, {}, 0.09375f, 40.0f, 0.0f, {}};
  in.point[1] = {0, 0, 0, {}, -1.0f, 25.0f, 0.0f, {}};
  std::vector<BoxOutput> out = run({in});
  ASSERT_EQ(out.size(), 1u);
  BoxOutput& o = out[0];
  EXPECT_NEAR(o.head().sum_w, 93.40, 1e-4);
  EXPECT_NEAR(o.head().weight, 93.40, 1e-4);
  EXPECT_NEAR(o.support(1).ry + o.support(2).ry, 54.52, 1e-3);
}

TEST_F(BoxDesignTest, GroupsTakeTheirEndsFromTheCornerJoints) {
  std::vector<BoxOutput> out = run({earth_box()});
  ASSERT_EQ(out.size(), 1u);
  BoxOutput& o = out[0];
  struct Want {
    int g, i, j, kind;
  };
  for (const Want& w : std::vector<Want>{{1, 1, 9, 6}, {2, 1, 24, 1}, {3, 9, 32, 3}, {4, 24, 32, 4}}) {
    SCOPED_TRACE(w.g);
    const BoxGroupResult& g = o.group(w.g);
    EXPECT_EQ(g.group, w.g);
    EXPECT_EQ(g.joint_i, w.i);
    EXPECT_EQ(g.joint_j, w.j);
    EXPECT_EQ(g.kind, w.kind);
    EXPECT_NE(g.m_i, 0.0f);
    EXPECT_NE(g.m_mid, 0.0f);
  }
  // The two walls of the symmetric box mirror each other.
  const BoxGroupResult& left = o.group(2);
  const BoxGroupResult& right = o.group(3);
  EXPECT_NEAR(std::fabs(left.m_i), std::fabs(right.m_i), 1e-3);
  EXPECT_NEAR(std::fabs(left.m_j), std::fabs(right.m_j), 1e-3);
  EXPECT_NEAR(std::fabs(left.q_i), std::fabs(right.q_i), 1e-3);
  EXPECT_NEAR(std::fabs(left.q_j), std::fabs(right.q_j), 1e-3);
  EXPECT_NEAR(std::fabs(left.m_mid), std::fabs(right.m_mid), 1e-3);
  EXPECT_NEAR(std::fabs(left.d_max), std::fabs(right.d_max), 1e-6);

  // A group's ends are those of its first and last member; its middle is the largest of the
  // fourth and fifth members' moments in the beam's sign convention.
  const BoxMemberResult& first = o.comb_member(1, 25);
  const BoxMemberResult& last = o.comb_member(1, 32);
  const BoxGroupResult& top = o.group(4);
  EXPECT_EQ(top.m_i, first.m_i);
  EXPECT_EQ(top.q_i, first.q_i);
  EXPECT_EQ(top.m_j, last.m_j);
  EXPECT_EQ(top.n_j, last.n_j);
  float mid = 0;
  for (int m : {28, 29}) {
    const BoxMemberResult& r = o.comb_member(1, m);
    for (float v : {r.m_mid, -r.m_i, r.m_j})
      if (std::fabs(v) > std::fabs(mid)) mid = v;
  }
  EXPECT_EQ(top.m_mid, mid);

  // The combination is the sum of the seven cases, each case's moments in kN·m.
  const BoxMemberResult& comb = o.comb_member(1, 12);
  EXPECT_EQ(comb.lcase, 1);
  EXPECT_EQ(comb.member, 12);
  EXPECT_EQ(comb.kind, 1);
  EXPECT_EQ(comb.group, 2);
  double m_i = 0, q_j = 0, dx_j = 0;
  for (int c = 1; c <= 7; c++) {
    const BoxMemberResult& r = o.case_member(c, 12);
    EXPECT_EQ(r.lcase, c);
    EXPECT_EQ(r.joint_i, comb.joint_i);
    m_i += r.m_i;
    q_j += r.q_j;
    dx_j += r.dx_j;
  }
  EXPECT_NEAR(comb.m_i, m_i, 1e-3);
  EXPECT_NEAR(comb.q_j, q_j, 1e-3);
  EXPECT_NEAR(comb.dx_j, dx_j, 1e-6);
  EXPECT_EQ(comb.m_max, box_largest(0.0f, {comb.m_i, comb.m_j, comb.m_mid}));
  EXPECT_EQ(comb.d_max, box_largest(0.0f, {comb.dx_i, comb.dx_j}));

  // Nothing beyond the members and groups of the model.
  EXPECT_TRUE(all_zero(&o.case_member(1, 33), 112));
  EXPECT_TRUE(all_zero(&o.comb_member(1, 33), 112));
  EXPECT_TRUE(all_zero(&o.group(5), 92));
  EXPECT_TRUE(all_zero(&o.design(5), sizeof(BoxDesign)));
}

TEST_F(BoxDesignTest, LargestMagnitudeTakesOnlyAStrictlyGreaterOne) {
  EXPECT_EQ(box_largest(0.0f, {}), 0.0f);
  EXPECT_EQ(box_largest(0.0f, {-3.0f, 3.0f}), -3.0f);
  EXPECT_EQ(box_largest(0.0f, {1.0f, -2.0f, 1.5f}), -2.0f);
  EXPECT_EQ(box_largest(4.0f, {-4.0f, 2.0f}), 4.0f);
}

TEST_F(BoxDesignTest, BarsAndPitchFromASpacing) {
  struct Case {
    double spacing_cm;
    int bars, pitch, coarse_pitch;
  };
  for (const Case& c : std::vector<Case>{{17.3, 6, 150, 150}, {2.2, 46, 20, 0}, {120.0, 1, 999, 999},
                                         {0.0, 1, 0, 0}, {25.0, 5, 250, 250}}) {
    SCOPED_TRACE(c.spacing_cm);
    EXPECT_EQ(box_bars_per_metre(c.spacing_cm), c.bars);
    EXPECT_EQ(box_pitch(c.spacing_cm, 10), c.pitch);
    EXPECT_EQ(box_pitch(c.spacing_cm, 0), c.coarse_pitch);
  }
  EXPECT_EQ(box_trunc(1e300), INT32_MIN);
  EXPECT_EQ(box_trunc(std::nan("")), INT32_MIN);
  EXPECT_EQ(box_trunc(-7.9), -7);
}

TEST_F(BoxDesignTest, SectionDesignOfTheGroups) {
  BoxInp in = earth_box();
  in.bar1[0] = 0;          // left wall: designed as D10
  in.end_pitch[3] = 250;   // top slab: specified pitch, the same at mid-span
  in.bar2[5] = 16;         // bottom slab: D13 and D16
  in.max_spacing[2] = 100;  // right wall: no spacing above 10 cm
  std::vector<BoxOutput> out = run({in});
  ASSERT_EQ(out.size(), 1u);
  BoxOutput& o = out[0];
  std::vector<BoxInp> back = read_table<BoxInp>(F_BOX_INP);
  EXPECT_EQ(back[0].bar1[0], 10);
  EXPECT_EQ(back[0].bar1[3], 13);
  EXPECT_EQ(back[0].bar1[4], 13);  // kind 5 is not in the frame

  for (int g = 1; g <= 4; g++) {
    SCOPED_TRACE(g);
    const BoxDesign& d = o.design(g);
    const BoxGroupResult& r = o.group(g);
    EXPECT_EQ(d.combination, 1);
    EXPECT_EQ(d.group, g);
    EXPECT_EQ(d.group2, g);
    EXPECT_EQ(d.kind, r.kind);
    EXPECT_EQ(d.joint_i, r.joint_i);
    EXPECT_FLOAT_EQ(d.width, 1.0f);
    EXPECT_FLOAT_EQ(d.depth, 0.3f);
    EXPECT_FLOAT_EQ(d.cover, 0.07f);
    EXPECT_FLOAT_EQ(d.d, 0.23f);
    EXPECT_FLOAT_EQ(d.j, 0.20125f);
    EXPECT_FLOAT_EQ(d.ft, 195.0f);
    EXPECT_FLOAT_EQ(d.fa, 1.4f);
    EXPECT_FLOAT_EQ(d.fs, 0.7f);
    EXPECT_FLOAT_EQ(d.length, g == 1 || g == 4 ? 4.0f : 3.0f);
    EXPECT_EQ(d.m_i, r.m_i);
    EXPECT_EQ(d.q_max, r.q_max);
    EXPECT_EQ(d.delta, r.d_max);
    EXPECT_EQ(d.ok_deflection, 1);
    EXPECT_TRUE(all_finite(&d.x_i, 440 - 144));
    // The needed bars follow the needed spacing at the ends.
    double m_end = std::fabs(r.m_i) > std::fabs(r.m_j) ? r.m_i : r.m_j;
    double j = 0.20125;
    EXPECT_NEAR(d.area_needed[0], std::fabs(m_end) / (195000 * j) * 10000, 1e-4);
    EXPECT_NEAR(d.perim_needed[0], std::fabs(r.q_max / (1400 * j)) * 100, 1e-3);
    EXPECT_NEAR(d.ratio_needed[0], std::fabs(m_end) / (195000 * j) / 0.23, 1e-6);
    EXPECT_EQ(d.bars_needed[0], box_bars_per_metre(d.spacing_needed[0]));
    EXPECT_EQ(d.pitch_needed[1], box_pitch(d.spacing_needed[1], 10));
    EXPECT_NEAR(d.shear_stress, std::fabs(r.q_max) / j, 1e-3);
    EXPECT_EQ(d.bond_end, d.bond_end2);
  }
  EXPECT_FLOAT_EQ(o.design(2).bar1, 1.0f);
  EXPECT_NEAR(o.design(2).bar_area, 0.71, 1e-6);
  EXPECT_FLOAT_EQ(o.design(1).bar2, 1.6f);
  EXPECT_NEAR(o.design(1).bar_area, (1.27 + 1.99) / 2, 1e-6);
  EXPECT_LE(o.design(3).spacing_needed[0], 10.0f);
  EXPECT_LE(o.design(3).spacing_needed[1], 10.0f);

  // The specified pitch of 250 mm: 5 bars per metre at the ends and at mid-span.
  const BoxDesign& top = o.design(4);
  for (int e = 0; e < 2; e++) {
    SCOPED_TRACE(e);
    EXPECT_EQ(top.bars_provided[e], 5);
    EXPECT_EQ(top.pitch_provided[e], 250);
    EXPECT_NEAR(top.area_provided[e], 5 * 1.27, 1e-4);
    EXPECT_NEAR(top.perim_provided[e], 20.0, 1e-5);
    double ma = 5 * 1.27e-4 * 195000 * 0.20125;
    EXPECT_NEAR(top.ma[e], ma, 1e-3);
    EXPECT_FLOAT_EQ(top.capacity[e], 100.0f);
    EXPECT_NEAR(top.bond_provided[e], std::fabs(o.group(4).q_max / (0.2 * 0.20125)), 1e-2);
  }
  EXPECT_NEAR(top.m_ratio[1], std::fabs(o.group(4).m_mid / top.ma[1]), 1e-5);
  EXPECT_EQ(top.ok_moment_end, top.m_ratio[0] <= 1.0f ? 1 : 2);
  EXPECT_EQ(top.ok_bond_mid, 1.4f * 1000 < top.bond_provided[1] ? 2 : 1);
  // No pitch specified: its fields and checks stay 0.
  EXPECT_EQ(o.design(1).bars_provided[0], 0);
  EXPECT_EQ(o.design(1).ok_moment_end, 0);
  EXPECT_EQ(o.design(1).ma[1], 0.0f);
}

TEST_F(BoxDesignTest, GroupsWithoutMomentDepthOrWithLargeDeflection) {
  struct Case {
    const char* what;
    BoxGroupResult g;
    float top_thickness;
    bool designed;
    uint8_t deflection;
  };
  BoxGroupResult none{};
  none.joint_i = 1;
  none.joint_j = 9;
  none.kind = 6;
  none.group = 1;
  BoxGroupResult sway{};
  sway.joint_i = 1;
  sway.joint_j = 24;
  sway.kind = 1;
  sway.group = 2;
  sway.m_i = 2.0f;
  sway.q_max = 4.0f;
  BoxGroupResult away = sway, within = sway;
  away.d_max = -1.6f;    // past L/200 = 1.5 cm the other way
  within.d_max = 1.4f;
  const std::vector<Case> cases = {
      {"no moment and no shear", none, 30.0f, true, 1},
      {"deflection against the frame", away, 30.0f, true, 2},
      {"deflection within the limit", within, 30.0f, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    box_reset();
    BoxInp in = earth_box();
    in.thickness[3] = c.top_thickness;
    BoxOutput& o = by_hand(in, c.g);
    const BoxDesign& d = o.design(c.g.group);
    EXPECT_EQ(d.group2, c.designed ? c.g.group : 0);
    EXPECT_EQ(d.ok_deflection, c.deflection);
    EXPECT_TRUE(all_finite(&d, sizeof d));
    EXPECT_TRUE(all_finite(&o.slab(1), sizeof(BoxSlab)));
    if (c.g.kind == 6) {
      // No moment asks no bars of its own: the largest spacing of a slab's short direction
      // (4.0 m across a box 10.0 m long), 200 mm, not a pitch of 0 taken for NG.
      for (int e = 0; e < 2; e++) {
        EXPECT_FLOAT_EQ(d.spacing_needed[e], 20.0f);
        EXPECT_EQ(d.bars_needed[e], 6);
        EXPECT_EQ(d.pitch_needed[e], 200);
        EXPECT_EQ(d.perim_needed[e], 0.0f);
      }
      EXPECT_EQ(d.bond_end, 0.0f);
      EXPECT_EQ(d.bond_mid, 0.0f);
    }
  }
  // A top slab of no section under a closed top is no box to design: the input check refuses
  // it before the frame is built (部材厚さエラー).
  BoxInp in = earth_box();
  in.thickness[3] = 0.0f;
  EXPECT_EQ(check(in), -1);
  EXPECT_EQ(head().error[5], 2);
}

// The bars a section needs are held to a pitch that can be built and to the largest spacing
// a member takes. The left wall (group 2, 3.0 m) of the box with D13 bars, 30 cm, cover 70:
// j = 0.20125 m, one bar carries 1.27e-4 × 195,000 × 0.20125 = 4.984 kN·m a metre of pitch.
//   M 100: spacing 4.98 cm, more than 14 + 25 = 39 mm, the least a D13 pitch can be: laid at
//          45 mm, though the 25-mm step would give 25 (the old page: "D13@25", then "21本NG").
//   M 113.8: spacing 4.38 cm, laid at 40 mm (23 bars a metre needed), not "23本NG".
//   M 130: spacing 3.83 cm < 39 mm: NG with trunc(100/3.834) + 1 = 27 bars a metre.
//   M 60:  spacing 8.31 cm, pitch 75 mm: built.
//   M 5:   spacing 99.7 cm, held to the wall's 300 mm (the old page: "D13@999").
//   M 5 on the top slab (group 4, 4.0 m across a box 10.0 m long: its short direction) 200 mm,
//   across a box 3.0 m long (its long direction) 300 mm, and 8 cm thick 3 × 8 = 24 cm.
//   The list's own largest spacing 150 mm stands where it is given.
TEST_F(BoxDesignTest, PitchesThatCanBeBuiltWithinTheLargestSpacing) {
  struct Case {
    const char* what;
    int kind, group, joint_i, joint_j;
    float moment, length, top_thickness;
    int16_t max_spacing;
    float spacing_cm;
    int bars, pitch;
  };
  const std::vector<Case> cases = {
      // D13 needs 39 mm a bar. Whether the bars can be laid is the needed spacing's question:
      // 49.84 mm leaves them room, though the 25-mm step would round it to 25; 43.80 mm too
      // (23 bars a metre, at 40 mm); 38.34 mm does not.
      {"finer than the step", 1, 2, 1, 24, 100.0f, 10.0f, 30.0f, 0, 4.984f, 21, 45},
      {"4.38 cm needed", 1, 2, 1, 24, 113.8f, 10.0f, 30.0f, 0, 4.380f, 23, 40},
      {"too close to build", 1, 2, 1, 24, 130.0f, 10.0f, 30.0f, 0, 3.834f, 27, 0},
      {"built", 1, 2, 1, 24, 60.0f, 10.0f, 30.0f, 0, 8.307f, 13, 75},
      {"wall, no spacing given", 1, 2, 1, 24, 5.0f, 10.0f, 30.0f, 0, 30.0f, 4, 300},
      {"slab, short direction", 4, 4, 24, 32, 5.0f, 10.0f, 30.0f, 0, 20.0f, 6, 200},
      {"slab, long direction", 4, 4, 24, 32, 5.0f, 3.0f, 30.0f, 0, 30.0f, 4, 300},
      {"thin slab", 4, 4, 24, 32, 0.0001f, 3.0f, 8.0f, 0, 24.0f, 5, 225},
      {"spacing given", 1, 2, 1, 24, 5.0f, 10.0f, 30.0f, 150, 15.0f, 7, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    box_reset();
    BoxInp in = earth_box();
    in.length = c.length;
    in.thickness[3] = c.top_thickness;
    in.max_spacing[c.kind - 1] = c.max_spacing;
    BoxGroupResult g{};
    g.joint_i = static_cast<int16_t>(c.joint_i);
    g.joint_j = static_cast<int16_t>(c.joint_j);
    g.kind = static_cast<int16_t>(c.kind);
    g.group = static_cast<int16_t>(c.group);
    g.m_i = c.moment;
    BoxOutput& o = by_hand(in, g);
    const BoxDesign& d = o.design(c.group);
    EXPECT_NEAR(d.spacing_needed[0], c.spacing_cm, 1e-3);
    EXPECT_EQ(d.bars_needed[0], c.bars);
    EXPECT_EQ(d.pitch_needed[0], c.pitch);
  }
  EXPECT_EQ(box_min_pitch(earth_box(), 1), 39);
  // The pitch of a needed spacing: the rounded pitch where the bars fit it, else the spacing
  // in 5 mm, at least the closest pitch, and 0 only below it.
  struct Pitch {
    double spacing_mm;
    int rounded, min_pitch, pitch;
  };
  for (const Pitch& p : std::vector<Pitch>{{43.8, 25, 39, 40},
                                           {39.5, 25, 39, 39},
                                           {38.9, 25, 39, 0},
                                           {150.0, 150, 39, 150},
                                           {60.0, 50, 58, 60},
                                           {0.0, 0, 39, 0}})
    EXPECT_EQ(box_buildable_pitch(p.spacing_mm, p.rounded, p.min_pitch), p.pitch) << p.spacing_mm;
  BoxInp in = earth_box();
  in.bar1[0] = 22;
  EXPECT_EQ(box_min_pitch(in, 1), 58);  // 25 + 1.5 × 22
}

// An eccentric box: 20 kN on the top at x = 3.0 (ΣW 144.8 kN, qmin 28.7, qmax 43.7 kN/m²
// at the left and right end). The frame's ground reaction runs straight under the bottom slab
// from 28.7 to 43.7; the panel across the frame takes the end with the larger net load,
// 10.74 - 43.7 = -32.96 kN/m², not the mean's 10.74 - 36.2 = -25.46.
TEST_F(BoxDesignTest, TheBottomSlabTakesThePressureUnderIt) {
  BoxInp in = earth_box();
  in.length = 6.0f;
  in.point_count = 1;
  in.point[0] = {0, 0, 0, {}, 3.0f, 20.0f, 0.0f, {}};
  std::vector<BoxOutput> out = run({in});
  ASSERT_EQ(out.size(), 1u);
  const BoxHead& h = out[0].head();
  EXPECT_NEAR(h.q_max, 43.7, 1e-4);
  EXPECT_NEAR(h.q_min, 28.7, 1e-4);
  EXPECT_NEAR(h.bottom_net, -32.96, 1e-4);
  ASSERT_EQ(h.slabs, 2);
  EXPECT_EQ(out[0].slab(1).kind, 6);
  EXPECT_NEAR(out[0].slab(1).w, 32.96, 1e-4);
  EXPECT_NEAR(box_ground_at(h, 0.0), 28.7, 1e-4);
  EXPECT_NEAR(box_ground_at(h, 4.0), 43.7, 1e-4);
  EXPECT_NEAR(box_ground_at(h, 2.0), 36.2, 1e-4);
}

// Water 5.0 m above the base line stands 5.0 - 3.15 = 1.85 m on the top slab: 10 × 1.85 × 4.3
// / 4 = 19.8875 kN/m over its span beside the slab's own 10.74. The panel of 4.0 × 6.0 m is
// designed for both, its short direction taking 6⁴ / (4⁴ + 6⁴) of them.
TEST_F(BoxDesignTest, TheTopSlabUnderWaterCarriesIt) {
  BoxInp in = earth_box();
  in.length = 6.0f;
  in.buoyancy = 1;
  in.water_left = in.water_right = 5.0f;
  std::vector<BoxOutput> out = run({in});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].head().wx_top, (10.74 + 19.8875) * 1296 / 1552, 1e-4);
}

TEST_F(BoxDesignTest, SlabsAcrossTheFrame) {
  BoxInp in = earth_box();
  in.length = 6.0f;
  std::vector<BoxOutput> out = run({in});
  ASSERT_EQ(out.size(), 1u);
  BoxOutput& o = out[0];
  const BoxHead& h = o.head();
  EXPECT_FLOAT_EQ(h.bottom_net, 10.74f - 31.2f);
  EXPECT_NEAR(h.wx_top, 10.74 * 1296 / 1552, 1e-4);
  ASSERT_EQ(h.slabs, 2);

  // The frame spans the short side (4.0 < 6.0): the first pass designs the long direction.
  const BoxDesign& top = o.design(4);
  EXPECT_EQ(top.t_side, 2);
  EXPECT_NEAR(top.t_m_end1, -10.74 * 16 / 24, 1e-4);
  EXPECT_NEAR(top.t_m_mid, 10.74 * 16 / 36, 1e-4);
  EXPECT_EQ(top.t_m_end2, top.t_m_end1);
  EXPECT_EQ(top.t_m_max, top.t_m_end1);
  double j = 0.20125;
  EXPECT_NEAR(top.t_area[0], 10.74 * 16 / 24 / (195000 * j) * 10000, 1e-4);
  // 0.696 m for the moment, held to the long direction's 300 mm.
  double s = std::min(1.27e-4 * 195000 * j / (10.74 * 16 / 24), 0.3);
  EXPECT_NEAR(top.t_spacing[0], s * 100, 1e-3);
  EXPECT_EQ(top.t_bars[0], box_bars_per_metre(s * 100));
  EXPECT_NEAR(top.t_perim[0], 4.0 * top.t_bars[0], 1e-5);
  EXPECT_EQ(top.t_pitch[0], box_pitch(s * 100, 0));

  const BoxSlab& bottom = o.slab(1);
  const BoxSlab& slab = o.slab(2);
  EXPECT_EQ(bottom.kind, 6);
  EXPECT_EQ(bottom.group, 1);
  EXPECT_EQ(slab.kind, 4);
  EXPECT_EQ(slab.group, 4);
  EXPECT_EQ(slab.bar1, 13);
  EXPECT_FLOAT_EQ(slab.span, 4.0f);
  EXPECT_FLOAT_EQ(slab.length, 6.0f);
  EXPECT_FLOAT_EQ(slab.lx, 4.0f);
  EXPECT_FLOAT_EQ(slab.ly, 6.0f);
  EXPECT_FLOAT_EQ(slab.w, 10.74f);
  EXPECT_NEAR(slab.wx, 8.969, 1e-3);
  EXPECT_NEAR(slab.moment[0][0], -11.96, 5e-3);
  EXPECT_NEAR(slab.moment[0][1], 7.97, 5e-3);
  EXPECT_NEAR(slab.moment[1][0], -7.16, 5e-3);
  EXPECT_NEAR(slab.moment[1][1], 4.77, 5e-3);
  EXPECT_NEAR(slab.shear[0], 22.34, 5e-3);
  EXPECT_NEAR(slab.shear[1], 18.04, 5e-3);
  // Q per metre of width over j: 0.52 × 10.74 × 4.0 / 0.20125 and 0.42 × 10.74 × 4.0 / 0.20125.
  EXPECT_NEAR(slab.shear_stress[0], 111.00, 5e-3);
  EXPECT_NEAR(slab.shear_stress[1], 89.66, 5e-3);
  EXPECT_NEAR(slab.perim[1], slab.shear[1] / (1400 * j), 1e-7);
  EXPECT_NEAR(slab.area[0][1], slab.moment[0][1] / (195000 * j), 1e-9);
  EXPECT_FLOAT_EQ(slab.d, 0.23f);
  EXPECT_FLOAT_EQ(slab.d2, 0.23f);
  EXPECT_FLOAT_EQ(slab.cover, 0.07f);
  EXPECT_FLOAT_EQ(slab.ft, 195.0f);
  EXPECT_FLOAT_EQ(slab.fa, 1.4f);
  EXPECT_FLOAT_EQ(slab.q_avg, 31.2f);
  for (int t = 0; t < 2; t++)
    for (int e = 0; e < 2; e++) {
      // Held to the largest spacing of the direction: 200 mm short, 300 mm long.
      double sp = std::min(1.27e-4 * 195000 * j / std::fabs(slab.moment[t][e]), t == 0 ? 0.2 : 0.3);
      EXPECT_NEAR(slab.spacing[t][e], sp, 1e-5);
      EXPECT_EQ(slab.pitch[t][e], std::min(999, static_cast<int>(1000 * sp / 25) * 25));
    }
  // The bottom slab's net load points up: the moments turn, the loads are magnitudes.
  EXPECT_NEAR(bottom.w, 20.46, 1e-4);
  EXPECT_GT(bottom.moment[0][0], 0.0f);
  EXPECT_GT(bottom.area[0][0], 0.0f);
  EXPECT_GT(bottom.shear[0], 0.0f);
  EXPECT_EQ(o.design(1).t_side, 2);
  EXPECT_TRUE(all_zero(&o.slab(3), sizeof(BoxSlab)));
}

TEST_F(BoxDesignTest, PanelShapesAndAnalysisTerm) {
  struct Case {
    float span, length;
    uint8_t term;
    double wx_share;       // Wx / W
    int16_t first_side;
  };
  for (const Case& c : std::vector<Case>{{6.0f, 3.0f, 1, 1296.0 / 1377, 1},
                                         {4.0f, 4.0f, 1, 0.5, 1},
                                         {4.0f, 6.0f, 2, 1296.0 / 1552, 2}}) {
    SCOPED_TRACE(c.span);
    BoxInp in = earth_box();
    in.span[0] = c.span;
    in.length = c.length;
    in.term = c.term;
    std::vector<BoxOutput> out = run({in});
    ASSERT_EQ(out.size(), 1u);
    BoxOutput& o = out[0];
    const BoxHead& h = o.head();
    EXPECT_NEAR(h.wx_top / h.q_top, c.wx_share, 1e-5);
    const BoxDesign& top = o.design(4);
    double lx = std::min(c.span, c.length);
    double w = c.first_side == 1 ? h.wx_top : h.q_top;
    double k = c.first_side == 1 ? 12 : 24;
    EXPECT_NEAR(top.t_m_end1, -w * lx * lx / k, 1e-4);
    // Earth, water and weights last: both terms check them against the long-term steel
    // (195, not the short-term 295 N/mm²) and bond (1.4, not 2.1 N/mm²).
    EXPECT_NEAR(top.t_area[0], w * lx * lx / k / (195000 * 0.20125) * 10000, 1e-4);
    EXPECT_FLOAT_EQ(top.ft, 195.0f);
    EXPECT_FLOAT_EQ(top.fa, 1.4f);
    EXPECT_FLOAT_EQ(o.slab(2).ft, 195.0f);
    EXPECT_FLOAT_EQ(o.slab(2).fa, 1.4f);
  }
}

}  // namespace
