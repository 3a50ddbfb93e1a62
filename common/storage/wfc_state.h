// Project database state: the table slots, the open files, the current project and the
// installation paths, held in one place for the whole program run (and reset by tests).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/storage/wfc_tables.h"

// Which program carries this build of the layer: it chooses the run log and error list.
enum class WfcProgram : uint8_t { input, recognition, calculation, output, versionup };

struct WfcState {
  TableHeader slots[kWfcSlots];
  FILE* files[kWfcSlots];        // the open table files (the header's handle stays 0)
  int32_t file_rsize[kWfcSlots];  // record size in the table file, which places its records
  int16_t open_count = 0;
  int16_t project = 1;           // current project number
  std::string drive;             // "C:"
  std::string folder;            // installation folder without drive and backslashes
  std::string datadir;           // ends with a backslash
  WfcProgram program = WfcProgram::input;
  // A program that only reads projects (the output program) sets this: a missing table is
  // then read as an empty one and its file made only by a write (wfc_open).
  bool reader = false;
  const char* log_name = "ZELVO.LOG";
  const char* error_name = "CERR";  // error list file name without ".DAT"
};

// The layer's state.
WfcState& wfc_state();

// Back to the start of a run: open files are closed without headers (their held records
// written), every slot is empty, no write failure noted,
// project 1, no paths, the input program's names, no reader, the default (empty) hooks.
void wfc_reset();

// Chooses the run log and error list of a program (ZELVO.LOG / YUSKO.LOG / TRAMKO.LOG,
// CERR / JERR).
void wfc_configure(WfcProgram program);
