// Project database internals shared by its source files: the paths of project folders and
// table files.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// "<data folder>zdNNN" of project n.
std::string wfc_project_dir(int16_t n);

// "<data folder>zdNNN\<name>.DAT" of project n.
std::string wfc_table_path(int16_t n, const char* name);

// The catalogue name of id, or nullptr when the id is not in the catalogue.
const char* wfc_catalogue_name(int16_t id);

// Drops the held blocks of every table, held records unwritten (wfc_flush first); for closing
// the files outside the table functions.
void wfc_forget_caches();

// Sets the number of 65,536-byte blocks of the open tables held in memory, at least 2; 0 puts
// back the program's own number. Held records are written first. For tests.
void wfc_set_cache_limit(size_t blocks);

// The id of this process, asked of the system once per process (a forked copy asks again):
// the run log and the tables write only in the process that opened them.
pid_t wfc_own_pid();

// Once per process: a program ended by a fault, an abort or a termination request writes the
// run-log lines it holds first; a write past the file-size limit fails (EFBIG) rather than
// ending the program. Called when the first table or the run log opens.
void wfc_catch_signals();
