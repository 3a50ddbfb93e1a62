// Basement items: the input list of the basement sections (199), the design of their members
// (607), the slabs across the frame (608), the support reactions against the allowable
// bearing pressure (609) and the sliding check (610), from BOX_INP and BOX_OUTPUT.
#pragma once

// Fills the item of code in row and sets its value-line count: 0, or -1 for a code it does
// not build.
int idat_basement(int code, int row);

// Builds item 607 in row, one line per designed list, and returns its line count; it ends at
// the first BOX_OUTPUT record that cannot be read.
int idat_basement_design(int row);

// Writes the 36 design table rows of groups first_group to last_group of the list read last
// into line of item 607: row m goes to field 11 + 2m + block (block A 0, block B 1), one
// 8-character cell per group.
void idat_basement_design_rows(int row, int line, int block, int first_group, int last_group);
