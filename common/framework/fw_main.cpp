// Framework program entry: from the command line to the program's main routine.
#include "common/framework/fw_main.h"

#include <cstdlib>
#include <string>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/fw_slots.h"
#include "common/platform/display.h"
#include "common/platform/instance.h"
#include "common/platform/memory.h"
#include "common/platform/messages.h"
#include "common/platform/process.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_locks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"

namespace {

constexpr char kMainIcon[] = "odrix";

int storage_message_box(const char* text) { return fw_notify(text); }
int storage_refusal_box(const char* text) { return fw_refuse(text); }
int storage_ask(const char* text) { return fw_ask(text); }
int storage_file_dialog(int slot, const char* filter, char* folder, const char* name) {
  return fw_file_dialog(static_cast<int16_t>(slot), filter, folder, name);
}
int storage_wait_cursor(int on) { return fw_wait_cursor(static_cast<int16_t>(on)); }

void bind_storage_hooks() {
  StorageHooks h = storage_hooks();  // the copy hooks are the program's own
  h.message_box = storage_message_box;
  h.refusal_box = storage_refusal_box;
  h.ask = storage_ask;
  h.file_dialog = storage_file_dialog;
  h.wait_cursor = storage_wait_cursor;
  h.trace = fw_trace;
  storage_set_hooks(h);
}

void register_main_class() {
  plat::WindowClass wc;
  wc.name = kFwMainClass;
  wc.proc = fw_main_wndproc;
  wc.style = plat::class_style::vredraw | plat::class_style::hredraw | plat::class_style::dblclks;
  wc.background = 0;
  wc.cursor = plat::cursor::arrow;
  wc.icon = kMainIcon;
  plat::register_class(wc);
}

}  // namespace

int fw_win_main(const char* cmdline, FwProgramMain program_main, FwInstanceLock lock) {
  if (!cmdline) cmdline = "";
  plat::mem_keep_freed();
  FwState& st = fw_state();
  st.startup = *cmdline ? static_cast<int8_t>(std::atoi(cmdline)) : 0;
  for (WindowSlot& s : st.slots) s.kind = 0;
  plat::display_start();
  // A running copy of the program: windows are seen only within a process, so the copy is
  // told by the lock it holds for its run.
  if (plat::find_window(kFwMainClass, "")) return 0;
  if (lock == FwInstanceLock::framework && !plat::claim_instance(plat::instance_name())) return 0;
  register_main_class();
  bind_storage_hooks();
  const int code = program_main(cmdline);
  // What the program still holds reaches its files; a write that failed and was not told yet
  // is told now, and the program ends with the code of a failed write.
  wfc_flush();
  fw_report_write_failure();
  plat::post_quit(0);
  wfc_unlock_all();
  plat::release_instance();
  return code != 0 ? code : plat::exit_code();
}

int fw_win_main(int argc, char** argv, FwProgramMain program_main, FwInstanceLock lock) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return fw_win_main(line.c_str(), program_main, lock);
}

bool fw_claim_project(int16_t n) {
  std::string refusal = wfc_lock_project(n);
  // Two copies in one installation would share its run log.
  if (refusal.empty() && !plat::claim_instance(plat::instance_name()))
    refusal = plat::instance_name() + " は他の物件で実行中です\n" + wfc_drive() + "\\" + wfc_folder();
  if (refusal.empty()) return true;
  wfc_unlock(WfcLock::project);
  fw_refuse(refusal.c_str());
  return false;
}

void fw_release_project() {
  wfc_unlock(WfcLock::project);
  plat::release_instance();
}

int8_t fw_startup_number() { return fw_state().startup; }
