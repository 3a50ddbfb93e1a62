// Tests of message boxes: the buttons of every set, answers by script, keys and the close
// box, the owner disabled (or every window for a task-modal box without one), the layout;
// the beep and flash records.
#include "common/platform/msgbox.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "common/platform/input.h"
#include "common/platform/instance.h"
#include "common/platform/png.h"
#include "common/platform/tests/dialog_support.h"
#include "common/platform/tests/test_support.h"

using namespace plat;
using verta_test::script_errors;
using verta_test::u8s;
using verta_test::Watchdog;

namespace {

class MessageBoxes : public verta_test::DialogTest {};

TEST_F(MessageBoxes, AScriptAnswersByButtonName) {
  struct Case {
    uint32_t flags;
    const char8_t* answer;
    int result;
  } cases[] = {
      {mb::yes_no, u8"Yes", id::yes},
      {mb::yes_no, u8"no", id::no},
      {mb::yes_no_cancel, u8"Cancel", id::cancel},
      {mb::ok_cancel, u8"OK", id::ok},
      {mb::ok_cancel | mb::icon_stop | mb::system_modal, u8"キャンセル", id::cancel},  // by the button's text
      {mb::abort_retry_ignore, u8"Retry", id::retry},
      {mb::abort_retry_ignore, u8"無視(I)", id::ignore},
      {mb::retry_cancel | mb::icon_exclamation, u8"retry", id::retry},
      {mb::ok | mb::icon_info, u8"ok", id::ok},
  };
  for (const Case& c : cases) {
    Watchdog dog;
    script(u8s(u8"answer ") + u8s(c.answer) + "\n");
    EXPECT_EQ(message_box(0, "よろしいですか？", "！！！", c.flags), c.result) << u8s(c.answer);
    EXPECT_TRUE(script_errors().empty()) << script_errors().front();
    reset();
  }
}

// A stop box, and a box flagged as a refusal, put one line on standard error as they open:
// the program's name, the caption and the text with its line breaks as blanks. Questions and
// other notices put nothing there.
TEST_F(MessageBoxes, StopAndRefusalBoxesTellStandardError) {
  verta_test::ScopedEnv root("VERTA_ROOT", "/tmp/verta-box-root");
  const std::string told =
      instance_name() + u8s(u8": ！！！: 使用中です C:\\DATA\\ (/tmp/verta-box-root/c/DATA) 再試行\n");
  struct Case {
    uint32_t flags;
    bool tells;
  } cases[] = {
      {mb::ok | mb::icon_stop, true},
      {mb::ok_cancel | mb::icon_stop | mb::system_modal, true},
      {mb::ok | mb::icon_exclamation | mb::to_stderr, true},
      {mb::ok | mb::to_stderr, true},
      {mb::ok | mb::icon_exclamation, false},
      {mb::ok | mb::icon_info, false},
      {mb::yes_no | mb::icon_question, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Watchdog dog;
    script((c.flags & mb::button_mask) == mb::yes_no ? "answer Yes\n" : "answer OK\n");
    ::testing::internal::CaptureStderr();
    EXPECT_NE(message_box(0, "使用中です\nC:\\DATA\\\n\n再試行\n", "！！！", c.flags), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.tells ? told : "");
    reset();
  }
}

// The line on standard error names the folder of this machine beside each Windows path of
// the text (a path runs to a blank, a line break, a quote or a bracket), found as the file
// layer finds it: without regard to case. A drive letter that is the second byte of a
// double-byte character, or the end of a word, starts no path.
class BoxLine : public verta_test::TempRoot {};

TEST_F(BoxLine, WindowsPathsHaveTheFoldersOfThisMachineBesideThem) {
  put("c/ODRIX4DATA/ZD004/RCNT.DAT", "");
  const std::string r = root_;
  struct Case {
    const char8_t* text;
    std::string line;
  } cases[] = {
      {u8"RCNT.DAT を書き込めません 書き込みエラー(16) C:\\ODRIX4DATA\\zd004",
       u8s(u8"RCNT.DAT を書き込めません 書き込みエラー(16) C:\\ODRIX4DATA\\zd004 (") + r + "/c/ODRIX4DATA/ZD004)"},
      {u8"元 C:\\ODRIX4DATA\\zd004\\RCNT.DAT\n先 d:\\新規\\X.DAT です",
       u8s(u8"元 C:\\ODRIX4DATA\\zd004\\RCNT.DAT (") + r + u8s(u8"/c/ODRIX4DATA/ZD004/RCNT.DAT) 先 d:\\新規\\X.DAT (") +
           r + u8s(u8"/d/新規/X.DAT) です")},
      {u8"\"C:\\A B\"", u8s(u8"\"C:\\A (") + r + "/c/A) B\""},
      {u8"ア:\\ODRIX4 と AC:\\X と C:", u8s(u8"ア:\\ODRIX4 と AC:\\X と C:")},
      {u8"パスなし", u8s(u8"パスなし")},
  };
  for (const Case& c : cases) {
    const std::string text = utf8_to_cp932(u8s(c.text));
    EXPECT_EQ(box_line(text, "!"), instance_name() + ": !: " + c.line) << u8s(c.text);
  }
}

TEST_F(MessageBoxes, TheCloseBoxGivesCancelOnlyWhereThereIsOne) {
  {
    Watchdog dog;
    script(u8s(u8"close ！！！\n"));
    EXPECT_EQ(message_box(0, "終了しますか？", "！！！", mb::yes_no_cancel), id::cancel);
  }
  reset();
  {
    // A Yes/No box has no close box: the request does nothing and the box waits on.
    Watchdog dog;
    script(u8s(u8"close ！！！\nanswer No\n"));
    EXPECT_EQ(message_box(0, "終了しますか？", "！！！", mb::yes_no), id::no);
    EXPECT_TRUE(script_errors().empty());
  }
  reset();
  {
    Watchdog dog;
    script(u8s(u8"close ！！！\n"));
    EXPECT_EQ(message_box(0, "保存しました", "！！！", mb::ok), id::ok);  // OK alone answers it
  }
}

TEST_F(MessageBoxes, KeysEnterEscapeAndMnemonics) {
  struct Case {
    uint32_t flags;
    std::vector<const char*> keys;
    int result;
  } cases[] = {
      {mb::yes_no, {"Enter"}, id::yes},                 // the first button is the default
      {mb::yes_no, {"Tab", "Enter"}, id::no},           // Enter presses the focused button
      {mb::yes_no, {"Escape", "N"}, id::no},            // Escape does nothing without Cancel; N is "いいえ(N)"
      {mb::yes_no | mb::escape_no, {"Escape"}, id::no},  // unless it is asked to answer No
      {mb::yes_no | mb::escape_no, {"Enter"}, id::yes},
      {mb::yes_no_cancel, {"Escape"}, id::cancel},
      {mb::ok, {"Escape"}, id::ok},
      {mb::abort_retry_ignore, {"Escape", "Right", "Space"}, id::retry},
  };
  for (const Case& c : cases) {
    Watchdog dog;
    for (const char* k : c.keys) press_keys(k);
    EXPECT_EQ(message_box(0, "テキスト", "！！！", c.flags), c.result) << c.keys.front();
    reset();
  }
}

TEST_F(MessageBoxes, OwnerAndModality) {
  Hwnd owner = owner_window();
  Hwnd other = create_window("TestOwner", "Other", style::overlapped_window | style::visible, 700, 20, 200, 200);
  set_focus(owner);
  bool owner_enabled = true, other_enabled = true;
  Hwnd box = 0, box_owner = 0;
  static std::function<void()> probe;
  probe = [&] {  // runs inside the box's loop, from the input feed
    box = shown_dialogs().empty() ? 0 : shown_dialogs().front();
    box_owner = window_owner(box);
    owner_enabled = is_enabled(owner);
    other_enabled = is_enabled(other);
  };
  // The box opened, looked at from inside its loop and answered with Enter.
  auto answered = [](Hwnd box_owner_given, const char* text, const char* caption, uint32_t flags) {
    Watchdog dog;
    set_input_feed([]() -> int {
      probe();
      press_key(vk::enter);
      set_input_feed(nullptr);
      return 0;
    });
    return message_box(box_owner_given, text, caption, flags);
  };
  EXPECT_EQ(answered(owner, "所有者付き", "！！！", mb::ok | mb::task_modal), id::ok);
  EXPECT_FALSE(owner_enabled);
  EXPECT_TRUE(other_enabled);  // only the owner
  ASSERT_NE(box, 0u);
  EXPECT_EQ(box_owner, owner);
  EXPECT_EQ(get_focus(), owner);
  EXPECT_TRUE(is_enabled(owner));
  // An owner, and the whole program waiting: no other window takes the keyboard from the box.
  EXPECT_EQ(answered(owner, "所有者付き", "！！！", mb::ok | mb::task_modal | mb::whole_program), id::ok);
  EXPECT_FALSE(owner_enabled);
  EXPECT_FALSE(other_enabled);
  EXPECT_EQ(box_owner, owner);
  EXPECT_EQ(get_focus(), owner);
  EXPECT_TRUE(is_enabled(other));
  // Task modal without an owner: every window of the program waits.
  EXPECT_EQ(answered(0, "全体", "エラー・・・強制終了しますか？", mb::ok_cancel | mb::icon_stop | mb::system_modal), id::ok);
  EXPECT_FALSE(owner_enabled);
  EXPECT_FALSE(other_enabled);
  EXPECT_TRUE(is_enabled(owner));
  EXPECT_TRUE(is_enabled(other));
  probe = nullptr;
}

// Headless, a stop box that nothing can answer any more (no script, or a script that is
// through) puts its caption and text on standard error and ends the program with 1 at once.
TEST_F(MessageBoxes, AnUnanswerableStopBoxEndsTheProgram) {
  struct Case {
    const char* name;
    const char8_t* script;  // nullptr: no script at all
  } cases[] = {
      {"no script", nullptr},
      {"script through", u8"answer Yes\n"},  // it answers the question before the stop box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          setenv("VERTA_HEADLESS", "1", 1);
          // The box looks every 200 ms whether it can still be answered; the alarm ends a box
          // that waits for ever by a signal. It allows a few seconds, as a sanitised child on a
          // loaded test machine can take more than one to get there; the leak check after the
          // exit is not counted.
          std::atexit([] { alarm(0); });
          if (c.script) {
            script(u8s(c.script));
            if (message_box(0, "続けますか？", "！！！", mb::yes_no) != id::yes) std::exit(5);
          }
          alarm(4);
          message_box(0, "ELMS Access Over (0,0,-1)", "エラー・・・強制終了しますか？",
                      mb::ok_cancel | mb::icon_stop | mb::system_modal);
          std::exit(4);  // the box must not return
        },
        ::testing::ExitedWithCode(1), u8s(u8"エラー・・・強制終了しますか？: ELMS Access Over \\(0,0,-1\\)"));
  }
}

