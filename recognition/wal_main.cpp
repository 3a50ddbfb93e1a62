// Wall step driver: the pass order, the neighbour table, the connection bits, the end
// thicknesses and the free girder ends.
#include "recognition/wal_main.h"

#include <algorithm>
#include <cstdio>

#include "calculation/driver/calc_grid.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_hooks.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wlist.h"
#include "recognition/auto_elements.h"
#include "recognition/auto_steps.h"
#include "recognition/wal_passes.h"

namespace {

JisK g_jis_k;

constexpr uint32_t kMemberFlags = 0x5;   // a wall or a beam on the span
constexpr uint32_t kWalMainRemovedFlag = 0x8000000;
constexpr uint32_t kCodeMask = 0xF0000000;
constexpr uint32_t kCodeMinusX = 0x10000000;
constexpr uint32_t kCodePlusX = 0x20000000;
constexpr uint32_t kCodeMinusY = 0x40000000;
constexpr uint32_t kCodePlusY = 0x80000000;
constexpr uint32_t kGirderPieces = 0x2 | 0x4 | 0x800;

struct Pos {
  int x = 0, y = 0;
};

bool none(const int16_t tp[2]) { return tp[0] == 0 && tp[1] == 0; }

IdSeg* cell(int x, int y, int z) { return calc_cell(x, y, z); }
bool wal_main_removed(int x, int y, int z) {
  const IdSeg* c = cell(x, y, z);
  return !c || (c->flags & kWalMainRemovedFlag) != 0;
}
uint32_t flags(int x, int y, int z) {
  const IdSeg* c = cell(x, y, z);
  return c ? c->flags : 0;
}

// The element of a neighbour entry at level z, nullptr for no neighbour.
WlElm* neighbour(const int16_t tp[2], int z) { return none(tp) ? nullptr : ELMI(tp[0], tp[1], z); }

ElmPiece* wal_main_last_piece(WlElm& e) { return e.N > 0 ? &e.ELM[std::min<int>(e.N, kWlElmPieces) - 1] : nullptr; }

// The seven entries of one end, before they are stored.
struct EndEntries {
  Pos at[7];
};

// Adjusts the entries for a merged node by the kind of its code: away along the element,
// towards the left or towards the right. x-direction elements: left is +y; y-direction: -x.
enum class Merge { away, left, right };
void apply(EndEntries& t, Merge m, bool along_x, int x, int y, int e) {
  if (along_x) {
    switch (m) {
      case Merge::away: t.at[0] = {x + 4 * e, y}, t.at[3] = {x + 3 * e, y + 1}, t.at[4] = {x + 3 * e, y - 1}; break;
      case Merge::left: t.at[1] = {x + e, y + 3}, t.at[3] = {x + 2 * e, y + 2}, t.at[5] = {x, y + 2}; break;
      case Merge::right: t.at[2] = {x + e, y - 3}, t.at[4] = {x + 2 * e, y - 2}, t.at[6] = {x, y - 2}; break;
    }
  } else {
    switch (m) {
      case Merge::away: t.at[0] = {x, y + 4 * e}, t.at[3] = {x - 1, y + 3 * e}, t.at[4] = {x + 1, y + 3 * e}; break;
      case Merge::left: t.at[1] = {x - 3, y + e}, t.at[3] = {x - 2, y + 2 * e}, t.at[5] = {x - 2, y}; break;
      case Merge::right: t.at[2] = {x + 3, y + e}, t.at[4] = {x + 2, y + 2 * e}, t.at[6] = {x + 2, y}; break;
    }
  }
}

EndEntries end_entries(bool along_x, int x, int y, int z, int e) {
  const int nx = auto_nx(), ny = auto_ny();
  EndEntries t;
  if (along_x) {
    t.at[0] = {x + 2 * e, y}, t.at[1] = {x + e, y + 1}, t.at[2] = {x + e, y - 1};
  } else {
    t.at[0] = {x, y + 2 * e}, t.at[1] = {x - 1, y + e}, t.at[2] = {x + 1, y + e};
  }
  const int node_x = along_x ? x + e : x, node_y = along_x ? y : y + e;
  const uint32_t v = flags(node_x, node_y, z) & kCodeMask;
  // Codes by the element's direction: away at this end, towards the left, towards the right.
  const uint32_t away = along_x ? (e < 0 ? kCodeMinusX : kCodePlusX) : (e < 0 ? kCodeMinusY : kCodePlusY);
  const uint32_t back = along_x ? (e < 0 ? kCodePlusX : kCodeMinusX) : (e < 0 ? kCodePlusY : kCodeMinusY);
  const uint32_t left = along_x ? kCodePlusY : kCodeMinusX;
  const uint32_t right = along_x ? kCodeMinusY : kCodePlusX;
  if (v == away) {
    apply(t, Merge::away, along_x, x, y, e);
  } else if (v == left) {
    apply(t, Merge::left, along_x, x, y, e);
  } else if (v == right) {
    apply(t, Merge::right, along_x, x, y, e);
  } else if (v != back) {
    // No code of its own: a node merged onto this one decides; the code bit alone counts.
    if (along_x) {
      const int fx = x + 3 * e;
      if (fx > 0 && fx < nx - 1 && (flags(fx, y, z) & back)) {
        apply(t, Merge::away, along_x, x, y, e);
      } else if (y > 2 && (flags(x + e, y - 2, z) & kCodePlusY)) {
        apply(t, Merge::right, along_x, x, y, e);
      } else if (y < ny - 2 && (flags(x + e, y + 2, z) & kCodeMinusY)) {
        apply(t, Merge::left, along_x, x, y, e);
      }
    } else {
      const int fy = y + 3 * e;
      if (fy > 0 && fy < ny - 1 && (flags(x, fy, z) & back)) {
        apply(t, Merge::away, along_x, x, y, e);
      } else if (x < nx - 2 && (flags(x + 2, y + e, z) & kCodeMinusX)) {
        apply(t, Merge::right, along_x, x, y, e);
      } else if (x > 2 && (flags(x - 2, y + e, z) & kCodePlusX)) {
        apply(t, Merge::left, along_x, x, y, e);
      }
    }
  }
  // A position outside the grid is no neighbour.
  for (Pos& p : t.at)
    if (p.x < 0 || p.y < 0 || p.x >= nx || p.y >= ny) p = Pos{};
  return t;
}

// Whether entry j (0 to 13) reaches the shared node with the neighbour's own end.
bool ends_at_node(int j, bool along_x, const int16_t tp[2]) {
  const bool start = j < 7, x_even = tp[0] % 2 == 0, y_dir = !along_x;
  switch (j % 7) {
    case 0: return start;
    case 1: return y_dir;
    case 2: return along_x;
    case 3: return start ? (y_dir || x_even) : (y_dir && x_even);
    case 4: return start ? (along_x || !x_even) : (along_x && !x_even);
    case 5: return start ? (y_dir && x_even) : (y_dir || x_even);
    default: return start ? (along_x && !x_even) : (along_x || !x_even);
  }
}

uint16_t entry_bit(int j) { return j < 7 ? kWalStartBits[j] : kWalEndBits[j - 7]; }

// Thickness of the wall of the neighbour at entry j, or -1 when it does not count (no such
// element, or a foundation girder).
int thickness_at(const WlElm& elm, int j, int z) {
  const int16_t* tp = elm.TP[j];
  WlElm* n = neighbour(tp, z);
  if (!n) return -1;
  if (n->ELM[0].P & piece_flag::foundation_girder) return -1;
  const WSeg* seg = calc_cell_wseg(cell(tp[0], tp[1], z));
  WlistRecord wall{};
  if (seg) wfc_read(F_WLIST, seg->wall_list - 1, 1, &wall);
  return wall.thickness;
}

// Calls visit(x, y, z) for the span cells of the lines along x (direction 0) or y (1): line
// by line, level by level, position by position. first is the first position along the
// line (0 every cell, 2 the interior), the level range is [z0, z1).
template <typename Visit>
void span_cells(int direction, int first, bool interior, int z0, int z1, Visit visit) {
  constexpr int kAhead = 4;  // cells
  const int nx = auto_nx(), ny = auto_ny();
  const int lines = direction == 0 ? ny : nx, along = direction == 0 ? nx : ny;
  const int last = interior ? along - 3 : along - 1;
  for (int line = 1; line <= lines - 2; line += 2)
    for (int z = z0; z < z1; ++z)
      for (int p = first; p <= last; p += 2) {
        if (const int q = p + 2 * kAhead; q <= last)
          auto_fetch_element(direction == 0 ? q : line, direction == 0 ? line : q, z);
        const int16_t x = static_cast<int16_t>(direction == 0 ? p : line);
        const int16_t y = static_cast<int16_t>(direction == 0 ? line : p);
        visit(x, y, static_cast<int16_t>(z));
      }
}

// Calls visit(line, z) for every line of a direction and every level from z0.
template <typename Visit>
void lines_of(int direction, int z0, Visit visit) {
  const int lines = direction == 0 ? auto_ny() : auto_nx();
  for (int line = 1; line <= lines - 2; line += 2)
    for (int z = z0; z < auto_nz(); ++z) visit(static_cast<int16_t>(line), static_cast<int16_t>(z));
}

// A line routine on every line along x (at x 0, direction 0), then along y (at y 0,
// direction 1), every level from z0.
void line_pass(int z0, int (*routine)(int16_t x, int16_t y, int16_t z, int direction)) {
  lines_of(0, z0, [routine](int16_t line, int16_t z) { routine(0, line, z, 0); });
  lines_of(1, z0, [routine](int16_t line, int16_t z) { routine(line, 0, z, 1); });
}

void pass(int n, const char* name) {
  char text[64];
  std::snprintf(text, sizeof text, "wal_main(%d) %s\n", n, name);
  fw_trace(text);
}

}  // namespace

