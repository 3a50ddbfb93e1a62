// The calculation command of the input screen with the built calculation program as its
// child, driven by a child script: the box building of the calculation tests, steps 0 to 4,
// and what the input program finds when it resumes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_building.h"
#include "common/tables/kw_edms.h"
#include "common/tables/kw_jis.h"
#include "input/ses_main.h"
#include "input/tests/screen_test_support.h"

namespace {

// The pixels of the prompt line's first row of cells in the plan window (framework rows 16 to
// 31, from column 16), as many cells as the text has bytes and one more.
std::vector<uint32_t> prompt_pixels(size_t bytes) {
  const plat::Hwnd h = fw_hwnd(0);
  const plat::Surface* s = plat::window_surface(h);
  const plat::Point o = plat::client_offset(h);
  std::vector<uint32_t> out;
  if (!s) return out;
  for (int y = 16; y < 32; ++y)
    for (int x = 16; x < 16 + 8 * static_cast<int>(bytes + 1); ++x) out.push_back(s->get(o.x + x, o.y + fw_slot(0)->height - 1 - y));
  return out;
}

// The prompt line holds exactly text (a text of one row): the pixels there are those of text
// shown on the prompt line again, and the cell after it is no prompt's.
void expect_prompt(const char* text) {
  const size_t n = std::strlen(text);
  const std::vector<uint32_t> shown = prompt_pixels(n);
  ses_show_prompt(text);
  EXPECT_EQ(shown, prompt_pixels(n)) << "the prompt line shows another text";
  for (int y = 16; y < 32; ++y) EXPECT_FALSE(input_test::pixel_is(0, 16 + 8 * static_cast<int>(n) + 4, y, 1)) << y;
}

class CalcChild : public input_test::ScreenTest {
 protected:
  void TearDown() override {
    unsetenv("VERTA_SCRIPT");
    ScreenTest::TearDown();
  }
  void run_failing_chain(bool recognised, const char* failed);
};

TEST_F(CalcChild, TheIntegratedCalculationRunsTheCalculationProgramAndReloads) {
  calc_test::write_box_building();
  const Cski formulas = input_test::column_formulas();  // the box building has no wall-column formulas
  wfc_writ(F_CSKI, 0, 1, &formulas);
  ASSERT_EQ(ses_open_model(), 0);
  scr_reset_views();
  ASSERT_EQ(ses_model().status.done_bits, 0x3u);  // recognised: the command starts the calculation only
  std::filesystem::copy_file(VORN4_PATH, root_ + "/c/ODRIX4/VORN4.exe",
                             std::filesystem::copy_options::overwrite_existing);
  // Steps 0 to 4: all of 0 to 8 ticked, then 5 to 8 again unticked.
  const std::string child = put("vorn4.script",
                                "timeout 20000\nwindow Computation\nctl-click #100\n"
                                "ctl-click #1006\nctl-click #1007\nctl-click #1008\nctl-click #1009\n"
                                "expect-checked #1005 1\nexpect-checked #1010 0\nexpect-checked #1011 0\n"
                                "expect-checked #1012 0\nexpect-checked #1013 0\nctl-click #1\n");
  setenv("VERTA_SCRIPT", child.c_str(), 1);
  verta_test::answer_boxes_with({"Enter"});  // a box would stop the run: the test then fails on its text
  {
    input_test::Watchdog dog(60000);
    scr_dispatch_command(53);
  }
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
  EXPECT_TRUE(verta_test::boxes_seen().empty()) << verta_test::boxes_seen()[0].text;
  // The plan looks the same before and after a calculation: the prompt line says it ended.
  expect_prompt("一貫計算が終了しました");
  // The project was reloaded after the child had ended, with the completion bits it wrote.
  ASSERT_NE(ses_model().cells, nullptr);
  EXPECT_EQ(ses_state().view_kind, ses_view::plan);
  EXPECT_EQ(ses_model().status.done_bits & 0x3FFFu, 0xFFu);
  // The result summary shows the stages of bits 2 to 7 reached, and no later one.
  const std::vector<KwEdms> summary = calc_test::read_table<KwEdms>(F_KW_EDMS);
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(std::vector<uint8_t>(summary[0].stage, summary[0].stage + kEdmsStages),
            (std::vector<uint8_t>{1, 1, 1, 0, 1, 1, 0, 0}));
  // The seismic forces the child computed reached the project.
  const std::vector<KwJis> jis = calc_test::read_table<KwJis>(F_KW_JIS);
  ASSERT_EQ(jis.size(), 6u);
  for (const KwJis& j : jis)
    if (j.ZID == 1) {
      EXPECT_NEAR(j.Qi, 235.97, 0.01);
    }
}

// The calculation cancelled in its dialog (中止, or Escape) runs no step: the prompt line says it
// was cancelled and which steps are out of date, never that it ended, and no box is shown.
TEST_F(CalcChild, ACancelledCalculationSaysSoAndNamesTheStepsOutOfDate) {
  calc_test::write_box_building();
  const Cski formulas = input_test::column_formulas();
  wfc_writ(F_CSKI, 0, 1, &formulas);
  ASSERT_EQ(ses_open_model(), 0);
  scr_reset_views();
  std::filesystem::copy_file(VORN4_PATH, root_ + "/c/ODRIX4/VORN4.exe",
                             std::filesystem::copy_options::overwrite_existing);
  for (const char* cancel : {"ctl-click #2", "key Escape"}) {
    SCOPED_TRACE(cancel);
    const std::string child = put("vorn4.script", std::string("timeout 20000\nwindow Computation\n") + cancel + "\n");
    setenv("VERTA_SCRIPT", child.c_str(), 1);
    verta_test::answer_boxes_with({"Enter"});
    {
      input_test::Watchdog dog(60000);
      scr_dispatch_command(53);
    }
    EXPECT_TRUE(verta_test::boxes_seen().empty()) << verta_test::boxes_seen()[0].text;
    expect_prompt("一貫計算を中止しました　荷重軸力計算～柱断面検定は未計算です");
    EXPECT_EQ(ses_model().status.done_bits & 0x3FFFu, 0x3u);  // recognised, nothing calculated
    ASSERT_NE(ses_model().cells, nullptr);
    EXPECT_EQ(ses_state().view_kind, ses_view::plan);
  }
}

// A program of the chain that cannot write its tables (a file-size limit stands for the full
// disk): the input program names it, starts nothing after it and reads no results back, and
// the session goes on with the project read again. recognised: the project counts as
// recognised, so the calculation alone runs.
void CalcChild::run_failing_chain(bool recognised, const char* failed) {
  calc_test::write_box_building();
  const Cski formulas = input_test::column_formulas();
  wfc_writ(F_CSKI, 0, 1, &formulas);
  ASSERT_EQ(ses_open_model(), 0);
  scr_reset_views();
  if (!recognised) ses_model().status.done_bits &= ~0x3u;
  scr_test_hooks().data_check = [](int16_t) -> int16_t { return 0; };
  // Each program starts under the limit; a started calculation leaves a mark.
  const std::string started = root_ + "/vorn4.started";
  auto wrapper = [&](const char* name, const char* program, const std::string& extra) {
    const std::string path = put(std::string("c/ODRIX4/") + name,
                                 "#!/bin/sh\nulimit -f 64\n" + extra + "exec '" + program + "' \"$@\"\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  };
  wrapper("YUSK4.EXE", YUSK4_PATH, "unset VERTA_SCRIPT\n");
  wrapper("VORN4.exe", VORN4_PATH, "touch '" + started + "'\n");
  const std::string child = put("vorn4.script", "timeout 20000\nwindow Computation\nctl-click #100\nctl-click #1\n");
  setenv("VERTA_SCRIPT", child.c_str(), 1);
  verta_test::answer_boxes_with({"Enter"});
  {
    input_test::Watchdog dog(120000);
    scr_dispatch_command(53);
  }
  ASSERT_EQ(verta_test::boxes_seen().size(), 1u);
  const std::string said = verta_test::boxes_seen()[0].text;
  EXPECT_EQ(said.rfind(std::string(failed) + " が正常に終了しませんでした（終了コード 2）", 0), 0u) << said;
  EXPECT_EQ(std::filesystem::exists(started), recognised);
  // No results were read back: the summary table was never written, and the prompt line says
  // that the calculation did not complete, never that it ended.
  EXPECT_TRUE(calc_test::read_table<KwEdms>(F_KW_EDMS).empty());
  expect_prompt("一貫計算を完了できませんでした");
  ASSERT_NE(ses_model().cells, nullptr);
  EXPECT_EQ(ses_state().view_kind, ses_view::plan);
}

TEST_F(CalcChild, ARecognitionThatFailsToWriteStopsTheChain) { run_failing_chain(false, "YUSK4"); }

TEST_F(CalcChild, ACalculationThatFailsToWriteIsNamedAndNoResultsAreRead) { run_failing_chain(true, "VORN4"); }

}  // namespace
