// The output program run headless: in the test process through WinMain with a script (the
// start-up, the status bar, M_INIT failures, the child windows, menus and keys, closing), and
// as the program ravlet4 itself for the project number of its command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <map>

#include "common/platform/files.h"
#include "common/platform/mdi.h"
#include "common/platform/process.h"
#include "common/platform/profile.h"
#include "common/platform/display.h"
#include "common/platform/scroll.h"
#include "output/print/tests/print_support.h"
#include "output/report/item_work.h"
#include "output/report/tests/ws_fixtures.h"
#include "output/shell/outp_child.h"
#include "output/shell/outp_items.h"
#include "output/shell/tests/outp_test_support.h"

namespace {

using outp_test::OutpTest;
using outp_test::TinyGrid;
using verta_test::u8s;

std::function<void(const std::string&)>& probe() {
  static std::function<void(const std::string&)> f;
  return f;
}

// Script commands of these tests: "open-row N" opens row N as the selection does, "probe
// NAME" lets the test look at the running program.
void register_commands() {
  static bool done = false;
  if (done) return;
  done = true;
  plat::script_register("open-row", [](plat::ScriptCall& c) {
    int row = 0;
    if (c.args.size() != 1 || !plat::script_int(c.args[0], &row)) return plat::ScriptResult::fail("expected: ROW");
    outp_state().current_row = row;
    plat::post_message(outp_state().frame, plat::msg::command, outp_cmd::open_child);
    return plat::ScriptResult::done();
  });
  plat::script_register("probe", [](plat::ScriptCall& c) {
    if (probe()) probe()(c.args.empty() ? "" : c.args[0]);
    return plat::ScriptResult::done();
  });
}

std::string status_part(int part) {
  std::string t;
  plat::send_message(outp_state().status, plat::sbr::get_text, static_cast<plat::WParam>(part),
                     reinterpret_cast<plat::LParam>(&t));
  return t;
}

// The refusal of project 7 with a damaged IDSEG, as a script answers it.
constexpr char8_t kDamagedNotice[] =
    u8"wait notice\nexpect-message \"IDSEG のデータが壊れています\\nC:\\ODRIX4\\DATA\\zd007\"\nanswer OK\n";

// Project 7 of the output tests with a damaged table at hand.
class DamageTest : public OutpTest {
 protected:
  static constexpr const char* kDir = "c/ODRIX4/DATA/zd007/";
  // Gives IDSEG.DAT record size 72 (the catalogue's is 36) with the count its bytes hold.
  void damage_idseg() {
    std::string idseg = get(std::string(kDir) + "IDSEG.DAT");
    ASSERT_GE(idseg.size(), 40u + 72);
    const int32_t rsize = 72, count = static_cast<int32_t>((idseg.size() - 40) / 72);
    idseg.replace(20, 4, reinterpret_cast<const char*>(&rsize), 4);
    idseg.replace(24, 4, reinterpret_cast<const char*>(&count), 4);
    put(std::string(kDir) + "IDSEG.DAT", idseg);
  }
  // Every file of the project with its bytes.
  std::map<std::string, std::string> project_files() {
    plat::run_before_start();  // what this test wrote stands, as a program leaves it
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(root_ + "/" + kDir))
      all[e.path().filename().string()] = get(std::string(kDir) + e.path().filename().string());
    return all;
  }
};

class Program : public DamageTest {
 protected:
  void SetUp() override {
    DamageTest::SetUp();
    register_commands();
    probe() = nullptr;
    outp_test::write_project("テスト物件   ", 42);
    TinyGrid().write();
    wfc_close_all();
  }
  void TearDown() override {
    probe() = nullptr;
    DamageTest::TearDown();
  }
  // Runs WinMain on a command line with a script (UTF-8); its result.
  int run(const char* cmdline, const std::string& script) {
    std::string err;
    EXPECT_TRUE(plat::script_load_text("timeout 5000\n" + script, &err)) << err;
    verta_test::Watchdog watchdog(30000);  // a script that stopped leaves the program waiting
    int r = WinMain(cmdline, plat::show::normal);
    EXPECT_FALSE(watchdog.fired());
    EXPECT_TRUE(verta_test::script_errors().empty()) << verta_test::script_errors().front();
    return r;
  }
};

