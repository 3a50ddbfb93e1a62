// The flat and perspective projections, the mapping back, the fit, and the drawing of box
// models: batching into the queue, culling, dropped edges and the filled chain.
#include "common/framework/v3d_view.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "common/framework/tests/fw_draw_support.h"

namespace {

using verta_test::DrawTest;

// A camera 10 m in front of the origin looking down -z: 1 m at z = 0 is 128 pixels.
ViewCamera front_camera() {
  ViewCamera c{};
  c.eye[2] = 10;
  return c;
}

class V3dTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    v3d_reset_state();
    v3d_set_viewport(0, 0, kWidth, kHeight);
    fw_set_colour(1);
  }
  void TearDown() override {
    v3d_reset_state();
    DrawTest::TearDown();
  }
  static void flat(uint8_t view, double scale, int16_t ox, int16_t oy) {
    v3d_set_mode(0);
    v3d_state().scene.view_kind = view;
    v3d_state().view_scale = scale;
    v3d_state().view_origin_x = ox;
    v3d_state().view_origin_y = oy;
  }
  static void perspective() {
    v3d_set_mode(1);
    ViewCamera c = front_camera();
    v3d_set_camera(&c);
  }
  static bool lit(int x, int y) { return fpx(x, y) != 0; }
};

// A grid of 5 x 5 cells on two levels whose every cell is its own node record.
struct SmallGrid {
  static constexpr int kX = 5, kY = 5, kLevels = 2, kCells = kX * kY * kLevels;
  IdSeg cells[kCells] = {};
  PSeg nodes[kCells] = {};
  SmallGrid() {
    for (int i = 0; i < kCells; ++i) {
      cells[i].record = i;
      int x = i % kX, y = i / kX % kY, level = i / (kX * kY);
      nodes[i].x = 1000 * x;
      nodes[i].y = 2000 * y;
      nodes[i].z = 3000 * level;
    }
  }
  void install(int16_t level, int16_t x_line, int16_t y_line) {
    V3dScene& s = v3d_state().scene;
    s.current_level = level;
    s.current_x_line = x_line;
    s.current_y_line = y_line;
    s.cells_x = kX;
    s.cells_y = kY;
    s.cell_count = kCells;
    s.cells = cells;
    s.node_count = kCells;
    s.nodes = nodes;
  }
};

// A model of one face over points in the plane z = 0.
BoxModel one_face(std::initializer_list<std::array<int32_t, 2>> points, std::initializer_list<int16_t> face) {
  BoxModel m{};
  m.orientation = 1;
  m.face_count = 1;
  for (const auto& p : points) {
    m.point[m.point_count][0] = p[0];
    m.point[m.point_count][1] = p[1];
    ++m.point_count;
  }
  int k = 0;
  for (int16_t w : face) m.face[0][k++] = w;
  return m;
}

TEST_F(V3dTest, FlatViewsMapTheirTwoAxes) {
  struct Case {
    uint8_t view;
    int32_t world[3];
    int16_t code;
    int16_t x, y;
  };
  const Case cases[] = {
      {v3d_view::plan, {1000, 2000, 0}, 0, 110, 220},
      {v3d_view::plan, {400000, 0, 0}, -1, 0, 0},       // beyond 32000 pixels
      {v3d_view::plan, {0, -400000, 0}, -1, 0, 0},
      {v3d_view::plan, {-137, -5, 0}, 0, -3, 20},       // -3.7 + 0.5 cut toward zero; 19.5 + 0.5
      {v3d_view::frame_x, {1000, 2000, 3000}, 0, 110, 320},  // screen y is world z
      {v3d_view::frame_y, {1000, 2000, 3000}, 0, 210, 320},  // screen x is world y
  };
  for (const Case& k : cases) {
    flat(k.view, 0.1, 10, 20);
    int16_t s[2] = {-9, -9};
    EXPECT_EQ(v3d_project(k.world, s), k.code) << int(k.view) << " " << k.world[0];
    EXPECT_EQ(s[0], k.x) << int(k.view) << " " << k.world[0];
    EXPECT_EQ(s[1], k.y) << int(k.view) << " " << k.world[0];
  }
  flat(v3d_view::plan, 0, 10, 20);
  const int32_t w[3] = {1, 2, 3};
  int16_t s[2] = {-9, -9};
  EXPECT_EQ(v3d_project(w, s), -1);
  EXPECT_EQ(s[0], -9);  // a scale of 0 writes nothing
}

