// Tests of the parameter panels: the reader of panel definitions and its refusals, the
// values of number cells, drawing, choices, the shared lists with their scrolling and the
// editing of a list's record from the panel.
#include "input/wvp_panel.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/framework/fw_slots.h"
#include "common/platform/display.h"
#include "common/platform/headless.h"
#include "input/ifm_form.h"
#include "input/lst_list.h"
#include "input/scr_command.h"
#include "input/scr_screen.h"
#include "input/ses_model.h"
#include "input/tests/input_test_support.h"

using input_test::u8s;

namespace {

// A 24-bit picture of w x h pixels of one colour.
std::string picture(int w, int h) {
  // A BMP pixel row is padded to a multiple of 4 bytes, so w = 16 needs 48 bytes as it stands,
  // while w = 5 goes from 15 up to 16.
  const int row = (w * 3 + 3) / 4 * 4;
  // The pixels follow 54 bytes of headers: 14 for the file header and 40 for the information
  // header. The offsets written below are fixed by that layout, and the fields are little-endian,
  // which the plain copy in put32 relies on the host for.
  const uint32_t size = 54 + static_cast<uint32_t>(row * h);
  std::string b(size, '\0');
  auto put32 = [&b](size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  b[26] = 1;
  b[28] = 24;
  for (size_t i = 54; i < b.size(); ++i) b[i] = '\x80';
  return b;
}

// Fixture for the panel tests. Definitions, forms and tables are put down as files first, then a
// test opens the panel and drives it with synthetic events at cells or with a script that answers
// the forms, fields and boxes. The panel lives in the list slot and its items in wvp_state(),
// which item() reads afresh on each call because every open replaces them.
class Panel : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    start_editing();
    scr_edit_mode().current_value = 1;
    ASSERT_EQ(fw_open_window(0, 0, 0, 616, 478, 0, "ヴェルタ４"), 0);
    // Script command for an open form: the first argument is a byte offset into the record being
    // edited, the second the float expected there. The comparison is exact, so use values a float
    // holds exactly, such as 2400.
    plat::script_register("expect-form-float", [](plat::ScriptCall& c) {
      float v;
      std::memcpy(&v, ifm_state().record + input_test::arg(c, 0), sizeof v);
      if (v != static_cast<float>(std::atof(c.args.at(1).c_str()))) return plat::ScriptResult::fail("value differs");
      return plat::ScriptResult::done();
    });
  }
  void TearDown() override {
    // The panel is closed while the base fixture's environment still stands. This also runs after
    // tests that closed their panel themselves, so closing twice has to work.
    lst_close();
    InputTest::TearDown();
  }

  // The name is given here with its extension, whereas ws() below adds ".ws" itself.
  void wv(const char* name, const std::string& text) { put(std::string("c/ODRIX4/wvr/") + name, text); }
  void ws(const char* name, const std::string& text) { put(std::string("c/ODRIX4/wsr/") + name + ".ws", text); }

  // A table of the current project with the catalogue's capacity hint, one record per name.
  void names_table(const char* table, int rsize, const std::vector<std::string>& names) {
    // Keeps just the 40-byte header of the support code's table file. The hint and the record
    // count are then patched into it and the records appended, so the count must match the number
    // of names.
    std::string file = input_test::table_file(table, rsize, 0).substr(0, 40);
    const int32_t hint = 400, count = static_cast<int32_t>(names.size());
    std::memcpy(file.data() + offsetof(TableHeader, hint), &hint, 4);
    std::memcpy(file.data() + offsetof(TableHeader, rcount), &count, 4);
    for (const std::string& n : names) {
      std::string r(static_cast<size_t>(rsize), '\0');
      // The name goes to the start of a zero-filled record. It must not be longer than rsize,
      // since the copy is not bounded.
      std::memcpy(r.data(), n.data(), n.size());
      file += r;
    }
    put(std::string(kProject) + table + ".DAT", file);
  }

