// BOX_INP (table 199): the basement lists, one record per list (record index + 1 is the list
// number), written by the input program and read back and rewritten by the basement design.
// A basement list is the cross-section of a box of one to four cells, a strip 1 m deep.
// Member kinds: 1 left wall, 2 middle walls, 3 right wall, 4 top slab, 6 bottom slab (kind 5
// unused); per-kind arrays are indexed by kind - 1.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kBoxInpMaxRecords = 400;
constexpr int kBoxPointLoads = 11;     // point-load entries a record holds
constexpr int kBoxKinds = 6;
constexpr int kBoxMaxSpans = 4;

// A point load on a slab.
struct BoxPointLoad {
  int16_t level;           // 0 top slab (y = H), 1 bottom slab (y = 0)
  int16_t h_applied;       // 1 when the horizontal load was put on a joint
  int16_t v_applied;       // 1 when the vertical load was put on a joint or a member
  uint8_t reserved6[10];
  float x;                 // distance from the left wall's centreline, m
  float vertical;          // kN, positive downwards
  float horizontal;        // kN
  uint8_t reserved28[20];
};
static_assert(sizeof(BoxPointLoad) == 48);
static_assert(offsetof(BoxPointLoad, h_applied) == 2);
static_assert(offsetof(BoxPointLoad, v_applied) == 4);
static_assert(offsetof(BoxPointLoad, reserved6) == 6);
static_assert(offsetof(BoxPointLoad, x) == 16);
static_assert(offsetof(BoxPointLoad, vertical) == 20);
static_assert(offsetof(BoxPointLoad, horizontal) == 24);
static_assert(offsetof(BoxPointLoad, reserved28) == 28);

struct BoxInp {
  char name[10];
  char comment[20];
  uint8_t earth_side;      // 0 left wall only, 1 right wall only, 2 both
  uint8_t first_open;      // 1: the first cell has no top slab
  uint8_t last_open;       // 1: the last cell has no top slab
  uint8_t point_count;     // point loads, 0 to 11
  uint8_t run;             // 1 design this list, 2 skip it
  uint8_t buoyancy;        // 1 considered, 2 not
  uint8_t term;            // 1 long-term, 2 short-term analysis
  uint8_t snow;            // 1 considered, 2 not
  uint8_t reserved38[10];
  int16_t control;         // 1
  int16_t span_divisions;  // members per span or wall, 8
  int16_t height_divisions;  // members per wall height, 8
  int16_t spans;           // span count n, 1 to 4
  int16_t cover;           // cover to the bar centre dt, mm
  int16_t concrete;        // MCONC record number + 1
  int16_t steel;           // MTETSU record number + 1
  int16_t bar1[kBoxKinds];       // main bar size 1 per kind, mm
  int16_t end_pitch[kBoxKinds];  // specified pitch at the member ends, mm (0 none)
  int16_t bar2[kBoxKinds];       // main bar size 2 per kind, mm (0 only size 1)
  int16_t max_spacing[kBoxKinds];  // mm (0 no limit)
  uint8_t reserved110[2];
  float span[kBoxMaxSpans];      // between wall centrelines, m
  float height;                  // between slab centrelines H, m
  float thickness[kBoxKinds];    // cm
  float spring;                  // horizontal spring under the walls, kN/cm
  uint8_t reserved160[4];
  float k0;                      // earth-pressure coefficient at rest
  float ground_left;             // ground surface above the base line, m
  float water_left;              // water table above the base line, m (0 no water)
  float dead_top;                // N/m²
  float dead_bottom;
  float live_top;
  float live_bottom;
  float gamma_soil;              // kN/m³
  float gamma_water;
  float gamma_concrete;          // copied from the concrete master
  float base_level;              // 0.0
  float length;                  // the box across the frame, m
  float ground_right;
  float water_right;
  float bearing;                 // allowable bearing pressure, kN/m²
  float friction;                // μ against sliding
  float snow_long;               // snow load factor, long-term
  float snow_short;              // snow load factor, short-term
  uint8_t reserved236[68];
  BoxPointLoad point[kBoxPointLoads];
  int16_t snow_depth;            // cm
  int16_t snow_weight;           // N/m² per cm of depth
  int16_t mid_pitch[kBoxKinds];  // specified pitch at mid-span, mm (0 the end pitch)
  uint8_t reserved848[272];
};
static_assert(sizeof(BoxInp) == 1120);
static_assert(offsetof(BoxInp, comment) == 10);
static_assert(offsetof(BoxInp, earth_side) == 30);
static_assert(offsetof(BoxInp, first_open) == 31);
static_assert(offsetof(BoxInp, last_open) == 32);
static_assert(offsetof(BoxInp, point_count) == 33);
static_assert(offsetof(BoxInp, run) == 34);
static_assert(offsetof(BoxInp, buoyancy) == 35);
static_assert(offsetof(BoxInp, term) == 36);
static_assert(offsetof(BoxInp, snow) == 37);
static_assert(offsetof(BoxInp, reserved38) == 38);
static_assert(offsetof(BoxInp, control) == 48);
static_assert(offsetof(BoxInp, span_divisions) == 50);
static_assert(offsetof(BoxInp, height_divisions) == 52);
static_assert(offsetof(BoxInp, spans) == 54);
static_assert(offsetof(BoxInp, cover) == 56);
static_assert(offsetof(BoxInp, concrete) == 58);
static_assert(offsetof(BoxInp, steel) == 60);
static_assert(offsetof(BoxInp, bar1) == 62);
static_assert(offsetof(BoxInp, end_pitch) == 74);
static_assert(offsetof(BoxInp, bar2) == 86);
static_assert(offsetof(BoxInp, max_spacing) == 98);
static_assert(offsetof(BoxInp, reserved110) == 110);
static_assert(offsetof(BoxInp, span) == 112);
static_assert(offsetof(BoxInp, height) == 128);
static_assert(offsetof(BoxInp, thickness) == 132);
static_assert(offsetof(BoxInp, spring) == 156);
static_assert(offsetof(BoxInp, reserved160) == 160);
static_assert(offsetof(BoxInp, k0) == 164);
static_assert(offsetof(BoxInp, ground_left) == 168);
static_assert(offsetof(BoxInp, water_left) == 172);
static_assert(offsetof(BoxInp, dead_top) == 176);
static_assert(offsetof(BoxInp, dead_bottom) == 180);
static_assert(offsetof(BoxInp, live_top) == 184);
static_assert(offsetof(BoxInp, live_bottom) == 188);
static_assert(offsetof(BoxInp, gamma_soil) == 192);
static_assert(offsetof(BoxInp, gamma_water) == 196);
static_assert(offsetof(BoxInp, gamma_concrete) == 200);
static_assert(offsetof(BoxInp, base_level) == 204);
static_assert(offsetof(BoxInp, length) == 208);
static_assert(offsetof(BoxInp, ground_right) == 212);
static_assert(offsetof(BoxInp, water_right) == 216);
static_assert(offsetof(BoxInp, bearing) == 220);
static_assert(offsetof(BoxInp, friction) == 224);
static_assert(offsetof(BoxInp, snow_long) == 228);
static_assert(offsetof(BoxInp, snow_short) == 232);
static_assert(offsetof(BoxInp, reserved236) == 236);
static_assert(offsetof(BoxInp, point) == 304);
static_assert(offsetof(BoxInp, snow_depth) == 832);
static_assert(offsetof(BoxInp, snow_weight) == 834);
static_assert(offsetof(BoxInp, mid_pitch) == 836);
static_assert(offsetof(BoxInp, reserved848) == 848);

