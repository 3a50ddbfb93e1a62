// Joining and slender walls: members that continue one another on a floor of a line become
// one member, the clear height of the openings beside each wall is taken, and every wall is
// tested for slenderness, which decides whether it counts as a bearing wall.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "calculation/driver/calc_model.h"
#include "calculation/driver/warn.h"
#include "calculation/seismic/wst_model.h"
#include "common/storage/wfc_paths.h"

namespace {

constexpr double kWstJoinRadian = 0.017453292519943295;  // per degree
constexpr double kDefaultTolerance = 15.0;        // degrees, when the setting is negative
constexpr int32_t kGap = 10;                      // mm between collinear neighbours
constexpr int kSlopeStep = 3;                     // degrees of slope change that stop girders
constexpr int32_t kLeastWall = 450;               // mm: a shorter wall is slender
// Multiplied by KH in wst_slender_walls: a clear height of 2000 mm asks for a wall of at least 600
// mm.
constexpr double kOpeningShare = 0.3;             // of the openings' clear height
constexpr int kSlenderSlot = 37;
constexpr uint8_t kSlenderOption = 2;             // a wall on a slender wall is slender too
constexpr uint32_t kEndWalls = 0x30;              // connection bits of walls attached at the ends

using Point = std::pair<int32_t, int32_t>;  // (u, v)

// Joined members stay in the array with removed set, so the loops here have to test this before
// using a member.
bool live(const WstMember& m) { return !m.removed; }
bool excluded(const WstMember& m) { return m.flags & wst_flag::excluded; }
int16_t& thickness(WstMember& m) { return m.section[2]; }

Point wst_join_corner(const WstMember& m, int c) { return {m.wt_elm.wza[c][0], m.wt_elm.wza[c][1]}; }
void set_corner(WstMember& m, int c, const Point& p) {
  m.wt_elm.wza[c][0] = p.first;
  m.wt_elm.wza[c][1] = p.second;
}

// Four points sorted by u or by v with the model's quicksort.
using Points = std::array<Point, 4>;
// Whole points are moved, so a corner keeps its own v when the sort is by u, and its own u when
// the sort is by v.
Points sorted(Points pts, bool by_u) {
  wst_qsort(pts, 0, static_cast<int>(pts.size()) - 1, [by_u](const Point& p) { return by_u ? p.first : p.second; });
  return pts;
}

// An opening that j already has on a side wins; k's opening is taken only where j has none.
void take_openings(WstMember& j, const WstMember& k) {
  if (!j.left.flag) j.left = k.left;
  if (!j.right.flag) j.right = k.right;
}

// Ranges that only touch do not overlap: 0..1000 and 1000..2000 give false. A range lying within
// the other counts even when they share an end, so 0..1000 and 0..600 give true.
bool overlap(int32_t jl, int32_t jr, int32_t kl, int32_t kr) {
  const auto inside = [](int32_t a, int32_t l, int32_t r) { return l < a && a < r; };
  if ((jl <= kl && kr <= jr) || (kl <= jl && jr <= kr)) return true;
  return inside(kl, jl, jr) || inside(kr, jl, jr) || inside(jl, kl, kr) || inside(jr, kl, kr);
}

bool stacked(const WstMember& j, const WstMember& k) {
  if (!live(j) || !live(k) || excluded(j) || excluded(k) || !j.wall() || !k.wall()) return false;
  // Angles are compared in whole degrees: 2.1 and 2.9 match, 2.9 and 3.0 do not.
  if (std::trunc(j.lean_angle) != std::trunc(k.lean_angle)) return false;
  const WtElm& a = j.wt_elm;
  const WtElm& b = k.wt_elm;
  if (!overlap(a.wza[WtElm::L_D][0], a.wza[WtElm::R_D][0], b.wza[WtElm::L_D][0], b.wza[WtElm::R_D][0])) return false;
  // Walls with the same bottom or the same top level are not taken as stacked, even if their u
  // ranges overlap.
  return a.wza[WtElm::R_D][1] != b.wza[WtElm::L_D][1] && a.wza[WtElm::R_U][1] != b.wza[WtElm::L_U][1];
}

double tolerance() {
  const float t = wst_state().jis.value88;
  // A setting of 0 is kept as it is and then admits only members whose whole-degree plan angles
  // are equal.
  return t < 0 ? kDefaultTolerance : t;
}

// Girders meeting at a cell where a crossing wall is attached stay apart.
bool crossing_wall_between(const WstMember& j, const WstMember& k) {
  // Both members need at least one joint, since front() and back() on an empty list are undefined.
  // After earlier joins, back() is the last joint taken over from the member absorbed last.
  const Wtjt& first = j.wtjt.front();
  const Wtjt& last = j.wtjt.back();
  const Wtjt& next = k.wtjt.front();
  // The parity of the first joint's x decides which coordinate is compared. If that coordinate is
  // equal, the girders may join without a look at the attached walls.
  const bool apart = first.x % 2 == 0 ? last.x != next.x : last.y != next.y;
  if (!apart) return false;
  const WlElm& el = *ELMS(last.x, last.y, last.level);
  return el.BTS & kEndWalls;
}

// The member joined into j: k's thickness, the outline of both, and k's joints.
void join_collinear(WstFloor& floor, int ji, int ki, int f) {
  WstMember& j = floor.members[static_cast<size_t>(ji)];
  WstMember& k = floor.members[static_cast<size_t>(ki)];
  thickness(j) = thickness(k);
  // Sorted by u, the first and last points are the outer ends and the two inner ones are dropped:
  // 0..3000 with 3005..6000 becomes 0..6000.
  const auto lower = sorted({wst_join_corner(j, WtElm::L_D), wst_join_corner(j, WtElm::R_D), wst_join_corner(k, WtElm::L_D), wst_join_corner(k, WtElm::R_D)}, true);
  const auto upper = sorted({wst_join_corner(j, WtElm::L_U), wst_join_corner(j, WtElm::R_U), wst_join_corner(k, WtElm::L_U), wst_join_corner(k, WtElm::R_U)}, true);
  set_corner(j, WtElm::L_D, lower[0]);
  set_corner(j, WtElm::R_D, lower[3]);
  set_corner(j, WtElm::L_U, upper[0]);
  set_corner(j, WtElm::R_U, upper[3]);
  const bool girders = j.girder() && k.girder();
  WtElm& w = j.wt_elm;
  if (girders) {
    // Both ends take the smaller depth: the deeper end's bottom rises.
    const int32_t left = w.wza[WtElm::L_U][1] - w.wza[WtElm::L_D][1];
    // With both tops at 3000 and bottoms at 2300 and 2400, the depths are 700 and 600, so the left
    // bottom rises by 100 to 2400.
    const int32_t right = w.wza[WtElm::R_U][1] - w.wza[WtElm::R_D][1];
    if (left > right) w.wza[WtElm::L_D][1] += left - right;
    if (right > left) w.wza[WtElm::R_D][1] += right - left;
  }
  // Axial loads are added only for a different position, so pieces sharing one position do not
  // count its load twice.
  if (j.position != k.position) {
    w.N_T += k.wt_elm.N_T;
    w.N_S += k.wt_elm.N_S;
  }
  w.SP = w.SP || k.wt_elm.SP ? 1 : 0;
  take_openings(j, k);
  w.length += k.wt_elm.length;
  // Marked and not erased, so the indices of the callers' loops and the references j and k stay
  // valid.
  k.removed = 1;
  set_wtjt(floor, ji, ki);
  // wst_girder_end_forces sums load_record and extra_loads, so a record listed twice would load
  // the girder twice. The extra_loads of k need no merging from this pass: k comes after j and has
  // not absorbed anything yet.
  if (girders && k.load_record != j.load_record &&
      std::find(j.extra_loads.begin(), j.extra_loads.end(), k.load_record) == j.extra_loads.end()) {
    if (static_cast<int>(j.extra_loads.size()) < kWstExtraLoads)
      j.extra_loads.push_back(k.load_record);
    else
      wfc_logf("Extra load records full: floor[%d] member[%d] record[%d]\n", f, ji, k.load_record);
  }
}

}  // namespace

