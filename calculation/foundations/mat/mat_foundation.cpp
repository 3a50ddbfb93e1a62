// Contact pressure of the mat and strip foundations. Both share one state and one set of
// routines: the strip foundation only differs in its tables, its footings and its single pass.
#include "calculation/foundations/mat/mat_foundation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/flr_areas.h"
#include "calculation/driver/geometry/geo_plane.h"
#include "calculation/driver/load_constants.h"
#include "calculation/foundations/mat/matfl.h"
#include "calculation/seismic/axl_main.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftftin.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/slist.h"
#include "common/tables/wl_sqar.h"

namespace {

BetaState g_beta;

// Summary fields by byte offset.
namespace sum {
constexpr int load = 4, moment = 8, area = 16, area_moment = 20, load_centre = 28, area_centre = 36;
constexpr int ix = 44, iy = 48, ecc = 52, r = 60, ip = 64, ratio = 68, m = 76, sigma0 = 84;
}  // namespace sum

// A panel's uplift take-out only considers pressures below this value.
constexpr float kNoUplift = 999999.875f;
constexpr int32_t kMiddle = 9999999;  // footing centre at the middle of the member

float& S(int offset) { return kw_beta_at(g_beta.summary, offset); }
const char* who() { return g_beta.strip ? "nuno" : "beta"; }
int16_t load_table() { return g_beta.strip ? F_KW_KJC : F_KW_KJC2; }

template <typename T>
bool read_record(int16_t id, int32_t n, T& out) {
  return n >= 0 && n < wfc_rcnt(id) && wfc_read(id, n, 1, &out) >= 0;
}

size_t cell_index(int x, int y, int s) {
  return (static_cast<size_t>(s) * static_cast<size_t>(calc_ny()) + static_cast<size_t>(y)) * static_cast<size_t>(calc_nx()) +
         static_cast<size_t>(x);
}

const IdSeg* segment_cell(int x, int y, int s) {
  const IdSeg* c = calc_cell(x, y, s);
  return c && c->kind == cell_kind::segment && !(c->flags & segment_flag::merged_away) ? c : nullptr;
}

bool node_point(int x, int y, int s, double p[2]) {
  const IdSeg* c = calc_cell(x, y, s);
  const PSeg* n = c && c->kind == cell_kind::node ? calc_cell_pseg(c) : nullptr;
  if (!n) return false;
  p[0] = n->x;
  p[1] = n->y;
  return true;
}

bool footing_piece(const ElmPiece& p) {
  return (p.P & piece_flag::foundation_girder) && (p.P & piece_flag::wall_column);
}

// Entries refused for want of room on the current storey, by kind: their number and the first
// refused cell (for a list entry, the panel's). A storey far over a capacity refuses thousands
// of entries, and a line each would cost the run more than its computation; one run-log line
// per kind at the end of the storey names the storey, the first cell and the count. Once the
// panels or load points are full, every one after that cell in the scan order is refused.
enum Refusal { kPointOver, kPanelOver, kListOver, kRefusalKinds };
struct Refused {
  int32_t count = 0;
  int x = 0, y = 0, s = 0;
};
Refused g_refused[kRefusalKinds];

void refuse(Refusal kind, int x, int y, int s) {
  Refused& r = g_refused[kind];
  if (r.count++ == 0) r.x = x, r.y = y, r.s = s;
}

// The storey's refusals into the run log, one line per kind.
void log_refusals() {
  static const char* const what[kRefusalKinds] = {"load point", "panel", "point list"};
  for (int k = 0; k < kRefusalKinds; ++k) {
    Refused& r = g_refused[k];
    if (r.count > 0) wfc_logf("%s %s over (%d,%d,%d): %d refused on storey %d\n", who(), what[k], r.x, r.y, r.s, r.count, r.s);
    r = Refused{};
  }
}

// The next load point, or nullptr (refused) when the array is full.
KwBtbRecord* new_point(int x, int y, int s) {
  BetaState& st = g_beta;
  if (st.point_count >= st.point_room || st.point_count >= std::numeric_limits<int16_t>::max()) {
    refuse(kPointOver, x, y, s);
    return nullptr;
  }
  return &st.points[st.point_count];
}

// The next panel, cleared, or nullptr (refused) when the array or the storey's summary has
// no room for it.
KwBtsRecord* new_panel(int x, int y, int s) {
  BetaState& st = g_beta;
  if (st.panel_count >= st.panel_room || st.panel_count - st.first_panel >= kBetaStoreyPanels ||
      st.panel_count >= std::numeric_limits<int16_t>::max()) {
    refuse(kPanelOver, x, y, s);
    return nullptr;
  }
  KwBtsRecord* p = &st.panels[st.panel_count];
  std::memset(p, 0, sizeof *p);
  p->x = static_cast<int16_t>(x);
  p->y = static_cast<int16_t>(y);
  p->storey = static_cast<int16_t>(s);
  return p;
}

// Appends entry to the panel's load-point list; refused when it is full.
void list_point(KwBtsRecord& panel, int32_t entry) {
  if (panel.point_count >= kKwBtsPoints) {
    refuse(kListOver, panel.x, panel.y, panel.storey);
    return;
  }
  panel.points[panel.point_count++] = static_cast<int16_t>(entry);
}

// Appends the load points of cell (x, y, s), of every piece or of one piece, in ascending or
// descending piece order.
void list_cell_points(KwBtsRecord& panel, int x, int y, int s, bool descending, int piece = -1) {
  BetaState& st = g_beta;
  if (x < 0 || y < 0 || x >= calc_nx() || y >= calc_ny() || s < 0 || s >= calc_nz()) return;
  const size_t c = cell_index(x, y, s);
  const int32_t first = st.cell_points[c] - 1, n = st.cell_point_count[c];
  for (int k = 0; k < n; ++k) {
    const int32_t j = descending ? first + n - 1 - k : first + k;
    if (piece < 0 || st.points[j].piece == piece) list_point(panel, j);
  }
}

// The area (m2, rounded to 0.01) of a polygon in mm.
double rounded_area(int n, const double pts[][2]) {
  return std::trunc(geo_poly_area(n, pts) / 1e6 * 100 + 0.5) / 100;
}

void bounding_box(int n, const double pts[][2], int32_t& lx, int32_t& ly) {
  double x0 = pts[0][0], x1 = x0, y0 = pts[0][1], y1 = y0;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, pts[i][0]), x1 = std::max(x1, pts[i][0]);
    y0 = std::min(y0, pts[i][1]), y1 = std::max(y1, pts[i][1]);
  }
  lx = static_cast<int32_t>(std::lround(x1 - x0));
  ly = static_cast<int32_t>(std::lround(y1 - y0));
}

// Area, own load and their moments of a panel whose w, A and centroid (mm) are known; the
// storey's sums take them in.
void panel_sums(KwBtsRecord& p, double area, const double centroid[2]) {
  p.value524 = static_cast<float>(area);
  // To the nearest millimetre: a centroid worked out as 1199.99999 is 1.200 m, not 1.199.
  p.length528 = static_cast<int32_t>(std::lround(centroid[0]));
  p.length532 = static_cast<int32_t>(std::lround(centroid[1]));
  const float a = p.value524;
  const float w = static_cast<float>(static_cast<double>(p.w) * a / 1000);
  p.value568[0] = w;
  S(sum::load) += w;
  S(sum::area) += a;
  const int32_t c[2] = {p.length528, p.length532};
  for (int k = 0; k < 2; ++k) {
    p.value536[k] = static_cast<float>(static_cast<double>(a) * c[k] / 1000);
    p.value568[1 + k] = static_cast<float>(static_cast<double>(w) * c[k] / 1000);
    S(sum::moment + 4 * k) += p.value568[1 + k];
  }
}

// The slab values of a panel from its slab-list record; false (with a run-log line) when the
// record cannot be read.
bool slab_values(KwBtsRecord& p, int slab) {
  const std::vector<Slist>& list = g_beta.slabs;
  if (slab < 1 || slab > static_cast<int>(list.size())) {
    wfc_logf("%s slab list %d unreadable (%d,%d,%d)\n", who(), slab, p.x, p.y, p.storey);
    return false;
  }
  const Slist& sl = list[static_cast<size_t>(slab - 1)];
  p.w = sl.mat_values[0];
  p.uplift = static_cast<float>(sl.mat_values[1]);
  p.thickness = sl.thickness;
  p.slab_list = slab;
  return true;
}

