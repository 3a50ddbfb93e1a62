// Drawings of the stress model of one frame line: the frame elevation, the moment diagrams of a
// load case (with the wall-beam C, Mo, Q values), the node and collapse moment diagrams and
// the bending resistance diagram of the ultimate strength, and the section check ratios. The
// pieces that the pile and foundation-beam moment diagrams share with them are declared here.
#pragma once

#include <cstdint>
#include <string>

#include "common/platform/dc.h"
#include "output/drawings/drw_context.h"

// The load case of a moment-diagram row: the row less the base row of its item in the report
// item table (the first −409 row; the −452 or −453 row less 2; the −454 row). -1 for a code
// without load cases or a row the table does not hold.
int drw_load_case(int row, int16_t code);

// The moment scale: f = (cap, or L when the cap is 0) / |M*|, L = hmin / 10 × 4 and the cap the
// screen inset (printer 0) or paper inset of L; 0 when M* lies within ±1e-6.
double drw_moment_scale(const DrwContext& c, int printer, float largest, int32_t smallest_storey_height);
// Keeps in largest the value of larger magnitude (a later equal magnitude does not replace it).
void drw_keep_largest(float& largest, float value);
// The ordinate of a moment: truncate(moment × f), model mm.
int32_t drw_ordinate(float moment, double scale);

// A check ratio |numerator / denominator| (0 when |denominator| ≤ 1e-5) and its text: "%.2f",
// or "(%.2f)" for shear, then "*" when the unrounded ratio exceeds 1.0.
float drw_check_ratio(float numerator, float denominator);
std::string drw_ratio_text(float ratio, bool shear);

// The frame moment diagram of the row's frame line for load case k (0 long term, 1 snow,
// 2 seismic), or with cmoq the wall-beam C, Mo, Q values instead of the beams' diagrams.
int32_t drw_frame_moments(DrwContext& c, int printer, int mode, plat::Dc* dc, int k, bool cmoq);

// The pile moment diagrams (−452, −453) and the foundation-beam moment diagrams (−454..−456),
// sub-items of the moment diagram kind.
int32_t drw_pile_moment_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_foundation_beam_moment_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc);
