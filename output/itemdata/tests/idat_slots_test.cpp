// The slot writer and the read policy of the item data builders: writes that do not fit the
// template are dropped and listed, texts are cut whole, failed reads leave cleared records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/storage/tests/storage_fixture.h"
#include "common/tables/mokup.h"
#include "output/itemdata/tests/idat_fixture.h"

namespace {

using idat_test::IdatTest;

constexpr int kRow = 10;  // any text row: its template is replaced by the small END fixture

class IdatSlotTest : public IdatTest {
 protected:
  void SetUp() override {
    IdatTest::SetUp();
    clear_row(kRow);
    ASSERT_EQ(load_text(kRow, ws_fixture::kEnd, 2), 0);  // text 0, short 1, real 2; two lines
  }
};

TEST_F(IdatSlotTest, WritesOnlyWhatTheTemplateDeclares) {
  struct Case {
    const char* what;
    void (*put)();
    bool kept;
  };
  const Case cases[] = {
      {"a text into the text field", [] { idat_put_text(kRow, 0, 1, "%s", "abc"); }, true},
      {"a short into the short field", [] { idat_put_short(kRow, 1, 0, 7); }, true},
      {"a real into the real field", [] { idat_put_real(kRow, 2, 1, 1.5f); }, true},
      {"a long into the short field", [] { idat_put_long(kRow, 1, 0, 7); }, false},
      {"a text into the real field", [] { idat_put_text(kRow, 2, 0, "x"); }, false},
      {"a field past the template's fields", [] { idat_put_short(kRow, 3, 0, 1); }, false},
      {"a negative field", [] { idat_put_short(kRow, -1, 0, 1); }, false},
      {"the line at the capacity", [] { idat_put_text(kRow, 0, 2, "x"); }, false},
      {"a negative line", [] { idat_put_real(kRow, 2, -1, 1); }, false},
      {"a row without a template", [] { idat_put_text(kRow + 1, 0, 0, "x"); }, false},
  };
  for (const Case& c : cases) {
    idat_reset();
    c.put();
    EXPECT_EQ(idat_state().dropped.empty(), c.kept) << c.what;
  }
  EXPECT_EQ(text(kRow, 0, 1), "abc");
  EXPECT_EQ(shorts(kRow, 1, 0), 7);
  EXPECT_EQ(reals(kRow, 2, 1), 1.5f);

  idat_reset();
  idat_put_long(kRow, 1, 0, 7);
  ASSERT_EQ(idat_state().dropped.size(), 1u);
  const IdatDrop d = idat_state().dropped[0];
  EXPECT_EQ(d.row, kRow);
  EXPECT_EQ(d.field, 1);
  EXPECT_EQ(d.line, 0);
  EXPECT_EQ(d.type, kFieldLong);
}

TEST_F(IdatSlotTest, CutsALongTextWithoutSplittingADoubleByteCharacter) {
  struct Case {
    std::string value, kept;
  };
  const std::string a98(98, 'a');
  const Case cases[] = {
      {a98 + "あ", a98},                       // the character would need bytes 98 and 99
      {std::string(99, 'b') + "c", std::string(99, 'b')},
      {std::string(150, 'd'), std::string(99, 'd')},
      {std::string(97, 'e') + "あ", std::string(97, 'e') + "あ"},
  };
  for (const Case& c : cases) {
    idat_put_text(kRow, 0, 0, "%s", c.value.c_str());
    EXPECT_EQ(text(kRow, 0, 0), c.kept) << c.value.size();
  }
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(IdatSlotTest, AFailedReadLeavesAClearedRecord) {
  Mokup m;
  std::memset(&m, 0xA5, sizeof m);
  EXPECT_FALSE(idat_read(F_MOKUP, 0, m));  // the table has no record
  EXPECT_EQ(m.first_page[0], 0);
  EXPECT_EQ(m.first_page[kMokupEntries - 1], 0);
}

TEST_F(IdatSlotTest, ARecordLargerThanTheBufferIsNotRead) {
  // A table file of another release whose header gives records of 4,096 bytes: the record
  // comes in the table's own 2,048 bytes, and never into a buffer smaller than those.
  put(std::string(kProject) + "MOKUP.DAT", storage_test::header_bytes("MOKUP", 4096, 1) + std::string(4096, '\x01'));
  Mokup m;
  EXPECT_TRUE(idat_read(F_MOKUP, 0, m));
  EXPECT_EQ(m.first_page[0], 0x01010101);
  EXPECT_EQ(m.first_page[kMokupEntries - 1], 0x01010101);
  std::vector<char> small(sizeof(Mokup) - 1, 'x');
  EXPECT_FALSE(idat_read(F_MOKUP, 0, small.data(), small.size()));
  EXPECT_EQ(small[0], 0);
}

TEST_F(IdatSlotTest, FixedWidthTextsStopAtTheirField) {
  const char full[4] = {'a', 'b', 'c', 'd'};  // no NUL inside the field
  EXPECT_EQ(idat_text(full), "abcd");
  const char shorter[4] = {'a', 0, 'c', 'd'};
  EXPECT_EQ(idat_text(shorter), "a");
}

}  // namespace
