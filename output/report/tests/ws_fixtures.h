// Test support of the report templates: small templates of every layout and a fixture that
// lays out an installation with a template folder, loads templates into the work areas of
// the report item rows and frees them again.
#pragma once

#include <string>

#include "common/platform/memory.h"
#include "common/storage/tests/storage_fixture.h"
#include "common/storage/wfc_tables.h"
#include "output/report/item_work.h"
#include "output/report/ws_template.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_select.h"

namespace ws_fixture {

// END: one filled-in page. Fields: name (text, placeholder 1 at column 9 of line 1), storeys
// (short, 2 at column 7 of line 2, width 2), height (real rounded, 3 at column 17 of line 2,
// 7.2).
inline constexpr const char* kEnd =
    ": building outline\n"
    "3\n"
    "1\n"
    ": name, storeys, height\n"
    "1.20.1.0.\n"
    "4.2.0.\n"
    "3.3.1.\n"
    "DDEF\n"
    ": page image\n"
    " 建物規模\n"
    " 名称    XXXXXXXXXXXXXXXXXXXX\n"
    " 階数  XX   高さ XXXX.XX m\n"
    " ----------------------------\n"
    "END\n";

// HEND, two-up, with group keys: fields 0 and 2 are keys (short, no placeholder, format flag
// 1); field 1 short at body column 4 (line 0), field 3 text at column 12 (line 0, ends the
// row), field 4 real 6.2 at column 12 of line 2. Bars at 2, 10 and 20; the rule on body line 3
// runs from column 2 to 20; lines per record 3.
inline constexpr const char* kHend =
    ": wall list\n"
    "5\n"
    "2\n"
    "4.0.1.\n"
    "4.1.0.\n"
    "4.0.1.\n"
    "1.8.2.0.\n"
    "3.3.1.\n"
    "DDEF\n"
    " 壁リスト\n"
    "  ------------------\n"
    "  |階     |名称     |\n"
    "HEND\n"
    ": one record: three lines and the rule\n"
    "  | XXXX  | XXXXXXX |\n"
    "  |       |         |\n"
    "  |       | XXX.XX  |\n"
    "  ------------------\n"
    "END\n";

// YEND: the page image once per record. Fields: title (text, column 13 of line 0), load
// (real 7.2, column 6 of line 1).
inline constexpr const char* kYend =
    "2\n"
    "1\n"
    "1.10.1.0.\n"
    "3.2.0.\n"
    "DDEF\n"
    " 構造計算書  XXXXXXXXXX\n"
    " 荷重 XXXX.XX kN\n"
    "YEND\n";

// TEND in a DDEFX template: a column-scrolled item (kind 2). Head bar column 6; body rules on
// lines 1 and 5 from column 0 to 6; bars at 6; fields: name (text, line 2, column 1), walls
// (short, line 3), length (real 5.1, line 4); lines per record 5.
inline constexpr const char* kTend =
    "3\n"
    "1\n"
    "1.10.1.0.\n"
    "4.2.0.\n"
    "3.3.0.\n"
    "DDEFX\n"
    " 階別データ\n"
    "------\n"
    " 階   |\n"
    " 壁数 |\n"
    " 長さ |\n"
    "------\n"
    "TEND\n"
    "      |\n"
    "------\n"
    " XXXX |\n"
    " XX   |\n"
    " XXX.X|\n"
    "------\n"
    "END\n";

// HEND in a DDEFX template: a row-scrolled item (kind 1). Head bar column 7; body: text at
// column 1, long at column 10 (width 5), a rule on line 1 from 0 to 16; lines per record 1.
inline constexpr const char* kRowScrolled =
    "2\n"
    "1\n"
    "1.6.1.0.\n"
    "2.2.\n"
    "DDEFX\n"
    " 通り  |  スパン\n"
    "-------|--------\n"
    "HEND\n"
    " XXXX  |  XXXXX\n"
    "----------------\n"
    "END\n";

// Frees the value arrays and the field array of a loaded work area.
inline void free_fields(ItemWork& w) {
  for (int f = 0; f < w.field_count && w.fields != nullptr; ++f) {
    plat::mem_free(w.fields[f].text_values);
    plat::mem_free(w.fields[f].long_values);
    plat::mem_free(w.fields[f].float_values);
    plat::mem_free(w.fields[f].short_values);
  }
  plat::mem_free(w.fields);
  w.fields = nullptr;
}

// Loads row's template as the item engine does, with value_slots data lines: 0 on success,
// else the engine's failure code (-2 open, -3 fields, -4 definitions, -5 page image,
// -6 values).
inline int load_row(int row, int value_slots = 1) {
  ItemWork& w = *itw_row(row);
  w.value_slots = static_cast<int16_t>(value_slots);
  if (ws_open_template(row, outp_item(row)->reference) != 1) return -2;
  if (ws_alloc_fields(row) != 1) return -3;
  if (ws_read_field_defs(row) != 1) return -4;
  if (ws_read_page_image(row) != 1) return -5;
  if (ws_alloc_values(row) != 1) return -6;
  return 0;
}

// An installation C:\ODRIX4 with project 1, its template folder C:\ODRIX4\wsdir and the work
// block of the report item rows.
class WsTest : public storage_test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    ws_reset();
    outp_items_reset();
    outp_select_state() = OutSelState();
    ASSERT_EQ(ws_set_template_dir(), 1);
    ASSERT_TRUE(itw_alloc_block());
  }
  void TearDown() override {
    for (int row = 0; row < kItemRows; ++row) free_fields(*itw_row(row));
    itw_reset();
    ws_reset();
    StorageTest::TearDown();
  }

  // A table's file as the program leaves it for a reader: the records it still holds first.
  std::string table(const char* name) {
    wfc_flush();
    return StorageTest::table(name);
  }

  // Writes a template of the folder (Shift-JIS bytes as given).
  void put_template(const std::string& name, const std::string& text) { put("c/ODRIX4/wsdir/" + name, text); }

  // Loads row's template (see load_row).
  int load(int row, int value_slots = 1) { return load_row(row, value_slots); }

  // Puts text under row's template name and loads it.
  int load_text(int row, const std::string& text, int value_slots = 1) {
    put_template(outp_item(row)->reference, text);
    return load(row, value_slots);
  }

  ItemWork& work(int row) { return *itw_row(row); }

  // Frees what a load gave row and clears its work area for the next load.
  void clear_row(int row) {
    free_fields(work(row));
    work(row) = ItemWork{};
  }
};

}  // namespace ws_fixture
