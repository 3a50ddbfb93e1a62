// Number formatting of the calculation reports: values in fixed-width fields, and values
// rounded to significant digits.
#pragma once

// The printf format with n decimals for a double ("%0.3lf" for n = 3), built from n/10;
// valid for n from 0 to 9. out needs 8 bytes.
void numfmt_make_format(int n, char* out);

// x rounded to n significant digits (half up), through a single-precision print of the
// mantissa as the reports show it; 0 for 0.
double numfmt_sig(int n, double x);

constexpr int kNumfmtWidest = 511;       // widest field of a format code
constexpr unsigned char kNumfmtOverflow = 0xA5;  // fills a field whose value does not fit

// Writes value into the w bytes of field (no NUL) as format code says: "F"w.d fixed point
// truncated to d decimals after adding 10^-(d+2) ("F"w or "F"w.0 without a point), "I"w
// integer, a "k" after the letter for thousands commas; right-aligned, the sign just before
// the first digit, a magnitude above 1e20 as 0, w bytes 0xA5 when it does not fit. 1, or -1
// (field untouched) for a code that starts with neither F nor I, an F code with w ≤ d + 1,
// or a width beyond kNumfmtWidest.
int numfmt_field(const char* code, double value, char* field);
