// The Computation dialog and the step driver: one check box per calculation step, and the run
// of the ticked range in the fixed order 0 to 8, then 12 or 9, then 10, then 11, against the
// completion bits of CCPM, with a progress line and a stage start per step, the bending
// return, and the write-back of the warnings and the model at the end.
#pragma once

#include <cstdint>
#include <ctime>

#include "calculation/driver/calc_grid.h"
#include "common/platform/messages.h"

// Control ids of the dialog.
namespace calc_dlg {
constexpr int run = 1;       // "実行"
constexpr int cancel = 2;    // "中止"
constexpr int all = 100;     // "全マーク": steps 0 to 8 together (ticking, with the out-of-date steps)
constexpr int first_box = 1001;  // box 1001 + i is step i
}  // namespace calc_dlg

// The work routines of the steps, called through this table so that tests can record calls
// and make steps fail. The defaults are the real routines.
struct CalcStepEntries {
  int (*file_init)();
  int (*concrete_use)();
  int (*floor_areas)();
  int (*load)(int mode);
  int (*axial)(int mode);
  int (*horizontal)();
  int (*seismic)();
  int (*wall_stress)(int mode);
  int (*wall_hook)();
  int (*wall_quantity)();
  int (*rigidity)();
  int (*centres)();
  int (*eccentricity)();
  int (*ps_horizontal)();
  int (*ps_vertical)();
  int (*stress_post)();
  int (*beam_check)();
  int (*bending_return)();
  int (*settings_store)();
  int (*column_check)();
  int (*ultimate)(int mode);
  int (*mat)();
  int (*strip)();
  int (*foundations)();
  int (*basement)();
};

// The real routines.
CalcStepEntries calc_default_entries();

struct CalcDriverState {
  int16_t states[kCalcSteps] = {};  // check state of step i
  int16_t all_switch = 0;           // the state "全マーク" last gave steps 0 to 8
  uint8_t ghan[56] = {};            // record 0 of GHAN for the run
  CalcStepEntries entries = calc_default_entries();
  std::time_t (*clock)() = nullptr;  // the time of the run; nullptr: the system clock
};

CalcDriverState& calc_driver_state();
// The progress line (with its newline) naming the steps run only when ticked whose results
// are not those of the present input: the foundations when the project has load-concentration
// lists and their completion mark is clear, the basement boxes likewise; the dialog ticks them
// as it opens. Null when none.
const char* calc_stale_steps_line();
// The progress line of the dialog for the steps ticked in states: the stale steps' line, else,
// where the foundations are ticked with lists to work on because a step before them is ticked
// (its run makes their results out of date), the line that says so. Null when none.
const char* calc_ticked_steps_line(const int16_t* states);
// Start values, the real routines (tests).
void calc_reset_driver();

// The dialog procedure of the Computation dialog.
plat::LResult calc_dialog_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp);

// Moves *first back to the first step whose prerequisite bit is set.
void calc_step_prereq(int* first);

// Runs steps first to last as ticked in states. -1 when the storey or element table cannot
// be loaded (nothing written), else 0.
int calc_run_steps(int first, int last, const int16_t* states);

// Called in step 3 between the stress model and the wall quantity; does nothing. Returns 0.
int calc_wall_hook();
