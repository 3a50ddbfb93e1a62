// Framework boxes: message boxes with their fixed captions and flags, sound, cursors, the
// clock wait and the file-open dialog over the platform's boxes and dialogs.
#include "common/framework/fw_boxes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "common/framework/fw_slots.h"
#include "common/platform/filedlg.h"
#include "common/platform/messages.h"
#include "common/platform/msgbox.h"
#include "common/platform/process.h"
#include "common/platform/text.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"

namespace {

constexpr char kFatalCaption[] = "エラー・・・強制終了しますか？";
constexpr char kCaption[] = "！！！";
// Every window of the program waits for the box: a click on another one (the menu) would take
// the keyboard from it, and Enter and Escape would no longer answer it.
constexpr uint32_t kBoxModal = plat::mb::task_modal | plat::mb::system_modal | plat::mb::whole_program;
constexpr int kFatalExitCode = 1;
constexpr int kWriteFailedExitCode = 2;
constexpr int kRefusedExitCode = 1;  // a project another program holds
constexpr int kSleepStepMs = 10;  // reads of the clock while fw_sleep waits

plat::Hwnd main_window() { return fw_hwnd(kFwMainSlot); }

int box(plat::Hwnd owner, const char* text, const char* caption, uint32_t flags) {
  return plat::message_box(owner, text ? text : "", caption, flags);
}

// The filter text cut at every occurrence of its last character (stepping over double-byte
// characters), read as description / patterns pairs up to an empty description.
std::vector<plat::FileFilter> parse_filter(const char* filter) {
  std::vector<plat::FileFilter> out;
  if (!filter || !*filter) return out;
  std::string text(filter);
  size_t last = 0;
  for (size_t i = 0; i < text.size(); i += plat::sjis_char_len(text, i)) last = i;
  std::string sep = text.substr(last);
  std::vector<std::string> pieces;
  std::string piece;
  for (size_t i = 0; i < text.size();) {
    size_t n = plat::sjis_char_len(text, i);
    if (text.compare(i, n, sep) == 0) {
      pieces.push_back(piece);
      piece.clear();
    } else {
      piece.append(text, i, n);
    }
    i += n;
  }
  for (size_t i = 0; i < pieces.size() && !pieces[i].empty(); i += 2)
    out.push_back(plat::FileFilter{pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string()});
  return out;
}

}  // namespace

int16_t fw_fatal(const char* text) {
  wfc_log_flush();  // the run log is whole while the box waits, whatever the answer
  int r = box(0, text, kFatalCaption, plat::mb::ok_cancel | plat::mb::icon_stop | plat::mb::system_modal);
  if (r == plat::id::ok) std::exit(kFatalExitCode);
  return 0;
}

int16_t fw_ask(const char* text) {
  // Escape answers the question いいえ: every box the programs open is answered with the keys.
  return box(main_window(), text, kCaption, plat::mb::yes_no | plat::mb::escape_no | kBoxModal) == plat::id::yes ? 1 : 0;
}

int16_t fw_ask3(const char* text) {
  switch (box(main_window(), text, kCaption, plat::mb::yes_no_cancel | kBoxModal)) {
    case plat::id::yes: return 1;
    case plat::id::no: return 0;
    default: return 2;
  }
}

std::string fw_damaged_text(int16_t id) { return fw_fault_text({id, WfcFault::damaged}); }

std::string fw_fault_text(const WfcTableFault& fault) {
  if (fault.kind == WfcFault::journal)
    return wfc_journal_name() + " の復旧記録が壊れています\n" + wfc_project_dir(wfc_state().project);
  const char* name = wfc_catalogue_name(fault.id);
  const char* reason = " のデータが壊れています\n";
  if (fault.kind == WfcFault::unreadable) reason = " を読み込めません\n";
  if (fault.kind == WfcFault::unwritable) reason = " に書き込めません\n";
  return std::string(name ? name : "") + reason + wfc_project_dir(wfc_state().project);
}

std::string fw_hollow_marks_text() {
  return std::string("計算済みの印がありますが、結果のデータがありません\n") + wfc_project_dir(wfc_state().project);
}

