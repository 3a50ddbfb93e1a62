// Tests of the general sections of a timber data file and of the defaults of a new model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "input/timber/tests/d2w_test_support.h"

namespace d2w_test {
namespace {

using General = D2wTest;

// load("") adds nothing to the header "***51**" and the title "Title" that load() puts in front of
// a body, the two lines LineEndsAndTheLastLine writes out by hand. Apart from those two, the
// values checked here are what a new model starts with.
TEST_F(General, HeaderAndTitleGiveTheDefaults) {
  ASSERT_EQ(load(""), 0);
  const TimberModel& m = d2w_model();
  const float depths[18] = {10.5f, 12, 13, 13.5f, 15, 17, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45, 51, 60};
  EXPECT_EQ(m.beam_depth_count, 18);
  for (int k = 0; k < 18; ++k) EXPECT_EQ(m.beam_depth[k], depths[k]) << k;
  EXPECT_STREQ(m.load_text[3], "亜鉛鉄板ぶき     : 鉄板     + 野地板 + たるき 250 + 小屋組 200 =  450");
  EXPECT_STREQ(m.load_text[19], "その他９         : 0");
  // The finish-load texts are laid out in columns: every one of slots 0-10 and 20-22 is 69 bytes.
  for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21, 22}) EXPECT_EQ(std::strlen(m.load_text[k]), 69u) << k;
  EXPECT_STREQ(m.load_text[20], m.load_text[1]);
  EXPECT_STREQ(m.load_text[23], "");
  EXPECT_STREQ(m.span_name_x[0], "X1");
  // Names count from 1 and slots from 0, so slot 49 holds X50 and slot 50 is empty. The names do
  // not depend on the header's number: under "***03**" TateSpans still finds Y3 in slot 2.
  EXPECT_STREQ(m.span_name_x[49], "X50");
  EXPECT_STREQ(m.span_name_y[49], "Y50");
  EXPECT_STREQ(m.span_name_x[50], "");
  // The default length ends at slot 18 although the names go on to slot 49. The plain literal 0.91
  // fits a double, while general[11] below needs 0.2f because a float's 0.2 differs from the
  // double 0.2.
  EXPECT_EQ(m.span_x[18], 0.91);
  EXPECT_EQ(m.span_x[19], 0);
  EXPECT_EQ(m.span_y[18], 0.91);
  EXPECT_EQ(m.general[18].r, 20);
  EXPECT_EQ(m.general[23].r, 35);
  EXPECT_EQ(m.general[21].r, 70);
  EXPECT_EQ(m.general[11].r, 0.2f);
  EXPECT_EQ(m.general[0].i, 1);
  EXPECT_EQ(m.shape_flag, 1);
  const float row0[11] = {810, 650, 1030, 90, 310, 1000000, 1480, 1180, 1880, 160, 560};
  for (int v = 0; v < 11; ++v) EXPECT_EQ(m.stress_row[0][v], row0[v]) << v;
  EXPECT_EQ(m.stress_row[3][5], 700000);
  // Four filled rows and a zero at the start of row 4 agree with the count of 4. TimberStresses
  // shows that the first value of a row decides whether it counts.
  EXPECT_EQ(m.stress_row[4][0], 0);
  EXPECT_EQ(m.stress_count, 4);
  EXPECT_STREQ(m.stress_name[3], "４種");
  EXPECT_STREQ(m.stress_name[5], "-");
  EXPECT_STREQ(m.general_text_0, "ここに物件名称を入力します");
  EXPECT_STREQ(m.general_text_3, "ここに設計者名を入力します");
  EXPECT_STREQ(m.model_title, "Title");  // the file's title replaces the default "0"
  EXPECT_STREQ(m.qsk_title, "住宅");
  EXPECT_EQ(m.wind[67].r, 0.27f);
  EXPECT_EQ(m.wind[69].i, 4);
  EXPECT_EQ(m.design[49].r, 150);
  EXPECT_EQ(m.foundation_condition[49].i[7], 1);
  EXPECT_EQ(m.foundation_condition[49].r[3], 7);
  EXPECT_EQ(m.manhole[0].r[2], 200);
  EXPECT_EQ(m.secondary_member[9].sm_r2[1], 100);
  EXPECT_STREQ(m.foundation.ki_name[9], "0");
  EXPECT_EQ(m.syogen.syogen_r[13], 60);
  EXPECT_EQ(m.material_budget, 88);
  EXPECT_EQ(m.material_line_count, 0);  // no "Siyouzai.txt"
  EXPECT_STREQ(m.joint_type[11].name, "を");
  EXPECT_EQ(m.joint_type[1].a, 3.38f);
  EXPECT_STREQ(m.joint_type[0].text, "BBBB");
  EXPECT_STREQ(m.brace_end[5].name, "筋かい４５ｘ９０、金物：ＢＰ－２");
  EXPECT_STREQ(m.brace_end[3].code, "S3B");
  EXPECT_EQ(m.brace[4].factor, 3);
}

