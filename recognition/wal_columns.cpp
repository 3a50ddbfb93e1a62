// Narrow wall columns and enclosing-opening groups.
#include "recognition/wal_columns.h"

#include <algorithm>
#include <iterator>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/geometry/geo_plane.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "recognition/auto_elements.h"
#include "recognition/wal_shapes.h"

namespace {

constexpr uint32_t kSillSlot = 0x80000;
constexpr uint32_t kEndColumnGirder = 0x1A;  // wall girder with the sill and the wall above
constexpr uint32_t kEndColumnBeam = 0x1C;    // girder with the sill and the wall above
// Both end column values above contain these two bits: 0x1A is 0x18 with 0x02, 0x1C is 0x18 with
// 0x04.
constexpr uint32_t kStrips = 0x18;           // sill and wall above only

// Keeps only the low 16 bits, so a length must stay within -32768 to 32767; 40000 would come out
// as -25536.
int16_t i16(int32_t v) { return static_cast<int16_t>(v); }

void set3(int16_t out[3], int32_t a, int32_t b, int32_t c) {
  out[0] = i16(a);
  out[1] = i16(b);
  out[2] = i16(c);
}

// Top heights of a piece on a sloped top: at its start, at its end, and the one that
// decides (the start on a rising top).
struct Tops {
  int32_t hs = 0, he = 0, h = 0;
};
// Bit 0 of KJ picks the deciding height: with 2800 at the start and 3000 at the end, h is 2800
// when the bit is set and 3000 when it is not.
Tops tops(const WlElm& e, const ElmPiece& p) {
  Tops t;
  t.hs = geo_round_int(wal_top_at(e, p.MP));
  t.he = geo_round_int(wal_top_at(e, p.EP));
  t.h = (e.KJ & 0x1) ? t.hs : t.he;
  return t;
}

// The depth of a wall girder piece on a sloped top whose top strip is strip deep: the
// distance of the strip's lower corner at the piece start from the top line.
int32_t depth_under_strip(const WlElm& e, const ElmPiece& p, const Tops& t, int32_t strip) {
  return geo_round_int(
      wal_point_line_distance(e.PT[3][0], e.PT[3][1], e.PT[2][0], e.PT[2][1], p.MP, t.hs - strip));
}

// The girder kind bit a wall column carrying the span's beam becomes.
uint32_t beam_bit(const GlistRecord& g) {
  if (g.kind == 1 || g.kind == 2) return piece_flag::girder;
  if (g.kind == 3) return piece_flag::beam_kind3;
  return 0;
}

// Indexes without checking, so the member must have passed the range tests in wal_group_extremes.
const OlstEntry* opening_of(const WalGroupEntry& m) {
  return &ELMI(m.x, m.y, m.z)->OLST[m.slot];
}

}  // namespace

// Closes the gaps in place and keeps the order: of three pieces with an empty middle one, the
// third moves to index 1 and N becomes 2.
int wal_compact_pieces(int16_t x, int16_t y, int16_t z) {
  WlElm& e = *ELMI(x, y, z);
  const int n = std::min<int>(e.N, kWlElmPieces);
  if (n == 0) return 0;
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const ElmPiece& p = e.ELM[i];
    const bool empty_column = (p.P & piece_flag::wall_column) && p.OT[0] == 0;
    // The sill slot is tested for equality, so a piece with any further bit set beside it stays.
    if (p.P == 0 || empty_column || p.P == kSillSlot) continue;
    if (kept != i) e.ELM[kept] = p;
    ++kept;
  }
  // Only the flags of the vacated tail are cleared; its other fields keep their old values.
  for (int i = kept; i < n; ++i) e.ELM[i].P = 0;
  e.N = static_cast<uint8_t>(kept);
  return 0;
}

// Looks at the first and the last piece only. A wall column there becomes a girder when it is
// narrower than kWalMinColumn, or too narrow for the height of the opening it touches.
int wal_end_columns(int16_t x, int16_t y, int16_t z) {
  WlElm& e = *ELMI(x, y, z);
  const int n = std::min<int>(e.N, kWlElmPieces);
  if (n == 0) return 0;
  const WSeg* seg = calc_cell_wseg(calc_cell(x, y, z));
  // Bit 0 exempts the start and bit 1 the end; without a wall segment neither end is exempt.
  const int32_t exempt = seg ? seg->wall_column : 0;
  for (int end = 0; end < 2; ++end) {
    if (exempt & (end == 0 ? 0x1 : 0x2)) continue;
    const int c = end == 0 ? 0 : n - 1;
    // The reference is the inner neighbour. With two pieces the second pass refers to piece 0 as
    // the first pass left it.
    const int r = n == 1 ? kWalNoReference : end == 0 ? 1 : n - 2;
    const ElmPiece& p = e.ELM[c];
    if (!(p.P & piece_flag::wall_column)) continue;
    const int32_t w = p.OT[0];
    if (w < kWalMinColumn) {
      wal_end_column_to_girder(x, y, z, c, r);
      continue;
    }
    if (n == 1) return 0;
    // The opening beside the column decides: a column under 0.3 of its height is no column.
    for (int k = 0; k < std::min<int>(e.FLG, kWlElmOpenings); ++k) {
      const OlstEntry& o = e.OLST[k];
      // The match is exact: the opening's start must equal the first column's end, or its end the
      // last column's start. The first match decides.
      const bool touches = end == 0 ? o.EP[0][0] == p.EP : o.EP[1][0] == p.MP;
      if (!touches) continue;
      // Beside an opening 2000 high the limit is 600, so a column 500 wide is converted.
      if (w < 0.3 * (static_cast<int32_t>(o.EP[2][1]) - o.EP[1][1])) wal_end_column_to_girder(x, y, z, c, r);
      break;
    }
  }
  return 0;
}

