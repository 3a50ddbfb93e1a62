// Output selection: OUTDLG with its tab pages, targets, editions, buttons and print settings,
// and the paper list filter.
#include "output/shell/outp_select.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/msgbox.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_warn.h"
#include "output/shell/outp_child.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_main.h"

namespace {

using OutpSelectItem = plat::DialogItem;
using namespace outp_ctl;

constexpr int kPaperA4 = 9;
// The filter compares width and height as listed, without turning the sheet: 2100 x 2970 passes,
// while 2970 x 2100 drops out because its height is below 2900.
constexpr int kPaperMinWidth = 2000;   // 0.1 mm
constexpr int kPaperMinHeight = 2900;
// Has to agree with the caption "余白(0-5)" in the template, since take_print_settings silently
// clamps larger numbers to it.
constexpr int kMarginMax = 5;

// Items that only print: the cover, the overview sheet, the design overview and the contents
// page, and the two pile pages of KISO2.
constexpr int kPrintOnlyCalc[] = {1090, 1091, 1146, 1149};
// These are control ids, not item rows; enable_id turns them into rows by taking off
// kItemFirstControl.
constexpr int kPrintOnlyPiles[] = {1181, 1187};
// The ultimate-strength items that route 1 leaves out, and the drift and eccentricity items
// that the minimum wall thickness check leaves out with it.
constexpr int kRouteFirst = 1130, kRouteLast = 1139;
constexpr int kRouteDrift = 1106, kRouteEccentricity = 1107;

// Check box captions that the pages write shorter than the item titles.
struct Caption {
  int row;
  const char* text;
};
constexpr Caption kShortCaptions[] = {{21, "地震力直接入力"},
                                      {83, "壁量床面積と壁厚"},
                                      {86, "層間変形角・剛性率"},
                                      {129, "目次"},
                                      {161, "杭の鉛直支持力表"}};

// The JIS_K gates read when the dialog opens.
struct RouteGates {
  bool route1 = false;     // byte 86 is 1
  bool thickness = false;  // and byte 71 is 1
};

// What the procedures share while OUTDLG runs. dlg is set by init_dialog and returned to 0 when
// the modal loop ends, which is how the page procedure knows whether there is an OK button to
// update. open_rows outlives the dialog: press_ok fills it and outp_select_dialog empties it.
struct SelectRun {
  plat::Hwnd dlg = 0;
  RouteGates gates;
  std::vector<int> open_rows;  // rows to open after a display OK
};

// One instance serves the whole program, so what an earlier dialog left has to be reset:
// init_dialog empties open_rows and read_gates clears the gates.
SelectRun& run() {
  static SelectRun r;
  return r;
}

// ---------------------------------------------------------------- templates

plat::DialogTemplate outdlg_template() {
  plat::DialogTemplate t;
  t.caption = "出力選択";
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 474;
  t.cy = 296;
  using plat::style::tab_stop;
  using plat::style::group;
  // The marks are set by the handlers: command() uses check_radio for these buttons and flips the
  // check boxes itself, as does the page procedure. A style that also toggled on its own would
  // undo each of those flips.
  const uint32_t radio = plat::bs::radio | tab_stop;
  const uint32_t check = plat::bs::check | tab_stop;
  const uint32_t button = plat::bs::push | tab_stop;
  const uint32_t edit = plat::style::border | plat::es::auto_hscroll | tab_stop;
  // The group style starts a radio set: display and printer form the first, edition1 and edition3
  // the second, and group_wise ends it. Entries with id -1 are frames and labels that the code
  // never addresses.
  t.items = {
      OutpSelectItem{tabs, plat::ctl::tab_class, tab_stop, "", 4, 4, 360, 266},
      OutpSelectItem{-1, plat::ctl::button_class, plat::bs::group_box, "出力先", 370, 4, 100, 40},
      OutpSelectItem{display, plat::ctl::button_class, radio | group, "ディスプレイ", 376, 14, 90, 12},
      OutpSelectItem{printer, plat::ctl::button_class, radio, "プリンタ", 376, 28, 90, 12},
      OutpSelectItem{-1, plat::ctl::button_class, plat::bs::group_box, "出力形式", 370, 46, 100, 40},
      OutpSelectItem{edition1, plat::ctl::button_class, radio | group, "その１", 376, 56, 90, 12},
      OutpSelectItem{edition3, plat::ctl::button_class, radio, "その３", 376, 70, 90, 12},
      OutpSelectItem{group_wise, plat::ctl::button_class, check | group, "グループ別", 370, 90, 100, 12},
      OutpSelectItem{start_label, plat::ctl::static_class, plat::ss::left, "開始ページ", 370, 108, 50, 10},
      OutpSelectItem{start_page, plat::ctl::edit_class, edit, "1", 422, 106, 44, 12},
      OutpSelectItem{-1, plat::ctl::static_class, plat::ss::left, "余白(0-5)", 370, 122, 50, 10},
      OutpSelectItem{margin, plat::ctl::edit_class, edit, "0", 422, 120, 44, 12},
      OutpSelectItem{paper_label, plat::ctl::static_class, plat::ss::left, "用紙選択", 370, 136, 100, 10},
      OutpSelectItem{paper, plat::ctl::combobox_class, plat::cbs::dropdown_list | tab_stop, "", 370, 148, 100, 80},
      OutpSelectItem{show_date, plat::ctl::button_class, check, "日付の表示", 370, 164, 100, 12, true},
      OutpSelectItem{keep, plat::ctl::button_class, check, "設定を保存", 370, 178, 100, 12},
      OutpSelectItem{frames, plat::ctl::button_class, button, "印刷用ﾌﾚｰﾑ指定", 370, 198, 100, 15},
      OutpSelectItem{floors, plat::ctl::button_class, button, "印刷用代表階指定", 370, 216, 100, 15},
      OutpSelectItem{select_all, plat::ctl::button_class, button, "全選択", 4, 276, 56, 16},
      OutpSelectItem{clear_all, plat::ctl::button_class, button, "選択解除", 64, 276, 56, 16},
      OutpSelectItem{submit_select, plat::ctl::button_class, button, "提出用出力選択", 124, 276, 76, 16},
      OutpSelectItem{ok, plat::ctl::button_class, button, "OK", 300, 276, 50, 16},
      OutpSelectItem{submit, plat::ctl::button_class, button, "提出用出力", 354, 276, 60, 16},
      OutpSelectItem{cancel, plat::ctl::button_class, button, "ｷｬﾝｾﾙ", 418, 276, 52, 16},
  };
  return t;
}

const char* box_caption(int row) {
  // A short caption wins over the item title. A row without an item or without a title gets an
  // empty caption, not a null pointer.
  for (const Caption& c : kShortCaptions)
    if (c.row == row) return c.text;
  const ReportItem* it = outp_item(row);
  return it && it->title ? it->title : "";
}

// A page: the check boxes of its rows in two columns of fifteen, and on CAL1 and CAL3 the
// "・" buttons of their option dialogs beside the items they serve.
plat::DialogTemplate page_template(const ItemGroup& g, int group) {
  plat::DialogTemplate t;
  t.style = plat::style::child;
  t.x = 8;
  t.y = 22;
  t.cx = 352;
  t.cy = 244;
  // kColumn has two entries, so a group may span at most 30 rows; a longer one needs a further
  // column here and more page width.
  constexpr int kPerColumn = 15, kColumn[2] = {6, 180}, kTop = 4, kStep = 15, kWidth = 145;
  for (int row = g.first_row; row <= g.last_row; ++row) {
    int k = row - g.first_row;
    // The first fifteen rows fill the left column, the rest the right one. The 18th row has k =
    // 17: column 1, third place, so x = 180 and y = 4 + 2 * 15 = 34.
    int x = kColumn[k / kPerColumn], y = kTop + (k % kPerColumn) * kStep;
    // The control id is kItemFirstControl plus the row. outp_item_box, row_open and the page
    // procedure depend on this mapping, so it must not change here alone.
    t.items.push_back(OutpSelectItem{kItemFirstControl + row, plat::ctl::button_class, plat::bs::check | plat::style::tab_stop,
                           box_caption(row), x, y, kWidth, 12});
    if ((group == 3 && row == 80) || (group == 5 && row == 191))
      t.items.push_back(OutpSelectItem{group == 3 ? axial_options : basement_options, plat::ctl::button_class,
                             plat::bs::push | plat::style::tab_stop, "・", x + kWidth + 3, y, 14, 12});
  }
  return t;
}

// ---------------------------------------------------------------- item boxes

bool row_open(int row) {
  // The child slots hold control ids, not rows, hence the offset in the comparison. set_target and
  // the page procedure use the answer to keep an item with an open window from being chosen again
  // for the display.
  for (const ChildSlot& s : outp_children().slots)
    if (s.control_id == kItemFirstControl + row) return true;
  return false;
}

// Takes a control id, unlike the neighbouring helpers, which take a row. An id outside the item
// rows, or one whose page is not made yet, is passed over without effect.
void enable_id(int id, bool on) {
  if (plat::Hwnd b = outp_item_box(id - kItemFirstControl)) plat::enable_window(b, on);
}

// A row without a box reads as unchecked, so loops may run over the whole row range without asking
// which rows have one.
bool box_checked(int row) {
  plat::Hwnd b = outp_item_box(row);
  return b && plat::send_message(b, plat::bm::get_check) != 0;
}

void check_box(int row, bool on) {
  if (plat::Hwnd b = outp_item_box(row)) plat::send_message(b, plat::bm::set_check, on ? 1 : 0);
}

bool box_enabled(int row) {
  plat::Hwnd b = outp_item_box(row);
  return b && plat::is_enabled(b);
}

// Both conditions are needed: switching the target or applying the gates disables boxes but leaves
// their marks, and a marked but disabled box must not count as a choice.
bool any_enabled_checked() {
  for (int row = 0; row < kItemRows; ++row)
    if (box_enabled(row) && box_checked(row)) return true;
  return false;
}

// OK (and 1198 with the printer target) while something can be printed or shown.
void update_ok(plat::Hwnd dlg) {
  // With the display target the submission button is left alone, because init_dialog and
  // set_target have already disabled it.
  bool on = any_enabled_checked();
  plat::enable_item(dlg, ok, on);
  if (outp_select_state().target == kOutpTargetPrinter) plat::enable_item(dlg, submit, on);
}

// The gates start from false and are raised only when the JIS_K record exists, has the expected
// size and can be read. Without a usable record no item is withheld.
void read_gates() {
  JisK j{};
  RouteGates& g = run().gates;
  g = RouteGates{};
  // The size is compared before the read so that a record of another length is never copied into
  // the structure.
  if (wfc_rcnt(F_JIS_K) > 0 && wfc_rsize(F_JIS_K) == static_cast<int32_t>(sizeof j) &&
      wfc_read(F_JIS_K, 0, 1, &j) != -1) {
    g.route1 = j.byte86 == 1;
    // A storey without bearing walls is judged by the drift and regularity checks whatever
    // the thickness rule: their pages stay on offer.
    KwWarn w{};
    // A missing, differently sized or unreadable KW_WARN record counts as not bare, so the
    // thickness rule then rests on the JIS_K bytes alone.
    const bool bare = wfc_rcnt(F_KW_WARN) > 0 && wfc_rsize(F_KW_WARN) == static_cast<int32_t>(sizeof w) &&
                      wfc_read(F_KW_WARN, 0, 1, &w) != -1 && (w.flag[27] != 0 || w.flag[28] != 0);
    g.thickness = g.route1 && j.byte71 == 1 && !bare;
  }
}

// Only disables, never enables, so it has to run after whatever step enables boxes; set_target
// calls it last of its box changes for that reason. thickness is never true without route1, which
// makes the early return sufficient.
void apply_gates() {
  const RouteGates& g = run().gates;
  if (!g.route1) return;
  for (int id = kRouteFirst; id <= kRouteLast; ++id) enable_id(id, false);
  if (g.thickness) {
    enable_id(kRouteDrift, false);
    enable_id(kRouteEccentricity, false);
  }
}

// ---------------------------------------------------------------- target and settings

constexpr int kPrintControls[] = {start_label, start_page, paper_label, paper, group_wise, edition1, edition3, margin};

// The target is also the id of its radio button (1005 or 1006), so command() passes the clicked id
// straight through and the same number is stored in the state.
void set_target(plat::Hwnd dlg, int target) {
  OutSelState& st = outp_select_state();
  plat::check_radio(dlg, display, printer, target);
  st.target = target;
  bool print = target == kOutpTargetPrinter;
  if (print) {
    // Availability alone decides here, so a row that the display target had blocked because its
    // window is open can be printed.
    for (int row = 0; row < kItemRows; ++row)
      if (plat::Hwnd b = outp_item_box(row)) plat::enable_window(b, outp_item(row)->available != 0);
    for (int id : kPrintOnlyCalc) enable_id(id, true);
  } else {
    // The display branch only takes boxes away. Boxes disabled earlier for want of availability
    // stay disabled, since nothing here enables them.
    for (int row = 0; row < kItemRows; ++row)
      if (row_open(row)) enable_id(kItemFirstControl + row, false);
    for (int id : kPrintOnlyCalc) enable_id(id, false);
    for (int id : kPrintOnlyPiles) enable_id(id, false);
  }
  apply_gates();
  for (int id : {select_all, clear_all, submit_select}) plat::enable_item(dlg, id, print);
  // Counted only after the boxes and gates have settled: a mark on a box that has just been
  // disabled no longer keeps OK enabled.
  bool any = any_enabled_checked();
  plat::enable_item(dlg, ok, any);
  plat::enable_item(dlg, submit, print && any);
  plat::enable_item(dlg, show_date, print);
  plat::check_item(dlg, show_date, print);
  for (int id : kPrintControls) plat::enable_item(dlg, id, print);
}

// The rows whose boxes are enabled and checked, in group order and row order.
std::vector<int> chosen_rows() {
  // Reads the page windows, so it must run before finish() closes them.
  std::vector<int> rows;
  for (int g = 0; g < kItemGroups; ++g) {
    const ItemGroup* grp = outp_group(g);
    for (int row = grp->first_row; row <= grp->last_row; ++row)
      if (box_enabled(row) && box_checked(row)) rows.push_back(row);
  }
  return rows;
}

// Print settings of OK in printer mode and of "提出用出力": the date, start page, paper and
// margin, and the chosen flag of every row; the number of rows chosen.
int take_print_settings(plat::Hwnd dlg) {
  OutSelState& st = outp_select_state();
  st.show_date = 1;
  int v = 0;
  // Text without a number and numbers below 1 both give page 1: "0" and "-2" become 1, "12abc"
  // becomes 12.
  st.start_page = outp_edit_number(dlg, start_page, &v) && v >= 1 ? v : 1;
  int sel = plat::list_selection(plat::dialog_item(dlg, paper));
  // The combo index can be used on st.papers because init_dialog adds the names in the order of
  // that list. With nothing selected, as when no paper passed the filter, the earlier paper code
  // stays.
  if (sel >= 0 && sel < static_cast<int>(st.papers.size())) st.paper = st.papers[static_cast<size_t>(sel)].code;
  // "9" is stored as 5 and "-2" as 0; text without a number gives 0.
  st.margin = outp_edit_number(dlg, margin, &v) ? std::clamp(v, 0, kMarginMax) : 0;
  int count = 0;
  for (int row = 0; row < kItemRows; ++row) {
    bool on = box_enabled(row) && box_checked(row);
    // Written for unchosen rows too, so that a flag from an earlier request does not print an item
    // again.
    outp_item(row)->chosen = on ? 1 : 0;
    count += on;
  }
  return count;
}

// ---------------------------------------------------------------- commands

void select_all_items(plat::Hwnd dlg) {
  // With group_wise set only the page in front is marked; otherwise the pages of all groups are.
  // Existing marks are kept.
  OutSelState& st = outp_select_state();
  for (int g = 0; g < kItemGroups; ++g) {
    if (st.group_wise && g != st.current_tab) continue;
    const ItemGroup* grp = outp_group(g);
    for (int row = grp->first_row; row <= grp->last_row; ++row) {
      // An unavailable item is reported and skipped, and the loop goes on with the rows after it.
      if (!outp_item(row)->available) {
        outp_tell_template_problem(row, dlg);
        continue;
      }
      // A box the route gates have disabled is marked as well, but has no effect:
      // take_print_settings wants a box both enabled and checked.
      check_box(row, true);
      // The buttons are switched here directly because update_ok runs only from the click branch
      // of the page procedure.
      plat::enable_item(dlg, ok, true);
      plat::enable_item(dlg, submit, true);
    }
  }
}

// Group-wise clearing touches the page in front only, while the other way empties every page,
// including boxes that are disabled.
void clear_items(plat::Hwnd dlg) {
  OutSelState& st = outp_select_state();
  if (st.group_wise) {
    const ItemGroup* grp = outp_group(st.current_tab);
    for (int row = grp->first_row; row <= grp->last_row; ++row)
      if (outp_item(row)->available) check_box(row, false);
    // Other pages may still hold marks after a group-wise clearing; OK and the submission button
    // go off only when no enabled mark is left.
    if (any_enabled_checked()) return;
  } else {
    for (int row = 0; row < kItemRows; ++row) check_box(row, false);
  }
  plat::enable_item(dlg, ok, false);
  plat::enable_item(dlg, submit, false);
}

// Adds the submission items to the marks already set, on all pages and regardless of group_wise.
void submission_select(plat::Hwnd dlg) {
  int edition = outp_select_state().edition;
  for (int g = 0; g < kItemGroups; ++g) {
    const ItemGroup* grp = outp_group(g);
    for (int row = grp->first_row; row <= grp->last_row; ++row) {
      const ReportItem* it = outp_item(row);
      // The low byte of flags is the class of the item. Class 1 is taken for both editions, others
      // only when equal to the edition: edition 1 marks class 1 alone, edition 3 marks classes 1
      // and 3.
      int cls = it->flags & 0xFF;
      if (cls != 1 && cls != edition) continue;
      if (!it->available) {
        outp_tell_template_problem(row, dlg);
        continue;
      }
      check_box(row, true);
      plat::enable_item(dlg, ok, true);
      plat::enable_item(dlg, submit, true);
    }
  }
}

// Once this has run the item boxes are gone, so callers read boxes and settings and save the
// record first.
void finish(plat::Hwnd dlg, int result) {
  outp_tab_close_pages();
  plat::end_dialog(dlg, result);
}

// Printer and display part here: the printer target leaves an order, a count and the chosen flags,
// the display target a list of rows that outp_select_dialog opens once the dialog has ended.
void press_ok(plat::Hwnd dlg) {
  OutSelState& st = outp_select_state();
  OutpState& s = outp_state();
  if (st.target == kOutpTargetPrinter) {
    s.print_order = kOutpOrderItems;
    s.print_count = take_print_settings(dlg);
  } else {
    run().open_rows = chosen_rows();
  }
  outp_memo_save(dlg, plat::dialog_item(dlg, paper));
  // Reset only after outp_memo_save, which still runs with the edition picked in the dialog.
  // press_submit has no such reset, so after a submission request the state keeps 1 or 3.
  st.edition = 0;
  finish(dlg, 1);
}

void press_submit(plat::Hwnd dlg) {
  int answer = plat::message_box(dlg, "提出用の順序でプリントアウトします", "attention",
                                 plat::mb::ok_cancel | plat::mb::icon_exclamation);
  // Declining leaves the dialog open with its marks and settings as they were.
  if (answer != plat::id::ok) return;
  OutpState& s = outp_state();
  s.print_order = kOutpOrderSubmission;
  // One more than the number of chosen rows: four rows give 5. The count is therefore above zero
  // even with no row chosen, unlike in press_ok.
  s.print_count = 1 + take_print_settings(dlg);
  outp_memo_save(dlg, plat::dialog_item(dlg, paper));
  finish(dlg, 1);
}

// The numbered steps depend on their order. The pages come first because steps 5 and 6 reach the
// boxes through outp_item_box, which finds nothing before they exist; the saved record comes last
// so that the defaults do not overwrite what it restores.
void init_dialog(plat::Hwnd dlg) {
  OutSelState& st = outp_select_state();
  run().dlg = dlg;
  run().open_rows.clear();
  st.current_tab = 0;
  outp_tab_create_pages(plat::dialog_item(dlg, tabs), dlg);            // 1
  outp_tab_show_page(0);
  plat::check_radio(dlg, display, printer, display);                  // 2
  plat::check_radio(dlg, edition1, edition3, edition1);
  for (int id : {select_all, clear_all, submit_select, ok, submit, show_date, start_label})  // 3
    plat::enable_item(dlg, id, false);
  plat::set_item_text(dlg, start_page, "1");
  plat::enable_item(dlg, start_page, false);
  plat::enable_item(dlg, margin, false);
  plat::set_item_text(dlg, margin, "0");
  std::vector<PaperEntry> papers;                                     // 4
  prn_list_papers(papers);
  // The filter changes the index only when it finds A4, so this 0 makes the first paper the
  // preselected one otherwise.
  st.default_paper = 0;
  outp_paper_filter(papers, &st.default_paper);
  st.papers = papers;
  // The printer name is taken from the first paper kept; with an empty list the title ends after
  // the caption.
  plat::set_window_text(dlg, plat::sformat("出力選択    %s", papers.empty() ? "" : papers[0].printer));
  plat::Hwnd combo = plat::dialog_item(dlg, paper);
  for (const PaperEntry& p : papers) plat::list_add(combo, p.name);
  plat::send_message(combo, plat::cb::set_cur_sel, static_cast<plat::WParam>(st.default_paper));
  plat::enable_item(dlg, paper_label, false);
  plat::enable_item(dlg, paper, false);
  for (int id : kPrintOnlyCalc) enable_id(id, false);                 // 5
  for (int id : kPrintOnlyPiles) enable_id(id, false);
  read_gates();                                                       // 6
  apply_gates();
  plat::enable_item(dlg, group_wise, false);                          // 7
  st.group_wise = plat::item_checked(dlg, group_wise);
  st.target = kOutpTargetDisplay;                                     // 8
  st.edition = 1;
  st.basement_diagrams = 0;
  std::fill(std::begin(st.basement_cases), std::end(st.basement_cases), 0);
  st.per_sheet = 0;
  plat::focus_item(dlg, tabs);
  st.axial = st.seismic_axial = 1;
  // Without a record the defaults set above stand.
  if (wfc_rcnt(F_OUT_MEMO) > 0) outp_memo_load(dlg, combo);           // 9
}

bool command(plat::Hwnd dlg, int id, int code) {
  OutSelState& st = outp_select_state();
  switch (id) {
    case tabs:
      // Other notifications of the tab control are taken as handled without any change.
      if (code == static_cast<int>(plat::tcn::sel_change)) {
        st.current_tab = static_cast<int>(plat::send_item_message(dlg, tabs, plat::tcm::get_cur_sel));
        outp_tab_show_page(st.current_tab);
      }
      return true;
    case display:
    case printer:
      set_target(dlg, id);
      return true;
    case edition1:
    case edition3:
      plat::check_radio(dlg, edition1, edition3, id);
      st.edition = id == edition1 ? 1 : 3;
      return true;
    case group_wise:
      // The state is read back from the box after the flip, so the two cannot drift apart.
      plat::check_item(dlg, group_wise, !plat::item_checked(dlg, group_wise));
      st.group_wise = plat::item_checked(dlg, group_wise);
      return true;
    case show_date:
    case keep:
      plat::check_item(dlg, id, !plat::item_checked(dlg, id));
      return true;
    case select_all:
      select_all_items(dlg);
      return true;
    case clear_all:
      clear_items(dlg);
      return true;
    case submit_select:
      submission_select(dlg);
      return true;
    case frames:
      outp_run_frames_dialog(dlg);
      return true;
    case floors:
      outp_run_floors_dialog(dlg);
      return true;
    case ok:
      press_ok(dlg);
      return true;
    case submit:
      press_submit(dlg);
      return true;
    case cancel:
    // The standard cancel id, which the Escape key sends, ends the dialog just as the cancel
    // button does.
    case plat::id::cancel:
      finish(dlg, 0);
      return true;
    default:
      return false;
  }
}

}  // namespace

