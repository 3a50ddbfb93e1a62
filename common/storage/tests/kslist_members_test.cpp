// The member entries of the foundation load-concentration lists: adding, removing and placing
// an entry on one list of the table.
#include "common/storage/kslist_members.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/storage/tests/storage_fixture.h"
#include "common/storage/wfc_tables.h"

namespace storage_test {
namespace {

KslistRecord with(std::vector<std::pair<int16_t, float>> members) {
  KslistRecord k{};
  for (const auto& [entry, share] : members) {
    k.members[k.member_count] = entry;
    k.shares[k.member_count] = share;
    ++k.member_count;
  }
  return k;
}

TEST(KslistMembers, AddAndRemoveKeepTheOtherEntriesAndShares) {
  KslistRecord k = with({{3, 50}, {7, 60}});
  EXPECT_TRUE(kslist_add_member(k, 5));
  EXPECT_EQ(k.member_count, 3);
  EXPECT_EQ(k.members[2], 5);
  EXPECT_EQ(k.shares[2], 100.0f);
  EXPECT_TRUE(kslist_add_member(k, 7));  // already there: its share stays
  EXPECT_EQ(k.member_count, 3);
  EXPECT_EQ(k.shares[1], 60.0f);

  EXPECT_TRUE(kslist_remove_member(k, 3));
  EXPECT_EQ(k.member_count, 2);
  EXPECT_EQ(k.members[0], 7);
  EXPECT_EQ(k.shares[0], 60.0f);
  EXPECT_EQ(k.members[1], 5);
  EXPECT_EQ(k.members[2], 0);
  EXPECT_EQ(k.shares[2], 0.0f);
  EXPECT_FALSE(kslist_remove_member(k, 3));

  // A count beyond the slots is taken as full; a negative one as empty.
  KslistRecord full{};
  full.member_count = 999;
  EXPECT_FALSE(kslist_add_member(full, 1));
  KslistRecord odd{};
  odd.member_count = -4;
  EXPECT_EQ(kslist_find_member(odd, 0), -1);
  EXPECT_TRUE(kslist_add_member(odd, 2));
  EXPECT_EQ(odd.member_count, 1);
}

using KslistTable = StorageTest;

TEST_F(KslistTable, PlacingMovesTheEntryAndZeroRemovesIt) {
  std::vector<KslistRecord> lists = {with({{2, 100}}), with({{5, 40}}), KslistRecord{}};
  ASSERT_NE(wfc_writ(F_KSLIST, 0, 3, lists.data()), -1);
  auto read = [](int r) {
    KslistRecord k{};
    wfc_read(F_KSLIST, r, 1, &k);
    return k;
  };
  // Column load number 4: entry 5 joins list 1 and leaves list 2.
  EXPECT_EQ(kslist_place_member(1, 5), 0);
  EXPECT_EQ(read(0).member_count, 2);
  EXPECT_EQ(read(0).members[1], 5);
  EXPECT_EQ(read(0).shares[1], 100.0f);
  EXPECT_EQ(read(1).member_count, 0);
  // Moved on to list 3, then taken off.
  EXPECT_EQ(kslist_place_member(3, 5), 0);
  EXPECT_EQ(kslist_find_member(read(0), 5), -1);
  EXPECT_EQ(read(2).members[0], 5);
  EXPECT_EQ(kslist_place_member(0, 5), 0);
  EXPECT_EQ(read(2).member_count, 0);
  EXPECT_EQ(read(0).members[0], 2);
  // A list the table does not hold changes nothing.
  EXPECT_EQ(kslist_place_member(4, 2), -1);
  EXPECT_EQ(read(0).members[0], 2);
}

}  // namespace
}  // namespace storage_test