TEST_F(Program, StatusBarShowsTheJobAndTheProjectName) {
  std::map<std::string, std::string> seen;
  probe() = [&](const std::string&) {
    seen["job"] = status_part(0);
    seen["name"] = status_part(1);
    seen["date"] = outp_state().calc_date;
    seen["project"] = std::to_string(outp_state().project);
    seen["title"] = plat::window_title(outp_state().frame);
    plat::Rect r = plat::window_rect(outp_state().frame);
    seen["place"] = plat::sformat("%d %d", r.left, r.top);
  };
  EXPECT_EQ(run("", u8s(u8"window \"出力選択    \"\nctl-click ｷｬﾝｾﾙ\ngone \"出力選択    \"\nwindow \"ヴェルタ４ OUTPUT\"\nprobe\n"
                       u8"menu ﾍﾙﾌﾟ \"ﾊﾞｰｼﾞｮﾝ情報(&A) ...\"\nwindow ﾊﾞｰｼﾞｮﾝ情報\nexpect-text #1313 \"Version  1.60\"\n"
                       u8"ctl-click OK\ngone ﾊﾞｰｼﾞｮﾝ情報\nwindow \"ヴェルタ４ OUTPUT\"\nclose\n")),
            0);
  EXPECT_EQ(seen["job"], "JOB : 00042");
  EXPECT_EQ(seen["name"], "物件名 : テスト物件");
  EXPECT_EQ(seen["date"], "09/07/21 13:45");
  EXPECT_EQ(seen["project"], "7");
  EXPECT_EQ(seen["title"], "ヴェルタ４ OUTPUT");
  EXPECT_EQ(seen["place"], "100 100");  // no placement kept yet
  EXPECT_FALSE(plat::is_window(outp_state().frame));
}

TEST_F(Program, MinitFailureIsShownAndEndsTheProgram) {
  struct Case {
    const char* what;
    int16_t cleared;
    const char8_t* script;
  } cases[] = {
      {"no WKIBO", F_WKIBO, u8"wait notice\nexpect-message \"M_INIT error (-1) : WKIBO\"\nanswer OK\n"},
      {"W_SEG2 empty", F_W_SEG2, u8"wait notice\nexpect-message \"M_INIT error (-99) : W_SEG2\"\nanswer OK\n"},
  };
  for (const Case& c : cases) {
    fresh();
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(kProject);
    wfc_del(c.cleared);
    wfc_close_all();
    EXPECT_EQ(run("7", u8s(c.script)), 1) << c.what;
    EXPECT_EQ(plat::find_window("MdiFrame", nullptr), 0u) << c.what;
    outp_test::write_project("テスト物件", 42);
    TinyGrid().write();
  }
}

// A project whose IDSEG.DAT gives record size 72 (the catalogue's is 36): the notice names the
// table and the project, the program ends before reading any of it, and every file of the
// project stays as it was.
TEST_F(Program, ATableOfAnotherRecordSizeIsRefusedAndLeftAsItWas) {
  damage_idseg();
  const auto before = project_files();
  EXPECT_EQ(run("7", u8s(kDamagedNotice)), 1);
  EXPECT_EQ(plat::find_window("MdiFrame", nullptr), 0u);
  EXPECT_TRUE(project_files() == before);
}

// Grid counts that disagree with the grid still open.
TEST_F(Program, DamagedGridCountsStillOpen) {
  TinyGrid g;
  g.write();
  Rcnt r{};
  wfc_read(F_RCNT, 0, 1, &r);
  r.cell_levels = 300;
  r.node_count = -4;
  wfc_writ(F_RCNT, 0, 1, &r);
  wfc_close_all();
  EXPECT_EQ(run("7", u8s(u8"window \"出力選択    \"\nctl-click ｷｬﾝｾﾙ\ngone \"出力選択    \"\nwindow \"ヴェルタ４ OUTPUT\"\nclose\n")), 0);
}

