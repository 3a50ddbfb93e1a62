// Print job: the two passes over the chosen items in item or submission order, the per-code
// printing of an item, the progress dialog PMES and the abort procedure.
#include "output/shell/outp_print_job.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/messages.h"
#include "common/platform/msgbox.h"
#include "common/platform/text.h"
#include "common/storage/fnd_references.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ccpm.h"
#include "common/tables/chkrsl.h"
#include "output/diagrams/dgm_pages.h"
#include "output/drawings/drw_view.h"
#include "output/itemdata/idat_fd_sections.h"
#include "output/print/prn_page.h"
#include "output/report/itm_engine.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_main.h"
#include "output/shell/outp_select.h"

// The submission order: the items in the order of the document that is submitted for
// approval, with the chapter each prints under, the page breaks and the entries of edition その３.
const SubmissionRow kSubmissionOrder[kSubmissionRows] = {
    // 1. general: the cover and the overview sheet; then the contents
    {70, 0, 0, 0}, {71, 0, 1, 0},
    {129, 13, 1, 0},
    {126, 0, 0, 0}, {12, 0, 0, 0}, {11, 0, 0, 0}, {60, 0, 0, 0}, {61, 0, 1, 0},
    {13, 0, 0, 0}, {14, 0, 0, 0}, {15, 0, 1, 0},
    {43, 0, 0, 3}, {44, 0, 0, 3}, {45, 0, 0, 3}, {46, 0, 0, 3}, {51, 0, 0, 3}, {101, 0, 1, 3},
    // 2. design policy and materials
    {72, 1, 0, 0}, {73, 1, 1, 0},
    // 3. use of the program
    {69, 2, 0, 0}, {127, 2, 0, 0}, {128, 2, 1, 0},
    // 4. loads and external forces
    {74, 3, 0, 0}, {75, 3, 0, 0}, {76, 3, 0, 0}, {25, 3, 0, 0}, {26, 3, 0, 0}, {27, 3, 0, 0}, {57, 3, 1, 0},
    // 5. preparatory calculation
    {28, 4, 0, 0}, {29, 4, 0, 0}, {125, 4, 0, 0}, {77, 4, 0, 0}, {78, 4, 0, 0}, {79, 4, 0, 0}, {80, 4, 1, 0},
    {81, 4, 0, 0}, {82, 4, 0, 0}, {120, 4, 1, 0},
    {122, 4, 1, 0},
    {100, 4, 1, 0},
    {88, 4, 0, 0}, {90, 4, 0, 0}, {91, 4, 0, 0}, {92, 4, 0, 0}, {89, 4, 0, 0}, {121, 4, 1, 0},
    {93, 4, 0, 3}, {94, 4, 1, 3},
    // 6. stress analysis
    {97, 5, 0, 0}, {98, 5, 0, 0}, {99, 5, 1, 0},
    {203, 5, 1, 0},
    {95, 5, 0, 3}, {96, 5, 1, 3},
    // 7. section checks
    {31, 6, 0, 0}, {32, 6, 0, 0}, {33, 6, 0, 0}, {34, 6, 0, 0}, {35, 6, 0, 0}, {103, 6, 0, 0}, {107, 6, 1, 0},
    {104, 6, 0, 0}, {108, 6, 0, 0}, {105, 6, 0, 0}, {109, 6, 0, 0}, {106, 6, 1, 0},
    {200, 6, 0, 0}, {201, 6, 0, 0}, {202, 6, 1, 0},
    // 8. wall quantity
    {83, 7, 0, 0}, {84, 7, 0, 0}, {85, 7, 1, 0},
    // 9. drift, stiffness ratio and eccentricity
    {86, 8, 0, 0}, {87, 8, 1, 0},
    // 10. ultimate lateral strength
    {118, 9, 0, 0}, {115, 9, 0, 0}, {114, 9, 0, 0}, {119, 9, 1, 0},
    {123, 9, 0, 0}, {110, 9, 0, 0}, {111, 9, 0, 0}, {112, 9, 0, 0}, {113, 9, 0, 0}, {116, 9, 0, 0}, {117, 9, 1, 0},
    // total bending resistance
    {204, 14, 0, 0}, {205, 14, 0, 0}, {206, 14, 0, 0}, {207, 14, 0, 0}, {208, 14, 0, 0}, {209, 14, 1, 0},
    // 11. data echo
    {10, 10, 0, 0}, {39, 10, 0, 0}, {16, 10, 0, 0}, {17, 10, 0, 0}, {18, 10, 0, 0}, {19, 10, 0, 0}, {53, 10, 0, 0},
    {55, 10, 0, 0}, {20, 10, 0, 0}, {21, 10, 0, 0}, {22, 10, 0, 0}, {23, 10, 0, 0}, {24, 10, 0, 0}, {30, 10, 0, 0},
    {36, 10, 0, 0}, {37, 10, 0, 0}, {38, 10, 0, 0}, {40, 10, 0, 0}, {41, 10, 0, 0}, {47, 10, 0, 0}, {48, 10, 0, 0},
    {49, 10, 0, 0}, {56, 10, 0, 0}, {62, 10, 0, 0}, {63, 10, 0, 0}, {50, 10, 0, 0}, {52, 10, 0, 0}, {102, 10, 1, 0},
    // master lists
    {0, 11, 0, 3}, {1, 11, 0, 3}, {2, 11, 0, 3}, {3, 11, 0, 3}, {4, 11, 0, 3}, {5, 11, 1, 3},
    // 14. foundations
    {132, 13, 0, 0}, {130, 13, 0, 0}, {131, 13, 0, 0}, {133, 13, 0, 0}, {134, 13, 0, 0}, {135, 13, 0, 0},
    {136, 13, 0, 0}, {137, 13, 1, 0},
    {138, 13, 0, 0}, {140, 13, 0, 0}, {141, 13, 0, 0}, {142, 13, 0, 0}, {143, 13, 0, 0}, {144, 13, 1, 0},
    {160, 13, 0, 0}, {161, 13, 0, 0}, {162, 13, 0, 0}, {163, 13, 0, 0}, {164, 13, 0, 0}, {165, 13, 0, 0},
    {166, 13, 0, 0}, {167, 13, 1, 0},
    {168, 13, 0, 0}, {169, 13, 0, 0}, {170, 13, 0, 0}, {171, 13, 0, 0}, {172, 13, 0, 0}, {173, 13, 0, 0},
    {174, 13, 0, 0}, {175, 13, 0, 0}, {176, 13, 0, 0}, {177, 13, 0, 0}, {178, 13, 0, 0}, {179, 13, 0, 0},
    {180, 13, 0, 0}, {181, 13, 0, 0}, {182, 13, 0, 0}, {183, 13, 1, 0},
    // 15. basement: the input list, the design with its diagrams, the slabs, the reactions
    // and the sliding check. A basement designed and chosen is part of the document: left out,
    // its chosen pages would vanish from the submission without a word.
    {190, 15, 0, 0}, {191, 15, 0, 0}, {192, 15, 0, 0}, {193, 15, 0, 0}, {194, 15, 1, 0},
};