int wal_end_column_to_girder(int16_t x, int16_t y, int16_t z, int c, int r) {
  WlElm& e = *ELMI(x, y, z);
  ElmPiece& p = e.ELM[c];
  const ElmPiece* ref = r == kWalNoReference ? nullptr : &e.ELM[r];
  // Read before the beam branch overwrites OT[2], because the strips keep the column's own
  // thickness.
  const int16_t W = p.OT[2];
  const bool beam = (p.P & piece_flag::column_with_beam) != 0;
  if (!wal_sloped(e)) {
    if (!beam) {
      p.P = kEndColumnGirder;
      p.OT[1] = ref ? ref->OT[1] : i16(p.OT[1] / 2);
    } else {
      p.P = kEndColumnBeam;
      p.OT[1] = p.ST[1];
      p.OT[2] = p.ST[2];
    }
    // The height left beside the girder is split evenly: a top at 3000 and a depth of 600 give two
    // strips of 1200.
    set3(p.ZA[0], p.OT[0], (e.PT[2][1] - p.OT[1]) / 2, W);
    set3(p.ZA[1], p.OT[0], (e.PT[2][1] - p.OT[1]) / 2, W);
    return 0;
  }
  const Tops t = tops(e, p);
  int32_t d = 0;
  if (!beam) {
    p.P = kEndColumnGirder;
    // The length follows the slope: a piece 300 wide whose top rises 400 gets 500.
    p.OT[0] = i16(geo_round_int(wal_distance(p.MP, t.hs, p.EP, t.he)));
    p.STLST = ref ? ref->STLST : i16(t.h / 2);
    p.OT[1] = i16(depth_under_strip(e, p, t, p.STLST));
    d = p.STLST;
  } else {
    p.P = kEndColumnBeam;
    std::copy(std::begin(p.ST), std::end(p.ST), p.OT);
    d = wal_beam_record(x, y, z).depth;
  }
  set3(p.ZA[0], p.EP - p.MP, (t.h - d) / 2, W);
  return 0;
}

// A group with members on two storeys ends the whole run with -1; groups handled before it stay
// converted. A group without a usable member is skipped.
int wal_enclosing_openings() {
  const int32_t count = wfc_rcnt(F_HFTBL);
  for (int32_t g = 0; g < count; ++g) {
    Hftbl h{};
    wfc_read(F_HFTBL, g, 1, &h);
    const int n = std::min<int>(h.count, kHftblMembers);  // a count read from the file
    wfc_logf("(%d)n[%d]\n", g, n);
    for (int i = 0; i < n; ++i)
      wfc_logf("\t(%d)(%d,%d,%d--%d)\n", i, h.cell[i][0], h.cell[i][1], h.cell[i][2], h.slot[i]);
    const bool along_y = n > 0 && h.cell[0][0] % 2 != 0;
    WalGroupEntry l, r, hi, lo;
    const int found = wal_group_extremes(h, &l, &r, &hi, &lo, along_y);
    if (found < 0) {
      wfc_log("包括開口が同一階にない\n");
      return -1;
    }
    if (found > 0) continue;
    const int from = along_y ? l.y : l.x, to = along_y ? r.y : r.x;
    // Steps by two to stay on cells of the same parity: from 2 to 6 it visits 2, 4 and 6,
    // including cells that hold no member of the group.
    for (int a = from; a <= to; a += 2) {
      const int16_t cx = along_y ? l.x : static_cast<int16_t>(a), cy = along_y ? static_cast<int16_t>(a) : l.y;
      wal_group_columns(cx, cy, l.z, l, r, lo, hi, along_y);
    }
  }
  return 0;
}

