// Placement of the labels of a figure on paper.
#include "output/drawings/drw_place.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "output/drawings/drw_index.h"
#include "output/drawings/drw_prim.h"
#include "output/print/prn_draw.h"

namespace {

constexpr double kLabelGap = 0.15;  // mm between two labels one above the other
constexpr double kWordGap = 0.6;    // mm between two labels side by side: they read as two
constexpr double kLineGap = 0.35;   // mm between a label and the ink of a line: two pixels at 150 dpi
constexpr double kStep = 0.25;      // mm a step of the search
constexpr double kAlongReach = 4;   // mm a label slides along its member at most
constexpr double kAcrossReach = 6;  // mm it moves across at most
constexpr double kBothReach = 12;   // mm it moves both ways at most
constexpr double kBothStep = 0.5;

DrwLabelBox moved(const DrwLabelBox& b, const PrnPoint& d) {
  return {b.left + d.x, b.bottom + d.y, b.right + d.x, b.top + d.y};
}

DrwLabelBox grown(const DrwLabelBox& b, double by) {
  return {b.left - by, b.bottom - by, b.right + by, b.top + by};
}

bool boxes_meet(const DrwLabelBox& a, const DrwLabelBox& b) {
  return std::min(a.right, b.right) > std::max(a.left, b.left) && std::min(a.top, b.top) > std::max(a.bottom, b.bottom);
}

bool inside(const PrnPoint& p, const std::vector<PrnPoint>& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const PrnPoint &a = poly[i], &b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

bool box_meets_area(const DrwLabelBox& box, const std::vector<PrnPoint>& poly) {
  if (poly.size() < 3) return false;
  for (const PrnPoint& p : poly)
    if (p.x > box.left && p.x < box.right && p.y > box.bottom && p.y < box.top) return true;
  for (const PrnPoint& p : {PrnPoint{box.left, box.bottom}, PrnPoint{box.right, box.bottom}, PrnPoint{box.right, box.top},
                            PrnPoint{box.left, box.top}, PrnPoint{(box.left + box.right) / 2, (box.bottom + box.top) / 2}})
    if (inside(p, poly)) return true;
  for (size_t i = 0; i < poly.size(); ++i)
    if (drw_box_near_segment(box, poly[i], poly[(i + 1) % poly.size()], 0)) return true;
  return false;
}

DrwLabelBox bounds(const std::vector<DrwLabelBox>& block) {
  DrwLabelBox b = block.front();
  for (const DrwLabelBox& x : block) {
    b.left = std::min(b.left, x.left);
    b.bottom = std::min(b.bottom, x.bottom);
    b.right = std::max(b.right, x.right);
    b.top = std::max(b.top, x.top);
  }
  return b;
}

DrwLabelBox stroke_bounds(const DrwStroke& s) {
  return {std::min(s.a.x, s.b.x) - s.reach, std::min(s.a.y, s.b.y) - s.reach, std::max(s.a.x, s.b.x) + s.reach,
          std::max(s.a.y, s.b.y) + s.reach};
}

DrwLabelBox area_bounds(const std::vector<PrnPoint>& a) {
  DrwLabelBox ab{a[0].x, a[0].y, a[0].x, a[0].y};
  for (const PrnPoint& p : a) ab = bounds({ab, DrwLabelBox{p.x, p.y, p.x, p.y}});
  return grown(ab, 0.01);
}

// Whether two boxes meet or touch.
bool touches(const DrwLabelBox& a, const DrwLabelBox& b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// The boxes within which the strokes and areas near a block can touch a label (a stroke's
// grown by its reach and the gap kept off ink, an area's by the gap, a little more for
// rounding; one with a coordinate that is not a finite number everywhere), for the many moves
// tried once a block does not stand clear where it is: a label outside one is not tested
// against it further.
struct Reach {
  static constexpr double kRounding = 0.01;  // mm
  std::vector<DrwLabelBox> strokes, areas;

  explicit Reach(const DrwObstacles& o) {
    for (const DrwStroke& s : o.strokes) strokes.push_back(sure(grown(stroke_bounds(s), kLineGap + kRounding)));
    for (const std::vector<PrnPoint>& a : o.areas)
      areas.push_back(a.empty() ? DrwLabelBox{1, 1, 0, 0} : sure(grown(area_bounds(a), kLineGap + kRounding)));
  }
  static DrwLabelBox sure(const DrwLabelBox& e) {
    constexpr double kAll = std::numeric_limits<double>::infinity();
    if (std::isfinite(e.left) && std::isfinite(e.bottom) && std::isfinite(e.right) && std::isfinite(e.top)) return e;
    return {-kAll, -kAll, kAll, kAll};
  }
};

// How many of the obstacles a block moved by d touches (up to limit).
int conflicts(const DrwObstacles& o, const std::vector<DrwLabelBox>& block, const PrnPoint& d, int limit,
              const Reach* reach = nullptr) {
  int n = 0;
  const bool framed = o.frame.right > o.frame.left && o.frame.top > o.frame.bottom;
  for (const DrwLabelBox& raw : block) {
    const DrwLabelBox b = moved(raw, d);
    if (framed && (b.left < o.frame.left || b.right > o.frame.right || b.bottom < o.frame.bottom || b.top > o.frame.top))
      if (++n >= limit) return n;
    const DrwLabelBox spaced{b.left - kWordGap, b.bottom - kLabelGap, b.right + kWordGap, b.top + kLabelGap};
    for (const DrwLabelBox& p : o.boxes)
      if (boxes_meet(spaced, p) && ++n >= limit) return n;
    for (size_t i = 0; i < o.strokes.size(); ++i) {
      if (reach != nullptr && !touches(reach->strokes[i], b)) continue;
      const DrwStroke& s = o.strokes[i];
      if (drw_box_near_segment(b, s.a, s.b, s.reach + kLineGap) && ++n >= limit) return n;
    }
    for (size_t i = 0; i < o.areas.size(); ++i) {
      if (reach != nullptr && !touches(reach->areas[i], b)) continue;
      if (box_meets_area(grown(b, kLineGap), o.areas[i]) && ++n >= limit) return n;
    }
  }
  return n;
}

bool contains(const DrwLabelBox& b, const PrnPoint& p) { return p.x > b.left && p.x < b.right && p.y > b.bottom && p.y < b.top; }

// Whether a leader from at to the moved block keeps off the placed boxes (but one it starts in:
// no leader is drawn from a point under another label).
bool leader_free(const DrwObstacles& o, const std::vector<DrwLabelBox>& block, const PrnPoint& at, const PrnPoint& d) {
  PrnPoint l[2];
  drw_leader(at, moved(bounds(block), d), l);
  for (const DrwLabelBox& p : o.boxes)
    if (!contains(p, at) && drw_box_near_segment(p, l[0], l[1], kLabelGap)) return false;
  return true;
}

// Grids of a figure's obstacles, kept beside them as they grow: a block is tested against
// those near it alone.
struct Grids {
  DrwBoxGrid boxes, strokes, areas;

  explicit Grids(const DrwObstacles& o) {
    for (size_t i = 0; i < o.boxes.size(); ++i) boxes.insert(static_cast<uint32_t>(i), o.boxes[i]);
    for (size_t i = 0; i < o.strokes.size(); ++i) strokes.insert(static_cast<uint32_t>(i), stroke_bounds(o.strokes[i]));
    for (size_t i = 0; i < o.areas.size(); ++i)
      if (!o.areas[i].empty()) areas.insert(static_cast<uint32_t>(i), area_bounds(o.areas[i]));
  }
  void add_box(DrwObstacles& o, const DrwLabelBox& b) {
    boxes.insert(static_cast<uint32_t>(o.boxes.size()), b);
    o.boxes.push_back(b);
  }
  void add_stroke(DrwObstacles& o, const DrwStroke& s) {
    strokes.insert(static_cast<uint32_t>(o.strokes.size()), stroke_bounds(s));
    o.strokes.push_back(s);
  }
};

// The obstacles within reach of a block, in their order.
DrwObstacles near(const DrwObstacles& o, const Grids& g, const DrwLabelBox& region) {
  DrwObstacles n;
  n.frame = o.frame;
  std::vector<uint32_t> ids;
  g.boxes.query(region, ids);
  for (uint32_t i : ids)
    if (boxes_meet(o.boxes[i], region)) n.boxes.push_back(o.boxes[i]);
  g.strokes.query(region, ids);
  for (uint32_t i : ids)
    if (boxes_meet(stroke_bounds(o.strokes[i]), region)) n.strokes.push_back(o.strokes[i]);
  g.areas.query(region, ids);
  for (uint32_t i : ids)
    if (!o.areas[i].empty() && boxes_meet(area_bounds(o.areas[i]), region)) n.areas.push_back(o.areas[i]);
  return n;
}

// The nearest points of a grid about a label, nearest first: the moves both ways tried.
const std::vector<PrnPoint>& both_ways() {
  static const std::vector<PrnPoint> grid = [] {
    std::vector<PrnPoint> g;
    const int n = static_cast<int>(kBothReach / kBothStep);
    for (int i = -n; i <= n; ++i)
      for (int j = -n; j <= n; ++j)
        if (i != 0 && j != 0 && std::hypot(i, j) * kBothStep <= kBothReach) g.push_back({i * kBothStep, j * kBothStep});
    std::stable_sort(g.begin(), g.end(),
                     [](const PrnPoint& a, const PrnPoint& b) { return std::hypot(a.x, a.y) < std::hypot(b.x, b.y); });
    return g;
  }();
  return grid;
}

bool clear_move(const DrwObstacles& all, const Grids& grids, const std::vector<DrwLabelBox>& block, int along,
                const PrnPoint& at, double leader, PrnPoint* offset) {
  *offset = {0, 0};
  if (block.empty()) return true;
  const DrwObstacles o = near(all, grids, grown(bounds(block), kBothReach + 1));
  const Reach* near_reach = nullptr;
  auto clear = [&](const PrnPoint& d) {
    if (conflicts(o, block, d, 1, near_reach) != 0) return false;
    return std::hypot(d.x, d.y) <= leader || leader_free(o, block, at, d);
  };
  if (clear({0, 0})) return true;
  const Reach reaches(o);
  near_reach = &reaches;
  auto line = [&](int direction, double reach) {
    for (double s = kStep; s <= reach + 1e-9; s += kStep)
      for (double sign : {1.0, -1.0}) {
        const PrnPoint d = direction == 0 ? PrnPoint{sign * s, 0} : PrnPoint{0, sign * s};
        if (clear(d)) {
          *offset = d;
          return true;
        }
      }
    return false;
  };
  if (line(along, kAlongReach) || line(1 - along, kAcrossReach)) return true;
  // Both ways: the nearest clear point of a grid about the label.
  const std::vector<PrnPoint>& grid = both_ways();
  for (const PrnPoint& d : grid)
    if (clear(d)) {
      *offset = d;
      return true;
    }
  // Nothing within reach is clear: the nearest point that touches the fewest.
  int fewest = conflicts(o, block, {0, 0}, std::numeric_limits<int>::max(), near_reach);
  for (const PrnPoint& d : grid) {
    const int n = conflicts(o, block, d, fewest, near_reach);
    if (n < fewest) {
      fewest = n;
      *offset = d;
    }
  }
  return false;
}

}  // namespace

bool drw_box_near_segment(const DrwLabelBox& box, const PrnPoint& a, const PrnPoint& b, double reach) {
  // Liang-Barsky: the part of the segment within the box grown by reach.
  const DrwLabelBox g = grown(box, reach);
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - g.left, g.right - a.x, a.y - g.bottom, g.top - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] <= 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 >= t1) return false;
  }
  return true;
}

