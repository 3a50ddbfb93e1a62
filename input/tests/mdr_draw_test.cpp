// Member drawing: the list caches, the boxes of walls, openings and beams with their face
// offsets and frame depths, cantilever roots, slab labels, cantilever slab edges, special
// loads, the footing mark and the wall flash, checked on the plan window's pixels.
#include "input/mdr_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "common/framework/fw_text.h"
#include "common/tables/ftftin.h"
#include "input/mdr_settings.h"
#include "input/tests/plan_test_support.h"

namespace {

using input_test::kSpan;
using input_test::kStorey;
using input_test::PlanTest;

constexpr int kWallColour = 1;      // default entries 0 to 4 and 7, 9
constexpr int kBeamColour = 11;
constexpr int kOpeningColour = 14;
constexpr int kSmallBeamColour = 3;
constexpr int kSlabColour = 19;
constexpr int kCantileverSlabColour = 12;
constexpr int kSpecialColour = 14;  // kind 2: entry 11

const int16_t kWallX[3] = {2, 1, 1};  // the segment along x of level 1 from node (1, 1)
const int16_t kWallY[3] = {1, 2, 1};  // the one along y

class Caches : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    build(1, 1, 1);
  }
};

TEST_F(Caches, WallHalfThicknessIsAtLeastOneMillimetre) {
  wall_list(1, 1);
  wall_list(2, 0);
  wall_list(3, 200);
  wall_list(4, 201);
  WlistRecord undefined{};
  wfc_writ(F_WLIST, 4, 1, &undefined);
  struct Case {
    int32_t list;
    int32_t half;
  };
  const Case cases[] = {{1, 1}, {2, 1}, {3, 100}, {4, 101}, {5, 1}, {0, 1}, {99, 1}};
  for (const Case& c : cases) {
    segment(2, 1, 1).wall_list = c.list;
    EXPECT_EQ(mdr_wlist_cache(kWallX), c.half) << c.list;
    EXPECT_EQ(mdr_wlist_cache(kWallX), c.half) << c.list;  // from the cache
  }
  EXPECT_EQ(mdr_caches().wlist[2].key, 3);
  EXPECT_EQ(mdr_caches().wlist[2].count, 2);
  // An edited list shows once the caches are emptied.
  wall_list(3, 300);
  segment(2, 1, 1).wall_list = 3;
  EXPECT_EQ(mdr_wlist_cache(kWallX), 100);
  mdr_clear_list_caches();
  EXPECT_EQ(mdr_wlist_cache(kWallX), 150);
}

TEST_F(Caches, BeamSectionsOfSegmentsAndOfListNumbers) {
  beam_list(1, 300, 600);
  beam_list(2, 0, 0);
  struct Case {
    int32_t list;
    int16_t half_width, depth;
  };
  const Case cases[] = {{1, 150, 600}, {2, 1, 1}, {3, 1, 1}, {0, 1, 1}};
  for (const Case& c : cases) {
    segment(2, 1, 1).beam_list = c.list;
    int16_t w = 0, d = 0;
    mdr_beam_section(kWallX, &w, &d);
    EXPECT_EQ(w, c.half_width) << c.list;
    EXPECT_EQ(d, c.depth) << c.list;
    mdr_beam_section_by_no(c.list - 1, &w, &d);
    EXPECT_EQ(w, c.half_width) << c.list;
    EXPECT_EQ(d, c.depth) << c.list;
  }
}

TEST_F(Caches, OpeningListsEvictTheLeastUsedLowestFirst) {
  for (int n = 1; n <= 34; ++n) opening_list(n, {{static_cast<int16_t>(n), 0, 100, 100}});
  Klist k;
  auto use = [&](int n) {
    segment(2, 1, 1).opening_list = n;
    mdr_klist_cache(kWallX, &k);
    EXPECT_EQ(k.openings[0].ref_x, n);
  };
  for (int n = 1; n <= 32; ++n) use(n);  // every entry taken, each count 0
  use(33);                              // a tie: entry 0 goes
  EXPECT_EQ(mdr_caches().klist[0].key, 33);
  for (int n = 2; n <= 33; ++n) use(n);  // counts 1, entry 1 (list 2) used twice
  use(2);
  use(34);  // entries 0 and 2 onward at 1, entry 1 at 2: entry 0 goes again
  EXPECT_EQ(mdr_caches().klist[0].key, 34);
  EXPECT_EQ(mdr_caches().klist[0].count, 0);
  EXPECT_EQ(mdr_caches().klist[1].key, 2);
  // An undefined list has no openings, and a failed read reads as one.
  Klist empty{};
  empty.count = 3;
  wfc_writ(F_KLIST, 40, 1, &empty);
  segment(2, 1, 1).opening_list = 41;
  mdr_klist_cache(kWallX, &k);
  EXPECT_EQ(k.count, 0);
  segment(2, 1, 1).opening_list = 500;
  mdr_klist_cache(kWallX, &k);
  EXPECT_EQ(k.count, 0);
}

