// Special loads on spans and node-beam loads.
#include "recognition/floor/flr_special.h"

#include <algorithm>
#include <cstring>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/cmq_members.h"
#include "calculation/driver/flr_work.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_loads.h"
#include "recognition/floor/flr_panel.h"
#include "recognition/floor/flr_runs.h"

namespace {

// Turns special load records into load placements on members. flr_tok rebuilds level 0 of the
// shared flr_work tables as an open chain of sides and points along one grid line, then walks the
// side entries, finds a load line for each and hands it to cmq_special_element. flr_point_load
// works on a single node beam: it stores the node position in g_keys, and flr_find_beam reads it
// from there to look up the carrying piece or sub-girder entry. Both paths mark the members they
// load in their P flags.
FlrSearchKeys g_keys;

constexpr uint32_t kFlrSpecialRemoved = 0x8000000;
constexpr uint32_t kFirstOfLine = 0x100;

const PSeg* flr_special_node_at(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c && c->kind == cell_kind::node ? calc_cell_pseg(c) : nullptr;
}

// The index is checked against the fixed array size as well as the element's own count N, so a
// piece number taken from a table entry can't index past ELM. Null means the caller has to skip or
// give up.
ElmPiece* flr_special_piece_at(int x, int y, int z, int piece) {
  WlElm* e = flr_host().element(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
  if (!e || piece < 0 || piece >= kWlElmPieces || piece >= e->N) return nullptr;
  return &e->ELM[piece];
}

void log_line(const char* kind, int t, const int32_t line[6], const FloorLoadRequest& rq) {
  flr_logf("%sLST(%d)LP(%ld,%ld)--(%ld,%ld)SP(%ld,%ld)--(%ld,%ld)\n", kind, t, static_cast<long>(line[0]),
           static_cast<long>(line[1]), static_cast<long>(line[3]), static_cast<long>(line[4]),
           static_cast<long>(rq.points[0][0]), static_cast<long>(rq.points[0][1]), static_cast<long>(rq.points[1][0]),
           static_cast<long>(rq.points[1][1]));
}

}  // namespace

FlrSearchKeys& flr_search_keys() { return g_keys; }

// The load word holds the list number in its low 16 bits and, as a signed value, the number of
// further segments in its high 16 bits: 0x0002000C gives list 12 on the cell and two segments
// after it. Types 3 to 6 pick special_load[0] to [3]. The call overwrites level 0 of the work
// tables, so nothing still needed may be there.
int flr_tok(const int16_t cell[3], int type) {
  const int x0 = cell[0], y0 = cell[1], z = cell[2];
  flr_logf("TOKUSYU-----(%d,%d,%d___%d)\n", x0, y0, z, type);
  const WSeg* seg = calc_cell_wseg(calc_cell(x0, y0, z));
  if (!seg || type < 3 || type > 6) return 0;
  const auto w = static_cast<uint32_t>(seg->special_load[type - 3]);
  const int t = static_cast<int>(w & 0xFFFF);
  int s = static_cast<int16_t>(w >> 16);
  FlrWork& work = flr_work();
  FlrSkn& lv = work.SKN[0];
  lv.lst = static_cast<int16_t>(t);
  // Odd y means the segment runs along x. Segments of one line lie two cells apart with a node
  // between them, hence the steps of 2 below and the single step (ux, uy) to a node.
  const bool along_x = y0 % 2 != 0;
  const int ux = along_x ? 1 : 0, uy = along_x ? 0 : 1;
  // The range runs over the segments left on the grid line, never before the cell.
  const int left = along_x ? (calc_nx() - 3 - x0) / 2 : (calc_ny() - 3 - y0) / 2;
  // With nx 11 and x0 2, left is 3, so the last segment can be at x 8 and its end node at x 9. The
  // inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
  s = std::clamp(s, 0, std::max(left, 0));
  const int x1 = x0 + 2 * s * ux, y1 = y0 + 2 * s * uy;
  // These two nodes bound the whole loaded range. They become the request's points for every
  // member, while the request's line is that member's own.
  const PSeg* first = flr_special_node_at(x0 - ux, y0 - uy, z);
  const PSeg* last = flr_special_node_at(x1 + ux, y1 + uy, z);
  if (!first || !last) return 0;
  work.level_count = 0;
  lv.mpn = 0;
  work.zp_count = 0;
  // ZP gets the start node first and then one point per side, so side i runs from point i to point
  // i + 1: three sides use points 0 to 3.
  work.ZP[work.zp_count++] = FlrPoint{first->x, first->y, first->z};
  lv.ELSM[0] = FlrElsm{};
  lv.ELSM[0].lp[0] = 0;
  int i = 0;
  for (int y = y0; y <= y1; y += 2) {
    for (int x = x0; x <= x1; x += 2) {
      const IdSeg* c = calc_cell(x, y, z);
      // A skipped cell adds neither a side nor a point, so the next side starts at the point where
      // the last one ended.
      if (!c || !(c->flags & 0x5) || (c->flags & kFlrSpecialRemoved)) continue;
      // One slot is kept free because each stored side also prepares ELSM[i + 1] as its successor.
      if (i + 1 >= kFlrSides) break;
      const WlElm* e = flr_host().element(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
      const int n = e ? std::min<int>(e->N, kWlElmPieces) : 0;
      if (n < 1 || flr_slot_pieces(0, i, 0, n - 1, x, y, z) != 0) break;
      const PSeg* after = flr_special_node_at(x + ux, y + uy, z);
      if (!after || work.zp_count >= kZpLimit) break;
      work.ZP[work.zp_count++] = FlrPoint{after->x, after->y, after->z};
      FlrElsm& side = lv.ELSM[i];
      side.p = 0;
      side.offset = 0;
      side.elp[0] = static_cast<int16_t>(x), side.elp[1] = static_cast<int16_t>(y), side.elp[2] = static_cast<int16_t>(z);
      side.lp[1] = static_cast<int16_t>(work.zp_count - 1);
      side.wn[1] = static_cast<int16_t>(i + 1);
      // The successor is cleared and given its start point and back link here; its own pass fills
      // in the rest. After the last side one prepared slot remains, which mpn leaves out.
      FlrElsm& next = lv.ELSM[i + 1];
      next = FlrElsm{};
      next.lp[0] = side.lp[1];
      next.wn[0] = static_cast<int16_t>(i);
      ++i;
      lv.mpn = static_cast<int16_t>(i);
    }
  }
  static FloorLoadRequest rq;
  for (int j = 0; j < lv.mpn; ++j) {
    const FlrElsm& side = lv.ELSM[j];
    for (int k = 0; k < side.el_an && k < kFlrEntries; ++k) {
      const FlrElA& a = side.EL_A[k];
      ElmPiece* piece = flr_special_piece_at(a.elp[0], a.elp[1], a.elp[2], a.elp[3]);
      if (!piece) continue;
      // The request is static and keeps its contents between entries and calls, so it is cleared
      // before each use.
      rq = FloorLoadRequest{};
      rq.lst = static_cast<int16_t>(t);
      rq.offset = side.offset;
      rq.side = static_cast<int16_t>(j), rq.entry = static_cast<int16_t>(k);
      rq.n = 2;
      const int32_t ends[2][3] = {{first->x, first->y, first->z}, {last->x, last->y, last->z}};
      std::memcpy(rq.points, ends, sizeof ends);
      int32_t line[6];
      // Columns take their plain member ends and pass their load record as the third argument;
      // girders pass theirs as the second. An entry with the small beam bit goes the girder way
      // even if its column bit is set.
      if ((a.p & flr_type::column) && !(a.p & flr_type::small_beam)) {
        flr_member_ends_int(0, j, k, line);
        std::memcpy(rq.line, line, sizeof rq.line);
        log_line("CCC", t, line, rq);
        cmq_special_element(rq, nullptr, flr_column_load(piece->FRD));
        piece->P |= piece_flag::special_placed;
        continue;
      }
      // The first entry of the first side is let through without the flag, because the range may
      // begin in the middle of a girder line whose first piece lies before it.
      if (!(piece->P & kFirstOfLine) && !(j == 0 && k == 0)) continue;  // each girder line once
      // Result 1 keeps the line as it is, 0 tries the line stretched by the end lengths and falls
      // back to the member ends, and other values use the member ends directly. On -1 the walk
      // ends, but loads already placed stay.
      switch (flr_load_line(0, j, k, line)) {
        case -1:
          flr_put_chkrsl(61, a.elp, 2, 0, 0.0, 0);
          return -1;
        case 0:
          flr_logf("RET0000000\n");
          if (flr_line_refine(0, j, k, line) == 0) flr_member_ends_int(0, j, k, line);
          break;
        case 1:
          break;
        default:
          flr_member_ends_int(0, j, k, line);
      }
      std::memcpy(rq.line, line, sizeof rq.line);
      log_line("GGG", t, line, rq);
      cmq_special_element(rq, flr_girder_load(piece->FRD), nullptr);
      piece->P |= piece_flag::special_placed;
    }
  }
  return 0;
}

// The first record that matches both node position and side wins. Entry numbers are returned one
// higher so that sub-girder entry 0 differs from the piece itself: ECN 2 comes back as 3, and
// flr_point_load takes 1 off again.
int flr_find_beam(int key, const int16_t[3], int side, int, int16_t out[4]) {
  const FlrLoads& l = flr_loads();
  if (key < 0 || key > 1 || !l.ircg) return -1;
  const int16_t* k = g_keys.key[key];
  for (int32_t i = 0; i < l.ircg_count; ++i) {
    const Ircg& r = l.ircg[i];
    if (r.P[0] != k[0] || r.P[1] != k[1] || r.P[2] != k[2] || r.N != side) continue;
    std::copy(r.EP, r.EP + 3, out);
    out[3] = r.EN;
    return r.F == 0 ? 0 : r.ECN + 1;
  }
  return -1;
}

int flr_point_load(int side, const int16_t cell[3]) {
  if (side < 0 || side > 1) return -1;
  // The transfer records must be loaded and key 0 set before flr_find_beam runs, as it searches
  // just these two.
  flr_load_ircg();
  const PSeg* node = flr_special_node_at(cell[0], cell[1], cell[2]);
  if (!node) return -1;
  const CantileverBeamSlot& beam = node->cantilever[side];
  const int lr = beam.quadrant == 2 || beam.quadrant == 3 ? 1 : 0;
  std::copy(cell, cell + 3, g_keys.key[0]);
  int16_t out[4];
  const int r = flr_find_beam(0, cell, side, side, out);
  if (r < 0) {
    flr_logf("梁が無い\n");
    return -1;
  }
  ElmPiece* piece = flr_special_piece_at(out[0], out[1], out[2], out[3]);
  if (!piece) return -1;
  int32_t frd;
  if (r == 0) {
    frd = piece->FRD;
    piece->P |= piece_flag::special_placed;
  } else {
    // r is the entry number plus one, so r - 1 is checked against the CGA size before it is used
    // as an index.
    if (r - 1 >= kWlElmCga) return -1;
    CgaEntry& sub = piece->CGA[r - 1];
    frd = sub.FRD;
    sub.P |= 0x1;
  }
  if (KwKjgw* rec = flr_girder_load(frd)) TOKUTOKUCG(lr, node->special_list[side], beam.length, rec);
  return 0;
}
