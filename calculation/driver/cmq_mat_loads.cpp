// Slab member loads of the mat foundation's floor division.
#include "calculation/driver/cmq_mat_loads.h"

#include <algorithm>
#include <cmath>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/cmq_members.h"
#include "common/storage/wfc_paths.h"

namespace {

CmqMatArrays g_arrays;

constexpr int kColumnLength = 1000;  // mm: the stand-in span of a column receiver

enum SideClass { girder_type = 0, column_type = 1, no_member = 2 };

int32_t half_up(double v) { return static_cast<int32_t>(v + 0.5); }

CmqPt point(const int32_t p[3]) {
  return CmqPt{static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}

double distance(const CmqPt& a, const CmqPt& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The element piece of a slot that holds an element position; nullptr for a piece outside
// its element.
ElmPiece* piece_of(const FlrElA& a) {
  WlElm* e = ELMS(a.elp[0], a.elp[1], a.elp[2]);
  if (!e || a.elp[3] < 0 || a.elp[3] >= kWlElmPieces || a.elp[3] >= e->N) return nullptr;
  return &e->ELM[a.elp[3]];
}

bool girder_in_table(int32_t frd) { return g_arrays.girders && frd >= 0 && frd < g_arrays.girder_count; }
bool column_in_table(int32_t frd) { return g_arrays.columns && frd >= 0 && frd < g_arrays.column_count; }
KwKjgwSat* girder_ground(int32_t frd) { return g_arrays.girder_ground ? &g_arrays.girder_ground[frd] : nullptr; }
KwKjcwSat* column_ground(int32_t frd) { return g_arrays.column_ground ? &g_arrays.column_ground[frd] : nullptr; }

// The local records of the receivers at one end of a side without member, and which of them
// took the load (their member-load record numbers, -1 none).
struct EndShares {
  KwKjgw girder[2]{};
  KwKjgwSat girder_ground[2]{};
  KwKjcw column[2]{};
  KwKjcwSat column_ground[2]{};
  int32_t girder_frd[2] = {-1, -1};
  int32_t column_frd[2] = {-1, -1};
};

// One end k (0 at P1, 1 at P2) of a side without member: each receiver takes its share into
// its own records or into the local ones, which are then shared out.
void transfer_end(const FloorLoadRequest& rq, const CmqSideFrame& f, const FlrResid& rs, int k, bool reverse,
                  int storey_top, int16_t beam, const CmqSideTargets& t) {
  int count = std::min<int>(rs.n[k], 2);
  const int16_t* ps = k == 0 ? rs.ps0 : rs.ps1;
  const FlrElA* at[2] = {flr_entry(ps[0], ps[1], ps[2]), flr_entry(ps[3], ps[4], ps[5])};
  // A receiver that is itself a side without member holds no element position.
  auto usable = [&](int j) { return at[j] && !(at[j]->p & flr_type::small_beam); };
  if (count == 2 && usable(0) && usable(1) && !(at[0]->p & flr_type::column) && !(at[1]->p & flr_type::column)) {
    const ElmPiece* p0 = piece_of(*at[0]);
    const ElmPiece* p1 = piece_of(*at[1]);
    if (p0 && p1 && p0->FRD == p1->FRD) count = 1;  // the joint of one member: it takes the load once
  }
  const CmqPt side[2] = {point(rq.line[0]), point(rq.line[1])};
  EndShares sh;
  for (int j = 0; j < count; ++j) {
    if (!usable(j)) continue;
    const ElmPiece* piece = piece_of(*at[j]);
    if (!piece) continue;
    const int32_t frd = piece->FRD;
    const FlrElsm* row = flr_side(ps[3 * j], ps[3 * j + 1]);
    const bool receiver_mirrored = row && row->p != 0;
    MemberLoadPolygon m = cmq_side_polygon(f, 0);
    m.SLAB_NO = rq.lst;
    m.GIRDER_NO = beam;
    m.STOREY_TOP = static_cast<int16_t>(storey_top);
    m.BYTE_B = static_cast<uint8_t>(cmq_end_mode());
    if (at[j]->p & flr_type::column) {
      if (!column_in_table(frd)) continue;
      m.OUT.column = &g_arrays.columns[frd];
      m.GROUND.column = column_ground(frd);
      m.LEN = kColumnLength;
      m.POS = count == 2 ? 0 : kColumnLength / 2;
      m.BYTE_A = static_cast<uint8_t>(k ^ (reverse ? 1 : 0));
      if (cmq_transfer_column(m, sh.column[j], t.bts, &sh.column_ground[j], t.mat) == 1) sh.column_frd[j] = frd;
      continue;
    }
    if (!girder_in_table(frd)) continue;
    int32_t e[2][3] = {};
    const int found = matfl_side_geom(ps[3 * j], ps[3 * j + 1], ps[3 * j + 2], at[j]->elp, e);
    if (found == 0) {
      if (matfl_side_dir(ps[3 * j], ps[3 * j + 1], ps[3 * j + 2], e) != 1) continue;
    } else if (found != 1) {
      continue;  // the floor division reports such a member itself
    }
    const CmqPt ends[2] = {point(e[0]), point(e[1])};
    m.OUT.girder = &g_arrays.girders[frd];
    m.GROUND.girder = girder_ground(frd);
    m.LEN = half_up(distance(ends[0], ends[1]));
    // Which end of the side rests on the receiver: the one its two ends lie nearer to.
    const bool second_end = cmq_same_segment(side, ends) == 1;
    m.BYTE_A = static_cast<uint8_t>((second_end ? 1 : 0) ^ (reverse ? 1 : 0));
    m.POS = cmq_receiver_position(second_end ? side[1] : side[0], ends, m.LEN, count, receiver_mirrored);
    if (cmq_transfer_girder(m, sh.girder[j], t.bts, &sh.girder_ground[j], t.mat) == 1) sh.girder_frd[j] = frd;
  }
  const int32_t* g = sh.girder_frd;
  const int32_t* c = sh.column_frd;
  auto to_girder = [&](int j, double factor, bool rows) {
    const int32_t n = g[j];
    (rows ? cmq_side_a : cmq_side_b)(g_arrays.girders[n], sh.girder[j], factor, girder_ground(n), &sh.girder_ground[j]);
  };
  auto to_column = [&](int j, double factor) {
    const int32_t n = c[j];
    cmq_side_c(g_arrays.columns[n], sh.column[j], factor, column_ground(n), &sh.column_ground[j]);
  };
  if (count == 1) {
    if (g[0] >= 0)
      to_girder(0, 1.0, true);
    else if (c[0] >= 0)
      to_column(0, 1.0);
  } else if (count == 2) {
    if (g[0] >= 0 && g[1] >= 0) {
      to_girder(0, 0.5, false);
      to_girder(1, 0.5, false);
    } else if (c[0] >= 0 && c[1] >= 0) {
      to_column(0, 0.5);
      to_column(1, 0.5);
    } else if (g[0] >= 0 && c[1] >= 0) {
      to_column(1, 1.0);
    } else if (c[0] >= 0 && g[1] >= 0) {
      to_column(0, 1.0);
    }
  }
}

}  // namespace

CmqMatArrays& cmq_mat_arrays() { return g_arrays; }

int cmq_member_loads_core(const FloorLoadRequest& rq, const CmqSideTargets& target) {
  cmq_last_thickness() = 0;
  int kind = girder_type;
  int storey_top = 0;
  bool reverse = false;
  const FlrElA* slot = nullptr;
  if (cmq_load_mode() != 0 && cmq_end_mode() != 0) {
    // A cantilever root counts as a girder-type member of its own.
    storey_top = calc_nz() - rq.level - 1;
    reverse = rq.entry == 0;
  } else {
    slot = flr_entry(rq.level, rq.side, rq.entry);
    const FlrElsm* row = flr_side(rq.level, rq.side);
    if (!slot || !row) return 0;
    if (slot->p & flr_type::small_beam) kind += no_member;
    if (slot->p & flr_type::column) kind += column_type;
    if (rq.lst < 1 && kind < no_member) return 0;
    storey_top = calc_nz() - flr_work().SKN[rq.level].c[2] - 1;
    reverse = row->p != 0;
  }
  if (rq.n > kCmqSideCorners) {
    wfc_logf("cmq_member_loads: storey %d row %d slot %d: %d corners over %d\n", rq.level, rq.side, rq.entry, rq.n,
             kCmqSideCorners);
    return 0;
  }
  CmqSideFrame f;
  cmq_side_frame(rq, rq.n, reverse, f);

  if (kind >= no_member) {
    const int run = slot->elp[0];
    if (run < 0 || run >= kFlrRuns) return 1;
    for (int k = 0; k < 2; ++k) transfer_end(rq, f, flr_work().RESID[run], k, reverse, storey_top, slot->elp[3], target);
    return 1;
  }

  CmqSideTargets t = target;
  t.column_type = kind == column_type;
  if (!cmq_side_member(rq, f, storey_top, t)) return 0;
  if (cmq_end_mode() == 0 && slot) {
    if (ElmPiece* p = piece_of(*slot)) p->SLB_REC[reverse ? 1 : 0] = cmq_last_thickness();
  }
  return 0;
}

int cmq_member_loads(const FloorLoadRequest& rq, const CmqSideTargets& target, int tip_edge, int32_t tip_load,
                     int16_t end_mode) {
  return cmq_cantilever_call(tip_edge, tip_load, end_mode, [&] { return cmq_member_loads_core(rq, target); });
}
