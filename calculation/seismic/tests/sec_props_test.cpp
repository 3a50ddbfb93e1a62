// Section properties: wall columns, girders with slab and wall strips, the strip search
// taking the lowest overlapping strip, the slab factors loaded once, and the angle of an
// attached wall.
#include "calculation/seismic/sec_props.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "calculation/seismic/tests/wst_fixture.h"
#include "common/tables/sl_go.h"

namespace wst_test {
namespace {

class Sections : public StressLine {
 protected:
  // A 300 x 600 girder on level `level` of three, with the given slab bits; strips (length,
  // height) under the element of the level above, each over its own part of the span.
  void girder_on(int level, uint32_t slab, std::vector<std::pair<int16_t, int16_t>> strips = {}) {
    clear();
    frame(1, 3);
    girder(span(2, level), 0, 6000, 600, 300, slab);
    if (level + 1 < 3) {
      WlElm& up = span(2, level + 1);
      int32_t at = 0;
      for (const auto& [len, height] : strips) {
        ElmPiece& p = up.ELM[up.N++];
        p.P = 0x8;
        p.MP = at;
        p.EP = at + len;
        p.OT[0] = len;
        p.ZA[0][0] = len, p.ZA[0][1] = height, p.ZA[0][2] = 150;
        at += len;
      }
    }
    install();
    KwKjg k{};
    std::memcpy(k.NAME, "G1", 3);
    k.BZ[0] = 6.0f, k.BZ[1] = 0.6f, k.BZ[2] = 0.3f;
    write_table(F_KW_KJG, std::vector<KwKjg>{k});
  }
};

TEST_F(Sections, WallColumn) {
  KwGost g{};
  g.line = 7;
  ASSERT_EQ(sec_column("X01-00A2", 1000, 150, g), 0);
  EXPECT_STREQ(g.name, "X01-00A2");
  EXPECT_NEAR(g.A, 0.15, 1e-6);
  EXPECT_NEAR(g.A2, 0.15, 1e-6);
  EXPECT_NEAR(g.I, 0.0125, 1e-7);
  EXPECT_NEAR(g.I0, 0.0125, 1e-7);
  EXPECT_FLOAT_EQ(g.st, 1.0f);
  EXPECT_EQ(g.width, 150);
  EXPECT_EQ(g.depth, 1000);
  EXPECT_EQ(g.line, 7);  // left as the caller put it
  KwGost untouched{};
  untouched.A = 9;
  EXPECT_EQ(sec_column("X", 0, 150, untouched), -1);
  EXPECT_EQ(untouched.A, 9);
  EXPECT_NE(log().find("C wA Zero b(0.150000)d(0.000000)"), std::string::npos);
}

TEST_F(Sections, GirderBySlabAndStrips) {
  const struct {
    int level;
    uint32_t slab;
    std::vector<std::pair<int16_t, int16_t>> strips;
    double A, I, st;
  } cases[] = {
      {1, 0, {}, 0.18, 0.0054, 1.0},
      {1, 0x6000, {}, 0.18, 0.00972, 1.8},
      {1, 0x2000, {}, 0.18, 0.0081, 1.5},
      {1, 0, {{6000, 1000}}, 0.33, 0.070264, 13.0118},
      {1, 0, {{3000, 600}, {3000, 450}}, 0.18 + 0.45 * 0.15, -1, -1},
      {2, 0, {}, 0.18, 0.0054, 1.0},  // the top level: nothing above
  };
  for (const auto& c : cases) {
    restart();
    sec_reset();
    girder_on(c.level, c.slab, c.strips);
    KwGost g{};
    ASSERT_EQ(sec_girder(2, 1, static_cast<int16_t>(c.level), 0, g), 0);
    EXPECT_NEAR(g.A, c.A, 1e-5) << c.level << " " << c.slab << " " << c.strips.size();
    if (c.I >= 0) {
      EXPECT_NEAR(g.I, c.I, 1e-5) << c.slab << " " << c.strips.size();
      EXPECT_NEAR(g.st, c.st, 1e-3) << c.slab << " " << c.strips.size();
    }
    EXPECT_NEAR(g.I0, 0.0054, 1e-7);
    EXPECT_EQ(g.width, 300);
    EXPECT_EQ(g.depth, 600);
    EXPECT_FLOAT_EQ(g.span, 6.0f);
    EXPECT_STREQ(g.name, "G1");
  }
}

TEST_F(Sections, SlabFactorsLoadedOnce) {
  write_table(F_KW_GOSTC, std::vector<KwGost>(2));
  ASSERT_EQ(sec_slab_factors(), 0);
  EXPECT_EQ(wfc_rcnt(F_KW_GOSTC), 0);
  EXPECT_FLOAT_EQ(sec_state().phi1, 1.5f);
  EXPECT_FLOAT_EQ(sec_state().phi2, 1.8f);
  write_table(F_KW_GOSTC, std::vector<KwGost>(2));
  write_table(F_SL_GO, std::vector<SlGo>{SlGo{1.2f, 1.4f, {}}});
  ASSERT_EQ(sec_slab_factors(), 0);
  EXPECT_EQ(wfc_rcnt(F_KW_GOSTC), 2);
  EXPECT_FLOAT_EQ(sec_state().phi2, 1.8f);
  sec_reset();
  sec_slab_factors();
  EXPECT_FLOAT_EQ(sec_state().phi1, 1.2f);
  EXPECT_FLOAT_EQ(sec_state().phi2, 1.4f);
}

// A piece with neither bit between the girder's ends ends the search without a strip.
TEST_F(Sections, StripSearchStopsAtAnotherPiece) {
  frame(1, 3);
  girder(span(2, 1), 0, 6000);
  {
    WlElm& up = span(2, 2);
    ElmPiece& a = up.ELM[up.N++];
    a.P = 0x8, a.MP = 0, a.OT[0] = 3000, a.ZA[0][0] = 3000, a.ZA[0][1] = 600;
    ElmPiece& b = up.ELM[up.N++];
    b.P = piece_flag::girder, b.MP = 3000, b.OT[0] = 3000;
  }
  install();
  int16_t out[3] = {1, 1, 1};
  EXPECT_EQ(sec_nearest_element(2, 1, 2, 2, 1, 0, 0, 6000, 0x8, 0, out), 0);
  EXPECT_EQ(out[1], 0);
}

// The angle of a wall on a Y line meeting the X line's wall: 90 degrees is square, 80
// degrees is 10 off.
TEST_F(Sections, AngleOfAnAttachedWall) {
  const struct {
    double degrees;
    int result;
    double angle;
  } cases[] = {{90, 0, 90}, {80, 2, 10}, {100, 1, 10}};
  for (const auto& c : cases) {
    clear();
    calc_test::PlanGrid g(5, 5, 2);
    g.node(1, 1, 0, 0, 0);
    g.node(3, 1, 0, 6000, 0);
    const double r = c.degrees / 57.29577951308232;
    g.node(3, 3, 0, static_cast<int32_t>(std::lround(6000 + 4000 * std::cos(r))), static_cast<int32_t>(std::lround(4000 * std::sin(r))));
    g.install();
    double angle = 0;
    EXPECT_EQ(wsec_angle(2, 1, 1, 3, 2, 0, angle), c.result) << c.degrees;
    EXPECT_NEAR(angle, c.angle, 0.01) << c.degrees;
  }
}

// A quarter of the attached wall's N_T, with its lever from the wall's middle shortened by
// the offset of a wall 10 degrees off square.
TEST_F(Sections, AttachedWallAtTheStart) {
  const struct {
    double degrees;
    double moment;
  } cases[] = {{90, 3000}, {80, 2980}};
  for (const auto& c : cases) {
    restart();
    clear();
    frame(1, 2);
    grid_ = std::make_unique<calc_test::PlanGrid>(5, 5, 2);
    grid_->node(1, 1, 0, 0, 0);
    grid_->node(3, 1, 0, 6000, 0);
    const double r = c.degrees / 57.29577951308232;
    grid_->node(1, 3, 0, static_cast<int32_t>(std::lround(4000 * std::cos(r))), static_cast<int32_t>(std::lround(4000 * std::sin(r))));
    {
      WlElm& el = span(2, 1);
      wall(el, 0, 6000);
      el.BTS = 0x2;
      el.TP[1][0] = 1, el.TP[1][1] = 2;
    }
    grid_->segment(1, 2, 1, 0, static_cast<int32_t>(elms_.size()));
    WlElm cross{};
    cross.P = 2;
    wall(cross, 0, 200);
    elms_.push_back(cross);
    install();
    std::vector<KwKjc> loads = columns_;
    loads[1].N_T = 40.0f;
    loads[1].BZ[0] = 0.2f;
    write_table(F_KW_KJC, loads);
    WtElm w{};
    w.length = 6000;
    w.joint_count = 1;
    const Wtjt joint{2, 1, 1, 0, {}};
    double n = 0, m[2] = {};
    ASSERT_EQ(wsec_attached(w, &joint, n, m), 0);
    EXPECT_DOUBLE_EQ(n, 10.0) << c.degrees;
    EXPECT_DOUBLE_EQ(m[0], c.moment) << c.degrees;
    EXPECT_DOUBLE_EQ(m[1], -c.moment) << c.degrees;
  }
}

}  // namespace
}  // namespace wst_test
