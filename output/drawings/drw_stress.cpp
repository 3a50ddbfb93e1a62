// Drawings of the stress model of a frame line: its elements as panels with their axes and
// rigid arms, and over them the member moments of a load case, the ultimate-strength moments
// and hinges, or the section check ratios.
#include "output/drawings/drw_stress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ckw_pcw.h"
#include "common/tables/kw_cdaw.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/kw_gsepa.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_place.h"
#include "output/drawings/drw_prim.h"
#include "output/report/item_work.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_items.h"

namespace {

const uint32_t kPanelFill = plat::rgb(193, 193, 132);
const uint32_t kRed = plat::rgb(255, 0, 0);
constexpr int kPanelBrush = 10;         // solid RGB(246, 246, 246)
constexpr uint32_t kCollapsedCell = 1u << 27;  // a cell merged away by a node merge
constexpr uint32_t kDrwStressColumnPiece = 0x1;
constexpr double kDrwStressRadPerDeg = 3.14159265358979323846 / 180.0;
constexpr int kDrwStressTextHeight = 10;
constexpr int kLabelClass = 1;          // 4 points

bool drw_stress_checking(int printer, int mode) { return printer == 0 && mode == drw_mode::check; }

// A record past the table's end is not read: it fails as its read would, without the read
// error the reader would log (a project without stress results has no frame-line records, and
// the start-up check asks for every frame line of every diagram).
template <typename T>
bool drw_stress_read(int16_t table, int32_t record, T& out) {
  return record >= 0 && record < wfc_rcnt(table) && wfc_read(table, record, 1, &out) != -1;
}

int16_t drw_stress_item_code(const DrwContext& c) {
  ItemWork* w = itw_row(c.row);
  return w != nullptr ? itw_draw_code(*w) : 0;
}

// The frame line being drawn, its element count and the offsets that move element
// coordinates (stored unshifted) into the drawing.
struct DrwStressFrame {
  WtCtl ctl{};
  int32_t n = 0;
  int32_t h = 0, v = 0;
};

// The vertical offset of the frame elevation: where the grid's first node lies below the
// stored level of the grid's first cell, the drawing is raised by the difference.
int32_t elevation_rise() {
  const GridState& g = outp_grid();
  const IdSeg* cell = outp_cell(1, 1, 0);
  if (cell == nullptr || g.stored_nodes == nullptr || cell->record < 0 || cell->record >= g.node_count) return 0;
  const int32_t z0 = g.stored_nodes[cell->record].z;
  const ASeg* a = drw_name_record(0, 0, 0);
  const int32_t level = a != nullptr ? a->coordinate : 0;
  return z0 < level ? level - z0 : 0;
}

// The vertical offset of the ultimate-strength drawings: the z of the line's first node on
// level 0.
int32_t first_node_z(int direction, int32_t drw_stress_line) {
  DrwPoint p;
  bool found = direction == 0 ? drw_node(1, drw_stress_line, 0, &p) : drw_node(drw_stress_line, 1, 0, &p);
  return found ? p.z : 0;
}

// Reads the frame-line record of the row's line (a failed read leaves it empty) and the
// offsets; node_rise selects the first node's z as vertical offset.
DrwStressFrame drw_stress_frame(const DrwContext& c, int printer, bool node_rise) {
  DrwStressFrame f;
  const int direction = drw_frame_direction(c, printer);
  int32_t record = (c.index - 1) / 2;
  if (direction != 0) record += wfc_rcnt(F_WSPY);
  drw_stress_read(F_WT_CTL, record, f.ctl);
  f.n = f.ctl.walls + f.ctl.beams;
  const ShiftEntry s = drw_model_shift();
  f.h = -(direction == 0 ? s.x : s.y);
  f.v = node_rise ? first_node_z(direction, c.index) : elevation_rise();
  return f;
}

bool wall_column(const WtElm& e) { return e.kind == kWtElmWall || e.kind == kWtElmNarrow; }

// An element's points in the drawing.
struct Points {
  DrwPoint e0, e1;     // axis ends
  DrwPoint corner[4];  // A lower left, B lower right, C upper right, D upper left
};

DrwPoint drw_stress_moved(const DrwStressFrame& f, int32_t x, int32_t y) { return {x + f.h, y + f.v, 0}; }

Points points(const DrwStressFrame& f, const WtElm& e) {
  Points p;
  const WtAxis a = wt_axis(e);
  p.e0 = drw_stress_moved(f, a.d1[0], a.d1[1]);
  p.e1 = drw_stress_moved(f, a.d2[0], a.d2[1]);
  for (int i = 0; i < 4; ++i) p.corner[i] = drw_stress_moved(f, e.wza[i][0], e.wza[i][1]);
  return p;
}

DrwPoint mid(const DrwPoint& a, const DrwPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, 0}; }
DrwPoint up(DrwPoint p, int32_t d) { return {p.x, p.y + d, 0}; }
DrwPoint right(DrwPoint p, int32_t d) { return {p.x + d, p.y, 0}; }

// ---- drawing helpers ----

struct Pen {
  int width;      // screen pixels
  int line_type;  // paper
};

void drw_stress_line(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint& a, const DrwPoint& b, Pen pen) {
  drw_frame_line(c, printer, mode, dc, a, b, pen.width, pen.line_type);
}

// The element's whole quadrilateral, its corners raised by their vertical offsets.
void element_panel(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwStressFrame& f, const WtElm& e) {
  const DrwPoint q[4] = {drw_stress_moved(f, e.wza[WtElm::L_D][0], e.wza[WtElm::L_D][1] + e.bottom_drop),
                         drw_stress_moved(f, e.wza[WtElm::L_U][0], e.wza[WtElm::L_U][1] + e.top_drop),
                         drw_stress_moved(f, e.wza[WtElm::R_U][0], e.wza[WtElm::R_U][1] + e.top_drop),
                         drw_stress_moved(f, e.wza[WtElm::R_D][0], e.wza[WtElm::R_D][1] + e.bottom_drop)};
  drw_frame_panel(c, printer, mode, dc, q);
}


// The full-height panel of a column-type piece of an element record: its corners plus its
// origins (horizontal at PT[4][1], vertical at PT[4][0]), moved into the drawing.
void piece_panel(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwStressFrame& f, const WlElm& elm,
                 const ElmPiece& piece) {
  DrwPoint corner[4];
  for (int i = 0; i < 4; ++i) corner[i] = drw_stress_moved(f, elm.PT[i][0] + elm.PT[4][1], elm.PT[i][1] + elm.PT[4][0]);
  const int32_t x0 = corner[3].x + piece.MP;
  DrwPoint q[4];
  drw_full_height_panel(corner[0], corner[1], corner[2], corner[3], x0, x0 + piece.OT[0], q);
  drw_frame_panel(c, printer, mode, dc, q);
}

