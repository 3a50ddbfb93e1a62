// Input data check: the checks of the input data before a calculation, their result table
// CHKRSL, the input program's warning slots 0 to 7 of KW_WARN and the check list CHECK.TXT.
#pragma once

#include <cstdint>

// Runs the whole check (keep 1: the recognition program's floor-division findings, codes 53
// and 61, stay in the list after the new ones). Returns the number of errors found.
int16_t chk_run_data_check(int16_t keep);
// The number of findings of the last check of a severity (1 light, 2 heavy) in CHKRSL.
int16_t chk_count_findings(uint8_t severity);
// Writes CHECK.TXT of the current project from the check results. 0, or -1 when the file
// cannot be created.
int16_t chk_write_report();
// Appends one finding: code, the grid position of the cell (x, y, level) or nullptr for none,
// severity, the list or master number − 1, the value and the category. 1 for severity 2,
// else 0; −1 (a run-log line, nothing written) for a position of no known cell kind.
int16_t chk_add_result(int16_t code, const int16_t* cell, uint8_t severity, int16_t number0, float value,
                       uint8_t category);
// Sets warning slot `slot` of the check's KW_WARN buffer with its value.
void chk_set_warning(int slot, float value);
// Writes the set warning slots 0 to 59 to A:\ODRIX\DB.txt and opens it in the viewer.
int16_t chk_debug_dump();

// The check groups, each returning its count of errors (−1 when its memory cannot be had).
int16_t chk_group_lists();
int16_t chk_group_transfer();
int16_t chk_group_input();
int16_t chk_group_member_settings();
int16_t chk_group_floor_shape();
int16_t chk_group_overlap();
int16_t chk_group_special_loads();
int16_t chk_group_building_shape();

// 1 when the closed polygon of n points (fewer than 64) turns by 181 degrees or more at a
// vertex: its inner angle there, for a counter-clockwise polygon, is 181 degrees or more.
int16_t chk_polygon_turns(int n, const double points[][2]);

// State of one check run (tests read it).
struct ChkState {
  int32_t position = 0;  // write position of the next record
  int32_t count = 0;     // records written
  char group[64] = {};
  double (*polygon)[2] = nullptr;  // the floor shape group's 64 points
};
ChkState& chk_state();
void chk_reset_state();
