// Building-scale dialog: the template of dialog 120, its procedure and its checks.
#include "common/framework/fw_scale_dialog.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/framework/fw_slots.h"
#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/msgbox.h"
#include "common/platform/window.h"

namespace {

constexpr int kOk = 1;         // "決定", the default button
constexpr int kCancel = 1094;  // "キャンセル": not the dialog's own Cancel, which is ignored
constexpr int kEscape = 2;     // what Escape and the close box send

// Edit boxes of the six texts, and how many characters each keeps.
constexpr int kEditIds[fw_scale::count] = {1000, 1086, 1087, 1088, 1089, 1090};
constexpr size_t kMaxChars[fw_scale::count] = {32, 2, 2, 2, 3, 3};

struct Range {
  int text;  // fw_scale index
  int low, high;
  const char* message;
};
// The checks of "決定", in the order they are made.
const Range kChecks[] = {
    {fw_scale::above, 1, 5, "地上階数不正"},
    {fw_scale::basement, 0, 3, "地下階数不正"},
    {fw_scale::penthouse, 0, 2, "ペント階数不正"},
    {fw_scale::spans_x, 1, 100, "スパン数不正"},
    {fw_scale::spans_y, 1, 100, "スパン数不正"},
};

plat::DialogItem label(const char* text, int x, int y, int cx) {
  return {-1, plat::ctl::static_class, plat::ss::left_no_wrap, text, x, y + 2, cx, 10};
}

plat::DialogItem edit(int id, int x, int y, int cx) {
  return {id, plat::ctl::edit_class, plat::style::border | plat::style::tab_stop | plat::es::auto_hscroll, "",
          x, y, cx, 12};
}

plat::DialogTemplate scale_template() {
  plat::DialogTemplate t;
  t.caption = "初期データ";
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 237;
  t.cy = 109;
  t.items = {
      label("データ名称(半30全15)", 8, 8, 86),  edit(kEditIds[fw_scale::name], 96, 8, 133),
      label("地上階数(1～5)", 8, 28, 60),        edit(kEditIds[fw_scale::above], 72, 28, 24),
      label("地下階数(0～3)", 8, 46, 60),        edit(kEditIds[fw_scale::basement], 72, 46, 24),
      label("ペント(0～2)", 8, 64, 60),          edit(kEditIds[fw_scale::penthouse], 72, 64, 24),
      label("Ｘスパン数(1～100)", 118, 28, 76),  edit(kEditIds[fw_scale::spans_x], 197, 28, 32),
      label("Ｙスパン数(1～100)", 118, 46, 76),  edit(kEditIds[fw_scale::spans_y], 197, 46, 32),
      {kOk, plat::ctl::button_class, plat::style::tab_stop | plat::bs::default_push, "決定", 60, 86, 50, 14},
      {kCancel, plat::ctl::button_class, plat::style::tab_stop | plat::bs::push, "キャンセル", 127, 86, 50, 14},
  };
  return t;
}

// "決定": the texts go back to the caller, then the numbers are checked. True when the
// dialog may close.
bool confirm(plat::Hwnd dlg, char* const texts[fw_scale::count]) {
  for (int i = 0; i < fw_scale::count; ++i) {
    std::string s = plat::item_text(dlg, kEditIds[i], kMaxChars[i]);
    std::memcpy(texts[i], s.c_str(), s.size() + 1);
  }
  for (const Range& c : kChecks) {
    int v = std::atoi(texts[c.text]);
    if (v < c.low || v > c.high) {
      plat::message_box(dlg, c.message, "！！！", plat::mb::ok | plat::mb::icon_exclamation | plat::mb::task_modal);
      return false;
    }
  }
  return true;
}

}  // namespace

int16_t fw_scale_dialog(int16_t slot, char* const texts[fw_scale::count]) {
  plat::Hwnd owner = fw_hwnd(slot);
  auto proc = [texts](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) -> plat::LResult {
    if (kind == plat::dm::init) {
      for (int i = 0; i < fw_scale::count; ++i) plat::set_item_text(dlg, kEditIds[i], texts[i]);
      return 1;
    }
    if (kind == plat::msg::close) return 1;  // the close box does nothing
    if (kind != plat::msg::command) return 0;
    switch (static_cast<int>(wp & 0xFFFF)) {
      case kOk:
        if (confirm(dlg, texts)) plat::end_dialog(dlg, kOk);
        return 1;
      case kCancel:
        texts[fw_scale::name][0] = '\0';
        plat::end_dialog(dlg, kCancel);
        return 1;
      case kEscape:
        return 1;  // Escape does nothing
      default:
        return 0;
    }
  };
  plat::dialog_box(scale_template(), owner, proc);
  if (owner) plat::set_focus(owner);
  return 0;
}
