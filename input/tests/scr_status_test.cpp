// Status bits: the clearing table of the change marks, the application of the marks, and the
// runs of the recognition and calculation programs (stand-in programs that note their start).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/tables/box_inp.h"
#include "common/tables/ccpm.h"
#include "common/tables/kslist.h"
#include "input/scr_status.h"
#include "input/tests/screen_test_support.h"

using verta_test::answer_boxes_with;
using verta_test::boxes_seen;

namespace {

class Status : public input_test::ScreenTest {};

constexpr uint32_t bits(int from, int to) {
  uint32_t b = 0;
  for (int i = from; i <= to; ++i) b |= 1u << i;
  return b;
}

TEST_F(Status, EachModeCodeClearsItsBits) {
  struct Case {
    std::vector<int16_t> codes;
    uint32_t cleared;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3, 5, 11, 16, 20, 21, 22, 23, 25, 26, 31, 32, 33, 35, 53, 62, 63, 65, 67, 68, 70, 71, 72, 73, 75, 76, 77,
        78},
       0xFFFFFFFFu},
      {{6, 12, 15, 17}, bits(2, 11)},
      // The masters: the foundations and the basement boxes (bits 14 and 15) take them too.
      {{55, 56, 57}, bits(2, 11) | bits(14, 15)},
      // The foundations' settings and lists, the basement lists: their own step's mark.
      {{39}, bits(14, 14)},
      {{49}, bits(15, 15)},
      {{80}, bits(5, 12)},
      {{10}, bits(7, 12)},
      {{58, 60}, bits(8, 12)},
      {{7, 18}, bits(9, 12)},
      {{30, 36, 37, 38}, bits(10, 12)},
      {{50, 51, 61}, bits(11, 12)},
      {{81, 82}, bits(12, 12)},
      {{4, 8, 9, 13, 14, 19, 24, 34, 52, 54, 59, 64, 66, 69, 74, 79, 83, 90, 91, 99}, 0},
  };
  for (const Case& c : cases)
    for (int16_t code : c.codes) {
      SCOPED_TRACE(code);
      Ccpm& s = ses_model().status;
      s.done_bits = 0xFFFFFFFFu;
      s.change_mark[code] = 1;
      scr_clear_status_bits(code);
      EXPECT_EQ(s.done_bits, ~c.cleared);
      EXPECT_EQ(s.change_mark[code], 0);
    }
}

TEST_F(Status, ApplyingTheMarksClearsTheirBitsAndWordFour) {
  Ccpm& s = ses_model().status;
  // No mark: nothing changes.
  s.done_bits = 0x3FFF;
  s.word4 = 9;
  scr_apply_change_marks();
  EXPECT_EQ(s.done_bits, 0x3FFFu);
  EXPECT_EQ(s.word4, 9);
  // Code 4 clears no bit, but a set mark still clears word 4 and the mark.
  scr_set_change_mark(4);
  scr_set_change_mark(30);
  scr_set_change_mark(0);    // no mode code: no mark
  scr_set_change_mark(100);  // beyond the marks
  scr_apply_change_marks();
  EXPECT_EQ(s.done_bits, 0x3FFFu & ~bits(10, 12));
  EXPECT_EQ(s.word4, 0);
  for (int code = 0; code < kScrModeCodes; ++code) EXPECT_EQ(s.change_mark[code], 0) << code;
  EXPECT_EQ(s.unused[0], 0);
  // The current mode's mark.
  scr_edit_mode().mode_code = 80;
  scr_mark_current_change();
  scr_apply_change_marks();
  EXPECT_EQ(s.done_bits, 0x3FFFu & ~bits(10, 12) & ~bits(5, 12));
}

class Runs : public input_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    open_project(1);
    input_test::write_settings();  // the data check lets the runs start
    for (const char* name : {"YUSK4.EXE", "VORN4.exe"})
      std::filesystem::copy_file(std::string(VERTA_TEST_BIN) + "/verta_input_probe", root_ + "/c/ODRIX4/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
    answer_boxes_with({"Enter"});
  }
  // The programs started, each "name argument status-count".
  std::vector<std::string> started() {
    std::vector<std::string> lines;
    std::string log = get("probe.log");
    for (size_t at = 0; at < log.size();) {
      const size_t end = log.find('\n', at);
      lines.push_back(log.substr(at, end - at));
      at = end + 1;
    }
    return lines;
  }
  void run(int16_t command) {
    input_test::Watchdog dog(20000);
    scr_dispatch_command(command);
  }
};

TEST_F(Runs, TheIntegratedCalculationSkipsADoneRecognition) {
  ses_model().status.done_bits = 0x3;
  run(53);
  EXPECT_EQ(started(), std::vector<std::string>{"VORN4.exe 0 1"});
  // Reloaded after the calculation.
  ASSERT_NE(ses_model().cells, nullptr);
  EXPECT_EQ(ses_state().view_kind, ses_view::plan);
  // The summary was written.
  EXPECT_EQ(wfc_rcnt(F_KW_EDMS), 1);
}

TEST_F(Runs, TheIntegratedCalculationRecognisesFirstWhenNeeded) {
  ses_model().status.done_bits = 0x1;
  run(53);
  EXPECT_EQ(started(), (std::vector<std::string>{"YUSK4.EXE 0 1", "VORN4.exe 0 1"}));
  ASSERT_NE(ses_model().cells, nullptr);
}

TEST_F(Runs, AMarkedChangeMakesTheRecognitionRunAgain) {
  ses_model().status.done_bits = 0x3;
  scr_set_change_mark(20);
  run(53);
  EXPECT_EQ(started(), (std::vector<std::string>{"YUSK4.EXE 0 1", "VORN4.exe 0 1"}));
}

