// File initialisation of a calculation run: an empty, labelled load record for every member
// piece and sub-girder, and the concrete materials of the levels that use each wall, slab and
// beam list.
#pragma once

#include <cstdint>

#include "common/tables/kicnt.h"

constexpr int kMemberLabelSize = 48;  // buffer of member_label (any int values fit); NAME keeps 10 bytes

// Clears KW_KJG, KW_KJC and KW_MTD, writes the KICNT counts of zeroed girder-type (356-byte)
// and column-type (120-byte) records, then the labelled records of every piece and of every
// sub-girder entry. 0; -1 with error 7000 when a block of records cannot be allocated.
int calc_file_init();

// Writes the counts of zeroed girder-type records (356 bytes) into table girder and of
// column-type records (120 bytes) into table column. 0; -1 with error 7000 and the run-log
// line "ge malloc error" or "ce malloc error" when a block of records cannot be had.
int kj_write_zeroed(int16_t girder, int16_t column, const Kicnt& counts);

// Writes the labelled records of the pieces of element elm at grid position (x, y, z):
// column-type pieces (kind 1) into KW_KJC, girder-type pieces (kind 2, 4 or 0x800) into
// KW_KJG, each as record FRD; other kinds get none. An FRD outside the KICNT count gets no
// record and a run-log line. Does not look at the plan grid. 0.
int kj_make_records(int x, int y, int z, int32_t elm);

// Writes the labelled KW_KJG records of the sub-girder entries of every inner segment:
// NAME is the carrier piece's label, a NUL and the piece letter in byte 9; NAME_Z the level.
// 0.
int calc_make_member_records();

// The label of piece `piece` of the member at (x, y, z), "%c%02d-%02d%c%d": 'Y' on a line of
// constant y (odd y) else 'X', line number, span number, piece letter, level + 1. out holds
// kMemberLabelSize bytes; a label reaches 11 characters with 100 spans. 0.
int member_label(int x, int y, int z, int piece, char* out);

// Fills the concrete material lists of WLIST (walls from level 1), SLIST and GLIST (from
// level 0) with the materials of the levels that use each list, one entry per distinct unit
// weight. 0; -1 with a progress line when SO_GS, KI_WL or MCONC lacks records (no list is
// changed then).
int lst_concrete_use();

// 1 when a cell of level z uses list index + 1: a wall, a slab (cantilever, lower cantilever,
// panel strip or lower slab) or a beam (segment, cantilever beam of a node, small beam of a
// panel); else 0.
int lst_scan_walls(int index, int z);
int lst_scan_slabs(int index, int z);
int lst_scan_beams(int index, int z);
