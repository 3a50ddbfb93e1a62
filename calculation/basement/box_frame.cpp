// Weights, ground pressure and the plane-frame model of a basement list.
#include <cmath>
#include <cstring>

#include "calculation/basement/box.h"
#include "calculation/basement/frame/frm_model.h"

namespace {

void add_weight(BoxState& b, int kind, double w, double l, double force, double lever) {
  if (b.weight_count >= kBoxWeightEntries) return;
  b.weights[b.weight_count++] = {kind, w, l, force, lever, force * lever};
}

// Weights, snow, the weight list and the trapezoidal ground pressure under the bottom slab.
void weights(BoxState& b) {
  const BoxInp& in = b.inp;
  BoxDerived& d = b.d;
  BoxHead& h = b.out.head();
  int n = in.spans;
  double s[kBoxMaxSpans] = {};
  for (int k = 0; k < n; k++) s[k] = in.span[k];
  for (int k = 0; k < kBoxKinds; k++) d.t[k] = in.thickness[k] / 100.0;
  double gc = in.gamma_concrete, height = in.height;

  d.s = 0;
  for (int k = 0; k < n; k++) d.s += s[k];
  d.l = d.s + d.t[0] / 2 + d.t[2] / 2;
  d.l_top = d.l;
  d.s_top = d.s;
  if (in.first_open == 1) {
    d.l_top -= s[0];
    d.s_top -= s[0];
  }
  if (in.last_open == 1) {
    d.l_top -= s[n - 1];
    d.s_top -= s[n - 1];
  }
  d.hc = height - d.t[3] / 2 - d.t[5] / 2;
  double w_left = gc * d.t[0], w_middle = gc * d.t[1], w_right = gc * d.t[2];
  // A single open cell has no top slab at all: its weight is 0, not 0/0.
  d.w_top = d.s_top > 0.0 ? gc * d.t[3] * d.l_top / d.s_top : 0.0;
  d.w_bottom = gc * d.t[5] * d.l / d.s;
  double dead_top = in.dead_top / 1000.0, dead_bottom = in.dead_bottom / 1000.0;
  double live_top = in.live_top / 1000.0, live_bottom = in.live_bottom / 1000.0;
  d.snow = 0;
  if (in.snow != 2)
    d.snow = in.snow_weight / 1000.0 * in.snow_depth * (in.term == 1 ? in.snow_long : in.snow_short);
  d.q_top = d.w_top + dead_top + live_top;
  d.q_bottom = d.w_bottom + dead_bottom + live_bottom;
  // The water presses where it touches the box: up on the bottom slab's underside and, where
  // it stands above the box, down on the top slab. Their difference is the weight of the water
  // the box displaces, its uplift. A level below the underside lifts nothing.
  d.u = in.buoyancy == 2 ? 0.0 : in.gamma_water * box_water_under(in) * d.l / d.s;
  d.water_top = box_water_on_top(in);

  b.weight_count = 0;
  std::memset(b.weights, 0, sizeof b.weights);
  double before[kBoxMaxSpans + 1] = {};
  for (int k = 0; k < n; k++) before[k + 1] = before[k] + s[k];
  for (int k = 0; k < n; k++) {
    if ((k == 0 && in.first_open == 1) || (k == n - 1 && in.last_open == 1)) continue;
    double w = d.q_top + d.snow;
    add_weight(b, kBoxWTop, w, s[k], w * s[k], before[k] + s[k] / 2);
  }
  for (int k = 0; k < n; k++) {
    double w = d.q_bottom;
    // Snow falls into an open cell.
    if ((k == 0 && in.first_open == 1) || (k == n - 1 && in.last_open == 1)) w += d.snow;
    add_weight(b, kBoxWBottom, w, s[k], w * s[k], before[k] + s[k] / 2);
  }
  for (int k = 0; k < n; k++) {
    const bool open = (k == 0 && in.first_open == 1) || (k == n - 1 && in.last_open == 1);
    const double w = open ? -d.u : -d.u + d.water_top;
    add_weight(b, kBoxWBuoyancy, w, s[k], w * s[k], before[k] + s[k] / 2);
  }
  for (int w = 0; w <= n; w++) {
    double sw = w == 0 ? w_left : w == n ? w_right : w_middle;
    add_weight(b, kBoxWWall, sw, d.hc, sw * d.hc, before[w]);
  }
  for (int p = 0; p < box_point_count(in); p++)
    if (!box_point_outside(in, in.point[p])) add_weight(b, kBoxWPoint, 0, 0, in.point[p].vertical, in.point[p].x);

  d.sum_w = d.sum_m = d.weight = 0;
  for (int k = 0; k < b.weight_count; k++) {
    d.sum_w += b.weights[k].force;
    d.sum_m += b.weights[k].moment;
    if (b.weights[k].kind != kBoxWBuoyancy) d.weight += b.weights[k].force;
  }
  // The lateral loads come with the load cases; until they are on the frame, the weights alone.
  b.lateral_moment = 0;
  box_ground(b);

  for (int k = 0; k < kBoxKinds; k++) h.thickness[k] = static_cast<float>(d.t[k]);
  h.w_left = h.w_left2 = static_cast<float>(w_left);
  h.w_middle = h.w_middle2 = static_cast<float>(w_middle);
  h.w_right = h.w_right2 = static_cast<float>(w_right);
  h.w_top = h.w_top2 = static_cast<float>(d.w_top);
  h.w_bottom = h.w_bottom2 = static_cast<float>(d.w_bottom);
  h.length = in.length;
  h.outer_width = static_cast<float>(d.l);
  h.span_sum = static_cast<float>(d.s);
  h.clear_height = static_cast<float>(d.hc);
  h.height = in.height;
  h.sum_w = static_cast<float>(d.sum_w);
  h.q_top = static_cast<float>(d.q_top);
  h.q_bottom = static_cast<float>(d.q_bottom);
  h.weight = static_cast<float>(d.weight);
  h.snow = static_cast<float>(d.snow);
}

}  // namespace