// The outline of the panel being built, kept between panels so that a storey of many panels
// does not allocate for each.
struct Outline {
  std::vector<GridPos> ring;
  std::vector<double> points;  // x, y of each node, mm
} g_outline;

bool g_zero_logged = false;  // the storey's run-log line on a zero divisor is written

void zero_area() {
  if (!g_zero_logged) wfc_logf("%s storey %d: no contact area\n", who(), g_beta.summary.storey);
  g_zero_logged = true;
}

// x / d, or 0 (with the storey's run-log line) when d is 0.
float guarded(double x, double d) {
  if (d == 0) {
    zero_area();
    return 0;
  }
  return static_cast<float>(x / d);
}

// Allocates the two work arrays for the tables of the current run; loads the axial forces of
// the load table. 0 or -1.
int alloc_arrays(int32_t points, int32_t panels, const int16_t cleared[3]) {
  BetaState& st = g_beta;
  for (int i = 0; i < 3; ++i) wfc_del(cleared[i]);
  void* (*get)(size_t) = st.alloc ? st.alloc : iimalloc;
  // An empty table still gets an array of one record, so that a building without load points
  // is computed rather than refused.
  st.point_room = std::max(points, 0);
  st.points = static_cast<KwBtbRecord*>(get(sizeof(KwBtbRecord) * static_cast<size_t>(std::max(points, 1))));
  if (!st.points) {
    wfc_log("beta malloc error\n");
    return -1;
  }
  st.panel_room = std::max(panels, 0);
  st.panels = static_cast<KwBtsRecord*>(get(sizeof(KwBtsRecord) * static_cast<size_t>(std::max(panels, 1))));
  if (!st.panels) {
    iifree(st.points);
    st.points = nullptr;
    wfc_log("seta malloc error\n");
    return -1;
  }
  // The load records are taken a block at a time (a whole number of the storage's read
  // pieces): only their axial force is kept. A failed read leaves every force 0.
  const int32_t n = std::max(wfc_rcnt(load_table()), 0);
  constexpr int32_t kLoadBlock = 8000;
  static_assert(kLoadBlock * sizeof(KwKjc) % kWfcPiece == 0);
  std::vector<KwKjc> loads(static_cast<size_t>(std::min(n, kLoadBlock)));
  st.loads.resize(static_cast<size_t>(n));
  for (int32_t first = 0; first < n; first += kLoadBlock) {
    const int32_t count = std::min(kLoadBlock, n - first);
    if (wfc_read(load_table(), first, count, loads.data()) < 0) {
      std::fill(st.loads.begin(), st.loads.end(), KwKjc{}.N_T);
      break;
    }
    for (int32_t i = 0; i < count; ++i) st.loads[static_cast<size_t>(first + i)] = loads[static_cast<size_t>(i)].N_T;
  }
  st.frd_point.assign(static_cast<size_t>(n), -1);
  // The slab list is read once: every panel of the mat looks its slab up in it.
  st.slabs.assign(static_cast<size_t>(std::max(wfc_rcnt(F_SLIST), 0)), Slist{});
  if (!st.slabs.empty() && wfc_read(F_SLIST, 0, static_cast<int32_t>(st.slabs.size()), st.slabs.data()) < 0) st.slabs.clear();
  const size_t cells = static_cast<size_t>(std::max(calc_nx(), 0)) * static_cast<size_t>(std::max(calc_ny(), 0)) *
                       static_cast<size_t>(std::max(calc_nz(), 0));
  st.cell_points.assign(cells, 0);
  st.cell_point_count.assign(cells, 0);
  st.point_count = st.panel_count = 0;
  return 0;
}

void free_arrays() {
  BetaState& st = g_beta;
  iifree(st.points);
  iifree(st.panels);
  st.points = nullptr;
  st.panels = nullptr;
  st.point_room = st.panel_room = 0;
  st.loads.clear();
  st.frd_point.clear();
  st.slabs.clear();
  st.cell_points.clear();
  st.cell_point_count.clear();
  g_outline = Outline{};
}

// Segment cells on the x grid lines, then on the y grid lines.
template <typename F>
void each_segment(F f) {
  const int nx = calc_nx(), ny = calc_ny();
  for (int y = 1; y < ny - 1; y += 2)
    for (int x = 2; x < nx - 1; x += 2) f(x, y);
  for (int x = 1; x < nx - 1; x += 2)
    for (int y = 2; y < ny - 1; y += 2) f(x, y);
}

bool point_active(int32_t j) { return j >= 0 && j < g_beta.point_count && g_beta.points[j].active; }

// One pass over the storey's active panels and points: centres, second moments, pressures.
void storey_pass() {
  BetaState& st = g_beta;
  beta_centres();
  S(sum::ix) = S(sum::iy) = 0;
  for (int32_t i = st.first_panel; i < st.panel_count; ++i)
    if (st.panels[i].active) beta_panel_inertia(i);
  beta_moments();
  for (int32_t j = st.first_point; j < st.point_count; ++j)
    if (st.points[j].active) beta_point_pressure(j);
  for (int32_t i = st.first_panel; i < st.panel_count; ++i)
    if (st.panels[i].active) beta_panel_pressure(i);
}

// Whether load point j stands on an edge of a panel of the storey, other than panel i, that
// still bears.
bool on_bearing_panel(int32_t j, int32_t i) {
  const BetaState& st = g_beta;
  for (int32_t k = st.first_panel; k < st.panel_count; ++k) {
    const KwBtsRecord& p = st.panels[k];
    if (k == i || !p.active) continue;
    for (int e = 0; e < p.point_count; ++e)
      if (p.points[e] == j) return true;
  }
  return false;
}

// Takes panel i out of the contact area: its area leaves the centre of area and the second
// moments, and the load points that stand on no other bearing panel lose their contact. The
// building does not get lighter when part of its mat leaves the ground: the loads on the lifted
// panel (its points and its own weight) stay in the load and its moments and reach the ground
// through the panels still bearing, so that the pressure over them carries the whole load.
void take_out(int32_t i) {
  BetaState& st = g_beta;
  KwBtsRecord& p = st.panels[i];
  for (int k = 0; k < p.point_count; ++k) {
    const int32_t j = p.points[k];
    if (!point_active(j) || on_bearing_panel(j, i)) continue;
    KwBtbRecord& b = st.points[j];
    b.active = 0;
    b.pressure = 0;
  }
  S(sum::area) -= p.value524;
  p.active = 0;
  p.sigma_m = 0;
  p.value524 = 0;
}

// The panel that lifts off most: the smallest mean pressure below its uplift limit; -1 none.
int32_t lifted_panel() {
  BetaState& st = g_beta;
  int32_t chosen = -1;
  float best = kNoUplift;
  for (int32_t i = st.first_panel; i < st.panel_count; ++i) {
    const KwBtsRecord& p = st.panels[i];
    if (p.active && p.sigma_m - p.uplift / 1000.0 < 0 && p.sigma_m < best) best = p.sigma_m, chosen = i;
  }
  return chosen;
}

bool any_panel_active() {
  const BetaState& st = g_beta;
  for (int32_t i = st.first_panel; i < st.panel_count; ++i)
    if (st.panels[i].active) return true;
  return false;
}

// --- contact pressure without tension -------------------------------------------------------

// A bearing panel as the second moments take it: a rectangle of its plan extents about its
// centroid, in m from the storey's centre of area.
struct BearingRect {
  double cx, cy, hx, hy;
  // +1 a footing; a part shared by footings of a strip counts -1 or +1 (the inclusion and
  // exclusion of the parts shared by two, three or more), so that the signed rectangles cover
  // each point of the strip once.
  double sign = 1;
  bool shared = false;  // a shared part, not a footing
};

double rect_area(const BearingRect& r) { return 4 * r.hx * r.hy; }