JisK& wal_jis_k() { return g_jis_k; }

int wal_main() {
  const int nz = auto_nz();
  pass(1, "JIS_K");
  g_jis_k = JisK{};
  wfc_read(F_JIS_K, 0, 1, &g_jis_k);

  pass(2, "wal_neighbours");
  for (int d = 0; d < 2; ++d) {
    if (d == 1) pass(3, "wal_neighbours");
    span_cells(d, 0, false, 0, nz, [](int16_t x, int16_t y, int16_t z) {
      wal_neighbours(x, y, z);
      wal_end_kinds(x, y, z);
    });
  }
  pass(4, "wal_shape_cell");
  span_cells(0, 2, true, 0, nz, wal_shape_cell);
  pass(5, "wal_shape_cell");
  span_cells(1, 2, true, 0, nz, wal_shape_cell);
  pass(6, "wal_enclosing_openings");
  wal_enclosing_openings();
  pass(7, "wal_opening_pieces_all");
  wal_opening_pieces_all();
  pass(8, "wal_beams_on_thin_walls");
  wal_beams_on_thin_walls();
  pass(9, "wal_column_runs_all");
  wal_column_runs_all();
  pass(10, "wal_merge_sill_pieces");
  for (int d = 0; d < 2; ++d) span_cells(d, 0, false, 1, nz, wal_merge_sill_pieces);
  pass(11, "wal_fg_pieces");
  for (int d = 0; d < 2; ++d)
    span_cells(d, 2, true, 0, nz - 1, [d](int16_t x, int16_t y, int16_t z) { wal_fg_pieces(x, y, z, d); });
  pass(12, "wal_write_ircg");
  wal_ircg_reset();
  for (int16_t y = 1; y <= auto_ny() - 2; y += 2)
    for (int16_t z = 0; z < nz; ++z)
      for (int16_t x = 1; x <= auto_nx() - 2; x += 2) wal_write_ircg(x, y, z);
  pass(13, "wal_free_ends");
  wal_free_ends();
  pass(14, "wal_column_bits");
  for (int d = 0; d < 2; ++d) {
    const int along = d == 0 ? auto_nx() : auto_ny();
    span_cells(d, 0, false, 0, nz, [d, along](int16_t x, int16_t y, int16_t z) {
      wal_column_bits(x, y, z);
      const int p = d == 0 ? x : y;
      if (p > 0 && p < along - 2) wal_end_thickness(x, y, z);
    });
  }
  pass(15, "wal_line_positions");
  line_pass(0, wal_line_positions);
  pass(16, "wal_gl_lines");
  wal_gl_lines();
  pass(17, "wal_piece_wall_loads");
  for (int d = 0; d < 2; ++d)
    span_cells(d, 2, true, 1, nz, [](int16_t x, int16_t y, int16_t z) {
      if (flags(x, y, z) & 0x1) wal_piece_wall_loads(x, y, z);
    });
  pass(18, "wal_line_origins");
  wal_line_origins();
  wal_kx();
  pass(19, "wal_line_piece_origin");
  line_pass(1, wal_line_piece_origin);
  pass(20, "wal_wall_quantities");
  wal_wall_quantities();
  pass(21, "wal_level_bottoms");
  for (int16_t y = 1; y <= auto_ny() - 2; y += 2)
    for (int16_t x = 2; x <= auto_nx() - 1; x += 2) wal_level_bottoms(x, y, 0);
  for (int16_t x = 1; x <= auto_nx() - 2; x += 2)
    for (int16_t y = 2; y <= auto_ny() - 1; y += 2) wal_level_bottoms(x, y, 1);
  pass(22, "wal_min_thickness");
  for (int d = 0; d < 2; ++d)
    span_cells(d, 0, false, 0, nz, [](int16_t x, int16_t y, int16_t z) {
      wal_min_thickness(x, y, z);
      wal_fill_za_thickness(x, y, z);
    });
  pass(23, "wal_gl_ends");
  wal_gl_ends();
  pass(24, "use_tekkin");
  use_tekkin();
  return 0;
}

