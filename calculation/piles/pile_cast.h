// Cast-in-place piles: the main bars at the pile head and in the middle for both directions
// and the shear check, on a pile point's section design record (K_PSAN layout) after its
// forces are stored. Units cm, kgf/cm2, kgf, kgf cm; the record holds mm, t and t m.
#pragma once

#include "common/tables/k_psan.h"

constexpr double kCastPi = 3.141592653589793;
constexpr double kCastModulusRatio = 15.0;
constexpr int kCastDeformedBars = 1;
constexpr int kCastByteCount = 256;  // bar counts from here on are stored as 0

struct CastPileWork {
  double d = 0;         // kind-0 diameter, cm
  double dt = 0;        // cover of the main bars, cm
  double n = 0;         // modulus ratio
  double fc_design = 0; // kind-0 Fc
  double fc = 0, fs = 0;    // concrete allowables of the current force case
  double ft_l[2] = {}, ft_s[2] = {};  // main-bar allowables per section
  double n_force[3] = {};   // axial forces of the three cases
  double m[2] = {};         // head and in-ground moment, absolute
  int row = -1;             // kind-0 diameter row, -1 when the record has none
  int list = -1;            // 0-based FTPIL record
  int bar_kind = 0;
  int count[2] = {};        // bar count of each section
  bool over[2] = {};        // a force case of the section needs more than the largest ratio
  int size[2] = {};         // bar size code of each section
  double pg = 0, as = 0;    // ratio and area of the bars chosen for the last section
};

constexpr int kCastShearNg = 1;    // a direction's shear stress exceeds the allowable
constexpr int kCastBendingNg = 2;  // a section needs more bars than the largest ratio gives

// The cast-in-place design of the record's kind 0 with pile list list_no (1-based): bars and
// spacing per section, shear stress per direction, the cover. Returns kCastShearNg when the
// kind-0 diameter is below 0.0001; otherwise the sum of kCastShearNg when a shear check fails
// and kCastBendingNg when a section cannot carry its forces even at the largest ratio (its
// bars are then those of the over-capacity ratio); 0 when both pass.
int pile_cast_design(int list_no, KPsanRecord& rec);

// Clears the state and sets the list, the cover of the list and the bar kind.
void pile_cast_init(int list, CastPileWork& w);

// Diameter, row, Fc, modulus ratio, the three axial forces and the two moments of direction
// d. Returns -1 when the record has no diameter number (or one outside the rows), else 0.
int pile_cast_forces(int direction, CastPileWork& w, const KPsanRecord& rec);

// Bars of section s (0 head, 1 middle): allowables of the concrete and of the bar grade, the
// largest bar count of the three force cases (a case over capacity counts with the bars of
// its over-capacity ratio and sets over[s]), its area and ratio. A list without bar grade
// (or one outside the steel master) computes nothing.
void pile_cast_bars(int section, CastPileWork& w);

// Shear stress |4/3 QD / A| of a circular section of diameter d (0 for an area below 0.0001):
// -1 when it exceeds fs, else 0.
int pile_cast_shear(double d, double fs, double qd, double& tau);