TEST_F(Caches, EndShiftsOnlyWhereTheSegmentCarriesThem) {
  const int16_t shifts[4] = {10, 20, 30, 40};
  std::memcpy(segment(2, 1, 1).end_offset, shifts, sizeof shifts);
  int16_t v[2] = {-1, -1};
  plt_segment_values(0, kWallX, v);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 0);
  cell(2, 1, 1).flags |= segment_flag::end_shift2;
  plt_reset_segment_cache();
  plt_segment_values(0, kWallX, v);
  EXPECT_EQ(v[0], 10);
  EXPECT_EQ(v[1], 20);
  plt_segment_values(1, 2, 1, 1, v);
  EXPECT_EQ(v[0], 30);
  EXPECT_EQ(v[1], 40);
}

// A plan of spans_x by spans_y spans drawn at a fixed mapping on a cleared window.
class Members : public PlanTest {
 protected:
  void plan(int spans_x, int spans_y, double scale, int16_t ox, int16_t oy) {
    build(spans_x, spans_y, 1);
    clear();
    mapping(scale, ox, oy);
  }
  static bool lit(int x, int y, int palette) { return has(x, y, palette); }
  // The lowest row of column x in the palette colour, -1 when there is none.
  static int lowest(int x, int palette) {
    for (int y = 0; y < fw_slot(0)->height; ++y)
      if (has(x, y, palette)) return y;
    return -1;
  }
};

TEST_F(Members, WallFaceOffsetsMoveWallsAndTheirOpenings) {
  struct Case {
    const int16_t* cell;
    int32_t offset;
    // Where the two faces lie, at the wall's middle, and a point they must leave alone.
    int face1[2], face2[2], clear[2];
    int opening[2];
  };
  // Scale 0.05 from (100, 100): the wall of 200 mm is 10 pixels thick.
  const Case cases[] = {
      {kWallX, 100, {225, 100}, {225, 110}, {225, 95}, {175, 110}},
      {kWallX, 0, {225, 95}, {225, 105}, {225, 110}, {175, 105}},
      {kWallY, 100, {100, 225}, {110, 225}, {95, 225}, {110, 175}},
  };
  for (const Case& c : cases) {
    plan(1, 1, 0.05, 100, 100);
    wall_list(1, 200);
    opening_list(1, {{1000, 500, 1000, 1000}});
    IdSeg& cl = cell(c.cell[0], c.cell[1], 1);
    cl.flags = segment_flag::wall | segment_flag::opening | (c.offset ? segment_flag::wall_face : 0);
    WSeg& s = segment(c.cell[0], c.cell[1], 1);
    s.wall_list = 1;
    s.opening_list = 1;
    s.wall_face = c.offset;
    mdr_draw_walls(1, c.cell);
    EXPECT_TRUE(lit(c.face1[0], c.face1[1], kWallColour)) << c.cell[0] << " " << c.offset;
    EXPECT_TRUE(lit(c.face2[0], c.face2[1], kWallColour)) << c.cell[0] << " " << c.offset;
    EXPECT_FALSE(lit(c.clear[0], c.clear[1], kWallColour)) << c.cell[0] << " " << c.offset;
    mdr_draw_openings(1, c.cell);
    EXPECT_TRUE(lit(c.opening[0], c.opening[1], kOpeningColour)) << c.cell[0] << " " << c.offset;
    // Erased in colour 0.
    mdr_draw_openings(0, c.cell);
    mdr_draw_walls(0, c.cell);
    EXPECT_TRUE(points_of(kWallColour).empty());
    EXPECT_TRUE(points_of(kOpeningColour).empty());
  }
}