// Pass 1 of the frame elevation: each element's panel, or the panels of the wall pieces it is
// made of; walls_only keeps to wall elements drawn whole.
void panels(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwStressFrame& f, bool composed, bool walls_only) {
  WtElm e{};
  for (int32_t i = 0; i < f.n; ++i) {
    drw_stress_read(F_WT_ELM, f.ctl.first_record + i, e);
    if (walls_only && e.kind != kWtElmWall) continue;
    // Byte 150: the element is made of the wall pieces its joint entries name.
    if (!composed || e.slope_change == 0) {
      element_panel(c, printer, mode, dc, f, e);
      continue;
    }
    for (int j = 0; j < e.joint_count; ++j) {
      WlElm elm{};
      const ElmPiece* piece = nullptr;
      if (!drw_joint_piece(wt_first_joint(e) + j, elm, &piece) || !(piece->P & kDrwStressColumnPiece)) continue;
      piece_panel(c, printer, mode, dc, f, elm, *piece);
    }
  }
}

// The rigid arms of a wall column: from its axis ends to its corners.
void arms(DrwContext& c, int printer, int mode, plat::Dc* dc, const Points& p, Pen pen) {
  drw_stress_line(c, printer, mode, dc, p.e0, p.corner[1], pen);
  drw_stress_line(c, printer, mode, dc, p.e1, p.corner[2], pen);
  drw_stress_line(c, printer, mode, dc, p.e0, p.corner[0], pen);
  drw_stress_line(c, printer, mode, dc, p.e1, p.corner[3], pen);
}

// A text at a point: on screen (paint mode) dx, dy pixels from its screen point, on paper px,
// py mm from its paper point, aligned 0 left, 1 centred, 2 right.
void drw_stress_text(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint& at, int align, int dx, int dy,
          double px, double py, const char* t) {
  drw_frame_text(c, printer, mode, dc, at, align, dx, dy, px, py, t, kLabelClass);
}

// A text turned 90 degrees, left-aligned along its direction.
void text90(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint& at, int dx, int dy, double px,
            double py, const char* t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s", t);
  if (printer == 0) {
    if (mode == drw_mode::check) return;
    plat::Point s;
    drw_to_screen(c, 1, &at, &s);
    drw_screen_text_angle(c, mode == drw_mode::paint ? dc : nullptr, 0, s.x + dx, s.y + dy, buf, kDrwStressTextHeight, 90, 4);
  } else {
    PrnPoint p;
    drw_to_paper(c, 1, &at, &p);
    drw_label_angle(c, 90, 0, kLabelClass, p.x + px, p.y + py, buf);
  }
}

// The values of one member end (moment over shear, bending over shear ratio), one block on paper
// about the end's point, the member running along x (beams) or y (walls) there.
template <class F>
void end_block(DrwContext& c, int printer, const DrwPoint& at, int along, F values) {
  if (printer != 0) drw_block_begin(c, at, along);
  values();
  if (printer != 0) drw_block_end(c);
}

std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// A point a link names: the axis end 1 of element n − 1 (n > 0) or the axis end 0 of element
// −n − 1 (n < 0); the element's own end for 0 or a record the table does not hold.
DrwPoint link_point(const DrwStressFrame& f, int32_t link, const DrwPoint& own) {
  if (link == 0) return own;
  WtElm other{};
  if (!drw_stress_read(F_WT_ELM, link > 0 ? link - 1 : -link - 1, other)) return own;
  return link > 0 ? drw_stress_moved(f, other.D2[0], other.D2[1]) : drw_stress_moved(f, other.D1[0], other.D1[1]);
}

}  // namespace

void drw_frame_line(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint& a, const DrwPoint& b,
                    int width, int line_type) {
  const DrwPoint p[2] = {a, b};
  if (printer == 0)
    drw_screen_line(c, dc, p, mode, plat::PenStyle::solid, width, kRed);
  else
    drw_paper_line(c, line_type, p);
}

void drw_frame_panel(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint q[4]) {
  if (printer == 0) {
    if (mode != drw_mode::paint) return;
    plat::Point s[4];
    drw_to_screen(c, 4, q, s);
    const int32_t clip[4] = {c.client.left, c.client.top, c.client.right, c.client.bottom};
    drw_screen_polygon(c, mode, dc, 4, s, kPanelFill, true, clip);
  } else {
    PrnPoint p[4];
    drw_to_paper(c, 4, q, p);
    drw_hatch_polygon(c, kPanelBrush, 1, 4, p);
  }
}

void drw_frame_text(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint& at, int align, int dx, int dy,
                    double px, double py, const char* t, int size_class) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s", t);
  if (printer == 0) {
    if (mode != drw_mode::paint) return;
    plat::Point s;
    drw_to_screen(c, 1, &at, &s);
    drw_screen_text(c, dc, align, s.x + dx, s.y + dy, buf, kDrwStressTextHeight);
  } else {
    PrnPoint p;
    drw_to_paper(c, 1, &at, &p);
    drw_label(c, align, size_class, p.x + px, p.y + py, buf);
  }
}

bool drw_joint_piece(int32_t index, WlElm& elm, const ElmPiece** piece) {
  Wtjt j{};
  if (!drw_stress_read(F_WTJT, index, j)) return false;
  const IdSeg* cell = outp_cell(j.x, j.y, j.level);
  if (cell == nullptr || (cell->flags & kCollapsedCell)) return false;
  if (!drw_stress_read(F_WL_ELM, cell->element, elm)) return false;
  const int pieces = elm.N < kWlElmPieces ? elm.N : kWlElmPieces;
  if (j.piece < 0 || j.piece >= pieces) return false;
  *piece = &elm.ELM[j.piece];
  return true;
}

bool drw_foundation_girder(const WtElm& e) {
  auto elm = std::make_unique<WlElm>();
  for (int j = 0; j < e.joint_count; ++j) {
    const ElmPiece* piece = nullptr;
    if (drw_joint_piece(wt_first_joint(e) + j, *elm, &piece) && (piece->P & piece_flag::foundation_girder)) return true;
  }
  return false;
}

// ---- frame elevation ----

int32_t drw_stress_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  const DrwStressFrame f = drw_stress_frame(c, printer, false);
  if (drw_stress_checking(printer, mode)) return f.n > 0 ? 1 : -1;
  panels(c, printer, mode, dc, f, true, false);
  WtElm e{};
  for (int32_t i = 0; i < f.n; ++i) {
    drw_stress_read(F_WT_ELM, f.ctl.first_record + i, e);
    const Points p = points(f, e);
    const Pen pen{2, 3};
    drw_stress_line(c, printer, mode, dc, p.e0, p.e1, pen);
    if (wall_column(e)) arms(c, printer, mode, dc, p, pen);
  }
  return f.n > 0 ? 1 : -1;
}

