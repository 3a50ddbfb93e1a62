// OP1 data set: the record files OP1*.DAT, eight tables and two frame grids; the member
// numbers are the kind numbers 200 to 209.
#pragma once

// The loader: nx, ny (spans), nz (storeys; in ALLOC of a table the number of records), the
// member number and the mode (1 READ, 2 ALLOC, 0 FREE; another mode is reported). READ loads
// a member that is none (a table its whole file, reported when the file is empty); ALLOC
// gives it zero-filled storage (member 206 then also reads up to nz records of its file);
// FREE releases it. 0, or -1 when storage ran out (the member stays none); a number that
// names no member is reported.
int op1dset(int nx, int ny, int nz, int member, int mode);
// Releases all ten members and sets them to none. 0.
int ds_clear_op1();

// A member's array, or none.
void* op1_member(int member);

// Releases every member (ds_clear_op1 and tests).
void op1_reset();
