// The step driver and the Computation dialog: the order of the steps against the completion
// bits, failures, the bending return, the end of a run, and the dialog driven by a script.
#include "calculation/driver/program/calc_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "calculation/driver/program/calc_main.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/driver/warn.h"
#include "common/framework/fw_main.h"
#include "common/framework/fw_slots.h"
#include "common/platform/clipboard.h"
#include "common/platform/msgbox.h"
#include "common/platform/script.h"
#include "common/tables/box_inp.h"
#include "common/tables/han_i.h"
#include "common/tables/jis_k.h"
#include "common/tables/ki_wl.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_gou.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjgw.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_stor.h"
#include "common/tables/mconc.h"
#include "common/tables/mload.h"
#include "common/tables/our_k.h"
#include "common/tables/slist.h"
#include "common/tables/wekst.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wt_elm.h"
#include "common/platform/process.h"

namespace fs = std::filesystem;

using calc_test::read_table;
using calc_test::write_table;

namespace {


std::vector<std::string> g_calls;
std::string g_fail;  // the routine that fails

int rec(const char* name) {
  g_calls.push_back(name);
  return g_fail == name ? -1 : 0;
}

CalcStepEntries recording() {
  CalcStepEntries e = calc_default_entries();
  e.file_init = [] { return rec("calc_file_init"); };
  e.concrete_use = [] { return rec("lst_concrete_use"); };
  e.floor_areas = [] { return rec("flr_areas"); };
  e.load = [](int m) { return rec(m ? "load_main(1)" : "load_main(0)"); };
  e.axial = [](int m) { return rec(m ? "axl_main(1)" : "axl_main(0)"); };
  e.horizontal = [] { return rec("hld_main"); };
  e.seismic = [] { return rec("seis_main"); };
  e.wall_stress = [](int m) { return rec(m ? "wst_main(1)" : "wst_main(0)"); };
  e.wall_hook = [] { return rec("calc_wall_hook"); };
  e.wall_quantity = [] { return rec("WKWALK"); };
  e.rigidity = [] { return rec("rig_rigidity"); };
  e.centres = [] { return rec("rig_centres"); };
  e.eccentricity = [] { return rec("wk_gohen"); };
  e.ps_horizontal = [] { return rec("ps_yoko_main"); };
  e.ps_vertical = [] { return rec("ps_tate_main"); };
  e.stress_post = [] { return rec("wst_post"); };
  e.beam_check = [] { return rec("beamchk_main"); };
  e.bending_return = [] { return rec("bret_main"); };
  e.settings_store = [] { return rec("sq_store"); };
  e.column_check = [] { return rec("colchk_main"); };
  e.ultimate = [](int m) { return rec(m ? "ult_main(1)" : "ult_main(0)"); };
  e.mat = [] { return rec("beta_main"); };
  e.strip = [] { return rec("nuno_main"); };
  e.foundations = [] { return rec("KISO_MAIN"); };
  e.basement = [] { return rec("box_main"); };
  return e;
}

class Steps : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    warn_reset();
    calc_reset_driver();
    g_calls.clear();
    g_fail.clear();
  }
  void TearDown() override {
    fw_end();
    warn_reset();
    calc_reset_driver();
    CalcTest::TearDown();
  }
  // A building with the completion bits given, its grid loaded, window 0 open.
  void start(uint32_t bits, int storey_mm = 3000) {
    calc_test::BuildingPlan plan;
    plan.done_bits = bits;
    plan.storey_mm = storey_mm;
    calc_test::write_building(plan);
    fw_init();
    fw_open_window(kFwMainSlot, 0, 0, 616, 528, 3, "計算");
    ASSERT_EQ(calc_load_scale(), 0);
    calc_driver_state().entries = recording();
  }
  // Runs the ticked steps as the dialog's "実行" does.
  int run(std::vector<int> ticked) {
    int16_t states[kCalcSteps] = {};
    for (int s : ticked) states[s] = 1;
    int first = -1, last = -1;
    for (int i = 0; i < kCalcSteps; ++i)
      if (states[i]) {
        if (first < 0) first = i;
        last = i;
      }
    const int r = calc_run_steps(first, last, states);
    wfc_close_all();
    return r;
  }
  uint32_t stored_bits() { return read_table<Ccpm>(F_CCPM).at(0).done_bits; }
  // The progress lines of the run log, in order.
  std::vector<std::string> progress_lines() {
    const std::vector<std::string> known = {"ファイル初期化", "荷重計算", "軸力計算", "水平荷重集計", "地震力計算",
                                            "壁量", "剛性率偏心率計算", "Ps算定", "応力", "梁断面検定",
                                            "曲げもどし", "柱断面検定", "保有水平耐力", "基礎",
                                            "ボックスカルバート"};
    std::vector<std::string> out;
    const std::string l = log();
    size_t at = 0;
    while ((at = l.find("(1) ", at)) != std::string::npos) {
      const size_t end = l.find("\r\n", at);
      const std::string text = l.substr(at + 4, end - at - 4);
      for (const std::string& k : known)
        if (text == k) out.push_back(text);
      at = end;
    }
    return out;
  }
};

