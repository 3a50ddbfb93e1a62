// Output selection: the project's saved selection OUT_MEMO, and the context help of the
// selection dialog's controls.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/framework/fw_boxes.h"
#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_select.h"

namespace {

using namespace outp_ctl;

constexpr int kMemoByteMax = 255;

// Fills m from record 0 and tells whether it may be used. The && chain stops at the first failed
// test, so the read happens only when the table has a record and its record size equals that of
// OutMemo; a record of another layout is never copied into the structure.
bool memo_record(OutMemo& m) {
  return wfc_rcnt(F_OUT_MEMO) > 0 && wfc_rsize(F_OUT_MEMO) == static_cast<int32_t>(sizeof(OutMemo)) &&
         wfc_read(F_OUT_MEMO, 0, 1, &m) != -1;
}

constexpr int kPrintItems[] = {select_all, clear_all, submit_select, show_date, start_label, start_page,
                               paper_label, paper, group_wise, edition1, edition3, margin};

}  // namespace

// Skips leading blanks (0x20 only), takes one optional sign, then reads digits up to the first
// other character: " -5" gives -5 and "12abc" gives 12. Without a digit it returns false and
// leaves *value untouched, so callers must test the result before using the value.
bool outp_edit_number(plat::Hwnd dlg, int id, int* value) {
  std::string t = plat::item_text(dlg, id);
  size_t i = t.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  bool neg = false;
  if (t[i] == '-' || t[i] == '+') neg = t[i++] == '-';
  if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
  // The cap is applied at every digit, so a long entry cannot overflow: after 999999 a further 9
  // makes 9999999, which is cut to 1000000, and later digits leave it there.
  long v = 0;
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) v = std::min(v * 10 + (t[i] - '0'), 1000000L);
  *value = static_cast<int>(neg ? -v : v);
  return true;
}

// Builds the whole record from three sources: the dialog's controls, the selection state (target,
// edition, basement and axial choices) and the grid's selected lines and floors. The record starts
// zeroed, so whatever is not filled in is stored as 0.
void outp_memo_save(plat::Hwnd dlg, plat::Hwnd paper_combo) {
  OutSelState& st = outp_select_state();
  OutMemo m{};
  for (int row = 0; row < kOutMemoItems; ++row) {
    plat::Hwnd b = outp_item_box(row);
    // A row without a check box is stored as not chosen.
    m.items[row] = b && plat::send_message(b, plat::bm::get_check) != 0 ? 1 : 0;
  }
  int v = 0;
  // An empty, non-numeric, zero or negative entry is stored as page 1. The && makes sure v is
  // looked at only after a successful parse.
  m.start_page = outp_edit_number(dlg, start_page, &v) && v >= 1 ? v : 1;
  m.paper_index = paper_combo ? plat::list_selection(paper_combo) : -1;
  // The record has room for the first 216 frame lines and 16 floors only.
  const GridState& g = outp_grid();
  for (int i = 0; g.lines && i < std::min(g.line_count, kOutMemoLines); ++i) m.lines[i] = g.lines[i].selected ? 1 : 0;
  for (int i = 0; g.floors && i < std::min(g.floor_count, kOutMemoFloors); ++i)
    m.floors[i] = g.floors[i].selected ? 1 : 0;
  // The margin is kept in one byte, so it is limited before the cast: 300 is stored as 255 instead
  // of wrapping to 44. An unreadable entry or one below 1 is stored as 0.
  m.margin = outp_edit_number(dlg, margin, &v) && v >= 1 ? static_cast<uint8_t>(std::min(v, kMemoByteMax))
                                                                        : 0;
  m.printer = st.target == kOutpTargetPrinter ? 1 : 0;
  m.show_date = plat::item_checked(dlg, show_date) ? 1 : 0;
  m.keep = plat::item_checked(dlg, keep) ? 1 : 0;
  m.edition3 = st.edition == 3 ? 1 : 0;
  m.group_wise = plat::item_checked(dlg, group_wise) ? 1 : 0;
  m.axial = st.axial ? 1 : 0;
  m.basement_diagrams = st.basement_diagrams ? 1 : 0;
  for (int k = 0; k < kOutMemoCases; ++k) m.basement_cases[k] = st.basement_cases[k] ? 1 : 0;
  m.per_sheet = static_cast<uint8_t>(st.per_sheet);
  m.seismic_axial = st.seismic_axial ? 1 : 0;
  // The old contents go first, then the selection is written as the single record 0 that
  // memo_record reads back.
  wfc_del(F_OUT_MEMO);
  wfc_writ(F_OUT_MEMO, 0, 1, &m);
  wfc_close_all();
  fw_report_write_failure();
}

