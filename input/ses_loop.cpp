// Project editing loop: the event loop of the input screen with its rubber band, the File
// Saver and its setting window, the runs of child programs with the way out of a wait that
// never ends, and the emergency exit.
#include "input/ses_main.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/framework/fw_bitmap.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_launch.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/messages.h"
#include "common/platform/process.h"
#include "common/platform/text.h"
#include "common/storage/wfc_locks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "input/lin_field.h"
#include "input/pld_view.h"
#include "input/scr_screen.h"
#include "input/ses_model.h"
#include "input/ses_state.h"

namespace {

constexpr int kExitCode = 1;
constexpr int kWriteFailedExitCode = 2;
constexpr int16_t kSesLoopPlanSlot = 0;
constexpr int16_t kSesLoopMenuSlot = 3;
constexpr int kSesLoopRedrawnWindows = 8;  // windows 0 to 7 are redrawn on a repaint or resize
// Ctrl+C copies this rectangle of the current window as a bitmap.
constexpr int16_t kCopyX = 0, kCopyY = 6, kCopyW = 608, kCopyH = 521;
// The top-menu item 終了 in the lower-left corner of the menu window.
constexpr int16_t kTerminateRight = 104, kTerminateTop = 32;
constexpr int16_t kBandColour = 1;
constexpr int16_t kFileSaverColour = 10;
constexpr char kFileSaverText[] = "File Saver";
// The File Saver setting window.
constexpr int16_t kSettingSlot = 8;
constexpr int16_t kSettingW = 329, kSettingH = 48;
constexpr int16_t kSettingColour = 10;
constexpr int16_t kSettingText = 1;
constexpr char kSettingLabel[] = "ファイルセーバー作動時間→    分";

// XOR outline of the band's rectangle in the plan window, which drawn twice leaves nothing.
void band_box(const SesState& st) {
  const int16_t kept = fw_current_slot();
  const int16_t xor_kept = fw_xor_mode();
  fw_select_slot(kSesLoopPlanSlot);
  fw_set_xor(1);
  fw_set_colour(kBandColour);
  fw_box(st.band_left, st.band_bottom, st.band_w, st.band_h);
  fw_set_xor(xor_kept);
  fw_select_slot(kept);
}

void band_erase(SesState& st) {
  if (st.band == ses_band::drawn) band_box(st);
  st.band = ses_band::anchored;
}

void band_drop(SesState& st) {
  band_erase(st);
  st.band = ses_band::none;
}

void band_anchor(SesState& st, const FwEvent& ev) {
  st.band = ses_band::anchored;
  st.band_x = ev.x;
  st.band_y = ev.y;
}

void band_move(SesState& st, const FwEvent& ev) {
  if (st.band == ses_band::none) return;
  if (ev.slot != kSesLoopPlanSlot) {
    band_drop(st);
    return;
  }
  band_erase(st);
  st.band_left = std::min(st.band_x, ev.x);
  st.band_bottom = std::min(st.band_y, ev.y);
  st.band_w = static_cast<int16_t>(std::abs(ev.x - st.band_x));
  st.band_h = static_cast<int16_t>(std::abs(ev.y - st.band_y));
  if (st.band_w != 0 && st.band_h != 0) {
    band_box(st);
    st.band = ses_band::drawn;
  }
}

void handle_key(SesState& st, FwEvent* ev) {
  switch (ev->key) {
    case fw_key::shift:
      st.shift_mode = 1;
      if (ev->slot == kSesLoopPlanSlot) fw_cursor_shape(1);
      break;
    case 3:  // Ctrl+C
      fw_bitmap_to_clipboard(fw_save_rect(kCopyX, kCopyY, kCopyW, kCopyH));
      break;
    case fw_key::escape:
      st.running = ses_run::end;
      break;
    case ' ':
      st.shift_mode = 0;
      pld_setup_projection();
      pld_redraw_plan();
      break;
    case fw_key::left:
    case fw_key::right:
    case fw_key::up:
    case fw_key::down:
      pld_scroll_view(ev->key);
      break;
    default:
      break;
  }
  scr_dispatch_event(ev);
}

}  // namespace

