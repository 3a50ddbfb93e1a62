// Tests of the list selection window: opening on a table, the grid and its paging, clicks,
// input, delete and copy of entries against the table files, the in-use check over a small
// plan, the unit conversion of the masters and the chooser.
#include "input/lst_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/framework/fw_memory.h"
#include "common/framework/fw_slots.h"
#include "common/platform/display.h"
#include "common/platform/headless.h"
#include "common/platform/msgbox.h"
#include "input/ifm_form.h"
#include "input/scr_command.h"
#include "input/scr_screen.h"
#include "input/ses_model.h"
#include "input/tests/input_test_support.h"

using input_test::at_point;
using input_test::u8s;

namespace {

// Framework point in the middle of grid cell (column i, row j) of the list window.
FwEvent at_cell(int i, int j, int32_t code = ev_left_down) {
  FwEvent ev;
  ev.slot = kFwListSlot;
  ev.code = code;
  ev.x = static_cast<int16_t>(8 + 128 * i + 40);
  ev.y = static_cast<int16_t>(143 - 16 * j - 8);
  return ev;
}

class ListWindow : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    start_editing();
    scr_edit_mode().mode_code = 20;
    scr_edit_mode().current_value = 1;
    ASSERT_EQ(fw_open_window(0, 0, 0, 616, 478, 0, "ヴェルタ４"), 0);
    plat::script_register("expect-record-float", [](plat::ScriptCall& c) {
      float v;
      std::memcpy(&v, lst_state().record + input_test::arg(c, 0), sizeof v);
      if (v != static_cast<float>(std::atof(c.args.at(1).c_str()))) return plat::ScriptResult::fail("value differs");
      return plat::ScriptResult::done();
    });
    plat::script_register("expect-current", [](plat::ScriptCall& c) {
      if (ifm_state().current != input_test::arg(c, 0)) return plat::ScriptResult::fail("another item is current");
      return plat::ScriptResult::done();
    });
    plat::script_register("expect-form", [](plat::ScriptCall& c) {
      if (c.args.at(0) != ifm_state().name) return plat::ScriptResult::fail("another form is open");
      return plat::ScriptResult::done();
    });
  }
  void TearDown() override {
    lst_close();
    InputTest::TearDown();
  }

  void ws(const char* name, const std::string& text) { put(std::string("c/ODRIX4/wsr/") + name + ".ws", text); }

  // The header of a table file of count records with the capacity hint of the catalogue.
  static std::string table_file(const char* name, int rsize, int32_t count) {
    std::string file = input_test::table_file(name, rsize, 0).substr(0, 40);
    const int32_t hint = 400;
    std::memcpy(file.data() + offsetof(TableHeader, hint), &hint, 4);
    std::memcpy(file.data() + offsetof(TableHeader, rcount), &count, 4);
    return file;
  }

  // A table of the current project: one record per name (first bytes the name, rest zero);
  // an empty name gives an empty record.
  void names_table(const char* table, int rsize, const std::vector<std::string>& names) {
    std::string records;
    for (const std::string& n : names) {
      std::string r(static_cast<size_t>(rsize), '\0');
      std::memcpy(r.data(), n.data(), n.size());
      records += r;
    }
    std::string file = table_file(table, rsize, 0);
    const int32_t count = static_cast<int32_t>(names.size());
    std::memcpy(file.data() + offsetof(TableHeader, rcount), &count, 4);
    put(std::string(kProject) + table + ".DAT", file + records);
  }

  // Record index as the table's file holds it, the records the program holds written first.
  std::string record(const char* table, int rsize, int index) {
    wfc_flush();
    const std::string file = this->table(table);
    const size_t at = 40 + static_cast<size_t>(index) * static_cast<size_t>(rsize);
    return file.size() >= at + static_cast<size_t>(rsize) ? file.substr(at, static_cast<size_t>(rsize)) : std::string();
  }

  // Runs action (which opens forms or boxes) on a script of UTF-8 lines.
  template <typename F>
  void scripted(const std::string& lines, F&& action) {
    plat::pump_messages();
    load(lines);
    {
      input_test::Watchdog dog(10000);
      action();
    }
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    input_test::script_errors().clear();
    EXPECT_EQ(plat::script_line(), 0) << "the action ended before the script was through";
    plat::pump_messages();
    plat::reset_script();
  }

  void click(const FwEvent& e) {
    FwEvent ev = e;
    lst_click(&ev);
  }

  std::string entry_name(int e) { return lst_state().entries[e].name; }
};

