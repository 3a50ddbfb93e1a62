// Tests of the record-file kind table.
#include <gtest/gtest.h>

#include <string>

#include "common/storage/af_kinds.h"

namespace {

// Each listed row is compared with the base table at the index of its kind. EXPECT_STREQ compares
// the characters of the names, so two copies of a name at different addresses still match.
TEST(AfKinds, RowsOfTheTable) {
  struct Case {
    int kind;
    const char* name;
    int32_t size;
    int32_t word;
    int32_t count;
  };
  const Case cases[] = {
      {0, "V8CONC.DAT", 104, 1, 15},      {3, "V8BOLT.DAT", 192, 1, 5},      {4, "V8JOIN.DAT", 172, 1, 0},
      {8, "V8SUMI.DAT", 160, 1, 100},     {14, "V8DATA.ENV", 82032, 1, 0},   {16, "V8EXEC.ENV", 16000, 1, 0},
      {19, "V8ROOM.DAT", 52, 1, 40},      {40, "V8CSL.DAT", 0, 1, 0},        {174, ".dazum", 4360, 1, 0},
      {199, "V8DAMY.DAT", 4, 1, 0},       {274, "FTOUTF.DAT", 180, 2, 0},    {296, "FTPMAS.DAT", 206584, 1, 0},
      {390, "V8CONC1.DAT", 104, 1, 15},   {402, "SKSWL.DAT", 549, 1, 0},     {440, "Q9DEV", 4, 1, 0},
      {532, "FTPMAS2.DAT", 206584, 1, 0}, {546, "TSTGP97S.DAT", 10416, 1, 0}, {547, "V8DAMY.DAT", 4, 1, 0},
      {699, "V8DAMY.DAT", 4, 1, 0},
  };
  const AfKindTable& t = af_kinds_base();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_STREQ(t.kinds[c.kind].name, c.name);
    EXPECT_EQ(t.kinds[c.kind].record_size, c.size);
    EXPECT_EQ(t.kinds[c.kind].header_word, c.word);
    EXPECT_EQ(t.kinds[c.kind].default_count, c.count);
  }
}

TEST(AfKinds, OnlyFtoutfHasHeaderWordTwoAndEveryKindHasAName) {
  const AfKindTable& t = af_kinds_base();
  for (int k = 0; k < kAfKindCount; ++k) {
    // ASSERT stops the test here, because building the std::string below from a null pointer would
    // be undefined.
    ASSERT_NE(t.kinds[k].name, nullptr);
    EXPECT_FALSE(std::string(t.kinds[k].name).empty());
    EXPECT_EQ(t.kinds[k].header_word, k == kAfKindFtoutf ? 2 : 1);
    // Zero is a legal size: kind 40 has records of 0 bytes in the row test above.
    EXPECT_GE(t.kinds[k].record_size, 0);
  }
}

TEST(AfKinds, PatchedTableChangesOnlyThePatchedKinds) {
  // A null name in a patch keeps the base name, so kind 99 stays "V8BSL.DAT" while its size
  // becomes 348. The patch for 480 replaces both.
  const AfKindPatch patches[] = {{99, nullptr, 348}, {480, "B0HANTEI2.DAT", 12}};
  AfKindTable t;
  ASSERT_TRUE(af_kinds_patched(af_kinds_base(), patches, 2, t));
  EXPECT_EQ(t.kinds[99].record_size, 348);
  EXPECT_STREQ(t.kinds[99].name, "V8BSL.DAT");
  EXPECT_STREQ(t.kinds[480].name, "B0HANTEI2.DAT");
  EXPECT_EQ(t.kinds[480].record_size, 12);
  EXPECT_EQ(t.kinds[296].record_size, 206584);

  // Kind 700 lies just past 699, the highest kind in the row test, so the patch is refused.
  const AfKindPatch bad[] = {{700, nullptr, 4}};
  EXPECT_FALSE(af_kinds_patched(af_kinds_base(), bad, 1, t));
}

}  // namespace
