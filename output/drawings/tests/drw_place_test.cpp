// Tests of the placement of a figure's labels on paper: the least move that clears a label,
// blocks that move as one, leader lines, and labels held until their figure is done.
#include "output/drawings/drw_place.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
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
    EXPECT_EQ(drw_clear_move(k.o, {label}, k.along, at, 2, &d), DrwFit::clear) << k.what;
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
  ASSERT_EQ(drw_clear_move(o, block, 0, {12, 12}, 2, &d), DrwFit::clear);
  EXPECT_NEAR(d.x, 0, 1e-9);
  EXPECT_NEAR(d.y, 0.75, 1e-9);  // across: 0.5 over the label and the gap between labels
  // A move longer than the height needs a leader from the point that crosses no label: with a
  // label between the point and the only clear place across, the block goes round it.
  DrwObstacles walled;
  walled.strokes = {{{0, 11}, {30, 11}, 0.05}, {{12, 0}, {12, 30}, 0.05}};
  walled.boxes = {{9, 13, 20, 16}};
  ASSERT_EQ(drw_clear_move(walled, {{10, 10.5, 14, 12.5}}, 0, {12, 11}, 2, &d), DrwFit::clear);
  PrnPoint l[2];
  drw_leader({12, 11}, {10 + d.x, 10.5 + d.y, 14 + d.x, 12.5 + d.y}, l);
  for (const DrwLabelBox& b : walled.boxes) EXPECT_FALSE(drw_box_near_segment(b, l[0], l[1], 0));
  // A frame about its point too small to hold it: nowhere, and no move.
  DrwObstacles full;
  full.frame = {11, 10.5, 13, 11.5};
  EXPECT_EQ(drw_clear_move(full, {{10, 10, 14, 12}}, 0, {12, 11}, 2, &d), DrwFit::nowhere);
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 0);
  // In a mesh of lines up to the frame's top edge: the place that touches the fewest is within
  // the frame, though above its edge the block would touch nothing.
  DrwObstacles meshed;
  meshed.frame = {0, 0, 40, 13};
  for (double y = 1; y <= 13; y += 1.5) meshed.strokes.push_back({{-20, y}, {60, y}, 0.05});
  for (double x = 0; x <= 40; x += 2) meshed.strokes.push_back({{x, -20}, {x, 13}, 0.05});
  EXPECT_EQ(drw_clear_move(meshed, {{10, 10, 14, 12}}, 0, {12, 11}, 2, &d), DrwFit::touching);
  EXPECT_LE(12 + d.y, 13);
  // Hemmed in by labels on every side: every place within the frame stands over one: nowhere.
  DrwObstacles hemmed;
  hemmed.frame = {0, 0, 40, 13};
  for (double x = 2; x < 24; x += 3)
    for (double y = 1; y < 12; y += 2.6) hemmed.boxes.push_back({x, y, x + 2.5, y + 2.2});
  EXPECT_EQ(drw_clear_move(hemmed, {{10, 10, 14, 12}}, 0, {12, 11}, 2, &d), DrwFit::nowhere);
}

// The plain search the placement makes, every obstacle tested at every move: the moves along,
// across, then both ways on a grid nearest first, else the grid's move touching the fewest.
struct PlainSearch {
  static constexpr double kWordGap = 0.6, kLabelGap = 0.15, kLineGap = 0.35;
  const DrwObstacles& o;
  const std::vector<DrwLabelBox>& block;

