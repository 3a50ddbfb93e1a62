// Slab design across the frame: the frame carries a slab span only in its own direction,
// but the span is a panel fixed on four sides (the two walls of its cell and the end walls
// of the box), designed here with the simple coefficients of such a panel.
#include <algorithm>
#include <cmath>

#include "calculation/basement/box.h"
#include "calculation/basement/frame/frm_model.h"

namespace {

// A slab span as a panel: lf along the frame, lx and ly the shorter and longer side, and its
// load W with the share Wx that the short direction carries.
struct Panel {
  double lf, across, lx, ly, w, wx;
};

// The panel of slab group g. The second pass adds the snow: on the top slab, and on the
// bottom slab of an open end cell. The loads go to the head as the design reads them.
Panel panel(BoxState& b, const BoxGroupResult& gr, int g, bool with_snow) {
  BoxHead& h = b.out.head();
  const BoxInp& in = b.inp;
  Panel p{};
  float xi = gr.joint_i >= 1 && gr.joint_i <= kBoxJoints ? h.joint[gr.joint_i - 1][0] : 0.0f;
  float xj = gr.joint_j >= 1 && gr.joint_j <= kBoxJoints ? h.joint[gr.joint_j - 1][0] : 0.0f;
  p.lf = xj - xi;
  p.across = in.length;
  p.lx = std::min(p.lf, p.across);
  p.ly = std::max(p.lf, p.across);
  if (gr.kind == 4) {
    // Water standing above the box presses on the top slab with its depth.
    p.w = h.q_top + (with_snow ? h.snow : 0.0f);
    if (b.d.water_top != 0.0) p.w += b.d.water_top;
  } else {
    double q = h.q_bottom;
    bool open_cell = (g == 1 && in.first_open == 1) || (g == in.spans && in.last_open == 1);
    if (with_snow && open_cell) q += h.snow;
    // The ground pressure and the buoyancy push the bottom slab up against its own load. The
    // ground pressure runs straight across the span (from its value under one end to that
    // under the other), so the panel, designed for an even load, takes the end where the net
    // load is the larger; an even pressure is the same at both ends.
    const double buoyancy = h.extreme[kBoxBuoyancy].max;
    if (h.ecc == 0.0f) {
      p.w = q - h.q_avg - buoyancy;
    } else {
      const double wi = q - box_ground_at(h, xi) - buoyancy, wj = q - box_ground_at(h, xj) - buoyancy;
      p.w = std::fabs(wj) > std::fabs(wi) ? wj : wi;
    }
    h.bottom_net = static_cast<float>(p.w);
  }
  double x4 = std::pow(p.lx, 4), y4 = std::pow(p.ly, 4);
  p.wx = p.w * y4 / (x4 + y4);
  if (gr.kind == 4)
    h.wx_top = static_cast<float>(p.wx);
  else
    h.wx_bottom = static_cast<float>(p.wx);
  return p;
}

bool is_slab(int kind) { return kind == 4 || kind == 6; }

double section_depth(int kind) { return frm_list<kFrmSection>()[kind].value[1] / 100; }

}  // namespace

void box_slab_first(int g) {
  BoxState& b = box_state();
  BoxInp& in = b.inp;
  const BoxGroupResult& gr = b.out.group(g);
  int kind = gr.kind;
  if (!is_slab(kind)) return;
  Panel p = panel(b, gr, g, false);
  double ft = box_ft(b);
  BoxDesign& r = b.out.design(g);
  double m[3];
  if (p.lf < p.across) {
    // The frame spans the short side: across it lies the long direction.
    r.t_side = 2;
    m[0] = m[2] = -p.w * p.lx * p.lx / 24;
    m[1] = p.w * p.lx * p.lx / 36;
  } else {
    r.t_side = 1;
    m[0] = m[2] = -p.wx * p.lx * p.lx / 12;
    m[1] = p.wx * p.lx * p.lx / 18;
  }
  const FrameSection& sec = frm_list<kFrmSection>()[kind];
  double bw = sec.value[0] / 100, depth = sec.value[1] / 100;
  if (depth == 0.0) return;
  double dt = in.cover / 1000.0, d = depth - dt, j = 7 * d / 8;
  double area = box_bar_area(in, kind);
  double edge = std::fabs(m[2]) >= std::fabs(m[0]) ? m[2] : m[0];
  double at_m[2] = {edge, m[1]};
  for (int e = 0; e < 2; e++) {
    double at = std::fabs(at_m[e]) / (ft * j);
    const int largest = box_largest_spacing(in, kind, r.t_side == 1);
    double s = std::fabs(at_m[e]) <= 1e-10 ? largest / 1000.0 : area * ft * j / std::fabs(at_m[e]);
    s = box_cut_spacing(s, largest);
    int n = box_bars_per_metre(s * 100);
    r.t_area[e] = static_cast<float>(at * 10000);
    r.t_ratio[e] = static_cast<float>(at / (bw * d));
    r.t_spacing[e] = static_cast<float>(s * 100);
    r.t_bars[e] = static_cast<int16_t>(n);
    r.t_perim[e] = static_cast<float>(box_bars_perim(in, kind, n));
    r.t_pitch[e] = static_cast<int16_t>(box_buildable_pitch(s * 1000, box_pitch(s * 100, 0), box_min_pitch(in, kind)));
  }
  r.t_m_end1 = static_cast<float>(m[0]);
  r.t_m_mid = static_cast<float>(m[1]);
  r.t_m_end2 = static_cast<float>(m[2]);
  r.t_m_max = static_cast<float>(std::fabs(m[1]) > std::fabs(m[0]) ? m[1] : m[0]);
}

