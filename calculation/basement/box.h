// Basement design, calculation step 11: every basement list marked for calculation becomes a
// plane frame of one to four cells, is analysed by the frame engine and section-designed,
// and gets one BOX_OUTPUT record. Units: m, kN, kN·m; thicknesses in cm in the input.
#pragma once

#include <cstdint>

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
  double u;                     // buoyancy pressure
  double sum_w, sum_m, e, q_max, q_min, q_avg, weight;
};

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
  double extreme[kBoxExtremes][4];      // max, min, max_at, min_at before they are stored
};

BoxState& box_state();
void box_reset();

// The point loads of the input record that exist: its count clamped to the 11 entries held.
int box_point_count(const BoxInp& inp);

// The water level of the buoyancy: the mean of the two sides' levels, or the one that is not 0.
double box_water_level(const BoxInp& in);

// Step 11: clears BOX_OUTPUT and designs every list whose run flag is 1. Returns 0.
int box_main();

// Reads the masters, fixes the control words, runs the five input checks and, when they
// pass, computes the weights and ground pressure, fills the frame model's input arrays and
// its load cases. 0 when the list may be analysed, -1 after an input error.
int box_check();

// Weights, ground pressure and the frame model of the current list (the input arrays are
// allocated).
void box_frame();
// The joint and member loads of the seven load cases, the pressure extremes and resultants.
void box_loads();

// Results of the solver into the output record, and the member and slab design; filled in
// by the result extraction and the section design.
void box_extract();
void BOX_dan();
