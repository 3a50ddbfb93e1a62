// Dialogs of one text or one choice: the kanji input (101), the machine-type text (121) and
// the drop-down choice over a character cell (127).
#include <cstdio>
#include <cstring>
#include <string>

#include "common/framework/fw_dialog_items.h"
#include "common/framework/fw_dialogs.h"
#include "common/platform/text.h"

namespace {

constexpr int kEdit = 1000;
constexpr int kCombo = 1014;

// ---- 101 ----
constexpr int kKanjiWork = 256;     // the working text
constexpr size_t kKanjiRead = 254;  // bytes taken from the edit box
constexpr int kKanjiMaxN = kKanjiWork - 1;

plat::DialogTemplate kanji_template() {
  plat::DialogTemplate t;
  t.caption = "漢字入力";
  t.font_face = "system";
  t.font_points = 10;
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 269;
  t.cy = 27;
  t.items = {fw_dlg::edit(kEdit, 4, 7, 261, 13)};
  return t;
}

// ---- 121 ----
constexpr size_t kMachineRead = kFwMachineText - 1;

plat::DialogTemplate machine_template() {
  plat::DialogTemplate t;
  t.caption = "使用機種変更";
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 187;
  t.cy = 61;
  t.items = {
      fw_dlg::label("出力　「概要・設計者記入欄」の「使用機種」を変更します", 7, 6, 175, 10),
      fw_dlg::edit(kEdit, 7, 20, 173),
      fw_dlg::button(fw_dlg::ok, "OK", 36, 40, 50, 14, true),
      fw_dlg::button(fw_dlg::cancel, fw_dlg::cancel_text, 100, 40),
  };
  return t;
}

// ---- 127 ----
plat::DialogTemplate choice_template() {
  plat::DialogTemplate t;
  t.caption = "";
  t.font_face = "ＭＳ ゴシック";
  t.font_points = 12;
  t.style = plat::style::popup | plat::style::modal_frame;
  t.cx = 68;
  t.cy = 12;
  // The field is one line high; the rest is the list that drops down.
  t.items = {{kCombo, plat::ctl::combobox_class, plat::style::tab_stop | plat::cbs::dropdown_list, "", 0, 0, 68, 120}};
  return t;
}

}  // namespace

int16_t fw_kanji_input(int16_t slot, int16_t n, char* text) {
  if (n < 0) n = 0;
  if (n > kKanjiMaxN) n = kKanjiMaxN;
  char work[kKanjiWork] = {};
  std::strncpy(work, text, kKanjiWork - 1);
  auto proc = [&work](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) -> plat::LResult {
    switch (kind) {
      case plat::dm::init:
        plat::set_item_text(dlg, kEdit, work);
        work[0] = '\0';
        plat::focus_item(dlg, kEdit);
        return 0;
      case plat::msg::close:
      case plat::msg::right_down:
        plat::end_dialog(dlg, 0);
        return 1;
      case plat::msg::command:
        if (fw_dlg::command_id(wp) == fw_dlg::ok) {
          const std::string s = plat::item_text(dlg, kEdit, kKanjiRead);
          std::memcpy(work, s.c_str(), s.size() + 1);
          plat::end_dialog(dlg, fw_dlg::ok);
        } else if (fw_dlg::command_id(wp) == fw_dlg::cancel) {
          // Escape: nothing read, and the caller learns that the user wants out (a form
          // of many text fields opens this dialog once per field).
          plat::end_dialog(dlg, fw_dlg::cancel);
        }
        return 1;
      default:
        return 0;
    }
  };
  const int ended = fw_dlg::run_modal(kanji_template(), slot, proc);
  if (work[0] != '\0') {
    // The first n bytes, cut before a double-byte character that n would split; the rest of
    // the n bytes zero.
    const size_t keep = plat::sjis_cut_len(work, static_cast<size_t>(n));
    std::memcpy(text, work, keep);
    std::memset(text + keep, 0, static_cast<size_t>(n) - keep + 1);
  }
  return static_cast<int16_t>(ended == fw_dlg::cancel ? kFwKanjiEscape : 0);
}

int16_t fw_machine_dialog(int16_t slot, char* text) {
  auto proc = [text](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) -> plat::LResult {
    switch (kind) {
      case plat::dm::init:
        plat::set_item_text(dlg, kEdit, std::string(text, strnlen(text, kMachineRead)));
        return 1;
      case plat::msg::close:
        text[0] = '\0';
        plat::end_dialog(dlg, fw_dlg::cancel);
        return 1;
      case plat::msg::command:
        switch (fw_dlg::command_id(wp)) {
          case fw_dlg::ok: {
            const std::string s = plat::item_text(dlg, kEdit, kMachineRead);
            std::memcpy(text, s.c_str(), s.size() + 1);
            plat::end_dialog(dlg, fw_dlg::ok);
            return 1;
          }
          case fw_dlg::cancel:
            text[0] = '\0';
            plat::end_dialog(dlg, fw_dlg::cancel);
            return 1;
          default:
            return 0;
        }
      default:
        return 0;
    }
  };
  fw_dlg::run_modal(machine_template(), slot, proc);
  return 0;
}

int16_t fw_list_choice_dialog(int16_t slot, int16_t column, int16_t row, const char* names, int16_t count,
                              int16_t* current) {
  plat::Hwnd owner = fw_hwnd(slot);
  auto proc = [&](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) -> plat::LResult {
    switch (kind) {
      case plat::dm::init: {
        plat::Hwnd list = plat::dialog_item(dlg, kCombo);
        for (int i = 0; i < count; ++i) {
          char name[kFwListName + 1] = {};
          if (names) std::memcpy(name, names + static_cast<size_t>(i) * kFwListName, kFwListName);
          plat::list_add(list, plat::sformat("%3d|%*s", i + 1, kFwListName, name));
        }
        plat::send_message(list, plat::cb::set_cur_sel, static_cast<plat::WParam>(*current - 1));
        // Over cell (column, row) of the owner: 4 pixels up and left of the cell's corner.
        const plat::Point origin = owner ? plat::client_to_screen(owner, {0, 0}) : plat::Point{0, 0};
        const plat::Rect r = plat::window_rect(dlg);
        plat::move_window(dlg, origin.x + column * 8 - 4, origin.y + row * 16 - 4, r.width(), r.height());
        plat::focus_item(dlg, kCombo);
        return 0;
      }
      case plat::msg::close:
      case plat::msg::right_down:
        plat::end_dialog(dlg, 0);
        return 1;
      case plat::msg::command:
        if (fw_dlg::command_id(wp) == fw_dlg::ok) {
          const int sel = plat::list_selection(plat::dialog_item(dlg, kCombo));
          if (sel >= 0) *current = static_cast<int16_t>(sel + 1);
          plat::end_dialog(dlg, fw_dlg::ok);
        }
        return 1;  // Escape does nothing
      default:
        return 0;
    }
  };
  fw_dlg::run_modal(choice_template(), slot, proc);
  return 0;
}
