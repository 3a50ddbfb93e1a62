// Recognition run: the step lines of the progress window, its view and grid, the whole run
// in the process (status word, CCPM fields, tables) and the built program headless (exit
// codes, clipboard, run log, tables, window place and the end screenshot).
#include "recognition/auto_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "common/framework/fw_main.h"
#include "common/platform/clipboard.h"
#include "common/platform/display.h"
#include "common/platform/png.h"
#include "common/platform/window.h"
#include "common/tables/gl_elm.h"
#include "common/tables/kicnt.h"
#include "common/tables/kw_warn.h"
#include "common/tables/wl_elm.h"
#include "recognition/testing/yk_test_fixture.h"
#include "common/platform/process.h"

namespace fs = std::filesystem;

using calc_test::read_table;
using calc_test::write_table;

namespace {

struct IrcgBytes {  // a transfer record of an earlier run
  uint8_t b[22];
};

class Run : public yk_test::YkTest {
 protected:
  void TearDown() override {
    fw_end();
    YkTest::TearDown();
  }
  void open_window() {
    fw_init();
    fw_open_window(kFwMainSlot, 0, 0, kAutoViewWidth, kAutoViewHeight, kAutoWindowKind, "計算中");
  }
  plat::Surface shot() { return plat::capture_window(fw_hwnd(kFwMainSlot)); }
  // Client pixel (x, y) of the framework's coordinates (origin bottom left).
  uint32_t pixel(const plat::Surface& s, int x, int y) {
    const plat::Point off = plat::client_offset(fw_hwnd(kFwMainSlot));
    return s.get(off.x + x, off.y + (kAutoViewHeight - 1 - y));
  }
  // Pixels of text row r that differ from colour 0.
  int ink_in_row(const plat::Surface& s, int r) {
    const plat::Point off = plat::client_offset(fw_hwnd(kFwMainSlot));
    int n = 0;
    for (int y = r * 16; y < r * 16 + 16; ++y)
      for (int x = 0; x < kAutoViewWidth; ++x) n += s.get(off.x + x, off.y + y) != fw_palette_rgb(0);
    return n;
  }
  // Every file of the project folder with its bytes, less the lock file a run takes its lock on
  // (made empty, and left for the next run to lock again).
  std::map<std::string, std::string> project_files() {
    plat::run_before_start();  // what this test wrote stands, as a program leaves it
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(root_ + "/" + kProject))
      if (e.path().filename() != "PROJECT.LCK")
        out[e.path().filename().string()] = get(std::string(kProject) + e.path().filename().string());
    return out;
  }
  // Three spans of 6 m along x, spans of 4 and 5 m along y, storeys of 3 and 2.8 m.
  void write_three_by_two() {
    yk_test::Plan plan;
    plan.spans_x = {6000, 6000, 6000};
    plan.spans_y = {4000, 5000};
    plan.storeys = {3000, 2800};
    yk_test::Building(plan).write();
  }
};

TEST_F(Run, StepLinesGoToTheLogAndTheWindow) {
  open_window();
  wfc_log(nullptr);
  auto_step_log("開口分割\n");
  auto_step_log("開口分割");
  auto_step_log("\n");
  EXPECT_EQ(log(), "Execute Compulate Number(1)\r\n(1) 開口分割\r\n(1) 開口分割(1) \r\n");
  const plat::Surface s = shot();
  const plat::Point off = plat::client_offset(fw_hwnd(kFwMainSlot));
  EXPECT_GT(ink_in_row(s, 0), 0);
  for (int y = 0; y < 16; ++y)  // the final line feed is not shown
    for (int x = 0; x < kAutoViewWidth; ++x)
      ASSERT_EQ(s.get(off.x + x, off.y + y), s.get(off.x + x, off.y + 16 + y)) << x << "," << y;
  EXPECT_EQ(ink_in_row(s, 2), 0);  // a lone line feed: an empty row
  EXPECT_EQ(auto_run().page.row, 3);
}