OutSelState& outp_select_state() {
  static OutSelState state;
  return state;
}

// Finds the group whose row range holds the row and asks its page for the control. Rows outside
// the table, rows between groups and pages not made or already closed all give 0, so callers test
// the result before using it.
plat::Hwnd outp_item_box(int row) {
  if (row < 0 || row >= kItemRows) return 0;
  for (int g = 0; g < kItemGroups; ++g) {
    const ItemGroup* grp = outp_group(g);
    if (row >= grp->first_row && row <= grp->last_row)
      return grp->page ? plat::dialog_item(grp->page, kItemFirstControl + row) : 0;
  }
  return 0;
}

int outp_paper_filter(std::vector<PaperEntry>& list, int32_t* default_index) {
  // Only the leading entries are kept: the scan ends at the first code 0 or after kPrnMaxPapers
  // entries, and whatever follows is cut off.
  size_t end = 0;
  while (end < list.size() && end < static_cast<size_t>(kPrnMaxPapers) && list[end].code != 0) ++end;
  list.resize(end);
  for (size_t i = 0; i < list.size();) {
    if (list[i].width < kPaperMinWidth || list[i].height < kPaperMinHeight) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));  // the same place is looked at again
      continue;
    }
    // The index is valid in the finished list, because later removals happen only behind it. With
    // a small paper at 0 and A4 at 1, the first is erased and A4 is recorded as 0. If A4 occurs
    // twice, the last one counts.
    if (list[i].code == kPaperA4 && default_index) *default_index = static_cast<int32_t>(i);
    ++i;
  }
  return static_cast<int>(list.size());
}