const char kChapterTitle[kChapterTitles][kChapterTitleBytes] = {
    "《          1. 一般事項          》",
    "《     2. 設計方針と使用材料     》",
    "《    3. プログラムの使用状況    》",
    "《      4. 荷重・外力の条件      》",
    "《          5. 準備計算          》",
    "《          6. 応力解析          》",
    "《          7. 断面検定          》",
    "《            8. 壁量            》",
    "《9. 層間変形角・剛性率・偏心率等》",
    "《       10. 保有水平耐力        》",
    "《       11. データエコー        》",
    "《         マスターリスト        》",
    "《         13. 総合所見          》",
    "《           14. 基礎            》",
    "《 10.総曲げ抵抗モーメントの算定 》",
    "《        15.地下室の設計        》",
};

namespace {

constexpr int kPassCounting = 2, kPassPrinting = 1;
constexpr int kDocNameBytes = 30;
constexpr int kOutpPrintJobCodePileNm = -901, kOutpPrintJobCodePileBearing = -911, kCodeBasement = 607;
constexpr int kCategoryPileNm = 9;
constexpr int kFirstFoundationGroup = 6;
constexpr int kFoundationChapter = 13;

// Edition その３ prints chapters 8 and 10 under the titles of the chapters after them.
struct ChapterSwap {
  int chapter, title;
};
constexpr ChapterSwap kEdition3Titles[] = {{8, 9}, {10, 11}};

// Headings of the groups in item order.
const char* group_heading(int group) {
  switch (group) {
    case 0: return "＊＊＊   マスターリスト   ＊＊＊";
    case 1:
    case 2: return "＊＊＊    データリスト    ＊＊＊";
    case 3:
    case 4:
    case 5: return "＊＊＊　　計算結果出力　　＊＊＊";
    default: return "＊＊＊　　基礎 出力　　＊＊＊";
  }
}

bool outp_print_job_chosen(int row) {
  const ReportItem* it = outp_item(row);
  return it && it->chosen == 1;
}

bool is_plain_drawing(int code) { return code <= -100 && code != kOutpPrintJobCodePileNm && code != kOutpPrintJobCodePileBearing; }

// A project that no calculation step has run on prints its input and zeros where results
// belong: a sheet before the report says so, and the run log and standard error. The sheet has
// no header and no page number, so the pages after it are numbered as ever.
constexpr const char* kUncalculated = "一貫計算を実行していません：計算結果はありません";
constexpr int kUncalculatedColumn = 10, kUncalculatedRow = 10;
constexpr int kCodeOverviewSheet = 20, kCodeDesignOverview = 310;
constexpr int kUncalculatedNoteColumn = 2;

void uncalculated_sheet() {
  prn_text(kUncalculatedColumn, kUncalculatedRow, kUncalculated);
  prn_end_page();
}

void tell_uncalculated() {
  const std::string line = plat::box_line(kUncalculated, "notice") + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  wfc_log((std::string(kUncalculated) + "\n").c_str());
}

// The foundation and basement steps run only when ticked: results of theirs stored before
// their input last changed (the step's completion mark clear while the project has lists for
// it) are not printed as current. A sheet before the report names them, as do the run log and
// standard error. The sheet's lines; none when no such result is among the items chosen.
// The result items: the second foundation tab, and the basement's after its input.
constexpr int kRowFoundationFirst = 160, kRowFoundationLast = 189, kRowBasementFirst = 191, kRowBasementLast = 194;

bool any_chosen(int first, int last) {
  for (int row = first; row <= last; ++row)
    if (outp_print_job_chosen(row)) return true;
  return false;
}

std::vector<std::string> stale_results_lines() {
  const uint32_t done = outp_state().ccpm.done_bits;
  const bool foundations = any_chosen(kRowFoundationFirst, kRowFoundationLast) && !(done & kCcpmFoundationsDone) &&
                           wfc_holds_named_record(F_KSLIST);
  const bool basement = any_chosen(kRowBasementFirst, kRowBasementLast) && !(done & kCcpmBasementDone) &&
                        wfc_holds_named_record(F_BOX_INP);
  const char* steps = foundations && basement ? "基礎と地下室の設計" : foundations ? "基礎" : basement ? "地下室の設計" : nullptr;
  if (!steps) return {};
  return {plat::sformat("%sは入力の変更後に計算していません", steps),
          plat::sformat("印刷する%sの計算結果は現在の入力のものではありません", steps),
          plat::sformat("（計算処理で%sにチェックして実行して下さい）", steps)};
}

// A pile group, load-concentration list or foundation-girder list that names no list or a
// list of another kind is not printed as if the foundations took it: the foundation step leaves
// it out. Where such a reference is printed (the load-concentration lists, the foundation-girder
// data and the horizontal resistance) or foundation results are, the same sheet names each one
// with the data check's finding; the horizontal resistance marks its group besides.
constexpr int kRowFoundationLists = 135, kRowFoundationGirders = 136, kRowResistance = 138;
constexpr size_t kReferences = 25;  // references named on the sheet, two lines each; the rest counted

std::vector<std::string> bad_reference_lines() {
  if (!outp_print_job_chosen(kRowFoundationLists) && !outp_print_job_chosen(kRowFoundationGirders) && !outp_print_job_chosen(kRowResistance) &&
      !any_chosen(kRowFoundationFirst, kRowFoundationLast))
    return {};
  const std::vector<FndReference> found = fnd_bad_references();
  if (found.empty()) return {};
  std::vector<std::string> lines = {"基礎の入力に、無いリストか種類の違うリストを指定した箇所があります",
                                    "（基礎の計算では除かれています。水平抵抗では※印のグループ）"};
  for (size_t i = 0; i < found.size() && i < kReferences; ++i) {
    lines.push_back(found[i].where + "：");
    lines.push_back(std::string("　") + chkrsl_message(found[i].code));
  }
  if (found.size() > kReferences)
    lines.push_back(plat::sformat("ほか%d件（チェックで確認して下さい）", static_cast<int>(found.size() - kReferences)));
  return lines;
}

void stale_results_sheet(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) prn_text(kUncalculatedColumn, kUncalculatedRow + static_cast<int>(i), lines[i]);
  prn_end_page();
}

