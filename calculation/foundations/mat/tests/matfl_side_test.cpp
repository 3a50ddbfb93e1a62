#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/driver/cmq_mat_loads.h"
#include "calculation/driver/flr_work.h"
#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/gl_elm.h"
#include "recognition/floor/flr_host.h"

namespace {

// A girder span along x at y = 2,000 between nodes 6,000 apart, one piece of it 3,000 long
// from 1,000, as the single entry of side 0 of level 0; its girder line 6,000 long with end
// lengths 200 (start) and 300 (end).
class MatflSide : public calc_test::CalcTest {
 protected:
  void TearDown() override {
    flr_host() = FlrHost{};
    flr_reset_work();
    CalcTest::TearDown();
  }

  // rise: height of the right node; d: the side's travel direction.
  void span(uint32_t flags, int d, int32_t rise = 0, int32_t gl_mp = 0, int16_t ext0 = 200, int16_t ext1 = 300) {
    calc_test::PlanGrid g(5, 3, 1);
    g.node(1, 1, 0, 0, 2000);
    g.node(3, 1, 0, 6000, 2000).z = rise;
    g.segment(2, 1, 0, 0, 0);
    g.install();
    WlElm el{};
    el.N = 1;
    el.ELM[0].P = flags;
    el.ELM[0].MP = 1000;
    el.ELM[0].OT[0] = 3000;
    el.ELM[0].GL_REC = 0;
    el.ELM[0].GL_MP = gl_mp;
    calc_test::install_elements({el});
    GlElm gl{};
    gl.L[0] = 6000;
    gl.MD_L[0] = ext0;
    gl.MD_L[1] = ext1;
    wfc_writ(F_GL_ELM, 0, 1, &gl);
    flr_reset_work();
    FlrWork& w = flr_work();
    w.ZP[0] = d == 0 ? FlrPoint{1000, 2000, 0} : FlrPoint{4000, 2000, 0};
    w.ZP[1] = d == 0 ? FlrPoint{4000, 2000, 0} : FlrPoint{1000, 2000, 0};
    w.zp_count = 2;
    w.level_count = 1;
    w.SKN[0].mpn = 1;
    FlrElsm& s = w.SKN[0].ELSM[0];
    s.p = static_cast<int16_t>(d);
    s.el_an = 1;
    FlrElA& a = s.EL_A[0];
    a = FlrElA{};
    a.elp[0] = 2, a.elp[1] = 1, a.elp[2] = 0, a.elp[3] = 0;
    a.p = 0x4;
    a.lp[0] = 0, a.lp[1] = 1;
  }
  FlrElA& entry() { return flr_work().SKN[0].ELSM[0].EL_A[0]; }
  int geom(int32_t out[2][3]) { return matfl_side_geom(0, 0, 0, entry().elp, out); }
};

constexpr int32_t kUntouched = -7;

TEST_F(MatflSide, GirderLineFromThePiecesPlaceOnIt) {
  struct Case {
    const char* what;
    uint32_t flags;
    int d;
    int32_t gl_mp;
    int result;
    int32_t x0, x1;  // start and end x; y stays 2,000 and z 0
  } cases[] = {
      {"first piece, forward: the line starts at the piece", 0x104, 0, 0, 1, 800, 7300},
      {"first piece, backward: the line runs back from the far end", 0x104, 1, 0, 1, 7300, 800},
      {"last piece, forward", 0x204, 0, 3000, 1, -2200, 4300},
      {"last piece, backward: the line starts at the piece", 0x204, 1, 3000, 1, 4300, -2200},
      {"middle piece, forward", 0x404, 0, 500, 1, 300, 6800},
      {"middle piece, backward", 0x404, 1, 500, 1, 6800, 300},
      {"first and last piece", 0x304, 0, 0, 0, kUntouched, kUntouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    span(c.flags, c.d, 0, c.gl_mp);
    int32_t out[2][3] = {{kUntouched, kUntouched, kUntouched}, {kUntouched, kUntouched, kUntouched}};
    ASSERT_EQ(geom(out), c.result);
    EXPECT_EQ(out[0][0], c.x0);
    EXPECT_EQ(out[1][0], c.x1);
    if (c.result == 1) {
      EXPECT_EQ(out[0][1], 2000);
      EXPECT_EQ(out[1][1], 2000);
      EXPECT_EQ(out[0][2], 0);
      EXPECT_EQ(out[1][2], 0);
    }
  }
}

TEST_F(MatflSide, GirderLineRefusals) {
  int32_t out[2][3] = {};
  span(0x104, 0);
  entry().p = 0x1000;  // a side without member of its own
  EXPECT_EQ(geom(out), 2);

  span(0x104, 0);
  flr_work().ZP[1] = flr_work().ZP[0];  // no plan length
  flr_work().ZP[1].z = 50;
  EXPECT_EQ(geom(out), -1);
  EXPECT_EQ(wfc_rcnt(F_CHKRSL), 1);

  span(0x104, 0);
  flr_work().ZP[1] = FlrPoint{1001, 2000, 0};  // 1 mm
  EXPECT_EQ(geom(out), -1);

  span(0x004, 0);  // no place on the line
  EXPECT_EQ(geom(out), -1);
  EXPECT_NE(errors().find("3004"), std::string::npos) << errors();
}

TEST_F(MatflSide, PieceStretchedByItsEndLengths) {
  struct Case {
    const char* what;
    int d;
    int32_t rise;  // of the span's right node
    int16_t ext0, ext1;
    int result;
    int32_t s[3], e[3];
  } cases[] = {
      {"forward", 0, 0, 200, 300, 1, {800, 2000, 0}, {4300, 2000, 0}},
      {"backward: the end lengths swap ends", 1, 0, 200, 300, 1, {4300, 2000, 0}, {800, 2000, 0}},
      // The piece rises 1 mm: level, its heights stay.
      {"a rise of 1 mm is level", 0, 2, 30000, 30000, 1, {-29000, 2000, 0}, {34000, 2000, 1}},
      // The piece runs from height 1 to 3: 2 mm over 3,000 carry each end on by 20.
      {"a rise of 2 mm slopes", 0, 4, 30000, 30000, 1, {-29000, 2000, -19}, {34000, 2000, 23}},
      // The end lengths are laid off as they stand, not along the slope.
      {"sloped", 0, 600, 200, 300, 1, {800, 2000, 80}, {4285, 2000, 429}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    span(0x304, c.d, c.rise, 0, c.ext0, c.ext1);
    int32_t out[2][3] = {};
    ASSERT_EQ(matfl_side_dir(0, 0, 0, out), c.result);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(out[0][k], c.s[k]) << k;
      EXPECT_EQ(out[1][k], c.e[k]) << k;
    }
  }

  span(0x304, 0);
  entry().p = 0x1000;
  int32_t out[2][3] = {{kUntouched, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(matfl_side_dir(0, 0, 0, out), 0);
  EXPECT_EQ(out[0][0], kUntouched);
}

}  // namespace