TEST_F(Steps, OrderAndCompletionBits) {
  struct Case {
    const char* name;
    uint32_t bits;
    std::vector<int> ticked;
    std::vector<std::string> calls;
    uint32_t word;
  };
  const Case cases[] = {
      {"step 5 without step 4", 0x7F, {5}, {"rig_rigidity", "rig_centres", "wk_gohen", "ps_yoko_main", "ps_tate_main"},
       0x1FF},
      {"step 9 without step 8", 0x7FF, {9}, {"colchk_main", "ult_main(0)"}, 0x1FFF},
      {"steps 8 and 12", 0x7FF, {8, 12}, {"colchk_main", "ult_main(1)"}, 0x2FFF},
      {"steps 8, 10, 11, 12", 0x7FF, {8, 10, 11, 12},
       {"colchk_main", "ult_main(1)", "beta_main", "nuno_main", "KISO_MAIN", "box_main"}, 0xEFFF},
      {"steps 10 and 12", 0x7FF, {10, 12}, {"beta_main", "nuno_main", "KISO_MAIN"}, 0x47FF},
      // The foundations read the forces of the steps before them: a step run again leaves their
      // results out of date; the basement boxes read none of them.
      {"step 8 after the foundations", 0xC7FF, {8}, {"colchk_main"}, 0x8FFF},
      {"the basement alone", 0x47FF, {11}, {"box_main"}, 0xC7FF},
      {"step 12 after step 9", 0x1FFF, {9, 12}, {"ult_main(0)"}, 0x1FFF},
      {"step 3 from nothing", 0x3, {3},
       {"calc_file_init", "lst_concrete_use", "flr_areas", "load_main(0)", "axl_main(0)", "hld_main", "seis_main",
        "wst_main(0)", "calc_wall_hook", "WKWALK"},
       0x7F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    warn_reset();
    g_calls.clear();
    start(c.bits);
    EXPECT_EQ(run(c.ticked), 0);
    EXPECT_EQ(g_calls, c.calls);
    EXPECT_EQ(stored_bits(), c.word);
    fw_end();
  }
}

// A progress line that begins with want, or none where want is null.
void expect_line(const char* line, const char* want) {
  if (want == nullptr) {
    EXPECT_EQ(line, nullptr) << line;
  } else {
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line).rfind(want, 0), 0u) << line;
  }
}

