// The field and form engine, driven by scripts of keys on a headless form.
#include "pilemaster/forms/fe_forms.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/platform/messages.h"
#include "common/platform/script.h"
#include "common/platform/tests/test_support.h"
#include "pilemaster/host/xs_host.h"
#include "pilemaster/host/xw_screen.h"

namespace {

// Scripts are UTF-8, and narrow literals here are Shift-JIS.
const char* utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

std::vector<std::string> g_errors;
void record_error(const std::string& m) {
  g_errors.push_back(m);
  fprintf(stderr, "script: %s\n", m.c_str());
}

class Forms : public verta_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    plat::reset_ui();
    plat::set_idle_interval(5);
    g_errors.clear();
    plat::script_set_error_handler(record_error);
    xs_reset_state();
    xs_create_form(true);
    xs_reset();
    xw_init();
    window_ = xw_create_window(0, 0, 1016, 736, 40);
    uint8_t k;
    int x, y, w;
    xs_poll_event(&k, &x, &y, &w);  // the form shows
    fe_set_after_edit(nullptr);
    fe_set_after_edit_list(nullptr);
  }
  void TearDown() override {
    xs_reset_state();
    plat::set_input_feed(nullptr);
    plat::reset_ui();
    TempRoot::TearDown();
  }
  void script(const char* utf8_text) { ASSERT_TRUE(plat::script_load_text(utf8_text, nullptr)); }
  int window_ = 0;
};

TEST_F(Forms, LineEditors) {
  const struct {
    bool wide;
    const char* value;
    int width;
    const char8_t* keys;  // script
    const char* want;
    int result;
  } cases[] = {
      {false, "  150.0", 7, u8"key 1\nkey 2\nkey 3\nkey Enter\n", "123    ", 13},
      {false, "  150.0", 7, u8"key 1\nkey 2\nkey 3\nkey Left\nkey Left\nkey Enter\n", "123    ", 13},
      {false, "  150.0xyz", 7, u8"key Up\n", "  150.0", 242},
      {false, "  150.0", 7, u8"key Backspace\nkey Down\n", "  150.0", 243},
      {false, "  150.0", 7, u8"key F5\nkey Escape\n", "  150.0", 27},
      {false, "12", 3, u8"key F3\n", "12", 226},
      {false, "12", 3, u8"key 9\nkey F10\n", "9  ", 145},
      // Typing over the lead byte of a double-byte character blanks its trail byte (in place,
      // after a key moved the cursor); typed first into an untouched field, it replaces it all.
      {true, "杭ab", 4, u8"key Right\nkey Left\nkey x\nkey Enter\n", "x ab", 13},
      {true, "杭ab", 4, u8"key x\nkey Enter\n", "x   ", 13},
      {true, "杭ab", 4, u8"key Right\nkey Backspace\nkey Enter\n", "ab  ", 13},
      {true, "杭ab", 4, u8"key Backspace\nkey Enter\n", "杭ab", 13},
      {true, "ab", 4, u8"key Right\nkey F5\nwindow 全角入力\nctl-type #1001 杭\nctl-click 入力\nkey Enter\n", "a杭 ", 13},
      // Typed in one go: every character arrives. A double-byte character is two keys, lead
      // byte first, and a lead byte is no function key of the same code (世 leads with the
      // code of F9, 曽 with that of F10).
      {false, "  150.0", 7, u8"type 123\nkey Enter\n", "123    ", 13},
      {false, "12", 3, u8"type 世9曽\nkey Enter\n", "9  ", 13},
      {true, "ab", 4, u8"type 世\nkey Enter\n", "世  ", 13},
      {true, "ab", 6, u8"type x杭曽\nkey Enter\n", "x杭曽 ", 13},
      {true, "構造", 4, u8"type ABC\nkey Enter\n", "ABC ", 13},
      {true, "a杭b", 5, u8"key Right\nkey Left\ntype 杭\nkey Enter\n", "杭 b ", 13},  // its trail byte took 杭's lead byte
      // A name typed over the dashes of an empty one, by keys or in the full-width entry: the
      // name alone.
      {true, "--------", 8, u8"type PHC\nkey Enter\n", "PHC     ", 13},
      {true, "--------", 8, u8"key F5\nwindow 全角入力\nctl-type #1001 杭\nctl-click 入力\nkey Enter\n", "杭      ", 13},
      {true, "ab", 3, u8"key Right\nkey Right\ntype 杭\nkey Enter\n", "ab", 13},  // no room: nothing typed
      {true, "ab", 4, u8"key Right\nkey Right\ntype 杭\nkey Enter\n", "ab杭", 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.keys));
    script(utf8(c.keys));
    char value[kFeText] = {};
    std::strcpy(value, c.value);
    int x = 0, y = 0, w = -1;
    const int r = c.wide ? fe_edit_wide(80, 160, c.width, 0, 40, &x, &y, &w, value)
                         : fe_edit_field(80, 160, c.width, 0, 40, &x, &y, &w, value);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(std::string(value), std::string(c.want));
    EXPECT_EQ(w, window_);
    EXPECT_TRUE(g_errors.empty());
  }
}

