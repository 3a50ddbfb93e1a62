// Progress line and run log of the calculation program: every line that a step wants the
// engineer to see goes to the run log and to the next of 32 text rows of the progress window
// (slot 0); the run ends with a summary of the axial force on the lowest level in the log.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kCalcProgressRows = 32;     // text rows of the progress window
constexpr int kCalcProgressLine = 512;    // buffer of one drawn line, its NUL included
constexpr int16_t kCalcProgressWidth = 616;   // the area cleared before a new page
constexpr int16_t kCalcProgressHeight = 528;

struct CalcProgressState {
  int16_t row = 0;    // the row the next line goes to, 0 to 31
  int16_t clear = 0;  // set after row 31: the next line clears the window first
};

CalcProgressState& calc_progress_state();
// Row 0, no clear pending (tests).
void calc_reset_progress();

// Appends text to the run log ("(project) text") and draws it at column 1 of the next row of
// slot 0's window in colour 1 on 0, without a trailing newline and cut to 511 bytes between
// two characters. After the 32nd row the next line first clears the window. Returns 0.
int calc_progress(const char* text);
// The same on the rows of page, the shown copy cut to at most max_bytes bytes between two
// characters (at most kCalcProgressLine - 1): the recognition program's progress window
// shows its step lines so. Returns 0.
int calc_progress_on(CalcProgressState& page, const char* text, size_t max_bytes);

// Place of the progress window from section WINDOW of ODRIX4.INI in the Windows folder:
// w_zoom_x, w_zoom_y, w_zoom_w and w_zoom_h into place[0..3], by default 0, 0, 616 and 528.
void calc_progress_place(int16_t place[4]);

// Title of window 0: product, version, project number (three places) and the project's
// title, "ヴェルタ４ v1.60 物件   1: name". Returns 0.
int calc_window_title(int16_t project, const char* name);

// Appends to the run log the long-term axial forces N_T of every column load record on the
// lowest storey (NAME_Z 0), summed apart for X (NAME_DIR 0) and Y. Returns 0.
int calc_base_axial_sum();
