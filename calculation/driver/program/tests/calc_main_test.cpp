// The calculation program's start-up: the plan grid and its reports, the presets and the
// title, the window place, and the orderly end (tables closed before "ENDSIM", put once).
#include "calculation/driver/program/calc_main.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/framework/fw_main.h"
#include "common/framework/fw_slots.h"
#include "common/platform/clipboard.h"
#include "common/platform/script.h"
#include "common/platform/window.h"
#include "common/platform/tests/test_support.h"

namespace fs = std::filesystem;

using calc_test::read_table;
using calc_test::write_table;

namespace {

class Startup : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    building_ = calc_test::write_building();
  }
  void TearDown() override {
    fw_end();
    CalcTest::TearDown();
  }
  // Every file of the project folder with its bytes.
  std::map<std::string, std::string> project_files() {
    plat::run_before_start();  // what this test wrote stands, as a program leaves it
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(root_ + "/" + kProject))
      out[e.path().filename().string()] = get(std::string(kProject) + e.path().filename().string());
    return out;
  }
  // Runs the built program, headless, on project 1 (its output in out.txt): the exit code,
  // after checking that it ended as it must, "ENDSIM" put and the refusal told in the run log
  // and on standard error.
  int run_vorn4() {
    plat::clipboard_set_text("START");
    const std::string cmd = "VERTA_HEADLESS=1 VERTA_ROOT='" + root_ + "' XDG_RUNTIME_DIR='" + root_ + "' '" +
                            VORN4_PATH + "' 1 > '" + root_ + "/out.txt' 2>&1";
    const int status = verta_test::run_command(cmd.c_str());
    if (!WIFEXITED(status)) return -1;
    const std::string tail = std::string("(1) 自動処理を実行してません");
    const std::string l = log();
    EXPECT_GE(l.size(), tail.size());
    if (l.size() >= tail.size()) {
      EXPECT_EQ(l.substr(l.size() - tail.size()), tail);
    }
    const std::string line(reinterpret_cast<const char*>(u8"自動処理を実行してません"));  // UTF-8 there
    EXPECT_NE(get("out.txt").find(line), std::string::npos) << get("out.txt");
    EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
    return WEXITSTATUS(status);
  }
  calc_test::Building building_;
};

TEST_F(Startup, GridThatCannotBeLoadedIsReported) {
  struct Case {
    const char* name;
    void (*spoil)();
    const char* report;
  };
  const Case cases[] = {
      {"no project record", [] { wfc_del(F_WKIBO); }, "規模データエラー"},
      {"recognition step 2 not run",
       [] {
         Ccpm c{};
         c.done_bits = 0x1;
         write_table(F_CCPM, std::vector<Ccpm>{c});
       },
       "自動処理を実行してません"},
      {"no cells", [] { wfc_del(F_IDSEG); }, "IDSEG Undefined"},
      {"no names", [] { wfc_del(F_A_SEG); }, "A_SEG Undefined"},
      {"cell count below the grid",
       [] {
         Rcnt r = read_table<Rcnt>(F_RCNT).at(0);
         r.cell_count -= 1;
         write_table(F_RCNT, std::vector<Rcnt>{r});
       },
       "IDSEG Undefined"},
      {"negative segment count",
       [] {
         Rcnt r = read_table<Rcnt>(F_RCNT).at(0);
         r.segment_count = -5;
         write_table(F_RCNT, std::vector<Rcnt>{r});
       },
       "W_SEG Undefined"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    calc_test::write_building();
    c.spoil();
    fw_init();
    fw_open_window(kFwMainSlot, 0, 0, 616, 528, 3, "計算");
    wfc_log(nullptr);
    EXPECT_EQ(calc_load_scale(), -1);
    // A report carries no newline of its own.
    EXPECT_EQ(log(), "Execute Compulate Number(1)\r\n(1) " + std::string(c.report));
    EXPECT_EQ(plat::window_title(fw_hwnd(kFwMainSlot)), std::string("計算"));
    calc_free_scale();
    fw_end();
  }
}

TEST_F(Startup, LoadsTheGridSetsTitleAndPresets) {
  Ccpm ccpm{};
  ccpm.done_bits = 0x3u | 0xF8u;  // recognition, and steps 0 to 4 complete
  write_table(F_CCPM, std::vector<Ccpm>{ccpm});
  fw_init();
  fw_open_window(kFwMainSlot, 0, 0, 616, 528, 3, "計算");
  ASSERT_EQ(calc_load_scale(), 0);
  const CalcGrid& g = calc_grid();
  EXPECT_EQ(calc_nx(), building_.nx);
  EXPECT_EQ(calc_nz(), building_.nz);
  ASSERT_NE(g.aseg, nullptr);
  EXPECT_STREQ(g.aseg[0].name, "X1");
  EXPECT_EQ(calc_cell(2, 1, 0)->kind, cell_kind::segment);
  EXPECT_NE(calc_cell_wseg(calc_cell(2, 1, 0)), nullptr);
  EXPECT_EQ(calc_cell_wseg(calc_cell(1, 1, 0)), calc_cell_wseg(calc_cell(1, 1, 0)));
  const int16_t presets[kCalcSteps] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0};
  for (int i = 0; i < kCalcSteps; ++i) EXPECT_EQ(g.presets[i], presets[i]) << i;
  EXPECT_EQ(plat::window_title(fw_hwnd(kFwMainSlot)), std::string("ヴェルタ４ v1.60 物件   1: テスト物件"));
  EXPECT_EQ(calc_free_scale(), 0);
  EXPECT_EQ(g.idseg, nullptr);
}