TEST_F(ListWindow, OpensOnTheTableWithItsNamesAndPagesBySixteen) {
  names_table("WLIST", 56, {"W1       ", "", "W3       ", "W4       "});
  ASSERT_EQ(lst_list_select(F_WLIST, "wlist", 0), 0);
  const LstState& s = lst_state();
  EXPECT_TRUE(fw_slot_open(kFwListSlot));
  EXPECT_EQ(fw_slot(kFwListSlot)->width, 784);
  EXPECT_EQ(fw_slot(kFwListSlot)->height, 176);
  EXPECT_EQ(s.count, 4);
  EXPECT_EQ(s.capacity, 400);
  EXPECT_EQ(s.record_size, 56);
  EXPECT_EQ(entry_name(0), "W1       ");
  EXPECT_EQ(entry_name(1), "");
  EXPECT_EQ(entry_name(3), "W4       ");
  EXPECT_EQ(s.entries[399].record, 399);
  EXPECT_TRUE(input_test::pixel_is(kFwListSlot, 100, 100, 22));  // the list area
  EXPECT_TRUE(input_test::pixel_is(kFwListSlot, 3, 3, 46));
  for (int i = 0; i < 30; ++i) lst_page(1);
  EXPECT_EQ(s.first, 384);
  lst_page(0);
  EXPECT_EQ(s.first, 368);
  for (int i = 0; i < 30; ++i) lst_page(0);
  EXPECT_EQ(s.first, 0);
  // The arrows page on a click or a double click.
  click(at_point(650, 160, ev_double_click));
  EXPECT_EQ(s.first, 16);
  click(at_point(500, 160, ev_left_down));
  EXPECT_EQ(s.first, 0);
}

TEST_F(ListWindow, TheMixedStructureButtonIsOnlyInTheSlabListsWindow) {
  names_table("WLIST", 56, {"W1"});
  names_table("SLIST", 88, {"S1"});
  struct Case {
    int16_t table;
    const char* form;
    bool button;
  } cases[] = {{F_WLIST, "wlist", false}, {F_SLIST, "slist", true}};
  for (const Case& c : cases) {
    ASSERT_EQ(lst_list_select(c.table, c.form, 0), 0);
    // The raised outline's bottom edge of button 4, and of button 3 in every window.
    EXPECT_EQ(input_test::pixel_is(kFwListSlot, 400, 152, 0), c.button) << c.form;
    EXPECT_TRUE(input_test::pixel_is(kFwListSlot, 300, 152, 0)) << c.form;
    if (c.button) {
      const char* dir = std::getenv("VERTA_SHOTS");
      EXPECT_TRUE(plat::screenshot_window(fw_hwnd(kFwListSlot), root_ + "/slist.png"));
      if (dir) plat::screenshot_window(fw_hwnd(kFwListSlot), std::string(dir) + "/slist.png");
    }
    lst_close();
  }
  // A click where button 4 would be does nothing in another list's window.
  ASSERT_EQ(lst_list_select(F_WLIST, "wlist", 0), 0);
  click(at_point(380, 160, ev_left_down));
  EXPECT_TRUE(fw_slot_open(kFwListSlot));
  EXPECT_EQ(lst_state().table, F_WLIST);
}

TEST_F(ListWindow, ClicksSelectEntriesAndACellPastTheCapacityAlerts) {
  names_table("WLIST", 56, {"W1", "W2"});
  ASSERT_EQ(lst_list_select(F_WLIST, "wlist", 0), 0);
  const LstState& s = lst_state();
  struct Case {
    int i, j;
    int16_t entry;
  } cases[] = {{0, 0, 0}, {0, 7, 7}, {1, 0, 8}, {5, 7, 47}, {2, 3, 19}};
  for (const Case& c : cases) {
    click(at_cell(c.i, c.j));
    EXPECT_EQ(s.current, c.entry) << c.i << " " << c.j;
    EXPECT_EQ(scr_edit_mode().current_value, c.entry + 1);
  }
  for (int i = 0; i < 30; ++i) lst_page(1);
  click(at_cell(1, 2));
  EXPECT_EQ(s.current, 384 + 10);
  plat::reset_ui_signals();
  click(at_cell(2, 0));  // entry 400
  EXPECT_EQ(s.current, 394);
  EXPECT_EQ(plat::ui_signals().beeps, 1);
  // A double click on a button does nothing: its first click did the work.
  click(at_point(120, 160, ev_double_click));
  EXPECT_EQ(wfc_rcnt(F_WLIST), 2);
}

