// Version-up dialogs: the templates of the program's six dialogs, their placing on the screen
// and the radio-button query they share.
#pragma once

#include "common/platform/dialog.h"

// Dialog numbers and the ids of their controls.
namespace upd_dlg {
constexpr int start = 1;        // modeless, while the list is read
constexpr int insert_disk = 3;  // modal
constexpr int progress = 4;     // modeless, over the file loop
constexpr int in_use = 6;       // modal
constexpr int conflict = 7;     // modal
constexpr int confirm = 12;     // modal
}  // namespace upd_dlg

namespace upd_ctl {
constexpr int reason = 100;          // dialogs 6 and 7: the installed copy's path, the conflict reason
constexpr int installed_list = 101;  // dialog 7
constexpr int new_list = 102;        // dialog 7
constexpr int disk_label = 102;      // dialog 3
constexpr int step_text = 103;       // dialog 4
constexpr int file_text = 104;       // dialog 4
constexpr int source_root = 105;     // dialog 3
constexpr int versions = 1008;       // dialog 12
constexpr int progress_bar = 1001;   // dialog 4
constexpr int retry = 4, skip = 5, abort = 3;  // dialog 6's radio buttons
constexpr int install = 6, keep = 7;           // dialog 7's buttons (and abort 3)
}  // namespace upd_ctl

constexpr int kUpdSourceRootLimit = 300;  // characters the insert-disk dialog's edit takes

// The template of dialog n (one of upd_dlg); an empty template for another number.
plat::DialogTemplate upd_dialog_template(int n);

// Moves dialog dlg, its size kept, to the middle of the screen across and a third of the free
// height down, titles it with the list's application name and, with beep, sounds the beep.
void upd_place_dialog(plat::Hwnd dlg, bool beep);

// The id of the first checked radio button of first..last, 0 when none is checked.
int upd_checked_radio(plat::Hwnd dlg, int first, int last);
