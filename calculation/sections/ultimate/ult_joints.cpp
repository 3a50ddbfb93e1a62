// Ultimate lateral strength: the joints of the mechanism. At each joint the weaker side
// yields and carries its strength; the other side takes the same moment, shared by stiffness.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "calculation/sections/ultimate/ult.h"
#include "calculation/sections/wallgroup/wte_search.h"
#include "calculation/seismic/wte_main.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ckw_pcw.h"
#include "common/tables/kw_gost.h"
#include "common/tables/wt_elm.h"

namespace {

// Balances strengths where walls meet girders, then carries moments along stacked walls. The
// passes read mus from the mechanism records, so those must be filled beforehand, and write mcs,
// the moment acting at a member end, and meka, 1 where that end yields. Both use index 2d + end:
// end 0 is a wall's head or a girder's left, end 1 its foot or right. ult_top_joints finishes with
// ult_foot_joints, while ult_wall_stacks replaces part of mcs using the wall shears q.
constexpr int32_t kJointReach = 5;    // mm: a girder end at the wall
constexpr int32_t kAboveReach = 450;  // mm: a wall above stands on this one

// A member of a joint with its mechanism record.
template <typename T>
struct Member {
  const WtElm* el = nullptr;
  T rec{};
  bool found() const { return el != nullptr; }
  bool take(int16_t id, const WtElm& e) {
    // el is set only after a successful read, so a member without a usable record counts as not
    // found and the search can go on to another candidate.
    if (e.ultimate_record < 0 || !wte_record(id, e.ultimate_record, rec)) return false;
    el = &e;
    return true;
  }
  void write(int16_t id) const {
    if (el) wfc_writ(id, el->ultimate_record, 1, &rec);
  }
};
using Girder = Member<CkwPcg>;
using Wall = Member<CkwPcw>;

// The span runs joint to joint in metres, the extensions being stored in mm. Girder stiffnesses
// are compared only with each other, as are wall stiffnesses, so the two need not share a unit.
double girder_stiffness(const WtElm& g) {
  KwGost s{};
  wte_record(F_KW_GOSTG, g.member_number, s);
  const double span = s.span + g.ext_left / 1000.0 + g.ext_right / 1000.0;
  return span != 0 ? s.I / span : 0;
}

double wall_stiffness(const WtElm& w) {
  KwGost s{};
  wte_record(F_KW_GOSTC, w.member_number, s);
  return w.length != 0 ? s.I / w.length : 0;
}

// Stiffnesses 3 and 1 give shares 0.75 and 0.25. When both are zero, both shares are 0 and neither
// member receives a moment.
double share(double k, double other) { return k + other != 0 ? k / (k + other) : 0; }

bool near(int32_t a, int32_t b, int32_t reach) { return std::abs(a - b) <= reach; }

void set(float* mcs, uint8_t* meka, int at, double m, uint8_t yields) {
  mcs[at] = static_cast<float>(m);
  meka[at] = yields;
}

}  // namespace

