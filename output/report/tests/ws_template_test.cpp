// Tests of the template reader: the folder, the name variants, the definitions, the page-image
// and body scanners, the end keywords, the limits and the value arrays.
#include "output/report/ws_template.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/tables/ghan.h"
#include "common/tables/kslist.h"
#include "output/report/tests/ws_fixtures.h"

namespace {

using ws_fixture::WsTest;

constexpr int kRowWallList = 13;  // item 50, D-4.WS
constexpr int kRowColumnSet = 36; // item 57, D-28.WS: two value slots a data line
constexpr int kRowContents = 129; // item 557, CONT31.WS

std::string image_line(const ItemWork& w, int line) { return w.page_image[line]; }

// ---- template folder ----

class WsDirTest : public WsTest {};

TEST_F(WsDirTest, FolderFromLineOneOfTheConfigurationFile) {
  struct Case {
    const char* ini;
    const char* dir;
  };
  const Case cases[] = {
      {"C:\\ODRIX4\\\r\n[WINDOW]\r\n", "C:\\ODRIX4\\wsdir"},
      {"C:\\ODRIX4\r\n", "C:\\ODRIX4\\wsdir"},
      {"C:\\ODRIX4\\\n", "C:\\ODRIX4\\wsdir"},
      {"D:\\VERTA", "D:\\VERTA\\wsdir"},
      // A '\' that is the second byte of a double-byte character stays (表 is 95 5C).
      {"C:\\表\r\n", "C:\\表\\wsdir"},
  };
  for (const Case& c : cases) {
    put("windows/ODRIX4.INI", c.ini);
    EXPECT_EQ(ws_set_template_dir(), 1);
    EXPECT_STREQ(ws_state().dir, c.dir) << c.ini;
  }
}

TEST_F(WsDirTest, OnlyTheFirstHundredBytesHoldThePath) {
  put("windows/ODRIX4.INI", "C:\\" + std::string(150, 'A') + "\r\n");
  EXPECT_EQ(ws_set_template_dir(), 1);
  EXPECT_EQ(std::string(ws_state().dir), "C:\\" + std::string(96, 'A') + "\\wsdir");
}

TEST_F(WsDirTest, MissingConfigurationFileGivesZero) {
  std::filesystem::remove(root_ + "/windows/ODRIX4.INI");
  EXPECT_EQ(ws_set_template_dir(), 0);
  EXPECT_STREQ(ws_state().dir, "");
}

// ---- template names ----

class WsNameTest : public WsTest {
 protected:
  // Each variant holds its own field count, so the count read tells which file opened.
  void SetUp() override {
    WsTest::SetUp();
    const char* names[] = {"CONT11.WS", "CONT31.WS", "FD-04.WS", "FD-04a.WS", "C-23.WS",
                           "C-23a.WS",  "C-24.WS",   "C-24a.WS", "FC-51.WS", "FC-51a.WS"};
    for (int i = 0; i < 10; ++i) put_template(names[i], std::to_string(i) + "\n1\n");
    outp_select_state().edition = 0;
  }
  std::string opened(int row) {
    const char* names[] = {"CONT11.WS", "CONT31.WS", "FD-04.WS", "FD-04a.WS", "C-23.WS",
                           "C-23a.WS",  "C-24.WS",   "C-24a.WS", "FC-51.WS", "FC-51a.WS"};
    if (ws_open_template(row, outp_item(row)->reference) != 1) return "none";
    ws_reset();
    ws_set_template_dir();
    return names[work(row).field_count];
  }
  void set_bond_method(uint8_t b) {
    Ghan g{};
    g.bond_method = b;
    wfc_writ(F_GHAN, 0, 1, &g);
  }
};

TEST_F(WsNameTest, ContentsTemplateByEdition) {
  EXPECT_EQ(opened(kRowContents), "CONT31.WS");
  outp_select_state().edition = 1;
  EXPECT_EQ(opened(kRowContents), "CONT11.WS");
  outp_select_state().edition = 3;
  EXPECT_EQ(opened(kRowContents), "CONT31.WS");
}

TEST_F(WsNameTest, SectionCheckTemplatesByBondMethod) {
  struct Case {
    int row;
    const char* plain;
    const char* bond;
  };
  const Case cases[] = {
      {103, "C-23.WS", "C-23a.WS"}, {104, "C-23.WS", "C-23a.WS"}, {105, "C-23.WS", "C-23a.WS"},
      {106, "C-23.WS", "C-23a.WS"}, {107, "C-24.WS", "C-24a.WS"}, {108, "C-24.WS", "C-24a.WS"},
      {109, "C-24.WS", "C-24a.WS"}, {183, "FC-51.WS", "FC-51a.WS"},
  };
  for (const Case& c : cases) EXPECT_EQ(opened(c.row), c.plain) << c.row;  // no GHAN record
  set_bond_method(2);
  for (const Case& c : cases) EXPECT_EQ(opened(c.row), c.plain) << c.row;
  set_bond_method(1);
  for (const Case& c : cases) EXPECT_EQ(opened(c.row), c.bond) << c.row;
}

TEST_F(WsNameTest, FoundationListTemplateByItsLists) {
  constexpr int kRowLists = 135;  // item 63
  EXPECT_EQ(opened(kRowLists), "FD-04a.WS");  // no list at all
  KslistRecord lists[2] = {};
  lists[0].footing_kind = 0;  // unnamed: does not count
  std::memcpy(lists[1].name, "K1", 2);
  lists[1].footing_kind = 1;
  wfc_writ(F_KSLIST, 0, 2, lists);
  EXPECT_EQ(opened(kRowLists), "FD-04a.WS");
  lists[1].footing_kind = 0;
  wfc_writ(F_KSLIST, 0, 2, lists);
  EXPECT_EQ(opened(kRowLists), "FD-04.WS");
}

TEST_F(WsNameTest, MissingTemplateGivesMinusOne) {
  EXPECT_EQ(ws_open_template(kRowWallList, "D-4.WS"), -1);
  EXPECT_EQ(ws_state().file, nullptr);
  EXPECT_EQ(load(kRowWallList), -2);
}

// ---- header and definitions ----

class WsDefinitionTest : public WsTest {};

TEST_F(WsDefinitionTest, DefinitionsByPositionAndType) {
  ASSERT_EQ(load_text(kRowWallList,
                      "5\n1\n4.3.1.\n2.5.\n1.20.0.1.\n3.4.1.9.\n7.5.5.\nDDEF\n"
                      " XX XX XX XX XX\nEND\n"),
            0);
  const ItemWork& w = work(kRowWallList);
  struct Expect {
    int16_t type, placeholder, align, format;
    int32_t length;
  };
  const Expect expect[] = {
      {4, 3, 0, 1, 0},   // short filling placeholder 3, format flag 1
      {2, 5, 0, 0, 0},   // long filling placeholder 5
      {1, 0, 1, 0, 20},  // text of declared length 20, no place, "%-s"
      {3, 4, 0, 1, 0},   // real; the number after its format flag is ignored
      {7, 0, 0, 0, 0},   // no such type: its further numbers are ignored
  };
  ASSERT_EQ(w.field_count, 5);
  for (int f = 0; f < 5; ++f) {
    const TemplateField& fd = w.fields[f];
    EXPECT_EQ(fd.type, expect[f].type) << f;
    EXPECT_EQ(fd.placeholder, expect[f].placeholder) << f;
    EXPECT_EQ(fd.align_flag, expect[f].align) << f;
    EXPECT_EQ(fd.format_flag, expect[f].format) << f;
    EXPECT_EQ(fd.decl_length, expect[f].length) << f;
  }
  EXPECT_EQ(w.placed_count, 3);
  EXPECT_EQ(w.layout_number, 1);
  EXPECT_EQ(w.kind, kItemPlain);
}

TEST_F(WsDefinitionTest, CommentsAndBlanksInTheHeader) {
  ASSERT_EQ(load_text(kRowWallList, ": count\n  2 fields\n:layout\n 2\n:first\n4.1.0.\n: second\n4.2.0.\nDDEFX\nEND\n"),
            0);
  EXPECT_EQ(work(kRowWallList).field_count, 2);
  EXPECT_EQ(work(kRowWallList).layout_number, 2);
  EXPECT_EQ(work(kRowWallList).kind, kItemRowScrolled);
}

TEST_F(WsDefinitionTest, LayoutNumberStaysZeroWhenTheFileEndsBeforeIt) {
  ASSERT_EQ(load_text(kRowWallList, "0\n"), -4);  // a cut file
  EXPECT_EQ(work(kRowWallList).field_count, 0);
  EXPECT_EQ(work(kRowWallList).layout_number, 0);
}

TEST_F(WsDefinitionTest, DefinitionErrorsFailTheLoad) {
  const char* cases[] = {
      "3\n1\n4.1.0.\n4.2.0.\n4.3.0.\n4.4.0.\nDDEF\nEND\n",  // four definitions for three fields
      "3\n1\n4.1.0.\n4.2.0.\nDDEF\nEND\n",                  // two
      "3\n1\n4.1.0.\n4.2.0.\n",                             // the file ends before DDEF
      "1\n1\n1234567890.\nDDEF\nEND\n",                     // a number of ten characters
      "1\n1\n4.1234567890.\nDDEF\nEND\n",
      "-1\n1\nDDEF\nEND\n",                                 // field counts outside 0..1000
      "1001\n1\nDDEF\nEND\n",
  };
  for (const char* c : cases) {
    clear_row(kRowWallList);
    EXPECT_EQ(load_text(kRowWallList, c), -4) << c;
    EXPECT_EQ(ws_state().file, nullptr) << c;  // closed on the failure path
  }
  clear_row(kRowWallList);
  EXPECT_EQ(load_text(kRowWallList, "1\n1\n123456789.\nDDEF\nEND\n"), 0);  // nine characters
  EXPECT_EQ(work(kRowWallList).fields[0].type, INT16_MAX);
}

// A damaged template is refused with one line for the error list that names the file and
// the line where the reader stopped: a definition line that ends before its last '.', a file
// cut inside the definitions, a page image or a table body without its end keyword, and a
// placeholder that goes on past the end of a line. A refusal without a line of its own (an
// older limit) names its line too.
TEST_F(WsDefinitionTest, DamagedTemplatesAreRefusedWithALineNamingTheFileAndLine) {
  const std::string name = outp_item(kRowWallList)->reference;
  struct Case {
    const char* what;
    std::string text;
    int result;
    const char* line;
  } cases[] = {
      {"definition without its last period", "2\n1\n4.1.0.\n4.6\nDDEF\n XX XX\nEND\n", -4,
       "4行目 : 定義行が正しくありません"},
      {"text definition cut short", "1\n1\n:c\n1.20.1.\nDDEF\n XX\nEND\n", -4, "4行目 : 定義行が正しくありません"},
      {"no type", "1\n1\n4\nDDEF\n XX\nEND\n", -4, "3行目 : 定義行が正しくありません"},
      {"cut inside the definitions", "3\n1\n4.1.0.\n4.2.0.\n", -4, "4行目 : 終わりの行がありません"},
      {"no END", "1\n1\n4.1.0.\nDDEF\n XX\n", -5, "5行目 : 終わりの行がありません"},
      {"body without END", "1\n1\n4.1.0.\nDDEF\nHEND\n XX\n", -5, "6行目 : 終わりの行がありません"},
      {"300-character placeholder", "1\n1\n4.1.0.\nDDEF\n " + std::string(300, 'X') + "\nEND\n", -5,
       "5行目 : 置換文字が長すぎます"},
      {"too many definitions", "1\n1\n4.1.0.\n4.2.0.\nDDEF\nEND\n", -4, "4行目 : テンプレートが正しくありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_row(kRowWallList);
    ws_state().problems.clear();
    EXPECT_EQ(load_text(kRowWallList, c.text), c.result);
    EXPECT_EQ(ws_state().file, nullptr);
    ASSERT_EQ(ws_state().problems.size(), 1u);
    EXPECT_EQ(ws_state().problems[0], "テンプレート " + name + " " + c.line + "\n");
  }
  // A placeholder that ends where the line is cut is two runs, as before.
  clear_row(kRowWallList);
  ws_state().problems.clear();
  EXPECT_EQ(load_text(kRowWallList, "1\n1\n4.1.0.\nDDEF\n" + std::string(188, ' ') + "X\nEND\n"), 0);
  EXPECT_TRUE(ws_state().problems.empty());
}

TEST_F(WsDefinitionTest, ThousandFieldsAreAllowed) {
  std::string text = "1000\n1\n";
  for (int i = 0; i < 1000; ++i) text += "4.0.0.\n";
  EXPECT_EQ(load_text(kRowWallList, text + "DDEF\nEND\n"), 0);
  EXPECT_EQ(work(kRowWallList).field_count, 1000);
}

// ---- page-image scanner ----

class WsImageTest : public WsTest {
 protected:
  // Loads a one-field template whose page image is the given line; the field fills
  // placeholder 1.
  const TemplateField& scan(const std::string& line) {
    clear_row(kRowWallList);
    EXPECT_EQ(load_text(kRowWallList, "1\n1\n4.1.0.\nDDEF\n" + line + "\nYEND\n"), 0) << line;
    return work(kRowWallList).fields[0];
  }
};

TEST_F(WsImageTest, Placeholders) {
  struct Case {
    const char* line;
    int32_t column;  // -1: no placeholder
    double shape;
    const char* stored;
  };
  const Case cases[] = {
      {" XX", 1, 2.0, "   "},
      {" X ", -1, 0, " X "},
      {" X.", 1, 2.0, "   "},
      {" XX.X", 1, 4.1, "     "},
      {" XXX.XX", 1, 6.2, "       "},
      {" XXXX", 1, 4.0, "     "},
      {"XX", -1, 0, "XX"},                  // first column
      {"XXX", 1, 2.0, "X  "},               // the run after the first column does follow a character
      {"スXX", -1, 0, "スXX"},              // ス is 83 58: after a double-byte character
      {" スX.", -1, 0, " スX."},            // the trail byte 58 is no 'X'
      {"ｽXX", -1, 0, "ｽXX"},                // half-width kana are above 127
      {"\tX.X.", 1, 4.2, "\t    "},          // decimals count after the first '.'
      {"a|XXXXXXXX|", 2, 8.0, "a|        |"},
  };
  for (const Case& c : cases) {
    const TemplateField& fd = scan(c.line);
    if (c.column < 0) {
      EXPECT_EQ(fd.shape, 0.0) << c.line;
    } else {
      EXPECT_EQ(fd.column, c.column) << c.line;
      EXPECT_EQ(fd.line, 0) << c.line;
      EXPECT_DOUBLE_EQ(fd.shape, c.shape) << c.line;
    }
    EXPECT_EQ(image_line(work(kRowWallList), 0), c.stored) << c.line;
  }
}

TEST_F(WsImageTest, EndFixturePlacesEveryField) {
  ASSERT_EQ(load_text(kRowWallList, ws_fixture::kEnd), 0);
  const ItemWork& w = work(kRowWallList);
  EXPECT_EQ(w.layout_state, kLayoutEnd);
  EXPECT_EQ(w.last_image_line, 3);
  struct Place {
    int32_t column, line;
    double shape;
  };
  const Place places[] = {{9, 1, 20.0}, {7, 2, 2.0}, {17, 2, 7.2}};
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(w.fields[f].column, places[f].column) << f;
    EXPECT_EQ(w.fields[f].line, places[f].line) << f;
    EXPECT_DOUBLE_EQ(w.fields[f].shape, places[f].shape) << f;
  }
  EXPECT_EQ(image_line(w, 0), " 建物規模");
  EXPECT_EQ(image_line(w, 2), " 階数       高さ         m");
  EXPECT_EQ(w.widest_line, static_cast<int16_t>(std::strlen(" 名称    XXXXXXXXXXXXXXXXXXXX")));
  for (int i = 0; i < kWsColumnRules; ++i) EXPECT_EQ(w.column_rules[i], -1);
}

TEST_F(WsImageTest, RunsThatNoFieldNamesAreOnlyBlanked) {
  // YEND accepts more placeholders than fields; the field keeps the place it names.
  ASSERT_EQ(load_text(kRowWallList, "1\n1\n4.3.0.\nDDEF\n XX XXX XXXX XXXXX\nYEND\n"), 0);
  const ItemWork& w = work(kRowWallList);
  EXPECT_EQ(w.fields[0].column, 8);
  EXPECT_DOUBLE_EQ(w.fields[0].shape, 4.0);
  EXPECT_EQ(image_line(w, 0), std::string(18, ' '));
  EXPECT_EQ(w.layout_state, kLayoutYend);
}

TEST_F(WsImageTest, LongLineGoesOnAsTheNextLine) {
  std::string text = "0\n1\nDDEF\n" + std::string(200, 'a') + "\nEND\n";
  ASSERT_EQ(load_text(kRowWallList, text), 0);
  const ItemWork& w = work(kRowWallList);
  EXPECT_EQ(w.last_image_line, 1);
  EXPECT_EQ(image_line(w, 0), std::string(189, 'a'));
  EXPECT_EQ(image_line(w, 1), std::string(11, 'a'));
}

TEST_F(WsImageTest, EndKeywords) {
  struct Case {
    const char* head;
    const char* keyword;
    int16_t state, kind;
  };
  const Case cases[] = {
      {"DDEF", "END", kLayoutEnd, kItemPlain},
      {"DDEF", "ENDING whatever follows", kLayoutEnd, kItemPlain},
      {"DDEF", "HEND", kLayoutHend, kItemPlain},
      {"DDEF", "YEND", kLayoutYend, kItemPlain},
      {"DDEF", "TEND", kLayoutTend, kItemPlain},
      {"DDEFX", "HEND", kLayoutHend, kItemRowScrolled},
      {"DDEFX", "TEND", kLayoutTend, kItemColumnScrolled},
  };
  for (const Case& c : cases) {
    clear_row(kRowWallList);
    std::string text = std::string("0\n1\n") + c.head + "\n title\n:comment\n" + c.keyword + "\n body\nEND\n";
    ASSERT_EQ(load_text(kRowWallList, text), 0) << c.keyword;
    EXPECT_EQ(work(kRowWallList).layout_state, c.state) << c.keyword;
    EXPECT_EQ(work(kRowWallList).kind, c.kind) << c.head << " " << c.keyword;
    EXPECT_EQ(work(kRowWallList).last_image_line, 0) << c.keyword;
  }
}

// ---- body scanner ----

class WsBodyTest : public WsTest {};

TEST_F(WsBodyTest, HendFixture) {
  ASSERT_EQ(load_text(kRowWallList, ws_fixture::kHend, 4), 0);
  const ItemWork& w = work(kRowWallList);
  EXPECT_EQ(w.layout_state, kLayoutHend);
  EXPECT_EQ(w.layout_number, 2);
  EXPECT_EQ(w.kind, kItemPlain);
  EXPECT_EQ(w.last_image_line, 2);
  EXPECT_EQ(w.lines_per_record, 3);
  EXPECT_EQ(w.column_rules[0], 2);
  EXPECT_EQ(w.column_rules[1], 10);
  EXPECT_EQ(w.column_rules[2], 20);
  for (int i = 3; i < kWsColumnRules; ++i) EXPECT_EQ(w.column_rules[i], -1);
  EXPECT_EQ(w.rule_line_count, 1);
  EXPECT_EQ(w.rule_lines[0], 3);
  EXPECT_EQ(w.rule_start, 2);
  EXPECT_EQ(w.rule_end, 20);
  EXPECT_EQ(w.placed_count, 3);
  struct Field {
    int32_t column, line;
    double shape;
    int16_t row_end;
  };
  const Field fields[] = {{0, 0, 0, 0}, {4, 0, 4.0, 0}, {0, 0, 0, 0}, {12, 0, 7.0, 1}, {12, 2, 6.2, 0}};
  for (int f = 0; f < 5; ++f) {
    EXPECT_EQ(w.fields[f].column, fields[f].column) << f;
    EXPECT_EQ(w.fields[f].line, fields[f].line) << f;
    EXPECT_DOUBLE_EQ(w.fields[f].shape, fields[f].shape) << f;
    EXPECT_EQ(w.fields[f].row_end, fields[f].row_end) << f;
  }
  // Group keys: short fields without placeholder and a format flag above 0.
  EXPECT_EQ(w.fields[0].format_flag, 1);
  EXPECT_EQ(w.fields[2].format_flag, 1);
  EXPECT_EQ(image_line(w, 2), "  |階     |名称     |");
}

TEST_F(WsBodyTest, TendFixture) {
  ASSERT_EQ(load_text(kRowWallList, ws_fixture::kTend), 0);
  const ItemWork& w = work(kRowWallList);
  EXPECT_EQ(w.kind, kItemColumnScrolled);
  EXPECT_EQ(w.layout_state, kLayoutTend);
  EXPECT_EQ(w.head_bar_column, 6);
  EXPECT_EQ(w.last_image_line, 5);
  EXPECT_EQ(w.lines_per_record, 5);
  EXPECT_EQ(w.rule_line_count, 2);
  EXPECT_EQ(w.rule_lines[0], 1);
  EXPECT_EQ(w.rule_lines[1], 5);
  EXPECT_EQ(w.rule_start, 0);
  EXPECT_EQ(w.rule_end, 6);
  EXPECT_EQ(w.column_rules[0], 6);
  EXPECT_EQ(w.column_rules[1], -1);
  const int32_t lines[] = {2, 3, 4};
  const double shapes[] = {4.0, 2.0, 5.1};
  const int16_t ends[] = {1, 1, 0};
  for (int f = 0; f < 3; ++f) {
    EXPECT_EQ(w.fields[f].column, 1) << f;
    EXPECT_EQ(w.fields[f].line, lines[f]) << f;
    EXPECT_DOUBLE_EQ(w.fields[f].shape, shapes[f]) << f;
    EXPECT_EQ(w.fields[f].row_end, ends[f]) << f;
  }
}

TEST_F(WsBodyTest, RowScrolledFixture) {
  ASSERT_EQ(load_text(kRowWallList, ws_fixture::kRowScrolled), 0);
  const ItemWork& w = work(kRowWallList);
  EXPECT_EQ(w.kind, kItemRowScrolled);
  EXPECT_EQ(w.head_bar_column, 7);
  EXPECT_EQ(w.lines_per_record, 1);
  EXPECT_EQ(w.fields[0].column, 1);
  EXPECT_EQ(w.fields[1].column, 10);
  EXPECT_DOUBLE_EQ(w.fields[1].shape, 5.0);
  EXPECT_EQ(w.fields[0].row_end, 0);
  EXPECT_EQ(w.fields[1].row_end, 0);
  EXPECT_EQ(w.rule_start, 0);
  EXPECT_EQ(w.rule_end, 16);
}

TEST_F(WsBodyTest, BodyRunsAnywhereButNeverOnATrailByte) {
  struct Case {
    const char* line;
    int32_t column;
    double shape;
  };
  const Case cases[] = {
      {"XX", 0, 2.0},    // first column
      {"aX", 1, 1.0},    // a single X after any character
      {"スXX", 2, 2.0},  // the trail byte 58 of ス does not start the run
      {"ｽX.X", 1, 3.1},
  };
  for (const Case& c : cases) {
    clear_row(kRowWallList);
    std::string text = std::string("1\n1\n4.1.0.\nDDEF\nhead\nHEND\n") + c.line + "\nEND\n";
    ASSERT_EQ(load_text(kRowWallList, text), 0) << c.line;
    EXPECT_EQ(work(kRowWallList).fields[0].column, c.column) << c.line;
    EXPECT_DOUBLE_EQ(work(kRowWallList).fields[0].shape, c.shape) << c.line;
  }
}

TEST_F(WsBodyTest, LastLineWithBarsDecidesTheSlotsItReaches) {
  ASSERT_EQ(load_text(kRowWallList, "0\n1\nDDEF\nHEND\n| | | |\n  |  |\nEND\n"), 0);
  const ItemWork& w = work(kRowWallList);
  EXPECT_EQ(w.column_rules[0], 2);
  EXPECT_EQ(w.column_rules[1], 5);
  EXPECT_EQ(w.column_rules[2], 4);
  EXPECT_EQ(w.column_rules[3], 6);
  EXPECT_EQ(w.column_rules[4], -1);
  EXPECT_EQ(w.lines_per_record, 1);
}

TEST_F(WsBodyTest, RulesAndLastRuleWins) {
  ASSERT_EQ(load_text(kRowWallList, "0\n1\nDDEF\nHEND\n - -- x\n   -----\nEND\n"), 0);
  const ItemWork& w = work(kRowWallList);
  EXPECT_EQ(w.rule_line_count, 2);
  EXPECT_EQ(w.rule_lines[0], 0);
  EXPECT_EQ(w.rule_lines[1], 1);
  EXPECT_EQ(w.rule_start, 3);
  EXPECT_EQ(w.rule_end, 8);
}

// ---- limits and placeholder counts ----

class WsLimitTest : public WsTest {};

TEST_F(WsLimitTest, LimitsOfTheWorkArea) {
  auto image = [](int lines) {
    std::string t = "0\n1\nDDEF\n";
    for (int i = 0; i < lines; ++i) t += "line " + std::to_string(i) + "\n";
    return t + "END\n";
  };
  auto bars = [](int n) {
    std::string line;
    for (int i = 0; i < n; ++i) line += "|";
    return "0\n1\nDDEF\nHEND\n" + line + "\nEND\n";
  };
  auto rules = [](int n) {
    std::string t = "0\n1\nDDEF\nTEND\n";
    for (int i = 0; i < n; ++i) t += "--\n";
    return t + "END\n";
  };
  struct Case {
    std::string text;
    int result;
  };
  const Case cases[] = {
      {image(65), 0}, {image(66), -5}, {bars(50), 0}, {bars(51), -5}, {rules(30), 0}, {rules(31), -5},
  };
  for (const Case& c : cases) {
    clear_row(kRowWallList);
    EXPECT_EQ(load_text(kRowWallList, c.text), c.result) << c.text.substr(0, 40);
    EXPECT_EQ(ws_state().file, nullptr);
  }
}

TEST_F(WsLimitTest, MorePlaceholdersThanFieldsFailAllButYend) {
  struct Case {
    const char* keyword;
    int result;
  };
  const Case cases[] = {{"END", -5}, {"HEND", -5}, {"TEND", -5}, {"YEND", 0}};
  for (const Case& c : cases) {
    clear_row(kRowWallList);
    std::string text = std::string("1\n1\n4.1.0.\nDDEF\n XX XX\n") + c.keyword + "\nEND\n";
    EXPECT_EQ(load_text(kRowWallList, text), c.result) << c.keyword;
  }
  // In a table the body's placeholders count as well.
  clear_row(kRowWallList);
  EXPECT_EQ(load_text(kRowWallList, "1\n1\n4.1.0.\nDDEF\n XX\nHEND\nXX\nEND\n"), -5);
  // Fewer placeholders than fields: the unplaced fields keep column 0 and line 0.
  clear_row(kRowWallList);
  ASSERT_EQ(load_text(kRowWallList, "2\n1\n4.1.0.\n4.2.0.\nDDEF\n XX\nEND\n"), 0);
  EXPECT_EQ(work(kRowWallList).fields[1].column, 0);
  EXPECT_EQ(work(kRowWallList).fields[1].line, 0);
}

// ---- value arrays ----

TEST_F(WsTest, ValueArraysByTypeAndSlots) {
  const char* text = "5\n1\n1.10.0.0.\n2.0.\n3.0.0.\n4.0.0.\n9.0.\nDDEF\nEND\n";
  struct Case {
    int row;
    int slots;  // slots the arrays must hold
  };
  const Case cases[] = {{kRowWallList, 3}, {kRowColumnSet, 6}, {37, 6}, {86, 6}, {87, 6}};
  for (const Case& c : cases) {
    ASSERT_EQ(load_text(c.row, text, 3), 0) << c.row;
    TemplateField* f = work(c.row).fields;
    // The last slot of every array can be written (AddressSanitizer checks the sizes).
    std::memset(f[0].text_values + (c.slots - 1) * kWsTextSlot, 'a', kWsTextSlot);
    f[1].long_values[c.slots - 1] = 1;
    f[2].float_values[c.slots - 1] = 1;
    f[3].short_values[c.slots - 1] = 1;
    EXPECT_EQ(f[0].long_values, nullptr);
    EXPECT_EQ(f[1].text_values, nullptr);
    EXPECT_EQ(f[4].text_values, nullptr);
    EXPECT_EQ(f[4].long_values, nullptr);
    EXPECT_EQ(f[4].float_values, nullptr);
    EXPECT_EQ(f[4].short_values, nullptr);
    EXPECT_EQ(f[0].text_values[0], 0);  // zero-filled
  }
}

}  // namespace
