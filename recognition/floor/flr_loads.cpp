// Member load records of the floor step.
#include "recognition/floor/flr_loads.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/flr_work.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/gl_elm.h"
#include "common/tables/slc.h"
#include "recognition/floor/cmq_elements.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_panel.h"
#include "recognition/floor/flr_runs.h"

namespace {

// Turns the sides of floor panels into load records on the members under them and keeps those
// records in one set of arrays for the run. The counts in g_loads must be set before
// flr_alloc_loads makes the arrays; YK_KJNEW then takes one entry's polygon, finds the member's
// line through flr_load_line and the records through the piece's FRD, and hands both to the member
// loads. flr_write_loads ends the run by writing whole tables and freeing the arrays. Division
// records take a path of their own, straight to their table or held in g_slc until a flush.
FlrLoads g_loads;

// Halves go away from zero, since the cast alone would cut toward it: 2.5 gives 3 and -2.5 gives
// -3.
int32_t flr_loads_round_away(double v) { return static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5); }

// The element piece at a position block (cell x, y, storey and piece index).
ElmPiece* piece_at(const int16_t elp[4]) {
  WlElm* e = flr_host().element(elp[0], elp[1], elp[2]);
  // The index must lie inside the fixed piece room and also below N, the pieces in use; a slot
  // past N is treated as no piece.
  if (!e || elp[3] < 0 || elp[3] >= kWlElmPieces || elp[3] >= e->N) return nullptr;
  return &e->ELM[elp[3]];
}

ElmPiece* piece_of(const FlrElA& a) { return piece_at(a.elp); }

}  // namespace

FlrLoads& flr_loads() { return g_loads; }

// A null result covers a missing array as well as a number outside 0 to gir_loads - 1, so callers
// test the pointer and leave the load out.
KwKjgw* flr_girder_load(int32_t frd) {
  return g_loads.kjgw && frd >= 0 && frd < g_loads.gir_loads ? &g_loads.kjgw[frd] : nullptr;
}

KwKjcw* flr_column_load(int32_t frd) {
  return g_loads.kjcw && frd >= 0 && frd < g_loads.col_loads ? &g_loads.kjcw[frd] : nullptr;
}

KwKjgwSat* flr_girder_sat(int32_t frd) {
  return g_loads.kjgw_sat && frd >= 0 && frd < g_loads.gir_loads ? &g_loads.kjgw_sat[frd] : nullptr;
}

KwKjcwSat* flr_column_sat(int32_t frd) {
  return g_loads.kjcw_sat && frd >= 0 && frd < g_loads.col_loads ? &g_loads.kjcw_sat[frd] : nullptr;
}

ElmPiece* flr_entry_piece(const FlrElA& a) { return piece_of(a); }

// Without a piece only the kind, link and mat flag are filled in; YK_KJNEW relies on this for
// small beams and then puts its own scratch records in.
CmqSideTargets flr_piece_targets(const ElmPiece* piece, bool column_type, int32_t link, int mat) {
  CmqSideTargets t;
  t.column_type = column_type;
  t.bts = link;
  t.mat = mat;
  if (!piece) return t;
  if (column_type) {
    t.column = flr_column_load(piece->FRD);
    t.column_ground = flr_column_sat(piece->FRD);
  } else {
    t.girder = flr_girder_load(piece->FRD);
    t.girder_ground = flr_girder_sat(piece->FRD);
  }
  return t;
}

int flr_member_loads(const FloorLoadRequest& rq, const CmqSideTargets& t) {
  // A host with its own loads receives the whole target set. The floor step's function gets the
  // two load records only, so ground companions, link and mat flag do not reach it.
  if (const auto own = flr_host().member_loads) return own(rq, t, false, 0, 0, 0);
  return cmq_element_loads(rq, t.girder, t.column);
}