int ult_foot_joints(const WtElm* e, int16_t count) {
  const UltState& st = ult_state();
  const int first = st.rb + 1;
  for (int16_t a = 0; a < count; ++a) {
    // Stops the scan early, which relies on the elements being ordered by rising floor.
    if (e[a].floor > first) break;
    Wall w;
    if (e[a].kind != kWtElmWall || e[a].floor != first || !w.take(F_CKW_PCW, e[a])) continue;
    Girder L, R;
    const int32_t x = e[a].D1[WtElm::U];
    for (int16_t i = 0; i < count && !(L.found() && R.found()); ++i) {
      const WtElm& g = e[i];
      if (g.kind != kWtElmGirder || g.floor != st.rb) continue;
      // A left girder meets the wall with its right end and a right girder with its left end, each
      // extended to the joint, so the two tests use opposite ends and signs.
      if (!L.found() && near(g.D2[WtElm::U] + g.ext_right, x, kJointReach)) L.take(F_CKW_PCG, g);
      else if (!R.found() && near(g.D1[WtElm::U] - g.ext_left, x, kJointReach)) R.take(F_CKW_PCG, g);
    }
    const double kl = L.found() && R.found() ? girder_stiffness(*L.el) : 0;
    const double kr = L.found() && R.found() ? girder_stiffness(*R.el) : 0;
    for (int d = 0; d < 2; ++d) {
      // The foot of the wall meets the right end of the left girder and the left end of the right
      // girder.
      const int wa = 2 * d + 1, la = 2 * d + 1, ra = 2 * d;
      const double mw = w.rec.mus[wa];
      if (!L.found() && !R.found()) {
        set(w.rec.mcs, w.rec.meka, wa, mw, 1);
      } else if (L.found() != R.found()) {
        Girder& g = L.found() ? L : R;
        const int at = L.found() ? la : ra;
        const double mg = g.rec.mus[at];
        // The weaker side sets the moment for both; a tie counts as the wall yielding. With wall
        // 500 and girder 300, both carry 300 and the girder is marked.
        const bool wall_yields = mw <= mg;
        const double m = wall_yields ? mw : mg;
        set(w.rec.mcs, w.rec.meka, wa, m, wall_yields);
        set(g.rec.mcs, g.rec.meka, at, m, !wall_yields);
      } else {
        const double ml = L.rec.mus[la], mr = R.rec.mus[ra];
        // With both girders their strengths add. Against 200 + 200, a wall of 240 yields and
        // stiffnesses 3 and 1 give the girders 180 and 60; a wall of 500 instead takes 400 while
        // both girders yield.
        if (mw <= ml + mr) {
          set(w.rec.mcs, w.rec.meka, wa, mw, 1);
          set(L.rec.mcs, L.rec.meka, la, mw * share(kl, kr), 0);
          set(R.rec.mcs, R.rec.meka, ra, mw * share(kr, kl), 0);
        } else {
          set(L.rec.mcs, L.rec.meka, la, ml, 1);
          set(R.rec.mcs, R.rec.meka, ra, mr, 1);
          set(w.rec.mcs, w.rec.meka, wa, ml + mr, 0);
        }
      }
    }
    // Written back before the next wall is handled: a girder between two walls belongs to both
    // joints, and the next read must find the end set here.
    L.write(F_CKW_PCG);
    R.write(F_CKW_PCG);
    w.write(F_CKW_PCW);
  }
  return 0;
}

int ult_top_joints(const WtElm* e, int16_t count) {
  const UltState& st = ult_state();
  for (int16_t a = 0; a < count; ++a) {
    const WtElm& el = e[a];
    Wall w;
    if (el.kind != kWtElmWall || el.floor <= st.rb || el.floor > st.rb + st.n || !w.take(F_CKW_PCW, el)) continue;
    // Clears the foot moments, including values set as the upper wall of a joint handled earlier.
    // For a first-storey wall the closing foot pass sets them again.
    if (el.no_transfer)
      for (int d = 0; d < 2; ++d) set(w.rec.mcs, w.rec.meka, 2 * d + 1, 0, 0);
    Wall up;
    Girder L, R;
    for (int16_t i = 0; i < count && !(up.found() && L.found() && R.found()); ++i) {
      const WtElm& o = e[i];
      if (i == a) continue;
      // The wall above is matched from its foot to this wall's head, with a much wider reach than
      // the girders get, so a shifted wall still joins.
      if (!up.found() && o.kind == kWtElmWall && o.floor == el.floor + 1 &&
          std::abs(o.D1[WtElm::U] - el.D2[WtElm::U]) < kAboveReach)
        up.take(F_CKW_PCW, o);
      else if (o.kind == kWtElmGirder && o.floor == el.floor) {
        // Here the upper corner points of wall and girder are compared directly, without the
        // extensions used at the foot.
        if (!L.found() && near(o.wza[WtElm::R_U][WtElm::U], el.wza[WtElm::L_U][WtElm::U], kJointReach))
          L.take(F_CKW_PCG, o);
        else if (!R.found() && near(o.wza[WtElm::L_U][WtElm::U], el.wza[WtElm::R_U][WtElm::U], kJointReach))
          R.take(F_CKW_PCG, o);
      }
    }
    // Stiffness matters only when two members share a moment; a single girder or wall takes the
    // whole of it below.
    const bool both = L.found() && R.found();
    const double kl = both ? girder_stiffness(*L.el) : 0, kr = both ? girder_stiffness(*R.el) : 0;
    const double ka = up.found() ? wall_stiffness(el) : 0, ku = up.found() ? wall_stiffness(*up.el) : 0;
    for (int d = 0; d < 2; ++d) {
      const int head = 2 * d, foot = 2 * d + 1;  // wall ends; also the girders' left (0) and right (1) ends
      // The walls' side adds this head and the foot above, the girders' side the two ends facing
      // the joint. Walls 300 + 200 against girders 250 + 150 leave the girders yielding, and their
      // 400 is shared by the walls.
      const double C = w.rec.mus[head] + (up.found() ? up.rec.mus[foot] : 0);
      const double G = (L.found() ? L.rec.mus[foot] : 0) + (R.found() ? R.rec.mus[head] : 0);
      // Without girders the walls yield at their own strengths, since nothing else limits them; a
      // tie also goes to the walls.
      const bool walls_yield = (!L.found() && !R.found()) || C <= G;
      if (walls_yield) {
        set(w.rec.mcs, w.rec.meka, head, w.rec.mus[head], 1);
        if (up.found()) set(up.rec.mcs, up.rec.meka, foot, up.rec.mus[foot], 1);
        // The yielding walls' total goes to the girders by stiffness, or whole to the only one
        // present, so the joint stays in balance.
        if (both) {
          set(L.rec.mcs, L.rec.meka, foot, C * share(kl, kr), 0);
          set(R.rec.mcs, R.rec.meka, head, C * share(kr, kl), 0);
        } else if (L.found()) {
          set(L.rec.mcs, L.rec.meka, foot, C, 0);
        } else if (R.found()) {
          set(R.rec.mcs, R.rec.meka, head, C, 0);
        }
      } else {
        if (L.found()) set(L.rec.mcs, L.rec.meka, foot, L.rec.mus[foot], 1);
        if (R.found()) set(R.rec.mcs, R.rec.meka, head, R.rec.mus[head], 1);
        // The girders' total passes to the walls; with none above, this head takes it whole.
        if (!up.found()) {
          set(w.rec.mcs, w.rec.meka, head, G, 0);
        } else {
          set(up.rec.mcs, up.rec.meka, foot, G * share(ku, ka), 0);
          set(w.rec.mcs, w.rec.meka, head, G * share(ka, ku), 0);
        }
      }
    }
    // The next wall up reads the records stored here, so its head joint is added to the foot
    // already set instead of replacing it.
    L.write(F_CKW_PCG);
    R.write(F_CKW_PCG);
    up.write(F_CKW_PCW);
    w.write(F_CKW_PCW);
  }
  // Comes last so that the foundation joints set the final first-storey foot moments, also over
  // the zeros written for no_transfer.
  return ult_foot_joints(e, count);
}

