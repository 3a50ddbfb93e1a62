// Placement of the labels of a figure on paper.
#include "output/drawings/drw_place.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>
#include <unordered_map>

#include "output/drawings/drw_index.h"
#include "output/drawings/drw_prim.h"
#include "output/drawings/tsk_runner.h"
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
// rounding; one with a coordinate that is not a finite number everywhere): a label outside one
// is not tested against it further.
struct Reach {
  static constexpr double kRounding = 0.01;  // mm
  std::vector<DrwLabelBox> strokes, areas;

  static DrwLabelBox of_stroke(const DrwStroke& s) { return sure(grown(stroke_bounds(s), kLineGap + kRounding)); }
  static DrwLabelBox of_area(const std::vector<PrnPoint>& a) {
    return a.empty() ? DrwLabelBox{1, 1, 0, 0} : sure(grown(area_bounds(a), kLineGap + kRounding));
  }
  static DrwLabelBox sure(const DrwLabelBox& e) {
    constexpr double kAll = std::numeric_limits<double>::infinity();
    if (std::isfinite(e.left) && std::isfinite(e.bottom) && std::isfinite(e.right) && std::isfinite(e.top)) return e;
    return {-kAll, -kAll, kAll, kAll};
  }
};

// The obstacles near a block, each tested against the block's boxes at a move. Once a few
// moves have been tested, they are filed by the fine cells of the region the block's moves
// reach, so that each move is tested against those its boxes could touch alone: a dense figure
// holds many obstacles within reach, and a block that stands clear nowhere tries every move.
// Each is filed under the cells of the box beyond which it touches no label (a placed label's
// own box, the reach of a stroke or an area), the cells clamped to the region: clamping keeps
// the order of the cells, so a box that meets another still shares a cell with it. One with an
// edge that is not a finite number is tested at every move.
class NearObstacles {
 public:
  static constexpr double kCell = 2;  // mm: about a text's height

  // With the reach of each stroke and area of o.
  NearObstacles(const DrwObstacles& o, Reach r) : o_(o), r_(std::move(r)) {
    seen_.assign(o.boxes.size() + o.strokes.size() + o.areas.size(), 0);
  }

  // Files the obstacles by the cells of the region; a region of more cells than a label's
  // reach takes (a block spread wide) stays unfiled, each move tested against them all.
  void file(const DrwLabelBox& region) {
    constexpr double kMostCells = 1 << 16, kFarthest = 1e9;  // mm: no paper reaches so far
    if (!finite(region) || region.right < region.left || region.top < region.bottom) return;
    if (std::max({-region.left, region.right, -region.bottom, region.top}) > kFarthest) return;
    const double wide = std::floor(region.right / kCell) - std::floor(region.left / kCell) + 1;
    const double high = std::floor(region.top / kCell) - std::floor(region.bottom / kCell) + 1;
    if (wide * high > kMostCells) return;
    x0_ = cell(region.left);
    y0_ = cell(region.bottom);
    nx_ = static_cast<int>(wide);
    ny_ = static_cast<int>(high);
    // By id: the placed labels, then the strokes' and the areas' reach.
    const size_t strokes_from = o_.boxes.size(), areas_from = strokes_from + r_.strokes.size();
    auto extent = [&](size_t id) -> const DrwLabelBox& {
      return id < strokes_from ? o_.boxes[id] : id < areas_from ? r_.strokes[id - strokes_from] : r_.areas[id - areas_from];
    };
    const size_t extents = areas_from + r_.areas.size();
    // Two passes: the number filed under each cell, then the ids in one array.
    starts_.assign(static_cast<size_t>(nx_) * ny_ + 1, 0);
    std::vector<uint32_t> at;
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1) {
        for (size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
        at.assign(starts_.begin(), starts_.end() - 1);
        ids_.resize(starts_.back());
      }
      for (uint32_t id = 0; id < extents; ++id) {
        const DrwLabelBox& e = extent(id);
        if (!finite(e)) {
          if (pass == 0) everywhere_.push_back(id);
          continue;
        }
        int x1, y1, x2, y2;
        cells(e, &x1, &y1, &x2, &y2);
        for (int x = x1; x <= x2; ++x)
          for (int y = y1; y <= y2; ++y) {
            const size_t c = static_cast<size_t>(x) * ny_ + y;
            if (pass == 0)
              ++starts_[c + 1];
            else
              ids_[at[c]++] = id;
          }
      }
    }
  }

  // How many of the obstacles a block moved by d touches (up to limit).
  int conflicts(const std::vector<DrwLabelBox>& block, const PrnPoint& d, int limit) {
    int n = 0;
    const bool framed = o_.frame.right > o_.frame.left && o_.frame.top > o_.frame.bottom;
    for (const DrwLabelBox& raw : block) {
      const DrwLabelBox b = moved(raw, d);
      if (framed && (b.left < o_.frame.left || b.right > o_.frame.right || b.bottom < o_.frame.bottom ||
                     b.top > o_.frame.top))
        if (++n >= limit) return n;
      const DrwLabelBox spaced{b.left - kWordGap, b.bottom - kLabelGap, b.right + kWordGap, b.top + kLabelGap};
      ++stamp_;
      auto test = [&](uint32_t id) {
        if (seen_[id] == stamp_) return false;
        seen_[id] = stamp_;
        return touched(b, spaced, id) && ++n >= limit;
      };
      for (uint32_t id : everywhere_)
        if (test(id)) return n;
      if (!finite(spaced) || nx_ == 0) {
        for (uint32_t id = 0; id < seen_.size(); ++id)
          if (test(id)) return n;
        continue;
      }
      int x1, y1, x2, y2;
      cells(spaced, &x1, &y1, &x2, &y2);
      for (int x = x1; x <= x2; ++x)
        for (int y = y1; y <= y2; ++y) {
          const size_t c = static_cast<size_t>(x) * ny_ + y;
          for (uint32_t k = starts_[c]; k < starts_[c + 1]; ++k)
            if (test(ids_[k])) return n;
        }
    }
    return n;
  }

 private:
  static bool finite(const DrwLabelBox& e) {
    return std::isfinite(e.left) && std::isfinite(e.bottom) && std::isfinite(e.right) && std::isfinite(e.top);
  }
  static int64_t cell(double v) { return static_cast<int64_t>(std::floor(v / kCell)); }
  // The cells a finite box covers, clamped to the region's.
  void cells(const DrwLabelBox& e, int* x1, int* y1, int* x2, int* y2) const {
    auto at = [](double v, int64_t origin, int n) {
      return static_cast<int>(std::clamp<double>(std::floor(v / kCell) - static_cast<double>(origin), 0, n - 1));
    };
    *x1 = at(std::min(e.left, e.right), x0_, nx_);
    *x2 = at(std::max(e.left, e.right), x0_, nx_);
    *y1 = at(std::min(e.bottom, e.top), y0_, ny_);
    *y2 = at(std::max(e.bottom, e.top), y0_, ny_);
  }
  // Whether the obstacle id touches the label b (spaced: b with the gaps kept off labels).
  bool touched(const DrwLabelBox& b, const DrwLabelBox& spaced, uint32_t id) const {
    if (id < o_.boxes.size()) return boxes_meet(spaced, o_.boxes[id]);
    id -= static_cast<uint32_t>(o_.boxes.size());
    if (id < o_.strokes.size()) {
      if (!touches(r_.strokes[id], b)) return false;
      const DrwStroke& s = o_.strokes[id];
      return drw_box_near_segment(b, s.a, s.b, s.reach + kLineGap);
    }
    id -= static_cast<uint32_t>(o_.strokes.size());
    return touches(r_.areas[id], b) && box_meets_area(grown(b, kLineGap), o_.areas[id]);
  }

  const DrwObstacles& o_;
  const Reach r_;
  int64_t x0_ = 0, y0_ = 0;
  int nx_ = 0, ny_ = 0;
  std::vector<uint32_t> starts_, ids_, everywhere_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
};

