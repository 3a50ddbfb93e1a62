// Wall quantity records and wall-piece passes.
#include "recognition/wal_quantities.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/geometry/geo_plane.h"
#include "calculation/driver/warn.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wk_elm.h"
#include "common/tables/wk_ttl.h"
#include "recognition/auto_elements.h"
#include "recognition/wal_line_cells.h"
#include "recognition/wal_shapes.h"

namespace {

// One counter serves both record files in turn; wal_wall_quantities sets it back to 0 before each
// of them.
WalQuantityState g_quantity;

constexpr uint32_t kWalQuantitiesWallFlag = 0x1, kBeamFlag = 0x4;
constexpr uint32_t kWalQuantitiesStrips = 0x18;
constexpr uint32_t kOpeningMark = 0x80000;

int16_t wal_quantities_i16(int32_t v) { return static_cast<int16_t>(v); }
int32_t rnd(double v) { return geo_round_int(v); }

uint32_t cell_flags(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c ? c->flags : 0;
}

// Angle of the top edge in radians. Both differences are taken absolute, so it is never negative
// and does not tell which end is higher.
double slope_of(const WlElm& e) {
  if (!wal_sloped(e)) return 0.0;
  return std::atan2(std::abs(e.PT[2][1] - e.PT[3][1]), std::abs(e.PT[2][0] - e.PT[3][0]));
}

void wal_quantities_set3(int16_t out[3], int32_t a, int32_t b, int32_t c) {
  out[0] = wal_quantities_i16(a), out[1] = wal_quantities_i16(b), out[2] = wal_quantities_i16(c);
}

bool wall_column(const ElmPiece& p) {
  return (p.P & piece_flag::wall_column) && !(p.P & piece_flag::foundation_girder);
}

// One wall of a line while it is followed.
struct Wall {
  struct Member {
    int16_t x, y;
    int piece;
  };
  // Pieces in the order they are met along the line. An empty list means that no wall is open, so
  // assigning a fresh Wall closes it.
  std::vector<Member> members;
  int16_t t = 0;
  int32_t l = 0;
  bool open() const { return !members.empty(); }
};

// Writes the record of an open wall, gives its number to every member piece as WK_REC and empties
// w. The list must not be empty, because its first and last members are read at once.
void close_wall(Wall& w, int16_t z) {
  const Wall::Member& first = w.members.front();
  const Wall::Member& last = w.members.back();
  const int16_t below = static_cast<int16_t>(z - 1);
  const WlElm& fe = *ELMI(first.x, first.y, z);
  const WlElm& le = *ELMI(last.x, last.y, z);
  WkElm r{};
  r.t = w.t;
  // An end standing on a foundation girder, unless a wall goes on beside it below.
  if (wal_below_is_fg(first.x, first.y, z)) {
    // The wall counts as continued only if its first piece begins at the very start of the cell,
    // the cell has a neighbour straight on, and that neighbour's position carries a wall one level
    // down. The end below is tested in the same way.
    const bool continued = first.piece == 0 && fe.ELM[0].MP == 0 && !(fe.TP[0][0] == 0 && fe.TP[0][1] == 0) &&
                           (cell_flags(fe.TP[0][0], fe.TP[0][1], below) & kWalQuantitiesWallFlag);
    if (!continued) r.sp |= wk_end::start_on_fg;
  }
  if (wal_below_is_fg(last.x, last.y, z)) {
    const int n = std::min<int>(le.N, kWlElmPieces);
    const bool continued = last.piece == n - 1 && le.ELM[last.piece].EP == le.PT[1][0] &&
                           !(le.TP[7][0] == 0 && le.TP[7][1] == 0) &&
                           (cell_flags(le.TP[7][0], le.TP[7][1], below) & kWalQuantitiesWallFlag);
    if (!continued) r.sp |= wk_end::end_on_fg;
  }
  r.l = w.l;
  // Both factors are divided by ten before they are multiplied: t 150 and l 4000 give 15 * 400 =
  // 6000.
  r.wa = static_cast<float>(static_cast<uint16_t>(w.t) / 10.0 * (w.l / 10.0));
  const int32_t c = g_quantity.next++;
  wfc_writ(F_WK_ELM, c, 1, &r);
  for (const Wall::Member& m : w.members) ELMI(m.x, m.y, z)->ELM[m.piece].WK_REC = c;
  w = Wall{};
}

}  // namespace