TEST_F(General, IpAndTheFigureValues) {
  ASSERT_EQ(load("*_IP_一般事項_*\nName\nPlace\nOwner\nDesigner\n1\n3 4\n0.5 2 0.3\n0 -1 0 30\n70 35 100 1\n"), 0);
  const TimberModel& m = d2w_model();
  EXPECT_STREQ(m.general_text_0, "Name");
  EXPECT_STREQ(m.general_text_3, "Designer");
  EXPECT_EQ(m.general[16].r, 2);  // line 7 comes after line 5
  EXPECT_EQ(m.general[8].r, 3);
  EXPECT_EQ(m.general[11].r, 0.3f);
  EXPECT_EQ(m.general[kD2wSnowSwitch].i, -1);
  EXPECT_EQ(m.general[kD2wSnowDepth].r, 30);
  EXPECT_EQ(m.general[kD2wSnowLongTermPercent].r, 70);
  EXPECT_EQ(m.general[12].r, 100);

  // The old key reads the same section.
  ASSERT_EQ(load(":GENERAL1\nA\nB\nC\nD\n1\n3 4\n0.5 7 0.3\n"), 0);
  // This section ends after its seventh line, together with the file, and the load still returns
  // 0. The 7 differs from the 2 of the first load, so a value left over from that load would fail
  // here.
  EXPECT_EQ(d2w_model().general[16].r, 7);
}

TEST_F(General, LineEndsAndTheLastLine) {
  // The header "***51**" asks for 50 span lines a direction, hence exactly 50 X and 50 Y lines.
  // One line more or less would shift the TAKA section and the closing tag behind them.
  const std::string body =
      "*_TATE_建物形状とスパン_*\n2 0 5 1 2 3 4\n5 6 -1 0\n0.91\n1.5\n" + lines(50, "X,1") + lines(50, "Y,2") +
      "*_TAKA_高さ_*\n1 2 3 4 5 6 7\n8 9 10 11\n12 13\n14 50 16\n" + kNextTag;
  ASSERT_EQ(load(body), 0);
  // The next load refills the same model object, so the first result has to be copied out. Copying
  // raw bytes also carries the padding, which a member-wise copy need not do and which the memcmp
  // below compares.
  TimberModel lf;
  std::memcpy(static_cast<void*>(&lf), &d2w_model(), sizeof lf);
  EXPECT_TRUE(next_tag_found());
  EXPECT_EQ(lf.height[kD2wFloor2Area].r, 50);
  EXPECT_EQ(lf.shape_flag, 0);

  // The header and title are converted too, so every line of the file ends in CR LF. A '\r' left
  // at the end of a stored text, such as the title or a span name, would make the byte comparison
  // fail.
  std::string crlf;
  for (char c : "***51**\nTitle\n" + body) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  ASSERT_EQ(d2w_load_bytes(crlf), 0);
  EXPECT_EQ(std::memcmp(&lf, &d2w_model(), sizeof lf), 0);

  // A last tag line without line end is still a tag: KABEMEN turns the shape flag 0 into 1.
  ASSERT_EQ(load(body.substr(0, body.size() - kNextTag.size()) + "*_KABEMEN_壁面仕様_*"), 0);
  // The shortened body leaves the flag at 0, as checked above for the full one, so a 1 can only
  // come from the final tag having been recognised. No row count follows that tag.
  EXPECT_EQ(d2w_model().shape_flag, 1);
}