// Returns 0 when the extremes are set, 1 when no member is usable and the outputs are untouched,
// and -1 when usable members differ in storey.
int wal_group_extremes(const Hftbl& group, WalGroupEntry* leftmost, WalGroupEntry* rightmost,
                       WalGroupEntry* highest, WalGroupEntry* lowest, bool along_y) {
  const int n = std::min<int>(group.count, kHftblMembers);
  bool any = false;
  int16_t level = 0;
  for (int i = 0; i < n; ++i) {
    const WalGroupEntry m{group.cell[i][0], group.cell[i][1], group.cell[i][2], group.slot[i]};
    // The table is read back from disk: a member must name an opening of a cell in the grid.
    if (m.x < 0 || m.y < 0 || m.z < 0 || m.x >= auto_nx() || m.y >= auto_ny() || m.z >= auto_nz()) continue;
    // Must follow the grid test, since it already reads the cell to compare the slot with its
    // opening count.
    if (m.slot >= kWlElmOpenings || m.slot >= ELMI(m.x, m.y, m.z)->FLG) continue;
    if (any && m.z != level) return -1;
    level = m.z;
    const OlstEntry& o = *opening_of(m);
    if (!any) {
      *leftmost = *rightmost = *highest = *lowest = m;
      any = true;
      continue;
    }
    const int a = along_y ? m.y : m.x;
    const int al = along_y ? leftmost->y : leftmost->x, ar = along_y ? rightmost->y : rightmost->x;
    // Within one cell the opening's own start breaks the tie, and its end does so for the
    // rightmost.
    if (a < al || (a == al && o.EP[0][0] < opening_of(*leftmost)->EP[0][0])) *leftmost = m;
    if (a > ar || (a == ar && o.EP[1][0] > opening_of(*rightmost)->EP[1][0])) *rightmost = m;
    if (o.EP[0][1] < opening_of(*lowest)->EP[0][1]) *lowest = m;
    if (o.EP[2][1] > opening_of(*highest)->EP[2][1]) *highest = m;
  }
  return any ? 0 : 1;
}

int wal_group_columns(int16_t x, int16_t y, int16_t z, const WalGroupEntry& leftmost,
                      const WalGroupEntry& rightmost, const WalGroupEntry& lowest, const WalGroupEntry& highest,
                      bool /*along_y*/) {
  WlElm& e = *ELMI(x, y, z);
  const bool left = x == leftmost.x && y == leftmost.y;
  const bool right = x == rightmost.x && y == rightmost.y;
  // These are the inner edges: the end of the leftmost opening and the start of the rightmost.
  const int32_t left_edge = opening_of(leftmost)->EP[1][0], right_edge = opening_of(rightmost)->EP[0][0];
  for (int i = 0; i < std::min<int>(e.N, kWlElmPieces); ++i) {
    const ElmPiece& p = e.ELM[i];
    if (!(p.P & piece_flag::wall_column)) continue;
    // Each edge counts only in the cell of its own opening; a cell between them converts all its
    // wall columns. With openings at 1000 to 2000 and 4000 to 5000 in one cell, a column from 2000
    // to 4000 is converted and one from 0 to 1000 stays.
    const bool inside = (!left || p.MP >= left_edge) && (!right || p.EP <= right_edge);
    if (inside) wal_group_column_to_girder(x, y, z, i, highest, lowest);
  }
  return 0;
}

int wal_group_column_to_girder(int16_t x, int16_t y, int16_t z, int i, const WalGroupEntry& highest,
                               const WalGroupEntry& lowest) {
  WlElm& e = *ELMI(x, y, z);
  ElmPiece& p = e.ELM[i];
  const int32_t T = opening_of(highest)->EP[2][1], B = opening_of(lowest)->EP[1][1];
  const bool beam = (p.P & piece_flag::column_with_beam) != 0;
  auto take_beam = [&] {
    p.P = kStrips | beam_bit(wal_beam_record(x, y, z));
    if (wal_sloped(e)) {
      std::copy(std::begin(p.ST), std::end(p.ST), p.OT);
    } else {
      p.OT[1] = p.ST[1];
      p.OT[2] = p.ST[2];
    }
    // Cleared only after the copy, as the beam section now lives in OT.
    p.ST[0] = p.ST[1] = p.ST[2] = 0;
  };
  if (!wal_sloped(e)) {
    if (!beam) {
      p.P = kEndColumnGirder;
      // The girder is what remains above the highest opening: 3000 less a T of 2200 leaves 800.
      p.OT[1] = i16(p.OT[1] - T);
    } else {
      take_beam();
    }
    set3(p.ZA[0], p.OT[0], B, p.OT[2]);
    // With a top at 3000, a depth of 800 and B at 900, this strip is 1300 high, which equals T
    // less B.
    set3(p.ZA[1], p.OT[0], e.PT[2][1] - p.OT[1] - B, p.OT[2]);
    // Added last because both branches above assign P outright.
    p.P |= piece_flag::group_column_girder;
    return 0;
  }
  if (!beam) {
    p.P = kStrips;
    const Tops t = tops(e, p);
    const int32_t hr = t.h;  // already whole millimetres
    // A girder exists only if wall remains above the highest opening: hr 2800 and T 2200 give a
    // strip of 600. Otherwise the piece keeps its strip flags with a zero section.
    if (T < hr) {
      p.P |= piece_flag::wall_girder;
      p.OT[0] = i16(geo_round_int(wal_distance(p.MP, t.hs, p.EP, t.he)));
      p.STLST = i16(hr - T);
      p.OT[1] = i16(depth_under_strip(e, p, t, p.STLST));
    } else {
      p.OT[0] = p.OT[1] = p.OT[2] = 0;
    }
  } else {
    take_beam();
  }
  set3(p.ZA[0], p.EP - p.MP, B, p.OT[2]);
  return 0;
}
