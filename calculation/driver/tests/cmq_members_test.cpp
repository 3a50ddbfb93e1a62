// Cantilever and sloped members: cantilever special loads at either end, a special load on
// a member of the floor division in any direction or slope, mirrored rows, and the angle,
// rotation and orientation helpers.
#include "calculation/driver/cmq_members.h"

#include <gtest/gtest.h>

#include <vector>

#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/warn.h"
#include "calculation/driver/testing/cmq_lists.h"

namespace {

constexpr double kCmqMemberTol = 1e-4;

class Members : public testing::Test {
 protected:
  void SetUp() override {
    cmq_reset();
    warn_reset();
    flr_reset_work();
  }
  void TearDown() override {
    cmq_reset();
    warn_reset();
    flr_reset_work();
  }
  void install_cant(const std::vector<Ctlst>& list) { calc_test::install_cant_special(list); }
  void install(const std::vector<Tlist>& list) { calc_test::install_special(list); }
  bool slot(int n) { return warn_state().record.flag[n] != 0; }
  KwKjgw girder_{};
  KwKjcw column_{};
};

Ctlst cant(int type, float w, float wE, float P, float PE, int32_t a, uint8_t flags) {
  Ctlst c{};
  c.name[0] = 'C';
  c.type = static_cast<uint8_t>(type);
  c.w = w;
  c.wE = wE;
  c.P = P;
  c.PE = PE;
  c.a = a;
  c.flags = flags;
  return c;
}

TEST_F(Members, CantileverLoadsAtEndJ) {
  struct Case {
    const char* name;
    Ctlst load;
    double shear, moment, shear_e, moment_e;
  };
  const std::vector<Case> cases = {
      {"uniform", cant(2, 3, 1, 0, 0, 0, 3), 6, 6, 2, 2},
      {"triangular", cant(3, 3, 0, 0, 0, 0, 3), 3, 3, 0, 0},
      {"point at 500", cant(1, 0, 0, 10, 4, 500, 3), 10, 5, 4, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cmq_reset();
    girder_ = KwKjgw{};
    install_cant({c.load});
    EXPECT_EQ(TOKUTOKUCG(1, 1, 2000, &girder_), 0);
    EXPECT_NEAR(girder_.T_K[1], c.shear, kCmqMemberTol);
    EXPECT_NEAR(girder_.T_KE[1], c.shear_e, kCmqMemberTol);
    EXPECT_NEAR(girder_.Q[4][1], c.shear, kCmqMemberTol);
    EXPECT_NEAR(girder_.M[4], c.moment, kCmqMemberTol);
    EXPECT_NEAR(girder_.Q[5][1], c.shear_e, kCmqMemberTol);
    EXPECT_NEAR(girder_.M[5], c.moment_e, kCmqMemberTol);
    EXPECT_EQ(girder_.T_K[0], 0.0f);
    EXPECT_EQ(girder_.C[4][0], 0.0f);  // no fixed-end moments
    EXPECT_EQ(girder_.C[4][1], 0.0f);
  }
}

TEST_F(Members, CantileverFlagsAndWarnings) {
  // Rows only, at end i, on a 1.5-m arm.
  install_cant({cant(2, 2, 1, 0, 0, 0, 2), cant(2, 2, -1, 0, 0, 0, 3), cant(2, 2, 1, 0, 0, 0, 0), cant(7, 2, 1, 0, 0, 0, 3)});
  TOKUTOKUCG(0, 1, 1500, &girder_);
  EXPECT_NEAR(girder_.M[4], 2.25, kCmqMemberTol);
  EXPECT_NEAR(girder_.Q[4][0], 3, kCmqMemberTol);
  EXPECT_EQ(girder_.T_K[0], 0.0f);
  EXPECT_TRUE(slot(18));
  EXPECT_FALSE(slot(19));

  // A negative seismic value warns and is still added.
  girder_ = KwKjgw{};
  TOKUTOKUCG(0, 2, 1500, &girder_);
  EXPECT_TRUE(slot(19));
  EXPECT_NEAR(girder_.T_KE[0], -1.5, kCmqMemberTol);

  // Flags 0 add nothing but still set slot 18.
  warn_reset();
  girder_ = KwKjgw{};
  TOKUTOKUCG(0, 3, 1500, &girder_);
  EXPECT_TRUE(slot(18));
  EXPECT_EQ(girder_.M[4], 0.0f);

  // A bad request, list number or type: nothing added, no warning.
  warn_reset();
  CmqRequest rq;
  rq.end_j.x = 2;
  rq.girder = &girder_;
  struct Bad {
    int16_t list;
    int8_t side;
    double length;
    int result;
  };
  for (const Bad& b : std::vector<Bad>{{0, 1, 2, -2}, {5, 1, 2, -2}, {1, 0, 2, -2}, {1, 3, 2, -2}, {1, 1, 0, -2},
                                       {4, 1, 2, -1}}) {
    SCOPED_TRACE(testing::Message() << "list " << b.list << " side " << static_cast<int>(b.side));
    rq.list = b.list;
    rq.side = b.side;
    rq.end_j.x = b.length;
    EXPECT_EQ(WHT_TKCG(rq), b.result);
  }
  EXPECT_FALSE(slot(18));
  EXPECT_EQ(girder_.M[4], 0.0f);
  EXPECT_EQ(girder_.T_K[1], 0.0f);
}

TEST(MemberGeometry, Angles) {
  struct Case {
    double x1, y1, x2, y2, angle;
  };
  const std::vector<Case> cases = {
      {0, 0, 1, 1, 45},   {0, 0, 1, -1, 315}, {0, 0, -1, 1, 135}, {0, 0, -1, -1, 225}, {0, 0, 0, 0, -1},
      {0, 0, 0, 5, 90},   {0, 5, 0, 0, 270},  {0, 0, 5, 0, 0},    {5, 0, 0, 0, 180},
  };
  for (const Case& c : cases) EXPECT_EQ(cmq_angle(c.x1, c.y1, c.x2, c.y2), c.angle);
  EXPECT_NEAR(cmq_angle(0, 0, 3000, 4000), 53.1301, kCmqMemberTol);
  EXPECT_NEAR(cmq_angle(0, 0, 3000, -4000), 360 - 53.1301, kCmqMemberTol);
}

TEST(MemberGeometry, Rotations) {
  CmqPt p[1] = {{3000, 4000, 0}};
  cmq_rotate_z(1, p, 360 - cmq_angle(0, 0, 3000, 4000));
  EXPECT_NEAR(p[0].x, 5000, 1e-6);
  EXPECT_NEAR(p[0].y, 0, 1e-6);
  CmqPt q[1] = {{5000, 0, 2000}};
  const double slope = cmq_angle(0, 0, 5000, 2000);
  EXPECT_NEAR(slope, 21.8014, kCmqMemberTol);
  cmq_rotate_y(1, q, slope);
  EXPECT_NEAR(q[0].x, 5385.1648, kCmqMemberTol);
  EXPECT_NEAR(q[0].z, 0, 1e-6);
  CmqPt r[1] = {{0, 1, 0}};
  cmq_rotate_x(1, r, 90);
  EXPECT_NEAR(r[0].y, 0, 1e-12);
  EXPECT_NEAR(r[0].z, 1, 1e-12);
  cmq_rotate(1, r, 90, 4);  // no such axis
  EXPECT_NEAR(r[0].z, 1, 1e-12);
}

TEST(MemberGeometry, OppositeSegments) {
  const CmqPt a[2] = {{0, 0, 0}, {1, 0, 0}};
  const CmqPt b[2] = {{1, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(cmq_opposite_segment(a, b), 1);
  EXPECT_EQ(cmq_opposite_segment(a, a), 0);
  const CmqPt c[2] = {{0, 1, 0}, {0, -1, 0}};  // square to a: a tie counts as the same way
  EXPECT_EQ(cmq_opposite_segment(a, c), 0);
}

TEST(MemberGeometry, SameSegmentTellsWhichEndTheOtherSegmentLiesAt) {
  // A small beam from (3000, 0) up to (3000, 4000) and the girders it may rest on.
  const CmqPt m[2] = {{3000, 0, 0}, {3000, 4000, 0}};
  struct Case {
    const char* name;
    CmqPt g[2];
    int same;
  };
  const Case cases[] = {
      {"girder under the start", {{0, 0, 0}, {6000, 0, 0}}, 0},
      {"girder over the end", {{6000, 4000, 0}, {0, 4000, 0}}, 1},
      {"girder half-way: a tie is the start", {{0, 2000, 0}, {6000, 2000, 0}}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(cmq_same_segment(m, c.g), c.same) << c.name;
}

Tlist uniform(float w, uint8_t flags) {
  Tlist t{};
  t.name[0] = 'T';
  t.type = 14;
  t.w = w;
  t.wE = w;
  t.flags = flags;
  return t;
}

// A member of the floor division from end i to end j with a load line over part of it.
FloorLoadRequest placement(std::vector<int32_t> i, std::vector<int32_t> j, std::vector<int32_t> from,
                           std::vector<int32_t> to) {
  FloorLoadRequest rq{};
  rq.lst = 1;
  for (int k = 0; k < 3; ++k) {
    rq.line[0][k] = i[static_cast<size_t>(k)];
    rq.line[1][k] = j[static_cast<size_t>(k)];
    rq.points[0][k] = from[static_cast<size_t>(k)];
    rq.points[1][k] = to[static_cast<size_t>(k)];
  }
  rq.n = 2;
  return rq;
}

// The same 6-m member in any direction or slope, with the load over its last 4 m: the
// member's fixed-end forces are those of the straight case.
TEST_F(Members, SlopedMemberTurnedIntoItsAxis) {
  install({uniform(2, special_flag::rows | special_flag::reactions)});
  struct Case {
    const char* name;
    std::vector<int32_t> j, from;  // end j, and the load's start (the load ends at end j)
  };
  const std::vector<Case> cases = {
      {"along x", {6000, 0, 0}, {2000, 0, 0}},
      {"in plan at 53 degrees", {3600, 4800, 0}, {1200, 1600, 0}},
      {"along -y", {0, -6000, 0}, {0, -2000, 0}},
      {"sloped", {4800, 0, 3600}, {1600, 0, 1200}},
      {"vertical", {0, 0, 6000}, {0, 0, 2000}},
  };
  BeamLoad ld{};
  ld.w = 2;
  ld.k1 = 1;
  ld.span = 6;
  ld.start = 2;
  ld.len = 4;
  CmqResult want{};
  bmf_part_uniform(ld, want);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    girder_ = KwKjgw{};
    flr_work().SKN[1].ELSM[2].EL_A[3].p = 2;  // a wall girder
    FloorLoadRequest rq = placement({100, 200, 300}, {100 + c.j[0], 200 + c.j[1], 300 + c.j[2]},
                                    {100 + c.from[0], 200 + c.from[1], 300 + c.from[2]},
                                    {100 + c.j[0], 200 + c.j[1], 300 + c.j[2]});
    rq.level = 1, rq.side = 2, rq.entry = 3;
    EXPECT_EQ(cmq_sloped_member(rq, &girder_, &column_), 0);
    EXPECT_NEAR(girder_.C[4][0], want.ci, kCmqMemberTol);
    EXPECT_NEAR(girder_.C[4][1], want.cj, kCmqMemberTol);
    EXPECT_NEAR(girder_.Q[4][0], want.qi, kCmqMemberTol);
    EXPECT_NEAR(girder_.Q[4][1], want.qj, kCmqMemberTol);
    EXPECT_NEAR(girder_.M[4], want.m0, kCmqMemberTol);
  }
}

TEST_F(Members, MirroredRowAndEntryKinds) {
  install({uniform(2, special_flag::rows | special_flag::reactions)});
  // The load over the first 2 m of a 6-m member, with the row mirrored: it lies on the
  // member's last 2 m.
  FloorLoadRequest rq = placement({0, 0, 0}, {6000, 0, 0}, {0, 0, 0}, {2000, 0, 0});
  flr_work().SKN[0].ELSM[0].p = 1;
  flr_work().SKN[0].ELSM[0].EL_A[0].p = 4;
  cmq_sloped_member(rq, &girder_, &column_);
  EXPECT_NEAR(girder_.T_K[0], 2 * 2 * 1 / 6.0, kCmqMemberTol);  // resultant 4 kN at 5 m
  EXPECT_NEAR(girder_.T_K[1], 2 * 2 * 5 / 6.0, kCmqMemberTol);

  // A column-type entry takes the whole load into its column record.
  flr_work().SKN[0].ELSM[0].EL_A[0].p = 1;
  cmq_sloped_member(rq, &girder_, &column_);
  EXPECT_NEAR(column_.T_K, 4, kCmqMemberTol);

  // A small beam has no member of its own; neither has a place outside the tables.
  girder_ = KwKjgw{};
  flr_work().SKN[0].ELSM[0].EL_A[0].p = 0x1000;
  EXPECT_EQ(cmq_sloped_member(rq, &girder_, &column_), 1);
  rq.entry = 32;
  EXPECT_EQ(cmq_sloped_member(rq, &girder_, &column_), 1);
  rq.entry = 0;
  rq.level = -1;
  EXPECT_EQ(cmq_sloped_member(rq, &girder_, &column_), 1);
  EXPECT_EQ(girder_.T_K[1], 0.0f);
}

}  // namespace