int flr_cs_member_loads(const FloorLoadRequest& rq, const CmqSideTargets& t, int edge, int16_t edge_load,
                        int16_t end_mode) {
  if (const auto own = flr_host().member_loads) return own(rq, t, true, edge, edge_load, end_mode);
  return cmq_cs_element_loads(rq, t.girder, t.column, edge, edge_load, end_mode);
}

namespace {

// Division records held for a host that writes them in batches, and their table.
constexpr size_t kSlcBatch = 4096;  // 1.6 MB
// A batch belongs to one table and one process; both are noted with the records because the host
// may have changed by the time they are written.
struct HeldSlc {
  int16_t table = 0;
  pid_t owner = 0;  // the process that made them: a forked copy writes nothing
  std::vector<SlcRecord> records;
};
HeldSlc g_slc;

}  // namespace

void flr_append_slc(int kind, int count, const int32_t (*points)[3], int mat) {
  const FlrHost& h = flr_host();
  if (h.mat_build && mat == 0) return;
  SlcRecord r{};
  r.kind = static_cast<int16_t>(kind);
  // Points past kSlcPoints are dropped, and the stored count is the clipped one, so it matches the
  // points that are really in the record.
  r.count = static_cast<int16_t>(count < kSlcPoints ? count : kSlcPoints);
  for (int i = 0; i < r.count; ++i)
    for (int k = 0; k < 3; ++k) r.points[i][k] = points[i][k];
  if (!h.slc_batches) {
    // The current record count is the number of the first free record, so writing there appends.
    wfc_writ(h.slc_table, wfc_rcnt(h.slc_table), 1, &r);
    return;
  }
  // The initialiser of a function static runs once, so the exit handler is registered a single
  // time, when the first record is held.
  static const bool flushed_at_exit = [] { return std::atexit(flr_flush_slc) == 0; }();
  (void)flushed_at_exit;
  // Records held for another table go out first; otherwise the next line would redirect them to
  // the new table.
  if (!g_slc.records.empty() && g_slc.table != h.slc_table) flr_flush_slc();
  if (g_slc.records.capacity() == 0) g_slc.records.reserve(kSlcBatch);
  g_slc.table = h.slc_table;
  g_slc.owner = wfc_own_pid();  // asked of the system once: a record is appended per panel piece
  g_slc.records.push_back(r);
  if (g_slc.records.size() >= kSlcBatch) flr_flush_slc();
}

void flr_flush_slc() {
  // After a fork the child has a copy of the held records; if it wrote them at its exit, the
  // parent's records would appear twice.
  if (g_slc.records.empty() || g_slc.owner != wfc_own_pid()) return;
  // Appended as record by record: at the table's end, in the order made.
  wfc_writ(g_slc.table, wfc_rcnt(g_slc.table), static_cast<int32_t>(g_slc.records.size()), g_slc.records.data());
  g_slc.records.clear();
}

void flr_reset_loads() {
  g_slc.records.clear();
  iifree(g_loads.kjcw);
  iifree(g_loads.kjgw);
  iifree(g_loads.kjcw_sat);
  iifree(g_loads.kjgw_sat);
  iifree(g_loads.ircg);
  // This also zeroes the load counts, so they have to be set again before the next
  // flr_alloc_loads, which takes a count of 0 as nothing to allocate.
  g_loads = FlrLoads{};
}

// Allocates one zero-filled load array of count records unless it exists; false after a
// failure, which is reported under the array's name.
template <typename T>
bool alloc_array(T*& array, int32_t count, const char* name) {
  // A count of 0 is a success that leaves the pointer null. An existing array is kept with the
  // loads already added to it, so a repeated call loses nothing.
  if (count <= 0 || array) return true;
  array = static_cast<T*>(iimalloc(static_cast<size_t>(count) * sizeof(T)));
  if (array) return true;
  wfc_error(3000, -1, -1, -1);
  wfc_logf("%s malloc error\n", name);
  return false;
}