  // Record index as the table's file holds it, the records the program holds written first.
  std::string record(const char* table, int rsize, int index) {
    wfc_flush();
    // The parameter hides the fixture's function of the same name, hence the explicit this.
    const std::string file = this->table(table);
    const size_t at = 40 + static_cast<size_t>(index) * static_cast<size_t>(rsize);
    // A file that ends before the record gives an empty string, so the caller's comparison fails
    // instead of substr throwing. Record 10 of 56 bytes starts at 40 + 560 = 600 and needs a file
    // of at least 656 bytes.
    return file.size() >= at + static_cast<size_t>(rsize) ? file.substr(at, static_cast<size_t>(rsize)) : std::string();
  }

  // Runs action (which opens forms, fields or boxes) on a script of UTF-8 lines.
  template <typename F>
  void scripted(const std::string& lines, F&& action) {
    // Messages left from earlier steps are handled before the script is loaded, so that they do
    // not mix with the ones the action causes.
    plat::pump_messages();
    load(lines);
    {
      // The watchdog covers the action alone and goes at the end of this block, before the checks.
      input_test::Watchdog dog(10000);
      action();
    }
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    // Tests call this in a loop, so one case's errors must not be counted against the next.
    input_test::script_errors().clear();
    EXPECT_EQ(plat::script_line(), 0) << "the action ended before the script was through";
    plat::pump_messages();
    plat::reset_script();
  }

  // An event at the middle of cell (column, row) of the panel.
  static FwEvent at_cell(int column, int row, int32_t code = ev_left_down) {
    // Cells are 8 by 16 pixels and rows count from the top, but the framework's y runs upwards,
    // hence the subtraction from the height. In a panel 176 high, cell (7, 1) gives x = 60 and y =
    // 175 - 24 = 151. The panel must be open, as its height is read here.
    FwEvent ev;
    ev.slot = kFwListSlot;
    ev.code = code;
    ev.x = static_cast<int16_t>(column * 8 + 4);
    ev.y = static_cast<int16_t>(wvp_state().height - 1 - (row * 16 + 8));
    return ev;
  }
  int16_t click(FwEvent ev) { return wvp_click(&ev); }
  const WvItem& item(int i) { return wvp_state().items[i]; }
};

// Each item is a line with label, column, row and kind, here kind 1 for number cells, then a line
// with type letter, maximum, minimum, initial value and width; type f adds its decimals. The
// comment line and the comma before the l are there to be skipped by the reader.
constexpr char kCells[] =
    "3\n"
    "0,0\n"
    ": a comment between lines\n"
    "\"Span \" 1 1 1\nf 99 0 2.5 6 2\n"
    "\"Count \" 1 2 1\ns 10 -10 3 4\n"
    "\"Length \" 1 3 1\n, l 100000 -5 1234.9 8\n";

TEST_F(Panel, NumberCellsHoldTheirValuesInTheirUnits) {
  wv("cells.wv", kCells);
  ASSERT_EQ(wvp_open_panel("cells.wv"), 0);
  EXPECT_EQ(fw_slot(kFwListSlot)->width, 784);
  EXPECT_EQ(fw_slot(kFwListSlot)->height, 176);
  ASSERT_EQ(wvp_state().item_count, 3);
  // An f cell is held in thousandths, so 2.5 becomes 2500. The s and l cells hold whole numbers,
  // and the initial 1234.9 is cut to 1234, not rounded.
  EXPECT_EQ(item(0).value, 2500);
  EXPECT_EQ(item(1).value, 3);
  EXPECT_EQ(item(2).value, 1234);
  std::string shown;
  // Mode 0 writes the value as text padded to the cell's width, 6 characters here. Mode 1, used
  // below, reads text into the value.
  wvp_convert_value(0, 0, shown);
  EXPECT_EQ(shown, "  2.50");
  wvp_convert_value(0, 1, shown);
  EXPECT_EQ(shown, "   3");
  struct Case {
    int16_t item;
    const char* typed;
    int32_t after;  // from the initial value
  } cases[] = {
      {0, "2.7", 2700}, {0, "99", 99000}, {0, "99.5", 2500}, {0, "-0.1", 2500}, {0, "0", 0},
      {1, "11", 3},     {1, "-10", -10},  {1, "10", 10},     {1, "-11", 3},
      {2, "-5", -5},    {2, "-6", 1234},  {2, "100000", 100000},
  };
  // Both limits are themselves accepted: 99 gives 99000, while 99.5 is refused and leaves the
  // initial 2500. Resetting the values first keeps one case's result out of the next.
  for (const Case& c : cases) {
    wvp_init_values();
    std::string typed = c.typed;
    wvp_convert_value(1, c.item, typed);
    EXPECT_EQ(item(c.item).value, c.after) << c.item << " " << c.typed;
  }
  // Typed in the panel: a click on the cell edits it at once.
  wvp_init_values();
  int16_t r = 0;
  // The field opens holding the six characters "  2.50", so six Backspaces empty it before the new
  // number is typed.
  scripted("key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\ntype 2.7\nkey Enter\n",
           [&] { r = click(at_cell(7, 1)); });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(item(0).value, 2700);
}

