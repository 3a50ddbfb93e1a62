// Wall loads on girder pieces: the upper and lower parts of the wall below a girder on a
// level top, the openings taken off them, the falling top with two trapezoids, and the
// pieces that get no values.
#include "recognition/wal_loads.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/bmf_formulas.h"
#include "common/tables/gl_elm.h"
#include "recognition/tests/wal_fixture.h"

namespace {

constexpr double kWallTol = 5e-5;

class WallLoads : public wal_test::WallFixture {
 protected:
  // A wall 2000 long and 3000 high whose one piece is a girder of the given depth, alone on
  // its girder line.
  WlElm& girder_on_wall(int16_t depth) {
    yk_test::Building b = line({2000}, {3000});
    b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
    load(b);
    shapes();
    GlElm r{};
    r.L[0] = 2000;
    wfc_writ(F_GL_ELM, 0, 1, &r);
    WlElm& e = elm(2);
    e.N = 2;
    ElmPiece& p = e.ELM[0];
    p.P = 0x4;
    p.MP = 0, p.EP = 2000;
    set(p.OT, 2000, depth, 300);
    e.ELM[1] = p;
    e.ELM[1].MP = e.ELM[1].EP = 2000;  // a piece of zero length gets nothing
    return e;
  }
  static std::vector<double> up(const ElmPiece& p) {
    return {p.UP_Q[0], p.UP_Q[1], p.UP_C[0], p.UP_C[1], p.UP_M0};
  }
  static std::vector<double> dn(const ElmPiece& p) {
    return {p.DN_Q[0], p.DN_Q[1], p.DN_C[0], p.DN_C[1], p.DN_M0};
  }
  static void expect_near(const std::vector<double>& got, const std::vector<double>& want) {
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], kWallTol) << i;
  }
};

TEST_F(WallLoads, LevelTopByGirderDepth) {
  struct Case {
    int16_t depth;
    std::vector<double> up, dn;
  };
  const Case cases[] = {
      {600, {-0.9, 0.9, -0.3, 0.3, 0.45}, {-1.5, 1.5, -0.5, 0.5, 0.75}},
      {2000, {0, 0, 0, 0, 0}, {-1, 1, -0.333333, 0.333333, 0.5}},
      {3000, {7, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},  // the earlier values stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    restart();
    WlElm& e = girder_on_wall(c.depth);
    e.ELM[0].UP_Q[0] = 7;
    e.ELM[1].UP_Q[0] = 5;
    wal_piece_wall_loads(2, 1, 1);
    expect_near(up(e.ELM[0]), c.up);
    expect_near(dn(e.ELM[0]), c.dn);
    EXPECT_EQ(e.ELM[1].UP_Q[0], 5.0f);
  }
}

// An opening from 500 to 2100, 900 wide, 300 mm into the piece: 0.6 off the upper part and
// 1.0 off the lower part; one whose left edge lies outside the piece is not taken off.
TEST_F(WallLoads, OpeningsTakenOff) {
  for (int16_t x0 : {300, 2100}) {
    SCOPED_TRACE(x0);
    restart();
    WlElm& e = girder_on_wall(600);
    e.FLG = 1;
    OlstEntry& o = e.OLST[0];
    const uint16_t x1 = static_cast<uint16_t>(x0 + 900);
    const uint16_t corners[4][2] = {{static_cast<uint16_t>(x0), 500}, {x1, 500}, {x1, 2100}, {static_cast<uint16_t>(x0), 2100}};
    std::memcpy(o.EP, corners, sizeof corners);
    wal_piece_wall_loads(2, 1, 1);
    if (x0 == 300) {
      EXPECT_NEAR(e.ELM[0].UP_Q[0], -0.5625, kWallTol);
      EXPECT_NEAR(e.ELM[0].UP_Q[1], 0.6975, kWallTol);
      EXPECT_NEAR(e.ELM[0].DN_Q[0], -0.9375, kWallTol);
      EXPECT_NEAR(e.ELM[0].DN_Q[1], 1.1625, kWallTol);
    } else {
      expect_near(up(e.ELM[0]), {-0.9, 0.9, -0.3, 0.3, 0.45});
    }
  }
}

// A falling top whose underside comes below half the start height inside the piece: the
// lower part is two trapezoids meeting there.
TEST_F(WallLoads, FallingTopUsesTwoTrapezoids) {
  WlElm& e = girder_on_wall(600);
  e.PT[2][1] = 1000;
  e.KJ = 0x2;
  e.ELM[0].STLST = 600;
  wal_piece_wall_loads(2, 1, 1);
  // Underside 2400 at the start and 400 at the end: the split at 1200 is reached at 1200.
  EXPECT_DOUBLE_EQ(wal_inverse_interpolate(0, 2400, 2000, 400, 1200), 1200);
  CmqResult first{}, second{};
  BeamLoad a{};
  a.w = 1, a.span = 2, a.start = 0, a.len = 1.2, a.k1 = 1.2, a.k2 = 1.2;
  bmf_trapezoid(a, first);
  BeamLoad b = a;
  b.start = 1.2, b.len = 0.8, b.k1 = 1.2, b.k2 = 0.4;
  bmf_trapezoid(b, second);
  expect_near(dn(e.ELM[0]), {first.qi + second.qi, first.qj + second.qj, first.ci + second.ci,
                             first.cj + second.cj, first.m0 + second.m0});
  CmqResult upper{};
  BeamLoad u = a;
  u.k2 = 0;
  bmf_trapezoid(u, upper);
  expect_near(up(e.ELM[0]), {upper.qi, upper.qj, upper.ci, upper.cj, upper.m0});
}

TEST_F(WallLoads, ColumnsAndMissingLinesGetNothing) {
  WlElm& e = girder_on_wall(600);
  e.ELM[0].P = 0x1;
  e.ELM[1] = e.ELM[0];
  e.ELM[1].P = 0x4;
  e.ELM[1].GL_REC = 5;  // no such girder line
  wfc_log(nullptr);
  wal_piece_wall_loads(2, 1, 1);
  EXPECT_EQ(e.ELM[0].UP_Q[1], 0.0f);
  EXPECT_EQ(e.ELM[1].UP_Q[1], 0.0f);
  EXPECT_NE(log().find("wal_piece_wall_loads() no girder line (2,1,1)[1]"), std::string::npos);
  EXPECT_EQ(wal_inverse_interpolate(0, 5, 10, 5, 3), -1);
}

}  // namespace
