// Tests of the form engine: the token readers, the reader of screen definitions and its
// refusals, defaults and conversions, drawing, hit areas and clicks, and the editing loop
// driven by scripts.
#include "input/ifm_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/clipboard.h"
#include "common/platform/headless.h"
#include "common/platform/text.h"
#include "common/tables/box_inp.h"
#include "common/tables/ftftin.h"
#include "common/tables/ftpil.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/kst.h"
#include "input/scr_command.h"
#include "input/scr_screen.h"
#include "input/ses_model.h"
#include "input/tests/input_test_support.h"
#include "input/wvp_tokens.h"

using input_test::u8s;

namespace {

std::vector<std::string>& traces() {
  static std::vector<std::string> t;
  return t;
}

}  // namespace

// The trace sink of this test program keeps the lines.
void fw_trace(const char* text) { traces().emplace_back(text); }

namespace {

// ---- token readers ----

TEST(WvpTokens, QuotedTokens) {
  struct Case {
    const char* text;
    int size;
    int16_t result;
    const char* out;
  } cases[] = {
      {"\"Name\" 2 3", 50, 5, "Name"},       // resumes at the closing quote
      {"  \"ab\" 1", 50, 3, "ab"},           // counted from the opening quote, not the start
      {"\"\" 1", 50, 1, ""},
      {"\"壁\"", 50, 3, "壁"},
      {"\"open 1 2\n", 50, -1, ""},          // no closing quote on the line
      {"no quote at all", 50, -1, ""},
      {"\"12345\"", 6, 6, "12345"},          // just fits
      {"\"123456\"", 6, -1, ""},             // one byte too long
  };
  for (const Case& c : cases) {
    char out[64] = "junk";
    EXPECT_EQ(wvp_token(c.text, out, c.size), c.result) << c.text;
    EXPECT_STREQ(out, c.out) << c.text;
  }
  // The scan stops after 256 characters.
  const std::string far = std::string(300, ' ') + "\"x\"";
  char out[8];
  EXPECT_EQ(wvp_token(far.c_str(), out, sizeof out), -1);
}

TEST(WvpTokens, NumberTokens) {
  struct Case {
    const char* text;
    const char* out;
    int16_t end;
  } cases[] = {
      {"12a3 7", "123", 4},
      {"+5", "5", 2},
      {"  ,-3.5x,9", "-3.5", 8},
      {"\"label\" 40", "40", 10},  // quotes and letters before a number are passed over
      {"abc", "", 3},
      {"", "", 0},
      {"7\n", "7", 1},
      {"1,2", "1", 1},
  };
  for (const Case& c : cases) {
    char out[kWvpNumberSize];
    EXPECT_EQ(wvp_number_token(c.text, out), c.end) << c.text;
    EXPECT_STREQ(out, c.out) << c.text;
  }
  int pos = 0;
  double v = 0;
  int32_t i = 0;
  const char* line = "3.9 -2.7 99999999999 x";
  EXPECT_TRUE(wvp_read_integer(line, &pos, &i));
  EXPECT_EQ(i, 3);
  EXPECT_TRUE(wvp_read_integer(line, &pos, &i));
  EXPECT_EQ(i, -2);
  EXPECT_FALSE(wvp_read_integer(line, &pos, &i));  // beyond 32 bits
  EXPECT_FALSE(wvp_read_number(line, &pos, &v));
}

TEST(WvpTokens, CharacterTokens) {
  char c = 0;
  EXPECT_EQ(wvp_char_token(" ,\ts 1", &c), 3);
  EXPECT_EQ(c, 's');
  EXPECT_EQ(wvp_char_token_after(" ,\ts 1", &c), 4);
  EXPECT_EQ(wvp_char_token_after("  ", &c), 2);
  EXPECT_EQ(c, '\0');
}

// ---- forms ----

constexpr int32_t kRecord = 64;

class Form : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    start_editing();
    scr_edit_mode().mode_code = 7;
    ASSERT_EQ(fw_open_window(0, 0, 0, 616, 478, 0, "ヴェルタ４"), 0);
    std::memset(record_, 0x11, sizeof record_);
    plat::script_register("expect-current", [](plat::ScriptCall& c) {
      if (ifm_state().current != input_test::arg(c, 0)) return plat::ScriptResult::fail("another item is current");
      return plat::ScriptResult::done();
    });
  }

  void ws(const char* name, const std::string& text) { put(std::string("c/ODRIX4/wsr/") + name + ".ws", text); }

  // A table of the current project whose records are named by names (9 bytes each).
  void names_table(const char* table, int rsize, const std::vector<std::string>& names) {
    std::string records;
    for (const std::string& n : names) {
      std::string r(static_cast<size_t>(rsize), '\0');
      std::memcpy(r.data(), n.data(), n.size());
      records += r;
    }
    std::string file = input_test::table_file(table, rsize, 0);
    int32_t count = static_cast<int32_t>(names.size());
    std::memcpy(file.data() + 24, &count, 4);
    put(std::string(kProject) + table + ".DAT", file + records);
  }

  // Opens the form with a script (UTF-8 lines after the form window is chosen); its result.
  int16_t open(int16_t mode, const char* name, const std::string& lines, int32_t size = kRecord) {
    // Escape is a key and a character: the character of the last form's Escape goes first.
    plat::pump_messages();
    load("window \"Input Window\"\n" + lines);
    int16_t r;
    {
      input_test::Watchdog dog(10000);
      r = ifm_open_form(mode, name, record_, size);
    }
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    input_test::script_errors().clear();
    EXPECT_EQ(plat::script_line(), 0) << "the form ended before the script was through";
    return r;
  }

  // A definition that is refused: its report, no window, the record unchanged.
  void refused(const char* name, int32_t size, const std::string& report) {
    std::string err, quoted;
    for (char ch : report) quoted += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    ASSERT_TRUE(plat::script_load_text("timeout 3000\nexpect-message \"" + quoted + "\"\nanswer Cancel\n", &err)) << err;
    uint8_t before[kRecord];
    std::memcpy(before, record_, sizeof before);
    int16_t r;
    {
      input_test::Watchdog dog(8000);
      r = ifm_open_form(0, name, record_, size);
    }
    EXPECT_EQ(r, -1) << report;
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{}) << report;
    input_test::script_errors().clear();
    EXPECT_EQ(plat::script_line(), 0) << report;
    EXPECT_FALSE(fw_slot_open(kIfmSlot));
    EXPECT_EQ(std::memcmp(before, record_, sizeof before), 0) << report;
    EXPECT_EQ(ses_state().running, ses_run::end);  // Cancel of the report
    ses_state().running = ses_run::editing;
  }

  template <typename T>
  T at(int32_t offset) const {
    T v;
    std::memcpy(&v, record_ + offset, sizeof v);
    return v;
  }
  template <typename T>
  void set(int32_t offset, T v) {
    std::memcpy(record_ + offset, &v, sizeof v);
  }

  uint8_t record_[kRecord];
};

// n item lines of kind 2 (one choice each) after a count line of n.
std::string choice_items(int n) {
  std::string s = std::to_string(n) + "\n20 10\n";
  for (int i = 0; i < n; ++i) s += "\"c\" 1 1 s 0 0 2\n1\n\"x\" 3 1 0 -1 -1 -1 -1\n";
  return s;
}

