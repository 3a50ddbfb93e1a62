// Print drawing primitives: millimetre text, lines, shapes, curves and clipping on the pages
// of the print library, drawn with its drawing sets (prn_page.cpp).
#include "output/print/prn_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "calculation/driver/geometry/geo_plane.h"
#include "common/platform/font.h"
#include "output/print/prn_page.h"

namespace {

constexpr int kBaseDpi = 300;
constexpr int kPointsAnInch = 72;
constexpr double kMaxDeviceUnits = 1e9;  // positions beyond this are no drawing

// Millimetres to 0.1 mm, truncated toward zero.
int dev(double mm) {
  // Clamping comes before the cast because converting a double outside the range of int is
  // undefined; the limit of 1e9 still fits. 12.39 mm becomes 123 and -0.19 mm becomes -1.
  double v = std::clamp(mm * 10.0, -kMaxDeviceUnits, kMaxDeviceUnits);
  return static_cast<int>(v);
}

plat::Point dev(const PrnPoint& p) { return {dev(p.x), dev(p.y)}; }

// a × b / c rounded half away from zero; -1 when c is 0.
int mul_div(int a, int b, int c) {
  if (c == 0) return -1;
  // The product is widened to 64 bits so that it cannot overflow. Half the divisor is added to the
  // magnitude and the sign is put back last: 10 × 300 / 72 gives (3000 + 36) / 72 = 42.
  long long n = static_cast<long long>(a) * b;
  long long q = (std::llabs(n) + std::llabs(static_cast<long long>(c)) / 2) / std::llabs(static_cast<long long>(c));
  return static_cast<int>(((n < 0) != (c < 0)) ? -q : q);
}

bool counting() { return prn_state().grid.counting; }
plat::PrinterDc& dc() { return *prn_state().grid.dc; }

// The page started and the millimetre mapping with a set selected; false while counting or
// when the page cannot start (refused set by *refused).
bool begin_drawing(int set, bool* refused) {
  *refused = !prn_ensure_page();
  // The page is started even while counting, so a counting pass goes through the same page starts
  // as a drawing pass. Callers that must tell the two false results apart read *refused. The
  // drawing functions here touch dc() only after a true result.
  if (*refused || counting()) return false;
  prn_mm_mapping();
  prn_select_set(set);
  return true;
}

// The outline rule: two points a segment, more a closed outline.
bool outline(std::vector<plat::Point> pts) {
  // Repeating the first point closes the figure, so an open line of several points has to go
  // through prn_segments_mm instead.
  if (pts.size() > 2) pts.push_back(pts.front());
  return dc().polyline(pts.data(), pts.size());
}

}  // namespace

// The point size is rounded to whole units at the printer's dpi first, then scaled to the 300 dpi
// base and truncated. Size 10 gives -42 at 300 dpi, but at 600 dpi 83 × 0.5 = 41.5 gives -41.
// prn_draw_text_cell repeats this arithmetic, so the two must change together.
void prn_set_draw_font(double angle, int width, int size) {
  int dpi = prn_dpi();
  float f = static_cast<float>(kBaseDpi) / static_cast<float>(dpi);
  PageGrid& g = prn_state().grid;
  PrnFont font = g.drawing_font;
  font.height = static_cast<int32_t>(-(static_cast<float>(mul_div(size, dpi, kPointsAnInch)) * f));
  font.width = width;
  font.escapement = static_cast<int32_t>(std::lround(-10.0 * angle));
  font.orientation = 0;
  font.weight = 400;
  font.italic = font.underline = font.strike_out = 0;
  font.charset = 128;
  font.out_precision = 3;
  font.clip_precision = 2;
  font.quality = 1;
  font.pitch_family = 0;
  font.face = "ＭＳ ゴシック";
  // An unchanged font keeps the drawing set. A changed one is stored before the set is forgotten,
  // and the next begin_drawing selects the set again.
  if (font == g.drawing_font) return;
  g.drawing_font = font;
  prn_forget_set(kPrnSetDrawing);
}

