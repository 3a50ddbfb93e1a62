// Output selection: the frame-line and floor choice dialogs SELRMN and SELDKI, and the option
// dialogs 552 (axial plans) and 553 (basement diagrams).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/msgbox.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_select.h"

namespace {

using OutpSelectDialogsItem = plat::DialogItem;
using namespace outp_ctl;

// Lets the user choose which frame lines or floors are printed and set the options of two plan
// types. The two choice dialogs share one procedure: opening copies the selected flags of the grid
// entries into work flags, the buttons change the work flags and the lists, and OK writes the
// flags back. That procedure finds its texts and flags in one shared ChoiceRun, so the kind must
// be set before a message is handled. The option dialogs have no work copy: they fill their
// controls from outp_select_state and store the check boxes on OK.
constexpr size_t kNameMatch = 5;  // names are told apart by their first five bytes

// One of the two choice dialogs: its list, its texts and the work flags while it runs.
struct ChoiceDialog {
  const char* caption;
  const char* note;
  const char* chosen_label;
  const char* free_label;
  // Shown when OK is pressed with no work flag set; the dialog then stays open.
  const char* empty_message;
  // Picks the table the dialog works on: true for the floors of the grid state, false for its
  // lines.
  bool floors;
};

constexpr ChoiceDialog kFrames{"印刷用ﾌﾚｰﾑ指定", "この設定は、ﾌﾟﾘﾝﾄｱｳﾄ時の各軸図のみ有効です", "出力する架構",
                               "選択可能な架構", "出力する架構が選択されていません", false};
constexpr ChoiceDialog kFloors{"印刷用代表階指定", "この設定は、ﾌﾟﾘﾝﾄｱｳﾄ時の各伏図のみ有効です", "出力する階",
                               "選択可能な階", "出力する階が選択されていません", true};

// There is one instance for both dialogs, so two choice dialogs cannot run at the same time.
struct ChoiceRun {
  const ChoiceDialog* kind = nullptr;
  // One flag per entry, at the same index as in the entry table; nonzero puts the name in the
  // chosen list. It is filled on init and on reset, and empty again once the dialog ends.
  std::vector<int16_t> work;
};

ChoiceRun& choice() {
  static ChoiceRun r;
  return r;
}

// Gives the table of the dialog and its length. A table that is not loaded gives null with a count
// of 0, so the loops of the callers run zero times and never touch the pointer.
PrintLineEntry* entries(const ChoiceDialog& d, int* count) {
  GridState& g = outp_grid();
  *count = d.floors ? g.floor_count : g.line_count;
  PrintLineEntry* e = d.floors ? g.floors : g.lines;
  if (!e) *count = 0;
  return e;
}

// The length is bounded by the array, so a name that fills it without a closing NUL is still read
// within its bounds.
std::string entry_name(const PrintLineEntry& e) { return std::string(e.name, strnlen(e.name, sizeof e.name)); }

// Refills a list box with the names of the entries whose work flag is (or is not) set.
void outp_select_dialogs_fill(plat::Hwnd dlg, int list, bool selected) {
  // The loop below indexes the work flags by entry number, so the table must not grow between
  // reset_from_list, which sizes the flags, and this call.
  int n = 0;
  PrintLineEntry* e = entries(*choice().kind, &n);
  plat::send_item_message(dlg, list, plat::lb::reset_content);
  for (int i = 0; i < n; ++i)
    if ((choice().work[static_cast<size_t>(i)] != 0) == selected)
      plat::list_add(plat::dialog_item(dlg, list), entry_name(e[i]));
}

// Moves the selected name of one list to the other: the first entry that matches it in its
// first five bytes changes its work flag.
void move(plat::Hwnd dlg, bool to_chosen) {
  int from = to_chosen ? list_free : list_chosen;
  plat::Hwnd list = plat::dialog_item(dlg, from);
  int sel = plat::list_selection(list);
  // No row is selected, so there is nothing to move.
  if (sel < 0) return;
  // The text must be read before the row is deleted below, since it is the link from the row back
  // to its entry; the row number says nothing about the entry index.
  std::string text = plat::list_text(list, sel);
  int n = 0;
  PrintLineEntry* e = entries(*choice().kind, &n);
  for (int i = 0; i < n; ++i) {
    // The comparison also ends at a NUL, so short names must be equal as a whole: "X1" does not
    // match "X10", because the third byte is NUL in one and '0' in the other.
    if (std::strncmp(e[i].name, text.c_str(), kNameMatch) != 0) continue;
    choice().work[static_cast<size_t>(i)] = to_chosen ? 1 : 0;
    break;
  }
  plat::send_message(list, plat::lb::delete_string, static_cast<plat::WParam>(sel));
  // The target list is rebuilt instead of appended to, so the moved name is added at its place in
  // entry order. The source list needs just the one row taken out.
  outp_select_dialogs_fill(dlg, to_chosen ? list_chosen : list_free, to_chosen);
}

// Goes back to the flags stored in the entries, which drops the moves made since the dialog
// opened. It serves both the init message and the reset button.
void reset_from_list(plat::Hwnd dlg) {
  int n = 0;
  PrintLineEntry* e = entries(*choice().kind, &n);
  choice().work.assign(static_cast<size_t>(n), 0);
  for (int i = 0; i < n; ++i) choice().work[static_cast<size_t>(i)] = e[i].selected;
  outp_select_dialogs_fill(dlg, list_chosen, true);
  outp_select_dialogs_fill(dlg, list_free, false);
}

// Returns 1 for a message it has dealt with and 0 for others. Nothing reaches the entries before
// OK, so Cancel has nothing to undo.
plat::LResult choice_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) {
  if (kind == plat::dm::init) {
    reset_from_list(dlg);
    return 1;
  }
  if (kind != plat::msg::command) return 0;
  // The low 16 bits of wp hold the control id.
  switch (static_cast<int>(wp & 0xFFFF)) {
    case list_add:
      move(dlg, true);
      return 1;
    case list_remove:
      move(dlg, false);
      return 1;
    case list_clear:
      if (plat::send_item_message(dlg, list_chosen, plat::lb::get_count) == 0) return 1;
      plat::send_item_message(dlg, list_chosen, plat::lb::reset_content);
      std::fill(choice().work.begin(), choice().work.end(), 0);
      // With all flags at 0 the free list takes every entry, while the chosen list was already
      // emptied above.
      outp_select_dialogs_fill(dlg, list_free, false);
      return 1;
    case list_reset:
      reset_from_list(dlg);
      return 1;
    case plat::id::ok: {
      // At least one entry must stay chosen. A table that is not loaded has no flags, so it ends
      // in the message too and OK cannot close the dialog.
      bool any = false;
      for (int16_t f : choice().work) any = any || f != 0;
      if (!any) {
        plat::message_box(dlg, choice().kind->empty_message, "ERROR", plat::mb::ok | plat::mb::icon_exclamation);
        return 1;
      }
      int n = 0;
      PrintLineEntry* e = entries(*choice().kind, &n);
      // This is the one place where the dialog changes the entries.
      for (int i = 0; i < n; ++i) e[i].selected = choice().work[static_cast<size_t>(i)];
      choice().work.clear();
      plat::end_dialog(dlg, 1);
      return 1;
    }
    case plat::id::cancel:
      choice().work.clear();
      plat::end_dialog(dlg, 0);
      return 1;
    default:
      return 0;
  }
}