// A cell count beyond the cells that IDSEG holds is a damaged plan: refused with exit code 1
// and left as it was.
TEST_F(Program, ACellCountBeyondTheCellsOfThePlanIsRefused) {
  TinyGrid g;
  g.extra_cells = 5000;
  g.write();
  wfc_close_all();
  const auto before = project_files();
  EXPECT_EQ(run("7", u8s(kDamagedNotice)), 1);
  EXPECT_TRUE(project_files() == before);
}

TEST_F(Program, ChildrenTileUnderTheChildMenuAndCloseWithTheFrame) {
  std::map<std::string, std::string> seen;
  std::string shot = root_ + "/tiled.png";
  probe() = [&](const std::string& what) {
    OutpState& s = outp_state();
    std::string v;
    if (what == "tiled") {
      for (plat::Hwnd c : plat::mdi_children(s.client)) {
        plat::Rect r = plat::window_rect(c);
        v += plat::window_title(c) + plat::sformat(" %dx%d;", r.width(), r.height());
      }
      v += plat::window_menu(s.frame) == s.child_menu ? " Mchild" : " RavLet";
      v += " " + plat::menu_item_text(s.child_window_menu, plat::menu_item_count(s.child_window_menu) - 1);
      plat::Rect cr = plat::client_rect(s.client);
      v += plat::sformat(" client %dx%d", cr.width(), cr.height());
    } else if (what == "font") {
      for (plat::Hmenu m : {s.frame_menu, s.child_menu})
        for (int id = outp_cmd::font_8; id <= outp_cmd::font_18; ++id) v += plat::menu_item_checked(m, id) ? "1" : "0";
      v += " " + std::to_string(s.font_height);
    } else if (what == "one") {
      plat::Hwnd active = static_cast<plat::Hwnd>(plat::send_message(s.client, plat::msg::mdi_get_active));
      v = std::to_string(plat::mdi_children(s.client).size()) + " " + plat::window_title(active);
      v += outp_child_slot(active) ? " slot" : " no slot";
    } else if (what == "closed") {
      v = std::to_string(plat::mdi_children(s.client).size());
      v += plat::window_menu(s.frame) == s.frame_menu ? " RavLet" : " Mchild";
      v += outp_free_child_slot() == &outp_children().slots[0] ? " free" : " used";
    }
    seen[what] = v;
  };
  int r = run("7", u8s(u8"window \"出力選択    \"\nctl-click ｷｬﾝｾﾙ\ngone \"出力選択    \"\nwindow \"ヴェルタ４ OUTPUT\"\n"
                       u8"open-row 10\n"
                       u8"open-row 12\n"
                       u8"key F4\n"
                       u8"probe tiled\n"
                       u8"screenshot ") +
                       shot +
                       u8s(u8"\nmenu ﾌｧｲﾙ ﾌｫﾝﾄｻｲｽﾞ \"18 P\"\n"
                           u8"probe font\n"
                           u8"key Ctrl+Z\n"
                           u8"probe closed\n"
                           u8"open-row 10\n"
                           u8"open-row 70\n"
                           u8"menu ﾌｧｲﾙ 閉じる\n"
                           u8"probe one\n"
                           u8"open-row 70\n"
                           u8"close\n"));
  EXPECT_EQ(r, 0);
  // Two children one above the other, the last opened first, each half the client's height.
  EXPECT_EQ(seen["tiled"], "建物規模 768x256;階データ 768x256; Mchild 2 階データ client 768x512");
  EXPECT_EQ(seen["font"], "0000100001 -24");
  EXPECT_EQ(seen["closed"], "0 RavLet free");
  EXPECT_EQ(seen["one"], "1 建物規模 slot");  // the active one closed, its slot freed
  EXPECT_TRUE(has("tiled.png"));
  // The close wrote the placement and kept the rest of the file.
  std::string ini = get("windows/ODRIX4.INI");
  EXPECT_EQ(ini.rfind("C:\\ODRIX4\\\r\n", 0), 0u) << ini;
  EXPECT_NE(ini.find("[OTHER]\r\nkey=1\r\n"), std::string::npos) << ini;
  EXPECT_EQ(plat::profile_get_int("WINDOW", "w_outp_x", -1, "C:\\WINDOWS\\ODRIX4.ini"), 100);
  EXPECT_EQ(plat::profile_get_int("WINDOW", "w_outp_y", -1, "C:\\WINDOWS\\ODRIX4.ini"), 100);
  EXPECT_EQ(plat::profile_get_int("WINDOW", "w_outp_w", -1, "C:\\WINDOWS\\ODRIX4.ini"), 768);
  EXPECT_EQ(plat::profile_get_int("WINDOW", "w_outp_h", -1, "C:\\WINDOWS\\ODRIX4.ini"), 576);
}

