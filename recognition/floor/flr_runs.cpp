// Slab runs between small beams and the member lookups of the floor step.
#include "recognition/floor/flr_runs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/flr_work.h"
#include "calculation/driver/geometry/geo_plane.h"
#include "common/framework/fw_hooks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/gl_elm.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_panel.h"

namespace {

constexpr int kMaxSmallBeams = 5;
// Check message reported when the point, side, run record or level table has no room left.
constexpr int16_t kWorkTablesFull = 53;
constexpr uint32_t kFlrRunsRemoved = 0x8000000;
constexpr double kFlrRunsDegrees = 57.29577951308232;
constexpr int kNear = 3;  // mm: a point this close to an outline point is on it

// The cast truncates toward zero, so half a unit is added on the value's own side first: 2.5 gives
// 3 and -2.5 gives -3.
int32_t flr_runs_round_away(double v) { return static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5); }

const FlrPoint& zp(int i) { return flr_work().ZP[i]; }

// |difference| below 3 mm in x and y (and z when asked).
bool near(const FlrPoint& a, const FlrPoint& b, bool with_z) {
  return std::abs(a.x - b.x) < kNear && std::abs(a.y - b.y) < kNear && (!with_z || std::abs(a.z - b.z) < kNear);
}

// A full table is left unchanged. After a success the new point has index zp_count - 1, which
// WL_FSSB relies on when it notes the beam ends.
bool flr_runs_append_point(const FlrPoint& p) {
  FlrWork& w = flr_work();
  if (w.zp_count >= kZpLimit) return false;
  w.ZP[w.zp_count++] = p;
  return true;
}

// The end nodes of segment cell (x, y): lower index first.
void flr_runs_segment_nodes(int x, int y, int n[2][2]) {
  // An odd y means the segment runs along x: cell (4, 3) lies between nodes (3, 3) and (5, 3),
  // while cell (3, 4) lies between nodes (3, 3) and (3, 5).
  if (y % 2 != 0) {
    n[0][0] = x - 1, n[0][1] = y, n[1][0] = x + 1, n[1][1] = y;
  } else {
    n[0][0] = x, n[0][1] = y - 1, n[1][0] = x, n[1][1] = y + 1;
  }
}

const PSeg* flr_runs_node_at(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c && c->kind == cell_kind::node ? calc_cell_pseg(c) : nullptr;
}

// Compares x and y only, so both cells must be known to belong to the same storey.
bool same_cell(const int16_t elp[], const FlrHit& h) { return elp[0] == h.x && elp[1] == h.y; }