// The JOB number the pages print: a run of data changed since the recognition (JOB 0, cleared
// by the input program with every change) is numbered as the recognition numbers its runs,
// from the time of the run; a numbered run keeps its number.
TEST_F(Startup, ARunOfChangedDataGetsARunNumber) {
  Ccpm numbered{};
  numbered.word4 = 4711;
  calc_number_run(numbered, 1000000);
  EXPECT_EQ(numbered.word4, 4711);

  Ccpm ccpm{};
  ccpm.done_bits = 0x3u;
  write_table(F_CCPM, std::vector<Ccpm>{ccpm});
  fw_init();
  const std::time_t before = std::time(nullptr);
  ASSERT_EQ(calc_load_scale(), 0);
  const std::time_t after = std::time(nullptr);
  const int32_t job = calc_grid().ccpm.word4;
  bool drawn = false;
  for (std::time_t t = before; t <= after && !drawn; ++t) drawn = job == ccpm_run_number(t, std::srand, std::rand);
  EXPECT_TRUE(drawn) << job;
  EXPECT_GE(job, 0);
  EXPECT_LE(job, 99999);
  calc_free_scale();
}

// A cell's record index outside its table gives no record.
TEST_F(Startup, CellRecordsAreCheckedAgainstTheirTables) {
  fw_init();
  ASSERT_EQ(calc_load_scale(), 0);
  IdSeg* cell = calc_cell(2, 1, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_NE(calc_cell_wseg2(cell), nullptr);
  for (int32_t bad : {-1, calc_grid().rcnt.segment_count}) {
    cell->record = bad;
    EXPECT_EQ(calc_cell_wseg(cell), nullptr);
    EXPECT_EQ(calc_cell_wseg2(cell), nullptr);
  }
  cell->record = calc_grid().rcnt.node_count;
  EXPECT_EQ(calc_cell_pseg(cell), nullptr);
  cell->record = calc_grid().rcnt.panel_count;
  EXPECT_EQ(calc_cell_sseg(cell), nullptr);
  EXPECT_EQ(calc_cell(-1, 0, 0), nullptr);
  EXPECT_EQ(calc_cell(0, 0, calc_nz()), nullptr);
  calc_free_scale();
}

struct AtEndsim {
  int closes = 0;
  std::string clipboard;
  int16_t open_tables = -1;
  plat::Rect window;
  std::string title;
};
AtEndsim g_at_endsim;

// Runs when slot 0's window goes, right after "ENDSIM" reached the clipboard.
void note_endsim() {
  AtEndsim& a = g_at_endsim;
  ++a.closes;
  a.clipboard = plat::clipboard_get_text().value_or("");
  a.open_tables = wfc_state().open_count;
  a.window = plat::window_rect(fw_hwnd(kFwMainSlot));
  a.title = plat::window_title(fw_hwnd(kFwMainSlot));
  plat::clipboard_set_text("after");  // any later "ENDSIM" would replace it
}

int g_calc_code = -1;  // what calc_main returned last

int run_calc_main(const char* cmdline) {
  g_calc_code = calc_main(cmdline);
  return 0;
}

std::string as_text(const char8_t* s) { return reinterpret_cast<const char*>(s); }  // a script is UTF-8

// An input table of the recognised building holding fewer cells than RCNT counts: the notice
// names it, no step runs, the program's exit code is 1 and every file of the project stays as
// it was (no completion bit set). A result table cut short (the wall elements at 0 bytes) is a
// step not calculated instead (wfc_journal_test's ATableCutShortIs...).
TEST_F(Startup, ATableCutShortIsRefusedWithExitCodeOne) {
  struct Case {
    const char* table;
    std::function<void(std::string&)> cut;
  } cases[] = {
      {"IDSEG",
       [](std::string& f) {
         int32_t count = 0;
         f.copy(reinterpret_cast<char*>(&count), 4, 24);
         count -= 1;
         f.replace(24, 4, reinterpret_cast<const char*>(&count), 4);
         f.resize(f.size() - 36);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    restart();
    calc_test::write_building();
    Ccpm ccpm{};
    ccpm.done_bits = 0x3;
    write_table(F_CCPM, std::vector<Ccpm>{ccpm});
    wfc_close_all();
    std::string file = table(c.table);
    c.cut(file);
    put(std::string(kProject) + c.table + ".DAT", file);
    wfc_reset();
    const auto before = project_files();
    std::string err;
    ASSERT_TRUE(plat::script_load_text(as_text(u8"timeout 5000\nwait ！！！\nexpect-message \"") + c.table +
                                           as_text(u8" のデータが壊れています\\nC:\\ODRIX4\\DATA\\zd001\"\nanswer OK\n"),
                                       &err))
        << err;
    {
      verta_test::Watchdog dog(20000);
      fw_win_main("1", run_calc_main);
      EXPECT_EQ(g_calc_code, kCalcRefused);
    }
    EXPECT_EQ(plat::script_line(), 0);
    EXPECT_TRUE(project_files() == before);
  }
}

TEST_F(Startup, EndsWithTablesClosedAndOneEndsim) {
  put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n[WINDOW]\r\nw_zoom_x=10\r\nw_zoom_y=20\r\nw_zoom_w=800\r\nw_zoom_h=600\r\n");
  struct Case {
    const char* name;
    uint32_t bits;
    const char* title;
  };
  const Case cases[] = {
      {"grid loaded", 0x3, "ヴェルタ４ v1.60 物件   1: テスト物件"},
      {"recognition not run", 0x1, "計算"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    Ccpm ccpm{};
    ccpm.done_bits = c.bits;
    write_table(F_CCPM, std::vector<Ccpm>{ccpm});
    wfc_reset();
    g_at_endsim = AtEndsim{};
    fw_state().destroy_hook = note_endsim;
    plat::clipboard_set_text("START");
    if (c.bits == 0x3) {
      std::string err;
      ASSERT_TRUE(plat::script_load_text("timeout 5000\nwindow Computation\nctl-click #2\n", &err)) << err;
    }
    {
      verta_test::Watchdog dog(20000);
      fw_win_main("1", run_calc_main);
    }
    EXPECT_EQ(plat::script_line(), 0);
    EXPECT_EQ(g_at_endsim.closes, 1);
    EXPECT_EQ(g_at_endsim.clipboard, "ENDSIM");
    EXPECT_EQ(g_at_endsim.open_tables, 0);
    EXPECT_EQ(plat::clipboard_get_text().value_or(""), "after");
    EXPECT_EQ(g_at_endsim.window.width(), 800);
    EXPECT_EQ(g_at_endsim.window.height(), 624);
    EXPECT_EQ(g_at_endsim.title, std::string(c.title));
    EXPECT_EQ(calc_grid().idseg, nullptr);
  }
}

// The built program, headless, on a project whose recognition has not finished: refused, with
// exit code 1.
TEST_F(Startup, ProgramWithoutRecognitionEndsAtOnce) {
  Ccpm ccpm{};
  ccpm.done_bits = 0x1;
  write_table(F_CCPM, std::vector<Ccpm>{ccpm});
  const std::map<std::string, std::string> before = project_files();
  EXPECT_EQ(run_vorn4(), kCalcRefused) << get("out.txt");
  EXPECT_EQ(project_files(), before);
}

// Recognition results cut short (an element table of no bytes) are mended at the start: the
// marks go with them, and the run that then cannot start says why on standard error too.
TEST_F(Startup, ProgramOverAnElementTableOfNoBytesSaysWhyItEnds) {
  Ccpm ccpm{};
  ccpm.done_bits = 0x3FFF;
  write_table(F_CCPM, std::vector<Ccpm>{ccpm});
  plat::run_before_start();
  put("c/ODRIX4/DATA/zd001/WL_ELM.DAT", "");
  EXPECT_EQ(run_vorn4(), kCalcRefused) << get("out.txt");
  EXPECT_FALSE(fs::exists(root_ + "/c/ODRIX4/DATA/zd001/WL_ELM.DAT"));
  EXPECT_EQ(read_table<Ccpm>(F_CCPM).at(0).done_bits, 0u);
}

}  // namespace
