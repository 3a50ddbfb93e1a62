// Input program main: the loop over projects, start-up and splash, and the helpers that the
// whole input program uses (error report, prompt line, title, installation data paths).
#include "input/ses_main.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/framework/fw_bitmap.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_dialogs.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/files.h"
#include "common/platform/messages.h"
#include "common/platform/text.h"
#include "common/storage/sav_archive.h"
#include "common/storage/sav_copy.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "input/ifm_form.h"
#include "input/pld_view.h"
#include "input/scr_command.h"
#include "input/scr_layout.h"
#include "input/scr_screen.h"
#include "input/sel_select.h"
#include "input/ses_model.h"
#include "input/ses_snapshot.h"
#include "input/ses_state.h"

namespace {

constexpr int16_t kSplashWidth = 616;
constexpr int16_t kSplashHeight = 478;
constexpr int16_t kSplashKind = 4;
constexpr int32_t kSplashSeconds = 10;
constexpr char kSplashTitle[] = "ヴェルタ４";
constexpr char kSplashBitmap[] = "odrix.bmp";
constexpr char kFolderButton[] = " データフォルダ変更 ";
constexpr int16_t kButtonX = 16;
constexpr int16_t kSesMainButtonY = 24;
constexpr int16_t kSesMainButtonHeight = 24;
constexpr char kFolderFilter[] = "ヴェルタデータ(ODRIX.WBD) ";
constexpr char kFolderMark[] = "ODRIX.WBD";
// Sparkles: a box of 0 or 1 pixels somewhere over the picture, in any colour but 0.
constexpr uint32_t kSparkleWidth = 640;
constexpr int16_t kSparkleBottom = 50;
constexpr uint32_t kSparkleRange = 426;
constexpr uint32_t kSparkleColours = 47;

int copy_folder_hook(int mode, const TableHeader* slots, const char* source, const char* target) {
  return sav_main(static_cast<int16_t>(mode), slots, source, target);
}

int wait_cursor_hook(int on) { return fw_wait_cursor(static_cast<int16_t>(on)); }

// The storage layer's copies and the archive's wait cursor are the input program's own.
void bind_copy_hooks() {
  StorageHooks h = storage_hooks();
  h.copy_file = sav_copy_file;
  h.copy_folder = copy_folder_hook;
  h.wait_cursor = wait_cursor_hook;
  storage_set_hooks(h);
}

void draw_splash(int16_t mode) {
  fw_bmp_draw(0, 0, ses_bitmap_path(kSplashBitmap));
  if (mode == 1) scr_draw_menu_item(0, kButtonX, kSesMainButtonY, kFolderButton);
}

bool on_folder_button(const FwEvent& ev) {
  const int16_t right = static_cast<int16_t>(kButtonX + 8 * std::strlen(kFolderButton));
  return ev.x >= kButtonX && ev.x <= right && ev.y >= kSesMainButtonY && ev.y <= kSesMainButtonY + kSesMainButtonHeight;
}

// The file dialog for the data-folder mark; the chosen file's folder becomes the data folder.
void choose_data_folder(int16_t slot) {
  char path[kFwPathBuffer] = {};
  if (!fw_file_dialog(slot, kFolderFilter, path, kFolderMark)) return;
  std::string chosen = path;
  size_t cut = 0;
  for (size_t i = 0; i < chosen.size(); i += plat::sjis_char_len(chosen, i))
    if (chosen[i] == '\\') cut = i + 1;
  const std::string folder = chosen.substr(0, cut);
  if (!ses_claim_data_folder(folder.c_str())) return;  // in use: the folder it had stays
  wfc_setdir(folder.c_str());
}

void sparkle() {
  const int16_t size = static_cast<int16_t>(ses_random() % 2);
  const int16_t x = static_cast<int16_t>(ses_random() % kSparkleWidth);
  const int16_t y = static_cast<int16_t>(kSparkleBottom + ses_random() % kSparkleRange);
  fw_set_colour(static_cast<int16_t>(1 + ses_random() % kSparkleColours));
  fw_box(x, y, size, size);
}

const char* keep(std::string& buffer, std::string text) {
  buffer = std::move(text);
  return buffer.c_str();
}

}  // namespace