// The foundations and the basement boxes run only when ticked: the Computation dialog's
// progress line names the one whose lists have changed since it last ran.
TEST_F(Steps, TheProgressLineNamesAStepWhoseInputChangedSinceItRan) {
  struct Case {
    uint32_t bits;
    bool footing_lists, basement_lists;
    const char* line;  // the start of the line, null none
  } cases[] = {
      {0x7FF, false, false, nullptr},
      {0x7FF, true, false, "基礎は入力の変更後に未計算です"},
      {0x47FF, true, false, nullptr},
      {0x47FF, true, true, "地下室の設計は入力の変更後に未計算です"},
      {0x7FF, true, true, "基礎と地下室の設計は入力の変更後に未計算です"},
      {0xC7FF, true, true, nullptr},
      {0x7FF, false, true, "地下室の設計は"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    restart();
    start(c.bits);
    if (c.footing_lists) {
      KslistRecord k{};
      std::memcpy(k.name, "K1", 2);
      KslistRecord deleted{};  // an entry deleted in the list window counts for nothing
      ASSERT_GE(wfc_writ(F_KSLIST, 0, 1, &deleted), 0);
      ASSERT_GE(wfc_writ(F_KSLIST, 1, 1, &k), 0);
    } else {
      KslistRecord deleted{};
      ASSERT_GE(wfc_writ(F_KSLIST, 0, 1, &deleted), 0);
    }
    if (c.basement_lists) {
      BoxInp b{};
      std::memcpy(b.name, "B1", 2);
      ASSERT_GE(wfc_writ(F_BOX_INP, 0, 1, &b), 0);
    }
    const char* line = calc_stale_steps_line();
    expect_line(line, c.line);
    fw_end();
  }
}

// The foundations ticked by the dialog because a step before them is ticked, with their own
// input unchanged since they ran: the progress line says why, as it names a stale step.
TEST_F(Steps, TheProgressLineSaysWhyTheFoundationsAreTicked) {
  struct Case {
    uint32_t bits;
    bool footing_lists;
    std::vector<int> ticked;
    const char* line;  // the start of the line, null none
  } cases[] = {
      {0x47FF, true, {6, 7, 8, 10}, "基礎は前の段階の計算で結果が変わるため再計算します"},
      {0x47FF, true, {10}, nullptr},         // ticked by the user alone: nothing to explain
      {0x47FF, false, {6, 10}, nullptr},     // no lists: the foundations do nothing
      {0x7FF, true, {6, 10}, "基礎は入力の変更後に未計算です"},  // stale: that line first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ticked.size());
    restart();
    start(c.bits);
    KslistRecord k{};  // an entry deleted in the list window counts for nothing
    if (c.footing_lists) std::memcpy(k.name, "K1", 2);
    ASSERT_GE(wfc_writ(F_KSLIST, 0, 1, &k), 0);
    int16_t states[kCalcSteps] = {};
    for (int step : c.ticked) states[step] = 1;
    const char* line = calc_ticked_steps_line(states);
    expect_line(line, c.line);
    fw_end();
  }
}

// A run dates its results: the stored date and time are those of the run, not those the
// recognition before it stored; the completion bits and the run number stay as they were.
TEST_F(Steps, TheRunStampsItsDateAndTime) {
  struct Case {
    int year, month, day, hour, minute, second;
    const char *date, *time;
  } cases[] = {{2026, 12, 16, 9, 5, 7, "12/16/26", "09:05:07"}, {2031, 1, 2, 23, 59, 58, "01/02/31", "23:59:58"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    restart();
    start(0x7FF);
    Ccpm& held = calc_grid().ccpm;  // as the recognition stored it
    std::memcpy(held.run_date, "01/01/20", 9);
    std::memcpy(held.run_time, "00:00:00", 9);
    held.word4 = 4321;
    static std::time_t at;
    std::tm t{};
    t.tm_year = c.year - 1900, t.tm_mon = c.month - 1, t.tm_mday = c.day;
    t.tm_hour = c.hour, t.tm_min = c.minute, t.tm_sec = c.second, t.tm_isdst = -1;
    at = std::mktime(&t);
    calc_driver_state().clock = [] { return at; };
    EXPECT_EQ(run({10}), 0);
    const Ccpm after = read_table<Ccpm>(F_CCPM).at(0);
    EXPECT_STREQ(after.run_date, c.date);
    EXPECT_STREQ(after.run_time, c.time);
    EXPECT_EQ(after.word4, 4321);
    EXPECT_EQ(after.done_bits, 0x47FFu);  // and the foundations' own mark
    fw_end();
  }
}

// A failing step ends the chain; the end of the run still writes the warnings, the model
// and the bits of the steps that completed.
TEST_F(Steps, FailureEndsTheChainButNotTheRun) {
  struct Case {
    const char* fail;
    uint32_t word;
  };
  const Case cases[] = {{"hld_main", 0xF}, {"calc_file_init", 0x3}, {"flr_areas", 0x3}, {"axl_main(0)", 0x7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    restart();
    warn_reset();
    plat::reset_ui_signals();
    start(0x3FFF, 3600);  // storeys of 3.6 m
    g_fail = c.fail;
    EXPECT_EQ(run({0, 1, 2, 3, 4, 5, 6, 7, 8}), 0);
    EXPECT_EQ(g_calls.back(), c.fail);
    EXPECT_EQ(stored_bits(), c.word);
    const std::vector<KwWarn> warn = read_table<KwWarn>(F_KW_WARN);
    ASSERT_EQ(warn.size(), 1u);
    EXPECT_EQ(warn[0].flag[8], 1);
    EXPECT_EQ(read_table<KwStor>(F_KW_STOR).size(), 2u);
    EXPECT_GE(plat::ui_signals().beeps, 1);
    EXPECT_NE(log().find("最下層の軸力合計の集計Ｙ[0.000000]"), std::string::npos);
    fw_end();
  }
}

// A failure before the first stage start keeps the stored warnings (the input program's
// slots among them) and sets or clears slot 8 on them.
TEST_F(Steps, FailureBeforeAnyStageKeepsTheStoredWarnings) {
  KwWarn stored{};
  stored.flag[1] = 1;
  stored.flag[8] = 1;
  stored.flag[40] = 1;
  write_table(F_KW_WARN, std::vector<KwWarn>{stored});
  start(0x3);
  g_fail = "calc_file_init";
  EXPECT_EQ(run({0}), 0);
  const KwWarn w = read_table<KwWarn>(F_KW_WARN).at(0);
  EXPECT_EQ(w.flag[1], 1);
  EXPECT_EQ(w.flag[40], 1);
  EXPECT_EQ(w.flag[8], 0);  // no storey above 3.5 m
}

TEST_F(Steps, BendingReturnRepeatsTheStressStepOnce) {
  std::array<uint8_t, 56> ghan{};
  ghan[23] = 1;
  write_table(F_GHAN, std::vector<std::array<uint8_t, 56>>{ghan});
  struct Case {
    std::vector<int> ticked;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {{6, 7, 8}, {"応力", "梁断面検定", "曲げもどし", "応力", "梁断面検定", "柱断面検定"}},
      {{6, 7}, {"応力", "梁断面検定"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.size());
    restart();
    warn_reset();
    g_calls.clear();
    start(0x1FF);
    // The beam check marks slot 40; the stress step notes whether it finds it cleared.
    static std::vector<int> seen;
    seen.clear();
    calc_driver_state().entries.wall_stress = [](int) {
      seen.push_back(warn_state().record.flag[40]);
      return 0;
    };
    calc_driver_state().entries.beam_check = [] {
      warn_set(40, 1.0);
      return rec("beamchk_main");
    };
    EXPECT_EQ(run(c.ticked), 0);
    EXPECT_EQ(progress_lines(), c.lines);
    EXPECT_EQ(seen, std::vector<int>(c.ticked.size() == 3 ? 2 : 1, 0));
    const bool returned = c.ticked.size() == 3;
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "bret_main"), returned ? 1 : 0);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "sq_store"), returned ? 1 : 0);
    fw_end();
  }
}