// Lays the chosen list on the left (x 8 to 98), the buttons in the middle (102 to 148) and the
// free list on the right (152 to 242) of a 250 wide dialog, which is what the arrows on the add
// and remove buttons point to. Labels have id -1, as no code addresses them.
plat::DialogTemplate choice_template(const ChoiceDialog& d) {
  plat::DialogTemplate t;
  t.caption = d.caption;
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 250;
  t.cy = 180;
  const uint32_t button = plat::bs::push | plat::style::tab_stop;
  const uint32_t list = plat::style::border | plat::style::tab_stop;
  t.items = {OutpSelectDialogsItem{-1, plat::ctl::static_class, plat::ss::left, d.note, 8, 6, 234, 10},
             OutpSelectDialogsItem{-1, plat::ctl::static_class, plat::ss::left, d.chosen_label, 8, 20, 90, 10},
             OutpSelectDialogsItem{list_chosen, plat::ctl::listbox_class, list, "", 8, 32, 90, 120},
             OutpSelectDialogsItem{-1, plat::ctl::static_class, plat::ss::left, d.free_label, 152, 20, 90, 10},
             OutpSelectDialogsItem{list_free, plat::ctl::listbox_class, list, "", 152, 32, 90, 120},
             OutpSelectDialogsItem{list_add, plat::ctl::button_class, button, "<- 追加", 102, 40, 46, 14},
             OutpSelectDialogsItem{list_remove, plat::ctl::button_class, button, "削除 ->", 102, 58, 46, 14},
             OutpSelectDialogsItem{list_clear, plat::ctl::button_class, button, "すべてｸﾘｱ", 102, 84, 46, 14},
             OutpSelectDialogsItem{list_reset, plat::ctl::button_class, button, "ﾘｾｯﾄ", 102, 102, 46, 14},
             OutpSelectDialogsItem{plat::id::ok, plat::ctl::button_class, plat::bs::default_push | plat::style::tab_stop, "OK", 76, 158,
                  46, 15},
             OutpSelectDialogsItem{plat::id::cancel, plat::ctl::button_class, button, "ｷｬﾝｾﾙ", 128, 158, 46, 15}};
  return t;
}