void drw_leader(const PrnPoint& at, const DrwLabelBox& box, PrnPoint out[2]) {
  out[0] = at;
  out[1] = {std::clamp(at.x, box.left, box.right), std::clamp(at.y, box.bottom, box.top)};
}

bool drw_clear_move(const DrwObstacles& all, const std::vector<DrwLabelBox>& block, int along, const PrnPoint& at,
                    double leader, PrnPoint* offset) {
  return clear_move(all, Grids(all), block, along, at, leader, offset);
}

void drw_figure_begin(DrwContext& c, const DrwLabelBox& frame) {
  c.holding = true;
  c.content = false;
  c.block = -1;
  c.held_labels.clear();
  c.label_blocks.clear();
  c.paper_strokes.clear();
  c.paper_areas.clear();
  c.paper_frame = frame;
}

void drw_block_begin(DrwContext& c, const DrwPoint& at, int along) {
  if (!c.holding) return;
  PrnPoint p;
  drw_to_paper(c, 1, &at, &p);
  c.label_blocks.push_back({p, along});
  c.block = static_cast<int>(c.label_blocks.size()) - 1;
}

void drw_block_end(DrwContext& c) { c.block = -1; }

void drw_figure_end(DrwContext& c) {
  if (!c.holding) return;
  c.holding = false;
  c.content = false;
  c.block = -1;
  DrwObstacles o;
  o.strokes = std::move(c.paper_strokes);
  o.areas = std::move(c.paper_areas);
  o.frame = c.paper_frame;
  std::vector<DrwHeldLabel> labels = std::move(c.held_labels);
  // The frame's labels stand where they are written; the drawing's keep clear of them.
  for (const DrwHeldLabel& l : labels)
    if (l.fixed) o.boxes.push_back(l.box);
  Grids grids(o);
  std::vector<uint32_t> ids;
  std::vector<bool> done(labels.size(), false);
  std::vector<std::pair<PrnPoint, PrnPoint>> leaders;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (labels[i].fixed || done[i]) continue;
    // The block of this label: it and the later labels of its block.
    std::vector<size_t> members = {i};
    if (labels[i].block >= 0)
      for (size_t j = i + 1; j < labels.size(); ++j)
        if (labels[j].block == labels[i].block) members.push_back(j);
    std::vector<DrwLabelBox> boxes;
    for (size_t m : members) boxes.push_back(labels[m].box);
    const DrwLabelBox whole = bounds(boxes);
    int along = labels[i].angle == 90 ? 1 : 0;
    PrnPoint at{(whole.left + whole.right) / 2, (whole.bottom + whole.top) / 2};
    if (labels[i].block >= 0 && labels[i].block < static_cast<int>(c.label_blocks.size())) {
      along = c.label_blocks[static_cast<size_t>(labels[i].block)].along;
      at = c.label_blocks[static_cast<size_t>(labels[i].block)].at;
    }
    // Its own height: one row of its text.
    const DrwLabelBox& first = labels[i].box;
    const double height = labels[i].angle == 90 ? first.right - first.left : first.top - first.bottom;
    PrnPoint d;
    clear_move(o, grids, boxes, along, at, height, &d);
    for (size_t m : members) {
      done[m] = true;
      labels[m].x += d.x;
      labels[m].y += d.y;
      labels[m].box = moved(labels[m].box, d);
      grids.add_box(o, labels[m].box);
    }
    // Whether a label placed before the block stands over its point.
    grids.boxes.query({at.x, at.y, at.x, at.y}, ids);
    const size_t before = o.boxes.size() - members.size();
    const bool covered = std::any_of(ids.begin(), ids.end(), [&](uint32_t b) { return b < before && contains(o.boxes[b], at); });
    if (std::hypot(d.x, d.y) > height && !covered) {
      PrnPoint l[2];
      drw_leader(at, moved(whole, d), l);
      leaders.emplace_back(l[0], l[1]);
      grids.add_stroke(o, {l[0], l[1], 0.05});
    }
  }
  for (const auto& [a, b] : leaders) {
    const PrnPoint l[2] = {a, b};
    prn_line_type(1);
    prn_polyline_mm(2, l);
    DrwRecord r;
    r.what = "leader";
    r.mode = 1;
    r.paper = {a, b};
    r.line_type = 1;
    if (c.recorder != nullptr) c.recorder->push_back(std::move(r));
  }
  for (const DrwHeldLabel& l : labels) drw_print_label(c, l);
}
