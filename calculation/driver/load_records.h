// Member load records: the table set the load step and the axial-force step work on (the
// calculation's own KW_KJG / KW_KJC, or the mat-foundation twins KW_KJG2 / KW_KJC2), and the
// checked whole-record access by load number (a piece's FRD).
#pragma once

#include <cstdint>

#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"

struct KjTables {
  int16_t girder;  // table of the girder-type records
  int16_t column;  // table of the column-type records
};

// The current table set; KW_KJG and KW_KJC until a step selects another.
KjTables& kj_tables();
// Back to KW_KJG and KW_KJC (tests).
void kj_reset();
// Mode 0 selects KW_KJG and KW_KJC, mode 1 (the mat-foundation run) KW_KJG2 and KW_KJC2.
// Returns 0.
int kj_select(int mode);

// Reads girder-type record n of the current set into rec. 0; -1 when n lies outside the
// table's records or the read fails, and rec is then left as it was.
int kj_read_girder(int32_t n, KwKjg& rec);
// Writes girder-type record n. 0; -1 when n lies outside the table's records (a load number
// never extends the table) or the write fails.
int kj_write_girder(int32_t n, const KwKjg& rec);
// The same for the column-type records.
int kj_read_column(int32_t n, KwKjc& rec);
int kj_write_column(int32_t n, const KwKjc& rec);