// The sheet's lines on standard error and in the run log, one paragraph each (its blank line
// parts them).
void tell_stale_results(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i <= lines.size(); ++i) {
    if (i < lines.size() && !lines[i].empty()) {
      text += lines[i];
      continue;
    }
    if (text.empty()) continue;
    const std::string line = plat::box_line(text, "notice") + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    wfc_log((text + "\n").c_str());
    text.clear();
  }
}

// The lines of the sheet before the report: results out of date, then stale references.
std::vector<std::string> notice_lines() {
  std::vector<std::string> lines = stale_results_lines();
  std::vector<std::string> references = bad_reference_lines();
  if (!lines.empty() && !references.empty()) lines.emplace_back();
  lines.insert(lines.end(), references.begin(), references.end());
  return lines;
}

void set_counting(int on) {
  prn_set_counting(on);
  outp_state().counting = on;
}

// Prints one row by its code.
void print_row(int row) {
  PrintJobState& j = outp_job_state();
  plat::PrinterDc* dc = prn_state().grid.dc.get();
  int code = outp_item(row)->code;
  if (code == kOutpPrintJobCodePileNm) {
    drw_shared().category = kCategoryPileNm;
    pnm_print(dc, row, j.printed_before);
  } else if (code == kOutpPrintJobCodePileBearing) {
    pbc_print();
  } else if (code <= -100) {
    drw_shared().category = static_cast<int16_t>(code / -100);
    drw_print(dc, row, j.printed_before);
  } else {
    if (code == kCodeBasement) dgm_basement_pages(dc, j.printed_before);
    itm_engine(itm_mode::print, row, 0, nullptr, nullptr, 0, 0);
    // The first sheets show figures of the calculation (the areas of the storeys, the
    // calculation's number and date): without one they are zeros or blank, which the sheet
    // says under its table.
    if (outp_state().uncalculated && (code == kCodeOverviewSheet || code == kCodeDesignOverview) &&
        prn_rows_used() + 2 < prn_rows_per_page())
      prn_text(kUncalculatedNoteColumn, prn_rows_used() + 2, kUncalculated);
  }
}

