#include "input/sel_select.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/framework/fw_memory.h"
#include "common/storage/sav_copy.h"
#include "input/tests/input_test_support.h"

using input_test::header_count;
using input_test::record_at;
using input_test::u8s;

namespace {

std::vector<std::string>& copies() {
  static std::vector<std::string> c;
  return c;
}

class Select : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    copies().clear();
    fw_init();
    ASSERT_EQ(wfc_init(), 0);
    plat::script_register("expect-sel", [](plat::ScriptCall& c) {
      const SelState& s = sel_state();
      const int want[4] = {std::atoi(c.args.at(0).c_str()), std::atoi(c.args.at(1).c_str()),
                           std::atoi(c.args.at(2).c_str()), std::atoi(c.args.at(3).c_str())};
      if (s.page != want[0] || s.selection != want[1] || s.target != want[2] || s.active != want[3])
        return plat::ScriptResult::fail("selection state " + std::to_string(s.page) + " " +
                                        std::to_string(s.selection) + " " + std::to_string(s.target) + " " +
                                        std::to_string(s.active));
      return plat::ScriptResult::done();
    });
  }
  // A project folder whose WKIBO.DAT names it.
  void make_project(int n, const char* name) {
    Wkibo w{};
    std::strncpy(w.name, name, kProjectNameMax);
    w.unit_flag = 1;
    TableHeader h{};
    std::strcpy(h.name, "WKIBO");
    h.rsize = sizeof w;
    h.rcount = 1;
    h.offset = 40;
    h.flags = 3;
    put(folder(n) + "WKIBO.DAT", std::string(reinterpret_cast<char*>(&h), sizeof h) +
                                     std::string(reinterpret_cast<char*>(&w), sizeof w));
  }
  static std::string folder(int n) {
    char b[40];
    std::snprintf(b, sizeof b, "c/ODRIX4DATA/zd%03d/", n);
    return b;
  }
  // Runs the screen on the script; its result.
  int16_t select(const std::string& lines) {
    load(u8s(u8"window \"Select Data\"\n") + lines);
    input_test::Watchdog dog(15000);
    const int16_t r = sel_select_project();
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    EXPECT_EQ(plat::script_line(), 0);
    return r;
  }
  void record_copies() {
    StorageHooks h = storage_hooks();
    h.copy_file = [](const char* s, const char* t) {
      copies().push_back(std::string(s) + ">" + t);
      return 0;
    };
    storage_set_hooks(h);
  }
};

