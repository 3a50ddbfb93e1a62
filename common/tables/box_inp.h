// BOX_INP (table 199): the basement lists, one record per list (record index + 1 is the list
// number), written by the input program and read back and rewritten by the basement design.
// A basement list is the cross-section of a box of one to four cells, a strip 1 m deep.
// Member kinds: 1 left wall, 2 middle walls, 3 right wall, 4 top slab, 6 bottom slab (kind 5
// unused); per-kind arrays are indexed by kind - 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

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

// True when the box has members of the kind (1 left wall .. 6 bottom slab): the outer walls and
// the bottom slab always, middle walls from two spans on, a top slab over a span not open.
inline bool box_has_member(const BoxInp& in, int kind) {
  const int n = in.spans;
  switch (kind) {
    case 1:
    case 3:
    case 6:
      return true;
    case 2:
      return n >= 2;
    case 4:
      for (int k = 0; k < n; k++)
        if (!((k == 0 && in.first_open == 1) || (k == n - 1 && in.last_open == 1))) return true;
      return false;
    default:
      return false;
  }
}

// The kind's name as the form and the run log call it.
inline const char* box_member_name(int kind) {
  static const char* const name[] = {"", "左側壁", "中間壁", "右側壁", "頂版", "中版", "底版"};
  return kind >= 1 && kind <= kBoxKinds ? name[kind] : "";
}

// A member of a list that cannot be built, whatever its loads: the faces of two walls of a
// span, or of the two slabs, meet or overlap (no cell between them); the bar centre dt lies
// not inside a member (its effective depth t - dt would be 0 or less); a main bar size that
// names no bar. Lengths and thicknesses of no size are the input check's own errors and are
// not asked here.
enum BoxFaultWhat : int { kBoxFaultWalls = 1, kBoxFaultSlabs = 2, kBoxFaultCover = 3, kBoxFaultBar = 4 };
struct BoxFault {
  int what;
  int at;     // the span (from 0) of walls, the kind of a cover or a bar
  int which;  // a bar: 1 size 1, 2 size 2
};

// The faults of the list's members, in the order above, written to out (at most max); their
// count. is_bar says whether a size names a bar.
inline int box_faults(const BoxInp& in, bool (*is_bar)(int32_t), BoxFault* out, int max) {
  int count = 0;
  auto add = [&](BoxFault f) {
    if (count < max) out[count] = f;
    count++;
  };
  if (in.spans < 1 || in.spans > kBoxMaxSpans) return 0;
  const int n = in.spans;
  // Lengths typed as floats: faces that meet stand a rounding apart, and meet all the same.
  constexpr double kClear = 1e-6;
  auto wall = [&](int w) { return w == 0 ? in.thickness[0] : w == n ? in.thickness[2] : in.thickness[1]; };
  for (int k = 0; k < n; k++) {
    const float left = wall(k), right = wall(k + 1);
    if (!(in.span[k] > 0.0f) || !(left > 0.0f) || !(right > 0.0f)) continue;
    if (!(in.span[k] - left / 200.0 - right / 200.0 > kClear)) add({kBoxFaultWalls, k, 0});
  }
  if (in.height > 0.0f && in.thickness[5] > 0.0f &&
      !(in.height - (box_has_member(in, 4) ? in.thickness[3] / 200.0 : 0.0) - in.thickness[5] / 200.0 > kClear))
    add({kBoxFaultSlabs, 0, 0});
  for (int kind = 1; kind <= kBoxKinds; kind++) {
    const float t = in.thickness[kind - 1];
    if (!box_has_member(in, kind) || !(t > 0.0f)) continue;
    if (in.cover < 0 || !(in.cover < t * 10.0)) add({kBoxFaultCover, kind, 0});
  }
  for (int kind = 1; kind <= kBoxKinds; kind++) {
    if (!box_has_member(in, kind)) continue;
    // Size 1 of 0 is taken as D10 by the design; size 2 of 0 means size 1 only.
    if (in.bar1[kind - 1] != 0 && !is_bar(in.bar1[kind - 1])) add({kBoxFaultBar, kind, 1});
    if (in.bar2[kind - 1] != 0 && !is_bar(in.bar2[kind - 1])) add({kBoxFaultBar, kind, 2});
  }
  return count;
}

// The fault in words with the values that make it, as the form and the run log show it.
inline void box_fault_text(const BoxInp& in, const BoxFault& f, char* out, size_t size) {
  const int n = in.spans < 1 ? 1 : in.spans > kBoxMaxSpans ? kBoxMaxSpans : in.spans;
  auto wall = [&](int w) { return w == 0 ? in.thickness[0] : w == n ? in.thickness[2] : in.thickness[1]; };
  switch (f.what) {
    case kBoxFaultWalls: {
      const int k = f.at < 0 ? 0 : f.at >= n ? n - 1 : f.at;
      std::snprintf(out, size, "スパン%d の壁が重なる：スパン %.3f m に壁厚 %.1f cm と %.1f cm", k + 1,
                    static_cast<double>(in.span[k]), static_cast<double>(wall(k)), static_cast<double>(wall(k + 1)));
      break;
    }
    case kBoxFaultSlabs:
      std::snprintf(out, size, "頂版と底版が重なる：高さ %.3f m に厚さ %.1f cm と %.1f cm", static_cast<double>(in.height),
                    static_cast<double>(box_has_member(in, 4) ? in.thickness[3] : 0.0f),
                    static_cast<double>(in.thickness[5]));
      break;
    case kBoxFaultCover:
      std::snprintf(out, size, "dt %d mm が%sの厚さ %.1f cm の中にない", static_cast<int>(in.cover),
                    box_member_name(f.at), static_cast<double>(f.at >= 1 && f.at <= kBoxKinds ? in.thickness[f.at - 1] : 0.0f));
      break;
    case kBoxFaultBar: {
      const int k = f.at >= 1 && f.at <= kBoxKinds ? f.at - 1 : 0;
      std::snprintf(out, size, "%sの主筋径%d D%d は鉄筋の径にない", box_member_name(f.at), f.which,
                    static_cast<int>(f.which == 2 ? in.bar2[k] : in.bar1[k]));
      break;
    }
    default:
      if (size > 0) out[0] = '\0';
      break;
  }
}