// What the editors show while a value is typed: for each cell of the field, 1 where its
// foreground is seen (the cursor cell is inverted, so inked), 0 where the cell is blank.
std::string g_inked;
int g_inked_window = 0, g_inked_cells = 0;
constexpr int kAtX = 80, kAtY = 160;

TEST_F(Forms, TypingShowsOnlyWhatTheFieldWillHold) {
  g_inked_window = window_;
  plat::script_register("inked", [](plat::ScriptCall&) {
    const plat::Surface& s = *xs_slot_surface(xw_window(g_inked_window).window_slot);
    g_inked.clear();
    for (int cell = 0; cell < g_inked_cells; ++cell) {
      bool inked = false;
      for (int y = kAtY - 14; y < kAtY + 2; ++y)
        for (int x = kAtX + 8 * cell; x < kAtX + 8 * cell + 8; ++x) inked = inked || s.get(x, y) != 0u;  // 40: black
      g_inked += inked ? '1' : '0';
    }
    return plat::ScriptResult::done();
  });
  const struct {
    bool wide;
    const char* value;
    int width;
    const char8_t* keys;  // script, ended by "inked" and Enter
    const char* inked;
    const char* want;
  } cases[] = {
      // 9.0 typed over the second moment of area 34607.8: nothing of it after the cursor.
      {false, "   34607.8", 10, u8"type 9.0\n", "1111000000", "9.0       "},
      {false, "   34607.8", 10, u8"key Right\nkey Right\ntype 5\n", "0011000000", "  5       "},
      {true, "--------", 8, u8"type PHC\n", "11110000", "PHC     "},
      {true, "--------", 8, u8"key F5\nwindow 全角入力\nctl-type #1001 杭\nctl-click 入力\n", "11100000", "杭      "},
      // Moved first, the full-width editor edits the value in place and shows it all.
      {true, "abcd", 6, u8"key Right\ntype X\n", "111100", "aXcd  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(utf8(c.keys));
    g_inked_cells = c.width;
    g_inked.clear();
    script((std::string(utf8(c.keys)) + "inked\nkey Enter\n").c_str());
    char value[kFeText] = {};
    std::strcpy(value, c.value);
    const int r = c.wide ? fe_edit_wide(kAtX, kAtY, c.width, 0, 40, nullptr, nullptr, nullptr, value)
                         : fe_edit_field(kAtX, kAtY, c.width, 0, 40, nullptr, nullptr, nullptr, value);
    EXPECT_EQ(r, 13);
    EXPECT_EQ(g_inked, c.inked);
    EXPECT_EQ(std::string(value), std::string(c.want));
    EXPECT_TRUE(g_errors.empty());
  }
}

int g_calls;
std::vector<std::string> g_seen;
int note_field(int index, FieldRecord* f) {
  ++g_calls;
  g_seen.push_back(std::to_string(index) + ":" + f->value + (fe_typed() ? "*" : ""));
  return 0;
}

TEST_F(Forms, TableEditor) {
  FieldRecord fields[3] = {};
  const int cols[] = {10, 10, 30}, rows[] = {5, 6, 5}, nexts[] = {1, 2, 9}, prevs[] = {9, 0, 1};
  for (int i = 0; i < 3; ++i) {
    fields[i].prev = prevs[i];
    fields[i].next = nexts[i];
    fields[i].col = cols[i];
    fields[i].row = rows[i];
    fields[i].width = 5;
    std::strcpy(fields[i].format, "%5.1f");
    std::snprintf(fields[i].value, kFeText, "v%d", i);
  }
  FormHead head = {window_, 3, 0, 0, 156, 40, 0, 40};
  g_calls = 0;
  g_seen.clear();
  fe_set_after_edit(note_field);
  // Enter through the three fields wraps to field 0 (next 9 is not below the count); Up
  // from field 0 goes to the last one (prev 9); a click at cell (31, 4) (row 4 + 1) picks
  // field 2; "7" typed there; Esc ends.
  script(utf8(u8"window ヴェルタ杭マスター入力\nkey Enter\nkey Enter\nkey Enter\nkey Up\nclick 250 70\nkey 7\nkey Escape\n"));
  EXPECT_EQ(fe_edit_table(&head, fields), window_);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"0:v0", "1:v1", "2:v2", "0:v0", "2:v2", "2:7    *"}));
  EXPECT_TRUE(g_errors.empty());
  // A click in another window ends the editor with that window's number.
  const int other = xw_create_window(0, 700, 200, 30, 40);
  xw_select_window(window_);
  script(utf8(u8"window ヴェルタ杭マスター入力\npress 20 710\n"));
  EXPECT_EQ(fe_edit_table(&head, fields), other);
}

