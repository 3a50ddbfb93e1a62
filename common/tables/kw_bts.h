// Mat slab panels KW_BTS (one per slab panel or cantilever slab of a mat foundation) and
// strip footings KW_BTSN (the same layout): written by the mat and strip foundation steps,
// completed from byte 600 by the slab check.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kKwBtsPoints = 256;  // load points a panel lists

struct KwBtsRecord {
  int16_t x;                   // grid x of the first cell; its low byte 0: no panel
  int16_t y;                   // grid y of the first cell
  int16_t storey;              // storey index
  int16_t last_x, last_y;      // grid x and y of the last cell
  int16_t point_count;         // entries of points
  int16_t points[kKwBtsPoints];         // KW_BTB (KW_BTBN) load points on the panel's edges; -1 none
  float value524;
  int32_t length528;           // mm
  int32_t length532;           // mm
  float value536[4];           // floats 536, 540, 544, 548
  int32_t lx;                  // side lengths, mm
  int32_t ly;
  float sigma_m;               // mean contact pressure, kN/m2
  int32_t w;                   // load per area
  float value568[3];           // floats 568, 572, 576
  uint8_t kind;                // 0 slab panel, 1 cantilever slab, 2 strip footing
  uint8_t active;              // 1 while the panel belongs to the contact area
  int16_t thickness;           // slab thickness, mm
  int16_t list;                // strip footings: 1-based KSLIST record
  uint8_t side;                // cantilever: 0 spans the short direction, 1 the long one
  uint8_t strip_state;         // strip footing: kStripFooting... (0 bears)
  float uplift;                // uplift limit per area
  uint8_t cell_side;           // side (0, 1) of a cantilever slab on its segment cell
  uint8_t piece;               // strip footing: piece of the wall column in its element
  uint8_t joined;              // strip footing: 1 where it meets or overlaps another footing, one
                               // strip with it: its pressure is the strip's, on every page
  uint8_t reserved595;
  int32_t slab_list;           // 1-based slab list
  uint8_t bar[2];              // bar diameter numbers, first and second size (0: one size)
  int16_t pitch[2][4];         // bar pitches, mm, of loading q at position r
  uint8_t reserved618[90];
  float dt;                    // cover to the bar centre, m
  float j;                     // stress lever arm, m
  float ft;                    // allowable tensile stress of the bars
  float fa;                    // allowable bond stress
  float load[2];               // design load of loading q
  float shear[2][2];           // shear force of loading q at side s
  float moment[2][4];          // bending moment of loading q at position r
  float bar_area[2][4];        // required bar area, cm2
  float perimeter[2][2];       // required bar perimeter, cm, of loading q at side s
  float tau[2][2];             // shear stress, kN/m2, of loading q at side s
  float long_load[2];          // load for the long-side moments
  float share[2];              // share of the load carried in the short direction
  float total_load;            // strip footing: share of the wall columns' loads + W
  uint8_t reserved864[92];
};

static_assert(sizeof(KwBtsRecord) == 956);
static_assert(offsetof(KwBtsRecord, storey) == 4);
static_assert(offsetof(KwBtsRecord, last_x) == 6);
static_assert(offsetof(KwBtsRecord, point_count) == 10);
static_assert(offsetof(KwBtsRecord, points) == 12);
static_assert(offsetof(KwBtsRecord, active) == 581);
static_assert(offsetof(KwBtsRecord, cell_side) == 592);
static_assert(offsetof(KwBtsRecord, piece) == 593);
static_assert(offsetof(KwBtsRecord, joined) == 594);
static_assert(offsetof(KwBtsRecord, total_load) == 860);
static_assert(offsetof(KwBtsRecord, value524) == 524);
static_assert(offsetof(KwBtsRecord, length528) == 528);
static_assert(offsetof(KwBtsRecord, length532) == 532);
static_assert(offsetof(KwBtsRecord, value536) == 536);
static_assert(offsetof(KwBtsRecord, lx) == 552);
static_assert(offsetof(KwBtsRecord, ly) == 556);
static_assert(offsetof(KwBtsRecord, sigma_m) == 560);
static_assert(offsetof(KwBtsRecord, w) == 564);
static_assert(offsetof(KwBtsRecord, value568) == 568);
static_assert(offsetof(KwBtsRecord, kind) == 580);
static_assert(offsetof(KwBtsRecord, thickness) == 582);
static_assert(offsetof(KwBtsRecord, list) == 584);
static_assert(offsetof(KwBtsRecord, side) == 586);
static_assert(offsetof(KwBtsRecord, strip_state) == 587);
static_assert(offsetof(KwBtsRecord, uplift) == 588);

// A strip footing that does not bear its pressure: wholly on the part of its strip that
// lifts, or on a strip that overturns (its load outside the strip) or whose pressure without
// tension has no solution. Neither has a pressure to judge.
enum : uint8_t { kStripFootingBears = 0, kStripFootingLifted = 1, kStripFootingOverturns = 2, kStripFootingUnsolved = 3 };

// Whether a strip footing's strip has no pressure at all: it overturns, or only tension could
// carry its load. Every page prints 転倒 for such a footing, NG, and no figure from a pressure.
inline bool kw_bts_no_pressure(const KwBtsRecord& s) {
  return s.strip_state == kStripFootingOverturns || s.strip_state == kStripFootingUnsolved;
}

// Whether the footing of load-concentration list `list` (1-based) is joined with others into
// a strip that has no pressure at all, among the n strip footings.
inline bool kw_bts_joined_without_pressure(const KwBtsRecord* strips, size_t n, int32_t list) {
  for (size_t i = 0; strips != nullptr && i < n; ++i)
    if (strips[i].kind == 2 && strips[i].list == list && strips[i].joined != 0) return kw_bts_no_pressure(strips[i]);
  return false;
}
static_assert(offsetof(KwBtsRecord, slab_list) == 596);
static_assert(offsetof(KwBtsRecord, bar) == 600);
static_assert(offsetof(KwBtsRecord, pitch) == 602);
static_assert(offsetof(KwBtsRecord, dt) == 708);
static_assert(offsetof(KwBtsRecord, j) == 712);
static_assert(offsetof(KwBtsRecord, ft) == 716);
static_assert(offsetof(KwBtsRecord, fa) == 720);
static_assert(offsetof(KwBtsRecord, load) == 724);
static_assert(offsetof(KwBtsRecord, shear) == 732);
static_assert(offsetof(KwBtsRecord, moment) == 748);
static_assert(offsetof(KwBtsRecord, bar_area) == 780);
static_assert(offsetof(KwBtsRecord, perimeter) == 812);
static_assert(offsetof(KwBtsRecord, tau) == 828);
static_assert(offsetof(KwBtsRecord, long_load) == 844);
static_assert(offsetof(KwBtsRecord, share) == 852);

// A strip footing keeps its size along its member in lx and the size across in ly; under a
// member along y (odd grid x) the size along lies in plan y. The plan extents: x first.
inline bool kw_bts_along_y(const KwBtsRecord& p) { return p.kind == 2 && p.x % 2 != 0; }
inline int32_t kw_bts_plan_x(const KwBtsRecord& p) { return kw_bts_along_y(p) ? p.ly : p.lx; }
inline int32_t kw_bts_plan_y(const KwBtsRecord& p) { return kw_bts_along_y(p) ? p.lx : p.ly; }
