// Wall axial-force plans: the axial forces of the wall pieces of a floor (long term and under
// seismic load, as the user chose in the axial plan options), and the seismic axial forces of
// the wall elements of the wall-group table for loading from the left and from the right.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "common/tables/kw_fog.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_select.h"

namespace {

constexpr uint32_t kWallPiece = 0x1;       // piece flag: column-type (wall) piece
constexpr uint32_t kBandPiece = 0x1000;    // piece flag: shown as a band under the upper edge
constexpr int kSeismicCase = 2;            // the load case of KW_FOW's seismic axial force
constexpr int kTextHeight = 10;

bool checking(int printer, int mode) { return printer == 0 && mode == drw_mode::check; }

void drw_axial_plans_format(char (&out)[32], double v) { std::snprintf(out, sizeof out, "%.2f", v); }

// The axial texts of a wall piece: its number and, when its load record can be read, the
// long-term and the seismic value. False when the record cannot be read.
bool piece_texts(const ElmPiece& p, char (&number)[32], char (&long_term)[32], char (&seismic)[32]) {
  std::snprintf(number, sizeof number, "%d", p.FRD + 1);
  KwKjc load{};
  if (!drw_read_record(F_KW_KJC, p.FRD, load)) return false;
  drw_axial_plans_format(long_term, load.N_T);
  // A band piece carries its own weight in N_JT; the others show half of it taken off.
  drw_axial_plans_format(seismic, (p.P & kBandPiece) ? load.N_JT : load.N_JT - load.W_D / 2);
  return true;
}

// The paper box of the floor's grid nodes: the frame of the plan, which a wall's labels keep
// within.
DrwLabelBox plan_frame(const DrwContext& c) {
  const GridState& g = outp_grid();
  DrwLabelBox f{1e300, 1e300, -1e300, -1e300};
  for (int32_t x = 1; x < g.nx; x += 2)  // nodes stand at odd positions, spans between them
    for (int32_t y = 1; y < g.ny; y += 2) {
      DrwPoint n;
      if (!drw_node(x, y, c.index, &n)) continue;
      PrnPoint q;
      drw_to_paper(c, 1, &n, &q);
      f = {std::min(f.left, q.x), std::min(f.bottom, q.y), std::max(f.right, q.x), std::max(f.top, q.y)};
    }
  return f;
}

// b moved along the line (in x when flat, else in y) as far as it takes to stand within the
// frame, when it fits in it.
void within(DrwLabelBox& b, const DrwLabelBox& frame, bool flat) {
  double &lo = flat ? b.left : b.bottom, &hi = flat ? b.right : b.top;
  const double from = flat ? frame.left : frame.bottom, to = flat ? frame.right : frame.top;
  if (hi - lo > to - from) return;
  const double d = lo < from ? from - lo : hi > to ? to - hi : 0;
  lo += d;
  hi += d;
}

void wall_piece(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint line[2], const ElmPiece& p,
                bool axial, bool seismic, const DrwLabelBox& frame) {
  char number[32], long_term[32] = "", quake[32] = "";
  bool values = piece_texts(p, number, long_term, quake);
  axial = axial && values;
  seismic = seismic && axial;
  if (printer == 0) {
    drw_screen_member_line(c, mode, dc, line, number, plat::PenStyle::solid, 2);
    plat::Point s[2];
    drw_to_screen(c, 2, line, s);
    int mx = (s[0].x + s[1].x) / 2, my = (s[0].y + s[1].y) / 2;
    if (axial) drw_screen_text(c, dc, 1, mx, my + 4, long_term, kTextHeight);
    if (seismic) drw_screen_text(c, dc, 1, mx, my + 14, quake, kTextHeight);
    return;
  }
  drw_paper_line(c, 2, line);
  PrnPoint q[2];
  drw_to_paper(c, 2, line, q);
  // Beside the line, not on it: over a flat wall the number above and the values below it,
  // beside an upright one the three stacked in one block; each label centred in its block.
  char* rows[3] = {number, axial ? long_term : nullptr, seismic ? quake : nullptr};
  const int count = seismic ? 3 : axial ? 2 : 1;
  const bool flat = std::abs(q[1].x - q[0].x) >= std::abs(q[1].y - q[0].y);
  const DrwLabelBox one = drw_label_box(0, 0, 0, 0, 1);
  const double row = one.top - one.bottom, byte = one.right - one.left;
  auto block = [&](int first, int last, int side) {
    int widest = 0;
    for (int i = first; i < last; ++i) widest = std::max(widest, drw_label_len(rows[i]));
    // A short wall at the plan's edge would put its block past the frame: moved in along the
    // wall, it stays beside it.
    DrwLabelBox b = drw_beside_line(c, q, 2, widest * byte, (last - first) * row, side);
    within(b, frame, flat);
    for (int i = first; i < last; ++i) {
      char* t = rows[i];
      drw_label(c, 0, 0, (b.left + b.right) / 2 - drw_label_len(t) * byte / 2, b.top - (i - first) * row, t);
    }
  };
  if (flat) {
    block(0, 1, 1);
    if (count > 1) block(1, count, -1);
  } else {
    block(0, count, 1);
  }
}

// The line of a wall-group element from its joint entries: from the start of the first
// usable entry's piece to the end of the last one's, the nodes taken on the floor being
// drawn. An entry outside the grid, or naming a piece its cell's element record does not
// hold, is passed over. False when no entry is usable.
bool element_line(const DrwContext& c, const WtElm& e, DrwPoint line[2], WlElm& element) {
  const GridState& g = outp_grid();
  const int sx = e.direction == 0 ? 1 : 0, sy = 1 - sx;
  bool any = false;
  for (int i = 0; i < e.joint_count; ++i) {
    Wtjt j{};
    if (!drw_read_record(F_WTJT, wt_first_joint(e) + i, j)) continue;
    if (j.x < 0 || j.x >= g.nx || j.y < 0 || j.y >= g.ny || j.level < 0 || j.level >= g.nz) continue;
    int n = drw_read_element(j.x, j.y, j.level, element);
    if (j.piece < 0 || j.piece >= n) continue;
    DrwPoint span[2];
    if (!drw_node(j.x - sx, j.y - sy, c.index, &span[0]) || !drw_node(j.x + sx, j.y + sy, c.index, &span[1])) continue;
    DrwPoint piece[2];
    drw_piece_line(span, element.ELM[j.piece].MP, element.ELM[j.piece].EP, piece);
    if (!any) line[0] = piece[0];
    line[1] = piece[1];
    any = true;
  }
  return any;
}

}  // namespace

