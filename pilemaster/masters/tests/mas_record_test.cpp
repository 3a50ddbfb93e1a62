// The pile master record: its formula kind rule, its default contents and its byte order on
// disk.
#include "pilemaster/masters/mas_record.h"

#include <cstring>
#include <memory>

#include "pilemaster/datafiles/tests/pm_fixture.h"
#include "pilemaster/datafiles/wks_files.h"

namespace {

using pm_test::PileFiles;

// Guideline 5 gives kind 9 whatever the pile type number; under the others tried the kind is that
// number itself, so {4, -1} stays -1. Kinds 1 and 2 share a screen.
TEST(MasRecord, FormulaKind) {
  auto g = std::make_unique<PileMasterRecord>();
  const struct {
    int guideline_no, pile_type_no, kind, screen;
  } cases[] = {
      {5, 0, 9, 9}, {5, 7, 9, 9}, {1, 0, 0, kMasScreenNone}, {1, 2, 2, kMasScreenKind12},
      {1, 1, 1, kMasScreenKind12}, {2, 8, 8, 8}, {3, 10, 10, kMasScreenNone}, {0, 3, 3, 3},
      {4, 9, 9, 9}, {4, -1, -1, kMasScreenNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.guideline_no << "," << c.pile_type_no);
    // Zeroed each round, so that type 6 alone carries a number and a lookup of another type would
    // read 0.
    std::memset(g.get(), 0, sizeof *g);
    g->guideline_no = static_cast<int8_t>(c.guideline_no);
    g->pile_types[6].pile_type_no = static_cast<int8_t>(c.pile_type_no);
    EXPECT_EQ(mas_formula_kind(*g, 6), c.kind);
    EXPECT_EQ(mas_formula_screen(mas_formula_kind(*g, 6)), c.screen);
  }
}

TEST_F(PileFiles, DefaultMasterOnDiskAndBack) {
  ASSERT_EQ(cmftdset(0, 0, 6, kFtMemberFtpmas2, kDsAlloc), 0);
  EXPECT_EQ(ks_master_defaults(), 0);
  auto* six = static_cast<PileMasterRecord*>(cmft_member(kFtMemberFtpmas2));
  // Full-width characters take two bytes here: 20 for the name, 2 blanks and the closing zero make
  // 23.
  EXPECT_EQ(std::memcmp(six[2].guideline_name, "構造設計指針（大阪）  \0", 23), 0);
  EXPECT_EQ(std::memcmp(six[5].guideline_name, "（なし）              \0", 23), 0);
  EXPECT_EQ(std::string(six[0].pile_types[7].entries[19].entry_short_name, 24), std::string(24, '-'));
  EXPECT_EQ(six[5].pile_types[7].entries[19].num[286], 0.0f);
  EXPECT_EQ(six[3].pile_types[2].pile_type_flag, 0);
  six[0].pile_types[0].entries[0].num[0] = 1.5f;
  six[1].pile_types[3].entries[4].sel_e = 2;
  // Copied before the write, which must put numbers high byte first in the file without swapping
  // them in the caller's buffer.
  const std::vector<uint8_t> memory(reinterpret_cast<uint8_t*>(six),
                                    reinterpret_cast<uint8_t*>(six) + sizeof(PileMasterRecord) * 6);

  ASSERT_EQ(Wks_writn(532, 0, six, 6, nullptr), 6);
  EXPECT_EQ(std::memcmp(six, memory.data(), memory.size()), 0);  // the writer's buffer is kept
  ASSERT_EQ(af_close(532, 5), 0);
  const std::string f = get(std::string(kProject) + "FTPMAS2.DAT");
  // A header of 32 bytes and 6 records of 206,584.
  ASSERT_EQ(f.size(), 1239536u);
  EXPECT_EQ(f.substr(0, 4), std::string("\0\0\0\x06", 4));
  EXPECT_EQ(f[32], 1);
  EXPECT_EQ(f.substr(84, 4), std::string("\0\0\0\x01", 4));
  EXPECT_EQ(f.substr(100, 32), std::string(32, '-'));
  // 32 + 4 * 206,584 is the first byte of record 4, its guideline number.
  EXPECT_EQ(f[826368], 5);
  // 32 (header) + 56 (first type) + 56 (first entry) + 140 (num); 1.5f is 0x3FC00000.
  EXPECT_EQ(f.substr(284, 4), std::string("\x3F\xC0\0\0", 4));
  EXPECT_EQ(f[32 + 206584 + pile_entry_offset(0, 3, 4) + 129], 2);

  // Filled with 0xEE so that a byte the reader skips cannot pass for a zero.
  std::vector<uint8_t> back(memory.size(), 0xEE);
  EXPECT_EQ(Wks_readnb(532, 5, 0, back.data(), 6, nullptr), 6);
  EXPECT_EQ(back, memory);
}

}  // namespace
