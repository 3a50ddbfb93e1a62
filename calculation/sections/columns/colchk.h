// Wall-column section check (step 8): for every wall column of every wall group, the section
// and bars, the design forces at the head, centre and foot for the long-term, both seismic
// senses and snow, the bending, shear and bond checks, and one result record in KW_CDAW
// (failing ones also in KW_CDAWN, those with the B flag in KW_CDAWB), whose number goes into
// the wall-group member.
//
// Units inside the check: cm, N, N·cm, N/cm² (as the masters hold stresses). The stress tables
// and the result record keep kN and kN·m.
#pragma once

#include <cstdint>
#include <vector>

#include "common/tables/cdk.h"
#include "common/tables/cski.h"
#include "common/tables/ghan.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_cdaw.h"
#include "common/tables/kw_fog.h"
#include "common/tables/mconc.h"
#include "common/tables/mlwll.h"
#include "common/tables/mtetsu.h"
#include "common/tables/o_wari.h"
#include "common/tables/snows.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"

constexpr int kColPositions = 3;  // head, centre, foot
constexpr int kColCases = 4;      // long-term, seismic +, seismic -, snow

// What one position and case of the check finds.
struct ColCase {
  int16_t tension_end = 0;   // end 0 or 1 of the bending check
  double at = 0;             // tension bar area, cm²
  double ft = 0;             // effective allowable stress of those bars, N/cm²
  int16_t size = 0;          // first bar size of the tension end
  double Ma = 0;             // allowable moment, N·cm
  double Md = 0;             // design moment, N·cm
  uint8_t bend = 0;          // 1 fails in bending
  double pt_required = 0;    // required tension bar ratio
  double area_required = 0;  // cm²
  double area_count = 0;     // area of the required bar count, cm²
  int32_t count = 0;         // required bar count
  double QD[2] = {};         // design shear of the element's variant and of variant 0, N
  uint8_t code[2] = {};      // how the design shear was found
  double Qa = 0;             // allowable shear, N
  double alpha = 0;          // shear-span factor
  double pw_required = 0;    // required shear reinforcement ratio
  uint8_t shear = 0;         // 1 fails in shear
  double mqd = 0;            // M/(Q·d) of the strength formula
  double pw = 0;             // shear reinforcement ratio of the strength formula
  double be = 0;             // effective width of the strength formula, cm
  double r = 1;              // opening reduction factor
  double Qc = 0, Qs = 0;     // concrete and bar terms of the strength formula, N/cm²
  int16_t bond_end = 0;      // tension end of the bond check
  double psi_required = 0;   // required bar perimeter, cm
  uint8_t bond = 0;          // 1 the bond by the required perimeter fails
};

// The section of one position.
struct ColPosition {
  uint8_t flange = 0;        // 1 when the flange has a thickness (never, here)
  double L = 0;              // length, cm
  double flange_length = 0;  // cm
  double t = 0;              // thickness, cm
  double flange_t = 0;       // cm
};

// The work record of one element, cleared for every element.
struct ColWork {
  uint8_t dir = 0;           // 0 X direction, 1 Y
  int16_t p = 0, c = 0;      // the position and case in hand
  double L0 = 0;             // element length, cm
  double t = 0;              // section thickness (that of the foot), cm
  ColPosition pos[kColPositions];
  double h = 0;              // mean of the two inflection heights, mm
  double h0 = 0;             // clear height, mm
  double dt_end[2] = {};     // dt of each end, cm
  double dt = 0;             // the dt used, cm
  double S[2] = {};          // tension capacity of each end, N
  double j = 0;              // lever arm, cm
  double W = 0;              // attached walls: a quarter of their axial force, kN
  double X[2] = {};          // and its moment about the middle (kN·cm, as the attached-wall search gives it)
  int16_t level = 0;         // the element's storey number: its entry for the KW_HEN factors
  int16_t plan_level = 0;    // the element's own plan level: its entry for the KI_WL concrete
  const WtElm* elm = nullptr;
  const Wtjt* joints = nullptr;
  int32_t joint_count = 0;
  ColCase cs[kColPositions][kColCases];
};

// The design forces of the element in hand (kN, kN·m).
struct ColForces {
  float N[kColCases] = {};
  float M[kColPositions][kColCases] = {};
  float Q[kColPositions][kColCases] = {};
};

// One entry of the per-level table. The concrete belongs to a plan level (KI_WL holds one record
// a level) and the factors to a storey number (KW_HEN's ZID); where levels share a storey
// number the two are indexed differently.
struct ColLevel {
  int16_t concrete = -1;  // MCONC index, 0-based, of plan level q
  float factor[2] = {};   // KW_HEN factor of each direction, of storey number q
};