// Measures the drawing font without needing a started page and returns the cell in millimetres.
// For size 10 at 300 dpi the height is -42 tenths, which is -50 pixels; a metric of 50 pixels
// converts back to about 4.23 mm.
PrnTextCell prn_draw_text_cell(int size) {
  const int dpi = prn_dpi() > 0 ? prn_dpi() : kBaseDpi;
  struct Known {
    int size, dpi;
    PrnTextCell cell;
  };
  // One entry for each size and dpi, kept until the program ends, so a font is built and measured
  // once per pair.
  static std::vector<Known> known;
  for (const Known& k : known)
    if (k.size == size && k.dpi == dpi) return k.cell;
  // The height prn_set_draw_font gives, in 0.1 mm, then in the device's pixels as the printer
  // scales it before it measures and draws.
  const float f = static_cast<float>(kBaseDpi) / static_cast<float>(dpi);
  const int tenths = static_cast<int32_t>(-(static_cast<float>(mul_div(size, dpi, kPointsAnInch)) * f));
  const double units = dpi / 254.0;  // device pixels a tenth of a millimetre
  plat::FontDesc d;
  d.height = static_cast<int>(std::lround(tenths * units));
  // In a Windows font description height 0 asks for a default size, so a size that rounds to
  // nothing is measured at one pixel.
  if (d.height == 0) d.height = -1;
  d.face = "ＭＳ ゴシック";
  const plat::TextMetrics m = plat::Font(d).metrics();
  PrnTextCell cell{m.ave_char_width / units / 10.0, m.height / units / 10.0};
  known.push_back({size, dpi, cell});
  return cell;
}

int prn_text_mm(PrnPoint at, std::string_view text) {
  bool refused;
  if (!begin_drawing(kPrnSetDrawing, &refused)) return -1;
  return dc().text_out(dev(at.x), dev(at.y), prn_tidy_numbers(std::string(text))) ? 0 : -1;
}

// Success returns the line type itself, which may be 0; only -1 means a rejected slot or type, and
// then nothing is changed.
int prn_set_line_type(int slot, int line_type) {
  if (slot < 0 || slot > 2 || line_type < 0 || line_type >= kPrnLineTypes) return -1;
  prn_state().grid.line_type[slot] = line_type;
  prn_forget_set(slot);  // slot k belongs to set k
  return line_type;
}

int prn_line_type(int line_type) {
  if (line_type != prn_state().grid.line_type[1]) {
    prn_set_line_type(1, line_type);
    prn_select_set(kPrnSetGrid);
  }
  return 0;
}

int prn_set_brush(int kind, int line_type) {
  PageGrid& g = prn_state().grid;
  if (kind == g.brush_kind && line_type == g.line_type[2]) return kind;
  prn_set_line_type(2, line_type);
  g.brush_kind = kind;
  // Needed besides the forget inside prn_set_line_type, which returns early for a line type out of
  // range while the brush kind has still changed.
  prn_forget_set(kPrnSetFill);
  return kind;
}

// Counting and fewer than two points both give 0 here, while prn_draw_lines answers -1 to both.
int prn_polyline_mm(int count, const PrnPoint* points) {
  if (count < 2) return 0;
  bool refused;
  if (!begin_drawing(kPrnSetDrawing, &refused)) return refused ? -1 : 0;
  std::vector<plat::Point> pts;
  for (int i = 0; i < count; ++i) pts.push_back(dev(points[i]));
  outline(pts);
  return 0;
}

// The points are already in device units and are not scaled again.
int prn_draw_lines(const plat::Point* points, int count) {
  if (count < 2) return -1;
  bool refused;
  if (!begin_drawing(kPrnSetDrawing, &refused)) return -1;
  outline(std::vector<plat::Point>(points, points + count));
  return 0;
}

// count is the number of segments, so count + 1 points are read. The chain stays open.
int prn_segments_mm(int count, const PrnPoint* points) {
  if (count < 1) return 0;
  bool refused;
  if (!begin_drawing(kPrnSetDrawing, &refused)) return refused ? -1 : 0;
  for (int i = 0; i < count; ++i) {
    plat::Point a = dev(points[i]), b = dev(points[i + 1]);
    dc().move_to(a.x, a.y);
    dc().line_to(b.x, b.y);
  }
  return 0;
}

