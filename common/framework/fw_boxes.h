// Framework boxes: the fixed message boxes of the framework programs (captions and flags
// are part of their behaviour), the warning sound, the wait and cross-hair cursors, a
// clock wait and the file-open dialog.
#pragma once

#include <cstdint>
#include <string>

#include "common/storage/wfc_tables.h"

constexpr int kFwPathBuffer = 260;  // bytes of fw_file_dialog's folder buffer

// System-modal OK/Cancel box with a stop icon and no owner. OK ends the program with exit
// code 1 (no slot is closed, so no "ENDSIM"); Cancel returns 0.
int16_t fw_fatal(const char* text);
// Yes/No question over slot 0's window: 1 for Yes, else 0 (Escape answers No).
int16_t fw_ask(const char* text);
// Yes/No/Cancel question over slot 0's window: 1 Yes, 0 No, 2 Cancel (or the close box).
int16_t fw_ask3(const char* text);
// OK box with the exclamation icon over slot 0's window. Returns 1.
int16_t fw_notify(const char* text);
// fw_notify's box for a refusal (the program, or the step asked for, stops): its line also
// goes to standard error (plat::box_line). Returns 1.
int16_t fw_refuse(const char* text);
// The launcher's error box: OK, exclamation icon, task modal, over slot 0's window; its line
// also goes to standard error.
void fw_launch_error(const char* text);

// Looks at every table of the current project before a program uses any of it (see
// wfc_project_fault). When one cannot be used, a refusal box (fw_refuse) names it and the
// project folder:
// "<table> のデータが壊れています" for a table that does not fit its layout or holds fewer
// records than the project says, "<table> を読み込めません" for a file that cannot be read,
// "<table> に書き込めません" for one that cannot be written, "ROLLBACK.JNL の復旧記録が壊れています"
// for a rollback journal that is not whole (kWfcJournalId); the table's id is returned: the
// caller then ends its step without touching the project (nothing is written, not even the
// run log). -1 when every table can be used.
int16_t fw_refuse_damaged_project();
// The text of the damaged-table notice for table id of the current project.
std::string fw_damaged_text(int16_t id);
// The text of the notice for a fault of the current project.
std::string fw_fault_text(const WfcTableFault& fault);
// The text of the notice for completion marks that vouch for nothing (wfc_hollow_marks):
// "計算済みの印がありますが、結果のデータがありません" and the project folder.
std::string fw_hollow_marks_text();

// The first failed write of a table since the last report (see wfc_write_failure): a stop
// box says "<table>.DAT を書き込めません", the reason (a full disk, the size limit, no
// permission) and the project folder (for the rollback journal: "ROLLBACK.JNL に書き込めません",
// the reason, that the writes stopped and the project goes back as it was before the run, and
// the folder), also on standard error, the program's exit code becomes 2 and the failure is
// forgotten, so that a later one is told again. A write refused because another program
// holds the project is no failed write: the box says the project is in use and names the
// table not written, and the exit code becomes 1. True when there was one: the caller's step
// is then not done. With edits_kept (a save whose changes the program holds again after the
// journal put the tables back, wfc_hold_unsaved), the box of a put-back failure says instead
// that the changes are kept and not yet saved.
bool fw_report_write_failure(bool edits_kept = false);
// The text of that box.
std::string fw_write_failure_text(const WfcWriteFailure& failure, bool edits_kept = false);

// The warning beep; resets the flash state of slot 0's window. Returns 0.
int16_t fw_alert();
// Waits until the clock's whole seconds have grown by seconds. Returns 0.
int16_t fw_sleep(int16_t seconds);
// on non-zero: keeps the cursor showing and puts up the hourglass; 0: the kept cursor
// comes back. Calls do not nest. Returns 0.
int16_t fw_wait_cursor(int16_t on);
// The cross-hair cursor when cross is non-zero, the arrow otherwise. Returns 0.
int16_t fw_cursor_shape(int16_t cross);

// The file-open dialog over the slot's window. filter's last character separates its
// entries (description, patterns, description, ...); folder (kFwPathBuffer bytes) holds the
// initial folder and receives the chosen file's full path; name is the initial text of the
// name box. 1 when a file was chosen; 0 on Cancel or for a path of kFwPathBuffer bytes or
// more, folder then unchanged.
int16_t fw_file_dialog(int16_t slot, const char* filter, char* folder, const char* name);