// ---- moment diagrams ----

int drw_load_case(int row, int16_t code) {
  auto row_of = [](int16_t wanted) {
    for (int r = 0; r < kItemRows; ++r)
      if (const ReportItem* it = outp_item(r); it != nullptr && it->code == wanted) return r;
    return -1;
  };
  int base = -1;
  switch (code) {
    case -409: base = row_of(-409); break;
    case -452: case -453: base = row_of(code) < 0 ? -1 : row_of(code) - 2; break;
    case -454: case -455: case -456: base = row_of(-454); break;
    default: return -1;
  }
  return base < 0 ? -1 : row - base;
}

void drw_keep_largest(float& largest, float value) {
  if (std::fabs(value) > std::fabs(largest)) largest = value;
}

double drw_moment_scale(const DrwContext& c, int printer, float largest, int32_t smallest_storey_height) {
  const int32_t l = smallest_storey_height / 10 * 4;
  const int32_t cap = printer == 0 ? drw_screen_inset(c, l) : drw_paper_inset(c, l);
  if (largest >= -1e-6f && largest <= 1e-6f) return 0;
  return (cap != 0 ? cap : l) / std::fabs(static_cast<double>(largest));
}

int32_t drw_ordinate(float moment, double scale) { return static_cast<int32_t>(moment * scale); }

float drw_check_ratio(float numerator, float denominator) {
  return std::fabs(denominator) > 1e-5f ? std::fabs(numerator / denominator) : 0.0f;
}

std::string drw_ratio_text(float ratio, bool shear) {
  std::string t = fmt(shear ? "(%.2f)" : "%.2f", ratio);
  if (ratio > 1.0f) t += "*";
  return t;
}

namespace {

const Pen kDrwStressMember{1, 2};   // moment diagrams: axes and arms
const Pen kDiagram{1, 1};  // the diagrams themselves

// The largest moment of load case k over the end forces of every wall and beam.
float largest_moment(int k) {
  float m = 0;
  KwFow w{};
  for (int32_t i = 0; drw_stress_read(F_KW_FOW, i, w); ++i)
    for (float v : {w.ML[k], w.MC[k], w.MR[k]}) drw_keep_largest(m, v);
  KwFog g{};
  for (int32_t i = 0; drw_stress_read(F_KW_FOG, i, g); ++i)
    for (float v : {g.ML[k], g.MC[k], g.MR[k]}) drw_keep_largest(m, v);
  return m;
}

struct Diagram {
  DrwContext& c;
  int printer, mode;
  plat::Dc* dc;
  const DrwStressFrame& f;
  int k;
  double scale;

  void draw(const DrwPoint& a, const DrwPoint& b, Pen pen = kDiagram) { drw_stress_line(c, printer, mode, dc, a, b, pen); }
  void put(const DrwPoint& at, int align, int dx, int dy, double px, double py, const std::string& t) {
    drw_stress_text(c, printer, mode, dc, at, align, dx, dy, px, py, t.c_str());
  }
  template <class F>
  void block(const DrwPoint& at, int along, F values) {
    end_block(c, printer, at, along, values);
  }
  int32_t ord(float m) const { return drw_ordinate(m, scale); }

  // The wall's shear (or second shear) value with its arrow, at a point or at both edges.
  void shear(const WtElm& e, const Points& p, const DrwPoint& at, float value, int dy_screen, double dy_paper) {
    const std::string v = fmt("%.2f", std::fabs(value));
    const char* arrow = value < 0 ? "→" : "←";
    const char* opposite = value < 0 ? "←" : "→";
    // Byte 151: the value stands at both edges of the element.
    if (e.group_mark == 0) {
      block(at, 1, [&] {
        text90(c, printer, mode, dc, at, 2, 12 + dy_screen, 1.0, -1.7 + dy_paper, v.c_str());
        text90(c, printer, mode, dc, at, 12, 6 + dy_screen, 2.8, -0.5 + dy_paper, arrow);
      });
      return;
    }
    const DrwPoint a{p.corner[0].x, at.y, 0}, b{p.corner[1].x, at.y, 0};
    block(a, 1, [&] {
      text90(c, printer, mode, dc, a, 2, 12 + dy_screen, 1.0, -1.7 + dy_paper, v.c_str());
      text90(c, printer, mode, dc, a, 12, 6 + dy_screen, 2.8, -0.5 + dy_paper, arrow);
    });
    block(b, 1, [&] {
      text90(c, printer, mode, dc, b, -22, 12 + dy_screen, -3.8, -1.7 + dy_paper, v.c_str());
      text90(c, printer, mode, dc, b, -12, 6 + dy_screen, -2.0, -0.5 + dy_paper, opposite);
    });
  }

  // The seismic diagram of a wall column; false when its end forces cannot be read.
  bool wall(const WtElm& e, const Points& p) {
    KwFow w{};
    if (!drw_stress_read(F_KW_FOW, e.member_number, w)) return false;
    const DrwPoint t = p.e1, t2 = right(t, -ord(w.ML[k]));
    draw(t, t2);
    block(t, 1, [&] {
      put(t, 2, -3, 4, 2.0, -1.0, fmt("%.2f", w.ML[k]));
      put(t, 2, -3, 14, 2.0, -3.0, fmt("(%.2f)", w.QL[k]));
    });
    const DrwPoint b = p.e0, b2 = right(b, ord(w.MR[k]));
    draw(b, b2);
    // Byte 136 marks the wall foot's moment.
    block(b, 1, [&] {
      put(b, 0, 4, -23, 1.0, 5.0, fmt(e.no_transfer ? "%.2f#" : "%.2f", w.MR[k]));
      put(b, 0, 4, -13, 1.0, 3.0, fmt("(%.2f)", w.QR[k]));
    });
    const DrwPoint m = mid(p.e0, p.e1);
    put(m, 2, -3, -4, 0, 1.0, fmt("%.2f", w.MC[k]));
    draw(b2, t2);
    // The wall's seismic shear is the value at offset 8 of its end forces.
    shear(e, p, m, w.N[2], 0, 0);
    // Byte 68 flags the second shear at offset 168, shown at the foot.
    if (e.SP != 0) shear(e, p, DrwPoint{m.x, p.e0.y, 0}, e.axial_sum, 40, -9.0);
    attached(e, p);
    return true;
  }

