// The output selection run headless with scripts: the print settings and OUT_MEMO with its
// restore, the submission selection by edition, SELRMN's name match and its refusal of an
// empty choice, the context help, and the paper filter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/platform/dialog.h"
#include "common/platform/script.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/out_memo.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_memory.h"
#include "output/shell/outp_select.h"
#include "output/shell/tests/outp_test_support.h"

namespace {

using outp_test::OutpTest;
using verta_test::u8s;

constexpr const char8_t* kOpen = u8"window \"出力選択    PDF\"\n";

// "expect-help TEXT": a shown popup window holds a text control with TEXT.
void register_select_commands() {
  static bool done = false;
  if (done) return;
  done = true;
  plat::script_register("expect-help", [](plat::ScriptCall& c) {
    if (c.args.size() != 1) return plat::ScriptResult::fail("expected: TEXT");
    for (plat::Hwnd w : plat::screen_windows())
      for (plat::Hwnd k : plat::child_windows(w))
        if (plat::window_title(k) == c.args[0]) return plat::ScriptResult::done();
    return plat::ScriptResult::fail("no help shows " + plat::cp932_to_utf8(c.args[0]));
  });
}

class Select : public OutpTest {
 protected:
  void SetUp() override {
    OutpTest::SetUp();
    register_select_commands();
    put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
    outp_select_state() = OutSelState();
    frame_ = outp_test::plain_frame("SelectFrame");
  }
  void TearDown() override {
    GridState& g = outp_grid();
    iifree(g.lines);
    iifree(g.floors);
    g.lines = g.floors = nullptr;
    OutpTest::TearDown();
  }
  // Frame-line and floor lists of n and m entries, every one chosen, named "L%d" and "F%d".
  void lists(int n, int m) {
    GridState& g = outp_grid();
    g.lines = static_cast<PrintLineEntry*>(outp_galloc(sizeof(PrintLineEntry) * static_cast<size_t>(n)));
    g.floors = static_cast<PrintLineEntry*>(outp_galloc(sizeof(PrintLineEntry) * static_cast<size_t>(m)));
    g.line_count = n;
    g.floor_count = m;
    for (int i = 0; i < n; ++i) {
      g.lines[i] = PrintLineEntry{0, static_cast<int16_t>(i), {}, 1};
      std::snprintf(g.lines[i].name, sizeof g.lines[i].name, "L%d", static_cast<int16_t>(i));
    }
    for (int i = 0; i < m; ++i) {
      g.floors[i] = PrintLineEntry{static_cast<int16_t>(i), 0, {}, 1};
      std::snprintf(g.floors[i].name, sizeof g.floors[i].name, "F%d", static_cast<int16_t>(i));
    }
  }
  // Runs OUTDLG with a script (UTF-8); what it returned.
  int run(const std::string& script) {
    std::string err;
    EXPECT_TRUE(plat::script_load_text("timeout 5000\n" + script, &err)) << err;
    verta_test::Watchdog dog(30000);
    int r = outp_select_dialog(frame_);
    EXPECT_FALSE(dog.fired());
    EXPECT_TRUE(verta_test::script_errors().empty()) << verta_test::script_errors().front();
    verta_test::script_errors().clear();
    return r;
  }
  OutMemo memo() {
    OutMemo m{};
    wfc_close_all();
    EXPECT_EQ(wfc_rsize(F_OUT_MEMO), 752);
    EXPECT_NE(wfc_read(F_OUT_MEMO, 0, 1, &m), -1);
    return m;
  }
  plat::Hwnd frame_ = 0;
};

// OK in printer mode with 設定を保存: the record as the dialog held it, the print settings with
// the start page and margin made usable, and the next dialog restores it.
TEST_F(Select, PrinterSettingsAreSavedAndRestored) {
  lists(220, 18);
  GridState& g = outp_grid();
  g.lines[1].selected = 0;
  g.lines[215].selected = 0;
  g.floors[2].selected = 0;
  EXPECT_EQ(run(u8s(kOpen) + u8s(u8"ctl-click プリンタ\nctl-click 設定を保存\nctl-set #1302 0\nctl-set #1281 9\n"
                                 u8"ctl-select #1211 B4\nctl-select #1000 ﾃﾞｰﾀﾘｽﾄ-1\nctl-click #1030\nctl-click #1032\n"
                                 u8"expect-enabled OK 1\nctl-click OK\n")),
            1);
  OutMemo m = memo();
  EXPECT_EQ(m.start_page, 1);
  EXPECT_EQ(m.paper_index, 2);  // A3, A4, B4 are the papers kept
  EXPECT_EQ(m.margin, 9);
  EXPECT_EQ(m.printer, 1);
  EXPECT_EQ(m.keep, 1);
  EXPECT_EQ(m.show_date, 1);
  EXPECT_EQ(m.edition3, 0);
  EXPECT_EQ(m.axial, 1);
  EXPECT_EQ(m.seismic_axial, 1);
  EXPECT_EQ(m.items[10] + m.items[12], 2);
  int checked = 0;
  for (uint8_t b : m.items) checked += b;
  EXPECT_EQ(checked, 2);
  // 216 frame lines have room; the floors' bytes are the floors, not lines 216 to 219.
  EXPECT_EQ(m.lines[0], 1);
  EXPECT_EQ(m.lines[1], 0);
  EXPECT_EQ(m.lines[215], 0);
  EXPECT_EQ(m.floors[0], 1);
  EXPECT_EQ(m.floors[2], 0);
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(&m);
  for (size_t i = offsetof(OutMemo, zero497); i < offsetof(OutMemo, printer); ++i) EXPECT_EQ(raw[i], 0) << i;
  for (size_t i = offsetof(OutMemo, zero516); i < sizeof m; ++i) EXPECT_EQ(raw[i], 0) << i;
  // What the print job takes.
  EXPECT_EQ(outp_state().print_order, kOutpOrderItems);
  EXPECT_EQ(outp_state().print_count, 2);
  EXPECT_EQ(outp_select_state().start_page, 1);
  EXPECT_EQ(outp_select_state().margin, 5);
  EXPECT_EQ(outp_select_state().paper, 12);
  EXPECT_EQ(outp_select_state().edition, 0);
  EXPECT_EQ(outp_item(10)->chosen + outp_item(12)->chosen, 2);

  // Entries beyond the record's room keep their flag; the others come back from it.
  for (int i = 0; i < 220; ++i) g.lines[i].selected = 1;
  g.lines[218].selected = 0;
  for (int i = 0; i < 18; ++i) g.floors[i].selected = 1;
  EXPECT_EQ(run(u8s(kOpen) + u8s(u8"expect-checked #1006 1\nexpect-checked 設定を保存 1\nexpect-text #1302 1\n"
                                 u8"expect-text #1281 9\nexpect-selected #1211 B4\nexpect-enabled OK 1\n"
                                 u8"expect-enabled 提出用出力 1\nctl-select #1000 ﾃﾞｰﾀﾘｽﾄ-1\nexpect-checked #1030 1\n"
                                 u8"expect-checked #1031 0\nexpect-checked #1032 1\nctl-click ｷｬﾝｾﾙ\n")),
            0);
  EXPECT_EQ(g.lines[1].selected, 0);
  EXPECT_EQ(g.lines[215].selected, 0);
  EXPECT_EQ(g.lines[218].selected, 0);
  EXPECT_EQ(g.lines[217].selected, 1);
  EXPECT_EQ(g.floors[2].selected, 0);
  EXPECT_EQ(g.floors[17].selected, 1);
}

// Without 設定を保存 the next dialog opens as new: display target, its print items disabled.
TEST_F(Select, UnkeptSettingsOpenAsNewAndCancelSavesNothing) {
  lists(4, 3);
  EXPECT_EQ(run(u8s(kOpen) + u8s(u8"ctl-click プリンタ\nctl-select #1000 ﾃﾞｰﾀﾘｽﾄ-1\nctl-click #1030\nctl-click OK\n")), 1);
  EXPECT_EQ(memo().keep, 0);
  EXPECT_EQ(run(u8s(kOpen) + u8s(u8"expect-checked #1005 1\nexpect-enabled OK 0\nexpect-enabled #1302 0\n"
                                 u8"ctl-select #1000 ﾃﾞｰﾀﾘｽﾄ-1\nexpect-checked #1030 0\nctl-click #1030\n"
                                 u8"expect-enabled OK 1\nexpect-enabled 提出用出力 0\nkey Escape\n")),
            0);
  EXPECT_EQ(outp_state().print_count, 1);  // from the first run; Escape asked for nothing
  EXPECT_EQ(memo().items[10], 1);
}

// 提出用出力選択 checks the class-1 items in その１, also the class-3 items in その３, and never
// unchecks a box; 提出用出力 asks first and stays on Cancel.
TEST_F(Select, SubmissionSelectionByEdition) {
  lists(4, 3);
  const std::string cal2 = u8s(u8"ctl-select #1000 計算結果-2\n");
  EXPECT_EQ(run(u8s(kOpen) + u8s(u8"ctl-click プリンタ\n") + cal2 +
                u8s(u8"ctl-click #1124\nctl-click 提出用出力選択\nexpect-checked #1123 1\nexpect-checked #1124 1\n"
                    u8"expect-checked #1130 0\nexpect-checked #1146 1\nctl-click 提出用出力\n"
                    u8"expect-message 提出用の順序でプリントアウトします\nanswer Cancel\n"
                    u8"window \"出力選択    PDF\"\nctl-click その３\nctl-click 提出用出力選択\nexpect-checked #1130 1\n"
                    u8"ctl-click 提出用出力\nanswer OK\n")),
            1);
  EXPECT_EQ(outp_state().print_order, kOutpOrderSubmission);
  EXPECT_EQ(outp_select_state().edition, 3);
  EXPECT_EQ(outp_item(104)->chosen, 1);
  EXPECT_EQ(outp_item(110)->chosen, 1);
  EXPECT_EQ(outp_item(54)->chosen, 0);  // class 0
  int chosen = 0;
  for (int row = 0; row < kItemRows; ++row) chosen += outp_item(row)->chosen;
  EXPECT_EQ(outp_state().print_count, chosen + 1);
  EXPECT_EQ(memo().edition3, 1);
}

// A row whose template was refused at start is left out of the submission selection, and the
// refusal (its file and line) is shown on screen the first time the row would be chosen, not
// again on the next choice.
TEST_F(Select, ARefusedTemplateIsShownOnceWhenItsItemIsChosen) {
  lists(4, 3);
  outp_item(103)->available = 0;
  outp_item_state().template_problem[103] = "C-14.WS 12: bad line";
  EXPECT_EQ(run(u8s(kOpen) + u8s(u8"ctl-click プリンタ\nctl-select #1000 計算結果-2\nctl-click 提出用出力選択\n"
                                 u8"expect-message \"C-14.WS 12: bad line\"\nanswer OK\n"
                                 u8"window \"出力選択    PDF\"\nexpect-checked #1123 0\nexpect-checked #1146 1\n"
                                 u8"ctl-click 提出用出力選択\nexpect-checked #1123 0\nctl-click 提出用出力\n"
                                 u8"expect-message 提出用の順序でプリントアウトします\nanswer OK\n")),
            1);
  EXPECT_EQ(outp_item(103)->chosen, 0);
  EXPECT_EQ(outp_item(126)->chosen, 1);
}

// SELRMN: a name is found by its first five bytes (an earlier entry sharing them is the one
// marked); an empty choice is refused with its message; Cancel keeps the list.
TEST_F(Select, FrameLineChoiceMatchesFiveBytesAndRefusesNothing) {
  lists(3, 2);
  GridState& g = outp_grid();
  std::snprintf(g.lines[0].name, sizeof g.lines[0].name, "%s", "ABCDE1");
  std::snprintf(g.lines[1].name, sizeof g.lines[1].name, "%s", "ABCDE2");
  g.lines[0].selected = g.lines[1].selected = 0;
  EXPECT_EQ(run(u8s(kOpen) + u8s(u8"ctl-click 印刷用ﾌﾚｰﾑ指定\nwindow 印刷用ﾌﾚｰﾑ指定\nctl-select #2020 ABCDE2\n"
                                 u8"ctl-click \"<- 追加\"\nctl-click OK\n"
                                 u8"window \"出力選択    PDF\"\nctl-click ｷｬﾝｾﾙ\n")),
            0);
  EXPECT_EQ(g.lines[0].selected, 1);
  EXPECT_EQ(g.lines[1].selected, 0);
  EXPECT_EQ(g.lines[2].selected, 1);
  EXPECT_EQ(run(u8s(kOpen) + u8s(u8"ctl-click 印刷用ﾌﾚｰﾑ指定\nwindow 印刷用ﾌﾚｰﾑ指定\nctl-click すべてｸﾘｱ\n"
                                 u8"ctl-click OK\nexpect-message 出力する架構が選択されていません\nanswer OK\n"
                                 u8"window 印刷用ﾌﾚｰﾑ指定\nctl-click ｷｬﾝｾﾙ\n"
                                 u8"window \"出力選択    PDF\"\nctl-click 印刷用代表階指定\nwindow 印刷用代表階指定\n"
                                 u8"ctl-select #2018 F1\nctl-click \"削除 ->\"\nctl-click OK\n"
                                 u8"window \"出力選択    PDF\"\nctl-click ｷｬﾝｾﾙ\n")),
            0);
  EXPECT_EQ(g.lines[0].selected + g.lines[2].selected, 2);  // Cancel kept the list
  EXPECT_EQ(g.floors[0].selected, 1);
  EXPECT_EQ(g.floors[1].selected, 0);
}

// Dialogs 552 and 553 keep their options; the basement options come back from OUT_MEMO
// whatever 設定を保存 says.
TEST_F(Select, OptionDialogsAndBasementOptions) {
  lists(4, 3);
  EXPECT_EQ(run(u8s(kOpen) + u8s(u8"ctl-select #1000 計算結果-1\nctl-click #1240\nwindow 壁軸力伏図\n"
                                 u8"ctl-click 地震用軸力表示\nctl-click OK\nwindow \"出力選択    PDF\"\n"
                                 u8"ctl-select #1000 計算結果-3\nctl-click #1312\nwindow 地下室の設計応力指定\n"
                                 u8"ctl-click 応力図出力\nctl-click 浮力\nctl-select #1313 2\nctl-click OK\n"
                                 u8"window \"出力選択    PDF\"\nctl-select #1000 ﾃﾞｰﾀﾘｽﾄ-1\nctl-click #1030\n"
                                 u8"ctl-click OK\n")),
            1);
  OutMemo m = memo();
  EXPECT_EQ(m.axial, 1);
  EXPECT_EQ(m.seismic_axial, 0);
  EXPECT_EQ(m.basement_diagrams, 1);
  EXPECT_EQ(m.basement_cases[3], 1);
  EXPECT_EQ(m.basement_cases[0], 0);
  EXPECT_EQ(m.per_sheet, 2);
  outp_select_state().basement_diagrams = 0;
  EXPECT_EQ(run(u8s(kOpen) + u8s(u8"ctl-click ｷｬﾝｾﾙ\n")), 0);
  EXPECT_EQ(outp_select_state().basement_diagrams, 1);
  EXPECT_EQ(outp_select_state().per_sheet, 2);
  EXPECT_EQ(outp_select_state().seismic_axial, 1);  // not kept: the dialog starts with both on
}

// F1 shows the help text of the focused control's section.
TEST_F(Select, F1ShowsTheHelpOfTheFocusedControl) {
  lists(4, 3);
  put("c/ODRIX4/RAVLET.HLP", plat::utf8_to_cp932(u8s(u8"[CONTENTS]\r\n目次\r\n[1000]\r\n項目の分類です。\r\n"
                                                     u8"[1020]\r\n出力する項目です。\r\n")));
  EXPECT_EQ(run(u8s(kOpen) + u8s(u8"key F1\nexpect-help 項目の分類です。\nctl-select #1000 ﾃﾞｰﾀﾘｽﾄ-1\n"
                                 u8"ctl-click #1030\nkey F1\nexpect-help 出力する項目です。\nwindow \"出力選択    PDF\"\n"
                                 u8"ctl-click ｷｬﾝｾﾙ\n")),
            0);
}

TEST(PaperFilter, KeepsLargePapersUpToTheEndAndFindsA4) {
  auto paper = [](int code, int w, int h) {
    PaperEntry e{};
    e.code = code;
    e.width = w;
    e.height = h;
    return e;
  };
  struct Case {
    std::vector<PaperEntry> in;
    std::vector<int> codes;
    int default_index;
  } cases[] = {
      {{paper(1, 2159, 2794), paper(8, 2970, 4200), paper(9, 2100, 2970), paper(11, 1480, 2100), paper(12, 2570, 3640)},
       {8, 9, 12},
       1},
      {{paper(9, 2100, 2970), paper(0, 3000, 4000), paper(8, 2970, 4200)}, {9}, 0},  // code 0 ends the list
      {{paper(5, 1999, 3000), paper(6, 2000, 2899), paper(7, 2000, 2900)}, {7}, -1},
      {{}, {}, -1},
  };
  for (Case& c : cases) {
    int32_t def = -1;
    EXPECT_EQ(outp_paper_filter(c.in, &def), static_cast<int>(c.codes.size()));
    std::vector<int> got;
    for (const PaperEntry& e : c.in) got.push_back(e.code);
    EXPECT_EQ(got, c.codes);
    EXPECT_EQ(def, c.default_index);
  }
}

}  // namespace