TEST_F(General, TateSpans) {
  // These are the four lines TATE reads before its span lines. The span lines start directly
  // behind the last "0", which is why blanks in front of the first name are swallowed.
  const std::string head = "*_TATE_建物形状とスパン_*\n1 1 0 0 0 0 0\n0 0 0 0\n0.91\n0\n";
  struct Case {
    const char* line;
    const char* name;
    double length;
  } cases[] = {
      {"  Z1,0.5", "Z1", 0.5},        // the blanks of the first line go with line 4's "\n"
      {"Z9 0.5", "X1", 0.91},         // no comma: the default X1 and 0.91 stay
      {"ABCDEFGHIJ,1.8", "ABCDEFG", 1.8},
      {"表表表表,2", "表表表", 2},   // seven bytes at most, whole characters only
      {"A,x", "A", 0.91},             // a length that does not convert stays
  };
  for (const Case& c : cases) {
    // "***03**" means 3 - 1 = 2 span lines a direction. The case line and the first Q fill X slots
    // 0 and 1, the other two Q lines fill Y slots 0 and 1, and Y slot 2 keeps its default.
    ASSERT_EQ(load(head + c.line + "\n" + lines(3, "Q,5") + kNextTag, "***03**"), 0);
    const TimberModel& m = d2w_model();
    EXPECT_STREQ(m.span_name_x[0], c.name) << c.line;
    EXPECT_EQ(m.span_x[0], c.length) << c.line;
    EXPECT_STREQ(m.span_name_x[1], "Q");
    EXPECT_STREQ(m.span_name_y[0], "Q");
    EXPECT_STREQ(m.span_name_y[1], "Q");  // two span lines a direction under "***03**"
    EXPECT_STREQ(m.span_name_y[2], "Y3");
    EXPECT_TRUE(next_tag_found()) << c.line;
  }

  // 99 span lines a direction: 64 kept, the rest read and dropped.
  std::string spans;
  // Appended piece by piece: GCC 12 takes a literal inserted in front of a string, inlined into
  // the optimised address-sanitised build, for an overlapping copy.
  const auto span_line = [&spans](char axis, int k) {
    // For axis 'A' and k = 64 this appends "A64,64" and a line end. Name and length both carry the
    // line's number, so a slot shows which line filled it: slot 63 must hold A64 and 64.
    spans += axis;
    spans += std::to_string(k);
    spans += ',';
    spans += std::to_string(k);
    spans += '\n';
  };
  for (int k = 1; k <= 99; ++k) span_line('A', k);
  for (int k = 1; k <= 99; ++k) span_line('B', k);
  ASSERT_EQ(load(head + spans + kNextTag, "***100**"), 0);
  const TimberModel& m = d2w_model();
  EXPECT_STREQ(m.span_name_x[63], "A64");
  EXPECT_EQ(m.span_x[63], 64);
  EXPECT_STREQ(m.span_name_y[0], "B1");
  EXPECT_STREQ(m.span_name_y[63], "B64");
  EXPECT_TRUE(next_tag_found());

  // A meaningless header reads no span lines at all.
  ASSERT_EQ(load(head + "Z,9\n", "*******"), 0);
  // The two header characters are taken by their codes: '*' - '0' is -6, so the count is -60 - 6 -
  // 1 = -67. A negative count reads nothing, and "Z,9" is left behind without changing slot 0.
  EXPECT_STREQ(d2w_model().span_name_x[0], "X1");
}

