#include "input/lin_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/platform/clipboard.h"
#include "common/platform/headless.h"
#include "common/platform/text.h"
#include "input/tests/input_test_support.h"

using input_test::u8s;

namespace {

// The field in slot 8, a window of 400 x 192 (12 rows of cells), at cell (2, 3): its box is
// x 16 to 48 and device rows 47 to 63.
class Field : public input_test::InputTest {
 protected:
  static constexpr int16_t kSlot = 8;
  void SetUp() override {
    InputTest::SetUp();
    fw_init();
    ASSERT_EQ(fw_open_window(kSlot, 0, 0, 400, 192, 0, "F"), kSlot);
    ASSERT_EQ(fw_open_window(1, 500, 0, 100, 100, 0, "W1"), 1);
    fw_select_slot(kSlot);
    // dblpress X Y: a double click whose second press is held (the start of a drag).
    plat::script_register("dblpress", [](plat::ScriptCall& c) {
      const plat::Point p{input_test::arg(c, 0), input_test::arg(c, 1)};
      plat::mouse_press_at(*c.target, p);
      plat::mouse_release_at(*c.target, p);
      plat::mouse_press_at(*c.target, p);
      return plat::ScriptResult::done();
    });
  }
  // Runs the field on text (width bytes and a NUL) with the script; its code.
  int edit(std::string& text, int width, const std::string& lines) {
    if (!lines.empty()) load("window F\n" + lines);
    char buffer[64] = {};
    std::memcpy(buffer, text.data(), text.size());
    int code;
    {
      input_test::Watchdog dog(8000);
      code = lin_edit_field(2, 3, buffer, static_cast<int16_t>(width), 1, 10, &ev_);
    }
    text = buffer;
    return code;
  }
  void through() {
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    input_test::script_errors().clear();
    EXPECT_EQ(plat::script_line(), 0);
  }
};

TEST_F(Field, KeysEditTheLineFromItsFirstCell) {
  struct Case {
    const char* name;
    const char* text;
    int width;
    const char* lines;
    const char* result;
    int code;
  };
  const Case cases[] = {
      {"overtyping", "  123", 5, "type 45\nkey Enter\n", "45   ", 13},
      {"cells passed keep blanks", "  123", 5, "key Right Right\ntype 7\nkey Enter\n", "  7  ", 13},
      {"nothing typed", "  123", 5, "key Enter\n", "  123", 13},
      {"nothing typed past the last cell", "abcde", 5, "key Right Right Right Right\ntype xyz\nkey Enter\n", "a   x", 13},
      {"the last cell typed again after Left", "abcde", 5, "key Right Right Right Right\ntype x\nkey Left Right\ntype y\nkey Enter\n", "a   y", 13},
      {"Escape keeps the text", "  123", 5, "type 45\nkey Escape\n", "  123", 27},
      {"left at the first cell", "abc", 3, "key Left\ntype q\nkey Enter\n", "q  ", 13},
      {"right on the last cell", "abc", 3, "key Right Right Right Right\ntype q\nkey Enter\n", "a q", 13},
      {"backspace", "abc", 3, "type xy\nkey Backspace\nkey Enter\n", "xy ", 13},
      {"cut to the width", "abcdefg", 4, "key Escape\n", "abcd", 27},
      {"delete", "abc", 3, "type z\nkey Delete\n", "z  ", 25},
      {"up", "abc", 3, "key Up\n", "abc", 242},
      {"down", "abc", 3, "key Down\n", "abc", 243},
      {"a double click on a number with a point", "1.5", 3, "dblclick 20 55\n", "1.5", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::pump_messages();  // what the last field left (the release of its ending key)
    std::string text = c.text;
    const int code = edit(text, c.width, c.lines);
    if (c.code == 4) {
      EXPECT_EQ(code, 3);  // the first press of a double click ends a field
    }
    const int last = c.code == 4 ? edit(text, c.width, "") : code;
    EXPECT_EQ(last, c.code);
    EXPECT_EQ(text, c.result);
    through();
  }
}

// Typing replaces the value: while the line is edited its cells after the cursor are blank,
// never the old value's tail beside what was typed ("9.00 .00" after typing 9.00 over 12.00).
TEST_F(Field, TypingBlanksTheOldValuesTail) {
  // inked CELLS: for the field's first CELLS cells, 1 where the field's ink (colour 1) is
  // seen, 0 where the cell is blank (the cursor cell is inked: it is inverted); kept in seen.
  static std::string seen;
  plat::script_register("inked", [](plat::ScriptCall& c) {
    const int cells = input_test::arg(c, 0);
    const int h = fw_slot(kSlot)->height;
    seen.clear();
    for (int cell = 0; cell < cells; ++cell) {
      bool inked = false;
      for (int y = 0; y < 16 && !inked; ++y)
        for (int x = 0; x < 8 && !inked; ++x)
          inked = input_test::pixel_is(kSlot, 8 * (2 + cell) + x, h - 1 - (16 * 3 + y), 1);
      seen += inked ? '1' : '0';
    }
    return plat::ScriptResult::done();
  });
  struct Case {
    const char* text;
    int width;
    const char* lines;
    const char* inked;
    const char* result;
  };
  const Case cases[] = {
      {"   12.00", 8, "type 9.00\n", "11111000", "9.00    "},
      {"abcde", 5, "type x\n", "11000", "x    "},
      {"12345", 5, "key Ctrl+V\n", "11001", "AB"},  // a short paste: the cursor on the last cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    plat::pump_messages();
    plat::desktop_clipboard_set_text("AB");
    std::string text = c.text;
    seen.clear();
    EXPECT_EQ(edit(text, c.width, std::string(c.lines) + "inked " + std::to_string(c.width) + "\nkey Enter\n"), 13);
    EXPECT_EQ(seen, c.inked);
    EXPECT_EQ(text, c.result);
    through();
  }
}

TEST_F(Field, PressesAndClosesElsewhereEndTheField) {
  struct Case {
    const char* lines;
    int code;
    int slot;
  };
  const Case cases[] = {
      {"window W1\nclick 5 5\n", 3, 1},
      {"window W1\nclick 5 5 right\n", 5, 1},
      {"close F\n", 99, kSlot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    plat::pump_messages();
    std::string text = "ab";
    EXPECT_EQ(edit(text, 2, std::string("type z\n") + c.lines), c.code);
    EXPECT_EQ(ev_.slot, c.slot);
    EXPECT_EQ(text, "z ");
    through();
  }
}

// A repaint that nothing redraws is left to the caller: 10, the text as it was.
TEST_F(Field, ARepaintNotRedrawnIsLeftToTheCaller) {
  load("window F\n");
  plat::invalidate(fw_hwnd(kSlot));
  char buffer[8] = "abc";
  input_test::Watchdog dog(8000);
  EXPECT_EQ(lin_edit_field(2, 3, buffer, 3, 1, 10, &ev_), 10);
  EXPECT_STREQ(buffer, "abc");
}

// Dragging an integer: up adds, down takes; the value is cut to the width.
TEST_F(Field, AnIntegerIsChangedByDragging) {
  struct Case {
    const char* text;
    int width;
    const char* moves;
    const char* result;
  };
  const Case cases[] = {
      {"  10", 4, "move 20 52\nmove 20 49\nmove 20 46\nrelease 20 46\n", "  13"},
      {"  10", 4, "move 20 58\nmove 25 58\nrelease 25 58\n", "   8"},  // sideways goes on downwards
      {"  10", 4, "move 25 55\nrelease 25 55\n", "  11"},  // sideways before any vertical move: up
      {"99", 2, "move 20 52\nrelease 20 52\n", "10"},       // 100 cut to two characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    plat::pump_messages();
    std::string text = c.text;
    EXPECT_EQ(edit(text, c.width, "dblpress 20 55\n"), 3);
    EXPECT_EQ(edit(text, c.width, std::string(c.moves) + "key Enter\n"), 13);
    EXPECT_EQ(text, c.result);
    through();
  }
  // Outside the field's box the double click ends it.
  plat::pump_messages();
  std::string text = "  10";
  EXPECT_EQ(edit(text, 4, "dblclick 200 55\n"), 3);
  EXPECT_EQ(edit(text, 4, ""), 4);
}

TEST_F(Field, TheClipboardTakesAndGivesTheText) {
  std::string text = "ABCDEFG";
  EXPECT_EQ(edit(text, 5, "key Ctrl+C\nkey Enter\n"), 13);
  EXPECT_EQ(plat::desktop_clipboard_text().value_or(""), "ABCDE");
  EXPECT_EQ(text, "ABCDE");

  struct Case {
    const char* clip;
    const char* lines;
    const char* result;
  };
  const Case cases[] = {
      {"壁リスト", "key Ctrl+V\nkey Enter\n", "壁リ "},         // cut before the character crossing 5
      {"壁リスト", "key Ctrl+V\nkey Left Left\nkey Enter\n", "壁   "},  // never half a character
      {"AB", "key Ctrl+V\nkey Enter\n", "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    plat::pump_messages();
    plat::desktop_clipboard_set_text(c.clip);
    std::string t = "12345";
    EXPECT_EQ(edit(t, 5, c.lines), 13);
    EXPECT_EQ(t, c.result);
    through();
  }
}

// What the field cannot hold of what was typed or pasted is never kept in part without its
// caller being told (a number field then refuses the value); full-width digits, point and
// sign are taken as their ASCII characters; a paste comes from the desktop's clipboard, never
// from the programs' own.
TEST_F(Field, WhatTheFieldCannotHoldIsToldToItsCaller) {
  struct Case {
    const char* name;
    const char8_t* lines;
    const char* result;
    bool lost;
  };
  const Case cases[] = {
      {"a sixth digit", u8"type 123456\nkey Enter\n", "12345", true},
      {"five digits", u8"type 98765\nkey Enter\n", "98765", false},
      {"four digits", u8"type 1234\nkey Enter\n", "1234 ", false},
      {"full-width digits and sign", u8"type －０．５\nkey Enter\n", "-0.5 ", false},
      {"a kanji", u8"type 壁\nkey Enter\n", "12345", true},
      {"a paste", u8"desktop-clipboard ７\nkey Ctrl+V\nkey Enter\n", "7", false},
      {"a paste too wide", u8"desktop-clipboard 1234567\nkey Ctrl+V\nkey Enter\n", "12345", true},
      {"typed past the end, then Escape", u8"type 123456\nkey Escape\n", "12345", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::pump_messages();
    plat::clipboard_set_text("ENDSIM");
    std::string text = "12345";
    edit(text, 5, u8s(c.lines));
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(lin_field_lost_input(), c.lost);
    through();
  }
  EXPECT_TRUE(lin_number_text(" -12 ", false));
  EXPECT_TRUE(lin_number_text("+0.5", true));
  EXPECT_FALSE(lin_number_text("0.5", false));
  EXPECT_FALSE(lin_number_text("1 2", false));
  EXPECT_FALSE(lin_number_text("   ", false));
  EXPECT_FALSE(lin_number_text("-", true));
  EXPECT_FALSE(lin_number_text("1.2.3", true));
}

// The File Saver setting through the field.
TEST_F(Field, TheFileSaverIntervalIsEnteredInMinutes) {
  struct Case {
    const char* lines;
    int32_t interval;
  };
  const Case cases[] = {
      {"type \"  0\"\nkey Enter\n", 600},
      {"type \"  5\"\nkey Enter\n", 300},
      {"type \" 12\"\nkey Escape\n", 420},
      {"type \" 12\"\nkey Down\n", 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ses_state().file_saver_interval = 420;
    load(std::string("window \"File Saver\"\n") + c.lines);
    {
      input_test::Watchdog dog(8000);
      ses_file_saver_setting();
    }
    EXPECT_EQ(ses_state().file_saver_interval, c.interval);
    through();
  }
}

}  // namespace