// Puts the saved selection back into the dialog, the selection state and the grid, the counterpart
// of outp_memo_save. Fields are added to both functions together, or a choice is saved and never
// restored.
void outp_memo_load(plat::Hwnd dlg, plat::Hwnd paper_combo) {
  OutSelState& st = outp_select_state();
  OutMemo m{};
  if (!memo_record(m)) return;  // the dialog stays as it opened
  // The basement choices and the items per sheet come back even when keep was not ticked;
  // everything after the keep test needs it.
  st.basement_diagrams = m.basement_diagrams;
  for (int k = 0; k < kOutMemoCases; ++k) st.basement_cases[k] = m.basement_cases[k];
  st.per_sheet = m.per_sheet;
  if (!m.keep) return;
  plat::check_item(dlg, keep, true);
  bool any = false;
  for (int row = 0; row < kOutMemoItems; ++row) {
    if (plat::Hwnd b = outp_item_box(row)) plat::send_message(b, plat::bm::set_check, m.items[row] ? 1 : 0);
    // Counts a saved row even when it has no check box in this dialog.
    any = any || m.items[row];
  }
  // Only the printer target needs work here: setting the radio button does not stand in for
  // updating st.target or for enabling the controls that belong to printing.
  if (m.printer) {
    st.target = kOutpTargetPrinter;
    plat::check_radio(dlg, display, printer, printer);
    for (int id : kPrintItems) plat::enable_item(dlg, id, true);
    for (int id : {1090, 1091, 1146, 1149})
      if (plat::Hwnd b = outp_item_box(id - kItemFirstControl)) plat::enable_window(b, true);
    // Unlike the four above, these two boxes are enabled only when their item is available.
    for (int id : {1181, 1187})
      if (plat::Hwnd b = outp_item_box(id - kItemFirstControl))
        plat::enable_window(b, outp_item(id - kItemFirstControl)->available != 0);
  }
  if (m.show_date) plat::check_item(dlg, show_date, true);
  if (m.start_page != 0) plat::set_item_text(dlg, start_page, std::to_string(m.start_page));
  if (paper_combo) plat::send_message(paper_combo, plat::cb::set_cur_sel, static_cast<plat::WParam>(m.paper_index));
  plat::check_item(dlg, group_wise, m.group_wise != 0);
  st.group_wise = m.group_wise != 0;
  if (m.edition3) {
    plat::check_radio(dlg, edition1, edition3, edition3);
    st.edition = 3;
  }
  // With no saved item the OK button keeps its state; the submission button also needs the printer
  // target, which is why this follows the target's restoring.
  if (any) {
    plat::enable_item(dlg, ok, true);
    if (st.target == kOutpTargetPrinter) plat::enable_item(dlg, submit, true);
  }
  GridState& g = outp_grid();
  // Lines and floors past the record's limits keep the selection they already have, and a null
  // array skips its loop.
  for (int i = 0; g.lines && i < std::min(g.line_count, kOutMemoLines); ++i) g.lines[i].selected = m.lines[i];
  for (int i = 0; g.floors && i < std::min(g.floor_count, kOutMemoFloors); ++i) g.floors[i].selected = m.floors[i];
  st.axial = m.axial;
  st.seismic_axial = m.seismic_axial;
  plat::set_item_text(dlg, margin, std::to_string(m.margin));
}

// ---------------------------------------------------------------- context help