int16_t ses_take_install_arg(const char* command_line) {
  // Only a folder that exists may become the installation path: the path chooses which
  // programs the input program starts.
  if (command_line && std::strlen(command_line) > 1 && plat::dir_exists(command_line)) wfc_set_install(command_line);
  return 0;
}

int16_t ses_startup(int16_t mode) {
  const int r = wfc_init();
  if (r == -1) return -1;
  const bool no_folder = r == 1;
  // Before anything is written: another input program may work in the folder.
  if (!no_folder && !ses_claim_data_folder(wfc_datadir())) return kSesFolderInUse;
  if (!no_folder) sav_clear_temp(wfc_state().slots);  // what a save or restore ended early left
  wfc_log(nullptr);

  const int16_t slot = mode == 1 ? 0 : 5;
  fw_open_window(slot, -1, -1, kSplashWidth, kSplashHeight, kSplashKind, kSplashTitle);
  const int16_t kept = fw_current_slot();
  fw_select_slot(slot);
  draw_splash(mode);

  const int32_t start = ses_now();
  ses_seed_random(static_cast<uint32_t>(start));
  FwEvent ev;
  for (bool first = true;; first = false) {
    const int code = fw_get_event(&ev);
    // A quit request ends the splash at once and is left posted, so that the program's
    // own loop ends on it too; otherwise the splash would wait for a click for ever.
    if (fw_state().message.kind == plat::msg::quit) {
      plat::post_quit(static_cast<int>(fw_state().message.wp));
      break;
    }
    if (mode == 1 && ses_now() - start >= kSplashSeconds) break;
    if (code == ev_paint) {
      draw_splash(mode);
    } else if ((code == ev_left_down && mode == 1) || (first && no_folder)) {
      if (no_folder || on_folder_button(ev)) {
        scr_draw_menu_item(1, kButtonX, kSesMainButtonY, kFolderButton);
        choose_data_folder(slot);
      }
      break;
    } else if (code == ev_left_up || code == ev_right_up || code == ev_key_up) {
      break;
    } else if (ses_random() & 1) {
      sparkle();
    }
  }
  fw_close_window(slot);
  fw_select_slot(kept);
  return 0;
}

int ses_program_main(const char* command_line) {
  bind_copy_hooks();
  // The placement palettes set these fields of the edit mode.
  ScrEditMode& mode = scr_edit_mode();
  fw_set_placement_fields({&mode.member_bit, &mode.value_word, &mode.value_word2});
  fw_init();
  ses_take_install_arg(command_line);
  const int16_t started = ses_startup(1);
  if (started == kSesFolderInUse) return kSesRefusedExit;
  if (started != 0) return 0;
  SesState& st = ses_state();
  for (;;) {
    if (sel_select_project() != 0) break;
    scr_read_layout();
    bool cancelled_new = false;
    for (;;) {
      wfc_select(st.current_project);
      const int16_t r = ses_open_model();
      if (r < 0) {
        ses_free_model();
        wfc_close_all();
        if (r == -1) return 0;
        // The new project was not made: its folder goes, if the selection has just made it.
        if (r == -2 && st.created_project) wfc_delete_project(st.current_project);
        cancelled_new = true;
        break;
      }
      scr_reset_views();
      ses_event_loop();
      ses_save_model();
      ses_free_model();
      wfc_close_all();
      fw_report_write_failure();  // the exit code then tells it too
      const int16_t answer = fw_ask3("保存しますか？");
      // A new project is made once its data are kept; thrown away, it is back where its
      // creation began and stays marked unfinished.
      if (answer != 0) wfc_creation_finished(st.current_project);
      if (answer == 2) {
        st.running = ses_run::editing;
        continue;
      }
      if (answer == 0) ses_restore_snapshot(st.current_project);
      break;
    }
    ses_release_project(st.current_project);
    if (cancelled_new) continue;
    scr_write_layout();
    if (st.running == ses_run::end) break;
  }
  fw_end();
  ses_release_data_folder();
  return 0;
}

int16_t ses_report_error(const char* text) {
  fw_fatal(text);  // OK ends the process
  ses_state().running = ses_run::end;
  return 0;
}

