// Pile master transfer: FTPMAS2.DAT as the pile master program writes it (big-endian)
// taken into SISIN_MAST in SI units, FTPMAS.DAT created when missing, and the size rows of
// the pile lists filled from the masters by formula kind.
#include "input/pmt_transfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "common/storage/af_files.h"
#include "common/tables/ftpil.h"
#include "common/tables/pile_master.h"
#include "input/tests/input_test_support.h"

namespace {

using input_test::InputTest;
using input_test::header_count;

constexpr int kYoung = (304 - 140) / 4;
constexpr int kYoungAlt = (308 - 140) / 4;

// Item k's value at item byte b of an entry.
float& item(PileMasterEntry& e, int k, int b) { return e.num[pile_size_item(k + 1, b / 4)]; }

std::string be_word(const char* p) { return {p[3], p[2], p[1], p[0]}; }

// The set in the byte order of the record files: the head and block words and the entry
// numbers big-endian, the texts and codes as they are.
std::string disk_set(const std::vector<PileMasterRecord>& set) {
  std::string out;
  out += std::string{0, 0, 0, static_cast<char>(set.size())} + std::string{0, 0, 0, 1} + std::string(24, '\0');
  for (const PileMasterRecord& r : set) {
    const char* base = reinterpret_cast<const char*>(&r);
    std::string rec(base, sizeof r);
    auto swap_at = [&](size_t at) { rec.replace(at, 4, be_word(base + at)); };
    swap_at(offsetof(PileMasterRecord, guideline_flag));
    for (int t = 0; t < kPileTypesPerGuideline; ++t) {
      const size_t block = pile_type_offset(0, t);
      swap_at(block + offsetof(PileTypeBlock, pile_type_flag));
      for (int n = 0; n < kPileEntriesPerType; ++n)
        for (int i = 0; i < kPileEntryNums; ++i) swap_at(pile_entry_offset(0, t, n) + offsetof(PileMasterEntry, num) + 4 * i);
    }
    out += rec;
  }
  return out;
}

class Transfer : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    start_editing();
    set_.assign(kPileGuidelines, PileMasterRecord{});
  }
  void TearDown() override {
    af_reset();
    InputTest::TearDown();
  }
  std::vector<PileMasterRecord> sisin() {
    std::vector<PileMasterRecord> out(kPileGuidelines);
    wfc_read(F_SISIN_MAST, 0, kPileGuidelines, out.data());
    return out;
  }
  std::vector<PileMasterRecord> set_;
};

TEST_F(Transfer, SetIsConvertedIntoSisinMast) {
  PileMasterRecord& r = set_[0];
  r.guideline_no = 1;
  r.pile_types[2].pile_type_no = 5;
  PileMasterEntry& used = r.pile_types[2].entries[3];
  item(used, 0, 0) = 0.5f;
  used.num[0] = 10.0f;       // entry byte 140
  item(used, 0, 8) = 10.0f;  // item byte 8
  item(used, 9, 60) = 2.0f;
  used.num[kYoung] = 1.0f;
  PileMasterEntry& unused = r.pile_types[2].entries[4];
  item(unused, 0, 0) = 0.000009f;
  unused.num[0] = 10.0f;
  put(std::string(kProject) + "FTPMAS2.DAT", disk_set(set_));

  EXPECT_EQ(pmt_transfer_pile_master(), 0);
  const std::vector<PileMasterRecord> got = sisin();
  ASSERT_EQ(wfc_rcnt(F_SISIN_MAST), kPileGuidelines);
  const PileMasterEntry& e = got[0].pile_types[2].entries[3];
  EXPECT_FLOAT_EQ(e.num[0], 0.980665f);
  EXPECT_FLOAT_EQ(e.num[pile_size_item(1, 2)], 98.0665f);
  EXPECT_FLOAT_EQ(e.num[pile_size_item(10, 15)], 2.0f * 9.80665f);
  EXPECT_FLOAT_EQ(e.num[kYoung], 98.0665f);
  EXPECT_FLOAT_EQ(e.num[pile_size_item(1, 0)], 0.5f);
  EXPECT_EQ(got[0].pile_types[2].pile_type_no, 5);
  const PileMasterEntry& u = got[0].pile_types[2].entries[4];
  EXPECT_FLOAT_EQ(u.num[0], 10.0f);
  // FTPMAS.DAT was missing: counting it made an empty one.
  const std::string empty = std::string(7, '\0') + std::string(1, 1) + std::string(24, '\0');
  EXPECT_EQ(get(std::string(kProject) + "FTPMAS.DAT"), empty);
  // The library was ended: the files are closed.
  EXPECT_FALSE(af_is_init());
}