void ses_handle_event(FwEvent* ev, int code) {
  SesState& st = ses_state();
  switch (code) {
    case ev_key:
      handle_key(st, ev);
      break;
    case ev_key_up:
      if (ev->key == fw_key::shift) {
        st.shift_mode = 0;
        if (ev->slot == kSesLoopPlanSlot) fw_cursor_shape(0);
      }
      scr_dispatch_event(ev);
      break;
    case ev_move:
      st.last_move_slot = ev->slot;
      if (ev->slot == kSesLoopPlanSlot && st.shift_mode) fw_cursor_shape(1);
      band_move(st, *ev);
      break;
    case ev_left_down:
      if (ev->slot == kSesLoopPlanSlot) band_anchor(st, *ev);
      if (scr_dispatch_event(ev)) st.band = ses_band::none;
      break;
    case ev_right_down:
      if (st.last_move_slot == kSesLoopPlanSlot) band_anchor(st, *ev);
      if (scr_dispatch_event(ev)) st.band = ses_band::none;
      break;
    case ev_left_up:
    case ev_right_up:
      if (st.band != ses_band::none) band_drop(st);
      scr_dispatch_event(ev);
      break;
    case ev_double_click:
      scr_dispatch_event(ev);
      break;
    case ev_paint:
    case ev_size:
      if (ev->slot == kSesLoopPlanSlot) {
        int16_t size[2] = {};
        fw_window_size(kSesLoopPlanSlot, size);
        if (size[0] != st.plan_width || size[1] != st.plan_height) {
          st.plan_width = size[0];
          st.plan_height = size[1];
          pld_setup_projection();
        }
      }
      for (int16_t n = 0; n < kSesLoopRedrawnWindows; ++n) scr_redraw_window(n);
      break;
    case ev_wheel:
      if (ev->slot == kSesLoopPlanSlot) {
        const int16_t point[2] = {ev->x, ev->y};
        pld_wheel_zoom(point, ev->key);
      }
      break;
    case ev_close:
      // Closing the list, panel or storey-wise window ends the edit mode, not the program.
      if (ev->slot == kFwListSlot)
        scr_dispatch_event(ev);
      else
        st.running = ses_run::end;
      break;
    default:
      break;
  }
}

int ses_event_loop() {
  SesState& st = ses_state();
  st.file_saver_last = ses_now();
  fw_set_event_hook(ses_file_saver_tick);
  fw_set_destroy_hook(ses_emergency_exit);
  FwEvent& ev = st.event;
  int code = 0;
  while (st.running == ses_run::editing) {
    code = fw_wait_event(&ev);
    ses_handle_event(&ev, code);
    while (st.redispatch) {  // a tool ended its own wait on an event of this loop
      st.redispatch = 0;
      ses_handle_event(&ev, ev.code);
    }
  }
  fw_set_event_hook(nullptr);
  fw_set_destroy_hook(nullptr);
  return code;
}

void ses_file_saver_tick(FwEvent*) {
  SesState& st = ses_state();
  ses_tell_pile_master_end();
  ses_tell_reader_end();
  if (ses_now() - st.file_saver_last < st.file_saver_interval) return;
  if (ses_readers_running()) return;  // the periodic save waits for the output program's end
  const int16_t kept = fw_current_slot();
  const int16_t colour = fw_colour();  // the window that is drawing goes on in its own colour
  fw_select_slot(kSesLoopPlanSlot);
  fw_set_colour(kFileSaverColour);
  fw_cell_text_transparent(0, 0, kFileSaverText);
  ses_save_model();
  wfc_close_all();
  fw_set_colour(colour);
  fw_select_slot(kept);
  st.file_saver_last = ses_now();  // before the box, whose messages come through this hook
  fw_report_write_failure();
}

int16_t ses_file_saver_setting() {
  SesState& st = ses_state();
  fw_set_event_hook(nullptr);
  fw_open_window(kSettingSlot, -1, -1, kSettingW, kSettingH, 0, "File Saver");
  const int16_t kept = fw_current_slot();
  fw_select_slot(kSettingSlot);
  char text[16];
  for (;;) {
    fw_set_colour(kSettingColour);
    fw_fill_box(0, 0, kSettingW, kSettingH);
    fw_set_colour(kSettingText);
    fw_set_bkcolour(kSettingColour);
    fw_cell_text(1, 1, kSettingLabel);
    std::snprintf(text, sizeof text, "%3ld", static_cast<long>(st.file_saver_interval / 60));
    const int16_t r = lin_edit_field(28, 1, text, 3, kSettingText, kSettingColour, &st.event);
    if (r == ev_paint) continue;  // the field leaves its window's repaint to us
    if (r != ev_left_down && r != ev_right_down && r != fw_key::escape) {
      const int minutes = std::atoi(text);
      st.file_saver_interval = minutes > 0 ? minutes * 60 : kSesFileSaverFallback;
    }
    break;
  }
  fw_close_window(kSettingSlot);
  fw_select_slot(kept);
  st.file_saver_last = ses_now();
  fw_set_event_hook(ses_file_saver_tick);
  return 0;
}

namespace {

// Runs the child and tells whether it did its work: it started, ended with exit code 0 and
// left the required marks in the project's status record. Otherwise a box names the program.
bool child_succeeded(const char* command_line, const char* program, uint32_t required_bits, bool* cancelled) {
  int code = 0;
  if (fw_run_and_wait(command_line, &code) != 0) return false;  // the launcher's box has told
  const char* name = program ? program : command_line;
  if (code == kFwCancelledExitCode) {
    *cancelled = true;  // the caller says so: no box, nothing was done
    return false;
  }
  if (code != 0) {
    fw_refuse(plat::sformat("%s が正常に終了しませんでした（終了コード %d）\n以降の処理は実行しません", name, code).c_str());
    return false;
  }
  if (required_bits == 0) return true;
  wfc_select(ses_state().current_project);
  Ccpm status{};
  if (wfc_rcnt(F_CCPM) > 0) wfc_read(F_CCPM, 0, 1, &status);
  wfc_close_all();
  if ((status.done_bits & required_bits) == required_bits) return true;
  fw_refuse(plat::sformat("%s の処理が完了していません\n以降の処理は実行しません", name).c_str());
  return false;
}

}  // namespace