TEST_F(Run, TheThirtyThirdLineClearsTheWindowAndGoesToRowZero) {
  open_window();
  for (int i = 0; i < 32; ++i) auto_step_log(("段 " + std::to_string(i) + "\n").c_str());
  EXPECT_EQ(auto_run().page.row, 0);
  EXPECT_EQ(auto_run().page.clear, 1);
  EXPECT_GT(ink_in_row(shot(), 31), 0);
  auto_step_log("三十三\n");
  const plat::Surface s = shot();
  EXPECT_GT(ink_in_row(s, 0), 0);
  for (int r = 1; r < 32; ++r) EXPECT_EQ(ink_in_row(s, r), 0) << r;
  EXPECT_EQ(auto_run().page.row, 1);
  EXPECT_EQ(auto_run().page.clear, 0);
}

// The plan of the top level fills the view; every span of its grid lines is drawn in colour
// 21 on colour 0.
TEST_F(Run, ViewAndGridOfTheTopLevel) {
  write_three_by_two();
  open_window();
  ASSERT_EQ(m_init(), 0);
  auto_view_setup();
  const ViewCamera& c = auto_run().camera;
  EXPECT_DOUBLE_EQ(c.centre[0], 9.0);
  EXPECT_DOUBLE_EQ(c.centre[1], 4.5);
  EXPECT_DOUBLE_EQ(c.centre[2], 5.8);
  EXPECT_DOUBLE_EQ(c.eye[2], 18000 * 0.0037);
  auto_draw_grid();
  const plat::Surface s = shot();
  int16_t a[2], b[2];
  const int32_t lo[3] = {0, 0, 5800}, hi[3] = {18000, 9000, 5800};
  ASSERT_EQ(v3d_project(lo, a), 0);
  ASSERT_EQ(v3d_project(hi, b), 0);
  for (int16_t v : {a[0], b[0]}) EXPECT_TRUE(v >= 0 && v < kAutoViewWidth) << v;
  for (int16_t v : {a[1], b[1]}) EXPECT_TRUE(v >= 0 && v < kAutoViewHeight) << v;
  EXPECT_GT(b[0] - a[0], kAutoViewWidth / 2);
  const uint32_t grid = fw_palette_rgb(kAutoGridColour);
  for (int32_t y : {0, 4000, 9000})
    for (int32_t x : {3000, 9000, 15000}) {
      int16_t p[2];
      const int32_t w[3] = {x, y, 5800};
      v3d_project(w, p);
      EXPECT_EQ(pixel(s, p[0], p[1]), grid) << x << "," << y;
    }
  int16_t mid[2];
  const int32_t inside[3] = {3000, 2000, 5800};  // inside a panel: no line
  v3d_project(inside, mid);
  EXPECT_EQ(pixel(s, mid[0], mid[1]), fw_palette_rgb(0));
}

int run_auto_main(const char* cmdline) {
  auto_main(cmdline);
  return 0;
}

// A whole run: the status word ends as 3 whatever was set, the run is stamped into CCPM and
// every other byte stays; the element tables are written; the warning record is read and
// written.
TEST_F(Run, WholeRunInTheProcess) {
  yk_test::Plan plan;
  plan.status = 0x3FFC;
  yk_test::Building b(plan);
  for (size_t i = 0; i < sizeof b.ccpm.unused; ++i) b.ccpm.unused[i] = static_cast<uint8_t>(0xA0 + i % 7);
  b.write();
  write_table(F_GL_ELM, std::vector<GlElm>(1, GlElm{{1, 1, 1}, 1, {}, {}}));  // of an earlier run
  yk_test::inject_run_sources(true);
  plat::clipboard_set_text("START");
  fw_win_main("1", run_auto_main);
  yk_test::inject_run_sources(false);
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
  const std::vector<Ccpm> ccpm = read_table<Ccpm>(F_CCPM);
  ASSERT_EQ(ccpm.size(), 1u);
  Ccpm want = b.ccpm;
  want.done_bits = 3;
  want.word4 = 78901;
  std::memcpy(want.run_date, "12/13/26", 9);
  std::memcpy(want.run_time, "09:05:07", 9);
  std::memcpy(want.run_ver, "1.60", 5);
  EXPECT_EQ(std::memcmp(&ccpm[0], &want, sizeof want), 0);
  EXPECT_EQ(wfc_rcnt(F_WL_ELM), 24);
  EXPECT_EQ(wfc_rsize(F_WL_ELM), 6480);
  EXPECT_EQ(wfc_rcnt(F_GL_ELM), 0);
  EXPECT_EQ(wfc_rcnt(F_KW_WARN), 1);
  const std::vector<Kicnt> kicnt = read_table<Kicnt>(F_KICNT);
  ASSERT_EQ(kicnt.size(), 1u);
  EXPECT_EQ(kicnt[0].ELM_CNT, 24);
  const std::vector<IdSeg> cells = read_table<IdSeg>(F_IDSEG);
  ASSERT_EQ(cells.size(), 50u);
  EXPECT_EQ(cells[(0 * 5 + 0) * 5 + 1].element, 12);
  EXPECT_EQ(calc_grid().aseg, nullptr);  // freed at the end
  EXPECT_EQ(auto_elements().elms, nullptr);
}