std::vector<BearingRect> bearing_rects() {
  const BetaState& st = g_beta;
  std::vector<BearingRect> r;
  for (int32_t i = st.first_panel; i < st.panel_count; ++i) {
    const KwBtsRecord& p = st.panels[i];
    if (!p.active) continue;
    r.push_back({p.length528 / 1000.0 - S(sum::area_centre), p.length532 / 1000.0 - S(sum::area_centre + 4),
                 kw_bts_plan_x(p) / 2000.0, kw_bts_plan_y(p) / 2000.0});
  }
  return r;
}

using Pt = std::array<double, 2>;

double cross(const Pt& o, const Pt& a, const Pt& b) { return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]); }

// Whether q lies strictly inside the convex hull of the rectangles' corners: only there can a
// pressure without tension over them have its resultant (on the hull's edge it would be
// infinite).
bool inside_hull(const std::vector<BearingRect>& rects, const Pt& q) {
  std::vector<Pt> pts;
  for (const BearingRect& r : rects)
    if (r.sign > 0)
      for (int k = 0; k < 4; ++k) pts.push_back({r.cx + (k & 1 ? r.hx : -r.hx), r.cy + (k & 2 ? r.hy : -r.hy)});
  std::sort(pts.begin(), pts.end());
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  if (pts.size() < 3) return false;
  std::vector<Pt> hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k - 1);  // counter-clockwise, the first corner not repeated
  if (hull.size() < 3) return false;
  constexpr double kInside = 1e-9;  // m2: a centre on an edge is not inside
  for (size_t i = 0; i < hull.size(); ++i)
    if (cross(hull[i], hull[(i + 1) % hull.size()], q) <= kInside) return false;
  return true;
}

// Area, first and second moments of the part of a rectangle where a + b x + c y >= 0.
struct AreaMoments {
  double a = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
};

void add_compressed(const BearingRect& r, const double p[3], AreaMoments& m) {
  const Pt corners[4] = {{r.cx - r.hx, r.cy - r.hy}, {r.cx + r.hx, r.cy - r.hy}, {r.cx + r.hx, r.cy + r.hy}, {r.cx - r.hx, r.cy + r.hy}};
  const auto f = [&](const Pt& q) { return p[0] + p[1] * q[0] + p[2] * q[1]; };
  Pt poly[8];
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    const Pt& u = corners[i];
    const Pt& v = corners[(i + 1) % 4];
    const double fu = f(u), fv = f(v);
    if (fu >= 0) poly[n++] = u;
    if ((fu >= 0) != (fv >= 0)) {
      const double t = fu / (fu - fv);
      poly[n++] = {u[0] + t * (v[0] - u[0]), u[1] + t * (v[1] - u[1])};
    }
  }
  for (int i = 0; i < n; ++i) {
    const double x0 = poly[i][0], y0 = poly[i][1], x1 = poly[(i + 1) % n][0], y1 = poly[(i + 1) % n][1];
    const double c = r.sign * (x0 * y1 - x1 * y0);
    m.a += c / 2;
    m.sx += (x0 + x1) * c / 6;
    m.sy += (y0 + y1) * c / 6;
    m.sxx += (x0 * x0 + x0 * x1 + x1 * x1) * c / 12;
    m.syy += (y0 * y0 + y0 * y1 + y1 * y1) * c / 12;
    m.sxy += (x0 * y1 + 2 * x0 * y0 + 2 * x1 * y1 + x1 * y0) * c / 24;
  }
}

// The pressure a + b x + c y (x, y from the centre of area), taken where it is positive only,
// that carries the load W with its moments Mx = W ex and My = W ey: the integrals over the part
// in compression of 1, x and y times the pressure equal W, Mx and My. On that part the
// pressure is linear, so the three conditions read K(p) p = (W, Mx, My), K the area and
// moments of the part; p = K(p)^-1 (W, Mx, My) again and again is Newton's method for them
// (the edge of the part, where the pressure is 0, adds nothing to the derivatives). It starts
// from the straight-line pressure. False when it does not settle.
bool solve_no_tension(const std::vector<BearingRect>& rects, double p[3], const double rhs[3]) {
  constexpr int kSteps = 200;
  for (int step = 0; step < kSteps; ++step) {
    AreaMoments m;
    for (const BearingRect& r : rects) add_compressed(r, p, m);
    const double k[3][3] = {{m.a, m.sx, m.sy}, {m.sx, m.sxx, m.sxy}, {m.sy, m.sxy, m.syy}};
    const double det = k[0][0] * (k[1][1] * k[2][2] - k[1][2] * k[2][1]) - k[0][1] * (k[1][0] * k[2][2] - k[1][2] * k[2][0]) +
                       k[0][2] * (k[1][0] * k[2][1] - k[1][1] * k[2][0]);
    if (!(std::fabs(det) > 1e-12)) return false;
    double q[3];
    for (int c = 0; c < 3; ++c) {
      double kc[3][3];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) kc[i][j] = j == c ? rhs[i] : k[i][j];
      q[c] = (kc[0][0] * (kc[1][1] * kc[2][2] - kc[1][2] * kc[2][1]) - kc[0][1] * (kc[1][0] * kc[2][2] - kc[1][2] * kc[2][0]) +
              kc[0][2] * (kc[1][0] * kc[2][1] - kc[1][1] * kc[2][0])) /
             det;
    }
    if (!std::isfinite(q[0]) || !std::isfinite(q[1]) || !std::isfinite(q[2])) return false;
    double change = 0, size = 0;
    for (int c = 0; c < 3; ++c) change = std::max(change, std::fabs(q[c] - p[c])), size = std::max(size, std::fabs(q[c]));
    for (int c = 0; c < 3; ++c) p[c] = q[c];
    if (change <= 1e-12 * (1 + size)) return true;
  }
  return false;
}

// The verdict of the storey's contact area after its passes, and its pressures where the
// straight-line pressure pulls. The ground takes pressure only: where the straight-line
// pressure turns negative somewhere in the area still bearing (a load outside the middle
// part of that area), the pressures are those found with no tension over that area, part of
// which then bears nothing; where the load's centre has left that area no pressure without
// tension can carry it, and the mat overturns. A storey whose pressure is compression
// everywhere keeps its straight-line pressures. Each is named in the run log with the load's
// eccentricity and kept in the summary for the pages.
void judge_contact(int s) {
  BetaState& st = g_beta;
  st.summary.contact = kBetaContactBears;
  if (st.strip || !(S(sum::load) > 0) || !(S(sum::area) > 0) || !(S(sum::ix) > 0) || !(S(sum::iy) > 0)) return;
  const std::vector<BearingRect> rects = bearing_rects();
  const double sx = static_cast<double>(S(sum::m)) / S(sum::iy), sy = static_cast<double>(S(sum::m + 4)) / S(sum::ix);
  double lowest = std::numeric_limits<double>::infinity();
  for (const BearingRect& r : rects)
    for (int k = 0; k < 4; ++k)
      lowest = std::min(lowest, S(sum::sigma0) + sx * (r.cx + (k & 1 ? r.hx : -r.hx)) + sy * (r.cy + (k & 2 ? r.hy : -r.hy)));
  if (!(lowest < 0)) return;
  const double ex = S(sum::ecc), ey = S(sum::ecc + 4);
  if (!inside_hull(rects, {ex, ey})) {
    st.summary.contact = kBetaContactOverturns;
    wfc_logf("%s storey %d: ( NG ) 転倒：荷重の重心 (%.3f, %.3f) m が接地している範囲の外、偏心 ex = %.3f m  ey = %.3f m\n", who(), s,
             S(sum::load_centre), S(sum::load_centre + 4), ex, ey);
    return;
  }
  double p[3] = {S(sum::sigma0), sx, sy};
  const double rhs[3] = {S(sum::load), S(sum::m), S(sum::m + 4)};
  if (!solve_no_tension(rects, p, rhs)) {
    st.summary.contact = kBetaContactUnsolved;
    wfc_logf("%s storey %d: ( NG ) 浮き上がり：引張のない接地圧が求まらない、偏心 ex = %.3f m  ey = %.3f m\n", who(), s, ex, ey);
    return;
  }
  st.summary.contact = kBetaContactNoTension;
  double highest = 0;
  for (int32_t j = st.first_point; j < st.point_count; ++j) {
    KwBtbRecord& b = st.points[j];
    if (!b.active) continue;
    b.pressure = static_cast<float>(std::max(0.0, p[0] + p[1] * b.dx + p[2] * b.dy));
  }
  for (const BearingRect& r : rects)
    for (int k = 0; k < 4; ++k)
      highest = std::max(highest, p[0] + p[1] * (r.cx + (k & 1 ? r.hx : -r.hx)) + p[2] * (r.cy + (k & 2 ? r.hy : -r.hy)));
  // Each panel bears the pressure over it: its mean is the resultant over the panel divided by
  // its area, so that the panels' σm × A add up to the load (the mean of the pressures at its
  // walls does not, where the pressure bends off to 0 across the panel). A panel on the part
  // that bears nothing has 0 and lifts.
  size_t k = 0;
  for (int32_t i = st.first_panel; i < st.panel_count; ++i) {
    KwBtsRecord& panel = st.panels[i];
    if (!panel.active) continue;
    const BearingRect& r = rects[k++];
    AreaMoments m;
    add_compressed(r, p, m);
    const double a = rect_area(r);
    panel.sigma_m = a > 0 ? static_cast<float>((p[0] * m.a + p[1] * m.sx + p[2] * m.sy) / a) : 0.0f;
  }
  wfc_logf("%s storey %d: 浮き上がり：接地圧は引張を除いて求めた（直線分布の最小 %.1f kN/m2）、偏心 ex = %.3f m  ey = %.3f m、最大 %.1f kN/m2\n",
           who(), s, lowest, ex, ey, highest);
}

