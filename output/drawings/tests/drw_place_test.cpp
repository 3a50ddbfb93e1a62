// Tests of the placement of a figure's labels on paper: the least move that clears a label,
// blocks that move as one, leader lines, and labels held until their figure is done.
#include "output/drawings/drw_place.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "output/drawings/drw_prim.h"

namespace {

TEST(DrwPlace, BoxNearSegment) {
  const DrwLabelBox b{0, 0, 4, 2};
  struct Case {
    const char* what;
    PrnPoint a, e;
    double reach;
    bool near;
  } cases[] = {
      {"through the middle", {-1, 1}, {5, 1}, 0, true},
      {"inside", {1, 1}, {2, 1.5}, 0, true},
      {"above, out of reach", {-1, 2.5}, {5, 2.5}, 0.3, false},
      {"above, within reach", {-1, 2.2}, {5, 2.2}, 0.3, true},
      {"diagonal past a corner", {4.5, -1}, {6, 0.5}, 0.3, false},
      {"diagonal across a corner", {3, -0.5}, {5, 1.5}, 0, true},
      {"upright beside it", {4.2, -5}, {4.2, 5}, 0.1, false},
  };
  for (const Case& k : cases) EXPECT_EQ(drw_box_near_segment(b, k.a, k.e, k.reach), k.near) << k.what;
}

TEST(DrwPlace, LeastMoveAlongThenAcross) {
  const DrwLabelBox label{10, 10, 14, 12};
  const PrnPoint at{12, 11};
  struct Case {
    const char* what;
    DrwObstacles o;
    int along;
    PrnPoint want;
  };
  std::vector<Case> cases;
  cases.push_back({"clear where written", {}, 0, {0, 0}});
  {
    DrwObstacles o;
    o.boxes = {{8, 10, 11, 12}};  // a label over its left end: it slides right, a word's gap off
    cases.push_back({"clear of a label, along x", o, 0, {1.75, 0}});
  }
  {
    DrwObstacles o;
    o.strokes = {{{12.5, 0}, {12.5, 30}, 0.05}};  // an upright line through it
    cases.push_back({"off an upright line: along y is no use, across", o, 1, {-2.0, 0}});
  }
  {
    DrwObstacles o;
    o.strokes = {{{0, 11}, {30, 11}, 0.15}};  // a flat line through it, the label along x
    cases.push_back({"off a flat line: across", o, 0, {0, 1.5}});
  }
  {
    DrwObstacles o;
    o.frame = {0, 0, 13, 30};  // the frame's edge cuts its right end
    cases.push_back({"inside the frame", o, 0, {-1.0, 0}});
  }
  {
    DrwObstacles o;
    o.areas = {{{11, 9}, {20, 9}, {20, 13}, {11, 13}}};  // a black area under its right part
    cases.push_back({"off a black area", o, 0, {-3.5, 0}});
  }
  for (const Case& k : cases) {
    PrnPoint d;
    EXPECT_TRUE(drw_clear_move(k.o, {label}, k.along, at, 2, &d)) << k.what;
    EXPECT_NEAR(d.x, k.want.x, 1e-9) << k.what;
    EXPECT_NEAR(d.y, k.want.y, 1e-9) << k.what;
  }
}

TEST(DrwPlace, BlockMovesAsOneAndLeaderKeepsOffLabels) {
  // Moment over shear: the two rows move together off a label under the lower one.
  const std::vector<DrwLabelBox> block = {{10, 12, 14, 14}, {10, 10, 15, 12}};
  DrwObstacles o;
  o.boxes = {{9, 8, 16, 10.5}};
  PrnPoint d;
  ASSERT_TRUE(drw_clear_move(o, block, 0, {12, 12}, 2, &d));
  EXPECT_NEAR(d.x, 0, 1e-9);
  EXPECT_NEAR(d.y, 0.75, 1e-9);  // across: 0.5 over the label and the gap between labels
  // A move longer than the height needs a leader from the point that crosses no label: with a
  // label between the point and the only clear place across, the block goes round it.
  DrwObstacles walled;
  walled.strokes = {{{0, 11}, {30, 11}, 0.05}, {{12, 0}, {12, 30}, 0.05}};
  walled.boxes = {{9, 13, 20, 16}};
  ASSERT_TRUE(drw_clear_move(walled, {{10, 10.5, 14, 12.5}}, 0, {12, 11}, 2, &d));
  PrnPoint l[2];
  drw_leader({12, 11}, {10 + d.x, 10.5 + d.y, 14 + d.x, 12.5 + d.y}, l);
  for (const DrwLabelBox& b : walled.boxes) EXPECT_FALSE(drw_box_near_segment(b, l[0], l[1], 0));
  // Nowhere clear within reach: false, and the place that touches the fewest.
  DrwObstacles full;
  full.frame = {0, 0, 3, 1};
  EXPECT_FALSE(drw_clear_move(full, {{10, 10, 14, 12}}, 0, {12, 11}, 2, &d));
}

// A figure on paper holds its labels: the frame's stand, the drawing's move clear of lines drawn
// after them, a block keeps its rows together and gets a leader when moved far.
TEST(DrwPlace, FigureHoldsItsLabelsUntilDone) {
  DrwContext c;
  std::vector<DrwRecord> rec;
  c.recorder = &rec;
  c.print_scale = 100;
  drw_figure_begin(c, {0, 0, 200, 200});
  char frame_name[] = "X1";
  drw_label(c, 0, 0, 30, 52, frame_name);  // the frame's: stands
  c.content = true;
  char value[] = "12.50";
  drw_label(c, 0, 0, 30, 52, value);  // on the frame's name: moves
  drw_block_begin(c, DrwPoint{4000, 4000, 0}, 0);
  char moment[] = "-3.00", shear[] = "(1.00)";
  drw_label(c, 0, 0, 60, 62, moment);
  drw_label(c, 0, 0, 60, 59.5, shear);
  drw_block_end(c);
  // A line drawn after them through the block's lower row.
  const DrwPoint line[2] = {{3000, 3800, 0}, {6000, 3800, 0}};
  drw_paper_line(c, 2, line);
  EXPECT_TRUE(std::none_of(rec.begin(), rec.end(), [](const DrwRecord& r) { return r.what == "label"; }));
  c.content = false;
  drw_figure_end(c);
  std::vector<const DrwRecord*> labels;
  for (const DrwRecord& r : rec)
    if (r.what == "label") labels.push_back(&r);
  ASSERT_EQ(labels.size(), 4u);
  EXPECT_EQ(labels[0]->text, "X1");
  EXPECT_DOUBLE_EQ(labels[0]->paper[0].x, 30);
  EXPECT_DOUBLE_EQ(labels[0]->paper[0].y, 52);
  EXPECT_EQ(labels[1]->text, "12.50");
  const DrwLabelBox name = drw_label_box(0, 0, 30, 52, 2), moved = drw_label_box(0, 0, labels[1]->paper[0].x, labels[1]->paper[0].y, 5);
  EXPECT_FALSE(std::min(name.right, moved.right) > std::max(name.left, moved.left) &&
               std::min(name.top, moved.top) > std::max(name.bottom, moved.bottom));
  EXPECT_DOUBLE_EQ(labels[1]->paper[0].y, 52);  // slid along x
  // The block: the two rows moved by one offset, clear of the line at y 58 (20 + 3800 / 100).
  const double dx = labels[2]->paper[0].x - 60, dy = labels[2]->paper[0].y - 62;
  EXPECT_DOUBLE_EQ(labels[3]->paper[0].x - 60, dx);
  EXPECT_DOUBLE_EQ(labels[3]->paper[0].y - 59.5, dy);
  const DrwLabelBox lower = drw_label_box(0, 0, labels[3]->paper[0].x, labels[3]->paper[0].y, 6);
  EXPECT_FALSE(drw_box_near_segment(lower, {50, 58}, {80, 58}, 0.15));
  EXPECT_FALSE(c.holding);
  // Held no more: a label now is printed at once.
  char later[] = "1";
  drw_label(c, 0, 0, 10, 10, later);
  EXPECT_EQ(rec.back().text, "1");
}

}  // namespace