// The most faults box_faults finds in a list: every span's walls, the slabs, each kind's dt and
// its two bar sizes.
constexpr int kBoxMostFaults = kBoxMaxSpans + 1 + 3 * kBoxKinds;

// The input check of a list, in the order the run log names its errors: each error's byte of
// the output record's ten (30 + byte), the value it takes and its text (without the list's
// number). masters_read says whether both master numbers named a record; is_bar whether a size
// names a bar. The calculation refuses the list on any of them; the report says why.
template <class Each>
void box_input_errors(const BoxInp& in, bool masters_read, bool (*is_bar)(int32_t), Each&& each) {
  char text[192];
  if (!masters_read) each(0, 1, "入力マスター番号エラー");
  const bool spans_known = in.spans >= 1 && in.spans <= kBoxMaxSpans;
  if (!spans_known) each(1, 1, "スパン数エラー");
  // Lengths and the spring must be positive: a negative one is no frame, and spans such as
  // 2.0 and -2.0 would add up to 0 and divide the ground pressure by it.
  const int spans = in.spans < kBoxMaxSpans ? in.spans : kBoxMaxSpans;
  for (int k = 0; k < spans; k++)
    if (!(in.span[k] > 0.0f)) each(3, 2, "スパン長エラー");
  if (!(in.height > 0.0f)) each(3, 2, "高さエラー");
  if (!(in.spring > 0.0f)) each(4, 2, "支点の水平バネエラー");
  // A member of no section carries nothing and the frame would not balance: the list names it
  // and stops, as it does for a span of no length. Only the members the box has are asked for.
  if (spans_known)
    for (int kind = 1; kind <= kBoxKinds; kind++) {
      if (!box_has_member(in, kind) || in.thickness[kind - 1] > 0.0f) continue;
      std::snprintf(text, sizeof text, "部材厚さエラー：%sの厚さが %.1f cm", box_member_name(kind),
                    static_cast<double>(in.thickness[kind - 1]));
      each(5, 2, text);
    }
  // The record holds 11 point loads; a count beyond them says loads were meant that are not
  // there, and is refused rather than cut to what fits.
  if (in.point_count > kBoxPointLoads) {
    std::snprintf(text, sizeof text, "集中荷重数エラー：%d（0～%d）", static_cast<int>(in.point_count), kBoxPointLoads);
    each(2, 1, text);
  }
  // A member that cannot be built would be designed into figures of no meaning.
  BoxFault faults[kBoxMostFaults];
  const int count = box_faults(in, is_bar, faults, kBoxMostFaults);
  for (int k = 0; k < count && k < kBoxMostFaults; k++) {
    char reason[160];
    box_fault_text(in, faults[k], reason, sizeof reason);
    std::snprintf(text, sizeof text, "部材エラー：%s", reason);
    each(6, 1, text);
  }
}

// The water level of the buoyancy: the mean of the two sides' levels, or the one that is not 0.
inline double box_water_level(const BoxInp& in) {
  if (in.water_left == 0.0f) return in.water_right;
  if (in.water_right == 0.0f) return in.water_left;
  return (in.water_left + in.water_right) / 2.0;
}

// The depth of water under the bottom slab's underside (t6/2 below the base line) and above
// the top slab's upper face (t4/2 above H), m: 0 where the level does not reach the face, and
// 0 without a water level.
inline double box_water_under(const BoxInp& in) {
  const double hw = box_water_level(in);
  if (hw == 0.0) return 0.0;
  const double depth = hw + in.thickness[5] / 200.0;
  return depth > 0.0 ? depth : 0.0;
}
inline double box_water_over(const BoxInp& in) {
  const double hw = box_water_level(in);
  if (hw == 0.0) return 0.0;
  const double depth = hw - (in.height + in.thickness[3] / 200.0);
  return depth > 0.0 ? depth : 0.0;
}

// The water standing on the top slab, kN per metre of its spans, when the buoyancy is
// considered: its pressure over the slab's outer width spread over its spans, as the slab's
// own weight is. 0 without a top slab or below its upper face.
inline double box_water_on_top(const BoxInp& in) {
  if (in.buoyancy == 2) return 0.0;
  const int n = in.spans < 1 ? 0 : in.spans > kBoxMaxSpans ? kBoxMaxSpans : in.spans;
  if (n == 0) return 0.0;
  double s = 0;
  for (int k = 0; k < n; k++) s += in.span[k];
  const double t1 = in.thickness[0] / 100.0, t3 = in.thickness[2] / 100.0;
  double l_top = s + t1 / 2 + t3 / 2, s_top = s;
  if (in.first_open == 1) {
    l_top -= in.span[0];
    s_top -= in.span[0];
  }
  if (in.last_open == 1) {
    l_top -= in.span[n - 1];
    s_top -= in.span[n - 1];
  }
  if (!(s_top > 0.0)) return 0.0;
  return in.gamma_water * box_water_over(in) * l_top / s_top;
}
