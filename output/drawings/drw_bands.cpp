// Grid-line names and dimension bands, on screen after painting and on paper with each figure.
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/wkouzsn.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/drawings/drw_view.h"
#include "output/report/item_work.h"
#include "output/shell/outp_grid.h"

namespace {

constexpr int kBandTextHeight = 12;  // screen band texts, pixels
constexpr double kPlanUnitTop = 4.0;  // paper mm above the last Y grid line: the top of the unit "(mm)"

// One position of a band: model coordinate and the name written at it.
struct BandMark {
  int32_t at;
  char name[8];
};

// The diagrams whose levels stand lower by the hanging distance of WKOUZSN.
bool level_adjusted(int32_t code) {
  switch (code) {
    case -409: case -408: case -410: case -411: case -412: case -413: case -307:
    case -318: case -462: case -319: case -457: case -460: case -461:
      return true;
    default:
      return false;
  }
}

// The pile items whose paper band lies 3000 mm lower.
bool pile_item(int32_t code) { return code == -351 || code == -452 || code == -453; }

// All records of WKOUZSN; false when their memory cannot be had.
bool read_hanging(std::vector<Wkouzsn>& out) {
  int32_t n = wfc_rcnt(F_WKOUZSN);
  try {
    out.assign(static_cast<size_t>(std::max(0, n)), Wkouzsn{});
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (n > 0 && wfc_read(F_WKOUZSN, 0, n, out.data()) == -1) out.clear();
  return true;
}

int16_t item_code(const DrwContext& c) {
  const ItemWork* w = itw_row(c.row);
  return w != nullptr ? w->field_count : 0;
}

bool drw_bands_frames(const DrwContext& c) { return c.category == 3 || c.category == 4; }

// The horizontal positions: the X grid lines' x on the first Y grid line at level 0 (plans and
// X frame lines), or the Y grid lines' name coordinates (Y frame lines).
std::vector<BandMark> horizontal_marks(bool y_lines) {
  const GridState& g = outp_grid();
  std::vector<BandMark> marks;
  if (y_lines) {
    int32_t shift = drw_model_shift().y;
    for (int32_t y = 1; y < g.ny - 1; y += 2) {
      BandMark m{drw_name_coordinate(0, y, 0) - shift, {}};
      drw_name_text(0, y, 0, m.name);
      marks.push_back(m);
    }
    return marks;
  }
  for (int32_t x = 1; x < g.nx - 1; x += 2) {
    DrwPoint p;
    if (!drw_node(x, 1, 0, &p)) continue;
    BandMark m{p.x, {}};
    drw_name_text(x, 0, 0, m.name);
    marks.push_back(m);
  }
  return marks;
}

// The vertical positions: levels for frames (lowered by the hanging distance for the diagrams
// that use it), Y grid lines for plans (the nodes of the first X grid line on screen, the
// name coordinates on paper).
std::vector<BandMark> vertical_marks(const DrwContext& c, const std::vector<Wkouzsn>& hanging, int direction,
                                     bool paper) {
  const GridState& g = outp_grid();
  const ShiftEntry shift = drw_model_shift();
  std::vector<BandMark> marks;
  if (drw_bands_frames(c)) {
    bool adjusted = level_adjusted(item_code(c));
    for (int32_t l = 0; l < g.nz; ++l) {
      int32_t less = shift.z;
      if (adjusted) {
        // One record a storey-table row, top first; a missing record hangs nothing.
        int32_t r = g.nz - l - 1;
        less = r >= 0 && r < static_cast<int32_t>(hanging.size())
                   ? (direction == 0 ? hanging[static_cast<size_t>(r)].hang_x : hanging[static_cast<size_t>(r)].hang_y)
                   : 0;
      }
      BandMark m{drw_name_coordinate(0, 0, l) - less, {}};
      drw_name_text(0, 0, l, m.name);
      marks.push_back(m);
    }
    return marks;
  }
  for (int32_t y = 1; y < g.ny - 1; y += 2) {
    BandMark m{0, {}};
    if (paper) {
      m.at = drw_name_coordinate(0, y, 0) - shift.y;
    } else {
      DrwPoint p;
      if (!drw_node(1, y, 0, &p)) continue;
      m.at = p.y;
    }
    drw_name_text(0, y, 0, m.name);
    marks.push_back(m);
  }
  return marks;
}

// A band line in pixels: solid, 1 pixel, the text colour.
void band_line(DrwContext& c, plat::Dc* dc, int x0, int y0, int x1, int y1) {
  if (dc != nullptr) {
    plat::Pen old = dc->select_pen(plat::Pen::solid(c.text_colour, 1));
    dc->move_to(x0, y0);
    dc->line_to(x1, y1);
    dc->select_pen(old);
  }
  if (c.recorder != nullptr) {
    DrwRecord r;
    r.what = "band_line";
    r.mode = drw_mode::paint;
    r.screen = {{x0, y0}, {x1, y1}};
    r.pen_width = 1;
    r.colour = c.text_colour;
    c.recorder->push_back(std::move(r));
  }
}

void paper_line(DrwContext& c, double x0, double y0, double x1, double y1) {
  prn_line_type(1);
  PrnPoint p[2] = {{x0, y0}, {x1, y1}};
  prn_polyline_mm(2, p);
  drw_note_stroke(c, p[0], p[1], 1);
  if (c.recorder != nullptr) {
    DrwRecord r;
    r.what = "band_line";
    r.mode = 1;
    r.paper = {p[0], p[1]};
    r.line_type = 1;
    c.recorder->push_back(std::move(r));
  }
}

std::string mm_text(int32_t d) { return std::to_string(d); }

}  // namespace

void drw_screen_grid_dims(DrwContext& c, plat::Dc* dc, plat::Hwnd) {
  std::vector<Wkouzsn> hanging;
  if (!read_hanging(hanging)) return;
  const ItemWork* w = itw_row(c.row);
  int direction = w != nullptr ? w->row_count : 0;
  const int cw = c.char_width, lh = c.line_height, band = c.band_line;
  std::optional<plat::Region> kept;
  if (dc != nullptr) kept = dc->clip();
  auto clip_to = [&](plat::Rect r) {
    if (dc != nullptr) dc->set_clip(plat::Region(r));
  };

  // Below the drawing: ticks, names and spans of the grid lines. The band's left edge is the
  // drawing's unscrolled left edge, after the left band: a grid line scrolled past it loses its
  // tick while its span still shows as far as it reaches into view.
  const int left = c.client.left + 8 * cw;
  clip_to(plat::Rect{left, band + 1, c.client.right, c.client.bottom});
  std::vector<BandMark> across = horizontal_marks(drw_bands_frames(c) && direction != 0);
  std::vector<int> px;
  for (const BandMark& m : across) {
    DrwPoint p{m.at, 0, 0};
    plat::Point s;
    drw_to_screen(c, 1, &p, &s);
    px.push_back(s.x);
  }
  for (size_t i = 0; i < across.size(); ++i) {
    int p = px[i];
    if (p >= left) band_line(c, dc, p, band + lh, p, band + 2 * lh);
    drw_screen_text(c, dc, 1, p, band + 2 * lh, across[i].name, kBandTextHeight);
    if (i + 1 == across.size()) continue;
    int q = px[i + 1];
    if (q < left || p > c.client.right) continue;  // the span lies wholly outside
    int y = band + lh + lh / 2;
    band_line(c, dc, p, y, q, y);
    drw_screen_text(c, dc, 1, p + (q - p) / 2, y - 4, mm_text(across[i + 1].at - across[i].at).c_str(),
                    kBandTextHeight);
  }

  // The left margin: ticks, names and heights of the levels or Y grid lines.
  clip_to(plat::Rect{c.client.left, c.client.top, c.client.left + 8 * cw - 1, band});
  const int x0 = left;
  std::vector<BandMark> up = vertical_marks(c, hanging, direction, false);
  std::vector<int> qy;
  for (const BandMark& m : up) {
    DrwPoint p{0, m.at, 0};
    plat::Point s;
    drw_to_screen(c, 1, &p, &s);
    qy.push_back(s.y);
  }
  for (size_t i = 0; i < up.size(); ++i) {
    int q = qy[i];
    if (q < band) band_line(c, dc, x0 - 4 * cw, q, x0 - 2 * cw, q);
    drw_screen_text(c, dc, 0, x0 - 8 * cw + cw / 2, q - lh / 2, up[i].name, kBandTextHeight);
    if (i + 1 == up.size()) continue;
    int r = qy[i + 1];
    if (std::max(q, r) < 0 || std::min(q, r) > band) continue;  // the interval lies wholly outside
    band_line(c, dc, x0 - 3 * cw, q, x0 - 3 * cw, r);
    drw_screen_text(c, dc, 0, x0 - 6 * cw, q - 6 + (r - q) / 2, mm_text(up[i + 1].at - up[i].at).c_str(),
                    kBandTextHeight);
  }

  if (dc != nullptr) {
    if (kept)
      dc->set_clip(*kept);
    else
      dc->clear_clip();
  }
}

void drw_paper_grid_dims(DrwContext& c) {
  std::vector<Wkouzsn> hanging;
  if (!read_hanging(hanging)) return;
  const int direction = c.paper_direction;
  int16_t code = item_code(c);
  char text[32];

  // Below the figure, at the model height of the lowest level less the frame margin.
  int32_t height = 0;
  if (drw_bands_frames(c)) height = -c.frame_margin - (pile_item(code) ? 3000 : 0);
  std::vector<BandMark> across = horizontal_marks(drw_bands_frames(c) && direction != 0);
  std::vector<PrnPoint> at;
  for (const BandMark& m : across) {
    DrwPoint p{m.at, height, 0};
    PrnPoint q;
    drw_to_paper(c, 1, &p, &q);
    at.push_back(q);
  }
  for (size_t i = 0; i < across.size(); ++i) {
    double x = at[i].x, y = at[i].y;
    paper_line(c, x, y - 7, x, y - 11);
    std::snprintf(text, sizeof text, "%s", across[i].name);
    drw_label(c, 1, 0, x, y - 13, text);
    if (i + 1 == across.size()) continue;
    double x2 = at[i + 1].x;
    paper_line(c, x, y - 9, x2, y - 9);
    std::snprintf(text, sizeof text, "%d", across[i + 1].at - across[i].at);
    drw_label(c, 1, 0, x + (x2 - x) / 2, y - 10, text);
    if (i + 2 == across.size()) {
      std::snprintf(text, sizeof text, "(mm)");
      drw_label(c, 1, 0, x2 + 2, y - 10, text);
    }
  }

  // Left of the figure, at model x 0.
  std::vector<BandMark> up = vertical_marks(c, hanging, direction, true);
  at.clear();
  for (const BandMark& m : up) {
    DrwPoint p{0, m.at, 0};
    PrnPoint q;
    drw_to_paper(c, 1, &p, &q);
    at.push_back(q);
  }
  for (size_t i = 0; i < up.size(); ++i) {
    double x = at[i].x, y = at[i].y;
    paper_line(c, x - 7, y, x - 11, y);
    std::snprintf(text, sizeof text, "%s", up[i].name);
    drw_label(c, 0, 0, x - 17, y + 1, text);
    if (i + 1 == up.size()) {
      if (drw_bands_frames(c)) {
        std::snprintf(text, sizeof text, "(mm)");
        drw_label(c, 0, 0, x - 16, y + 4, text);
      }
      continue;
    }
    double y2 = at[i + 1].y;
    paper_line(c, x - 9, y, x - 9, y2);
    std::snprintf(text, sizeof text, "%d", up[i + 1].at - up[i].at);
    drw_label(c, 0, 0, x - 17, y + (y2 - y) / 2 + 1, text);
    if (!drw_bands_frames(c) && i + 2 == up.size()) {
      // One millimetre higher than centred on the last name's top edge (y2 + 1): the unit
      // then clears the name, as it does at the last level of a frame.
      std::snprintf(text, sizeof text, "(mm)");
      drw_label(c, 1, 0, x - 14, y2 + kPlanUnitTop, text);
    }
  }
}