TEST_F(Run, ProgramRunsTheStepsAndEndsWithEndsim) {
  yk_test::Building().write();
  plat::clipboard_set_text("START");
  EXPECT_EQ(run_program(""), 0) << get("out.txt");
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
  EXPECT_EQ(table("WL_ELM").size(), 40u + 24u * 6480u);
  EXPECT_EQ(read_table<WlElm>(F_WL_ELM).size(), 24u);
  EXPECT_EQ(read_table<Kicnt>(F_KICNT).size(), 1u);
  // The step lines in their order, among the lines of the layers below.
  const std::string l = log();
  size_t at = 0;
  for (const char* line : {"Execute Compulate Number(1)\r\n", "\r\n(1) イニシャライズ\r\n", "\r\n(1) 開口分割\r\n",
                           "\r\n(1) 壁分割\r\n", "\r\n(1) 配置用データ作成\r\n", "\r\n(1) 床分割\r\n"}) {
    const size_t found = l.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found + 1;
  }
  EXPECT_EQ(l.rfind("Execute Compulate Number(1)\r\n", 0), 0u);
  EXPECT_EQ(read_table<Ccpm>(F_CCPM).at(0).done_bits, 3u);
}

// A failed start-up, exit code 1 whatever the answer: without the project record the run
// refuses before anything is cleared or written, and every file stays as it was. With a grid
// it cannot describe, Cancel ends the run with "ENDSIM" and leaves every table as it was but
// the three emptied element tables and the recognition bits; OK ends at once with no
// "ENDSIM".
TEST_F(Run, FailedStartUp) {
  struct Case {
    const char* answer;
    bool scale_record;  // the project has its record; else the grid counts disagree
    const char* clipboard;
  };
  const Case cases[] = {{"Cancel", false, "START"}, {"OK", false, "START"},
                        {"Cancel", true, "ENDSIM"}, {"OK", true, "START"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.scale_record ? " grid" : " no record"));
    restart();
    yk_test::Plan plan;
    plan.status = 0x3FFF;
    yk_test::Building b(plan);
    b.write();
    if (c.scale_record) {
      std::vector<Rcnt> r = read_table<Rcnt>(F_RCNT);
      r.at(0).nx += 1;
      write_table(F_RCNT, r);
    } else {
      wfc_del(F_WKIBO);
    }
    write_table(F_GL_ELM, std::vector<GlElm>(1, GlElm{{1, 1, 1}, 1, {}, {}}));
    write_table(F_IRCG, std::vector<IrcgBytes>(1, IrcgBytes{{1, 2, 3}}));
    put(std::string(kProject) + "JERR.DAT", "1001 x\r\n");  // removed at the start
    wfc_close_all();
    std::map<std::string, std::string> before = project_files();
    plat::clipboard_set_text("START");
    EXPECT_EQ(run_program("answer " + std::string(c.answer) + "\n"), kAutoRefused) << get("out.txt");
    EXPECT_EQ(plat::clipboard_get_text().value_or(""), c.clipboard);
    if (!c.scale_record) {
      EXPECT_TRUE(project_files() == before);
      continue;
    }
    EXPECT_EQ(log().rfind("Execute Compulate Number(1)\r\n", 0), 0u);
    if (std::string(c.answer) == "Cancel") {
      EXPECT_EQ(log(), "Execute Compulate Number(1)\r\n(1) m_init error\r\n");
    }
    std::map<std::string, std::string> after = project_files();
    for (const char* emptied : {"GL_ELM.DAT", "IRCG.DAT", "JERR.DAT"}) {
      EXPECT_EQ(after.count(emptied), 0u) << emptied;
      before.erase(emptied);
    }
    const std::vector<Ccpm> ccpm = read_table<Ccpm>(F_CCPM);
    ASSERT_EQ(ccpm.size(), 1u);
    Ccpm want = b.ccpm;
    want.done_bits = 0x3FFC;
    EXPECT_EQ(std::memcmp(&ccpm[0], &want, sizeof want), 0);
    before.erase("CCPM.DAT");
    after.erase("CCPM.DAT");
    after.erase("WL_ELM.DAT");
    for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << name;
  }
}

