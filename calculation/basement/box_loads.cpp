// The seven load cases of a basement frame, the pressure extremes and their resultants.
#include <algorithm>
#include <cmath>

#include "calculation/basement/box.h"
#include "calculation/basement/frame/frm_model.h"

namespace {

enum { kMax = 0, kMin = 1, kMaxAt = 2, kMinAt = 3 };

void joint_load(int joint, double px, double py) {
  FrameControl& c = *frm_list<kFrmControl>();
  if (c.cn >= kFrmListSize - 1) return;
  frm_list<kFrmJointLoad>()[++c.cn] = {7, joint, px, py, 0.0, 0.0};
}

void member_load(const FrameMember& m, int number, int lcase, int type, double v1, double v2, double v3 = 0,
                 double v4 = 0, double v5 = 0) {
  FrameControl& c = *frm_list<kFrmControl>();
  if (c.ln >= kFrmListSize - 1) return;
  frm_list<kFrmMemberLoad>()[++c.ln] = {m.im, m.jm, lcase, type, 1, number, {v1, v2, v3, v4, v5, 0.0, 0.0}};
}

bool on_top(const BoxPointLoad& p) { return p.level == 0; }

// The slot's maximum when this value is at least it, its minimum when at most it or unset.
// A minimum of 0 is a real one (the ground pressure's at |e| = S/6, the earth's at ground
// level): whether the slot holds one is kept apart from its value.
bool take_max(double* slot, double v) {
  if (v != 0.0 && v >= slot[kMax]) {
    slot[kMax] = v;
    return true;
  }
  return false;
}
bool take_min(BoxState& b, int s, double v) {
  double* slot = b.extreme[s];
  if (v <= slot[kMin] || !b.min_set[s]) {
    slot[kMin] = v;
    b.min_set[s] = true;
    return true;
  }
  return false;
}

// Earth (case 3) or water (case 4) pressure on an outer wall member, up to the level.
void side_pressure(BoxState& b, const FrameMember& m, int number, int lcase, double level, double unit, int slot,
                   double scale, double yi, double yj) {
  if (!(yi <= level || yj <= level)) return;
  double di = yi >= level ? 0.0 : level - yi;
  double dj = yj >= level ? 0.0 : level - yj;
  double pi = unit * di, pj = unit * dj;
  double* x = b.extreme[slot];
  if (take_max(x, std::max(pi, pj))) x[kMaxAt] = yi;
  if (take_min(b, slot, std::min(pi, pj))) x[kMinAt] = yj;
  member_load(m, number, lcase, 10, scale, 0.0, pi, di - dj, pj);
  // Its resultant and lever above the supports' level: a trapezoid over di - dj from yi.
  const double length = di - dj, force = (pi + pj) / 2 * length;
  if (force > 0) b.lateral_moment += scale * force * (yi + length * (pi + 2 * pj) / (3 * (pi + pj)));
}

// The joint nearest to a point load's place on its slab (the first of equal distances), and
// its distance; 0 when the frame has no joints.
int nearest_joint(const BoxPointLoad& e, double height, double& distance) {
  const FrameControl& c = *frm_list<kFrmControl>();
  const FrameJoint* joint = frm_list<kFrmJoint>();
  double ty = on_top(e) ? height : 0.0;
  int best = 0;
  distance = 0;
  for (int j = 1; j <= c.nc; j++) {
    double dist = std::hypot(joint[j].x - e.x, joint[j].y - ty);
    if (best == 0 || dist < distance) {
      best = j;
      distance = dist;
    }
  }
  return best;
}

// The wall (0 the left, n the right) on whose top or foot a point load stands: beyond the
// centreline of the wall that ends its slab, inside its outer face. -1 on the slab.
int wall_under(const BoxInp& in, const BoxPointLoad& e) {
  double from = 0, to = 0;
  box_slab_range(in, e.level, from, to);
  if (e.x < from) return on_top(e) && in.first_open == 1 ? 1 : 0;
  if (e.x > to) return on_top(e) && in.last_open == 1 ? in.spans - 1 : in.spans;
  return -1;
}

void point_loads_on_joints(BoxState& b) {
  BoxInp& in = b.inp;
  const FrameControl& c = *frm_list<kFrmControl>();
  int count = box_point_count(in);
  int vertical_at[kBoxPointLoads] = {};
  for (int p = 0; p < count; p++) {
    BoxPointLoad& e = in.point[p];
    if (box_point_outside(in, e)) continue;
    double distance = 0;
    int best = nearest_joint(e, in.height, distance);
    if (std::fabs(e.horizontal) >= 0.001 && best != 0 && distance < 0.5) {
      joint_load(best, e.horizontal, 0.0);
      e.h_applied = 1;
      b.lateral_moment += e.horizontal * frm_list<kFrmJoint>()[best].y;
    }
    // A load near a joint goes to that one joint only: in a short span two joints may lie
    // within reach, and the frame would carry the load twice where the weights count it once.
    // A load beyond the walls' centrelines stands on a wall's top or foot, which no slab
    // member reaches: it goes to the wall's joint, however far from it inside the face.
    if (e.vertical == 0.0f) continue;
    const int wall = wall_under(in, e);
    if (wall >= 0)
      vertical_at[p] = on_top(e) ? 15 * in.spans + 9 + 8 * wall : 8 * wall + 1;
    else if (best != 0 && distance < 0.1)
      vertical_at[p] = best;
  }
  for (int j = 1; j <= c.nc; j++)
    for (int p = 0; p < count; p++) {
      BoxPointLoad& e = in.point[p];
      if (vertical_at[p] != j) continue;
      joint_load(j, 0.0, e.vertical);
      e.v_applied = 1;
    }
}

}  // namespace

