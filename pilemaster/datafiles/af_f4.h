// The pile master program's build of the record-file library: its kind table (the base table
// with 17 record sizes of its own), its unit conversion after reads and its start.
#pragma once

#include "common/storage/af_files.h"

// The kind table of this build.
const AfKindTable& af_kinds_f4();
// The build: this kind table, the base layouts, af_fcv_si_f4, the read-open note
// "OPOPOPOPOPOPOPOPO" and Wks_OPEN for the workspace counts.
const AfBuild& af_build_f4();

// Unit conversion after reads of this build (kind, record count, records). The program never
// switches the conversion on, so nothing is converted; 0.
int af_fcv_si_f4(int kind, int count, void* buf, int unused);

// Starts the library with this build: every open file closed when it was running, folder 0,
// an empty open-file matrix and this build's record sizes. The count of opens since the last
// close of everything is kept. Diagnostics of the library go to standard output from here
// on. 0.
int af_init_f4();