// The storey's summary: its panel list and the passes (with the take-out when uplift is on).
void storey_passes(int s) {
  BetaState& st = g_beta;
  st.summary.panel_count = static_cast<int16_t>(st.panel_count - st.first_panel);
  for (int32_t i = st.first_panel; i < st.panel_count; ++i) st.summary.panels[i - st.first_panel] = static_cast<int16_t>(i);
  st.passes = 0;
  for (;;) {
    storey_pass();
    const int32_t i = lifted_panel();
    if (st.strip || st.kyopi.mat_uplift == 0 || i < 0) break;
    take_out(i);
    ++st.passes;
    if (!any_panel_active()) {
      // Every panel lifts off: the mat bears nothing. The area left is 0, not what the float
      // subtractions leave of it, and the last pass finds no centre and no pressure (all 0).
      wfc_logf("%s storey %d: every panel lifts off, no contact area left\n", who(), s);
      g_zero_logged = true;
      S(sum::area) = 0;
    }
  }
  st.summary.storey = static_cast<int16_t>(s);
  judge_contact(s);
}

void start_storey(int s) {
  BetaState& st = g_beta;
  st.first_point = st.point_count;
  st.first_panel = st.panel_count;
  std::memset(&st.summary, 0, sizeof st.summary);
  st.summary.storey = static_cast<int16_t>(s);
  st.passes = 0;
  g_zero_logged = false;
}

void column_point(int x, int y, int s) {
  BetaState& st = g_beta;
  if (!segment_cell(x, y, s)) return;
  const WlElm* el = ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(s));
  double a[2], b[2];
  const bool ok = y % 2 != 0 ? node_point(x - 1, y, s, a) && node_point(x + 1, y, s, b)
                             : node_point(x, y - 1, s, a) && node_point(x, y + 1, s, b);
  if (!el || !ok) return;
  const double theta = std::atan2(b[1] - a[1], b[0] - a[0]);
  const size_t c = cell_index(x, y, s);
  for (int p = 0; p < elm_pieces(el); ++p) {
    const ElmPiece& piece = el->ELM[p];
    if (!footing_piece(piece)) continue;
    if (piece.FRD < 0 || piece.FRD >= static_cast<int32_t>(st.loads.size())) {
      wfc_logf("%s load record %d out of range (%d,%d,%d)\n", who(), piece.FRD, x, y, s);
      continue;
    }
    KwBtbRecord* pt = new_point(x, y, s);
    if (!pt) return;
    std::memset(pt, 0, sizeof *pt);
    pt->x = static_cast<int16_t>(x);
    pt->y = static_cast<int16_t>(y);
    pt->storey = static_cast<int16_t>(s);
    pt->piece = static_cast<int16_t>(p);
    pt->weight = st.loads[static_cast<size_t>(piece.FRD)];
    S(sum::load) += pt->weight;
    const double d = piece.MP + piece.OT[0] / 2.0;
    pt->length12 = static_cast<int32_t>(std::lround(a[0] + d * std::cos(theta)));
    pt->length16 = static_cast<int32_t>(std::lround(a[1] + d * std::sin(theta)));
    pt->value20 = static_cast<float>(static_cast<double>(pt->weight) * pt->length12 / 1000);
    pt->value24 = static_cast<float>(static_cast<double>(pt->weight) * pt->length16 / 1000);
    S(sum::moment) += pt->value20;
    S(sum::moment + 4) += pt->value24;
    pt->active = 1;
    pt->member = piece.FRD;
    if (st.cell_point_count[c]++ == 0) st.cell_points[c] = st.point_count + 1;
    if (st.frd_point[static_cast<size_t>(piece.FRD)] < 0) st.frd_point[static_cast<size_t>(piece.FRD)] = st.point_count;
    ++st.point_count;
  }
}

// Writes the load points and panels of the run to their tables.
void write_all(int16_t points, int16_t panels) {
  BetaState& st = g_beta;
  if (st.point_count > 0) wfc_writ(points, 0, st.point_count, st.points);
  if (st.panel_count > 0) wfc_writ(panels, 0, st.panel_count, st.panels);
}


// --- strip foundation ------------------------------------------------------------------------

// Marks the load points of the walls a list names: a point on a footing stays on it whatever
// other list names it.
void mark_list_points(const KslistRecord& ks, uint8_t bearing) {
  BetaState& st = g_beta;
  const int entries = std::clamp<int>(ks.member_count, 0, kKslistMembers);
  for (int i = 0; i < entries; ++i) {
    const int k = ks.members[i];
    if (k <= 0 || k > static_cast<int>(st.frd_point.size())) continue;
    const int32_t j = st.frd_point[static_cast<size_t>(k - 1)];
    if (j >= 0 && j < st.point_count && st.points[j].bearing != kStripPointOnFooting) st.points[j].bearing = bearing;
  }
}

// A footing as it lies in plan, in m from the plan's origin.
BearingRect footing_rect(const KwBtsRecord& f) {
  return {f.length528 / 1000.0, f.length532 / 1000.0, kw_bts_plan_x(f) / 2000.0, kw_bts_plan_y(f) / 2000.0};
}

// Footings that overlap or abut (within the millimetre their corners are truncated to) are
// one strip: one body of concrete on the ground.
constexpr double kJoined = 0.002;  // m
bool joined(const BearingRect& a, const BearingRect& b) {
  return std::fabs(a.cx - b.cx) <= a.hx + b.hx + kJoined && std::fabs(a.cy - b.cy) <= a.hy + b.hy + kJoined;
}

