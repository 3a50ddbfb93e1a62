// Program shell of the pile master program: its main routine (run by the form host in the
// first tick of the main form's timer), the start-up frame with its function-key boxes and
// status line, and the loading and saving of both pile master files of the project.
#pragma once

#include <cstdint>

// Values are shown and taken in SI units while this is 1 (set by ks_main).
extern int ks_in_si;

// A function-key box: its label, place and face colour, and its window once created.
struct KsFkeyBox {
  const char* label;
  int32_t unused;
  int32_t x, y, w, h, face;
  int32_t x2, y2, w2, h2, face2;
  int32_t window;
};

// Reads the project number (word 2; 0 the standard masters), starts the record-file library
// on it and runs the shell, holding the lock of the masters' folder throughout. A number
// outside 0 to 300 is refused with a message box and nothing is opened; so are masters that
// another program holds, or whose lock file cannot be made (the exit code then says 1). 0.
int ks_main(int argc, char** argv);
int ks_run(int mode);
int ks_start();
int ks_master_entry();
int ks_master_menu_frame(int which);
int ks_layout(int which);
int ks_end();
// Loads both masters of the project into the data sets 296 and 390, copying the standard
// masters into a project that has none. 0.
int ININ_term();
// Writes the control file and six records of both masters back into the project. 0.
int WW_term();
int ks_status(const char* text);
int ks_status_frame();
// Draws the edge of a box's label, raised (pressed 0) or pressed. 0.
int ks_fkey_box(const KsFkeyBox* box, int pressed);
// Writes 1,024 zero bytes to "ad%03d/KSCTL.DAT" below the current folder. 0, or -1.
int ks_write_ksctl();

// The 64 x 32 one-bit brick tile of the background (eight bytes a row, X bitmap bit order).
const uint8_t* ks_brick_pattern();

// The window numbers of the frame (tests): background, status pane, and the boxes.
int ks_frame_window(int order);