TEST_F(Form, MalformedOrOverfullDefinitionsAreRefused) {
  const std::string error = u8s(u8"C:\\ODRIX4\\wsr\\t.ws error");
  std::string tp3, tp4;
  tp3 = "7\n20 10\n";
  for (int i = 0; i < 7; ++i) tp3 += "\"p\" 1 1 s 0 0 3\n0\n";
  tp4 = "21\n20 10\n";
  for (int i = 0; i < 21; ++i) tp4 += "\"l\" 1 1 s 1 0 5\n\"NOTABLE\"\n";
  struct Case {
    const char* what;
    std::string text;
    int32_t size;
    std::string report;
  } cases[] = {
      {"257 items", "257\n20 10\n", kRecord, "IP MAX Over"},
      {"13 text choices", choice_items(13), kRecord, "TP2 MAX Over"},
      {"7 picture choices", tp3, kRecord, "TP3 MAX Over"},
      {"21 lists", tp4, kRecord, "TP4 MAX Over"},
      {"l past the record", "1\n20 10\n\"a\" 1 1 l 0 54 1\n4 0 0 9\n", 56, error},
      {"c and its NUL past the record", "1\n20 10\n\"a\" 1 1 c 0 48 1\n8 0 0 0\n", 56, error},
      {"d past the record", "1\n20 10\n\"a\" 1 1 d 0 57 1\n8 0 0 9\n", 64, error},
      {"b choice read as 16 bits by a list", "1\n20 10\n\"a\" 1 1 b 1 63 4\n\"NOTABLE\"\n", 64, error},
      {"negative offset", "1\n20 10\n\"a\" 1 1 s 0 -2 1\n4 0 0 9\n", kRecord, error},
      {"negative c width", "1\n20 10\n\"a\" 1 1 c 0 8 1\n-4 0 0 0\n", kRecord, error},
      {"label of 49 bytes", "1\n20 10\n\"" + std::string(49, 'L') + "\" 1 1 s 0 0 1\n4 0 0 9\n", kRecord, error},
      {"choice text of 49 bytes", "1\n20 10\n\"a\" 1 1 s 0 0 2\n1\n\"" + std::string(49, 'T') + "\" 1 1 0 -1 -1 -1 -1\n",
       kRecord, error},
      {"picture name of 19 bytes", "1\n20 10\n\"a\" 1 1 s 0 0 3\n1\n\"" + std::string(19, 'P') + "\" 1 1 0 -1 -1 -1 -1\n",
       kRecord, error},
      {"! name of 13 bytes", "1\n20 10\n!1 1 \"" + std::string(13, 'B') + "\"\n", kRecord, error},
      {"13 choices", "1\n20 10\n\"a\" 1 1 s 0 0 2\n13\n", kRecord, error},
      {"33 pictures", "1\n20 10\n\"a\" 1 1 s 0 0 3\n33\n", kRecord, error},
      {"kind 6", "1\n20 10\n\"a\" 1 1 s 0 0 6\n", kRecord, error},
      {"c in a choice", "1\n20 10\n\"a\" 1 1 c 0 0 2\n0\n", kRecord, error},
      {"no count line", ": only a comment\n", kRecord, error},
      {"no size line", "1\n", kRecord, error},
      {"a size without its height", "1\n20\n", kRecord, error},
      {"ends inside the TP1 line", "1\n20 10\n\"a\" 1 1 s 0 0 1\n", kRecord, error},
      {"ends inside the choices", "1\n20 10\n\"a\" 1 1 s 0 0 2\n2\n\"x\" 1 1 0 -1 -1 -1 -1\n", kRecord, error},
      {"an item without its kind", "1\n20 10\n\"a\" 1 1 s 0 0\n4 0 0 9\n", kRecord, error},
      {"label quote not closed", "1\n20 10\n\"a 1 1 s 0 0 1\n4 0 0 9\n", kRecord, error},
      {"no type letter", "1\n20 10\n\"a\" 1 1\n", kRecord, error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ws("t", c.text);
    refused("t", c.size, c.report);
  }
  refused("missing", kRecord, u8s(u8"C:\\ODRIX4\\wsr\\missing.ws error"));
}

TEST_F(Form, FieldsAtTheEdgeOfTheRecordAreTaken) {
  ws("t", "3\n20 10\n\"a\" 1 1 l 0 52 1\n4 0 0 9\n\"b\" 1 2 c 0 40 1\n8 0 0 0\n"
          "\"" + std::string(48, 'L') + "\" 1 3 b 7 55 2\n0\n");
  ifm_state().record = record_;
  ifm_state().record_size = 56;
  EXPECT_EQ(ifm_read_definition("t"), 0);
  EXPECT_EQ(ifm_state().item_count, 3);
}

TEST_F(Form, DefaultsOfEveryTypeLetter) {
  ws("d", ": defaults of every letter\n"
          "7\n"
          "30 10\n"
          "\"l\" 1 1 l 3.7 0 1\n4 0 0 9\n"
          "\"c\" 1 2 c 0 4 1\n8 0 0 0\n"
          "\"d\" 1 3 d 2.5 16 1\n8 2 0 9\n"
          "\"f\" 1 4 f -1.25 24 1\n8 2 -9 9\n"
          "\"b\" 1 5 b -2.9 28 2\n0\n"
          "\"s\" 1 6 s 300.9 30 4\n\"NOTABLE\"\n"
          "\"w\" 1 7 c 0 32 0\n16 0 0 0\n");
  ifm_state().record = record_;
  ifm_state().record_size = sizeof record_;
  ASSERT_EQ(ifm_read_definition("d"), 0);
  ifm_set_defaults();
  EXPECT_EQ(at<int32_t>(0), 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record_ + 4), 9), std::string("UnName  \0", 9));
  EXPECT_EQ(record_[13], 0x11);  // nothing after the NUL
  EXPECT_EQ(at<double>(16), 2.5);
  EXPECT_EQ(at<float>(24), -1.25f);
  EXPECT_EQ(at<int8_t>(28), -2);
  EXPECT_EQ(at<int16_t>(30), 300);
  // Wider than the default text: blanks up to the width.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record_ + 32), 17), std::string("UnName          \0", 17));
}

TEST_F(Form, ModeZeroWritesTheDefaultsModeOneKeepsTheRecord) {
  ws("m", "2\n20 6\n\"l \" 1 1 l 3.7 0 1\n4 0 0 9\n\"c \" 1 2 c 0 4 1\n8 0 0 0\n");
  EXPECT_EQ(open(0, "m", "key Escape\n"), 0);
  EXPECT_EQ(at<int32_t>(0), 3);
  const uint8_t unnamed[9] = {0x55, 0x6E, 0x4E, 0x61, 0x6D, 0x65, 0x20, 0x20, 0x00};
  EXPECT_EQ(std::memcmp(record_ + 4, unnamed, 9), 0);
  EXPECT_FALSE(fw_slot_open(kIfmSlot));
  set<int32_t>(0, 8);
  EXPECT_EQ(open(1, "m", "key Escape\n"), 0);
  EXPECT_EQ(at<int32_t>(0), 8);
}