// After every item: the tests' look, then the messages that wait (PMES's cancel among them).
bool cancelled_after(int row) {
  PrintJobState& j = outp_job_state();
  if (j.after_item) j.after_item(row);
  outp_abort_proc(prn_state().grid.dc.get(), 0);
  return j.cancel != 0;
}

void show_counter(int n) {
  PrintJobState& j = outp_job_state();
  if (j.pmes && plat::is_window(j.pmes)) plat::set_item_text(j.pmes, outp_pmes::counter, std::to_string(n));
}

void step_progress() {
  PrintJobState& j = outp_job_state();
  if (j.pmes && plat::is_window(j.pmes)) plat::send_item_message(j.pmes, outp_pmes::progress, plat::pbm::step_it);
}

void progress_range(int max) {
  PrintJobState& j = outp_job_state();
  if (!j.pmes || !plat::is_window(j.pmes)) return;
  plat::send_item_message(j.pmes, outp_pmes::progress, plat::pbm::set_range, 0, max);
  plat::send_item_message(j.pmes, outp_pmes::progress, plat::pbm::set_pos, 0);
  plat::send_item_message(j.pmes, outp_pmes::progress, plat::pbm::set_step, 1);
}

bool later_group_chosen(int group) {
  for (int g = group + 1; g < kItemGroups; ++g) {
    const ItemGroup* grp = outp_group(g);
    for (int row = grp->first_row; row <= grp->last_row; ++row)
      if (outp_print_job_chosen(row)) return true;
  }
  return false;
}

