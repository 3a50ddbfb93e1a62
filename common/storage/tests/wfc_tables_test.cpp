// Tests of the table catalogue and the table files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/platform/fault.h"
#include "common/storage/tests/storage_fixture.h"
#include "common/storage/wfc_internal.h"
#include "common/tables/rcnt.h"

namespace storage_test {
namespace {

using Tables = StorageTest;

struct Rec76 {
  char bytes[76];
};

TEST_F(Tables, CatalogueDefinesTheFixedIdsAndLooksNamesUpExactly) {
  int defined = 0;
  for (int id = 0; id < kWfcSlots; id++) {
    const TableHeader& h = wfc_state().slots[id];
    if (h.flags & kWfcDefined) {
      defined++;
      EXPECT_EQ(wfc_ftn(h.name), id) << h.name;
      EXPECT_GT(h.rsize, 0);
    } else {
      EXPECT_EQ(h.name[0], 0);
      EXPECT_EQ(h.rsize, 0);
    }
    EXPECT_EQ(h.offset, 40);
  }
  EXPECT_EQ(defined, 157);
  struct Case {
    const char* name;
    int id;
  } cases[] = {{"WKIBO", 6}, {"wkibo", -1}, {"KSLIST", 63}, {"BOX_OUTPUT", 200}, {"SISIN_MAST", 108},
               {"KW_KJCW_SAT", 89}, {"WKIB", -1}, {"WKIBOX", -1}, {"", 10}};
  for (const Case& c : cases) EXPECT_EQ(wfc_ftn(c.name), c.id) << c.name;
  EXPECT_EQ(F_WKIBO, 6);
  EXPECT_EQ(F_KSLIST, 63);
  for (int id : {10, 19, 43, 49, 72, 73, 84, 90, 100, 109, 120, 149, 201, 255})
    EXPECT_FALSE(wfc_state().slots[id].flags & kWfcDefined) << id;
  EXPECT_EQ(wfc_rsize(F_BOX_OUTPUT), 170252);
  EXPECT_EQ(wfc_slot(F_KW_KJG)->hint, 32000);
  EXPECT_EQ(wfc_slot(F_KSLIST)->rsize, 776);
}

TEST_F(Tables, UndefinedAndOutOfRangeIdsDoNothing) {
  char buf[16] = {};
  for (int16_t id : {int16_t(10), int16_t(255), int16_t(-1), int16_t(256)}) {
    EXPECT_EQ(wfc_open(id), 0);
    EXPECT_EQ(wfc_rcnt(id), 0);
    EXPECT_EQ(wfc_read(id, 0, 1, buf), -1);
    EXPECT_EQ(wfc_writ(id, 0, 1, buf), -1);
    EXPECT_EQ(wfc_del(id), 0);
    EXPECT_NE(wfc_slot(id), nullptr);
  }
  EXPECT_EQ(wfc_state().open_count, 0);
  EXPECT_TRUE(std::filesystem::is_empty(root_ + "/" + kProject));
}

TEST_F(Tables, WritingPastTheEndFillsTheGapAndTheHeaderComesAtClose) {
  Rec76 three[3];
  for (int i = 0; i < 3; i++) std::memset(three[i].bytes, 'a' + i, sizeof three[i].bytes);
  EXPECT_GE(wfc_writ(F_WKIBO, 5, 3, three), 0);
  EXPECT_EQ(wfc_rcnt(F_WKIBO), 8);
  EXPECT_EQ(wfc_close_all(), 0);

  std::string f = table("WKIBO");
  ASSERT_EQ(f.size(), 648u);
  EXPECT_EQ(std::string(f.data(), 6), std::string("WKIBO\0", 6));
  EXPECT_EQ(i32_at(f, 16), 0);
  EXPECT_EQ(i32_at(f, 20), 76);
  EXPECT_EQ(i32_at(f, 24), 8);
  EXPECT_EQ(i32_at(f, 28), 40);
  EXPECT_EQ(i32_at(f, 32), 1);
  EXPECT_EQ(static_cast<uint8_t>(f[36]), 3);
  EXPECT_EQ(f.substr(37, 3), std::string(3, '\0'));
  EXPECT_EQ(f.substr(40, 5 * 76), std::string(5 * 76, '\0'));
  EXPECT_EQ(f.substr(40 + 7 * 76), std::string(76, 'c'));

  // Reopened, the records read back; a rewrite inside the table keeps the count.
  Rec76 back[8];
  EXPECT_GE(wfc_read(F_WKIBO, 0, 8, back), 0);
  EXPECT_EQ(back[0].bytes[0], 0);
  EXPECT_EQ(back[6].bytes[75], 'b');
  EXPECT_GE(wfc_writ(F_WKIBO, 0, 2, three), 0);
  EXPECT_EQ(wfc_rcnt(F_WKIBO), 8);
  // Opening an open table again keeps what the slot holds.
  EXPECT_EQ(wfc_open(F_WKIBO), 0);
  EXPECT_EQ(wfc_state().open_count, 1);
  // Writing no records past the end claims none.
  EXPECT_EQ(wfc_writ(F_WKIBO, 20, 0, three), 0);
  EXPECT_EQ(wfc_rcnt(F_WKIBO), 8);
}

// Records are read from and written to blocks of the file held in memory. Whatever mix of
// reads, writes, transfers at the current position, name lists and closes a program makes,
// every read gives what the writes left and the file after a close holds exactly that.
// Blocks are 65536 bytes: records of 120 bytes cross them, and transfers of more than a block
// go to the file itself. With the cache's own size and with three blocks, which makes blocks
// holding writes give way all the time.
TEST_F(Tables, ReadsGiveWhatTheFileHoldsWhateverTheMixOfTransfers) {
  for (size_t limit : {size_t{0}, size_t{3}}) {
    SCOPED_TRACE(limit);
    wfc_reset();
    std::filesystem::remove_all(root_ + "/" + kProject);
    std::filesystem::create_directories(root_ + "/" + kProject);
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(1);
    wfc_set_cache_limit(limit);
    constexpr int32_t kSize = 120;
    std::mt19937 random(2026);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::string model;  // the records as the file must hold them
    int closes = 0;
    auto records = [&] { return static_cast<int32_t>(model.size() / kSize); };
    auto fill = [&](int32_t n) {
      std::string bytes(static_cast<size_t>(n) * kSize, '\0');
      for (char& c : bytes) c = static_cast<char>(pick(1, 255));
      return bytes;
    };
    auto store = [&](int32_t first, const std::string& bytes) {
      const size_t at = static_cast<size_t>(first) * kSize;
      if (model.size() < at + bytes.size()) model.resize(at + bytes.size(), '\0');
      model.replace(at, bytes.size(), bytes);
    };
    for (int step = 0; step < 3000; ++step) {
      SCOPED_TRACE(step);
      const int what = pick(0, 99);
      if (what < 35) {  // write: mostly single records, some runs, some past the end
        const int32_t n = pick(0, 9) == 0 ? pick(2, 400) : 1;
        const int32_t first = pick(0, records() + 40);
        const std::string bytes = fill(n);
        ASSERT_GE(wfc_writ(F_KW_KJC, first, n, bytes.data()), 0);
        store(first, bytes);
        if (first + n < records() && pick(0, 4) == 0) {  // and the next record at the current position
          const std::string next = fill(1);
          ASSERT_GE(wfc_put(F_KW_KJC, kSize, next.data()), 0);
          store(first + n, next);
        }
      } else if (what < 90) {  // read, now and then past the end
        const int32_t n = pick(0, 9) == 0 ? pick(2, 400) : 1;
        const int32_t first = pick(0, records() + 2);
        std::string got(static_cast<size_t>(n) * kSize, 'x');
        const bool inside = static_cast<size_t>(first + n) * kSize <= model.size();
        const int rc = wfc_read(F_KW_KJC, first, n, got.data());
        if (inside) {
          ASSERT_GE(rc, 0);
          ASSERT_EQ(got, model.substr(static_cast<size_t>(first) * kSize, got.size()));
          if (first + n < records() && pick(0, 3) == 0) {  // and the next record at the current position
            std::string next(kSize, 'x');
            ASSERT_GE(wfc_get(F_KW_KJC, kSize, next.data()), 0);
            ASSERT_EQ(next, model.substr(static_cast<size_t>(first + n) * kSize, kSize));
          }
        } else {
          ASSERT_EQ(rc, -1);
          if (got.size() < static_cast<size_t>(kWfcPiece)) {
            ASSERT_EQ(got, std::string(got.size(), 'x'));
          }
        }
      } else if (what < 97) {
        ASSERT_EQ(wfc_close_all(), 0);
        if (++closes % 8 == 0) {
          ASSERT_EQ(table("KW_KJC").substr(40), model);
        }
      } else {  // the table's records as names, read by seeking
        std::vector<char> names(static_cast<size_t>(records() + 1) * kWfcListName);
        wfc_names(F_KW_KJC, names.data(), records());
      }
      ASSERT_EQ(wfc_rcnt(F_KW_KJC), records());
    }
    ASSERT_EQ(wfc_close_all(), 0);
    const std::string f = table("KW_KJC");
    EXPECT_EQ(i32_at(f, 24), records());
    EXPECT_EQ(f.substr(40), model);
  }
}

// A block that ends with the file and is then written past a gap holds nothing for the gap:
// the gap must read as the zeros the file gives, not as what the block's memory held before.
// Here the block's memory last held another part of the file, all non-zero.
TEST_F(Tables, AWritePastAGapInAReusedBlockReadsTheGapAsZeros) {
  wfc_set_cache_limit(4);
  constexpr int32_t kSize = 120;  // KW_KJC; record i at 40 + 120 i, blocks of 65536 bytes
  constexpr int32_t kRecords = 2200;  // the file ends 1896 bytes into its fifth block
  std::string records(static_cast<size_t>(kRecords) * kSize, '\0');
  for (size_t i = 0; i < records.size(); ++i) records[i] = static_cast<char>('A' + i % 23);
  ASSERT_GE(wfc_writ(F_KW_KJC, 0, kRecords, records.data()), 0);
  std::string got(kSize, 'x');
  // Records wholly inside blocks 0 to 3 fill the four blocks; record 2199 then takes the
  // place of block 0, the least used, and holds only the file's 1896 bytes of block 4.
  for (int32_t r : {0, 600, 1200, 1800, 2199}) {
    ASSERT_GE(wfc_read(F_KW_KJC, r, 1, got.data()), 0);
    ASSERT_EQ(got, records.substr(static_cast<size_t>(r) * kSize, kSize)) << r;
  }
  // Record 2230 lies in block 4 beyond the file's end: records 2200 to 2229 are a gap.
  const std::string last(kSize, 'z');
  ASSERT_GE(wfc_writ(F_KW_KJC, 2230, 1, last.data()), 0);
  for (int32_t r : {2200, 2210, 2229}) {
    ASSERT_GE(wfc_read(F_KW_KJC, r, 1, got.data()), 0);
    EXPECT_EQ(got, std::string(kSize, '\0')) << r;
  }
  ASSERT_GE(wfc_read(F_KW_KJC, 2230, 1, got.data()), 0);
  EXPECT_EQ(got, last);
  ASSERT_GE(wfc_read(F_KW_KJC, 2199, 1, got.data()), 0);
  EXPECT_EQ(got, records.substr(static_cast<size_t>(2199) * kSize, kSize));
  ASSERT_EQ(wfc_close_all(), 0);
  EXPECT_EQ(table("KW_KJC").substr(40), records + std::string(30 * kSize, '\0') + last);
}

// What another program writes into a table after it was closed, or after the project was
// selected again or the layer reset, is what the next read gives.
TEST_F(Tables, AReadAfterACloseSeesTheFileAsItIsNow) {
  const std::string old_records(3 * 76, 'o');
  ASSERT_GE(wfc_writ(F_WKIBO, 0, 3, old_records.data()), 0);
  Rec76 got;
  ASSERT_GE(wfc_read(F_WKIBO, 1, 1, &got), 0);
  ASSERT_EQ(got.bytes[0], 'o');
  struct Case {
    const char* name;
    void (*let_go)();
    char fresh;
  };
  const Case cases[] = {
      {"closed", [] { wfc_close_all(); }, 'c'},
      {"selected again", [] { wfc_select(1); }, 's'},
      {"reset", [] {
         wfc_reset();
         wfc_init();
         wfc_select(1);
       }, 'r'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.let_go();
    put(std::string(kProject) + "WKIBO.DAT", header_bytes("WKIBO", 76, 3) + std::string(3 * 76, c.fresh));
    ASSERT_GE(wfc_read(F_WKIBO, 1, 1, &got), 0);
    EXPECT_EQ(got.bytes[0], c.fresh);
    EXPECT_EQ(got.bytes[75], c.fresh);
  }
}

TEST_F(Tables, ACreatedTableIsEmptyUntilItsFirstClose) {
  EXPECT_EQ(wfc_open(F_CCPM), 0);
  EXPECT_TRUE(has(std::string(kProject) + "CCPM.DAT"));
  EXPECT_EQ(table("CCPM").size(), 0u);
  EXPECT_EQ(wfc_close_all(), 0);
  std::string f = table("CCPM");
  ASSERT_EQ(f.size(), 40u);
  EXPECT_EQ(i32_at(f, 20), 296);
  EXPECT_EQ(i32_at(f, 24), 0);
  EXPECT_EQ(static_cast<uint8_t>(f[36]), 3);
  EXPECT_FALSE(wfc_state().slots[F_CCPM].flags & kWfcOpen);
}

// A reader makes no missing table: it reads as empty, and the tables open stay open (eight
// of them here); a write makes it as a writer would.
TEST_F(Tables, AReaderMakesAMissingTableOnlyByAWrite) {
  wfc_state().reader = true;
  const int16_t ids[] = {F_WEBASE, F_WEKST, F_WKAI, F_WSPX, F_WSPY, F_JIS_K, F_GR_PRS, F_SNOWS};
  std::vector<char> rec(2000, 'x');
  for (int16_t id : ids) ASSERT_GE(wfc_writ(id, 0, 1, rec.data()), 0);
  EXPECT_EQ(wfc_open(F_CCPM), -1);
  EXPECT_EQ(wfc_rcnt(F_CCPM), 0);
  EXPECT_EQ(wfc_rsize(F_CCPM), 296);
  std::vector<char> got(296, 'k');
  EXPECT_EQ(wfc_read(F_CCPM, 0, 1, got.data()), -1);
  EXPECT_EQ(got, std::vector<char>(296, 'k'));
  EXPECT_FALSE(has(std::string(kProject) + "CCPM.DAT"));
  EXPECT_EQ(wfc_state().open_count, 8);
  EXPECT_TRUE(wfc_state().slots[F_CCPM].flags & kWfcDefined);

  ASSERT_GE(wfc_writ(F_CCPM, 0, 1, rec.data()), 0);
  EXPECT_EQ(wfc_rcnt(F_CCPM), 1);
  EXPECT_EQ(wfc_close_all(), 0);
  EXPECT_EQ(i32_at(table("CCPM"), 24), 1);
}

TEST_F(Tables, ATableWrittenButNeverClosedKeepsItsRecords) {
  // A run that ended before its first close leaves 40 zero bytes where the header belongs.
  Rec76 r;
  std::memset(&r, 'w', sizeof r);
  put(std::string(kProject) + "WKIBO.DAT", std::string(40, '\0') + std::string(2 * 76, 'w') + "part");
  EXPECT_EQ(wfc_open(F_WKIBO), 0);
  EXPECT_EQ(wfc_rsize(F_WKIBO), 76);
  EXPECT_EQ(wfc_rcnt(F_WKIBO), 2);
  Rec76 got;
  EXPECT_NE(wfc_read(F_WKIBO, 1, 1, &got), -1);
  EXPECT_EQ(std::memcmp(&got, &r, sizeof r), 0);
  EXPECT_EQ(wfc_close_all(), 0);
  std::string f = table("WKIBO");
  EXPECT_EQ(f.substr(0, 6), std::string("WKIBO\0", 6));
  EXPECT_EQ(i32_at(f, 24), 2);
}

TEST_F(Tables, TheNinthOpenClosesTheOtherEight) {
  const int16_t ids[] = {F_WEBASE, F_WEKST, F_WKAI, F_WSPX, F_WSPY, F_JIS_K, F_GR_PRS, F_SNOWS};
  std::vector<char> rec(2000, 'x');
  for (int16_t id : ids) {
    ASSERT_GE(wfc_writ(id, 0, 1, rec.data()), 0);
    EXPECT_TRUE(wfc_state().slots[id].flags & kWfcOpen);
  }
  EXPECT_EQ(wfc_state().open_count, 8);
  for (int16_t id : ids) EXPECT_EQ(table(wfc_state().slots[id].name), "");  // the records are held

  EXPECT_EQ(wfc_rcnt(F_SL_GO), 0);  // the ninth
  EXPECT_EQ(wfc_state().open_count, 1);
  EXPECT_TRUE(wfc_state().slots[F_SL_GO].flags & kWfcOpen);
  for (int16_t id : ids) {
    EXPECT_FALSE(wfc_state().slots[id].flags & kWfcOpen);
    std::string f = table(wfc_state().slots[id].name);
    EXPECT_EQ(f.size(), 40u + wfc_rsize(id));
    EXPECT_EQ(i32_at(f, 24), 1) << wfc_state().slots[id].name;
    EXPECT_EQ(static_cast<uint8_t>(f[36]), 3);
  }
}

// Transfers move pieces of 32,000 bytes and a last piece of the remainder, which they return.
TEST_F(Tables, PiecesOf32000Bytes) {
  constexpr int32_t kSize = 40;  // SL_GO
  std::string data(64040, '\0');
  for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<char>(i * 7);
  put(std::string(kProject) + "SL_GO.DAT", header_bytes("SL_GO", kSize, 1601) + data);
  EXPECT_EQ(wfc_rcnt(F_SL_GO), 1601);
  std::string buf(data.size(), '\0');
  EXPECT_EQ(wfc_read(F_SL_GO, 0, 1600, buf.data()), 0);  // 64,000 bytes
  EXPECT_EQ(wfc_read(F_SL_GO, 0, 1601, buf.data()), 40);
  EXPECT_EQ(buf, data);
  EXPECT_EQ(wfc_read(F_SL_GO, 1, 800, buf.data()), 0);
  EXPECT_EQ(buf.substr(0, 32000), data.substr(kSize, 32000));
  EXPECT_EQ(wfc_writ(F_SL_GO, 0, 1600, data.data()), 0);
  EXPECT_EQ(wfc_writ(F_SL_GO, 1601, 5, data.data()), 200);
  EXPECT_EQ(wfc_rcnt(F_SL_GO), 1606);
  // At the current position: 64,001 bytes end with a piece of 1.
  ASSERT_GE(wfc_read(F_SL_GO, 0, 1, buf.data()), 0);
  EXPECT_EQ(wfc_get(F_SL_GO, 64001, buf.data()), 1);
  EXPECT_EQ(buf.substr(0, 64000), data.substr(kSize, 64000));
}

// A transfer of more pieces than one call moves keeps them: the whole table arrives and is
// written back as it was, and a read past the end fails at the piece the file does not hold
// whole, every piece before it in the buffer and the rest of the buffer as it was.
TEST_F(Tables, TransfersOfManyPiecesKeepThePieces) {
  constexpr int32_t kSize = 40;         // SL_GO
  constexpr int32_t kRecords = 27500;   // 1,100,000 bytes: 34 whole pieces and 12,000
  std::string data(static_cast<size_t>(kRecords) * kSize, '\0');
  for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<char>(i * 13 + i / 32000);
  put(std::string(kProject) + "SL_GO.DAT", header_bytes("SL_GO", kSize, kRecords) + data);
  std::string buf(data.size(), '\0');
  EXPECT_EQ(wfc_read(F_SL_GO, 0, kRecords, buf.data()), 12000);
  EXPECT_EQ(buf, data);
  EXPECT_EQ(wfc_writ(F_SL_GO, 0, kRecords, buf.data()), 12000);
  ASSERT_EQ(wfc_close_all(), 0);
  EXPECT_EQ(table("SL_GO").substr(kWfcHeaderSize), data);
  // 1,140,000 bytes: piece 34 (from byte 1,088,000) is the first the file does not hold whole.
  std::string past(data.size() + 1000 * kSize, 'y');
  EXPECT_EQ(wfc_read(F_SL_GO, 0, kRecords + 1000, past.data()), -1);
  EXPECT_TRUE(logged("(1) SL_GO BYTE_PER read error\r\n"));
  EXPECT_EQ(past.substr(0, 34 * 32000), data.substr(0, 34 * 32000));
  EXPECT_EQ(past.substr(34 * 32000), std::string(past.size() - 34 * 32000, 'y'));
}

// A file of another release (or a damaged one) whose header gives another record size than
// the catalogue: the callers' records keep the catalogue's size, the file its own. Each
// record moves the smaller size; the rest of a record read is zero, the rest of a record in
// the file is kept, and a record written past the end is made whole.
TEST_F(Tables, AFileOfAnotherRecordSizeMovesTheCataloguesRecords) {
  constexpr int32_t kSize = 52;  // KI_WL
  for (int32_t file_size : {100, 20}) {
    SCOPED_TRACE(file_size);
    ASSERT_EQ(wfc_close_all(), 0);
    std::string records;
    for (int r = 0; r < 3; r++)
      for (int b = 0; b < file_size; b++) records += static_cast<char>('a' + r * 7 + b % 5);
    put(std::string(kProject) + "KI_WL.DAT", header_bytes("KI_WL", file_size, 3) + records);
    wfc_select(1);
    EXPECT_EQ(wfc_rsize(F_KI_WL), kSize);
    EXPECT_EQ(wfc_file_rsize(F_KI_WL), file_size);
    EXPECT_EQ(wfc_slot(F_KI_WL)->rsize, kSize);
    const size_t part = static_cast<size_t>(std::min(kSize, file_size));
    auto record = [&](int r) {  // record r as the callers get it
      std::string rec = records.substr(static_cast<size_t>(r * file_size), part);
      return rec + std::string(kSize - part, '\0');
    };

    std::vector<char> three(3 * kSize, 'x');  // exactly the callers' records: no byte more
    EXPECT_GE(wfc_read(F_KI_WL, 0, 3, three.data()), 0);
    EXPECT_EQ(std::string(three.begin(), three.end()), record(0) + record(1) + record(2));
    std::vector<char> one(kSize, 'x');
    EXPECT_GE(wfc_read(F_KI_WL, 2, 1, one.data()), 0);  // from the blocks read before
    EXPECT_EQ(std::string(one.begin(), one.end()), record(2));
    EXPECT_EQ(wfc_read(F_KI_WL, 3, 1, one.data()), -1);
    // The stream stands at the file's next record after a read.
    ASSERT_GE(wfc_read(F_KI_WL, 0, 1, one.data()), 0);
    std::vector<char> raw(static_cast<size_t>(file_size));
    EXPECT_GE(wfc_get(F_KI_WL, file_size, raw.data()), 0);
    EXPECT_EQ(std::string(raw.begin(), raw.end()), records.substr(static_cast<size_t>(file_size), raw.size()));

    const std::string mine(kSize, 'M');
    EXPECT_GE(wfc_writ(F_KI_WL, 1, 1, mine.data()), 0);
    EXPECT_GE(wfc_writ(F_KI_WL, 4, 1, mine.data()), 0);  // past a gap of one record
    EXPECT_EQ(wfc_rcnt(F_KI_WL), 5);
    EXPECT_GE(wfc_read(F_KI_WL, 1, 1, one.data()), 0);
    EXPECT_EQ(std::string(one.begin(), one.end()), mine.substr(0, part) + std::string(kSize - part, '\0'));
    EXPECT_GE(wfc_read(F_KI_WL, 3, 1, one.data()), 0);
    EXPECT_EQ(std::string(one.begin(), one.end()), std::string(kSize, '\0'));
    ASSERT_EQ(wfc_close_all(), 0);
    const std::string f = table("KI_WL");
    EXPECT_EQ(i32_at(f, 20), file_size);
    EXPECT_EQ(i32_at(f, 24), 5);
    ASSERT_EQ(f.size(), 40u + 5 * static_cast<size_t>(file_size));
    std::string want1 = mine.substr(0, part) + records.substr(static_cast<size_t>(file_size) + part, file_size - part);
    EXPECT_EQ(f.substr(40 + static_cast<size_t>(file_size), static_cast<size_t>(file_size)), want1);
    EXPECT_EQ(f.substr(40 + 4 * static_cast<size_t>(file_size)),
              mine.substr(0, part) + std::string(static_cast<size_t>(file_size) - part, '\0'));
  }
  // A file that holds no records takes the catalogue's size.
  ASSERT_EQ(wfc_close_all(), 0);
  put(std::string(kProject) + "KI_WL.DAT", header_bytes("KI_WL", 100, 0));
  wfc_select(1);
  EXPECT_EQ(wfc_file_rsize(F_KI_WL), kSize);
}

// The look at a project before a program uses it: a table file fits when it is missing,
// never given its header, or has a valid header with the catalogue's record size wherever it
// holds records; a file of no bytes lost what it held. The look opens, creates and changes
// nothing.
TEST_F(Tables, AProjectsTablesAreCheckedAgainstTheirLayoutsWithoutOpeningThem) {
  constexpr int32_t kSize = 36;  // IDSEG
  const std::string path = std::string(kProject) + "IDSEG.DAT";
  struct Case {
    const char* what;
    std::string file;  // "" for no file
    bool fits;
    int32_t count;
  } cases[] = {
      {"no file", "", true, 0},
      {"empty", std::string(), false, 0},
      {"catalogue size", header_bytes("IDSEG", kSize, 3) + std::string(3 * kSize, 'a'), true, 3},
      {"longer than its count", header_bytes("IDSEG", kSize, 1) + std::string(3 * kSize, 'a'), true, 1},
      {"never closed", std::string(40, '\0') + std::string(2 * kSize + 5, 'a'), true, 2},
      {"other size, no records", header_bytes("IDSEG", 72, 0), true, 0},
      {"record size 72", header_bytes("IDSEG", 72, 3) + std::string(3 * 72, 'a'), false, 0},
      {"record size 20", header_bytes("IDSEG", 20, 3) + std::string(3 * 20, 'a'), false, 0},
      {"count past the end", header_bytes("IDSEG", kSize, 4) + std::string(3 * kSize, 'a'), false, 0},
      {"shorter than a header", std::string(20, 'x'), false, 0},
      {"another name", header_bytes("P_SEG", kSize, 1) + std::string(kSize, 'a'), false, 0},
  };
  for (size_t i = 0; i < std::size(cases); i++) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    ASSERT_EQ(wfc_close_all(), 0);
    std::filesystem::remove(root_ + "/" + path);
    if (i > 0) put(path, c.file);
    wfc_select(1);
    EXPECT_EQ(wfc_table_fits(F_IDSEG), c.fits);
    EXPECT_EQ(wfc_stored_rcnt(F_IDSEG), c.count);
    EXPECT_EQ(wfc_damaged_table(), c.fits ? -1 : F_IDSEG);
    EXPECT_EQ(wfc_state().open_count, 0);
    if (i == 0)
      EXPECT_TRUE(std::filesystem::is_empty(root_ + "/" + kProject));
    else
      EXPECT_EQ(table("IDSEG"), c.file);
  }
  // An open table's slot is newer than its file: it fits.
  ASSERT_GE(wfc_writ(F_WKIBO, 0, 1, std::string(76, 'w').data()), 0);
  EXPECT_TRUE(wfc_table_fits(F_WKIBO));
  EXPECT_EQ(wfc_stored_rcnt(F_WKIBO), 0);
  EXPECT_TRUE(wfc_table_fits(10));  // not in the catalogue
}

// A table holding fewer records than another table of the project says it must is refused as
// damaged, like one that does not fit its layout: the plan tables against RCNT's counts, and
// RCNT against a project record in WKIBO. Whole projects, and tables open in this program,
// pass.
TEST_F(Tables, ATableShortOfTheCountsOfTheProjectIsAFault) {
  Rcnt r{};
  r.cell_count = 3;
  r.node_count = 2;
  r.segment_count = 1;
  r.panel_count = 1;
  r.name_count = 2;
  const std::string rcnt = header_bytes("RCNT", sizeof r, 1) + std::string(reinterpret_cast<const char*>(&r), sizeof r);
  auto records = [&](const char* name, int32_t size, int32_t n) {
    put(std::string(kProject) + name + ".DAT", header_bytes(name, size, n) + std::string(size * n, 'a'));
  };
  struct Case {
    const char* what;
    std::function<void()> spoil;
    int16_t id;
  } cases[] = {
      {"whole", [] {}, -1},
      {"IDSEG short", [&] { records("IDSEG", 36, 2); }, F_IDSEG},
      {"P_SEG short", [&] { records("P_SEG", 96, 1); }, F_P_SEG},
      {"A_SEG empty", [&] { records("A_SEG", 28, 0); }, F_A_SEG},
      {"no RCNT record", [&] { put(std::string(kProject) + "RCNT.DAT", header_bytes("RCNT", 88, 0)); }, F_RCNT},
      {"WKIBO cut to 0 bytes", [&] { put(std::string(kProject) + "WKIBO.DAT", ""); }, F_WKIBO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(wfc_close_all(), 0);
    put(std::string(kProject) + "RCNT.DAT", rcnt);
    records("IDSEG", 36, 3);
    records("P_SEG", 96, 2);
    records("W_SEG", 148, 1);
    records("S_SEG", 232, 1);
    records("A_SEG", 28, 2);
    records("WKIBO", 76, 1);
    c.spoil();
    wfc_select(1);
    const WfcTableFault f = wfc_project_fault();
    EXPECT_EQ(f.id, c.id);
    EXPECT_EQ(f.kind, c.id < 0 ? WfcFault::none : WfcFault::damaged);
    EXPECT_EQ(wfc_state().open_count, 0);
  }
  // The plan this program has open is newer than its file.
  ASSERT_EQ(wfc_close_all(), 0);
  records("WKIBO", 76, 1);
  records("IDSEG", 36, 1);
  wfc_select(1);
  EXPECT_EQ(wfc_project_fault().id, F_IDSEG);
  ASSERT_GE(wfc_writ(F_IDSEG, 0, 3, std::string(3 * 36, 'b').data()), 0);
  EXPECT_EQ(wfc_project_fault().id, -1);
  // A folder that holds a table is a project's, whatever the table holds.
  EXPECT_TRUE(wfc_project_holds_tables(1));
  EXPECT_FALSE(wfc_project_holds_tables(2));
}

TEST_F(Tables, ReadingPastTheEndFailsAndKeepsTheBuffer) {
  std::vector<Rec76> ten(10);
  ASSERT_GE(wfc_writ(F_WKIBO, 0, 10, ten.data()), 0);
  Rec76 one;
  std::memset(&one, 0x5A, sizeof one);
  EXPECT_EQ(wfc_read(F_WKIBO, 10, 1, &one), -1);
  EXPECT_TRUE(logged("(1) WKIBO seek=76 read 0.bytes error\r\n"));
  EXPECT_EQ(one.bytes[0], 0x5A);
  EXPECT_EQ(one.bytes[75], 0x5A);
  // 33,000 bytes: the full piece fails first.
  std::vector<Rec76> many(435);
  EXPECT_EQ(wfc_read(F_WKIBO, 0, 435, many.data()), -1);
  EXPECT_TRUE(logged("(1) WKIBO BYTE_PER read error\r\n"));
  // A negative index fails the seek; nothing is written and the count stays.
  EXPECT_EQ(wfc_read(F_WKIBO, -1, 1, &one), -1);
  EXPECT_TRUE(logged("(1) WKIBO Read Seek Error\r\n"));
  EXPECT_EQ(wfc_writ(F_WKIBO, -1, 1, &one), -1);
  EXPECT_TRUE(logged("(1) WKIBO Write Seek Err\r\n"));
  EXPECT_EQ(wfc_rcnt(F_WKIBO), 10);
  // Each failure line also went to the trace sink.
  ASSERT_FALSE(rec.traces.empty());
  EXPECT_EQ(rec.traces.back(), "WKIBO Write Seek Err\n");
}

// A read of several pieces that the file cannot give whole: the pieces before the one that
// fails reach the buffer, the failed piece and those after it keep what the buffer held.
TEST_F(Tables, AReadFailingAfterWholePiecesKeepsTheRestOfTheBuffer) {
  constexpr int32_t kRecord = 6480;  // WL_ELM: eleven records are 71,280 bytes
  std::vector<unsigned char> stored(11 * kRecord);
  for (size_t i = 0; i < stored.size(); i++) stored[i] = static_cast<unsigned char>(i * 7 + 1);
  ASSERT_GE(wfc_writ(F_WL_ELM, 0, 11, stored.data()), 0);
  struct Case {
    int32_t records;    // asked for from record 0
    const char* line;   // the failure's run-log line
  } cases[] = {{16, "(1) WL_ELM BYTE_PER read error\r\n"},           // the third full piece fails
               {12, "(1) WL_ELM seek=77760 read 0.bytes error\r\n"}};  // the last, shorter piece fails
  for (const Case& c : cases) {
    std::vector<unsigned char> got(static_cast<size_t>(c.records) * kRecord, 0x5A);
    EXPECT_EQ(wfc_read(F_WL_ELM, 0, c.records, got.data()), -1) << c.records;
    EXPECT_TRUE(logged(c.line)) << c.line;
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 64000, stored.begin())) << c.records;
    EXPECT_TRUE(std::all_of(got.begin() + 64000, got.end(), [](unsigned char b) { return b == 0x5A; })) << c.records;
  }
  // What the file holds reads whole: eleven records in two pieces and a remainder.
  std::vector<unsigned char> all(stored.size());
  EXPECT_EQ(wfc_read(F_WL_ELM, 0, 11, all.data()), 71280 - 64000);
  EXPECT_EQ(all, stored);
}

// A record larger than a block goes to the file at once and a failure shows at once; a
// smaller one is held, and its failure shows when it is written, at the latest at close.
TEST_F(Tables, AFailedWriteRaisesTheCountOnlyByWhatWasWritten) {
  Rec76 one = {};
  std::vector<char> big(206584);
  // The disk is full from the large record's own write on (after the journal took its
  // entries): the calls up to it counted on a first run, whose tables then go.
  plat::fault_set(plat::FaultKind::none, 0);
  EXPECT_EQ(wfc_writ(F_WKIBO, 3, 1, &one), 76);
  EXPECT_NE(wfc_writ(F_SISIN_MAST, 0, 1, big.data()), -1);
  const int64_t table_write = plat::fault_count();
  wfc_close_all();
  wfc_commit();
  std::filesystem::remove_all(root_ + "/" + kProject);
  std::filesystem::create_directories(root_ + "/" + kProject);
  wfc_select(1);
  plat::fault_set(plat::FaultKind::full, table_write);
  EXPECT_EQ(wfc_writ(F_WKIBO, 3, 1, &one), 76);
  EXPECT_EQ(wfc_rcnt(F_WKIBO), 4);
  EXPECT_EQ(wfc_writ(F_SISIN_MAST, 0, 1, big.data()), -1);
  EXPECT_TRUE(logged("(1) SISIN_MAST BYTE_PER write error\r\n"));
  EXPECT_EQ(wfc_rcnt(F_SISIN_MAST), 0);
  EXPECT_EQ(wfc_close_all(), -1);
  EXPECT_TRUE(logged("(1) WKIBO seek=268 write error\r\n"));
  EXPECT_TRUE(logged("(1) WKIBO 管理ライトエラー\r\n"));
  EXPECT_TRUE(logged("(1) SISIN_MAST 管理ライトエラー\r\n"));
  EXPECT_EQ(wfc_state().open_count, 0);
  plat::fault_set(plat::FaultKind::none, 0);
}

// Files whose header must not be believed: each is refused, left as it was, and nothing
// is created or removed outside the project folder.
TEST_F(Tables, DamagedHeadersAreRefused) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"path in the name", header_bytes("..\\..\\x", 76, 0) + std::string(76, 'r')},
      {"another table's name", header_bytes("CCPM", 76, 1) + std::string(76, 'r')},
      {"name without end", std::string(16, 'W') + header_bytes("WKIBO", 76, 1).substr(16) + std::string(76, 'r')},
      {"more records than the file", header_bytes("WKIBO", 76, 3) + std::string(2 * 76, 'r')},
      {"negative count", header_bytes("WKIBO", 76, -1) + std::string(76, 'r')},
      {"record size 0", header_bytes("WKIBO", 0, 1) + std::string(76, 'r')},
      {"negative record size", header_bytes("WKIBO", -76, 1) + std::string(76, 'r')},
      {"data offset 0", header_bytes("WKIBO", 76, 1, 0) + std::string(76, 'r')},
      {"short header", std::string(20, 'h')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wfc_reset();
    storage_set_hooks({});
    std::filesystem::remove_all(root_ + "/c");
    put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n");
    put(std::string(kProject) + "WKIBO.DAT", c.bytes);
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(1);
    Rec76 buf;
    std::memset(&buf, 1, sizeof buf);
    EXPECT_EQ(wfc_open(F_WKIBO), -1);
    EXPECT_TRUE(logged("(1) WKIBO File Open Error\r\n"));
    EXPECT_EQ(wfc_rcnt(F_WKIBO), 0);
    EXPECT_EQ(wfc_read(F_WKIBO, 0, 1, &buf), -1);
    EXPECT_EQ(buf.bytes[0], 1);
    EXPECT_EQ(wfc_writ(F_WKIBO, 0, 1, &buf), -1);
    EXPECT_EQ(wfc_del(F_WKIBO), 0);
    EXPECT_EQ(wfc_close_all(), 0);
    EXPECT_EQ(table("WKIBO"), c.bytes);
    std::vector<std::string> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(root_))
      if (e.is_regular_file()) files.push_back(e.path().lexically_relative(root_).string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"c/ODRIX4/CRDIR.DAT", "c/ODRIX4/DATA/zd001/WKIBO.DAT",
                                                "c/ODRIX4/ZELVO.LOG", "windows/ODRIX4.INI"}));
    // The next definition takes the table back; deleting it clears the damaged file.
    wfc_select(1);
    EXPECT_EQ(wfc_del(F_WKIBO), 0);
    EXPECT_FALSE(has(std::string(kProject) + "WKIBO.DAT"));
  }
}