int element_pieces(int x, int y, int z) {
  const WlElm* e = flr_host().element(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
  return e ? std::min<int>(e->N, kWlElmPieces) : 0;
}

// The building of one floor level; a step that cannot be made gives the floor up.
struct FloorBuild {
  int L;              // the new level
  // Doubles as the index of the next free side: a side is filled in at k first and counts once k
  // is raised.
  int k = 0;          // sides made
  bool failed = false;
  FlrSkn& level() { return flr_work().SKN[L]; }
  FlrElsm* side(int i) { return i >= 0 && i < kFlrSides ? &level().ELSM[i] : nullptr; }
};

// The small-beam side k of the new level from point a to point b, and its run record: the
// outline entries of level 0 under each of its ends.
void new_load_entry(FloorBuild& f, int a, int b, int direction, int16_t list, const FlrHit& hit_a, const FlrHit& hit_b) {
  // The side gets a single entry that stands for the whole small beam. That entry has no grid
  // element behind it, so elp[0] holds the index of its run record and elp[3] the list number,
  // instead of a cell and a piece.
  FlrWork& w = flr_work();
  FlrElsm* s = f.side(f.k);
  if (!s || w.rs_cnt < 0 || w.rs_cnt >= kFlrRuns) {
    flr_put_chkrsl(kWorkTablesFull, f.level().c, 2, 0, 0.0, 0);
    f.failed = true;
    return;
  }
  *s = FlrElsm{};
  s->p = static_cast<int16_t>(direction);
  s->lp[0] = static_cast<int16_t>(a), s->lp[1] = static_cast<int16_t>(b);
  s->el_an = 1;
  FlrElA& e = s->EL_A[0];
  e.p = flr_type::small_beam;
  e.slm = -1;
  e.lp[0] = s->lp[0], e.lp[1] = s->lp[1];
  e.elp[3] = list;
  const int r = w.rs_cnt;
  FlrResid& rs = w.RESID[r];
  rs = FlrResid{};
  const FlrSkn& outline = w.SKN[0];
  for (int i = 0; i < 2; ++i) {
    const FlrPoint& pt = zp(i == 0 ? a : b);
    const FlrHit& hit = i == 0 ? hit_a : hit_b;
    int16_t* ps = i == 0 ? rs.ps0 : rs.ps1;
    for (int j = 0; j < outline.mpn && j < kFlrSides; ++j) {
      const FlrElsm& sj = outline.ELSM[j];
      // An outline side matches when it is the element that was hit, or when it ends at this point
      // in all three coordinates. If several sides match, the later one rewrites slot 0 and the
      // count.
      if (!same_cell(sj.elp, hit) && !near(pt, zp(sj.lp[1]), true)) continue;
      const int m = hit.piece, count = sj.el_an;
      if (m < 0 || m >= count) continue;  // another element's piece: nothing to name here
      const FlrElsm& prev = outline.ELSM[sj.wn[0]];
      auto put = [&](int slot, int side, int entry) {
        ps[3 * slot] = 0, ps[3 * slot + 1] = static_cast<int16_t>(side), ps[3 * slot + 2] = static_cast<int16_t>(entry);
      };
      // With p 0 the entries follow the piece order, so piece m is entry m. A point on the joint
      // between two entries rests on both, so the neighbour is noted in slot 1; at the first or
      // last entry that neighbour belongs to the adjoining side.
      if (sj.p == 0) {
        put(0, j, m);
        rs.n[i] = 1;
        if (near(pt, zp(sj.EL_A[m].lp[0]), false)) {
          if (m == 0)
            put(1, sj.wn[0], prev.el_an - 1);
          else
            put(1, j, m - 1);
          rs.n[i] = 2;
        } else if (near(pt, zp(sj.EL_A[m].lp[1]), false)) {
          if (m == count - 1)
            put(1, sj.wn[1], 0);
          else
            put(1, j, m + 1);
          rs.n[i] = 2;
        }
      } else {
        // Of 4 pieces, piece 1 is entry 2. Piece 0 is therefore the last entry in travel, and its
        // end borders the first entry of the next side; piece 3 is entry 0, and its start borders
        // the last entry of the previous side.
        const int e = count - 1 - m;  // the pieces lie in reverse order
        put(0, j, e);
        rs.n[i] = 1;
        if (near(pt, zp(sj.EL_A[e].lp[1]), false)) {
          if (m == 0)
            put(1, sj.wn[1], 0);
          else
            put(1, j, e + 1);
          rs.n[i] = 2;
        } else if (near(pt, zp(sj.EL_A[e].lp[0]), false)) {
          if (m == count - 1)
            put(1, sj.wn[0], prev.el_an - 1);
          else
            put(1, j, e - 1);
          rs.n[i] = 2;
        }
      }
    }
  }
  e.elp[0] = static_cast<int16_t>(r);
  w.rs_cnt = static_cast<int16_t>(r + 1);
  ++f.k;
}

// Re-collects side k of the new level: the element's pieces first to last in travel order;
// a range that holds no piece leaves the side empty. False when the point table is full.
bool recollect(FloorBuild& f, int k, int first, int last) {
  FlrElsm* s = f.side(k);
  if (!s) return false;
  const int r = flr_slot_pieces(s->p, k, first, last, s->elp[0], s->elp[1], s->elp[2]);
  // A range without a piece is no failure: the side is marked empty and the caller leaves it out.
  // Only full work tables make the caller give the floor up.
  if (r == -1) s->el_an = 0;
  if (r != -2) return true;
  flr_put_chkrsl(kWorkTablesFull, f.level().c, 2, 0, 0.0, 0);
  return false;
}

// Copies the outline of level 0 from point zs (on hit_s) around to point ze (on hit_e) into
// the new level from side k on.
void copy_outline_part(FloorBuild& f, const FlrHit& hit_s, const FlrHit& hit_e, int zs, int ze) {
  const FlrSkn& outline = flr_work().SKN[0];
  const int sides = std::min<int>(outline.mpn, kFlrSides);
  int start = -1;
  bool inside = false;
  // Looks for the side where the walk begins. A point at a side's end starts the walk on the next
  // side, and a point within a side starts it there with inside set, so that the part before the
  // point is cut off. Side 0 is not tested by its start point; such a start is found through its
  // cell or as the end of another side.
  for (int i = 0; i < sides && start < 0; ++i) {
    const FlrElsm& s = outline.ELSM[i];
    if (i > 0 && near(zp(zs), zp(s.lp[0]), true)) {
      start = i;
    } else if (near(zp(zs), zp(s.lp[1]), true)) {
      start = s.wn[1];
    } else if (same_cell(s.elp, hit_s)) {
      start = i;
      inside = true;
    }
  }
  if (start < 0) {  // no side of the outline holds the start: the floor cannot be made
    f.failed = true;
    return;
  }
  bool exact = false;
  int j = start;
  for (int step = 0; step < sides; ++step, j = outline.ELSM[j].wn[1]) {
    const FlrElsm& sj = outline.ELSM[j];
    // The end point is where this side begins, so the sides copied so far already reach it.
    if (near(zp(ze), zp(sj.lp[0]), true)) return;
    FlrElsm* s = f.side(f.k);
    if (!s) {
      flr_put_chkrsl(kWorkTablesFull, f.level().c, 2, 0, 0.0, 0);
      f.failed = true;
      return;
    }
    *s = sj;
    const bool first = step == 0;
    // Keeps the pieces from the one that was hit to the end of the side in travel direction. With
    // 5 pieces and a hit on piece 2 these are 2 to 4 for p 0, and 2 down to 0 otherwise. The side
    // and its first entry then start at the small-beam point instead of the node.
    if (first && inside) {
      const int n = element_pieces(s->elp[0], s->elp[1], s->elp[2]);
      if (!recollect(f, f.k, hit_s.piece, s->p == 0 ? n - 1 : 0)) {
        f.failed = true;
        return;
      }
      s->lp[0] = static_cast<int16_t>(zs);
      if (s->el_an > 0) {
        s->EL_A[0].lp[0] = s->lp[0];
        s->EL_A[s->el_an - 1].lp[1] = s->lp[1];
      }
    }
    // An empty side is not counted, so its slot is overwritten by the next one.
    if (s->el_an > 0) ++f.k;
    if (near(zp(ze), zp(sj.lp[1]), true)) exact = true;
    // The end point lies within this side, so the side just copied is collected again, now up to
    // the piece that was hit, and cut at the point. If the end point is the side's own end, exact
    // keeps the side whole and the next step ends the walk.
    if (same_cell(sj.elp, hit_e) && !exact) {
      FlrElsm* t = f.side(f.k - 1);
      if (!t) {
        f.failed = true;
        return;
      }
      int from;
      // When the walk starts and ends on the same side, the new range must keep the cut at the
      // start too, so it begins at the piece hit there. Otherwise it begins at the side's first
      // piece in travel: piece 0 for p 0, the highest piece for the reverse direction.
      if (first)
        from = inside ? hit_s.piece : (t->p == 0 ? 0 : sj.el_an - 1);
      else
        from = t->p == 0 ? 0 : element_pieces(t->elp[0], t->elp[1], t->elp[2]) - 1;
      if (!recollect(f, f.k - 1, from, hit_e.piece)) {
        f.failed = true;
        return;
      }
      if (t->el_an > 0) {
        if (first) {
          t->lp[0] = static_cast<int16_t>(zs);
          t->EL_A[0].lp[0] = t->lp[0];
          t->EL_A[t->el_an - 1].lp[1] = t->lp[1];
        }
        t->lp[1] = static_cast<int16_t>(ze);
        t->EL_A[t->el_an - 1].lp[1] = t->lp[1];
        t->EL_A[0].lp[0] = t->lp[0];
      } else {
        --f.k;
      }
      return;
    }
  }
}

void clear(double v[3]) { v[0] = v[1] = v[2] = 0; }

// Around each small-beam side the members are loaded between the points where the small
// beam meets them, without end lengths.
void fssb_finish(int L) {
  FlrSkn& lv = flr_work().SKN[L];
  const int sides = std::min<int>(lv.mpn, kFlrSides);
  auto at = [&](int i) -> FlrElsm& { return lv.ELSM[i]; };
  for (int s = 0; s < sides; ++s) {
    const FlrElsm& sb = at(s);
    // A small-beam side is recognised by its one entry of small-beam type, as new_load_entry makes
    // it.
    if (sb.el_an != 1 || !(sb.EL_A[0].p & flr_type::small_beam)) continue;
    FlrElsm& q = at(sb.wn[0]);
    if (q.el_an > 0) {
      FlrElA& last = q.EL_A[q.el_an - 1];
      clear(last.md_l_L), clear(last.md_l_R);
      FlrElsm& before = at(q.wn[0]);
      // The entry before the last one loses just the end length that faces it. If the side has a
      // single entry, that neighbour is the last entry of the side before, reached through the wn
      // links; the far side of the small beam is handled the same way.
      if (q.el_an > 1)
        clear(q.EL_A[q.el_an - 2].md_l_R);
      else if (before.el_an > 0)
        clear(before.EL_A[before.el_an - 1].md_l_R);
    }
    FlrElsm& t = at(sb.wn[1]);
    if (t.el_an > 0) {
      clear(t.EL_A[0].md_l_L), clear(t.EL_A[0].md_l_R);
      FlrElsm& after = at(t.wn[1]);
      if (t.el_an > 1)
        clear(t.EL_A[1].md_l_L);
      else if (after.el_an > 0)
        clear(after.EL_A[0].md_l_L);
    }
  }
}

// The point search over the noted side cells, each with end class 0 and then 1.
bool find_piece(const int16_t (*cells)[3], int count, int point, FlrHit& hit) {
  const FlrPoint& p = zp(point);
  const int32_t pt[3] = {p.x, p.y, p.z};
  int32_t out[3];
  // The first cell and end class that give a unique piece win. On false, hit may still have been
  // written, so it must not be used.
  for (int i = 0; i < count; ++i)
    for (int a = 0; a < 2; ++a)
      if (flr_piece_at_point(a, cells[i], pt, hit, out) == 1) return true;
  return false;
}

}  // namespace