  // The members attached at the wall's top.
  void attached(const WtElm& e, const Points& p) {
    for (int32_t record : e.overhang) {
      if (record == 0) continue;
      KwOvh o{};
      drw_stress_read(F_KW_OVH, record - 1, o);
      const DrwPoint far = right(p.e1, static_cast<int32_t>(o.E * 1000)), near = p.e1;
      const bool flipped = o.SIDE != 0;
      const DrwPoint far2 = up(far, flipped ? ord(o.M1) : -ord(o.M1));
      const DrwPoint near2 = up(near, flipped ? -ord(o.MDIF) : ord(o.MDIF));
      draw(far, far2);
      draw(near, near2);
      const std::string fm = fmt("%.2f", o.M1), wm = fmt("%.2f", o.MDIF), q = fmt("(%.2f)", o.V);
      if (!flipped) {
        block(far, 0, [&] {
          put(far, 0, 4, 4, 1.0, -1.0, fm);
          put(far, 0, 4, 14, 1.0, -3.0, q);
        });
        block(near, 0, [&] {
          put(near, 2, -3, -23, 0, 5.0, wm);
          put(near, 2, -3, -13, 0, 3.0, q);
        });
      } else {
        block(far, 0, [&] {
          put(far, 2, -3, -23, 0, 5.0, fm);
          put(far, 2, -3, -13, 0, 3.0, q);
        });
        block(near, 0, [&] {
          put(near, 0, 4, 4, 1.0, -1.0, wm);
          put(near, 0, 4, 14, 1.0, -3.0, q);
        });
      }
      draw(far2, near2);
    }
  }

  // Long-term and snow: end ordinates and the spline through the mid-span moment.
  void beam_curve(const KwFog& g, const Points& p) {
    const DrwPoint l = p.e0, l2 = up(l, -ord(g.ML[k]));
    const DrwPoint r = p.e1, r2 = up(r, ord(g.MR[k]));
    const DrwPoint m2 = up(mid(p.e0, p.e1), -ord(g.MC[k]));
    draw(l, l2);
    block(l2, 0, [&] {
      put(l2, 1, 0, -24, 0, 4.0, fmt("%.2f", g.ML[k]));
      put(l2, 1, 0, -14, 0, 2.0, fmt("(%.2f)", g.QL[k]));
    });
    draw(r, r2);
    block(r2, 0, [&] {
      put(r2, 1, 0, -24, 0, 4.0, fmt("%.2f", g.MR[k]));
      put(r2, 1, 0, -14, 0, 2.0, fmt("(%.2f)", g.QR[k]));
    });
    const DrwPoint curve[3] = {l2, m2, r2};
    if (printer == 0)
      drw_screen_curve(c, dc, curve, mode, plat::PenStyle::solid, 1, kRed);
    else
      drw_paper_curve(c, kDiagram.line_type, curve);
    put(m2, 1, 0, 8, 0, -1.0, fmt("%.2f", g.MC[k]));
  }

  void left_texts(const DrwPoint& s, const KwFog& g) {
    block(s, 0, [&] {
      put(s, 0, 4, 4, 1.0, -1.0, fmt("%.2f", g.ML[k]));
      put(s, 0, 4, 14, 1.0, -3.0, fmt("(%.2f)", g.QL[k]));
    });
  }
  void right_texts(const DrwPoint& r, const KwFog& g) {
    block(r, 0, [&] {
      put(r, 2, -3, -23, 0, 5.0, fmt("%.2f", g.MR[k]));
      put(r, 2, -3, -13, 0, 3.0, fmt("(%.2f)", g.QR[k]));
    });
  }

  // Whether a piece from l to r is shorter on paper than its two ends' values side by side (the
  // widest of them each): each end's values would then reach past the piece's middle to the
  // other node, among the values of the members meeting there.
  bool short_on_paper(const DrwPoint& l, const DrwPoint& r, const KwFog& g) const {
    if (printer == 0) return false;
    PrnPoint a, b;
    drw_to_paper(c, 1, &l, &a);
    drw_to_paper(c, 1, &r, &b);
    size_t widest = 0;
    for (const std::string& t : {fmt("%.2f", g.ML[k]), fmt("(%.2f)", g.QL[k]), fmt("%.2f", g.MR[k]),
                                 fmt("(%.2f)", g.QR[k])})
      widest = std::max(widest, t.size());
    return std::hypot(b.x - a.x, b.y - a.y) < 2 * drw_label_byte(kLabelClass) * static_cast<double>(widest);
  }

  // The end values of one piece of a beam from l to r. A piece too short on paper for them has
  // each end's values beyond that end, outside the piece, on the side they stand on at any
  // beam's end (the left end's below, the right end's above): over the piece they would stand
  // where the values of the members meeting at its other end do. A leader joins each to the
  // piece a quarter of its length in from its end, a point of this piece alone, where the node
  // is shared with the members meeting there.
  void piece_ends(const DrwPoint& l, const DrwPoint& r, const KwFog& g) {
    if (!short_on_paper(l, r, g)) {
      left_texts(l, g);
      right_texts(r, g);
      return;
    }
    const DrwPoint ql{l.x + (r.x - l.x) / 4, l.y + (r.y - l.y) / 4, 0};
    const DrwPoint qr{r.x - (r.x - l.x) / 4, r.y - (r.y - l.y) / 4, 0};
    drw_block_begin_tied(c, ql, 0);
    put(l, 2, 0, 0, -1.0, -1.0, fmt("%.2f", g.ML[k]));
    put(l, 2, 0, 0, -1.0, -3.0, fmt("(%.2f)", g.QL[k]));
    drw_block_end(c);
    drw_block_begin_tied(c, qr, 0);
    put(r, 0, 0, 0, 1.0, 5.0, fmt("%.2f", g.MR[k]));
    put(r, 0, 0, 0, 1.0, 3.0, fmt("(%.2f)", g.QR[k]));
    drw_block_end(c);
  }

  // The value at the middle of a piece from l to r. A piece too short on paper for its values
  // has it away from the piece, below it between its ends' values, with a leader to the
  // piece's middle: over the piece it would stand among the values of the members meeting at
  // its ends, a value of none of them.
  void centre_text(const DrwPoint& l, const DrwPoint& r, const KwFog& g) {
    const DrwPoint m = mid(l, r);
    if (!short_on_paper(l, r, g)) {
      put(m, 1, -3, 4, 0, -1.0, fmt("%.2f", g.MC[k]));
      return;
    }
    drw_block_begin_tied(c, m, 0);
    put(m, 2, 0, 0, -1.0, -7.0, fmt("%.2f", g.MC[k]));
    drw_block_end(c);
  }