int32_t drw_wall_axial_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  const OutSelState& options = outp_select_state();
  // The seismic value goes only under the long-term one.
  bool axial = options.axial != 0, seismic = axial && options.seismic_axial != 0;
  auto element = std::make_unique<WlElm>();  // 6,480 bytes: not on the stack
  int32_t result = -1;
  bool found = false;
  const DrwLabelBox frame = printer != 0 ? plan_frame(c) : DrwLabelBox{};
  drw_each_span(c, [&](int32_t x, int32_t y) {
    if (found) return;
    DrwPoint span[2];
    int n = drw_read_element(x, y, c.index, *element);
    if (n == 0 || !drw_span_nodes(x, y, c.index, span)) return;
    for (int k = 0; k < n; ++k) {
      const ElmPiece& p = element->ELM[k];
      if (!(p.P & kWallPiece)) continue;
      if (checking(printer, mode)) {
        found = true;
        return;
      }
      DrwPoint line[2];
      drw_piece_line(span, p.MP, p.EP, line);
      wall_piece(c, printer, mode, dc, line, p, axial, seismic, frame);
      result = 1;
    }
  });
  return found ? 1 : result;
}

int32_t drw_seismic_axial_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  auto element = std::make_unique<WlElm>();
  int32_t result = -1;
  const int32_t lines = wfc_rcnt(F_WT_CTL);
  for (int32_t r = 0; r < lines; ++r) {
    WtCtl ctl{};
    if (!drw_read_record(F_WT_CTL, r, ctl)) continue;
    const int32_t n = ctl.walls + ctl.beams;
    for (int32_t j = 0; j < n; ++j) {
      WtElm e{};
      if (!drw_read_record(F_WT_ELM, ctl.first_record + j, e)) continue;
      if (e.kind != kWtElmWall) continue;
      // The lowest floor shows the first storey's elements as well.
      if (e.floor != c.index && !(e.floor == 1 && c.index == 0)) continue;
      DrwPoint line[2];
      if (!element_line(c, e, line, *element)) continue;
      if (checking(printer, mode)) return 1;
      // On a foundation girder the lowest floor shows the element's own base value.
      char a[32] = "", b[32] = "";
      KwFow fow{};
      bool values = true;
      if (c.index == 0 && e.SP != 0) {
        drw_axial_plans_format(a, e.axial_sum);
        drw_axial_plans_format(b, -e.axial_sum);
      } else if (drw_read_record(F_KW_FOW, e.member_number, fow)) {
        drw_axial_plans_format(a, fow.N[kSeismicCase]);
        drw_axial_plans_format(b, -fow.N[kSeismicCase]);
      } else {
        values = false;
      }
      const bool along_x = e.direction == 0, both_ends = e.group_mark != 0;
      if (printer == 0) {
        drw_screen_member_line(c, mode, dc, line, nullptr, plat::PenStyle::solid, 2);
        plat::Point s[2];
        drw_to_screen(c, 2, line, s);
        const int x0 = s[0].x, y0 = s[0].y, x1 = s[1].x, y1 = s[1].y;
        const int mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        auto text = [&](int x, int y, const char* t) {
          if (!values) return;
          if (along_x)
            drw_screen_text(c, dc, 1, x, y, t, kTextHeight);
          else
            drw_screen_text_angle(c, dc, 1, x, y, t, kTextHeight, 90, 4);
        };
        if (along_x && !both_ends) {
          text(mx, y0 + 1, a), text(mx, y0 + 10, b);
        } else if (along_x) {
          text(x0 + 20, y0 + 1, a), text(x0 + 20, y0 + 10, b);
          text(x1 - 20, y0 + 1, b), text(x1 - 20, y0 + 10, a);
        } else if (!both_ends) {
          text(x0 + 1, my, a), text(x0 + 10, my, b);
        } else {
          text(x0 + 1, y0 - 20, a), text(x0 + 10, y0 - 20, b);
          text(x0 + 1, y1 + 20, b), text(x0 + 10, y1 + 20, a);
        }
      } else {
        drw_paper_line(c, 2, line);
        PrnPoint q[2];
        drw_to_paper(c, 2, line, q);
        const double x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y;
        const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        auto label = [&](double x, double y, char* t) {
          if (!values) return;
          if (along_x)
            drw_label(c, 1, 0, x, y, t);
          else
            drw_label_angle(c, 90, 0, 0, x, y, t);
        };
        if (along_x && !both_ends) {
          label(mx, y0 - 0.5, a), label(mx, y0 - 3.0, b);
        } else if (along_x) {
          label(x0 + 4.0, y0 - 0.5, a), label(x0 + 4.0, y0 - 3.0, b);
          label(x1 - 6.0, y1 - 0.5, b), label(x1 - 6.0, y1 - 3.0, a);
        } else if (!both_ends) {
          label(x0 + 0.5, my, a), label(x0 + 3.0, my, b);
        } else {
          label(x0 + 0.5, y0 + 0.5, a), label(x0 + 3.0, y0 + 0.5, b);
          // The top end's values read upwards from 9 mm below the end; a long value would
          // reach into the two rows of values that a wall along X puts under the same end
          // (down to 5.5 mm below it), so it ends half a millimetre under them instead.
          auto top_start = [&](char* t) { return std::min(y1 - 9.0, y1 - 6.0 - drw_label_byte(0) * drw_label_len(t)); };
          label(x0 + 0.5, top_start(b), b), label(x0 + 3.0, top_start(a), a);
        }
      }
      result = 1;
    }
  }
  return result;
}