TEST_F(Members, LevelZeroHasNoWallsOrOpenings) {
  plan(1, 1, 0.05, 100, 100);
  cell(2, 1, 0).flags = segment_flag::wall | segment_flag::opening | segment_flag::beam;
  opening_list(1, {{1000, 500, 1000, 1000}});
  segment(2, 1, 0).opening_list = 1;
  const int16_t at0[3] = {2, 1, 0};
  mdr_draw_walls(1, at0);
  mdr_draw_openings(1, at0);
  EXPECT_TRUE(points_of(kWallColour).empty());
  EXPECT_TRUE(points_of(kOpeningColour).empty());
  mdr_draw_beams(1, at0);
  EXPECT_FALSE(points_of(kBeamColour).empty());
}

TEST_F(Members, EmptyOpeningEntriesAreSkippedAndTheRestDrawn) {
  plan(1, 1, 0.05, 100, 100);
  cell(2, 1, 1).flags = segment_flag::wall | segment_flag::opening;
  opening_list(1, {{500, 0, 0, 0}, {3000, 500, 1000, 1000}});
  segment(2, 1, 1).opening_list = 1;
  mdr_draw_openings(1, kWallX);
  EXPECT_TRUE(lit(275, 100, kOpeningColour));  // 3000 to 4000 mm: pixels 250 to 300
  EXPECT_FALSE(lit(225, 100, kOpeningColour));
}

TEST_F(Members, AnOpeningCountBeyondFiveDrawsTheFiveEntries) {
  plan(1, 1, 0.05, 100, 100);
  cell(2, 1, 1).flags = segment_flag::wall | segment_flag::opening;
  opening_list(1, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {4000, 500, 500, 1000}});
  Klist k{};
  wfc_read(F_KLIST, 0, 1, &k);
  k.count = 9;  // more than the record holds
  wfc_writ(F_KLIST, 0, 1, &k);
  segment(2, 1, 1).opening_list = 1;
  mdr_draw_openings(1, kWallX);
  EXPECT_TRUE(lit(310, 100, kOpeningColour));  // the fifth entry, 4000 to 4500 mm
}

TEST_F(Members, FramesShowTheVerticalDepthOfSlopingBeams) {
  build(1, 1, 1);
  beam_list(1, 300, 500);
  // Along x rising 30 degrees; along y rising 500 mm (across the X frame).
  node(3, 1, 1).z = kStorey + static_cast<int32_t>(std::lround(kSpan * std::tan(M_PI / 6)));
  node(1, 3, 1).z = kStorey + 500;
  for (const int16_t* c : {kWallX, kWallY}) {
    cell(c[0], c[1], 1).flags = segment_flag::beam;
    segment(c[0], c[1], 1).beam_list = 1;
  }
  struct Case {
    uint8_t view;
    const int16_t* cell;
    int column;
    int bottom;  // lowest pixel row of the beam in that column
  };
  const Case cases[] = {
      // 200 mm along: top at 3115, bottom 500 / cos 30 = 577 lower, at 2538 mm: row 176.
      {v3d_view::frame_x, kWallX, 110, 176},
      {v3d_view::plan, kWallX, 110, 93},   // the plan keeps the stored depth: only its width
      {v3d_view::frame_x, kWallY, 100, 175},  // across the frame: 3000 - 500 mm
  };
  for (const Case& c : cases) {
    view(c.view, 1);
    clear();
    mapping(0.05, 100, c.view == v3d_view::plan ? 100 : 50);
    mdr_draw_beams(1, c.cell);
    EXPECT_NEAR(lowest(c.column, kBeamColour), c.bottom, 1) << int(c.view) << " " << c.cell[0];
  }
}

TEST_F(Members, SmallBeamsOfAPanel) {
  plan(1, 1, 0.05, 100, 100);
  beam_list(1, 200, 400);
  SSeg& p = panel(2, 2, 1);
  p.ref_x = 0, p.ref_y = 0, p.ref_z = kStorey;
  const int16_t line[6] = {2500, 0, 0, 2500, 5000, 0};
  std::memcpy(p.beam_table[1], line, sizeof line);
  p.beam_list[0] = 1;
  cell(2, 2, 1).flags = panel_flag::small_beams;
  const int16_t at[3] = {2, 2, 1};
  mdr_draw_small_beams(1, at);
  EXPECT_TRUE(points_of(kSmallBeamColour).empty());  // no beams counted
  p.beam_count = 1;
  mdr_draw_small_beams(1, at);
  EXPECT_TRUE(lit(220, 225, kSmallBeamColour));  // 2400 mm
  EXPECT_TRUE(lit(230, 225, kSmallBeamColour));  // 2600 mm
  p.beam_count = 99;  // beyond the record's lines: bounded, no stray read
  mdr_draw_small_beams(1, at);
}

