// Frame data set (CMF): the frame files V8FRM0.DAT to V8FRM18.DAT, the wall table V8WAL.DAT
// and the slab table V8SLBB.DAT as single records, tables and grids [level][row][position]
// of nz + 1 levels.
#pragma once

// The loader: nx, ny (spans), nz (storeys), the member number and the mode (1 READ, 2
// ALLOC, any other FREE). READ loads a member that is none: FRM0 to FRM3 record 0, FRM4 to
// FRM17 a grid filled from its file, WAL, FRM18 and SLBB their whole file (none when the
// file is empty). ALLOC gives SLBB (148) nz zero-filled records and does nothing for the
// others. 0; when storage runs out -1 (FRM2 -2, FRM3 -3) and the member stays none. A
// number that names no member does nothing.
int frmdset(int nx, int ny, int nz, int member, int mode);
// Releases WAL and FRM0 to FRM18 (not SLBB) and sets them to none. 0.
int ds_clear1();
// The dump of WAL and FRM0 to FRM17. 0.
int ds_dump_cmf();

// A member's array, or none.
void* frm_member(int member);

// Test support: releases every member.
void frm_reset();