void box_loads() {
  BoxState& b = box_state();
  BoxInp& in = b.inp;
  const BoxDerived& d = b.d;
  BoxHead& h = b.out.head();
  for (auto& slot : b.extreme)
    for (double& v : slot) v = 0;
  for (bool& set : b.min_set) set = false;
  point_loads_on_joints(b);

  const FrameControl& c = *frm_list<kFrmControl>();
  const FrameJoint* joint = frm_list<kFrmJoint>();
  const FrameMember* member = frm_list<kFrmMember>();
  int n = in.spans;
  bool left_loaded = in.earth_side == 0 || in.earth_side == 2;
  bool right_loaded = in.earth_side == 1 || in.earth_side == 2;
  int count = box_point_count(in);

  for (int lcase = 1; lcase <= 7; lcase++) {
    if (lcase == 5 && in.buoyancy == 2) continue;
    // Earth, water and the horizontal point loads are on the frame: the ground reaction
    // answers them with the weights.
    if (lcase == 6) box_ground(b);
    for (int mn = 1; mn <= c.mc; mn++) {
      const FrameMember& m = member[mn];
      double xi = joint[m.im].x, yi = joint[m.im].y, xj = joint[m.jm].x, yj = joint[m.jm].y;
      bool top = m.kind == 4, bottom = m.kind == 6;
      bool wall = (m.kind == 1 && left_loaded) || (m.kind == 3 && right_loaded);
      switch (lcase) {
        case 1:
          if (top) member_load(m, mn, 1, 5, d.q_top, 1.0);
          if (bottom) member_load(m, mn, 1, 5, d.q_bottom, 1.0);
          break;
        case 2:
          // Snow falls on the top slab and into an open end cell, also when it is 0.
          if (top || (bottom && ((in.first_open == 1 && mn <= 8) || (in.last_open == 1 && mn > 8 * n - 8))))
            member_load(m, mn, 2, 5, d.snow, 1.0);
          break;
        case 3:
          if (wall)
            side_pressure(b, m, mn, 3, m.kind == 1 ? in.ground_left : in.ground_right, in.k0 * in.gamma_soil,
                          m.kind == 1 ? kBoxLeftEarth : kBoxRightEarth, m.kind == 1 ? 1.0 : -1.0, yi, yj);
          break;
        case 4:
          if (wall) {
            double level = m.kind == 1 ? in.water_left : in.water_right;
            if (level != 0.0)
              side_pressure(b, m, mn, 4, level, in.gamma_water, m.kind == 1 ? kBoxLeftWater : kBoxRightWater,
                            m.kind == 1 ? 1.0 : -1.0, yi, yj);
          }
          break;
        case 5:
          // The uplift on the bottom slab's underside; the water above the box on the top slab.
          if (bottom && d.u != 0.0) {
            const double p = d.u;
            double* x = b.extreme[kBoxBuoyancy];
            take_max(x, p);
            take_min(b, kBoxBuoyancy, p);
            x[kMaxAt] = 0;
            x[kMinAt] = xj;
            member_load(m, mn, 5, 5, -p, 1.0);
          }
          if (top && d.water_top != 0.0) member_load(m, mn, 5, 5, d.water_top, 1.0);
          break;
        case 6:
          // A floating box stands on no ground: the ground gives it no reaction at all.
          if (bottom && !box_floats(d.sum_w)) {
            double qi, qj;
            double* x = b.extreme[kBoxGround];
            if (d.e == 0.0) {
              qi = qj = -d.q_avg;
              x[kMaxAt] = 0;
              x[kMinAt] = xj;
            } else if (box_partial_contact(d)) {
              // The pressure falls from q_max at the heavy end to 0 at the end of the contact
              // width; a member beyond it takes nothing, one across it a part of its length.
              const double c = 3 * (d.s / 2 - std::fabs(d.e));
              const double z0 = d.e > 0 ? d.s - c : 0.0, z1 = d.e > 0 ? d.s : c;
              auto q_at = [&](double x) {
                const double r = d.e > 0 ? (x - z0) / c : (z1 - x) / c;
                return -d.q_max * std::min(1.0, std::max(0.0, r));
              };
              qi = q_at(xi);
              qj = q_at(xj);
              x[kMaxAt] = d.e > 0 ? d.s : 0;
              x[kMinAt] = d.e > 0 ? 0 : d.s;
              // The least pressure is the 0 at the light end; the slot keeps its 0.
              take_max(x, std::max(std::fabs(qi), std::fabs(qj)));
              const double from = std::max(xi, z0), to = std::min(xj, z1);
              if (to - from > 0) member_load(m, mn, 6, 10, -1.0, from - xi, -q_at(from), to - xi, -q_at(to));
              break;
            } else {
              double k = (d.q_max - d.q_min) / d.s;
              if (d.e > 0) {
                qi = -d.q_min - k * xi;
                qj = -d.q_min - k * xj;
                x[kMaxAt] = xj;
                x[kMinAt] = 0;
              } else {
                qi = k * xi - d.q_max;
                qj = k * xj - d.q_max;
                x[kMaxAt] = 0;
                x[kMinAt] = xj;
              }
            }
            take_max(x, std::max(std::fabs(qi), std::fabs(qj)));
            take_min(b, kBoxGround, std::min(std::fabs(qi), std::fabs(qj)));
            member_load(m, mn, 6, 10, -1.0, 0.0, -qi, xj - xi, -qj);
          }
          break;
        case 7:
          if (top || bottom)
            for (int p = 0; p < count; p++) {
              BoxPointLoad& e = in.point[p];
              if (on_top(e) != top || e.vertical == 0.0f || e.v_applied != 0 || box_point_outside(in, e)) continue;
              double x = e.x;
              if (std::fabs(x - xi) >= 0.1 && std::fabs(x - xj) >= 0.1 && xi < x && x < xj) {
                member_load(m, mn, 7, 2, e.vertical, x - xi);
                e.v_applied = 1;
              }
            }
          break;
      }
    }
  }

  for (int s = 0; s < kBoxExtremes; s++) {
    BoxExtreme& x = h.extreme[s];
    x.max = static_cast<float>(b.extreme[s][kMax]);
    x.min = static_cast<float>(b.extreme[s][kMin]);
    x.max_at = static_cast<float>(b.extreme[s][kMaxAt]);
    x.min_at = static_cast<float>(b.extreme[s][kMinAt]);
  }
  auto resultant = [&](int slot, double level) {
    return (b.extreme[slot][kMax] + b.extreme[slot][kMin]) * std::min<double>(in.height, level) / 2;
  };
  if (in.earth_side != 1) {
    h.wl1 = static_cast<float>(resultant(kBoxLeftEarth, in.ground_left));
    h.wl2 = static_cast<float>(resultant(kBoxLeftWater, in.water_left));
  }
  if (in.earth_side != 0) {
    h.wr1 = static_cast<float>(resultant(kBoxRightEarth, in.ground_right));
    h.wr2 = static_cast<float>(resultant(kBoxRightWater, in.water_right));
  }
}