TEST_F(Members, CantileverRootsFollowTheirGridLine) {
  build(2, 2, 1);  // nodes 1, 3, 5 each way
  node(3, 1, 1).z = kStorey + 1000;
  struct Case {
    int16_t node[3];
    int16_t dist[2];
    int32_t root[3];
  };
  const Case cases[] = {
      {{1, 1, 1}, {-500, 0}, {500, 0, kStorey}},          // no node two back: +x
      {{3, 3, 1}, {-500, 0}, {4500, 5000, kStorey}},
      {{3, 3, 1}, {0, 700}, {5000, 5700, kStorey}},
      {{5, 3, 1}, {500, 0}, {10500, 5000, kStorey}},       // none forward: +x all the same
      {{1, 1, 1}, {2500, 0}, {2500, 0, kStorey + 500}},    // rising towards node (3, 1)
      {{3, 3, 1}, {0, 0}, {5000, 5000, kStorey}},
  };
  for (const Case& c : cases) {
    int32_t root[3];
    mdr_cantilever_root(c.node, c.dist, root);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(root[k], c.root[k]) << c.node[0] << "," << c.node[1] << " " << c.dist[0] << " " << k;
  }
}

TEST_F(Members, CantileverBeamsInTheirColours) {
  plan(2, 2, 0.05, 100, 100);
  beam_list(1, 200, 400);
  PSeg& n = node(3, 3, 1);
  n.cantilever[1].beam_list = 1;
  n.cantilever[1].dx = 0;
  n.cantilever[1].dy = -2000;
  cell(3, 3, 1).flags = node_flag::cantilever_beam;
  const int16_t at[3] = {3, 3, 1};
  mdr_draw_cantilever_beams(1, at);
  EXPECT_TRUE(points_of(13).empty());           // side 0 has no beam
  EXPECT_TRUE(lit(350 - 5, 300, 17));             // side 1: from (5000, 5000) 2000 mm down
}

TEST_F(Members, RotationsAboutAPivot) {
  const int32_t pivot[3] = {1000, 0, 0};
  int32_t p[1][3] = {{2000, 0, 5}};
  mdr_rotate_xy(90, pivot, 1, p);
  EXPECT_EQ(p[0][0], 1000);
  EXPECT_EQ(p[0][1], 1000);
  EXPECT_EQ(p[0][2], 5);
  int32_t q[1][3] = {{2000, 7, 0}};
  mdr_rotate_xz(90, pivot, 1, q);
  EXPECT_EQ(q[0][0], 1000);
  EXPECT_EQ(q[0][1], 7);
  EXPECT_EQ(q[0][2], 1000);
  int32_t r[1][3] = {{0, 1000, 0}};
  mdr_rotate_yz(-90, pivot, 1, r);
  EXPECT_EQ(r[0][1], 0);
  EXPECT_EQ(r[0][2], -999);  // -1000 + 0.5, cut toward zero
}

TEST_F(Members, WallAnglesBeyondOneDegree) {
  build(1, 1, 1);
  struct Case {
    int32_t end_y, top_start_y;
    double plan, lean_x;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {50, 0, 0, 0},                                          // 0.57 degrees
      {500, 0, std::atan2(5000.0, 500.0) * 180 / M_PI - 90, 0},
      {0, 300, 0, std::atan2(300.0, 3000.0) * 180 / M_PI},     // leaning wall
  };
  for (const Case& c : cases) {
    node(3, 1, 0).y = c.end_y;
    node(1, 1, 1).y = c.top_start_y;
    double plan, lean_y, lean_x;
    mdr_wall_angles(kWallX, &plan, &lean_y, &lean_x);
    EXPECT_NEAR(plan, c.plan, 1e-9) << c.end_y;
    EXPECT_NEAR(lean_x, c.lean_x, 1e-9) << c.top_start_y;
    EXPECT_EQ(lean_y, 0);
  }
}