int16_t ses_start_reader(const char* command_line) {
  // It reads under the lock this program holds for the session: no other program takes the
  // project between, and this one writes nothing until it has ended.
  wfc_hand_on_project_lock(true);
  int handle = 0;
  const int16_t started = fw_run(command_line, &handle);
  wfc_hand_on_project_lock(false);
  if (started == 0) {
    ses_state().readers.push_back(handle);
    ses_state().reader_untold = true;
  }
  return started;
}

bool ses_readers_running() {
  std::vector<int>& readers = ses_state().readers;
  std::erase_if(readers, [](int h) { return plat::program_exited(h); });
  return !readers.empty();
}

bool ses_tell_reader_end() {
  SesState& st = ses_state();
  if (!st.reader_untold || ses_readers_running()) return false;
  st.reader_untold = false;
  // The plan shows again as it was: the prompt line says that the output program has ended.
  const int16_t colour = fw_colour();
  ses_show_prompt("出力を終了しました");
  fw_set_colour(colour);
  return true;
}

int16_t ses_start_pile_master(const char* command_line) {
  int handle = 0;
  const int16_t started = fw_run(command_line, &handle);
  if (started == 0) ses_state().pile_master = handle;
  return started;
}

bool ses_tell_pile_master_end() {
  SesState& st = ses_state();
  int code = 0;
  if (st.pile_master == 0 || !plat::program_exited(st.pile_master, &code)) return false;
  st.pile_master = 0;
  // It writes the project's master only as it ends, which nothing on the plan shows.
  const int16_t colour = fw_colour();
  ses_show_prompt(code == 0 ? "杭マスター入力を終了しました：杭マスターを物件に保存しました（杭リストへは 杭データ転送）"
                            : plat::sformat("杭マスター入力を終了しました：杭マスターは保存していません（終了コード %d）", code).c_str());
  fw_set_colour(colour);
  return true;
}

void ses_wait_for_readers() {
  if (!ses_readers_running()) return;
  // Its window closed is not enough: until the reader has ended it may still write what it
  // holds (a header, its memo) and commit it.
  const FwEventHook hook = fw_state().event_hook;
  const int cursor = plat::set_cursor(plat::cursor::wait);
  fw_set_event_hook(ses_enforce_terminate);
  FwEvent own;
  while (ses_readers_running()) fw_get_event(&own);
  fw_set_event_hook(hook);
  plat::set_cursor(cursor);
}

int16_t ses_run_child(uint8_t flags, const char* command_line, const char* program, uint32_t required_bits) {
  SesState& st = ses_state();
  bool failed = false;
  bool cancelled = false;
  ses_wait_for_readers();  // the child writes the project: never while the output program reads it
  if (flags & 0x0F) {
    fw_wait_cursor(1);
    ses_save_model();
    ses_free_model();
    wfc_close_all();
    st.view_kind = ses_view::none;
    // The child reads what this program has just written: without it whole, it does not start.
    failed = fw_report_write_failure();
    if (!failed) fw_set_event_hook(ses_enforce_terminate);
  }
  if (!failed) {
    // The child writes the project this program holds: it shares the lock while this program
    // waits, so that nobody else takes the project in between.
    wfc_hand_on_project_lock(true);
    failed = !child_succeeded(command_line, program, required_bits, &cancelled);
    wfc_hand_on_project_lock(false);
  }
  // After a failure the model comes back whatever the flags say: the session goes on with it.
  if ((flags & 0xF0) || failed) {
    st.file_saver_last = ses_now();
    wfc_select(st.current_project);
    ses_open_model();
    scr_reset_views();
    fw_wait_cursor(0);
    fw_set_event_hook(ses_file_saver_tick);
  }
  return cancelled ? kSesChildCancelled : failed ? -1 : 0;
}

void ses_enforce_terminate(FwEvent* ev) {
  if (ev->code == ev_left_down && ev->slot == kSesLoopMenuSlot) {
    scr_redraw_window(kSesLoopMenuSlot);
    if (ev->x <= kTerminateRight && ev->y <= kTerminateTop) {
      wfc_log("Enforce Terminate!");
      std::exit(kExitCode);
    }
  }
  ev->slot = 0;
}

void ses_emergency_exit() {
  ses_save_model();
  ses_free_model();
  wfc_close_all();
  std::exit(wfc_write_failure() ? kWriteFailedExitCode : kExitCode);
}