// Splits a panel with n small beams into n + 1 floors, each a new level bounded by one or two
// small beams and the outline parts between them. Level 0 must already hold the outline. The beam
// ends are added to the point table, each end is located on a piece of an outline member, and the
// floor's sides are then laid in one closed round. The result is 0 in every case; tables that are
// full are reported as check results.
int WL_FSSB(const int16_t cell[3], int mat) {
  flr_logf("WL_FSSB(%d,%d,%d) START\n", cell[0], cell[1], cell[2]);
  FlrWork& w = flr_work();
  const SSeg* panel = calc_cell_sseg(calc_cell(cell[0], cell[1], cell[2]));
  const int n = panel ? panel->beam_count : 0;
  if (n < 1 || n > kMaxSmallBeams) {
    // Small beams that were never made: the panel is loaded whole, as one without them.
    flr_logf("WL_FSSB(%d,%d,%d) small beams(%d): loaded whole\n", cell[0], cell[1], cell[2], n);
    flr_logf("WL_FSSB(%d,%d,%d) END\n", cell[0], cell[1], cell[2]);
    return 0;
  }
  // o and 1 - o are the travel directions of the small-beam sides: a side from an A end to a B end
  // gets 1 - o, the way back gets o.
  const int o = (panel->beam_flags & 0x1) == 0 ? 1 : 0;
  FlrSkn& outline = w.SKN[0];
  const int sides = std::min<int>(outline.mpn, kFlrSides);
  int16_t noted[4][3];
  int count = 0;
  // Notes one cell for each turn of the outline, testing y, x and y in turn against the side
  // before. Cells (2,1), (4,1), (5,2), (4,3), (2,3), (1,2) give (2,1), (5,2), (4,3) and (1,2).
  // They are the reference cells from which the point search tells candidate pieces apart.
  for (int s = 0; s < sides && count < 4; ++s) {
    const int16_t* e = outline.ELSM[s].elp;
    const int16_t* before = s > 0 ? outline.ELSM[s - 1].elp : e;
    const bool take = count == 0 || (count == 2 ? e[0] != before[0] : e[1] != before[1]);
    if (!take) continue;
    std::copy(e, e + 3, noted[count]);
    ++count;
  }
  int A[kMaxSmallBeams], B[kMaxSmallBeams];
  for (int d = 0; d < n; ++d) {
    const int16_t* line = panel->beam_table[d + 1];
    // The table holds the beam ends as offsets from the panel's reference point; row d + 1 belongs
    // to small beam d.
    const FlrPoint a{panel->ref_x + line[0], panel->ref_y + line[1], panel->ref_z + line[2]};
    const FlrPoint b{panel->ref_x + line[3], panel->ref_y + line[4], panel->ref_z + line[5]};
    if (!flr_runs_append_point(a) || !flr_runs_append_point(b)) {
      flr_put_chkrsl(kWorkTablesFull, cell, 2, 0, 0.0, 0);
      outline.mpn = 0;
      flr_logf("WL_FSSB(%d,%d,%d) END\n", cell[0], cell[1], cell[2]);
      return 0;
    }
    A[d] = w.zp_count - 2, B[d] = w.zp_count - 1;
  }
  const double angle = std::atan2(static_cast<double>(zp(B[0]).y - zp(A[0]).y), static_cast<double>(zp(B[0]).x - zp(A[0]).x)) * kFlrRunsDegrees;
  // The first beam's angle decides for all of them, so the beams keep the same sense relative to
  // each other. With o 0, a beam from (0, 0) to (0, 3000) has 90 degrees, so A and B are exchanged
  // and it runs downward.
  if ((o == 0 && angle >= 45 && angle <= 90) || (o == 1 && angle >= -180 && angle < -135))
    for (int d = 0; d < n; ++d) std::swap(A[d], B[d]);

  for (int d = 0; d <= n; ++d) {
    const int L = w.level_count;
    if (L >= kFlrLevels) {
      flr_put_chkrsl(kWorkTablesFull, cell, 2, 0, 0.0, 0);
      break;
    }
    FloorBuild f{L};
    FlrSkn& lv = f.level();
    lv = FlrSkn{};
    std::copy(cell, cell + 3, lv.c);
    lv.lst = mat != 0 ? sseg_mat_slab(*panel, d) : panel->strip_slab[d];
    // The counts before this floor, to which a floor that fails is rolled back.
    const int16_t points_before = w.zp_count, runs_before = w.rs_cnt;
    // The ends this floor's small beams rest on: first, last or middle floor.
    const int first = d == 0 ? 0 : d - 1;
    FlrHit h[4];
    bool found;
    if (d == 0 || d == n) {
      found = find_piece(noted, count, A[first], h[0]) && find_piece(noted, count, B[first], h[1]);
    } else {
      // The ends are searched in the order in which the round passes them after the first small
      // beam. With n = 2, floor 1 lies between beams 0 and 1 and needs B[1], B[0], A[0] and A[1].
      found = find_piece(noted, count, B[d], h[0]) && find_piece(noted, count, B[d - 1], h[1]) &&
              find_piece(noted, count, A[d - 1], h[2]) && find_piece(noted, count, A[d], h[3]);
    }
    // Nothing has been appended yet and the level count is unchanged, so the next floor simply
    // reuses this level.
    if (!found) continue;
    if (d == 0) {
      new_load_entry(f, A[0], B[0], 1 - o, panel->beam_list[0], h[0], h[1]);
      if (!f.failed) copy_outline_part(f, h[1], h[0], B[0], A[0]);
    } else if (d == n) {
      new_load_entry(f, B[n - 1], A[n - 1], o, panel->beam_list[n - 1], h[1], h[0]);
      if (!f.failed) copy_outline_part(f, h[0], h[1], A[n - 1], B[n - 1]);
    } else {
      // Each part must begin at the point where the one before ended: A[d] to B[d] along one beam,
      // the outline to B[d - 1], back along the other beam to A[d - 1], and the outline to A[d].
      // The outline parts are copied forward, so the round turns the same way as level 0.
      new_load_entry(f, A[d], B[d], 1 - o, panel->beam_list[d], h[3], h[0]);
      if (!f.failed) copy_outline_part(f, h[0], h[1], B[d], B[d - 1]);
      if (!f.failed) new_load_entry(f, B[d - 1], A[d - 1], o, panel->beam_list[d - 1], h[1], h[2]);
      if (!f.failed) copy_outline_part(f, h[2], h[3], A[d - 1], A[d]);
    }
    if (f.failed || f.k < 1) {
      // Never keep a half-made floor: its points and run records go with it.
      w.zp_count = points_before;
      w.rs_cnt = runs_before;
      lv.mpn = 0;
      continue;
    }
    for (int i = 0; i < f.k; ++i) {
      lv.ELSM[i].wn[0] = static_cast<int16_t>(i - 1);
      lv.ELSM[i].wn[1] = static_cast<int16_t>(i + 1);
    }
    // Closes the ring, since the loop left -1 and k at its two ends. With 4 sides, side 0 follows
    // side 3 and side 3 leads to side 0.
    lv.ELSM[0].wn[0] = static_cast<int16_t>(f.k - 1);
    lv.ELSM[f.k - 1].wn[1] = 0;
    lv.mpn = static_cast<int16_t>(f.k);
    // Needs the side count and the links set just before. The level is counted only afterwards,
    // because flr_slot_pieces writes to the level whose index is the level count.
    fssb_finish(L);
    w.level_count = static_cast<int16_t>(L + 1);
  }
  // The floors replace the outline as faces. Only its side count is cleared; the sides and entries
  // stay in the table, where the run records refer to them.
  outline.mpn = 0;
  flr_dump_levels();
  flr_logf("WL_FSSB(%d,%d,%d) END\n", cell[0], cell[1], cell[2]);
  return 0;
}