// The page shows the current project; the marker stands on its row.
TEST_F(Select, TheCurrentProjectsPageIsShown) {
  struct Case {
    const char* current;
    const char* lines;
  };
  const Case cases[] = {
      {"30", "expect-sel 0 30 1 0\nexpect-pixel 0 24 23 12\nexpect-pixel 0 24 40 39\n"},  // row 31
      {"31", "expect-sel 30 31 1 0\n"},
      {"30", "key Down\nexpect-sel 30 31 1 0\nkey Up\nexpect-sel 0 30 1 0\n"},
      {"0", "expect-sel 0 1 1 0\n"},      // no number: project 1
      {"4711", "expect-sel 0 1 1 0\n"},   // a number that names no folder
      {"1", "key Up\nexpect-sel 0 1 1 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    put("c/ODRIX4DATA/WBUK.DAT", c.current);
    EXPECT_EQ(select(std::string(c.lines) + "key Escape\n"), 1);
  }
  EXPECT_FALSE(fw_slot_open(0));
}

TEST_F(Select, PageArrowsAndRowClicksMoveTheView) {
  put("c/ODRIX4DATA/WBUK.DAT", "45");
  // Arrows at framework y 464 to 496 (device 31 to 63) and 15 to 47 (device 480 to 512).
  EXPECT_EQ(select("click 580 40\nexpect-sel 0 45 1 0\nclick 580 40\nexpect-sel 0 45 1 0\n"
                   "click 580 500\nexpect-sel 30 45 1 0\nclick 100 88\nexpect-sel 30 34 1 0\n"
                   "key Escape\n"),
            1);
  put("c/ODRIX4DATA/WBUK.DAT", "299");
  EXPECT_EQ(select("click 580 500\nexpect-sel 270 299 1 0\nkey Escape\n"), 1);
}

TEST_F(Select, WaysOfChoosingAndEnding) {
  make_project(1, "ONE");
  struct Case {
    const char* lines;
    int16_t result;
  };
  const Case cases[] = {
      {"key Enter\n", 0},
      {"dblclick 100 24\n", 0},   // on the first row
      {"click 100 24 right\n", 0},
      {"key Escape\n", 1},
      {"keyup Enter\nkey Escape\n", 1},  // a release without its press is not a choice
      {"close\nexpect-sel 0 1 1 0\nclose\n", 1},  // the first close is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    put("c/ODRIX4DATA/WBUK.DAT", "1");
    EXPECT_EQ(select(c.lines), c.result);
    EXPECT_EQ(ses_state().running, ses_run::editing);
  }
}

// Enter on an empty number: the project is created from the standard masters and the
// snapshot is taken of it.
TEST_F(Select, AnEmptyNumberBecomesANewProjectAndItsSnapshot) {
  make_project(1, "ONE");
  const std::string master = input_test::table_file("MCONC", 92, 1);
  put("c/ODRIX4/zmast/MCONC.DAT", master);
  put("c/ODRIX4DATA/WBUK.DAT", "1");
  StorageHooks h = storage_hooks();
  h.copy_file = sav_copy_file;
  storage_set_hooks(h);
  EXPECT_EQ(select("key Down Down Down Down\nkey Enter\n"), 0);
  EXPECT_EQ(ses_state().current_project, 5);
  EXPECT_EQ(get("c/ODRIX4DATA/WBUK.DAT"), "5");
  EXPECT_EQ(get(folder(5) + "MCONC.DAT"), master);
  EXPECT_EQ(get(folder(999) + "MCONC.DAT"), master);
  EXPECT_EQ(header_count(get(folder(999) + "WKIBO.DAT")) < 1, true);
  EXPECT_TRUE(has(folder(5) + "CREATING.TXT"));  // unfinished until its data are kept
  EXPECT_FALSE(has(folder(999) + "CREATING.TXT"));
}

// A folder whose creation never finished (the program ended inside the new project's first
// dialogs) is no project: the list shows its number empty and what the creation left goes,
// the folder too when nothing else is in it. A project whose name cannot be shown keeps its
// folder.
TEST_F(Select, AFolderWhoseCreationNeverFinishedIsNoProject) {
  make_project(1, "ONE");
  make_project(2, "");
  put(folder(2) + "MCONC.DAT", input_test::table_file("MCONC", 92, 1));
  put(folder(2) + "CREATING.TXT", "");
  make_project(3, "");
  make_project(4, "");
  put(folder(4) + "CREATING.TXT", "");
  put(folder(4) + "NOTES.TXT", "the engineer's own");
  std::vector<char> table(static_cast<size_t>(4 * kSelEntryBytes));
  for (int n = 1; n <= 4; ++n) sel_build_entry(table.data(), n);
  auto name = [&](int n) { return std::string(&table[static_cast<size_t>((n - 1) * kSelEntryBytes + 5)], 12); };
  auto found = [&](int n) { return table[static_cast<size_t>((n - 1) * kSelEntryBytes + 68)] != 0; };
  EXPECT_EQ(name(1), "ONE         ");
  EXPECT_TRUE(found(1));
  EXPECT_EQ(name(2), " << 空 き >>");
  EXPECT_FALSE(found(2));
  EXPECT_FALSE(has(folder(2)));
  EXPECT_TRUE(found(3));
  EXPECT_TRUE(has(folder(3) + "WKIBO.DAT"));
  EXPECT_FALSE(found(4));
  EXPECT_EQ(get(folder(4) + "NOTES.TXT"), "the engineer's own");  // nothing else goes
  EXPECT_FALSE(has(folder(4) + "WKIBO.DAT"));
}

// The list looks below the rows that the data folder holds something of, in any case: a
// project in a folder spelt in capitals is listed and opened as it is, and deletions whose
// folders went are finished (their marks go); a mark set aside is left.
TEST_F(Select, RowsSpeltInAnyCaseAndDeletionMarksAreFound) {
  make_project(9, "NINE");
  std::filesystem::rename(root_ + "/" + folder(9), root_ + "/c/ODRIX4DATA/ZD009");
  put("c/ODRIX4DATA/DELETING.007", "zd007\n");
  put("c/ODRIX4DATA/deleting.005", "zd005\n");
  put("c/ODRIX4DATA/DELETING.006.OLD", "kept");
  put("c/ODRIX4DATA/WBUK.DAT", "9");
  EXPECT_EQ(select("key Enter\n"), 0);
  EXPECT_EQ(ses_state().current_project, 9);
  EXPECT_FALSE(ses_state().created_project);
  EXPECT_STREQ(record_at<Wkibo>(get("c/ODRIX4DATA/ZD009/WKIBO.DAT"), 0).name, "NINE");
  EXPECT_FALSE(has(folder(9)));
  EXPECT_FALSE(has("c/ODRIX4DATA/DELETING.007"));
  EXPECT_FALSE(has("c/ODRIX4DATA/deleting.005"));
  EXPECT_EQ(get("c/ODRIX4DATA/DELETING.006.OLD"), "kept");
}

// The whole program: a new project whose first edit is thrown away keeps its own fresh tables.
TEST_F(Select, NoAfterTheFirstEditOfANewProjectKeepsItsOwnTables) {
  make_project(1, "ONE");
  put("c/ODRIX4/zmast/MCONC.DAT", input_test::table_file("MCONC", 92, 1));
  wfc_reset();
  run_program(u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Down\nkey Enter\n") +
              u8s(u8"window 初期データ\nctl-set #1000 二\nctl-set #1086 1\nctl-set #1087 0\nctl-set #1088 0\n") +
              u8s(u8"ctl-set #1089 1\nctl-set #1090 1\nctl-click 決定\n") + input_test::end_new_editors() +
              "key Escape\nanswer No\n");
  EXPECT_LT(header_count(get(folder(2) + "WKIBO.DAT")), 1);
  EXPECT_EQ(get(folder(2) + "MCONC.DAT"), get("c/ODRIX4/zmast/MCONC.DAT"));
  EXPECT_TRUE(has(folder(2) + "CREATING.TXT"));  // thrown away: back where its creation began
  EXPECT_STREQ(record_at<Wkibo>(get(folder(1) + "WKIBO.DAT"), 0).name, "ONE");
}

TEST_F(Select, CopyMode) {
  make_project(1, "ONE");
  make_project(2, "TWO");
  put("c/ODRIX4DATA/WBUK.DAT", "1");
  record_copies();
  const std::string two = get(folder(2) + "WKIBO.DAT");
  // The target starts at the first empty number; onto an existing project only when agreed.
  EXPECT_EQ(select(u8s(u8"key C\nexpect-sel 0 1 3 1\nkey Up\nexpect-sel 0 1 2 1\nkey Enter\n"
                       u8"expect-message 上書きしますか？\nanswer No\nexpect-sel 0 1 2 0\nkey Escape\n")),
            1);
  EXPECT_TRUE(copies().empty());
  EXPECT_EQ(get(folder(2) + "WKIBO.DAT"), two);
  // Onto the selection itself nothing is copied.
  EXPECT_EQ(select("key C\nkey Up Up\nexpect-sel 0 1 1 1\nkey Enter\nexpect-sel 0 1 1 0\nkey Escape\n"), 1);
  EXPECT_TRUE(copies().empty());
  // Onto an empty number: the whole project; Escape leaves copy mode first.
  EXPECT_EQ(select("key C\nkey Enter\nkey C\nexpect-sel 0 1 4 1\nkey Escape\nexpect-sel 0 1 4 0\nkey Escape\n"), 1);
  ASSERT_FALSE(copies().empty());
  EXPECT_NE(copies().front().find("zd001"), std::string::npos);
  EXPECT_NE(copies().front().find("zd003"), std::string::npos);
}

TEST_F(Select, CopyModeWithEveryNumberInUseKeepsItsTarget) {
  for (int n = 1; n <= kSelProjects; ++n) make_project(n, "P");
  put("c/ODRIX4DATA/WBUK.DAT", "7");
  EXPECT_EQ(select("key C\nexpect-sel 0 7 1 1\nkey Escape\nkey Escape\n"), 1);
}

TEST_F(Select, DeleteActsOnTheActiveCursor) {
  make_project(1, "ONE");
  make_project(2, "TWO");
  put("c/ODRIX4DATA/WBUK.DAT", "1");
  EXPECT_EQ(select(u8s(u8"key C\nkey Delete\nkey Up\nkey Delete\nexpect-message 削除しますか\nanswer Yes\n"
                       u8"key Escape\nkey Escape\n")),
            1);
  EXPECT_FALSE(has(folder(2) + "WKIBO.DAT"));
  EXPECT_TRUE(has(folder(1) + "WKIBO.DAT"));
  EXPECT_EQ(select(u8s(u8"key Delete\nanswer No\nkey Escape\n")), 1);
  EXPECT_TRUE(has(folder(1) + "WKIBO.DAT"));
}

// ',' numbers the selection's cells again, as a new grid was numbered.
TEST_F(Select, TheCommaRenumbersTheSelectionsCells) {
  wfc_select(2);
  std::filesystem::create_directories(root_ + "/" + folder(2));
  SesModel& m = ses_model();
  m.rcnt.nx = 3;
  m.rcnt.ny = 2;
  m.rcnt.levels = 2;
  ses_grid_counts(m.rcnt);
  m.cells = static_cast<IdSeg*>(iimalloc(static_cast<size_t>(m.rcnt.cell_count) * sizeof(IdSeg)));
  ses_number_cells();
  m.cells[3].flags = 0x100;
  wfc_writ(F_RCNT, 0, 1, &m.rcnt);
  wfc_writ(F_IDSEG, 0, m.rcnt.cell_count, m.cells);
  input_test::fill_plan_tables(m.rcnt);
  wfc_close_all();
  const std::string numbered = get(folder(2) + "IDSEG.DAT");
  for (int i = 0; i < m.rcnt.cell_count; ++i) {
    m.cells[i].kind = 0;
    m.cells[i].record = 0;
  }
  wfc_writ(F_IDSEG, 0, m.rcnt.cell_count, m.cells);
  wfc_close_all();
  ses_free_model();
  make_project(2, "TWO");
  put("c/ODRIX4DATA/WBUK.DAT", "2");
  EXPECT_EQ(select("type ,\nkey Escape\n"), 1);
  EXPECT_EQ(get(folder(2) + "IDSEG.DAT"), numbered);
}

TEST_F(Select, TheUnitCheckOffersTheConverter) {
  struct Case {
    int unit;  // -1: no WKIBO.DAT
    std::string lines;
    int16_t result;
  };
  const Case cases[] = {
      {-1, "", 0},
      {1, "", 0},
      {0, "answer No\n", 1},
      {0,
       u8s(u8"answer Yes\nexpect-message \"変換プログラムがありません\\nC:\\\\ODRIX4 に mufa.exe があるか確認して下さい。\"\n") +
           "answer OK\n",
       1},
  };
  fw_open_window(0, 0, 0, 616, 528, 1, "Zoom Window");
  ses_state().current_project = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    std::filesystem::remove_all(root_ + "/" + folder(3));
    if (c.unit >= 0) {
      make_project(3, "U");
      if (c.unit == 0) {
        std::string f = get(folder(3) + "WKIBO.DAT");
        f[40 + 42] = 0;
        put(folder(3) + "WKIBO.DAT", f);
      }
    }
    plat::reset_script();
    if (!c.lines.empty()) load(c.lines);
    {
      input_test::Watchdog dog(8000);
      EXPECT_EQ(sel_check_units(), c.result);
    }
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    EXPECT_EQ(plat::script_line(), 0);
  }
}

}  // namespace