TEST_F(Steps, NoStoreyTableWritesNothing) {
  start(0x3);
  wfc_del(F_WEKST);
  wfc_close_all();
  EXPECT_EQ(run({0}), -1);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(wfc_rcnt(F_KW_WARN), 0);
  EXPECT_EQ(stored_bits(), 0x3u);
}

// ---- the program with its dialog, driven by a script ----

std::vector<std::string>& script_errors() {
  static std::vector<std::string> e;
  return e;
}

struct StepsAtEndsim {
  int closes = 0;
  std::string clipboard;
  int16_t open_tables = -1;
  std::string stor_header;
};
StepsAtEndsim g_end;
std::string g_project_dir;

void steps_note_endsim() {
  ++g_end.closes;
  g_end.clipboard = plat::clipboard_get_text().value_or("");
  g_end.open_tables = wfc_state().open_count;
  std::ifstream in(g_project_dir + "/KW_STOR.DAT", std::ios::binary);
  g_end.stor_header = std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 40);
}

int steps_run_calc_main(const char* cmdline) {
  calc_main(cmdline);
  return 0;
}

class Program : public Steps {
 protected:
  void SetUp() override {
    Steps::SetUp();
    script_errors().clear();
    plat::script_set_error_handler([](const std::string& m) { script_errors().push_back(m); });
    g_end = StepsAtEndsim{};
    g_project_dir = root_ + "/" + kProject;
  }
  std::map<std::string, std::string> project_files() {
    plat::run_before_start();  // what this test wrote stands, as a program leaves it
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(g_project_dir))
      out[e.path().filename().string()] = get(std::string(kProject) + e.path().filename().string());
    return out;
  }
  void run_program(const std::string& script) {
    std::string err;
    ASSERT_TRUE(plat::script_load_text("timeout 5000\n" + script, &err)) << err;
    wfc_close_all();
    wfc_reset();
    fw_state().destroy_hook = steps_note_endsim;
    {
      verta_test::Watchdog dog(20000);
      fw_win_main("1", steps_run_calc_main);
    }
    EXPECT_EQ(script_errors(), std::vector<std::string>{});
    EXPECT_EQ(plat::script_line(), 0) << "the program ended before the script was through";
    EXPECT_EQ(g_end.closes, 1);
    EXPECT_EQ(g_end.clipboard, "ENDSIM");
    EXPECT_EQ(g_end.open_tables, 0);
  }
};

TEST_F(Program, MarkAllTwiceThenCancel) {
  calc_test::write_building();
  const std::map<std::string, std::string> before = project_files();
  std::string boxes;
  for (int id = 1001; id <= 1009; ++id) boxes += "expect-checked #" + std::to_string(id) + " 0\n";
  run_program(
      "window Computation\n"
      "expect-checked #1001 1\n"
      "ctl-click #1011\n"
      "ctl-click #100\nctl-click #100\n" +
      boxes +
      "expect-checked #1010 0\nexpect-checked #1011 1\nexpect-checked #1012 0\nexpect-checked #1013 0\n"
      "ctl-click #2\n");
  EXPECT_EQ(project_files(), before);
  EXPECT_EQ(plat::ui_signals().beeps, 0);
}