// A cell is redrawn over its whole width: an entry highlighted while empty and named since
// (by its form) shows no highlight beside its name once another entry is selected.
TEST_F(ListWindow, AnEntryNoLongerCurrentKeepsNoHighlight) {
  names_table("WLIST", 56, {"W1", ""});
  ASSERT_EQ(lst_list_select(F_WLIST, "wlist", 0), 0);
  const int h = fw_slot(kFwListSlot)->height;
  // The cell's 13th character of entry 2 (row 3 of cells), a blank after a short name.
  const auto face = [&](int16_t colour) {
    return input_test::pixel_is(kFwListSlot, 8 * 13 + 4, h - 1 - (16 * 3 + 8), colour);
  };
  click(at_cell(0, 1));
  EXPECT_TRUE(face(23));  // highlighted
  std::snprintf(lst_state().entries[1].name, sizeof lst_state().entries[1].name, "W2");
  click(at_cell(0, 0));
  EXPECT_FALSE(face(23));
  EXPECT_TRUE(face(22));
  // A named cell is as wide as an empty one: highlighted, it leaves the next column's first
  // character (its bar, 17th of the row) alone, as an empty cell does.
  const auto next_column = [&](int row) {
    return input_test::pixel_is(kFwListSlot, 8 * 17 + 1, h - 1 - (16 * (row + 2) + 8), 23);
  };
  EXPECT_FALSE(next_column(0));  // W1, current
  click(at_cell(0, 2));          // empty
  EXPECT_FALSE(next_column(2));
}

// The frame of the list area lies outside the cells: a press there selects nothing (the cells of
// the next column or page, which it would fall into, are not shown), nor does a double click
// input an entry.
TEST_F(ListWindow, APressOnTheFrameSelectsNothing) {
  names_table("WLIST", 56, {"W1", "W2"});
  ASSERT_EQ(lst_list_select(F_WLIST, "wlist", 0), 0);
  const LstState& s = lst_state();
  click(at_cell(0, 3));
  ASSERT_EQ(s.current, 3);
  plat::reset_ui_signals();
  const int16_t frame[][2] = {{776, 100}, {777, 100}, {778, 100}, {7, 100}, {100, 15}, {777, 15}};
  for (const auto& p : frame) {
    SCOPED_TRACE(std::to_string(p[0]) + " " + std::to_string(p[1]));
    EXPECT_EQ(lst_entry_at(p), -1);
    click(at_point(p[0], p[1], ev_left_down));
    click(at_point(p[0], p[1], ev_double_click));
    EXPECT_EQ(s.current, 3);
    EXPECT_EQ(scr_edit_mode().current_value, 4);
  }
  EXPECT_EQ(wfc_rcnt(F_WLIST), 2);
  EXPECT_EQ(plat::ui_signals().beeps, 0);
  // The cells' own edge pixels still count.
  const int16_t top_left[2] = {8, 143}, bottom_right[2] = {775, 16};
  EXPECT_EQ(lst_entry_at(top_left), 0);
  EXPECT_EQ(lst_entry_at(bottom_right), 47);
}