// A run that leaves the foundations or the basement boxes out while their lists changed since
// they last ran says so on the prompt line after the end of the calculation: the text names
// the step whose mark an edit of its lists cleared.
TEST_F(Runs, TheStepsLeftOutSinceTheirInputChangedAreNamed) {
  ses_model().status.done_bits = 0x3 | kCcpmFoundationsDone | kCcpmBasementDone;
  EXPECT_STREQ(scr_stale_steps_text(), "");  // no lists
  KslistRecord k{};
  std::memcpy(k.name, "K1", 2);
  ASSERT_GE(wfc_writ(F_KSLIST, 0, 1, &k), 0);
  BoxInp b{};
  std::memcpy(b.name, "B1", 2);
  ASSERT_GE(wfc_writ(F_BOX_INP, 0, 1, &b), 0);
  EXPECT_STREQ(scr_stale_steps_text(), "");  // both ran since
  // An edit of a foundation list clears the foundations' mark, as the list window's form does.
  scr_edit_mode().mode_code = kScrFoundationMode;
  scr_mark_current_change();
  scr_apply_change_marks();
  EXPECT_EQ(ses_model().status.done_bits, 0x3u | kCcpmBasementDone);
  EXPECT_STREQ(scr_stale_steps_text(), "基礎は入力の変更後に未計算です");
  scr_set_change_mark(kScrBasementMode);
  scr_apply_change_marks();
  EXPECT_STREQ(scr_stale_steps_text(), "基礎と地下室の設計は入力の変更後に未計算です");
  // A deleted entry is no list.
  k = KslistRecord{};
  ASSERT_GE(wfc_writ(F_KSLIST, 0, 1, &k), 0);
  EXPECT_STREQ(scr_stale_steps_text(), "地下室の設計は入力の変更後に未計算です");
}

TEST_F(Runs, TheSubmissionAlwaysRunsBoth) {
  ses_model().status.done_bits = 0x3;
  run(55);
  EXPECT_EQ(started(), (std::vector<std::string>{"YUSK4.EXE 0 1", "VORN4.exe 0 1"}));
}

TEST_F(Runs, TheRecognitionAloneAndTheStartUpNumber) {
  fw_state().startup = 7;
  run(51);
  EXPECT_EQ(started(), std::vector<std::string>{"YUSK4.EXE 7 1"});
  ASSERT_NE(ses_model().cells, nullptr);  // reloaded
}

int16_t g_keep = -1;
int16_t two_errors(int16_t keep) {
  g_keep = keep;
  return 2;
}

TEST_F(Runs, DataCheckErrorsStopTheRun) {
  scr_test_hooks().data_check = two_errors;
  struct Case {
    int16_t command;
    uint32_t done;
    int16_t keep;
  };
  const Case cases[] = {{53, 0x3, 1}, {53, 0x2, 0}, {55, 0x3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    boxes_seen().clear();
    ses_model().status.done_bits = c.done;
    run(c.command);
    EXPECT_EQ(g_keep, c.keep);
    ASSERT_EQ(boxes_seen().size(), 1u);
    EXPECT_EQ(boxes_seen()[0].text, "2個のエラーあり");
  }
  EXPECT_FALSE(has("probe.log"));
  EXPECT_EQ(wfc_rcnt(F_KW_EDMS), 0);
}

// A soil period of 0 (地震係数) is an error of the real data check: the integrated
// calculation does not start.
TEST_F(Runs, ASoilPeriodOfZeroKeepsTheCalculationFromStarting) {
  JisK j = input_test::seismic_settings();
  j.soil_tc = 0.0f;
  input_test::write_settings(j);
  ses_model().status.done_bits = 0x3;
  run(53);
  ASSERT_EQ(boxes_seen().size(), 1u);
  EXPECT_EQ(boxes_seen()[0].text, "1個のエラーあり");
  EXPECT_FALSE(has("probe.log"));
}

// A program that is not installed: the launcher's box, and the summary from what exists.
TEST_F(Runs, AMissingProgramShowsTheLaunchersBox) {
  std::filesystem::remove(root_ + "/c/ODRIX4/VORN4.exe");
  ses_model().status.done_bits = 0x3;
  run(53);
  ASSERT_EQ(boxes_seen().size(), 1u);
  EXPECT_NE(boxes_seen()[0].text.find("VORN4.exe 0"), std::string::npos);
  // A calculation that never ran has no results to read back.
  EXPECT_EQ(wfc_rcnt(F_KW_EDMS), 0);
}

// A recognition that ends without marking its steps done stops the chain: the calculation
// does not start and the box names the recognition.
TEST_F(Runs, ARecognitionThatLeavesItsStepsUndoneStopsTheChain) {
  // Under another name the stand-in marks nothing.
  std::filesystem::copy_file(std::string(VERTA_TEST_BIN) + "/verta_input_probe", root_ + "/c/ODRIX4/OTHER",
                             std::filesystem::copy_options::overwrite_existing);
  const std::string recognition = put("c/ODRIX4/YUSK4.EXE", "#!/bin/sh\nexec '" + root_ + "/c/ODRIX4/OTHER' \"$@\"\n");
  std::filesystem::permissions(recognition, std::filesystem::perms::owner_all);
  ses_model().status.done_bits = 0x1;
  run(53);
  EXPECT_EQ(started(), std::vector<std::string>{"OTHER 0 1"});
  ASSERT_EQ(boxes_seen().size(), 1u);
  EXPECT_EQ(boxes_seen()[0].text, "YUSK4 の処理が完了していません\n以降の処理は実行しません");
  EXPECT_EQ(wfc_rcnt(F_KW_EDMS), 0);
  ASSERT_NE(ses_model().cells, nullptr);
}

}  // namespace