TEST_F(Form, TypedValuesKeepToTheirLimits) {
  ws("v", "3\n30 6\n\"s \" 1 1 s 0 0 1\n5 0 0 100\n\"l \" 1 2 l 0 4 1\n6 0 -0.9 99.9\n"
          "\"f \" 1 3 f 0 8 1\n6 2 -1 1\n");
  ifm_state().record = record_;
  ifm_state().record_size = sizeof record_;
  ASSERT_EQ(ifm_read_definition("v"), 0);
  struct Case {
    int16_t item;
    const char* typed;
    double after;  // of the field, which held 7
  } cases[] = {
      {0, "150", 7}, {0, "100", 100}, {0, "12a3", 7}, {0, "abc", 7}, {0, " -1", 7}, {0, "  ", 7},
      {1, "99", 99}, {1, "100", 7},   {1, "0", 0},     {1, "-1", 7},   // limits cut to 0 and 99
      {1, "1 2", 7},  {1, "1.5", 7},  {1, " +5 ", 5},
      {2, "0.5", 0.5}, {2, "1.5", 7}, {2, "x", 7},   {2, "1OO", 7}, {2, "0.1.2", 7}, {2, "-.5", -0.5},
      // a letter, a part of a number or nothing is never taken as a number
  };
  for (const Case& c : cases) {
    set<int16_t>(0, 7);
    set<int32_t>(4, 7);
    set<float>(8, 7);
    std::string text = c.typed;
    ifm_convert_value(1, c.item, text);
    const double got = c.item == 0 ? at<int16_t>(0) : (c.item == 1 ? at<int32_t>(4) : at<float>(8));
    EXPECT_EQ(got, c.after) << c.item << " " << c.typed;
  }
  set<int16_t>(0, 42);
  set<float>(8, 0.25f);
  std::string shown;
  ifm_convert_value(0, 0, shown);
  EXPECT_EQ(shown, "   42");
  ifm_convert_value(0, 2, shown);
  EXPECT_EQ(shown, "  0.25");
}

// A typed number outside the limits leaves the field as it was and gives a box that names
// the item and its limits (as the field shows its numbers); a number within them gives none.
TEST_F(Form, AValueOutsideTheLimitsGetsABoxThatSaysThem) {
  ws("v", plat::utf8_to_cp932(
              input_test::u8s(u8"2\n30 6\n\"壁厚(mm)   \" 1 1 s 0 0 1\n4 0 1 999\n\"係数\" 1 2 f 0 8 1\n6 2 0 9.99\n")));
  set<int16_t>(0, 150);
  set<float>(8, 1);
  EXPECT_EQ(open(1, "v",
                 input_test::u8s(u8"type 0\nkey Enter\nexpect-message 壁厚(mm)不正\\n1～999で入力して下さい\nanswer OK\n"
                                 u8"key Escape\n")),
            0);
  EXPECT_EQ(at<int16_t>(0), 150);
  EXPECT_EQ(open(1, "v",
                 input_test::u8s(u8"key Enter\ntype 12\nkey Enter\nexpect-message 係数不正\\n0.00～9.99で入力して下さい\n"
                                 u8"answer OK\nkey Escape\n")),
            0);
  EXPECT_EQ(at<float>(8), 1.0f);
  EXPECT_EQ(open(1, "v", "type 180\nkey Enter\nkey Escape\n"), 0);  // taken: no box
  EXPECT_EQ(at<int16_t>(0), 180);
}

