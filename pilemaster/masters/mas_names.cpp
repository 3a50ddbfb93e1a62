// Guideline and pile-type name screens: lists of name, sub-name and number, edited in the
// records of the work pointer.
#include <cstdio>
#include <cstring>
#include <string>

#include "pilemaster/host/xs_host.h"
#include "pilemaster/host/xw_screen.h"
#include "pilemaster/masters/mas_formula.h"
#include "pilemaster/masters/mas_menu.h"

namespace {

constexpr int kMasNamesBlack = 40, kMasNamesGold = 156, kMasNamesNavy = 78, kMasNamesPanel = 149, kMasNamesValueFg = 0;
constexpr int kNameWidth = 32, kSubWidth = 8;

ListColumn g_columns[3];
int g_guideline = 0;  // the guideline of the pile-type screen

void setup_columns() {
  std::memset(g_columns, 0, sizeof g_columns);
  const int cols[] = {40, 80, 100}, widths[] = {kNameWidth, kSubWidth, 1};
  const char* formats[] = {"%s", "%s", "%d"};
  for (int c = 0; c < 3; ++c) {
    g_columns[c].col = cols[c];
    g_columns[c].row = 5;
    g_columns[c].width = widths[c];
    std::strcpy(g_columns[c].format, formats[c]);
  }
}

// A value text from a fixed-width field: its bytes up to the first NUL, or blanks when empty.
void fill_text(char* value, const char* field, size_t width) {
  const size_t n = strnlen(field, width);
  if (n == 0)
    std::memset(value, ' ', width);
  else
    std::memcpy(value, field, n);
  value[n == 0 ? width : n] = '\0';
}

// A typed value into a fixed-width field, NUL-padded when shorter; a value of the full width
// fills it without an end byte.
void store_text(char* field, const char* value, size_t width) {
  const size_t n = strnlen(value, width);
  std::memcpy(field, value, n);
  std::memset(field + n, 0, width - n);
}

void text(int x, int y, const char* s, int fg, int bg) {
  xw_set_fg(fg);
  xw_set_bg(bg);
  xw_text(0, x, y, s);
}

// Reads a number the user typed and stores it when it has a digit and lies in 0 to max;
// the stored number is printed back either way. 0 when stored.
int store_number(ListColumn* col, int row, int8_t* field, int max) {
  int result = 1;
  if (fe_typed()) {
    bool found = false;
    const long n = mas_read_int(col->values[row], &found);
    if (found && n >= 0 && n <= max) {
      *field = static_cast<int8_t>(n);
      result = 0;
    }
  }
  std::snprintf(col->values[row], kFeListValue, "%d", *field);
  return result;
}

void run_list(int rows, FeListCheck check) {
  FormHead head = {mas_window(), 3, rows, rows, kMasNamesGold, kMasNamesBlack, kMasNamesValueFg, kMasNamesBlack};
  fe_set_after_edit_list(check);
  fe_edit_list(&head, g_columns);
  fe_set_after_edit_list(nullptr);
  mas_clear();
}

}  // namespace

int mas01_guideline_names() {
  xw_select_window(mas_window());
  text(320, 48, "  指針名称（全角１６）            　指針副名称（全角４）  指針Ｎｏ.", kMasNamesGold, kMasNamesBlack);
  const char* legend[] = {"指針Ｎｏ.   ", " 1.東京都   ", " 2.神奈川   ", " 3.大阪     ", " 4.学会     ", " 5.認定工法 "};
  for (int i = 0; i < 6; ++i) text(800, 256 + 16 * i, legend[i], kMasNamesNavy, kMasNamesPanel);
  text(320, 256, "※全角入力は、キーボード入力で Ｆ５キー", kMasNamesGold, kMasNamesBlack);
  setup_columns();
  const PileMasterRecord* w = mas_work();
  for (int i = 0; i < kPileGuidelines; ++i) {
    fill_text(g_columns[0].values[i], w[i].guideline_name, kNameWidth);
    fill_text(g_columns[1].values[i], w[i].guideline_subname, kSubWidth);
    std::snprintf(g_columns[2].values[i], kFeListValue, "%d", w[i].guideline_no);
  }
  run_list(kPileGuidelines, mas01_guideline_names_check);
  return 0;
}

int mas01_guideline_names_check(int column, int row, ListColumn* col) {
  PileMasterRecord& g = mas_work()[row];
  // Only what the user typed is stored: passing an empty name does not turn it into blanks.
  if (column == 0 && fe_typed()) store_text(g.guideline_name, col->values[row], kNameWidth);
  if (column == 1 && fe_typed()) store_text(g.guideline_subname, col->values[row], kSubWidth);
  if (column == 2) return store_number(col, row, &g.guideline_no, 5);
  return 1;
}

int mas01_pile_type_names(int guideline) {
  g_guideline = guideline;
  xw_select_window(mas_window());
  text(320, 48, "  杭種名称（全角１６）            　杭種副名称（全角４）  杭種Ｎｏ.", kMasNamesGold, kMasNamesBlack);
  text(336, 288, "※ 指針が、5)認定工法のとき杭種No.は、１、２、４の選択。", kMasNamesGold, kMasNamesBlack);
  text(336, 320, "※全角入力は、キーボード入力で Ｆ５キー", kMasNamesGold, kMasNamesBlack);
  const char* legend[] = {"   杭種Ｎｏ.          ", " 1.ＰＨＣ（打込み）   ", " 2.ＰＨＣ（埋込み）   ",
                          " 3.Ｓ                 ", " 4.ＳＣ               ", " 5.場所打ち           ",
                          " 6.ＴＢ（鋼管部分）   ", " 7.ＰＲＣパイル       ", " 8.節杭（HC-TOPﾊﾟｲﾙ)  "};
  for (int i = 0; i < 9; ++i) text(800, 288 + 16 * i, legend[i], kMasNamesNavy, kMasNamesPanel);
  setup_columns();
  const PileMasterRecord& g = mas_work()[guideline];
  for (int j = 0; j < kPileTypesPerGuideline; ++j) {
    fill_text(g_columns[0].values[j], g.pile_types[j].pile_type_name, kNameWidth);
    fill_text(g_columns[1].values[j], g.pile_types[j].pile_type_subname, kSubWidth);
    std::snprintf(g_columns[2].values[j], kFeListValue, "%d", g.pile_types[j].pile_type_no);
  }
  run_list(kPileTypesPerGuideline, mas01_pile_type_names_check);
  return 0;
}

int mas01_pile_type_names_check(int column, int row, ListColumn* col) {
  PileTypeBlock& b = mas_work()[g_guideline].pile_types[row];
  if (column == 0 && fe_typed()) store_text(b.pile_type_name, col->values[row], kNameWidth);
  if (column == 1 && fe_typed()) store_text(b.pile_type_subname, col->values[row], kSubWidth);
  if (column != 2) return 1;
  const int result = store_number(col, row, &b.pile_type_no, 8);
  if (result == 0)
    for (PileMasterEntry& e : b.entries) e.entry_pile_type_no = b.pile_type_no;
  return result;
}