int flr_alloc_loads() {
  CALINIT();
  // The girder companion table alone decides whether the host has ground records, for columns as
  // well as girders.
  const bool ground = flr_host().kjgw_sat_table != 0;
  if (!alloc_array(g_loads.kjcw, g_loads.col_loads, "kjcw")) return 0;
  if (ground && !alloc_array(g_loads.kjcw_sat, g_loads.col_loads, "kjcw_sat")) return 0;
  if (!alloc_array(g_loads.kjgw, g_loads.gir_loads, "kjgw")) return 0;
  if (ground && !alloc_array(g_loads.kjgw_sat, g_loads.gir_loads, "kjgw_sat")) return 0;
  return 1;
}

// Writes from record 0 with the full count, replacing the tables' records rather than adding to
// them. The arrays are gone afterwards, so a second call writes nothing.
void flr_write_loads() {
  const FlrHost& h = flr_host();
  if (g_loads.kjcw) wfc_writ(h.kjcw_table, 0, g_loads.col_loads, g_loads.kjcw);
  if (g_loads.kjcw_sat) wfc_writ(h.kjcw_sat_table, 0, g_loads.col_loads, g_loads.kjcw_sat);
  if (g_loads.kjgw) wfc_writ(h.kjgw_table, 0, g_loads.gir_loads, g_loads.kjgw);
  if (g_loads.kjgw_sat) wfc_writ(h.kjgw_sat_table, 0, g_loads.gir_loads, g_loads.kjgw_sat);
  flr_discard_loads();
}

// Unlike flr_reset_loads, this leaves the counts and the node-beam table alone. Nulling the
// pointers makes the lookups return nullptr and lets alloc_array allocate again.
void flr_discard_loads() {
  iifree(g_loads.kjcw);
  iifree(g_loads.kjgw);
  iifree(g_loads.kjcw_sat);
  iifree(g_loads.kjgw_sat);
  g_loads.kjcw = nullptr;
  g_loads.kjgw = nullptr;
  g_loads.kjcw_sat = nullptr;
  g_loads.kjgw_sat = nullptr;
}

int flr_load_line(int level, int side, int entry, int32_t out[6]) {
  const FlrElA* e = flr_entry(level, side, entry);
  return e ? flr_load_line(level, side, entry, e->elp, out) : -1;
}