// A number field takes only a number it holds, typed or pasted from the desktop's clipboard: a
// digit past its width, a letter, a text that is not a number leave the old value and give the
// box of what the field takes, never a part of the number or 0. Full-width digits are taken as
// digits; Escape leaves the field as it was; the programs' own clipboard is never pasted.
TEST_F(Form, ANumberFieldTakesOnlyANumberItHolds) {
  ws("v", plat::utf8_to_cp932(
              input_test::u8s(u8"2\n30 6\n\"壁厚(mm)   \" 1 1 s 0 0 1\n4 0 1 9999\n\"係数\" 1 2 f 0 8 1\n6 2 0 9.99\n")));
  const std::string wall_box = input_test::u8s(u8"expect-message 壁厚(mm)不正\\n1～9999で入力して下さい\nanswer OK\n");
  const std::string factor_box = input_test::u8s(u8"expect-message 係数不正\\n0.00～9.99で入力して下さい\nanswer OK\n");
  const std::string to_factor = "key Enter\n";
  struct Case {
    const char* name;
    std::string lines;  // after the form window is chosen; the form then ends with Escape
    int16_t wall;
    float factor;
  };
  const Case cases[] = {
      {"a fifth digit in four cells", "type 12345\nkey Enter\n" + wall_box, 150, 1.0f},
      {"four digits", "type 1234\nkey Enter\n", 1234, 1.0f},
      {"a letter first", to_factor + "type x1\nkey Enter\n" + factor_box, 150, 1.0f},
      {"letters inside", to_factor + "type 1OO\nkey Enter\n" + factor_box, 150, 1.0f},
      {"full-width digits", to_factor + input_test::u8s(u8"type ０．８\nkey Enter\n"), 150, 0.8f},
      {"a pasted text", to_factor + input_test::u8s(u8"desktop-clipboard 地域係数０．８\nkey Ctrl+V\nkey Enter\n") + factor_box,
       150, 1.0f},
      {"a pasted number", to_factor + input_test::u8s(u8"desktop-clipboard ０．８\nkey Ctrl+V\nkey Enter\n"), 150, 0.8f},
      {"a paste wider than the field", "desktop-clipboard 123456\nkey Ctrl+V\nkey Enter\n" + wall_box, 150, 1.0f},
      {"nothing to paste", input_test::u8s(u8"desktop-clipboard\nkey Ctrl+V\nexpect-message クリップボードに文字列がありません\n"
                                          u8"answer OK\nkey Enter\n"),
       150, 1.0f},
      {"typed, then Escape", "type 2000\n", 150, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::clipboard_set_text("ENDSIM");  // the programs' own, never pasted
    set<int16_t>(0, 150);
    set<float>(8, 1);
    EXPECT_EQ(open(1, "v", c.lines + "key Escape\n"), 0);
    EXPECT_EQ(at<int16_t>(0), c.wall);
    EXPECT_EQ(at<float>(8), c.factor);
  }
}

// The installed footing list: a footing of no length, width or depth cannot stand, so its
// sizes refuse 0 and less with the box every field gives, and take the least size the field
// shows.
TEST_F(Form, TheFootingListRefusesAFootingOfNoSize) {
  std::ifstream in(std::string(VERTA_SOURCE_DIR) + "/install/wsr/ftftin.ws", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ws("ftftin", plat::utf8_to_cp932(text.str()));
  std::vector<uint8_t> record(440);
  ifm_state().record = record.data();
  ifm_state().record_size = static_cast<int32_t>(record.size());
  ASSERT_EQ(ifm_read_definition("ftftin"), 0);
  int found = 0;
  for (int16_t i = 0; i < ifm_state().item_count; ++i) {
    std::string label = plat::cp932_to_utf8(ifm_state().items[i].label);
    for (const char8_t* size : {u8"長さ Lx", u8"長さ Ly", u8"成 D"}) {
      if (label.rfind(input_test::u8s(size), 0) != 0) continue;
      ++found;
      while (!label.empty() && label.back() == ' ') label.pop_back();
      const std::string box = plat::utf8_to_cp932(label + input_test::u8s(u8"不正\n0.001～999.999で入力して下さい"));
      EXPECT_EQ(ifm_refusal(i, "0"), box) << label;
      EXPECT_EQ(ifm_refusal(i, "0.000"), box) << label;
      EXPECT_EQ(ifm_refusal(i, "-2"), box) << label;
      EXPECT_EQ(ifm_refusal(i, "0.001"), "") << label;
      EXPECT_EQ(ifm_refusal(i, "2.000"), "") << label;
    }
  }
  EXPECT_EQ(found, 3);
}

// The basement list form refuses a point load's distance that stands on no member of the box:
// beyond the outer face of the left or right wall, or on the top over an open end cell. Two
// cells of 2.0 m, walls 25 cm, the first without its top slab; point 1 on the bottom, point 2
// on the top. A load on a wall's top or foot, inside its face, stands on the box. The same
// definition under another name takes every distance in its limits.
TEST_F(Form, TheBasementFormRefusesAPointLoadOutsideTheBox) {
  const std::string text = "2\n30 6\n\"p1\" 1 1 f 0 320 1\n8 3 -999.999 999.999\n"
                           "\"p2\" 1 2 f 0 368 1\n8 3 -999.999 999.999\n";
  ws("box_inp", text);
  ws("other", text);
  BoxInp in{};
  in.spans = 2;
  in.span[0] = in.span[1] = 2.0f;
  in.first_open = 1;
  in.thickness[0] = in.thickness[1] = in.thickness[2] = 25.0f;
  in.point[0].level = 1;
  in.point[1].level = 0;
  struct Case {
    int16_t item;
    const char* typed;
    const char* box;  // "" when taken
  } cases[] = {
      {0, "4.2", "集中荷重 1 の距離 x不正\n箱の外です：-0.125～4.125で入力して下さい"},
      {0, "-0.13", "集中荷重 1 の距離 x不正\n箱の外です：-0.125～4.125で入力して下さい"},
      {0, "4.1", ""},
      {0, "-0.1", ""},
      {0, "0", ""},
      {1, "1.0", "集中荷重 2 の距離 x不正\n箱の外です：1.875～4.125で入力して下さい"},
      {1, "1.9", ""},
      {1, "2.5", ""},
  };
  for (const char* name : {"box_inp", "other"}) {
    const bool basement = std::strcmp(name, "box_inp") == 0;
    ifm_state().record = reinterpret_cast<uint8_t*>(&in);
    ifm_state().record_size = sizeof in;
    ASSERT_EQ(ifm_read_definition(name), 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " " + c.typed);
      in.point[c.item].x = 7.0f;
      std::string typed = c.typed;
      const bool taken = !basement || c.box[0] == '\0';
      EXPECT_EQ(ifm_refusal(c.item, typed), basement ? c.box : "");
      ifm_convert_value(1, c.item, typed);
      EXPECT_EQ(in.point[c.item].x, taken ? static_cast<float>(std::atof(c.typed)) : 7.0f);
    }
  }
  // A single cell open at both ends has no top at all.
  in.spans = 1;
  in.span[0] = 2.0f;
  in.last_open = 1;
  ifm_state().record = reinterpret_cast<uint8_t*>(&in);
  ifm_state().record_size = sizeof in;
  ASSERT_EQ(ifm_read_definition("box_inp"), 0);
  EXPECT_EQ(ifm_refusal(1, "1.0"), "集中荷重 2 の距離 x不正\n頂版のない箱です");
  ifm_state().record = record_;
  ifm_state().record_size = sizeof record_;
}

// The basement list form refuses a span count that brings in a span whose walls overlap, as it
// refuses the span, the thickness, dt and the bar size that make a member that cannot be built;
// a list that had the fault before is not held up by it in another field.
TEST_F(Form, TheBasementFormRefusesASpanCountThatMakesWallsOverlap) {
  ws("box_inp", "2\n30 6\n\"n\" 1 1 s 1 54 1\n3 0 1 4\n\"dt\" 1 2 s 70 56 1\n4 0 0 9999\n");
  BoxInp in{};
  in.spans = 1;
  in.span[0] = 4.0f;
  in.span[1] = 0.2f;  // past the count: not a span yet
  in.height = 3.0f;
  for (float& t : in.thickness) t = 30.0f;
  in.cover = 70;
  ifm_state().record = reinterpret_cast<uint8_t*>(&in);
  ifm_state().record_size = sizeof in;
  ASSERT_EQ(ifm_read_definition("box_inp"), 0);
  EXPECT_EQ(ifm_refusal(0, "2"), "n不正\nスパン2 の壁が重なる：スパン 0.200 m に壁厚 30.0 cm と 30.0 cm");
  EXPECT_EQ(ifm_refusal(0, "1"), "");
  EXPECT_EQ(ifm_refusal(1, "300"), "dt不正\ndt 300 mm が左側壁の厚さ 30.0 cm の中にない");
  EXPECT_EQ(ifm_refusal(1, "299"), "");
  // Stored with two spans by an older form: the overlap is the list's already, and dt is taken.
  in.spans = 2;
  EXPECT_EQ(ifm_refusal(1, "100"), "");
  ifm_state().record = record_;
  ifm_state().record_size = sizeof record_;
}

// The installed load-concentration and foundation-girder lists: a list number past the
// project's lists of that kind names nothing, so the field refuses it with the box every
// field gives and keeps its value; 0 (none) and the number of a list that exists are taken.
// With two footing lists, one pile list, no pile-count list and three load-concentration
// lists: footing list 3, pile list 2, pile-count list 1 and end list 4 are refused.
TEST_F(Form, FoundationListNumbersNameAList) {
  names_table("FTFTIN", sizeof(FtftinRecord), {"F1", "F2"});
  names_table("FTPIL", sizeof(FtpilRecord), {"P1"});
  names_table("KSLIST", sizeof(KslistRecord), {"K1", "K2", "K3"});
  struct Case {
    const char* form;
    const char8_t* label;
    const char* typed;
    const char8_t* box;  // after the label; empty: taken
  };
  const Case cases[] = {
      {"kslist", u8"フーチングリスト番号", "2", u8""},
      {"kslist", u8"フーチングリスト番号", "0", u8"不正\n杭基礎には杭頭のフーチングリストが必要です：1～2で入力して下さい"},
      {"kslist", u8"フーチングリスト番号", "3", u8"不正\nフーチングリストは 1～2 です：0～2で入力して下さい"},
      {"kslist", u8"杭リスト番号 (杭基礎)", "1", u8""},
      {"kslist", u8"杭リスト番号 (杭基礎)", "2", u8"不正\n杭リストは 1～1 です：0～1で入力して下さい"},
      {"kslist", u8"杭本数リスト番号 (0: 算定)", "0", u8""},
      {"kslist", u8"杭本数リスト番号 (0: 算定)", "1",
       u8"不正\n杭本数リストがありません：0 (なし) で入力するか、先に杭本数リストを入力して下さい"},
      {"kmm", u8"基礎荷重集中リスト番号 端部 1", "3", u8""},
      {"kmm", u8"基礎荷重集中リスト番号 端部 1", "4", u8"不正\n基礎荷重集中リストは 1～3 です：0～3で入力して下さい"},
      {"kmm", u8"端部 2 (0: なし)", "0", u8""},
      {"kmm", u8"端部 2 (0: なし)", "4", u8"不正\n基礎荷重集中リストは 1～3 です：0～3で入力して下さい"},
  };
  std::vector<uint8_t> record(sizeof(KslistRecord));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + input_test::u8s(c.label) + " " + c.typed);
    std::ifstream in(std::string(VERTA_SOURCE_DIR) + "/install/wsr/" + c.form + ".ws", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ws(c.form, plat::utf8_to_cp932(text.str()));
    std::fill(record.begin(), record.end(), 0);
    ifm_state().record = record.data();
    ifm_state().record_size = static_cast<int32_t>(record.size());
    ASSERT_EQ(ifm_read_definition(c.form), 0);
    int16_t item = -1;
    std::string label;
    for (int16_t i = 0; i < ifm_state().item_count && item < 0; ++i) {
      label = plat::cp932_to_utf8(ifm_state().items[i].label);
      if (label.find(input_test::u8s(c.label)) != std::string::npos) item = i;
    }
    ASSERT_GE(item, 0);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    const std::string box = input_test::u8s(c.box);
    EXPECT_EQ(plat::cp932_to_utf8(ifm_refusal(item, c.typed)), box.empty() ? box : label + box);
    // A refused number leaves the field as it was; a taken one is stored.
    const int32_t offset = ifm_state().items[item].offset;
    std::string typed = c.typed;
    ifm_convert_value(1, item, typed);
    int16_t stored = 0;
    std::memcpy(&stored, record.data() + offset, sizeof stored);
    EXPECT_EQ(stored, box.empty() ? std::atoi(c.typed) : 0);
  }
}