TEST_F(ListWindow, InputOnAnEmptyEntryPastTheEndWritesTheGapAsZeroRecords) {
  ws("wlist", "2\n30 6\n\"name \" 1 1 c 0 0 1\n8 0 0 0\n\"t \" 1 2 s 150 10 1\n4 0 0 999\n");
  names_table("WLIST", 56, {"W1", "W2", "W3", "W4"});
  ASSERT_EQ(lst_list_select(F_WLIST, "wlist", 0), 0);
  click(at_cell(1, 2));  // entry 10
  ASSERT_EQ(lst_state().current, 10);
  scripted("window \"Input Window\"\nkey Escape\n", [] { lst_edit_entry(0); });
  EXPECT_EQ(wfc_rcnt(F_WLIST), 11);
  EXPECT_EQ(lst_state().count, 11);
  for (int r = 4; r < 10; ++r) EXPECT_EQ(record("WLIST", 56, r), std::string(56, '\0')) << r;
  const std::string written = record("WLIST", 56, 10);
  EXPECT_EQ(written.substr(0, 9), std::string("UnName  \0", 9));
  int16_t t;
  std::memcpy(&t, written.data() + 10, 2);
  EXPECT_EQ(t, 150);
  EXPECT_EQ(entry_name(10), "UnName  ");
  EXPECT_EQ(ses_model().status.change_mark[20], 1);
  // An entry with a name is read, edited and written in place.
  click(at_cell(0, 1));
  scripted("window \"Input Window\"\nkey Enter\nkey Backspace\nkey Backspace\nkey Backspace\ntype 7\nkey Enter\nkey Escape\n",
           [] { lst_edit_entry(0); });
  std::memcpy(&t, record("WLIST", 56, 1).data() + 10, 2);
  EXPECT_EQ(t, 7);
  EXPECT_EQ(wfc_rcnt(F_WLIST), 11);
}