// Rebuilds the whole girder line from one of its pieces: takes the piece's start in walking
// direction, steps back by j to the line's start, then lays off the line length with the end
// amounts. With a length of 6000, a middle piece 2000 long at GL_MP 1500, and end amounts 100 and
// 200, direction 0 steps back 1500; the line then starts 100 earlier and ends 6200 beyond that
// start, 6300 in all.
int flr_load_line(int level, int side, int entry, const int16_t position[4], int32_t out[6]) {
  const FlrElA* e = flr_entry(level, side, entry);
  const FlrElsm* sd = flr_side(level, side);
  if (!e || !sd) return -1;
  // Answered before any element is read: for this result YK_KJNEW takes the polygon's first edge
  // as the line.
  if (e->p & flr_type::small_beam) return 2;
  const ElmPiece* piece = piece_at(position);
  GlElm gl{};
  if (!piece || piece->GL_REC < 0 || piece->GL_REC >= wfc_rcnt(F_GL_ELM) || wfc_read(F_GL_ELM, piece->GL_REC, 1, &gl) < 0)
    return -1;
  const double lg = gl.L[0], e0 = gl.MD_L[0], e1 = gl.MD_L[1];
  const FlrWork& w = flr_work();
  const FlrPoint& p0 = w.ZP[e->lp[0]];
  const FlrPoint& p1 = w.ZP[e->lp[1]];
  if (p0.x == p1.x && p0.y == p1.y) {
    flr_put_chkrsl(61, position, 2, 0, 0.0, 0);
    flr_logf("ERROR(11111)\n");
    return -1;
  }
  const double t = std::atan2(static_cast<double>(p1.y - p0.y), static_cast<double>(p1.x - p0.x));
  const double len = std::hypot(static_cast<double>(p1.x - p0.x), static_cast<double>(p1.y - p0.y));
  // Whole-number points that differ are at least 1 apart, so after the test above this refuses
  // only points exactly 1 apart.
  if (len <= 1) {
    flr_logf("ERROR(11112)\n");
    return -1;
  }
  const double slope = p1.z == p0.z ? 0.0 : (p1.z - p0.z) / len;
  // The first two components are a unit vector in plan and the third is the rise per unit of plan
  // length, so distances multiplied by u are plan distances.
  const double u[3] = {std::cos(t), std::sin(t), slope};
  int32_t ab[6];
  flr_piece_ends(sd->p, level, side, entry, ab);
  const double m = std::hypot(static_cast<double>(ab[3] - ab[0]), static_cast<double>(ab[4] - ab[1]));
  const int d = sd->p;
  const uint32_t f = piece->P;
  bool has_j = false;
  double j = 0;
  // Both flags on one piece mean that it is the whole line; the caller then tries flr_line_refine.
  if ((f & 0x100) && (f & 0x200)) return 0;
  // With 0x100 the piece begins the line, so only the reverse walk, which starts at the piece's
  // far end, has a distance to step back: a line of 6000 and a piece of 2000 give 4000.
  if (f & 0x100) {
    if (d != 0) has_j = true, j = lg - m;
  } else if (f & 0x200) {
    if (d == 0) has_j = true, j = piece->GL_MP;
  } else if (f & 0x400) {
    has_j = true;
    // A piece in the middle needs a step either way. For a line of 6000, a piece of 2000 and GL_MP
    // 1500, it is 1500 forward and 6000 - 2000 - 1500 = 2500 in reverse.
    j = d == 1 ? lg - m - piece->GL_MP : piece->GL_MP;
  } else {
    wfc_error(3004, position[0], position[1], position[2]);
    flr_logf("EROROR(0100)\n");
    return -1;
  }
  double s[3] = {static_cast<double>(ab[0]), static_cast<double>(ab[1]), static_cast<double>(ab[2])};
  if (has_j)
    for (int k = 0; k < 3; ++k) s[k] -= flr_loads_round_away(j * u[k]);
  // Walking in reverse swaps which end amount belongs to the start of the line.
  const double a = d == 0 ? e0 : e1, b = d == 0 ? e1 : e0;
  for (int k = 0; k < 3; ++k) {
    out[k] = flr_loads_round_away(s[k] - a * u[k]);
    out[3 + k] = flr_loads_round_away(s[k] + (lg + b) * u[k]);
  }
  return 1;
}

