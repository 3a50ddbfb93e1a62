// Value text of a field: the formats by type, rounding half away from zero, and widths from
// a template that do not fit the buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "output/report/itm_engine.h"
#include "output/report/tests/itm_fixtures.h"

namespace {

using itm_fixture::ItmTest;

// One field of each type; placeholders X of the width in the case.
class Format : public ItmTest {
 protected:
  static constexpr int kRow = 13;
  // A template of one field of type/flags def placed on a placeholder of text xs.
  std::string field_text(const std::string& def, const std::string& xs, void (*set)(int)) {
    clear_row(kRow);
    EXPECT_EQ(load_records(kRow, "1\n1\n" + def + "\nDDEF\n " + xs + "\nEND\n", 1), 0);
    set(kRow);
    char buffer[100];
    std::memset(buffer, '#', sizeof buffer);
    buffer[99] = '\0';
    itm_format_field(kRow, 0, 0, buffer, sizeof buffer);
    return buffer;
  }
};

TEST_F(Format, EachTypeByItsPlaceholder) {
  struct Case {
    const char* what;
    const char* def;  // type.placeholder.flag.
    const char* xs;
    void (*set)(int);
    const char* want;
  } cases[] = {
      {"rounded real 6.2", "3.1.1.", "XXX.XX", [](int r) { itm_fixture::set_real(r, 0, 0, 1.234f); }, "  1.23"},
      {"rounded negative", "3.1.1.", "XXX.XX", [](int r) { itm_fixture::set_real(r, 0, 0, -1.236f); }, " -1.24"},
      {"rounded half away", "3.1.1.", "XX.X", [](int r) { itm_fixture::set_real(r, 0, 0, -2.25f); }, "-2.3"},
      {"unrounded real %6.2f", "3.1.0.", "XXX.XX", [](int r) { itm_fixture::set_real(r, 0, 0, 1.236f); }, "  1.24"},
      // No value prints as nan, inf or -0.00.
      {"not a number", "3.1.0.", "XXX.XX", [](int r) { itm_fixture::set_real(r, 0, 0, -std::nanf("")); }, "  0.00"},
      {"infinite", "3.1.0.", "XXX.XX", [](int r) { itm_fixture::set_real(r, 0, 0, -INFINITY); }, "  0.00"},
      {"small negative", "3.1.0.", "XXX.XX", [](int r) { itm_fixture::set_real(r, 0, 0, -0.004f); }, "  0.00"},
      {"rounded small negative", "3.1.1.", "XX.X", [](int r) { itm_fixture::set_real(r, 0, 0, -0.04f); }, " 0.0"},
      {"negative zero", "3.1.1.", "XX.X", [](int r) { itm_fixture::set_real(r, 0, 0, -0.0f); }, " 0.0"},
      {"long of eight X", "2.1.", "XXXXXXXX", [](int r) { itm_fixture::set_long(r, 0, 0, 1234); }, "    1234"},
      {"short", "4.1.0.", "XXXX", [](int r) { itm_fixture::set_short(r, 0, 0, -12); }, " -12"},
      {"text right", "1.10.1.0.", "XXXXXXXXXX", [](int r) { itm_fixture::set_text(r, 0, 0, "壁A"); }, "壁A"},
      {"text %-s", "1.10.1.1.", "XXXXXXXXXX", [](int r) { itm_fixture::set_text(r, 0, 0, "W1"); }, "W1"},
  };
  for (const Case& c : cases) EXPECT_EQ(field_text(c.def, c.xs, c.set), c.want) << c.what;
}

TEST_F(Format, WidthsBeyondTheBufferAreCutToIt) {
  std::string xs(150, 'X');
  for (const char* def : {"2.1.", "4.1.0.", "3.1.0.", "3.1.1."}) {
    std::string text = field_text(def, xs, [](int) {});
    EXPECT_EQ(text.size(), 99u) << def;
    EXPECT_EQ(text.back(), '0') << def;
  }
  // A small buffer takes the start of the value.
  char small[5];
  itm_format_rounded(150.2, 1.5f, small, sizeof small);
  EXPECT_STREQ(small, "1.50");
  itm_format_rounded(3.1, 12345.0f, small, sizeof small);
  EXPECT_STREQ(small, "1234");
}

TEST_F(Format, RecordsBeyondTheValuesAndOtherTypesWriteNothingOfThem) {
  EXPECT_EQ(field_text("2.1.", "XXXX", [](int r) { itm_fixture::set_long(r, 0, 0, 7); }), "   7");
  char buffer[100] = "stale";
  itm_format_field(kRow, 0, 1, buffer, sizeof buffer);  // one record only
  EXPECT_STREQ(buffer, "");
  std::strcpy(buffer, "kept");
  itw_row(kRow)->fields[0].type = 9;
  itm_format_field(kRow, 0, 0, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "kept");
  itw_row(kRow)->fields[0].type = kFieldLong;
}

TEST(FormatRounded, HugeAndOddValuesAreWrittenWithoutOverflowOrANonNumber) {
  char text[100];
  itm_format_rounded(6.2, 3.0e30f, text, sizeof text);
  EXPECT_GT(std::strlen(text), 30u);  // as it is, not rounded
  itm_format_rounded(6.2, std::nanf(""), text, sizeof text);
  EXPECT_STREQ(text, "  0.00");
  itm_format_rounded(6.2, INFINITY, text, sizeof text);
  EXPECT_STREQ(text, "  0.00");
}

}  // namespace