// Returns 1 after OK and 0 for any other result of dialog_box, so a caller can test for a
// confirmed choice alone.
int run_choice(plat::Hwnd owner, const ChoiceDialog& d, plat::DialogProc proc) {
  choice().kind = &d;
  int r = plat::dialog_box(choice_template(d), owner, proc);
  // Also covers a dialog that ended without passing through the OK or Cancel branch.
  choice().work.clear();
  return r == 1 ? 1 : 0;
}

// ---------------------------------------------------------------- options

constexpr const char* kCaseNames[kOutMemoCases] = {"長期、積雪", "水平土圧", "水平水圧", "浮力",
                                                   "地盤反力",   "追加荷重", "組み合わせ"};
constexpr const char* kPerSheet[3] = {"1", "2", "4"};

// The stored code is not the number shown: the rows "1", "2" and "4" have the codes 1, 2 and 0.
// Any code other than 1 or 2 selects the last row, so a stored 4 would show "4" and be stored as 0
// when read back.
int per_sheet_index(int code) { return code == 1 ? 0 : code == 2 ? 1 : 2; }
int per_sheet_code(int index) { return index == 0 ? 1 : index == 1 ? 2 : 0; }

// Rebuilds the rows and selects the stored code, so a choice that has not been stored yet is lost
// by calling this.
void fill_per_sheet(plat::Hwnd dlg) {
  plat::Hwnd combo = plat::dialog_item(dlg, per_sheet);
  plat::send_message(combo, plat::cb::reset_content);
  for (const char* t : kPerSheet) plat::list_add(combo, t);
  plat::send_message(combo, plat::cb::set_cur_sel,
                     static_cast<plat::WParam>(per_sheet_index(outp_select_state().per_sheet)));
}

// The check boxes are created with bs::check and their marks are flipped here, on the command
// message. A style that flips its own mark would be flipped back by this call.
void toggle(plat::Hwnd dlg, int id) { plat::check_item(dlg, id, !plat::item_checked(dlg, id)); }

// OK and Cancel of an option dialog, side by side at y.
void add_ok_cancel(plat::DialogTemplate& t, int x, int y) {
  t.items.push_back(OutpSelectDialogsItem{plat::id::ok, plat::ctl::button_class, plat::bs::default_push | plat::style::tab_stop, "OK",
                         x, y, 46, 15});
  t.items.push_back(
      OutpSelectDialogsItem{plat::id::cancel, plat::ctl::button_class, plat::bs::push | plat::style::tab_stop, "ｷｬﾝｾﾙ", x + 58, y, 46, 15});
}

// OK keeps what the dialog shows (store), Cancel leaves it; both end the dialog. False for
// another control.
template <class Store>
bool end_on_ok_cancel(plat::Hwnd dlg, int id, Store store) {
  if (id == plat::id::ok) {
    // Runs before end_dialog because store reads the controls of the dialog.
    store();
    plat::end_dialog(dlg, 1);
  } else if (id == plat::id::cancel) {
    plat::end_dialog(dlg, 0);
  } else {
    return false;
  }
  return true;
}

}  // namespace

plat::LResult outp_frames_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  // Set on each message, as the kind is shared with the floor dialog; choice_proc follows the
  // pointer as early as the init message.
  choice().kind = &kFrames;
  return choice_proc(dlg, kind, wp, lp);
}

plat::LResult outp_floors_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  choice().kind = &kFloors;
  return choice_proc(dlg, kind, wp, lp);
}

int outp_run_frames_dialog(plat::Hwnd owner) { return run_choice(owner, kFrames, outp_frames_dlg_proc); }
int outp_run_floors_dialog(plat::Hwnd owner) { return run_choice(owner, kFloors, outp_floors_dlg_proc); }

plat::LResult outp_axial_opt_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) {
  OutSelState& st = outp_select_state();
  const int first = option_first, second = option_first + 1;
  if (kind == plat::dm::init) {
    plat::check_item(dlg, first, st.axial != 0);
    plat::check_item(dlg, second, st.seismic_axial != 0);
    return 1;
  }
  if (kind != plat::msg::command) return 0;
  int id = static_cast<int>(wp & 0xFFFF);
  if (id == first || id == second) {
    toggle(dlg, id);
    return 1;
  }
  // Both boxes are read together on OK, so Cancel leaves the two stored options as they were.
  return end_on_ok_cancel(dlg, id, [&] {
    st.axial = plat::item_checked(dlg, first);
    st.seismic_axial = plat::item_checked(dlg, second);
  }) ? 1 : 0;
}