// The polygon's first edge must be the member's own edge, because it serves as the load line
// wherever no girder line is found. Fewer than 2 points, or more than kZpLimit, gives -1 before
// anything is changed.
int YK_KJNEW(int level, int side, int entry, int n, const int32_t (*points)[3], int mat) {
  FlrElA* e = flr_entry(level, side, entry);
  const FlrElsm* sd = flr_side(level, side);
  if (!e || !sd || n < 2 || n > kZpLimit) return -1;
  static FloorLoadRequest rq;
  // The request is static and so shared between calls; clearing it keeps points of an earlier,
  // larger polygon from staying behind the new ones.
  rq = FloorLoadRequest{};
  const FlrSkn& lv = flr_work().SKN[level];
  rq.lst = lv.lst;
  rq.offset = sd->offset;
  rq.level = static_cast<int16_t>(level), rq.side = static_cast<int16_t>(side), rq.entry = static_cast<int16_t>(entry);
  rq.n = static_cast<int16_t>(n);
  std::memcpy(rq.points, points, sizeof(int32_t) * 3 * static_cast<size_t>(n));
  auto first_two = [&] {
    std::memcpy(rq.line[0], points[0], sizeof rq.line[0]);
    std::memcpy(rq.line[1], points[1], sizeof rq.line[1]);
  };
  // The mat slab's loads carry the contact pressure of the panel the level belongs to.
  int32_t link = 0;
  if (mat != 0)
    if (const SSeg* panel = calc_cell_sseg(calc_cell(lv.c[0], lv.c[1], lv.c[2]))) link = panel->mat_link;
  // The outline is walked with the panel on the left, so for a member walked in its own direction
  // (0) the slab is on its left, and for one walked in reverse on its right.
  const uint32_t side_flag = sd->p == 0 ? piece_flag::slab_left : piece_flag::slab_right;
  if (e->p & flr_type::column) {
    first_two();
    ElmPiece* piece = piece_of(*e);
    flr_logf("YK_KJNEW START(1)\n");
    // A missing array or a load number outside it gets no addition.
    const CmqSideTargets t = flr_piece_targets(piece, true, link, mat);
    if (t.column) flr_member_loads(rq, t);
    // The flag is set even where no load record was found, since the slab lies beside the piece
    // either way.
    if (piece) piece->P |= side_flag;
  } else {
    int32_t line[6];
    switch (flr_load_line(level, side, entry, line)) {
      case -1:
        flr_logf("bunnkatu (-1) dame\n");
        flr_put_chkrsl(61, e->elp, 2, 0, 0.0, 0);
        return -1;
      case 0:
        // flr_load_line has not filled the line in this case; it is used only if the refinement
        // reports 1, and the polygon's first edge stands in otherwise.
        if (flr_line_refine(level, side, entry, line) == 1) {
          std::memcpy(rq.line, line, sizeof rq.line);
        } else {
          first_two();
        }
        break;
      case 1:
        std::memcpy(rq.line, line, sizeof rq.line);
        break;
      default:
        first_two();
    }
    if (e->p & flr_type::small_beam) {
      flr_logf("YK_KJNEW START(2)\n");
      // No member of its own: what stays with it is discarded, its ends pass the rest on.
      KwKjgw scratch{};
      KwKjgwSat scratch_ground{};
      CmqSideTargets t = flr_piece_targets(nullptr, false, link, mat);
      t.girder = &scratch;
      if (flr_host().kjgw_sat_table != 0) t.girder_ground = &scratch_ground;
      flr_member_loads(rq, t);
    } else {
      ElmPiece* piece = piece_of(*e);
      flr_logf("YK_KJNEW START(3)\n");
      const CmqSideTargets t = flr_piece_targets(piece, false, link, mat);
      if (t.girder) flr_member_loads(rq, t);
      if (piece) piece->P |= side_flag;
    }
  }
  flr_logf("YK_KJNEW END\n");
  return 0;
}

int flr_load_ircg() {
  // The count marks the table as loaded. It is set only after the allocation succeeds, so a failed
  // call can be repeated.
  if (g_loads.ircg_count != 0) return 0;
  const int32_t n = wfc_rcnt(F_IRCG);
  if (n <= 0) return -1;
  g_loads.ircg = static_cast<Ircg*>(iimalloc(static_cast<size_t>(n) * sizeof(Ircg)));
  if (!g_loads.ircg) {
    wfc_error(3000, -1, -1, -1);
    return -1;
  }
  g_loads.ircg_count = n;
  wfc_read(F_IRCG, 0, n, g_loads.ircg);
  return 0;
}

int flr_free_ircg() {
  iifree(g_loads.ircg);
  g_loads.ircg = nullptr;
  g_loads.ircg_count = 0;
  return 0;
}

void flr_reset_tables() {
  // Only the counts go to 0; old points and levels stay in memory until overwritten. flr_outline
  // appends from zp_count, so this has to come before a new panel.
  FlrWork& w = flr_work();
  w.zp_count = 0;
  w.level_count = 0;
  w.rs_cnt = 0;
}
