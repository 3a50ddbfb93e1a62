// File installation step: copies every file of the installation list from the release into
// the installation, skipping files whose installed copy is as new or newer, with the user
// deciding on errors, files in use, version conflicts and a missing source disk.
#pragma once

#include <cstdint>
#include <string>

#include "common/platform/dialog.h"
#include "versionup/upd_services.h"

// The roots of the run.
struct UpdState {
  std::string source_root;  // the program's folder with its closing backslash, or what the user typed
  std::string install_dir;  // the installation folder: root of the target folders
};
UpdState& upd_state();
void upd_reset_state();

// Results of upd_compare_file_times.
namespace upd_time {
constexpr int no_source = 0, no_installed = 1, source_newer = 2, source_older = 3, same = 4;
}
// Results of upd_find_file and upd_install_file.
namespace upd_step {
constexpr int go = 0, stop = 1, skip = 2, no_disk = 3, too_small = 5;
}

// Removes the temporary copies (kUpdTempPattern) that a run ended before it moved them in left
// in the installation folder and the list's target folders; the files they were to replace
// are as that run left them.
void upd_clear_temporaries();

// Installs every file of the list in order under the progress dialog (dialog 4, shown by the
// caller). 1 when every file was installed or skipped, 0 when the run was stopped.
int upd_install_files(plat::Hwnd progress);

// Where one file belongs: dst_dir (the target folder) becomes the destination folder and
// cur_dir the installed copy's folder. go, stop, skip or too_small. owner owns the dialogs.
int upd_find_file(plat::Hwnd owner, bool shared, const std::string& src_dir, const std::string& src_name,
                  std::string& dst_dir, const std::string& dst_name, std::string& cur_dir);

// Installs one file (flags 0 or kUpdForceInstall). go, stop, skip or no_disk.
int upd_install_file(plat::Hwnd owner, uint32_t flags, const std::string& src_dir, const std::string& src_name,
                     const std::string& dst_dir, const std::string& dst_name, const std::string& cur_dir);

// Compares the last-write times of a source and an installed copy (upd_time).
int upd_compare_file_times(const std::string& source, const std::string& installed);

// Fills a list box with the version record of a file: nothing when it has none, one line when
// the record has no root block, else a line a property ("label:\tvalue").
void upd_list_version_info(const std::string& path, plat::Hwnd list);

// The dialog procedures of the file loop (dialog 4 runs modeless beside it).
plat::LResult upd_progress_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp);