// The program's log tells of its own run only: what an earlier run wrote there goes at the
// start, so that the log does not grow with every print.
TEST_F(Program, TheLogStartsAfreshAtEachStart) {
  const std::string script =
      u8s(u8"window \"出力選択    \"\nctl-click ｷｬﾝｾﾙ\ngone \"出力選択    \"\nwindow \"ヴェルタ４ OUTPUT\"\nclose\n");
  put("c/ODRIX4/TRAMKO.LOG", "header\nWSPX seek=44 read 0.bytes error\n");
  ASSERT_EQ(run("7", script), 0);
  wfc_log_flush();
  const std::string first = get("c/ODRIX4/TRAMKO.LOG");
  EXPECT_EQ(first.find("seek=44"), std::string::npos) << first;
  ASSERT_EQ(run("7", script), 0);
  wfc_log_flush();
  EXPECT_EQ(get("c/ODRIX4/TRAMKO.LOG"), first);
}

TEST_F(Program, ViewerCommandsOpenTheLogsErrorsAndHelp) {
  plat::process_reset();
  probe() = [](const std::string&) {
    plat::send_message(outp_state().frame, plat::msg::command, outp_cmd::help);  // no menu item: sent by the program
  };
  EXPECT_EQ(run("7", u8s(u8"window \"出力選択    \"\nctl-click ｷｬﾝｾﾙ\ngone \"出力選択    \"\nwindow \"ヴェルタ４ OUTPUT\"\n"
                         u8"menu 表示 ｴﾗｰ\nmenu 表示 自動計算\nmenu 表示 一貫計算\nprobe\nclose\n")),
            0);
  const std::vector<std::string>& v = plat::viewer_requests();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0], plat::map_path("C:\\ODRIX4\\DATA\\zd007\\Error.dat"));
  EXPECT_EQ(v[1], plat::map_path("C:\\ODRIX4\\Yusko.log"));
  EXPECT_EQ(v[2], plat::map_path("C:\\ODRIX4\\Zelvo.log"));
  EXPECT_EQ(v[3], plat::map_path("C:\\ODRIX4\\RAVLET.HLP"));
}

// A row-scrolled table of two lines a record under a head of two lines.
constexpr const char* kTwoLineRecords =
    "2\n"
    "1\n"
    "1.4.1.0.\n"
    "4.2.0.\n"
    "DDEFX\n"
    " 名前 |値\n"
    "------|----\n"
    "HEND\n"
    " XXXX |\n"
    "      | XX\n"
    "-----------\n"
    "END\n";

// Loads a row's template as the start-up would have, with records records of values.
void load_row_now(int row, int records) {
  ASSERT_EQ(ws_fixture::load_row(row, records), 0);
  ItemWork& w = *itw_row(row);
  w.row_count = static_cast<int16_t>(records);
  if (w.kind == 1) w.lines_used = w.row_count;
  for (int k = 0; k < records; ++k)
    for (int f2 = 0; f2 < w.field_count; ++f2) {
      TemplateField& fd = w.fields[f2];
      if (fd.text_values) std::snprintf(fd.text_values + static_cast<size_t>(k) * kWsTextSlot, kWsTextSlot, "r%d", k);
      if (fd.short_values) fd.short_values[k] = static_cast<int16_t>(k);
      if (fd.float_values) fd.float_values[k] = 12.5f + k;
    }
  outp_item(row)->available = 1;
}

