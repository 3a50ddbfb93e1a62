// Basement diagrams: the load diagram page of a list and the stress diagram sheets of its
// chosen load cases, drawn in millimetres on the printed pages.
#include "output/diagrams/dgm_basement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/box_inp.h"
#include "output/diagrams/dgm_pages.h"
#include "output/drawings/drw_prim.h"
#include "output/print/prn_page.h"
#include "output/shell/outp_select.h"

namespace {

BasementScales g_scales;

constexpr int kLineThin = 1, kLineThick = 3;
constexpr int kCombination = 7;
constexpr int kFigures = 4;

// Input places (BOX_INP).
constexpr size_t kSoilSide = 30, kSnowSwitch1 = 31, kSnowSwitch2 = 32, kSnowSetting = 37, kSnowSlabCode = 54;
constexpr size_t kHeightLimit = 128, kEarthHeight1 = 168, kWaterHeight1 = 172, kEarthHeight2 = 212,
                 kWaterHeight2 = 216;
constexpr size_t kTopSlab[2] = {176, 184}, kBottomSlab[2] = {180, 188};
constexpr size_t kPointLoads = 304, kPointLoadBytes = 48;
// Load values (BOX_OUTPUT).
constexpr size_t kReactionSign = 300, kReactionEnds[2] = {304, 308}, kReactionUniform = 312;
constexpr size_t kTopSlabLoad = 316, kBottomSlabLoad = 320, kSnowLoad = 356;
constexpr size_t kEarth1[2] = {1268, 1272}, kEarth2[2] = {1396, 1400};
constexpr size_t kWater1[2] = {1300, 1304}, kWater2[2] = {1428, 1432};
constexpr size_t kReactionPresence = 1332, kBuoyancy = 1364;

const char* const kCaseLabels[kBoxCaseCount] = {"固定＋積載＋自重", "  積 雪 荷 重   ", "  水 平 土 圧   ",
                                                "  水 平 水 圧   ", "     浮 力      ", "  地 盤 反 力   ",
                                                "  追 加 荷 重   ", " 組 み 合 わ せ "};
const char* const kFigureLabels[kFigures] = {"Ｎ図 (kN)", "Ｍ図 (kN.m)", "Ｑ図 (kN)", "δ図 (mm)"};

struct Offset {
  double x, y;
};
// Figure origins by figures a sheet (1, 2, 4) and figure.
constexpr Offset kOffsets[3][kFigures] = {{{30, 40}, {30, 40}, {30, 40}, {30, 40}},
                                          {{30, 105}, {30, 20}, {30, 105}, {30, 20}},
                                          {{14, 105}, {156, 105}, {14, 20}, {156, 20}}};
constexpr double kCaptionX = 100;  // mm
constexpr Offset kFigureLabelAt[3][kFigures] = {{{20, 177}, {20, 177}, {20, 177}, {20, 177}},
                                                {{12, 180}, {12, 95}, {12, 180}, {12, 95}},
                                                {{20, 180}, {160, 180}, {20, 92}, {160, 92}}};

int sheet_index(int per_sheet) { return per_sheet == 1 ? 0 : per_sheet == 2 ? 1 : 2; }

void line(PrnPoint a, PrnPoint b, int type = kLineThin) {
  prn_line_type(type);
  const PrnPoint p[2] = {a, b};
  prn_polyline_mm(2, p);
}

void block(PrnPoint a, PrnPoint b, PrnPoint c, PrnPoint d) {
  prn_line_type(kLineThin);
  const PrnPoint p[4] = {a, b, c, d};
  prn_polyline_mm(4, p);
}

void text_at(double x, double y, int size, const std::string& s) {
  prn_set_draw_font(0, 0, size);
  prn_text_mm({x, y}, s);
}

// A centred 6-point label at an angle.
void label(double angle, double x, double y, const std::string& s) {
  std::vector<char> buf(s.begin(), s.end());
  buf.push_back('\0');
  DrwContext c;
  drw_label_angle(c, angle, 1, 0, x, y, buf.data());
}

std::string format(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// The page of a diagram: a header on an empty page, a page of its own, its title.
void diagram_page(const char* title) {
  if (prn_rows_used() == 0) prn_page_header(1);
  if (prn_rows_used() > 1) prn_new_page();
  prn_text(22, 3, title);
}

// Extent of the members of case c from the origin; false when no member has both nodes.
struct Extent {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Extent case_extent(const BoxRecord& out, int c) {
  Extent e;
  const int members = box_member_count(out);
  for (int m = 0; m < members; ++m) {
    const BoxMember b = box_case_member(out, c, m);
    for (int node : {b.node_i, b.node_j}) {
      double x, y;
      if (!box_node(out, node, x, y)) continue;
      e.x0 = std::min(e.x0, x);
      e.x1 = std::max(e.x1, x);
      e.y0 = std::min(e.y0, y);
      e.y1 = std::max(e.y1, y);
    }
  }
  return e;
}

// Paper points of a member's nodes; false when a node is not in the list.
bool paper_points(const BoxRecord& out, const BoxMember& b, const Extent& e, double g, Offset o, PrnPoint p[2]) {
  double xi, yi, xj, yj;
  if (!box_node(out, b.node_i, xi, yi) || !box_node(out, b.node_j, xj, yj)) return false;
  p[0] = {g * (xi - e.x0) + o.x, g * (yi - e.y0) + o.y};
  p[1] = {g * (xj - e.x0) + o.x, g * (yj - e.y0) + o.y};
  return true;
}

// The larger magnitude of the largest positive and the most negative value (0 for none).
double largest_magnitude(const std::vector<double>& values) {
  double pos = 0, neg = 0;
  for (double v : values) {
    pos = std::max(pos, v);
    neg = std::min(neg, v);
  }
  return std::max(pos, -neg);
}

// ---- a member's frame: x' along its nominal direction ----

struct Frame {
  double c = 1, s = 0;  // cosine and sine of the nominal angle
  PrnPoint origin;
  PrnPoint to_local(PrnPoint p) const {
    const double dx = p.x - origin.x, dy = p.y - origin.y;
    return {dx * c + dy * s, -dx * s + dy * c};
  }
  PrnPoint to_paper(PrnPoint q) const { return {origin.x + q.x * c - q.y * s, origin.y + q.x * s + q.y * c}; }
};

bool horizontal_kind(int kind) { return kind == 4 || kind == 5 || kind == 6; }

// Label places of a member's ends and middle.
PrnPoint end_place(int kind, PrnPoint p) {
  if (kind == 4) return {p.x, p.y + 4};
  if (kind == 6) return {p.x, p.y - 3};
  return {p.x - 3, p.y - 1};
}
PrnPoint middle_place(int kind, PrnPoint p) {
  if (kind == 4 || kind == 6) return end_place(kind, p);
  return {p.x - 3, p.y};
}

}  // namespace

BasementScales& dgm_basement_scales() { return g_scales; }

double dgm_frame_scale(double width, double height, double dx, double dy) {
  const double gx = dx > 0 ? width / dx : 0, gy = dy > 0 ? height / dy : 0;
  if (gx > 0 && gy > 0) return std::min(gx, gy);
  return gx > 0 ? gx : gy;  // a frame without extent in one direction takes the other's scale
}

int dgm_foot_on_line(PrnPoint start, PrnPoint end, PrnPoint point, PrnPoint& foot) {
  const double dx = end.x - start.x, dy = end.y - start.y, len2 = dx * dx + dy * dy;
  if (std::sqrt(len2) < 1e-13) {
    foot = start;
    return 1;
  }
  const double t = ((point.x - start.x) * dx + (point.y - start.y) * dy) / len2;
  foot = {start.x + t * dx, start.y + t * dy};
  return 0;
}

int dgm_moment_curve(const PrnPoint* points, int count, PrnPoint* out) {
  // The points lie at equal steps of x, so the spline is taken over the step number; it is
  // the same curve and needs no increasing x (a member may run either way).
  const int n = std::clamp(count, 2, 3);
  double t[3], y[3], z[3] = {0, 0, 0};
  for (int k = 0; k < n; ++k) {
    t[k] = k;
    y[k] = points[k].y;
  }
  const bool spline = n == 3 && prn_spline_setup(t, y, z, n) == 0;
  const double x0 = points[0].x, x1 = points[n - 1].x;
  for (int k = 0; k <= kMomentSegments; ++k) {
    const double u = static_cast<double>(k) / kMomentSegments * (n - 1);
    const double v = spline ? prn_spline_eval(u, t, y, z, n) : y[0] + (y[n - 1] - y[0]) * u / (n - 1);
    out[k] = {x0 + (x1 - x0) * u / (n - 1), v};
  }
  out[0] = points[0];
  out[kMomentSegments] = points[n - 1];
  return kMomentSegments;
}

void dgm_basement_value_scales(const BoxRecord& out) {
  std::vector<double> moments, shears, deflections;
  const int members = box_member_count(out);
  for (int k = 0; k < members; ++k) {
    const BoxMember b = box_case_member(out, kCombination, k);
    moments.insert(moments.end(), {b.m_i, b.m_c, b.m_j});
    shears.insert(shears.end(), {b.q_i, b.q_j});
    if (b.kind >= 1 && b.kind <= 3)
      deflections.insert(deflections.end(), {b.dx_i, b.dx_j});
    else
      deflections.insert(deflections.end(), {b.dy_i, b.dy_j});
  }
  const double m = largest_magnitude(moments), q = largest_magnitude(shears), d = largest_magnitude(deflections);
  // The combination's largest value lies 10 mm from its member.
  g_scales.moment = m > 0 ? 10 / m : 1;
  g_scales.shear = q > 0 ? 10 / q : 1;
  g_scales.deflection = d > 0 ? 10 / d : 1;
}

void dgm_basement_member(const BoxRecord& out, int c, int k, int m, const PrnPoint p[2]) {
  const BoxMember b = box_case_member(out, c, m);
  const double angle = horizontal_kind(b.kind) ? 0 : 90;
  Frame f;
  f.c = angle == 0 ? 1 : 0;
  f.s = angle == 0 ? 0 : 1;
  f.origin = p[0];
  const PrnPoint pi = p[0], pj = p[1];
  const PrnPoint mid = {(pi.x + pj.x) / 2, (pi.y + pj.y) / 2};
  const bool support_i = box_is_support(out, b.node_i), support_j = box_is_support(out, b.node_j);
  const bool many = box_label_count(out) > 2;

  if (b.kind == 6) {
    if (support_i) label(angle, pi.x, pi.y, "△");
    if (support_j) {
      label(angle, pj.x, pj.y, "△");
      label(angle, pj.x, pj.y - 3, "￣");
    }
  }
  bool show_i, show_j;
  if (many) {
    show_j = support_j;
    show_i = !support_j && m % 2 == 0;
  } else {
    show_i = true;
    show_j = support_j;
  }
  auto end_labels = [&](const std::string& at_i, const std::string& at_j) {
    if (show_i) {
      const PrnPoint q = end_place(b.kind, pi);
      label(angle, q.x, q.y, at_i);
    }
    if (show_j) {
      const PrnPoint q = end_place(b.kind, pj);
      label(angle, q.x, q.y, at_j);
    }
  };
  const PrnPoint lj = f.to_local(pj);

  switch (k) {
    case 0: {
      if (!many || m % 2 == 0) {
        const PrnPoint q = middle_place(b.kind, mid);
        label(angle, q.x, q.y, format("%.1f", b.n));
      }
      break;
    }
    case 1: {
      const double s = g_scales.moment;
      const PrnPoint local[3] = {{0, b.m_i * s}, {lj.x / 2, lj.y / 2 - b.m_c * s}, {lj.x, lj.y - b.m_j * s}};
      PrnPoint curve[kMomentSegments + 1];
      dgm_moment_curve(local, 3, curve);
      for (PrnPoint& q : curve) q = f.to_paper(q);
      prn_line_type(kLineThin);
      prn_segments_mm(kMomentSegments, curve);
      PrnPoint foot;
      dgm_foot_on_line(pi, pj, curve[kMomentSegments], foot);
      line(curve[kMomentSegments], foot);
      if (support_i) line(pi, curve[0]);
      if (support_j) line(curve[kMomentSegments], pj);
      const double lift = b.kind == 4 ? 4 : b.kind == 6 ? -2 : -1;
      if (show_i)
        label(angle, pi.x + (pj.x - pi.x) / 5, pi.y + (pj.y - pi.y) / 5 + lift, format("%.1f", b.m_i));
      if (show_j)
        label(angle, pi.x + 4 * (pj.x - pi.x) / 5, pi.y + 4 * (pj.y - pi.y) / 5 + lift, format("%.1f", -b.m_j));
      break;
    }
    case 2: {
      const double s = g_scales.shear * (b.kind == 3 || b.kind == 6 ? -1 : 1);
      const PrnPoint qi = f.to_paper({0, b.q_i * s}), qj = f.to_paper({lj.x, lj.y - b.q_j * s});
      line(qi, qj);
      line(pi, qi);
      line(pj, qj);
      end_labels(format("%.1f", b.q_i), format("%.1f", -b.q_j));
      break;
    }
    default: {
      const double s = g_scales.deflection;
      const PrnPoint di = {pi.x + s * b.dx_i, pi.y + s * b.dy_i}, dj = {pj.x + s * b.dx_j, pj.y + s * b.dy_j};
      line(di, dj);
      line(pi, di);
      line(pj, dj);
      // Horizontal members show their vertical displacement, walls their horizontal one.
      const bool vertical = horizontal_kind(b.kind);
      end_labels(format("%.2f", 10 * (vertical ? b.dy_i : b.dx_i)), format("%.2f", 10 * (vertical ? b.dy_j : b.dx_j)));
      break;
    }
  }
}

int dgm_basement_stress(int per_sheet) {
  const OutSelState& sel = outp_select_state();
  if (!sel.basement_diagrams) return 0;
  const int lists = wfc_rcnt(F_BOX_OUTPUT);
  const int si = sheet_index(per_sheet);
  const double width = 250, height = per_sheet == 1 ? 130 : 65, figure_width = si == 2 ? 125 : width;
  for (int list = 0; list < lists; ++list) {
    BoxRecord out, in;
    if (!box_read_output(list, out)) return -1;
    if (box_skipped(out)) continue;
    if (!box_read_input(box_input_number(out), in)) return -1;

    bool cases[kBoxCaseCount];
    cases[0] = cases[1] = sel.basement_cases[0] != 0;
    for (int c = 2; c < kBoxCaseCount; ++c) cases[c] = sel.basement_cases[c - 1] != 0;
    if (in.f32(kEarthHeight1) == 0 && in.f32(kEarthHeight2) == 0) cases[2] = false;
    if (in.f32(kWaterHeight1) == 0 && in.f32(kWaterHeight2) == 0) cases[3] = cases[4] = false;
    if (box_point_count(in) == 0) cases[6] = false;
    if (in.u8(kSnowSetting) == 2) cases[1] = false;

    dgm_basement_loads(list + 1);
    if (std::none_of(std::begin(cases), std::end(cases), [](bool b) { return b; })) continue;
    dgm_basement_value_scales(out);

    const std::string names = box_name1(out) + "  " + box_name2(out);
    for (int c = 0; c < kBoxCaseCount; ++c) {
      if (!cases[c]) continue;
      const Extent e = case_extent(out, c);
      const double g = dgm_frame_scale(figure_width, height, e.x1 - e.x0, e.y1 - e.y0);
      for (int k = 0; k < kFigures; ++k) {
        // Every sheet starts a page of its own with one header and its title, four figures a
        // sheet too (without a start of its own, its header came from the sheet before's end).
        if (si == 0 || (si == 1 && (k == 0 || k == 2)) || (si == 2 && k == 0)) diagram_page("地下室の応力図");
        if (g > 0) {
          const int members = box_member_count(out);
          for (int m = 0; m < members; ++m) {
            PrnPoint p[2];
            if (!paper_points(out, box_case_member(out, c, m), e, g, kOffsets[si][k], p)) continue;
            line(p[0], p[1]);
            dgm_basement_member(out, c, k, m, p);
          }
        }
        // The case and the list to the right of the sheet's title, which stands at the same
        // height: at the left edge the title printed over the caption and neither could be read.
        text_at(kCaptionX, 188, 8, std::string("[") + kCaseLabels[c] + "] " + names);
        text_at(kFigureLabelAt[si][k].x, kFigureLabelAt[si][k].y, 8, kFigureLabels[k]);
        // The sheet is done: the next one, or whatever prints after, starts a page of its
        // own with its one header (a header here as well gave a sheet two, one number over
        // the other, and the numbers skipped).
        if (si == 0 || k == 3 || (si == 1 && k == 1)) prn_end_page();
      }
    }
  }
  return 0;
}

int dgm_basement_figures() {
  const int per_sheet = outp_select_state().per_sheet;
  dgm_basement_stress(per_sheet == 1 || per_sheet == 2 ? per_sheet : 4);
  return 0;
}

int dgm_basement_pages(plat::PrinterDc*, int) { return dgm_basement_figures(); }

// ---- load diagrams ----

namespace {

// The water standing on the top slab (kN/m), as the design loads the slab with it: 0 for a
// record too short to be a list.
double water_on_top(const BoxRecord& in) {
  if (in.bytes.size() < sizeof(BoxInp)) return 0.0;
  BoxInp list;
  std::memcpy(&list, in.bytes.data(), sizeof list);
  return box_water_on_top(list);
}

}  // namespace

double dgm_basement_load_scale(const BoxRecord& in, const BoxRecord& out) {
  return largest_magnitude({water_on_top(in), in.f32(kTopSlab[0]) / 1000.0, in.f32(kTopSlab[1]) / 1000.0,
                            in.f32(kBottomSlab[0]) / 1000.0, in.f32(kBottomSlab[1]) / 1000.0,
                            out.f32(kReactionUniform), out.f32(kEarth1[0]), out.f32(kEarth1[1]),
                            out.f32(kEarth2[0]), out.f32(kEarth2[1]), out.f32(kWater1[0]), out.f32(kWater1[1]),
                            out.f32(kWater2[0]), out.f32(kWater2[1]), out.f32(kBuoyancy)});
}

namespace {

// The state of the load page being drawn.
struct LoadPage {
  double g = 0, sl = 1;
  Extent e;
  PrnPoint c0{50, 50}, c3{50, 50};
  double frame_width = 0;
  bool bottom_done = false;  // buoyancy and reaction are drawn at the first bottom member
};
LoadPage g_load;

// A slab block from 2 mm above the member, of height h, and its label.
double slab_block(const PrnPoint p[2], double base, double h, const char* text, double left) {
  const double y0 = base, y1 = base + h;
  block({p[0].x, y0}, {p[1].x, y0}, {p[1].x, y1}, {p[0].x, y1});
  text_at((p[0].x + p[1].x) / 2 - left, (y0 + y1) / 2 + 1.5, 6, text);
  return y1;
}

// Earth and water pressure blocks on one wall: side -1 draws on the minus-x side.
void wall_pressure(const BoxRecord& in, const BoxRecord& out, const PrnPoint p[2], int side) {
  const double sl = g_load.sl, g = g_load.g, limit = in.f32(kHeightLimit);
  const size_t* earth = side < 0 ? kEarth1 : kEarth2;
  const size_t* water = side < 0 ? kWater1 : kWater2;
  const double earth_h = std::min<double>(in.f32(side < 0 ? kEarthHeight1 : kEarthHeight2), limit);
  const double water_h = std::min<double>(in.f32(side < 0 ? kWaterHeight1 : kWaterHeight2), limit);
  const PrnPoint base = p[0];
  double inner = base.x + side * 2;
  auto pressure = [&](double h, const size_t* edge, const char* text) {
    const double w0 = out.f32(edge[0]) * sl, w1 = out.f32(edge[1]) * sl, top = base.y + h * g;
    block({inner, base.y}, {inner, top}, {inner + side * w1, top}, {inner + side * w0, base.y});
    const double cx = inner + side * (w0 + w1) / 4, cy = (base.y + top) / 2;
    label(90, cx + (side < 0 ? 1 : 0), cy + 2, text);
    return inner + side * w0;
  };
  if (in.f32(side < 0 ? kEarthHeight1 : kEarthHeight2) > 0) inner = pressure(earth_h, earth, "土圧") + side * 2;
  if (in.f32(side < 0 ? kWaterHeight1 : kWaterHeight2) > 0) pressure(water_h, water, "水圧");
}

void point_loads(const BoxRecord& in) {
  const int n = box_point_count(in);
  for (int k = 0; k < n; ++k) {
    const size_t at = kPointLoads + kPointLoadBytes * static_cast<size_t>(k);
    const int slab = in.i16(at), horizontal = in.i16(at + 2), vertical = in.i16(at + 4);
    const double pos = in.f32(at + 16), v = in.f32(at + 20), h = in.f32(at + 24);
    const double y = slab == 0 ? g_load.c3.y : g_load.c0.y, x = g_load.c0.x + pos * g_load.g;
    char name[16];
    std::snprintf(name, sizeof name, "P%d", k + 1);
    if (vertical == 1 && v != 0) {
      line({x, y}, {x, y + 9});
      line({x, y}, {x - 2, y + 2});
      line({x, y}, {x + 2, y + 2});
      text_at(x - 1, y + 9 + 4, 8, name);
    }
    if (horizontal == 1 && h != 0) {
      const double dir = h > 0 ? -1 : 1;  // from the left for a positive load
      line({x + dir * 10, y}, {x, y});
      line({x, y}, {x + dir * 2, y + 2});
      line({x, y}, {x + dir * 2, y - 2});
      text_at(x + dir * 10 - 1, y + 4, 8, name);
    }
  }
}

}  // namespace

void dgm_basement_member_loads(const BoxRecord& in, const BoxRecord& out, int, int m, const PrnPoint p[2]) {
  const BoxMember b = box_table_member(out, m);
  const double sl = g_load.sl;
  const double snow = out.f32(kSnowLoad);
  if (b.kind == 4 || b.kind == 6) {
    const size_t* inputs = b.kind == 4 ? kTopSlab : kBottomSlab;
    double top = p[0].y + 2;
    if (in.f32(inputs[0]) + in.f32(inputs[1]) != 0)
      top = slab_block(p, top, out.f32(b.kind == 4 ? kTopSlabLoad : kBottomSlabLoad) * sl, "固定＋積載", 6);
    bool snow_here = snow > 0;
    if (b.kind == 6)
      snow_here = snow_here && ((in.u8(kSnowSwitch1) == 1 && b.code == 1) ||
                                (in.u8(kSnowSwitch2) == 1 && in.i16(kSnowSlabCode) == b.code));
    if (snow_here) top = slab_block(p, top, snow * sl, "積雪", 3);
    // Water above the box stands on the top slab.
    const double water = b.kind == 4 ? water_on_top(in) : 0.0;
    if (water > 0.0) slab_block(p, top, water * sl, "水圧", 3);
  }
  if (b.kind == 6 && !g_load.bottom_done) {
    g_load.bottom_done = true;
    const double x0 = p[0].x, x1 = p[0].x + g_load.frame_width;
    double under = p[0].y;
    const double buoyancy = out.f32(kBuoyancy);
    if (buoyancy != 0) {
      const double y0 = p[0].y - 2, y1 = y0 - buoyancy * sl;
      block({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1});
      text_at((x0 + x1) / 2 - 5, (y0 + y1) / 2 + 1.5, 6, " 浮  力 ");
      under = y1;
    }
    if (out.f32(kReactionPresence) != 0) {
      const double e0 = out.f32(kReactionEnds[0]), e1 = out.f32(kReactionEnds[1]);
      const double negative = std::max(0.0, -std::min(e0, e1));
      const double top = under - 2 - negative * sl;
      const double sign = out.f32(kReactionSign);
      double left = out.f32(kReactionUniform), right = left;
      if (sign < 0) {
        left = e0;
        right = e1;
      } else if (sign > 0) {
        left = e1;
        right = e0;
      }
      block({x0, top}, {x1, top}, {x1, top - right * sl}, {x0, top - left * sl});
      text_at((x0 + x1) / 2 - 5, top - (left + right) * sl / 4 + 1.5, 6, "地盤反力");
    }
  }
  const int soil = in.u8(kSoilSide);
  if (b.kind == 1) {
    if (soil == 0 || soil == 2) wall_pressure(in, out, p, -1);
    point_loads(in);
  }
  if (b.kind == 3 && (soil == 1 || soil == 2)) wall_pressure(in, out, p, 1);
}

int dgm_basement_load_page(int, int list) {
  if (!outp_select_state().basement_diagrams) return 0;
  diagram_page("地下室の荷重図");
  BoxRecord out, in;
  if (!box_read_output(list - 1, out) || !box_read_input(box_input_number(out), in)) return -1;
  const double largest = dgm_basement_load_scale(in, out);
  g_load = LoadPage{};
  g_load.sl = largest > 0 ? 14 / largest : 1;
  g_load.e = case_extent(out, kCombination);
  const Extent& e = g_load.e;
  g_load.g = dgm_frame_scale(190, 90, e.x1 - e.x0, e.y1 - e.y0);
  g_load.frame_width = g_load.g * e.x1;
  g_load.c0 = {50, 50};
  g_load.c3 = {50, 50 + g_load.g * e.y1};
  if (g_load.g > 0) {
    const int entries = box_table_count(out);
    for (int m = 0; m < entries; ++m) {
      PrnPoint p[2];
      if (!paper_points(out, box_table_member(out, m), e, g_load.g, {50, 50}, p)) continue;
      line(p[0], p[1], kLineThick);
      dgm_basement_member_loads(in, out, 1, m, p);
    }
  }
  text_at(20, 177, 8, box_name1(out) + "  " + box_name2(out));
  prn_end_page();
  return 0;
}

int dgm_basement_loads(int list) {
  dgm_basement_load_page(1, list);
  return 0;
}
