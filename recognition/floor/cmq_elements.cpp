// Floor load elements onto members.
#include "recognition/floor/cmq_elements.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/cmq_members.h"
#include "recognition/floor/cmq_floor_loads.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_loads.h"
#include "recognition/floor/flr_panel.h"
#include "recognition/floor/flr_runs.h"

namespace {

constexpr int16_t kTooManyVertices = 53;

bool g_record = false;
std::vector<FloorLoadRequest> g_requests;

// Adding 0.5 and then truncating rounds to the nearest whole number for values that are not
// negative: 5999.6 gives 6000 and 2.5 gives 3. Its one use here is a distance, which cannot be
// negative.
int32_t half_up(double v) { return static_cast<int32_t>(v + 0.5); }

// Widens whole-millimetre coordinates to double; the unit stays mm, so lengths taken from these
// points are in mm too.
CmqPt point(const int32_t p[3]) {
  return CmqPt{static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}

double distance(const CmqPt& a, const CmqPt& b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

bool is_girder(const FlrElA& a) { return !(a.p & (flr_type::small_beam | flr_type::column)); }

// The end records of one end of a small beam, and which attachments took a share in them.
struct EndShares {
  KwKjgw girder[2]{};
  KwKjcw column[2]{};
  bool girder_share[2] = {false, false};
  bool column_share[2] = {false, false};
  // -1 marks an attachment that was passed over: a missing piece, another small beam, or a second
  // entry dropped by the joint test.
  int32_t frd[2] = {-1, -1};
};

// One end (side 0 the start, 1 the end) of a small beam: each outline entry it rests on
// takes its share, directly or through the end records, which are then shared out.
void small_beam_side(const FloorLoadRequest& rq, const CmqSideFrame& f, const FlrResid& rs, int side, bool reverse,
                     int storey_top, int16_t list) {
  int N = std::min<int>(rs.n[side], 2);
  const int16_t* ps = side == 0 ? rs.ps0 : rs.ps1;
  const FlrElA* at[2] = {flr_entry(ps[0], ps[1], ps[2]), flr_entry(ps[3], ps[4], ps[5])};
  // Two girder entries whose pieces have the same FRD are one receiver seen twice. Cutting N to 1
  // gives that girder the whole end load once instead of two halves worked out separately.
  if (N >= 2 && at[0] && at[1] && is_girder(*at[0]) && is_girder(*at[1])) {
    const ElmPiece* p0 = flr_entry_piece(*at[0]);
    const ElmPiece* p1 = flr_entry_piece(*at[1]);
    if (p0 && p1 && p0->FRD == p1->FRD) N = 1;  // the joint of one girder line
  }
  const CmqPt A = point(rq.line[0]), B = point(rq.line[1]);
  EndShares sh;
  for (int j = 0; j < N; ++j) {
    const FlrElA* t = at[j];
    const ElmPiece* piece = t ? flr_entry_piece(*t) : nullptr;
    // A small beam resting on another small beam hands nothing on here; its frd stays -1 and both
    // share flags stay false.
    if (!piece || (t->p & flr_type::small_beam)) continue;
    sh.frd[j] = piece->FRD;
    MemberLoadPolygon m = cmq_side_polygon(f, 0);
    m.SLAB_NO = rq.lst;
    m.GIRDER_NO = list;
    m.STOREY_TOP = static_cast<int16_t>(storey_top);
    if (t->p & flr_type::column) {
      m.OUT.column = flr_column_load(piece->FRD);
      if (!m.OUT.column) continue;
      // With two attachments, position 0 of 1000 counts as an end, so cmq_small_beam_column fills
      // the end record for sharing below. A lone column gets 500, which is neither end, so its
      // load goes straight into OUT.column and no share is flagged.
      m.POS = N >= 2 ? 0 : 500;
      m.LEN = 1000;
      // The polygon frame may run against the beam, so the end number flips with reverse: side 0
      // becomes end 1, and the reaction is then taken from the far end of the span.
      m.BYTE_A = static_cast<uint8_t>(side ^ (reverse ? 1 : 0));
      if (cmq_small_beam_column(m, sh.column[j]) == 1) sh.column_share[j] = true;
      continue;
    }
    int32_t g[6];
    const int line = flr_load_line(ps[3 * j], ps[3 * j + 1], ps[3 * j + 2], g);
    // The line from flr_load_line is usable as it stands only on 1; on 0 it must first pass
    // flr_line_refine, or the attachment is skipped.
    if (line == 0) {
      if (flr_line_refine(ps[3 * j], ps[3 * j + 1], ps[3 * j + 2], g) != 1) continue;
    } else if (line != 1) {
      continue;  // no line: a failed one or a small beam
    }
    m.OUT.girder = flr_girder_load(piece->FRD);
    if (!m.OUT.girder) continue;
    const CmqPt G0 = point(g), G1 = point(g + 3);
    m.LEN = half_up(distance(G0, G1));
    const CmqPt mine[2] = {A, B}, theirs[2] = {G0, G1};
    const int r = cmq_same_segment(mine, theirs);
    m.BYTE_A = static_cast<uint8_t>(r ^ (reverse ? 1 : 0));
    const FlrElsm* slot = flr_side(ps[3 * j], ps[3 * j + 1]);
    // The result r tells which end of the beam line meets the girder: B on 1, otherwise A. That
    // point fixes the position along the girder, which decides whether the load is added at once
    // or kept for sharing.
    m.POS = cmq_receiver_position(r == 1 ? B : A, theirs, m.LEN, N, slot && slot->p == 1);
    m.BYTE_B = static_cast<uint8_t>(cmq_end_mode());
    if (cmq_small_beam_girder(m, sh.girder[j]) == 1) sh.girder_share[j] = true;
  }
  KwKjgw* g0 = flr_girder_load(sh.frd[0]);
  KwKjgw* g1 = flr_girder_load(sh.frd[1]);
  KwKjcw* c0 = flr_column_load(sh.frd[0]);
  KwKjcw* c1 = flr_column_load(sh.frd[1]);
  if (N == 1) {
    if (sh.girder_share[0] && g0)
      cmq_add_girder_loads(*g0, sh.girder[0], 1.0);
    else if (sh.column_share[0] && c0)
      cmq_add_column_loads(*c0, sh.column[0], 1.0);
  } else if (N == 2) {
    // Each end record was filled with the full reaction, so two receivers of the same kind take
    // half each: a reaction of 10 in both records becomes 5 and 5. When a girder and a column
    // meet, the column takes everything and the girder's end record is dropped.
    if (sh.girder_share[0] && sh.girder_share[1]) {
      if (g0) cmq_add_girder_reactions(*g0, sh.girder[0], 0.5);
      if (g1) cmq_add_girder_reactions(*g1, sh.girder[1], 0.5);
    } else if (sh.column_share[0] && sh.column_share[1]) {
      if (c0) cmq_add_column_loads(*c0, sh.column[0], 0.5);
      if (c1) cmq_add_column_loads(*c1, sh.column[1], 0.5);
    } else if (sh.girder_share[0] && sh.column_share[1]) {
      if (c1) cmq_add_column_loads(*c1, sh.column[1], 1.0);
    } else if (sh.column_share[0] && sh.girder_share[1]) {
      if (c0) cmq_add_column_loads(*c0, sh.column[0], 1.0);
    }
  }
}

}  // namespace

// Switching recording off keeps the requests gathered so far; the list empties only when the
// caller clears the returned vector.
void flr_record_requests(bool on) { g_record = on; }
std::vector<FloorLoadRequest>& flr_recorded_requests() { return g_requests; }

int CALINIT() {
  cmq_begin();
  cmq_load_mode() = 1;
  return 0;
}

// The call is wrapped so that cmq_element_loads finds the cantilever end through cmq_end_mode()
// while it runs; with an end of 0 it takes the ordinary outline path.
int cmq_cs_element_loads(const FloorLoadRequest& rq, KwKjgw* girder, KwKjcw* column, int edge, int16_t edge_load,
                         int16_t cantilever_end) {
  return cmq_cantilever_call(edge, edge_load, cantilever_end, [&] { return cmq_element_loads(rq, girder, column); });
}

// Finds what kind of member the request belongs to, builds the side frame from its polygon, then
// either adds to the given record through cmq_side_member or sends a small beam's load to both its
// ends through small_beam_side.
int cmq_element_loads(const FloorLoadRequest& rq, KwKjgw* girder, KwKjcw* column) {
  if (g_record) g_requests.push_back(rq);
  // Cleared first so that a thickness left by an earlier request cannot end up in this piece's
  // SLB_REC.
  cmq_last_thickness() = 0;
  const int16_t cantilever = cmq_end_mode();
  enum { girder_type, column_type, small_beam } kind = girder_type;
  int storey_top = 0;
  bool reverse = false;
  const FlrElA* a = nullptr;
  const int16_t* cell = nullptr;
  if (cantilever != 0) {
    // A cantilever request has no outline entry: its level is used directly and entry 0 means
    // reversed. Levels are turned round to count from the top, so with nz 5, level 1 gives 3.
    storey_top = calc_nz() - rq.level - 1;
    reverse = rq.entry == 0;
  } else {
    a = flr_entry(rq.level, rq.side, rq.entry);
    const FlrElsm* sd = flr_side(rq.level, rq.side);
    if (!a || !sd) return 0;
    if (a->p & flr_type::small_beam)
      kind = small_beam;
    else if (a->p & flr_type::column)
      kind = column_type;
    // Without a slab list there is nothing for a girder or column here, but a small beam goes on
    // because its own weight must still be handed over.
    if (kind != small_beam && rq.lst < 1) return 0;
    const FlrSkn& level = flr_work().SKN[rq.level];
    storey_top = calc_nz() - level.c[2] - 1;
    reverse = sd->p == 1;
    cell = kind == small_beam ? level.c : a->elp;
  }
  const int result = kind == small_beam ? 1 : 0;
  // A polygon over the limit is rejected whole, with a log line and a check message, rather than
  // cut short, which would load the member with a wrong area.
  if (rq.n > kMemberLoadVertices) {
    flr_logf("cmq_element_loads: %d vertices over %d\n", rq.n, kMemberLoadVertices);
    flr_put_chkrsl(kTooManyVertices, cell, 2, 0, 0.0, 0);
    return result;
  }
  if (rq.n < 2) return result;
  // Static, so each call overwrites the frame of the one before; two calls must not run at the
  // same time.
  static CmqSideFrame f;
  cmq_side_frame(rq, rq.n, reverse, f);

  if (kind == small_beam) {
    const int run = a->elp[0];
    // The run number comes from the entry and indexes RESID, so it is checked against the array's
    // range first.
    if (run < 0 || run >= kFlrRuns) return result;
    for (int side = 0; side < 2; ++side)
      small_beam_side(rq, f, flr_work().RESID[run], side, reverse, storey_top, a->elp[3]);
    return result;
  }

  CmqSideTargets t;
  t.column_type = kind == column_type;
  t.girder = girder;
  t.column = column;
  if (!cmq_side_member(rq, f, storey_top, t)) return result;
  // The thickness is kept per face of the piece, slot 1 for a reversed side and slot 0 otherwise,
  // so slabs on both sides of a girder do not overwrite each other. Cantilever parts have no entry
  // to store it in.
  if (cantilever == 0 && a) {
    if (ElmPiece* p = flr_entry_piece(*a)) p->SLB_REC[reverse ? 1 : 0] = cmq_last_thickness();
  }
  return result;
}