// A text child: a row-scrolled item moves by whole records under its fixed head, a thumb
// position is rounded up to a record, the position survives a new font size, and a plain
// item shows its page.
TEST_F(Program, TextChildrenScrollByRecordsUnderAFixedHead) {
  std::map<std::string, std::string> seen;
  static plat::Surface before;
  std::string shot = root_ + "/page.png";
  // Tables without records: the start-up leaves both rows unloaded.
  put("c/ODRIX4/wsdir/D-4.WS", kTwoLineRecords);
  put("c/ODRIX4/wsdir/D-5.WS", ws_fixture::kEnd);
  probe() = [&](const std::string& what) {
    OutpState& s = outp_state();
    if (what == "load") {
      load_row_now(13, 30);
      load_row_now(14, 1);
      return;
    }
    plat::Hwnd child = 0;
    for (plat::Hwnd c : plat::mdi_children(s.client))
      if (outp_child_slot(c) && outp_child_slot(c)->control_id == kItemFirstControl + 13) child = c;
    ChildSlot* slot = outp_child_slot(child);
    if (!slot) return;
    seen[what] = plat::sformat("%d/%d step %d", slot->v_pos, plat::scroll_pos(child, plat::bar::vert), slot->row_step);
    plat::Surface now = plat::capture_window(child);
    plat::Point o = plat::client_offset(child);
    const int line = 16;  // the line height of the 12-point screen font
    auto rows_equal = [&](int from, int to) {
      for (int y = o.y + from; y < o.y + to && y < now.height; ++y)
        for (int x = o.x; x < o.x + plat::client_rect(child).width(); ++x)
          if (now.pixels[static_cast<size_t>(y) * now.width + x] != before.pixels[static_cast<size_t>(y) * now.width + x])
            return false;
      return true;
    };
    if (what == "top") before = now;
    if (what == "down") {
      seen["head kept"] = rows_equal(0, 2 * line) ? "yes" : "no";

      seen["body moved"] = rows_equal(2 * line, 8 * line) ? "no" : "yes";
    }
  };
  int r = run("7", u8s(u8"window \"出力選択    \"\nctl-click ｷｬﾝｾﾙ\ngone \"出力選択    \"\nwindow \"ヴェルタ４ OUTPUT\"\n"
                       u8"probe load\nopen-row 13\nopen-row 14\nmdi-child 壁リスト\nprobe top\n"
                       u8"scroll vert line-down\nprobe down\nscroll vert thumb 7\nprobe thumb\n"
                       u8"window \"ヴェルタ４ OUTPUT\"\nmenu ﾌｧｲﾙ ﾌｫﾝﾄｻｲｽﾞ \"18 P\"\nprobe font\n"
                       u8"screenshot ") +
                   shot + "\nclose\n");
  EXPECT_EQ(r, 0);
  EXPECT_EQ(seen["top"], "0/0 step 2");
  EXPECT_EQ(seen["down"], "2/2 step 2");  // one line down is one record of two lines
  EXPECT_EQ(seen["head kept"], "yes");
  EXPECT_EQ(seen["body moved"], "yes");
  EXPECT_EQ(seen["thumb"], "8/8 step 2");  // 7 rounded up to the record
  EXPECT_EQ(seen["font"], "8/8 step 2");
  EXPECT_TRUE(has("page.png"));
}