TEST_F(V3dTest, UnprojectTakesTheShownLevelOrLine) {
  SmallGrid grid;
  grid.install(1, 3, 3);
  struct Case {
    uint8_t view;
    int32_t world[3];
  };
  const Case cases[] = {
      {v3d_view::plan, {1000, 2000, 3000}},     // z of node (1, 1) on level 1
      {v3d_view::frame_x, {1000, 6000, 2000}},  // y of node (1, 3) on level 0
      {v3d_view::frame_y, {3000, 1000, 2000}},  // x of node (3, 1) on level 0
      {7, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    flat(k.view, 0.1, 10, 20);
    const int16_t screen[2] = {110, 220};
    int32_t w[3] = {-1, -1, -1};
    EXPECT_EQ(v3d_unproject(screen, w), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w[i], k.world[i]) << int(k.view) << " " << i;
  }
  flat(v3d_view::plan, 0, 10, 20);
  const int16_t screen[2] = {110, 220};
  int32_t w[3] = {-1, -1, -1};
  EXPECT_EQ(v3d_unproject(screen, w), -1);
  EXPECT_EQ(w[0], -1);
  // A grid that does not reach the shown level gives 0 across the view, never a stray read.
  flat(v3d_view::plan, 0.1, 10, 20);
  v3d_state().scene.current_level = 5;
  EXPECT_EQ(v3d_unproject(screen, w), 0);
  EXPECT_EQ(w[2], 0);
}

TEST_F(V3dTest, ViewportCentreAndThePointStraightAhead) {
  v3d_set_viewport(0, 0, 600, 500);
  EXPECT_EQ(v3d_state().cx, 300);
  EXPECT_EQ(v3d_state().cy, 250);
  EXPECT_EQ(v3d_state().sx, 16);
  perspective();
  const int32_t ahead[3] = {0, 0, 0};
  int16_t s[2] = {};
  EXPECT_EQ(v3d_project(ahead, s), 0);
  EXPECT_EQ(s[0], 300);
  EXPECT_EQ(s[1], 250);
  const int32_t right[3] = {1000, -500, 0};  // 128 pixels a metre at this depth
  EXPECT_EQ(v3d_project(right, s), 0);
  EXPECT_EQ(s[0], 428);
  EXPECT_EQ(s[1], 186);
  const int32_t far[3] = {3000, 0, 0};  // outside: written all the same
  EXPECT_EQ(v3d_project(far, s), -1);
  EXPECT_EQ(s[0], 684);
}

TEST_F(V3dTest, CameraFactorsFromEyeMinusTarget) {
  ViewCamera c{};
  c.eye[0] = 4, c.eye[1] = 4, c.eye[2] = 0;
  c.target[0] = 1;  // eye - target = (3, 4, 0)
  v3d_set_camera(&c);
  EXPECT_NEAR(v3d_state().ca, 0, 1e-15);
  EXPECT_NEAR(v3d_state().sa, -1, 1e-15);
  EXPECT_NEAR(v3d_state().ce, 0.6, 1e-15);
  EXPECT_NEAR(v3d_state().se, 0.8, 1e-15);
  ViewCamera same{};  // eye on the target: the factors keep their values
  v3d_set_camera(&same);
  EXPECT_NEAR(v3d_state().sa, -1, 1e-15);
  EXPECT_NEAR(v3d_state().se, 0.8, 1e-15);
  c.eye[0] = 1, c.eye[2] = 0;  // straight above: only the elevation changes
  v3d_set_camera(&c);
  EXPECT_NEAR(v3d_state().sa, -1, 1e-15);
  EXPECT_NEAR(v3d_state().ce, 0, 1e-15);
  EXPECT_NEAR(v3d_state().se, 1, 1e-15);
}

TEST_F(V3dTest, RotationAboutTheCentreIsNotAddedBack) {
  struct Case {
    double angle[3];
    double out[3];
  };
  // (a, b, e) = (1, 2, 3) - centre (0, 0, 1) = (1, 2, 2)
  const Case cases[] = {
      {{0, 0, 0}, {1, 2, 2}},
      {{90, 0, 0}, {1, -2, 2}},   // about x: (a, -e, b)
      {{0, 90, 0}, {2, 2, -1}},   // about y: (e, b, -a)
      {{0, 0, 90}, {-2, 1, 2}},   // about z: (-b, a, e)
  };
  for (const Case& k : cases) {
    ViewCamera c{};
    for (int i = 0; i < 3; ++i) c.angle[i] = k.angle[i];
    c.centre[2] = 1;
    v3d_set_camera(&c);
    const int32_t w[3] = {1000, 2000, 3000};
    v3d_to_metres(0, w);
    v3d_transform(0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v3d_state().cam[0][i], k.out[i], 1e-12) << k.angle[0] << k.angle[1] << k.angle[2];
  }
}

TEST_F(V3dTest, FitTakesTheSmallerAxisRatio) {
  v3d_set_viewport(0, 0, 616, 528);
  ViewCamera c{};
  c.centre[0] = 5, c.centre[1] = 2.5, c.centre[2] = 3;
  c.eye[2] = 10000 * 0.002844;
  v3d_set_camera(&c);
  const int32_t p0[3] = {0, 0, 3000}, p1[3] = {10000, 5000, 3000};
  EXPECT_EQ(v3d_fit(p0, p1), 0);
  EXPECT_EQ(v3d_state().view_origin_x, 83);
  EXPECT_EQ(v3d_state().view_origin_y, 151);
  EXPECT_DOUBLE_EQ(v3d_state().view_scale, 0.045);
  // dx = 0: the scale comes from y alone.
  const int32_t q1[3] = {0, 5000, 3000};
  EXPECT_EQ(v3d_fit(p0, q1), 0);
  EXPECT_DOUBLE_EQ(v3d_state().view_scale, (377 - 151) / 5000.0);
  // Both extents 0: the scale stays.
  EXPECT_EQ(v3d_fit(p0, p0), -1);
  EXPECT_DOUBLE_EQ(v3d_state().view_scale, (377 - 151) / 5000.0);
}

// Eight points on a circle of radius 80 and four faces of four edges each: sixteen chords,
// the last (7 to 1) crossing the circle's axis at x = 80 cos 45.
BoxModel octagon(int32_t cx, int32_t cy) {
  BoxModel m{};
  m.orientation = 1;
  m.point_count = 8;
  m.face_count = 4;
  for (int i = 0; i < 8; ++i) {
    m.point[i][0] = cx + static_cast<int32_t>(std::lround(80 * std::cos(i * M_PI / 4)));
    m.point[i][1] = cy + static_cast<int32_t>(std::lround(80 * std::sin(i * M_PI / 4)));
  }
  const int16_t faces[4][6] = {{5, 0, 1, 2, 3, 4}, {5, 4, 5, 6, 7, 0}, {5, 0, 2, 4, 6, 0}, {5, 1, 3, 5, 7, 1}};
  for (int f = 0; f < 4; ++f)
    for (int k = 0; k < 6; ++k) m.face[f][k] = faces[f][k];
  return m;
}

TEST_F(V3dTest, SixteenFlatEdgesDrawFifteenWhileQueueingAndOneOnFlush) {
  flat(v3d_view::plan, 1, 0, 0);
  BoxModel m = octagon(100, 200);
  EXPECT_EQ(v3d_draw_model(&m), 0);
  EXPECT_EQ(v3d_state().queue_len, 2);
  EXPECT_TRUE(lit(180, 200));   // the first chord (0 to 1) starts at point 0
  EXPECT_FALSE(lit(157, 200));  // the sixteenth, 7 to 1, is still queued
  EXPECT_EQ(v3d_flush(), 0);
  EXPECT_TRUE(lit(157, 200));
  EXPECT_EQ(v3d_state().queue_len, 2);  // the flush leaves the queue
  v3d_state().queue_len = 0;
  EXPECT_EQ(v3d_flush(), -1);
}

TEST_F(V3dTest, OrientationZeroDrawsNothing) {
  flat(v3d_view::plan, 1, 0, 0);
  BoxModel m = octagon(100, 200);
  v3d_draw_model(&m);
  m.orientation = 0;
  EXPECT_EQ(v3d_draw_model(&m), 0);
  EXPECT_EQ(v3d_state().queue_len, 2);  // not even emptied
}

TEST_F(V3dTest, FarEdgesAreDroppedWholeInThreeDAndQueuedAtZeroWhenFlat) {
  perspective();
  const double inside[3] = {0, 0, 10};
  const double far[3] = {390, 0, 10};  // 50,000 pixels to the right
  const double near[3] = {0.5, 0.5, 10};
  v3d_draw_edge(inside, far);
  EXPECT_EQ(v3d_state().queue_len, 0);
  v3d_draw_edge(inside, near);
  ASSERT_EQ(v3d_state().queue_len, 2);
  EXPECT_EQ(v3d_state().queue[1][0], 164);
  EXPECT_EQ(v3d_state().queue[1][1], 264);
  const double behind[3] = {1, 1, 0};
  const double also[3] = {2, 2, 0};
  v3d_draw_edge(behind, also);  // both depths 0
  EXPECT_EQ(v3d_state().queue_len, 2);

  flat(v3d_view::plan, 1, 0, 0);
  BoxModel m = one_face({{50, 60}, {50000, 0}}, {2, 0, 1});
  v3d_draw_model(&m);
  ASSERT_EQ(v3d_state().queue_len, 2);
  EXPECT_EQ(v3d_state().queue[0][0], 50);
  EXPECT_EQ(v3d_state().queue[1][0], 0);
  EXPECT_EQ(v3d_state().queue[1][1], 0);
}

TEST_F(V3dTest, EdgeVisibility) {
  v3d_set_viewport(0, 0, 100, 100);
  struct Case {
    double a[2], b[2];
    bool visible;
  };
  const Case cases[] = {
      {{50, 50}, {500, 500}, true},      // one end inside
      {{100, 100}, {300, 300}, true},    // an end on the border counts as inside
      {{-10, 50}, {110, 50}, true},      // across, left to right
      {{50, 120}, {50, -20}, true},      // across, top to bottom
      {{-10, 120}, {120, -10}, false},   // slanting across with both ends outside
      {{-10, 50}, {50, 150}, false},
      {{200, 50}, {300, 50}, false},
  };
  for (const Case& k : cases) EXPECT_EQ(v3d_edge_visible(k.a, k.b), k.visible) << k.a[0] << "," << k.a[1];
}

// Two squares in the plane z = 0 before the front camera: the left one listed anticlockwise
// on the screen, the right one clockwise.
BoxModel two_squares(int16_t orientation) {
  BoxModel m{};
  m.orientation = orientation;
  m.point_count = 8;
  m.face_count = 2;
  const int32_t pts[8][2] = {{-500, -200}, {-100, -200}, {-100, 200}, {-500, 200},
                             {100, -200},  {500, -200},  {500, 200},  {100, 200}};
  for (int i = 0; i < 8; ++i) m.point[i][0] = pts[i][0], m.point[i][1] = pts[i][1];
  const int16_t faces[2][6] = {{5, 0, 1, 2, 3, 0}, {5, 4, 7, 6, 5, 4}};
  for (int f = 0; f < 2; ++f)
    for (int k = 0; k < 6; ++k) m.face[f][k] = faces[f][k];
  return m;
}

TEST_F(V3dTest, OrientationChoosesTheFacesSeenInThreeD) {
  struct Case {
    int16_t three_d, orientation;
    int points;
    bool left, right;
  };
  const Case cases[] = {
      {1, -1, 8, false, true},  // clockwise faces only
      {1, 1, 8, true, false},
      {0, -1, 16, true, true},  // a flat view draws every face
  };
  for (const Case& k : cases) {
    perspective();
    if (!k.three_d) flat(v3d_view::plan, 0.1, 100, 200);
    BoxModel m = two_squares(k.orientation);
    v3d_draw_model(&m);
    ASSERT_EQ(v3d_state().queue_len, k.points) << k.three_d << " " << k.orientation;
    bool left = false, right = false;
    for (int i = 0; i < v3d_state().queue_len; ++i) (v3d_state().queue[i][0] < 100 ? left : right) = true;
    EXPECT_EQ(left, k.left) << k.three_d << " " << k.orientation;
    EXPECT_EQ(right, k.right) << k.three_d << " " << k.orientation;
  }
}

TEST_F(V3dTest, ProjectingInThreeDEmptiesTheQueue) {
  flat(v3d_view::plan, 1, 0, 0);
  BoxModel m = octagon(100, 200);
  v3d_draw_model(&m);
  perspective();
  const int32_t w[3] = {0, 0, 0};
  int16_t s[2];
  v3d_project(w, s);
  EXPECT_EQ(v3d_state().queue_len, 0);
  EXPECT_EQ(v3d_flush(), -1);
}

TEST_F(V3dTest, FlushFillFillsTheChainOfDistinctPoints) {
  flat(v3d_view::plan, 1, 0, 0);
  BoxModel m = one_face({{20, 20}, {120, 20}, {120, 80}, {20, 80}}, {5, 0, 1, 2, 3, 0});
  v3d_draw_model(&m);
  int16_t chain[kV3dQueuePoints][2];
  ASSERT_EQ(v3d_chain(chain), 4);
  EXPECT_EQ(chain[2][0], 120);
  EXPECT_EQ(chain[2][1], 80);
  EXPECT_FALSE(lit(70, 50));
  EXPECT_EQ(v3d_flush_fill(), 0);
  EXPECT_TRUE(lit(70, 50));
  v3d_state().queue_len = 0;
  EXPECT_EQ(v3d_flush_fill(), -1);
}

TEST_F(V3dTest, ModelIndicesOutsideThePointsAreSkipped) {
  flat(v3d_view::plan, 1, 0, 0);
  BoxModel m = one_face({{0, 0}, {10, 0}}, {4, 0, 1, 7, -1, 0});  // 7 and -1 name no point
  v3d_draw_model(&m);
  EXPECT_EQ(v3d_state().queue_len, 2);
}

}  // namespace