  // Seismic: straight lines between the end ordinates of each piece of the beam.
  void beam_straight(const WtElm& e, KwFog& g, const Points& p) {
    DrwPoint s = link_point(f, wt_left_link(e), p.e0);
    DrwPoint s2 = up(s, -ord(g.ML[k]));
    draw(s, s2);
    KwGsepa piece{};
    if (e.wall_group != 0) {
      drw_stress_read(F_KW_GSEPA, e.wall_group - 1, piece);
      drw_stress_read(F_KW_FOG, piece.FOG_L - 1, g);
    }
    // Each piece's left end values are written with its right end's, when its length is known;
    // a chain broken off after a piece leaves the last piece its right end's values alone.
    bool left_open = true;
    // The chain ends at a failed read and after as many pieces as the table holds, so a link
    // back into the chain cannot hold the drawing.
    const int32_t limit = wfc_rcnt(F_KW_GSEPA);
    int32_t current = e.wall_group;
    for (int32_t count = 0; current != 0 && count < limit; ++count) {
      if (!drw_stress_read(F_KW_GSEPA, current - 1, piece)) break;
      drw_stress_read(F_KW_FOG, piece.FOG_L - 1, g);
      if (count > 0) {
        s2 = up(s, -ord(g.ML[k]));
        draw(s, s2);
        left_open = true;
      }
      const DrwPoint left = s, left2 = s2;
      s = right(s, static_cast<int32_t>(piece.SEG * 1000));
      const DrwPoint r = s, r2 = up(r, ord(g.MR[k]));
      draw(r, r2);
      piece_ends(left, r, g);
      left_open = false;
      centre_text(left, r, g);
      draw(left2, r2);
      if (piece.NEXT != 0) {
        current = piece.FOG_R;
        continue;
      }
      drw_stress_read(F_KW_FOG, piece.FOG_R - 1, g);
      s2 = up(s, -ord(g.ML[k]));
      draw(s, s2);
      left_open = true;
      current = 0;
    }
    const DrwPoint r = link_point(f, wt_right_link(e), p.e1), r2 = up(r, ord(g.MR[k]));
    draw(r, r2);
    if (left_open)
      piece_ends(s, r, g);
    else
      right_texts(r, g);
    centre_text(s, r, g);
    draw(s2, r2);
  }

  // The C, Mo and Q values of the beam's girder load records, one group per record.
  void cmoq(const WtElm& e, const Points& p) {
    struct Group {
      int32_t record;
      int32_t length;
    };
    std::vector<Group> groups;
    for (int j = 0; j < e.joint_count; ++j) {
      WlElm elm{};
      const ElmPiece* piece = nullptr;
      if (!drw_joint_piece(wt_first_joint(e) + j, elm, &piece) || piece->FRD < 0) continue;
      Group* g = nullptr;
      for (Group& x : groups)
        if (x.record == piece->FRD) g = &x;
      if (g == nullptr) {
        groups.push_back({piece->FRD, 0});
        g = &groups.back();
      }
      g->length += piece->OT[0];
    }
    const size_t n = groups.size();
    int32_t before = 0;
    for (size_t i = 0; i < n; ++i) {
      int32_t xl = p.e0.x, xr = p.e1.x;
      if (n > 1) {
        xl = p.e0.x + before + (i > 0 ? 400 : 0);
        xr = p.e0.x + before + groups[i].length - (i + 1 < n ? 400 : 0);
      }
      before += groups[i].length;
      const DrwPoint l{xl, p.e0.y, 0}, r{xr, p.e1.y, 0}, m{(xl + xr) / 2, (l.y + r.y) / 2, 0};
      KwKjg rec{};
      drw_stress_read(F_KW_KJG, groups[i].record, rec);
      float cl = 0, cr = 0, ql = 0, qr = 0, mo = 0;
      for (int row = 0; row < kKjRows; ++row) {
        cl += rec.C[row][0], cr += rec.C[row][1];
        ql += rec.Q[row][0], qr += rec.Q[row][1];
        mo += rec.M[row];
      }
      block(l, 0, [&] {
        put(l, 1, 0, -24, 0, 4.0, fmt("%.2f", cl));
        put(l, 1, 0, -14, 0, 2.0, fmt("(%.2f)", ql));
      });
      block(r, 0, [&] {
        put(r, 1, 0, -24, 0, 4.0, fmt("%.2f", cr));
        put(r, 1, 0, -14, 0, 2.0, fmt("(%.2f)", qr));
      });
      const DrwPoint curve[3] = {l, m, r};
      if (printer == 0)
        drw_screen_curve(c, dc, curve, mode, plat::PenStyle::solid, 1, kRed);
      else
        drw_paper_curve(c, kDiagram.line_type, curve);
      put(m, 1, 0, 8, 0, -1.0, fmt("%.2f", mo));
    }
  }
};

}  // namespace

namespace {

// Whether one of the beam's pieces names a girder load record, whose C, Mo and Q it would show.
bool has_load_record(const WtElm& e) {
  auto elm = std::make_unique<WlElm>();
  for (int j = 0; j < e.joint_count; ++j) {
    const ElmPiece* piece = nullptr;
    if (drw_joint_piece(wt_first_joint(e) + j, *elm, &piece) && piece->FRD >= 0) return true;
  }
  return false;
}

// Whether the frame line shows any value of the item: a wall diagram (seismic case), a beam
// diagram from the beam's end forces, a foundation beam's values, or a beam's C, Mo and Q. The
// axes, arms and panels alone are no drawing of the item.
bool moments_shown(const DrwStressFrame& f, int k, bool cmoq, const DrwBeamValues* values) {
  WtElm e{};
  for (int32_t i = 0; i < f.n; ++i) {
    if (!drw_stress_read(F_WT_ELM, f.ctl.first_record + i, e)) continue;
    if (wall_column(e)) {
      KwFow w{};
      if (!cmoq && k == 2 && values == nullptr && drw_stress_read(F_KW_FOW, e.member_number, w)) return true;
      continue;
    }
    KwFog g{};
    if (values != nullptr && values->beam) {
      if (values->beam(e, g) == 1) return true;
      continue;
    }
    if (drw_foundation_girder(e) || !drw_stress_read(F_KW_FOG, e.member_number, g)) continue;
    if (!cmoq || has_load_record(e)) return true;
  }
  return false;
}

}  // namespace