TEST_F(MessageBoxes, LayoutTextIconAndButtons) {
  display_start();
  Watchdog dog;
  std::string shot = std::filesystem::temp_directory_path().string() + "/msgbox-" + std::to_string(getpid()) + ".png";
  const char* keep = std::getenv("VERTA_SHOT_DIR");
  if (keep) shot = std::string(keep) + "/msgbox.png";
  script(u8s(u8"expect-message \"この物件のマスターを標準マスターにしていいですか？\\n(2行目)\"\nscreenshot ") + shot +
         "\nanswer Yes\n");
  Hwnd box = 0;
  std::string caption;
  EXPECT_EQ(message_box(0, "この物件のマスターを標準マスターにしていいですか？\n(2行目)", "！！！",
                        mb::yes_no | mb::icon_question),
            id::yes);
  EXPECT_TRUE(script_errors().empty()) << script_errors().front();
  Surface s;
  ASSERT_TRUE(png_read(shot, &s));
  if (!keep) std::filesystem::remove(shot);
  (void)box;
  (void)caption;
  // Somewhere on the screen there is the box: its caption colour and its face.
  int caption_pixels = 0, face_pixels = 0;
  for (uint32_t p : s.pixels) {
    caption_pixels += p == caption_active_colour;
    face_pixels += p == frame_face_colour;
  }
  EXPECT_GT(caption_pixels, 1000);
  EXPECT_GT(face_pixels, 10000);
}

TEST_F(MessageBoxes, BeepAndFlashAreRecorded) {
  beep();
  beep();
  Hwnd w = owner_window();
  flash_window(w, true);
  flash_window(w, false);
  EXPECT_EQ(ui_signals().beeps, 2);
  EXPECT_EQ(ui_signals().flashes, 2);
  EXPECT_EQ(ui_signals().last_flash, w);
  EXPECT_FALSE(ui_signals().last_invert);
  reset_ui_signals();
  EXPECT_EQ(ui_signals().beeps, 0);
}

}  // namespace