// A number typed outside the cell's limits leaves the value and gives a box that names the
// cell and its limits; a value it takes gives none.
TEST_F(Panel, AValueOutsideTheLimitsGetsABoxThatSaysThem) {
  wv("cells.wv", kCells);
  // The expected boxes name the minimum first, although the definition gives the maximum first,
  // and show an f cell's limits with its two decimals.
  ASSERT_EQ(wvp_open_panel("cells.wv"), 0);
  struct Case {
    int row;
    const char* typed;
    const char8_t* box;  // the box's text in the script, its line break as \n; null for none
    int16_t item;
    int32_t after;
  } cases[] = {
      {1, "-4000", u8"Span不正\\n0.00～99.00で入力して下さい", 0, 2500},
      {2, "11", u8"Count不正\\n-10～10で入力して下さい", 1, 3},
      {3, "-6", u8"Length不正\\n-5～100000で入力して下さい", 2, 1234},
      {2, "-10", nullptr, 1, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    wvp_init_values();
    std::string lines;
    // Eight Backspaces empty the widest of the three cells, the 8-character Length.
    for (int i = 0; i < 8; ++i) lines += "key Backspace\n";
    lines += std::string("type ") + c.typed + "\nkey Enter\n";
    if (c.box) lines += "expect-message " + input_test::u8s(c.box) + "\nanswer OK\n";
    // Column 8 falls inside the number cell on all three rows, so the case needs to vary the row
    // alone.
    scripted(lines, [&] { click(at_cell(8, c.row)); });
    EXPECT_EQ(item(c.item).value, c.after);
  }
}

// A zero stands for the default in that direction alone: "320, 0" keeps the width of 320 and takes
// the default height of 176. A line without a usable comma gives both defaults, 784 by 176.
TEST_F(Panel, TheSizeLineGivesThePanelsSize) {
  struct Case {
    const char* line;
    int16_t w, h;
  } cases[] = {
      {"0,0", 784, 176}, {"320,112", 320, 112}, {"320, 0", 320, 176}, {"no comma here", 784, 176},
      {"                    300,100", 784, 176},  // the comma past the first 20 characters
  };
  for (const Case& c : cases) {
    wv("size.wv", std::string("1\n") + c.line + "\n\"a \" 1 1 1\ns 9 0 1 2\n");
    ASSERT_EQ(wvp_open_panel("size.wv"), 0) << c.line;
    EXPECT_EQ(wvp_state().width, c.w) << c.line;
    EXPECT_EQ(fw_slot(kFwListSlot)->height, c.h) << c.line;
    lst_close();
  }
}

// A refused definition must leave nothing behind, even when the fault comes after items that were
// read properly, as in "ends early", where one of three promised items is present. An unknown kind
// has its own message; the other faults share the one for a file that cannot be opened.
TEST_F(Panel, DefinitionsOutsideTheFormatAreRefused) {
  names_table("WLIST", 56, {"W1"});
  std::string lists = "13\n0,0\n";
  // Thirteen list items alternate between two tables, in contrast to many_tables below, which
  // names thirteen different ones. Together they show that the limit counts tables and not items.
  for (int i = 0; i < 13; ++i) lists += "\"L\" 1 1 4\n\"" + std::string(i % 2 ? "WLIST" : "GLIST") + "\"\n";
  // Thirteen tables need thirteen lists.
  std::string many_tables = "13\n0,0\n";
  const char* tables[] = {"WLIST", "SLIST", "KLIST", "GLIST", "TLIST", "CTLST", "SLKL", "ALOD", "MCONC", "MTETSU", "MLOAD", "MLWLL", "MLGIR"};
  for (const char* t : tables) many_tables += "\"L\" 1 1 4\n\"" + std::string(t) + "\"\n";
  struct Case {
    const char* what;
    std::string text;  // empty: no file
    const char* report;
  } cases[] = {
      {"missing", "", "wv_file Open Error"},
      {"kind 5", "1\n0,0\n\"a\" 1 1 5\n", "invld no error"},
      {"kind 0", "1\n0,0\n\"a\" 1 1 0\n", "invld no error"},
      {"long label", "1\n0,0\n\"abcdefghijklmnopqrstuvwxyz\" 1 1 1\ns 9 0 1 2\n", "wv_file Open Error"},
      {"label not first", "1\n0,0\n \"a\" 1 1 1\ns 9 0 1 2\n", "wv_file Open Error"},
      {"type letter", "1\n0,0\n\"a\" 1 1 1\nx 9 0 1 2\n", "wv_file Open Error"},
      {"no decimals", "1\n0,0\n\"a\" 1 1 1\nf 9 0 1 2\n", "wv_file Open Error"},
      {"wide cell", "1\n0,0\n\"a\" 1 1 1\ns 9 0 1 65\n", "wv_file Open Error"},
      {"13 choices", "1\n0,0\n\"a\" 1 1 2\n13\n", "wv_file Open Error"},
      {"long choice", "1\n0,0\n\"a\" 1 1 2\n1\n\"abcdefghijkl\" 1 1 1\n", "wv_file Open Error"},
      {"long picture", "1\n0,0\n\"a\" 1 1 3\n1\n\"abcdefgh.bmp\" 1 1 1\n", "wv_file Open Error"},
      {"six pictures", "1\n0,0\n!1 1 \"a\"\n!1 1 \"a\"\n!1 1 \"a\"\n!1 1 \"a\"\n!1 1 \"a\"\n!1 1 \"a\"\n\"a\" 1 1 1\ns 9 0 1 2\n",
       "wv_file Open Error"},
      {"long bang", "1\n0,0\n!1 1 \"abcdef.bmp\"\n\"a\" 1 1 1\ns 9 0 1 2\n", "wv_file Open Error"},
      {"no table", "1\n0,0\n\"a\" 1 1 4\n\"NOSUCH\"\n", "wv_file Open Error"},
      {"ends early", "3\n0,0\n\"a\" 1 1 1\ns 9 0 1 2\n", "wv_file Open Error"},
      {"ends in choices", "1\n0,0\n\"a\" 1 1 2\n3\n\"x\" 1 1 1\n", "wv_file Open Error"},
      {"thirteen lists", many_tables, "wv_file Open Error"},
  };
  for (const Case& c : cases) {
    if (!c.text.empty()) wv("bad.wv", c.text);
    const char* name = c.text.empty() ? "absent.wv" : "bad.wv";
    int16_t r = 0;
    // The refusal shows a box that waits for an answer, so the open has to run under a script that
    // closes it.
    scripted("expect-message \"" + std::string(c.report) + "\"\nanswer Cancel\n", [&] { r = wvp_open_panel(name); });
    EXPECT_EQ(r, -1) << c.what;
    EXPECT_FALSE(fw_slot_open(kFwListSlot)) << c.what;
    EXPECT_EQ(wvp_state().items, nullptr) << c.what;
    EXPECT_EQ(wvp_state().list_count, 0) << c.what;
    // Puts the session back to editing, so that no case starts from the state a refused open left.
    ses_state().running = ses_run::editing;
  }
  // Thirteen list items on two tables take two lists.
  wv("lists.wv", lists);
  ASSERT_EQ(wvp_open_panel("lists.wv"), 0);
  EXPECT_EQ(wvp_state().list_count, 2);
}

// Two lists on WLIST, one on GLIST, a text choice and a picture choice; 320 x 112 pixels,
// so that each list shows 5 rows.
constexpr char kMixed[] =
    "5\n320,112\n"
    "!200 10 \"p.bmp\"\n"
    "\"A \" 0 1 4\n\"WLIST\"\n"
    "\"B \" 12 1 4\n\"WLIST\"\n"
    "\"G \" 24 1 4\n\"GLIST\"\n"
    "\"Kind \" 0 0 2\n2\n\"one\" 5 0 1\n\"two\" 9 0 2\n"
    "\"Pic \" 36 0 3\n2\n\"p.bmp\" 36 2 7\n\"p.bmp\" 36 4 8\n";

TEST_F(Panel, ListsAreSharedPerTableAndScrollByTheirRows) {
  names_table("WLIST", 56, {"W1", "W2", "W3", "W4"});
  names_table("GLIST", 60, {"G1"});
  // The background picture and both picture choices of the definition name this file, so it must
  // exist before the panel is opened.
  put("c/ODRIX4/scr/p.bmp", picture(16, 16));
  wv("mixed.wv", kMixed);
  ASSERT_EQ(wvp_open_panel("mixed.wv"), 0);
  const WvpState& s = wvp_state();
  ASSERT_EQ(s.item_count, 5);
  EXPECT_EQ(s.list_count, 2);
  WvListRef& a = *static_cast<WvListRef*>(item(0).block);
  const WvListRef& b = *static_cast<WvListRef*>(item(1).block);
  // Items on one table share the list of names, but each has its own scroll position and chosen
  // value, as the clicks below show.
  EXPECT_EQ(a.list, b.list);
  // The capacity comes from the hint of 400 in the table's header and not from its 4 records.
  EXPECT_EQ(a.list->capacity, 400);
  EXPECT_EQ(a.list->count, 4);
  EXPECT_EQ(a.list->record_size, 56);
  EXPECT_STREQ(a.list->form, "wlist");
  // A choice starts on its first entry, and its value is the number given in the definition, here
  // 1 and 7, not the entry's index.
  EXPECT_EQ(item(3).value, 1);
  EXPECT_EQ(item(4).value, 7);

  // Choosing a row of A leaves B's value.
  click(at_cell(4, 4));  // row 2 of A
  // The 112-pixel panel has 7 rows: the labels are on row 1 and the lists fill rows 2 to 6. With
  // the list unscrolled, a click on panel row 4 therefore chooses record 4 - 2 = 2.
  EXPECT_EQ(item(0).value, 2);
  EXPECT_EQ(item(1).value, 0);
  click(at_cell(18, 3));  // row 1 of B
  EXPECT_EQ(item(1).value, 1);
  EXPECT_EQ(item(0).value, 2);

  // The markers: the lower half scrolls down, the upper half up.
  struct Case {
    int16_t first;
    int row;
    int16_t after;
  } cases[] = {{390, 6, 395}, {396, 6, 394}, {0, 5, 5}, {3, 2, 0}, {20, 2, 15}, {20, 3, 15}};
  // Column 0 holds A's scroll marker, with rows 2 and 3 going up and rows 5 and 6 going down, by
  // the 5 visible rows. From 20 a step up gives 15, from 3 it stops at 0, and from 390 a step down
  // gives 395, the last position that still fills 5 rows out of 400.
  for (const Case& c : cases) {
    a.first = c.first;
    click(at_cell(0, c.row));
    EXPECT_EQ(a.first, c.after) << c.first << " row " << c.row;
  }
  // The text choice and the picture choice.
  click(at_cell(10, 0));
  EXPECT_EQ(item(3).value, 2);
  const int16_t bottom = static_cast<int16_t>(112 - 1 - 4 * 16 - 8);  // inside the picture at (36, 4)
  FwEvent ev = at_cell(37, 0);
  // The y is replaced by hand: the picture's top is 4 * 16 = 64 pixels down, and 8 more land in
  // its middle, so y = 111 - 72 = 39. Column 37 gives x = 300, inside the 16 pixels that start at
  // 288.
  ev.y = bottom;
  click(ev);
  EXPECT_EQ(item(4).value, 8);
  // The set keeps the index of the chosen picture, counted from 0, beside the item's value of 8.
  EXPECT_EQ(static_cast<WvPictureSet*>(item(4).block)->chosen, 1);
  const char* dir = std::getenv("VERTA_SHOTS");
  EXPECT_TRUE(plat::screenshot_window(fw_hwnd(kFwListSlot), root_ + "/panel.png"));
  if (dir) plat::screenshot_window(fw_hwnd(kFwListSlot), std::string(dir) + "/panel.png");
}

TEST_F(Panel, ADoubleClickEditsTheRecordAsStored) {
  names_table("WLIST", 56, {"W1", "W2", "W3", "W4"});
  names_table("TLIST", 104, {"T1"});
  ws("wlist", "1\n30 6\n\"name \" 1 1 c 0 0 1\n8 0 0 0\n");
  wv("walls.wv", "2\n320,112\n\"A \" 0 1 4\n\"WLIST\"\n\"T \" 20 1 4\n\"TLIST\"\n");
  ASSERT_EQ(wvp_open_panel("walls.wv"), 0);
  WvListRef& a = *static_cast<WvListRef*>(item(0).block);
  // Scrolled to 8, the list's third visible row is record 10, well past the four that exist.
  a.first = 8;
  // Escape leaves the form without any typing, yet the record has been created by then, as the
  // checks below show.
  scripted("window \"Input Window\"\nkey Escape\n", [&] { click(at_cell(4, 4, ev_double_click)); });  // row 10
  EXPECT_EQ(item(0).value, 10);
  EXPECT_EQ(wfc_rcnt(F_WLIST), 11);
  // Records 4 to 9, between the old end and the edited one, are filled with zeros, so nothing
  // undefined reaches the file.
  for (int r = 4; r < 10; ++r) EXPECT_EQ(record("WLIST", 56, r), std::string(56, '\0')) << r;
  EXPECT_EQ(record("WLIST", 56, 10).substr(0, 9), std::string("UnName  \0", 9));
  EXPECT_EQ(a.list->count, 11);
  // The list keeps its names 9 bytes apart, 8 characters and a terminator, so record 10 starts at
  // byte 90. The panel's copy has to follow the table without being opened again.
  EXPECT_EQ(std::string(a.list->names + 90, 8), "UnName  ");
  // A table without a form: the row is chosen, nothing is edited.
  click(at_cell(24, 2, ev_double_click));
  EXPECT_EQ(item(1).value, 0);
  EXPECT_EQ(wfc_rcnt(F_TLIST), 1);
}

TEST_F(Panel, MastersAreEditedWithoutTheListWindowsConversion) {
  // Built by hand instead of with names_table(), because the record needs a float at offset 12,
  // the field the form below edits.
  std::string rec(92, '\0');
  std::memcpy(rec.data(), "Fc24", 4);
  const float fc = 2400;
  std::memcpy(rec.data() + 12, &fc, 4);
  std::string file = input_test::table_file("MCONC", 92, 0).substr(0, 40);
  const int32_t hint = 400, count = 1;
  std::memcpy(file.data() + offsetof(TableHeader, hint), &hint, 4);
  std::memcpy(file.data() + offsetof(TableHeader, rcount), &count, 4);
  put(std::string(kProject) + "MCONC.DAT", file + rec);
  ws("mconc", "1\n30 6\n\"Fc \" 1 1 f 0 12 1\n8 1 0 9999\n");
  wv("m.wv", "1\n320,112\n\"M \" 0 1 4\n\"MCONC\"\n");
  ASSERT_EQ(wvp_open_panel("m.wv"), 0);
  // The form must hold 2400 just as the table does. A conversion on the way in would fail this
  // step, and one written back on leaving would fail the byte-for-byte comparison after it.
  scripted("window \"Input Window\"\nexpect-form-float 12 2400\nkey Escape\n",
           [&] { click(at_cell(4, 2, ev_double_click)); });
  EXPECT_EQ(record("MCONC", 92, 0), rec);
}

TEST_F(Panel, CloseFreesThePanel) {
  wv("cells.wv", kCells);
  ASSERT_EQ(wvp_open_panel("cells.wv"), 0);
  // Closing goes through the list module, since the panel occupies the list slot.
  lst_close();
  EXPECT_FALSE(fw_slot_open(kFwListSlot));
  EXPECT_EQ(wvp_state().items, nullptr);
  // A hook left in place would pass later clicks to a panel whose items are gone.
  EXPECT_EQ(scr_edit_mode().list_click_hook, nullptr);
}

}  // namespace