int32_t drw_frame_moments(DrwContext& c, int printer, int mode, plat::Dc* dc, int k, bool cmoq,
                          const DrwBeamValues* values) {
  const DrwStressFrame f = drw_stress_frame(c, printer, false);
  if (drw_stress_checking(printer, mode)) return f.n > 0 && moments_shown(f, k, cmoq, values) ? 1 : -1;
  if (!cmoq && (k < 0 || k >= kFoCases)) return -1;
  const float largest = values != nullptr ? values->largest : cmoq ? 0 : largest_moment(k);
  const double scale = cmoq ? 0 : drw_moment_scale(c, printer, largest, outp_grid().min_storey_height);
  Diagram d{c, printer, mode, dc, f, cmoq ? 0 : k, scale};
  panels(c, printer, mode, dc, f, true, true);
  int32_t result = -1;
  WtElm e{};
  for (int32_t i = 0; i < f.n; ++i) {
    drw_stress_read(F_WT_ELM, f.ctl.first_record + i, e);
    const Points p = points(f, e);
    d.draw(p.e0, p.e1, kDrwStressMember);
    if (wall_column(e)) {
      if (!cmoq && k == 2 && values == nullptr && !d.wall(e, p)) break;
      arms(c, printer, mode, dc, p, kDrwStressMember);
    } else {
      // A foundation girder has no end forces of the frame: it shows only a foundation beam's
      // own values, and its missing record does not end the drawing of the line.
      const bool foundation = drw_foundation_girder(e);
      KwFog g{};
      if (!foundation && !drw_stress_read(F_KW_FOG, e.member_number, g)) break;
      if (values != nullptr && values->beam) {
        const int use = values->beam(e, g);
        if (use < 0) break;
        if (use == 0) continue;
      } else if (foundation) {
        continue;
      }
      if (cmoq)
        d.cmoq(e, p);
      else if (k < 2)
        d.beam_curve(g, p);
      else
        d.beam_straight(e, g, p);
    }
    result = 1;
  }
  return result;
}

int32_t drw_moment_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  const int16_t code = drw_stress_item_code(c);
  if (code == -452 || code == -453) return drw_pile_moment_diagram(c, printer, mode, dc);
  if (code <= -454 && code >= -456) return drw_foundation_beam_moment_diagram(c, printer, mode, dc);
  if (code == -462) return drw_frame_moments(c, printer, mode, dc, 0, true);
  return drw_frame_moments(c, printer, mode, dc, drw_load_case(c.row, code), false);
}

// ---- ultimate strength: node, collapse and bending resistance diagrams ----

namespace {

// What the ultimate-strength drawings share: the loading direction, the frame, the half
// character width of the screen font and the hinge marks and hand-aligned texts.
struct Ultimate {
  DrwContext& c;
  int printer, mode;
  plat::Dc* dc;
  const DrwStressFrame& f;
  int d;
  int hw;

  void mark(const DrwPoint& at) {
    if (printer == 0) {
      if (mode != drw_mode::paint) return;
      plat::Point s;
      drw_to_screen(c, 1, &at, &s);
      drw_circle(c, dc, s.x, s.y, 2, kRed, kRed);
      return;
    }
    PrnPoint p;
    drw_to_paper(c, 1, &at, &p);
    prn_set_brush(1, 0);
    prn_circle_mm(p, 0.5);
    if (c.holding) c.paper_areas.push_back({{p.x - 0.5, p.y - 0.5}, {p.x + 0.5, p.y - 0.5}, {p.x + 0.5, p.y + 0.5}, {p.x - 0.5, p.y + 0.5}});
    if (c.recorder != nullptr) {
      DrwRecord r;
      r.what = "paper_circle";
      r.mode = 1;
      r.model = {at};
      r.paper = {p};
      r.brush = 1;
      c.recorder->push_back(r);
    }
  }

  // The tick across a beam's middle: on screen 3 pixels either side in the window-text
  // colour, on paper 0.7 mm either side in the current line type.
  void tick(const DrwPoint& at) {
    if (printer == 0) {
      plat::Point s;
      drw_to_screen(c, 1, &at, &s);
      if (mode == drw_mode::paint && dc != nullptr) {
        plat::Pen old = dc->select_pen(plat::Pen::solid(c.text_colour, 1));
        dc->move_to(s.x, s.y + 3);
        dc->line_to(s.x, s.y - 3);
        dc->select_pen(old);
      }
      if (c.recorder != nullptr && mode == drw_mode::paint) {
        DrwRecord r;
        r.what = "tick";
        r.mode = mode;
        r.screen = {{s.x, s.y + 3}, {s.x, s.y - 3}};
        r.colour = c.text_colour;
        c.recorder->push_back(r);
      }
      return;
    }
    PrnPoint p;
    drw_to_paper(c, 1, &at, &p);
    const PrnPoint q[2] = {{p.x, p.y - 0.7}, {p.x, p.y + 0.7}};
    prn_polyline_mm(2, q);
    drw_note_stroke(c, q[0], q[1], 1);
    if (c.recorder != nullptr) {
      DrwRecord r;
      r.what = "paper_tick";
      r.mode = 1;
      r.paper = {q[0], q[1]};
      c.recorder->push_back(r);
    }
  }