void outp_tab_create_pages(plat::Hwnd tab_control, plat::Hwnd dlg) {
  for (int g = 0; g < kItemGroups; ++g) {
    ItemGroup* grp = outp_group(g);
    // The index of all ones lies past the end, so each caption is appended and the tab number
    // equals the group number, which outp_tab_show_page relies on.
    plat::send_text_message(tab_control, plat::tcm::insert_item, static_cast<plat::WParam>(-1), grp->caption);
    grp->page = plat::create_dialog(page_template(*grp, g), dlg, outp_page_dlg_proc);
  }
  plat::send_message(tab_control, plat::tcm::set_cur_sel, 0);
}

// A number that matches no group, such as -1 for no selection, hides all the pages.
void outp_tab_show_page(int tab) {
  for (int g = 0; g < kItemGroups; ++g) {
    ItemGroup* grp = outp_group(g);
    if (grp->page) plat::show_window(grp->page, g == tab ? plat::show::normal : plat::show::hide);
  }
}

// May be called repeatedly: the handle is zeroed after the first time, and a page window that has
// already gone is not ended again. The zero also makes outp_item_box report no box from then on.
void outp_tab_close_pages() {
  for (int g = 0; g < kItemGroups; ++g) {
    ItemGroup* grp = outp_group(g);
    if (grp->page && plat::is_window(grp->page)) plat::end_dialog(grp->page, 0);
    grp->page = 0;
  }
}

