// The pile master record as the master screens use it: the formula kind of an entry and the
// default contents of a fresh master.
#pragma once

#include "common/tables/pile_master.h"

// Formula screens, by the formula kind they edit: kinds 1 and 2 share one screen.
constexpr int kMasScreenNone = 0;
constexpr int kMasScreenKind12 = 1;

// The formula kind of the entries of pile type `type` (0..7) of a guideline: 9 when the
// guideline's number is 5 (certified method), whatever the block holds; else the block's
// pile_type_no.
int mas_formula_kind(const PileMasterRecord& guideline, int type);
// The screen that edits a formula kind: kMasScreenKind12 for 1 and 2, the kind itself for 3
// to 9, kMasScreenNone for 0 and every value outside 1 to 9.
int mas_formula_screen(int kind);

// Fills six records (1,239,504 bytes) with the default contents: guideline numbers 1 to 5
// and 0, the six guideline names, '-' in every pile-type and entry text, guideline_flag 1,
// everything else zero.
void mas_master_defaults(PileMasterRecord* six);

// Writes a record file of kind 296 or 532 holding six records of the default contents at
// a native path (the standard masters of a fresh installation). 0, or -1 when it cannot be
// written.
int mas_write_default_file(const char* native_path, int kind);

// Fills the in-memory 2001 master (data-set member 390) with the default contents when it
// is held. 0.
int ks_master_defaults();