// A list's form asks the list's name first (the kanji dialog of its first item). A list that
// has a name opens on the field after it: the name is not asked for again and stays as it
// was; the up arrow goes back to it. A new list, and one whose name is all blanks, is asked.
TEST_F(ListWindow, AReopenedListKeepsItsNameAndIsNotAskedItAgain) {
  ws("wlist", "2\n30 6\n\"name \" 1 1 c 0 0 0\n8 0 0 0\n\"t \" 1 2 s 150 10 1\n4 0 0 999\n");
  const std::string asked = u8s(u8"window 漢字入力\n");
  struct Case {
    const char* note;
    int entry;
    std::string script;  // after the entry's input
    std::string name;    // stored afterwards (9 bytes)
  } cases[] = {
      {"new", 2, asked + u8s(u8"expect-text #1000 \"UnName  \"\nctl-set #1000 W3\nkey Enter\n") +
                     "window \"Input Window\"\nexpect-current 1\nkey Escape\n",
       std::string("W3\0\0\0\0\0\0\0", 9)},
      {"named", 0, "window \"Input Window\"\nexpect-current 1\nkey Escape\n", std::string("W1\0\0\0\0\0\0\0", 9)},
      {"named, back to the name", 0,
       "window \"Input Window\"\nexpect-current 1\nkey Up\n" + asked + u8s(u8"expect-text #1000 \"W1      \"\nkey Escape\n"),
       std::string("W1\0\0\0\0\0\0\0", 9)},
      {"blanks", 1, asked + u8s(u8"ctl-set #1000 W2\nkey Enter\n") + "window \"Input Window\"\nkey Escape\n",
       std::string("W2\0\0\0\0\0\0\0", 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    names_table("WLIST", 56, {"W1", "        "});
    ASSERT_EQ(lst_list_select(F_WLIST, "wlist", 0), 0);
    click(at_cell(0, c.entry));
    scripted(c.script, [] { lst_edit_entry(0); });
    EXPECT_EQ(record("WLIST", 56, c.entry).substr(0, 9), c.name);
    lst_close();
  }
}

// Escape in the kanji dialog of a new list, before it has a name, makes no list: nothing is
// written (no "UnName" entry) and nothing is marked changed. Named first, the list is made.
TEST_F(ListWindow, EscapeBeforeANewListIsNamedMakesNoList) {
  ws("wlist", "2\n30 6\n\"name \" 1 1 c 0 0 0\n8 0 0 0\n\"t \" 1 2 s 150 10 1\n4 0 0 999\n");
  names_table("WLIST", 56, {"W1"});
  ASSERT_EQ(lst_list_select(F_WLIST, "wlist", 0), 0);
  ses_model().status.change_mark[20] = 0;
  click(at_cell(0, 1));
  scripted(u8s(u8"window 漢字入力\nkey Escape\n"), [] { lst_edit_entry(0); });
  EXPECT_EQ(wfc_rcnt(F_WLIST), 1);
  EXPECT_EQ(entry_name(1), "");
  EXPECT_EQ(ses_model().status.change_mark[20], 0);
  scripted(u8s(u8"window 漢字入力\nctl-set #1000 W2\nkey Enter\nwindow \"Input Window\"\nkey Escape\n"),
           [] { lst_edit_entry(0); });
  EXPECT_EQ(wfc_rcnt(F_WLIST), 2);
  EXPECT_EQ(record("WLIST", 56, 1).substr(0, 3), std::string("W2\0", 3));
  EXPECT_EQ(ses_model().status.change_mark[20], 1);
  lst_close();
}

TEST_F(ListWindow, MastersAreEditedInTheirFormsUnits) {
  ws("mconc", "1\n30 6\n\"Fc \" 1 1 f 0 12 1\n6 1 0 999\n");
  std::string rec(92, '\0');
  std::memcpy(rec.data(), "Fc24", 4);
  const float fc = 2400, gamma = 23;
  std::memcpy(rec.data() + 12, &fc, 4);
  std::memcpy(rec.data() + 16, &gamma, 4);
  std::string file = table_file("MCONC", 92, 1);
  put(std::string(kProject) + "MCONC.DAT", file + rec);
  ASSERT_EQ(lst_list_select(F_MCONC, "mconc", 0), 0);
  scripted("window \"Input Window\"\nexpect-record-float 12 24\nexpect-record-float 16 23\nkey Escape\n",
           [] { lst_edit_entry(0); });
  EXPECT_EQ(record("MCONC", 92, 0), rec);

  struct Case {
    int32_t stored, shown, back;
  } cases[] = {{34550, 345, 34500}, {-34550, -345, -34500}, {99, 0, 0}, {2400, 24, 2400}};
  for (const Case& c : cases) {
    uint8_t r[52] = {};
    for (int off = 12; off <= 28; off += 4) std::memcpy(r + off, &c.stored, 4);
    std::memcpy(r + 32, &c.stored, 4);  // past the five fields: untouched
    lst_scale_master_values(F_MTETSU, r, sizeof r, 0);
    int32_t v;
    for (int off = 12; off <= 28; off += 4) {
      std::memcpy(&v, r + off, 4);
      EXPECT_EQ(v, c.shown) << c.stored << " +" << off;
    }
    lst_scale_master_values(F_MTETSU, r, sizeof r, 1);
    std::memcpy(&v, r + 28, 4);
    EXPECT_EQ(v, c.back) << c.stored;
    std::memcpy(&v, r + 32, 4);
    EXPECT_EQ(v, c.stored);
  }
  // Other tables are left as they are, and a record too short for the fields is not overrun.
  uint8_t r[16];
  std::memset(r, 0x7F, sizeof r);
  lst_scale_master_values(F_WLIST, r, sizeof r, 0);
  lst_scale_master_values(F_MTETSU, r, 14, 0);
  for (uint8_t b : r) EXPECT_EQ(b, 0x7F);
}

// A plan of one level, 2 x 2 grid lines: a node at cell (1, 1), a segment at (2, 1) and a
// panel at (2, 2).
class ListInUse : public ListWindow {
 protected:
  void SetUp() override {
    ListWindow::SetUp();
    SesModel& m = ses_model();
    m.rcnt = Rcnt{};
    m.rcnt.nx = m.rcnt.ny = 2;
    m.rcnt.levels = 1;
    ses_grid_counts(m.rcnt);
    m.cells = static_cast<IdSeg*>(iimalloc(sizeof(IdSeg) * static_cast<size_t>(m.rcnt.cell_count)));
    m.nodes = static_cast<PSeg*>(iimalloc(sizeof(PSeg) * static_cast<size_t>(m.rcnt.node_count)));
    m.segments = static_cast<WSeg*>(iimalloc(sizeof(WSeg) * static_cast<size_t>(m.rcnt.segment_count)));
    m.panels = static_cast<SSeg*>(iimalloc(sizeof(SSeg) * static_cast<size_t>(m.rcnt.panel_count)));
    ASSERT_TRUE(m.cells && m.nodes && m.segments && m.panels);
    ses_number_cells();
  }
  IdSeg& cell(int x, int y) { return ses_model().cells[ses_cell_index(x, y, 0)]; }
  PSeg& node() { return ses_model().nodes[cell(1, 1).record]; }
  WSeg& segment() { return ses_model().segments[cell(2, 1).record]; }
  SSeg& panel() { return ses_model().panels[cell(2, 2).record]; }

  // The check of entry (record r - 1) under a mode code: in use or not, with its message.
  bool used(int16_t mode_code, int16_t r) {
    scr_edit_mode().mode_code = mode_code;
    int16_t result = -1;
    load(u8s(u8"expect-message 現在使用されているリストです\nanswer OK\n"));
    {
      input_test::Watchdog dog(5000);
      result = lst_in_use_check(static_cast<int16_t>(r - 1));
    }
    const bool asked = plat::script_line() == 0;
    plat::reset_script();
    input_test::script_errors().clear();
    EXPECT_EQ(asked, result == 1) << mode_code << " " << r;
    return result == 1;
  }
};

TEST_F(ListInUse, EachListIsLookedUpWhereThePlanKeepsIt) {
  ASSERT_EQ(cell(1, 1).kind & 7, cell_kind::node);
  ASSERT_EQ(cell(2, 1).kind & 7, cell_kind::segment);
  ASSERT_EQ(cell(2, 2).kind & 7, cell_kind::panel);
  // Walls: the edit mode's member bit, required bits and word.
  ScrEditMode& mode = scr_edit_mode();
  mode.member_bit = 0x1;
  mode.required_bits = 0x100;
  mode.value_word = 0;
  segment().wall_list = 5;
  cell(2, 1).flags = 0x1;
  EXPECT_FALSE(used(20, 5));  // a required bit is missing
  cell(2, 1).flags = 0x101;
  EXPECT_TRUE(used(20, 5));
  EXPECT_FALSE(used(20, 6));
  EXPECT_FALSE(used(99, 5));  // modes without lists use nothing
  mode.member_bit = mode.required_bits = 0;
  cell(2, 1).flags = 0;
  EXPECT_TRUE(used(21, 5));  // a mode without bits looks at every segment

  // Slabs: the cantilever slab blocks of a segment and the strips of a panel (0 to count).
  segment().cantilever[1].slab_list = 7;
  EXPECT_FALSE(used(22, 7));
  cell(2, 1).flags = 0x8;
  EXPECT_TRUE(used(22, 7));
  cell(2, 1).flags = 0;
  panel().beam_count = 1;
  panel().strip_slab[1] = 8;
  panel().strip_slab[2] = 9;
  cell(2, 2).flags = 0x10;
  EXPECT_TRUE(used(22, 8));
  EXPECT_FALSE(used(22, 9));
  panel().beam_count = 40;  // a count beyond the record's strips reads only the six strips
  EXPECT_TRUE(used(22, 9));
  panel().beam_count = 0;

  // Beams: cantilever beams of a node, small beams of a panel, beams of a segment (word 2).
  node().cantilever[1].beam_list = 11;
  EXPECT_FALSE(used(23, 11));
  cell(1, 1).flags = node_flag::cantilever_beam;
  EXPECT_TRUE(used(23, 11));
  panel().beam_list[0] = 12;
  cell(2, 2).flags = 0x2;
  EXPECT_FALSE(used(23, 12));  // no small beam counted
  panel().beam_count = 1;
  EXPECT_TRUE(used(23, 12));
  segment().beam_list = 13;
  EXPECT_FALSE(used(23, 13));
  cell(2, 1).flags = 0x4;
  EXPECT_TRUE(used(23, 13));

  // Cantilever specials: a node with a cantilever beam whose special word holds the list.
  node().special_list[1] = 14;
  EXPECT_TRUE(used(35, 14));
  node().cantilever[1].beam_list = 0;
  EXPECT_FALSE(used(35, 14));
}

TEST_F(ListInUse, SpecialLoadsAboveTwoHundredFiftyFiveCountAsUsed) {
  segment().special_load[2] = 300 | (2 << 16);
  cell(2, 1).flags = 0x20;
  EXPECT_TRUE(used(26, 300));
  EXPECT_FALSE(used(26, 44));  // 300 in 8 bits
  EXPECT_FALSE(used(26, 2));
  cell(2, 1).flags = 0x4;
  EXPECT_FALSE(used(26, 300));
}

TEST_F(ListInUse, DeleteKeepsAnEntryInUseAndAsksBeforeEmptyingAnother) {
  std::vector<std::string> names(300);
  for (size_t i = 0; i < names.size(); ++i) names[i] = "T" + std::to_string(i + 1);
  names[5] = "";
  names_table("TLIST", 104, names);
  segment().special_load[0] = 300 | (2 << 16);
  cell(2, 1).flags = 0x10;
  scr_edit_mode().mode_code = 26;
  ASSERT_EQ(lst_list_select(F_TLIST, "tlist", 1), 0);
  LstState& s = lst_state();
  s.current = 299;
  scripted(u8s(u8"expect-message 現在使用されているリストです\nanswer OK\n"), [this] {
    FwEvent del = at_point(0, 0, ev_key);
    del.key = fw_key::del;
    click(del);
  });
  EXPECT_EQ(entry_name(299).substr(0, 4), "T300");
  EXPECT_EQ(record("TLIST", 104, 299).substr(0, 4), "T300");
  EXPECT_EQ(ses_model().status.change_mark[26], 0);
  // Another entry: No keeps it, Yes empties the record in place.
  s.current = 2;
  scripted(u8s(u8"expect-message 削除していいですか\nanswer No\n"), [] { lst_edit_entry(1); });
  EXPECT_EQ(record("TLIST", 104, 2).substr(0, 2), "T3");
  scripted(u8s(u8"expect-message 削除していいですか\nanswer Yes\n"), [] { lst_edit_entry(1); });
  EXPECT_EQ(record("TLIST", 104, 2), std::string(104, '\0'));
  EXPECT_EQ(entry_name(2), "");
  EXPECT_EQ(wfc_rcnt(F_TLIST), 300);
  EXPECT_EQ(ses_model().status.change_mark[26], 1);
  // An empty entry: nothing is asked.
  ses_model().status.change_mark[26] = 0;
  s.current = 5;
  {
    input_test::Watchdog dog(5000);  // a box would wait for an answer that never comes
    lst_edit_entry(1);
  }
  EXPECT_EQ(ses_model().status.change_mark[26], 0);
}

TEST_F(ListWindow, CopyWritesTheFirstOtherEmptyEntry) {
  names_table("WLIST", 56, {"W1", "", "W3"});
  ASSERT_EQ(lst_list_select(F_WLIST, "wlist", 0), 0);
  LstState& s = lst_state();
  s.current = 2;
  lst_edit_entry(2);
  EXPECT_EQ(record("WLIST", 56, 1).substr(0, 2), "W3");
  EXPECT_EQ(entry_name(1).substr(0, 2), "W3");
  EXPECT_EQ(s.current, 1);
  EXPECT_EQ(scr_edit_mode().current_value, 1);  // the placement value is not changed
  EXPECT_EQ(ses_model().status.change_mark[20], 1);
  // The next empty entry lies past the end: written with the gap zero.
  s.current = 0;
  lst_edit_entry(2);
  EXPECT_EQ(s.current, 3);
  EXPECT_EQ(wfc_rcnt(F_WLIST), 4);
  EXPECT_EQ(record("WLIST", 56, 3).substr(0, 2), "W1");
  // An empty entry copies nothing.
  s.current = 10;
  lst_edit_entry(2);
  EXPECT_EQ(wfc_rcnt(F_WLIST), 4);
  EXPECT_EQ(s.current, 10);
}

TEST_F(ListWindow, TheFoundationPointListIsNamedByItsNumber) {
  std::string rec(44, '\0');
  const int16_t number = 7;
  std::memcpy(rec.data(), &number, 2);
  std::string file = table_file("FTPIND", 44, 1);
  put(std::string(kProject) + "FTPIND.DAT", file + rec);
  ASSERT_EQ(lst_list_select(F_FTPIND, "ftpind", 0), 0);
  EXPECT_EQ(entry_name(0), "  7     ");
  ws("ftpind", "1\n30 6\n\"n \" 1 1 s 12 0 1\n4 0 0 999\n");
  lst_state().current = 1;
  scripted("window \"Input Window\"\nkey Escape\n", [] { lst_edit_entry(0); });
  EXPECT_EQ(entry_name(1), " 12     ");
}

// The chooser of three kinds, 40 x 10 cells, selector byte 20; choice k's picture at cell
// (2 + 10 k, 5).
class Chooser : public ListWindow {
 protected:
  void SetUp() override {
    ListWindow::SetUp();
    ws("kinds", ": three kinds\n3\n40 10\n20 2\n\"k1.bmp\" 2 5 1 \"kind1\"\n\"k2.bmp\" 12 5 2 \"kind2\"\n"
                "\"k3.bmp\" 22 5 3 \"kind3\"\n");
    for (const char* f : {"kind1", "kind2", "kind3"}) ws(f, "1\n30 6\n\"v \" 1 1 s 0 30 1\n4 0 0 999\n");
    std::memset(rec_, 0, sizeof rec_);
  }
  // The script point inside choice k's picture (client pixels from the top).
  static std::string picture(int k) { return std::to_string(16 + 80 * k + 24) + " " + std::to_string(159 - 56); }
  uint8_t rec_[64];
};

TEST_F(Chooser, TheSelectorsFormOpensAtTheFirstEventAndAPictureSwitchesTheKind) {
  scr_edit_mode().mode_code = 26;
  int16_t r = -1;
  scripted(u8s(u8"window 選んで下さい\nmove 300 20\nwindow \"Input Window\"\nexpect-form kind2\nwindow 選んで下さい\nclick ") + picture(2) +
               u8s(u8"\nwindow \"Input Window\"\nexpect-form kind3\nkey Escape\nwindow 選んで下さい\nkey Escape\n"),
           [&] { r = lst_choose(0, "kinds", rec_, sizeof rec_); });
  EXPECT_EQ(r, 0);
  EXPECT_EQ(rec_[20], 3);
  EXPECT_EQ(ses_model().status.change_mark[26], 1);
  EXPECT_FALSE(fw_slot_open(kLstChooserSlot));
}

TEST_F(Chooser, AClickInAnotherWindowEndsItForTheEditingLoop) {
  rec_[20] = 1;
  ses_state().redispatch = 0;
  scripted(u8s(u8"window 選んで下さい\nmove 300 20\nwindow \"Input Window\"\nexpect-form kind1\nwindow ヴェルタ４\nclick 100 300\n"),
           [&] { lst_choose(1, "kinds", rec_, sizeof rec_); });
  EXPECT_EQ(rec_[20], 1);  // mode 1 keeps the selector
  EXPECT_EQ(ses_state().redispatch, 1);
  EXPECT_EQ(ses_state().event.slot, 0);
  EXPECT_FALSE(fw_slot_open(kLstChooserSlot));
}

TEST_F(Chooser, MissingOrMalformedFilesAreRefused) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    int32_t size;
  } cases[] = {
      {"absent", nullptr, 64},
      {"many", "31\n40 10\n0 1\n", 64},
      {"short", "2\n40 10\n0 1\n\"a.bmp\" 1 1 1 \"f\"\n", 64},
      {"offset", "0\n40 10\n64 1\n", 64},
      {"bare", "0\n40 10\n3\n", 64},
      {"longpic", "1\n40 10\n0 1\n\"abcdefg.bmp\" 1 1 1 \"f\"\n", 64},
      {"longform", "1\n40 10\n0 1\n\"a.bmp\" 1 1 1 \"abcdefghijkl\"\n", 64},
      {"cells", "1\n40 10\n0 1\n\"a.bmp\" 300 1 1 \"f\"\n", 64},
  };
  for (const Case& c : cases) {
    if (c.text) ws(c.name, c.text);
    const std::string path = std::string("C:\\ODRIX4\\wsr\\") + c.name + ".ws error";
    std::string quoted;
    for (char ch : path) quoted += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    std::memset(rec_, 0x55, sizeof rec_);
    int16_t r = 0;
    scripted("expect-message \"" + quoted + "\"\nanswer Cancel\n", [&] { r = lst_choose(0, c.name, rec_, c.size); });
    EXPECT_EQ(r, -1) << c.name;
    EXPECT_FALSE(fw_slot_open(kLstChooserSlot)) << c.name;
    EXPECT_EQ(rec_[0], 0x55) << c.name;
    ses_state().running = ses_run::editing;
  }
}

TEST_F(ListWindow, CloseEndsTheEditModesValueAndFreesTheWindow) {
  names_table("WLIST", 56, {"W1"});
  ASSERT_EQ(lst_list_select(F_WLIST, "wlist", 0), 0);
  scr_edit_mode().pick_kind = 2;
  lst_close();
  EXPECT_FALSE(fw_slot_open(kFwListSlot));
  EXPECT_EQ(lst_state().entries, nullptr);
  EXPECT_EQ(lst_state().record, nullptr);
  EXPECT_EQ(scr_edit_mode().current_value, 0);
  EXPECT_EQ(scr_edit_mode().pick_kind, 0);
  EXPECT_EQ(scr_edit_mode().list_click_hook, nullptr);
}

}  // namespace
