// BOX_OUTPUT (table 200): the basement results, one record per designed list in the order of
// the lists. The record is a byte image of fixed blocks; the views below are laid over it.
// Two blocks overlap: the last 4 bytes of group result 13 are the first 4 bytes of design
// record 1, and bytes 40-55 of support reaction 5 are the first 16 bytes of the transverse
// slab block. Both tails are reserved in the earlier block, so a writer sets the fields of
// a view one by one and never copies a whole view into the image.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

constexpr int32_t kBoxOutputSize = 170252;
constexpr int kBoxCases = 7;
constexpr int kBoxMembers = 104;
constexpr int kBoxCombinations = 6;
constexpr int kBoxGroups = 13;
constexpr int kBoxSupports = 5;
constexpr int kBoxSlabs = 8;
constexpr int kBoxJoints = 101;
constexpr int kBoxExtremes = 6;

// Block offsets.
constexpr int32_t kBoxHeadAt = 0;
constexpr int32_t kBoxCaseMembersAt = 1460;       // case c, member m: + 11,648 (c - 1) + 112 (m - 1)
constexpr int32_t kBoxCombMembersAt = 82996;      // combination 1 only is written
constexpr int32_t kBoxReserved1At = 152884;
constexpr int32_t kBoxGroupsAt = 156216;
constexpr int32_t kBoxDesignsAt = 157668;
constexpr int32_t kBoxReserved2At = 165364;
constexpr int32_t kBoxSupportsAt = 165380;
constexpr int32_t kBoxSlabsAt = 165644;

// Pressure extreme slots.
enum : int {
  kBoxLeftEarth = 0,
  kBoxLeftWater = 1,
  kBoxGround = 2,
  kBoxBuoyancy = 3,
  kBoxRightEarth = 4,
  kBoxRightWater = 5,
};

// A pressure extreme: magnitudes in kN/m, positions y (walls) or x (slabs) in m.
struct BoxExtreme {
  float max;
  float min;
  float max_at;
  float min_at;
  uint8_t reserved16[16];
};
static_assert(sizeof(BoxExtreme) == 32);