// The foundations and the basement boxes run only when ticked: the dialog ticks them as it
// opens where their results stored are not those of the input (lists, and a clear mark), and
// "全マーク" ticks the foundations where the project has lists (steps 0 to 8 clear their mark).
// Nothing unticks them; a project without lists has neither ticked.
TEST_F(Program, TheDialogTicksTheStepsWhoseResultsWouldBeOutOfDate) {
  constexpr uint32_t kDone = 0xFFF;  // steps 0 to 8
  struct Case {
    const char* name;
    uint32_t bits;
    bool footing_lists, basement_lists;
    const char* script;  // after the dialog has opened
  } cases[] = {
      {"footing lists never run", kDone, true, false,
       "expect-checked #1001 0\nexpect-checked #1011 1\nexpect-checked #1012 0\n"
       "ctl-click #100\nctl-click #100\nexpect-checked #1011 1\n"},
      {"footing lists run", kDone | kCcpmFoundationsDone, true, false,
       "expect-checked #1011 0\nctl-click #100\nexpect-checked #1011 1\nexpect-checked #1012 0\n"
       "ctl-click #100\nexpect-checked #1009 0\nexpect-checked #1011 1\n"},
      {"footing lists, a step before them out of date", 0x7FF | kCcpmFoundationsDone, true, false,
       "expect-checked #1009 1\nexpect-checked #1011 1\n"},
      {"basement lists never run", kDone | kCcpmFoundationsDone, false, true,
       "expect-checked #1011 0\nexpect-checked #1012 1\nctl-click #100\nexpect-checked #1011 0\n"},
      {"basement lists run", kDone | kCcpmBasementDone, false, true, "expect-checked #1012 0\n"},
      {"no lists", kDone, false, false,
       "expect-checked #1011 0\nexpect-checked #1012 0\nctl-click #100\nexpect-checked #1011 0\n"
       "expect-checked #1012 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    g_end = StepsAtEndsim{};
    calc_test::BuildingPlan plan;
    plan.done_bits = 0x3 | c.bits;
    calc_test::write_building(plan);
    KslistRecord k{};
    if (c.footing_lists) std::memcpy(k.name, "K1", 2);
    calc_test::write_table<KslistRecord>(F_KSLIST, {KslistRecord{}, k});  // a deleted entry, then K1
    BoxInp b{};
    if (c.basement_lists) std::memcpy(b.name, "B1", 2);
    calc_test::write_table<BoxInp>(F_BOX_INP, {b});
    const std::map<std::string, std::string> before = project_files();
    run_program(std::string("window Computation\n") + c.script + "ctl-click #2\n");
    EXPECT_EQ(project_files(), before);
  }
}

TEST_F(Program, DialogOverTheProgressWindow) {
  calc_test::BuildingPlan plan;
  plan.done_bits = 0x3 | 0xF8;  // steps 0 to 4 complete
  calc_test::write_building(plan);
  std::string checks;
  const int want[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 13; ++i) checks += "expect-checked #" + std::to_string(1001 + i) + " " + std::to_string(want[i]) + "\n";
  const char* dir = std::getenv("VERTA_TEST_SHOTS");
  const std::string shot = std::string(dir ? dir : root_.c_str()) + "/computation_dialog.png";
  run_program("window Computation\n" + checks + "screenshot " + shot + "\nctl-click #2\n");
  EXPECT_TRUE(fs::exists(shot));
}

TEST_F(Program, RunFromTheDialog) {
  calc_test::BuildingPlan plan;
  plan.supported_base = true;
  calc_test::write_building(plan);
  put(std::string(kProject) + "CERR.DAT", "9999 old\r\n");
  run_program("window Computation\nctl-click #100\nctl-click #1\n");
  const std::string l = log();
  const std::string head = "Execute Compulate Number(1)\r\n"
                           "(1) [1F   ][RF   ]Z(1)B(1)H(3.000000)SI(0.000000)CSI(0.000000)SIF(1)\r\n"
                           "(1) [F    ][1F   ]Z(0)B(0)H(0.000000)SI(0.000000)CSI(0.000000)SIF(1)\r\n"
                           "(1) ファイル初期化\r\n";
  EXPECT_EQ(l.substr(0, head.size()), head);
  // The old error list went at the start. The walls stand on foundation columns: no girder
  // joint of the takedown is left without a fixed node, and every wall passes its stress down.
  EXPECT_EQ(table("CERR").find("9999 old"), std::string::npos);
  EXPECT_EQ(table("CERR").find("9101"), std::string::npos) << table("CERR");
  EXPECT_EQ(l.find("壁の応力が伝達できない"), std::string::npos);
  EXPECT_EQ(table("KW_WARN").size(), 40u + 336u);
  EXPECT_EQ(table("KW_STOR").size(), 40u + 2 * 48u);
  int32_t count = -1;
  ASSERT_EQ(g_end.stor_header.size(), 40u);
  std::memcpy(&count, g_end.stor_header.data() + 24, sizeof count);
  EXPECT_EQ(count, 2);  // the header reached the file before "ENDSIM"
  EXPECT_EQ(read_table<Ccpm>(F_CCPM).at(0).done_bits, 0x3Fu);  // steps 0 to 2 done; the wall quantity is not built
  EXPECT_GE(plat::ui_signals().beeps, 1);
}


// Deliberately unsupported: walls on plain girders that meet without columns leave the
// takedown's girder joints without a fixed node (9101); the box on a bare base leaves the
// walls of its lowest storey without support in the stress step, line by line.
TEST_F(Program, UnsupportedBuildingFromTheDialog) {
  calc_test::write_building();
  run_program("window Computation\nctl-click #100\nctl-click #1\n");
  EXPECT_NE(table("CERR").find("9101 "), std::string::npos) << table("CERR");
}

TEST_F(Program, BoxOnABareBaseFromTheDialog) {
  calc_test::write_box_building(2, 1, 2, false);
  run_program("window Computation\nctl-click #100\nctl-click #1\n");
  EXPECT_NE(log().find("壁の応力が伝達できない"), std::string::npos);
}

// Every step from the dialog's "全マーク": steps 0 to 8.
// The box building: two storeys of 3 m, two spans of 6 m in X and one of 4 m in Y; its slabs
// carry 6.0 and 5.0 kN/m2. Every figure below is worked by hand from those.
TEST_F(Program, BoxBuildingFromTheDialog) {
  calc_test::write_box_building();
  run_program("window Computation\nctl-click #100\nctl-click #1\n");
  const uint32_t bits = read_table<Ccpm>(F_CCPM).at(0).done_bits;
  EXPECT_EQ(bits & 0x3FFC, 0xFFCu) << std::hex << bits;  // steps 0 to 8, not 9 or 12

  const std::vector<KwStor> stor = read_table<KwStor>(F_KW_STOR);
  ASSERT_EQ(stor.size(), 3u);
  for (int z = 0; z < 3; ++z) {
    SCOPED_TRACE(z);
    const KwStor& r = stor[static_cast<size_t>(z)];
    EXPECT_EQ(r.Z, z);
    EXPECT_EQ(r.B, z == 0 ? 0 : 1);
    EXPECT_FLOAT_EQ(r.H, z == 0 ? 0.0f : 3.0f);
    EXPECT_NEAR(r.SI, z == 0 ? 0.0f : 48.0f, 1e-3);
    EXPECT_EQ(r.SIF, 1);
  }
  const KwWarn w = read_table<KwWarn>(F_KW_WARN).at(0);
  EXPECT_EQ(w.flag[8], 0);
  EXPECT_EQ(w.flag[9], 0);

  // Self-weights 6 x 3 x 0.18 x 24 and 4 x 3 x 0.18 x 24: a level's walls weigh 466.56 kN
  // and its slabs bring 48 x 6.0 = 288 kN to them; level 1's walls carry both levels.
  const std::vector<KwKjc> kjc = read_table<KwKjc>(F_KW_KJC);
  ASSERT_EQ(kjc.size(), 21u);  // the 7 foundation columns of the base, then the 14 walls
  double n_first = 0;
  for (const KwKjc& k : kjc) {
    SCOPED_TRACE(std::string(k.NAME, 10));
    if (k.NAME_Z == 0) continue;
    EXPECT_NEAR(k.W_D, k.NAME_DIR == 0 ? 77.76 : 51.84, 1e-3);
    if (k.NAME_Z == 1) n_first += k.N_T;
  }
  EXPECT_NEAR(n_first, 2 * (466.56 + 288), 0.01);

  // Half a storey's walls and the level's slabs (48 x 5.0) to each level: 473.28 at the top,
  // 706.56 at level 1, and at the base outside the sum 1179.84 233.28 with the foundation
  // columns' 36 m of 300 x 450 below the slab at 24: 349.92. T = 0.02 x 6 = 0.12 s, so
  // Rt 1; at the top αi 0.40114 and Ai = 1 + (1/√αi - αi) x 0.24 / 1.36 = 1.20784.
  const std::vector<KwJis> jis = read_table<KwJis>(F_KW_JIS);
  ASSERT_EQ(jis.size(), 6u);
  struct Level {
    int z;
    double wi, twi, ai, Ai, ci, qi;
  };
  const Level levels[] = {{2, 473.28, 473.28, 0.40114, 1.20784, 0.24157, 114.33},
                          {1, 706.56, 1179.84, 1.0, 1.0, 0.2, 235.97},
                          {0, 349.92, 1529.76, 0, 0, 0, 0}};
  for (const KwJis& j : jis) {
    SCOPED_TRACE(j.ZID);
    const Level& l = levels[2 - j.ZID];
    EXPECT_NEAR(j.WI, l.wi, 0.01);
    EXPECT_NEAR(j.TWi, l.twi, 0.01);
    EXPECT_NEAR(j.ai, l.ai, 1e-5);
    EXPECT_NEAR(j.Ai, l.Ai, 1e-5);
    EXPECT_NEAR(j.Ci, l.ci, 1e-5);
    EXPECT_NEAR(j.Qi, l.qi, 0.01);
  }
  EXPECT_EQ(wfc_rcnt(F_KW_WIND), 2);

  // Wall quantity: 2400 and 1200 cm of 18 cm walls on 48 m2; T0 0.15 m, f = 15/18 and
  // √(18/24) on L0 12 give 8.6603 both ways.
  const std::vector<Kw2iaw> iaw = read_table<Kw2iaw>(F_KW_2IAW);
  ASSERT_EQ(iaw.size(), 2u);
  for (const Kw2iaw& a : iaw) {
    SCOPED_TRACE(a.zid);
    EXPECT_FLOAT_EQ(a.Si, 48.0f);
    EXPECT_FLOAT_EQ(a.L[0], 2400.0f);
    EXPECT_FLOAT_EQ(a.L[1], 1200.0f);
    EXPECT_FLOAT_EQ(a.quantity[0], 43200.0f);
    EXPECT_FLOAT_EQ(a.quantity[1], 21600.0f);
    EXPECT_NEAR(a.KX, 8.6603, 1e-4);
    EXPECT_NEAR(a.KY, 8.6603, 1e-4);
    EXPECT_EQ(a.mark[0], 5);
    EXPECT_EQ(a.mark[1], 5);
    EXPECT_NEAR(a.Niaw, a.zid == 2 ? 41.255 : 85.148, 1e-3);
    EXPECT_EQ(a.checks, 15);
  }

  // Both storeys are equally stiff, so the drift angles go as 1 / Qi: r2 / r1 = 2.06394,
  // Rs 1.34725 and 0.65275, both at least 0.6, so Fs 1.
  const std::vector<KwGou> gou = read_table<KwGou>(F_KW_GOU);
  ASSERT_EQ(gou.size(), 2u);
  for (const KwGou& g : gou)
    for (int d = 0; d < 2; ++d) {
      SCOPED_TRACE(g.ZID * 10 + d);
      EXPECT_NEAR(g.rs[d], g.ZID == 2 ? 1.34725 : 0.65275, 1e-4);
      EXPECT_FLOAT_EQ(g.Fs[d], 1.0f);
    }
  // A symmetric plan: mass and rigidity both at its middle, no eccentricity.
  const std::vector<KwHen> hen = read_table<KwHen>(F_KW_HEN);
  ASSERT_EQ(hen.size(), 2u);
  for (const KwHen& h : hen)
    for (int d = 0; d < 2; ++d) {
      SCOPED_TRACE(h.ZID * 10 + d);
      EXPECT_NEAR(h.G[d], d == 0 ? 6.0 : 2.0, 1e-4);
      EXPECT_NEAR(h.R[d], d == 0 ? 6.0 : 2.0, 1e-4);
      EXPECT_NEAR(h.e[d], 0.0, 1e-6);
      EXPECT_NEAR(h.Re[d], 0.0, 1e-6);
    }
  // With no eccentricity the torsion check corrects no line: every α is 1.
  const std::vector<KwNezi> nezi = read_table<KwNezi>(F_KW_NEZI);
  EXPECT_FALSE(nezi.empty());
  for (const KwNezi& n : nezi) EXPECT_FLOAT_EQ(n.alpha, 1.0f) << std::string(n.LINE, sizeof n.LINE);

  // The stress step shares each storey's seismic shear out over the walls by their sections:
  // the two 6 m walls of an X line make one 12 m member. Every wall bears, none is slender.
  const std::vector<KwFow> fow = read_table<KwFow>(F_KW_FOW);
  std::map<std::pair<int, int>, double> shear;  // (direction, floor) -> sum of the seismic QL
  for (const WtElm& e : read_table<WtElm>(F_WT_ELM)) {
    if (e.kind == kWtElmGirder) continue;
    EXPECT_EQ(e.kind, kWtElmWall);
    ASSERT_LT(static_cast<size_t>(e.member_number), fow.size());
    shear[{e.direction != 0, e.floor}] += fow[static_cast<size_t>(e.member_number)].QL[2];
  }
  for (int d = 0; d < 2; ++d) {
    SCOPED_TRACE(d);
    std::vector<double> per_floor;
    for (const auto& [key, q] : shear)
      if (key.first == d) per_floor.push_back(q);
    ASSERT_EQ(per_floor.size(), 2u);
    EXPECT_NEAR(per_floor[0], 235.97, 0.01);  // the lower storey first
    EXPECT_NEAR(per_floor[1], 114.33, 0.01);
  }
  for (const WlElm& el : read_table<WlElm>(F_WL_ELM))
    for (int i = 0; i < std::min<int>(el.N, kWlElmPieces); ++i)
      if ((el.ELM[i].P & piece_flag::wall_column) && !(el.ELM[i].P & piece_flag::foundation_girder)) {
        EXPECT_TRUE(el.ELM[i].P & 0x8000u) << "a wall piece without the bearing mark";
      }

  // The run log holds the steps' lines in their order. The walls stand on the foundation
  // columns: every one passes its stress down, and the takedown leaves no error.
  const std::string l = log();
  EXPECT_EQ(l.find("壁の応力が伝達できない"), std::string::npos);
  EXPECT_EQ(table("CERR"), "");
  const char* order[] = {"Execute Compulate Number(1)", "[2F   ][RF   ]Z(2)B(1)H(3.000000)", "ファイル初期化", "荷重計算",
                         "CONS", "ENENEN", "軸力計算", "水平荷重集計", "地震力計算", "X[2F   ]", "X[1F   ]",
                         "Y[2F   ]", "Y[1F   ]", "壁量", "剛性率偏心率計算", "剛性率・偏心率(wk_gohen)",
                         "最下層の軸力合計の集計Ｘ", "最下層の軸力合計の集計Ｙ"};
  size_t at = 0;
  for (const char* line : order) {
    SCOPED_TRACE(line);
    const size_t next = l.find(line, at);
    ASSERT_NE(next, std::string::npos);
    at = next;
  }
}

// The box building over three storeys whose walls use concretes of their own, entered as the
// input program writes them: KI_WL one record a level, the top level first, the base level's
// record last. Each storey's walls weigh by their own concrete, 36 m of 180 mm walls 3 m
// high being 19.44 kN per kN/m3, and the seismic weights, Ai, Ci and Qi follow by hand:
// half a storey's walls to the level above and below it and 48 m2 x 5.0 kN/m2 of slab to
// each level, T = 0.02 x 9 = 0.18 s, Rt 1. The wall quantity takes Fc from the same record.
class WallConcretes : public Program {
 protected:
  // walls: the unit weight of the walls of storeys 1 to 3, kN/m3; 24 is concrete 1 (Fc 24),
  // 18 concrete 2 (Fc 21).
  void run_and_check(const std::array<double, 3>& walls) {
    // On a bare base: the base level then weighs half the lowest storey's walls alone.
    calc_test::write_box_building(2, 1, 3, false);
    std::vector<Mconc> concretes = read_table<Mconc>(F_MCONC);
    ASSERT_EQ(concretes.size(), 1u);
    Mconc light = concretes[0];
    light.unit_weight = 18.0f;
    light.strength = 2100.0f;
    concretes.push_back(light);
    calc_test::write_table(F_MCONC, concretes);
    std::vector<KiWl> by_level(4);  // levels 3, 2, 1 and the base level
    for (int storey = 1; storey <= 3; ++storey)
      by_level[static_cast<size_t>(3 - storey)].concrete = walls[static_cast<size_t>(storey - 1)] == 18 ? 2 : 1;
    by_level[3].concrete = 1;
    calc_test::write_table(F_KI_WL, by_level);
    run_program("window Computation\nctl-click #100\nctl-click #1\n");
    auto gamma = [&](int level) { return walls[static_cast<size_t>(level - 1)]; };

    const std::vector<KwKjc> kjc = read_table<KwKjc>(F_KW_KJC);
    ASSERT_EQ(kjc.size(), 21u);
    for (const KwKjc& k : kjc) {
      SCOPED_TRACE(std::string(k.NAME, 10));
      ASSERT_TRUE(k.NAME_Z >= 1 && k.NAME_Z <= 3);
      const double per_gamma = k.NAME_DIR == 0 ? 6 * 3 * 0.18 : 4 * 3 * 0.18;
      EXPECT_NEAR(k.W_D, per_gamma * gamma(k.NAME_Z), per_gamma * gamma(k.NAME_Z) * 1e-6);
    }

    double W[4] = {};  // the walls of each storey, kN
    for (int z = 1; z <= 3; ++z) W[z] = 19.44 * gamma(z);
    const double wi[4] = {W[1] / 2, (W[1] + W[2]) / 2 + 240, (W[2] + W[3]) / 2 + 240, W[3] / 2 + 240};
    const double sum = wi[1] + wi[2] + wi[3], T = 0.18;
    const std::vector<KwJis> jis = read_table<KwJis>(F_KW_JIS);
    ASSERT_EQ(jis.size(), 8u);
    for (const KwJis& j : jis) {
      SCOPED_TRACE(j.ZID);
      ASSERT_TRUE(j.ZID >= 0 && j.ZID <= 3);
      EXPECT_NEAR(j.WI, wi[j.ZID], wi[j.ZID] * 1e-5);
      if (j.ZID == 0) continue;
      double above = 0;
      for (int l = j.ZID; l <= 3; ++l) above += wi[l];
      const double a = above / sum, Ai = 1 + (1 / std::sqrt(a) - a) * 2 * T / (1 + 3 * T);
      const double Qi = 1.0 * 1.0 * Ai * 0.2 * 1.0 * above;  // Z Rt Ai Co i TWi
      EXPECT_NEAR(j.TWi, above, above * 1e-5);
      EXPECT_NEAR(j.Ai, Ai, Ai * 1e-5);
      EXPECT_NEAR(j.Qi, Qi, Qi * 1e-5);
    }

    // 18 cm walls: f = 15/18 on the top storey (T0 0.15 m), 1 below it (T0 0.18 m); L0 12.
    const std::vector<Kw2iaw> iaw = read_table<Kw2iaw>(F_KW_2IAW);
    ASSERT_EQ(iaw.size(), 3u);
    for (const Kw2iaw& q : iaw) {
      SCOPED_TRACE(q.zid);
      ASSERT_TRUE(q.zid >= 1 && q.zid <= 3);
      const double fc = gamma(q.zid) == 18 ? 21 : 24, f = q.zid == 3 ? 15.0 / 18 : 1.0;
      EXPECT_NEAR(q.KX, 12 * f * std::sqrt(18 / fc), 1e-4);
      EXPECT_NEAR(q.KY, 12 * f * std::sqrt(18 / fc), 1e-4);
    }
  }
};

TEST_F(WallConcretes, TopStoreyOf18) { run_and_check({24, 24, 18}); }
TEST_F(WallConcretes, LowestStoreyOf18) { run_and_check({18, 24, 24}); }

}  // namespace