  // A left-aligned text: on screen (paint mode) at the screen point moved by dx, dy less the
  // text's length times the half widths given, on paper px, py mm from the paper point.
  void put(const DrwPoint& at, int half_widths_left, int dx, int dy, double px, double py, const std::string& t) {
    text_at_screen(screen_of(at), half_widths_left, dx, dy, at, px, py, t);
  }
  plat::Point screen_of(const DrwPoint& at) const {
    plat::Point s;
    drw_to_screen(c, 1, &at, &s);
    return s;
  }
  void text_at_screen(plat::Point s, int half_widths_left, int dx, int dy, const DrwPoint& at, double px, double py,
                      const std::string& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", t.c_str());
    const int n = static_cast<int>(t.size());
    if (printer == 0) {
      if (mode != drw_mode::paint) return;
      drw_screen_text(c, dc, 0, s.x - (half_widths_left * n * hw) / 2 + dx, s.y + dy, buf, kDrwStressTextHeight);
    } else {
      PrnPoint p;
      drw_to_paper(c, 1, &at, &p);
      drw_label(c, 0, kLabelClass, p.x + px, p.y + py, buf);
    }
  }
};

enum class UltimateKind { node, collapse, resistance };

// Hinge points along a beam from its base S toward R: the first r mm from S, the second l
// mm further.
void hinges(const DrwPoint& s, const DrwPoint& r, int32_t first, int32_t between, DrwPoint out[2]) {
  double a = drw_angle_deg({static_cast<double>(s.x), static_cast<double>(s.y), static_cast<double>(r.x),
                            static_cast<double>(r.y)});
  if (a > 180) a -= 360;
  a *= kDrwStressRadPerDeg;
  const double d[2] = {static_cast<double>(first), static_cast<double>(first) + between};
  for (int i = 0; i < 2; ++i)
    out[i] = {s.x + static_cast<int32_t>(std::cos(a) * d[i]), s.y + static_cast<int32_t>(std::sin(a) * d[i]), 0};
}

float largest_collapse_moment(int d) {
  float m = 0;
  CkwPcw w{};
  for (int32_t i = 0; drw_stress_read(F_CKW_PCW, i, w); ++i)
    for (float v : {w.mcs[2 * d], w.mcs[2 * d + 1]}) drw_keep_largest(m, v);
  CkwPcg g{};
  for (int32_t i = 0; drw_stress_read(F_CKW_PCG, i, g); ++i)
    for (float v : {g.mcs[2 * d], g.mcs[2 * d + 1]}) drw_keep_largest(m, v);
  return m;
}

int half_char_width(int printer, plat::Dc* dc) {
  return printer == 0 && dc != nullptr ? dc->text_metrics().ave_char_width / 2 : 0;
}

// The elements of the frame line for the ultimate-strength and check drawings: the wall
// elements' panels, then each element to visit, which answers whether it set the result.
template <typename Visit>
int32_t each_element(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwStressFrame& f, Visit visit) {
  panels(c, printer, mode, dc, f, false, true);
  int32_t result = -1;
  WtElm e{};
  for (int32_t i = 0; i < f.n; ++i) {
    drw_stress_read(F_WT_ELM, f.ctl.first_record + i, e);
    if (visit(e, points(f, e))) result = 1;
  }
  return result;
}

// Whether the frame line shows any ultimate-strength value: a wall's or a beam's mechanism
// record; in the bending resistance diagram a wall only at the first storey above the
// basements.
bool mechanisms_shown(const DrwStressFrame& f, bool bending) {
  const int32_t basements = outp_grid().rcnt.basement;
  WtElm e{};
  for (int32_t i = 0; i < f.n; ++i) {
    if (!drw_stress_read(F_WT_ELM, f.ctl.first_record + i, e)) continue;
    if (wall_column(e)) {
      CkwPcw w{};
      if (drw_stress_read(F_CKW_PCW, e.ultimate_record, w) && (!bending || w.kai == basements + 1)) return true;
      continue;
    }
    CkwPcg g{};
    if (drw_stress_read(F_CKW_PCG, e.ultimate_record, g)) return true;
  }
  return false;
}

// The node (mus, nlk, q) and collapse (mcs, qm, with the diagram) moment diagrams.
int32_t node_or_collapse(DrwContext& c, int printer, int mode, plat::Dc* dc, int d, bool collapse) {
  const DrwStressFrame f = drw_stress_frame(c, printer, true);
  if (drw_stress_checking(printer, mode)) return f.n > 0 && mechanisms_shown(f, false) ? 1 : -1;
  Ultimate u{c, printer, mode, dc, f, d, half_char_width(printer, dc)};
  const double scale =
      collapse ? drw_moment_scale(c, printer, largest_collapse_moment(d), outp_grid().min_storey_height) : 0;
  const int sign = d == 0 ? 1 : -1;  // the ordinates turn over with the loading direction
  const Pen pen{1, 1};
  return each_element(c, printer, mode, dc, f, [&](const WtElm& e, const Points& p) {
    if (wall_column(e)) {
      if (collapse) arms(c, printer, mode, dc, p, pen);
      drw_stress_line(c, printer, mode, dc, p.e0, p.e1, pen);
      if (!collapse) arms(c, printer, mode, dc, p, pen);
      CkwPcw w{};
      if (!drw_stress_read(F_CKW_PCW, e.ultimate_record, w)) return false;
      if (w.meka[2 * d] == 1) u.mark(up(p.e1, -w.mek_l[0]));
      if (w.meka[2 * d + 1] == 1) u.mark(up(p.e0, w.mek_l[1]));
      const float top = collapse ? w.mcs[2 * d] : w.mus[2 * d];
      const float bottom = collapse ? w.mcs[2 * d + 1] : w.mus[2 * d + 1];
      u.put(p.e1, 2, -5, 5, -6.0, -1.0, fmt("%.1f", top));
      if (!collapse) {
        const DrwPoint m = mid(p.e0, p.e1);
        u.put(m, 2, -5, -4, -6.0, 0, fmt("%.1f", w.nlk[0] + w.nlk[1 + d]));
      }
      u.put(p.e0, 0, 6, -14, 1.0, 3.0, fmt("%.1f", bottom));
      if (collapse) {
        const DrwPoint t2 = right(p.e1, sign * drw_ordinate(top, scale));
        const DrwPoint b2 = right(p.e0, -sign * drw_ordinate(bottom, scale));
        drw_stress_line(c, printer, mode, dc, p.e1, t2, pen);
        drw_stress_line(c, printer, mode, dc, p.e0, b2, pen);
        drw_stress_line(c, printer, mode, dc, b2, t2, pen);
      }
    } else {
      drw_stress_line(c, printer, mode, dc, p.e0, p.e1, pen);
      CkwPcg g{};
      if (!drw_stress_read(F_CKW_PCG, e.ultimate_record, g)) return false;
      const DrwPoint s = link_point(f, wt_left_link(e), p.e0), r = link_point(f, wt_right_link(e), p.e1);
      const float left = collapse ? g.mcs[2 * d] : g.mus[2 * d];
      const float rgt = collapse ? g.mcs[2 * d + 1] : g.mus[2 * d + 1];
      if (collapse) {
        const DrwPoint s2 = up(s, -sign * drw_ordinate(left, scale));
        const DrwPoint r2 = up(r, sign * drw_ordinate(rgt, scale));
        drw_stress_line(c, printer, mode, dc, s, s2, pen);
        drw_stress_line(c, printer, mode, dc, r, r2, pen);
        drw_stress_line(c, printer, mode, dc, s2, r2, pen);
      }
      const DrwPoint mc = mid(s, r);
      u.tick(mc);
      DrwPoint h[2];
      hinges(s, r, g.mek_l[0], g.clear_span, h);
      if (g.meka[2 * d] == 1) u.mark(h[0]);
      if (g.meka[2 * d + 1] == 1) u.mark(h[1]);
      u.put(s, 0, 6, 5, 1.0, -1.0, fmt("%.1f", left));
      const plat::Point ss = u.screen_of(s), rs = u.screen_of(r);
      u.text_at_screen({(ss.x + rs.x) / 2, (ss.y + rs.y) / 2}, 1, 0, 5, mc, -2.0, -1.0,
                       fmt("%.1f", collapse ? g.qm[d] : g.q[d]));
      u.put(r, 2, -6, -14, -6.0, 3.0, fmt("%.1f", rgt));
    }
    return true;
  });
}

}  // namespace

int32_t drw_node_moment_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  return node_or_collapse(c, printer, mode, dc, drw_kind_index(drw_stress_item_code(c)) == 11 ? 1 : 0, false);
}

int32_t drw_collapse_moment_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  return node_or_collapse(c, printer, mode, dc, drw_kind_index(drw_stress_item_code(c)) == 13 ? 1 : 0, true);
}

