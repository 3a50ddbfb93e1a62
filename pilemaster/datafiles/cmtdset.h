// T data set: the record files T*.DAT of kinds 230 to 257 and 540 to 546, 31 tables and
// four grids. Members 230 to 257 are their kinds; members 393 to 399 are kinds 540 to 546.
#pragma once

// The loader: nx, ny (spans), nz (storeys; in ALLOC of a table the number of records), the
// member number and the mode (1 READ, 2 ALLOC, 0 FREE; another mode is reported). READ loads
// a member that is none (a table its whole file, reported when the file is empty; a grid
// filled from its file); ALLOC gives it zero-filled storage (398 nx + ny records, 399 one
// record); FREE releases it. 0, or -1 when storage ran out (the member stays none); a
// number that names no member is reported.
int cmtdset(int nx, int ny, int nz, int member, int mode);
// Releases every member but 395 and 399 and sets it to none. 0.
int ds_clear3();

// A member's array, or none.
void* cmt_member(int member);
// The member's kind, or -1.
int cmt_kind(int member);
int cmt_rsize(int member);

// Test support: releases every member.
void cmt_reset();
