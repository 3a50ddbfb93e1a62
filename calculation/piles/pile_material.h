// Pile materials: the long-term and short-term allowable stresses of a pile's concrete and
// steel from its design strengths, by pile kind. Stresses in kgf/cm2, lengths in mm.
#pragma once

// Pile kinds, the same numbers in the masters, the pile lists and every pile computation.
constexpr int kPilePhcDriven = 1;
constexpr int kPilePhcEmbedded = 2;
constexpr int kPileSteel = 3;
constexpr int kPileSc = 4;
constexpr int kPileCast = 5;
constexpr int kPileTbSteel = 6;
constexpr int kPilePrc = 7;
constexpr int kPileNodular = 8;

// The caller clears the record, sets the inputs and calls pile_material; the routine clears
// the results except fd_L and fd_S before it computes.
struct PileMaterialRecord {
  double fc;       // concrete design strength Fc
  double f;        // steel design strength F
  double sigma_e;  // effective prestress
  double t;        // steel pipe wall thickness, mm
  double d;        // outer diameter, mm
  double c1;       // corrosion allowance, mm
  double c2;       // second corrosion allowance, mm (steel pipe only)
  double fc_l;     // concrete, long-term compressive
  double ft_l;     // prestressed concrete, long-term bending tension
  double fs_l;     // cast-in-place concrete, long-term shear
  double fa_l;     // cast-in-place concrete, long-term bond
  double fd_l;     // prestressed concrete, long-term diagonal tension (not cleared)
  double fc_s;
  double ft_s;
  double fs_s;
  double fa_s;
  double fd_s;     // not cleared
  double sc_l;     // steel, long-term compressive
  double sb_l;     // steel, long-term bending compressive
  double st_l;     // steel, long-term tensile
  double ss_l;     // steel, long-term shear
  double sc_s;
  double sb_s;
  double st_s;
  double ss_s;
};
static_assert(sizeof(PileMaterialRecord) == 25 * sizeof(double));

// Allowable stresses of a pile of the given kind. list is the 1-based pile list (FTPIL)
// whose method and wet-casting flags the cast-in-place rules read. Returns -1 for kind 0, a
// list number below 1, a steel pipe without diameter, and a cast-in-place kind whose list is
// not in the work set; 0 otherwise (also when nothing was computed: kind 4 without
// diameter, kinds above 8). Reads the master-set selector and the raised-tension flag of
// the foundation settings in the work set.
int pile_material(int kind, int list, PileMaterialRecord& rec);