struct BoxHead {
  char name[10];
  char comment[20];
  uint8_t error[10];         // input error bytes; 0 in a stored record
  uint8_t reserved40[34];
  int16_t nc;                // joints, 23n + 9
  int16_t ns;                // supports, n + 1
  int16_t ms;                // materials, 6
  int16_t mc;                // members
  int16_t nl;                // load cases, 7
  int16_t ln;                // member-load rows
  int16_t cn;                // joint-load rows
  int16_t comb_cases;        // 1
  int16_t comb_terms;        // 7
  uint8_t reserved92[2];
  int16_t spans;
  int16_t concrete;
  int16_t steel;
  int16_t list;              // BOX_INP record index + 1
  uint8_t reserved102[36];
  int16_t groups;            // the highest group number
  int16_t corners;           // 2 (n + 1)
  int16_t slabs;             // transverse slab records, 0 to 8
  int16_t corner[30];        // per wall from the left: bottom joint, top joint
  float thickness[6];        // per kind, m
  float w_left;              // wall self-weights γc·t, kN/m²
  float w_middle;
  float w_right;
  float w_top;               // slab self-weights per metre of span
  uint8_t reserved244[4];
  float w_bottom;
  float length;              // the box across the frame, m
  float outer_width;         // L
  float span_sum;            // S
  float clear_height;        // hc
  float height;              // H
  float w_top2;              // copies of 240, 228, 236, 232, 248
  float w_left2;
  float w_right2;
  float w_middle2;
  float w_bottom2;
  float sum_w;               // ΣW, buoyancy included, kN
  float sum_m;               // ΣM about x = 0, kN·m
  float ecc;                 // e, m
  float q_max;               // ground pressure, kN/m²
  float q_min;
  float q_avg;
  float q_top;               // case-1 slab loads, kN/m
  float q_bottom;
  float bottom_net;          // transverse slab design
  float wx_top;
  float wx_bottom;
  float weight;              // WV, buoyancy excluded, kN
  float wl1;                 // left earth resultant, kN
  float wr1;                 // right earth
  float wl2;                 // left water
  float wr2;                 // right water
  float snow;                // kN/m
  uint8_t reserved360[100];
  float joint[kBoxJoints][2];  // joint j (from 1) at 452 + 8j
  BoxExtreme extreme[kBoxExtremes];
};
static_assert(sizeof(BoxHead) == 1460);
static_assert(offsetof(BoxHead, error) == 30);
static_assert(offsetof(BoxHead, reserved40) == 40);
static_assert(offsetof(BoxHead, nc) == 74);
static_assert(offsetof(BoxHead, ns) == 76);
static_assert(offsetof(BoxHead, ms) == 78);
static_assert(offsetof(BoxHead, mc) == 80);
static_assert(offsetof(BoxHead, nl) == 82);
static_assert(offsetof(BoxHead, ln) == 84);
static_assert(offsetof(BoxHead, cn) == 86);
static_assert(offsetof(BoxHead, comb_cases) == 88);
static_assert(offsetof(BoxHead, comb_terms) == 90);
static_assert(offsetof(BoxHead, spans) == 94);
static_assert(offsetof(BoxHead, concrete) == 96);
static_assert(offsetof(BoxHead, steel) == 98);
static_assert(offsetof(BoxHead, list) == 100);
static_assert(offsetof(BoxHead, groups) == 138);
static_assert(offsetof(BoxHead, corners) == 140);
static_assert(offsetof(BoxHead, slabs) == 142);
static_assert(offsetof(BoxHead, corner) == 144);
static_assert(offsetof(BoxHead, thickness) == 204);
static_assert(offsetof(BoxHead, w_left) == 228);
static_assert(offsetof(BoxHead, w_middle) == 232);
static_assert(offsetof(BoxHead, w_right) == 236);
static_assert(offsetof(BoxHead, w_top) == 240);
static_assert(offsetof(BoxHead, w_bottom) == 248);
static_assert(offsetof(BoxHead, length) == 252);
static_assert(offsetof(BoxHead, outer_width) == 256);
static_assert(offsetof(BoxHead, span_sum) == 260);
static_assert(offsetof(BoxHead, clear_height) == 264);
static_assert(offsetof(BoxHead, height) == 268);
static_assert(offsetof(BoxHead, w_top2) == 272);
static_assert(offsetof(BoxHead, w_bottom2) == 288);
static_assert(offsetof(BoxHead, sum_w) == 292);
static_assert(offsetof(BoxHead, sum_m) == 296);
static_assert(offsetof(BoxHead, ecc) == 300);
static_assert(offsetof(BoxHead, q_max) == 304);
static_assert(offsetof(BoxHead, q_min) == 308);
static_assert(offsetof(BoxHead, q_avg) == 312);
static_assert(offsetof(BoxHead, q_top) == 316);
static_assert(offsetof(BoxHead, q_bottom) == 320);
static_assert(offsetof(BoxHead, bottom_net) == 324);
static_assert(offsetof(BoxHead, wx_top) == 328);
static_assert(offsetof(BoxHead, wx_bottom) == 332);
static_assert(offsetof(BoxHead, weight) == 336);
static_assert(offsetof(BoxHead, wl1) == 340);
static_assert(offsetof(BoxHead, wr1) == 344);
static_assert(offsetof(BoxHead, wl2) == 348);
static_assert(offsetof(BoxHead, wr2) == 352);
static_assert(offsetof(BoxHead, snow) == 356);
static_assert(offsetof(BoxHead, reserved360) == 360);
static_assert(offsetof(BoxHead, joint) == 460);
static_assert(offsetof(BoxHead, extreme) == 1268);

