/*
 * Runs the scale dialog on the test's thread while a script types into its boxes, clicks its
 * buttons and answers its warnings, then checks the caller's six text buffers. Each test fills the
 * buffers, calls run() with its script lines and compares what is left. The "snapshot" command
 * copies the buffers while the dialog is still open. Scripts are UTF-8, while the caller's texts
 * are Shift-JIS, so script lines are built from u8 literals and expected texts from plain ones.
 */
#include "common/framework/fw_scale_dialog.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/framework/fw_slots.h"
#include "common/framework/tests/fw_test_support.h"
#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/msgbox.h"
#include "common/platform/script.h"
#include "common/platform/window.h"

namespace {

using verta_test::Watchdog;

// Filled by the handler set in SetUp; run() expects it to be empty once the dialog has closed.
std::vector<std::string>& scale_script_errors() {
  static std::vector<std::string> e;
  return e;
}

// What the caller's texts held whenever the script ran "snapshot".
std::vector<std::vector<std::string>>& snapshots() {
  static std::vector<std::vector<std::string>> s;
  return s;
}

// Keeps the UTF-8 bytes as they are: char8_t text does not convert to std::string by itself, and
// nothing is re-encoded here.
std::string scale_u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The caller's texts of the running test (script commands outlive a test).
char* const* g_texts = nullptr;

class ScaleDialog : public verta_test::FwTest {
 protected:
  void SetUp() override {
    FwTest::SetUp();
    plat::reset_dialogs();
    plat::reset_controls();
    plat::reset_ui_signals();
    plat::controls_register();
    scale_script_errors().clear();
    snapshots().clear();
    plat::script_set_error_handler([](const std::string& m) { scale_script_errors().push_back(m); });
    // The command reads the buffers through this pointer instead of capturing the fixture, which
    // is gone once its test ends.
    g_texts = ptrs_;
    plat::script_register("snapshot", [](plat::ScriptCall&) {
      std::vector<std::string> v;
      for (int i = 0; i < fw_scale::count; ++i) v.emplace_back(g_texts[i]);
      snapshots().push_back(v);
      return plat::ScriptResult::done();
    });
    set({"旧ビル", "2", "0", "0", "3", "4"});
    ASSERT_EQ(fw_open_window(0, 0, 0, 616, 478, 0, "ヴェルタ４"), 0);
  }
  void TearDown() override {
    // The script is reset before the pointer is cleared, because "snapshot" reads through it.
    plat::reset_script();
    g_texts = nullptr;
    plat::reset_dialogs();
    plat::reset_controls();
    FwTest::TearDown();
  }

  // Needs a string for each text, and each must fit its buffer with the terminator, since strcpy
  // checks no length: 32 bytes for the name, 2 for the floor counts, 3 for the spans.
  void set(const std::vector<std::string>& v) {
    for (int i = 0; i < fw_scale::count; ++i) std::strcpy(ptrs_[i], v[static_cast<size_t>(i)].c_str());
  }
  std::vector<std::string> texts_now() const {
    std::vector<std::string> v;
    for (char* p : ptrs_) v.emplace_back(p);
    return v;
  }
  // Runs the dialog driven by a script (UTF-8 lines); no script error may occur.
  void run(const std::string& lines) {
    // The script starts with the dialog's window already selected. After a warning box, the lines
    // must select the dialog again before they touch its controls.
    std::string err;
    ASSERT_TRUE(plat::script_load_text(scale_u8s(u8"timeout 3000\nwindow 初期データ\n") + lines, &err)) << err;
    {
      // The block ends the watchdog as soon as the dialog returns, before the checks below.
      Watchdog dog(8000);
      // Returns 0 whether the dialog was confirmed or cancelled; the caller tells the two apart by
      // the emptied name.
      EXPECT_EQ(fw_scale_dialog(0, ptrs_), 0);
    }
    EXPECT_EQ(scale_script_errors(), std::vector<std::string>{});
    EXPECT_EQ(plat::script_line(), 0) << "the dialog closed before the script was through";
    EXPECT_EQ(plat::script_find_window("初期データ"), 0u);
  }

