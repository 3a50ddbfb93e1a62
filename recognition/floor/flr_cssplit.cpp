// Cantilever-slab split along its members.
#include "recognition/floor/flr_cssplit.h"

#include <cmath>
#include <vector>

#include "calculation/driver/flr_work.h"
#include "calculation/driver/poly_split.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/slc.h"
#include "recognition/floor/cmq_elements.h"
#include "recognition/floor/flr_cslab.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_loads.h"
#include "recognition/floor/flr_panel.h"
#include "recognition/floor/flr_runs.h"

namespace {

// Divides the cantilever slab's polygon among the member pieces under its inner edge and loads the
// parts onto them. flr_cs_split numbers the pieces of level 0, cuts the polygon at their joints
// along the bisectors, and passes the parts to flr_cs_part_load, which builds the load request for
// the member's records. The run has to be collected in level 0 and flr_cs_state filled beforehand,
// since heights come from its polygon and the edge load is placed by its outer edge. Points 0 and
// 1 of the polygon have to be the inner edge.
constexpr int16_t kFlrCssplitUnsound = 53;
constexpr double kDegrees = 57.29577951308232;
constexpr double kBisector = 50000;  // mm: longer than any slab
constexpr double kSame = 0.01;       // a part point this close to the one before is dropped
constexpr double kNoTurn = 0.2;      // degrees: a run turning back within this makes no cut

int32_t flr_cssplit_round_away(double v) { return static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5); }

struct Pt3 {
  double x, y, z;
};

// Each point's height from the slab's plane.
void heights(std::vector<Pt3>& part) {
  for (Pt3& p : part) {
    const double q[2] = {p.x, p.y};
    p.z = flr_point_height(q, 4, flr_cs_state().polygon);
  }
}

// Compares with the last point kept, height included, so it has to run after heights: a cut point
// has z 0 until then.
void drop_repeats(std::vector<Pt3>& part) {
  std::vector<Pt3> kept;
  for (const Pt3& p : part) {
    if (!kept.empty()) {
      const Pt3& b = kept.back();
      if (std::fabs(p.x - b.x) < kSame && std::fabs(p.y - b.y) < kSame && std::fabs(p.z - b.z) < kSame) continue;
    }
    kept.push_back(p);
  }
  part.swap(kept);
}

int load_part(int side, int entry, const std::vector<Pt3>& part) {
  std::vector<double> flat;
  for (const Pt3& p : part) flat.insert(flat.end(), {p.x, p.y, p.z});
  return flr_cs_part_load(side, entry, static_cast<int>(part.size()), reinterpret_cast<const double(*)[3]>(flat.data()));
}

}  // namespace

