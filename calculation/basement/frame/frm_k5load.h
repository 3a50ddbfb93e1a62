// Frame model builder: from the input arrays of the frame model (m, kN, kN·m) the analysis
// arrays of the solver (cm, kN, kN·cm), the joint loads and member CMQ of every load case,
// and one run of the solver.
#pragma once

#include "calculation/basement/frame/frm_loads.h"

constexpr int kFrmDataZero = 300;        // a count of the frame is 0
constexpr int kFrmLoadZero = 301;        // there is no load case

// Builds the analysis arrays and solves. -1 when a count is 0 (or beyond the input lists),
// there is no load case or an array is absent; else the result of frm_solve. The analysis
// arrays stay for the caller to release; the builder's own work arrays are released.
int k5load();

// A joint row of the current case into the load vector F (1..3·NC) with the springs S.
void FUNC2630(const LoadRow& row, double* f, const double* s, int nc);

// Reports a data error: its trace line and the frame-abort hook (nothing for 0).
void frm_data_error(int code);