int flr_point_on_piece(const double start[2], const double end[2], const double p[2]) {
  // Within 5 mm of an end the direction to the point says little, so the ends are tested before
  // the angle. The start comes first, so a point near both ends of a very short piece gets class
  // 0.
  if (std::fabs(p[0] - start[0]) < 5 && std::fabs(p[1] - start[1]) < 5) return 0;
  if (std::fabs(p[0] - end[0]) < 5 && std::fabs(p[1] - end[1]) < 5) return 1;
  const double l = std::hypot(end[0] - start[0], end[1] - start[1]);
  const double s = std::hypot(p[0] - start[0], p[1] - start[1]);
  if (s > l) return -1;
  const double to_p = std::atan2(p[1] - start[1], p[0] - start[0]) * kFlrRunsDegrees;
  const double along = std::atan2(end[1] - start[1], end[0] - start[0]) * kFlrRunsDegrees;
  // Allows 2.2 degrees off the piece's direction, about 38 mm sideways at 1000 mm from the start.
  // A point that passes gets the class of the nearer half: on a 2000 mm piece, 900 gives 0 and
  // 1000 gives 1.
  if (std::fabs(to_p - along) >= 2.2) return -1;
  return s < l / 2 ? 0 : 1;
}

int flr_pick_piece(int a, const int16_t ref[3], int count, const FlrCandidate* c, FlrHit& hit) {
  auto take = [&](const FlrCandidate& k) {
    hit.x = k.x, hit.y = k.y, hit.z = ref[2], hit.piece = k.piece;
  };
  // A sole candidate is taken whatever its end class. Otherwise the candidates are narrowed by end
  // class, by the reference cell's grid line and by the wall or column mark, until one is left.
  if (count == 1) {
    take(c[0]);
    return 1;
  }
  FlrCandidate kept[kFlrCandidates];
  int n = 0;
  for (int i = 0; i < count && i < kFlrCandidates; ++i)
    if (c[i].end_class == a) kept[n++] = c[i];
  if (n == 1) {
    take(kept[0]);
    return 1;
  }
  // An odd y makes the reference a segment along x, so candidates in its row stay; otherwise those
  // in its column do. The list is compacted in place, which works because the write index cannot
  // pass the read index.
  const bool along_x = ref[1] % 2 != 0;
  int m = 0;
  for (int i = 0; i < n; ++i)
    if (along_x ? kept[i].y == ref[1] : kept[i].x == ref[0]) kept[m++] = kept[i];
  if (m == 1) {
    take(kept[0]);
    return 1;
  }
  int q = 0;
  for (int i = 0; i < m; ++i)
    if (kept[i].wall_column) kept[q++] = kept[i];
  if (q == 1) {
    take(kept[0]);
    return 1;
  }
  // Several marked candidates still fill hit with the first of them, but the result 0 says that
  // the choice was not unique.
  if (q > 0) take(kept[0]);
  return 0;
}

