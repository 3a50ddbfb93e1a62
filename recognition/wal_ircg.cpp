// Node beams and transfer records.
#include "recognition/wal_ircg.h"

#include <algorithm>

#include "calculation/driver/calc_grid.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/glist.h"
#include "common/tables/ircg.h"
#include "recognition/auto_elements.h"

namespace {

// Places node beams, either as a CGA entry on the piece they land on or, when the cross offset is
// 0, as a one-piece cantilever element in the span ahead. wal_write_ircg finds the target cell
// with target_of and the landing piece with carrying_piece, then stores an IRCG record whose
// number goes back into the entry or piece as IREC. The counter in g_ircg runs on from node to
// node, so wal_ircg_reset belongs before the first node of a pass.
WalIrcgState g_ircg;

constexpr uint32_t kNodeBeams = 0x1;
constexpr uint32_t kMergedMinusX = 0x10000000, kMergedPlusX = 0x20000000;
constexpr uint32_t kMergedMinusY = 0x40000000, kMergedPlusY = 0x80000000;
constexpr int32_t kDirectionStep = 9000;  // R of a cantilever element: direction x 9000 + angle

// Bits a cantilever element sets in its neighbours' BIT, by direction and slot: {odd x,
// even x}; one value where both are the same.
constexpr uint16_t kNeighbourBits[4][7][2] = {
    {{0x0008, 0x0008}, {0x0001, 0x0001}, {0x0010, 0x0010}, {0x0001, 0x2000}, {0x0010, 0x1000}, {0x0001, 0x0800},
     {0x0010, 0x0400}},
    {{0x0008, 0x0008}, {0x0020, 0x0020}, {0x0002, 0x0002}, {0x2000, 0x0020}, {0x1000, 0x0002}, {0x0800, 0x0020},
     {0x0400, 0x0002}},
    {{0x0004, 0x0004}, {0x0002, 0x0002}, {0x0020, 0x0020}, {0x0002, 0x0200}, {0x0020, 0x0100}, {0x0002, 0x8000},
     {0x0020, 0x4000}},
    {{0x0004, 0x0004}, {0x0010, 0x0010}, {0x0001, 0x0001}, {0x0200, 0x0010}, {0x0100, 0x0001}, {0x8000, 0x0010},
     {0x4000, 0x0001}},
};

uint32_t flags_at(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c ? c->flags : 0;
}

int sign(int v) { return v > 0 ? 1 : -1; }

// The target cell offset of a node beam of direction d with cross offset o.
void target_of(int x, int y, int z, int d, int o, int* dx, int* dy) {
  *dx = *dy = 0;
  // Directions 0 to 3 point to +x, +y, -x and -y. A cross offset moves the target to the span
  // beside the node on the crossing line. Without one it is the next cell, or the cell 3 away when
  // the node two cells on is merged back into this one: from x = 3 the target is then 6, not 4.
  switch (d) {
    case 0:
      if (o != 0) *dy = sign(o);
      else *dx = x + 2 < auto_nx() && (flags_at(x + 2, y, z) & kMergedMinusX) ? 3 : 1;
      break;
    case 1:
      if (o != 0) *dx = sign(o);
      else *dy = y + 2 < auto_ny() && (flags_at(x, y + 2, z) & kMergedMinusY) ? 3 : 1;
      break;
    case 2:
      if (o != 0) *dy = sign(o);
      else *dx = x != 1 && (flags_at(x - 2, y, z) & kMergedPlusX) ? -3 : -1;
      break;
    default:
      if (o != 0) *dx = sign(o);
      else *dy = y != 1 && (flags_at(x, y - 2, z) & kMergedPlusY) ? -3 : -1;
      break;
  }
}

void refuse(int16_t x, int16_t y, int16_t z, int l) {
  wfc_logf("wal_write_ircg() node beam not placed (%d,%d,%d)[%d]\n", x, y, z, l);
}

int32_t write_record(int16_t x, int16_t y, int16_t z, int l, int tx, int ty, int en, int ecn, int f) {
  Ircg r{};
  r.P[0] = x, r.P[1] = y, r.P[2] = z;
  r.N = static_cast<int16_t>(l);
  r.EP[0] = static_cast<int16_t>(tx), r.EP[1] = static_cast<int16_t>(ty), r.EP[2] = z;
  r.EN = static_cast<int16_t>(en);
  r.ECN = static_cast<int16_t>(ecn);
  r.F = static_cast<int16_t>(f);
  const int32_t c = g_ircg.next++;
  wfc_writ(F_IRCG, c, 1, &r);
  return c;
}

// The piece that carries a landing at s along the element: the piece s lies in, the wall
// column at a joint of a column and the next piece, else the later piece; -1 for none.
int carrying_piece(const WlElm& e, int32_t s) {
  // Only the piece starts are compared. With starts 0 (a wall column), 600 and 3000, s = 600 gives
  // piece 0 because the column keeps its joint, while s = 3000 gives piece 2 if piece 1 is no wall
  // column.
  const int n = std::min<int>(e.N, kWlElmPieces);
  for (int k = 0; k < n; ++k) {
    const ElmPiece& p = e.ELM[k];
    if (p.MP > s || (p.MP == s && k > 0 && (e.ELM[k - 1].P & piece_flag::wall_column))) return k - 1;
  }
  return n - 1;
}

}  // namespace