int prn_polygon_mm(int count, const PrnPoint* points) {
  bool refused;
  if (count < 0 || !begin_drawing(kPrnSetFill, &refused)) return -1;
  std::vector<plat::Point> pts;
  for (int i = 0; i < count; ++i) pts.push_back(dev(points[i]));
  return dc().polygon(pts.data(), pts.size()) ? 0 : -1;
}

int prn_circle_mm(PrnPoint centre, double radius) {
  bool refused;
  if (!begin_drawing(kPrnSetFill, &refused)) return -1;
  // The box is built from the truncated centre and radius, so it stays symmetric: a radius of 1.26
  // mm becomes 12 units and a box 24 units wide.
  int cx = dev(centre.x), cy = dev(centre.y), r = dev(radius);
  return dc().ellipse({cx - r, cy + r, cx + r, cy - r}) ? 0 : -1;
}

// ---- curves ----

int prn_spline_setup(const double* x, const double* y, double* z, int n) {
  if (n < 3) return -1;
  // Written as a negated comparison so that a NaN is rejected along with equal and descending
  // steps.
  for (int i = 0; i + 1 < n; ++i)
    if (!(x[i + 1] > x[i])) return -1;  // the spline divides by the steps
  std::vector<double> h(static_cast<size_t>(n)), d(static_cast<size_t>(n));
  z[0] = z[n - 1] = 0;
  for (int i = 0; i <= n - 2; ++i) {
    h[i] = x[i + 1] - x[i];
    d[i + 1] = (y[i + 1] - y[i]) / h[i];
  }
  z[1] = d[2] - d[1] - h[0] * z[0];
  d[1] = 2 * (x[2] - x[0]);
  for (int i = 1; i <= n - 3; ++i) {
    double t = h[i] / d[i];
    // d still holds slopes from i + 1 upwards here, and the next line overwrites d[i + 1] with the
    // reduced diagonal, so z must be computed first.
    z[i + 1] = d[i + 2] - d[i + 1] - t * z[i];
    d[i + 1] = 2 * (x[i + 2] - x[i]) - t * h[i];
  }
  z[n - 2] = z[n - 2] - h[n - 2] * z[n - 1];
  for (int i = n - 2; i >= 1; --i) z[i] = (z[i] - h[i] * z[i + 1]) / d[i];
  return 0;
}

double prn_spline_eval(double x, const double* xs, const double* ys, const double* z, int n) {
  if (n <= 0) return 0;
  if (n == 1) return ys[0];
  // Finds the first knot not below x, then steps back to the start of its interval. An x outside
  // the knots uses the cubic of the nearest end interval. With the knots 0, 1, 2 and heights 0, 1,
  // 0, x = 0.5 gives 0.6875.
  int lo = 0, hi = n - 1;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (x <= xs[mid]) hi = mid;
    else lo = mid + 1;
  }
  if (lo > 0) --lo;
  double h = xs[lo + 1] - xs[lo], u = x - xs[lo];
  if (h == 0) return ys[lo];
  return ys[lo] + u * (u * (u * (z[lo + 1] - z[lo]) / h + 3 * z[lo]) +
                       ((ys[lo + 1] - ys[lo]) / h - h * (z[lo + 1] + 2 * z[lo])));
}

int prn_spline_curve(int count, const PrnPoint* points) {
  if (count <= 2) return prn_polyline_mm(count, points);
  int m = kPrnSplineSamples * count;
  std::vector<double> xs, ys, z(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    xs.push_back(points[i].x);
    ys.push_back(points[i].y);
  }
  // Points whose x does not rise strictly are joined by straight segments instead.
  if (prn_spline_setup(xs.data(), ys.data(), z.data(), count) != 0) return prn_segments_mm(count - 1, points);
  double xmin = *std::min_element(xs.begin(), xs.end()), xmax = *std::max_element(xs.begin(), xs.end());
  // m segments need m + 1 points. The loop fills the first m, and the last comes from the given
  // end point, so the curve meets its ends exactly.
  std::vector<PrnPoint> s(static_cast<size_t>(m) + 1);
  for (int i = 0; i < m; ++i) {
    double x = xmin + i * ((xmax - xmin) / m);
    s[static_cast<size_t>(i)] = {x, prn_spline_eval(x, xs.data(), ys.data(), z.data(), count)};
  }
  const PrnPoint &first = points[0], &last = points[count - 1];
  bool reversed = first.x >= last.x;
  s[0] = reversed ? last : first;
  s[static_cast<size_t>(m)] = reversed ? first : last;
  return prn_segments_mm(m, s.data());
}

