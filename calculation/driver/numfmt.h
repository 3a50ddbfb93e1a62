// Number formatting of the calculation reports: values rounded to significant digits.
#pragma once

// The printf format with n decimals for a double ("%0.3lf" for n = 3), built from n/10;
// valid for n from 0 to 9. out needs 8 bytes.
void numfmt_make_format(int n, char* out);

// x rounded to n significant digits (half up), through a single-precision print of the
// mantissa as the reports show it; 0 for 0.
double numfmt_sig(int n, double x);