int16_t fw_refuse_damaged_project() {
  wfc_mend_results();  // a result cut short is a step not calculated, not a damaged project
  const WfcTableFault fault = wfc_project_fault();
  if (fault.id >= 0) fw_refuse(fw_fault_text(fault).c_str());
  return fault.id;
}

std::string fw_write_failure_text(const WfcWriteFailure& failure, bool edits_kept) {
  const std::string name(failure.table, strnlen(failure.table, sizeof failure.table));
  const std::string folder = wfc_project_dir(wfc_state().project);
  const char* put_back = edits_kept ? "\n変更は保持していますが、まだ保存していません\n" : "\n書き込みを止め、実行前の状態に戻します\n";
  if (failure.journal) return wfc_journal_name() + " に書き込めません\n" + wfc_write_reason(failure.error) + put_back + folder;
  // Another program kept the project past the wait for it: nothing failed, the table was
  // left as it was.
  if (failure.error == EBUSY) return "この物件は他のプログラムが使用中です\n" + name + ".DAT は書き込んでいません\n" + folder;
  if (failure.rolled_back) return name + ".DAT を書き込めません\n" + wfc_write_reason(failure.error) + put_back + folder;
  return name + ".DAT を書き込めません\n" + wfc_write_reason(failure.error) + "\n" + folder;
}

bool fw_report_write_failure(bool edits_kept) {
  const WfcWriteFailure* failure = wfc_write_failure();
  if (!failure) return false;
  const std::string text = fw_write_failure_text(*failure, edits_kept);
  const bool busy = failure->error == EBUSY;
  wfc_clear_write_failure();
  plat::raise_exit_code(busy ? kRefusedExitCode : kWriteFailedExitCode);
  wfc_logf("%s\n", text.c_str());
  wfc_log_flush();
  box(main_window(), text.c_str(), kCaption, plat::mb::ok | plat::mb::icon_stop | kBoxModal | plat::mb::to_stderr);
  return true;
}

int16_t fw_notify(const char* text) {
  box(main_window(), text, kCaption, plat::mb::ok | plat::mb::icon_exclamation | kBoxModal);
  return 1;
}

int16_t fw_refuse(const char* text) {
  box(main_window(), text, kCaption, plat::mb::ok | plat::mb::icon_exclamation | kBoxModal | plat::mb::to_stderr);
  return 1;
}

void fw_launch_error(const char* text) {
  box(main_window(), text, kCaption,
      plat::mb::ok | plat::mb::icon_exclamation | plat::mb::task_modal | plat::mb::to_stderr);
}

int16_t fw_alert() {
  plat::beep();
  plat::flash_window(main_window(), false);
  return 0;
}

int16_t fw_sleep(int16_t seconds) {
  const std::time_t until = std::time(nullptr) + seconds;
  while (std::time(nullptr) < until) std::this_thread::sleep_for(std::chrono::milliseconds(kSleepStepMs));
  return 0;
}

int16_t fw_wait_cursor(int16_t on) {
  FwState& st = fw_state();
  if (on)
    st.saved_cursor = plat::set_cursor(plat::cursor::wait);
  else
    plat::set_cursor(st.saved_cursor);
  return 0;
}

int16_t fw_cursor_shape(int16_t cross) {
  plat::set_cursor(cross ? plat::cursor::cross : plat::cursor::arrow);
  return 0;
}

int16_t fw_file_dialog(int16_t slot, const char* filter, char* folder, const char* name) {
  std::vector<plat::FileFilter> filters = parse_filter(filter);
  std::string initial(folder ? folder : "", folder ? strnlen(folder, kFwPathBuffer) : 0);
  std::string path;
  if (!plat::open_file_dialog(fw_hwnd(slot), filters, initial, name ? name : "", path)) return 0;
  // A path the buffer cannot hold with its NUL is refused rather than cut to another path.
  if (!folder || path.size() >= static_cast<size_t>(kFwPathBuffer)) return 0;
  std::memcpy(folder, path.c_str(), path.size() + 1);
  return 1;
}
