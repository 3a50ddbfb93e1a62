// Script commands of dialogs and controls: controls found by text or id in the chosen
// window, clicked, typed into, chosen from and checked; message boxes answered by button;
// a file chosen in the file-open dialog; menu items chosen by their texts.
#include <algorithm>
#include <cstdlib>

#include "common/platform/controls_internal.h"
#include "common/platform/dialog.h"
#include "common/platform/filedlg.h"
#include "common/platform/headless.h"
#include "common/platform/input.h"
#include "common/platform/menu.h"
#include "common/platform/msgbox.h"
#include "common/platform/script.h"
#include "common/platform/text.h"

namespace plat {
namespace ctlx {

namespace {

constexpr int kRetryMs = 20;

std::string utf8(std::string_view s) { return cp932_to_utf8(s); }

// A control's or an item's text in double quotes, as the failure lines name them. Built by
// appending: a one-character literal put before a string makes GCC 12 see an overlapping copy.
std::string uiscript_quoted(std::string_view s) {
  std::string q(1, '"');
  q += utf8(s);
  q += '"';
  return q;
}

// "CONTROL" WHAT "HAVE" BUT "WANT": the failure line of a control holding another text.
std::string other_text(std::string_view control, const char* what, std::string_view have, const char* but,
                       std::string_view want) {
  std::string text = uiscript_quoted(control);
  text += what;
  text += uiscript_quoted(have);
  text += but;
  text += uiscript_quoted(want);
  return text;
}

// The shown windows below h, depth first in their order.
void descendants(Hwnd h, std::vector<Hwnd>& out) {
  for (Hwnd c : child_windows(h)) {
    if (!is_visible(c)) continue;
    out.push_back(c);
    descendants(c, out);
  }
}

// A control named "#ID" or by its text (with or without its mnemonic mark) within w.
Hwnd find_control(Hwnd w, const std::string& name) {
  std::vector<Hwnd> all;
  descendants(w, all);
  if (name.size() > 1 && name[0] == '#') {
    int id = 0;
    if (!script_int(name.substr(1), &id)) return 0;
    for (Hwnd c : all)
      if (window_id(c) == id) return c;
    return 0;
  }
  for (Hwnd c : all)
    if (window_title(c) == name) return c;
  for (Hwnd c : all)
    if (strip_prefix(window_title(c)) == strip_prefix(name)) return c;
  return 0;
}

std::string cls(Hwnd c) { return window_class_name(c); }

// Looks for the control of the first word in the chosen window, waiting for it.
bool target_control(ScriptCall& c, Hwnd* out, ScriptResult* r) {
  if (!*c.target || !is_window(*c.target)) {
    *r = ScriptResult::fail("no window chosen (use: window TITLE)");
    return false;
  }
  *out = find_control(*c.target, c.args[0]);
  if (*out) return true;
  if (c.elapsed_ms >= c.timeout_ms)
    *r = ScriptResult::fail("no control \"" + utf8(c.args[0]) + "\" in \"" + utf8(window_title(*c.target)) + "\"");
  else
    *r = ScriptResult::again(kRetryMs);
  return false;
}

Point centre(Hwnd c) {
  Rect r = client_rect(c);
  return client_to_screen(c, {r.width() / 2, r.height() / 2});
}

// The window that takes typed text for a control (the edit field of a combo box).
Hwnd typing_target(Hwnd c) {
  if (cls(c) == ctl::combobox_class)
    if (Hwnd e = find_child(c, combo_edit_id)) return e;
  return c;
}

std::string joined(const std::vector<std::string>& a, size_t from) {
  std::string t;
  for (size_t i = from; i < a.size(); ++i) t += (i > from ? " " : "") + a[i];
  return t;
}

ScriptResult cmd_click(ScriptCall& c, bool twice) {
  if (c.args.size() != 1) return ScriptResult::fail("expected: CONTROL (its text or #ID)");
  Hwnd h = 0;
  ScriptResult r;
  if (!target_control(c, &h, &r)) return r;
  Point p = centre(h);
  advance_input_time(double_click_ms + 1);
  click_screen(p);
  if (twice) click_screen(p);
  return ScriptResult::done();
}

// ctl-check CONTROL 0|1: a check box ticked (1) or not (0), clicked as a user would only when
// it stands otherwise (a box the program ticked itself stays ticked).
ScriptResult cmd_check(ScriptCall& c) {
  if (c.args.size() != 2 || (c.args[1] != "0" && c.args[1] != "1")) return ScriptResult::fail("expected: CONTROL 0|1");
  Hwnd h = 0;
  ScriptResult r;
  if (!target_control(c, &h, &r)) return r;
  if ((send_message(h, bm::get_check) == 1) == (c.args[1] == "1")) return ScriptResult::done();
  advance_input_time(double_click_ms + 1);
  click_screen(centre(h));
  return ScriptResult::done();
}

ScriptResult uiscript_cmd_type(ScriptCall& c, bool replace) {
  if (c.args.size() < 2) return ScriptResult::fail("expected: CONTROL TEXT");
  Hwnd h = 0;
  ScriptResult r;
  if (!target_control(c, &h, &r)) return r;
  Hwnd t = typing_target(h);
  set_focus(t);
  if (get_focus() != t) return ScriptResult::fail("control \"" + utf8(c.args[0]) + "\" cannot take the focus");
  if (cls(t) == ctl::edit_class) {
    if (replace) {
      send_message(t, em::set_sel, 0, -1);
    } else {
      LParam end = static_cast<LParam>(window_text(t).size());
      send_message(t, em::set_sel, static_cast<WParam>(end), end);
    }
  }
  type_sjis(joined(c.args, 1));
  return ScriptResult::done();
}

// Index of an item named by its text or "#N" (from 0) in a list, combo box or tab control.
int item_index(Hwnd h, const std::string& item) {
  std::string k = cls(h);
  int n = static_cast<int>(k == ctl::listbox_class    ? send_message(h, lb::get_count)
                           : k == ctl::combobox_class ? send_message(h, cb::get_count)
                                                      : send_message(h, tcm::get_count));
  if (item.size() > 1 && item[0] == '#') {
    int i = -1;
    return script_int(item.substr(1), &i) && i >= 0 && i < n ? i : -1;
  }
  for (int i = 0; i < n; ++i) {
    std::string t;
    if (k == ctl::tab_class) send_message(h, tcm::get_item_text, static_cast<WParam>(i), reinterpret_cast<LParam>(&t));
    else t = list_text(h, i);
    if (t == item) return i;
  }
  return -1;
}

// Chooses an item as a user does: the selection, then the parent told.
ScriptResult cmd_select(ScriptCall& c, bool open) {
  if (c.args.size() != 2) return ScriptResult::fail("expected: CONTROL ITEM (its text or #N)");
  Hwnd h = 0;
  ScriptResult r;
  if (!target_control(c, &h, &r)) return r;
  std::string k = cls(h);
  if (k != ctl::listbox_class && k != ctl::combobox_class && k != ctl::tab_class)
    return ScriptResult::fail(uiscript_quoted(c.args[0]) + " is no list, combo box or tab control");
  if (!is_enabled(h)) return ScriptResult::fail(uiscript_quoted(c.args[0]) + " is disabled");
  int i = item_index(h, c.args[1]);
  if (i < 0) return ScriptResult::fail("no item \"" + utf8(c.args[1]) + "\" in \"" + utf8(c.args[0]) + "\"");
  Hwnd parent = window_parent(h);
  auto tell = [&](uint32_t code) {
    send_message(parent, msg::command, (static_cast<WParam>(code) << 16) | (static_cast<WParam>(window_id(h)) & 0xFFFF),
                 static_cast<LParam>(h));
  };
  if (k == ctl::tab_class) {
    if (send_message(h, tcm::get_cur_sel) != i) {
      tell(tcn::sel_changing);
      send_message(h, tcm::set_cur_sel, static_cast<WParam>(i));
      tell(tcn::sel_change);
    }
    return ScriptResult::done();
  }
  set_focus(typing_target(h));
  if (k == ctl::listbox_class) {
    bool notify_parent = (window_style(h) & lbs::notify) != 0;
    bool changed = send_message(h, lb::get_cur_sel) != i;
    send_message(h, lb::set_cur_sel, static_cast<WParam>(i));
    if (notify_parent && changed) tell(lbn::sel_change);
    if (notify_parent && open) tell(lbn::dbl_clk);
  } else {
    bool changed = send_message(h, cb::get_cur_sel) != i;
    send_message(h, cb::set_cur_sel, static_cast<WParam>(i));
    if (changed) tell(cbn::sel_change);
    tell(cbn::sel_end_ok);
  }
  return ScriptResult::done();
}

std::string state_text(Hwnd h) { return window_text(h); }

// With a part number the control is a status bar and the part's text is compared.
ScriptResult cmd_expect_text(ScriptCall& c) {
  int part = -1;
  if (c.args.size() != 2 && (c.args.size() != 3 || !script_int(c.args[2], &part) || part < 0))
    return ScriptResult::fail("expected: CONTROL TEXT [PART]");
  Hwnd h = 0;
  ScriptResult r;
  if (!target_control(c, &h, &r)) return r;
  std::string have;
  if (part < 0) {
    have = state_text(h);
  } else if (cls(h) != ctl::statusbar_class) {
    return ScriptResult::fail(uiscript_quoted(c.args[0]) + " is no status bar");
  } else if (part >= send_message(h, sbr::get_parts)) {
    return ScriptResult::fail(uiscript_quoted(c.args[0]) + " has no part " + c.args[2]);
  } else {
    send_message(h, sbr::get_text, static_cast<WParam>(part), reinterpret_cast<LParam>(&have));
  }
  if (have != c.args[1]) return ScriptResult::fail(other_text(c.args[0], " holds ", have, ", not ", c.args[1]));
  return ScriptResult::done();
}

ScriptResult cmd_expect_flag(ScriptCall& c, bool checked) {
  if (c.args.size() != 2 || (c.args[1] != "0" && c.args[1] != "1"))
    return ScriptResult::fail("expected: CONTROL 0|1");
  Hwnd h = 0;
  ScriptResult r;
  if (!target_control(c, &h, &r)) return r;
  bool want = c.args[1] == "1";
  bool have = checked ? send_message(h, bm::get_check) == 1 : is_enabled(h);
  if (have != want)
    return ScriptResult::fail(uiscript_quoted(c.args[0]) + " is " + (have ? "" : "not ") + (checked ? "checked" : "enabled"));
  return ScriptResult::done();
}

ScriptResult cmd_expect_selected(ScriptCall& c) {
  if (c.args.size() != 2) return ScriptResult::fail("expected: CONTROL ITEM");
  Hwnd h = 0;
  ScriptResult r;
  if (!target_control(c, &h, &r)) return r;
  std::string have;
  if (cls(h) == ctl::tab_class) {
    int i = static_cast<int>(send_message(h, tcm::get_cur_sel));
    send_message(h, tcm::get_item_text, static_cast<WParam>(i), reinterpret_cast<LParam>(&have));
  } else {
    have = list_text(h, list_selection(h));
  }
  if (have != c.args[1]) return ScriptResult::fail(other_text(c.args[0], " has ", have, " selected, not ", c.args[1]));
  return ScriptResult::done();
}

// The topmost enabled dialog of the program (a message box, the file dialog, any dialog).
Hwnd top_dialog() {
  for (Hwnd d : shown_dialogs())
    if (is_enabled(d)) return d;
  return 0;
}

int button_id_of(const std::string& name) {
  std::string n = name;
  for (char& ch : n)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  static const struct {
    const char* name;
    int id;
  } ids[] = {{"ok", id::ok}, {"cancel", id::cancel}, {"abort", id::abort}, {"retry", id::retry},
             {"ignore", id::ignore}, {"yes", id::yes}, {"no", id::no}};
  for (const auto& e : ids)
    if (n == e.name) return e.id;
  return 0;
}

ScriptResult cmd_answer(ScriptCall& c) {
  if (c.args.empty() || c.args.size() > 2) return ScriptResult::fail("expected: answer BUTTON [MS]");
  int limit = c.timeout_ms;
  if (c.args.size() == 2 && (!script_int(c.args[1], &limit) || limit < 0)) return ScriptResult::fail("bad time-out");
  Hwnd d = top_dialog();
  Hwnd b = 0;
  if (d) {
    int bid = button_id_of(c.args[0]);
    b = bid ? dialog_item(d, bid) : 0;
    if (b && cls(b) != ctl::button_class) b = 0;
    if (!b) b = find_control(d, c.args[0]);
  }
  if (!b || !is_visible(b)) {
    if (c.elapsed_ms >= limit)
      return ScriptResult::fail(d ? "no button \"" + utf8(c.args[0]) + "\" in \"" + utf8(window_title(d)) + "\""
                                  : "no dialog to answer");
    return ScriptResult::again(kRetryMs);
  }
  if (!is_enabled(b)) return ScriptResult::fail("button \"" + utf8(c.args[0]) + "\" is disabled");
  *c.target = d;
  advance_input_time(double_click_ms + 1);
  click_screen(centre(b));
  return ScriptResult::done();
}

// "\n" (a backslash and n) in a word stands for a line break.
std::string with_breaks(std::string_view w) {
  std::string out;
  for (size_t i = 0; i < w.size();) {
    size_t n = sjis_char_len(w, i);
    if (n == 1 && w[i] == '\\' && i + 1 < w.size() && w[i + 1] == 'n') {
      out += '\n';
      i += 2;
      continue;
    }
    out.append(w.substr(i, n));
    i += n;
  }
  return out;
}

ScriptResult cmd_expect_message(ScriptCall& c) {
  if (c.args.size() != 1) return ScriptResult::fail("expected: expect-message TEXT");
  Hwnd d = top_dialog();
  if (!d || !is_message_box(d)) {
    if (c.elapsed_ms >= c.timeout_ms) return ScriptResult::fail("no message box");
    return ScriptResult::again(kRetryMs);
  }
  std::string have = message_box_text(d), want = with_breaks(c.args[0]);
  if (have != want) return ScriptResult::fail("the message is \"" + utf8(have) + "\", not \"" + utf8(want) + "\"");
  return ScriptResult::done();
}

ScriptResult cmd_choose_file(ScriptCall& c) {
  if (c.args.empty() || c.args.size() > 2) return ScriptResult::fail("expected: choose-file PATH [MS]");
  int limit = c.timeout_ms;
  if (c.args.size() == 2 && (!script_int(c.args[1], &limit) || limit < 0)) return ScriptResult::fail("bad time-out");
  Hwnd d = top_dialog();
  if (!d || !is_file_dialog(d)) {
    if (c.elapsed_ms >= limit) return ScriptResult::fail("no file dialog");
    return ScriptResult::again(kRetryMs);
  }
  *c.target = d;
  set_item_text(d, fdlg::name, c.args[0]);
  focus_item(d, fdlg::name);
  advance_input_time(double_click_ms + 1);
  click_screen(centre(dialog_item(d, id::ok)));
  return ScriptResult::done();
}

ScriptResult cmd_menu(ScriptCall& c) {
  if (c.args.empty()) return ScriptResult::fail("expected: menu ITEM...");
  if (!*c.target || !is_window(*c.target)) return ScriptResult::fail("no window chosen (use: window TITLE)");
  std::string why;
  if (!choose_menu_path(*c.target, c.args, &why)) return ScriptResult::fail(why);
  return ScriptResult::done();
}

// scroll vert|horz CODE [POS]: the chosen window's own bar as a press on it would use it, the
// code one of line-up, line-down, page-up, page-down, top, bottom, thumb (to POS).
ScriptResult cmd_scroll(ScriptCall& c) {
  static const struct {
    const char* name;
    uint32_t code;
  } kCodes[] = {{"line-up", sb::line_up},     {"line-down", sb::line_down}, {"page-up", sb::page_up},
                {"page-down", sb::page_down}, {"top", sb::top},             {"bottom", sb::bottom},
                {"thumb", sb::thumb_position}};
  if (!*c.target || !is_window(*c.target)) return ScriptResult::fail("no window chosen (use: window TITLE)");
  if (c.args.size() < 2 || (c.args[0] != "vert" && c.args[0] != "horz"))
    return ScriptResult::fail("expected: vert|horz CODE [POS]");
  int pos = 0;
  if (c.args.size() > 2 && !script_int(c.args[2], &pos)) return ScriptResult::fail("expected: a position");
  for (const auto& k : kCodes) {
    if (c.args[1] != k.name) continue;
    uint32_t kind = c.args[0] == "vert" ? cm::vscroll : cm::hscroll;
    if (k.code == sb::thumb_position)
      post_message(*c.target, kind, (static_cast<WParam>(static_cast<uint16_t>(pos)) << 16) | sb::thumb_track);
    post_message(*c.target, kind, (static_cast<WParam>(static_cast<uint16_t>(pos)) << 16) | k.code);
    post_message(*c.target, kind, sb::end_scroll);
    return ScriptResult::done();
  }
  return ScriptResult::fail("unknown scroll code: " + utf8(c.args[1]));
}

}  // namespace

// Adds the commands (again: a name already taken is left as it is).
void register_ui_script_commands() {
  script_register("ctl-click", [](ScriptCall& c) { return cmd_click(c, false); });
  script_register("ctl-dblclick", [](ScriptCall& c) { return cmd_click(c, true); });
  script_register("ctl-check", cmd_check);
  script_register("ctl-type", [](ScriptCall& c) { return uiscript_cmd_type(c, false); });
  script_register("ctl-set", [](ScriptCall& c) { return uiscript_cmd_type(c, true); });
  script_register("ctl-select", [](ScriptCall& c) { return cmd_select(c, false); });
  script_register("ctl-open", [](ScriptCall& c) { return cmd_select(c, true); });
  script_register("expect-text", cmd_expect_text);
  script_register("expect-checked", [](ScriptCall& c) { return cmd_expect_flag(c, true); });
  script_register("expect-enabled", [](ScriptCall& c) { return cmd_expect_flag(c, false); });
  script_register("expect-selected", cmd_expect_selected);
  script_register("answer", cmd_answer);
  script_register("expect-message", cmd_expect_message);
  script_register("choose-file", cmd_choose_file);
  script_register("menu", cmd_menu);
  script_register("scroll", cmd_scroll);
}

namespace {
// A program that links the dialogs has their commands from the start, before its first
// dialog: a script may wait for a box that comes later.
const bool registered_at_start = (register_ui_script_commands(), true);
}  // namespace

}  // namespace ctlx
}  // namespace plat
