/*
 * Checks the Shift-JIS helpers and the CP932, UTF-8 and UTF-32 conversions on strings picked for
 * bytes that are easy to misread. Several characters end in a trail byte that is also an ASCII
 * letter or backslash, so code that walks single bytes gives a wrong result here. The tests share
 * no state.
 */
#include "common/platform/text.h"

#include <gtest/gtest.h>

using namespace plat;

TEST(Text, LiteralsAreShiftJis) {
  EXPECT_EQ(std::string("エラー"), std::string("\x83\x47\x83\x89\x81\x5B"));
  EXPECT_EQ(std::string("ソ"), std::string("\x83\x5C"));
}

TEST(Text, LeadBytes) {
  struct Case { unsigned char c; bool lead; } cases[] = {
      {0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false}, {0xDF, false},
      {0xE0, true}, {0xFC, true}, {0xFD, false}, {'A', false}, {'\\', false}};
  for (auto& c : cases) EXPECT_EQ(sjis_lead(c.c), c.lead) << int(c.c);
}

TEST(Text, CutNeverSplitsADoubleByteCharacter) {
  std::string s = "壁リスト";  // 8 bytes
  // With n = 5 the fifth byte is only the lead of the third character, so the cut falls back to 4
  // bytes.
  struct Case { size_t n; std::string want; } cases[] = {
      {0, ""}, {1, ""}, {2, "壁"}, {3, "壁"}, {5, "壁リ"}, {8, "壁リスト"}, {20, "壁リスト"}};
  for (auto& c : cases) EXPECT_EQ(sjis_cut(s, c.n), c.want) << c.n;
  EXPECT_EQ(sjis_cut("AB壁", 3), "AB");
  // Half-width katakana are single bytes.
  EXPECT_EQ(sjis_cut("\xB1\xB2\xB3", 2), "\xB1\xB2");
}

TEST(Text, FindStepsOverTrailBytes) {
  std::string s = "ソ\\x";  // 83 5C 5C 78
  // Offset 1 is also 5C, but as the trail byte of the first character; the real backslash is at 2.
  EXPECT_EQ(sjis_find(s, '\\'), 2u);
  EXPECT_EQ(sjis_find("表/", '/'), 2u);
  EXPECT_EQ(sjis_find("abc", ','), std::string::npos);
}

TEST(Text, CaseFoldingLeavesDoubleByteAlone) {
  // 82 61 is the full-width 'Ａ'; its trail byte is 'a' and must not be folded.
  EXPECT_EQ(sjis_upper("zd\x82\x61"), "ZD\x82\x61");
  EXPECT_TRUE(sjis_iequal("Zmast", "zMAST"));
  // The trail bytes 61 and 41 differ like 'a' and 'A', yet these are two different characters.
  EXPECT_FALSE(sjis_iequal("\x82\x61", "\x82\x41"));
}

TEST(Text, RoundTrips) {
  std::string sj = "壁A ｱ表ソ";
  bool ok = false;
  std::string u8 = cp932_to_utf8(sj, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(u8, "\xE5\xA3\x81" "A \xEF\xBD\xB1\xE8\xA1\xA8\xE3\x82\xBD");
  EXPECT_EQ(utf8_to_cp932(u8, &ok), sj);
  EXPECT_TRUE(ok);
  std::u32string u32 = cp932_to_utf32(sj);
  EXPECT_EQ(u32, U"\u58C1A \uFF71\u8868\u30BD");
  EXPECT_EQ(utf32_to_cp932(u32), sj);
}

TEST(Text, BadInputIsReplacedNotDropped) {
  bool ok = true;
  EXPECT_EQ(cp932_to_utf8("a\x81", &ok), "a?");  // lone lead byte at the end
  EXPECT_FALSE(ok);
  // The four UTF-8 bytes are one character and give one '?', not four.
  EXPECT_EQ(utf8_to_cp932("x\xF0\x9F\x98\x80y", &ok), "x?y");  // no such character in CP932
  EXPECT_FALSE(ok);
}