bool contains(const DrwLabelBox& b, const PrnPoint& p) { return p.x > b.left && p.x < b.right && p.y > b.bottom && p.y < b.top; }

// Whether a leader from at to the moved block keeps off the boxes (but one it starts in: no
// leader is drawn from a point under another label).
bool leader_free(const std::vector<DrwLabelBox>& boxes, const std::vector<DrwLabelBox>& block, const PrnPoint& at,
                 const PrnPoint& d) {
  PrnPoint l[2];
  drw_leader(at, moved(bounds(block), d), l);
  for (const DrwLabelBox& p : boxes)
    if (!contains(p, at) && drw_box_near_segment(p, l[0], l[1], kLabelGap)) return false;
  return true;
}

// Grids of a figure's obstacles, kept beside them as they grow: a block is tested against
// those near it alone. With each stroke its bounds and reach (as Reach finds them).
struct Grids {
  DrwBoxGrid boxes, strokes, areas;
  std::vector<DrwLabelBox> stroke_box, stroke_reach;

  explicit Grids(const DrwObstacles& o) {
    for (size_t i = 0; i < o.boxes.size(); ++i) boxes.insert(static_cast<uint32_t>(i), o.boxes[i]);
    for (size_t i = 0; i < o.strokes.size(); ++i) file_stroke(static_cast<uint32_t>(i), o.strokes[i]);
    for (size_t i = 0; i < o.areas.size(); ++i)
      if (!o.areas[i].empty()) areas.insert(static_cast<uint32_t>(i), area_bounds(o.areas[i]));
  }
  void add_box(DrwObstacles& o, const DrwLabelBox& b) {
    boxes.insert(static_cast<uint32_t>(o.boxes.size()), b);
    o.boxes.push_back(b);
  }
  void add_stroke(DrwObstacles& o, const DrwStroke& s) {
    file_stroke(static_cast<uint32_t>(o.strokes.size()), s);
    o.strokes.push_back(s);
  }
  // Room for so many more boxes and strokes, each with its id from the first of them on: filed
  // by id (set_box, set_stroke) in any order, an id not set is never listed.
  void make_room(DrwObstacles& o, size_t more_boxes, size_t more_strokes) {
    o.boxes.resize(o.boxes.size() + more_boxes);
    o.strokes.resize(o.strokes.size() + more_strokes);
    stroke_box.resize(o.strokes.size());
    stroke_reach.resize(o.strokes.size());
    boxes.make_ready(static_cast<uint32_t>(o.boxes.size()));
    strokes.make_ready(static_cast<uint32_t>(o.strokes.size()));
  }
  void set_box(DrwObstacles& o, uint32_t id, const DrwLabelBox& b) {
    o.boxes[id] = b;
    boxes.insert(id, b);
  }
  void set_stroke(DrwObstacles& o, uint32_t id, const DrwStroke& s) {
    o.strokes[id] = s;
    stroke_box[id] = stroke_bounds(s);
    stroke_reach[id] = Reach::of_stroke(s);
    strokes.insert(id, stroke_box[id]);
  }

 private:
  void file_stroke(uint32_t id, const DrwStroke& s) {
    stroke_box.push_back(stroke_bounds(s));
    stroke_reach.push_back(Reach::of_stroke(s));
    strokes.insert(id, stroke_box.back());
  }
};

// The placed labels within reach of a block, in their order.
std::vector<DrwLabelBox> near_labels(const DrwObstacles& o, const Grids& g, const DrwLabelBox& region) {
  std::vector<DrwLabelBox> drw_place_near;
  std::vector<uint32_t> ids;
  g.boxes.query(region, ids);
  for (uint32_t i : ids)
    if (boxes_meet(o.boxes[i], region)) drw_place_near.push_back(o.boxes[i]);
  return drw_place_near;
}

// The obstacles within reach of a block, the labels among them found already; the reach of
// each stroke and area kept in reach.
DrwObstacles drw_place_near(const DrwObstacles& o, const Grids& g, const DrwLabelBox& region, std::vector<DrwLabelBox> labels,
                  Reach* reach) {
  DrwObstacles n;
  n.frame = o.frame;
  n.notes = o.notes;
  n.boxes = std::move(labels);
  std::vector<uint32_t> ids;
  g.strokes.query(region, ids);
  n.strokes.reserve(ids.size());
  reach->strokes.reserve(ids.size());
  for (uint32_t i : ids)
    if (boxes_meet(g.stroke_box[i], region)) {
      n.strokes.push_back(o.strokes[i]);
      reach->strokes.push_back(g.stroke_reach[i]);
    }
  g.areas.query(region, ids);
  for (uint32_t i : ids)
    if (!o.areas[i].empty() && boxes_meet(area_bounds(o.areas[i]), region)) {
      n.areas.push_back(o.areas[i]);
      reach->areas.push_back(Reach::of_area(o.areas[i]));
    }
  return n;
}

// A move both ways: i and j steps of the grid across x and y.
constexpr int kBothSteps = static_cast<int>(kBothReach / kBothStep);
// The side of the table of counts at the grid's moves: its last row and column take the ends of
// the marks.
constexpr int kGridSide = 2 * kBothSteps + 2;
struct GridMove {
  PrnPoint d;
  int cell;  // in the table of counts
  int i, j;  // steps across x and y
};