TEST_F(Tables, OpeningWithoutAProjectFolderFails) {
  std::filesystem::remove_all(root_ + "/" + kProject);
  EXPECT_EQ(wfc_open(F_WKIBO), -1);
  EXPECT_TRUE(logged("(1) WKIBO File Open Error\r\n"));
  EXPECT_FALSE(wfc_state().slots[F_WKIBO].flags & kWfcDefined);
  EXPECT_EQ(wfc_open(F_WKIBO), 0);  // undefined now: nothing is tried
  EXPECT_EQ(wfc_define(F_WKIBO), 0);
  EXPECT_TRUE(wfc_state().slots[F_WKIBO].flags & kWfcDefined);
}

TEST_F(Tables, DeletingAnOpenTableClosesAllTables) {
  Rec76 r = {};
  std::vector<char> c(296, 'c');
  ASSERT_GE(wfc_writ(F_WKIBO, 0, 1, &r), 0);
  ASSERT_GE(wfc_writ(F_CCPM, 0, 1, c.data()), 0);
  EXPECT_EQ(wfc_del(F_WKIBO), 0);
  EXPECT_FALSE(has(std::string(kProject) + "WKIBO.DAT"));
  EXPECT_EQ(i32_at(table("CCPM"), 24), 1);
  EXPECT_EQ(wfc_state().open_count, 0);
  EXPECT_EQ(wfc_state().slots[F_WKIBO].rcount, 0);
  // Deleting a closed table leaves the others open.
  ASSERT_GE(wfc_writ(F_CCPM, 1, 1, c.data()), 0);
  EXPECT_EQ(wfc_del(F_SYSTRP), 0);
  EXPECT_EQ(wfc_state().open_count, 1);
}