void box_ground(BoxState& b) {
  BoxDerived& d = b.d;
  BoxHead& h = b.out.head();
  // The ground holds the box against every load on it: the weights push down about their
  // centre, and earth, water and a horizontal point load turn it about the supports' level
  // (y = 0), where the ground takes their sum back as friction. Their moment moves the
  // resultant as a weight's lever does, so one pressure answers all loads.
  const double moment = d.sum_m + b.lateral_moment;
  d.e = moment / d.sum_w - d.s / 2;
  if (std::fabs(d.e) < 0.00001) d.e = 0;
  d.q_avg = d.sum_w / d.s;
  if (box_floats(d.sum_w)) {
    // A box that weighs no more than its uplift floats: the ground cannot pull it down, so it
    // bears nothing and has no resultant to be eccentric from.
    d.e = d.q_avg = d.q_max = d.q_min = 0;
  } else if (box_partial_contact(d)) {
    // The resultant lies outside the middle third: the ground takes no tension, so the
    // slab bears on a triangle of width 3 (S/2 - |e|) only. The straight-line formula would
    // give a negative pressure at the light end, a ground holding the slab down, and a
    // maximum too small at the heavy end.
    d.q_max = 2 * d.sum_w / (3 * (d.s / 2 - std::fabs(d.e)));
    d.q_min = 0;
  } else {
    d.q_max = d.sum_w / d.s + 6 * d.sum_w * std::fabs(d.e) / (d.s * d.s);
    d.q_min = d.sum_w / d.s - 6 * d.sum_w * std::fabs(d.e) / (d.s * d.s);
  }
  h.sum_m = static_cast<float>(moment);
  h.ecc = static_cast<float>(d.e);
  h.q_max = static_cast<float>(d.q_max);
  h.q_min = static_cast<float>(d.q_min);
  h.q_avg = static_cast<float>(d.q_avg);
}

