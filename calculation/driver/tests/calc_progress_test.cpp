// The progress line: the run log gets every line unchanged, the progress window shows 32
// rows and starts a new page with the 33rd; the run ends with the axial-force summary.
#include "calculation/driver/calc_progress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/framework/fw_slots.h"
#include "common/platform/display.h"
#include "common/platform/tests/xvfb_support.h"
#include "common/platform/window.h"
#include "common/tables/kw_kjc.h"

using calc_test::write_table;

namespace {

class Progress : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    fw_init();
    fw_open_window(kFwMainSlot, 0, 0, kCalcProgressWidth, kCalcProgressHeight, 3, "計算");
  }
  void TearDown() override {
    fw_end();
    CalcTest::TearDown();
  }
  // The client pixels of text row r that differ from the background colour 0.
  int ink_in_row(const plat::Surface& s, int r) {
    const plat::Point off = plat::client_offset(fw_hwnd(kFwMainSlot));
    const uint32_t bg = fw_palette_rgb(0);
    int n = 0;
    for (int y = r * 16; y < r * 16 + 16; ++y)
      for (int x = 0; x < kCalcProgressWidth; ++x) n += s.get(off.x + x, off.y + y) != bg;
    return n;
  }
};

TEST_F(Progress, LinesGoToTheRunLogUnchanged) {
  wfc_log(nullptr);
  EXPECT_EQ(calc_progress("荷重計算\n"), 0);
  EXPECT_EQ(calc_progress("no newline"), 0);
  EXPECT_EQ(log(), std::string("Execute Compulate Number(1)\r\n(1) 荷重計算\r\n(1) no newline"));
}

// A line is drawn without its newline: "荷重計算\n" and "荷重計算" give the same pixels.
TEST_F(Progress, TrailingNewlineIsNotDrawn) {
  calc_progress("荷重計算\n");
  calc_progress("荷重計算");
  const plat::Surface s = plat::capture_window(fw_hwnd(kFwMainSlot));
  const plat::Point off = plat::client_offset(fw_hwnd(kFwMainSlot));
  EXPECT_GT(ink_in_row(s, 0), 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < kCalcProgressWidth; ++x)
      ASSERT_EQ(s.get(off.x + x, off.y + y), s.get(off.x + x, off.y + 16 + y)) << x << "," << y;
}

TEST_F(Progress, TheThirtyThirdLineStartsAnEmptyPage) {
  for (int i = 0; i < 33; ++i) calc_progress(("行 " + std::to_string(i) + "\n").c_str());
  const plat::Surface s = plat::capture_window(fw_hwnd(kFwMainSlot));
  EXPECT_GT(ink_in_row(s, 0), 0);
  for (int r = 1; r < kCalcProgressRows; ++r) EXPECT_EQ(ink_in_row(s, r), 0) << r;
  EXPECT_EQ(calc_progress_state().row, 1);
  if (const char* dir = std::getenv("VERTA_TEST_SHOTS"))
    plat::screenshot_window(fw_hwnd(kFwMainSlot), std::string(dir) + "/progress_33.png");
}

// A window made larger than its first size is emptied whole by the 33rd line.
TEST_F(Progress, TheNewPageClearsALargerWindowWhole) {
  fw_move_window(kFwMainSlot, 0, 0, 800, 700);
  fw_select_slot(kFwMainSlot);
  fw_set_colour(5);
  fw_fill_box(0, 0, 800, 700);
  for (int i = 0; i < 33; ++i) calc_progress("x");
  const plat::Surface s = plat::capture_window(fw_hwnd(kFwMainSlot));
  const plat::Point off = plat::client_offset(fw_hwnd(kFwMainSlot));
  for (const plat::Point p : {plat::Point{700, 10}, plat::Point{10, 650}, plat::Point{799, 699}})
    EXPECT_EQ(s.get(off.x + p.x, off.y + p.y), fw_palette_rgb(0)) << p.x << "," << p.y;
}

// A line longer than the buffer is drawn cut between two characters and logged whole.
TEST_F(Progress, LongLinesAreCutBetweenCharacters) {
  std::string text = "x";
  while (text.size() < 700) text += "壁";
  text += "\n";
  EXPECT_EQ(calc_progress(text.c_str()), 0);
  EXPECT_NE(log().find("(1) " + text.substr(0, text.size() - 1)), std::string::npos);
}

TEST_F(Progress, AxialSumOfTheLowestStoreyByDirection) {
  struct Load {
    int16_t z, dir;
    float n_t;
  };
  const std::vector<Load> loads = {{0, 0, 10.0f}, {0, 1, 5.0f}, {1, 0, 99.0f}, {0, 0, 20.0f}};
  std::vector<KwKjc> recs(loads.size());
  for (size_t i = 0; i < loads.size(); ++i) {
    recs[i].NAME_Z = loads[i].z;
    recs[i].NAME_DIR = loads[i].dir;
    recs[i].N_T = loads[i].n_t;
  }
  struct Case {
    const char* name;
    std::vector<KwKjc> records;
    const char* x;
    const char* y;
  };
  const Case cases[] = {
      {"records", recs, "30.000000", "5.000000"},
      {"none", {}, "0.000000", "0.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_table(F_KW_KJC, c.records);
    wfc_log(nullptr);
    const int16_t row = calc_progress_state().row;
    EXPECT_EQ(calc_base_axial_sum(), 0);
    EXPECT_EQ(log(), std::string("Execute Compulate Number(1)\r\n(1) 最下層の軸力合計の集計Ｘ[") + c.x +
                         std::string("]\r\n(1) 最下層の軸力合計の集計Ｙ[") + c.y + "]\r\n");
    EXPECT_EQ(calc_progress_state().row, row);  // the log only, not the window
  }
}

// In a window under an X server, a progress line is on the screen as soon as it is written:
// the step after it computes without taking a message, so a line left for the next drawing
// would show only when that step has ended. Skipped when Xvfb cannot be run.
TEST(ProgressWindow, EachLineIsShownWhenItIsWritten) {
  verta_test::Xvfb x;
  if (!x.ok()) GTEST_SKIP() << "no X server could be started";
  int code = -1;
  const std::string out = verta_test::run_probe("verta_driver_progress_probe", x.display(), &code);
  ASSERT_NE(out.find("sdl\n"), std::string::npos) << out;
  ASSERT_NE(out.find("window shown\n"), std::string::npos) << out;
  EXPECT_NE(out.find("line 1 shown\nline 3 shown\n"), std::string::npos) << out;
  EXPECT_EQ(code, 0) << out;
}

}  // namespace