TEST_F(Members, SpecialLoadsRunOverTheirSpans) {
  struct Case {
    int32_t spans;  // high 16 bits of the load word
    int end;        // pixel column of the end node
  };
  // Nodes 1 to 9 at 2500 mm steps; scale 0.025 from x 50: node 3 at 175, node 9 at 550.
  const Case cases[] = {{2, 550}, {0, 300}, {-1, 300}, {10, 550}};
  for (const Case& c : cases) {
    plan(4, 1, 0.025, 50, 100);
    const int16_t at[3] = {4, 1, 1};
    cell(4, 1, 1).flags = segment_flag::special_load << 2;
    segment(4, 1, 1).special_load[2] = static_cast<int32_t>(static_cast<uint32_t>(c.spans) << 16) | 1;
    mdr_draw_special_loads(1, at, 0);  // another kind: nothing
    EXPECT_TRUE(points_of(kSpecialColour).empty() && points_of(6).empty());
    mdr_draw_special_loads(1, at, 2);
    EXPECT_TRUE(lit(c.end - 2, 100, kSpecialColour)) << c.spans;
    EXPECT_FALSE(lit(c.end + 2, 100, kSpecialColour)) << c.spans;
    EXPECT_TRUE(lit(175 - 6, 100, kSpecialColour)) << c.spans;  // the circle round the start node
  }
}

TEST_F(Members, SlabLabelsAtTheCentreOfTheirRangeOrPiece) {
  plan(3, 2, 0.04, 100, 100);
  fw_set_font_size(8, 16);
  SSeg& p = panel(2, 2, 1);
  p.ref_x_index = 6;
  p.ref_y_index = 4;
  p.strip_slab[0] = 5;
  cell(2, 2, 1).flags = panel_flag::slab | panel_flag::small_beams;
  const int16_t at[3] = {2, 2, 1};
  mdr_draw_slabs(1, at);
  // Nodes (1, 1) to (7, 5): the middle (7500, 5000) at (400, 300).
  auto pts = points_of(kSlabColour);
  ASSERT_FALSE(pts.empty());
  int lo[2] = {9999, 9999}, hi[2] = {-1, -1};
  for (const auto& q : pts)
    for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], q[k]), hi[k] = std::max(hi[k], q[k]);
  EXPECT_NEAR((lo[0] + hi[0]) / 2.0, 400, 4);
  EXPECT_NEAR((lo[1] + hi[1]) / 2.0, 300, 5);
  // A far corner off the grid gives no label.
  clear();
  p.ref_x_index = 40;
  mdr_draw_slabs(1, at);
  EXPECT_TRUE(points_of(kSlabColour).empty());
  // Per piece: piece 0 without a number has no label, piece 1 (right of line 1) has one.
  cell(2, 2, 1).flags = panel_flag::small_beams;
  p.beam_count = 1;
  p.ref_x = 0, p.ref_y = 0, p.ref_z = kStorey;
  const int16_t lines[3][6] = {{0, 0, 0, 0, 5000, 0}, {2500, 0, 0, 2500, 5000, 0}, {5000, 0, 0, 5000, 5000, 0}};
  std::memcpy(p.beam_table, lines, sizeof lines);
  p.strip_slab[0] = 0;
  p.strip_slab[1] = 7;
  mdr_draw_slabs(1, at);
  pts = points_of(kSlabColour);
  ASSERT_FALSE(pts.empty());
  for (const auto& q : pts) EXPECT_GT(q[0], 100 + 2500 * 0.04) << q[0];
  // Lower slabs: their own flags and numbers.
  clear();
  cell(2, 2, 1).flags = panel_flag::lower_slab;
  p.ref_x_index = 2;
  p.ref_y_index = 2;
  p.lower_slab[0] = 3;
  mdr_draw_slabs(1, at);
  EXPECT_TRUE(points_of(kSlabColour).empty());
  mdr_draw_lower_slabs(1, at);
  EXPECT_FALSE(points_of(kSlabColour).empty());
}