// All or nothing: if the two lists together exceed kWtjtMax, a keeps its list unchanged and -1 is
// returned; exactly kWtjtMax still fits. j and k must differ, because a vector cannot insert a
// range of itself.
int set_wtjt(WstFloor& floor, int j, int k) {
  WstMember& a = floor.members[static_cast<size_t>(j)];
  const WstMember& b = floor.members[static_cast<size_t>(k)];
  if (a.wtjt.size() + b.wtjt.size() > static_cast<size_t>(kWtjtMax)) return -1;
  a.wtjt.insert(a.wtjt.end(), b.wtjt.begin(), b.wtjt.end());
  return 0;
}

void wst_join_stacked(WstFloor& floor) {
  const int n = static_cast<int>(floor.members.size());
  for (int ji = 0; ji < n; ++ji) {
    if (!live(floor.members[static_cast<size_t>(ji)]) || !floor.members[static_cast<size_t>(ji)].wall()) continue;
    for (int ki = ji + 1; ki < n; ++ki) {
      // After a join j carries the new outline, so later candidates are tested against that and
      // not against the wall as it was first read.
      WstMember& j = floor.members[static_cast<size_t>(ji)];
      WstMember& k = floor.members[static_cast<size_t>(ki)];
      if (!stacked(j, k)) continue;
      // The common u range of the two, from the lowest bottom to the highest top.
      thickness(j) = thickness(k);
      // The corners are copied before j is changed, so the assignments below cannot disturb the
      // values still to be read.
      const Points low = {wst_join_corner(j, WtElm::L_D), wst_join_corner(j, WtElm::R_D), wst_join_corner(k, WtElm::L_D), wst_join_corner(k, WtElm::R_D)};
      const Points high = {wst_join_corner(j, WtElm::L_U), wst_join_corner(j, WtElm::R_U), wst_join_corner(k, WtElm::L_U), wst_join_corner(k, WtElm::R_U)};
      const auto lu = sorted(low, true), lv = sorted(low, false), hu = sorted(high, true), hv = sorted(high, false);
      WtElm& w = j.wt_elm;
      // The middle two of the four sorted ends bound the overlap: 0..3000 and 1000..4000 sort to
      // 0, 1000, 3000, 4000 and give 1000..3000.
      w.wza[WtElm::L_D][0] = lu[1].first;
      w.wza[WtElm::R_D][0] = lu[2].first;
      w.wza[WtElm::L_D][1] = w.wza[WtElm::R_D][1] = lv[0].second;
      w.wza[WtElm::L_U][0] = hu[1].first;
      w.wza[WtElm::R_U][0] = hu[2].first;
      w.wza[WtElm::L_U][1] = w.wza[WtElm::R_U][1] = hv[3].second;
      w.SP = w.SP || k.wt_elm.SP ? 1 : 0;
      take_openings(j, k);
      w.length += k.wt_elm.length;
      k.removed = 1;
      set_wtjt(floor, ji, ki);
    }
  }
}

