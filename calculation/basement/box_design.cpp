// Section design of a basement frame by allowable stresses: for every wall and slab span
// (1 m wide) the needed bars from the moment, the bond demand from the shear, the deflection
// limit and the check of the pitches the engineer specified.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calculation/basement/box.h"
#include "calculation/basement/frame/frm_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/sections/bars/bar_tables.h"
#include "common/storage/wfc_tables.h"

namespace {

// The needed spacing (m) for a moment: the bending demand, or the bond demand of the shear
// when that is smaller. Cut to the kind's largest spacing, which is all that a section
// without moment needs.
double needed_spacing(double a, double ft, double j, double m, double perim, double fa, double q, int max_mm) {
  if (std::fabs(m) <= 1e-10) return max_mm / 1000.0;
  double s = a * ft * j / std::fabs(m);
  double bond = perim / 100 * fa * j / std::fabs(q);
  if (bond < s) s = bond;  // a shear of 0 asks no bond spacing
  return box_cut_spacing(s, max_mm);
}

// Bond stress over a perimeter (cm) per metre; no perimeter carries none.
double bond_stress(double q, double perim, double j) {
  if (perim == 0.0) return 0.0;
  return std::fabs(q / (perim / 100 * j));
}

float joint_coordinate(const BoxHead& h, int joint, int axis) {
  if (joint < 1 || joint > kBoxJoints) return 0.0f;
  return h.joint[joint - 1][axis];
}

void design_group(BoxState& b, int g) {
  BoxInp& in = b.inp;
  BoxOutput& o = b.out;
  const BoxHead& h = o.head();
  const BoxGroupResult& gr = o.group(g);
  int kind = gr.kind;
  if (kind < 1 || kind > kBoxKinds) return;
  bool wall = kind <= 3;
  float xi = joint_coordinate(h, gr.joint_i, 0), yi = joint_coordinate(h, gr.joint_i, 1);
  float xj = joint_coordinate(h, gr.joint_j, 0), yj = joint_coordinate(h, gr.joint_j, 1);
  double length = wall ? yj - yi : xj - xi;
  double ft = box_ft(b), fa = box_fa(b);
  double fs = b.mconc.shear_long * 10.0;
  const FrameSection& sec = frm_list<kFrmSection>()[kind];
  double bw = sec.value[0] / 100, depth = sec.value[1] / 100;
  if (depth == 0.0) return;
  double dt = in.cover / 1000.0, d = depth - dt, j = 7 * d / 8;
  if (in.bar1[kind - 1] < 10) in.bar1[kind - 1] = 10;
  double area = box_bar_area(in, kind), perim = box_bar_perim(in, kind);
  int max_mm = box_largest_spacing(in, kind, wall || box_strip_short(in, length));
  const int min_pitch = box_min_pitch(in, kind);

  double m_end = std::fabs(gr.m_i) > std::fabs(gr.m_j) ? gr.m_i : gr.m_j;
  double m_at[2] = {m_end, gr.m_mid};
  double q_at[2] = {gr.q_max, gr.q_mid};
  double at[2], s[2], need_perim[2];
  int bars[2], pitch[2];
  for (int e = 0; e < 2; e++) {
    at[e] = std::fabs(m_at[e]) / (ft * j);
    s[e] = needed_spacing(area, ft, j, m_at[e], perim, fa, q_at[e], max_mm);
    need_perim[e] = std::fabs(q_at[e] / (fa * j)) * 100;
    bars[e] = box_bars_per_metre(s[e] * 100);
    // A pitch closer than the bars can be laid is no pitch: NG with the bars a metre needs.
    pitch[e] = box_pitch(s[e] * 100, 10);
    if (pitch[e] < min_pitch) pitch[e] = 0;
    // More bars when their perimeter cannot carry the bond; the pitch stays.
    if (need_perim[e] > box_bars_perim(in, kind, bars[e])) {
      int32_t more = box_trunc(need_perim[e] / perim) + 1;
      if (more > bars[e]) bars[e] = more;
    }
  }
  double tau = std::fabs(gr.q_max / (bw * j));
  double bond_end = bond_stress(gr.q_max, need_perim[0], j);
  double bond_mid = bond_stress(gr.q_mid, need_perim[0], j);
  // The limit is L/200 on the magnitude: a sagging slab moves down, its δ is negative, and a
  // signed comparison would pass every one of them however far it sags.
  uint8_t deflection = length * 100 / 200 < std::fabs(gr.d_max) ? 2 : 1;

  BoxDesign& r = o.design(g);
  int provided_pitch[2] = {in.end_pitch[kind - 1], in.mid_pitch[kind - 1] != 0 ? in.mid_pitch[kind - 1] : in.end_pitch[kind - 1]};
  uint8_t ok_moment[2] = {0, 0}, ok_bond[2] = {0, 0};
  for (int e = 0; e < 2; e++) {
    double p = provided_pitch[e] / 1000.0;
    if (!(p > 0)) continue;
    int n = box_trunc(1 / p) + 1;
    double as = n * area, ma = as * ft * j, psi = n * perim;
    double tau_a = bond_stress(gr.q_max, psi, j);
    double ratio = std::fabs(m_at[e] / ma);
    ok_moment[e] = ratio <= 1.0 ? 1 : 2;
    ok_bond[e] = fa < tau_a ? 2 : 1;
    r.bars_provided[e] = static_cast<int16_t>(n);
    r.pitch_provided[e] = static_cast<int16_t>(provided_pitch[e]);
    r.area_provided[e] = static_cast<float>(as * 10000);
    r.perim_provided[e] = static_cast<float>(psi);
    r.ratio_provided[e] = static_cast<float>(as / (bw * d));
    r.capacity[e] = ma != 0.0 ? static_cast<float>(100 * ma / std::fabs(ma)) : 0.0f;
    r.bond_provided[e] = static_cast<float>(tau_a);
    r.ma[e] = static_cast<float>(ma);
    r.m_ratio[e] = static_cast<float>(ratio);
  }
  r.ok_moment_end = ok_moment[0];
  r.ok_moment_mid = ok_moment[1];
  r.ok_bond_end = ok_bond[0];
  r.ok_bond_mid = ok_bond[1];
  r.ok_deflection = deflection;
  r.combination = 1;
  r.group = static_cast<int16_t>(g);
  r.joint_i = gr.joint_i;
  r.joint_j = gr.joint_j;
  r.kind = static_cast<int16_t>(kind);
  r.group2 = static_cast<int16_t>(g);
  for (int e = 0; e < 2; e++) {
    r.bars_needed[e] = static_cast<int16_t>(bars[e]);
    r.pitch_needed[e] = static_cast<int16_t>(pitch[e]);
    r.perim_needed[e] = static_cast<float>(need_perim[e]);
    r.area_needed[e] = static_cast<float>(at[e] * 10000);
    r.ratio_needed[e] = static_cast<float>(at[e] / (bw * d));
    r.spacing_needed[e] = static_cast<float>(s[e] * 100);
  }
  r.x_i = xi;
  r.y_i = yi;
  r.x_j = xj;
  r.y_j = yj;
  r.length = static_cast<float>(length);
  r.width = static_cast<float>(bw);
  r.depth = static_cast<float>(depth);
  r.cover = static_cast<float>(dt);
  r.d = static_cast<float>(d);
  r.j = static_cast<float>(j);
  r.ft = static_cast<float>(ft * 0.001);
  r.fs = static_cast<float>(fs * 0.001);
  r.fa = static_cast<float>(fa * 0.001);
  r.bar1 = in.bar1[kind - 1] / 10.0f;
  r.bar2 = in.bar2[kind - 1] / 10.0f;
  r.bar_area = static_cast<float>(area * 10000);
  r.n_i = gr.n_i;
  r.n_j = gr.n_j;
  r.q_i = gr.q_i;
  r.q_mid = gr.q_mid;
  r.q_j = gr.q_j;
  r.m_i = gr.m_i;
  r.m_mid = gr.m_mid;
  r.m_j = gr.m_j;
  r.n_max = gr.n_max;
  r.m_max = gr.m_max;
  r.q_max = gr.q_max;
  r.bond_end = r.bond_end2 = static_cast<float>(bond_end);
  r.delta = gr.d_max;
  r.shear_stress = static_cast<float>(tau);
  r.bond_mid = static_cast<float>(bond_mid);
  r.dx_i = gr.dx_i;
  r.dy_i = gr.dy_i;
  r.dx_j = gr.dx_j;
  r.dy_j = gr.dy_j;
}

}  // namespace