int note_list(int column, int row, ListColumn* col) {
  g_seen.push_back(std::to_string(column) + "," + std::to_string(row) + ":" + col->values[row]);
  return 0;
}

TEST_F(Forms, ListEditor) {
  static ListColumn cols[2] = {};
  std::memset(cols, 0, sizeof cols);
  const int at[] = {10, 30};
  for (int c = 0; c < 2; ++c) {
    cols[c].col = at[c];
    cols[c].row = 5;
    cols[c].width = 4;
    std::strcpy(cols[c].format, c == 0 ? "%s" : "%d");
    for (int r = 0; r < 3; ++r) std::snprintf(cols[c].values[r], kFeListValue, "%c%d", 'a' + c, r);
  }
  FormHead head = {window_, 2, 3, 3, 156, 40, 0, 40};
  g_seen.clear();
  fe_set_after_edit_list(note_list);
  // Enter across the columns and rows; on the last cell it stays; Up; F10 ends.
  script("key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Up\nkey F10\n");
  EXPECT_EQ(fe_edit_list(&head, cols), window_);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"0,0:a0", "1,0:b0", "0,1:a1", "1,1:b1", "0,2:a2", "1,2:b2", "1,2:b2",
                                              "1,1:b1"}));
  FormHead empty = {window_, 2, 3, 0, 156, 40, 0, 40};
  EXPECT_EQ(fe_edit_list(&empty, cols), 0);
}

TEST_F(Forms, Prompt) {
  fe_prompt(0, 100, 50, "ab");
  const plat::Surface& s = *xs_slot_surface(xw_window(window_).window_slot);
  EXPECT_EQ(s.get(99, 51), 0xFFFAFAu);   // first polyline in colour 0 when raised
  EXPECT_EQ(s.get(99, 40), 0xFFFAFAu);
  EXPECT_EQ(s.get(116, 51), 0u);         // second in colour 40
  fe_prompt(1, 100, 50, "ab");
  EXPECT_EQ(s.get(99, 40), 0u);
  EXPECT_EQ(s.get(116, 40), 0xFFFAFAu);
}

}  // namespace