WalQuantityState& wal_quantity_state() { return g_quantity; }

void wal_reset_quantities() { g_quantity = WalQuantityState{}; }

int wal_beams_on_thin_walls() {
  const int nx = auto_nx(), ny = auto_ny(), nz = auto_nz();
  // Level 0 is left out, and so are the outer cells at both ends of each line.
  for (int16_t y = 1; y < ny - 1; y += 2)
    for (int16_t x = 2; x < nx - 2; x += 2)
      for (int16_t z = 1; z < nz; ++z) wal_beam_on_thin_wall(x, y, z);
  for (int16_t x = 1; x < nx - 1; x += 2)
    for (int16_t y = 2; y < ny - 2; y += 2)
      for (int16_t z = 1; z < nz; ++z) wal_beam_on_thin_wall(x, y, z);
  return 0;
}

int wal_beam_on_thin_wall(int16_t x, int16_t y, int16_t z) {
  if (!(cell_flags(x, y, z) & kWalQuantitiesWallFlag)) return 0;
  const WlistRecord w = wal_wall_record(x, y, z);
  // A wall of kind 2 is treated whatever its thickness, but only a thin wall of kind 1 raises the
  // warning.
  const bool thin = w.kind == 1 && w.thickness < kWalMinBearing;
  if (w.kind != 2 && !thin) return 0;
  if (thin) warn_set(kWalBeamOnThinWall, 0);
  WlElm& e = *ELMI(x, y, z);
  for (int i = 0; i < std::min<int>(e.N, kWlElmPieces); ++i) {
    ElmPiece& p = e.ELM[i];
    if (!(p.P & piece_flag::wall_column) || !(p.P & piece_flag::column_with_beam)) continue;
    const GlistRecord g = wal_beam_record(x, y, z);
    p.P &= ~(piece_flag::wall_column | piece_flag::column_with_beam);
    p.P |= g.kind == 3 ? piece_flag::beam_kind3 : piece_flag::girder;
    // The order matters: ST is saved in OT before it is cleared, and STLST is saved in LST before
    // the girder depth replaces it below.
    std::copy(std::begin(p.ST), std::end(p.ST), p.OT);
    p.ST[0] = p.ST[1] = p.ST[2] = 0;
    p.LST = p.STLST;
    int32_t H = e.PT[3][1];
    double theta = 0;
    if (wal_sloped(e)) {
      // Under a sloping top the lower of the two ends counts, so that the strips fit over the
      // whole length.
      H = std::min(rnd(wal_top_at(e, p.MP)), rnd(wal_top_at(e, p.EP)));
      theta = slope_of(e);
    }
    // The depth is measured square to the slope, so its vertical measure is longer: depth 600 at
    // 0.1 radians gives 603 after truncation.
    p.STLST = wal_quantities_i16(static_cast<int32_t>(g.depth / std::cos(theta)));
    if (H != p.STLST) {
      p.P |= kWalQuantitiesStrips;
      // The height left over by the girder is halved into strips: H 3000 and STLST 600 give 1200
      // each. A sloped element gets the first strip only.
      wal_quantities_set3(p.ZA[0], p.EP - p.MP, (H - p.STLST) / 2, p.OT[2]);
      if (!wal_sloped(e)) wal_quantities_set3(p.ZA[1], p.EP - p.MP, (H - p.STLST) / 2, p.OT[2]);
    }
  }
  return 0;
}

int wal_below_is_fg(int16_t x, int16_t y, int16_t z) {
  // Level 0 has nothing below it, and this test also keeps z - 1 from becoming a negative level.
  if (z <= 0) return 0;
  const WlElm& b = *ELMI(x, y, static_cast<int16_t>(z - 1));
  return (b.ELM[0].P & piece_flag::foundation_girder) ? 1 : 0;
}