// The nearest points of a grid about a label, nearest first: the moves both ways tried.
const std::vector<GridMove>& both_ways() {
  static const std::vector<GridMove> grid = [] {
    std::vector<GridMove> g;
    for (int i = -kBothSteps; i <= kBothSteps; ++i)
      for (int j = -kBothSteps; j <= kBothSteps; ++j)
        if (i != 0 && j != 0 && std::hypot(i, j) * kBothStep <= kBothReach) g.push_back({{i * kBothStep, j * kBothStep}, (i + kBothSteps) * kGridSide + j + kBothSteps, i, j});
    std::stable_sort(g.begin(), g.end(),
                     [](const GridMove& a, const GridMove& b) { return std::hypot(a.d.x, a.d.y) < std::hypot(b.d.x, b.d.y); });
    return g;
  }();
  return grid;
}

// The moves well within a bound: a millionth of a millimetre, far beyond the rounding of the
// sums tested.
constexpr double kSure = 1e-6;  // mm

// std::floor and std::ceil of a finite number well within the range of a 64-bit integer, the
// same values found by truncation: without a rounding instruction (the baseline processor has
// none) the library's take several times as long, and the searches take them for each box and
// obstacle pair of a crowded block.
inline double floor_of(double x) {
  const double t = static_cast<double>(static_cast<int64_t>(x));
  return t > x ? t - 1 : t;
}
inline double ceil_of(double x) {
  const double t = static_cast<double>(static_cast<int64_t>(x));
  return t < x ? t + 1 : t;
}

// The steps (from 0 at -n) of a row of moves, step apart from -n to n steps, strictly and surely
// between low and high; false when none is.
// Inlined where it is called, so that its division by a step of a power of two becomes the
// same exact multiplication: it is called for each box and obstacle pair of a crowded block.
[[gnu::always_inline]] inline bool sure_steps(double low, double high, double step, int n, int* first, int* last) {
  if (!std::isfinite(low) || !std::isfinite(high)) return false;
  const double a = floor_of(std::clamp((low + kSure) / step, -n - 1.0, n + 1.0)) + 1;
  const double b = ceil_of(std::clamp((high - kSure) / step, -n - 1.0, n + 1.0)) - 1;
  if (a > b || b < -n || a > n) return false;
  *first = static_cast<int>(std::max<double>(a, -n)) + n;
  *last = static_cast<int>(std::min<double>(b, n)) + n;
  return true;
}

// The steps of such a row from low to high, one more each way: 1, or 0 when none is, -1 when a
// bound is not a number.
int steps_within(double low, double high, double step, int n, int* first, int* last) {
  if (std::isnan(low) || std::isnan(high)) return -1;
  const double a = std::max(std::floor(low / step), -1.0 * n), b = std::min(std::ceil(high / step), 1.0 * n);
  if (a > b) return 0;
  *first = static_cast<int>(a) + n;
  *last = static_cast<int>(b) + n;
  return 1;
}

// The rectangles of moves (x from low to high, y from low to high, bounds excluded) over which
// the box b surely touches an obstacle: each label's box and each stroke along x or y keeps it
// off one. Areas and sloping strokes are left to the test.
template <class Mark>
void sure_rectangles(const DrwObstacles& o, const DrwLabelBox& b, Mark mark) {
  if (!(b.right - b.left > kSure && b.top - b.bottom > kSure)) return;
  for (const DrwLabelBox& p : o.boxes)
    if (p.right - p.left > kSure && p.top - p.bottom > kSure)
      mark(p.left - b.right - kWordGap, p.right - b.left + kWordGap, p.bottom - b.top - kLabelGap,
           p.top - b.bottom + kLabelGap);
  for (const DrwStroke& s : o.strokes) {
    const double r = s.reach + kLineGap;
    const double x1 = std::min(s.a.x, s.b.x), x2 = std::max(s.a.x, s.b.x);
    const double y1 = std::min(s.a.y, s.b.y), y2 = std::max(s.a.y, s.b.y);
    if (s.a.y == s.b.y && x2 - x1 > kSure)
      mark(x1 - b.right - r, x2 - b.left + r, s.a.y - b.top - r, s.a.y - b.bottom + r);
    else if (s.a.x == s.b.x && y2 - y1 > kSure)
      mark(s.a.x - b.right - r, s.a.x - b.left + r, y1 - b.top - r, y2 - b.bottom + r);
  }
}

// Where the box b may stand within the frame: the moves from these bounds to these (each
// widened by the margin); at every other move it surely leaves the frame.
struct FrameBounds {
  double x_low, x_high, y_low, y_high;
  FrameBounds(const DrwLabelBox& f, const DrwLabelBox& b)
      : x_low(f.left - b.left - kSure), x_high(f.right - b.right + kSure), y_low(f.bottom - b.bottom - kSure),
        y_high(f.top - b.top + kSure) {}
};

bool framed(const DrwObstacles& o) { return o.frame.right > o.frame.left && o.frame.top > o.frame.bottom; }

// Whether the point lies outside the frame (never when there is none).
bool beyond_frame(const DrwObstacles& o, const PrnPoint& at) {
  return framed(o) && !(at.x >= o.frame.left && at.x <= o.frame.right && at.y >= o.frame.bottom && at.y <= o.frame.top);
}

// The steps of the lines of moves along x and along y, each way: as many as of the grid's rows.
constexpr int kLineSteps = static_cast<int>(kAcrossReach / kStep);
static_assert(kLineSteps == kBothSteps && kAlongReach <= kAcrossReach, "lines and rows of steps in words alike");