TEST_F(General, LoadsWindAndPolicy) {
  std::string values;
  for (int v = 1; v <= 20; ++v) values += std::to_string(v) + " ";
  std::string shorts;
  for (int v = 1; v <= 20; ++v) shorts += "-1 ";
  ASSERT_EQ(load("*_KOTEI_固定荷重_*\n" + lines(1, "T0") + lines(1, "T1") + lines(1, "T2") + lines(10, "Tn") +
                 "*_KO2TEI_固定荷重2_*\n" + lines(27, ":load") + lines(4, shorts) +
                 "*_KAZEMEN_風見付け面積_*\n3\n" + values + "\n" + values + "\n" +
                 "*_HOUSIN_設計方針_*\n4\n" + values + "\n" +
                 "*_KEISAN_計算用データ_*\n2 3\n1.5 6 7 8 9 10 11 12\n"),
            0);
  const TimberModel& m = d2w_model();
  EXPECT_STREQ(m.load_text[3], "T0");  // roof, ceiling, then the floors
  EXPECT_STREQ(m.load_text[4], "T1");
  EXPECT_STREQ(m.load_text[0], "T2");
  // The leading ':' is dropped. The 27 texts start at slot 13, so the last one lands in slot 13 +
  // 27 - 1 = 39.
  EXPECT_STREQ(m.load_text[13], "load");
  EXPECT_STREQ(m.load_text[39], "load");
  // The 16 bits of -1 are FFFF and the upper half of the cell stays zero, which reads as 65535.
  // Code that tests such a cell for -1 does not match a value from this section.
  EXPECT_EQ(m.load_item_a[7], 65535);  // "%hd" into a 32-bit cell
  EXPECT_EQ(m.load_item_b[2], 65535);
  EXPECT_EQ(m.load_item_b[41], 65535);
  EXPECT_EQ(m.load_item_b[42], 0);
  EXPECT_EQ(m.height[16].i, 3);
  // Both KAZEMEN value lines run from 1 to 20, so an expected value is also its position in the
  // line. Position 7 of the first line goes to wind[4], which leaves wind_area[6] at 0.
  struct Cell {
    const float* at;
    float value;
  } cells[] = {
      {&m.wind_area[0], 1},  {&m.wind_area[5], 6},  {&m.wind[4].r, 7},  {&m.wind[16].r, 8},
      {&m.wind[11].r, 9},    {&m.wind[23].r, 10},   {&m.wind[6].r, 15}, {&m.wind[25].r, 18},
      {&m.wind_area[18], 19}, {&m.wind_area[19], 20}, {&m.wind_area[20], 1}, {&m.wind[28].r, 7},
      {&m.wind[47].r, 10},   {&m.wind[49].r, 18},   {&m.wind_area[39], 20}, {&m.wind_area[6], 0},
  };
  for (const Cell& c : cells) EXPECT_EQ(*c.at, c.value) << (c.at - &m.wind[0].r);
  EXPECT_EQ(m.design[10].i, 4);
  EXPECT_EQ(m.design[14].i, 1);
  EXPECT_EQ(m.design[24].i, 11);
  EXPECT_EQ(m.design[11].r, 2);
  EXPECT_EQ(m.design[51].r, 1.5f);
  EXPECT_EQ(m.design[30].i, 6);
  EXPECT_EQ(m.design[50].r, 12);
}