int32_t box_trunc(double x) {
  if (!(x > -2147483649.0 && x < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(x);
}

int box_bars_per_metre(double spacing_cm) {
  if (spacing_cm == 0.0) return 1;
  return box_trunc(100 / spacing_cm) + 1;
}

int box_pitch(double spacing_cm, int fine) {
  if (spacing_cm == 0.0) return 0;
  double x = std::trunc(10 * spacing_cm);
  double p = std::trunc(x / 25) * 25;
  if (p == 0.0 && fine > 0) p = std::trunc(x / fine) * fine;
  return p > 999 ? 999 : box_trunc(p);
}

int box_min_pitch(const BoxInp& in, int kind) {
  return rbar_least_pitch(static_cast<int16_t>(std::max<int>(in.bar1[kind - 1], in.bar2[kind - 1])));
}

double box_cut_spacing(double s, int max_mm) {
  if (max_mm > 0 && s > max_mm / 1000.0) return max_mm / 1000.0;
  return s;
}

// The short-term allowables (ft 295 instead of 195 N/mm² for SD295A) are for loads that last
// a short time, such as an earthquake; the earth and water pressure of a basement act for
// good, and checked against them a wall would pass at one and a half times its lasting stress.
double box_ft(const BoxState& b) { return b.mtetsu.ft_long * 10.0; }
double box_fa(const BoxState& b) { return b.mconc.bond_long * 10.0; }

double box_bar_area(const BoxInp& in, int kind) {
  int s1 = in.bar1[kind - 1], s2 = in.bar2[kind - 1];
  double a = s2 != 0 ? (rbar_area(1, s1) + rbar_area(1, s2)) / 2 : rbar_area(1, s1);
  return a / 10000;
}

double box_bar_perim(const BoxInp& in, int kind) {
  int s1 = in.bar1[kind - 1], s2 = in.bar2[kind - 1];
  return (rbar_perim(1, s1) + rbar_perim(1, s2 != 0 ? s2 : s1)) / 2;
}

double box_bars_perim(const BoxInp& in, int kind, int n) {
  int s1 = in.bar1[kind - 1], s2 = in.bar2[kind - 1];
  return s2 != 0 ? (rbar_perim(n, s1) + rbar_perim(n, s2)) / 2 : rbar_perim(n, s1);
}

void BOX_dan() {
  BoxState& b = box_state();
  calc_progress("###################  BOX_dan  #########################\n");
  std::memset(&b.mconc, 0, sizeof b.mconc);
  std::memset(&b.mtetsu, 0, sizeof b.mtetsu);
  if (b.inp.concrete > 0) wfc_read(F_MCONC, b.inp.concrete - 1, 1, &b.mconc);
  if (b.inp.steel > 0) wfc_read(F_MTETSU, b.inp.steel - 1, 1, &b.mtetsu);
  int groups = b.out.head().groups;
  if (groups > kBoxGroups) groups = kBoxGroups;
  for (int g = 1; g <= groups; g++) {
    design_group(b, g);
    box_slab_first(g);
  }
  box_slab_records();
}