// Whether a box of the block stands over a placed label, or outside the frame, at every move
// searched (where it stands, along and across, both ways) at once. A box meets a label where it
// meets it across x, which depends on the move across x alone, and across y, on the move across
// y alone: each tested as boxes_meet tests it on the moved box, the same sums compared, so that
// the answers are exactly its own, for a block's boxes and labels times a few steps instead of
// times every move; the same for the frame as within_frame tests it.
class OverMoves {
 public:
  // The frame's part for the block: where it leaves the frame; the labels' are added.
  OverMoves(const DrwObstacles& o, const std::vector<DrwLabelBox>& block) {
    if (!framed(o)) return;
    const DrwLabelBox& f = o.frame;
    for (const DrwLabelBox& b : block) {
      // Outside the frame across one way at each step; none when the farthest steps keep within
      // (a sum grows with the step).
      auto out = [](double low, double high, double from, double to, double step) {
        if (low - kBothSteps * step >= from && high + kBothSteps * step <= to) return uint64_t{0};
        uint64_t m = 0;
        for (int s = -kBothSteps; s <= kBothSteps; ++s)
          if (low + s * step < from || high + s * step > to) m |= uint64_t{1} << (s + kBothSteps);
        return m;
      };
      const uint64_t x_out = out(b.left, b.right, f.left, f.right, kBothStep);
      const uint64_t y_out = out(b.bottom, b.top, f.bottom, f.top, kBothStep);
      if (x_out != 0 || y_out != 0)
        for (int i = 0; i <= 2 * kBothSteps; ++i) out_rows_[static_cast<size_t>(i)] |= (x_out >> i) & 1 ? kRow : y_out;
      const bool x_out_here = b.left < f.left || b.right > f.right, y_out_here = b.bottom < f.bottom || b.top > f.top;
      out_lines_[0] |= y_out_here ? kRow : out(b.left, b.right, f.left, f.right, kStep);
      out_lines_[1] |= x_out_here ? kRow : out(b.bottom, b.top, f.bottom, f.top, kStep);
      if (x_out_here || y_out_here) out_here_ = true;
    }
  }
  // Where a box of the block stands over the placed label p.
  void add(const std::vector<DrwLabelBox>& block, const DrwLabelBox& p) {
    const bool plain_label = plain(p.left, p.right) && plain(p.bottom, p.top);
    for (const DrwLabelBox& b : block) {
      // Found from the bounds where every sum is plain, else step by step.
      const bool sure = plain_label && plain(b.left, b.right) && plain(b.bottom, b.top);
      const uint64_t across_y = sure ? bounded<kBothStep>(b.bottom, b.top, p.bottom, p.top)
                                     : each_step(b.bottom, b.top, p.bottom, p.top, kBothStep);
      if (across_y != 0) {
        const uint64_t across_x = sure ? bounded<kBothStep>(b.left, b.right, p.left, p.right)
                                       : each_step(b.left, b.right, p.left, p.right, kBothStep);
        if (sure) {  // a run of steps
          const int first = across_x == 0 ? 1 : std::countr_zero(across_x), last = 63 - std::countl_zero(across_x | 1);
          for (int i = first; i <= last; ++i) rows_[static_cast<size_t>(i)] |= across_y;
        } else {
          for (uint64_t x = across_x; x != 0; x &= x - 1) rows_[static_cast<size_t>(std::countr_zero(x))] |= across_y;
        }
      }
      // The lines: along x where it meets the label across y where it stands, and so along y.
      const bool meets_y = std::min(b.top, p.top) > std::max(b.bottom, p.bottom);
      const bool meets_x = std::min(b.right, p.right) > std::max(b.left, p.left);
      if (meets_y)
        lines_[0] |= sure ? bounded<kStep>(b.left, b.right, p.left, p.right) : each_step(b.left, b.right, p.left, p.right, kStep);
      if (meets_x)
        lines_[1] |= sure ? bounded<kStep>(b.bottom, b.top, p.bottom, p.top) : each_step(b.bottom, b.top, p.bottom, p.top, kStep);
      if (meets_x && meets_y) here_ = true;
    }
  }
  // The frame's part and every label's of o.
  static OverMoves of_all(const DrwObstacles& o, const std::vector<DrwLabelBox>& block) {
    OverMoves m(o, block);
    for (const DrwLabelBox& p : o.boxes) m.add(block, p);
    return m;
  }
  // Over a label at the move i and j steps of the grid across x and y.
  bool at(int i, int j) const { return (rows_[static_cast<size_t>(i + kBothSteps)] >> (j + kBothSteps)) & 1; }
  // Whether at every move searched it stands over a label or outside the frame: then no move
  // clears it, nor takes it within the frame off every label. along as the search takes it.
  bool everywhere(int along) const {
    if (!here_ && !out_here_) return false;
    for (int direction = 0; direction < 2; ++direction) {
      const int n = static_cast<int>((direction == along ? kAlongReach : kAcrossReach) / kStep);
      const uint64_t want = ((uint64_t{1} << n) - 1) << (kLineSteps + 1) | ((uint64_t{1} << n) - 1) << (kLineSteps - n);
      if (((lines_[static_cast<size_t>(direction)] | out_lines_[static_cast<size_t>(direction)]) & want) != want) return false;
    }
    const std::array<uint64_t, 2 * kBothSteps + 1>& grid = grid_rows();
    for (size_t i = 0; i < grid.size(); ++i)
      if (((rows_[i] | out_rows_[i]) & grid[i]) != grid[i]) return false;
    return true;
  }

 private:
  static_assert(2 * kBothSteps + 1 <= 64, "a row of steps in one word");
  static constexpr uint64_t kRow = (uint64_t{1} << (2 * kBothSteps + 1)) - 1;
  // The moves of the grid searched, a row of steps across y for each step across x.
  static const std::array<uint64_t, 2 * kBothSteps + 1>& grid_rows() {
    static const std::array<uint64_t, 2 * kBothSteps + 1> rows = [] {
      std::array<uint64_t, 2 * kBothSteps + 1> r{};
      for (const GridMove& m : both_ways()) r[static_cast<size_t>(m.i + kBothSteps)] |= uint64_t{1} << (m.j + kBothSteps);
      return r;
    }();
    return rows;
  }
  // Whether low..high are bounds whose sums with a step stay plain: finite, not so far out that
  // rounding reaches kWide, and high more than that above low.
  static bool plain(double low, double high) {
    constexpr double kFar = 1e6;  // mm: the sums' rounding stays far below kWide
    constexpr double kWide = 1e-6;
    return low > -kFar && high < kFar && high - low > kWide;
  }
  // The steps s (bit s + kBothSteps) at which low..high moved by s steps meets from..to, for
  // plain bounds: min(high + d, to) > max(low + d, from) with d = s steps, which holds where
  // high + d > low + d (at every step, for plain bounds), high + d > from, to > low + d and
  // to > from. A sum rounds the same way or up as d grows, so the second holds from some step on
  // and the third up to some step: found from an estimate moved by the exact test.
  template <double kStepOf>
  static uint64_t bounded(double low, double high, double from, double to) {
    if (!(to > from)) return 0;
    auto d = [](int s) { return s * kStepOf; };
    // The first step at which high + d > from.
    int a = static_cast<int>(std::clamp(floor_of((from - high) * (1 / kStepOf)), -kBothSteps - 2.0, kBothSteps + 2.0));
    while (a > -kBothSteps - 1 && high + d(a - 1) > from) --a;
    while (a <= kBothSteps && !(high + d(a) > from)) ++a;
    // The last step at which to > low + d.
    int b = static_cast<int>(std::clamp(ceil_of((to - low) * (1 / kStepOf)), -kBothSteps - 2.0, kBothSteps + 2.0));
    while (b < kBothSteps + 1 && to > low + d(b + 1)) ++b;
    while (b >= -kBothSteps && !(to > low + d(b))) --b;
    a = std::max(a, -kBothSteps);
    b = std::min(b, kBothSteps);
    if (a > b) return 0;
    const int n = b - a + 1;
    const uint64_t ones = n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    return ones << (a + kBothSteps);
  }
  // The same, each step tested.
  static uint64_t each_step(double low, double high, double from, double to, double step) {
    uint64_t m = 0;
    for (int s = -kBothSteps; s <= kBothSteps; ++s) {
      const double d = s * step;
      if (std::min(high + d, to) > std::max(low + d, from)) m |= uint64_t{1} << (s + kBothSteps);
    }
    return m;
  }
  std::array<uint64_t, 2 * kBothSteps + 1> rows_{}, out_rows_{};
  std::array<uint64_t, 2> lines_{}, out_lines_{};  // along x, along y: over a label, outside
  bool here_ = false, out_here_ = false;
};

