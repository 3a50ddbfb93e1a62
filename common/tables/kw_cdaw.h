// KW_CDAW (table 151): the wall-column section check, one record per checked wall; KW_CDAWB
// (157) and KW_CDAWN (161) hold copies of chosen records in the same layout. Per position
// means the wall head, the centre and the wall foot (0, 1, 2); per case the four load cases.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kCdawPositions = 3;

struct KwCdaw {
  char name[10];               // member label; first byte 0 for an empty record
  uint8_t flags[2];            // 0 fails in bending or shear, 1 bond; above 0 = set
  uint8_t reserved12[4];
  int16_t storey;              // storey index
  int16_t line;                // line index
  int16_t ordinal;             // WT_ELM byte 137
  uint8_t shear_variant;
  uint8_t reserved23;
  float seismic_moment[3];
  float seismic_shear;
  uint8_t shear_method;        // design-shear method of the direction
  uint8_t strength_method;     // shear-strength method of the direction
  uint8_t reserved42[4];
  int16_t concrete;            // concrete master index, 0-based
  int16_t column_steel;        // steel master index of the column bars, 0-based
  int16_t wall_steel;          // steel master index of the wall bars, 0-based
  uint8_t reserved52[20];
  float top_factor;            // from the wall's end-force record
  uint8_t reserved76[28];
  double required_ratio[kCdawPositions];  // largest required shear bar ratio of cases 1-3 up to each position
  double horizontal_pitch;     // pitch of the horizontal wall bars from the largest ratio, mm
  uint8_t reserved136[8];
  double horizontal_pitch_again;
  uint8_t reserved152[8];
  double web_area;             // vertical wall bars of the web between the end zones, cm2
  float h;                     // element height, m
  float h0;                    // clear height, m
  float h0_again;
  float above_clear;           // m
  float below_clear;           // m
  uint8_t reserved188[12];
  float thickness[kCdawPositions][2];  // t, cm, then 0
  float length[kCdawPositions][2];     // L, cm, then 0
  float dt;                            // cm
  float N_long;                        // kN
  float N_seismic;                     // kN
  float value260;
  float value264;
  float moment[kCdawPositions][4];
  uint8_t bar_counts[2][3];    // per end: bars of group 1, of group 2, wall bars in the end zone
  uint8_t bar_sizes[2][3];     // per end: size of group 1, of group 2, first size of the wall bars
  uint8_t row3_second[2];      // per end: second size of the wall bars (0 one size)
  uint8_t direction;           // 0 X, else Y
  uint8_t failed_checks;
  int16_t bar_steel[3];        // H1, H2, HS: MTETSU number (1-based), 0 none
  uint8_t reserved338[2];
  float allow_moment[kCdawPositions][4];  // capacities C0, C1 at 2 and 3
  float required_area[kCdawPositions];
  float shear[kCdawPositions][4];         // Q at 0
  float shear_stress[kCdawPositions][4];
  uint8_t stress_marks[kCdawPositions][4];
  uint8_t reserved508[4];
  float beam_ultimate[4];
  float ultimate[4];
  float design_shear_cases[kCdawPositions][2];  // Q0, Q1
  uint8_t shear_bar_sizes[8];  // wall bars: vertical first and second size at 0, horizontal at 4
  int16_t shear_bar_pitch[4];  // wall bars: vertical pitch at 0, horizontal at 2, mm
  uint8_t shear_bar_type[2];   // wall bars at 0: 1 single, 2 double, 3 staggered
  int16_t shear_bar_steel;     // MTETSU number (1-based)
  uint8_t reserved588[4];
  float ratio592;
  float opening_factor;
  float allow_shear[kCdawPositions][4];   // for Q, Q0, Q1, and one more
  uint8_t bond_fails[kCdawPositions][4];
  uint8_t reserved660[4];
  float required_ratio_case1[kCdawPositions];
  float perimeter[kCdawPositions][4];
  int16_t anchorage[kCdawPositions][4];
  int16_t bar_count[kCdawPositions][4];
  float shear_factor;
  uint8_t marks[8];            // mark bits
  uint8_t reserved784[4];
  float design_moment[kCdawPositions][4];  // per case; the moments M0, M1 are cases 1 and 2
  float design_shear[kCdawPositions][4];
  uint8_t reserved884[264];
  float anchorage_length[kCdawPositions];
  float bond[kCdawPositions][8];
  float allowable_bond[4];
  uint8_t bond_marks[kCdawPositions][8];
};
static_assert(sizeof(KwCdaw) == 1296);
static_assert(offsetof(KwCdaw, flags) == 10);
static_assert(offsetof(KwCdaw, storey) == 16);
static_assert(offsetof(KwCdaw, line) == 18);
static_assert(offsetof(KwCdaw, ordinal) == 20);
static_assert(offsetof(KwCdaw, seismic_moment) == 24);
static_assert(offsetof(KwCdaw, shear_method) == 40);
static_assert(offsetof(KwCdaw, strength_method) == 41);
static_assert(offsetof(KwCdaw, concrete) == 46);
static_assert(offsetof(KwCdaw, top_factor) == 72);
static_assert(offsetof(KwCdaw, required_ratio) == 104);
static_assert(offsetof(KwCdaw, horizontal_pitch) == 128);
static_assert(offsetof(KwCdaw, horizontal_pitch_again) == 144);
static_assert(offsetof(KwCdaw, web_area) == 160);
static_assert(offsetof(KwCdaw, h) == 168);
static_assert(offsetof(KwCdaw, below_clear) == 184);
static_assert(offsetof(KwCdaw, thickness) == 200);
static_assert(offsetof(KwCdaw, length) == 224);
static_assert(offsetof(KwCdaw, dt) == 248);
static_assert(offsetof(KwCdaw, value264) == 264);
static_assert(offsetof(KwCdaw, N_long) == 252);
static_assert(offsetof(KwCdaw, N_seismic) == 256);
static_assert(offsetof(KwCdaw, moment) == 268);
static_assert(offsetof(KwCdaw, failed_checks) == 331);
static_assert(offsetof(KwCdaw, bar_counts) == 316);
static_assert(offsetof(KwCdaw, bar_sizes) == 322);
static_assert(offsetof(KwCdaw, row3_second) == 328);
static_assert(offsetof(KwCdaw, direction) == 330);
static_assert(offsetof(KwCdaw, bar_steel) == 332);
static_assert(offsetof(KwCdaw, allow_moment) == 340);
static_assert(offsetof(KwCdaw, required_area) == 388);
static_assert(offsetof(KwCdaw, shear) == 400);
static_assert(offsetof(KwCdaw, shear_stress) == 448);
static_assert(offsetof(KwCdaw, stress_marks) == 496);
static_assert(offsetof(KwCdaw, beam_ultimate) == 512);
static_assert(offsetof(KwCdaw, ultimate) == 528);
static_assert(offsetof(KwCdaw, design_shear_cases) == 544);
static_assert(offsetof(KwCdaw, shear_bar_sizes) == 568);
static_assert(offsetof(KwCdaw, shear_bar_pitch) == 576);
static_assert(offsetof(KwCdaw, shear_bar_type) == 584);
static_assert(offsetof(KwCdaw, shear_bar_steel) == 586);
static_assert(offsetof(KwCdaw, ratio592) == 592);
static_assert(offsetof(KwCdaw, opening_factor) == 596);
static_assert(offsetof(KwCdaw, allow_shear) == 600);
static_assert(offsetof(KwCdaw, bond_fails) == 648);
static_assert(offsetof(KwCdaw, required_ratio_case1) == 664);
static_assert(offsetof(KwCdaw, perimeter) == 676);
static_assert(offsetof(KwCdaw, anchorage) == 724);
static_assert(offsetof(KwCdaw, bar_count) == 748);
static_assert(offsetof(KwCdaw, shear_factor) == 772);
static_assert(offsetof(KwCdaw, marks) == 776);
static_assert(offsetof(KwCdaw, design_moment) == 788);
static_assert(offsetof(KwCdaw, design_shear) == 836);
static_assert(offsetof(KwCdaw, anchorage_length) == 1148);
static_assert(offsetof(KwCdaw, bond) == 1160);
static_assert(offsetof(KwCdaw, allowable_bond) == 1256);
static_assert(offsetof(KwCdaw, bond_marks) == 1272);