// The part two footings share, as a rectangle of sign -1; false when they share no area.
bool overlap(const BearingRect& a, const BearingRect& b, BearingRect& o) {
  const double x0 = std::max(a.cx - a.hx, b.cx - b.hx), x1 = std::min(a.cx + a.hx, b.cx + b.hx);
  const double y0 = std::max(a.cy - a.hy, b.cy - b.hy), y1 = std::min(a.cy + a.hy, b.cy + b.hy);
  if (!(x1 - x0 > kJoined) || !(y1 - y0 > kJoined)) return false;
  o = {(x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, -1, true};
  return true;
}

double plane_at(const double p[3], double x, double y) { return p[0] + p[1] * x + p[2] * y; }

// One strip: its footings, the shared parts counted once, and the load they carry.
struct Strip {
  std::vector<int32_t> footings;
  // The footings (+1) and the parts they share (signed), in m from the origin; own_weight the
  // weight per area (N/m2, as a footing's w) each stands for: a footing's own, a shared part's
  // the least of those it is shared by.
  std::vector<BearingRect> rects;
  std::vector<double> own_weight;
  double area = 0, ax = 0, ay = 0, load = 0, mx = 0, my = 0;
};

// The storey's strips: footings joined to one another, each overlap's area and own weight
// taken away once.
std::vector<Strip> storey_strips() {
  BetaState& st = g_beta;
  const int32_t n = st.panel_count - st.first_panel;
  std::vector<BearingRect> r(static_cast<size_t>(n));
  std::vector<int32_t> root(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) r[static_cast<size_t>(i)] = footing_rect(st.panels[st.first_panel + i]), root[static_cast<size_t>(i)] = i;
  const auto find = [&](int32_t i) {
    while (root[static_cast<size_t>(i)] != i) i = root[static_cast<size_t>(i)] = root[static_cast<size_t>(root[static_cast<size_t>(i)])];
    return i;
  };
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      if (joined(r[static_cast<size_t>(i)], r[static_cast<size_t>(j)])) root[static_cast<size_t>(find(j))] = find(i);
  std::vector<Strip> strips;
  std::vector<int32_t> strip_of(static_cast<size_t>(n), -1);
  for (int32_t i = 0; i < n; ++i) {
    int32_t& k = strip_of[static_cast<size_t>(find(i))];
    if (k < 0) k = static_cast<int32_t>(strips.size()), strips.emplace_back();
    Strip& g = strips[static_cast<size_t>(k)];
    const KwBtsRecord& f = st.panels[st.first_panel + i];
    const BearingRect& ri = r[static_cast<size_t>(i)];
    const std::array<double, 3>& l = st.footing_loads[static_cast<size_t>(st.first_panel + i)];
    g.footings.push_back(st.first_panel + i);
    // A part shared with the footings of the strip before it is ground and concrete once: the
    // footing's overlap with each rectangle so far, of the opposite sign, takes off what they
    // cover already, so that a square shared by three footings is counted once as well as one
    // shared by two. Its own weight there is the larger of the footings': each shared part
    // stands for the least of the weights it is shared by (the largest of a, b, c is a + b + c
    // - min(a, b) - min(a, c) - min(b, c) + min(a, b, c)).
    const size_t before = g.rects.size();
    g.rects.push_back(ri);
    g.own_weight.push_back(f.w);
    g.area += f.value524, g.ax += f.value524 * ri.cx, g.ay += f.value524 * ri.cy;
    g.load += l[0], g.mx += l[1], g.my += l[2];
    for (size_t k = 0; k < before; ++k) {
      BearingRect o;
      if (!overlap(g.rects[k], ri, o)) continue;
      o.sign = -g.rects[k].sign;
      const double a = o.sign * rect_area(o);
      const double w = std::min(g.own_weight[k], static_cast<double>(f.w)) / 1000.0 * a;
      g.rects.push_back(o);
      g.own_weight.push_back(std::min(g.own_weight[k], static_cast<double>(f.w)));
      g.area += a, g.ax += a * o.cx, g.ay += a * o.cy;
      g.load += w, g.mx += w * o.cx, g.my += w * o.cy;
    }
  }
  return strips;
}

// The storey's summary over all its strips: the area counted once, the loads the footings
// carry, the centres, their eccentricity and the second moments about the centre of area.
void strip_summary(const std::vector<Strip>& strips) {
  BetaState& st = g_beta;
  double area = 0, ax = 0, ay = 0, load = 0, mx = 0, my = 0;
  for (const Strip& g : strips) area += g.area, ax += g.ax, ay += g.ay, load += g.load, mx += g.mx, my += g.my;
  S(sum::area) = static_cast<float>(area);
  S(sum::area_moment) = static_cast<float>(ax);
  S(sum::area_moment + 4) = static_cast<float>(ay);
  S(sum::load) = static_cast<float>(load);
  S(sum::moment) = static_cast<float>(mx);
  S(sum::moment + 4) = static_cast<float>(my);
  const double m[2] = {mx, my}, a[2] = {ax, ay};
  for (int k = 0; k < 2; ++k) {
    S(sum::load_centre + 4 * k) = load == 0 ? 0 : static_cast<float>(m[k] / load);
    S(sum::area_centre + 4 * k) = guarded(a[k], area);
    S(sum::ecc + 4 * k) = S(sum::load_centre + 4 * k) - S(sum::area_centre + 4 * k);
  }
  S(sum::sigma0) = guarded(load, area);
  S(sum::ix) = S(sum::iy) = 0;
  for (int32_t i = st.first_panel; i < st.panel_count; ++i) beta_panel_inertia(i);
  for (const Strip& g : strips)
    for (const BearingRect& o : g.rects) {
      if (!o.shared) continue;
      const double ar = rect_area(o), dx = o.cx - S(sum::area_centre), dy = o.cy - S(sum::area_centre + 4);
      S(sum::ix) += static_cast<float>(o.sign * (ar * dy * dy + 2 * o.hx * std::pow(2 * o.hy, 3) / 12));
      S(sum::iy) += static_cast<float>(o.sign * (ar * dx * dx + 2 * o.hy * std::pow(2 * o.hx, 3) / 12));
    }
  beta_moments();
}

// Every load point of the strip's footings that the footing carries: the pressure where it
// stands, the larger where two footings carry it.
template <typename F>
void each_footing_point(const Strip& g, F f) {
  BetaState& st = g_beta;
  for (int32_t i : g.footings) {
    const KwBtsRecord& p = st.panels[i];
    for (int k = 0; k < p.point_count; ++k)
      if (p.points[k] >= 0 && p.points[k] < st.point_count && st.points[p.points[k]].bearing != kStripPointNoFooting &&
          st.points[p.points[k]].bearing != kStripPointPile)
        f(st.points[p.points[k]]);
  }
}

// Whether a load point stands on a footing of the strip: a list may name a wall its footing
// does not lie under, whose load the footing carries but where no ground bears.
bool under_strip(const Strip& g, const KwBtbRecord& b) {
  const double x = b.length12 / 1000.0, y = b.length16 / 1000.0;
  for (const BearingRect& r : g.rects)
    if (r.sign > 0 && std::fabs(x - r.cx) <= r.hx + kJoined && std::fabs(y - r.cy) <= r.hy + kJoined) return true;
  return false;
}

// The contact pressure of one strip. A footing alone takes its load uniformly, as its design
// does (N + W) / A. Joined footings are one body: the plane pressure over the strip alone
// whose resultant is the strip's load where it stands, without tension (the ground pulls on
// nothing); a load outside the strip overturns it. A footing's pressure is the largest
// under it, the one the ground must bear.
void strip_pressure(int s, const Strip& g) {
  BetaState& st = g_beta;
  const auto set_state = [&](uint8_t footing, uint8_t point) {
    for (int32_t i : g.footings) st.panels[i].strip_state = footing, st.panels[i].sigma_m = 0;
    // A point another strip carries keeps that strip's pressure.
    each_footing_point(g, [&](KwBtbRecord& b) {
      if (!(b.pressure > 0)) b.bearing = point, b.pressure = 0;
    });
  };
  // Footings joined into one strip say so: the footing design and the plans take the strip's
  // pressure for them, not each one's own uniform (N + W) / A.
  if (g.footings.size() > 1)
    for (int32_t i : g.footings) st.panels[i].joined = 1;
  if (!(g.area > 0) || !(g.load > 0)) {
    set_state(kStripFootingLifted, kStripPointLifted);
    return;
  }
  if (g.footings.size() == 1) {
    const float sigma = static_cast<float>(g.load / g.area);
    st.panels[g.footings[0]].sigma_m = sigma;
    each_footing_point(g, [&](KwBtbRecord& b) {
      if (under_strip(g, b))
        b.bearing = kStripPointOnFooting, b.pressure = std::max(b.pressure, sigma);
      else if (!(b.pressure > 0))
        b.bearing = kStripPointBeside;
    });
    return;
  }
  const double cx = g.ax / g.area, cy = g.ay / g.area;
  std::vector<BearingRect> rects = g.rects;
  for (BearingRect& r : rects) r.cx -= cx, r.cy -= cy;
  const double ex = g.mx / g.load - cx, ey = g.my / g.load - cy;
  if (!inside_hull(rects, {ex, ey})) {
    set_state(kStripFootingOverturns, kStripPointOverturns);
    wfc_logf("nuno storey %d: ( NG ) 転倒：フーチング%d本の布基礎の荷重の重心 (%.3f, %.3f) m が基礎の外、偏心 ex = %.3f m  ey = %.3f m\n", s,
             static_cast<int>(g.footings.size()), g.mx / g.load, g.my / g.load, ex, ey);
    return;
  }
  // From a uniform pressure over the whole strip the first step is the straight-line
  // pressure, product of inertia and all; it stays where it pulls nowhere.
  double p[3] = {g.load / g.area, 0, 0};
  const double rhs[3] = {g.load, g.load * ex, g.load * ey};
  if (!solve_no_tension(rects, p, rhs)) {
    set_state(kStripFootingUnsolved, kStripPointOverturns);
    wfc_logf("nuno storey %d: ( NG ) 浮き上がり：フーチング%d本の布基礎の引張のない接地圧が求まらない、偏心 ex = %.3f m  ey = %.3f m\n", s,
             static_cast<int>(g.footings.size()), ex, ey);
    return;
  }
  for (int32_t i : g.footings) {
    KwBtsRecord& f = st.panels[i];
    const BearingRect r = footing_rect(f);
    double highest = 0;
    for (int k = 0; k < 4; ++k)
      highest = std::max(highest, plane_at(p, r.cx - cx + (k & 1 ? r.hx : -r.hx), r.cy - cy + (k & 2 ? r.hy : -r.hy)));
    f.sigma_m = static_cast<float>(highest);
    if (!(highest > 0)) f.strip_state = kStripFootingLifted;
  }
  each_footing_point(g, [&](KwBtbRecord& b) {
    const double v = plane_at(p, b.length12 / 1000.0 - cx, b.length16 / 1000.0 - cy);
    if (!under_strip(g, b)) {
      if (!(b.pressure > 0)) b.bearing = kStripPointBeside;
    } else if (v > 0)
      b.bearing = kStripPointOnFooting, b.pressure = std::max(b.pressure, static_cast<float>(v));
    else if (!(b.pressure > 0))
      b.bearing = kStripPointLifted, b.pressure = 0;
  });
  wfc_logf("nuno storey %d: フーチング%d本の布基礎：面積 %.3f m2、荷重 %.1f kN、偏心 ex = %.3f m  ey = %.3f m、接地圧 %.2f %+.2f x %+.2f y kN/m2\n",
           s, static_cast<int>(g.footings.size()), g.area, g.load, ex, ey, p[0], p[1], p[2]);
}

// One storey of the strip foundation: its summary and the pressure of each strip by itself.
void strip_storey(int s) {
  BetaState& st = g_beta;
  st.summary.panel_count = static_cast<int16_t>(st.panel_count - st.first_panel);
  for (int32_t i = st.first_panel; i < st.panel_count; ++i) st.summary.panels[i - st.first_panel] = static_cast<int16_t>(i);
  st.summary.storey = static_cast<int16_t>(s);
  const std::vector<Strip> strips = storey_strips();
  strip_summary(strips);
  for (int32_t j = st.first_point; j < st.point_count; ++j) {
    KwBtbRecord& b = st.points[j];
    b.dx = static_cast<float>(b.length12 / 1000.0 - S(sum::area_centre));
    b.dy = static_cast<float>(b.length16 / 1000.0 - S(sum::area_centre + 4));
    b.pressure = 0;
  }
  for (const Strip& g : strips) strip_pressure(s, g);
}

}  // namespace