int32_t drw_bending_resistance_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  const DrwStressFrame f = drw_stress_frame(c, printer, true);
  if (drw_stress_checking(printer, mode)) return f.n > 0 && mechanisms_shown(f, true) ? 1 : -1;
  const int d = drw_kind_index(drw_stress_item_code(c)) == 64 ? 1 : 0;
  Ultimate u{c, printer, mode, dc, f, d, half_char_width(printer, dc)};
  const int32_t basements = outp_grid().rcnt.basement;
  const Pen pen{1, 1};
  return each_element(c, printer, mode, dc, f, [&](const WtElm& e, const Points& p) {
    drw_stress_line(c, printer, mode, dc, p.e0, p.e1, pen);
    if (wall_column(e)) {
      arms(c, printer, mode, dc, p, pen);
      CkwPcw w{};
      if (!drw_stress_read(F_CKW_PCW, e.ultimate_record, w)) return true;
      if (w.kai == basements + 1) {
        if (w.meka[2 * d + 1] == 1) u.mark(up(p.e0, w.mek_l[1]));
        u.put(p.e0, 0, 6, -14, 1.0, 3.0, fmt("%.1f", w.mus[2 * d + 1]));
      }
    } else {
      CkwPcg g{};
      if (!drw_stress_read(F_CKW_PCG, e.ultimate_record, g)) return true;
      const DrwPoint e0 = link_point(f, wt_left_link(e), p.e0), e1 = link_point(f, wt_right_link(e), p.e1);
      const DrwPoint m = mid(e0, e1);
      u.tick(m);
      DrwPoint h[2];
      hinges(e0, e1, g.mek_l[0], g.clear_span, h);
      // Every beam above the basements hinges at both ends, whatever its flags.
      const bool above = g.kai > basements;
      if (g.meka[2 * d] == 1 || above) u.mark(h[0]);
      if (g.meka[2 * d + 1] == 1 || above) u.mark(h[1]);
      u.put(e0, 0, 6, 5, 1.0, -1.0, fmt("%.1f", g.mus[2 * d]));
      u.put(m, 2, 0, 5, -2.0, -1.0, fmt("(%.1f)", g.q[d]));
      u.put(e1, 2, -6, -14, -6.0, 3.0, fmt("%.1f", g.mus[2 * d + 1]));
    }
    return true;
  });
}

// ---- section check ratios ----

namespace {

// Whether the frame line shows any ratio: a wall's (not in the long term, not of a slender
// wall) or a beam's check result.
bool ratios_shown(const DrwStressFrame& f, bool long_term) {
  WtElm e{};
  for (int32_t i = 0; i < f.n; ++i) {
    if (!drw_stress_read(F_WT_ELM, f.ctl.first_record + i, e)) continue;
    if (wall_column(e)) {
      KwCdaw w{};
      if (e.kind != kWtElmNarrow && !long_term && drw_stress_read(F_KW_CDAW, e.check_record, w)) return true;
      continue;
    }
    KwGdaw g{};
    if (drw_stress_read(F_KW_GDAW, e.check_record, g)) return true;
  }
  return false;
}

}  // namespace

int32_t drw_section_ratio_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  const DrwStressFrame f = drw_stress_frame(c, printer, false);
  const int16_t code = drw_stress_item_code(c);
  const bool long_term = code == -457;
  if (drw_stress_checking(printer, mode)) return f.n > 0 && ratios_shown(f, long_term) ? 1 : -1;
  const int d = code == -461 ? 1 : 0;
  Ultimate u{c, printer, mode, dc, f, d, half_char_width(printer, dc)};
  const Pen pen{1, 1};
  return each_element(c, printer, mode, dc, f, [&](const WtElm& e, const Points& p) {
    drw_stress_line(c, printer, mode, dc, p.e0, p.e1, pen);
    if (wall_column(e)) {
      arms(c, printer, mode, dc, p, pen);
      if (e.kind == kWtElmNarrow || long_term) return false;
      KwCdaw w{};
      if (!drw_stress_read(F_KW_CDAW, e.check_record, w)) return false;
      const float bend[2] = {drw_check_ratio(w.design_moment[0][1 + d], w.allow_moment[0][2 + d]),
                             drw_check_ratio(w.design_moment[2][1 + d], w.allow_moment[2][2 + d])};
      const float shear[2] = {drw_check_ratio(w.design_shear_cases[0][d] / 1000, w.allow_shear[0][1 + d]),
                              drw_check_ratio(w.design_shear_cases[2][d] / 1000, w.allow_shear[2][1 + d])};
      end_block(c, printer, p.e1, 1, [&] {
        u.put(p.e1, 2, -5, 5, -6.0, -1.0, drw_ratio_text(bend[0], false));
        u.put(p.e1, 2, -5, 15, -6.0, -3.0, drw_ratio_text(shear[0], true));
      });
      end_block(c, printer, p.e0, 1, [&] {
        u.put(p.e0, 0, 6, -22, 1.0, 4.0, drw_ratio_text(bend[1], false));
        u.put(p.e0, 0, 6, -12, 1.0, 2.0, drw_ratio_text(shear[1], true));
      });
    } else {
      KwGdaw g{};
      if (!drw_stress_read(F_KW_GDAW, e.check_record, g)) return false;
      const DrwPoint s = link_point(f, wt_left_link(e), p.e0), r = link_point(f, wt_right_link(e), p.e1);
      std::string bend[3], shear[3];
      for (int q = 0; q < kGdawPositions; ++q) {
        float m = long_term ? g.moment[q][0] : g.design_moment[q][1 + d];
        const int sign = m >= 0 ? 0 : 1;
        const float allow = g.allow_moment[q][(long_term ? 0 : 2) + sign];
        if (long_term && g.ratio_raised[q] != 0) m *= 1.3333334f;
        bend[q] = drw_ratio_text(drw_check_ratio(m, allow), false);
        shear[q] = drw_ratio_text(long_term ? drw_check_ratio(g.shear[q][0], g.allow_shear[q][0])
                                            : drw_check_ratio(g.shear[q][4 + d], g.allow_shear[q][1 + d]),
                                  true);
      }
      end_block(c, printer, s, 0, [&] {
        u.put(s, 0, 6, 5, 1.0, -1.0, bend[0]);
        u.put(s, 0, 6, 15, 1.0, -3.0, shear[0]);
      });
      const plat::Point ss = u.screen_of(s), rs = u.screen_of(r);
      const plat::Point ms{(ss.x + rs.x) / 2, (ss.y + rs.y) / 2};
      const DrwPoint m = mid(s, r);
      end_block(c, printer, m, 0, [&] {
        u.text_at_screen(ms, 1, 0, 5, m, -2.0, -1.0, bend[1]);
        u.text_at_screen(ms, 1, 0, 15, m, -2.0, -3.0, shear[1]);
      });
      end_block(c, printer, r, 0, [&] {
        u.put(r, 2, -6, -22, -6.0, 4.0, bend[2]);
        u.put(r, 2, -6, -12, -6.0, 2.0, shear[2]);
      });
    }
    return true;
  });
}