// The step's state: the settings, masters, groups and the record of the element in hand.
struct ColchkState {
  JisK jis{};
  Snows snows{};
  Cdk cdk{};
  Cski cski{};
  Ghan ghan{};
  std::vector<ColLevel> levels;  // entry q from KI_WL record count - 1 - q
  Mconc* concrete = nullptr;
  int32_t concrete_count = 0;
  Mtetsu* steel = nullptr;
  int32_t steel_count = 0;
  Mlwll* walls = nullptr;
  int32_t wall_count = 0;
  OWari* owari = nullptr;
  int32_t owari_count = 0;
  WtCtl* lines = nullptr;
  int32_t line_count = 0;
  int32_t elm_table = 0;       // WT_ELM records
  KwCdaw rec{};                // the record of the element in hand
  ColForces f{};
  bool b_flag = false;         // a piece of the element carries the B flag
  bool dt_override = false;    // a piece gives its own dt
  double dt_value = 0;         // that dt, cm
  int32_t written = 0;         // KW_CDAW records so far
  int32_t failing[2] = {};     // failing elements of X and Y
};

ColchkState& colchk_state();
// Frees the masters and groups and returns to the start values (tests).
void colchk_reset();

// The step. 0; -1 when KI_WL is empty (22001) or memory for a master or the groups is short
// (22000), with nothing written.
int colchk_main();
// Checks element i of the n loaded elements of a group into the step's record. 0; -1 when it
// has no joints (22002) or its joints, level or records cannot be used.
int colchk_element(int16_t i, int16_t n, WtElm* e);
// The summary fields of the record from the work record.
int colchk_store(ColWork& w, const KwFow& f);
// Writes the finished record of element e: KW_CDAW at the next number (stored into e),
// KW_CDAWN when it fails in bending or shear (counted for its direction), KW_CDAWB when a
// piece carries the B flag.
void colchk_put(WtElm& e);

// Section data: label, markers, position, section, opening reduction, bars, neighbouring
// beams, heights, attached walls and the storey factors applied to the force record f. 0.
int colchk_section(int16_t i, int16_t n, const WtElm* e, const Wtjt* joints, ColWork& w, KwFow& f);
// Bar fields of the record from the column and wall bar masters. 0.
int colchk_bar_masters(const Wtjt* joints, int32_t joint_count, const WtElm& e);
// The design-force table from the force record, and the seismic summary fields. 0.
int colchk_forces(int16_t i, const WtElm* e, const Wtjt* joints, ColWork& w, KwFow& f, int16_t n);

// Bending: the wall bars inside each end zone (when they count with the end bars), then per
// position and case the tension end, the allowable moment, the verdict and the required
// bars, and the lever arm j. 0.
int colchk_end_wall_bars(ColWork& w);
int colchk_bending(ColWork& w);
// dt of each end from the settings or the member's own value (below 1: a fraction of L), and
// the larger of the two. 0.
int colchk_bar_depth(ColWork& w);

// Shear: the mean shear stresses and their flags; then per position and case the design
// shears of both slots and the allowable shear; then the verdicts, the required ratios and
// the pitch of the horizontal wall bars. 0.
int colchk_shear_stress(ColWork& w);
int colchk_shear(ColWork& w);
int colchk_shear_verdict(ColWork& w);
// Design shear of slot m (0 the element's variant, 1 variant 0) for the position and case in
// hand; the codes of how it was found kept for slot 0 and, when asked, given in codes. 0.
int colchk_design_shear(ColWork& w, ColCase& cs, int m, uint8_t* codes = nullptr);
// The ultimate moments of the section in the record (once per element). 0.
int colchk_ult_moments(ColWork& w, ColCase& cs);
// 1.1 × the yield force of the web's vertical wall bars (N); their area into the record.
double colchk_web_bars(ColWork& w);
// Design shear from the ultimate moments over the clear height (N).
double colchk_shear_mech(const ColWork& w);
// Design shear from the seismic shear magnified by n (N).
double colchk_shear_amp(const ColWork& w, const ColCase& cs, int variant, double n);
// Allowable shear of the case in hand: long-term, short-term, or the ultimate shear strength
// for the first seismic sense when the direction's method asks for it. 0.
int colchk_allowable_shear(ColWork& w, ColCase& cs);
int colchk_shear_allowable_short(ColWork& w, ColCase& cs);
int colchk_shear_strength(ColWork& w, ColCase& cs);
// Shear reinforcement ratio of the vertical (0) or horizontal (1) wall bars, within
// 0.002..0.012.
double colchk_shear_bar_ratio(int direction, const ColWork& w);
// Vertical bars over the flange length and horizontal bars over 1,000 cm (cm², out[0], out[1]).
int colchk_shear_bars_in_length(const ColWork& w, const ColCase& cs, double out[2]);
// The tension side (1 or 2) of the position and case in hand.
int colchk_tension_side(const ColWork& w, const ColCase& cs);

// Bond: by the required perimeter for every position and case, and by the bond stresses of
// the short-term cases. 0.
int colchk_bond(ColWork& w);
int colchk_bond_anchorage(ColWork& w);