// Whether a box of the block moved by d comes within the gaps between labels of a note: a label
// so near would read as part of it.
bool near_note(const DrwObstacles& o, const std::vector<DrwLabelBox>& block, const PrnPoint& d) {
  for (const DrwLabelBox& raw : block) {
    const DrwLabelBox b = moved(raw, d);
    const DrwLabelBox spaced{b.left - kWordGap, b.bottom - kLabelGap, b.right + kWordGap, b.top + kLabelGap};
    for (const DrwLabelBox& r : o.notes)
      if (boxes_meet(spaced, r)) return true;
  }
  return false;
}

// Whether every box of the block moved by d stands within the frame (any move when there is none).
bool within_frame(const DrwObstacles& o, const std::vector<DrwLabelBox>& block, const PrnPoint& d) {
  if (!framed(o)) return true;
  for (const DrwLabelBox& raw : block) {
    const DrwLabelBox b = moved(raw, d);
    if (b.left < o.frame.left || b.right > o.frame.right || b.bottom < o.frame.bottom || b.top > o.frame.top)
      return false;
  }
  return true;
}

// At each move of the grid, a number of obstacles the block surely touches there: no more than
// conflicts() counts, so that a move where it reaches the count sought need not be tested. The
// moves strictly within the rectangles of each box are counted, and those where a box surely
// leaves the frame.
class SureConflicts {
 public:
  SureConflicts(const DrwObstacles& o, const std::vector<DrwLabelBox>& block) {
    auto mark = [this](double x_low, double x_high, double y_low, double y_high) {
      int i1, i2, j1, j2;
      if (sure_steps(x_low, x_high, kBothStep, kBothSteps, &i1, &i2) &&
          sure_steps(y_low, y_high, kBothStep, kBothSteps, &j1, &j2))
        add(i1, i2, j1, j2, 1);
    };
    for (const DrwLabelBox& b : block) {
      if (framed(o)) frame(FrameBounds(o.frame, b));
      sure_rectangles(o, b, mark);
    }
    // The marks' differences summed into counts: first down each column (a row at a time, the
    // columns side by side), then along each row.
    for (int i = 1; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) count_[i * kSide + j] += count_[(i - 1) * kSide + j];
    // Along the rows two at a time, each sum running in a register.
    static_assert(kSide % 2 == 0);
    for (int i = 0; i < kSide; i += 2) {
      int* a = &count_[static_cast<size_t>(i * kSide)];
      int* b = a + kSide;
      int sum_a = 0, sum_b = 0;
      for (int j = 0; j < kSide; ++j) {
        sum_a += a[j];
        sum_b += b[j];
        a[j] = sum_a;
        b[j] = sum_b;
      }
    }
  }
  int at(const GridMove& m) const { return count_[static_cast<size_t>(m.cell)]; }
  // At the block where it stands.
  int here() const { return count_[static_cast<size_t>(kBothSteps * kSide + kBothSteps)]; }

 private:
  static constexpr int kSide = kGridSide;

  // v more at the steps i1 to i2 across x and j1 to j2 across y.
  void add(int i1, int i2, int j1, int j2, int v) {
    count_[i1 * kSide + j1] += v;
    count_[i1 * kSide + j2 + 1] -= v;
    count_[(i2 + 1) * kSide + j1] -= v;
    count_[(i2 + 1) * kSide + j2 + 1] += v;
  }
  // One more at every move but those where the box may stand within the frame. A box or frame
  // with an edge that is not a number is left to the test.
  void frame(const FrameBounds& f) {
    int i1 = 0, i2 = 0, j1 = 0, j2 = 0;
    const int x = steps_within(f.x_low, f.x_high, kBothStep, kBothSteps, &i1, &i2);
    const int y = steps_within(f.y_low, f.y_high, kBothStep, kBothSteps, &j1, &j2);
    if (x < 0 || y < 0) return;
    add(0, kSide - 2, 0, kSide - 2, 1);
    if (x > 0 && y > 0) add(i1, i2, j1, j2, -1);
  }
  std::array<int, kSide * kSide> count_{};
};

// The same for the moves along x and along y, a step of the first searches apart: a line of
// moves crosses the rectangles that hold it.
class SureOnLines {
 public:
  SureOnLines(const DrwObstacles& o, const std::vector<DrwLabelBox>& block) {
    auto both = [this](double x_low, double x_high, double y_low, double y_high) {
      mark(0, x_low, x_high, y_low, y_high);
      mark(1, y_low, y_high, x_low, x_high);
    };
    for (const DrwLabelBox& b : block) {
      if (framed(o)) {
        const FrameBounds f(o.frame, b);
        frame(0, f.x_low, f.x_high, f.y_low, f.y_high);
        frame(1, f.y_low, f.y_high, f.x_low, f.x_high);
      }
      sure_rectangles(o, b, both);
    }
    for (std::array<int, kSide>& line : count_)
      for (int k = 1; k < kSide; ++k) line[k] += line[k - 1];
  }
  // At the move s along x (direction 0) or y (1).
  int at(int direction, double s) const {
    return count_[direction][static_cast<size_t>(std::lround(s / kStep) + kSteps)];
  }

 private:
  static constexpr int kSteps = static_cast<int>(std::max(kAlongReach, kAcrossReach) / kStep);
  static constexpr int kSide = 2 * kSteps + 2;