  char name_[33] = {};
  char above_[3] = {}, basement_[3] = {}, penthouse_[3] = {};
  char spans_x_[4] = {}, spans_y_[4] = {};
  // Must stay in the order of the fw_scale indices, because set() and the tests reach the buffers
  // by index.
  char* const ptrs_[fw_scale::count] = {name_, above_, basement_, penthouse_, spans_x_, spans_y_};
};

// The new numbers sit on the limits: 5, 3, 2 and 100 are the highest values accepted in their
// boxes, and 1 is the lowest for a span count.
TEST_F(ScaleDialog, ShowsTheTextsAndConfirmsValidNumbers) {
  run(scale_u8s(u8"expect-text #1000 旧ビル\n"
          u8"expect-text #1086 2\n"
          u8"expect-text #1090 4\n"
          u8"ctl-set #1000 新ビル\n"
          u8"ctl-set #1086 5\n"
          u8"ctl-set #1087 3\n"
          u8"ctl-set #1088 2\n"
          u8"ctl-set #1089 100\n"
          u8"ctl-set #1090 1\n"
          u8"ctl-click 決定\n"));
  EXPECT_EQ(texts_now(), (std::vector<std::string>{"新ビル", "5", "3", "2", "100", "1"}));
  EXPECT_EQ(plat::get_focus(), fw_hwnd(0));
}

// Each case goes one step outside its range or is not a number. A basement or penthouse count of 0
// is valid, so those two are tried only above their limits; both span boxes share one message.
TEST_F(ScaleDialog, AWrongNumberIsNamedAndTheDialogStaysOpen) {
  struct Case {
    int text;  // fw_scale index of the edit box
    const char8_t* edit;
    const char8_t* value;
    const char8_t* message;
  };
  const Case cases[] = {
      {fw_scale::above, u8"#1086", u8"6", u8"地上階数不正"},
      {fw_scale::above, u8"#1086", u8"0", u8"地上階数不正"},
      {fw_scale::above, u8"#1086", u8"x", u8"地上階数不正"},
      {fw_scale::basement, u8"#1087", u8"4", u8"地下階数不正"},
      {fw_scale::penthouse, u8"#1088", u8"3", u8"ペント階数不正"},
      {fw_scale::spans_x, u8"#1089", u8"0", u8"スパン数不正"},
      {fw_scale::spans_x, u8"#1089", u8"101", u8"スパン数不正"},
      {fw_scale::spans_y, u8"#1090", u8"0", u8"スパン数不正"},
  };
  for (const Case& c : cases) {
    set({"旧ビル", "2", "0", "0", "3", "4"});
    snapshots().clear();
    std::string edit = scale_u8s(c.edit);
    // Types the wrong value, confirms, takes a snapshot while the warning is up, answers it, and
    // checks that the box still shows the typed text before cancelling.
    run("ctl-set " + edit + " " + scale_u8s(c.value) + "\nctl-click " + scale_u8s(u8"決定") +
        scale_u8s(u8"\nwindow ！！！\nexpect-message ") + scale_u8s(c.message) +
        "\nsnapshot\nanswer ok\n" + scale_u8s(u8"window 初期データ\nexpect-text ") + edit + " " + scale_u8s(c.value) +
        scale_u8s(u8"\nctl-click キャンセル\n"));
    // Guards the [0] below: if the script never reached the warning, there is no snapshot to read.
    ASSERT_EQ(snapshots().size(), 1u) << scale_u8s(c.message);
    // What was typed is already the caller's when the warning shows.
    std::vector<std::string> typed = {"旧ビル", "2", "0", "0", "3", "4"};
    typed[static_cast<size_t>(c.text)] = scale_u8s(c.value);  // ASCII: the same bytes in Shift-JIS
    EXPECT_EQ(snapshots()[0], typed) << scale_u8s(c.message);
    EXPECT_STREQ(name_, "");  // cancelled in the end
  }
}

// All five numbers start out wrong and are put right one at a time. Each confirm reports only the
// first that is still wrong, and the last one closes the dialog.
TEST_F(ScaleDialog, ChecksRunInOrder) {
  set({"A", "9", "9", "9", "0", "0"});
  run(scale_u8s(u8"ctl-click 決定\nexpect-message 地上階数不正\nanswer ok\n"
          u8"window 初期データ\nctl-set #1086 1\nctl-click 決定\nexpect-message 地下階数不正\nanswer ok\n"
          u8"window 初期データ\nctl-set #1087 0\nctl-click 決定\nexpect-message ペント階数不正\nanswer ok\n"
          u8"window 初期データ\nctl-set #1088 0\nctl-click 決定\nexpect-message スパン数不正\nanswer ok\n"
          u8"window 初期データ\nctl-set #1089 1\nctl-click 決定\nexpect-message スパン数不正\nanswer ok\n"
          u8"window 初期データ\nctl-set #1090 1\nctl-click 決定\n"));
  EXPECT_EQ(texts_now(), (std::vector<std::string>{"A", "1", "0", "0", "1", "1"}));
}

// The 4 typed into the box never reaches the caller, whose text stays "2": cancelling drops the
// edits and empties the name.
TEST_F(ScaleDialog, CancelEmptiesOnlyTheName) {
  run(scale_u8s(u8"ctl-set #1086 4\nctl-click キャンセル\n"));
  EXPECT_EQ(texts_now(), (std::vector<std::string>{"", "2", "0", "0", "3", "4"}));
}

TEST_F(ScaleDialog, EscapeAndTheCloseBoxDoNothing) {
  // The pause gives the dialog time to close if either input had ended it; finding its window and
  // text again shows that it stayed open.
  run(scale_u8s(u8"key Escape\nclose\nsleep 50\nwindow 初期データ\nexpect-text #1000 旧ビル\nctl-click 決定\n"));
  EXPECT_STREQ(name_, "旧ビル");
}

TEST_F(ScaleDialog, TextsAreCutToTheirLengthsWithoutSplittingACharacter) {
  // The name is cut from 36 bytes to 32, on a character boundary. "0100" becomes "010", which
  // counts as 10 and passes, while "12345" becomes "123", over the limit of 100, so the first
  // confirm warns about the spans until 10 is typed.
  run(scale_u8s(u8"ctl-set #1000 ああああああああああああああああああ\n"  // 18 double-byte characters
          u8"ctl-set #1089 0100\n"
          u8"ctl-set #1090 12345\n"
          u8"ctl-click 決定\n"
          u8"expect-message スパン数不正\nanswer ok\n"
          u8"window 初期データ\nctl-set #1090 10\nctl-click 決定\n"));
  EXPECT_EQ(std::strlen(name_), 32u);  // 16 characters
  EXPECT_STREQ(spans_x_, "010");
  EXPECT_STREQ(spans_y_, "10");
}

}  // namespace