void wal_neighbours(int16_t x, int16_t y, int16_t z) {
  fw_pump();
  if (wal_main_removed(x, y, z)) return;
  wal_neighbour_table(x, y, z);
  wal_member_bits(x, y, z);
}

void wal_neighbour_table(int16_t x, int16_t y, int16_t z) {
  WlElm& elm = *ELMI(x, y, z);
  const bool along_x = y % 2 == 1;
  for (auto& tp : elm.TP) tp[0] = tp[1] = 0;
  elm.P = along_x ? 1 : 2;
  const int p = along_x ? x : y, last = (along_x ? auto_nx() : auto_ny()) - 1;
  for (int end = 0; end < 2; ++end) {
    if ((end == 0 && p == 0) || (end == 1 && p == last)) continue;  // an outer cell's one end
    const EndEntries t = end_entries(along_x, x, y, z, end == 0 ? -1 : 1);
    for (int j = 0; j < 7; ++j) {
      elm.TP[7 * end + j][0] = static_cast<int16_t>(t.at[j].x);
      elm.TP[7 * end + j][1] = static_cast<int16_t>(t.at[j].y);
    }
  }
}

void wal_member_bits(int16_t x, int16_t y, int16_t z) {
  WlElm& elm = *ELMI(x, y, z);
  uint16_t bits = 0;
  for (int j = 0; j < 14; ++j)
    if (!none(elm.TP[j]) && (flags(elm.TP[j][0], elm.TP[j][1], z) & kMemberFlags)) bits |= entry_bit(j);
  elm.BIT = bits;
}