// The start must match exactly; the result is the index of the first such piece, or -1.
int wal_find_column_at(int16_t x, int16_t y, int16_t z, int32_t start) {
  const WlElm& e = *ELMI(x, y, z);
  for (int i = 0; i < std::min<int>(e.N, kWlElmPieces); ++i)
    if ((e.ELM[i].P & piece_flag::wall_column) && e.ELM[i].MP == start) return i;
  return -1;
}

// Replaces the wall column that starts where the first run starts by one piece per run: kind 1
// stays a wall column, any other kind becomes a girder piece. With a run count out of range, no
// matching column or too little room, the element is left unchanged.
int wal_column_run_split(int16_t x, int16_t y, int16_t z, const WalColumnRuns& runs) {
  const int m = runs.m;
  if (m <= 0 || m > kWalColumnRuns) return 0;
  const int c = wal_find_column_at(x, y, z, runs.run[0].start);
  if (c < 0) return 0;
  WlElm& e = *ELMI(x, y, z);
  const int n = std::min<int>(e.N, kWlElmPieces);
  // One piece is replaced by m, so the count grows by m - 1: 3 pieces and 3 runs make 5.
  if (n + m - 1 > kWlElmPieces) {
    wfc_logf("wal_column_run_split() too many pieces (%d,%d,%d)\n", x, y, z);
    return 0;
  }
  // A copy, not a reference: the first new piece is written into this very slot, while the later
  // ones still need the old values.
  const ElmPiece old = e.ELM[c];
  // Moving from the last piece down keeps sources from being overwritten. With n 4, m 3 and c 1,
  // piece 3 goes to 5 first and then piece 2 to 4.
  for (int i = n - 1; i > c; --i) e.ELM[i + m - 1] = e.ELM[i];
  e.N = static_cast<uint8_t>(n + m - 1);
  const bool sloped = wal_sloped(e);
  const double theta = slope_of(e);
  const bool openings = (old.P & kOpeningMark) != 0;
  int32_t y0 = 0;
  if (openings)
    for (int k = 0; k < std::min<int>(e.FLG, kWlElmOpenings); ++k)
      if (e.OLST[k].EP[0][0] == old.MP) {
        // Top of the opening that starts with the old piece; it stays 0 when no opening starts
        // there.
        y0 = e.OLST[k].EP[3][1];
        break;
      }
  const bool beam = (cell_flags(x, y, z) & kBeamFlag) != 0;
  for (int i = 0; i < m; ++i) {
    const int32_t a = runs.run[i].start, len = runs.run[i].length;
    ElmPiece& p = e.ELM[c + i];
    // Fields that are not set below keep the old piece's values.
    p = old;
    int32_t h0 = 0, h1 = 0, H = old.OT[1];
    double L = len;
    if (sloped) {
      h0 = rnd(wal_top_at(e, a));
      h1 = rnd(wal_top_at(e, a + len));
      // For a sloped element L is measured along the top edge, while len stays the length along
      // the line. MP and EP use len.
      L = wal_distance(a, h0, a + len, h1);
      H = std::min(h0, h1);
    }
    if (runs.run[i].kind == 1) {
      // Assigning P drops all flags of the old piece; the opening mark is put back at the end of
      // the loop.
      p.P = piece_flag::wall_column;
      p.OT[0] = wal_quantities_i16(len);
      p.ST[0] = wal_quantities_i16(rnd(L));
      p.OT[1] = sloped ? wal_quantities_i16(rnd((h0 + h1) / 2.0)) : old.OT[1];
      p.OT[2] = old.OT[2];
      if (beam) {
        p.P |= piece_flag::column_with_beam;
        p.ST[1] = old.ST[1];
        p.ST[2] = old.ST[2];
        p.STLST = old.STLST;
      }
      wal_quantities_set3(p.ZA[0], 0, 0, 0);
      wal_quantities_set3(p.ZA[1], 0, 0, 0);
    } else {
      p.OT[0] = wal_quantities_i16(rnd(L));
      if (!beam) {
        p.P = piece_flag::wall_girder;
        // The girder takes the wall above the opening, or the upper half if there is none: H 3000
        // and y0 2100 give 900, without an opening 1500.
        p.STLST = wal_quantities_i16(openings ? rnd(H - y0) : rnd(H / 2.0));
        // STLST is the vertical depth. Under a slope OT[1] is the distance from the underside at
        // the run's start to the top edge line, which is shorter.
        p.OT[1] = sloped ? wal_quantities_i16(rnd(wal_point_line_distance(e.PT[3][0], e.PT[3][1], e.PT[2][0], e.PT[2][1], a,
                                                           h0 - p.STLST)))
                         : p.STLST;
        p.OT[2] = old.OT[2];
      } else {
        GlistRecord g{};
        // STLST of the old piece is used here as a record number counted from 1. A number out of
        // range or a failed read leaves g zero, and the piece then gets no kind flag and depth 0.
        if (old.STLST > 0 && old.STLST <= wfc_rcnt(F_GLIST) && wfc_read(F_GLIST, old.STLST - 1, 1, &g) < 0)
          g = GlistRecord{};
        p.P = g.kind == 3 ? piece_flag::beam_kind3 : g.kind == 1 || g.kind == 2 ? piece_flag::girder : 0;
        p.OT[1] = old.ST[1];
        p.STLST = wal_quantities_i16(static_cast<int32_t>(g.depth / std::cos(theta)));
        p.OT[2] = g.width;
      }
      p.ST[0] = p.ST[1] = p.ST[2] = 0;
      if (H != p.STLST) {
        p.P |= kWalQuantitiesStrips;
        wal_quantities_set3(p.ZA[0], len, (H - p.STLST) / 2, old.OT[2]);
        // The second strip takes the remainder, so no unit is lost to the division: 2101 left over
        // gives 1050 and 1051.
        if (!sloped) wal_quantities_set3(p.ZA[1], len, H - p.STLST - p.ZA[0][1], old.OT[2]);
      }
      const WSeg* s = calc_cell_wseg(calc_cell(x, y, z));
      p.LST = wal_quantities_i16(s ? s->wall_list : 0);
      p.SPLIT_MARK = 1;
      if (openings) {
        // At an opening the strip heights computed above give way to those of the old piece; the
        // strip lengths stay those of the run.
        p.ZA[0][1] = old.ZA[0][1];
        p.ZA[1][1] = old.ZA[1][1];
      }
    }
    p.MP = a;
    p.EP = a + len;
    if (openings) p.P |= kOpeningMark;
  }
  return 0;
}

