// Project selection screen: the list of the 300 project folders of the data folder, from which
// the user chooses, creates, copies, deletes, backs up, restores or renumbers a project. The
// chosen project is snapshotted to project 999.
#pragma once

#include <cstdint>

constexpr int kSelProjects = 300;
constexpr int kSelEntryBytes = 69;  // "|%3d|", the name padded to 60, a NUL, the exists flag at 68
constexpr int kSelPageRows = 30;

// Runs the screen: 0 when a project was chosen (it is then the current project, it exists and
// it was copied to the snapshot project 999), non-zero to end the program. Sets running to 1.
int16_t sel_select_project();
// Fills entry n (project n, 1 to kSelProjects) of the project table: "|%3d|", the name of
// record 0 of the project's WKIBO.DAT (or the empty text) padded to 60 cells, a NUL, and the
// exists flag, 1 when the project's WKIBO.DAT could be opened.
void sel_build_entry(char* table, int n);
// Draws the current page of the project table.
void sel_draw_list(const char* table);
// The screen's event loop: 0 when a project was chosen, 1 to end, -1 when memory failed.
int16_t sel_key_loop(char* table);
// Draws the marker(s) of the cursors (active: 0 selection, 1 copy target).
void sel_highlight_row(int16_t active);
// The unit flag of the current project: 1 (after offering the converter) when its data were
// entered in gravitational units, else 0.
int16_t sel_check_units();

// The screen's state (tests).
struct SelState {
  int16_t selection = 1;  // project of the selection cursor
  int16_t target = 1;     // project of the copy target
  int16_t active = 0;     // 1 in copy mode
  int16_t page = 0;       // project number before the first row shown
  int16_t column = 5;     // marker column: 5, or 9 in copy mode
  int16_t last_key = -1;  // the last key pressed in the screen
  int16_t closes = 0;     // window-closed events seen
};
SelState& sel_state();