// A drawing child: its title names the first frame line; JFSELECT2 lists the lines of the
// direction, keeps each direction's choice, and retitles the child.
TEST_F(Program, DrawingChildChoosesItsFrameLineInTheViewDialog) {
  std::map<std::string, std::string> seen;
  probe() = [&](const std::string& what) {
    ItemWork& w = *itw_row(51);
    // The grid holds no wall: the start-up check tried every frame line and left the item on
    // the Y lines; the view starts on the X lines as for an item drawn on them.
    if (what == "x-lines") {
      itw_draw_direction(w) = 0;
      return;
    }
    seen[what] = plat::sformat("dir %d x %d y %d size %d", itw_draw_direction(w), itw_draw_xline(w), itw_draw_yline(w),
                               itw_draw_size(w));
  };
  int r = run("7", u8s(u8"window \"出力選択    \"\nctl-click ｷｬﾝｾﾙ\ngone \"出力選択    \"\nwindow \"ヴェルタ４ OUTPUT\"\n"
                       u8"probe x-lines\nopen-row 51\nmdi-child \"壁･梁･開口 軸組図 ----- [Y1]\"\nclick 40 40 right\n"
                       u8"window \"壁･梁･開口 軸組図   通り選択\"\nexpect-checked \" Ｘ方向\" 1\nexpect-selected #1250 Y1\n"
                       u8"ctl-select #1250 Y2\nctl-click OK\nmdi-child \"壁･梁･開口 軸組図 ----- [Y2]\"\nprobe x\n"
                       u8"click 40 40 right\nwindow \"壁･梁･開口 軸組図   通り選択\"\nctl-click \" Ｙ方向\"\n"
                       u8"expect-selected #1250 X1\nctl-select #1250 X2\nctl-click OK\n"
                       u8"mdi-child \"壁･梁･開口 軸組図 ----- [X2]\"\nprobe y\nclick 40 40 right\n"
                       u8"window \"壁･梁･開口 軸組図   通り選択\"\nctl-click \" Ｘ方向\"\nexpect-selected #1250 Y2\n"
                       u8"ctl-click ｷｬﾝｾﾙ\nprobe back\nwindow \"ヴェルタ４ OUTPUT\"\nkey Ctrl+Z\nprobe closed\nclose\n"));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(seen["x"], "dir 0 x 3 y 1 size 10");
  EXPECT_EQ(seen["y"], "dir 1 x 3 y 3 size 10");
  EXPECT_EQ(seen["back"], "dir 0 x 3 y 3 size 10");
  EXPECT_EQ(seen["closed"], "dir 0 x 1 y 1 size 10");  // the view starts again when the window goes
}

// The display target opens one child per checked item; the next selection cannot choose them.
TEST_F(Program, DisplayTargetOpensChildrenThatCannotBeChosenAgain) {
  std::string titles;
  probe() = [&](const std::string& what) {
    if (what == "available") {
      outp_item(10)->available = outp_item(12)->available = 1;
      return;
    }
    for (plat::Hwnd c : plat::mdi_children(outp_state().client)) titles += plat::window_title(c) + ";";
  };
  int r = run("7", u8s(u8"window \"出力選択    \"\nctl-click ｷｬﾝｾﾙ\ngone \"出力選択    \"\nwindow \"ヴェルタ４ OUTPUT\"\n"
                       u8"probe available\nmenu ﾌｧｲﾙ \"出力選択(&B) ...\"\nwindow \"出力選択    \"\n"
                       u8"ctl-select #1000 ﾃﾞｰﾀﾘｽﾄ-1\nexpect-enabled #1031 0\nctl-click #1030\nctl-click #1032\n"
                       u8"ctl-click OK\nmdi-child 階データ\nprobe children\nwindow \"ヴェルタ４ OUTPUT\"\n"
                       u8"menu ﾌｧｲﾙ \"出力選択(&B) ...\"\nwindow \"出力選択    \"\nctl-select #1000 ﾃﾞｰﾀﾘｽﾄ-1\n"
                       u8"expect-enabled #1030 0\nexpect-enabled #1032 0\nexpect-enabled OK 0\nctl-click ｷｬﾝｾﾙ\n"
                       u8"window \"ヴェルタ４ OUTPUT\"\nclose\n"));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(titles, "建物規模;階データ;");
}

// From the selection at start-up to the printed document: the cover chosen in printer mode,
// printed in submission order after the question and the print dialog.
TEST_F(Program, SubmissionPrintFromTheSelectionWritesTheDocument) {
  put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
  std::string pdf = root_ + "/out/report.pdf";
  setenv("VERTA_PRINT_FILE", pdf.c_str(), 1);
  int r = run("7", u8s(u8"window \"出力選択    PDF\"\nctl-click プリンタ\nctl-select #1000 計算結果-1\n"
                       u8"ctl-click #1090\nctl-click 提出用出力\nanswer OK\nwindow 印刷\nanswer OK\n"
                       u8"gone 印刷\nwindow \"ヴェルタ４ OUTPUT\"\nclose\n"));
  unsetenv("VERTA_PRINT_FILE");
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(outp_state().print_order, 1198);
  EXPECT_EQ(outp_item(70)->chosen, 1);
}