// A pile foundation's load-concentration list names the footing its piles stand under: the
// foundation step lays out no pile without one and passed such a list over without a word.
// Footing list 0 is refused when typed on a pile foundation's list (kind 0), taken on a spread
// footing's, and a list ended without one is named by the box the form shows as it ends,
// which goes back to the field when there is a footing list to name.
TEST_F(Form, APileFoundationsListNeedsAFootingList) {
  std::ifstream in(std::string(VERTA_SOURCE_DIR) + "/install/wsr/kslist.ws", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ws("kslist", plat::utf8_to_cp932(text.str()));
  KslistRecord list{};
  std::memcpy(list.name, "K1", 2);
  ifm_state().record = reinterpret_cast<uint8_t*>(&list);
  ifm_state().record_size = sizeof list;
  ASSERT_EQ(ifm_read_definition("kslist"), 0);
  int16_t field = -1;
  for (int16_t i = 0; i < ifm_state().item_count; ++i)
    if (ifm_state().items[i].offset == static_cast<int32_t>(offsetof(KslistRecord, footing_list))) field = i;
  ASSERT_GE(field, 0);
  const std::string label = u8s(u8"フーチングリスト番号");
  struct Case {
    int footings;  // footing lists of the project
    uint8_t kind;  // 0 pile foundation, 1 spread footing
    const char8_t* box;  // after the label; empty: taken
    int16_t back;        // the field the ended form goes back to
  };
  const Case cases[] = {
      {2, 0, u8"不正\n杭基礎には杭頭のフーチングリストが必要です：1～2で入力して下さい", field},
      {0, 0, u8"不正\n杭基礎には杭頭のフーチングリストが必要です：先にフーチングリストを入力して下さい", -1},
      {2, 1, u8"", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.footings * 10 + c.kind);
    wfc_del(F_FTFTIN);
    if (c.footings > 0) names_table("FTFTIN", sizeof(FtftinRecord), c.footings == 2 ? std::vector<std::string>{"F1", "F2"}
                                                                                      : std::vector<std::string>{});
    list.footing_kind = c.kind;
    list.footing_list = 0;
    const std::string box = c.box[0] ? label + u8s(c.box) : std::string();
    EXPECT_EQ(plat::cp932_to_utf8(ifm_refusal(field, "0")), box);
    int16_t back = 7;
    EXPECT_EQ(plat::cp932_to_utf8(ifm_record_refusal(&back)), box);
    EXPECT_EQ(back, c.back);
    list.footing_list = 1;
    EXPECT_EQ(ifm_record_refusal(&back), "");
  }
  // A deleted list (an empty entry) is not asked for anything.
  list.footing_list = 0;
  list.footing_kind = 0;
  list.name[0] = 0;
  int16_t back = 7;
  EXPECT_EQ(ifm_record_refusal(&back), "");
  ifm_state().record = record_;
  ifm_state().record_size = sizeof record_;
}

// The same refusals as the user meets them in the form of a pile foundation's list reopened
// (it starts on the field after its name): footing list 0 typed is refused with the box and
// the cursor stays on the field; a list closed with footing list 0 (one stored before the
// field refused it) is named by the box and the cursor goes back to the field; with no
// footing list in the project the box is shown and the form ends. A valid number typed then
// is taken.
TEST_F(Form, APileFoundationsListGoesBackToItsFootingField) {
  std::ifstream in(std::string(VERTA_SOURCE_DIR) + "/install/wsr/kslist.ws", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ws("kslist", plat::utf8_to_cp932(text.str()));
  const std::string needs = u8s(u8"expect-message \"フーチングリスト番号不正\\n杭基礎には杭頭のフーチングリストが必要です：");
  const std::string back = "answer OK\nwindow \"Input Window\"\nexpect-current 3\n";
  struct Case {
    const char* note;
    int footings;    // footing lists of the project
    int16_t stored;  // the list's footing list number when it opens
    std::string script;
    int16_t taken;
  } cases[] = {
      {"typed", 2, 1,
       "expect-current 1\nkey Enter\nkey Enter\nexpect-current 3\ntype 0\nkey Enter\n" + needs +
           u8s(u8"1～2で入力して下さい\"\n") + back + "type 2\nkey Enter\nexpect-current 4\nclick 4 4 right\n",
       2},
      {"closed", 2, 0,
       "click 4 4 right\n" + needs + u8s(u8"1～2で入力して下さい\"\n") + back + "type 1\nkey Enter\nclick 4 4 right\n", 1},
      {"none", 0, 0, "click 4 4 right\n" + needs + u8s(u8"先にフーチングリストを入力して下さい\"\n") + "answer OK\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    wfc_del(F_FTFTIN);
    if (c.footings > 0) names_table("FTFTIN", sizeof(FtftinRecord), {"F1", "F2"});
    KslistRecord list{};
    std::memcpy(list.name, "K1", 2);
    list.footing_kind = 0;  // 杭基礎
    list.footing_list = c.stored;
    plat::pump_messages();
    load("window \"Input Window\"\n" + c.script);
    {
      input_test::Watchdog dog(10000);
      EXPECT_EQ(ifm_open_form(kIfmNamedRecord, "kslist", &list, sizeof list), 0);
    }
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    input_test::script_errors().clear();
    EXPECT_EQ(plat::script_line(), 0) << "the form ended before the script was through";
    EXPECT_FALSE(fw_slot_open(kIfmSlot));
    EXPECT_EQ(list.footing_list, c.taken);
    EXPECT_EQ(std::string(list.name, 3), std::string("K1\0", 3));
  }
}

TEST_F(Form, TheFourteenthItemOfTheFoundationFormShowsTenTimesItsByte) {
  std::string text = "15\n40 20\n";
  for (int i = 0; i < 15; ++i) text += "\"i\" 1 " + std::to_string(i + 1) + " b 0 " + std::to_string(i) + " 1\n3 0 0 90\n";
  ws("ftkyopi", text);
  ws("other", text);
  for (const char* name : {"ftkyopi", "other"}) {
    const bool special = std::strcmp(name, "ftkyopi") == 0;
    ifm_state().record = record_;
    ifm_state().record_size = sizeof record_;
    ASSERT_EQ(ifm_read_definition(name), 0);
    record_[14] = 2;
    record_[13] = 2;
    std::string shown;
    ifm_convert_value(0, 14, shown);
    EXPECT_EQ(shown, special ? " 20" : "  2");
    ifm_convert_value(0, 13, shown);
    EXPECT_EQ(shown, "  2");
    std::string typed = "25";
    ifm_convert_value(1, 14, typed);
    EXPECT_EQ(record_[14], special ? 2 : 25);
    typed = "95";  // checked before the division
    ifm_convert_value(1, 14, typed);
    EXPECT_EQ(record_[14], special ? 2 : 25);
  }
}

// The installed pile groups' form: a group not entered (its fresh text "UnName", or blanks)
// shows a blank row, a group's list numbers show as typed; the record keeps what it holds. A
// text field of another form shows its default as it is.
TEST_F(Form, ThePileGroupsFormShowsAGroupNotEnteredBlank) {
  std::ifstream in(std::string(VERTA_SOURCE_DIR) + "/install/wsr/kst.ws", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ws("kst", plat::utf8_to_cp932(text.str()));
  ws("other", plat::utf8_to_cp932(text.str()));
  for (const char* name : {"kst", "other"}) {
    SCOPED_TRACE(name);
    KstRecord kst{};
    ifm_state().record = reinterpret_cast<uint8_t*>(&kst);
    ifm_state().record_size = sizeof kst;
    ASSERT_EQ(ifm_read_definition(name), 0);
    ASSERT_EQ(ifm_set_defaults(), 0);
    std::snprintf(kst.texts[1], sizeof kst.texts[1], "3-5,8");
    std::memset(kst.texts[2], ' ', 31);
    const bool groups = std::strcmp(name, "kst") == 0;
    int texts = 0;
    for (int16_t i = 0; i < ifm_state().item_count; ++i) {
      if (ifm_state().items[i].type != 'c') continue;
      const int group = ifm_state().items[i].offset / kKstTextSize;
      std::string shown;
      ifm_convert_value(0, i, shown);
      const std::string stored(kst.texts[group], strnlen(kst.texts[group], 31));
      ASSERT_EQ(shown.size(), 31u);
      if (group == 1 || group == 2 || !groups) {
        EXPECT_EQ(shown, stored + std::string(31 - stored.size(), ' ')) << group;
      } else {
        EXPECT_EQ(shown, std::string(31, ' ')) << group;
        EXPECT_EQ(stored.substr(0, 6), "UnName") << group;
      }
      ++texts;
    }
    EXPECT_EQ(texts, kKstGroups);
  }
  ifm_state().record = nullptr;
  ifm_state().record_size = 0;
}

TEST_F(Form, EnterWrapsToTheFirstItemAndUpStopsThere) {
  ws("e", "2\n20 6\n\"a \" 1 1 s 0 0 1\n4 0 0 9\n\"b \" 1 2 s 0 2 1\n4 0 0 9\n");
  ses_model().status = Ccpm{};
  EXPECT_EQ(open(1, "e", "expect-current 0\nkey Enter\nexpect-current 1\nkey Enter\nexpect-current 0\n"
                         "key Up\nexpect-current 0\nkey Down\nexpect-current 1\nkey Up\nexpect-current 0\nkey Escape\n"),
            0);
  EXPECT_EQ(ses_model().status.change_mark[7], 1);  // the change mark of the current mode
}

TEST_F(Form, DeleteAnsweredYesEmptiesTheRecordAndEndsTheForm) {
  ws("x", "2\n20 6\n\"a \" 1 1 s 0 2 1\n4 0 0 9\n\"k \" 1 2 s 1 4 2\n2\n\"A\" 6 2 1 -1 -1 -1 1\n\"B\" 9 2 2 -1 -1 0 -1\n");
  record_[0] = 'W';
  // No: a text item is edited further.
  EXPECT_EQ(open(1, "x", u8s(u8"key Delete\nexpect-message このリストを削除しますか\nanswer No\n"
                             u8"window \"Input Window\"\nexpect-current 0\nkey Escape\n")),
            0);
  EXPECT_EQ(record_[0], 'W');
  EXPECT_EQ(open(1, "x", "key Delete\nanswer Yes\n"), 0);
  EXPECT_EQ(record_[0], 0);
  EXPECT_FALSE(fw_slot_open(kIfmSlot));
  // On a choice item the form has ended whatever the answer.
  record_[0] = 'W';
  EXPECT_EQ(open(1, "x", "key Enter\nexpect-current 1\nkey Delete\nanswer No\n"), 0);
  EXPECT_EQ(record_[0], 'W');
}

TEST_F(Form, ALeftClickInThePlanEndsTheFormForTheEditingLoop) {
  ws("p", "1\n20 6\n\"a \" 1 1 s 0 2 1\n4 0 0 9\n");
  ses_state().redispatch = 0;
  EXPECT_EQ(open(1, "p", u8s(u8"window ヴェルタ４\nclick 100 300\n")), 0);
  EXPECT_EQ(ses_state().redispatch, 1);
  EXPECT_EQ(ses_state().event.slot, 0);
  EXPECT_EQ(ses_state().event.code, ev_left_down);
  EXPECT_EQ(ses_state().event.x, 100);
  EXPECT_EQ(ses_state().event.y, 478 - 1 - 300);
  EXPECT_EQ(fw_current_slot(), 0);
  EXPECT_FALSE(fw_slot_open(kIfmSlot));
}

// A form with a text choice and two lists on WLIST (10 records) and WKAI (6 records).
class ListForm : public Form {
 protected:
  void SetUp() override {
    Form::SetUp();
    std::vector<std::string> walls;
    // Appended rather than "W" + ...: GCC 12 takes a literal inserted in front of a string,
    // inlined into the optimised build, for an overlapping copy.
    for (int i = 1; i <= 10; ++i) {
      std::string wall = "W";
      wall += std::to_string(i);
      walls.push_back(wall);
    }
    names_table("WLIST", 56, walls);
    names_table("WKAI", 52, {"RF", "5F", "4F", "3F", "2F", "1F"});
    ws("lists", "4\n40 14\n"
                "\"Kind \" 1 1 s 2 0 2\n3\n\"Wall\" 7 1 1 1 2 -1 1\n\"Slab\" 13 1 2 0 -1 0 2\n\"Beam\" 19 1 3 -1 0 1 9\n"
                "\"Wall \" 1 3 s 2 2 4\n\"WLIST\" 1 4 3\n"
                "\"Storey \" 22 3 s 5 4 4\n\"WKAI\" 22 4 5\n"
                "\"Again \" 1 9 s 1 6 5\n\"WLIST\" 8 9 1\n");
    ifm_state().record = record_;
    ifm_state().record_size = sizeof record_;
  }
  void TearDown() override {
    ifm_free_names();
    Form::TearDown();
  }
  void read() {
    ASSERT_EQ(ifm_read_definition("lists"), 0);
    ifm_set_defaults();
    fw_open_window(kIfmSlot, -1, -1, 40 * 8, 14 * 16, 5, "Input Window");
    ifm_draw_form();
    ifm_build_hit_table();
  }
  // The framework point in the middle of cell (column, row) of the form.
  static void cell(int column, int row, int16_t out[2]) {
    out[0] = static_cast<int16_t>(column * 8 + 4);
    out[1] = static_cast<int16_t>(14 * 16 - 1 - (row * 16 + 8));
  }
};

TEST_F(ListForm, ListsShowTheirPageOfRecords) {
  read();
  const IfmState& s = ifm_state();
  EXPECT_EQ(s.tp4[0].count, 10);
  EXPECT_EQ(s.tp4[1].count, 5);  // the last storey record is not offered
  EXPECT_EQ(s.tp4[2].names, s.tp4[0].names);  // the dialog list borrows the in-form list's names
  EXPECT_EQ(s.tp4[2].owns_names, 0);
  EXPECT_EQ(ifm_list_row(1, 0), std::string("↑|  1|       W1|"));
  EXPECT_EQ(ifm_list_row(1, 1), std::string("  |  2|       W2|"));
  EXPECT_EQ(ifm_list_row(1, 2), std::string("↓|  3|       W3|"));
  set<int16_t>(2, 10);  // page 9 .. 11: row 2 past the records
  EXPECT_EQ(ifm_list_row(1, 0), std::string("↑| 10|      W10|"));
  EXPECT_EQ(ifm_list_row(1, 2), std::string("↓| 12|         |"));
}

// A row past the records is as wide as the others: it ends at the list's frame (17 cells,
// 136 pixels from column 1) and leaves the form's face beside it. Eleven blanks drew such a
// row two cells on, over the form (columns 18 and 19 in the row face).
TEST_F(ListForm, ARowPastTheRecordsEndsAtTheListsFrame) {
  read();
  set<int16_t>(2, 10);  // the wall list shows records 10 (W10, chosen), 11 and 12 (none) on form rows 4 to 6
  ifm_draw_form();
  const int16_t kFace = 46, kRowFace = 38;
  struct Probe {
    int column, row, colour;
  };
  const Probe probes[] = {
      {9, 5, kRowFace},  // inside the list: the empty rows
      {9, 6, kRowFace},
      {18, 4, kFace},    // past the frame beside W10's row
      {18, 5, kFace},    // past the frame beside the empty rows
      {18, 6, kFace},
      {19, 6, kFace},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::to_string(p.column) + "," + std::to_string(p.row));
    int16_t at[2];
    cell(p.column, p.row, at);
    EXPECT_TRUE(input_test::pixel_is(kIfmSlot, at[0], at[1], p.colour));
  }
}

TEST_F(ListForm, HitAreasFollowTheItems) {
  read();
  const IfmState& s = ifm_state();
  std::vector<std::vector<int>> areas;
  for (int i = 0; i < s.area_count; ++i) {
    const WsHitArea& a = s.areas[i];
    areas.push_back({a.x1, a.y1, a.x2, a.y2, a.item, a.choice});
  }
  const int h = 14 * 16;
  const std::vector<std::vector<int>> want = {
      {8, h - 32, 8 + 5 * 8, h - 16, 0, -1},   {56, h - 32, 88, h - 16, 0, 0},
      {104, h - 32, 136, h - 16, 0, 1},        {152, h - 32, 184, h - 16, 0, 2},
      {8, h - 64, 48, h - 48, 1, -1},          {8, h - 64 - 48, 8 + 136, h - 64, 1, 0},
      {176, h - 64, 176 + 56, h - 48, 2, -1},  {176, h - 64 - 80, 176 + 136, h - 64, 2, 0},
      {8, h - 160, 56, h - 144, 3, -1},
  };
  EXPECT_EQ(areas, want);
}

TEST_F(ListForm, ClicksChooseItemsChoicesRowsAndPages) {
  read();
  struct Case {
    const char* what;
    int16_t field;  // of the WLIST item before
    int column, row;
    int16_t after;
    int16_t current;
  } cases[] = {
      {"a row", 2, 6, 6, 3, 1},
      {"the marker of the first row, field not above rows", 2, 1, 4, 2, 1},
      {"the marker of the first row", 5, 1, 4, 2, 1},
      {"the marker of the last row", 2, 1, 6, 5, 1},
      {"the marker of the last row near the end", 8, 1, 6, 10, 1},
      {"the marker of a middle row", 2, 2, 5, 2, 1},
      {"a row past the records", 10, 6, 5, 10, 1},
      {"the label", 4, 2, 3, 4, 1},
      {"nothing", 4, 30, 12, 4, 0},
  };
  for (const Case& c : cases) {
    ifm_state().current = 0;
    set<int16_t>(2, c.field);
    int16_t p[2];
    cell(c.column, c.row, p);
    EXPECT_EQ(ifm_click(p), std::strcmp(c.what, "nothing") != 0) << c.what;
    EXPECT_EQ(at<int16_t>(2), c.after) << c.what;
    EXPECT_EQ(ifm_state().current, c.current) << c.what;
  }
  int16_t p[2];
  cell(14, 1, p);  // "Slab"
  EXPECT_EQ(ifm_click(p), 1);
  EXPECT_EQ(at<int16_t>(0), 2);
  EXPECT_EQ(ifm_state().current, 0);
}

TEST_F(ListForm, ArrowsMoveAlongTheChoicesNeighbours) {
  read();
  struct Case {
    int16_t field;
    uint8_t key;
    int16_t after;
  } cases[] = {
      {1, 241, 2},  {2, 241, 3},  {3, 240, 2}, {1, 243, 3},
      {1, 242, 2},  {3, 241, 3},  // index 9: no such choice
      {2, 243, 2},  // -1: no move
      {7, 241, 2},  // no choice holds 7: the move starts from choice 0
  };
  for (const Case& c : cases) {
    ifm_state().current = 0;
    set<int16_t>(0, c.field);
    ifm_arrow_choice(c.key);
    EXPECT_EQ(at<int16_t>(0), c.after) << c.field << " " << int(c.key);
  }
}

TEST_F(ListForm, TheListArrowsStopAtTheRecordsOffered) {
  EXPECT_EQ(open(0, "lists",
                 "key Enter\nexpect-current 1\nkey Down\nkey Down\nkey Up\nkey Enter\nexpect-current 2\n"
                 "key Down\nkey Down\nkey Down\nkey Left\nkey Escape\n"),
            0);
  EXPECT_EQ(at<int16_t>(2), 3);
  EXPECT_EQ(at<int16_t>(4), 5);  // WKAI: 5 records offered, down at 5 does nothing
}

TEST_F(ListForm, TheDialogListIsChosenOverItsCell) {
  EXPECT_EQ(open(1, "lists",
                 "key Enter\nkey Enter\nkey Enter\nwindow \"\"\nctl-select #1014 #6\nkey Enter\n"
                 "window \"Input Window\"\nexpect-current 0\nkey Escape\n"),
            0);
  EXPECT_EQ(at<int16_t>(6), 7);
}

TEST_F(Form, AListOnNoTableTouchesNoTable) {
  ws("n", "1\n20 6\n\"a \" 1 1 s 3 0 4\n\"NOSUCH\" 2 2 4\n");
  traces().clear();
  ifm_state().record = record_;
  ifm_state().record_size = sizeof record_;
  ASSERT_EQ(ifm_read_definition("n"), 0);
  EXPECT_EQ(traces(), std::vector<std::string>{"tp4 wfc_ftn error\n"});
  const WsListRef& l = ifm_state().tp4[0];
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(l.names, nullptr);
  EXPECT_EQ(l.rows, 0);  // its numbers are not read
  set<int16_t>(0, 3);
  ifm_build_hit_table();
  const int16_t p[2] = {12, 14 * 16 - 20};
  ifm_click(p);  // nothing to page
  EXPECT_EQ(at<int16_t>(0), 3);
}

TEST_F(Form, AKanjiItemIsEditedInTheKanjiDialog) {
  ws("k", "2\n30 6\n\"name \" 1 1 c 0 0 0\n8 0 0 0\n\"n \" 1 2 s 0 10 1\n3 0 0 9\n");
  std::memcpy(record_, "OLD     ", 9);
  EXPECT_EQ(open(1, "k", u8s(u8"window 漢字入力\nexpect-text #1000 \"OLD     \"\nctl-set #1000 壁壁\nkey Enter\n"
                             u8"window \"Input Window\"\nexpect-current 1\nkey Escape\n")),
            0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record_), 9), std::string("壁壁\0\0\0\0\0", 9));
}

TEST_F(Form, TheConcreteValueHook) {
  ws("mconc", "3\n50 16\n\"k \" 1 1 s 1 10 1\n2 0 0 9\n\"x \" 1 2 s 0 0 1\n2 0 0 9\n\"Fc \" 1 3 f 24 12 1\n6 1 0 99\n");
  ifm_state().record = record_;
  ifm_state().record_size = sizeof record_;
  ASSERT_EQ(ifm_read_definition("mconc"), 0);
  fw_open_window(kIfmSlot, -1, -1, 400, 256, 5, "Input Window");
  fw_select_slot(kIfmSlot);
  struct Case {
    int16_t kind;
    float fc, gamma_before;
    float fc_after, gamma;
  } cases[] = {
      {1, 36, 0, 36, 24},   {1, 36.5f, 0, 36.5f, 24.5f}, {1, 48, 0, 48, 24.5f}, {1, 48.5f, 0, 48.5f, 25},
      {2, 27, 0, 27, 20},   {2, 30, 0, 30, 22},          {2, 40, 0, 36, 22},
      {3, 30, 0, 27, 18},   {4, 24, 23, 24, 23},
  };
  for (const Case& c : cases) {
    set<int16_t>(10, c.kind);
    set<float>(12, c.fc);
    set<float>(16, c.gamma_before);
    ifm_value_hook_mconc();
    EXPECT_EQ(at<float>(12), c.fc_after) << c.kind << " " << c.fc;
    EXPECT_EQ(at<float>(16), c.gamma) << c.kind << " " << c.fc;
    const double fc = c.fc_after, g = c.gamma;
    const float e = static_cast<float>(33500 * std::pow((g - 1) / 24, 2) * std::cbrt(fc / 60) / 1000);
    EXPECT_FLOAT_EQ(at<float>(20), e);
    EXPECT_FLOAT_EQ(at<float>(24), static_cast<float>(e / 2.4));
    EXPECT_FLOAT_EQ(at<float>(28), static_cast<float>(fc / 3));
    EXPECT_FLOAT_EQ(at<float>(32), static_cast<float>(2 * fc / 3));
    const double shear = std::min(fc / 30, 0.49 + fc / 100) * (c.kind == 1 ? 1 : 0.9);
    EXPECT_FLOAT_EQ(at<float>(36), static_cast<float>(shear));
    EXPECT_FLOAT_EQ(at<float>(40), static_cast<float>(shear * 1.5));
    EXPECT_FLOAT_EQ(at<float>(44), static_cast<float>(std::min(fc / 15, 0.9 + 2 * fc / 75)));
    EXPECT_FLOAT_EQ(at<float>(48), static_cast<float>(std::min(fc / 10, 1.35 + fc / 25)));
    EXPECT_FLOAT_EQ(at<float>(56), static_cast<float>(std::min(fc / 10, 1.35 + fc / 25) * 1.5));
  }
  // Another form: nothing.
  std::memcpy(ifm_state().name, "other", 6);
  set<float>(16, 1);
  ifm_value_hook_mconc();
  EXPECT_EQ(at<float>(16), 1.0f);
}

}  // namespace

