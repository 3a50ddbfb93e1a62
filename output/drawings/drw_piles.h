// The piles under the member pieces of a frame line, shared by the pile elevation and the pile
// moment diagrams: the walk over the element records of the line, the foundation chain from a
// piece to its pile record, the pile kind names and the length of the longest pile.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/ftoutp.h"
#include "common/tables/fts_sui.h"
#include "common/tables/kslist.h"
#include "common/tables/wl_elm.h"
#include "output/drawings/drw_context.h"
#include "output/drawings/drw_geometry.h"
#include "output/drawings/drw_plan.h"
#include "output/shell/outp_grid.h"

// One element of the frame line placed in the elevation: its cell, its corners (lower-left,
// lower-right, upper-right, upper-left), the slope kind and angle of its upper edge and the
// pieces of its record that may be used.
struct DrwElement {
  int32_t level = 0, position = 0;
  const IdSeg* cell = nullptr;
  DrwPoint ll, lr, ur, ul;
  int slope = 0;
  int pieces = 0;
  double angle = 0;  // of the upper edge, radians
};

// Calls f(element) for the span cells of the context's frame line: levels from 0 up, positions
// from first to last in steps of 2, with the record read into e. Cells whose element record
// cannot be read are left out, and so are cells collapsed by a node merge unless all is set.
// Points are the record's corners plus its origins, less the model shift of the frame
// direction. false from f stops the walk.
template <class F>
void drw_each_element(DrwContext& c, int direction, int32_t first, int32_t last, WlElm& e, F f, bool all = false) {
  constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;
  const GridState& g = outp_grid();
  const ShiftEntry shift = drw_model_shift();
  const int32_t moved = direction == 0 ? shift.x : shift.y;  // the frame direction's shift, 32-bit
  for (int32_t l = 0; l < g.nz; ++l)
    for (int32_t a = first; a <= last; a += 2) {
      DrwElement el;
      el.level = l;
      el.position = a;
      el.cell = direction == 0 ? outp_cell(a, c.index, l) : outp_cell(c.index, a, l);
      if (el.cell == nullptr || (!all && (el.cell->flags & segment_flag::merged_away))) continue;
      if (el.cell->element < 0 || el.cell->element >= wfc_rcnt(F_WL_ELM) ||
          wfc_read(F_WL_ELM, el.cell->element, 1, &e) == -1)
        continue;
      // Corners in the frame's plane: PT[0..3] lower-left, lower-right, upper-right, upper-left;
      // PT[4] the vertical and the horizontal origin.
      auto corner = [&](int i) { return DrwPoint{e.PT[i][0] + e.PT[4][1] - moved, e.PT[i][1] + e.PT[4][0], 0}; };
      el.ll = corner(0);
      el.lr = corner(1);
      el.ur = corner(2);
      el.ul = corner(3);
      el.slope = e.KJ;
      el.pieces = std::min<int>(e.N, kWlElmPieces);
      el.angle = drw_angle_deg({double(el.ul.x), double(el.ul.y), double(el.ur.x), double(el.ur.y)}) * kRadPerDeg;
      if (!f(el)) return;
    }
}

// The name of a pile kind: 1 and 2 "ＰＨＣ", 3 "  Ｓ  ", 4 " ＳＣ ", 5 " 場所 ", 6 " ＴＢ ",
// 7 "ＰＲＣ", 8 " ＨＣ "; empty for any other kind.
const char* drw_pile_kind_name(int kind);

// The largest pile length (m) of the pile table, read from record 0 up to its count or the
// first failed read; 0 when no record can be read.
double drw_longest_pile();

// The foundation chain of a piece: its foundation list, the foundation result and the pile
// record.
struct DrwPileChain {
  KslistRecord list{};
  FtoutpRecord result{};
  FtsSuiRecord pile{};
};

// Reads the chain of a piece with a foundation list into out (cleared first); true when its
// pile record was read. Every failed read writes its line with the failing record's index to
// the run log and gives no pile. The pile elevation (diagram false) goes on after a failed
// foundation-list read with the list cleared, so the result read fails too; the moment
// diagrams (diagram true) stop there and log a result that names no pile record.
bool drw_pile_chain(const ElmPiece& piece, bool diagram, DrwPileChain& out);

// The pile's offset from the piece start: the list's position, or half the piece length when
// the position is 9999999 (the middle of the piece).
int32_t drw_pile_offset(const KslistRecord& list, const ElmPiece& piece);

// The piece at which each load-concentration list has its one foundation point, the footing
// and the piles that carry the loads of all its members: the first piece that names the list,
// the pieces along X before those along Y, each level from 0 up and its lines in order, as
// the calculation meets them. Placed on more pieces the list has no piles under the others.
class DrwListPoints {
 public:
  // Whether the piece k of the span cell (x, y, level) is where its list's point stands; the
  // pieces of the plan are gone through once, at the first question.
  bool at(const ElmPiece& piece, int32_t x, int32_t y, int32_t level, int k);

 private:
  struct Place {
    int32_t x = -1, y = -1, level = -1, piece = -1;
  };
  std::vector<Place> places_;  // by list number
  bool read_ = false;
};