namespace {

// Joints, members, sections, materials, supports and the combination of the frame.
void model(BoxState& b) {
  const BoxInp& in = b.inp;
  BoxHead& h = b.out.head();
  int n = in.spans;
  double height = in.height;
  FrameControl& c = *frm_list<kFrmControl>();
  c.nc = 23 * n + 9;
  c.ns = n + 1;
  c.ms = 6;
  c.nl = 7;
  c.comb_cases = 1;
  c.comb_terms = 7;
  c.ln = 0;
  c.cn = 0;

  FrameJoint* joint = frm_list<kFrmJoint>();
  double wall_x[kBoxMaxSpans + 1] = {};
  for (int k = 0; k < n; k++) wall_x[k + 1] = wall_x[k] + in.span[k];
  int top_first = 15 * n + 9;
  for (int slab = 0; slab < 2; slab++) {
    int at = slab == 0 ? 1 : top_first;
    double y = slab == 0 ? 0.0 : 8 * (height / 8);
    double x = 0;
    joint[at] = {x, y, 0, 0, 0, {}};
    for (int k = 0; k < n; k++)
      for (int p = 0; p < 8; p++) {
        x += in.span[k] / 8.0;
        joint[++at] = {x, y, 0, 0, 0, {}};
      }
  }
  int at = 8 * n + 1;
  for (int level = 1; level <= 7; level++)
    for (int w = 0; w <= n; w++) joint[++at] = {wall_x[w], level * height / 8, 0, 0, 0, {}};

  FrameMember* member = frm_list<kFrmMember>();
  int mc = 0;
  auto add = [&](int i, int j, int kind, int group) {
    FrameMember& m = member[++mc];
    m.im = i;
    m.jm = j;
    m.kc = 0;
    m.material = kind;
    m.element = mc;
    m.kind = static_cast<int8_t>(kind);
    m.group = static_cast<int8_t>(group);
  };
  for (int m = 1; m <= 8 * n; m++) add(m, m + 1, 6, (m - 1) / 8 + 1);
  int corners = 0;
  for (int w = 0; w <= n; w++) {
    int kind = w == 0 ? 1 : w == n ? 3 : 2;
    int prev = 8 * w + 1;
    h.corner[corners++] = static_cast<int16_t>(prev);
    for (int level = 1; level <= 8; level++) {
      int next = level < 8 ? 8 * n + 2 + (level - 1) * (n + 1) + w : top_first + 8 * w;
      add(prev, next, kind, n + 1 + w);
      prev = next;
    }
    h.corner[corners++] = static_cast<int16_t>(prev);
  }
  h.corners = static_cast<int16_t>(corners);
  for (int m = 1; m <= 8 * n; m++) {
    if (in.first_open == 1 && m <= 8) continue;
    if (in.last_open == 1 && m > 8 * (n - 1)) continue;
    add(15 * n + 8 + m, 15 * n + 9 + m, 4, 2 * n + 2 + (m - 1) / 8 - (in.first_open == 1 ? 1 : 0));
  }
  c.mc = mc;

  FrameSection* section = frm_list<kFrmSection>();
  FrameMaterial* material = frm_list<kFrmMaterial>();
  for (int k = 1; k <= kBoxKinds; k++) {
    double t = in.thickness[k - 1];
    FrameSection& s = section[k];
    s.type = 1;
    s.material = k;
    s.value[0] = t == 0.0 ? 0.0 : 100.0;
    s.value[1] = t;
    s.value[2] = s.value[3] = t == 0.0 ? 0.0 : 1.0;
    FrameMaterial& mt = material[k];
    mt.e = b.mconc.young;
    mt.g = b.mconc.shear;
    mt.a = s.value[0] * t * s.value[3];
    mt.i = s.value[0] * t * t * t / 12 * s.value[2];
    mt.as = mt.a;
  }
  FrameSupport* support = frm_list<kFrmSupport>();
  for (int w = 0; w <= n; w++) support[w + 1] = {8 * w + 1, {}, in.spring, 1.0, 0.0, 0.0};
  FrameCombination* comb = frm_list<kFrmCombination>();
  for (int lc = 1; lc <= 7; lc++) comb[lc] = {1, lc, 1.0};
}

}  // namespace

bool box_point_outside(const BoxInp& in, const BoxPointLoad& p) { return box_point_outside(in, p.level, p.x); }

void box_frame() {
  BoxState& b = box_state();
  weights(b);
  model(b);
}