int ult_wall_stacks(const WtElm* e, int16_t count) {
  const UltState& st = ult_state();
  std::vector<bool> stacked(static_cast<size_t>(count > 0 ? count : 0));
  for (int16_t a = 0; a < count; ++a) {
    const WtElm& el = e[a];
    // A wall already collected in a stack from below must not start its own, or its moments would
    // be worked out again from a shorter stack.
    if (stacked[a] || el.kind != kWtElmWall || el.floor <= st.rb || el.floor > st.rb + st.n) continue;
    std::vector<int16_t> stack{a};
    stacked[a] = true;
    int16_t first = -1, second = -1;
    bool girder = wte_side_pair(e, count, a, &first, &second) != 0;
    // Climbs until a wall has a girder beside it or no wall follows. Index 0 means none, so
    // element 0 can never be reached as an upper wall.
    while (!girder) {
      const int16_t next = wte_next_storey(e, count, stack.back(), 0);
      if (next == 0) break;
      stack.push_back(next);
      stacked[next] = true;
      girder = wte_side_pair(e, count, next, &first, &second) != 0;
    }
    std::vector<CkwPcw> recs(stack.size());
    for (size_t j = 0; j < stack.size(); ++j) wte_record(F_CKW_PCW, e[stack[j]].ultimate_record, recs[j]);
    // Nothing holds the head of a stack that ends without a girder, so its moment is zero in both
    // loadings.
    if (!girder) recs.back().mcs[0] = recs.back().mcs[2] = 0;
    double acc[2] = {};
    // Runs from the top wall down, since each wall takes over the moment of those above it.
    for (size_t j = stack.size(); j-- > 0;) {
      const WtElm& w = e[stack[j]];
      const double h = (w.D2[WtElm::V] - w.D1[WtElm::V]) / 1000.0;
      for (int d = 0; d < 2; ++d) {
        // The head takes the foot moment of the wall above with the opposite sign. The top wall
        // keeps the head moment it already has.
        if (j + 1 < stack.size()) recs[j].mcs[2 * d] = static_cast<float>(-acc[d]);
        // Adds shear times height: 50 kN over 3 m gives a foot moment of 150 kN·m, the wall below
        // starts with -150, and with 80 kN over 3 m it reaches 390. The lowest wall keeps the foot
        // moment from the joint passes.
        if (j > 0) {
          acc[d] = recs[j].q[d] * h + acc[d];
          recs[j].mcs[2 * d + 1] = static_cast<float>(acc[d]);
        }
      }
    }
    for (size_t j = 0; j < stack.size(); ++j)
      if (e[stack[j]].ultimate_record >= 0) wfc_writ(F_CKW_PCW, e[stack[j]].ultimate_record, 1, &recs[j]);
  }
  return 0;
}