int wal_line_origins() {
  wfc_logf("xo[%ld] yo[%ld]\n", static_cast<long>(ELMI(2, 1, 0)->O_PT[0]), static_cast<long>(ELMI(1, 2, 0)->O_PT[1]));
  const int nx = auto_nx(), ny = auto_ny(), nz = auto_nz();
  for (int16_t y = 1; y < ny - 1; y += 2)
    for (int16_t z = 0; z < nz; ++z)
      for (int16_t x = 2; x < nx; x += 2) {
        WlElm& e = *ELMI(x, y, z);
        e.PT[4][1] = e.O_PT[0];
        // The loop starts at 2, so the outer cell at 0 is filled from its neighbour here.
        if (x == 2) ELMI(0, y, z)->PT[4][1] = e.PT[4][1];
      }
  for (int16_t x = 1; x < nx - 1; x += 2)
    for (int16_t z = 0; z < nz; ++z)
      for (int16_t y = 2; y < ny; y += 2) {
        WlElm& e = *ELMI(x, y, z);
        e.PT[4][1] = e.O_PT[1];
        if (y == 2) ELMI(x, 0, z)->PT[4][1] = e.PT[4][1];
      }
  return 0;
}

// KX is the cell's place along the line plus the shift d of this level's first interior cell
// against level 0. With d 200, a cell with MP 6000 gets 6200. It must run before
// wal_line_piece_origin, which changes the MP of some cells.
int wal_kx() {
  const int nx = auto_nx(), ny = auto_ny(), nz = auto_nz();
  for (int16_t y = 1; y < ny - 1; y += 2) {
    const int32_t base = ELMI(2, y, 0)->O_PT[0];
    for (int16_t z = 0; z < nz; ++z) {
      const int32_t d = ELMI(2, y, z)->O_PT[0] - base;
      for (int16_t x = 2; x < nx - 2; x += 2) {
        WlElm& e = *ELMI(x, y, z);
        e.KX = x == 2 ? d : e.MP + d;
      }
    }
  }
  for (int16_t x = 1; x < nx - 1; x += 2) {
    const int32_t base = ELMI(x, 2, 0)->O_PT[1];
    for (int16_t z = 0; z < nz; ++z) {
      const int32_t d = ELMI(x, 2, z)->O_PT[1] - base;
      for (int16_t y = 2; y < ny - 2; y += 2) {
        WlElm& e = *ELMI(x, y, z);
        e.KX = y == 2 ? d : e.MP + d;
      }
    }
  }
  return 0;
}

