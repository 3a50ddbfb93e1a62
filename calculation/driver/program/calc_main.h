// The calculation program Vorn: its main routine (database, progress window, plan grid, the
// Computation dialog, the orderly end), the loading of the plan grid and the window title.
// These are the program's own: the recognition program has routines of the same names.
#pragma once

#include <cstdint>
#include <ctime>

#include "common/framework/fw_launch.h"
#include "common/tables/ccpm.h"
#include "common/tables/wkibo.h"

// The program's main routine: starts the database, opens the progress window (slot 0) at the
// place of ODRIX4.INI's WINDOW section, selects the current project, loads the plan grid and
// shows the Computation dialog. Every table is closed before the window closes, so the
// caller that waits for "ENDSIM" finds the headers written; "ENDSIM" goes on the clipboard
// exactly once, also when the grid cannot be loaded. Returns the exit code: 0, or
// kCalcRefused when the project is refused (another program writes it or its lock file
// cannot be made, a table that cannot be used, or a grid that cannot be loaded), or
// kCalcCancelled when the user closed the dialog without a run (中止, Escape, its close box):
// no step ran and nothing was written, which the input program tells the user.
inline constexpr int kCalcRefused = 1;
inline constexpr int kCalcCancelled = kFwCancelledExitCode;
int calc_main(const char* cmdline);

// Loads WKIBO, RCNT, CCPM and the six plan-grid arrays, sets the window title and the presets
// of steps 0 to 8 (ticked when the step's completion bit is clear). 0, or -1 after a report.
int calc_load_scale();

// A run whose data changed since the recognition numbered it (JOB 0: the input program clears
// the number with every change) gets a run number of its own, drawn as the recognition draws
// one, so that its pages tell it from other runs; a numbered run keeps its number.
void calc_number_run(Ccpm& ccpm, std::time_t now);

// Frees the plan-grid arrays. Returns 0.
int calc_free_scale();

// Title of window 0: product, version, project number and the project's title. Returns 0.
int calc_set_title(const Wkibo* wkibo);

// A message for the engineer, through the progress line. Returns 0.
int calc_report(const char* text);

// Shows the Computation dialog, then closes every table and window 0. Returns 1 when the
// dialog was cancelled (no run), else 0.
int calc_show_dialog();

// Runs the Computation dialog over window 0. Returns 1 when it was cancelled, else 0.
int calc_dialog_show();

// Called after the dialog; does nothing. Returns 0.
int calc_end_hook();