BetaState& beta_state() { return g_beta; }

void beta_reset() {
  free_arrays();
  g_beta = BetaState{};
  g_zero_logged = false;
  for (Refused& r : g_refused) r = Refused{};
}

int beta_alloc() {
  g_beta.strip = false;
  const CalcGrid& g = calc_grid();
  const int16_t cleared[3] = {F_KW_BTB, F_KW_BTS, F_KW_BETA};
  const int32_t panels = kBetaPanelsPerLines * std::max<int32_t>(g.rcnt.nx, 0) * std::max<int32_t>(g.rcnt.ny, 0);
  return alloc_arrays(wfc_rcnt(F_KW_KJC2), panels, cleared);
}

void beta_free() { free_arrays(); }

void beta_column_point(int x, int y, int s) { column_point(x, y, s); }

void beta_panel(int x, int y, int s) {
  const IdSeg* cell = calc_cell(x, y, s);
  if (!cell || cell->kind != cell_kind::panel || !(cell->flags & (panel_flag::lower_slab | panel_flag::small_beams))) return;
  const SSeg* sg = calc_cell_sseg(cell);
  if (!sg) {
    wfc_logf("beta panel record missing (%d,%d,%d)\n", x, y, s);
    return;
  }
  // Entries 0 to the count, inclusive, within the ten the record holds.
  const int last = std::clamp<int>(sg->beam_count, 0, kSSegMatSlabs - 1);
  int slab = 0;
  if (cell->flags & panel_flag::small_beams) {
    for (int i = 0; i <= last && slab == 0; ++i) slab = sseg_mat_slab(*sg, i);
    if (slab == 0) return;
  } else {
    slab = sseg_mat_slab(*sg, 0);
  }
  KwBtsRecord* p = new_panel(x, y, s);
  if (!p || !slab_values(*p, slab)) return;
  const int lx = std::max<int>(sg->ref_x_index, x), ly = std::max<int>(sg->ref_y_index, y);
  p->last_x = static_cast<int16_t>(lx);
  p->last_y = static_cast<int16_t>(ly);
  double area = 0, centroid[2] = {};
  beta_panel_outline(x, y, s, *p, &area, centroid);
  panel_sums(*p, area, centroid);
  for (int i = x; i <= lx; i += 2) list_cell_points(*p, i, y - 1, s, false);
  for (int j = y; j <= ly; j += 2) list_cell_points(*p, lx + 1, j, s, false);
  for (int i = lx; i >= x; i -= 2) list_cell_points(*p, i, ly + 1, s, true);
  for (int j = ly; j >= y; j -= 2) list_cell_points(*p, x - 1, j, s, true);
  p->active = 1;
  ++g_beta.panel_count;
}

void beta_cantilever(int x, int y, int s) {
  const IdSeg* cell = segment_cell(x, y, s);
  if (!cell || !(cell->flags & segment_flag::lower_cantilever_slab)) return;
  const WSeg2* w2 = calc_cell_wseg2(cell);
  if (!w2) return;
  for (int side = 0; side < 2; ++side) {
    const int slab = w2->lower[side].slab_list;
    if (slab == 0) continue;
    int32_t corners[4][3] = {};
    MatflRun run;
    if (matfl_cs_outline(x, y, s, side, corners, run) != 0) continue;
    KwBtsRecord* p = new_panel(x, y, s);
    if (!p || !slab_values(*p, slab)) continue;
    p->cell_side = static_cast<uint8_t>(side);
    p->kind = 1;
    double pts[4][2];
    for (int k = 0; k < 4; ++k) pts[k][0] = corners[k][0], pts[k][1] = corners[k][1];
    bounding_box(4, pts, p->lx, p->ly);
    double centroid[2];
    beta_centroid(4, pts, centroid);
    panel_sums(*p, rounded_area(4, pts), centroid);
    for (int k = 0; k < std::clamp(run.count, 0, kMatflRunPieces); ++k)
      list_cell_points(*p, run.pieces[k].x, run.pieces[k].y, run.pieces[k].z, false, run.pieces[k].piece);
    p->active = 1;
    ++g_beta.panel_count;
  }
}