TEST_F(Members, CantileverSlabEdges) {
  struct Case {
    bool start_beam;
    int16_t side;
    int outer_y;             // row of the outer edge
    int start_line_x;        // column of the start side line, -1 none
    int end_line_x;
  };
  // Segment (0, 0) to (5000, 0) at scale 0.05 from (100, 100); start 1000, length 2000,
  // projection 1000.
  const Case cases[] = {
      {false, 0, 150, 150, 250},  // side 0 lies to the left: towards +y
      {false, 1, 50, 150, 250},
      {true, 0, 150, -1, 200},    // the beam closes the start; the end counts from the node
  };
  for (const Case& c : cases) {
    plan(1, 1, 0.05, 100, 100);
    beam_list(1, 200, 400);
    cell(2, 1, 1).flags = segment_flag::cantilever_slab;
    CantileverSlabBlock& b = segment(2, 1, 1).cantilever[0];
    b = CantileverSlabBlock{c.side, 1, 1000, 2000, 1000, 0, 0, {}};
    if (c.start_beam) {
      node(1, 1, 1).cantilever[0].beam_list = 1;
      node(1, 1, 1).cantilever[0].dy = 1000;
    }
    mdr_draw_cantilever_slabs(1, kWallX);
    const int mid_x = c.start_beam ? 150 : 200;
    EXPECT_TRUE(lit(mid_x, c.outer_y, kCantileverSlabColour)) << c.start_beam << c.side;
    const int half = (c.outer_y + 100) / 2;
    if (c.start_line_x >= 0) {
      EXPECT_TRUE(lit(c.start_line_x, half, kCantileverSlabColour)) << c.side;
    }
    EXPECT_TRUE(lit(c.end_line_x, half, kCantileverSlabColour)) << c.start_beam << c.side;
    if (c.start_beam) {
      EXPECT_FALSE(lit(150, half, kCantileverSlabColour));
    }
    EXPECT_TRUE(points_of(15).empty());
    mdr_draw_lower_cantilever_slabs(1, kWallX);  // no lower flag
    EXPECT_TRUE(points_of(14).empty());
  }
  // The lower sides: W_SEG2, palette 14 and 15.
  plan(1, 1, 0.05, 100, 100);
  cell(2, 1, 1).flags = segment_flag::lower_cantilever_slab;
  segment2(2, 1, 1).lower[0] = CantileverSlabBlock{0, 1, 0, 5000, 1000, 0, 0, {}};
  segment2(2, 1, 1).lower[1] = CantileverSlabBlock{1, 1, 0, 5000, 1000, 0, 0, {}};
  mdr_draw_lower_cantilever_slabs(1, kWallX);
  EXPECT_TRUE(lit(225, 150, 14));
  EXPECT_TRUE(lit(225, 50, 15));
}

TEST_F(Members, FootingMarkAtTheLoadPoint) {
  struct Case {
    int32_t distance;
    int circle_left;  // the circle's leftmost column on its row
  };
  // Piece (0, 0) to (5000, 0); scale 0.05 from (100, 100); the circle 15 pixels across.
  const Case cases[] = {{9999999, 218}, {1000, 143}};
  for (const Case& c : cases) {
    plan(1, 1, 0.05, 100, 100);
    cell(2, 1, 1).flags = segment_flag::beam;
    KslistRecord group{};
    group.centre_position = c.distance;
    wfc_writ(F_KSLIST, 0, 1, &group);
    WlSqarItem item{};
    const int32_t outline[5][3] = {{0, 0, 2000}, {5000, 0, 2000}, {5000, 0, 3000}, {0, 0, 3000}, {0, 0, 2000}};
    std::memcpy(item.outline, outline, sizeof outline);
    item.col_load = 4;
    item.footing = 1;
    mdr_draw_footing_point(1, kWallX, &item);
    EXPECT_TRUE(lit(c.circle_left, 100, 1) || lit(c.circle_left + 1, 100, 1)) << c.distance;
  }
  // A group beyond the table draws no circle.
  plan(1, 1, 0.05, 100, 100);
  cell(2, 1, 1).flags = segment_flag::beam;
  WlSqarItem item{};
  item.outline[2][0] = 5000;
  item.footing = 9;
  mdr_draw_footing_point(1, kWallX, &item);
  EXPECT_FALSE(lit(218, 100, 1) || lit(219, 100, 1));
}

TEST_F(Members, WallFlashLeavesThePicture) {
  plan(1, 1, 0.05, 100, 100);
  view(v3d_view::frame_x, 1);
  clear();
  mdr_draw_walls(1, kWallX);
  const auto before = frame();
  mdr_flash_wall_face(1, kWallX);
  EXPECT_EQ(frame(), before);
  EXPECT_EQ(fw_xor_mode(), 0);
}

}  // namespace
