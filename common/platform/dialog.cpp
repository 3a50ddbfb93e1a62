// Dialogs: templates turned into windows and controls, the dialog window's default
// handling, modal loops with their owner disabled, the keyboard rules of dialogs, and the
// helpers over a dialog's controls.
#include "common/platform/dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>

#include "common/platform/controls_internal.h"
#include "common/platform/display.h"
#include "common/platform/input.h"
#include "common/platform/msgbox.h"
#include "common/platform/text.h"

namespace plat {

namespace ctlx {
// The font controls made from now on start with (the dialog's, while a dialog is made).
const Font* new_control_font();
void set_new_control_font(const Font* f);
}  // namespace ctlx

namespace {

constexpr int kPointsPerInch = 72;
constexpr int kPixelsPerInch = 96;

struct DialogData {
  DialogProc proc;
  bool modal = false;
  bool ended = false;
  int result = -1;
  Font font;
  std::vector<Hwnd> order;  // the controls in template order (and added ones after)
  Hwnd last_focus = 0;
  int def_id = 0;  // set by dm::set_def_id; 0: by the buttons' styles
};

struct DialogState {
  std::map<Hwnd, std::shared_ptr<DialogData>> dialogs;
  const Font* new_font = nullptr;  // the font of the controls being made (a dialog's)
  bool after_lead = false;         // the last character looked at was a lead byte
};

DialogState& dialog_state() {
  static DialogState s;
  return s;
}

std::shared_ptr<DialogData> data_of(Hwnd h) {
  auto it = dialog_state().dialogs.find(h);
  if (it == dialog_state().dialogs.end() || !is_window(h)) return nullptr;
  return it->second;
}

bool within(Hwnd h, Hwnd ancestor) {
  for (Hwnd w = h; w; w = window_parent(w))
    if (w == ancestor) return true;
  return false;
}

uint32_t dlg_code(Hwnd c, const Message* m = nullptr) {
  return static_cast<uint32_t>(send_message(c, cm::get_dlg_code, m ? m->wp : 0, reinterpret_cast<LParam>(m)));
}

bool can_focus(Hwnd c) { return is_visible(c) && ctlx::enabled_all(c) && !(dlg_code(c) & dlgc::is_static); }

// The controls of a dialog as the focus moves through them: child dialogs (tab pages) are
// walked in their place.
void flatten(Hwnd dlg, std::vector<Hwnd>& out) {
  for (Hwnd c : dialog_navigation_order(dlg)) {
    if (is_dialog(c)) {
      if (is_visible(c)) flatten(c, out);
    } else {
      out.push_back(c);
    }
  }
}

// The control of the dialog's order that holds h (h itself, or the combo box of its edit).
Hwnd order_member(Hwnd dlg, Hwnd h, const std::vector<Hwnd>& flat) {
  for (Hwnd w = h; w && w != dlg; w = window_parent(w))
    if (std::find(flat.begin(), flat.end(), w) != flat.end()) return w;
  return 0;
}

void focus_control(Hwnd c) {
  set_focus(c);
  if (get_focus() == c && (dlg_code(c) & dlgc::has_set_sel)) send_message(c, em::set_sel, 0, -1);
}

bool dialog_is_radio(Hwnd c) { return (dlg_code(c) & dlgc::radio) != 0; }

// Tabbing into a group of radio buttons lands on the checked one.
Hwnd checked_in_group(Hwnd c) {
  if (!dialog_is_radio(c)) return c;
  for (Hwnd o : ctlx::group_of(c))
    if (dialog_is_radio(o) && can_focus(o) && send_message(o, bm::get_check) == 1) return o;
  return c;
}

Hwnd first_tab_stop(Hwnd dlg) {
  std::vector<Hwnd> flat;
  flatten(dlg, flat);
  for (Hwnd c : flat)
    if ((window_style(c) & style::tab_stop) && can_focus(c)) return checked_in_group(c);
  for (Hwnd c : flat)
    if (can_focus(c)) return c;
  return 0;
}

// The next (or previous) tab-stop control after the focus.
Hwnd next_tab_stop(Hwnd dlg, Hwnd from, bool back) {
  std::vector<Hwnd> flat;
  flatten(dlg, flat);
  if (flat.empty()) return 0;
  Hwnd cur = order_member(dlg, from, flat);
  int n = static_cast<int>(flat.size());
  int at = cur ? static_cast<int>(std::find(flat.begin(), flat.end(), cur) - flat.begin()) : (back ? 0 : n - 1);
  for (int k = 1; k <= n; ++k) {
    int i = ((at + (back ? -k : k)) % n + n) % n;
    Hwnd c = flat[static_cast<size_t>(i)];
    if ((window_style(c) & style::tab_stop) && can_focus(c)) return checked_in_group(c);
  }
  return 0;
}

// The default button's id: the one set with dm::set_def_id, else a button drawn as the
// default, else 1.
int default_id(Hwnd dlg) {
  auto d = data_of(dlg);
  if (d && d->def_id) return d->def_id;
  std::vector<Hwnd> flat;
  flatten(dlg, flat);
  for (Hwnd c : flat)
    if (dlg_code(c) & dlgc::default_push) return window_id(c);
  return id::ok;
}

void send_command(Hwnd dlg, int cid, uint32_t code, Hwnd ctl) {
  WParam wp = (static_cast<WParam>(code & 0xFFFF) << 16) | (static_cast<WParam>(cid) & 0xFFFF);
  send_message(dlg, msg::command, wp, static_cast<LParam>(ctl));
}

// Enter or Escape: the command of a button id, unless that button exists and is disabled.
void press_id(Hwnd dlg, int cid) {
  Hwnd c = dialog_item(dlg, cid);
  if (c && !ctlx::enabled_all(c)) {
    beep();
    return;
  }
  send_command(dlg, cid, bn::clicked, c);
}

void remember_focus(Hwnd dlg) {
  auto d = data_of(dlg);
  Hwnd f = get_focus();
  if (d && f && f != dlg && within(f, dlg)) d->last_focus = f;
}

LResult dialog_default(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  switch (kind) {
    case msg::close:  // a close request is the Cancel command
      press_id(h, id::cancel);
      return 0;
    case msg::set_focus: {
      auto d = data_of(h);
      Hwnd to = d && d->last_focus && is_window(d->last_focus) && within(d->last_focus, h) &&
                        can_focus(d->last_focus)
                    ? d->last_focus
                    : first_tab_stop(h);
      if (to) focus_control(to);
      return 0;
    }
    case msg::activate:
      if (wp == 0) remember_focus(h);
      return 0;
    case msg::command:
      return 0;
    case dm::get_def_id:
      return default_id(h);
    case dm::set_def_id: {
      auto d = data_of(h);
      if (!d) return 0;
      int old = default_id(h);
      if (Hwnd o = dialog_item(h, old); o && (dlg_code(o) & dlgc::default_push)) send_message(o, bm::set_style, bs::push);
      d->def_id = static_cast<int>(wp);
      if (Hwnd n = dialog_item(h, d->def_id); n && (dlg_code(n) & dlgc::undef_push))
        send_message(n, bm::set_style, bs::default_push);
      return 1;
    }
    case dm::next_ctl: {
      Hwnd to = lp ? static_cast<Hwnd>(wp) : next_tab_stop(h, get_focus(), wp != 0);
      if (to && within(to, h)) focus_control(to);
      return 0;
    }
    case cm::get_dlg_code:
      return 0;
    default:
      return default_window_proc(h, kind, wp, lp);
  }
}

LResult dialog_wndproc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  auto d = data_of(h);
  if (kind == msg::destroy) {
    if (d && d->proc) d->proc(h, kind, wp, lp);
    if (d) d->ended = true;
    dialog_state().dialogs.erase(h);
    return 0;
  }
  if (d && d->proc && kind != msg::create) {
    DialogProc proc = d->proc;  // the procedure may end or destroy the dialog
    LResult r = proc(h, kind, wp, lp);
    if (r != 0 || !is_window(h)) return r;
  }
  return dialog_default(h, kind, wp, lp);
}

Rect to_pixels(const Font& f, int x, int y, int cx, int cy) {
  int bx = std::max(1, f.metrics().ave_char_width), by = std::max(1, f.metrics().height);
  int l = x * bx / 4, t = y * by / 8;
  return {l, t, l + cx * bx / 4, t + cy * by / 8};
}

bool is_background_item(const DialogItem& it) {
  if (it.cls == ctl::button_class) return (it.style & bs::kind_mask) == bs::group_box;
  if (it.cls == ctl::static_class) {
    uint32_t k = it.style & ss::kind_mask;
    return k == ss::bitmap || k == ss::icon || k == ss::etched_frame;
  }
  return false;
}

Hwnd create_item(Hwnd dlg, const DialogItem& it, const Font& f) {
  uint32_t st = it.style | style::child;
  if (!it.hidden) st |= style::visible;
  else st &= ~style::visible;
  // Edit and list boxes draw a sunken edge of their own in place of a plain border.
  if ((it.cls == ctl::edit_class || it.cls == ctl::listbox_class) && (st & style::border))
    st = (st & ~style::border) | ctl::client_edge;
  if (it.cls == ctl::combobox_class) st &= ~style::border;
  Rect r = to_pixels(f, it.x, it.y, it.cx, it.cy);
  return create_window(it.cls, it.text, st, r.left, r.top, r.width(), r.height(), dlg, it.id);
}

// Makes the dialog window and its controls, and sends the initialisation.
Hwnd make_dialog(const DialogTemplate& t, Hwnd owner, DialogProc proc, LParam param, bool modal) {
  controls_register();
  Font f = dialog_font(t.font_face, t.font_points);
  uint32_t st = t.style & ~style::visible;
  bool child = (st & style::child) != 0;
  if (child && !is_window(owner)) return 0;
  Rect client = to_pixels(f, 0, 0, t.cx, t.cy);
  Rect outer = adjust_window_rect(client, st);
  int w = outer.width(), hgt = outer.height();
  Rect pos = to_pixels(f, t.x, t.y, 0, 0);
  int x = pos.left, y = pos.top;
  if (!child) {
    if (t.style & ds::center) {
      Rect o = is_window(owner) ? window_rect(top_level_of(owner)) : Rect{0, 0, screen_width(), screen_height()};
      x = o.left + (o.width() - w) / 2;
      y = o.top + (o.height() - hgt) / 2;
    } else if (!(t.style & ds::screen_pos) && is_window(owner)) {
      Point org = client_to_screen(owner, {0, 0});
      x += org.x;
      y += org.y;
    }
    x = std::max(0, std::min(x, screen_width() - w));
    y = std::max(0, std::min(y, screen_height() - hgt));
  }
  Hwnd h = create_window(dialog_class, t.caption, st, x, y, w, hgt, owner);
  if (!h) return 0;
  auto d = std::make_shared<DialogData>();
  d->proc = std::move(proc);
  d->modal = modal;
  d->font = f;
  dialog_state().dialogs[h] = d;

  // Frames and pictures lie under the other controls; the focus order is the template's.
  const Font* before = ctlx::new_control_font();
  ctlx::set_new_control_font(&f);
  std::vector<Hwnd> made(t.items.size(), 0);
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < t.items.size(); ++i)
      if (is_background_item(t.items[i]) == (pass == 0)) made[i] = create_item(h, t.items[i], f);
  ctlx::set_new_control_font(before);
  for (Hwnd c : made)
    if (c) {
      send_message(c, cm::set_font, 0, reinterpret_cast<LParam>(&f));
      d->order.push_back(c);
    }

