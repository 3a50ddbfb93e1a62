// Error overview: the recognition and calculation error lists of the project merged into
// Error.dat of the project folder at every start of the output program, with a heading for
// each program and a step heading whenever the error code enters another thousand.
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr int kErrPieceBytes = 200;  // a list is read in pieces of at most 199 bytes

// The code of the previous piece copied: program-wide, 0 at start, kept between the lists.
struct OutpErrorState {
  int32_t previous_code = 0;
};
OutpErrorState& outp_error_state();
void outp_error_reset();

// Writes Error.dat of project n, with a section of the report templates refused at this
// start (one line each) when there are any. 0 when both lists were copied, 10 when the recognition list
// is missing, 1 when the calculation list is missing, 11 when both are, -1 when Error.dat
// cannot be created.
int outp_build_error_list(int n);

// Writes the step heading of code's range to out when code enters another thousand than the
// previous code, then line as it was read; code becomes the previous code.
void outp_copy_error_file(FILE* out, int32_t code, const char* line);