TEST_F(General, Zairyou) {
  // A text costs its characters plus two, a double-byte character counting once. Texts are read
  // until the sum reaches the budget, and the first is read even for a budget of 0. With 9, "abc"
  // costs 5, "defg" brings the sum to 11 and "h" is not taken.
  struct Case {
    const char* budget;
    const char* texts;
    int lines;
  } cases[] = {
      {"0", "one\ntwo\n", 1},
      {"5", "あいう\nnext\n", 1},   // three double-byte characters and the line end count 5
      {"6", "あいう\nnext\n", 2},
      {"9", "abc\ndefg\nh\n", 2},    // 5 and 6
  };
  for (const Case& c : cases) {
    ASSERT_EQ(load(std::string("*_ZAIRYOU_使用材料_*\n") + c.budget + "\n" + c.texts + "1 2\n3 4 5 6 7 8 9\n"), 0);
    // In three of the four cases a text is left over and is met where the number lines are
    // expected, so only the count is checked here. The load after the loop uses a budget that
    // consumes its texts exactly.
    EXPECT_EQ(d2w_model().material_line_count, c.lines) << c.budget;
  }
  ASSERT_EQ(load("*_ZAIRYOU_使用材料_*\n9\nabc\ndefg\n1 2\n3 4 5 6 7 8 9\n"), 0);
  const TimberModel& m = d2w_model();
  EXPECT_STREQ(m.material_text[1], "defg");
  // The two values of this line are stored in reverse: the first goes to design[1] and the second
  // to design[0].
  EXPECT_EQ(m.design[1].i, 1);
  EXPECT_EQ(m.design[0].i, 2);
  EXPECT_EQ(m.design[8].r, 9);

  // A budget beyond the file stops at its end, with 64 texts at most.
  ASSERT_EQ(load("*_ZAIRYOU_使用材料_*\n100000\n" + lines(100, "x")), 0);
  // The 100 texts cost 1 + 2 each, 300 in all, so it is the end of the file and not the budget
  // that stops the reading.
  EXPECT_EQ(d2w_model().material_line_count, 64);
  EXPECT_STREQ(d2w_model().material_text[63], "x");
}

TEST_F(General, TimberStresses) {
  // Builds six pairs of a name line and a value line. Only the first value of rows five and six
  // varies; their other values stay 1, to show that these have no influence on the count.
  auto mokuzai = [](const char* fifth, const char* sixth) {
    return "*_MOKUZAI_木材応力度_*\n" + lines(1, "a") + lines(1, "1 2 3 4 5 6 rest") + lines(3, "b\n7 0 0 0 0 0") +
           "e\n" + fifth + " 1 1 1 1 1\nf\n" + sixth + " 1 1 1 1 1\n";
  };
  ASSERT_EQ(load(mokuzai("0", "0")), 0);
  EXPECT_EQ(d2w_model().stress_count, 4);
  EXPECT_STREQ(d2w_model().stress_name[0], "a");
  EXPECT_EQ(d2w_model().stress_row[0][5], 6);
  EXPECT_STREQ(d2w_model().stress_name[5], "f");
  // The count is the position of the last row whose first value is not zero, and 0.00002 is
  // already enough. Row five still starts with 0 but is included, giving 6 and not 5.
  ASSERT_EQ(load(mokuzai("0", "0.00002")), 0);
  EXPECT_EQ(d2w_model().stress_count, 6);
  ASSERT_EQ(load("*_MOKUZAI_木材応力度_*\n" + lines(6, "n\n0 0 0 0 0 0")), 0);
  EXPECT_EQ(d2w_model().stress_count, 0);

  std::string row20;
  for (int v = 1; v <= 20; ++v) row20 += std::to_string(v) + " ";
  ASSERT_EQ(load(mokuzai("0", "0") + "*_MOKU4ZAI_木材4応力度_*\n" + lines(10, ":name\n" + row20) +
                 "*_MOKUTANZAI_木材応力度(短期)_*\n" + lines(6, "1 2 3 4 5 6") +
                 "*_MOKU3ZAI_木材3応力度_*\n" + lines(6, "1 2 3 4 5 6 7 8") + kNextTag),
            0);
  const TimberModel& m = d2w_model();
  // MOKUZAI with these arguments gave 4 above, so a later section raises the count. It ends at 6
  // even though MOKU4ZAI fills rows 6 to 15.
  EXPECT_EQ(m.stress_count, 6);
  EXPECT_STREQ(m.stress_name[15], "name");
  EXPECT_EQ(m.stress_row[15][19], 20);
  // MOKUTANZAI and MOKU3ZAI extend the same six rows sideways: the short-term values take columns
  // 6 to 11, and the eight values of MOKU3ZAI take columns 12 to 19.
  EXPECT_EQ(m.stress_row[5][11], 6);
  EXPECT_EQ(m.stress_row[5][19], 8);
  EXPECT_TRUE(next_tag_found());
}