namespace {

// Where a prompt too long for one row goes on to the next: after the last punctuation mark or
// blank (or before an opening bracket) that the first row holds, so that a word is not cut in
// two ("下さ" / "い"), when what follows it fits the row below (room cells); else at the row's
// end (cut).
size_t prompt_break(const std::string& text, size_t cut, size_t room) {
  static const char* const kAfter[] = {"：", "、", "。", "）", "　", " ", ",", ":"};
  static const char* const kBefore[] = {"（", "("};
  size_t best = 0;
  for (size_t i = 0; i < cut;) {
    const size_t n = plat::sjis_char_len(text, i);
    for (const char* b : kBefore)
      if (text.compare(i, std::strlen(b), b) == 0 && i > 0) best = i;
    if (i + n <= cut)
      for (const char* a : kAfter)
        if (text.compare(i, std::strlen(a), a) == 0) best = i + n;
    i += n;
  }
  return best > 0 && text.size() - best <= room ? best : cut;
}

}  // namespace

int16_t ses_show_prompt(const char* text) {
  ++ses_state().prompts_shown;
  const int16_t kept = fw_current_slot();
  fw_select_slot(0);
  const int16_t point[2] = {16, 32};
  int16_t cell[2] = {};
  fw_pixel_to_cell(0, point, cell);
  fw_set_colour(0);
  fw_set_bkcolour(1);
  // A text longer than the plan is wide goes on over the row below (the row above when the
  // prompt's row is the last), cut between characters: the plan's edge would cut it off.
  const WindowSlot* plan = fw_slot(0);
  int16_t last[2] = {};
  if (plan != nullptr) {
    const int16_t corner[2] = {static_cast<int16_t>(plan->width - 1), 1};
    fw_pixel_to_cell(0, corner, last);
  }
  const std::string whole(text);
  const int room = last[0] - cell[0] + 1;
  if (plan == nullptr || room <= 0) {
    fw_cell_text(cell[0], cell[1], text);
  } else {
    // Rows count from the top: the corner's row is the last.
    const int16_t upper = cell[1] + 1 <= last[1] ? cell[1] : static_cast<int16_t>(cell[1] - 1);
    std::string rows[kSesPromptRows];
    if (whole.size() <= static_cast<size_t>(room)) {
      rows[cell[1] - upper] = whole;
    } else {
      const size_t cut = prompt_break(whole, plat::sjis_cut_len(whole, static_cast<size_t>(room)), static_cast<size_t>(room));
      rows[0] = whole.substr(0, cut);
      rows[1] = whole.substr(cut);
    }
    // Each row replaces what the last prompt left there: the cells of a longer text go back
    // to the plan's background.
    std::string* shown = ses_state().prompt_rows;
    for (int r = 0; r < kSesPromptRows; ++r) {
      const auto row = static_cast<int16_t>(upper + r);
      const size_t used = rows[r].size();
      if (used > 0) fw_cell_text(cell[0], row, rows[r].c_str());
      const size_t old_cells = std::min(shown[r].size(), static_cast<size_t>(room));
      if (used < old_cells) {
        fw_set_bkcolour(pld_state().background);
        fw_cell_text(static_cast<int16_t>(cell[0] + used), row, std::string(old_cells - used, ' ').c_str());
        fw_set_bkcolour(1);
      }
      shown[r] = rows[r];
    }
  }
  fw_select_slot(kept);
  // A form standing over the prompt line shows it too.
  ifm_show_prompt();
  return 0;
}

void ses_prompt_drawn_over() {
  for (std::string& row : ses_state().prompt_rows) row.clear();
}

int16_t ses_set_title(const Wkibo* project) {
  std::string name(project->name, strnlen(project->name, sizeof project->name));
  std::string title = std::string("ヴェルタ４ v") + kSesVersion + " 物件 " +
                      plat::sformat("%3d", ses_state().current_project) + ": " + name;
  fw_set_title(0, title.c_str());
  return 0;
}

const char* ses_bitmap_path(const char* name) {
  static std::string buffer;
  return keep(buffer, plat::sformat("%s\\%s\\scr\\%s", wfc_drive(), wfc_folder(), name));
}

const char* ses_ws_path(const char* name) {
  static std::string buffer;
  return keep(buffer, plat::sformat("%s\\%s\\wsr\\%s.ws", wfc_drive(), wfc_folder(), name));
}

const char* ses_wv_path(const char* name) {
  static std::string buffer;
  return keep(buffer, plat::sformat("%s\\%s\\wvr\\%s", wfc_drive(), wfc_folder(), name));
}