void beta_panel_outline(int x, int y, int s, KwBtsRecord& panel, double* area, double centroid[2]) {
  std::vector<GridPos>& ring = g_outline.ring;
  std::vector<double>& flat = g_outline.points;
  grid_panel_perimeter(x, y, std::max<int>(panel.last_x, x), std::max<int>(panel.last_y, y), {x + 1, y - 1}, {x - 1, y - 1}, ring);
  flat.clear();
  const auto add = [&](int gx, int gy) {
    double q[2];
    if (node_point(gx, gy, s, q)) flat.insert(flat.end(), {q[0], q[1]});
  };
  add(x - 1, y - 1);
  add(x + 1, y - 1);
  for (const GridPos& g : ring) add(g.x, g.y);
  const int n = static_cast<int>(flat.size() / 2);
  const auto* pts = reinterpret_cast<const double(*)[2]>(flat.data());
  *area = 0;
  centroid[0] = centroid[1] = 0;
  if (n == 0) return;
  bounding_box(n, pts, panel.lx, panel.ly);
  *area = rounded_area(n, pts);
  beta_centroid(n, pts, centroid);
}

int beta_centroid(int n, const double p[][2], double centroid[2]) {
  centroid[0] = centroid[1] = 0;
  if (n <= 0) return 0;
  const double xp = p[n - 1][0], yp = p[n - 1][1];
  double sx = 0, sy = 0, sa = 0;
  for (int i = 1; i < n; ++i) {
    const double d = (p[i][1] - yp) * (p[i - 1][0] - xp) + (p[i - 1][1] - yp) * (xp - p[i][0]);
    sx += (p[i][0] + p[i - 1][0]) * d;
    sy += (p[i][1] + p[i - 1][1]) * d;
    sa += d;
  }
  if (sa == 0) {
    // A polygon without area has no centroid: its points' mean stands in, so that no
    // record receives a non-finite position.
    for (int i = 0; i < n; ++i) centroid[0] += p[i][0] / n, centroid[1] += p[i][1] / n;
    return 0;
  }
  centroid[0] = (sx / sa + xp) / 3;
  centroid[1] = (sy / sa + yp) / 3;
  return 0;
}

void beta_centres() {
  BetaState& st = g_beta;
  for (int k = 0; k < 2; ++k) {
    float ak = 0;
    for (int32_t i = st.first_panel; i < st.panel_count; ++i)
      if (st.panels[i].active) ak += st.panels[i].value536[k];
    S(sum::area_moment + 4 * k) = ak;
    S(sum::load_centre + 4 * k) = S(sum::load) == 0 ? 0 : static_cast<float>(static_cast<double>(S(sum::moment + 4 * k)) / S(sum::load));
    S(sum::area_centre + 4 * k) = guarded(ak, S(sum::area));
    S(sum::ecc + 4 * k) = S(sum::load_centre + 4 * k) - S(sum::area_centre + 4 * k);
  }
  // The uniform part follows the panels that still bear, in every pass: once a panel is taken
  // out, a uniform pressure kept from the first pass over the whole mat would no longer carry
  // the storey's load (sigma0 x sum A = sum W, the linear terms adding nothing about the
  // remaining panels' centre of area).
  S(sum::sigma0) = guarded(S(sum::load), S(sum::area));
}

void beta_panel_inertia(int i) {
  KwBtsRecord& p = g_beta.panels[i];
  // The second moments take a strip footing's plan extents, not its sizes along and across.
  const double lx = kw_bts_plan_x(p) / 1000.0, ly = kw_bts_plan_y(p) / 1000.0, a = lx * ly;
  const double dx = S(sum::area_centre) - p.length528 / 1000.0, dy = S(sum::area_centre + 4) - p.length532 / 1000.0;
  p.value536[2] = static_cast<float>(a * dy * dy + lx * ly * ly * ly / 12);
  p.value536[3] = static_cast<float>(a * dx * dx + ly * lx * lx * lx / 12);
  S(sum::ix) += p.value536[2];
  S(sum::iy) += p.value536[3];
}

void beta_moments() {
  S(sum::ip) = S(sum::ix) + S(sum::iy);
  S(sum::r) = static_cast<float>(std::sqrt(std::max(0.0, static_cast<double>(guarded(S(sum::ip), S(sum::area))))));
  for (int k = 0; k < 2; ++k) {
    const double e = S(sum::ecc + 4 * k);
    S(sum::ratio + 4 * k) = S(sum::r) == 0 ? guarded(e, 0) : static_cast<float>(e / std::sqrt(12 / static_cast<double>(S(sum::r))));
    S(sum::m + 4 * k) = static_cast<float>(static_cast<double>(S(sum::load)) * e);
  }
}

void beta_point_pressure(int j) {
  KwBtbRecord& b = g_beta.points[j];
  b.dx = static_cast<float>(b.length12 / 1000.0 - S(sum::area_centre));
  b.dy = static_cast<float>(b.length16 / 1000.0 - S(sum::area_centre + 4));
  b.pressure = static_cast<float>(static_cast<double>(guarded(S(sum::m + 4), S(sum::ix))) * b.dy +
                                  static_cast<double>(guarded(S(sum::m), S(sum::iy))) * b.dx + S(sum::sigma0));
}

void beta_panel_pressure(int i) {
  KwBtsRecord& p = g_beta.panels[i];
  double total = 0;
  int n = 0;
  for (int k = 0; k < p.point_count; ++k)
    if (point_active(p.points[k])) total += g_beta.points[p.points[k]].pressure, ++n;
  p.sigma_m = n == 0 ? 0.0f : static_cast<float>(total / n);
}

int beta_storey(int s) {
  BetaState& st = g_beta;
  start_storey(s);
  each_segment([s](int x, int y) { beta_column_point(x, y, s); });
  const int nx = calc_nx(), ny = calc_ny();
  for (int y = 2; y < ny - 2; y += 2)
    for (int x = 2; x < nx - 2; x += 2) beta_panel(x, y, s);
  each_segment([s](int x, int y) { beta_cantilever(x, y, s); });
  if (st.panel_count > st.first_panel) storey_passes(s);
  log_refusals();
  return st.panel_count - st.first_panel;
}

int beta_contact() {
  BetaState& st = g_beta;
  if (beta_alloc() != 0) return -1;
  if (!read_record(F_FTKYOPI, 0, st.kyopi)) st.kyopi = FtkyopiRecord{};
  int32_t summaries = 0;
  for (int s = 0; s < calc_nz(); ++s)
    if (beta_storey(s) > 0) wfc_writ(F_KW_BETA, summaries++, 1, &st.summary);
  write_all(F_KW_BTB, F_KW_BTS);
  // The links live in the plan grid held in memory only: the second floor division reads the
  // contact pressure through them, and the grid tables on disk stay as the input left them.
  for (int32_t i = 0; i < st.panel_count; ++i) {
    const KwBtsRecord& p = st.panels[i];
    const IdSeg* cell = calc_cell(p.x, p.y, p.storey);
    if (!cell) continue;
    if (p.kind == 0) {
      if (SSeg* sg = calc_cell_sseg(cell)) sg->mat_link = static_cast<int16_t>(i + 1);
    } else if (WSeg2* w2 = calc_cell_wseg2(cell)) {
      w2->mat_link[p.cell_side & 1] = static_cast<int16_t>(i + 1);
    }
  }
  beta_free();
  return 0;
}

int beta_main() {
  matfl_main();
  wfc_log("beta(1)\n");
  load_main(1);
  wfc_log("beta(2)\n");
  axl_main(1);
  wfc_log("beta(3)\n");
  if (beta_contact() != 0) return -1;
  wfc_log("beta(4)\n");
  matfl_main();
  wfc_log("beta(5)\n");
  matfl_merge_sat();
  wfc_log("beta(6)\n");
  return 0;
}

int nuno_alloc() {
  g_beta.strip = true;
  g_beta.list_footing.assign(static_cast<size_t>(std::max(wfc_rcnt(F_KSLIST), 0)) + 1, 0);
  g_beta.footing_loads.clear();
  const int16_t cleared[3] = {F_KW_BTBN, F_KW_BTSN, F_KW_BETAN};
  const int32_t n = wfc_rcnt(F_KW_KJC);
  return alloc_arrays(n, n, cleared);
}