plat::LResult outp_page_dlg_proc(plat::Hwnd page, uint32_t kind, plat::WParam wp, plat::LParam) {
  if (kind == plat::dm::init) {
    for (int row = 0; row < kItemRows; ++row) {
      ReportItem* it = outp_item(row);
      // The box is looked up on the page itself, not through outp_item_box: this message arrives
      // while the page is still being created, before its handle is stored in the group. Rows of
      // other pages find no control here.
      if (plat::Hwnd b = plat::dialog_item(page, kItemFirstControl + row)) {
        if (row_open(row) || !it->available) plat::enable_window(b, false);
      }
      // Cleared for rows of other pages too, so a new dialog starts without flags from the last
      // request.
      it->chosen = 0;
    }
    return 0;
  }
  if (kind != plat::msg::command) return 0;
  int id = static_cast<int>(wp & 0xFFFF);
  if (id >= kItemFirstControl && id < kItemFirstControl + kItemRows - 1) {
    // The mark is flipped before update_ok, which counts the marks as they now stand.
    plat::check_item(page, id, !plat::item_checked(page, id));
    if (run().dlg) update_ok(run().dlg);
    return 1;
  }
  if (id == axial_options) {
    outp_open_axial_opt(page);
    return 1;
  }
  if (id == basement_options) {
    outp_open_basement_opt(page);
    return 1;
  }
  return 0;
}