// Each live member absorbs later ones of the floor that continue it. Joining does not update j's
// plan angle or slope, so later candidates are compared with those of the first piece; the joined
// outline does move the end used for the gap test. f serves only the log.
void wst_join_collinear(WstFloor& floor, int f) {
  const int n = static_cast<int>(floor.members.size());
  const double tol = tolerance();
  for (int ji = 0; ji < n; ++ji) {
    if (!live(floor.members[static_cast<size_t>(ji)])) continue;
    for (int ki = ji + 1; ki < n; ++ki) {
      WstMember& j = floor.members[static_cast<size_t>(ji)];
      WstMember& k = floor.members[static_cast<size_t>(ki)];
      if (!live(k)) continue;
      if ((j.wall() && k.girder()) || (j.girder() && k.wall()) || excluded(j) || excluded(k)) continue;
      double d = std::fabs(std::trunc(j.plan_angle) - std::trunc(k.plan_angle));
      // Takes the short way round the circle: 359 and 1 degree differ by 358, which becomes 2.
      if (d > 180) d = 360 - d;
      if (d > tol) continue;
      if (thickness(j) != thickness(k)) continue;
      if (k.girder() && crossing_wall_between(j, k)) continue;
      // The gap is signed, so a k that begins left of j's right end gives a negative value and
      // passes too.
      if (!(k.wt_elm.wza[WtElm::L_D][0] - j.wt_elm.wza[WtElm::R_D][0] < kGap)) continue;
      const double d2 = std::fabs(std::trunc(j.slope) - std::trunc(k.slope));
      if (d2 >= kSlopeStep) {
        // The mark is set for walls as well, but only girders are kept apart by the change of
        // slope; walls go on to join.
        j.wt_elm.slope_change = 1;
        if (!j.wall()) continue;
      }
      join_collinear(floor, ji, ki, f);
    }
  }
}

void wst_opening_heights(WstFloor& floor) {
  for (WstMember& m : floor.members) {
    if (!live(m) || !m.wall() || excluded(m)) continue;
    const int32_t Lb = m.left.flag ? m.left.bottom_v : 0, Lt = m.left.flag ? m.left.top_v : 0;
    const int32_t Rb = m.right.flag ? m.right.bottom_v : 0, Rt = m.right.flag ? m.right.top_v : 0;
    m.wt_elm.opening_bottom = static_cast<int16_t>(std::min(Lb, Rb));
    // With openings on both sides the height runs from the lower bottom to the lower top:
    // 900..2000 and 0..2200 give 2000. Without openings it stays 0, and the share asked for in
    // wst_slender_walls is then 0 too.
    int32_t kh = 0;
    if (m.left.flag && m.right.flag)
      kh = std::min(Lt, Rt) - std::min(Lb, Rb);
    else if (m.left.flag)
      kh = Lt - Lb;
    else if (m.right.flag)
      kh = Rt - Rb;
    m.KH = static_cast<int16_t>(kh);
    m.wt_elm.KH = m.KH;
  }
}