  // One more at the moves of the line strictly between low and high, when the line (0 across it)
  // lies strictly between across_low and across_high.
  void mark(int direction, double low, double high, double across_low, double across_high) {
    int a, b;
    if (!std::isfinite(across_low) || !std::isfinite(across_high) || !(across_low + kSure < 0 && across_high - kSure > 0))
      return;
    if (!sure_steps(low, high, kStep, kSteps, &a, &b)) return;
    ++count_[direction][a];
    --count_[direction][b + 1];
  }
  // One more at every move of the line but those where the box may stand within the frame.
  void frame(int direction, double low, double high, double across_low, double across_high) {
    int a = 0, b = 0;
    const int along = steps_within(low, high, kStep, kSteps, &a, &b);
    if (along < 0 || std::isnan(across_low) || std::isnan(across_high)) return;
    ++count_[direction][0];
    --count_[direction][kSide - 1];
    if (along > 0 && across_low <= 0 && across_high >= 0) {
      --count_[direction][a];
      ++count_[direction][b + 1];
    }
  }
  std::array<std::array<int, kSide>, 2> count_{};
};

DrwFit clear_move(const DrwObstacles& all, const Grids& grids, const std::vector<DrwLabelBox>& block, int along,
                  const PrnPoint& at, double leader, bool keep_within, PrnPoint* offset) {
  *offset = {0, 0};
  if (block.empty()) return DrwFit::clear;
  const DrwLabelBox region = grown(bounds(block), kBothReach + 1);
  // Where the block must keep within the frame, the placed labels near it alone first: when at
  // every move searched (where it stands, along, across and both ways) it stands over one or
  // leaves the frame, no move can clear it nor take it within the frame off every label, so it
  // has no place, found without testing a move. A crowd of labels, where most blocks stand so,
  // costs this alone.
  DrwObstacles labels;
  labels.frame = all.frame;
  labels.boxes = near_labels(all, grids, region);
  // Tried only where the block stands over a label: elsewhere it is not so decided.
  auto over_label_here = [&] {
    for (const DrwLabelBox& b : block)
      for (const DrwLabelBox& p : labels.boxes)
        if (boxes_meet(b, p)) return true;
    return false;
  };
  // The labels are added a few at a time: in a crowd some of them often leave no move already.
  std::optional<OverMoves> over_at;
  if (keep_within && over_label_here()) {
    constexpr size_t kAddedAtOnce = 8;
    over_at.emplace(labels, block);
    for (size_t k = 0; k < labels.boxes.size(); ++k) {
      over_at->add(block, labels.boxes[k]);
      if ((k + 1) % kAddedAtOnce == 0 && over_at->everywhere(along)) return DrwFit::nowhere;
    }
    if (over_at->everywhere(along)) return DrwFit::nowhere;
  }
  Reach reach;
  const DrwObstacles o = drw_place_near(all, grids, region, std::move(labels.boxes), &reach);
  NearObstacles obstacles(o, std::move(reach));
  // Filed once a few moves have been tested: most blocks stand clear at once or a step away.
  constexpr int kFiledAfter = 8;
  int tested = 0;
  auto count = [&](const PrnPoint& d, int limit) {
    if (++tested == kFiledAfter) obstacles.file(region);
    return obstacles.conflicts(block, d, limit);
  };
  auto led = [&](const PrnPoint& d) { return std::hypot(d.x, d.y) <= leader || leader_free(o.boxes, block, at, d); };
  auto clear = [&](const PrnPoint& d) { return count(d, 1) == 0 && led(d); };
  if (clear({0, 0})) return DrwFit::clear;
  // Along, then across: a move where the block surely touches something is passed over.
  const SureOnLines lines(o, block);
  auto line = [&](int direction, double reach) {
    for (double s = kStep; s <= reach + 1e-9; s += kStep)
      for (double sign : {1.0, -1.0}) {
        const PrnPoint d = direction == 0 ? PrnPoint{sign * s, 0} : PrnPoint{0, sign * s};
        if (lines.at(direction, sign * s) == 0 && clear(d)) {
          *offset = d;
          return true;
        }
      }
    return false;
  };
  if (line(along, kAlongReach) || line(1 - along, kAcrossReach)) return DrwFit::clear;
  // Both ways: the nearest clear point of a grid about the label. A move where the block surely
  // touches something is passed over; one that touches nothing is marked for the search below.
  const std::vector<GridMove>& grid = both_ways();
  const SureConflicts sure(o, block);
  for (size_t k = 0; k < grid.size(); ++k) {
    if (sure.at(grid[k]) > 0 || count(grid[k].d, 1) != 0) continue;
    if (led(grid[k].d)) {
      *offset = grid[k].d;
      return DrwFit::clear;
    }
  }
  // Nothing within reach is clear: of the moves that keep the block within the frame (where it
  // stands, then the grid's), the nearest that touches the fewest; unless it need not keep
  // within: then of every move, leaving the frame counting as one touch. The moves are taken by
  // the number each surely touches, least first, so that in a crowd the few that may touch
  // little are counted and the rest, which cannot do better, are not.
  // Within the frame, a place over another label is no place: neither could be read (whether a
  // box stands over one is found for every move at once). Nor is one within the gaps of a note,
  // or whose leader would cross one, anywhere.
  if (keep_within && !over_at) over_at.emplace(OverMoves::of_all(o, block));
  // The moves by number: 0 where it stands, k + 1 the grid's k-th (the order that breaks ties).
  const size_t moves = grid.size() + 1;
  static_assert(kGridSide * kGridSide < 65536, "a move's number in 16 bits");
  const GridMove here{{0, 0}, 0, 0, 0};
  auto move = [&](uint16_t m) -> const GridMove& { return m == 0 ? here : grid[m - 1u]; };
  auto open = [&](uint16_t m) {
    const GridMove& g = move(m);
    return (!keep_within || (within_frame(o, block, g.d) && !over_at->at(g.i, g.j))) && !near_note(o, block, g.d) &&
           (std::hypot(g.d.x, g.d.y) <= leader || leader_free(o.notes, block, at, g.d));
  };
  // Every move in order of the number surely touched (where it stands, none), each number's
  // moves in their order: counted, then laid out by the counts' running sums. Whether a move is
  // open is asked only of those the search comes to, once each: in a crowd the first few decide.
  std::vector<uint32_t> least(moves);
  std::vector<uint16_t> order(moves);
  {
    int most = 0;
    least[0] = 0;
    for (size_t k = 0; k < grid.size(); ++k) {
      least[k + 1] = static_cast<uint32_t>(std::max(sure.at(grid[k]), 0));
      most = std::max(most, sure.at(grid[k]));
    }
    std::vector<uint32_t> starts(static_cast<size_t>(most) + 2, 0);
    for (uint32_t l : least) ++starts[l + 1u];
    for (size_t k = 1; k < starts.size(); ++k) starts[k] += starts[k - 1];
    for (size_t m = 0; m < moves; ++m) order[starts[least[m]]++] = static_cast<uint16_t>(m);
  }
  std::vector<int8_t> opened(moves, -1);  // by number; -1 not asked yet
  auto is_open = [&](uint16_t m) {
    if (opened[m] < 0) opened[m] = open(m) ? 1 : 0;
    return opened[m] == 1;
  };
  bool any = false;
  for (size_t k = 0; k < moves && !any; ++k) any = is_open(order[k]);
  if (!any) return DrwFit::nowhere;
  // The first that touches the fewest, of all or of those whose leader keeps off every placed
  // label, touching no more than most; and how many it touches (kAny when none is).
  constexpr int kAny = std::numeric_limits<int>::max();
  auto fewest_touching = [&](bool led_only, int most, PrnPoint* best) {
    int fewest = kAny;
    size_t first = 0;
    for (size_t k = 0; k < moves; ++k) {
      const uint16_t m = order[k];
      const int l = static_cast<int>(least[m]);
      if (l > fewest || l > most) break;
      if (l == fewest && m > first) continue;
      if (!is_open(m)) continue;
      const PrnPoint d = move(m).d;
      if (led_only && !led(d)) continue;
      const int n = count(d, std::min(fewest == kAny ? kAny : fewest + 1, most == kAny ? kAny : most + 1));
      if (n > most) continue;
      if (n < fewest || (n == fewest && m < first)) {
        fewest = n;
        first = m;
        *best = d;
      }
    }
    return fewest;
  };
  const int fewest = fewest_touching(false, kAny, offset);
  // A leader across a placed label leaves both hard to read: a place that touches no more and
  // whose leader keeps off, when there is one. One that touches more is no better: the label
  // itself would stand over a line or nearer another.
  if (!led(*offset)) {
    PrnPoint d;
    if (fewest_touching(true, fewest, &d) != kAny) *offset = d;
  }
  return DrwFit::touching;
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

DrwFit drw_clear_move(const DrwObstacles& all, const std::vector<DrwLabelBox>& block, int along, const PrnPoint& at,
                      double leader, PrnPoint* offset) {
  return clear_move(all, Grids(all), block, along, at, leader, !beyond_frame(all, at), offset);
}

namespace {

// A block of a figure's labels, as placed: the labels it moves (by their index among the held),
// their boxes, the member's point and direction, the height past which a move gets a leader;
// the id its first box takes among the figure's boxes.
struct HeldBlock {
  std::vector<size_t> members;
  std::vector<DrwLabelBox> boxes;
  DrwLabelBox whole;
  int along = 0;
  PrnPoint at;
  double height = 0;
  bool beyond = false;        // its point lies outside the frame
  bool from_outside = false;  // a label of no block whose own place lies outside the frame
  bool tied = false;          // led to its point however little it moves
  uint32_t first_box = 0;
};

// Where a block looks and may stand, with its leader: its reach about its boxes (as clear_move
// searches), and its point, with a margin.
DrwLabelBox within_reach(const HeldBlock& b) {
  return grown(bounds({grown(b.whole, kBothReach + 1), DrwLabelBox{b.at.x, b.at.y, b.at.x, b.at.y}}), 1);
}

// Where a block went, and its leader when it has one.
struct DrwPlacePlaced {
  DrwFit fit = DrwFit::clear;
  PrnPoint d;
  bool led = false;
  PrnPoint leader[2];
};

// Places a block among the obstacles and files its boxes and its leader: after the others
// (ids in turn), or in slots made room for, its first box's and the stroke's of that id.
DrwPlacePlaced place_block(DrwObstacles& o, Grids& grids, const HeldBlock& b, bool in_slots, uint32_t stroke_id) {
  DrwPlacePlaced p;
  p.fit = clear_move(o, grids, b.boxes, b.along, b.at, b.tied ? 0 : b.height, !b.beyond, &p.d);
  if (p.fit == DrwFit::nowhere) return p;
  const uint32_t first = in_slots ? b.first_box : static_cast<uint32_t>(o.boxes.size());
  for (size_t k = 0; k < b.boxes.size(); ++k) {
    if (in_slots)
      grids.set_box(o, first + static_cast<uint32_t>(k), moved(b.boxes[k], p.d));
    else
      grids.add_box(o, moved(b.boxes[k], p.d));
  }
  // Whether a label placed before the block stands over its point.
  std::vector<uint32_t> ids;
  grids.boxes.query({b.at.x, b.at.y, b.at.x, b.at.y}, ids);
  const bool covered =
      std::any_of(ids.begin(), ids.end(), [&](uint32_t id) { return id < first && contains(o.boxes[id], b.at); });
  if ((b.tied || std::hypot(p.d.x, p.d.y) > b.height) && !covered && !b.from_outside) {
    drw_leader(b.at, moved(b.whole, p.d), p.leader);
    p.led = true;
    const DrwStroke s{p.leader[0], p.leader[1], 0.05};
    if (in_slots)
      grids.set_stroke(o, stroke_id, s);
    else
      grids.add_stroke(o, s);
  }
  return p;
}

constexpr size_t kFromBlocks = 32;  // a figure of fewer blocks is placed on one thread
int g_threads = 0;                  // 0: as many as the process may run on, at most kMostThreads
size_t g_from_blocks = kFromBlocks;
constexpr int kMostThreads = 4;

int placing_threads() {
  if (g_threads > 0) return g_threads;
  cpu_set_t set;
  CPU_ZERO(&set);
  const int n = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set)
                                                            : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(n, 1, kMostThreads);
}

// Places the blocks in their order, each among the labels placed before it. A large figure's
// are placed on several threads at once, each block after every earlier block that could stand
// where it looks or it could stand: a block's place and leader are found within its reach (and
// its point), so one that keeps to other cells of the grids than every earlier block not yet
// placed finds what it would find in turn. The result is the same to the last bit.
std::vector<DrwPlacePlaced> place_blocks(DrwObstacles& o, const std::vector<HeldBlock>& blocks) {
  Grids grids(o);
  std::vector<DrwPlacePlaced> placed(blocks.size());
  const int threads = blocks.size() >= g_from_blocks ? placing_threads() : 1;
  // The cells of the grids within a block's reach and its point, and by them the earlier blocks
  // each waits for: the last before it in each of its cells.
  std::vector<std::vector<uint32_t>> waits_for;
  if (threads > 1) {
    waits_for.resize(blocks.size());
    std::unordered_map<uint64_t, uint32_t> last;
    std::vector<uint64_t> keys;
    for (size_t k = 0; k < blocks.size(); ++k) {
      DrwBoxGrid::cells(within_reach(blocks[k]), keys);
      if (keys.empty()) {  // not finite: placed in turn
        waits_for.clear();
        break;
      }
      grids.boxes.make_ready(keys);
      grids.strokes.make_ready(keys);
      std::vector<uint32_t>& w = waits_for[k];
      for (uint64_t key : keys) {
        const auto [at, fresh] = last.try_emplace(key, static_cast<uint32_t>(k));
        if (!fresh) {
          w.push_back(at->second);
          at->second = static_cast<uint32_t>(k);
        }
      }
      std::sort(w.begin(), w.end());
      w.erase(std::unique(w.begin(), w.end()), w.end());
    }
  }
  if (waits_for.empty()) {
    for (size_t k = 0; k < blocks.size(); ++k) placed[k] = place_block(o, grids, blocks[k], false, 0);
    return placed;
  }
  const uint32_t first_stroke = static_cast<uint32_t>(o.strokes.size());
  size_t more_boxes = 0;
  for (const HeldBlock& b : blocks) more_boxes += b.boxes.size();
  grids.make_room(o, more_boxes, blocks.size());
  tsk_run_after(waits_for, threads, [&](size_t k) {
    placed[k] = place_block(o, grids, blocks[k], true, first_stroke + static_cast<uint32_t>(k));
  });
  return placed;
}

}  // namespace

