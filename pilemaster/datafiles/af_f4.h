// The pile master program's build of the record-file library: its kind table (the base table
// with 17 record sizes of its own), its unit conversion after reads and its start.
#pragma once

#include "common/storage/af_files.h"
#include "common/storage/af_units.h"

// The kind table of this build.
const AfKindTable& af_kinds_f4();
// The build: this kind table, the base layouts, af_fcv_si_f4, the read-open note
// "OPOPOPOPOPOPOPOPO" and Wks_OPEN for the workspace counts.
const AfBuild& af_build_f4();

// Unit conversion after reads of this build (kind, record count, records): with the switch
// off (as the program leaves it) 0 and nothing changes; otherwise the records are converted
// by this build's table and the result is 1, also for a kind without a rule. Kind 121
// traces its records. A rule made for records longer than the kind's converts nothing.
int af_fcv_si_f4(int kind, int count, void* buf, int unused);
// This build's conversion table: the other programs' with its own differences.
const FcvTable& af_fcv_table_f4();
// This build's byte layouts: the other programs' with V8SWL.DAT's record runs of this build
// and the layouts made for the longer section records (V8BSL2.DAT, V8CSD2.DAT, V8CSC2.DAT),
// which kinds 99, 54 and 52 and the placeholder kinds 552, 553 and 554 reach.
const LayoutSet& cnv_layouts_f4();
// Diagnostic of a layout of this build: prints "EEEEEEEEEEE rsz[%d] tt[%d]" when its record
// runs do not cover its record size. 0.
int cnv_check_layout(int layout);

// Starts the library with this build: every open file closed when it was running, folder 0,
// an empty open-file matrix and this build's record sizes. The count of opens since the last
// close of everything is kept. Diagnostics of the library go to standard output from here
// on. 0.
int af_init_f4();