// The end screenshot of a run: the top-level grid in colour 21 under the step lines, which
// start at row 1 (the first line went under the grid). The picture is kept as a reference
// in tests/data; VERTA_SHOT_DIR keeps the new one for a look.
TEST_F(Run, EndScreenshotShowsTheGridAndTheStepLines) {
  write_three_by_two();
  const char* keep = std::getenv("VERTA_SHOT_DIR");
  const std::string path = std::string(keep ? keep : root_.c_str()) + "/recognition-end.png";
  ASSERT_EQ(run_program("", path), 0) << get("out.txt");
  plat::Surface s;
  ASSERT_TRUE(plat::png_read(path, &s));
  plat::Surface ref;
  ASSERT_TRUE(plat::png_read(std::string(VERTA_SOURCE_DIR) + "/recognition/tests/data/recognition-end.png", &ref));
  EXPECT_EQ(s.pixels, ref.pixels);
  // The window at (0, 0) with its caption; the client below it.
  const int top = 24;
  auto row_ink = [&](int r, uint32_t colour) {
    int n = 0;
    for (int y = top + r * 16; y < top + r * 16 + 16; ++y)
      for (int x = 8; x < 8 + 10 * 8; ++x) n += s.get(x, y) == colour;
    return n;
  };
  const uint32_t text = fw_palette_rgb(1), grid = fw_palette_rgb(kAutoGridColour);
  EXPECT_EQ(row_ink(0, text), 0);
  // The four step names, then the floor step's three levels from the top.
  for (int r = 1; r <= 7; ++r) EXPECT_GT(row_ink(r, text), 0) << r;
  EXPECT_EQ(row_ink(8, text), 0);
  int grid_pixels = 0;
  for (int y = top; y < top + kAutoViewHeight; ++y)
    for (int x = 0; x < kAutoViewWidth; ++x) grid_pixels += s.get(x, y) == grid;
  EXPECT_GT(grid_pixels, 4 * kAutoViewWidth / 2);
}

struct AtEnd {
  plat::Rect window;
  std::string title;
  std::string clipboard;
};
AtEnd g_at_end;

// Runs when slot 0's window goes, right after "ENDSIM" reached the clipboard.
void note_end() {
  g_at_end.window = plat::window_rect(fw_hwnd(kFwMainSlot));
  g_at_end.title = plat::window_title(fw_hwnd(kFwMainSlot));
  g_at_end.clipboard = plat::clipboard_get_text().value_or("");
}

// The progress window's place comes from ODRIX4.INI, each missing key by its default; its
// outer height adds the caption.
TEST_F(Run, WindowPlace) {
  struct Case {
    const char* ini;
    plat::Rect want;
  };
  const Case cases[] = {
      {"C:\\ODRIX4\\\r\n[WINDOW]\r\nw_zoom_h=500\r\n", {0, 0, 616, 524}},
      {"C:\\ODRIX4\\\r\n[WINDOW]\r\nw_zoom_x=30\r\nw_zoom_y=40\r\nw_zoom_w=700\r\n", {30, 40, 730, 592}},
  };
  for (const Case& c : cases) {
    restart();
    put("windows/ODRIX4.INI", c.ini);
    yk_test::Building().write();
    wfc_reset();
    g_at_end = AtEnd{};
    fw_state().destroy_hook = note_end;
    fw_win_main("1", run_auto_main);
    EXPECT_EQ(g_at_end.window.left, c.want.left);
    EXPECT_EQ(g_at_end.window.top, c.want.top);
    EXPECT_EQ(g_at_end.window.right, c.want.right);
    EXPECT_EQ(g_at_end.window.bottom, c.want.bottom);
    EXPECT_EQ(g_at_end.title, std::string("ヴェルタ４ v1.60 物件   1: テスト物件"));
    EXPECT_EQ(g_at_end.clipboard, "ENDSIM");
  }
}

}  // namespace