TEST_F(Tables, ALoweredCountReachesTheHeaderAtClose) {
  std::vector<Rec76> five(5);
  ASSERT_GE(wfc_writ(F_WKIBO, 0, 5, five.data()), 0);
  wfc_slot(F_WKIBO)->rcount = 2;
  EXPECT_EQ(wfc_close_all(), 0);
  EXPECT_EQ(i32_at(table("WKIBO"), 24), 2);
  EXPECT_EQ(table("WKIBO").size(), 40u + 5 * 76);
}

TEST_F(Tables, SelectingAgainForgetsOpenTablesWithoutHeaders) {
  Rec76 r = {};
  ASSERT_GE(wfc_writ(F_WKIBO, 0, 1, &r), 0);
  EXPECT_EQ(wfc_select(2), 0);
  EXPECT_EQ(wfc_state().open_count, 0);
  EXPECT_EQ(wfc_state().project, 2);
  EXPECT_EQ(i32_at(table("WKIBO"), 28), 0);  // no header was written
}

TEST_F(Tables, NamesAreNineBytesPerRecordWithinTheCapacity) {
  std::vector<char> recs(3 * 56, 0);
  std::memcpy(&recs[0], "WALL-A\0\0\0zz", 11);
  std::memcpy(&recs[56], "WALL-B", 6);
  std::memcpy(&recs[112], "ABCDEFGHIJK", 11);
  ASSERT_GE(wfc_writ(F_WLIST, 0, 3, recs.data()), 0);
  char out[4 * 9];
  std::memset(out, 0x7F, sizeof out);
  EXPECT_EQ(wfc_names(F_WLIST, out, 2), 0);
  EXPECT_EQ(std::string(out, 9), std::string("WALL-A\0\0\0", 9));
  EXPECT_EQ(std::string(out + 9, 9), std::string("WALL-B\0\0\0", 9));
  EXPECT_EQ(out[18], 0x7F);  // beyond the capacity
  EXPECT_EQ(wfc_names(F_WLIST, out, 4), 0);
  EXPECT_EQ(std::string(out + 18, 9), "ABCDEFGHI");
  EXPECT_EQ(out[27], 0x7F);

  std::vector<char> ind(2 * 44, 0);
  int16_t seven = 7, big = -1234;
  std::memcpy(&ind[0], &seven, 2);
  std::memcpy(&ind[44], &big, 2);
  ASSERT_GE(wfc_writ(F_FTPIND, 0, 2, ind.data()), 0);
  EXPECT_EQ(wfc_names(F_FTPIND, out, 4), 0);
  EXPECT_EQ(std::string(out, 9), std::string("  7     \0", 9));
  EXPECT_EQ(std::string(out + 9, 9), std::string("-1234   \0", 9));

  // An undefined table writes nothing.
  std::memset(out, 0x7F, sizeof out);
  EXPECT_EQ(wfc_names(10, out, 4), 0);
  EXPECT_EQ(out[0], 0x7F);

  // An empty FTPIND whose header claims a record of 2 GB: no names, and no record buffer
  // of that size is taken.
  ASSERT_EQ(wfc_close_all(), 0);
  put(std::string(kProject) + "FTPIND.DAT", header_bytes("FTPIND", INT32_MAX, 0));
  wfc_select(1);
  EXPECT_EQ(wfc_rsize(F_FTPIND), 44);
  EXPECT_EQ(wfc_file_rsize(F_FTPIND), 44);  // no records: the catalogue's layout
  EXPECT_EQ(wfc_names(F_FTPIND, out, 4), 0);
  EXPECT_EQ(out[0], 0x7F);
}

TEST_F(Tables, ClearMarksZeroesTheEndOfEveryName) {
  wfc_state().slots[F_WKIBO].name[14] = 'z';
  EXPECT_EQ(wfc_clear_marks(), 0);
  EXPECT_EQ(wfc_state().slots[F_WKIBO].name[14], 0);
  EXPECT_STREQ(wfc_state().slots[F_BOX_OUTPUT].name, "BOX_OUTPUT");
  wfc_close_all();
  EXPECT_EQ(table("BOX_OUTPUT").size(), 40u);  // every table was opened on the way
}

}  // namespace
}  // namespace storage_test
