// Output selection: the dialog OUTDLG that chooses the report items to show or to print (its
// eight tab pages, the target, edition and print settings), the frame-line and floor choice
// dialogs SELRMN and SELDKI, the option dialogs 552 and 553, the paper list filter and the
// record OUT_MEMO that keeps the selection of the project.
#pragma once

#include <cstdint>
#include <vector>

#include "common/platform/window.h"
#include "common/tables/out_memo.h"
#include "output/print/prn_page.h"

// Controls of OUTDLG.
namespace outp_ctl {
constexpr int tabs = 1000;
constexpr int display = 1005;
constexpr int printer = 1006;
constexpr int cancel = 1007;
constexpr int select_all = 1011;
constexpr int clear_all = 1012;
constexpr int ok = 1013;
constexpr int group_wise = 1163;
constexpr int submit = 1198;          // "提出用出力"
constexpr int show_date = 1201;       // hidden
constexpr int submit_select = 1208;   // "提出用出力選択"
constexpr int paper = 1211;
constexpr int paper_label = 1212;
constexpr int edition1 = 1213;
constexpr int edition3 = 1214;
constexpr int frames = 1215;          // "印刷用ﾌﾚｰﾑ指定"
constexpr int floors = 1216;          // "印刷用代表階指定"
constexpr int keep = 1217;            // "設定を保存"
constexpr int axial_options = 1240;   // "・" on CAL1
constexpr int margin = 1281;
constexpr int start_label = 1301;
constexpr int start_page = 1302;
constexpr int basement_options = 1312;  // "・" on CAL3
// SELRMN and SELDKI
constexpr int list_reset = 2002;
constexpr int list_add = 2006;
constexpr int list_remove = 2007;
constexpr int list_clear = 2008;
constexpr int list_chosen = 2018;
constexpr int list_free = 2020;
// dialogs 552 and 553
constexpr int option_first = 1219;    // 552: 1219, 1220; 553: 1219 diagrams, 1220..1226 cases
constexpr int per_sheet = 1313;
}  // namespace outp_ctl

// Targets and orders.
constexpr int kOutpTargetDisplay = 1005;
constexpr int kOutpTargetPrinter = 1006;
constexpr int kOutpOrderItems = 1006;
constexpr int kOutpOrderSubmission = 1198;

// The settings the selection leaves for the rest of the program.
struct OutSelState {
  int32_t target = kOutpTargetDisplay;
  int32_t edition = 0;      // 1 (その１) or 3 (その３) while the dialog runs; 0 after OK and at start
  int32_t group_wise = 0;
  int32_t start_page = 1;   // 1 or more
  int32_t paper = 9;        // paper code of the chosen PaperEntry
  int32_t margin = 0;       // 0..5
  int32_t show_date = 1;
  int32_t axial = 1;        // "軸力を表示"
  int32_t seismic_axial = 1;  // "地震用軸力表示"
  int32_t basement_diagrams = 0;
  int32_t basement_cases[kOutMemoCases] = {};
  int32_t per_sheet = 0;    // 1 one figure a sheet, 2 two, 0 four
  int32_t current_tab = 0;
  std::vector<PaperEntry> papers;  // the filtered paper list of the combo box
  int32_t default_paper = 0;        // its index of A4
};
OutSelState& outp_select_state();

// Runs OUTDLG modally over the frame; the chosen rows become child windows (display) or the
// print request (printer). Returns what the dialog ended with.
int outp_select_dialog(plat::Hwnd frame);

// The procedure of OUTDLG.
plat::LResult outp_select_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp);

// The tab pages: the eight captions inserted in the tab control and the eight page dialogs
// made as children of OUTDLG (their windows kept in the groups); one page shown; all ended.
void outp_tab_create_pages(plat::Hwnd tabs, plat::Hwnd dlg);
void outp_tab_show_page(int tab);
void outp_tab_close_pages();
plat::LResult outp_page_dlg_proc(plat::Hwnd page, uint32_t kind, plat::WParam wp, plat::LParam lp);

// The check box of an item row on its page (0 when the row has none or the pages are not made).
plat::Hwnd outp_item_box(int row);

// Keeps the papers of at least 200 x 290 mm, stopping at the first entry of paper code 0
// (at most 256 are looked at); default_index becomes the index of A4 (code 9) when there is
// one. The number kept.
int outp_paper_filter(std::vector<PaperEntry>& list, int32_t* default_index);

// SELRMN (over the frame-line list) and SELDKI (over the floor list).
plat::LResult outp_frames_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp);
plat::LResult outp_floors_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp);
// Runs them modally over the owner; 1 after OK, 0 after Cancel.
int outp_run_frames_dialog(plat::Hwnd owner);
int outp_run_floors_dialog(plat::Hwnd owner);

// Dialog 552 (axial plan options, from CAL1) and 553 (basement diagram options, from CAL3);
// the focus goes back to the page.
void outp_open_axial_opt(plat::Hwnd page);
plat::LResult outp_axial_opt_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp);
void outp_open_basement_opt(plat::Hwnd page);
plat::LResult outp_basement_opt_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp);

// OUT_MEMO: restores the dialog from record 0 (the basement options always, the rest when
// the record says so); writes record 0 from the dialog's controls and the settings. Only
// the first 216 frame-line and 16 floor entries have room in the record; entries beyond them
// are neither written nor read.
void outp_memo_load(plat::Hwnd dlg, plat::Hwnd paper_combo);
void outp_memo_save(plat::Hwnd dlg, plat::Hwnd paper_combo);

// The number at the start of an edit's text (blanks, a sign and digits: "9", "-2", "12abc");
// false when it holds none.
bool outp_edit_number(plat::Hwnd dlg, int id, int* value);

// The context help of a control of OUTDLG: the text of the help file's section of its help
// id, shown in a small popup at the control; null text closes an open popup.
void outp_show_help(plat::Hwnd dlg, int control);