// The foundation beams left without a section check follow the foundation-beam item. Where
// no beam was checked at all that item has nothing and cannot be chosen; their list then
// stands in its place whenever the foundation chapter prints, so that the chapter never leaves
// a foundation beam out without saying why (nothing prints when every beam was checked).
// The beams of the frame that the beam check left without a sheet stand likewise in the place
// of its item, whenever another item of its group prints.
bool group_chosen_beside(int row) {
  for (int g = 0; g < kItemGroups; ++g) {
    const ItemGroup* grp = outp_group(g);
    if (row < grp->first_row || row > grp->last_row) continue;
    for (int r = grp->first_row; r <= grp->last_row; ++r)
      if (r != row && outp_print_job_chosen(r)) return true;
  }
  return false;
}

bool unchecked_beams_in_place(int row) {
  if (outp_print_job_chosen(row) || outp_item(row)->available) return false;
  if (row == kRowBeamChecks) return group_chosen_beside(row);
  // The foundation groups are the last: some item of them is chosen.
  return row == kRowFoundationBeams && later_group_chosen(kFirstFoundationGroup - 1);
}

void print_unchecked_in_place(int row) {
  if (row == kRowBeamChecks)
    idat_print_unchecked_frame_beams();
  else
    idat_fd_print_unchecked_beams();
}

bool later_entry_chosen(int entry) {
  for (int e = entry + 1; e < kSubmissionRows; ++e)
    if (outp_print_job_chosen(kSubmissionOrder[e].row)) return true;
  return false;
}

// One pass in item order; false when the job was cancelled.
bool item_order_pass() {
  PrintJobState& j = outp_job_state();
  OutpState& s = outp_state();
  progress_range(kItemRows);
  for (int g = 0; g < kItemGroups; ++g) {
    const ItemGroup* grp = outp_group(g);
    int foundation = g >= kFirstFoundationGroup ? 1 : 0;
    prn_set_header_title(group_heading(g), foundation);
    for (int row = grp->first_row; row <= grp->last_row; ++row) {
      if (outp_print_job_chosen(row)) {
        show_counter(row + 1);
        print_row(row);
        if (is_plain_drawing(outp_item(row)->code)) prn_set_header_title(group_heading(g), foundation);
        j.printed_before = 1;
        s.item_printed = 1;
        if (cancelled_after(row)) return false;
      }
      if (unchecked_beams_in_place(row)) print_unchecked_in_place(row);
      step_progress();
    }
    if ((g == 0 || g == 2) && s.item_printed && later_group_chosen(g)) prn_end_page();
    s.item_printed = 0;
  }
  return true;
}

// One pass in submission order; false when the job was cancelled.
bool submission_pass(int edition) {
  PrintJobState& j = outp_job_state();
  OutpState& s = outp_state();
  progress_range(kSubmissionRows);
  for (int e = 0; e < kSubmissionRows; ++e) {
    const SubmissionRow& sr = kSubmissionOrder[e];
    show_counter(e + 1);
    if (outp_print_job_chosen(sr.row) && (sr.edition == 0 || sr.edition == edition)) {
      prn_set_header_title(outp_chapter_title(sr.chapter, edition), sr.chapter == kFoundationChapter ? 1 : 0);
      print_row(sr.row);
      j.printed_before = 1;
      s.item_printed = 1;
    } else if (unchecked_beams_in_place(sr.row) && (sr.edition == 0 || sr.edition == edition)) {
      prn_set_header_title(outp_chapter_title(sr.chapter, edition), sr.chapter == kFoundationChapter ? 1 : 0);
      print_unchecked_in_place(sr.row);
    }
    step_progress();
    if (sr.brk && later_entry_chosen(e)) {
      prn_end_page();
      s.item_printed = 0;
    }
    if (cancelled_after(sr.row)) return false;
  }
  return true;
}

plat::DialogTemplate pmes_template() {
  using plat::DialogItem;
  plat::DialogTemplate t;
  t.caption = "印刷中";
  t.style = plat::dialog_style | plat::ds::center | plat::style::visible;
  t.cx = 180;
  t.cy = 86;
  t.items = {DialogItem{-1, plat::ctl::static_class, plat::ss::icon, "info", 8, 8, 20, 20},
             DialogItem{-1, plat::ctl::static_class, plat::ss::left, "印刷中...", 36, 8, 80, 10},
             DialogItem{outp_pmes::printer, plat::ctl::static_class, plat::ss::left_no_wrap, "", 36, 20, 100, 10},
             DialogItem{outp_pmes::counter, plat::ctl::static_class, plat::ss::right, "", 140, 20, 32, 10},
             DialogItem{outp_pmes::progress, plat::ctl::progress_class, 0, "", 8, 36, 164, 10},
             DialogItem{plat::id::cancel, plat::ctl::button_class, plat::bs::push | plat::style::tab_stop, "ｷｬﾝｾﾙ", 65,
                        56, 50, 16}};
  return t;
}

}  // namespace