int wal_line_piece_origin(int16_t x, int16_t y, int16_t z, int direction) {
  wal_each_line_cell(x, y, direction, 0, [z](int16_t cx, int16_t cy, bool) {
    if (wal_cell_removed(cx, cy, z)) return;
    WlElm& e = *ELMI(cx, cy, z);
    // Only elements whose start edge is not upright are shifted; where corners 0 and 3 have the
    // same x, the pieces stay as they are.
    if (e.N == 0 || e.PT[0][0] == e.PT[3][0]) return;
    // Taken before the loop, because its first turn sets this MP to 0.
    const int32_t m = e.ELM[0].MP;
    for (int i = 0; i < std::min<int>(e.N, kWlElmPieces); ++i) {
      e.ELM[i].MP -= m;
      e.ELM[i].EP -= m;
    }
    // The cell takes up what the pieces lose, so cell MP plus piece MP is unchanged: 6000 + 300
    // becomes 6300 + 0. A second call finds m 0 and changes nothing.
    e.MP += m;
  });
  return 0;
}

// Stacks the levels of one plan position: each bottom is the one below plus the height of that
// level's element. Starting at 0 with heights 3500 and 3000, the bottoms are 0, 3500 and 6500.
int wal_level_bottoms(int16_t x, int16_t y, int direction) {
  int32_t h = ELMI(x, y, 0)->O_PT[2];
  for (int16_t z = 0; z < auto_nz(); ++z) {
    WlElm& e = *ELMI(x, y, z);
    e.PT[4][0] = h;
    h += e.PT[3][1];
    if (direction == 0 && x == 2) ELMI(0, y, z)->PT[4][0] = e.PT[4][0];
    if (direction == 1 && y == 2) ELMI(x, 0, z)->PT[4][0] = e.PT[4][0];
  }
  return 0;
}

int wal_wall_quantities() {
  wfc_del(F_WK_ELM);
  g_quantity.next = 0;
  const int nx = auto_nx(), ny = auto_ny(), nz = auto_nz();
  for (int16_t y = 1; y < ny - 1; y += 2)
    for (int16_t z = 1; z < nz; ++z) wal_write_wk_elm(y, z, 0);
  for (int16_t x = 1; x < nx - 1; x += 2)
    for (int16_t z = 1; z < nz; ++z) wal_write_wk_elm(x, z, 1);
  // The totals come second because they read the WK_ELM records back through WK_REC. Numbering
  // starts again at 0, so level 1 has total record 0.
  wfc_del(F_WK_TTL);
  g_quantity.next = 0;
  for (int16_t z = 1; z < nz; ++z) wal_sum_wk_ttl(z);
  return 0;
}

