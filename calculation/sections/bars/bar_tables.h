// Bar tables and numeric helpers: areas, perimeters and outer diameters of reinforcing bars
// by size, the number of bars for a required area, decimal rounding and the near-zero test.
// Shared by the section checks, the foundation and pile design and the output program.
//
// A bar size is its nominal diameter in millimetres as a plain integer (13 means D13). The
// same number names a deformed or a round bar; the function called decides which. Areas are
// in cm², perimeters in cm, outer diameters in mm. Every function is pure.
#pragma once

#include <cstdint>

// True when the size has a row of its own in the deformed bars' table (D10 to D41).
bool rbar_is_deformed(int32_t size);

// n × area of one deformed bar (cm²); a size without a row counts as D10 (0.71 cm²).
double rbar_area(int32_t n, int32_t size);
double rbar_area_s(int16_t n, int16_t size);
// x × area of one deformed bar for a fractional count x; unlisted sizes as in rbar_area.
double rbar_area_real(double x, int16_t size);

// n × nominal perimeter of a deformed bar (cm); 0 for a size without a row.
double rbar_perim(int32_t n, int32_t size);
// The same product rounded to a whole number: 0.5 is added and the sum truncated toward zero.
int16_t rbar_perim_s(int16_t n, int16_t size);

// Outer diameter of a deformed bar (mm); 18 for every size without a row of its own (D41 too).
double rbar_outdia(int16_t size);

// The closest pitch (mm) at which bars of two sizes (0: none) can be laid side by side: the
// outer diameter of the larger bar and the least clear distance between bars, 25 mm or 1.5
// times the bar's diameter, whichever is more.
int32_t rbar_min_pitch(int32_t size1, int32_t size2);
// Bars a metre needs at a spacing in cm: trunc(100 / s) + 1; 1 for a spacing of 0.
int32_t rbar_bars_per_metre(double spacing_cm);

// Number of deformed bars that give at least the required area a (cm²): ⌊a ÷ bar area⌋ + 1,
// at least 2 (an exact multiple still gets one bar more). A size without a row counts as D13
// (1.27 cm²), not as D10 as in the area totals.
int32_t rbar_count(double a, int32_t size);

// n × area of one round bar (cm²); 0 for a size without a row.
double rbar_area_round(int32_t n, int32_t size);
// Number of round bars for the required area a by the rule of rbar_count. Only the round
// sizes 9 to 32 are counted; any other size (6, 7 and 8 included) gives 0 bars.
int32_t rbar_count_round(double a, int32_t size);

// x rounded at n decimals: ⌊|x| × 10ⁿ + (1 − 0.1 × c)⌋ ÷ 10ⁿ with the sign of x; 0 stays 0.
// c = 10 truncates toward zero, c = 5 rounds halves away from zero, c = 0 raises even an
// exact value by one unit of the last digit.
double round_digits(double x, int32_t n, int32_t c);

// 1 when |x| ≤ 0.00001 or x is not a number, else 0: the one tolerance of the checks.
int32_t num_is_zero(double x);