PrintJobState& outp_job_state() {
  static PrintJobState s;
  return s;
}

const char* outp_chapter_title(int chapter, int edition) {
  if (chapter < 0 || chapter >= kChapterTitles) return "";
  if (edition == 3)
    for (const ChapterSwap& c : kEdition3Titles)
      if (c.chapter == chapter) return kChapterTitle[c.title];
  return kChapterTitle[chapter];
}

plat::LResult outp_print_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam, plat::LParam) {
  PrintJobState& j = outp_job_state();
  switch (kind) {
    case plat::dm::init:
      plat::set_item_text(dlg, outp_pmes::printer, plat::default_printer().device);
      return 1;
    case plat::msg::paint:
      return 0;  // the default painting
    case plat::msg::command:
      // Its only button: ｷｬﾝｾﾙ (and Escape, and the close box).
      j.cancel = 1;
      if (j.frame) plat::enable_window(j.frame, true);
      plat::destroy_window(dlg);
      j.pmes = 0;
      return 1;
    default:
      return 0;
  }
}

int outp_abort_proc(plat::PrinterDc*, int) {
  PrintJobState& j = outp_job_state();
  plat::Message m;
  while (!j.cancel && plat::peek_message(m, true)) {
    if (m.kind == plat::msg::quit) {  // for the program's own loop
      plat::post_quit(static_cast<int>(m.wp));
      break;
    }
    if (j.pmes && plat::is_window(j.pmes) && plat::is_dialog_message(j.pmes, m)) continue;
    plat::translate_message(m);
    plat::dispatch_message(m);
  }
  return j.cancel ? 0 : 1;
}

int outp_print_job(plat::Hwnd frame, int order) {
  OutpState& s = outp_state();
  OutSelState& sel = outp_select_state();
  PrintJobState& j = outp_job_state();
  j.cancel = 0;
  j.pmes = 0;
  j.frame = frame;
  std::memset(s.page_index, 0, sizeof s.page_index);
  const OutpHeldElements held;
  set_counting(1);
  for (int pass : {kPassCounting, kPassPrinting}) {
    prn_set_page(sel.start_page);
    prn_clear_rows_used();
    s.drawing_printed = 0;
    if (pass == kPassCounting) {
      // Without a printer nothing is printed; the counting stops with the job.
      if (!plat::default_printer().ok) {
        set_counting(0);
        return -1;
      }
      prn_set_project_name(std::string(s.webase.project_name, strnlen(s.webase.project_name, sizeof s.webase.project_name)));
      std::string name = plat::sjis_cut(s.title, kDocNameBytes);
      plat::PrinterDc* dc = prn_open_doc(0, sel.start_page, static_cast<int16_t>(sel.show_date), name,
                                         outp_version(), s.ccpm.word4, sel.paper, s.calc_date, sel.edition, sel.margin);
      if (!dc) {
        set_counting(0);
        return -1;
      }
      plat::enable_window(frame, false);
      j.cancel = 0;
      j.pmes = plat::create_dialog(pmes_template(), frame, outp_print_dlg_proc);
      dc->set_abort_proc([](plat::PrinterDc& d, int code) { return outp_abort_proc(&d, code); });
    }
    if (s.uncalculated) {
      if (pass == kPassPrinting) tell_uncalculated();
      uncalculated_sheet();
    } else if (const std::vector<std::string> stale = notice_lines(); !stale.empty()) {
      if (pass == kPassPrinting) tell_stale_results(stale);
      stale_results_sheet(stale);
    }
    j.printed_before = 0;
    s.item_printed = 0;
    bool done = order == kOutpOrderSubmission ? submission_pass(sel.edition) : item_order_pass();
    set_counting(0);
    if (!done) break;
  }
  set_counting(0);
  prn_end_doc(j.cancel);
  plat::enable_window(frame, true);
  if (j.pmes && plat::is_window(j.pmes)) plat::destroy_window(j.pmes);
  j.pmes = 0;
  j.frame = 0;
  return 1;
}