// Walks one line at one level and joins touching wall columns into walls, across cell limits too.
// A wall is closed by a gap, by a piece that is not a wall column, by a cell without pieces or by
// the end of the line.
int wal_write_wk_elm(int16_t line, int16_t z, int direction) {
  Wall w;
  const int16_t lx = direction == 0 ? 0 : line, ly = direction == 0 ? line : 0;
  wal_each_line_cell(lx, ly, direction, 1, [&](int16_t x, int16_t y, bool last) {
    if (wal_cell_removed(x, y, z)) return;  // an open wall goes on over a removed cell
    const WlElm& e = *ELMI(x, y, z);
    const int n = std::min<int>(e.N, kWlElmPieces);
    for (int j = 0; j < n; ++j) {
      const ElmPiece& p = e.ELM[j];
      const bool reaches_end = j == n - 1 && p.EP == e.PT[1][0];
      if (w.open()) {
        bool goes_on = false;
        if (wall_column(p)) {
          if (j > 0) {
            // Within a cell the piece must begin where the previous one ends. At the start of a
            // cell the last piece of the neighbour straight on must reach its own end; without
            // such a neighbour the wall goes on.
            goes_on = e.ELM[j - 1].EP == p.MP;
          } else if (p.MP == 0) {
            goes_on = true;
            if (!(e.TP[0][0] == 0 && e.TP[0][1] == 0)) {
              const WlElm& b = *ELMI(e.TP[0][0], e.TP[0][1], z);
              goes_on = b.N > 0 && b.ELM[std::min<int>(b.N, kWlElmPieces) - 1].EP == b.PT[1][0];
            }
          }
        }
        if (goes_on) {
          w.members.push_back({x, y, j});
          // The half thickness at the start is not added here, since the wall began earlier.
          w.l += p.OT[0] + (reaches_end ? e.WSID[1] : 0);
          continue;
        }
        // After closing, control goes on to the code below, so the same piece can open the next
        // wall.
        close_wall(w, z);
      }
      if (!wall_column(p)) continue;
      w.members.push_back({x, y, j});
      // The thickness of the first piece stands for the whole wall; later members do not change
      // it.
      w.t = p.OT[2];
      w.l = p.OT[0];
      // The wall is lengthened by the half thicknesses of the crossing walls: a 4000 piece between
      // two walls of 150 counts as 4150.
      if (j == 0 && e.ELM[0].MP == 0) w.l += e.WSID[0];
      if (reaches_end) w.l += e.WSID[1];
    }
    if (w.open() && (n == 0 || last)) close_wall(w, z);
  }, 1);
  // A line may end on removed cells while a wall is open: its pieces still get their record.
  if (w.open()) close_wall(w, z);
  return 0;
}

int wal_sum_wk_ttl(int16_t z) {
  float ttl[2] = {0, 0};
  int32_t last = kWalNoRecord;
  WkElm r{};
  auto add = [&](int16_t x, int16_t y, int direction) {
    const WlElm& e = *ELMI(x, y, z);
    for (int i = 0; i < std::min<int>(e.N, kWlElmPieces); ++i) {
      const ElmPiece& p = e.ELM[i];
      // Pieces of one wall share a record and follow each other in this walk, so comparing with
      // the last number counts each area once: records 4, 4, 5 add the areas of 4 and 5.
      if (!wall_column(p) || p.WK_REC == last) continue;
      last = p.WK_REC;
      // A failed read adds an area of 0 rather than that of the record read before.
      if (wfc_read(F_WK_ELM, p.WK_REC, 1, &r) < 0) r = WkElm{};
      ttl[direction] += r.wa;
    }
  };
  const int nx = auto_nx(), ny = auto_ny();
  for (int16_t y = 1; y < ny - 1; y += 2)
    for (int16_t x = 2; x < nx - 2; x += 2) add(x, y, 0);
  for (int16_t x = 1; x < nx - 1; x += 2)
    for (int16_t y = 2; y < ny - 2; y += 2) add(x, y, 1);
  WkTtl t{};
  t.ttl[0] = ttl[0];
  t.ttl[1] = ttl[1];
  wfc_writ(F_WK_TTL, g_quantity.next++, 1, &t);
  return 0;
}
