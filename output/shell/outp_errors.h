// Error overview: the recognition and calculation error lists of the project merged into
// Error.dat of the project folder at every start of the output program.
#pragma once

// Writes Error.dat of project n. 0 when both lists were copied, 10 when the recognition list
// is missing, 1 when the calculation list is missing, 11 when both are, -1 when Error.dat
// cannot be created.
int outp_build_error_list(int n);