// Member result of a load case or the combination: kN, kN·m, cm.
struct BoxMemberResult {
  int16_t lcase;             // case 1-7, or the combination number
  int16_t member;
  int16_t joint_i;
  int16_t joint_j;
  int16_t kind;
  int16_t group;
  uint8_t reserved12[20];
  float n_i;
  float n_j;
  float q_i;
  uint8_t reserved44[4];
  float q_j;
  float m_i;
  float m_mid;
  float m_j;
  float dx_i;
  float dy_i;
  float dx_j;
  float dy_j;
  float n_max;               // signed values of the largest magnitude
  float m_max;
  float q_max;
  float d_max;               // displacement across the member
  uint8_t reserved96[16];
};
static_assert(sizeof(BoxMemberResult) == 112);
static_assert(offsetof(BoxMemberResult, n_i) == 32);
static_assert(offsetof(BoxMemberResult, q_i) == 40);
static_assert(offsetof(BoxMemberResult, q_j) == 48);
static_assert(offsetof(BoxMemberResult, m_i) == 52);
static_assert(offsetof(BoxMemberResult, dx_i) == 64);
static_assert(offsetof(BoxMemberResult, n_max) == 80);
static_assert(offsetof(BoxMemberResult, d_max) == 92);
static_assert(offsetof(BoxMemberResult, reserved96) == 96);

// Group result: a span of a slab or a wall, 8 members.
struct BoxGroupResult {
  int16_t joint_i;           // corner joints
  int16_t joint_j;
  int16_t kind;
  int16_t group;
  uint8_t reserved8[20];
  float n_i;
  float n_j;
  float q_i;
  float q_mid;
  float q_j;
  float m_i;
  float m_mid;
  float m_j;
  float dx_i;
  float dy_i;
  float dx_j;
  float dy_j;
  float n_max;
  float m_max;
  float q_max;
  float d_max;
  uint8_t reserved92[20];    // the last 4 of group 13 are design record 1's first 4
};
static_assert(sizeof(BoxGroupResult) == 112);
static_assert(offsetof(BoxGroupResult, n_i) == 28);
static_assert(offsetof(BoxGroupResult, q_mid) == 40);
static_assert(offsetof(BoxGroupResult, m_i) == 48);
static_assert(offsetof(BoxGroupResult, dx_i) == 60);
static_assert(offsetof(BoxGroupResult, n_max) == 76);
static_assert(offsetof(BoxGroupResult, d_max) == 88);
static_assert(offsetof(BoxGroupResult, reserved92) == 92);

// Design record of a group; the transverse fields only for slab groups. Judgements 1 OK, 2 NG.
struct BoxDesign {
  uint8_t ok_moment_end;
  uint8_t ok_moment_mid;
  uint8_t ok_bond_end;
  uint8_t ok_bond_mid;
  uint8_t reserved4;
  uint8_t ok_deflection;
  uint8_t reserved6[42];
  int16_t combination;
  int16_t group;
  int16_t joint_i;
  int16_t joint_j;
  int16_t kind;
  int16_t group2;            // 0 marks an empty record
  int16_t bars_needed[2];    // per metre: ends, mid-span
  int16_t pitch_needed[2];   // mm
  int16_t bars_provided[2];
  int16_t pitch_provided[2];
  int16_t t_bars[2];
  int16_t t_pitch[2];
  int16_t t_side;            // 1 short side, 2 long side
  uint8_t reserved86[58];
  float x_i;
  float y_i;
  float x_j;
  float y_j;
  float length;
  float width;
  float depth;               // D, m
  float cover;
  float d;
  float j;
  float ft;                  // N/mm²
  float fs;
  float fa;
  float bar1;                // cm
  float bar2;
  float bar_area;            // cm²
  float perim_needed[2];
  float area_needed[2];
  float ratio_needed[2];
  float spacing_needed[2];
  float area_provided[2];
  float perim_provided[2];
  float ratio_provided[2];
  float capacity[2];
  uint8_t reserved272[64];
  float n_i;
  float n_j;
  float q_i;
  float q_mid;
  float q_j;
  float m_i;
  float m_mid;
  float m_j;
  float n_max;
  float m_max;
  float q_max;
  float bond_end;
  float delta;
  float shear_stress;
  float bond_end2;
  float bond_mid;
  float bond_provided[2];
  float ma[2];
  float m_ratio[2];
  float dx_i;
  float dy_i;
  float dx_j;
  float dy_j;
  uint8_t reserved440[8];
  float t_perim[2];
  float t_area[2];
  float t_ratio[2];
  float t_spacing[2];
  float t_m_end1;
  float t_m_mid;
  float t_m_end2;
  float t_m_max;
  uint8_t reserved496[96];
};
static_assert(sizeof(BoxDesign) == 592);
static_assert(offsetof(BoxDesign, ok_deflection) == 5);
static_assert(offsetof(BoxDesign, combination) == 48);
static_assert(offsetof(BoxDesign, group2) == 58);
static_assert(offsetof(BoxDesign, bars_needed) == 60);
static_assert(offsetof(BoxDesign, pitch_provided) == 72);
static_assert(offsetof(BoxDesign, t_bars) == 76);
static_assert(offsetof(BoxDesign, t_pitch) == 80);
static_assert(offsetof(BoxDesign, t_side) == 84);
static_assert(offsetof(BoxDesign, x_i) == 144);
static_assert(offsetof(BoxDesign, length) == 160);
static_assert(offsetof(BoxDesign, ft) == 184);
static_assert(offsetof(BoxDesign, fa) == 192);
static_assert(offsetof(BoxDesign, bar_area) == 204);
static_assert(offsetof(BoxDesign, perim_needed) == 208);
static_assert(offsetof(BoxDesign, capacity) == 264);
static_assert(offsetof(BoxDesign, reserved272) == 272);
static_assert(offsetof(BoxDesign, n_i) == 336);
static_assert(offsetof(BoxDesign, n_max) == 368);
static_assert(offsetof(BoxDesign, bond_end) == 380);
static_assert(offsetof(BoxDesign, delta) == 384);
static_assert(offsetof(BoxDesign, bond_provided) == 400);
static_assert(offsetof(BoxDesign, ma) == 408);
static_assert(offsetof(BoxDesign, m_ratio) == 416);
static_assert(offsetof(BoxDesign, dx_i) == 424);
static_assert(offsetof(BoxDesign, reserved440) == 440);
static_assert(offsetof(BoxDesign, t_perim) == 448);
static_assert(offsetof(BoxDesign, t_spacing) == 472);
static_assert(offsetof(BoxDesign, t_m_end1) == 480);
static_assert(offsetof(BoxDesign, t_m_max) == 492);
static_assert(offsetof(BoxDesign, reserved496) == 496);

