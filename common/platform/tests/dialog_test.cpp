// Tests of dialogs: templates in dialog units, modal loops and their results, the keyboard
// rules (Enter, Escape, Tab, arrows), the close box, the owner disabled and given the focus
// back, and modeless dialogs.
#include "common/platform/dialog.h"

#include <gtest/gtest.h>

#include "common/platform/input.h"
#include "common/platform/tests/dialog_support.h"

using namespace plat;
using verta_test::item;
using verta_test::Watchdog;

namespace {

constexpr int kName = 100, kWall = 101, kOpening = 102, kOther = 103;

// A small dialog: an edit box, two check boxes, OK (default unless told) and Cancel.
DialogTemplate test_template(uint32_t ok_kind = bs::default_push, int ok_id = id::ok) {
  DialogTemplate t;
  t.caption = "テスト";
  t.cx = 160;
  t.cy = 80;
  t.items = {
      item(-1, ctl::static_class, ss::left, "名称", 6, 8, 30, 9),
      item(kName, ctl::edit_class, style::border | style::tab_stop | style::group, "", 40, 6, 100, 12),
      item(kWall, ctl::button_class, bs::auto_check | style::tab_stop | style::group, "壁", 6, 24, 60, 10),
      item(kOpening, ctl::button_class, bs::check | style::tab_stop, "開口", 6, 36, 60, 10),
      item(kOther, ctl::static_class, ss::left, "メモ", 6, 48, 60, 9),
      item(ok_id, ctl::button_class, ok_kind | style::tab_stop | style::group, "OK", 40, 60, 50, 14),
      item(id::cancel, ctl::button_class, bs::push | style::tab_stop, "ｷｬﾝｾﾙ", 100, 60, 50, 14),
  };
  return t;
}

// What a procedure saw: the commands (id and code) in order.
struct Seen {
  std::vector<std::pair<int, int>> commands;
  std::string text;  // the edit box when the dialog ended
};

// Ends the dialog with the id of any button command, except the ids it ignores.
DialogProc ending_proc(Seen& seen, std::vector<int> ignore = {}) {
  return [&seen, ignore](Hwnd dlg, uint32_t kind, WParam wp, LParam) -> LResult {
    if (kind == dm::init) {
      send_item_message(dlg, kName, em::limit_text, 5);
      return 1;
    }
    if (kind != msg::command) return 0;
    int cid = static_cast<int>(wp & 0xFFFF), code = static_cast<int>(wp >> 16);
    seen.commands.push_back({cid, code});
    if (code != static_cast<int>(bn::clicked) || cid == kWall || cid == kOpening) return 1;
    if (std::find(ignore.begin(), ignore.end(), cid) != ignore.end()) return 1;
    seen.text = item_text(dlg, kName);
    end_dialog(dlg, cid);
    return 1;
  };
}

class Dialogs : public verta_test::DialogTest {};

TEST_F(Dialogs, TypingIntoALimitedEditNeverSplitsADoubleByteCharacter) {
  Watchdog dog;
  Seen seen;
  type_text(reinterpret_cast<const char*>(u8"壁リスト"));
  press_key(vk::enter);
  int r = dialog_box(test_template(), 0, ending_proc(seen));
  EXPECT_EQ(r, id::ok);
  EXPECT_EQ(seen.text, "壁リ");  // 4 of the 5 bytes: "ス" would be cut in two
  EXPECT_EQ(ui_signals().beeps, 2);  // "ス" and "ト" did not fit
  // The edit told its parent: changes, and that text did not fit.
  int changes = 0, max_text = 0;
  for (auto [cid, code] : seen.commands) {
    if (cid == kName && code == static_cast<int>(en::change)) ++changes;
    if (cid == kName && code == static_cast<int>(en::max_text)) ++max_text;
  }
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(max_text, 2);
}

TEST_F(Dialogs, EnterPressesTheDefaultButtonEscapeGivesCancel) {
  struct Case {
    uint32_t ok_kind;
    int ok_id;
    int key;
    int result;
  } cases[] = {
      {bs::default_push, id::ok, vk::enter, id::ok},
      {bs::default_push, 7, vk::enter, 7},  // the default button's id, whatever it is
      {bs::push, 7, vk::enter, id::ok},     // no default button: id 1
      {bs::default_push, id::ok, vk::escape, id::cancel},
  };
  for (const Case& c : cases) {
    Watchdog dog;
    Seen seen;
    press_key(c.key);
    int r = dialog_box(test_template(c.ok_kind, c.ok_id), 0, ending_proc(seen));
    EXPECT_EQ(r, c.result) << c.ok_id << " " << c.key;
    reset();
  }
}

TEST_F(Dialogs, EnterOnAFocusedPushButtonPressesThatButton) {
  Watchdog dog;
  Seen seen;
  press_keys("Shift+Tab");  // from the edit box back to Cancel
  press_key(vk::enter);
  EXPECT_EQ(dialog_box(test_template(), 0, ending_proc(seen)), id::cancel);
}

TEST_F(Dialogs, ADialogThatIgnoresEscapeStaysOpen) {
  Watchdog dog;
  Seen seen;
  press_key(vk::escape);
  type_text("ab");
  press_key(vk::enter);
  int r = dialog_box(test_template(), 0, ending_proc(seen, {id::cancel}));
  EXPECT_EQ(r, id::ok);
  EXPECT_EQ(seen.text, "ab");  // typed after the Escape, so the dialog was still there
  std::vector<std::pair<int, int>> clicks;
  for (auto c : seen.commands)
    if (c.second == static_cast<int>(bn::clicked)) clicks.push_back(c);
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{id::cancel, 0}, {id::ok, 0}}));
}