namespace {

constexpr int kHelpPopupId = 1;  // the popup's text
constexpr int kHelpWidth = 320;  // pixels
constexpr size_t kHelpLineMax = 512;

// The help id of a control: the item check boxes share one.
int help_id(int control) {
  // Controls outside the item range are looked up under their own id.
  if (control >= kItemFirstControl && control < kItemFirstControl + kOutMemoItems) return kItemFirstControl;
  return control;
}

// The lines of section [id] of the help file, joined with "\n"; empty when there is none.
std::string help_text(int id) {
  char path[512];
  std::snprintf(path, sizeof path, "%s\\%s\\RAVLET.HLP", wfc_drive(), wfc_folder());
  FILE* f = plat::file_open(path, "r");
  if (!f) return "";
  const std::string want = plat::sformat("[%d]", id);
  std::string text;
  bool in = false;
  char line[kHelpLineMax];
  while (std::fgets(line, sizeof line, f)) {
    std::string l(line);
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    // A heading either ends the wanted section or is compared with it, so only the first section
    // with this id is read and its heading is not part of the text.
    if (!l.empty() && l[0] == '[') {
      if (in) break;
      in = l == want;
      continue;
    }
    // Blank lines before the first text vanish, since nothing is joined while text is empty; blank
    // lines between paragraphs stay.
    if (in) text += (text.empty() ? "" : "\n") + l;
  }
  std::fclose(f);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

plat::Hwnd& help_popup() {
  static plat::Hwnd h = 0;
  return h;
}

// The popup closes itself on a click, a key, loss of focus or a command. It does not clear the
// handle in help_popup, so that handle may be out of date.
plat::LResult help_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam, plat::LParam) {
  switch (kind) {
    case plat::dm::init:
      return 1;
    case plat::msg::left_down:
    case plat::msg::right_down:
    case plat::msg::key_down:
    case plat::msg::kill_focus:
      plat::destroy_window(dlg);
      return 1;
    case plat::msg::command:  // Enter or Escape
      plat::destroy_window(dlg);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void outp_show_help(plat::Hwnd dlg, int control) {
  // The is_window test covers a popup that has already closed itself. The old popup goes even when
  // the new control turns out to have no help text.
  if (help_popup() && plat::is_window(help_popup())) plat::destroy_window(help_popup());
  help_popup() = 0;
  std::string text = help_text(help_id(control));
  if (text.empty() || !plat::is_window(dlg)) return;
  int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  plat::DialogTemplate t;
  t.style = plat::style::popup | plat::style::border | plat::ds::screen_pos;
  // This size is only provisional: the font's line height can be measured once the dialog exists,
  // and both windows are then resized in pixels.
  t.items = {plat::DialogItem{kHelpPopupId, plat::ctl::static_class, plat::ss::left, text, 4, 4, 200, 8 * lines}};
  plat::Hwnd popup = plat::create_dialog(t, dlg, help_proc);
  if (!popup) return;
  // Under the control, kept on the screen.
  plat::Hwnd ctl = plat::dialog_item(dlg, control);
  plat::Rect at = ctl ? plat::window_rect(ctl) : plat::window_rect(dlg);
  int line_height = plat::dialog_window_font(popup).metrics().height;
  int w = kHelpWidth, h = lines * line_height + 10;
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires, when the
  // screen is narrower than the popup.
  int x = std::clamp(at.left, 0, std::max(0, plat::screen_width() - w));
  // Goes above the control when there is no room below. With a screen height of 768, h = 58 and a
  // control from 700 to 720, 720 + 2 + 58 = 780 does not fit, so y = 700 - 2 - 58 = 640.
  int y = at.bottom + 2 + h > plat::screen_height() ? std::max(0, at.top - 2 - h) : at.bottom + 2;
  plat::move_window(popup, x, y, w, h);
  if (plat::Hwnd s = plat::dialog_item(popup, kHelpPopupId)) plat::move_window(s, 4, 4, w - 8, h - 8);
  plat::show_window(popup, plat::show::normal);
  help_popup() = popup;
}