void wal_end_kinds(int16_t x, int16_t y, int16_t z) {
  WlElm& elm = *ELMI(x, y, z);
  const bool along_x = elm.P == 1;
  for (int j = 0; j < 14; ++j)
    if (!none(elm.TP[j]) && ends_at_node(j, along_x, elm.TP[j])) elm.EBIT |= entry_bit(j);
}

void wal_column_bits(int16_t x, int16_t y, int16_t z) {
  WlElm& elm = *ELMI(x, y, z);
  for (int j = 0; j < 14; ++j) {
    WlElm* n = neighbour(elm.TP[j], z);
    if (!n || n->N == 0) continue;
    const uint16_t bit = entry_bit(j);
    if ((elm.EBIT & bit) == 0) {
      const ElmPiece& f = n->ELM[0];
      if ((f.P & piece_flag::wall_column) && f.MP == 0) elm.BTS |= bit;
    } else {
      const ElmPiece& l = *wal_main_last_piece(*n);
      if ((l.P & piece_flag::wall_column) && l.EP == n->PT[1][0]) elm.BTS |= bit;
    }
  }
}

void wal_end_thickness(int16_t x, int16_t y, int16_t z) {
  fw_pump();
  if ((flags(x, y, z) & 0x1) == 0) return;
  WlElm& elm = *ELMI(x, y, z);
  if (elm.N == 0) return;
  for (int end = 0; end < 2; ++end) {
    const ElmPiece& piece = end == 0 ? elm.ELM[0] : *wal_main_last_piece(elm);
    const bool column = (piece.P & piece_flag::wall_column) != 0;
    if (!column || (end == 0 ? piece.MP != 0 : piece.EP != elm.PT[1][0])) continue;
    const int base = 7 * end;
    if (elm.BTS & entry_bit(base)) continue;  // a wall column goes on straight
    const int left = (elm.BTS & entry_bit(base + 1)) ? thickness_at(elm, base + 1, z) : -1;
    const int right = (elm.BTS & entry_bit(base + 2)) ? thickness_at(elm, base + 2, z) : -1;
    if (left < 0 && right < 0) continue;
    elm.WSID[end] = static_cast<int16_t>(static_cast<int16_t>(std::max(left, right)) / 2);
  }
}