void outp_open_axial_opt(plat::Hwnd page) {
  plat::DialogTemplate t;
  t.caption = "壁軸力伏図";
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 140;
  t.cy = 70;
  const uint32_t check = plat::bs::check | plat::style::tab_stop;
  t.items = {OutpSelectDialogsItem{option_first, plat::ctl::button_class, check, "軸力を表示", 12, 8, 120, 12},
             OutpSelectDialogsItem{option_first + 1, plat::ctl::button_class, check, "地震用軸力表示", 12, 24, 120, 12}};
  add_ok_cancel(t, 18, 48);
  plat::dialog_box(t, page, outp_axial_opt_dlg_proc);
  // Gives the keyboard focus back to the page the dialog was opened from, whichever button closed
  // it.
  plat::set_focus(page);
}

plat::LResult outp_basement_opt_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) {
  OutSelState& st = outp_select_state();
  if (kind == plat::dm::init) {
    plat::check_item(dlg, option_first, st.basement_diagrams != 0);
    for (int k = 0; k < kOutMemoCases; ++k) plat::check_item(dlg, option_first + 1 + k, st.basement_cases[k] != 0);
    fill_per_sheet(dlg);
    return 1;
  }
  if (kind != plat::msg::command) return 0;
  // The high 16 bits carry the notification code, which tells the combo box events apart.
  int id = static_cast<int>(wp & 0xFFFF), code = static_cast<int>((wp >> 16) & 0xFFFF);
  // The range includes its upper end: one box for the diagrams plus kOutMemoCases boxes for the
  // cases. The id per_sheet has to lie outside it, or the combo box would be handled as a check
  // box.
  if (id >= option_first && id <= option_first + kOutMemoCases) {
    toggle(dlg, id);
  } else if (id == per_sheet) {
    if (code == static_cast<int>(plat::cbn::sel_change)) {
      int sel = plat::list_selection(plat::dialog_item(dlg, per_sheet));
      if (sel >= 0) st.per_sheet = per_sheet_code(sel);  // kept at once, also after Cancel
    } else if (code == static_cast<int>(plat::cbn::drop_down)) {
      // Opening the list rebuilds it from the stored code. This keeps the user's choice because a
      // selection change is stored at once.
      fill_per_sheet(dlg);
    }
  } else {
    return end_on_ok_cancel(dlg, id, [&] {
      st.basement_diagrams = plat::item_checked(dlg, option_first);
      for (int k = 0; k < kOutMemoCases; ++k) st.basement_cases[k] = plat::item_checked(dlg, option_first + 1 + k);
      int sel = plat::list_selection(plat::dialog_item(dlg, per_sheet));
      // Without a selected row the stored code stays.
      if (sel >= 0) st.per_sheet = per_sheet_code(sel);
    }) ? 1 : 0;
  }
  return 1;
}

void outp_open_basement_opt(plat::Hwnd page) {
  plat::DialogTemplate t;
  t.caption = "地下室の設計応力指定";
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 170;
  t.cy = 176;
  const uint32_t check = plat::bs::check | plat::style::tab_stop;
  t.items.push_back(OutpSelectDialogsItem{option_first, plat::ctl::button_class, check, "応力図出力", 12, 8, 140, 12});
  t.items.push_back(OutpSelectDialogsItem{-1, plat::ctl::button_class, plat::bs::group_box, "", 8, 22, 154, 104});
  // The boxes are 13 apart: the seventh, k = 6, starts at y = 108 and ends at 120, inside the
  // group box that reaches from 22 to 126. A further case would need a taller group box and
  // dialog.
  for (int k = 0; k < kOutMemoCases; ++k)
    t.items.push_back(
        OutpSelectDialogsItem{option_first + 1 + k, plat::ctl::button_class, check, kCaseNames[k], 16, 30 + 13 * k, 130, 12});
  t.items.push_back(OutpSelectDialogsItem{-1, plat::ctl::static_class, plat::ss::left, "１枚に入る図の数", 12, 134, 80, 10});
  t.items.push_back(OutpSelectDialogsItem{per_sheet, plat::ctl::combobox_class, plat::cbs::dropdown_list | plat::style::tab_stop, "",
                         96, 132, 40, 60});
  add_ok_cancel(t, 30, 154);
  plat::dialog_box(t, page, outp_basement_opt_dlg_proc);
  plat::set_focus(page);
}
