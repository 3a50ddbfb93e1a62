// Controls of the input program's dialog templates, and what those dialogs share: the owner
// of a slot's dialog and the focus given back to it afterwards.
#pragma once

#include <cstdint>

#include "common/framework/fw_slots.h"
#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/window.h"

namespace fw_dlg {

constexpr int ok = 1;      // OK and the default buttons
constexpr int cancel = 2;  // "ｷｬﾝｾﾙ", Escape and, unless the dialog takes it, the close box
constexpr const char* cancel_text = "ｷｬﾝｾﾙ";

inline plat::DialogItem label(const char* text, int x, int y, int cx, int cy = 10) {
  return {-1, plat::ctl::static_class, plat::ss::left, text, x, y, cx, cy};
}
inline plat::DialogItem edit(int id, int x, int y, int cx, int cy = 12) {
  return {id, plat::ctl::edit_class, plat::style::border | plat::style::tab_stop | plat::es::auto_hscroll, "", x, y, cx,
          cy};
}
inline plat::DialogItem button(int id, const char* text, int x, int y, int cx = 50, int cy = 14, bool def = false) {
  return {id, plat::ctl::button_class, plat::style::tab_stop | (def ? plat::bs::default_push : plat::bs::push), text,
          x, y, cx, cy};
}
inline plat::DialogItem check(int id, const char* text, int x, int y, int cx, int cy = 10) {
  return {id, plat::ctl::button_class, plat::style::tab_stop | plat::bs::auto_check, text, x, y, cx, cy};
}
inline plat::DialogItem group(const char* text, int x, int y, int cx, int cy) {
  return {-1, plat::ctl::button_class, plat::bs::group_box, text, x, y, cx, cy};
}

// The control id of a command message.
inline int command_id(plat::WParam wp) { return static_cast<int>(wp & 0xFFFF); }

// Runs a modal dialog owned by the slot's window and gives that window the focus afterwards.
inline int run_modal(const plat::DialogTemplate& t, int16_t slot, plat::DialogProc proc) {
  plat::Hwnd owner = fw_hwnd(slot);
  const int r = plat::dialog_box(t, owner, std::move(proc));
  if (owner) plat::set_focus(owner);
  return r;
}

}  // namespace fw_dlg
