// Section data set: the records of the plan grid storey by storey (columns at the nodes,
// girders and walls on the grid lines, slabs in the panels) and the tables that go with
// them, and the grid readers that fill caller arrays from the four grid files.
#pragma once

#include <cstdint>

// The loader: nx, ny (spans), nz (storeys), the member number and the mode (0 FREE, any
// other READ). READ loads a member that is none: COM0 (member 0, the slot shared with the
// CM0 set) record 0 of V8COM0.DAT; a table all records of its file (none when the file is
// empty); a grid (nx + 2) × (ny + 2) pointers to blocks of nz + 2 records filled by its grid
// reader; members 20 and 30 two grids. FREE releases. 0, or -1 when storage ran out (the
// member's line is printed); a number that names no member does nothing.
int kdset(int nx, int ny, int nz, int member, int mode);
// Releases every member but COM0 and FBSL and sets it to none. 0.
int ds_clear_frame();

// Grid readers into caller arrays [x][y] + level records: af_gxread_to V8GSEX.DAT into x
// girders [x span][y line] and y girders [x line][y span], levels 0 to nz;
// af_gxread2_to V8WSEX.DAT into x walls and y walls alike, storeys 0 to nz - 1;
// af_gxread3_to V8SSE.DAT into panels [x span][y span], levels 0 to nz; af_gxread4_to
// V8CSE.DAT into nodes [x node][y node], levels 0 to nz. Only records the file holds are
// copied; other positions keep what they held. 0, or -1 when no buffer could be had.
int af_gxread_to(int nx, int ny, int nz, uint8_t*** xg, uint8_t*** yg);
int af_gxread2_to(int nx, int ny, int nz, uint8_t*** xw, uint8_t*** yw);
int af_gxread3_to(int nx, int ny, int nz, uint8_t*** panels);
int af_gxread4_to(int nx, int ny, int nz, uint8_t*** nodes);

// A member's array (for 20 and 30 the first; second selects the second), or none.
void* kd_member(int member, bool second = false);

// Test support: releases every member.
void kd_reset();
