// Project database paths: the installation and data folders, the current project, whole
// project folders (create, copy, delete, standard masters, back up and restore), the run
// log and the error list.
#pragma once

#include <bitset>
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
// Creates project n from the standard masters (the current project becomes n), with an
// identity of its own (wfc_project_id_renew). 0, or -1 when a table copy failed. The folder carries a mark that its creation has not finished
// until wfc_creation_finished: a program that ends before then leaves no project behind.
int wfc_create_project(int16_t n);
// Whether project n's folder carries the mark of a creation that never finished.
bool wfc_creation_unfinished(int16_t n);
// Takes the mark away once the new project's first data are on disk.
void wfc_creation_finished(int16_t n);
// Copies project a's tables and pile masters to project b, which gets an identity of its own.
// 0, or -1 when a table copy failed, or when the copy is refused with a box: b's folder is a
// link, or another program writes a (named when its journal names it).
int wfc_copy_project(int16_t a, int16_t b);
// Gives the project in folder (a Windows path) a fresh identity (PROJECT.ID): a project made
// or restored there is not the one that marks or journals of the row's earlier project name.
// False when it could not be written: the folder then holds none, and is told by its name,
// number and place alone.
bool wfc_project_id_renew(const std::string& folder);
// The paths of project n's files that a whole-project copy takes, in its order: every table
// of the catalogue, then the pile masters.
std::vector<std::string> wfc_project_files(int16_t n);
// Deletes project n's files named by the layer (the creation mark with them), then its
// folder when that is empty, holding the project's lock meanwhile (let go before the folder
// goes); a project whose lock another program holds stays as it is. 0; -1 when the mark that
// begins the deletion cannot be made (nothing deleted, the user told after a box).
int wfc_delete_project(int16_t n);
// Whether project n's deletion began and never finished (a mark in the data folder says so
// until the folder is gone): wfc_delete_project then finishes it. The deletion draws an identity
// of its own into the folder (DELETE.ID) and its mark holds it with the project's: a folder that
// does not hold it (a backup put in its place, whatever its file number), or that holds a file
// the deletion removed already, is kept, the mark moved aside as DELETING.NNN.OLD and the user
// told; a mark made by hand, another project's, the row's earlier project's or one of an
// earlier release (without the deletion's identity) is refused and left, and the user told.
bool wfc_deletion_unfinished(int16_t n);
// The rows (1 to 999) that anything in the data folder may belong to: an entry named as the
// row's folder or as its deletion's mark, in any case. Where neither is there, nothing below
// the row's folder can be found, so a list of every row looks only at these. False when the
// data folder cannot be listed (then every row is to be looked at).
bool wfc_rows_in_data_folder(std::bitset<1000>& rows);
// Deletes the files of folder n as wfc_delete_project does, without its deletion mark: for a
// scratch folder that no listing shows and whose own mark, removed before, says whether its
// files stand for anything (a deletion cut short leaves nothing that is taken for a project).
// Quiet: what cannot be deleted is left, for the caller to find.
void wfc_empty_scratch(int16_t n);
// Removes a deletion mark of row n: a new or restored project there is not the one it named.
void wfc_deletion_forget(int16_t n);

// Files of a project folder replaced together (a restore, the copy-back of a snapshot): the
// new files are made in the folder's staging folder (wfc_staging_dir) and moved in by
// wfc_stage_commit, which marks the staging folder first, so that a program ended anywhere
// leaves the project as before (no mark: the staged files go) or as after (the mark: the
// moves are finished) once wfc_stage_settle has run, as every opening of the project does.
// folder is the project folder's Windows path.
std::string wfc_staging_dir(const std::string& folder);
// Settles what an earlier replacement left in folder, then makes the project folder and its
// empty staging folder. False when they cannot be made.
bool wfc_stage_begin(const std::string& folder);
// Moves every staged file over the project's file of its name, and ends what a program ended
// before its commit left there (its rollback journal): the staged files replace the tables it
// would have put back. 0, or -1: nothing moved when a staged file's place is taken by a folder
// (its name in *failed, when given), or a move failed (the mark stays, and the next opening
// tries the moves again). With fresh_identity (a restore), the project gets a fresh identity
// (wfc_project_id_renew) just before the mark: the files moved in are not the project's that
// marks or journals left in the row name.
int wfc_stage_commit(const std::string& folder, std::string* failed = nullptr, bool fresh_identity = false);
// A staging folder left in folder: with its mark its moves are finished, without one its files
// go; then the staging folder goes. Nothing to do when there is none.
void wfc_stage_settle(const std::string& folder);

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

// Error codes of the pile design: input data the pile design cannot work with, counted with
// the input's errors and listed under a heading of their own; x, y and storey carry the pile
// list, the kind and the row or master entry.
constexpr int16_t kPileErrNoKh = 4101;        // a size row without a subgrade reaction coefficient
constexpr int16_t kPileErrNoCapacity = 4102;  // a kind whose bearing capacity cannot be worked out
constexpr int16_t kPileErrOverloaded = 4103;  // a given pile count too small for its point's load
// A load-concentration list whose pile or footing list is missing: its point has no piles (or
// no footing) and is not designed; x the load-concentration list, y the missing list.
constexpr int16_t kPileErrNoPileList = 4104;
constexpr int16_t kPileErrNoFootingList = 4105;

// The message of an error code ("" for a code the table does not hold).
const char* wfc_error_message(int code);