void box_slab_records() {
  BoxState& b = box_state();
  BoxInp& in = b.inp;
  BoxOutput& o = b.out;
  BoxHead& h = o.head();
  int groups = std::min(static_cast<int>(h.groups), kBoxGroups);
  int count = 0;
  for (int g = 1; g <= groups && count < kBoxSlabs; g++) {
    const BoxGroupResult& gr = o.group(g);
    int kind = gr.kind;
    if (!is_slab(kind) || section_depth(kind) == 0.0) continue;
    double ft = box_ft(b), fa = box_fa(b);
    Panel p = panel(b, gr, g, true);
    double dt = in.cover / 1000.0, d = section_depth(kind) - dt, j = 7 * d / 8;
    double area = box_bar_area(in, kind);
    BoxSlab& r = o.slab(count + 1);
    double l2 = p.lx * p.lx;
    double moment[2][2] = {{-p.wx * l2 / 12, p.wx * l2 / 18}, {-p.w * l2 / 24, p.w * l2 / 36}};
    double shear[2] = {std::fabs(0.52 * p.w * p.lx), std::fabs(0.42 * p.w * p.lx)};
    for (int t = 0; t < 2; t++) {
      for (int e = 0; e < 2; e++) {
        double m = moment[t][e];
        const int largest = box_largest_spacing(in, kind, t == 0);
        double s = std::fabs(m) <= 1e-10 ? largest / 1000.0 : area * ft * j / std::fabs(m);
        s = box_cut_spacing(s, largest);
        double pitch = std::trunc(1000 * s / 25) * 25;
        // Closer than the bars can be laid is no pitch: the table prints the bars, NG.
        if (pitch > 999) pitch = 999;
        pitch = box_buildable_pitch(s * 1000, box_trunc(pitch), box_min_pitch(in, kind));
        r.moment[t][e] = static_cast<float>(m);
        r.area[t][e] = static_cast<float>(std::fabs(m) / (ft * j));
        r.spacing[t][e] = static_cast<float>(s);
        r.pitch[t][e] = static_cast<int16_t>(box_trunc(pitch));
      }
      r.shear[t] = static_cast<float>(shear[t]);
      // Q is a force per metre of slab width, so the stress is Q over a 1-m strip: Q/(1·j),
      // whatever the panel's side (dividing by it would count the width twice).
      r.shear_stress[t] = j != 0.0 ? static_cast<float>(shear[t] / j) : 0.0f;
      r.perim[t] = static_cast<float>(shear[t] / (fa * j));
      // Short, then long: the field keeps the last direction designed.
      o.design(g).t_side = static_cast<int16_t>(t + 1);
    }
    r.kind = static_cast<int16_t>(kind);
    r.group = static_cast<int16_t>(g);
    r.bar1 = in.bar1[kind - 1];
    r.bar2 = in.bar2[kind - 1];
    r.span = static_cast<float>(p.lf);
    r.length = static_cast<float>(p.across);
    r.lx = static_cast<float>(p.lx);
    r.ly = static_cast<float>(p.ly);
    r.w = static_cast<float>(std::fabs(p.w));
    r.wx = static_cast<float>(std::fabs(p.wx));
    r.d = r.d2 = static_cast<float>(d);
    r.cover = static_cast<float>(dt);
    r.j = static_cast<float>(j);
    r.ft = static_cast<float>(ft * 0.001);
    r.fa = static_cast<float>(fa * 0.001);
    r.q_avg = h.q_avg;
    r.buoyancy = h.extreme[kBoxBuoyancy].max;
    h.slabs = static_cast<int16_t>(++count);
  }
}