// ---- clipping ----

namespace {

enum Edge { kLeft, kTop, kRight, kBottom };

struct Frame {
  double xmin, ymin, xmax, ymax;

  // The border counts as inside, so a point placed on an edge by test passes.
  bool inside(const PrnPoint& p) const { return xmin <= p.x && p.x <= xmax && ymin <= p.y && p.y <= ymax; }

  // The crossing test of segment a-b with an edge; *on gets the crossing placed on the edge.
  int test(Edge e, const PrnPoint& a, const PrnPoint& b, PrnPoint* on) const {
    double s[2], t[2];
    switch (e) {
      case kLeft: s[0] = xmin, s[1] = ymin, t[0] = xmin, t[1] = ymax; break;
      case kTop: s[0] = xmin, s[1] = ymax, t[0] = xmax, t[1] = ymax; break;
      case kRight: s[0] = xmax, s[1] = ymax, t[0] = xmax, t[1] = ymin; break;
      default: s[0] = xmin, s[1] = ymin, t[0] = xmax, t[1] = ymin; break;
    }
    // Both ends are copied before *on is written, because prn_clip_segment passes its second point
    // as b and as on at once. *on is written whatever the code, with the edge's own coordinate
    // taken from the frame to avoid rounding error.
    const double pa[2] = {a.x, a.y}, pb[2] = {b.x, b.y};
    double c[2] = {b.x, b.y};  // parallel lines leave the moved point where it lies
    int code = geo_line_cross(pa, pb, s, t, c);
    switch (e) {
      case kLeft: *on = {xmin, c[1]}; break;
      case kTop: *on = {c[0], ymax}; break;
      case kRight: *on = {xmax, c[1]}; break;
      default: *on = {c[0], ymin}; break;
    }
    return code;
  }
};

bool on_edge(int code) { return code == 0 || code == 2; }

}  // namespace

// frame holds xmin, ymin, xmax, ymax. The result is 0 when there is something to draw, with the
// points moved where needed, and 1 when nothing is left.
int prn_clip_segment(const int32_t frame[4], PrnPoint* first, PrnPoint* second) {
  Frame f{static_cast<double>(frame[0]), static_cast<double>(frame[1]), static_cast<double>(frame[2]),
          static_cast<double>(frame[3])};
  bool in1 = f.inside(*first), in2 = f.inside(*second);
  if (in1 && in2) return 0;
  PrnPoint q;
  if (in1 != in2) {
    PrnPoint* out = in1 ? second : first;
    const PrnPoint* in = in1 ? first : second;
    for (Edge e : {kLeft, kTop, kRight, kBottom})
      if (f.test(e, *first, *second, &q) == 0) {
        *out = q;
        return 0;
      }
    *out = *in;  // the segment shrinks to a point
    return 0;
  }
  if (f.test(kLeft, *first, *second, &q) == 0) {
    *first = q;
    if (on_edge(f.test(kTop, *first, *second, &q))) *second = q;
    else if (on_edge(f.test(kRight, *first, *second, &q))) *second = q;
    else f.test(kBottom, *first, *second, second);
    return 0;
  }
  if (f.test(kTop, *first, *second, &q) == 0) {
    *first = q;
    if (on_edge(f.test(kRight, *first, *second, &q))) *second = q;
    else f.test(kBottom, *first, *second, second);
    return 0;
  }
  // The bottom needs no test of its own as first crossing, since a segment cutting through the
  // frame from outside meets two edges. On 1 both points are still as they were given.
  if (f.test(kRight, *first, *second, &q) != 0) return 1;
  *first = q;
  f.test(kBottom, *first, *second, second);
  return 0;
}