  Hwnd first = first_tab_stop(h);
  LResult r = d->proc ? d->proc(h, dm::init, first, param) : 1;
  if (!is_window(h)) return 0;
  bool shown = modal || (t.style & style::visible);
  if (r && first && is_window(first) && shown && !child) focus_control(first);
  if (!modal && (t.style & style::visible)) show_window(h, child ? show::no_activate : show::normal);
  return h;
}

}  // namespace

namespace ctlx {

const Font* new_control_font() { return dialog_state().new_font; }
void set_new_control_font(const Font* f) { dialog_state().new_font = f; }

void register_dialog() {
  if (class_registered(dialog_class)) return;
  WindowClass wc;
  wc.name = dialog_class;
  wc.proc = dialog_wndproc;
  wc.background = face;
  register_class(wc);
}

}  // namespace ctlx

Font dialog_font(std::string_view face, int points) {
  FontDesc fs;
  fs.face = std::string(face);
  fs.height = -((std::max(1, points) * kPixelsPerInch + kPointsPerInch / 2) / kPointsPerInch);
  return Font(fs);
}

namespace ui {
// Before a modal dialog is made: the dialogs up the owner chain keep their focus; returns
// the focus to give back when there is no owner.
Hwnd modal_prepare(Hwnd owner);
// Runs a modal loop for a dialog made by make_dialog; disable_all disables every top-level
// window of the program (a task-modal box without an owner) instead of the owner only.
int run_modal(Hwnd dlg, Hwnd owner, bool disable_all, Hwnd before_focus);
// Makes a modal dialog (not yet shown) for run_modal.
Hwnd make_modal(const DialogTemplate& t, Hwnd owner, DialogProc proc, LParam param);
}  // namespace ui

