// Recognition run: the driver of the recognition program (start-up, the five steps and their
// one write-back, the orderly end), its progress window with the plan grid of the top level and
// 32 step lines, the run number, and the program's own window title and freeing of the grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

#include "calculation/driver/calc_progress.h"
#include "common/framework/v3d_view.h"

constexpr size_t kAutoShownLine = 127;     // bytes of a step line shown in the window
constexpr int16_t kAutoViewWidth = 616;    // the plan view of the progress window
constexpr int16_t kAutoViewHeight = 528;
constexpr int16_t kAutoWindowKind = 2;     // caption, system menu and minimise box
constexpr int16_t kAutoGridColour = 21;

// The run state, one per program run.
struct AutoRun {
  int16_t project = 0;              // current project number
  CalcProgressState page;           // next text row (0 to 31) and the window-full flag
  ViewCamera camera{};              // plan-view camera of the progress window
  std::time_t (*clock)() = nullptr;     // the time of the run; nullptr: the system clock
  void (*seed)(unsigned) = nullptr;     // the pseudo-random generator; nullptr: std::srand
  int (*draw)() = nullptr;              //   and std::rand
};

AutoRun& auto_run();
// Back to the start values: row 0, no clear pending, the system clock and generator (tests).
void auto_reset_run();

// The run: database, project, cleared element tables, run log and error list, progress
// window, start-up, the five steps and their one write-back and completion bits, and the end,
// which closes the progress window and so puts "ENDSIM" on the clipboard, also after a
// start-up that failed. The command line is not used. A project that another program writes
// (or whose lock file cannot be made), with a table that cannot be used, or without its
// scale record, is refused before anything is cleared. Returns the
// exit code: 0, kAutoRefused for a refused project (or a start-up that failed), or
// kAutoWriteFailed when a table could not be written (no step is then marked done).
inline constexpr int kAutoRefused = 1;
inline constexpr int kAutoWriteFailed = 2;  // a table could not be written (told in a box)
inline constexpr char kAutoScaleError[] = "規模データエラー";
int auto_main(const char* cmdline);

// One step line: appended to the run log and shown at column 1 of the next row of the
// progress window (without a final line feed, at most 127 bytes); the 33rd line first clears
// the window. Returns 0.
int auto_step_log(const char* text);
// Writes IDSEG (every cell) and WL_ELM (every element), then, once every table's held records
// are in their files, CCPM record 0. 0, or -1 when a write failed (CCPM then not written).
int auto_write_back();
// Shows a start-up or allocation failure in the fatal box: OK ends the program with exit
// code 1, Cancel returns 0.
int auto_init_error(const char* text);
// The plan view of the progress window: viewport 616 by 528, the camera on the middle of the
// building at the height of the top level, fitted to the building's extents.
void auto_view_setup();
// Clears the progress window and draws the grid lines of the top level in colour 21.
void auto_draw_grid();
// A new run number of five decimal digits, 0 to 99999, from the generator seeded with the
// time of the run.
int32_t auto_run_number();

// The window title: product, version, project number and the project title. Returns 0.
int calc_set_title(const char* title);
// Frees IDSEG, P_SEG, W_SEG, W_SEG2, S_SEG and the element array; A_SEG stays until the
// end of the program. Returns 0.
int calc_free_scale();
