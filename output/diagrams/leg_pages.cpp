// Legend pages: which legend goes before which item, the page start every legend but the
// frame-drawing legends shares, and the basement shape sheet drawn from the basement results.
#include "output/diagrams/leg_pages.h"

#include <cstdio>
#include <string>

#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftkyopi.h"
#include "output/diagrams/dgm_box.h"
#include "output/print/prn_draw.h"
#include "output/print/prn_page.h"
#include "output/shell/outp_main.h"

namespace {

constexpr int kTitleRow = 3;
constexpr int kShapeSlots = 4;
constexpr PrnPoint kShapeOrigins[kShapeSlots] = {{15, 100}, {155, 100}, {15, 20}, {155, 20}};
constexpr PrnPoint kShapeCaptions[kShapeSlots] = {{20, 180}, {140, 180}, {20, 90}, {140, 90}};
constexpr double kShapeWidth = 125, kShapeHeight = 65;  // mm a figure may take

int leg_pages_margin_row() { return prn_state().header.header_row; }
bool bond_stress() { return outp_state().ghan.bond_method != 0; }

// The shear factor α of the precast pile sections: the representative data's, 1.0 where it
// holds 0 or cannot be read (as the pile design takes it).
double pile_shear_factor() {
  FtkyopiRecord k{};
  if (wfc_rcnt(F_FTKYOPI) < 1 || wfc_read(F_FTKYOPI, 0, 1, &k) < 0 || !(k.shear_factor > 0)) return 1.0;
  return k.shear_factor;
}

void print_lines(LegendId id) {
  const int h = leg_pages_margin_row();
  for (const LegLine& l : leg_lines(id, bond_stress())) {
    if (l.text == kPileShearFactorLine) {
      const std::string factor = plat::sformat("                            α=%.2f（代表データ）S・SC杭 2.0",
                                               pile_shear_factor());
      prn_text(l.column, h + l.row, factor.c_str());
      continue;
    }
    prn_text(l.column, h + l.row, l.text);
  }
}

void leg_pages_legend(LegendId id) {
  leg_page_start();
  print_lines(id);
}

void shape_title() { prn_text(22, leg_pages_margin_row() + kTitleRow, "地下室の形状 ： 部材番号 "); }

// Scale of a record's extents into the figure box: 0 when it has none in either direction.
double shape_scale(double x, double y) {
  if (x > 0 && y > 0) return x / kShapeWidth > y / kShapeHeight ? kShapeWidth / x : kShapeHeight / y;
  if (x > 0) return kShapeWidth / x;
  if (y > 0) return kShapeHeight / y;
  return 0;
}

void shape_figure(const BoxRecord& out, int slot) {
  const int entries = box_table_count(out);
  double xmax = 0, ymax = 0;
  for (int j = 0; j < entries; ++j) {
    const BoxMember m = box_table_member(out, j);
    for (int node : {m.node_i, m.node_j}) {
      double x, y;
      if (!box_node(out, node, x, y)) continue;
      if (x > xmax) xmax = x;
      if (y > ymax) ymax = y;
    }
  }
  const double s = shape_scale(xmax, ymax);
  const PrnPoint o = kShapeOrigins[slot];
  for (int j = 0; j < entries; ++j) {
    const BoxMember m = box_table_member(out, j);
    double xi, yi, xj, yj;
    const bool drawn = s > 0 && box_node(out, m.node_i, xi, yi) && box_node(out, m.node_j, xj, yj);
    PrnPoint p[2];
    if (drawn) {
      p[0] = {xi * s + o.x, yi * s + o.y};
      p[1] = {xj * s + o.x, yj * s + o.y};
      prn_polyline_mm(2, p);
    }
    if (j == 0) {
      prn_set_draw_font(0, 0, 8);
      prn_text_mm(kShapeCaptions[slot], box_name1(out) + " : " + box_name2(out));
    }
    if (drawn) {
      char number[16];
      std::snprintf(number, sizeof number, "%d", box_result_number(out, j));
      const double right = box_result_type(out, j) < 4 ? 4 : 2;
      prn_set_draw_font(0, 0, 10);
      prn_text_mm({(p[0].x + p[1].x) / 2 + right, (p[0].y + p[1].y) / 2 - 1}, number);
    }
  }
}

}  // namespace

void leg_page_start() {
  const int h = leg_pages_margin_row();
  if (prn_rows_used() <= h) prn_page_header(1);
  if (prn_rows_used() > h) prn_new_page();
}

void leg_pile_section(int kind) { leg_pages_legend(kind == 2 ? LegendId::cast_pile : LegendId::pile); }
void leg_footing_torsion() { leg_pages_legend(LegendId::torsion); }
void leg_fbeam_section() { leg_pages_legend(LegendId::fbeam); }
void leg_basement_design() { leg_pages_legend(LegendId::design); }
void leg_basement_slab() { leg_pages_legend(LegendId::slab); }
void leg_basement_support() { leg_pages_legend(LegendId::support); }
void leg_basement_movement() { leg_pages_legend(LegendId::movement); }

void leg_basement_shape() {
  leg_page_start();
  shape_title();
  const int records = wfc_rcnt(F_BOX_OUTPUT);
  int c = 0;
  for (int i = 0; i < records; ++i) {
    BoxRecord out;
    if (!box_read_output(i, out)) return;  // what was drawn stays on the open sheet
    prn_line_type(1);
    shape_figure(out, c % kShapeSlots);
    ++c;
    if (i == records - 1) {
      // The sheet ends with its last figure; the legend after it opens the next page with
      // its header. A header put here too would stand on a page whose rows the header does
      // not count, and the legend's would take the next page number over it.
      prn_end_page();
    } else if (c % kShapeSlots == 0) {
      prn_new_page();
      shape_title();
    }
  }
}

void leg_print_for_item(int code) {
  switch (code) {
    case 150:
    case 156:
    case 160:
      leg_pages_legend(LegendId::beam);
      break;
    case 151:
    case 157:
    case 161:
      leg_pages_legend(LegendId::wall);
      break;
    case 607:
      leg_basement_shape();
      leg_basement_design();
      break;
    case 608:
      leg_basement_slab();
      break;
    case 609:
      leg_basement_support();
      break;
    case 610:
      leg_basement_movement();
      break;
    default:
      break;
  }
}

void leg_print_section(int code) {
  switch (code) {
    case 67:
      leg_footing_torsion();
      break;
    case 169:
      leg_pile_section(1);
      break;
    case 603:
      leg_pile_section(2);
      break;
    case 606:
      leg_fbeam_section();
      break;
    default:
      break;
  }
}

void leg_frame_diagram(int row) {
  LegendId id;
  switch (row) {
    case 97: id = LegendId::frame97; break;
    case 99: id = LegendId::frame99; break;
    case 125: id = LegendId::frame125; break;
    case 200: id = LegendId::frame200; break;
    case 208: id = LegendId::frame208; break;
    default: return;
  }
  print_lines(id);
  prn_new_page();
}