WalIrcgState& wal_ircg_state() { return g_ircg; }

void wal_ircg_reset() { g_ircg = WalIrcgState{}; }

int wal_write_ircg(int16_t x, int16_t y, int16_t z) {
  if (!(flags_at(x, y, z) & kNodeBeams)) return 0;
  const PSeg* node = calc_cell_pseg(calc_cell(x, y, z));
  if (!node) return 0;
  for (int l = 0; l < kWalNodeBeams; ++l) {
    const CantileverBeamSlot& nb = node->cantilever[l];
    if (nb.beam_list == 0) continue;
    const int d = nb.quadrant;
    if (d < 0 || d > 3) {
      refuse(x, y, z, l);
      continue;
    }
    const int o = d == 0 || d == 2 ? nb.panel_b : nb.panel_a;  // offset across the direction
    int dx, dy;
    target_of(x, y, z, d, o, &dx, &dy);
    const int tx = x + dx, ty = y + dy;
    if (tx < 0 || ty < 0 || tx >= auto_nx() || ty >= auto_ny()) {
      refuse(x, y, z, l);
      continue;
    }
    WlElm& E = *ELMI(static_cast<int16_t>(tx), static_cast<int16_t>(ty), z);
    GlistRecord g{};
    // beam_list counts from 1. A number past the table or a failed read leaves depth, width and
    // kind at 0, and the beam is still placed.
    if (nb.beam_list > wfc_rcnt(F_GLIST) || wfc_read(F_GLIST, nb.beam_list - 1, 1, &g) < 0) g = GlistRecord{};

    if (o != 0) {
      // A positive offset counts from the element's start, a negative one back from its end,
      // because the node sits at that end: -500 in an element of 6000 lands at 5500.
      const int32_t s = o > 0 ? o : E.PT[1][0] + o;
      const int k = carrying_piece(E, s);
      if (k < 0 || E.ELM[k].CGA_N < 0 || E.ELM[k].CGA_N >= kWlElmCga) {
        refuse(x, y, z, l);
        continue;
      }
      ElmPiece& p = E.ELM[k];
      const int j = p.CGA_N;
      CgaEntry& a = p.CGA[j];
      a.OT[0] = nb.length, a.OT[1] = g.depth, a.OT[2] = g.width;
      a.LST = nb.beam_list;
      a.OFF = static_cast<int16_t>(s - p.MP);
      a.NS = static_cast<int16_t>(d);
      a.R = nb.angle;
      if (o < 0) a.CGA_FLG |= 0x2;
      if (l == 1) a.CGA_FLG |= 0x1;
      p.CGA_N = static_cast<int16_t>(j + 1);
      a.IREC = static_cast<int16_t>(write_record(x, y, z, l, tx, ty, k, j, 1));
      continue;
    }
    if (E.N > 0) continue;  // the span holds a member already
    E.N = 1;
    ElmPiece& p = E.ELM[0];
    p.OT[0] = nb.length, p.OT[1] = g.depth, p.OT[2] = g.width;
    p.LST = nb.beam_list;
    // wal_plan_angle divides R by 100 to get degrees, so direction 1 with angle 500 is stored as
    // 9500, that is 95 degrees.
    E.R = d * kDirectionStep + nb.angle;
    p.P = g.kind == 2 ? piece_flag::foundation_girder : piece_flag::girder;
    const bool forward = d == 0 || d == 1;
    p.P |= forward ? piece_flag::cantilever_i : piece_flag::cantilever_j;
    // The girder lines depend on this value: breaks() in wal_lines.cpp cuts a line after an
    // element with bit 1 and before one with bit 2.
    E.CGB = forward ? 1 : 2;
    const bool margin = (d == 2 && x == 1) || (d == 3 && y == 1);
    if (forward) {
      p.MP = 0, p.EP = nb.length;
    } else if (margin) {
      // In the margin cell before the first node the piece takes negative positions up to 0.
      // Elsewhere a backward beam ends at the element's end: length 1500 in 6000 runs from 4500 to
      // 6000.
      p.MP = -nb.length, p.EP = 0;
    } else {
      p.MP = E.PT[1][0] - nb.length, p.EP = E.PT[1][0];
    }
    // TP slots 0 to 6 belong to the element's start node and 7 to 13 to its end node; the beam
    // informs the neighbours at the node it springs from. A slot of (0, 0) is empty.
    const int base = forward ? 0 : 7;
    for (int slot = 0; slot < 7; ++slot) {
      const int16_t* tp = E.TP[base + slot];
      if (tp[0] == 0 && tp[1] == 0) continue;
      WlElm& n = *ELMI(tp[0], tp[1], z);
      n.BIT |= kNeighbourBits[d][slot][tp[0] % 2 != 0 ? 0 : 1];
    }
    p.IREC = static_cast<int16_t>(write_record(x, y, z, l, tx, ty, 0, 0, 0));
  }
  return 0;
}
