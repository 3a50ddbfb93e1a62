// Element piece plans: the member pieces that recognition stored per span cell, drawn along
// their span with one number each: the wall length, the beam section list number, the wall bar
// number or the wall shear bar number.
#include <cmath>
#include <cstdio>
#include <memory>

#include "common/storage/wfc_tables.h"
#include "common/tables/wl_elm.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_geometry.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/shell/outp_grid.h"

namespace {

constexpr uint32_t kDrwPiecesWallPiece = 0x1;       // piece flag: a wall piece
constexpr uint32_t kLengthPiece = 0x8000;  // piece flag tested with it by the wall length plan

enum class Number { wall_length, beam_section, wall_bar, shear_bar };

bool drw_pieces_checking(int printer, int mode) { return printer == 0 && mode == drw_mode::check; }

// The number of piece k of the kind and whether the piece is labelled. The segment's own
// numbers are the low halves of its words 13 (wall bars, MHIWLL) and 10 (shear bars, MLWLL).
bool piece_number(Number kind, const WlElm& e, int k, int n, const WSeg* seg, int32_t* number) {
  const ElmPiece& p = e.ELM[k];
  switch (kind) {
    case Number::wall_length:
      if ((p.P & (kDrwPiecesWallPiece | kLengthPiece)) != (kDrwPiecesWallPiece | kLengthPiece)) return false;
      *number = p.OT[0] + (k == 0 ? e.WSID[0] : 0) + (k == n - 1 ? e.WSID[1] : 0);
      return true;
    case Number::beam_section:
      *number = p.BEAM_SEC;
      return p.BEAM_SEC > 0;
    case Number::wall_bar:
      *number = p.WALL_BAR > 0 ? p.WALL_BAR : (seg != nullptr ? static_cast<int16_t>(seg->mhiwll) : 0);
      return (p.P & kDrwPiecesWallPiece) != 0;
    case Number::shear_bar:
      *number = p.SHEAR_BAR > 0 ? p.SHEAR_BAR : (seg != nullptr ? static_cast<int16_t>(seg->mlwll) : 0);
      return (p.P & kDrwPiecesWallPiece) != 0;
  }
  return false;
}

int32_t piece_plan(DrwContext& c, int printer, int mode, plat::Dc* dc, Number kind) {
  if (printer == 0 && mode == drw_mode::paint) drw_grid_lines(c, printer, dc, c.category, c.index);
  auto element = std::make_unique<WlElm>();  // 6,480 bytes: not on the stack
  int32_t result = -1;
  bool found = false;
  // The lines of every wall piece first (the wall length plan draws its own with its numbers).
  if (kind != Number::wall_length && !drw_pieces_checking(printer, mode))
    drw_each_span(c, [&](int32_t x, int32_t y) {
      DrwPoint span[2];
      int n = drw_read_element(x, y, c.index, *element);
      if (n == 0 || !drw_span_nodes(x, y, c.index, span)) return;
      for (int k = 0; k < n; ++k) {
        if (!(element->ELM[k].P & kDrwPiecesWallPiece)) continue;
        DrwPoint line[2];
        drw_piece_line(span, element->ELM[k].MP, element->ELM[k].EP, line);
        drw_plain_line(c, printer, mode, dc, line, 2, 2);
        result = 1;
      }
    });
  drw_each_span(c, [&](int32_t x, int32_t y) {
    if (found) return;
    DrwPoint span[2];
    int n = drw_read_element(x, y, c.index, *element);
    if (n == 0 || !drw_span_nodes(x, y, c.index, span)) return;
    const WSeg* seg = outp_cell_segment(outp_cell(x, y, c.index));
    for (int k = 0; k < n; ++k) {
      int32_t number = 0;
      if (!piece_number(kind, *element, k, n, seg, &number)) continue;
      if (drw_pieces_checking(printer, mode)) {
        found = true;
        return;
      }
      DrwPoint line[2];
      drw_piece_line(span, element->ELM[k].MP, element->ELM[k].EP, line);
      char text[16];
      std::snprintf(text, sizeof text, "%d", number);
      // On paper a wall's number stands beside its line; a beam's section number as before.
      if (kind == Number::beam_section)
        drw_mid_name(c, printer, mode, dc, line[0], line[1], text, 6, 1.0);
      else if (kind != Number::wall_length)
        drw_line_value(c, printer, mode, dc, line, text, 2);
      else if (printer == 0)
        drw_named_member(c, printer, mode, dc, line, text, 2, 2, 2);
      else {
        drw_paper_line(c, 2, line);
        drw_line_value(c, printer, mode, dc, line, text, 2, 2);
      }
      result = 1;
    }
  });
  return found ? 1 : result;
}

}  // namespace

int32_t drw_wall_length_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  return piece_plan(c, printer, mode, dc, Number::wall_length);
}
int32_t drw_beam_section_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  return piece_plan(c, printer, mode, dc, Number::beam_section);
}
int32_t drw_wall_bar_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  return piece_plan(c, printer, mode, dc, Number::wall_bar);
}
int32_t drw_wall_shear_bar_plan(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  return piece_plan(c, printer, mode, dc, Number::shear_bar);
}