// ---------------------------------------------------------------- the program itself

class Ravlet : public DamageTest {
 protected:
  // Runs ravlet4 with arguments and a script (UTF-8); its exit code (3 after a script error).
  // What it writes to standard output and error goes to out.txt.
  int run(const std::string& args, const std::string& script) {
    put("script.txt", "timeout 10000\n" + script);
    std::string cmd = "cd '" + root_ + "' && env VERTA_ROOT='" + root_ + "' VERTA_HEADLESS=1 VERTA_SCRIPT='" + root_ +
                      "/script.txt' ASAN_OPTIONS=detect_leaks=0 timeout 60 '" + VERTA_RAVLET_EXE + "' " + args +
                      " > '" + root_ + "/out.txt' 2>&1";
    int status = verta_test::run_command(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Runs ravlet4 on project 7 printing the cover in submission order to pdf, with the
  // script's lines for what follows the print dialog (UTF-8) before the program is closed.
  int print(const std::string& pdf, const std::string& after_print) {
    put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
    verta_test::ScopedEnv file("VERTA_PRINT_FILE", pdf.c_str());
    return run("7", u8s(u8"window \"出力選択    PDF\"\nctl-click プリンタ\nctl-select #1000 計算結果-1\n"
                        u8"ctl-click #1090\nctl-click 提出用出力\nanswer OK\nwindow 印刷\nanswer OK\n") +
                        after_print + u8s(u8"window \"ヴェルタ４ OUTPUT\"\nclose\n"));
  }
};

TEST_F(Ravlet, CommandLineChoosesTheProject) {
  outp_test::write_project("七", 7);
  TinyGrid().write();
  select(300);
  outp_test::write_project("三百", 300);
  TinyGrid().write();
  wfc_close_all();
  struct Case {
    const char* args;
    const char8_t* job;
  } cases[] = {{"0", u8"JOB : 00007"}, {"abc", u8"JOB : 00007"}, {"301", u8"JOB : 00007"},
               {"300", u8"JOB : 00300"}, {"", u8"JOB : 00007"}};
  for (const Case& c : cases) {
    std::string script = u8s(u8"window \"出力選択    \"\nctl-click ｷｬﾝｾﾙ\ngone \"出力選択    \"\nwindow \"ヴェルタ４ OUTPUT\"\nexpect-text #1100 \"") + u8s(c.job) + "\"\nclose\n";
    EXPECT_EQ(run(c.args, script), 0) << c.args;
  }
}

// The program itself meets the damaged project as WinMain does: the notice, no sanitizer
// report, and every file of the project as it was.
TEST_F(Ravlet, ATableOfAnotherRecordSizeIsRefusedWithoutASanitizerReport) {
  outp_test::write_project("七", 7);
  TinyGrid().write();
  wfc_close_all();
  damage_idseg();
  const auto before = project_files();
  EXPECT_EQ(run("7", u8s(kDamagedNotice)), 1) << get("out.txt");
  EXPECT_EQ(get("out.txt").find("Sanitizer"), std::string::npos) << get("out.txt");
  EXPECT_EQ(get("out.txt").find("runtime error"), std::string::npos) << get("out.txt");
  EXPECT_TRUE(project_files() == before);
}

// A print from a project that lacks most of the tables a report reads: every file of the
// project keeps its bytes and no table is made, but for what the program keeps of its own
// (the error overview, the output selection and the page index).
TEST_F(Ravlet, APrintMakesNoTableInTheProjectItReads) {
  outp_test::write_project("七", 7);
  TinyGrid().write();
  wfc_close_all();
  std::map<std::string, std::string> before = project_files();
  const std::string pdf = root_ + "/out/report.pdf";
  EXPECT_EQ(print(pdf, ""), 0) << get("out.txt");
  EXPECT_TRUE(std::filesystem::exists(pdf));
  std::map<std::string, std::string> after = project_files();
  for (const char* own : {"Error.dat", "OUT_MEMO.DAT", "MOKUP.DAT"})
    if (!before.contains(own)) after.erase(own);
  std::string changed;
  for (const auto& [name, bytes] : after)
    if (!before.contains(name) || before[name] != bytes) changed += name + " ";
  for (const auto& [name, bytes] : before)
    if (!after.contains(name)) changed += name + "(gone) ";
  EXPECT_EQ(changed, "");
}

// A print of a project that no calculation step has run on says so: a sheet before the
// report, a line of the run log and of standard error; the print is done as asked, exit
// code 0.
TEST_F(Ravlet, APrintOfAProjectWithNoCalculationMarksSaysSo) {
  outp_test::write_project("七", 7);
  TinyGrid().write();
  wfc_close_all();
  const std::string pdf = root_ + "/out/report.pdf";
  EXPECT_EQ(print(pdf, ""), 0) << get("out.txt");
  const std::string notice = u8s(u8"一貫計算を実行していません：計算結果はありません");
  const std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(pdf);
  ASSERT_EQ(pages.size(), 2u);  // the sheet, then the cover
  EXPECT_NE(pages[0].text.find(notice), std::string::npos) << pages[0].text;
  EXPECT_EQ(verta_test::printed_page_number(pages[0]), 0);
  EXPECT_EQ(pages[1].text.find(notice), std::string::npos) << pages[1].text;
  EXPECT_NE(get("out.txt").find("ravlet4: notice: " + notice), std::string::npos) << get("out.txt");
  EXPECT_NE(get("c/ODRIX4/TRAMKO.LOG").find("一貫計算を実行していません"), std::string::npos);
}

// A PDF that cannot be written: the box names the file and the reason, and the program ends
// with exit code 2.
TEST_F(Ravlet, AFailedPrintNamesTheFileAndTheReasonAndEndsWithExitCode2) {
  outp_test::write_project("七", 7);
  TinyGrid().write();
  wfc_close_all();
  put("blocker", "a file where the folder should be");
  const std::string pdf = root_ + "/blocker/report.pdf";
  EXPECT_EQ(print(pdf, u8s(u8"wait Message\nexpect-message \"EndDoc ０未満\\n") + pdf +
                           u8s(u8" を書き込めません\\n書き込み先のフォルダがありません\"\nanswer OK\n")),
            2)
      << get("out.txt");
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace

namespace {

// A project whose rollback journal cannot be trusted, or whose completion marks vouch for
// nothing the program can read (a report of zeros): the notice, also on standard error, exit
// code 1, and every file of the project as it was.
TEST_F(Ravlet, AProjectThatCannotBeTrustedIsRefused) {
  struct Case {
    const char* what;
    uint32_t marks;
    bool journal;
    const char8_t* text;
  };
  const Case cases[] = {
      {"a journal of no bytes", 0, true, u8"ROLLBACK.JNL の復旧記録が壊れています"},
      {"marks of every step over no results", 0x3FFF, false, u8"計算済みの印がありますが、結果のデータがありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(root_ + "/" + kDir + "ROLLBACK.JNL");
    outp_test::write_project("七", 7, "07/21/09", "13:45:10", c.marks);
    TinyGrid().write();
    wfc_close_all();
    wfc_commit();
    if (c.journal) put(std::string(kDir) + "ROLLBACK.JNL", "");
    const auto before = project_files();
    EXPECT_EQ(run("7", "wait notice\nexpect-message \"" + u8s(c.text) + "\\nC:\\ODRIX4\\DATA\\zd007\"\nanswer OK\n"), 1)
        << get("out.txt");
    EXPECT_NE(get("out.txt").find(u8s(c.text)), std::string::npos) << get("out.txt");
    EXPECT_TRUE(project_files() == before);
  }
}

}  // namespace