Hwnd ui::make_modal(const DialogTemplate& tmpl, Hwnd owner, DialogProc proc, LParam param) {
  DialogTemplate t = tmpl;
  t.style &= ~style::child;
  return make_dialog(t, owner, std::move(proc), param, true);
}

Hwnd ui::modal_prepare(Hwnd owner) {
  // Every dialog up the owner chain keeps its focus to get it back.
  for (Hwnd o = top_level_of(owner); o; o = window_owner(o))
    if (is_dialog(o)) remember_focus(o);
  return get_focus();
}

int ui::run_modal(Hwnd h, Hwnd owner, bool disable_all, Hwnd before_focus) {
  auto d = data_of(h);
  if (!d) return -1;
  std::vector<Hwnd> disabled;
  if (disable_all) {
    for (Hwnd w : top_level_windows())
      if (w != h && is_enabled(w) && window_owner(w) != h) disabled.push_back(w);
  } else if (Hwnd top = top_level_of(owner); top && is_enabled(top)) {
    disabled.push_back(top);
  }
  for (Hwnd w : disabled) enable_window(w, false);
  if (!d->ended) show_window(h, show::normal);
  if (!d->ended && !(get_focus() && within(get_focus(), h))) {
    Hwnd first = first_tab_stop(h);
    if (first) focus_control(first);
  }

  bool quit = false;
  int quit_code = 0;
  while (!d->ended && is_window(h)) {
    Message m;
    if (!get_message(m)) {
      quit = true;
      quit_code = static_cast<int>(m.wp);
      break;
    }
    if (m.kind != msg::idle && !is_dialog_message(h, m)) {
      translate_message(m);
      dispatch_message(m);
    }
    if (is_window(h)) remember_focus(h);
  }
  int result = d->ended ? d->result : -1;
  // The owner takes input again before the dialog goes, so that it becomes the active window.
  for (Hwnd w : disabled)
    if (is_window(w)) enable_window(w, true);
  if (is_window(h)) destroy_window(h);
  // The owner gets the focus back, unless it cannot take input (an outer modal dialog holds
  // it disabled): then the focus goes back where it was, in that dialog.
  Hwnd back = 0;
  if (is_window(owner) && is_enabled(top_level_of(owner))) back = owner;
  else if (is_window(before_focus)) back = before_focus;
  else if (is_window(owner)) back = owner;
  if (back) set_focus(back);
  if (quit) post_quit(quit_code);  // the program's own loop ends too
  return result;
}