void wal_free_ends() {
  lines_of(0, 0, [](int16_t line, int16_t z) { wal_free_ends_line(line, z, 0); });
  lines_of(1, 0, [](int16_t line, int16_t z) { wal_free_ends_line(line, z, 1); });
}

void wal_free_ends_line(int16_t line, int16_t z, int direction) {
  const Rcnt& r = calc_grid().rcnt;
  const int L = direction == 0 ? r.nx : r.ny;  // grid lines the line crosses
  auto at = [&](int p) -> WlElm* {
    const int16_t x = static_cast<int16_t>(direction == 0 ? p : line);
    const int16_t y = static_cast<int16_t>(direction == 0 ? line : p);
    if (wal_main_removed(x, y, z)) return nullptr;
    WlElm* e = ELMI(x, y, z);
    return e->N > 0 ? e : nullptr;
  };
  // A free start goes forward along girders that meet straight on.
  for (int k = 0; k <= L - 1; ++k) {
    WlElm* e = at(2 * k + 2);
    if (!e || (e->ELM[0].P & kGirderPieces) == 0 || (e->BIT & 0xF03) != 0) continue;
    WlElm* before = neighbour(e->TP[0], z);
    if (!(e->BIT & 0x4) || (before && before->N > 0 && (wal_main_last_piece(*before)->P & piece_flag::cantilever_j)))
      e->ELM[0].P |= piece_flag::cantilever_j;
  }
  // A free end goes backward.
  for (int k = L; k >= 1; --k) {
    WlElm* e = at(2 * k - 2);
    if (!e || (wal_main_last_piece(*e)->P & kGirderPieces) == 0 || (e->BIT & 0xF030) != 0) continue;
    WlElm* after = neighbour(e->TP[7], z);
    if (!(e->BIT & 0x8) || (after && (after->ELM[0].P & piece_flag::cantilever_i)))
      wal_main_last_piece(*e)->P |= piece_flag::cantilever_i;
  }
  // A girder free at both ends is held by neither mark.
  constexpr uint32_t both = piece_flag::cantilever_j | piece_flag::cantilever_i;
  for (int k = 0; k <= L; ++k) {
    WlElm* e = at(2 * k);
    if (!e) continue;
    for (ElmPiece* p : {&e->ELM[0], wal_main_last_piece(*e)})
      if ((p->P & both) == both) p->P &= ~both;
  }
}
