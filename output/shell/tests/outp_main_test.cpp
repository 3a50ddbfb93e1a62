// Output program start-up helpers: the calculation date text, blanks cut, the project number of
// the command line, the window placement kept in the configuration file.
#include "output/shell/outp_main.h"

#include <gtest/gtest.h>

#include "common/platform/profile.h"
#include "output/shell/tests/outp_test_support.h"

namespace {

using outp_test::OutpTest;

TEST(OutpMain, CalculationDateText) {
  struct Case {
    const char* date;
    const char* time;
    const char* text;
  } cases[] = {
      {"07/21/09", "13:45:10", "09/07/21 13:45"},
      {"12/31/99", "00:00:59", "99/12/31 00:00"},
      {"07/21/09", "", ""},                     // no time: no text at all
      {"20090721", "13:45:10", "20090721 13:45"},  // no '/': the date as it stands
      {"07/21/09", "9:05", "09/07/21 9:05"},    // one ':' only: the time as it stands
      {"", "13:45:10", " 13:45"},
  };
  for (const Case& c : cases) {
    Ccpm ccpm{};
    std::snprintf(ccpm.run_date, sizeof ccpm.run_date, "%s", c.date);
    std::snprintf(ccpm.run_time, sizeof ccpm.run_time, "%s", c.time);
    char out[32];
    std::memset(out, 'x', sizeof out);
    outp_calc_date(ccpm, out, sizeof out);
    EXPECT_STREQ(out, c.text) << c.date << " " << c.time;
  }
  // Nine bytes of date and time without a NUL: only eight of each are taken.
  Ccpm full{};
  std::memcpy(full.run_date, "07/21/099", 9);
  std::memcpy(full.run_time, "13:45:109", 9);
  char out[32];
  outp_calc_date(full, out, sizeof out);
  EXPECT_STREQ(out, "09/07/21 13:45");
  char small[6];
  outp_calc_date(full, small, sizeof small);
  EXPECT_STREQ(small, "09/07");
}

TEST(OutpMain, TrimRightCutsBlanksOnly) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"物件名 : テスト物件   ", "物件名 : テスト物件"}, {"   ", ""}, {"", ""}, {"a\t ", "a\t"}, {"a b", "a b"}};
  for (const Case& c : cases) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", c.in);
    outp_trim_right(buf);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
}

TEST(OutpMain, ProjectNumberOfTheCommandLine) {
  struct Case {
    const char* cmdline;
    int n;
  } cases[] = {{"7", 7}, {"300", 300}, {"301", 301}, {"0", 0}, {"abc", 0}, {"", 0}, {"12abc", 12},
               {"-5", 0}, {"99999999999999999999", 100000}};
  for (const Case& c : cases) EXPECT_EQ(outp_command_project(c.cmdline), c.n) << c.cmdline;
}

class Placement : public OutpTest {};

TEST_F(Placement, StoredValuesAreClampedOrLeftToTheSystem) {
  const int d = kOutpPlaceDefault;
  struct Case {
    const char* keys;
    OutpPlacement p;
  } cases[] = {
      {"", {100, 100, d, d}},
      {"w_outp_x=801\r\nw_outp_y=601\r\nw_outp_w=199\r\nw_outp_h=199\r\n", {100, 100, d, d}},
      {"w_outp_x=-6\r\nw_outp_y=-6\r\n", {100, 100, d, d}},
      {"w_outp_x=-5\r\nw_outp_y=600\r\nw_outp_w=200\r\nw_outp_h=700\r\n", {-5, 600, 200, 700}},
      {"w_outp_x=800\r\nw_outp_y=0\r\nw_outp_w=abc\r\n", {800, 0, d, d}},
  };
  for (const Case& c : cases) {
    put("windows/ODRIX4.INI", std::string("C:\\ODRIX4\\\r\n[WINDOW]\r\n") + c.keys);
    OutpPlacement p = outp_read_placement();
    EXPECT_EQ(p.x, c.p.x) << c.keys;
    EXPECT_EQ(p.y, c.p.y) << c.keys;
    EXPECT_EQ(p.width, c.p.width) << c.keys;
    EXPECT_EQ(p.height, c.p.height) << c.keys;
  }
}

}  // namespace
