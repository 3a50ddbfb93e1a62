// Input data check: the checks of the input data before a calculation and their check list.
#pragma once

#include <cstdint>

// Runs the whole check (keep 1: the recognition program's own findings stay in the list).
// Returns the number of errors found.
int16_t chk_run_data_check(int16_t keep);
// Writes CHECK.TXT of the current project from the check results. 0, or -1 when the file
// cannot be created.
int16_t chk_write_report();