// Support reaction of combination 1, summed over its cases but buoyancy and ground reaction.
struct BoxSupportResult {
  int32_t support;
  int32_t joint;
  uint8_t reserved8[8];
  float moment;              // spring moment, kN·cm
  float angle;               // degrees
  float rx;                  // kN
  float ry;                  // V, kN
  uint8_t reserved32[24];    // bytes 40-55 of support 5 are the slab block's first 16
};
static_assert(sizeof(BoxSupportResult) == 56);
static_assert(offsetof(BoxSupportResult, moment) == 16);
static_assert(offsetof(BoxSupportResult, ry) == 28);
static_assert(offsetof(BoxSupportResult, reserved32) == 32);

// Transverse slab record.
struct BoxSlab {
  int16_t kind;              // 4 top slab, 6 bottom slab
  int16_t group;
  int16_t bar1;              // mm
  int16_t bar2;
  int16_t pitch[2][2];       // mm: [short, long][ends, mid-span]
  uint8_t reserved16[48];
  float span;                // in the frame direction, m
  float length;              // across the frame, m
  float lx;
  float ly;
  float w;                   // kN/m²
  float wx;
  float d;
  float d2;
  float cover;
  float j;
  float ft;
  float fa;
  float q_avg;
  float buoyancy;
  uint8_t reserved120[200];
  float spacing[2][2];       // m
  float moment[2][2];
  float area[2][2];          // m²
  float perim[2];            // m
  float shear[2];
  float shear_stress[2];
  uint8_t reserved392[184];
};
static_assert(sizeof(BoxSlab) == 576);
static_assert(offsetof(BoxSlab, pitch) == 8);
static_assert(offsetof(BoxSlab, span) == 64);
static_assert(offsetof(BoxSlab, buoyancy) == 116);
static_assert(offsetof(BoxSlab, spacing) == 320);
static_assert(offsetof(BoxSlab, moment) == 336);
static_assert(offsetof(BoxSlab, area) == 352);
static_assert(offsetof(BoxSlab, perim) == 368);
static_assert(offsetof(BoxSlab, shear) == 376);
static_assert(offsetof(BoxSlab, shear_stress) == 384);
static_assert(offsetof(BoxSlab, reserved392) == 392);

