// Input program main and project editing loop: start-up and splash with the choice of the
// data folder, the loop over projects (choose, open, edit, save, keep or throw away), the
// event loop of the input screen, the periodic File Saver, the runs of the recognition and
// calculation programs, the emergency exit, and helpers of the whole input program.
#pragma once

#include <cstdint>

#include "common/framework/fw_events.h"
#include "common/tables/wkibo.h"

constexpr int16_t kSesSnapshotProject = 999;

// Child-run flags: the low four bits save and free the model before, the high four reload
// it after.
namespace ses_child {
constexpr uint8_t save_and_reload = 255;
constexpr uint8_t save_only = 15;
constexpr uint8_t reload_only = 240;
}  // namespace ses_child

// The program main that the framework entry calls with the command line; returns when the
// program ends.
int ses_program_main(const char* command_line);
// A command line longer than one character that names an existing folder becomes the
// installation path (line 1 of ODRIX4.INI). Returns 0.
int16_t ses_take_install_arg(const char* command_line);
// Start-up: the project database, the run log and the splash (slot 0 in mode 1, slot 5 in
// mode 0) with the choice of the data folder. 0 to go on, -1 when the database cannot start,
// kSesFolderInUse when another input program works in the data folder or no plain lock file
// can be had there (after the notice; nothing has been written).
int16_t ses_startup(int16_t mode);
constexpr int16_t kSesFolderInUse = -2;
// The exit code of a program that refused to start.
constexpr int kSesRefusedExit = 1;
// Takes the lock file of the data folder folder for this program, letting go of the folder
// held before once it is taken. True when this program holds it now; false, after the notice
// that names the folder, when another input program holds it or no plain lock file can be
// had there (the folder held before stays held).
bool ses_claim_data_folder(const char* folder);
// Lets go of the data folder's lock and removes its file.
void ses_release_data_folder();
// Takes the write lock of project n's folder (made first when missing; made tells whether it
// was). False after the notice that names the folder when another program writes the project
// or its lock file cannot be made (a folder made here goes again).
bool ses_claim_project(int16_t n, bool* made = nullptr);
// Lets go of the project's lock; a folder that the claim made goes when it is still empty.
void ses_release_project(int16_t n, bool made = false);
// The event loop of the input screen; returns the last event code once running is not 1.
int ses_event_loop();
// Handles one event record of the input screen as the event loop does (tests and the loop).
void ses_handle_event(FwEvent* event, int code);
// The destroy hook while the event loop runs: saves and frees the model, closes the tables
// and ends the process with exit code 1.
void ses_emergency_exit();
// The fatal-error box with text: OK ends the process with exit code 1; Cancel sets running
// to 0. Returns 0.
int16_t ses_report_error(const char* text);
// A one-line notice near the lower-left corner of the plan window, on a second row where the
// plan is too narrow for it; what the last notice left beside it is blanked. Returns 0.
int16_t ses_show_prompt(const char* text);
// The plan window was filled anew: the last notice is no longer on it, and the next one blanks
// nothing of it.
void ses_prompt_drawn_over();
// Title of the plan window: version, project number and the project record's name.
// Returns 0.
int16_t ses_set_title(const Wkibo* project);
// Runs a child program and waits for it to end (flags above). The model is saved first; when
// that save fails to reach the files, its box is shown and the child does not start. The
// child shares the project's lock that this program holds (see wfc_hand_on_project_lock). A child
// that cannot start, ends with a non-zero exit code, or (required_bits) does not leave those
// marks in CCPM is named (program) in a box. After any failure the model is read again,
// whatever the flags, and -1 is returned: the caller starts no further program and reads no
// results. 0 when the child did its work; kSesChildCancelled, without a box, when its user
// cancelled it before it did anything (the model read again as after a failure).
inline constexpr int16_t kSesChildCancelled = 1;
int16_t ses_run_child(uint8_t flags, const char* command_line, const char* program = nullptr,
                      uint32_t required_bits = 0);
// Starts a program that reads the project this program holds (the output program) without
// waiting for it: it shares the project's lock, so that no other program writes the project
// while it reads. 0, or -1 after the launcher's box.
int16_t ses_start_reader(const char* command_line);
// True while a program started by ses_start_reader has not ended.
bool ses_readers_running();
// Starts the pile master program without waiting for it: 0, or -1 after the launcher's box.
int16_t ses_start_pile_master(const char* command_line);
// Once the pile master program started so has ended, says on the prompt line what it did by
// its exit code: the master written into the project, or not (a refusal to start, a failed
// write). True when it told.
bool ses_tell_pile_master_end();
// Before this program writes the project: waits until every program started by
// ses_start_reader has ended (messages taken, the windows' input held back, the wait cursor
// shown), so that nothing is written while a reader still holds the project, nor while a
// reader that is ending commits what it wrote.
void ses_wait_for_readers();
// Event hook while a child runs: a left press in the lower-left 104 x 32 pixels of the menu
// window ends the program with exit code 1; every event leaves with slot 0.
void ses_enforce_terminate(FwEvent* event);
// Event hook while the event loop runs: the periodic save.
void ses_file_saver_tick(FwEvent* event);
// The File Saver setting window (command 501). Returns 0.
int16_t ses_file_saver_setting();
// Paths of the installation data (each in a buffer of its own that the next call of the same
// function overwrites): a bitmap of scr, a screen definition of wsr (".ws" added), a panel
// definition of wvr (the name with its extension).
const char* ses_bitmap_path(const char* name);
const char* ses_ws_path(const char* name);
const char* ses_wv_path(const char* name);
// Brings the tables of data written by the given older version up to this one. Returns 0.
int16_t ses_migrate_data_version(double version);