int dialog_box(const DialogTemplate& tmpl, Hwnd owner, DialogProc proc, LParam param) {
  Hwnd before = ui::modal_prepare(owner);
  Hwnd h = ui::make_modal(tmpl, owner, std::move(proc), param);
  if (!h) return -1;
  return ui::run_modal(h, owner, false, before);
}

Hwnd create_dialog(const DialogTemplate& tmpl, Hwnd owner, DialogProc proc, LParam param) {
  return make_dialog(tmpl, owner, std::move(proc), param, false);
}

bool end_dialog(Hwnd dlg, int result) {
  auto d = data_of(dlg);
  if (!d) return false;
  if (!d->modal) {
    d->ended = true;
    d->result = result;
    destroy_window(dlg);
    return true;
  }
  if (!d->ended) {
    d->ended = true;
    d->result = result;
  }
  wake_queue();
  return true;
}

bool is_dialog(Hwnd h) { return data_of(h) != nullptr; }

Font dialog_window_font(Hwnd dlg) {
  auto d = data_of(dlg);
  return d ? d->font : default_gui_font();
}

Rect map_dialog_rect(Hwnd dlg, const Rect& u) {
  return to_pixels(dialog_window_font(dlg), u.left, u.top, u.width(), u.height());
}

bool is_dialog_message(Hwnd dlg, const Message& m) {
  if (!is_window(dlg) || !m.hwnd || !within(m.hwnd, dlg)) return false;
  Hwnd f = get_focus();
  bool in = f && within(f, dlg);
  uint32_t code = in ? dlg_code(f, &m) : 0;
  Hwnd fp = in ? window_parent(f) : 0;
  if (fp && window_class_name(fp) == ctl::combobox_class) code |= dlg_code(fp, &m);  // a combo box's edit field
  if (m.kind == msg::key_down) {
    int key = static_cast<int>(m.wp);
    if (code & dlgc::want_all_keys) return false;
    switch (key) {
      case vk::tab: {
        if (code & dlgc::want_tab) return false;
        if (key_is_down(vk::control) || key_is_down(vk::alt)) return false;
        Hwnd to = next_tab_stop(dlg, f, key_is_down(vk::shift));
        if (to) focus_control(to);
        return true;
      }
      case vk::left:
      case vk::right:
      case vk::up:
      case vk::down: {
        if (code & dlgc::want_arrows) return false;
        if (!in) return true;
        std::vector<Hwnd> group;
        for (Hwnd c : ctlx::group_of(f))
          if (can_focus(c) || c == f) group.push_back(c);
        auto it = std::find(group.begin(), group.end(), f);
        if (group.size() < 2 || it == group.end()) return true;
        int n = static_cast<int>(group.size()), at = static_cast<int>(it - group.begin());
        bool back = key == vk::left || key == vk::up;
        Hwnd to = group[static_cast<size_t>(((at + (back ? -1 : 1)) % n + n) % n)];
        focus_control(to);
        if (dialog_is_radio(to)) send_message(to, bm::click);
        return true;
      }
      case vk::enter: {
        if (code & dlgc::want_enter) return false;
        // A focused push button is the one Enter presses.
        if (in && (code & (dlgc::undef_push | dlgc::default_push)) && (code & dlgc::button)) {
          press_id(dlg, window_id(f));
          return true;
        }
        press_id(dlg, static_cast<int>(send_message(dlg, dm::get_def_id)));
        return true;
      }
      case vk::escape:
        press_id(dlg, id::cancel);
        return true;
      case vk::f1:
        // Help on the control that has the focus, for the dialog to show; a dialog that shows
        // none leaves the key to the control.
        return send_message(dlg, msg::help, in ? static_cast<WParam>(window_id(f)) : 0,
                            in ? static_cast<LParam>(f) : 0) != 0;
      default:
        return false;
    }
  }
  if (m.kind == msg::character) {
    int c = static_cast<int>(m.wp & 0xFF);
    // A double-byte character comes as two messages: its trail byte is no mnemonic.
    bool trail = dialog_state().after_lead;
    dialog_state().after_lead = !trail && sjis_lead(static_cast<unsigned char>(c));
    if (trail || dialog_state().after_lead) return false;
    if (code & dlgc::want_all_keys) return false;
    if (c == 13 && !(code & dlgc::want_enter)) return true;  // left by a key already handled
    if (c == 9 && !(code & dlgc::want_tab)) return true;
    if (c == 27) return true;
    // A mnemonic: a letter or digit typed where the focus takes no characters.
    if (!(code & dlgc::want_chars) && c < 0x80 && std::isalnum(c)) {
      int up = std::toupper(c);
      std::vector<Hwnd> flat;
      flatten(dlg, flat);
      for (Hwnd o : flat)
        if (ctlx::mnemonic_of(window_title(o)) == up && can_focus(o)) {
          if (dlg_code(o) & dlgc::button) {
            focus_control(o);
            send_message(o, bm::click);
          } else {
            focus_control(o);
          }
          return true;
        }
    }
    return false;
  }
  return false;
}