// A SISIN_MAST of another record size (another release's) is written anew in the masters'
// size: the six records are whole.
TEST_F(Transfer, SisinMastOfAnotherRecordSizeIsWrittenInTheMastersSize) {
  TableHeader h{};
  std::strcpy(h.name, "SISIN_MAST");
  h.rsize = 100;
  h.rcount = 7;
  h.offset = kWfcHeaderSize;
  h.flags = kWfcDefined | kWfcOpen;
  put(std::string(kProject) + "SISIN_MAST.DAT", std::string(reinterpret_cast<char*>(&h), sizeof h) + std::string(700, 'q'));
  set_[5].guideline_no = 6;
  set_[5].pile_types[7].pile_type_no = 8;
  put(std::string(kProject) + "FTPMAS2.DAT", disk_set(set_));
  EXPECT_EQ(pmt_transfer_pile_master(), 0);
  EXPECT_EQ(wfc_file_rsize(F_SISIN_MAST), static_cast<int32_t>(sizeof(PileMasterRecord)));
  const std::vector<PileMasterRecord> got = sisin();
  EXPECT_EQ(got[5].pile_types[7].pile_type_no, 8);
  wfc_close_all();
  const std::string file = table("SISIN_MAST");
  EXPECT_EQ(file.size(), kWfcHeaderSize + kPileGuidelines * sizeof(PileMasterRecord));
  EXPECT_EQ(header_count(file), kPileGuidelines);
}

TEST_F(Transfer, MissingSetLeavesSisinMastAlone) {
  set_[0].guideline_no = 9;
  wfc_writ(F_SISIN_MAST, 0, kPileGuidelines, set_.data());
  wfc_close_all();
  const std::string before = table("SISIN_MAST");
  put(std::string(kProject) + "FTPMAS2.DAT", disk_set({}));  // a header without records
  EXPECT_EQ(pmt_transfer_pile_master(), 0);
  wfc_close_all();
  EXPECT_EQ(table("SISIN_MAST"), before);
}

// Distribution: a master whose blocks 0 to 7 have formula kinds 1 to 8; entry n of every
// block holds recognisable values.
class Distribute : public Transfer {
 protected:
  void SetUp() override {
    Transfer::SetUp();
    for (int c = 0; c < kPileGuidelines; ++c) {
      set_[c].guideline_no = static_cast<int8_t>(c + 1);
      for (int t = 0; t < kPileTypesPerGuideline; ++t) {
        set_[c].pile_types[t].pile_type_no = static_cast<int8_t>(t + 1);
        for (PileMasterEntry& e : set_[c].pile_types[t].entries) {
          e.num[kYoung] = 304;
          e.num[kYoungAlt] = 308;
          for (int k = 0; k < 10; ++k) {
            item(e, k, 0) = 0.5f;
            for (int b : {4, 32, 36, 64, 68}) item(e, k, b) = static_cast<float>(b + 1000 * k);
          }
        }
      }
    }
  }
  void write_master() { wfc_writ(F_SISIN_MAST, 0, kPileGuidelines, set_.data()); }
  static FtpilRecord list(int guideline, int type, int entry) {
    FtpilRecord p{};
    p.guideline = static_cast<int8_t>(guideline);
    for (int j = 0; j < kFtpilKinds; ++j) {
      p.type_no[j] = static_cast<int8_t>(type);
      p.entry_no[j] = static_cast<int16_t>(entry);
      for (FtpilSizeRow& row : p.rows[j]) {
        row.ground_modulus = 100;
        row.diameter = -1;
        row.tip_diameter = -1;
        row.modulus = -1;
      }
    }
    return p;
  }
  static void put_list(int i, const FtpilRecord& p) { wfc_writ(F_FTPIL, i, 1, &p); }
  static FtpilRecord stored(int i) {
    FtpilRecord p{};
    wfc_read(F_FTPIL, i, 1, &p);
    return p;
  }
};

TEST_F(Distribute, RowsFollowTheFormulaKind) {
  write_master();
  struct Case {
    int kind;
    float tip;      // T+24
    float modulus;  // T+32
  };
  const Case cases[] = {{1, 0.5f, 304}, {2, 0.5f, 304}, {3, 4, 308}, {4, 64, 304},
                        {5, 0.5f, 304}, {6, 64, 304}, {7, 4, 304}, {8, 68, 304}};
  for (const Case& c : cases) put_list(c.kind - 1, list(2, c.kind, 20));
  ASSERT_EQ(pmt_distribute_pile_values(0), 8);  // the list records written
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const FtpilRecord p = stored(c.kind - 1);
    for (int j = 0; j < kFtpilKinds; ++j) {
      EXPECT_EQ(p.kind[j], c.kind);
      const FtpilSizeRow& t = p.rows[j][0];
      EXPECT_FLOAT_EQ(t.diameter, 0.5f);
      EXPECT_FLOAT_EQ(t.tip_diameter, c.tip);
      EXPECT_FLOAT_EQ(t.modulus, c.modulus);
      EXPECT_FLOAT_EQ(t.modulus2, 308);
      if (c.kind == 5) {
        EXPECT_NEAR(t.area, 1963.50, 0.01);
        EXPECT_NEAR(t.inertia, 306796.16, 0.05);
        EXPECT_NEAR(t.kh, 4.2546, 0.0001);  // B = 50 cm
      } else {
        EXPECT_FLOAT_EQ(t.area, 32);
        EXPECT_FLOAT_EQ(t.inertia, 36);
        EXPECT_NEAR(t.kh, 0.8 * 100 * std::pow(0.05, -0.75), 0.001);  // B = 0.05 cm
      }
      EXPECT_FLOAT_EQ(p.rows[j][9].tip_diameter, c.tip < 1 ? 0.5f : c.tip + 9000);
    }
  }
}

