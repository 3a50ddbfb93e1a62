// Dialogs of one text or one choice: the kanji input (101), the machine-type text (121) and
// the drop-down choice over a character cell (127).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/framework/fw_dialog_items.h"
#include "common/framework/fw_dialogs.h"
#include "common/platform/surface.h"
#include "common/platform/text.h"
#include "common/platform/window.h"

namespace {

constexpr int kEdit = 1000;
constexpr int kCombo = 1014;

// ---- 101 ----
constexpr int kKanjiWork = 256;     // the working text
constexpr size_t kKanjiRead = 254;  // bytes taken from the edit box
constexpr int kKanjiMaxN = kKanjiWork - 1;
constexpr int kClickedBeside = 3;  // the dialog's result when a click beside it ended it
plat::Rect g_kanji_clear{-1, -1, -1, -1};  // what the box keeps clear of (left < 0: nothing)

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

// A place for a box of w x h pixels over window h's client where the client shows nothing but
// its background, the colour most of it shows (a form's face: no label, value, table or
// picture under it; its frame, the client's outer kEdge pixels, may be covered), nearest the
// client's bottom right. The box may reach past the client's bottom or right edge onto the
// screen beyond. Its top-left corner in screen pixels.
bool blank_area(plat::Hwnd h, int w, int hgt, plat::Point* at) {
  constexpr int kEdge = 8, kStep = 4;
  const plat::Surface* sf = h ? plat::window_surface(h) : nullptr;
  if (!sf) return false;
  const plat::Point o = plat::client_offset(h);
  const plat::Rect client = plat::client_rect(h);
  const plat::Point origin = plat::client_to_screen(h, {0, 0});
  const int cw = client.width(), ch = client.height();
  if (cw <= 0 || ch <= 0) return false;
  // The search reaches past the client as far as the screen goes, by a box at most.
  const int gw = cw + std::clamp(plat::screen_width() - (origin.x + cw), 0, w);
  const int gh = ch + std::clamp(plat::screen_height() - (origin.y + ch), 0, hgt);
  if (w > gw || hgt > gh) return false;
  // The background: the colour most of the client shows.
  std::map<uint32_t, int> seen;
  for (int y = 0; y < ch; y += 4)
    for (int x = 0; x < cw; x += 4) ++seen[sf->get(o.x + x, o.y + y)];
  const uint32_t face =
      std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
  auto shown = [&](int x, int y) {
    if (x >= cw || y >= ch || x < kEdge || y < kEdge || x >= cw - kEdge || y >= ch - kEdge) return 0;
    return sf->get(o.x + x, o.y + y) != face ? 1 : 0;
  };
  // Counts of the pixels shown over the background, summed over the rectangle from the origin.
  std::vector<int32_t> sum(static_cast<size_t>(gw + 1) * static_cast<size_t>(gh + 1), 0);
  auto at_sum = [&sum, gw](int x, int y) -> int32_t& {
    return sum[static_cast<size_t>(y) * static_cast<size_t>(gw + 1) + static_cast<size_t>(x)];
  };
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) at_sum(x + 1, y + 1) = shown(x, y) + at_sum(x, y + 1) + at_sum(x + 1, y) - at_sum(x, y);
  for (int y = gh - hgt; y >= 0; y -= kStep)
    for (int x = gw - w; x >= 0; x -= kStep)
      if (at_sum(x + w, y + hgt) - at_sum(x, y + hgt) - at_sum(x + w, y) + at_sum(x, y) == 0) {
        *at = plat::Point{origin.x + x, origin.y + y};
        return true;
      }
  return false;
}

}  // namespace

int16_t fw_kanji_clear_of(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  g_kanji_clear = left < 0 ? plat::Rect{-1, -1, -1, -1} : plat::Rect{left, top, right, bottom};
  return 0;
}

int16_t fw_kanji_input(int16_t slot, int16_t n, char* text) {
  if (n < 0) n = 0;
  if (n > kKanjiMaxN) n = kKanjiMaxN;
  char work[kKanjiWork] = {};
  std::strncpy(work, text, kKanjiWork - 1);
  plat::Point pressed{-1, -1};
  auto take = [&work](plat::Hwnd dlg) {
    const std::string s = plat::item_text(dlg, kEdit, kKanjiRead);
    std::memcpy(work, s.c_str(), s.size() + 1);
  };
  auto proc = [&](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp) -> plat::LResult {
    switch (kind) {
      case plat::dm::init:
        if (g_kanji_clear.left >= 0) {
          const plat::Rect r = plat::window_rect(dlg), &c = g_kanji_clear;
          const int x = std::clamp(c.left, 0, std::max(0, plat::screen_width() - r.width()));
          plat::Point at{};
          if (c.bottom + r.height() <= plat::screen_height())
            plat::move_window(dlg, x, c.bottom, r.width(), r.height());
          else if (c.top - r.height() >= 0)
            plat::move_window(dlg, x, c.top - r.height(), r.width(), r.height());
          else if (blank_area(fw_hwnd(slot), r.width(), r.height(), &at))
            plat::move_window(dlg, at.x, at.y, r.width(), r.height());
        }
        plat::set_item_text(dlg, kEdit, work);
        work[0] = '\0';
        plat::focus_item(dlg, kEdit);
        return 0;
      case plat::msg::close:
      case plat::msg::right_down:
        plat::end_dialog(dlg, 0);
        return 1;
      case plat::msg::owner_press:
        // A click beside the box, on the window it was opened over (another field of a
        // form): what was typed belongs to the field the box was opened for, and the click
        // goes on to where it was aimed once the box has gone.
        take(dlg);
        pressed = plat::Point{plat::lo_word(static_cast<uint64_t>(lp)), plat::hi_word(static_cast<uint64_t>(lp))};
        plat::end_dialog(dlg, kClickedBeside);
        return 1;
      case plat::msg::command:
        if (fw_dlg::command_id(wp) == fw_dlg::ok) {
          take(dlg);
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
  bool posted = false;
  if (ended == kClickedBeside) {
    if (plat::Hwnd at = plat::window_from_point(pressed)) {
      const plat::Point c = plat::screen_to_client(at, pressed);
      plat::post_message(at, plat::msg::left_down, plat::mk::left, plat::pack_xy(c.x, c.y));
      posted = true;
    }
  }
  if (work[0] != '\0') {
    // The first n bytes, cut before a double-byte character that n would split; the rest of
    // the n bytes zero.
    const size_t keep = plat::sjis_cut_len(work, static_cast<size_t>(n));
    std::memcpy(text, work, keep);
    std::memset(text + keep, 0, static_cast<size_t>(n) - keep + 1);
  }
  if (posted) return kFwKanjiClick;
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