namespace {

// A master record in the units its form shows, read from the installed definition.
class MasterForm : public Form {
 protected:
  void install(const char* form) {
    std::ifstream in(std::string(VERTA_SOURCE_DIR) + "/install/wsr/" + form + ".ws", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ws(form, plat::utf8_to_cp932(text.str()));
  }
  // Concrete Fc18 as the standard master holds it (kind 1, γ 24, its rule's values).
  void fc18() {
    std::memset(record_, 0, sizeof record_);
    std::memcpy(record_, "Fc18", 4);
    set<int16_t>(10, 1);
    const float values[] = {18, 24, 20.596f, 8.582f, 6, 12, 0.6f, 0.9f, 1.2f, 1.8f, 1.8f, 2.7f};
    for (int k = 0; k < 12; ++k) set<float>(12 + 4 * k, values[k]);
  }
};

}  // namespace

// The concrete typed on its master form: a changed Fc or kind gives the unit weight, the
// moduli and the allowable stresses of that concrete; a typed unit weight stands and gives
// the moduli; a derived value typed over stands. The figures are worked by hand from
// E = 33500 ((γ − 1) / 24)² (Fc / 60)^(1/3), G = E / 2.4, fc = Fc / 3 and 2 Fc / 3, fs the
// smaller of Fc / 30 and 0.49 + Fc / 100 (× 0.9 for a lightweight concrete), bond the smaller
// of Fc / 15 and 0.9 + 2 Fc / 75 (top bars) and of Fc / 10 and 1.35 + Fc / 25, short-term × 1.5.
TEST_F(MasterForm, ConcreteValuesFollowTheKindAndStrengthTyped) {
  install("mconc");
  struct Case {
    const char* note;
    const char* keys;
    float fc, gamma, e, g, values[8];  // fc long, short, fs long, short, bond top, bond, × 1.5
  } cases[] = {
      {"Fc 24", "key Enter\ntype 24\nkey Enter\n", 24, 24, 22.669f, 9.445f, {8, 16, 0.73f, 1.095f, 1.54f, 2.31f, 2.31f, 3.465f}},
      {"lightweight type 1, Fc 24", "key Right\nkey Enter\ntype 24\nkey Enter\n", 24, 20, 15.470f, 6.446f,
       {8, 16, 0.657f, 0.9855f, 1.54f, 2.31f, 2.31f, 3.465f}},
      {"Fc 24, γ typed 23", "key Enter\ntype 24\nkey Enter\ntype 23\nkey Enter\n", 24, 23, 20.741f, 8.642f,
       {8, 16, 0.73f, 1.095f, 1.54f, 2.31f, 2.31f, 3.465f}},
      {"Fc 24, fs typed 0.70", "key Enter\ntype 24\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 0.70\nkey Enter\n", 24,
       24, 22.669f, 9.445f, {8, 16, 0.70f, 1.095f, 1.54f, 2.31f, 2.31f, 3.465f}},
      {"nothing typed", "key Enter\nkey Enter\n", 18, 24, 20.596f, 8.582f, {6, 12, 0.6f, 0.9f, 1.2f, 1.8f, 1.8f, 2.7f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    fc18();
    EXPECT_EQ(open(kIfmNamedRecord, "mconc", input_test::u8s(reinterpret_cast<const char8_t*>(c.keys)) + "click 4 4 right\n"), 0);
    EXPECT_FLOAT_EQ(at<float>(12), c.fc);
    EXPECT_FLOAT_EQ(at<float>(16), c.gamma);
    EXPECT_NEAR(at<float>(20), c.e, 0.0005);
    EXPECT_NEAR(at<float>(24), c.g, 0.0005);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(at<float>(28 + 4 * k), c.values[k], 1e-5) << k;
  }
}

// The steel typed on its master form: a changed short-term stress F gives the long-term
// stresses F / 1.5 taken down to a multiple of 5 (at most 215 for a deformed bar, 155 for a
// round one, 195 for shear reinforcement) and the short-term of shear reinforcement (at most
// 390 for a deformed bar, 295 for a round one), as the standard master lists its grades.
TEST_F(MasterForm, SteelValuesFollowTheShortTermStressTyped) {
  install("mtetsu");
  struct Case {
    const char* name;
    const char* f;
    int32_t values[5];  // at 12, 16, 20, 24, 28
  } cases[] = {
      {"SD345", "345", {215, 215, 345, 195, 345}}, {"SD295A", "295", {195, 195, 295, 195, 295}},
      {"SD390", "390", {215, 215, 390, 195, 390}}, {"SD490", "490", {215, 215, 490, 195, 390}},
      {"SR235", "235", {155, 155, 235, 155, 235}}, {"SR295", "295", {155, 155, 295, 195, 295}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(record_, 0, sizeof record_);
    std::memcpy(record_, c.name, std::strlen(c.name));
    for (int off = 12; off <= 28; off += 4) set<int32_t>(off, 1);
    EXPECT_EQ(open(kIfmNamedRecord, "mtetsu", std::string("key Enter\nkey Enter\ntype ") + c.f + "\nkey Enter\nclick 4 4 right\n"), 0);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(at<int32_t>(12 + 4 * k), c.values[k]) << k;
  }
}
