// Pile master entries as the pile computations read them: the numbers of an entry by name,
// the items of its ten size rows, and the checked lookup of an entry from the 1-based
// numbers a pile list gives.
#pragma once

#include <vector>

#include "common/tables/pile_master.h"

// Indexes into PileMasterEntry::num (entry byte 140 + 4 n).
constexpr int kPmSigmaE = 0;        // effective prestress, kgf/cm2 (byte 140)
constexpr int kPmSteelF = 1;        // steel design strength F (144)
constexpr int kPmCorrosionOut = 2;  // outer corrosion allowance, mm (148)
constexpr int kPmCorrosionIn = 3;   // inner corrosion allowance, mm (152)
constexpr int kPmFc = 4;            // concrete design strength Fc (156)
constexpr int kPmLdLimit = 11;      // L/D reduction limit (184)
constexpr int kPmLdBase = 12;       // the a of L/D - a (188)
constexpr int kPmJoint = 13;        // joint reduction, % per joint (192)
constexpr int kPmCoefficients = 16; // c0..c5 of the bearing formula (204..224)
constexpr int kPmCertified1 = 22;   // k0..k8, first table; k0 is also the tip coefficient of the variant (228)
constexpr int kPmCertified2 = 31;   // k0..k8, second table (264)
constexpr int kPmPsModulus = 43;    // modulus of the prestressing steel, t/cm2 (312)
constexpr int kPmTransferModulus = 44;  // concrete modulus at prestress transfer, t/cm2 (316)

// Items of a size row (80 bytes at entry byte 328 + 80 r).
constexpr int kRowDiameter = 0;      // mm; m for formula kind 5
constexpr int kRowThickness = 1;     // wall thickness, mm
constexpr int kRowLdReduction = 2;   // the cast-in-place L/D reductions for L/D 9, 8, 7, 6, 5 (items 2..6), t
constexpr int kRowMaterialLong = 11; // material capacity, t per pile
constexpr int kRowMaterialShort = 12;
constexpr int kRowGroundLong = 13;   // ground capacity long-term, t per pile
constexpr int kRowPrestress = 15;    // initial prestress of the prestressing steel, kgf/cm2
constexpr int kRowScThickness = 16;  // steel-pipe thickness of an SC pile, mm

// Item of size row r (0..9).
inline float pile_row_item(const PileMasterEntry& e, int r, int item) { return e.num[pile_size_item(r + 1, item)]; }

// The entry of guideline g, pile-type block k and entry n (all 1-based, as the pile list
// holds them) of a master set, or null when a number lies outside the master or the set is
// not complete.
const PileMasterEntry* pile_master_entry(const std::vector<PileMasterRecord>& set, int g, int k, int n);