void nuno_free() { free_arrays(); }

void nuno_column_point(int x, int y, int s) { column_point(x, y, s); }

int nuno_footing(int x, int y, int s) {
  BetaState& st = g_beta;
  const IdSeg* cell = segment_cell(x, y, s);
  if (!cell) return 0;
  const WlElm* el = ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(s));
  for (int p = 0; p < elm_pieces(el); ++p) {
    const ElmPiece& piece = el->ELM[p];
    if (!footing_piece(piece) || piece.FOOT_GRP == 0) continue;
    // A load-concentration list is one footing, which carries the loads of all its members:
    // placed on several members it stands under the first of them only. A footing under each
    // would carry the whole list's load again and again.
    const size_t list = static_cast<size_t>(piece.FOOT_GRP);
    if (piece.FOOT_GRP > 0 && list < st.list_footing.size() && st.list_footing[list] != 0) {
      const KwBtsRecord& first = st.panels[st.list_footing[list] - 1];
      wfc_logf("基礎荷重集中リスト[%3d]は複数の部材に配置されています：フーチングは(%d,%d,%d)の一つで、"
               "リストの全部材の荷重を受けます（(%d,%d,%d)には作りません）\n",
               piece.FOOT_GRP, first.x, first.y, first.storey, x, y, s);
      continue;
    }
    KwBtsRecord* f = new_panel(x, y, s);
    if (!f) return 0;
    f->list = piece.FOOT_GRP;
    KslistRecord ks{};
    if (!read_record(F_KSLIST, piece.FOOT_GRP - 1, ks)) {
      wfc_logf("nuno footing list %d unreadable (%d,%d,%d)\n", piece.FOOT_GRP, x, y, s);
      continue;
    }
    if (ks.footing_kind != 1) {
      // A pile list's walls stand on its piles: their load is no load on the ground.
      mark_list_points(ks, kStripPointPile);
      continue;
    }
    FtftinRecord ft{};
    if (!read_record(F_FTFTIN, ks.footing_list - 1, ft)) {
      wfc_logf("nuno footing %d unreadable (%d,%d,%d)\n", ks.footing_list, x, y, s);
      continue;
    }
    const double s1 = x % 2 == 0 ? ft.length_x : ft.length_y, s2 = x % 2 == 0 ? ft.length_y : ft.length_x;
    f->lx = static_cast<int32_t>(std::trunc(s1 * 100 + 0.5)) * 10;
    f->ly = static_cast<int32_t>(std::trunc(s2 * 100 + 0.5)) * 10;
    if (f->lx == 0 || f->ly == 0) {
      // A footing of no length or width (a project saved before the form refused one) bears
      // on no ground: it is named and passed over, and the cell's other footings, which other
      // lists name, are made as ever. Its walls stand on no footing.
      wfc_logf("基礎荷重集中リスト[%3d]のフーチングリスト[%3d]は大きさがありません（Lx %.3f  Ly %.3f m）：(%d,%d,%d)のフーチングを作りません\n",
               piece.FOOT_GRP, ks.footing_list, static_cast<double>(ft.length_x), static_cast<double>(ft.length_y), x, y, s);
      continue;
    }
    f->piece = static_cast<uint8_t>(p);
    f->kind = 2;
    WlSqar sq{};
    if (!read_record(F_WL_SQAR, cell->element, sq)) {
      wfc_logf("nuno member settings %d unreadable (%d,%d,%d)\n", cell->element, x, y, s);
      continue;
    }
    const int32_t* p1 = sq.item[p].outline[3];
    const int32_t* p2 = sq.item[p].outline[2];
    const double theta = std::atan2(static_cast<double>(p2[1]) - p1[1], static_cast<double>(p2[0]) - p1[0]);
    const double c = ks.centre_position == kMiddle ? std::hypot(static_cast<double>(p2[0]) - p1[0], static_cast<double>(p2[1]) - p1[1]) / 2
                                                   : ks.centre_position;
    const double h = s1 * 1000 / 2;
    // Each end to the nearest millimetre: the cosine of a right angle is not quite 0, and a
    // truncation would take a footing end of 1200 mm for 1199.
    const auto mm = [](double v) { return static_cast<int32_t>(std::lround(v)); };
    const int32_t axis[6] = {mm(p1[0] + (c - h) * std::cos(theta)), mm(p1[1] + (c - h) * std::sin(theta)), p1[2],
                             mm(p1[0] + (c + h) * std::cos(theta)), mm(p1[1] + (c + h) * std::sin(theta)), p1[2]};
    const double off = std::round(s2 * 1000 / 2);
    int32_t a[6], b[6];
    geo_offset_seg(axis, off, a);
    geo_offset_seg(axis, -off, b);
    const double corners[4][2] = {{double(a[0]), double(a[1])}, {double(a[3]), double(a[4])}, {double(b[3]), double(b[4])}, {double(b[0]), double(b[1])}};
    double centroid[2];
    beta_centroid(4, corners, centroid);
    // The footing's own load per area as the spread footing's design takes it: the area load
    // on it and the footing with the soil over it.
    f->w = static_cast<int32_t>(
        std::trunc((static_cast<double>(ft.area_load) + static_cast<double>(ft.depth_df) * ft.unit_weight) * 1000 + 0.5));
    panel_sums(*f, static_cast<float>(s1 * s2), centroid);
    // The footing carries what its list names: each wall's share where the wall's load point
    // stands (at the footing's centre for a wall without one), the list's added load and its
    // own weight at its centre.
    const double cx = f->length528 / 1000.0, cy = f->length532 / 1000.0;
    double total = 0, mx = 0, my = 0;
    const int entries = std::clamp<int>(ks.member_count, 0, kKslistMembers);
    for (int i = 0; i < entries; ++i) {
      const int k = ks.members[i];
      const bool known = k > 0 && k <= static_cast<int>(st.loads.size());
      const int32_t j = known ? st.frd_point[static_cast<size_t>(k - 1)] : -1;
      list_point(*f, j);
      if (!known) continue;
      const double n = static_cast<double>(st.loads[static_cast<size_t>(k - 1)]) * ks.shares[i] / 100;
      total += n;
      mx += n * (j >= 0 ? st.points[j].length12 / 1000.0 : cx);
      my += n * (j >= 0 ? st.points[j].length16 / 1000.0 : cy);
    }
    mark_list_points(ks, kStripPointOnFooting);
    const double own = static_cast<double>(ks.added_load) + f->value568[0];
    total += own;
    mx += own * cx;
    my += own * cy;
    f->total_load = static_cast<float>(total);
    if (st.footing_loads.size() <= static_cast<size_t>(st.panel_count)) st.footing_loads.resize(static_cast<size_t>(st.panel_count) + 1);
    st.footing_loads[static_cast<size_t>(st.panel_count)] = {total, mx, my};
    f->active = 1;
    ++st.panel_count;
    if (list < st.list_footing.size()) st.list_footing[list] = st.panel_count;
  }
  return 0;
}

void nuno_centres() { beta_centres(); }
void nuno_moments() { beta_moments(); }
void nuno_panel_inertia(int i) { beta_panel_inertia(i); }
void nuno_panel_pressure(int i) { beta_panel_pressure(i); }
void nuno_point_pressure(int j) { beta_point_pressure(j); }

int nuno_main() {
  BetaState& st = g_beta;
  if (nuno_alloc() != 0) return -1;
  if (!read_record(F_FTKYOPI, 0, st.kyopi)) st.kyopi = FtkyopiRecord{};
  int32_t summaries = 0;
  for (int s = 0; s < calc_nz(); ++s) {
    start_storey(s);
    each_segment([s](int x, int y) { nuno_column_point(x, y, s); });
    each_segment([s](int x, int y) { nuno_footing(x, y, s); });
    if (st.panel_count > st.first_panel) {
      strip_storey(s);
      wfc_writ(F_KW_BETAN, summaries++, 1, &st.summary);
    }
    log_refusals();
  }
  write_all(F_KW_BTBN, F_KW_BTSN);
  nuno_free();
  return 0;
}
