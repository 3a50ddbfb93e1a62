// Tests of the timber data file reader: lines, formatted reads and their failures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "input/timber/d2w_file.h"

namespace {

D2wFile over(const std::string& bytes) {
  D2wFile f;
  f.open_bytes(bytes);
  return f;
}

TEST(D2wFile, LinesLoseOnlyTheirLineEnd) {
  struct Case {
    std::string bytes;
    int limit;
    std::string first;
    bool ended;
    std::string second;  // the next line ("<end>" when there is none)
  } cases[] = {
      {"abc\r\ndef", 128, "abc", true, "def"},
      {"abc\ndef\n", 128, "abc", true, "def"},
      {"abc", 128, "abc", false, "<end>"},              // a last line without line end
      {"a\rb\n", 128, "a\rb", true, "<end>"},           // a lone CR is text
      {"\n\n", 128, "", true, ""},
      {"abcdefgh\nX\n", 5, "abcd", true, "X"},          // the rest of a long line is dropped
      {"ab表\nX\n", 4, "ab", true, "X"},                // never half a double-byte character
      {"ab表\nX\n", 5, "ab表", true, "X"},
      {std::string("a\0b\nX\n", 6), 128, "a", true, "X"},  // a NUL ends the text
  };
  for (const Case& c : cases) {
    D2wFile f = over(c.bytes);
    std::string line;
    bool ended = false;
    ASSERT_TRUE(f.read_line(line, c.limit, &ended)) << c.bytes;
    EXPECT_EQ(line, c.first) << c.bytes;
    EXPECT_EQ(ended, c.ended) << c.bytes;
    std::string next = f.read_line(line, c.limit) ? line : "<end>";
    EXPECT_EQ(next, c.second) << c.bytes;
  }
  D2wFile empty = over("");
  std::string line = "x";
  EXPECT_FALSE(empty.read_line(line, 128));
  EXPECT_EQ(line, "");
}

TEST(D2wFile, IntegerConversions) {
  struct Case {
    const char* text;
    int32_t as_d;      // "%d"
    int16_t as_hd;     // "%hd"
    int32_t as_cell;   // "%hd" into a zeroed 32-bit cell
  } cases[] = {
      {"12", 12, 12, 12},
      {"  \n\t-1", -1, -1, 65535},
      {"+7", 7, 7, 7},
      {"70000", 70000, 4464, 4464},
      {"2147483648", -2147483647 - 1, 0, 0},
      {"99999999999999999999", -1, -1, 65535},       // clamped to the 64-bit maximum
      {"-99999999999999999999", 0, 0, 0},            // clamped to the 64-bit minimum
      {"12abc", 12, 12, 12},
  };
  for (const Case& c : cases) {
    int32_t d = 5, cell = 0;
    int16_t h = 5;
    D2wFile f1 = over(c.text), f2 = over(c.text), f3 = over(c.text);
    EXPECT_TRUE(D2wScan(f1).d(d).ok()) << c.text;
    EXPECT_TRUE(D2wScan(f2).hd(h).ok()) << c.text;
    EXPECT_TRUE(D2wScan(f3).hd(cell).ok()) << c.text;
    EXPECT_EQ(d, c.as_d) << c.text;
    EXPECT_EQ(h, c.as_hd) << c.text;
    EXPECT_EQ(cell, c.as_cell) << c.text;
  }
  // "%hd" into a cell keeps its high half.
  int32_t cell = 0x12340000;
  D2wFile f = over("1");
  D2wScan(f).hd(cell);
  EXPECT_EQ(cell, 0x12340001);
}

TEST(D2wFile, RealConversions) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"0.91", true, 0.91}, {"-.5", true, -0.5}, {"1.5e3", true, 1500}, {"7", true, 7},
      {"1e999", true, HUGE_VAL}, {"-1e999", true, -HUGE_VAL}, {"abc", false, 0}, {"", false, 0},
      {"   ", false, 0},
  };
  for (const Case& c : cases) {
    D2wFile f = over(c.text);
    double lf = 0;
    EXPECT_EQ(D2wScan(f).lf(lf).ok(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(lf, c.value) << c.text;
    }
  }
  D2wFile f = over("1e300 -1e300 3.5");
  float a = 0, b = 0, c = 0;
  D2wScan(f).g(a).g(b).g(c);
  EXPECT_EQ(a, HUGE_VALF);  // beyond a float: its infinity
  EXPECT_EQ(b, -HUGE_VALF);
  EXPECT_EQ(c, 3.5f);
}

TEST(D2wFile, FailedConversionStopsTheReadWhereItFailed) {
  D2wFile f = over("1 x 3\nnext\n");
  int32_t a = 0, b = -9, c = -9;
  D2wScan s(f);
  s.d(a).d(b).d(c).nl();
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -9);
  EXPECT_EQ(c, -9);
  std::string line;
  ASSERT_TRUE(f.read_line(line, 128));
  EXPECT_EQ(line, "x 3");  // the next read starts at the offending character

  // The end of the bytes fails a conversion too.
  D2wFile g = over("4\n");
  D2wScan t(g);
  t.d(a).d(b);
  EXPECT_FALSE(t.ok());
  EXPECT_EQ(a, 4);
}

TEST(D2wFile, ValuesSpanLinesAndAFinalLineEndSwallowsBlanks) {
  D2wFile f = over("1\n  2 3\n   text\n");
  int32_t a = 0, b = 0, c = 0;
  EXPECT_TRUE(D2wScan(f).d(a).d(b).d(c).nl().ok());
  EXPECT_EQ(a + b + c, 6);
  std::string line;
  ASSERT_TRUE(f.read_line(line, 128));
  EXPECT_EQ(line, "text");  // its leading blanks went with the "\n"

  // Without the final "\n" the rest of the number line comes back as an empty line.
  D2wFile g = over("5\n  text\n");
  D2wScan(g).d(a);
  ASSERT_TRUE(g.read_line(line, 128));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(g.read_line(line, 128));
  EXPECT_EQ(line, "  text");
}

}  // namespace