Hwnd dialog_item(Hwnd dlg, int cid) {
  if (Hwnd c = find_child(dlg, cid)) return c;
  for (Hwnd c : child_windows(dlg))
    if (is_dialog(c))
      if (Hwnd k = dialog_item(c, cid)) return k;
  return 0;
}

int dialog_item_id(Hwnd ctl) { return window_id(ctl); }

bool set_item_text(Hwnd dlg, int cid, std::string_view text) {
  Hwnd c = dialog_item(dlg, cid);
  return c && set_window_text(c, text);
}

std::string item_text(Hwnd dlg, int cid) {
  Hwnd c = dialog_item(dlg, cid);
  return c ? window_text(c) : std::string();
}

std::string item_text(Hwnd dlg, int cid, size_t max_bytes) { return sjis_cut(item_text(dlg, cid), max_bytes); }

bool set_item_int(Hwnd dlg, int cid, int value) { return set_item_text(dlg, cid, std::to_string(value)); }

int item_int(Hwnd dlg, int cid, bool* ok) {
  Hwnd c = dialog_item(dlg, cid);
  if (ok) *ok = c != 0;
  return c ? std::atoi(window_text(c).c_str()) : 0;
}

bool check_item(Hwnd dlg, int cid, bool checked) {
  Hwnd c = dialog_item(dlg, cid);
  if (!c) return false;
  send_message(c, bm::set_check, checked ? 1 : 0);
  return true;
}

