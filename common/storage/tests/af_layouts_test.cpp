// Tests of the byte layouts and the conversion between memory and disk order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/storage/af_files.h"
#include "common/storage/af_layouts.h"
#include "common/storage/tests/af_test_support.h"

namespace {

using af_test::AfTest;
using af_test::pattern;

// The explicit length keeps zero bytes in the string, so comparisons see the whole range and do
// not end at the first zero.
std::string bytes_of(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// The third argument of cnv_record is 1 for a header and 0 for records. One call serves both
// directions, because swapping the bytes of a word twice restores it.
TEST(AfLayouts, HeaderGoesBigEndianAndBack) {
  RecordFileHeader h{};
  h.count = 3;
  h.word = 1;
  std::memset(h.reserved, 0, sizeof h.reserved);
  cnv_record(0, kCnvHeaderSize, 1, &h);
  EXPECT_EQ(bytes_of(&h, sizeof h), af_test::disk_header(3, 1));
  cnv_record(0, kCnvHeaderSize, 1, &h);
  EXPECT_EQ(h.count, 3);
  EXPECT_EQ(h.word, 1);
}

// The fill 0xEE makes a wrongly moved or cleared byte visible. The V8CONC layout runs: 16 text
// bytes, four shorts at 16 to 23, twelve words at 24 to 71, a short at 72, 2 bytes of padding,
// four words at 76 to 91 and 12 skipped bytes, 104 in all.
TEST(AfLayouts, V8concRecordSwapsItsNumbersAndKeepsItsText) {
  std::vector<uint8_t> rec(104, 0xEE);
  std::memcpy(rec.data(), "ABCDEFGHIJKLMNOP", 16);
  const int16_t one = 1;
  for (int off : {16, 18, 20, 22, 72}) std::memcpy(&rec[off], &one, 2);
  const int32_t two = 2;
  std::memcpy(&rec[24], &two, 4);
  const std::vector<uint8_t> before = rec;
  EXPECT_EQ(cnv_record(0, 104, 0, rec.data()), 0);
  EXPECT_EQ(std::memcmp(rec.data(), "ABCDEFGHIJKLMNOP", 16), 0);
  for (int off : {16, 18, 20, 22, 72}) {
    // In memory the short 1 is stored as 01 00, low byte first, so after the swap the low byte is
    // the second one.
    EXPECT_EQ(rec[off], 0);
    EXPECT_EQ(rec[off + 1], 1);
  }
  EXPECT_EQ(bytes_of(&rec[24], 4), std::string("\0\0\0\2", 4));
  EXPECT_EQ(rec[74], 0xEE);  // padding after the short
  EXPECT_EQ(bytes_of(&rec[92], 12), bytes_of(&before[92], 12));
}

TEST(AfLayouts, KindWithoutLayoutStaysInMemoryOrder) {
  for (int kind : {175, 40, 400, 699}) {
    std::vector<uint8_t> rec = pattern(64, 3);
    const std::vector<uint8_t> before = rec;
    // The result 1 tells the caller that the kind has no layout and nothing was converted. A
    // converted record gives 0, as in the V8CONC test.
    EXPECT_EQ(cnv_record(kind, 64, 0, rec.data()), 1) << kind;
    EXPECT_EQ(rec, before) << kind;
  }
}

TEST(AfLayouts, EveryLayoutCoversItsRecordAndItsKind) {
  const LayoutSet& set = cnv_layouts_base();
  for (int i = 0; i < set.count; ++i) {
    SCOPED_TRACE(set.layouts[i].file_name);
    EXPECT_EQ(cnv_run_bytes(set.layouts[i].header_runs), kCnvHeaderSize);
    // The runs must add up to the record size, or the next record in a run would be converted from
    // the wrong offset.
    EXPECT_EQ(cnv_run_bytes(set.layouts[i].record_runs), set.layouts[i].record_size);
  }
  for (int k = 0; k < kAfKindCount; ++k) {
    const int li = set.kind_layout[k];
    if (li < 0 || k == 229) continue;  // 229: a spare kind whose layout was made for 288 bytes
    // ASSERT is used because an index past the set would make the next line read outside the
    // array.
    ASSERT_LT(li, set.count);
    EXPECT_EQ(set.layouts[li].record_size, af_kinds_base().kinds[k].record_size) << k;
  }
}

using Runs = std::vector<std::pair<int, int>>;

// Collects the runs up to the kRunEnd entry, which is not copied itself. A run list without that
// entry would be read past its end.
Runs runs_of(const LayoutRun* runs) {
  Runs out;
  for (int i = 0; runs[i].type != kRunEnd; ++i) out.emplace_back(runs[i].type, runs[i].count);
  return out;
}

// The pile master record: a head, then 8 blocks of a head and 20 entries.
Runs pile_master_runs() {
  // In a pair the first number is the run type, which equals its element width: 1 skips bytes, 2
  // and 4 swap. The head takes 52 + 4 = 56 bytes, an entry 140 + 287 * 4 = 1288 and a block 56 +
  // 20 * 1288 = 25816, so the record is 56 + 8 * 25816 = 206584 bytes.
  Runs r = {{1, 52}, {4, 1}};
  for (int b = 0; b < 8; ++b) {
    r.insert(r.end(), {{1, 52}, {4, 1}});
    for (int e = 0; e < 20; ++e) r.insert(r.end(), {{1, 140}, {4, 287}});
  }
  return r;
}

TEST(AfLayouts, KnownLayoutsHoldTheirRuns) {
  struct Case {
    int kind;
    const char* file;
    int32_t header_size;
    int32_t record_size;
    Runs runs;
  };
  const Case cases[] = {
      {0, "V8CONC.DAT", 32, 104, {{1, 16}, {2, 4}, {4, 12}, {2, 1}, {1, 2}, {4, 4}, {1, 12}}},
      {41, "V8SWL.DAT", 32, 104, {{1, 8}, {2, 1}, {1, 20}, {2, 27}, {4, 1}, {1, 16}}},
      {229, "TOKUTOKUTOKU", 0, 288, {{4, 8}, {1, 256}}},
      {kAfKindFtpmas, "FTPMAS.DAT", 32, 206584, pile_master_runs()},
      {kAfKindFtpmas2, "FTPMAS2.DAT", 32, 206584, pile_master_runs()},
  };
  const LayoutSet& set = cnv_layouts_base();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const int li = set.kind_layout[c.kind];
    ASSERT_GE(li, 0);
    ASSERT_LT(li, set.count);
    const ByteLayout& l = set.layouts[li];
    EXPECT_STREQ(l.file_name, c.file);
    EXPECT_EQ(l.header_size, c.header_size);
    EXPECT_EQ(l.record_size, c.record_size);
    // The header runs are two swapped words and 24 skipped bytes even for kind 229, whose
    // header_size is 0.
    EXPECT_EQ(runs_of(l.header_runs), (Runs{{4, 2}, {1, 24}}));
    EXPECT_EQ(runs_of(l.record_runs), c.runs);
  }
  // The two kinds have equal runs but different file names. The file converter takes a layout
  // index and finds the file by that layout's name, so they cannot share one entry.
  EXPECT_NE(set.kind_layout[kAfKindFtpmas], set.kind_layout[kAfKindFtpmas2]) << "each kind its own layout";
  EXPECT_EQ(runs_of(set.layouts[0].header_runs), (Runs{{4, 2}, {1, 24}})) << "every header converts by layout 0";
}

// The kinds that have no layout at all keep memory order whatever the table grows to.
TEST(AfLayouts, KindsWithoutALayout) {
  // Both ends of a range belong to it, so {40, 40} stands for a single kind.
  const std::pair<int, int> none[] = {{40, 40},   {175, 175}, {199, 199}, {391, 406}, {410, 440},
                                      {453, 465}, {467, 469}, {478, 531}, {533, 538}, {541, 542},
                                      {547, 699}};
  const LayoutSet& set = cnv_layouts_base();
  for (const auto& [from, to] : none)
    for (int k = from; k <= to; ++k) EXPECT_LT(set.kind_layout[k], 0) << k;
}

// A run of records converted at once equals the records converted one by one, and a second
// conversion restores the bytes, for every kind that has a layout.
TEST(AfLayouts, RunAtOnceEqualsOneByOneAndTwiceRestores) {
  const LayoutSet& set = cnv_layouts_base();
  for (int k = 0; k < kAfKindCount; ++k) {
    if (set.kind_layout[k] < 0) continue;
    SCOPED_TRACE(k);
    const int32_t rs = af_kinds_base().kinds[k].record_size;
    const int n = 6;
    const std::vector<uint8_t> orig = pattern(rs * n, static_cast<uint8_t>(k));
    std::vector<uint8_t> at_once = orig, one_by_one = orig;
    cnv_record(k, rs * n, 0, at_once.data());
    for (int i = 0; i < n; ++i) cnv_record(k, rs, 0, one_by_one.data() + i * rs);
    EXPECT_EQ(at_once, one_by_one);
    // Without this check a converter that does nothing would pass the other two comparisons.
    // Neighbouring bytes of the pattern differ, so a swap is bound to show.
    EXPECT_NE(at_once, orig);
    cnv_record(k, rs * n, 0, at_once.data());
    EXPECT_EQ(at_once, orig);
  }
}

TEST(AfLayouts, PileMasterRecordSwapsEveryWordInItsPlace) {
  const int32_t rs = 206584;
  std::vector<uint8_t> rec(rs, 0);
  // the head word, the word of block 7 and the first word of block 7's last entry, each
  // after skipped bytes; and the record's last word
  const int32_t last_block = 56 + 7 * (56 + 20 * 1288);
  // last_block is 56 + 7 * 25816 = 180768, which puts the three words at 52, 180820 and 205436.
  const int32_t words[] = {52, last_block + 52, last_block + 56 + 19 * 1288 + 140};
  for (int32_t at : words) {
    // The 1 is the low byte of the word in memory and must end up three bytes further on. The 0x55
    // just before it lies in skipped bytes, so a swap that starts too early would move it.
    rec[at] = 1;
    rec[at - 1] = 0x55;
  }
  rec[rs - 4] = 2;
  cnv_record(kAfKindFtpmas2, rs, 0, rec.data());
  for (int32_t at : words) {
    EXPECT_EQ(rec[at + 3], 1) << at;
    EXPECT_EQ(rec[at], 0) << at;
    EXPECT_EQ(rec[at - 1], 0x55) << at;
  }
  EXPECT_EQ(rec[rs - 1], 2);
}

// Kind 229 is a 4-byte spare kind with a layout made for 288 bytes: it must stay inside
// the buffer (the sanitizer checks) and convert each 4-byte record alike.
TEST(AfLayouts, MismatchedLayoutStaysInsideTheBuffer) {
  std::vector<uint8_t> one = {1, 2, 3, 4};
  cnv_record(229, 4, 0, one.data());
  EXPECT_EQ(one, (std::vector<uint8_t>{4, 3, 2, 1}));
  // 80 records take 320 bytes, more than the 288 of the layout. Of the layout only its first word
  // fits a 4-byte record. Laid over the whole buffer it would swap 32 bytes and then skip 256, and
  // the result would differ from the single conversions.
  std::vector<uint8_t> many = pattern(4 * 80, 9);
  std::vector<uint8_t> single = many;
  cnv_record(229, 4 * 80, 0, many.data());
  for (int i = 0; i < 80; ++i) cnv_record(229, 4, 0, single.data() + 4 * i);
  EXPECT_EQ(many, single);
}

TEST(AfLayouts, SwapStopsAtTheLengthGiven) {
  const LayoutSet& set = cnv_layouts_base();
  const ByteLayout* conc = &set.layouts[set.kind_layout[0]];
  std::vector<uint8_t> buf = pattern(30, 1);  // cuts the V8CONC record inside its words
  const std::vector<uint8_t> before = buf;
  // With 30 bytes the word at 24 to 27 fits, but the next one would need 28 to 31 and so is left
  // alone.
  cnv_swap(0, buf.data(), conc, 30);
  EXPECT_EQ(buf[24], before[27]);
  EXPECT_EQ(bytes_of(&buf[28], 2), bytes_of(&before[28], 2)) << "a word that reaches past 30 stays";
  EXPECT_EQ(buf[16], before[17]);
}

// These tests need the AfTest fixture for its trace record and for its work folder, which is the
// current folder, so the relative paths given to the converter lead there.
class AfLayoutTrace : public AfTest {};

TEST_F(AfLayoutTrace, UnknownRunTypeIsSkippedAndEmptyRunsStop) {
  // The unknown type 3 with count 2 still moves two bytes ahead, so the swap that follows acts on
  // bytes 2 and 3 and not on 0 and 1.
  const LayoutRun odd[] = {{3, 2}, {kRunSwap2, 1}, {kRunEnd, 0}};
  const LayoutRun header[] = {{kRunSwap4, 2}, {kRunSkip, 24}, {kRunEnd, 0}};
  const ByteLayout l = {"X.DAT", 32, header, 4, odd};
  uint8_t buf[4] = {1, 2, 3, 4};
  cnv_swap(0, buf, &l, 4);
  EXPECT_EQ(buf[2], 4);
  EXPECT_EQ(buf[0], 1);
  EXPECT_TRUE(traced("CONV === CCC(REC) typ Error !! RST[0] = 3\n"));

  // Runs that cover no bytes can never use up the length of 4, so cnv_swap has to notice this and
  // leave its loop.
  const LayoutRun empty[] = {{kRunSkip, 0}, {kRunEnd, 0}};
  const ByteLayout z = {"Z.DAT", 32, header, 4, empty};
  cnv_swap(0, buf, &z, 4);
  EXPECT_TRUE(traced("=== File Rec Size Zero !! Break !! ===\n"));
}

// The on-disk image of a file of n records of a kind, made from memory-order records.
std::string disk_image(int kind, const std::vector<uint8_t>& records, int32_t count) {
  RecordFileHeader h{};
  h.count = count;
  h.word = 1;
  cnv_record(kind, kCnvHeaderSize, 1, &h);
  std::vector<uint8_t> r = records;
  const int32_t rs = af_kinds_base().kinds[kind].record_size;
  // The loop steps by the record size, so the kind must have a size above zero and the records
  // must fill whole steps. The image is built with cnv_record, so the file tests check that the
  // file converter agrees with it.
  for (size_t off = 0; off < r.size(); off += rs) cnv_record(kind, rs, 0, r.data() + off);
  return bytes_of(&h, sizeof h) + bytes_of(r.data(), r.size());
}

std::string memory_image(const std::vector<uint8_t>& records, int32_t count) {
  RecordFileHeader h{};
  h.count = count;
  h.word = 1;
  return bytes_of(&h, sizeof h) + bytes_of(records.data(), records.size());
}

TEST_F(AfLayoutTrace, FileConverterCopiesAndConvertsInPlace) {
  const int conc = cnv_layouts_base().kind_layout[0];
  const std::vector<uint8_t> recs = pattern(2 * 104, 5);
  put_work("src/V8CONC.DAT", memory_image(recs, 2));
  std::filesystem::create_directories(root_ + "/work/dst");
  EXPECT_EQ(cnv_file_copy(conc, "src", "dst"), 0);
  EXPECT_EQ(work("dst/V8CONC.DAT"), disk_image(0, recs, 2));
  // 240 is the file length, 32 header bytes and 2 records of 104. The second number equals 32 +
  // 9615 * 104, a header and whole records.
  EXPECT_TRUE(traced("RET=[240] [999992]\n"));

  put_work("V8CONC.DAT", memory_image(recs, 2));
  EXPECT_EQ(cnv_file_in_place(conc), 0);
  EXPECT_EQ(work("V8CONC.DAT"), disk_image(0, recs, 2));
  // Nothing in the file tells which order it is in, so a second run swaps it back to memory order.
  EXPECT_EQ(cnv_file_in_place(conc), 0);
  EXPECT_EQ(work("V8CONC.DAT"), memory_image(recs, 2));
}

// Six pile master records take two chunks of the converter; both must stay in step.
TEST_F(AfLayoutTrace, FileConverterKeepsRecordsInStepAcrossChunks) {
  const int pmas = cnv_layouts_base().kind_layout[kAfKindFtpmas];
  // The file is 32 + 6 * 206584 = 1239536 bytes long. Only the first chunk holds the header, so
  // the second must begin exactly at a record for the layout to fit.
  const std::vector<uint8_t> recs = pattern(6 * 206584, 11);
  put_work("FTPMAS.DAT", memory_image(recs, 6));
  EXPECT_EQ(cnv_file_in_place(pmas), 0);
  EXPECT_EQ(work("FTPMAS.DAT"), disk_image(kAfKindFtpmas, recs, 6));
}

// The work folder is empty here. A file that cannot be opened gives 1, and an index equal to the
// layout count, one past the last, gives -1. Converting all files still gives 0 although they are
// missing.
TEST_F(AfLayoutTrace, FileConverterFailures) {
  EXPECT_EQ(cnv_file_in_place(cnv_layouts_base().kind_layout[0]), 1);
  EXPECT_TRUE(traced("File Open Error !!\n"));
  EXPECT_EQ(cnv_file_copy(cnv_layouts_base().kind_layout[0], "nowhere", "dst"), 1);
  EXPECT_TRUE(traced("File Open Error (read)!!\n"));
  EXPECT_EQ(cnv_file_in_place(cnv_layouts_base().count), -1);
  EXPECT_EQ(cnv_all_in_place(), 0);
}

}  // namespace
