// Tests of the controls: edit boxes (selection, caret keys, double-byte characters, input
// method text), list boxes and combo boxes (lines, selection, notifications, the dropped
// list), tab controls, scroll and track bars, progress and status bars, and a screenshot of
// a dialog made of them.
#include "common/platform/controls.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/platform/input.h"
#include "common/platform/png.h"
#include "common/platform/tests/dialog_support.h"

using namespace plat;
using verta_test::item;

namespace {

constexpr int kEdit = 100, kList = 101, kCombo = 102, kTab = 103, kTrack = 104, kProgress = 105, kScroll = 106;

// Commands the parent saw: "id code".
struct Log {
  std::vector<std::string> lines;
  void add(WParam wp) { lines.push_back(std::to_string(wp & 0xFFFF) + " " + std::to_string(wp >> 16)); }
  bool has(int id, uint32_t code) const {
    return std::find(lines.begin(), lines.end(), std::to_string(id) + " " + std::to_string(code)) != lines.end();
  }
};

class Controls : public verta_test::DialogTest {
 protected:
  Hwnd make(const std::vector<DialogItem>& items, int cx = 200, int cy = 150) {
    DialogTemplate t;
    t.caption = "部品";
    t.cx = cx;
    t.cy = cy;
    t.style |= style::visible;
    t.items = items;
    dlg_ = create_dialog(t, 0, [this](Hwnd, uint32_t k, WParam wp, LParam lp) -> LResult {
      if (k == msg::command) log_.add(wp);
      if (k == cm::hscroll || k == cm::vscroll)
        scrolls_.push_back({static_cast<int>(wp & 0xFFFF), static_cast<int>(hi_word(wp)), static_cast<Hwnd>(lp)});
      return 0;
    });
    pump(dlg_);
    return dlg_;
  }
  void send_keys(std::initializer_list<const char*> keys) {
    for (const char* k : keys) press_keys(k);
    pump(dlg_);
  }
  Hwnd dlg_ = 0;
  Log log_;
  struct Scroll {
    int code, pos;
    Hwnd from;
  };
  std::vector<Scroll> scrolls_;
};

std::pair<int, int> selection(Hwnd edit) {
  int a = -1, b = -1;
  send_message(edit, em::get_sel, reinterpret_cast<WParam>(&a), reinterpret_cast<LParam>(&b));
  return {a, b};
}

TEST_F(Controls, EditKeysMoveOverWholeDoubleByteCharacters) {
  make({item(kEdit, ctl::edit_class, style::border | style::tab_stop, "", 6, 6, 120, 12)});
  Hwnd e = dialog_item(dlg_, kEdit);
  ASSERT_EQ(get_focus(), e);
  type_text(reinterpret_cast<const char*>(u8"壁A梁"));
  pump(dlg_);
  EXPECT_EQ(window_text(e), "壁A梁");
  EXPECT_EQ(selection(e), (std::pair<int, int>{5, 5}));
  send_keys({"Left"});
  EXPECT_EQ(selection(e), (std::pair<int, int>{3, 3}));
  send_keys({"Shift+Left", "Shift+Left"});
  EXPECT_EQ(selection(e), (std::pair<int, int>{0, 3}));
  send_keys({"Delete"});
  EXPECT_EQ(window_text(e), "梁");
  send_keys({"End", "Backspace"});
  EXPECT_EQ(window_text(e), "");
  // The selection set by a program is moved off the middle of a character.
  set_window_text(e, "壁梁");
  send_message(e, em::set_sel, 1, 3);
  EXPECT_EQ(selection(e), (std::pair<int, int>{0, 2}));
  send_text_message(e, em::replace_sel, 0, "床");
  EXPECT_EQ(window_text(e), "床梁");
  send_keys({"Ctrl+A"});
  EXPECT_EQ(selection(e), (std::pair<int, int>{0, 4}));
  EXPECT_TRUE(log_.has(kEdit, en::change));
}

TEST_F(Controls, EditDropsALeadByteWithoutItsTrailAndKeepsTheLimit) {
  make({item(kEdit, ctl::edit_class, style::border | style::tab_stop, "", 6, 6, 120, 12)});
  Hwnd e = dialog_item(dlg_, kEdit);
  input_chars("\x95");  // a lead byte alone, then a control character
  press_key(vk::back);
  input_chars("\x95\xC7");
  pump(dlg_);
  EXPECT_EQ(window_text(e), "壁");
  // A limit below the text: typing is refused, deleting works.
  send_message(e, em::limit_text, 2);
  type_text("a");
  pump(dlg_);
  EXPECT_EQ(window_text(e), "壁");
  input_chars("\xB1");  // a half-width katakana is one byte
  send_keys({"Backspace"});
  input_chars("\xB1\xB2");
  pump(dlg_);
  EXPECT_EQ(window_text(e), "\xB1\xB2");
}

TEST_F(Controls, EditStylesNumberUppercasePasswordReadonly) {
  make({item(1, ctl::edit_class, style::tab_stop | es::number, "", 6, 6, 60, 12),
        item(2, ctl::edit_class, style::tab_stop | es::uppercase, "", 6, 20, 60, 12),
        item(3, ctl::edit_class, style::tab_stop | es::readonly, "固定", 6, 34, 60, 12)});
  type_text("a1b2");
  send_keys({"Tab"});
  type_text("ab1");
  send_keys({"Tab"});
  type_text("x");
  pump(dlg_);
  EXPECT_EQ(item_text(dlg_, 1), "12");
  EXPECT_EQ(item_text(dlg_, 2), "AB1");
  EXPECT_EQ(item_text(dlg_, 3), "固定");
}

TEST_F(Controls, EditClickPlacesTheCaret) {
  make({item(kEdit, ctl::edit_class, style::border | style::tab_stop, "", 6, 6, 120, 12)});
  Hwnd e = dialog_item(dlg_, kEdit);
  set_window_text(e, "ABCDEF");
  Font f = dialog_window_font(dlg_);
  int x = 2 + 2 + f.text_width("ABC");  // the edge, the margin, three characters
  click_at(e, {x, 6});
  pump(dlg_);
  EXPECT_EQ(selection(e), (std::pair<int, int>{3, 3}));
  advance_input_time(double_click_ms + 1);
  double_click_at(e, {x, 6});
  pump(dlg_);
  EXPECT_EQ(selection(e), (std::pair<int, int>{0, 6}));  // the word
}

TEST_F(Controls, MultiLineEdit) {
  make({item(kEdit, ctl::edit_class, style::border | style::tab_stop | es::multiline | es::want_return, "", 6, 6, 120,
             60)});
  Hwnd e = dialog_item(dlg_, kEdit);
  type_text("ab\ncd");
  pump(dlg_);
  EXPECT_EQ(window_text(e), "ab\r\ncd");
  EXPECT_EQ(send_message(e, em::get_line_count), 2);
  send_keys({"Up"});
  EXPECT_EQ(selection(e).first, 2);
  send_keys({"Right"});  // over the line break as one step
  EXPECT_EQ(selection(e).first, 4);
  send_keys({"Backspace"});
  EXPECT_EQ(window_text(e), "abcd");
  // A bare line break set by the program goes in one Backspace, a double-byte character too.
  set_window_text(e, "壁\n梁");
  send_message(e, em::set_sel, 3, 3);
  send_keys({"Backspace"});
  EXPECT_EQ(window_text(e), "壁梁");
  send_keys({"Backspace"});
  EXPECT_EQ(window_text(e), "梁");
}

TEST_F(Controls, ListBoxLinesSelectionAndNotifications) {
  make({item(kList, ctl::listbox_class, style::border | style::tab_stop | lbs::notify | lbs::sort, "", 6, 6, 100, 60)});
  Hwnd l = dialog_item(dlg_, kList);
  for (const char* s : {"梁", "b", "A", "c"}) list_add(l, s);
  EXPECT_EQ(send_message(l, lb::get_count), 4);
  EXPECT_EQ(list_text(l, 0), "A");  // sorted without regard to case
  EXPECT_EQ(list_text(l, 1), "b");
  EXPECT_EQ(list_text(l, 3), "梁");
  EXPECT_EQ(list_text(l, 9), "");
  EXPECT_EQ(list_selection(l), -1);
  EXPECT_EQ(send_text_message(l, lb::find_string_exact, static_cast<WParam>(-1), "C"), 2);
  EXPECT_EQ(send_text_message(l, lb::find_string, static_cast<WParam>(-1), "z"), lb_err);
  send_message(l, lb::set_item_data, 1, 77);
  EXPECT_EQ(send_message(l, lb::get_item_data, 1), 77);
  int ih = static_cast<int>(send_message(l, lb::get_item_height));
  click_at(l, {20, 2 + ih + ih / 2});  // the second line
  pump(dlg_);
  EXPECT_EQ(list_selection(l), 1);
  EXPECT_TRUE(log_.has(kList, lbn::sel_change));
  send_keys({"Down", "Down"});
  EXPECT_EQ(list_selection(l), 3);
  send_keys({"Home"});
  EXPECT_EQ(list_selection(l), 0);
  advance_input_time(double_click_ms + 1);
  double_click_at(l, {20, 2 + 2 * ih + ih / 2});
  pump(dlg_);
  EXPECT_EQ(list_selection(l), 2);
  EXPECT_TRUE(log_.has(kList, lbn::dbl_clk));
  // A program's selection is not notified; deleting keeps the selection on its line.
  log_.lines.clear();
  list_select(l, 3);
  send_message(l, lb::delete_string, 0);
  EXPECT_EQ(list_selection(l), 2);
  EXPECT_TRUE(log_.lines.empty() || !log_.has(kList, lbn::sel_change));
  send_message(l, lb::reset_content);
  EXPECT_EQ(send_message(l, lb::get_count), 0);
  EXPECT_EQ(list_selection(l), -1);
}

TEST_F(Controls, ListsJumpByALetterNotByTheTrailByteOfADoubleByteCharacter) {
  make({item(kList, ctl::listbox_class, style::border | style::tab_stop, "", 6, 6, 100, 60),
        item(kCombo, ctl::combobox_class, style::tab_stop | cbs::dropdown_list, "", 110, 6, 60, 60)});
  Hwnd l = dialog_item(dlg_, kList), c = dialog_item(dlg_, kCombo);
  for (Hwnd h : {l, c}) {
    for (const char* s : {"A", "B", "R"}) list_add(h, s);
    list_select(h, 0);
    set_focus(h);
    input_chars("コ");  // 0x83 0x52: the second byte is an "R"
    pump(dlg_);
    EXPECT_EQ(list_selection(h), 0) << window_class_name(h);
    type_text("r");
    pump(dlg_);
    EXPECT_EQ(list_selection(h), 2) << window_class_name(h);
  }
}

TEST_F(Controls, ListBoxScrollsToTheSelectionAndByTheWheel) {
  make({item(kList, ctl::listbox_class, style::border | style::tab_stop | lbs::notify, "", 6, 6, 100, 40)});
  Hwnd l = dialog_item(dlg_, kList);
  for (int i = 0; i < 30; ++i) {
    // Appended rather than "[" + ...: GCC 12 takes the literal inserted in front of a string,
    // inlined into the optimised address-sanitised build, for an overlapping copy.
    std::string name = "[";
    name += std::to_string(i);
    name += ']';
    list_add(l, name);
  }
  send_keys({"End"});
  EXPECT_EQ(list_selection(l), 29);
  int top = static_cast<int>(send_message(l, lb::get_top_index));
  EXPECT_GT(top, 20);
  input_wheel(wheel_delta);  // one notch up: three lines
  pump(dlg_);
  EXPECT_EQ(send_message(l, lb::get_top_index), top - 3);
}

constexpr int scroll_size_px = 16;  // the width of a scroll bar

// The first pixel column with ink in row band [y0, y1) of a window's capture, from x0 on.
int first_ink(const Surface& s, int x0, int y0, int y1) {
  for (int x = x0; x < s.width; ++x)
    for (int y = y0; y < y1; ++y)
      if (s.get(x, y) == 0) return x;
  return -1;
}

TEST_F(Controls, ListBoxTabStopsAlignTheTextAfterATab) {
  display_start();
  make({item(kList, ctl::listbox_class, style::tab_stop | lbs::use_tabstops, "", 6, 6, 180, 60)});
  Hwnd l = dialog_item(dlg_, kList);
  list_add(l, "A\tB");
  list_add(l, "\tB");
  int aw = dialog_window_font(dlg_).metrics().ave_char_width;
  int ih = static_cast<int>(send_message(l, lb::get_item_height));
  auto ink_after_tab = [&] {
    pump(dlg_);
    Surface s = capture_window(l);
    return first_ink(s, 0, ih + 1, 2 * ih - 1);  // the second line: nothing before its tab
  };
  struct Case {
    std::vector<int> units;  // dialog units, as set_tab_stops takes them
    int at;                  // where the text after the tab starts: 2 pixels of margin + the stop
  } cases[] = {
      {{}, 2 + 32 * aw / 4},         // none set: every 32 units
      {{20}, 2 + 20 * aw / 4},       // one: every 20 units
      {{40, 80}, 2 + 40 * aw / 4},   // several: at each in turn
  };
  for (const Case& c : cases) {
    send_message(l, lb::set_tab_stops, c.units.size(), reinterpret_cast<LParam>(c.units.data()));
    int x = ink_after_tab();
    EXPECT_GE(x, c.at) << c.units.size();
    EXPECT_LT(x, c.at + aw) << c.units.size();
  }
  // The first line's tab after "A" goes to the same stop as the second line's.
  pump(dlg_);
  Surface s = capture_window(l);
  EXPECT_EQ(first_ink(s, 2 + 2 * aw, 1, ih - 1), first_ink(s, 0, ih + 1, 2 * ih - 1));
}

// Lines wider than the list scroll sideways by a bar along its foot: its arrows move them by a
// character, a press beside the thumb by the width of the lines' area.
TEST_F(Controls, ListBoxWithAHorizontalExtentScrollsSideways) {
  display_start();
  make({item(kList, ctl::listbox_class, style::tab_stop, "", 6, 6, 100, 60)});
  Hwnd l = dialog_item(dlg_, kList);
  for (int i = 0; i < 20; ++i) list_add(l, "        line");  // blanks first: the ink lies past one character
  int ih = static_cast<int>(send_message(l, lb::get_item_height));
  int aw = dialog_window_font(dlg_).metrics().ave_char_width;
  Rect c = client_rect(l);
  auto ink = [&] {
    pump(dlg_);
    return first_ink(capture_window(l), 0, ih + 1, 2 * ih - 1);  // the second line: no focus frame
  };
  int at = ink();
  ASSERT_GT(at, aw);
  EXPECT_EQ(send_message(l, lb::get_horizontal_extent), 0);
  send_message(l, lb::set_horizontal_extent, static_cast<WParam>(c.width()));  // fits: no bar
  click_at(l, {10, c.height() - 8});
  pump(dlg_);
  EXPECT_GE(list_selection(l), 0);
  list_select(l, -1);
  send_message(l, lb::set_horizontal_extent, static_cast<WParam>(3 * c.width()));
  EXPECT_EQ(send_message(l, lb::get_horizontal_extent), 3 * c.width());
  EXPECT_EQ(ink(), at);
  int right_arrow = c.width() - scroll_size_px - 8;  // left of the vertical bar
  click_at(l, {right_arrow, c.height() - 8});
  EXPECT_EQ(ink(), at - aw);
  click_at(l, {8, c.height() - 8});  // the left arrow
  EXPECT_EQ(ink(), at);
  EXPECT_EQ(list_selection(l), -1);  // presses on the bar choose no line
  int track_end = c.width() - scroll_size_px - 16;
  click_at(l, {track_end - 4, c.height() - 8});  // beside the thumb: a page, past the short lines
  EXPECT_EQ(ink(), -1);
}

TEST_F(Controls, ComboBoxDropsItsListAndChoosesByMouseAndKeys) {
  make({item(kCombo, ctl::combobox_class, style::tab_stop | cbs::dropdown_list, "", 6, 6, 60, 60)});
  Hwnd c = dialog_item(dlg_, kCombo);
  for (const char* s : {"1", "2", "3", "4", "5"}) list_add(c, s);
  list_select(c, 0);
  // The field is one line high whatever the template asked; the rest holds the list.
  Font f = dialog_window_font(dlg_);
  EXPECT_EQ(client_rect(c).height(), f.metrics().height + 8);
  EXPECT_EQ(window_text(c), "1");
  click_at(c, {10, 5});
  pump(dlg_);
  Hwnd list = static_cast<Hwnd>(send_message(c, cb::get_list));
  ASSERT_NE(list, 0u);
  EXPECT_TRUE(log_.has(kCombo, cbn::drop_down));
  EXPECT_EQ(get_focus(), c);  // the dropped list takes no focus
  EXPECT_EQ(active_window(), dlg_);
  int ih = static_cast<int>(send_message(list, lb::get_item_height));
  advance_input_time(double_click_ms + 1);
  click_at(list, {10, 2 * ih + ih / 2});  // the third line
  pump(dlg_);
  EXPECT_EQ(send_message(c, cb::get_dropped_state), 0);
  EXPECT_FALSE(is_window(list));
  EXPECT_EQ(list_selection(c), 2);
  EXPECT_EQ(window_text(c), "3");
  EXPECT_TRUE(log_.has(kCombo, cbn::sel_change));
  EXPECT_TRUE(log_.has(kCombo, cbn::close_up));
  // Keys: Down changes the selection while closed; F4 drops; Escape closes without a change.
  log_.lines.clear();
  send_keys({"Down"});
  EXPECT_EQ(list_selection(c), 3);
  EXPECT_TRUE(log_.has(kCombo, cbn::sel_change));
  send_keys({"F4", "Up", "Up", "Escape"});
  EXPECT_EQ(list_selection(c), 3);
  EXPECT_TRUE(is_window(dlg_));  // Escape went to the list, not the dialog
  send_keys({"Alt+Down", "Down", "Enter"});
  EXPECT_EQ(list_selection(c), 4);
  // A press outside the dropped list closes it.
  send_keys({"F4"});
  ASSERT_EQ(send_message(c, cb::get_dropped_state), 1);
  advance_input_time(double_click_ms + 1);
  click_at(dlg_, {250, 200});
  pump(dlg_);
  EXPECT_EQ(send_message(c, cb::get_dropped_state), 0);
  EXPECT_EQ(list_selection(c), 4);
}

TEST_F(Controls, DropDownComboWithAnEditField) {
  make({item(kCombo, ctl::combobox_class, style::tab_stop | cbs::dropdown, "", 6, 6, 80, 60)});
  Hwnd c = dialog_item(dlg_, kCombo);
  list_add(c, "壁");
  list_add(c, "床");
  Hwnd e = find_child(c, combo_edit_id);
  ASSERT_NE(e, 0u);
  EXPECT_EQ(get_focus(), e);
  type_text("ab");
  pump(dlg_);
  EXPECT_EQ(window_text(c), "ab");
  EXPECT_TRUE(log_.has(kCombo, cbn::edit_change));
  send_keys({"Down"});  // from the edit field: the next line of the list
  EXPECT_EQ(window_text(c), "壁");
  send_keys({"F4", "Down", "Enter"});
  EXPECT_EQ(window_text(c), "床");
  EXPECT_TRUE(is_window(dlg_));
}

TEST_F(Controls, TabTrackProgressScrollAndStatus) {
  make({item(kTab, ctl::tab_class, style::tab_stop, "", 6, 6, 150, 60),
        item(kTrack, ctl::trackbar_class, style::tab_stop, "", 6, 70, 120, 16),
        item(kProgress, ctl::progress_class, 0, "", 6, 90, 120, 10),
        item(kScroll, ctl::scrollbar_class, sbs::vert, "", 170, 6, 10, 80)});
  Hwnd tab = dialog_item(dlg_, kTab);
  send_text_message(tab, tcm::insert_item, static_cast<WParam>(-1), "CAL1");
  send_text_message(tab, tcm::insert_item, static_cast<WParam>(-1), "CAL2");
  EXPECT_EQ(send_message(tab, tcm::get_count), 2);
  EXPECT_EQ(send_message(tab, tcm::get_cur_sel), 0);
  Font f = dialog_window_font(dlg_);
  int second = 2 + f.text_width("CAL1") + 16 + 5;
  click_at(tab, {second, 8});
  pump(dlg_);
  EXPECT_EQ(send_message(tab, tcm::get_cur_sel), 1);
  EXPECT_TRUE(log_.has(kTab, tcn::sel_changing));
  EXPECT_TRUE(log_.has(kTab, tcn::sel_change));
  Rect page;
  send_message(tab, tcm::page_rect, 0, reinterpret_cast<LParam>(&page));
  EXPECT_GT(page.top, f.metrics().height);

  Hwnd track = dialog_item(dlg_, kTrack);
  send_message(track, tbm::set_range, 0, 10);
  send_message(track, tbm::set_pos, 4);
  focus_item(dlg_, kTrack);
  send_keys({"Right", "Right"});
  EXPECT_EQ(send_message(track, tbm::get_pos), 6);
  ASSERT_FALSE(scrolls_.empty());
  EXPECT_EQ(scrolls_.front().code, static_cast<int>(sb::line_down));
  EXPECT_EQ(scrolls_.front().from, track);
  send_keys({"End"});
  EXPECT_EQ(send_message(track, tbm::get_pos), 10);

  Hwnd prog = dialog_item(dlg_, kProgress);
  send_message(prog, pbm::set_range, 0, 50);
  send_message(prog, pbm::set_step, 20);
  send_message(prog, pbm::step_it);
  send_message(prog, pbm::step_it);
  EXPECT_EQ(send_message(prog, pbm::get_pos), 40);
  send_message(prog, pbm::step_it);  // past the end it starts again
  EXPECT_EQ(send_message(prog, pbm::get_pos), 10);

  // A scroll bar tells its parent and leaves its position to the parent.
  Hwnd sbar = dialog_item(dlg_, kScroll);
  send_message(sbar, sbm::set_range, 0, 100);
  send_message(sbar, sbm::set_pos, 50);
  scrolls_.clear();
  click_at(sbar, {5, 3});  // the arrow at the top
  pump(dlg_);
  ASSERT_GE(scrolls_.size(), 2u);
  EXPECT_EQ(scrolls_[0].code, static_cast<int>(sb::line_up));
  EXPECT_EQ(scrolls_.back().code, static_cast<int>(sb::end_scroll));
  EXPECT_EQ(send_message(sbar, sbm::get_pos), 50);

  // A status bar sits along the bottom of its parent.
  Hwnd status = create_window(ctl::statusbar_class, "準備完了", style::child | style::visible, 0, 0, 10, 10, dlg_, 200);
  ASSERT_NE(status, 0u);
  EXPECT_EQ(window_rect(status).bottom, client_to_screen(dlg_, {0, client_rect(dlg_).bottom}).y);
  EXPECT_EQ(window_rect(status).width(), client_rect(dlg_).width());
  int edges[] = {100, -1};
  send_message(status, sbr::set_parts, 2, reinterpret_cast<LParam>(edges));
  send_text_message(status, sbr::set_text, 1, "壁");
  std::string part;
  send_message(status, sbr::get_text, 1, reinterpret_cast<LParam>(&part));
  EXPECT_EQ(part, "壁");
  EXPECT_EQ(window_text(status), "準備完了");
}

// The screenshot of a dialog made of the controls: kept where VERTA_SHOT_DIR says (for a
// look), else in a temporary folder; a few pixels checked.
TEST_F(Controls, ScreenshotOfADialogLooksLikeADialog) {
  display_start();
  DialogTemplate t;
  t.caption = "描画設定";
  t.cx = 220;
  t.cy = 140;
  t.x = 20;
  t.y = 20;
  t.style |= style::visible | ds::screen_pos;
  t.items = {
      item(-1, ctl::static_class, ss::left, "●描画設定", 8, 6, 80, 9),
      item(-1, ctl::button_class, bs::group_box, "表示する部材", 6, 18, 96, 82),
      item(1016, ctl::button_class, bs::auto_check | style::tab_stop | style::group, "通り階高線", 12, 30, 80, 10),
      item(1017, ctl::button_class, bs::auto_check | style::tab_stop, "壁", 12, 42, 80, 10),
      item(1018, ctl::button_class, bs::auto_check | style::tab_stop, "開口", 12, 54, 80, 10),
      item(1019, ctl::button_class, bs::auto_check | style::tab_stop, "大梁", 12, 66, 80, 10),
      item(1020, ctl::button_class, bs::auto_radio | style::tab_stop | style::group, "ﾃﾞｰﾀ 1", 12, 80, 40, 10),
      item(1021, ctl::button_class, bs::auto_radio, "ﾃﾞｰﾀ 2", 56, 80, 40, 10),
      item(1097, ctl::listbox_class, style::border | style::tab_stop | lbs::notify, "", 110, 10, 104, 58),
      item(-1, ctl::static_class, ss::left, "開口個数(1-5)", 110, 74, 60, 9),
      item(1014, ctl::combobox_class, style::tab_stop | cbs::dropdown_list, "", 172, 72, 42, 60),
      item(1000, ctl::edit_class, style::border | style::tab_stop, "", 110, 88, 104, 12),
      item(1, ctl::button_class, bs::default_push | style::tab_stop | style::group, "OK", 110, 118, 50, 14),
      item(2, ctl::button_class, bs::push | style::tab_stop, "ｷｬﾝｾﾙ", 164, 118, 50, 14),
  };
  Hwnd dlg = create_dialog(t, 0, [](Hwnd d, uint32_t k, WParam, LParam) -> LResult {
    if (k != dm::init) return 0;
    check_item(d, 1016, true);
    check_item(d, 1018, true);
    check_item(d, 1020, true);
    Hwnd l = dialog_item(d, 1097);
    for (const char* s : {"[  1]  テスト物件", "[  2]  壁式ＲＣ造の事務所", "[  3]  共同住宅"}) list_add(l, s);
    list_select(l, 1);
    Hwnd c = dialog_item(d, 1014);
    for (const char* s : {"1", "2", "3", "4", "5"}) list_add(c, s);
    list_select(c, 2);
    set_item_text(d, 1000, "壁リスト");
    return 1;
  });
  ASSERT_NE(dlg, 0u);
  pump(dlg);
  const char* keep = std::getenv("VERTA_SHOT_DIR");
  std::string dir = keep ? keep : std::filesystem::temp_directory_path().string();
  std::string path = dir + "/dialog-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(screenshot_window(dlg, path));
  Surface s;
  ASSERT_TRUE(png_read(path, &s));
  if (!keep) std::filesystem::remove(path);
  EXPECT_EQ(s.width, window_rect(dlg).width());
  // The face of the dialog, the caption band, the white list box, the selected line.
  Point c0 = client_offset(dlg);
  EXPECT_EQ(s.get(c0.x + 2, c0.y + 150), frame_face_colour);
  EXPECT_EQ(s.get(5, 3), caption_active_colour);
  Rect lr = window_rect(dialog_item(dlg, 1097));
  Rect wr = window_rect(dlg);
  EXPECT_EQ(s.get(lr.right - wr.left - 30, lr.bottom - wr.top - 5), 0xFFFFFFu);
  int ih = static_cast<int>(send_message(dialog_item(dlg, 1097), lb::get_item_height));
  EXPECT_EQ(s.get(lr.right - wr.left - 5, lr.top - wr.top + 2 + ih + ih / 2), 0x0A246Au);
}

}  // namespace
