// Member loads of the frame model builder: the geometry of a load row, the split of a load
// by its direction code, the kernels that give the fixed-end quantities (CMQ) of single
// loads, the routines of the load types, and the end conditions and rigid zones that turn
// a row's totals into what the member hands to its joints. Metres, kN and kN·m.
#pragma once

#include <cstdint>

// A row of the builder's load table: CASE, NO, TYPE, WAY and values 1 to 7.
struct LoadRow {
  double lcase;
  double no;
  double type;
  double way;
  double value[7];
};
static_assert(sizeof(LoadRow) == 88);

// Single-load results and row totals, in this order.
enum FrmCmq : int { kCI = 0, kCJ, kQI, kQJ, kNI, kNJ, kM0, kCmqValues };

// The member CMQ sums of the current case, per member in the order MI, MJ, QI, QJ, NI, NJ, M0.
enum FrmSum : int { kSumMI = 0, kSumMJ, kSumQI, kSumQJ, kSumNI, kSumNJ, kSumM0, kSums };

// What the load routines read of the model and where they add: set by the builder.
struct FrmLoadModel {
  int32_t nc = 0, mc = 0, ms = 0;
  int32_t tens = 0;             // tens digit of the deformation switch: 1 ignores rigid zones
  const double* x = nullptr;    // joint coordinates (m), 1..nc
  const double* y = nullptr;
  const int32_t* ii = nullptr;  // members 1..mc: end joints, end case, material
  const int32_t* jj = nullptr;
  const int32_t* kk = nullptr;
  const int32_t* mt = nullptr;
  const double* xi = nullptr;   // rigid zones (m)
  const double* xj = nullptr;
  const double* e = nullptr;    // materials 1..ms
  const double* g = nullptr;
  const double* a = nullptr;
  const double* i = nullptr;
  double* const* sums = nullptr;  // member m's CMQ sums at sums[m][0..6]
};

// The state of the row being computed.
struct FrmLoadRow {
  LoadRow row;
  int32_t lcase, no, type, way;  // truncated toward zero
  int32_t ii, jj, kk, mt;
  double xl, yl, fl, cs, sn;     // geometry; cs, sn the direction cosines
  double xi, xj;                 // rigid zones used for the row
  double lp;                     // L', the clear length, lengthened by the point kernels
  double m;                      // half the clear length, taken by the type routine
  double ll[5];                  // LL1..LL4 at ll[1..4]
  double q;                      // intensity factor of the triangle kernels
  double pn, pa;                 // a point value split across and along the member
  double wn, wa;                 // an intensity split across and along the member
  double single[kCmqValues];     // the last kernel's result
  double total[kCmqValues];      // the row's totals
  double sum_m;                  // ΣM, the concentrated moments of type 4
};

FrmLoadModel& frm_load_model();
FrmLoadRow& frm_load_row();
// Clears the model view and the row (for tests).
void frm_loads_reset();

// The geometry of the current row. 0, or -1 when the row cannot be computed (member number,
// end case, material or joints unusable).
int FUNC2800();
// Split a point value / an intensity by the row's WAY into pn, pa / wn, wa.
void frm_dir_point(double p);
void frm_dir_dist(double w);
// Adds the single-load result to the totals (doubled first for a WAY below 1).
void frm_load_add();

// The kernels, reading LL1..LL4 and writing the single-load result.
void FUNC6660();
void FUNC6550(double moment);
void FUNC6850();
void FUNC6960();
void FUNC7060();
void FUNC6610(double w);
void FUNC5410();
void FUNC5490();

// Runs the routine of load type |TYPE| (2 to 16) on the current row; other types add nothing.
void frm_load_type(int type);

// Row totals of types 2 to 13 through the end case and rigid zones into the CMQ sums.
void FUNC3170();
// Types 14, 15 and 16: given end values.
void FUNC5570();
// Given fixed-end forces s[1..6] (moment I, moment J, shear I, shear J, axial I, axial J)
// and M0, by the full length; then the end conditions.
void frm_fixed_to_cmq(const double* s, double m0);
// Fixed-end quantities CI, CJ, QI, QJ, NI, NJ at c[1..6] and M0 through the end case.
void frm_end_direct(const double* c, double m0);
// Adds MI, MJ, QI, QJ, NI, NJ at v[1..6] and M0 to the member's sums (doubled for a WAY
// below 1).
void FUNC6370(const double* v, double m0);
