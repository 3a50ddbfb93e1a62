// Project database paths: the installation and data folders, the current project, whole
// project folders (create, copy, delete, standard masters, back up and restore), the run
// log and the error list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kWfcWindirSize = 50;   // bytes of wfc_windir's buffer
constexpr int kWfcLineMax = 49;      // characters read from ODRIX4.INI and CRDIR.DAT
constexpr int kWfcCurnoMax = 29;     // characters read from WBUK.DAT

// Reads the installation drive and folder (line 1 of ODRIX4.INI in the Windows directory)
// and the data folder (line 1 of CRDIR.DAT in the installation folder). 0 when both were
// found; 1 when CRDIR.DAT is missing (data folder empty); -1 when ODRIX4.INI is missing
// (current drive, folder "ODRIX4", message box).
int wfc_init();

// The Windows directory into buffer (kWfcWindirSize bytes). Returns 0.
int wfc_windir(char* buffer);

// The installation drive ("C:"), the installation folder name (no drive, no backslashes
// around it) and the data folder (ends with a backslash).
const char* wfc_drive();
const char* wfc_folder();
const char* wfc_datadir();

// Makes path (ending with a backslash) the data folder: CRDIR.DAT of the installation and
// the mark ODRIX.WBD in path are written (each skipped when it cannot be created). 0.
int wfc_setdir(const char* path);

// Replaces line 1 of ODRIX4.INI with path ("<current drive>\ODRIX" for a path shorter than
// 3 characters), keeping the rest of the file. 1 when written, 0 when it cannot be.
int wfc_set_install(const char* path);

// n not 0: writes n to WBUK.DAT of the data folder and returns 1. n 0: the number in
// WBUK.DAT (16-bit), 1 when the file is missing.
int wfc_curno(int16_t n);

// Whole projects; callers close all tables first. Each re-defines every slot.
// Creates project n from the standard masters (the current project becomes n). 0, or -1
// when a table copy failed. The folder carries a mark that its creation has not finished
// until wfc_creation_finished: a program that ends before then leaves no project behind.
int wfc_create_project(int16_t n);
// Whether project n's folder carries the mark of a creation that never finished.
bool wfc_creation_unfinished(int16_t n);
// Takes the mark away once the new project's first data are on disk.
void wfc_creation_finished(int16_t n);
// Copies project a's tables and pile masters to project b. 0, or -1 when a table copy failed.
int wfc_copy_project(int16_t a, int16_t b);
// The paths of project n's files that a whole-project copy takes, in its order: every table
// of the catalogue, then the pile masters.
std::vector<std::string> wfc_project_files(int16_t n);
// Deletes project n's files named by the layer (the creation mark with them), then its
// folder when that is empty, holding the project's lock meanwhile (let go before the folder
// goes); a project whose lock another program holds stays as it is. 0.
int wfc_delete_project(int16_t n);
// After the user agrees, copies the current project's master tables to the standard
// masters. 0 when declined or done, -1 when a copy failed.
int wfc_make_standard();
// Mode 0 backs up, mode 1 restores project n through the folder-copy hook after a file
// dialog. 0 when the hook was called (or for another mode), -1 when declined, cancelled or
// the chosen path holds no project folder.
int wfc_archive(int mode, int16_t n);

// text given: traces it and appends "(project) text" to the run log (0, -1 when the log
// cannot be opened). text null: truncates the run log to its header line; 0.
// The log stays open for the run and its lines are held in memory until wfc_log_flush.
int wfc_log(const char* text);

// Writes the run-log lines held in memory to the file. Called at each step's end
// (wfc_close_all), before a child program starts, at exit (also the fatal exits) and by
// wfc_reset, which closes the log too.
void wfc_log_flush();
void wfc_log_close();

// printf-style wfc_log.
int wfc_logf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Deletes the current project's error list (a run-log line when that fails). 0.
int wfc_clear_errors();

// Appends "code message\tlocation" to the current project's error list and "ERROR....(code)"
// to the run log. x = -1 means no location. 0, or -1 when the list cannot be opened.
int wfc_error(int16_t code, int16_t x, int16_t y, int16_t storey);

// The message of an error code ("" for a code the table does not hold).
const char* wfc_error_message(int code);