  static bool meet(const DrwLabelBox& a, const DrwLabelBox& b) {
    return std::min(a.right, b.right) > std::max(a.left, b.left) && std::min(a.top, b.top) > std::max(a.bottom, b.bottom);
  }
  static bool in_area(const PrnPoint& p, const std::vector<PrnPoint>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const PrnPoint &a = poly[i], &b = poly[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
  }
  static bool meets_area(const DrwLabelBox& box, const std::vector<PrnPoint>& poly) {
    if (poly.size() < 3) return false;
    for (const PrnPoint& p : poly)
      if (p.x > box.left && p.x < box.right && p.y > box.bottom && p.y < box.top) return true;
    for (const PrnPoint& p : {PrnPoint{box.left, box.bottom}, PrnPoint{box.right, box.bottom}, PrnPoint{box.right, box.top},
                              PrnPoint{box.left, box.top}, PrnPoint{(box.left + box.right) / 2, (box.bottom + box.top) / 2}})
      if (in_area(p, poly)) return true;
    for (size_t i = 0; i < poly.size(); ++i)
      if (drw_box_near_segment(box, poly[i], poly[(i + 1) % poly.size()], 0)) return true;
    return false;
  }
  int conflicts(const PrnPoint& d, int limit) const {
    int n = 0;
    const bool framed = o.frame.right > o.frame.left && o.frame.top > o.frame.bottom;
    for (const DrwLabelBox& raw : block) {
      const DrwLabelBox b{raw.left + d.x, raw.bottom + d.y, raw.right + d.x, raw.top + d.y};
      if (framed && (b.left < o.frame.left || b.right > o.frame.right || b.bottom < o.frame.bottom || b.top > o.frame.top))
        if (++n >= limit) return n;
      const DrwLabelBox spaced{b.left - kWordGap, b.bottom - kLabelGap, b.right + kWordGap, b.top + kLabelGap};
      for (const DrwLabelBox& p : o.boxes)
        if (meet(spaced, p) && ++n >= limit) return n;
      for (const DrwStroke& s : o.strokes)
        if (drw_box_near_segment(b, s.a, s.b, s.reach + kLineGap) && ++n >= limit) return n;
      const DrwLabelBox g{b.left - kLineGap, b.bottom - kLineGap, b.right + kLineGap, b.top + kLineGap};
      for (const std::vector<PrnPoint>& a : o.areas)
        if (meets_area(g, a) && ++n >= limit) return n;
    }
    return n;
  }
  bool clear(const PrnPoint& d, const PrnPoint& at, double leader) const { return conflicts(d, 1) == 0 && led(d, at, leader); }
  // Whether a move needs no leader, or its leader keeps off every placed label (but one over
  // its point).
  bool led(const PrnPoint& d, const PrnPoint& at, double leader) const {
    if (std::hypot(d.x, d.y) <= leader) return true;
    DrwLabelBox whole = block.front();
    for (const DrwLabelBox& x : block)
      whole = {std::min(whole.left, x.left), std::min(whole.bottom, x.bottom), std::max(whole.right, x.right),
               std::max(whole.top, x.top)};
    PrnPoint l[2];
    drw_leader(at, {whole.left + d.x, whole.bottom + d.y, whole.right + d.x, whole.top + d.y}, l);
    for (const DrwLabelBox& p : o.boxes) {
      const bool under = at.x > p.left && at.x < p.right && at.y > p.bottom && at.y < p.top;
      if (!under && drw_box_near_segment(p, l[0], l[1], kLabelGap)) return false;
    }
    return true;
  }
  // Whether a box of the moved block comes within the gaps of a note.
  bool near_note(const PrnPoint& d) const {
    for (const DrwLabelBox& b : block)
      for (const DrwLabelBox& r : o.notes)
        if (meet({b.left + d.x - kWordGap, b.bottom + d.y - kLabelGap, b.right + d.x + kWordGap, b.top + d.y + kLabelGap}, r))
          return true;
    return false;
  }
  // Whether the move keeps the block within the frame and off every label, or need not: its
  // point is outside the frame.
  bool within(const PrnPoint& d, const PrnPoint& at) const {
    const bool framed = o.frame.right > o.frame.left && o.frame.top > o.frame.bottom;
    if (framed && (at.x < o.frame.left || at.x > o.frame.right || at.y < o.frame.bottom || at.y > o.frame.top))
      return true;
    for (const DrwLabelBox& b : block)
      for (const DrwLabelBox& p : o.boxes)
        if (meet({b.left + d.x, b.bottom + d.y, b.right + d.x, b.top + d.y}, p)) return false;
    if (!framed) return true;
    for (const DrwLabelBox& b : block)
      if (b.left + d.x < o.frame.left || b.right + d.x > o.frame.right || b.bottom + d.y < o.frame.bottom ||
          b.top + d.y > o.frame.top)
        return false;
    return true;
  }
  DrwFit move(int along, const PrnPoint& at, double leader, PrnPoint* d) const {
    *d = {0, 0};
    if (clear(*d, at, leader)) return DrwFit::clear;
    for (const auto& [direction, reach] : {std::pair{along, 4.0}, std::pair{1 - along, 6.0}})
      for (double s = 0.25; s <= reach + 1e-9; s += 0.25)
        for (double sign : {1.0, -1.0}) {
          *d = direction == 0 ? PrnPoint{sign * s, 0} : PrnPoint{0, sign * s};
          if (clear(*d, at, leader)) return DrwFit::clear;
        }
    std::vector<PrnPoint> grid;
    for (int i = -24; i <= 24; ++i)
      for (int j = -24; j <= 24; ++j)
        if (i != 0 && j != 0 && std::hypot(i, j) * 0.5 <= 12) grid.push_back({i * 0.5, j * 0.5});
    std::stable_sort(grid.begin(), grid.end(),
                     [](const PrnPoint& a, const PrnPoint& b) { return std::hypot(a.x, a.y) < std::hypot(b.x, b.y); });
    for (const PrnPoint& g : grid)
      if (clear(g, at, leader)) {
        *d = g;
        return DrwFit::clear;
      }
    // Where it stands, then the grid: the first that keeps within the frame, a gap off every
    // note and its leader off them, touching the fewest; of those touching no more whose
    // leader keeps off every label when that one's does not and there are such.
    *d = {0, 0};
    grid.insert(grid.begin(), PrnPoint{0, 0});
    DrwObstacles kept;
    kept.boxes = o.notes;
    const PlainSearch notes{kept, block};
    bool any = false;
    int first_fewest = 0;
    for (bool led_only : {false, true}) {
      int fewest = 1 << 30;
      bool found = false;
      PrnPoint best;
      for (const PrnPoint& g : grid)
        if (within(g, at) && !near_note(g) && notes.led(g, at, leader) && (!led_only || led(g, at, leader)))
          if (const int n = conflicts(g, 1 << 30); !found || n < fewest) {
            found = true;
            fewest = n;
            best = g;
          }
      if (found && (!led_only || fewest <= first_fewest)) *d = best;
      if (!led_only) first_fewest = fewest;
      any = any || found;
      if (!found || led(*d, at, leader)) break;
    }
    return any ? DrwFit::touching : DrwFit::nowhere;
  }
};

// In crowded figures (labels over labels, long lines across the paper, lines on a slope,
// black areas, boxes on the edges of the search's cells, left of and below the origin, frames
// that cut the search short, with edges on its steps or open to one side), the move found is
// the plain search's, to the last bit, whether it clears or touches the fewest.
TEST(DrwPlace, CrowdedFiguresMoveAsThePlainSearch) {
  uint32_t seed = 12345;
  auto next = [&](double low, double high) {
    seed = seed * 1664525u + 1013904223u;
    return low + (high - low) * ((seed >> 8) / double(1 << 24));
  };
  enum Frame { kNone, kWide, kTight, kOnSteps, kOpen, kBeyond };
  struct Scene {
    const char* what;
    double x0, y0;  // where the crowd stands
    int labels, lines;
    bool areas, sloping;
    Frame frame;
    bool note = false;  // a note's box in the crowd, just above the block
  } scenes[] = {
      {"sparse", 40, 30, 6, 2, false, false, kNone},
      {"crowded labels", 40, 30, 60, 0, false, false, kNone},
      {"crowded labels and lines, below and left of the origin", -37.3, -21.9, 50, 12, false, false, kWide},
      {"labels, long lines, sloping lines and areas", 102, 64, 40, 10, true, true, kWide},
      {"so crowded nothing clears", 10, 10, 160, 20, true, true, kNone},
      {"a frame within reach", 40.3, 30.7, 30, 6, false, false, kTight},
      {"a frame within reach, crowded", -12.1, 7.9, 90, 8, true, true, kTight},
      {"a frame's edges on the steps of the search", 20, 10, 40, 6, false, false, kOnSteps},
      {"a frame's edges on the steps, nothing clears", 20, 10, 160, 12, false, true, kOnSteps},
      {"a frame open to one side", 20, 10, 50, 6, false, false, kOpen},
      {"a point beyond the frame's edge", 20, 10, 60, 6, false, false, kBeyond},
      {"a reserved note in a crowd", 40, 30, 70, 10, false, false, kWide, true},
      {"a reserved note in a crowd, nothing clears", 20, 10, 160, 12, true, true, kWide, true},
      // Labels alone: many places touch as few, and some of them have a leader across a label.
      // Crowds of growing density where many places touch as few, some of them with a leader
      // across a label.
      {"45 labels", 40, 30, 45, 0, false, false, kWide},
      {"55 labels", 40, 30, 55, 0, false, false, kWide},
      {"70 labels", 40, 30, 70, 0, false, false, kWide},
      {"85 labels", 40, 30, 85, 0, false, false, kWide},
      {"55 labels and 4 lines", 40, 30, 55, 4, false, false, kWide},
      {"70 labels and 6 lines", 40, 30, 70, 6, false, false, kWide},
      {"70 labels, no frame", 40, 30, 70, 0, false, false, kNone},
      {"90 labels, no frame", 40, 30, 90, 0, false, false, kNone},
  };
  int cleared = 0, touching = 0, nowhere = 0;
  for (const Scene& k : scenes) {
    for (int trial = 0; trial < 12; ++trial) {
      DrwObstacles o;
      for (int i = 0; i < k.labels; ++i) {
        // Half of them on the edges of 2 mm cells, the rest anywhere.
        double x = k.x0 + next(-14, 14), y = k.y0 + next(-14, 14);
        if (i % 2 == 0) x = 2 * std::round(x / 2), y = 2 * std::round(y / 2);
        o.boxes.push_back({x, y, x + next(1.5, 8), y + 2.5});
      }
      for (int i = 0; i < k.lines; ++i) {
        const double c = next(-14, 14);
        if (i % 2 == 0)
          o.strokes.push_back({{k.x0 - 500, k.y0 + c}, {k.x0 + 700, k.y0 + c}, next(0, 0.3)});
        else
          o.strokes.push_back({{k.x0 + c, k.y0 + 900}, {k.x0 + c, k.y0 - 400}, next(0, 0.3)});
        if (k.sloping && i % 3 == 0)
          o.strokes.push_back({{k.x0 - 300 + c, k.y0 - 300}, {k.x0 + 300 + c, k.y0 + 300 + c}, 0.05});
      }
      if (k.areas) {
        const double x = k.x0 + next(-10, 10), y = k.y0 + next(-10, 10);
        o.areas.push_back({{x, y}, {x + 3, y}, {x + 3, y + 9}, {x, y + 9}});
        o.areas.push_back({{x - 8, y - 6}, {x - 2, y - 5}, {x - 5, y + 1}});
        o.areas.push_back({});
      }
      if (k.note) {
        const DrwLabelBox note{k.x0 - next(0, 10), k.y0 + next(2.6, 3.5), k.x0 + 20, k.y0 + 6};
        o.boxes.push_back(note);
        o.notes.push_back(note);
      }
      // On the steps, the block is 4 mm wide and the frame's edges lie on its box's or whole
      // and half steps off them, so that moves bring an edge exactly onto the frame's.
      const double width = k.frame == kOnSteps ? 4 : next(2, 7);
      constexpr double kAll = std::numeric_limits<double>::infinity();
      switch (k.frame) {
        case kNone: break;
        case kWide: o.frame = {k.x0 - 20, k.y0 - 16, k.x0 + 22, k.y0 + 18}; break;
        case kTight: o.frame = {k.x0 - next(0, 6), k.y0 - next(0, 5), k.x0 + width + next(0, 6), k.y0 + 2.5 + next(0, 5)}; break;
        case kOnSteps:
          o.frame = {k.x0 - 0.5 * (trial % 7), k.y0 - 0.5 * (trial % 4), k.x0 + width + 0.5 * (trial % 5),
                     k.y0 + 2.5 + 0.5 * (trial % 3)};
          break;
        case kOpen: o.frame = {k.x0 - 2.5, -kAll, kAll, k.y0 + 4}; break;
        case kBeyond: o.frame = {k.x0 - 40, k.y0 - 20, k.x0 + 0.5 - 0.5 * (trial % 3), k.y0 + 20}; break;
      }
      std::vector<DrwLabelBox> block = {{k.x0, k.y0, k.x0 + width, k.y0 + 2.5}};
      if (trial % 3 == 1) block.push_back({k.x0, k.y0 - 2.65, k.x0 + next(2, 7), k.y0 - 0.15});
      const PrnPoint at{k.x0 + 1, k.y0 + 1};
      const int along = trial % 2;
      PrnPoint want, got;
      const DrwFit fit = PlainSearch{o, block}.move(along, at, 2.5, &want);
      EXPECT_EQ(drw_clear_move(o, block, along, at, 2.5, &got), fit) << k.what << " " << trial;
      EXPECT_EQ(got.x, want.x) << k.what << " " << trial;
      EXPECT_EQ(got.y, want.y) << k.what << " " << trial;
      ++(fit == DrwFit::clear ? cleared : fit == DrwFit::touching ? touching : nowhere);
    }
  }
  // Every end of the search was reached.
  EXPECT_GT(cleared, 10);
  EXPECT_GT(touching, 5);
  EXPECT_GT(nowhere, 0);
}

// In a crowd where nothing clears, next to the place of the note of labels left out, which the
// page prints by itself: the place a block takes keeps the gaps between labels off the note (a label nearer
// reads as part of it), and a leader to a place further than the block's height keeps off the
// note (a leader across a text leaves both hard to read). The crowd is random but fixed: labels
// and lines about the block, the note just above it, beside it or below it.
TEST(DrwPlace, CrowdKeepsClearOfTheNote) {
  constexpr double kWordGap = 0.6, kLabelGap = 0.15, kHeight = 2.5;
  uint32_t seed = 777;
  auto next = [&](double low, double high) {
    seed = seed * 1664525u + 1013904223u;
    return low + (high - low) * ((seed >> 8) / double(1 << 24));
  };
  struct Scene {
    const char* what;
    int labels, lines;
    DrwLabelBox note;  // from the block's corner
  } scenes[] = {
      {"the note a half millimetre above", 70, 10, {-10, 3, 14, 5.5}},
      {"the note beside, level with it", 70, 10, {6, -0.5, 30, 2}},
      {"the note above, a dense crowd", 120, 14, {-12, 4, 12, 6.5}},
      {"the note below, a sparser crowd", 45, 8, {-8, -6, 16, -3.5}},
  };
  int touching = 0, led = 0, by_note = 0;
  for (const Scene& k : scenes)
    for (int trial = 0; trial < 40; ++trial) {
      const double x0 = 50, y0 = 40;
      DrwObstacles o;
      o.frame = {x0 - 20, y0 - 16, x0 + 22, y0 + 18};
      const DrwLabelBox note{x0 + k.note.left, y0 + k.note.bottom, x0 + k.note.right, y0 + k.note.top};
      o.boxes.push_back(note);
      o.notes.push_back(note);
      for (int i = 0; i < k.labels; ++i) {
        const double x = x0 + next(-16, 16), y = y0 + next(-14, 14);
        const DrwLabelBox b{x, y, x + next(1.5, 6), y + 2.5};
        if (std::min(b.right, note.right) > std::max(b.left, note.left) && std::min(b.top, note.top) > std::max(b.bottom, note.bottom))
          continue;  // none stands over the note's place
        o.boxes.push_back(b);
      }
      for (int i = 0; i < k.lines; ++i) {
        const double c = next(-14, 14);
        if (i % 2 == 0)
          o.strokes.push_back({{x0 - 30, y0 + c}, {x0 + 30, y0 + c}, 0.05});
        else
          o.strokes.push_back({{x0 + c, y0 - 30}, {x0 + c, y0 + 30}, 0.05});
      }
      const std::vector<DrwLabelBox> block = {{x0, y0, x0 + next(2, 5), y0 + kHeight}};
      const PrnPoint at{x0 + 1, y0 + 1};
      PrnPoint d;
      const DrwFit fit = drw_clear_move(o, block, trial % 2, at, kHeight, &d);
      if (fit != DrwFit::touching) continue;
      ++touching;
      const DrwLabelBox b{block[0].left + d.x, block[0].bottom + d.y, block[0].right + d.x, block[0].top + d.y};
      const DrwLabelBox spaced{b.left - kWordGap, b.bottom - kLabelGap, b.right + kWordGap, b.top + kLabelGap};
      const bool near_note = std::min(spaced.right, note.right) > std::max(spaced.left, note.left) &&
                             std::min(spaced.top, note.top) > std::max(spaced.bottom, note.bottom);
      EXPECT_FALSE(near_note) << k.what << " " << trial << ": within the gaps of the note at " << d.x << ", " << d.y;
      by_note += std::abs(b.top - note.bottom) < 3 || std::abs(note.top - b.bottom) < 3 ? 1 : 0;
      if (std::hypot(d.x, d.y) <= kHeight) continue;
      ++led;
      PrnPoint l[2];
      drw_leader(at, b, l);
      EXPECT_FALSE(drw_box_near_segment(note, l[0], l[1], kLabelGap))
          << k.what << " " << trial << ": the leader to " << d.x << ", " << d.y << " crosses the note";
    }
  // The crowd left places that touch, some of them led to and some by the note.
  EXPECT_GT(touching, 20);
  EXPECT_GT(led, 5);
  EXPECT_GT(by_note, 5);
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

// A large crowded figure placed on several threads at once comes out as on one: every label at
// the same place to the last bit, the same leaders, the same labels left out.
TEST(DrwPlace, LargeFigurePlacesOnThreadsAsOnOne) {
  struct Result {
    std::vector<DrwRecord> rec;
    int left_out = 0;
  };
  auto draw = [](int threads) {
    drw_place_threads(threads, 1);
    Result r;
    DrwContext c;
    c.recorder = &r.rec;
    c.print_scale = 100;
    drw_figure_begin(c, {0, 0, 300, 200});
    char name[] = "X1";
    drw_label(c, 0, 0, 20, 190, name);  // the frame's
    c.content = true;
    // Walls 9 mm apart each way, past the frame's right edge; at each wall's middle a block of
    // three rows (name, value, value), a word every few walls of no block.
    char text[3][16];
    int n = 0;
    for (int i = 0; i < 36; ++i)
      for (int j = 0; j < 20; ++j) {
        const int32_t x = 900 * i, y = 900 * j;
        const DrwPoint across[2] = {{x, y, 0}, {x + 900, y, 0}}, up[2] = {{x, y, 0}, {x, y + 900, 0}};
        drw_paper_line(c, 1, across);
        drw_paper_line(c, 1, up);
        for (int along = 0; along < 2; ++along) {
          const DrwPoint at = along == 0 ? DrwPoint{x + 450, y, 0} : DrwPoint{x, y + 450, 0};
          PrnPoint p;
          drw_to_paper(c, 1, &at, &p);
          drw_block_begin(c, at, along);
          std::snprintf(text[0], sizeof text[0], "W%d", n % 97);
          std::snprintf(text[1], sizeof text[1], "%d.%02d", n % 31, n % 100);
          std::snprintf(text[2], sizeof text[2], "(%d)", n % 13);
          drw_label(c, 0, 0, p.x - 2, p.y + 1, text[0]);
          drw_label(c, 0, 0, p.x - 2, p.y - 1.5, text[1]);
          if (n % 3 == 0) drw_label(c, 0, 0, p.x - 2, p.y - 4, text[2]);
          drw_block_end(c);
          if (n % 7 == 0) drw_label(c, 0, 0, p.x + 1, p.y + 2, text[1]);
          ++n;
        }
      }
    c.content = false;
    drw_figure_end(c);
    r.left_out = c.left_out;
    return r;
  };
  const Result one = draw(1), some = draw(4);
  drw_place_threads(0, 0);
  ASSERT_EQ(one.rec.size(), some.rec.size());
  int labels = 0, leaders = 0;
  for (size_t k = 0; k < one.rec.size(); ++k) {
    const DrwRecord &a = one.rec[k], &b = some.rec[k];
    ASSERT_EQ(a.what, b.what) << k;
    EXPECT_EQ(a.text, b.text) << k;
    ASSERT_EQ(a.paper.size(), b.paper.size()) << k;
    for (size_t p = 0; p < a.paper.size(); ++p) {
      EXPECT_EQ(a.paper[p].x, b.paper[p].x) << k << " " << a.what << " " << a.text;
      EXPECT_EQ(a.paper[p].y, b.paper[p].y) << k << " " << a.what << " " << a.text;
    }
    labels += a.what == "label" ? 1 : 0;
    leaders += a.what == "leader" ? 1 : 0;
  }
  EXPECT_EQ(one.left_out, some.left_out);
  // The crowd had every outcome: labels left out, moved with leaders, printed.
  EXPECT_GT(one.left_out, 100);
  EXPECT_GT(leaders, 50);
  EXPECT_GT(labels, 1000);
}

}  // namespace
