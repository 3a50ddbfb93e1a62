// The calculation command of the input screen with the built calculation program as its
// child, driven by a child script: the box building of the calculation tests, steps 0 to 4,
// and what the input program finds when it resumes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_building.h"
#include "common/tables/kw_edms.h"
#include "common/tables/kw_jis.h"
#include "input/tests/screen_test_support.h"

namespace {

class CalcChild : public input_test::ScreenTest {
 protected:
  void TearDown() override {
    unsetenv("VERTA_SCRIPT");
    ScreenTest::TearDown();
  }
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

}  // namespace