int flr_cs_split(int n, const int32_t (*points)[3]) {
  FlrWork& w = flr_work();
  FlrSkn& lv = w.SKN[0];
  if (n > kZpLimit) {
    flr_logf("sln(%d)>ZP_LIM(%d)\n", n, kZpLimit);
    flr_put_chkrsl(kFlrCssplitUnsound, lv.c, 2, 0, 0.0, 0);
    return -1;
  }
  if (n < 1) return 0;
  std::vector<Pt3> poly(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const int32_t* p = points[i == n ? 0 : i];
    poly[static_cast<size_t>(i)] = Pt3{static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
  }
  // The joints: each numbered piece's start, and the end of the last.
  std::vector<PolyPt> joint(kFlrSides * kFlrEntries + 1);
  int K = 0;
  const int sides = lv.mpn < kFlrSides ? lv.mpn : kFlrSides;
  for (int s = 0; s < sides; ++s)
    for (int e = 0; e < lv.ELSM[s].el_an && e < kFlrEntries; ++e) {
      FlrElA& a = lv.ELSM[s].EL_A[e];
      double ends[4];
      if (flr_member_ends(0, s, e, ends) == 0) {
        a.slm = -1;
        continue;
      }
      // Pieces without ends get -1 and no number, so joint K + 1 holds this piece's end only until
      // the next numbered piece overwrites it with its own start.
      a.slm = static_cast<int16_t>(K);
      joint[static_cast<size_t>(K)] = PolyPt{ends[0], ends[1]};
      joint[static_cast<size_t>(K) + 1] = PolyPt{ends[2], ends[3]};
      ++K;
    }
  int cuts = 0;
  std::vector<Pt3> previous;  // the last part made
  Pt3 cut_point{};
  int cut_edge = 0;
  for (int s = 0; s < sides; ++s)
    for (int e = 0; e < lv.ELSM[s].el_an && e < kFlrEntries; ++e) {
      const int R = lv.ELSM[s].EL_A[e].slm;
      if (R == -1) continue;
      bool last = R == K - 1;
      Pt3 cut{};
      int edge = -1;
      if (!last) {
        const PolyPt& j0 = joint[static_cast<size_t>(R)];
        const PolyPt& j1 = joint[static_cast<size_t>(R) + 1];
        const PolyPt& j2 = joint[static_cast<size_t>(R) + 2];
        const double L = std::atan2(j1.y - j0.y, j1.x - j0.x) * kDegrees;
        const double J = poly_angle(j0, j1, j2);
        // A piece passed over here gets no part, and the cut state stays that of the last part
        // made.
        if ((J >= -kNoTurn && J <= kNoTurn) || (J >= 360 - kNoTurn && J <= 360 + kNoTurn)) continue;
        // F is in radians. For a run along x, L = 0, with J = 180 it stands for 90 degrees: square
        // to the run and on its left, where the walking order keeps the slab.
        const double F = (L + J / 2) / kDegrees;
        const double a[2] = {j1.x, j1.y};
        const double b[2] = {j1.x + kBisector * std::cos(F), j1.y + kBisector * std::sin(F)};
        // Edge 0 is the inner edge, where the bisector starts, so the search begins at 1; edge n -
        // 1 closes to the repeated first point. The first edge met is taken.
        for (int k = 1; k <= n - 1 && edge < 0; ++k) {
          const double c0[2] = {poly[static_cast<size_t>(k)].x, poly[static_cast<size_t>(k)].y};
          const double c1[2] = {poly[static_cast<size_t>(k) + 1].x, poly[static_cast<size_t>(k) + 1].y};
          double x[2];
          if (flr_cross(a, b, c0, c1, x) == 0) edge = k, cut = Pt3{x[0], x[1], 0};
        }
        if (edge < 0) last = true;  // the bisector meets nothing: the rest goes to this piece
      }
      std::vector<Pt3> part;
      if (last) {
        if (cuts == 0) {
          part.assign(poly.begin(), poly.begin() + n);
        } else {
          // previous[1] is the joint where the part before ended. From there the outline follows
          // the slab's corners up to the edge of the last cut and closes at that cut.
          part.push_back(previous[1]);
          for (int k = 1; k <= cut_edge; ++k) part.push_back(poly[static_cast<size_t>(k)]);
          part.push_back(cut_point);
        }
        heights(part);
        load_part(s, e, part);
        return 0;
      }
      const PolyPt& j0 = joint[static_cast<size_t>(R)];
      const PolyPt& j1 = joint[static_cast<size_t>(R) + 1];
      // Take corners (0, 0), (6000, 0), (6000, 1500), (0, 1500), joints at x 2000 and 4000, and
      // square cuts, which both meet edge 2. The first part is corner 0, (2000, 0), (2000, 1500),
      // corner 3. The second lies between the two cuts. The last is (4000, 0), corners 1 and 2,
      // (4000, 1500).
      if (cuts == 0) {
        part.push_back(poly[0]);
        part.push_back(Pt3{j1.x, j1.y, 0});
        part.push_back(cut);
        for (int k = edge + 1; k <= n - 1; ++k) part.push_back(poly[static_cast<size_t>(k)]);
      } else {
        part.push_back(Pt3{j0.x, j0.y, 0});
        part.push_back(Pt3{j1.x, j1.y, 0});
        part.push_back(cut);
        for (int k = edge + 1; k <= cut_edge; ++k) part.push_back(poly[static_cast<size_t>(k)]);
        part.push_back(cut_point);
      }
      heights(part);
      drop_repeats(part);
      load_part(s, e, part);
      previous = part;
      cut_point = cut;
      cut_edge = edge;
      ++cuts;
    }
  return 0;
}

// An edge counts when both its ends lie on the slab's outer edge, the closing edge included. The
// result is also 0 when no edge does.
int flr_outer_edge_index(int n, const double (*points)[3]) {
  const FlrCsState& cs = flr_cs_state();
  const double seg[4] = {static_cast<double>(cs.outer[0][0]), static_cast<double>(cs.outer[0][1]),
                         static_cast<double>(cs.outer[1][0]), static_cast<double>(cs.outer[1][1])};
  const double tol = flr_work().edge_tolerance;
  for (int i = 0; i < n; ++i) {
    const double* a = points[i];
    const double* b = points[i + 1 < n ? i + 1 : 0];
    if (flr_on_segment(a, seg, tol) && flr_on_segment(b, seg, tol)) return i;
  }
  return 0;
}

int flr_on_segment(const double p[2], const double seg[4], double tol) {
  const double x0 = seg[0], y0 = seg[1], x1 = seg[2], y1 = seg[3];
  if ((std::fabs(p[0] - x0) <= 0.5 && std::fabs(p[1] - y0) <= 0.5) || (std::fabs(p[0] - x1) <= 0.5 && std::fabs(p[1] - y1) <= 0.5))
    return 1;
  auto zeroed = [](double v) { return v >= -0.001 && v < 0.001 ? 0.0 : v; };
  const double sx = zeroed(x1 - x0), sy = zeroed(y1 - y0), px = zeroed(p[0] - x0), py = zeroed(p[1] - y0);
  auto ratio = [](double a, double b) { return b == 0 ? 0.0 : a / b; };
  // The slope is compared both as x over y and as y over x, with 0 standing in for a division by
  // zero. That alone is not enough: for a segment from (0, 0) to (6000, 0) the point (0, 800)
  // gives four zeros and passes, and it is the box that rejects it.
  const double r1 = ratio(sx, sy), r2 = ratio(sy, sx), r3 = ratio(px, py), r4 = ratio(py, px);
  const bool slope = r1 - tol <= r3 && r3 <= r1 + tol && r2 - tol <= r4 && r4 <= r2 + tol;
  const bool box = p[0] >= std::min(x0, x1) - 0.001 && p[0] <= std::max(x0, x1) + 0.001 &&
                   p[1] >= std::min(y0, y1) - 0.001 && p[1] <= std::max(y0, y1) + 0.001;
  return slope && box ? 1 : 0;
}

int flr_cs_part_load(int side, int entry, int n, const double (*part)[3]) {
  FlrWork& w = flr_work();
  const FlrElA* a = flr_entry(0, side, entry);
  const FlrElsm* sd = flr_side(0, side);
  if (!a || !sd || n < 1) return 0;
  ElmPiece* piece = flr_entry_piece(*a);
  static FloorLoadRequest rq;
  rq = FloorLoadRequest{};
  rq.lst = w.SKN[0].lst;
  rq.offset = sd->offset;
  rq.level = 0;
  rq.side = static_cast<int16_t>(side);
  rq.entry = static_cast<int16_t>(entry);
  const int m = n < kZpLimit ? n : kZpLimit - 1;
  for (int i = 0; i < m; ++i)
    for (int k = 0; k < 3; ++k) rq.points[i][k] = flr_cssplit_round_away(part[i][k]);
  for (int k = 0; k < 3; ++k) rq.points[m][k] = rq.points[0][k];
  rq.n = static_cast<int16_t>(m + 1);
  const FlrCsState& cs = flr_cs_state();
  flr_append_slc(piece && (piece->P & piece_flag::wall_column) ? 0 : 1, m < kSlcPoints - 1 ? m : kSlcPoints - 1,
                 rq.points, cs.mat);
  const int edge = cs.edge_load != 0 ? flr_outer_edge_index(m, part) : 0;
  const double value = cs.edge_load;
  if (a->p & flr_type::column) {
    const FlrPoint& p0 = w.ZP[a->lp[0]];
    const FlrPoint& p1 = w.ZP[a->lp[1]];
    const int32_t line[2][3] = {{p0.x, p0.y, p0.z}, {p1.x, p1.y, p1.z}};
    for (int k = 0; k < 3; ++k) rq.line[0][k] = line[0][k], rq.line[1][k] = line[1][k];
    const CmqSideTargets t = flr_piece_targets(piece, true, cs.link, cs.mat);
    if (t.column) flr_cs_member_loads(rq, t, edge, cs.edge_load, 0);
    flr_logf("stan(%.3f)..(%f)\n", value, t.column ? static_cast<double>(t.column->T_K) : 0.0);
  } else {
    // The result of flr_load_line decides how the line is finished: -1 ends the call with error
    // 3104, 0 has it refined, 2 replaces it with the member's own ends, and other values leave it
    // as it came back.
    int32_t line[6] = {};
    const int r = flr_load_line(0, side, entry, line);
    if (r == -1) {
      wfc_error(3104, a->elp[0], a->elp[1], a->elp[2]);
      return -1;
    }
    if (r == 0) flr_line_refine(0, side, entry, line);
    if (r == 2) flr_member_ends_int(0, side, entry, line);
    for (int k = 0; k < 3; ++k) rq.line[0][k] = line[k], rq.line[1][k] = line[3 + k];
    if (a->p & flr_type::small_beam) {
      // The girder sums go to local records that end with this call, after the log has shown them.
      // The return below also skips the slab flag set at the end.
      KwKjgw scratch{};
      KwKjgwSat scratch_ground{};
      CmqSideTargets t = flr_piece_targets(nullptr, false, cs.link, cs.mat);
      t.girder = &scratch;
      if (flr_host().kjgw_sat_table != 0) t.girder_ground = &scratch_ground;
      flr_cs_member_loads(rq, t, edge, cs.edge_load, 0);
      flr_logf("Gstan(%.3f)..(%f,%f)\n", value, static_cast<double>(scratch.T_KE[0]), static_cast<double>(scratch.T_KE[1]));
      return 0;
    }
    const CmqSideTargets t = flr_piece_targets(piece, false, cs.link, cs.mat);
    KwKjgw* rec = t.girder;
    if (rec) flr_cs_member_loads(rq, t, edge, cs.edge_load, 0);
    flr_logf("Gstan(%.3f)..(%f,%f)\n", value, rec ? static_cast<double>(rec->T_KE[0]) : 0.0,
             rec ? static_cast<double>(rec->T_KE[1]) : 0.0);
  }
  // sd->p holds the walking order from flr_collect_run, so a run walked upward marks the slab on
  // the left and one walked downward on the right. The mark is set even when no record took the
  // load.
  if (piece) piece->P |= sd->p == 0 ? piece_flag::slab_left : piece_flag::slab_right;
  return 0;
}
