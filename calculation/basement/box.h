// Basement design, calculation step 11: every basement list marked for calculation becomes a
// plane frame of one to four cells, is analysed by the frame engine and section-designed,
// and gets one BOX_OUTPUT record. Units: m, kN, kN·m; thicknesses in cm in the input.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "common/tables/box_inp.h"
#include "common/tables/box_output.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"

constexpr int kBoxWeightEntries = 107;    // room of the weight list (4n + 12 are used at most)
constexpr int kBoxMessage = 256;

// An entry of the weight list: the forces standing on the ground, by kind.
enum BoxWeightKind : int { kBoxWTop = 1, kBoxWBottom = 2, kBoxWBuoyancy = 3, kBoxWWall = 4, kBoxWPoint = 5 };
struct BoxWeight {
  int kind;
  double w;       // load per metre, kN/m (walls: per m² of wall)
  double l;       // length, m
  double force;   // W, kN
  double lever;   // from x = 0, m
  double moment;  // W·lever, kN·m
};

// Values of the current list that the load cases and the design read again (doubles).
struct BoxDerived {
  double t[kBoxKinds];          // thickness per kind, m
  double s;                     // sum of the spans S
  double l;                     // outer width L
  double l_top, s_top;          // L', S': without the open end spans
  double hc;                    // clear wall height
  double w_top, w_bottom;       // slab self-weights per metre of span
  double q_top, q_bottom;       // case-1 slab loads
  double snow;                  // snow load sn
  double u;                     // uplift per metre of span: the water's pressure on the bottom slab's underside
  double water_top;             // water standing on the top slab, per metre of its spans
  double sum_w, sum_m, e, q_max, q_min, q_avg, weight;
};

// True when the resultant of the weights lies outside the middle third of the span sum, so
// that part of the bottom slab does not bear on the ground.
inline bool box_partial_contact(const BoxDerived& d) { return d.s > 0 && d.e * d.e * 36 > d.s * d.s; }

// True when the box weighs no more than the water lifts (ΣW with the uplift is not above 0):
// it floats, the ground under it takes nothing, and nothing of it resists sliding.
inline bool box_floats(double sum_w) { return !(sum_w > 0); }

// The step's state: the buffers of the current list.
struct BoxState {
  BoxInp inp;
  BoxOutput out;
  Mconc mconc;
  Mtetsu mtetsu;
  int16_t list = 0;                     // record index + 1
  char message[kBoxMessage];
  BoxWeight weights[kBoxWeightEntries];
  int weight_count = 0;
  BoxDerived d;
  double lateral_moment = 0;            // of earth, water and horizontal point loads about y = 0
  double extreme[kBoxExtremes][4];      // max, min, max_at, min_at before they are stored
  bool min_set[kBoxExtremes];           // the slot's minimum was taken (a real 0 is a minimum too)
};

BoxState& box_state();
void box_reset();

// The point loads of the input record that exist: its count clamped to the 11 entries held.
int box_point_count(const BoxInp& inp);

// True when a point load stands on no member of the box: before the left or beyond the right
// wall's centreline, or on the top over an open end cell (which has no top slab). Such a load
// counts nowhere: not in the weights, not on the frame.
bool box_point_outside(const BoxInp& in, const BoxPointLoad& p);


// Step 11: clears BOX_OUTPUT and designs every list whose run flag is 1. Returns 0.
int box_main();

// Reads the masters, fixes the control words, runs the five input checks and, when they
// pass, computes the weights and ground pressure, fills the frame model's input arrays and
// its load cases. 0 when the list may be analysed, -1 after an input error.
int box_check();

// Weights, ground pressure and the frame model of the current list (the input arrays are
// allocated).
void box_frame();
// The ground pressure under the box from ΣW and the moment of the weights and of the lateral
// loads put on the frame so far (b.lateral_moment): e, q_max, q_min, q_avg, into the head.
void box_ground(BoxState& b);
// The joint and member loads of the seven load cases, the pressure extremes and resultants.
void box_loads();

// Copies the model counts and the solver's results of the analysed frame into the output
// record: member results per case and for the combination, group results, reactions.
void box_extract();
// Designs the reinforcement of every group of combination 1 into its design record, then
// the slabs as panels across the frame (design record and transverse slab records). Bar
// sizes below 10 are raised to 10 in the input record.
void BOX_dan();
// The slab design across the frame: the first pass into the design record of slab group g,
// and the second pass into the transverse slab records (last step of BOX_dan).
void box_slab_first(int g);
void box_slab_records();

// The largest magnitude: start, then each value in order whose magnitude is strictly
// greater than the one held; the sign is kept.
float box_largest(float start, std::initializer_list<float> values);

// x truncated toward zero, or INT32_MIN when x is not a number or lies outside the int32
// range (the result an x86 conversion gives), so no conversion is undefined.
int32_t box_trunc(double x);
// Bars per metre for a spacing in cm: trunc(100/s) + 1; 1 for a spacing of 0.
int box_bars_per_metre(double spacing_cm);
// Bar pitch for a spacing in cm: trunc(10·s) mm rounded down to a multiple of 25 mm, or of
// fine mm when that gives 0 and fine > 0, at most 999; 0 for a spacing of 0.
int box_pitch(double spacing_cm, int fine);
// The closest pitch (mm) at which the main bars of a kind can be laid: the outer diameter of
// the larger bar and the least clear distance between bars, 25 mm or 1.5 times the bar's
// diameter, whichever is more.
int box_min_pitch(const BoxInp& in, int kind);
// The pitch (mm) of a needed spacing (mm) whose pitch rounded down to its step is `rounded`:
// that pitch when the bars can be laid at it; 0 (NG) when the spacing itself is closer than
// min_pitch; else the spacing rounded down to 5 mm, at least min_pitch. Whether the bars can be
// laid is the needed spacing's question, not that of the pitch the step rounded it to.
int box_buildable_pitch(double spacing_mm, int rounded, int min_pitch);
// A spacing (m) cut to the kind's maximum spacing in mm when that is above 0.
double box_cut_spacing(double s, int max_mm);
// Long-term allowable stresses of the list's masters, kN/m². Every load of the frame is a
// lasting one (weights, earth and water pressure, snow), so both analysis terms check against
// them: the short-term analysis differs only by the snow's short-term factor.
double box_ft(const BoxState& b);
double box_fa(const BoxState& b);
// Mean area (m²) and mean perimeter (cm) of one main bar of a kind, and the perimeter (cm)
// of n such bars; a size 2 of 0 means size 1 only.
double box_bar_area(const BoxInp& in, int kind);
double box_bar_perim(const BoxInp& in, int kind);
double box_bars_perim(const BoxInp& in, int kind, int n);
