// Version-up program flow: the installation and the versions, the confirmation, the file loop
// and the version record.
#include "versionup/upd_main.h"

#include <charconv>
#include <cstdio>

#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/display.h"
#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/msgbox.h"
#include "common/platform/process.h"
#include "common/platform/text.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_paths.h"
#include "versionup/inf_list.h"
#include "versionup/upd_dialogs.h"
#include "versionup/upd_install.h"
#include "versionup/upd_messages.h"
#include "versionup/upd_paths.h"
#include "versionup/upd_stage.h"

namespace {

constexpr uint32_t kClosing = plat::mb::ok | plat::mb::icon_info | plat::mb::task_modal;
constexpr size_t kIniRead = 300;  // bytes of ODRIX4.INI's first line that are read

// Exit codes of the run, as a script that starts the program tells them apart: done (or
// left at the user's No), refused before anything changed, or stopped with the
// installation half done.
constexpr int kDoneExit = 0;
constexpr int kRefusedExit = 1;
constexpr int kFailedExit = 2;

// Ends the run with a message and the exit code; the message of a refused or stopped run also
// goes to standard error.
int finish(int number, int exit_code, const std::string& arg = "") {
  upd_message(0, number, kClosing | (exit_code == kDoneExit ? 0 : plat::mb::to_stderr), arg.c_str());
  return exit_code;
}

// Line 1 of a text file, read from its first max bytes and cut at the first line feed (a CR
// before it removed). False when the file cannot be opened.
bool first_line(const std::string& path, size_t max, std::string& line) {
  FILE* f = plat::file_open(path, "rb");
  if (!f) return false;
  std::string buf(max, '\0');
  size_t n = std::fread(buf.data(), 1, max, f);
  std::fclose(f);
  buf.resize(n);
  line = buf.substr(0, buf.find('\n'));
  line = line.substr(0, line.find('\0'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

plat::LResult start_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam, plat::LParam) {
  if (kind == plat::dm::init) upd_place_dialog(dlg, false);
  return 0;
}

const std::string* g_versions = nullptr;  // the text of the open confirmation dialog

plat::LResult confirm_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) {
  switch (kind) {
    case plat::dm::init:
      upd_place_dialog(dlg, false);
      plat::set_item_text(dlg, upd_ctl::versions, *g_versions);
      plat::focus_item(dlg, 2);  // いいえ is the default: Enter alone never starts the version-up
      return 0;
    case plat::msg::command:
      if ((wp & 0xFFFF) == 1 || (wp & 0xFFFF) == 2) {
        plat::end_dialog(dlg, (wp & 0xFFFF) == 1 ? 0 : 1);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

void bind_storage_hooks() {
  StorageHooks h;
  h.trace = upd_trace_none;
  h.file_dialog = upd_file_dialog_none;
  h.message_box = upd_error_box_none;
  h.ask = upd_ask_yes_no_none;
  h.copy_file = upd_file_copy_none;
  h.copy_folder = upd_file_saver_none;
  storage_set_hooks(h);
}

}  // namespace

void upd_trace_none(const char*) {}
int upd_file_dialog_none(int, const char*, char*, const char*) { return 0; }
int upd_error_box_none(const char*) { return 0; }
int upd_ask_yes_no_none(const char*) { return 0; }
int upd_file_copy_none(const char*, const char*) { return 0; }
int upd_file_saver_none(int, const TableHeader*, const char*, const char*) { return 0; }

double upd_version_value(std::string_view version) {
  while (!version.empty() && (version.front() == ' ' || version.front() == '\t')) version.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(version.data(), version.data() + version.size(), v, std::chars_format::fixed);
  return r.ec == std::errc() ? v : 0;
}

std::string upd_read_install_dir() {
  std::string line;
  if (!first_line(plat::windows_dir() + "\\ODRIX4.INI", kIniRead, line)) return "";
  if (line.empty() || line.size() > kUpdIniLineMax) return "";
  // The program changes folder before it installs: a relative folder must keep its place.
  // The folder is looked for as it will be used, so that one found is one the program reaches.
  std::string folder = upd_absolute(line);
  return plat::dir_exists(folder) ? folder : "";
}

std::string upd_read_version(std::string_view install_dir) {
  std::string line;
  if (!first_line(upd_join(install_dir, kUpdVersionRecord), kIniRead, line)) return "";
  return line;
}

bool upd_write_version(std::string_view install_dir, std::string_view version) {
  // Written beside the record and moved over it (with the files, in a staging): a run ended
  // meanwhile leaves the old record, and a temporary file that the next run removes.
  const std::string record = upd_join(install_dir, kUpdVersionRecord), temp = upd_join(install_dir, kUpdVersionTemp);
  if (plat::dir_exists(record)) return false;  // no file can take its place
  FILE* f = plat::file_open(temp, "w");
  if (!f) return false;
  bool ok = plat::fault_point(plat::FaultCall::write) &&
            std::fprintf(f, "%.*s\n", static_cast<int>(version.size()), version.data()) >= 0;
  ok = std::fclose(f) == 0 && ok;
  if (ok && upd_stage_active()) {
    ok = plat::sync_file(temp) && upd_stage_add(std::string(install_dir), kUpdVersionTemp, kUpdVersionRecord);
  } else {
    ok = ok && plat::sync_file(temp) && plat::move_file(temp, record);
  }
  if (!ok) plat::delete_file(temp);
  return ok;
}

int upd_win_main() {
  plat::display_start();
  bind_storage_hooks();
  UpdState& s = upd_state();

  // The installation and its version. The folder is read once and serves both the version
  // record and the targets.
  wfc_init();
  s.install_dir = upd_read_install_dir();
  // A version-up that was ended after it began to move its files in is finished first: the
  // installation is then whole, and its version the one recorded.
  if (!s.install_dir.empty()) upd_stage_settle(s.install_dir);
  std::string installed = s.install_dir.empty() ? "" : upd_read_version(s.install_dir);

  plat::controls_register();
  s.source_root = upd_folder_of(plat::program_path());

  plat::Hwnd start = plat::create_dialog(upd_dialog_template(upd_dlg::start), 0, start_proc);
  plat::update_window(start);
  std::string list_path = upd_join(s.source_root, "SIDLO.INF");
  int loaded = inf_load(list_path);
  plat::destroy_window(start);
  if (loaded == 1) return finish(1002, kRefusedExit);
  if (loaded != 0) return finish(1003, kRefusedExit, list_path);
  // Nothing of the list may lead outside the release or the installation.
  std::string unusable = upd_check_list_names();
  if (!unusable.empty()) return finish(1033, kRefusedExit, unusable);

  if (upd_version_value(installed) > upd_version_value(kUpdNewVersion)) return finish(1032, kRefusedExit);
  if (plat::windows_dir().empty()) return finish(1030, kRefusedExit);
  if (s.install_dir.empty()) return finish(1029, kRefusedExit);
  unusable = upd_check_list_targets(s.install_dir);
  if (!unusable.empty()) return finish(1033, kRefusedExit, unusable);
  upd_clear_temporaries();

  std::string versions = plat::sformat("[%s]  →  [%s]", installed.c_str(), kUpdNewVersion);
  g_versions = &versions;
  int answer = plat::dialog_box(upd_dialog_template(upd_dlg::confirm), 0, confirm_proc);
  g_versions = nullptr;
  if (answer != 0) return kDoneExit;
  plat::set_current_dir(s.install_dir);  // as the loop's relative names expect; a failure is no reason to stop

  plat::Hwnd progress = plat::create_dialog(upd_dialog_template(upd_dlg::progress), 0, upd_progress_proc);
  plat::show_window(progress, plat::show::normal);
  plat::update_window(progress);
  // The files and, when every one was handled, the new version record are moved in together,
  // so that a run ended anywhere leaves the installation as before or (once the next run
  // settled it) as after. A stopped run keeps the files it handled and the old version, so
  // that it can be run again.
  upd_stage_open(s.install_dir);
  int done = upd_install_files(progress);
  plat::show_window(progress, plat::show::hide);
  plat::destroy_window(progress);
  const bool recorded = done == 1 && upd_write_version(s.install_dir, kUpdNewVersion);
  const bool moved = upd_stage_commit();
  if (done != 1) return finish(1011, kFailedExit);
  if (!recorded || !moved) return finish(1005, kFailedExit);
  wfc_init();
  if (upd_read_version(s.install_dir) != kUpdNewVersion) return finish(1005, kFailedExit);
  return finish(1028, kDoneExit);
}