TEST_F(Distribute, MillimetreDiameterGivesTheSameSubgradeValue) {
  for (int k = 0; k < 10; ++k) item(set_[0].pile_types[0].entries[0], k, 0) = 500;
  write_master();
  FtpilRecord p = list(1, 1, 1);
  p.rows[0][1].ground_modulus = 0;
  p.rows[0][2].ground_modulus = 250;
  wfc_writ(F_FTPIL, 0, 1, &p);
  pmt_distribute_pile_values(0);
  const FtpilRecord got = stored(0);
  EXPECT_NEAR(got.rows[0][0].kh, 4.2546, 0.0001);
  EXPECT_FLOAT_EQ(got.rows[0][0].tip_diameter, 500);
  EXPECT_EQ(got.rows[0][1].kh, 0.0f);
  EXPECT_NEAR(got.rows[0][2].kh, 2.5 * 4.2546, 0.001);
}

// A master item without a diameter holds no size: the transfer leaves the list's row as the
// user typed it (a diameter of 300 stays 300), while the rows the master has are replaced.
TEST_F(Distribute, MasterItemWithoutADiameterKeepsTheTypedRow) {
  for (float none : {0.0f, 0.0009f}) {
    SCOPED_TRACE(none);
    item(set_[0].pile_types[0].entries[0], 3, 0) = none;
    write_master();
    FtpilRecord typed = list(1, 1, 1);
    typed.rows[0][3].diameter = 300;
    typed.rows[0][3].given_long = 450;
    put_list(0, typed);
    pmt_distribute_pile_values(0);
    const FtpilRecord got = stored(0);
    EXPECT_EQ(std::memcmp(&got.rows[0][3], &typed.rows[0][3], sizeof(FtpilSizeRow)), 0);
    EXPECT_FLOAT_EQ(got.rows[0][2].diameter, 0.5f);
    EXPECT_EQ(got.kind[0], 1);
  }
}

TEST_F(Distribute, OutOfRangeNumbersKeepTheSection) {
  write_master();
  const FtpilRecord cases[] = {list(0, 1, 1), list(7, 1, 1), list(1, 0, 1), list(1, 9, 1), list(1, 1, 0), list(1, 1, 21)};
  for (size_t i = 0; i < std::size(cases); ++i) wfc_writ(F_FTPIL, static_cast<int32_t>(i), 1, &cases[i]);
  pmt_distribute_pile_values(0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const FtpilRecord got = stored(static_cast<int>(i));
    EXPECT_EQ(std::memcmp(&got, &cases[i], sizeof got), 0) << i;
  }
}

TEST_F(Distribute, ChoiceTakesOneSection) {
  write_master();
  const FtpilRecord p = list(1, 2, 3);
  wfc_writ(F_FTPIL, 0, 1, &p);
  pmt_distribute_pile_values(2);
  const FtpilRecord got = stored(0);
  EXPECT_EQ(std::memcmp(&got.rows[0], &p.rows[0], sizeof p.rows[0]), 0);
  EXPECT_EQ(std::memcmp(&got.rows[2], &p.rows[2], sizeof p.rows[2]), 0);
  EXPECT_EQ(got.kind[0], 0);
  EXPECT_EQ(got.kind[1], 2);
  EXPECT_FLOAT_EQ(got.rows[1][0].diameter, 0.5f);
  EXPECT_EQ(got.kind[2], 0);
}

TEST_F(Distribute, WithoutMastersThePileListsStayAsTheyAre) {
  put_list(0, list(1, 1, 1));
  put_list(1, list(2, 3, 4));
  wfc_close_all();
  const std::string before = table("FTPIL");
  // As command 415 runs them: no FTPMAS2.DAT, so SISIN_MAST stays empty.
  pmt_transfer_pile_master();
  pmt_distribute_pile_values(0);
  wfc_close_all();
  EXPECT_EQ(table("FTPIL"), before);
  // Fewer than six master records are no master either.
  wfc_writ(F_SISIN_MAST, 0, 5, set_.data());
  pmt_distribute_pile_values(0);
  wfc_close_all();
  EXPECT_EQ(table("FTPIL"), before);
}

}  // namespace