TEST_F(Dialogs, TheCloseBoxGivesCancelUnlessTheProcedureHandlesClose) {
  {
    Watchdog dog;
    Seen seen;
    DialogProc proc = ending_proc(seen);
    int r = dialog_box(test_template(), 0, [&](Hwnd dlg, uint32_t k, WParam wp, LParam lp) -> LResult {
      if (k == dm::init) input_close(dlg);
      return proc(dlg, k, wp, lp);
    });
    EXPECT_EQ(r, id::cancel);
  }
  {
    // A procedure that keeps the dialog open on a close request.
    Watchdog dog;
    Seen seen;
    DialogProc proc = ending_proc(seen);
    bool closed = false;
    int r = dialog_box(test_template(), 0, [&](Hwnd dlg, uint32_t k, WParam wp, LParam lp) -> LResult {
      if (k == dm::init) {
        input_close(dlg);
        press_key(vk::enter);
      }
      if (k == msg::close) {
        closed = true;
        return 1;
      }
      return proc(dlg, k, wp, lp);
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(r, id::ok);
  }
}

TEST_F(Dialogs, APressOnTheCloseBoxIsACloseRequest) {
  Watchdog dog;
  Seen seen;
  DialogProc proc = ending_proc(seen);
  bool closed = false;
  int r = dialog_box(test_template(), 0, [&](Hwnd dlg, uint32_t k, WParam wp, LParam lp) -> LResult {
    if (k == dm::init) {
      Rect box = close_box_rect(dlg);
      EXPECT_FALSE(box.empty());
      click_screen({box.left + box.width() / 2, box.top + box.height() / 2});
    }
    if (k == msg::close) closed = true;
    return proc(dlg, k, wp, lp);
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(r, id::cancel);
}

// The owner keeps what was drawn in it: being disabled and enabled again does not erase it.
TEST_F(Dialogs, TheOwnerIsDisabledWhileTheDialogRunsAndGetsTheFocusBack) {
  Hwnd owner = owner_window();
  ASSERT_EQ(get_focus(), owner);
  window_surface(owner)->set(300, 200, rgb(9, 9, 9));
  Watchdog dog;
  Seen seen;
  bool owner_enabled_inside = true;
  Hwnd focus_inside = 0;
  DialogProc proc = ending_proc(seen);
  press_key(vk::enter);
  int r = dialog_box(test_template(), owner, [&](Hwnd dlg, uint32_t k, WParam wp, LParam lp) -> LResult {
    if (k == msg::command && (wp >> 16) == bn::clicked) {
      owner_enabled_inside = is_enabled(owner);
      focus_inside = get_focus();
    }
    return proc(dlg, k, wp, lp);
  });
  EXPECT_EQ(r, id::ok);
  EXPECT_FALSE(owner_enabled_inside);
  EXPECT_NE(focus_inside, owner);
  EXPECT_TRUE(is_enabled(owner));
  EXPECT_EQ(get_focus(), owner);
  EXPECT_EQ(active_window(), owner);
  EXPECT_TRUE(shown_dialogs().empty());
  pump_messages();
  EXPECT_EQ(window_surface(owner)->get(300, 200), rgb(9, 9, 9));
}

TEST_F(Dialogs, TemplatesAreLaidOutInDialogUnitsOfTheirFont) {
  DialogTemplate t = test_template();
  t.x = 10;
  t.y = 20;
  Hwnd owner = owner_window();
  Hwnd dlg = create_dialog(t, owner, [](Hwnd, uint32_t, WParam, LParam) -> LResult { return 0; });
  ASSERT_NE(dlg, 0u);
  // "ＭＳ Ｐゴシック" 9 point: 12-pixel cells, 6 pixels average width, so a dialog unit is
  // 1.5 pixels each way.
  Font f = dialog_window_font(dlg);
  EXPECT_EQ(f.metrics().height, 12);
  EXPECT_EQ(f.metrics().ave_char_width, 6);
  EXPECT_EQ(client_rect(dlg), (Rect{0, 0, 240, 120}));
  EXPECT_EQ(window_rect(dlg).height(), 120 + caption_height);
  Point org = client_to_screen(owner, {0, 0});
  EXPECT_EQ(window_rect(dlg).left, org.x + 15);
  EXPECT_EQ(window_rect(dlg).top, org.y + 30);
  Hwnd edit = dialog_item(dlg, kName);
  EXPECT_EQ(window_rect(edit), (Rect{60, 9, 210, 27}).offset(client_to_screen(dlg, {0, 0}).x, client_to_screen(dlg, {0, 0}).y));
  EXPECT_EQ(map_dialog_rect(dlg, {4, 8, 8, 16}), (Rect{6, 12, 12, 24}));
  EXPECT_FALSE(is_visible(dlg));  // a modeless dialog without style::visible stays hidden
}

TEST_F(Dialogs, TabMovesAmongTabStopsAndSelectsTheTextOfAnEdit) {
  DialogTemplate t = test_template();
  t.style |= style::visible;
  Seen seen;
  Hwnd dlg = create_dialog(t, 0, ending_proc(seen));
  ASSERT_NE(dlg, 0u);
  pump(dlg);
  Hwnd name = dialog_item(dlg, kName), wall = dialog_item(dlg, kWall), opening = dialog_item(dlg, kOpening);
  Hwnd ok = dialog_item(dlg, id::ok), cancel = dialog_item(dlg, id::cancel);
  EXPECT_EQ(get_focus(), name);
  set_item_text(dlg, kName, "abc");
  enable_item(dlg, kOpening, false);
  std::vector<Hwnd> order;
  for (int i = 0; i < 5; ++i) {
    press_key(vk::tab);
    pump(dlg);
    order.push_back(get_focus());
  }
  // The disabled box and the static text are passed over; it wraps round.
  EXPECT_EQ(order, (std::vector<Hwnd>{wall, ok, cancel, name, wall}));
  press_keys("Shift+Tab");
  pump(dlg);
  EXPECT_EQ(get_focus(), name);
  int a = -1, b = -1;
  send_message(name, em::get_sel, reinterpret_cast<WParam>(&a), reinterpret_cast<LParam>(&b));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 3);
  (void)opening;
}

TEST_F(Dialogs, ChecksAndRadioGroups) {
  DialogTemplate t;
  t.caption = "選択";
  t.cx = 120;
  t.cy = 100;
  t.style |= style::visible;
  t.items = {
      item(10, ctl::button_class, bs::auto_radio | style::group | style::tab_stop, "ﾃﾞｰﾀ 1", 6, 6, 60, 10),
      item(11, ctl::button_class, bs::auto_radio, "ﾃﾞｰﾀ 2", 6, 18, 60, 10),
      item(12, ctl::button_class, bs::auto_radio, "ﾃﾞｰﾀ 3", 6, 30, 60, 10),
      item(20, ctl::button_class, bs::auto_radio | style::group | style::tab_stop, "属性1", 6, 46, 60, 10),
      item(21, ctl::button_class, bs::auto_radio, "属性2", 6, 58, 60, 10),
      item(30, ctl::button_class, bs::radio | style::group | style::tab_stop, "色", 6, 74, 60, 10),
      item(40, ctl::button_class, bs::auto_check | style::group | style::tab_stop, "壁", 70, 6, 40, 10),
      item(41, ctl::button_class, bs::check | style::tab_stop, "床", 70, 18, 40, 10),
  };
  std::vector<int> clicked;
  Hwnd dlg = create_dialog(t, 0, [&](Hwnd, uint32_t k, WParam wp, LParam) -> LResult {
    if (k == msg::command && (wp >> 16) == bn::clicked) clicked.push_back(static_cast<int>(wp & 0xFFFF));
    return 0;
  });
  pump(dlg);
  check_radio(dlg, 10, 12, 10);
  check_radio(dlg, 20, 21, 21);
  auto click = [&](int cid) {
    advance_input_time(double_click_ms + 1);
    Hwnd c = dialog_item(dlg, cid);
    click_at(c, {5, client_rect(c).height() / 2});
    pump(dlg);
  };
  click(12);
  EXPECT_FALSE(item_checked(dlg, 10));
  EXPECT_TRUE(item_checked(dlg, 12));
  EXPECT_TRUE(item_checked(dlg, 21));  // another group
  click(30);
  EXPECT_FALSE(item_checked(dlg, 30));  // a plain radio button only tells its parent
  click(40);
  click(41);
  EXPECT_TRUE(item_checked(dlg, 40));
  EXPECT_FALSE(item_checked(dlg, 41));
  click(40);
  EXPECT_FALSE(item_checked(dlg, 40));
  EXPECT_EQ(clicked, (std::vector<int>{12, 30, 40, 41, 40}));
  // The arrows move within a group and mark the automatic radio buttons they reach.
  focus_item(dlg, 12);
  clicked.clear();
  press_key(vk::down);
  pump(dlg);
  EXPECT_EQ(get_focus(), dialog_item(dlg, 10));  // wraps round within the group
  EXPECT_TRUE(item_checked(dlg, 10));
  EXPECT_FALSE(item_checked(dlg, 12));
  // Tab into a group lands on its checked button.
  focus_item(dlg, 40);
  press_keys("Shift+Tab");
  pump(dlg);
  press_keys("Shift+Tab");
  pump(dlg);
  EXPECT_EQ(get_focus(), dialog_item(dlg, 21));
  // The space bar clicks a focused check box.
  focus_item(dlg, 40);
  press_key(vk::space);
  pump(dlg);
  EXPECT_TRUE(item_checked(dlg, 40));
}

TEST_F(Dialogs, ADisabledDefaultButtonIsNotPressed) {
  Watchdog dog;
  Seen seen;
  DialogProc proc = ending_proc(seen);
  press_key(vk::enter);
  press_key(vk::escape);
  int r = dialog_box(test_template(), 0, [&](Hwnd dlg, uint32_t k, WParam wp, LParam lp) -> LResult {
    if (k == dm::init) enable_item(dlg, id::ok, false);
    return proc(dlg, k, wp, lp);
  });
  EXPECT_EQ(r, id::cancel);
  EXPECT_EQ(ui_signals().beeps, 1);
}

TEST_F(Dialogs, EndingInTheInitialisationAndAQuitRequest) {
  Watchdog dog;
  EXPECT_EQ(dialog_box(test_template(), 0, [](Hwnd dlg, uint32_t k, WParam, LParam) -> LResult {
              if (k == dm::init) end_dialog(dlg, 42);
              return 0;
            }),
            42);
  // A quit request ends the loop (-1) and stays for the program's own loop.
  post_quit(5);
  EXPECT_EQ(dialog_box(test_template(), 0, [](Hwnd, uint32_t, WParam, LParam) -> LResult { return 0; }), -1);
  Message m;
  ASSERT_TRUE(peek_message(m, true));
  EXPECT_EQ(m.kind, msg::quit);
  EXPECT_EQ(m.wp, 5u);
}

TEST_F(Dialogs, ANestedMessageBoxGivesTheFocusBackToTheDialogControl) {
  Watchdog dog;
  int answer = 0;
  Hwnd focus_after = 0, wall = 0;
  type_text("x");
  press_key(vk::tab);    // to the check box
  press_key(vk::enter);  // the procedure asks its question
  int r = dialog_box(test_template(), 0, [&](Hwnd dlg, uint32_t k, WParam wp, LParam) -> LResult {
    if (k != msg::command || (wp & 0xFFFF) != static_cast<WParam>(id::ok)) return 0;
    if (answer) {
      end_dialog(dlg, 1);
      return 1;
    }
    wall = dialog_item(dlg, kWall);
    press_key(vk::enter);  // answers the box with its first button
    answer = message_box(dlg, "続けますか？", "！！！", mb::yes_no);
    focus_after = get_focus();
    press_key(vk::enter);  // and then ends the dialog
    return 1;
  });
  EXPECT_EQ(r, id::ok);
  EXPECT_EQ(answer, id::yes);
  EXPECT_EQ(focus_after, wall);
}

TEST_F(Dialogs, ABoxOwnedByTheMainWindowUnderADialogGivesTheFocusBackToTheDialog) {
  // The main window is disabled by the dialog; a question owned by it must leave the
  // keyboard with the dialog afterwards, not with the disabled main window.
  Hwnd owner = owner_window();
  Watchdog dog;
  Hwnd focus_after = 0, name = 0;
  bool asked = false;
  press_key(vk::enter);  // the procedure asks its question
  int r = dialog_box(test_template(), owner, [&](Hwnd dlg, uint32_t k, WParam wp, LParam) -> LResult {
    if (k != msg::command || (wp & 0xFFFF) != static_cast<WParam>(id::ok)) return 0;
    if (asked) {
      end_dialog(dlg, id::ok);
      return 1;
    }
    asked = true;
    name = dialog_item(dlg, kName);
    press_key(vk::enter);  // answers the box
    message_box(owner, "標準マスターにしていいですか？", "！！！", mb::yes_no | mb::task_modal | mb::system_modal);
    focus_after = get_focus();
    EXPECT_FALSE(is_enabled(owner));  // still the dialog's
    press_key(vk::enter);  // then reaches the dialog and ends it
    return 1;
  });
  EXPECT_EQ(r, id::ok);
  EXPECT_EQ(focus_after, name);  // where it was when the question came
  EXPECT_EQ(get_focus(), owner);  // the dialog gave it to its owner at the end
}

TEST_F(Dialogs, AMnemonicPressesItsButton) {
  Watchdog dog;
  DialogTemplate t = test_template();
  t.items.push_back(item(50, ctl::button_class, bs::push | style::tab_stop, "再計算(&R)", 6, 60, 30, 14));
  press_key(vk::tab);  // to the check box: it takes no characters
  press_key('R');
  EXPECT_EQ(dialog_box(t, 0, [](Hwnd dlg, uint32_t k, WParam wp, LParam) -> LResult {
              if (k == msg::command && (wp & 0xFFFF) == 50) end_dialog(dlg, 50);
              return 0;
            }),
            50);
}

TEST_F(Dialogs, AHiddenDefaultButtonMovesTheFocusLikeTab) {
  // An input window whose hidden OK takes Enter to the next field, so that Enter never
  // closes it; only its hidden Cancel (Escape) does.
  Watchdog dog;
  DialogTemplate t;
  t.caption = "Input Window";
  t.cx = 120;
  t.cy = 60;
  t.items = {
      item(1000, ctl::edit_class, style::border | style::tab_stop | style::group, "UN", 40, 4, 60, 12),
      item(1086, ctl::edit_class, style::border | style::tab_stop, "0", 40, 20, 60, 12),
      item(1025, ctl::button_class, bs::auto_check | style::tab_stop, "", 40, 36, 10, 10),
      DialogItem{id::ok, ctl::button_class, bs::default_push | style::tab_stop, "OK", 0, 0, 10, 10, true},
      DialogItem{id::cancel, ctl::button_class, bs::push | style::tab_stop, "ｷｬﾝｾﾙ", 0, 0, 10, 10, true},
  };
  std::vector<int> focus_after;  // the focused control after each Enter
  std::pair<int, int> name_sel{-1, -1};
  for (int i = 0; i < 3; ++i) press_key(vk::enter);
  press_key(vk::escape);
  int r = dialog_box(t, 0, [&](Hwnd dlg, uint32_t k, WParam wp, LParam) -> LResult {
    if (k != msg::command || (wp >> 16) != bn::clicked) return 0;
    int cid = static_cast<int>(wp & 0xFFFF);
    if (cid == id::ok) {
      send_message(dlg, dm::next_ctl, 0, 0);
      focus_after.push_back(window_id(get_focus()));
      return 1;
    }
    if (cid == id::cancel) {
      send_item_message(dlg, 1000, em::get_sel, reinterpret_cast<WParam>(&name_sel.first),
                        reinterpret_cast<LParam>(&name_sel.second));
      end_dialog(dlg, cid);
      return 1;
    }
    return 0;
  });
  EXPECT_EQ(r, id::cancel);
  // Round the fields and back to the first, passing over the hidden buttons.
  EXPECT_EQ(focus_after, (std::vector<int>{1086, 1025, 1000}));
  EXPECT_EQ(name_sel, (std::pair<int, int>{0, 2}));  // an edit reached so has its text selected
}

TEST_F(Dialogs, TheProceduresOwnFirstFocusIsKept) {
  // The procedure puts the focus on Cancel and says so by returning 0: Enter presses it.
  Watchdog dog;
  Seen seen;
  DialogProc proc = ending_proc(seen);
  press_key(vk::enter);
  int r = dialog_box(test_template(), 0, [&](Hwnd dlg, uint32_t k, WParam wp, LParam lp) -> LResult {
    if (k == dm::init) {
      proc(dlg, k, wp, lp);
      focus_item(dlg, id::cancel);
      return 0;
    }
    return proc(dlg, k, wp, lp);
  });
  EXPECT_EQ(r, id::cancel);
}

TEST_F(Dialogs, MouseOnLabelsAndGroupBoxesActsOnTheDialog) {
  // A right click on a dialog closes some of them: on its labels and frames it must reach
  // the dialog as on its bare face. Controls that take input keep their clicks.
  constexpr int kLabel = 200, kGroup = 201, kNote = 202;
  DialogTemplate t = test_template();
  t.items.push_back(item(kLabel, ctl::static_class, ss::left, "名称", 110, 24, 30, 9));
  t.items.push_back(item(kGroup, ctl::button_class, bs::group_box, "選択", 70, 20, 36, 36));
  t.items.push_back(item(kNote, ctl::static_class, ss::left | ss::notify, "注", 110, 40, 30, 9));
  struct Case {
    int on;  // the control clicked (0: the dialog itself)
    Point at;
    int btn;
    bool reaches;  // the dialog's procedure sees the press
  } cases[] = {
      {0, {230, 10}, button::right, true},
      {kLabel, {3, 4}, button::right, true},
      {kGroup, {20, 20}, button::right, true},
      {kLabel, {3, 4}, button::left, true},
      {kName, {3, 4}, button::right, false},
      {kNote, {3, 4}, button::left, false},  // it tells its parent it was clicked instead
  };
  for (const Case& c : cases) {
    Watchdog dog;
    std::vector<std::string> seen;
    std::string want;
    int notes = 0;
    dialog_box(t, 0, [&](Hwnd dlg, uint32_t k, WParam wp, LParam lp) -> LResult {
      if (k == dm::init) {
        Hwnd target = c.on ? dialog_item(dlg, c.on) : dlg;
        Point p = screen_to_client(dlg, client_to_screen(target, c.at));
        want = std::string(msg::name(c.btn == button::right ? msg::right_down : msg::left_down)) + " " +
               std::to_string(p.x) + " " + std::to_string(p.y);
        click_at(target, c.at, c.btn);
        press_key(vk::escape);  // then the dialog ends
        return 1;
      }
      if (k == msg::right_down || k == msg::left_down)
        seen.push_back(std::string(msg::name(k)) + " " + std::to_string(lo_word(static_cast<uint64_t>(lp))) + " " +
                       std::to_string(hi_word(static_cast<uint64_t>(lp))));
      if (k == msg::command && (wp & 0xFFFF) == static_cast<WParam>(kNote) && (wp >> 16) == stn::clicked) ++notes;
      if (k == msg::command && (wp & 0xFFFF) == static_cast<WParam>(id::cancel)) end_dialog(dlg, id::cancel);
      return 0;
    });
    EXPECT_EQ(seen, c.reaches ? std::vector<std::string>{want} : std::vector<std::string>{}) << c.on;
    EXPECT_EQ(notes, c.on == kNote ? 1 : 0);
    reset();
  }
}

TEST_F(Dialogs, ADialogStartsAtItsOwnersClientOriginAndMovesOverACell) {
  // A caption-less list placed over character cell (column, row) of its owner's client.
  Hwnd owner = owner_window();
  Watchdog dog;
  DialogTemplate t;
  t.style = style::popup | style::modal_frame;
  t.font_face = "ＭＳ ゴシック";
  t.font_points = 12;
  t.cx = 68;
  t.cy = 12;
  t.items = {item(1014, ctl::combobox_class, style::tab_stop | cbs::dropdown_list, "", 0, 0, 68, 60)};
  const int column = 10, row = 5;
  Rect first, moved;
  press_key(vk::enter);
  dialog_box(t, owner, [&](Hwnd dlg, uint32_t k, WParam wp, LParam) -> LResult {
    if (k == dm::init) {
      first = window_rect(dlg);
      move_window(dlg, first.left + column * 8 - 4, first.top + row * 16 - 4, first.width(), first.height());
      moved = window_rect(dlg);
      return 1;
    }
    if (k == msg::command && (wp & 0xFFFF) == static_cast<WParam>(id::ok)) end_dialog(dlg, id::ok);
    return 0;
  });
  Point org = client_to_screen(owner, {0, 0});
  EXPECT_EQ((Point{first.left, first.top}), org);
  EXPECT_EQ((Point{moved.left, moved.top}), (Point{org.x + column * 8 - 4, org.y + row * 16 - 4}));
}

TEST_F(Dialogs, TheTrailByteOfADoubleByteCharacterIsNoMnemonic) {
  // "コ" is 0x83 0x52: its second byte is an "R", which must not press "再計算(&R)".
  Watchdog dog;
  DialogTemplate t = test_template();
  t.items.push_back(item(50, ctl::button_class, bs::push | style::tab_stop, "再計算(&R)", 6, 60, 30, 14));
  press_key(vk::tab);  // to the check box: it takes no characters
  input_chars("コ");
  press_key(vk::escape);
  EXPECT_EQ(dialog_box(t, 0, [](Hwnd dlg, uint32_t k, WParam wp, LParam) -> LResult {
              if (k == msg::command && (wp & 0xFFFF) == 50) end_dialog(dlg, 50);
              if (k == msg::command && (wp & 0xFFFF) == static_cast<WParam>(id::cancel)) end_dialog(dlg, id::cancel);
              return 0;
            }),
            id::cancel);
}

TEST_F(Dialogs, ItemHelpers) {
  DialogTemplate t = test_template();
  Hwnd dlg = create_dialog(t, 0, [](Hwnd, uint32_t, WParam, LParam) -> LResult { return 0; });
  EXPECT_TRUE(set_item_int(dlg, kName, -42));
  bool ok = false;
  EXPECT_EQ(item_int(dlg, kName, &ok), -42);
  EXPECT_TRUE(ok);
  item_int(dlg, 999, &ok);
  EXPECT_FALSE(ok);
  set_item_text(dlg, kName, "壁リスト");
  EXPECT_EQ(item_text(dlg, kName, 5), "壁リ");
  EXPECT_EQ(item_text(dlg, kName, 3), "壁");
  EXPECT_TRUE(show_item(dlg, kOther, false));
  EXPECT_FALSE(is_visible(dialog_item(dlg, kOther)));
  EXPECT_EQ(send_message(dlg, dm::get_def_id), id::ok);
  send_message(dlg, dm::set_def_id, id::cancel);
  EXPECT_EQ(send_message(dlg, dm::get_def_id), id::cancel);
  EXPECT_FALSE(set_item_text(dlg, 999, "x"));
  EXPECT_TRUE(end_dialog(dlg, 0));  // a modeless dialog goes at once
  EXPECT_FALSE(is_window(dlg));
  EXPECT_FALSE(end_dialog(dlg, 0));
}

}  // namespace

namespace {

class DialogScripts : public verta_test::DialogTest {};

TEST_F(DialogScripts, ControlsFoundByTextOrIdAreDrivenAndChecked) {
  Watchdog dog;
  script(verta_test::u8s(u8"window テスト\n"
                         "ctl-type #100 壁\n"
                         "ctl-type #100 A\n"
                         "expect-text #100 壁A\n"
                         "ctl-set #100 梁\n"
                         "expect-text #100 梁\n"
                         "ctl-click 壁\n"
                         "expect-checked 壁 1\n"
                         "expect-checked #102 0\n"
                         "expect-enabled 開口 0\n"
                         "expect-text メモ メモ\n"
                         "ctl-click OK\n"));
  Seen seen;
  DialogProc proc = ending_proc(seen);
  bool wall = false;
  int r = dialog_box(test_template(), 0, [&](Hwnd dlg, uint32_t k, WParam wp, LParam lp) -> LResult {
    if (k == dm::init) enable_item(dlg, kOpening, false);
    if (k == msg::command && (wp & 0xFFFF) == static_cast<WParam>(id::ok)) wall = item_checked(dlg, kWall);
    return proc(dlg, k, wp, lp);
  });
  EXPECT_TRUE(verta_test::script_errors().empty()) << verta_test::script_errors().front();
  EXPECT_EQ(r, id::ok);
  EXPECT_EQ(seen.text, "梁");
  EXPECT_TRUE(wall);
}

// A status bar's parts are read by their numbers; without a number, its window text (part 0).
TEST_F(DialogScripts, AStatusBarPartIsReadByItsNumber) {
  Hwnd owner = owner_window();
  Hwnd status = create_window(ctl::statusbar_class, "準備完了", style::child | style::visible, 0, 0, 10, 10, owner, 200);
  ASSERT_NE(status, 0u);
  int edges[] = {100, -1};
  send_message(status, sbr::set_parts, 2, reinterpret_cast<LParam>(edges));
  send_text_message(status, sbr::set_text, 1, "壁");
  Watchdog dog;
  script(verta_test::u8s(u8"window Owner\nexpect-text #200 準備完了\nexpect-text #200 準備完了 0\nexpect-text #200 壁 1\n"
                         u8"window テスト\nctl-click OK\n"));
  Seen seen;
  EXPECT_EQ(dialog_box(test_template(), owner, ending_proc(seen)), id::ok);
  EXPECT_TRUE(verta_test::script_errors().empty()) << verta_test::script_errors().front();
}

TEST_F(DialogScripts, FailuresSayWhatWasFound) {
  struct Case {
    const char8_t* line;
    const char* says;
  } cases[] = {
      {u8"expect-text #100 x", "holds \"\", not \"x\""},
      {u8"expect-checked 壁 1", "is not checked"},
      {u8"ctl-click 無い", "no control"},
      {u8"ctl-select #100 x", "no list"},
      {u8"expect-message x", "no message box"},
      {u8"expect-text #100 x 1", "is no status bar"},
  };
  for (const Case& c : cases) {
    Watchdog dog;
    // The error is recorded and the dialog then cancelled.
    script_set_error_handler([](const std::string& m) {
      verta_test::script_errors().push_back(m);
      press_key(vk::escape);
    });
    script(verta_test::u8s(u8"timeout 50\nwindow テスト\n") + verta_test::u8s(c.line) + "\n");
    Seen seen;
    EXPECT_EQ(dialog_box(test_template(), 0, ending_proc(seen)), id::cancel);
    ASSERT_EQ(verta_test::script_errors().size(), 1u) << verta_test::u8s(c.line);
    EXPECT_NE(verta_test::script_errors()[0].find(c.says), std::string::npos) << verta_test::script_errors()[0];
    verta_test::dialog_begin();
  }
}

TEST_F(DialogScripts, TabPagesAreChildDialogsWalkedInTheirPlace) {
  DialogTemplate outer;
  outer.caption = "出力選択";
  outer.cx = 200;
  outer.cy = 120;
  outer.style |= style::visible;
  outer.items = {item(10, ctl::tab_class, style::tab_stop, "", 4, 4, 192, 90),
                 item(id::ok, ctl::button_class, bs::default_push | style::tab_stop, "OK", 140, 100, 50, 14)};
  Hwnd dlg = create_dialog(outer, 0, [](Hwnd, uint32_t, WParam, LParam) -> LResult { return 0; });
  DialogTemplate page;
  page.style = style::child | style::visible;
  page.x = 8;
  page.y = 20;
  page.cx = 180;
  page.cy = 60;
  page.items = {item(1020, ctl::button_class, bs::auto_check | style::tab_stop, "表紙", 4, 4, 60, 10),
                item(1021, ctl::button_class, bs::auto_check | style::tab_stop, "目次", 4, 16, 60, 10)};
  Hwnd p1 = create_dialog(page, dlg, [](Hwnd, uint32_t, WParam, LParam) -> LResult { return 0; });
  page.items[0].id = 1030;
  page.items[1].id = 1031;
  page.style &= ~style::visible;
  Hwnd p2 = create_dialog(page, dlg, [](Hwnd, uint32_t, WParam, LParam) -> LResult { return 0; });
  ASSERT_NE(p1, 0u);
  ASSERT_NE(p2, 0u);
  EXPECT_EQ(window_parent(p1), dlg);
  EXPECT_EQ(dialog_item(dlg, 1031), dialog_item(p2, 1031));  // found in the pages too
  pump(dlg);
  focus_item(dlg, 10);
  std::vector<int> ids;
  for (int i = 0; i < 4; ++i) {
    press_key(vk::tab);
    pump(dlg);
    ids.push_back(window_id(get_focus()));
  }
  // Pages made after the template's controls follow them; the hidden page is passed over.
  EXPECT_EQ(ids, (std::vector<int>{id::ok, 1020, 1021, 10}));
  // A press on the box of a page is enough to change it.
  Hwnd box = dialog_item(dlg, 1021);
  click_at(box, {5, 5});
  pump(dlg);
  EXPECT_TRUE(item_checked(p1, 1021));
}

TEST_F(DialogScripts, StaticPicturesAndIcons) {
  display_start();
  DialogTemplate t;
  t.caption = "色選択";
  t.cx = 100;
  t.cy = 60;
  t.style |= style::visible;
  t.items = {item(115, ctl::static_class, ss::bitmap, "", 4, 4, 40, 20),
             item(116, ctl::static_class, ss::icon, "stop", 60, 4, 22, 22)};
  Hwnd dlg = create_dialog(t, 0, [](Hwnd, uint32_t, WParam, LParam) -> LResult { return 0; });
  Bitmap b(8, 8);
  for (uint32_t& p : b.surface()->pixels) p = 0x00FF00;
  send_item_message(dlg, 115, stm::set_image, 0, reinterpret_cast<LParam>(&b));
  pump(dlg);
  Surface s = capture_window(dialog_item(dlg, 115));
  EXPECT_EQ(s.get(3, 3), 0x00FF00u);
  EXPECT_EQ(s.get(20, 3), frame_face_colour);
  Surface icon = capture_window(dialog_item(dlg, 116));
  EXPECT_EQ(icon.get(16, 3), 0xE00000u);  // the red disc of the stop icon
}

}  // namespace