int flr_piece_at_point(int a, const int16_t ref[3], const int32_t point[3], FlrHit& hit, int32_t out[3]) {
  // The point is handed back as given; it is not moved onto the piece that is found.
  std::copy(point, point + 3, out);
  const int z = ref[2];
  const double p[2] = {static_cast<double>(point[0]), static_cast<double>(point[1])};
  FlrCandidate cands[kFlrCandidates];
  int count = 0;
  for (int y = 1; y <= calc_ny() - 2; ++y)
    for (int x = 1; x <= calc_nx() - 2; ++x) {
      const IdSeg* c = calc_cell(x, y, z);
      if (!c || c->kind != cell_kind::segment || !(c->flags & 0x5) || (c->flags & kFlrRunsRemoved)) continue;
      int nodes[2][2];
      flr_runs_segment_nodes(x, y, nodes);
      const PSeg* n0 = flr_runs_node_at(nodes[0][0], nodes[0][1], z);
      const PSeg* n1 = flr_runs_node_at(nodes[1][0], nodes[1][1], z);
      if (!n0 || !n1) continue;
      const double q0[2] = {static_cast<double>(n0->x), static_cast<double>(n0->y)};
      const double q1[2] = {static_cast<double>(n1->x), static_cast<double>(n1->y)};
      double d = 0;
      if (geo_point_line_dist(q0, q1, p, &d) != 0 || d > 1) continue;
      const double dx = q1[0] - q0[0], dy = q1[1] - q0[1], dz = static_cast<double>(n1->z - n0->z);
      // Nodes that coincide in plan give no direction along which to lay the pieces.
      if (std::fabs(dx) <= 0.1 && std::fabs(dy) <= 0.1) continue;
      const double t = std::atan2(dy, dx), l = std::hypot(dx, dy);
      // Turns lengths along the slope into plan lengths. With a rise of 750 over 1000 the factor
      // is 0.8, so a piece of 1250 covers 1000 in plan. Pieces with bit 0 of P set keep their
      // length unreduced.
      const double slope = l > 1 ? std::cos(std::atan2(dz, l)) : 1.0;
      const WlElm* e = flr_host().element(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
      const int pieces = e ? std::min<int>(e->N, kWlElmPieces) : 0;
      double s = 0;
      for (int u = 0; u < pieces; ++u) {
        const ElmPiece& pc = e->ELM[u];
        const double len = (pc.P & 0x1) ? pc.OT[0] : pc.OT[0] * slope;
        const double a0[2] = {q0[0] + s * std::cos(t), q0[1] + s * std::sin(t)};
        // Must come before the tests that skip a piece, because the next piece starts where this
        // one ends.
        s += len;
        const double a1[2] = {q0[0] + s * std::cos(t), q0[1] + s * std::sin(t)};
        double dp = 0;
        if (geo_point_line_dist(a0, a1, p, &dp) != 0 || dp > 2) continue;
        const int cls = flr_point_on_piece(a0, a1, p);
        if (cls < 0 || count >= kFlrCandidates) continue;
        cands[count++] = FlrCandidate{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(u),
                                      static_cast<uint8_t>(cls), static_cast<uint8_t>(pc.P & 0x1), dp};
      }
    }
  if (count == 0) return 0;
  return flr_pick_piece(a, ref, count, cands, hit);
}

// Without an explicit choice, end lengths are taken along the slope except during a mat build.
int flr_line_refine(int level, int side, int entry, int32_t out[6]) {
  return flr_line_refine(level, side, entry, out, !flr_host().mat_build);
}

int flr_line_refine(int level, int side, int entry, int32_t out[6], bool along_slope) {
  const FlrElA* a = flr_entry(level, side, entry);
  const FlrElsm* sd = flr_side(level, side);
  // Small-beam entries are turned away before the element lookup, because their elp holds a run
  // record index and a list number rather than a cell and a piece.
  if (!a || !sd || (a->p & flr_type::small_beam)) return 0;
  const WlElm* e = flr_host().element(a->elp[0], a->elp[1], a->elp[2]);
  if (!e || a->elp[3] < 0 || a->elp[3] >= kWlElmPieces) return 0;
  const int32_t rec = e->ELM[a->elp[3]].GL_REC;
  GlElm gl{};
  if (rec < 0 || rec >= wfc_rcnt(F_GL_ELM) || wfc_read(F_GL_ELM, rec, 1, &gl) < 0) return 0;
  flr_piece_ends(sd->p, level, side, entry, out);
  const double dx = out[3] - out[0], dy = out[4] - out[1], dz = out[5] - out[2];
  if (std::fabs(dx) <= 0.1 && std::fabs(dy) <= 0.1) return 0;
  const double t = std::atan2(dy, dx), plan = std::hypot(dx, dy);
  double s = 0, c = 1;
  // s is the rise per unit of plan length and c reduces an end length to plan. For 4000 in plan
  // and a rise of 3000, s is 0.75 and c is 0.8, so an end length of 500 moves the end 400 in plan
  // and 300 in height. Without along_slope it moves 500 and 375. A height difference of up to 1
  // counts as level.
  if (std::fabs(dz) > 1) s = dz / plan, c = along_slope ? std::cos(std::atan2(dz, plan)) : 1.0;
  const int d = sd->p;
  // MD_L is stored in the element's own direction, so the two end lengths change places when the
  // side travels against it.
  const auto lead = static_cast<int32_t>((d == 0 ? gl.MD_L[0] : gl.MD_L[1]) * c);
  const auto trail = static_cast<int32_t>((d == 0 ? gl.MD_L[1] : gl.MD_L[0]) * c);
  const double u[3] = {std::cos(t), std::sin(t), s};
  for (int k = 0; k < 3; ++k) {
    // Positive lengths stretch the line at both ends: the start moves back against the travel
    // direction and the end moves on along it.
    out[k] -= flr_runs_round_away(lead * u[k]);
    out[3 + k] += flr_runs_round_away(trail * u[k]);
  }
  return 1;
}

// Traces the levels with their sides. After a split, level 0 shows no sides because WL_FSSB has
// cleared its count.
void flr_dump_levels() {
  const FlrWork& w = flr_work();
  char line[160];
  for (int l = 0; l < w.level_count && l < kFlrLevels; ++l) {
    const FlrSkn& lv = w.SKN[l];
    std::snprintf(line, sizeof line, "SKN[%d] mpn(%d) c(%d,%d,%d) lst(%d)\n", l, lv.mpn, lv.c[0], lv.c[1], lv.c[2], lv.lst);
    fw_trace(line);
    for (int s = 0; s < lv.mpn && s < kFlrSides; ++s) {
      const FlrElsm& e = lv.ELSM[s];
      std::snprintf(line, sizeof line, "  ELSM[%d] p(%d) elp(%d,%d,%d) lp(%d,%d) wn(%d,%d) el_an(%d)\n", s, e.p, e.elp[0],
                    e.elp[1], e.elp[2], e.lp[0], e.lp[1], e.wn[0], e.wn[1], e.el_an);
      fw_trace(line);
    }
  }
}