// The walls' centrelines bound the slabs of a level (0 top, 1 bottom): from the left to the
// right wall's, the top without an open end cell, which has no top slab. from > to when no
// slab is left (a single open cell's top).
inline void box_slab_range(const BoxInp& in, int16_t level, double& from, double& to) {
  const int n = in.spans < 0 ? 0 : in.spans > kBoxMaxSpans ? kBoxMaxSpans : in.spans;
  double s = 0;
  for (int k = 0; k < n; k++) s += in.span[k];
  from = 0;
  to = s;
  if (level == 0 && n > 0) {
    if (in.first_open == 1) from = in.span[0];
    if (in.last_open == 1) to = s - in.span[n - 1];
  }
}

// Where a point load of the level may stand: on the box as built, out to the outer faces of
// the walls that bound its slabs (a load on a wall's top stands on the box as much as one on
// the slab), not over an open end cell. from > to when no place is left.
inline void box_point_range(const BoxInp& in, int16_t level, double& from, double& to) {
  const int n = in.spans < 0 ? 0 : in.spans > kBoxMaxSpans ? kBoxMaxSpans : in.spans;
  box_slab_range(in, level, from, to);
  if (n == 0) return;
  // The thickness (m) of wall w: 0 the left, n the right, the others middle walls.
  auto half = [&](int w) { return (w == 0 ? in.thickness[0] : w == n ? in.thickness[2] : in.thickness[1]) / 200.0; };
  const bool top = level == 0;
  from -= half(top && in.first_open == 1 ? 1 : 0);
  to += half(top && in.last_open == 1 ? n - 1 : n);
}

// The largest spacing (mm) of the main bars of a kind: the list's, or with none given the
// limits of the AIJ standard for RC structures, walls 300 mm, slabs 200 mm in the short and
// 300 mm in the long direction and at most three times the slab's thickness. A slab strip
// runs in the short direction unless its span is longer than the panel's other side.
inline int box_largest_spacing(const BoxInp& in, int kind, bool short_direction) {
  if (kind < 1 || kind > kBoxKinds) return 0;
  if (in.max_spacing[kind - 1] > 0) return in.max_spacing[kind - 1];
  if (kind <= 3) return 300;
  int s = short_direction ? 200 : 300;
  const double thrice = 30.0 * in.thickness[kind - 1];  // 3 × t, t in cm, in mm
  if (thrice > 0 && thrice < s) s = static_cast<int>(thrice);
  return s;
}

// True when the frame's strip of a slab of span lf is the panel's short direction: its span
// is no longer than the box across (a box of no length across is a one-way slab).
inline bool box_strip_short(const BoxInp& in, double lf) { return !(in.length > 0.0001f) || lf <= in.length; }

// True when a point load at x stands on no member of the box (outside its range above, or x
// no number). Spans summed as floats may miss a load typed at the far wall by a rounding.
inline bool box_point_outside(const BoxInp& in, int16_t level, double x) {
  double from = 0, to = 0;
  box_point_range(in, level, from, to);
  constexpr double kTolerance = 1e-6;
  return !(x >= from - kTolerance && x <= to + kTolerance);
}
