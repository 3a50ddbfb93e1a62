#include "common/framework/fw_boxes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/framework/tests/fw_test_support.h"
#include "common/platform/fault.h"
#include "common/platform/messages.h"
#include "common/platform/msgbox.h"
#include "common/platform/process.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"

using verta_test::answer_boxes_with;
using verta_test::boxes_seen;

namespace {

class Boxes : public verta_test::FwTest {
 protected:
  void SetUp() override {
    FwTest::SetUp();
    plat::reset_ui_signals();
    fw_open_window(0, 0, 0, 400, 300, 0, "ヴェルタ４");
  }
};

// Each question box and the answers its keys give.
TEST_F(Boxes, Questions) {
  struct Case {
    const char* name;
    int (*call)(const char*);
    const char* keys;
    int result;
  };
  const Case cases[] = {
      {"ask Yes", [](const char* t) -> int { return fw_ask(t); }, "Enter", 1},
      {"ask No", [](const char* t) -> int { return fw_ask(t); }, "N", 0},
      {"ask3 Yes", [](const char* t) -> int { return fw_ask3(t); }, "Y", 1},
      {"ask3 No", [](const char* t) -> int { return fw_ask3(t); }, "N", 0},
      {"ask3 Cancel", [](const char* t) -> int { return fw_ask3(t); }, "Escape", 2},
      {"notify", [](const char* t) -> int { return fw_notify(t); }, "Enter", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer_boxes_with({c.keys});
    EXPECT_EQ(c.call("保存しますか？"), c.result);
    ASSERT_EQ(boxes_seen().size(), 1u);
    EXPECT_EQ(boxes_seen()[0].caption, "！！！");
    EXPECT_EQ(boxes_seen()[0].text, "保存しますか？");
    EXPECT_EQ(boxes_seen()[0].owner, fw_hwnd(0));
  }
}

// Closing the three-button box with its close box is Cancel.
TEST_F(Boxes, Ask3CloseBoxIsCancel) {
  answer_boxes_with({});
  verta_test::box_answers().close = true;
  EXPECT_EQ(fw_ask3("どうしますか"), 2);
}

TEST_F(Boxes, FatalCancelReturns) {
  answer_boxes_with({"Escape"});
  EXPECT_EQ(fw_fatal("壊れています"), 0);
  ASSERT_EQ(boxes_seen().size(), 1u);
  EXPECT_EQ(boxes_seen()[0].caption, "エラー・・・強制終了しますか？");
  EXPECT_EQ(boxes_seen()[0].owner, 0u);
}

TEST_F(Boxes, FatalOkEndsWithOne) {
  EXPECT_EXIT(
      {
        answer_boxes_with({"Enter"});
        fw_fatal("壊れています");
      },
      ::testing::ExitedWithCode(1), "");
}

// A failed write of a table is told once, in a stop box naming the table, the reason and the
// project, and the program's exit code becomes 2; without a display and an answer the box ends
// the program with that code.
TEST_F(Boxes, AFailedWriteIsToldOnceWithItsTableAndReason) {
  put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
  put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n");
  std::filesystem::create_directories(root_ + "/c/ODRIX4/DATA/zd001");
  ASSERT_EQ(wfc_init(), 0);
  wfc_select(1);
  const std::string record(76, 'w');
  // The disk is full from the record's write on (the last two calls are the record's and the
  // header's, after the journal's): the calls counted on a first run, whose table then goes.
  plat::fault_set(plat::FaultKind::none, 0);
  wfc_writ(F_WKIBO, 0, 1, record.data());
  EXPECT_EQ(wfc_close_all(), 0);
  const int64_t calls = plat::fault_count();
  wfc_commit();
  std::filesystem::remove(root_ + "/c/ODRIX4/DATA/zd001/WKIBO.DAT");
  wfc_select(1);
  plat::fault_set(plat::FaultKind::full, calls - 1);
  wfc_writ(F_WKIBO, 0, 1, record.data());
  EXPECT_EQ(wfc_close_all(), -1);
  answer_boxes_with({"Enter"});
  EXPECT_TRUE(fw_report_write_failure());
  ASSERT_EQ(boxes_seen().size(), 1u);
  EXPECT_EQ(boxes_seen()[0].caption, "！！！");
  EXPECT_EQ(boxes_seen()[0].text,
            "WKIBO.DAT を書き込めません\nディスクの空きがありません\n書き込みを止め、実行前の状態に戻します\nC:\\ODRIX4\\DATA\\zd001");
  EXPECT_EQ(plat::exit_code(), 2);
  EXPECT_FALSE(fw_report_write_failure());
  EXPECT_EQ(boxes_seen().size(), 1u);
  wfc_writ(F_WKIBO, 0, 1, record.data());
  wfc_close_all();
  EXPECT_EXIT(
      {
        plat::set_input_feed(nullptr);  // no answer will come
        fw_report_write_failure();
      },
      ::testing::ExitedWithCode(2), "WKIBO.DAT");
  plat::fault_set(plat::FaultKind::none, 0);
}

TEST_F(Boxes, AlertBeepsAndResetsTheFlash) {
  fw_alert();
  EXPECT_EQ(plat::ui_signals().beeps, 1);
  EXPECT_EQ(plat::ui_signals().flashes, 1);
  EXPECT_EQ(plat::ui_signals().last_flash, fw_hwnd(0));
  EXPECT_FALSE(plat::ui_signals().last_invert);
}

TEST_F(Boxes, Cursors) {
  plat::set_cursor(plat::cursor::cross);
  fw_wait_cursor(1);
  EXPECT_EQ(plat::cursor_shape(), plat::cursor::wait);
  fw_wait_cursor(0);
  EXPECT_EQ(plat::cursor_shape(), plat::cursor::cross);
  fw_wait_cursor(1);
  fw_wait_cursor(1);  // no nesting: the hourglass is what was kept
  fw_wait_cursor(0);
  EXPECT_EQ(plat::cursor_shape(), plat::cursor::wait);
  fw_cursor_shape(1);
  EXPECT_EQ(plat::cursor_shape(), plat::cursor::cross);
  fw_cursor_shape(0);
  EXPECT_EQ(plat::cursor_shape(), plat::cursor::arrow);
}

TEST_F(Boxes, FileDialogCancelKeepsTheFolder) {
  answer_boxes_with({"Escape"});
  char folder[kFwPathBuffer] = "C:\\ODRIX4";
  EXPECT_EQ(fw_file_dialog(0, "保存先データ(ODRIX.WBD) ", folder, "ODRIX.WBD"), 0);
  EXPECT_STREQ(folder, "C:\\ODRIX4");
  ASSERT_EQ(boxes_seen().size(), 1u);
  EXPECT_EQ(boxes_seen()[0].owner, fw_hwnd(0));
  EXPECT_EQ(boxes_seen()[0].caption, "ファイルを開く");
}

// The filter's last character separates description and patterns; the first entry is chosen.
TEST_F(Boxes, FileDialogFilters) {
  struct Case {
    const char* filter;
    const char* entries;  // the descriptions offered, joined by '|'
  };
  const Case cases[] = {
      {"保存先データ(ODRIX.WBD) ", "保存先データ(ODRIX.WBD)"},
      {"木造(*.d2w)|*.d2w|全て|*.*|", "木造(*.d2w)|全て"},
      {"表示|*.d2w|", "表示"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    answer_boxes_with({"Escape"});
    char folder[kFwPathBuffer] = "";
    EXPECT_EQ(fw_file_dialog(0, c.filter, folder, "*.d2w"), 0);
    ASSERT_EQ(boxes_seen().size(), 1u);
    EXPECT_EQ(boxes_seen()[0].text, c.entries);
    if (*c.entries) {
      EXPECT_EQ(boxes_seen()[0].selected, 0);
    }
  }
}

// The separator '\\' is also the second byte of "表": only whole characters separate.
TEST_F(Boxes, FileDialogFilterStepsOverDoubleByteCharacters) {
  answer_boxes_with({"Escape"});
  char folder[kFwPathBuffer] = "";
  fw_file_dialog(0, "表示\\*.txt\\", folder, "");
  ASSERT_EQ(boxes_seen().size(), 1u);
  EXPECT_EQ(boxes_seen()[0].text, "表示");
}

TEST_F(Boxes, FileDialogGivesTheChosenPath) {
  put("c/ODRIX4/ODRIX.WBD", "x");
  answer_boxes_with({"Enter"});
  char folder[kFwPathBuffer] = "C:\\ODRIX4";
  EXPECT_EQ(fw_file_dialog(0, "保存先データ(ODRIX.WBD) ", folder, "ODRIX.WBD"), 1);
  EXPECT_STREQ(folder, "C:\\ODRIX4\\ODRIX.WBD");
}

}  // namespace