plat::LResult outp_select_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) {
  switch (kind) {
    case plat::dm::init:
      init_dialog(dlg);
      // By the Windows dialog convention 0 leaves the focus where init_dialog put it, on the tab
      // control.
      return 0;
    case plat::msg::help:
      outp_show_help(dlg, static_cast<int>(wp));
      return 1;
    case plat::msg::command:
      // The low word of wp is the control id, the high word the notification code, which command()
      // needs only for the tab control.
      return command(dlg, static_cast<int>(wp & 0xFFFF), static_cast<int>((wp >> 16) & 0xFFFF)) ? 1 : 0;
    default:
      return 0;
  }
}

int outp_select_dialog(plat::Hwnd frame) {
  int r = plat::dialog_box(outdlg_template(), frame, outp_select_dlg_proc);
  run().dlg = 0;
  // Covers an end of the dialog that did not pass through finish(); after finish() it does
  // nothing.
  outp_tab_close_pages();
  // The chosen items open after the dialog, one child window each.
  std::vector<int> rows;
  // Moving the list out leaves the shared one empty, so nothing handled during the messages below
  // can change the rows being walked. After a cancel or a print request it is empty already.
  rows.swap(run().open_rows);
  for (int row : rows) {
    // The message carries only the command, so the row has to be in place before each send.
    outp_state().current_row = row;
    plat::send_message(frame, plat::msg::command, outp_cmd::open_child);
  }
  return r;
}