bool item_checked(Hwnd dlg, int cid) {
  Hwnd c = dialog_item(dlg, cid);
  return c && send_message(c, bm::get_check) == 1;
}

void check_radio(Hwnd dlg, int first, int last, int check) {
  for (int i = first; i <= last; ++i) check_item(dlg, i, i == check);
}

bool enable_item(Hwnd dlg, int cid, bool enable) {
  Hwnd c = dialog_item(dlg, cid);
  if (!c) return false;
  enable_window(c, enable);
  return true;
}

bool show_item(Hwnd dlg, int cid, bool show) {
  Hwnd c = dialog_item(dlg, cid);
  if (!c) return false;
  show_window(c, show ? show::no_activate : show::hide);
  return true;
}

LResult send_item_message(Hwnd dlg, int cid, uint32_t kind, WParam wp, LParam lp) {
  Hwnd c = dialog_item(dlg, cid);
  return c ? send_message(c, kind, wp, lp) : 0;
}

void focus_item(Hwnd dlg, int cid) {
  if (Hwnd c = dialog_item(dlg, cid)) focus_control(c);
}

Hwnd add_dialog_control(Hwnd dlg, std::string_view cls, std::string_view text, uint32_t st, const Rect& px, int cid) {
  controls_register();
  auto d = data_of(dlg);
  Font f = d ? d->font : default_gui_font();
  const Font* before = ctlx::new_control_font();
  ctlx::set_new_control_font(&f);
  Hwnd c = create_window(cls, text, st | style::child, px.left, px.top, px.width(), px.height(), dlg, cid);
  ctlx::set_new_control_font(before);
  if (!c) return 0;
  send_message(c, cm::set_font, 0, reinterpret_cast<LParam>(&f));
  if (d) d->order.push_back(c);
  return c;
}

std::vector<Hwnd> dialog_navigation_order(Hwnd parent) {
  std::vector<Hwnd> kids = child_windows(parent);
  auto d = data_of(parent);
  if (!d) return kids;
  std::vector<Hwnd> v;
  for (Hwnd c : d->order)
    if (std::find(kids.begin(), kids.end(), c) != kids.end()) v.push_back(c);
  for (Hwnd c : kids)
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
  return v;
}

std::vector<Hwnd> shown_dialogs() {
  std::vector<Hwnd> v;
  std::vector<Hwnd> s = screen_windows();
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if (is_dialog(*it)) v.push_back(*it);
  return v;
}

void reset_dialogs() { dialog_state() = DialogState{}; }

}  // namespace plat