// Floors are taken in rising order because a wall may become slender through the floor before it;
// marks set there are already final when the next floor is tested.
void wst_slender_walls(WstLine& line) {
  WstState& st = wst_state();
  const bool on_slender = st.jis.col_run_sw == kSlenderOption;
  int warned = 0;
  for (size_t f = 0; f < line.floors.size(); ++f) {
    auto& ms = line.floors[f].members;
    for (size_t i = 0; i < ms.size(); ++i) {
      WstMember& m = ms[i];
      if (!live(m) || m.girder()) continue;
      const WtElm& w = m.wt_elm;
      const double ca = std::cos(m.plan_angle * kWstJoinRadian);
      const auto len = [&](int l, int r) {
        const double v = (w.wza[r][0] - w.wza[l][0]) / ca + 0.5;
        // A cosine near zero can make the quotient huge; the clamp keeps it within int32_t,
        // outside which the cast is undefined, and NaN counts as 0.
        return static_cast<int32_t>(std::clamp(std::trunc(v == v ? v : 0.0), -2147483648.0, 2147483647.0)) + w.length;
      };
      const int32_t LEN1 = len(WtElm::L_D, WtElm::R_D), LEN2 = len(WtElm::L_U, WtElm::R_U);
      const double share = kOpeningShare * m.KH;
      const bool narrow = LEN1 < share || LEN2 < share;
      // Only walls that reach 450 mm at the bottom or the top and still fail the opening share are
      // warned about and logged. The slot is rewritten with the running count, so it ends with the
      // total.
      if ((LEN1 >= kLeastWall || LEN2 >= kLeastWall) && narrow) {
        warn_set(kSlenderSlot, ++warned);
        wfc_logf("HOSO <<<  W >= 450  &&  W <  h/3 >>>\n");
        wfc_logf("        FL_ATM[%2d].WK_ATM[%2d]->KH=%4d:LEN1=%4d:LEN2=%4d\n", static_cast<int>(f), static_cast<int>(i), m.KH, LEN1, LEN2);
        wfc_logf("        wza[L_D].x=%5d:y=%5d: wza[R_D].x=%5d:y=%5d\n", w.wza[WtElm::L_D][0], w.wza[WtElm::L_D][1],
                 w.wza[WtElm::R_D][0], w.wza[WtElm::R_D][1]);
        wfc_logf("        wza[R_U].x=%5d:y=%5d: wza[L_U].x=%5d:y=%5d\n", w.wza[WtElm::R_U][0], w.wza[WtElm::R_U][1],
                 w.wza[WtElm::L_U][0], w.wza[WtElm::L_U][1]);
      }
      bool slender = LEN1 < kLeastWall || LEN2 < kLeastWall || narrow;
      // Starts at index 2, so walls of the first two floors are not judged by what is under them.
      // The slender wall on the floor before must span the whole top u range of this one. Since
      // marks are read back at once, slenderness can climb several floors in a single pass.
      if (!slender && on_slender && f >= 2)
        for (const WstMember& b : line.floors[f - 1].members)
          if (live(b) && b.slender() && b.wt_elm.wza[WtElm::L_U][0] <= w.wza[WtElm::L_U][0] &&
              b.wt_elm.wza[WtElm::R_U][0] >= w.wza[WtElm::R_U][0]) {
            slender = true;
            break;
          }
      // The bit is only set here, not cleared, so a mark already present stays.
      if (slender) m.marks |= 1;
    }
  }
}

// The order matters. Stacked pieces are merged first so that the collinear pass sees their final
// corners; both passes hand openings on to the surviving member, so clear heights are taken after
// them. The slenderness test comes last because it needs the joined outlines and KH, and reads the
// neighbouring floor.
void wst_join_line(WstLine& line) {
  for (WstFloor& floor : line.floors) wst_join_stacked(floor);
  for (size_t f = 0; f < line.floors.size(); ++f) wst_join_collinear(line.floors[f], static_cast<int>(f));
  for (WstFloor& floor : line.floors) wst_opening_heights(floor);
  wst_slender_walls(line);
}
