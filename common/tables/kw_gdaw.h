// KW_GDAW (table 150): the beam section check, one record per checked beam; KW_GDAWB (156),
// KW_GDAWN (160) and KW_GDAWH (162) hold copies of chosen records in the same layout. Per
// position means the left face, the centre and the right face (0, 1, 2); per case the four
// load cases of the check.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kGdawPositions = 3;

struct KwGdaw {
  char name[10];               // member label; first byte 0 for an empty record
  uint8_t MES[5];              // flags; above 0 = set
  uint8_t reserved15;
  int16_t storey;              // storey index
  int16_t line;                // grid line index
  int16_t ordinal;             // WT_ELM byte 137: with the name the key of a beam in the copies
  uint8_t reserved22;
  uint8_t direction;           // 0 X, else Y
  uint8_t shear_method;        // design-shear method of the direction
  uint8_t ultimate_shear;      // 1 when the short-term shear capacity came from the ultimate formula
  uint8_t reserved26[4];
  int16_t concrete;            // concrete master index, 0-based
  int16_t main_steel;          // steel master index of the main bars, 0-based
  int16_t stirrup_steel;       // steel master index of the stirrups, 0-based
  uint8_t own_master;          // bar master number from the element or a section list, low byte
  uint8_t section_list;        // beam section list number (1-based), 0 none
  int16_t bar_master;          // bar master number used (1-based)
  float node_moments[4];       // ultimate moments carried to the nodes
  uint8_t reserved56[16];
  float seismic_moment[kGdawPositions];
  float seismic_shear;
  float node_length;           // cm
  float clear_span;            // cm
  float left_face;             // cm
  float centre;                // cm
  float right_face;            // cm
  float width[kGdawPositions];        // b, cm
  float depth[kGdawPositions];        // D, cm
  float bottom_depth[kGdawPositions]; // effective depth of the bottom bars
  float bottom_arm[kGdawPositions];   // lever arm of the bottom bars
  float top_depth[kGdawPositions];
  float top_arm[kGdawPositions];
  float layer_depths[8][kGdawPositions];
  uint8_t reserved276[72];
  float moment[kGdawPositions][4];       // M at 0, then three more values
  float shear[kGdawPositions][6];        // Q at 0, then five more; Q0, Q1 at 4 and 5
  float allow_moment[kGdawPositions][4]; // for M >= 0, M < 0, M0/M1 >= 0, M0/M1 < 0
  float allow_shear[kGdawPositions][4];  // for Q, Q0, Q1, and one more
  float ultimate[4];
  float ultimate_no_slab[4];
  float required_area[kGdawPositions][2];
  float shear_span[kGdawPositions][4];
  int16_t bars[kGdawPositions][2][4];    // top then bottom: count 1, size 1, count 2, size 2
  int16_t stirrups[kGdawPositions][3];   // kind (1 single, 2 double), size, pitch
  uint8_t reserved734[2];
  float perimeter[kGdawPositions][2];
  int16_t anchorage[kGdawPositions][4];
  float stirrup_ratio[kGdawPositions];
  uint8_t MES2[8];                       // mark bits
  uint8_t ratio_raised[kGdawPositions];  // not 0: the moment ratio r1 is taken x 4/3
  uint8_t concrete_kind;
  uint8_t reserved808[8];
  float shear_factor;
  uint8_t reserved820[12];
  float design_moment[kGdawPositions][4];  // per case; the moments M0, M1 are cases 1 and 2
  float design_shear[kGdawPositions][4];
  uint8_t reserved928[256];
  uint8_t crack[kGdawPositions];
  uint8_t second_layer[kGdawPositions][2];  // top, bottom
  uint8_t reserved1193[3];
  float layer_gap;                 // mm
  float layer_distance;            // cm
  float anchorage_length[kGdawPositions];
  float bond[kGdawPositions][8];
  float allowable_bond[4];
  uint8_t bond_marks[kGdawPositions][8];
};
static_assert(sizeof(KwGdaw) == 1352);
static_assert(offsetof(KwGdaw, MES) == 10);
static_assert(offsetof(KwGdaw, storey) == 16);
static_assert(offsetof(KwGdaw, line) == 18);
static_assert(offsetof(KwGdaw, ordinal) == 20);
static_assert(offsetof(KwGdaw, direction) == 23);
static_assert(offsetof(KwGdaw, shear_method) == 24);
static_assert(offsetof(KwGdaw, ultimate_shear) == 25);
static_assert(offsetof(KwGdaw, concrete) == 30);
static_assert(offsetof(KwGdaw, own_master) == 36);
static_assert(offsetof(KwGdaw, section_list) == 37);
static_assert(offsetof(KwGdaw, bar_master) == 38);
static_assert(offsetof(KwGdaw, node_moments) == 40);
static_assert(offsetof(KwGdaw, seismic_moment) == 72);
static_assert(offsetof(KwGdaw, node_length) == 88);
static_assert(offsetof(KwGdaw, clear_span) == 92);
static_assert(offsetof(KwGdaw, left_face) == 96);
static_assert(offsetof(KwGdaw, right_face) == 104);
static_assert(offsetof(KwGdaw, width) == 108);
static_assert(offsetof(KwGdaw, depth) == 120);
static_assert(offsetof(KwGdaw, bottom_depth) == 132);
static_assert(offsetof(KwGdaw, bottom_arm) == 144);
static_assert(offsetof(KwGdaw, top_depth) == 156);
static_assert(offsetof(KwGdaw, top_arm) == 168);
static_assert(offsetof(KwGdaw, layer_depths) == 180);
static_assert(offsetof(KwGdaw, moment) == 348);
static_assert(offsetof(KwGdaw, shear) == 396);
static_assert(offsetof(KwGdaw, allow_moment) == 468);
static_assert(offsetof(KwGdaw, allow_shear) == 516);
static_assert(offsetof(KwGdaw, ultimate) == 564);
static_assert(offsetof(KwGdaw, ultimate_no_slab) == 580);
static_assert(offsetof(KwGdaw, required_area) == 596);
static_assert(offsetof(KwGdaw, shear_span) == 620);
static_assert(offsetof(KwGdaw, bars) == 668);
static_assert(offsetof(KwGdaw, stirrups) == 716);
static_assert(offsetof(KwGdaw, perimeter) == 736);
static_assert(offsetof(KwGdaw, anchorage) == 760);
static_assert(offsetof(KwGdaw, stirrup_ratio) == 784);
static_assert(offsetof(KwGdaw, MES2) == 796);
static_assert(offsetof(KwGdaw, ratio_raised) == 804);
static_assert(offsetof(KwGdaw, concrete_kind) == 807);
static_assert(offsetof(KwGdaw, shear_factor) == 816);
static_assert(offsetof(KwGdaw, design_moment) == 832);
static_assert(offsetof(KwGdaw, design_shear) == 880);
static_assert(offsetof(KwGdaw, crack) == 1184);
static_assert(offsetof(KwGdaw, second_layer) == 1187);
static_assert(offsetof(KwGdaw, layer_gap) == 1196);
static_assert(offsetof(KwGdaw, layer_distance) == 1200);
static_assert(offsetof(KwGdaw, anchorage_length) == 1204);
static_assert(offsetof(KwGdaw, bond) == 1216);
static_assert(offsetof(KwGdaw, allowable_bond) == 1312);
static_assert(offsetof(KwGdaw, bond_marks) == 1328);