TEST_F(General, CountedListsStopAtTheirTables) {
  // One record is 16 lines: eight texts, 80 integers and 80 reals. That is why index 79 holds the
  // last 20 in both number arrays.
  std::string rec = lines(8, ":t") + lines(4, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20") +
                    lines(4, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20");
  std::string many;
  for (int k = 0; k < 52; ++k) many += rec;
  ASSERT_EQ(load("*_GSTBL_算定用梁背_*\n70\n" + lines(70, "7.5") + "*_KGJYOULIST_基礎梁条件リスト_*\n52\n" + many +
                 "*_JINTUUKOULIST_基礎梁人通口リスト_*\n1\n" + rec + kNextTag),
            0);
  const TimberModel& m = d2w_model();
  // Of 70 depths 64 are kept, and the record list also gives more than is checked, 52 against a
  // last slot of 49. The surplus must still be read, or the JINTUUKOULIST tag would not be met.
  EXPECT_EQ(m.beam_depth_count, 64);
  EXPECT_EQ(m.beam_depth[63], 7.5f);
  EXPECT_STREQ(m.foundation_condition[49].text[7], "t");
  EXPECT_EQ(m.foundation_condition[49].i[79], 20);
  EXPECT_EQ(m.foundation_condition[49].r[79], 20);
  EXPECT_EQ(m.manhole[0].i[1], 2);
  EXPECT_EQ(m.manhole[1].i[0], 1);  // the default of the records the file does not give
  EXPECT_TRUE(next_tag_found());

  // A count far beyond the file ends at its end.
  ASSERT_EQ(load("*_GSTBL_算定用梁背_*\n2000000000\n1\nx\n"), 0);
  // The single usable line replaces the default 10.5 before the text "x" and the end of the file
  // are met, although the count promises two billion.
  EXPECT_EQ(d2w_model().beam_depth[0], 1);
}

TEST_F(General, NodeMoves) {
  // A record gives the grid position as x then y, counted from 1, and then the two moves. The
  // valid range is 1 to 52, so 53 and 0 are off the grid.
  ASSERT_EQ(load("*_SETUTENIDOU_節点移動_*\n4\n3 5 0.25 -0.5 0 0 0 0 0 0 0 0 0 0 0 0\n"
                 "53 1 9 9 0 0 0 0 0 0 0 0 0 0 0 0\n0 1 9 9 0 0 0 0 0 0 0 0 0 0 0 0\n"
                 "52 52 1 2 0 0 0 0 0 0 0 0 0 0 0 0\n" +
                 kNextTag),
            0);
  D2wState& s = d2w_state();
  for (int storey = 0; storey < kD2wStoreys; ++storey) {
    // The indexes are row then column, so "3 5" becomes [4][2]. The section names no storey, and
    // the move is applied to all of them.
    EXPECT_EQ(s.nodes[storey][4][2].move_x, 0.25);
    EXPECT_EQ(s.nodes[storey][4][2].move_y, -0.5);
    EXPECT_EQ(s.nodes[storey][51][51].move_y, 2);
  }
  EXPECT_EQ(s.nodes[0][0][0].move_x, 0);  // off-grid moves are dropped
  EXPECT_TRUE(next_tag_found());
}

}  // namespace
}  // namespace d2w_test