// The record image and its views.
struct alignas(4) BoxOutput {
  uint8_t bytes[kBoxOutputSize];

  BoxHead& head() { return *reinterpret_cast<BoxHead*>(bytes + kBoxHeadAt); }
  // Member m (1..104) of load case c (1..7).
  BoxMemberResult& case_member(int c, int m) {
    return *reinterpret_cast<BoxMemberResult*>(bytes + kBoxCaseMembersAt + 11648 * (c - 1) + 112 * (m - 1));
  }
  // Member m of combination k (1..6; only 1 is written).
  BoxMemberResult& comb_member(int k, int m) {
    return *reinterpret_cast<BoxMemberResult*>(bytes + kBoxCombMembersAt + 11648 * (k - 1) + 112 * (m - 1));
  }
  BoxGroupResult& group(int g) { return *reinterpret_cast<BoxGroupResult*>(bytes + kBoxGroupsAt + 112 * (g - 1)); }
  BoxDesign& design(int g) { return *reinterpret_cast<BoxDesign*>(bytes + kBoxDesignsAt + 592 * (g - 1)); }
  BoxSupportResult& support(int s) {
    return *reinterpret_cast<BoxSupportResult*>(bytes + kBoxSupportsAt + 56 * (s - 1));
  }
  BoxSlab& slab(int k) { return *reinterpret_cast<BoxSlab*>(bytes + kBoxSlabsAt + 576 * (k - 1)); }
};
static_assert(sizeof(BoxOutput) == kBoxOutputSize);
static_assert(kBoxCaseMembersAt + kBoxCases * kBoxMembers * 112 == kBoxCombMembersAt);
static_assert(kBoxCombMembersAt + kBoxCombinations * kBoxMembers * 112 == kBoxReserved1At);
static_assert(kBoxReserved1At + 3332 == kBoxGroupsAt);
static_assert(kBoxGroupsAt + kBoxGroups * 112 == kBoxDesignsAt + 4);
static_assert(kBoxDesignsAt + kBoxGroups * 592 == kBoxReserved2At);
static_assert(kBoxReserved2At + 16 == kBoxSupportsAt);
static_assert(kBoxSupportsAt + kBoxSupports * 56 == kBoxSlabsAt + 16);
static_assert(kBoxSlabsAt + kBoxSlabs * 576 == kBoxOutputSize);

// The ground pressure (kN/m², upwards) at x under the bottom slab, as the frame's ground
// reaction spreads it over the width S: even at e = 0, a straight line from the light to the
// heavy end while the resultant stays in the middle third, else a triangle over the contact
// width 3 (S/2 - |e|). A floating box (ΣW not above 0) bears on nothing.
inline double box_ground_at(const BoxHead& h, double x) {
  if (!(h.sum_w > 0)) return 0.0;
  const double s = h.span_sum, e = h.ecc;
  if (e == 0.0 || !(s > 0)) return h.q_avg;
  if (e * e * 36 > s * s) {
    const double c = 3 * (s / 2 - std::fabs(e));
    if (!(c > 0)) return 0.0;
    const double r = e > 0 ? (x - (s - c)) / c : (c - x) / c;
    return h.q_max * std::min(1.0, std::max(0.0, r));
  }
  const double k = (h.q_max - h.q_min) / s;
  return e > 0 ? h.q_min + k * x : h.q_max - k * x;
}

// The force (kN a metre of depth) the ground gives the slab between x0 and x1 (x0 <= x1): the
// integral of box_ground_at, which runs straight but for its bend at the end of the contact
// width; each straight piece is taken as a trapezoid, exactly.
inline double box_ground_between(const BoxHead& h, double x0, double x1) {
  double at[3] = {x0, x1, x1};
  const double s = h.span_sum, e = h.ecc;
  if (e * e * 36 > s * s) {
    const double bend = e > 0 ? s - 3 * (s / 2 - std::fabs(e)) : 3 * (s / 2 - std::fabs(e));
    if (x0 < bend && bend < x1) at[1] = bend;
  }
  double force = 0;
  for (int k = 0; k < 2; k++) force += (box_ground_at(h, at[k]) + box_ground_at(h, at[k + 1])) / 2 * (at[k + 1] - at[k]);
  return force;
}