void drw_place_threads(int threads, size_t from_blocks) {
  g_threads = std::max(threads, 0);
  g_from_blocks = from_blocks > 0 ? from_blocks : kFromBlocks;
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
  c.left_out = 0;
}

void drw_block_begin(DrwContext& c, const DrwPoint& at, int along) {
  PrnPoint p;
  drw_to_paper(c, 1, &at, &p);
  drw_block_begin_paper(c, p, along);
}

void drw_block_begin_paper(DrwContext& c, const PrnPoint& at, int along) {
  if (!c.holding) return;
  c.label_blocks.push_back({at, along});
  c.block = static_cast<int>(c.label_blocks.size()) - 1;
}

void drw_block_begin_tied(DrwContext& c, const DrwPoint& at, int along) {
  drw_block_begin(c, at, along);
  if (c.block >= 0) c.label_blocks[static_cast<size_t>(c.block)].tied = true;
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
  // The frame's labels stand where they are written; the drawing's keep clear of them. One that
  // would stand over another written before it (a crowd of grid names and spans at a small
  // scale) is left out.
  std::vector<uint32_t> ids;
  DrwBoxGrid fixed;
  for (DrwHeldLabel& l : labels) {
    if (!l.fixed) continue;
    fixed.query(l.box, ids);
    if (l.reserved) ids.clear();  // kept clear whatever it meets
    if (std::any_of(ids.begin(), ids.end(), [&](uint32_t b) { return boxes_meet(l.box, o.boxes[b]); })) {
      l.left_out = true;
      ++c.left_out;
      continue;
    }
    fixed.insert(static_cast<uint32_t>(o.boxes.size()), l.box);
    o.boxes.push_back(l.box);
    if (l.note) o.notes.push_back(l.box);
  }
  // The blocks in the order they are placed: each of its first label's, with the later labels
  // of its block.
  std::vector<HeldBlock> blocks;
  {
    std::vector<std::vector<size_t>> by_block(c.label_blocks.size());
    for (size_t j = 0; j < labels.size(); ++j)
      if (labels[j].block >= 0 && labels[j].block < static_cast<int>(by_block.size()))
        by_block[static_cast<size_t>(labels[j].block)].push_back(j);
    std::vector<bool> taken(labels.size(), false);
    uint32_t box_id = static_cast<uint32_t>(o.boxes.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      if (labels[i].fixed || taken[i]) continue;
      HeldBlock b;
      b.members = {i};
      if (const int k = labels[i].block; k >= 0 && k < static_cast<int>(by_block.size())) {
        for (size_t j : by_block[static_cast<size_t>(k)])
          if (j > i) b.members.push_back(j);
      } else if (k >= 0) {
        for (size_t j = i + 1; j < labels.size(); ++j)
          if (labels[j].block == k) b.members.push_back(j);
      }
      for (size_t m : b.members) {
        taken[m] = true;
        b.boxes.push_back(labels[m].box);
      }
      b.whole = bounds(b.boxes);
      b.along = labels[i].angle == 90 ? 1 : 0;
      b.at = {(b.whole.left + b.whole.right) / 2, (b.whole.bottom + b.whole.top) / 2};
      if (labels[i].block >= 0 && labels[i].block < static_cast<int>(c.label_blocks.size())) {
        b.along = c.label_blocks[static_cast<size_t>(labels[i].block)].along;
        b.at = c.label_blocks[static_cast<size_t>(labels[i].block)].at;
        b.tied = c.label_blocks[static_cast<size_t>(labels[i].block)].tied;
      }
      // Its own height: one row of its text.
      const DrwLabelBox& first = labels[i].box;
      b.height = labels[i].angle == 90 ? first.right - first.left : first.top - first.bottom;
      // A block whose member's point lies outside the frame belongs to a part of the drawing
      // beyond it: it is placed as though the frame were one more label.
      b.beyond = labels[i].block >= 0 && beyond_frame(o, b.at);
      // No leader from a label's own place outside the frame: it would run outside the frame,
      // and that place was no member's point.
      b.from_outside = labels[i].block < 0 && beyond_frame(o, b.at);
      b.first_box = box_id;
      box_id += static_cast<uint32_t>(b.members.size());
      blocks.push_back(std::move(b));
    }
  }
  std::vector<DrwPlacePlaced> placed = place_blocks(o, blocks);
  std::vector<std::pair<PrnPoint, PrnPoint>> leaders;
  for (size_t k = 0; k < blocks.size(); ++k) {
    const HeldBlock& b = blocks[k];
    const DrwPlacePlaced& p = placed[k];
    if (p.fit == DrwFit::nowhere) {
      // No place within the frame but over another label, where neither could be read: left
      // out, and counted for the figure's note.
      for (size_t m : b.members) labels[m].left_out = true;
      c.left_out += static_cast<int>(b.members.size());
      continue;
    }
    for (size_t m : b.members) {
      labels[m].x += p.d.x;
      labels[m].y += p.d.y;
      labels[m].box = moved(labels[m].box, p.d);
    }
    if (p.led) leaders.emplace_back(p.leader[0], p.leader[1]);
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
  for (const DrwHeldLabel& l : labels)
    if (!l.left_out && !l.reserved) drw_print_label(c, l);
}
