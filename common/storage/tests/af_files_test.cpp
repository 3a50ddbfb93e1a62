// Tests of the record-file library: opening, the open limit, reads and writes, closing,
// the project-folder opens and the helpers.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/platform/process.h"
#include "common/storage/af_files.h"
#include "common/storage/af_units.h"
#include "common/storage/tests/af_test_support.h"

namespace {

using af_test::AfTest;
using af_test::be32_at;
using af_test::disk_header;
using af_test::pattern;
namespace fs = std::filesystem;

// Runs the record-file library on real files below the fixture's work folder and checks return
// codes, trace lines and the bytes on disk. The record count is kept in memory and reaches the
// file's header at close, so tests that look at a header's count after appends first call af_close
// or af_end. Calls without a folder argument use the current folder, which af_bset or an open
// sets. Tests that loop over cases start each one with af_reset and af_init, so that no open file
// or count carries over.
constexpr int kConc = 0;  // V8CONC.DAT, 104-byte records with a layout
constexpr int32_t kConcSize = 104;

class AfFiles : public AfTest {
 protected:
  // af_init comes after the base set-up and leaves folder 0 current, so a test that picks no
  // folder works on files directly in the work folder.
  void SetUp() override {
    AfTest::SetUp();
    af_init();
  }
  void mkdir(const std::string& rel) { fs::create_directories(root_ + "/work/" + rel); }
  bool work_has(const std::string& rel) { return fs::exists(root_ + "/work/" + rel); }
  // A V8CONC record whose shorts, first word and text are set from v.
  std::vector<uint8_t> conc_record(int v) {
    std::vector<uint8_t> r = pattern(kConcSize, static_cast<uint8_t>(v));
    // Bytes 72 and 24 are fields that tests look at later: v = 2 stores the short 2 and the word
    // 2000.
    const int16_t s = static_cast<int16_t>(v);
    std::memcpy(&r[72], &s, 2);
    const int32_t w = v * 1000;
    std::memcpy(&r[24], &w, 4);
    return r;
  }
};

TEST_F(AfFiles, OpenOfMissingFileCreatesItWithAnEmptyHeader) {
  mkdir("ad003");
  EXPECT_EQ(af_open(kAfKindFtpmas, 3, 0), 0);
  // An open makes its folder the current one.
  EXPECT_EQ(af_bget(), 3);
  EXPECT_TRUE(af_is_open(kAfKindFtpmas, 3));
  EXPECT_EQ(af_rcnt(kAfKindFtpmas), 0);
  EXPECT_EQ(af_hword(kAfKindFtpmas), 1);
  af_end();
  // The length 8 is given because the literal begins with a zero byte. The header is 32 bytes:
  // count 0 and word 1, both big-endian, then 24 zero bytes.
  EXPECT_EQ(work("ad003/FTPMAS.DAT"), std::string("\0\0\0\0\0\0\0\1", 8) + std::string(24, '\0'));
}

TEST_F(AfFiles, NewFileOfFtoutfCarriesHeaderWordTwo) {
  EXPECT_EQ(af_open(kAfKindFtoutf, 0, 1), 0);
  EXPECT_EQ(af_hword(kAfKindFtoutf), 2);
  af_end();
  EXPECT_EQ(work("FTOUTF.DAT"), disk_header(0, 2));
}

TEST_F(AfFiles, OpenFailsWhenTheFolderIsMissing) {
  // Folder ad007 was not made. An open creates a missing file but not a missing folder, and gives
  // 1.
  EXPECT_EQ(af_open(kConc, 7, 0), 1);
  EXPECT_FALSE(af_is_open(kConc, 7));
  EXPECT_TRUE(traced("=== ERROR af_open(2) BNO[7] NO[0]=== ファイルオープン\n"));
  std::vector<uint8_t> buf(kConcSize);
  // af_read and af_writ take the current folder and open the file themselves when needed. With
  // folder 7 current that open fails, which they report as -3.
  af_bset(7);
  EXPECT_EQ(af_read(kConc, 0, buf.data()), -3);
  EXPECT_EQ(af_writ(kConc, 0, buf.data()), -3);
}

TEST_F(AfFiles, ThirteenthOpenClosesEveryOpenFileWithItsCount) {
  // All 13 files exist beforehand with count 0, so a count of 1 found later can only come from a
  // close.
  for (int k = 0; k < 13; ++k) put_work(af_name(k), disk_header(0, 1));
  for (int k = 0; k < 12; ++k) {
    ASSERT_EQ(af_open(k, 0, 0), 0) << k;
    // The buffer is sized by kind, since a write takes a full record of that kind from it.
    std::vector<uint8_t> rec(static_cast<size_t>(af_rsize(k)), 1);
    ASSERT_EQ(af_writ(k, -2, rec.data()), 0) << k;
  }
  EXPECT_EQ(be32_at(work("V8CONC.DAT"), 0), 0) << "counts reach the headers only at close";
  // Twelve files may be open together. The next open closes all twelve, not just the oldest, and
  // each close writes its count.
  ASSERT_EQ(af_open(12, 0, 0), 0);
  for (int k = 0; k < 12; ++k) {
    EXPECT_FALSE(af_is_open(k, 0)) << k;
    EXPECT_EQ(be32_at(work(af_name(k)), 0), 1) << k;
  }
  EXPECT_TRUE(af_is_open(12, 0));
}

TEST_F(AfFiles, WriteIndexesAppendOverwriteAndRefuse) {
  ASSERT_EQ(af_open(kConc, 0, 0), 0);
  std::vector<uint8_t> a = conc_record(1), b = conc_record(2), c = conc_record(3);
  // The write turns the caller's buffer into disk order in place, so a copy is needed to show that
  // it comes back unchanged.
  const std::vector<uint8_t> a0 = a;
  EXPECT_EQ(af_writ(kConc, 0, a.data()), 0) << "r = count appends";
  EXPECT_EQ(a, a0) << "the buffer is converted back after the write";
  // With one record in the file, index 1 would append, but index 2 would leave a gap and is
  // refused with -2.
  EXPECT_EQ(af_writ(kConc, 2, b.data()), -2) << "count + 1";
  EXPECT_TRUE(traced("=== ERROR === af_writ(-2) no[0] シーク位置\n"));
  EXPECT_EQ(af_writ(kConc, 1, b.data()), 1);
  EXPECT_EQ(af_writ(kConc, -2, c.data()), 2) << "below -1 appends";
  EXPECT_EQ(af_writ(kConc, 0, c.data()), 0) << "inside the file overwrites";
  EXPECT_EQ(af_rcnt(kConc), 3);

  std::vector<uint8_t> out(kConcSize);
  EXPECT_EQ(af_read(kConc, 1, out.data()), 1);
  EXPECT_EQ(out, b);
  EXPECT_EQ(af_read(kConc, 0, out.data()), 0);
  EXPECT_EQ(out, c);
  EXPECT_EQ(af_read(kConc, 3, out.data()), -2);
  EXPECT_TRUE(traced("=== ERROR === af_read() シーク位置 no[0] rec[3]\n"));
  // A negative index below -1 means append only for writes; a read refuses it like an index past
  // the end.
  EXPECT_EQ(af_read(kConc, -3, out.data()), -2);

  af_end();
  const std::string file = work("V8CONC.DAT");
  ASSERT_EQ(file.size(), 32u + 3 * kConcSize);
  EXPECT_EQ(be32_at(file, 0), 3);
  // Record 1 starts at 32 + 104 = 136, and its word at offset 24 holds 2 * 1000 from
  // conc_record(2).
  EXPECT_EQ(be32_at(file, 32 + kConcSize + 24), 2000) << "records lie big-endian on disk";
}

TEST_F(AfFiles, MultiRecordReadsAndWrites) {
  std::vector<uint8_t> four = pattern(4 * kConcSize, 1), five = pattern(5 * kConcSize, 2);
  // There is no af_open here: the write opens, and so creates, the file. The multi-record calls
  // return the number of records moved, where the single ones return the index.
  EXPECT_EQ(af_writn(kConc, 0, four.data(), 4), 4);
  // Five records from index 3 replace the last of the first four and append four more, so the
  // count becomes 3 + 5 = 8.
  EXPECT_EQ(af_writn(kConc, 3, five.data(), 5), 5);
  EXPECT_EQ(af_rcnt(kConc), 8);
  EXPECT_EQ(af_writn(kConc, 9, five.data(), 1), -2);
  EXPECT_EQ(af_writn(kConc, 0, five.data(), 0), -4);

  std::vector<uint8_t> out(10 * kConcSize);
  EXPECT_EQ(af_readn(kConc, 6, out.data(), 6), 2) << "fewer at the end of the file";
  // Indexes 6 and 7 hold the fourth and fifth records of the second write.
  EXPECT_EQ(std::memcmp(out.data(), five.data() + 3 * kConcSize, 2 * kConcSize), 0);
  EXPECT_EQ(af_readn(kConc, 0, out.data(), 8), 8);
  EXPECT_EQ(std::memcmp(out.data(), four.data(), 3 * kConcSize), 0);
  EXPECT_EQ(af_readn(kConc, 8, out.data(), 1), -2);
  EXPECT_EQ(af_readn(kConc, 0, out.data(), 0), -4);

  RecordFileHeader h{};
  // Index -1 addresses the header instead of a record, and the result is then -1 too.
  EXPECT_EQ(af_readn(kConc, -1, &h, 1), -1);
  EXPECT_EQ(h.count, 0) << "the file's header keeps its count until the close";
  EXPECT_EQ(af_header(kConc, &h), 0);
  EXPECT_EQ(h.count, 8) << "af_header gives the count in memory";
  EXPECT_EQ(h.word, 1);
}

TEST_F(AfFiles, MissingBufferAndBadArguments) {
  std::vector<uint8_t> buf(kConcSize);
  // A null buffer gives -6 in all eight read and write calls, apart from the codes for a bad index
  // (-2) or a bad number of records (-4).
  EXPECT_EQ(af_read(kConc, 0, nullptr), -6);
  EXPECT_EQ(af_readn(kConc, 0, nullptr, 1), -6);
  EXPECT_EQ(af_readb(kConc, 0, 0, nullptr), -6);
  EXPECT_EQ(af_readnb(kConc, 0, 0, nullptr, 1), -6);
  EXPECT_EQ(af_writ(kConc, 0, nullptr), -6);
  EXPECT_EQ(af_writn(kConc, 0, nullptr, 1), -6);
  EXPECT_EQ(af_writb(kConc, 0, 0, nullptr), -6);
  EXPECT_EQ(af_writnb(kConc, 0, 0, nullptr, 1), -6);
  // Kind, folder and third argument are each taken just past their range; the open refuses them
  // with 1.
  EXPECT_EQ(af_open(kAfKindCount, 0, 0), 1);
  EXPECT_EQ(af_open(kConc, kAfFolderCount, 0), 1);
  EXPECT_EQ(af_open(kConc, 0, 2), 1);
  // A bad kind or folder shows up in reads and writes as a file that cannot be opened, hence -3.
  EXPECT_EQ(af_read(-1, 0, buf.data()), -3);
  EXPECT_EQ(af_writb(kConc, -1, 0, buf.data()), -3);
  // Closing a file outside the matrix counts as nothing to do and gives 0.
  EXPECT_EQ(af_close(kConc, kAfFolderCount), 0);
  EXPECT_EQ(af_rsize(kAfKindCount), 0);
  EXPECT_STREQ(af_name(-1), "");
}

TEST_F(AfFiles, CurrentFolderRules) {
  EXPECT_EQ(af_bset(4), 0);
  // -1 is accepted with 0 but changes nothing, while a folder past the end gives -1; both leave
  // folder 4 current.
  EXPECT_EQ(af_bset(-1), 0);
  EXPECT_EQ(af_bget(), 4);
  EXPECT_EQ(af_bset(kAfFolderCount), -1) << "folders past the matrix are refused";
  EXPECT_EQ(af_bget(), 4);
  EXPECT_EQ(af_bset(499), 0);
  EXPECT_EQ(af_bget(), 499);
  af_init();
  EXPECT_EQ(af_bget(), 0);
}

TEST_F(AfFiles, GivenFolderVariantsKeepTheCurrentFolder) {
  mkdir("ad004");
  // Folder ad002 is not made, so a call that used the current folder instead of its argument would
  // fail to open the file.
  af_bset(2);
  std::vector<uint8_t> r = conc_record(5), out(kConcSize);
  EXPECT_EQ(af_writb(kConc, 4, -2, r.data()), 0);
  EXPECT_EQ(af_bget(), 2);
  EXPECT_EQ(af_writb(kConc, 4, 3, r.data()), -2);
  EXPECT_TRUE(traced("=== ERROR === af_writb(-2) no[0] シーク位置\n"));
  // This 1 is the number of records written; the 1 that af_readb gives next is the record's index.
  EXPECT_EQ(af_writnb(kConc, 4, 1, r.data(), 1), 1);
  EXPECT_EQ(af_readb(kConc, 4, 1, out.data()), 1);
  EXPECT_EQ(out, r);
  EXPECT_EQ(af_readb(kConc, 4, 2, out.data()), -2);
  EXPECT_EQ(af_readnb(kConc, 4, 0, out.data(), 1), 1);
  EXPECT_EQ(af_rcntb(kConc, 4), 2);
  EXPECT_EQ(af_bget(), 2);
  RecordFileHeader h{};
  EXPECT_EQ(af_headerb(kConc, 4, &h), 0);
  EXPECT_EQ(h.count, 2);
  // Closing also leaves the current folder alone, unlike an open, which changes it.
  EXPECT_EQ(af_close(kConc, 4), 0);
  EXPECT_EQ(af_bget(), 2);
  EXPECT_EQ(be32_at(work("ad004/V8CONC.DAT"), 0), 2);
}

TEST_F(AfFiles, CloseRewritesTheCountOnlyWhenThisProcessChangedIt) {
  std::vector<uint8_t> r = conc_record(1);
  put_work("V8CONC.DAT", disk_header(1, 1) + std::string(kConcSize, 'a'));
  ASSERT_EQ(af_open(kConc, 0, 0), 0);
  // another program appends a record and closes while the file is open here
  {
    std::fstream f(root_ + "/work/V8CONC.DAT", std::ios::in | std::ios::out | std::ios::binary);
    // The record goes to the end first, then the header at the start is replaced to say 2, as an
    // outside program's append and close would leave the file.
    f.seekp(0, std::ios::end);
    f << std::string(kConcSize, 'b');
    f.seekp(0);
    f << disk_header(2, 1);
  }
  std::vector<uint8_t> out(kConcSize);
  // The count in memory is still 1 here. If the close wrote it, the other program's record would
  // drop out of the count.
  EXPECT_EQ(af_read(kConc, 0, out.data()), 0) << "reading changes no count";
  EXPECT_EQ(af_close(kConc, 0), 0);
  EXPECT_EQ(be32_at(work("V8CONC.DAT"), 0), 2);

  ASSERT_EQ(af_open(kConc, 0, 0), 0);
  // The reopen took count 2 from the header, so the append lands at index 2 and the close writes
  // 3.
  EXPECT_EQ(af_writ(kConc, -2, r.data()), 2);
  EXPECT_EQ(af_close(kConc, 0), 0);
  EXPECT_EQ(be32_at(work("V8CONC.DAT"), 0), 3);

  // a header written here is a change too: the close puts the count kept here back
  ASSERT_EQ(af_open(kConc, 0, 0), 0);
  RecordFileHeader h{};
  h.count = 9;
  h.word = 1;
  // A header write goes straight to the file and does not touch the count in memory, which stays 3
  // while the file says 9.
  EXPECT_EQ(af_writ(kConc, -1, &h), -1);
  EXPECT_EQ(be32_at(work("V8CONC.DAT"), 0), 9);
  EXPECT_EQ(af_close(kConc, 0), 0);
  EXPECT_EQ(be32_at(work("V8CONC.DAT"), 0), 3);
}

// A file cut short by someone else while it is open here: each read tells its failure.
TEST_F(AfFiles, ReadFailuresOfAFileCutShortWhileOpen) {
  struct Case {
    const char* what;
    int (*call)(void* buf);
    int result;
    const char* text;  // null: no text
  };
  const Case cases[] = {
      {"af_read header", [](void* b) { return af_read(kConc, -1, b); }, -4, "=== ERROR === af_read(-4) 読み込み no[0]\n"},
      {"af_readb header", [](void* b) { return af_readb(kConc, 0, -1, b); }, -3, "=== ERROR === af_readb(-3) 読み込み\n"},
      {"af_read record", [](void* b) { return af_read(kConc, 0, b); }, -3, "=== ERROR === af_read(-3) 読み込み no[0] rec[0]\n"},
      {"af_readb record", [](void* b) { return af_readb(kConc, 0, 0, b); }, -4, "=== ERROR === af_readb(-4) 読み込み\n"},
      {"af_readn gives the records read", [](void* b) { return af_readn(kConc, 0, b, 1); }, 0, nullptr},
      {"af_readnb gives the records read", [](void* b) { return af_readnb(kConc, 0, 0, b, 1); }, 0, nullptr},
      {"af_header", [](void* b) { return af_header(kConc, b); }, 1, nullptr},
  };
  put_work("V8CONC.DAT", disk_header(1, 1) + std::string(kConcSize, 'r'));
  ASSERT_EQ(af_open(kConc, 0, 0), 0);
  // Ten bytes end inside the 32-byte header, so header and record reads both fail. The count in
  // memory is still 1, so index 0 passes the range check and the failure comes from the read
  // itself. Note that af_read and af_readb use -3 and -4 the opposite way round.
  fs::resize_file(root_ + "/work/V8CONC.DAT", 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so that a line traced by an earlier case cannot satisfy this one.
    storage_test::rec.traces.clear();
    std::vector<uint8_t> buf(kConcSize);
    EXPECT_EQ(c.call(buf.data()), c.result);
    if (c.text) {
      EXPECT_TRUE(traced(c.text));
    }
  }
}

// Writes that the file system refuses (here a file-size limit) are told as failures, and
// the count grows only by the records that reached the file.
TEST_F(AfFiles, RefusedWritesAreToldAndCountOnlyWhatWasWritten) {
  struct Case {
    const char* what;
    int folder;
    int room;  // records the file may hold
    int (*call)(void* buf);
    int result;
    const char* text;
    int count;  // afterwards
  };
  const Case cases[] = {
      {"af_writ append", 0, 2, [](void* b) { return af_writ(kConc, 2, b); }, -5,
       "=== ERROR === af_writ(-5) 書き込み\n", 2},
      {"af_writb append", 1, 2, [](void* b) { return af_writb(kConc, 1, -2, b); }, -3,
       "=== ERROR === af_writb(-3) 書き込み\n", 2},
      {"af_writn append", 0, 3, [](void* b) { return af_writn(kConc, 2, b, 3); }, 1,
       "データ書き込み失敗(2) F[0]N[3]WN[1]", 3},
      {"af_writnb append", 1, 3, [](void* b) { return af_writnb(kConc, 1, -5, b, 3); }, 1,
       "データ書き込み失敗(4) B[1]F[0]N[3]WN[1]", 3},
      {"af_writn past the end", 0, 3, [](void* b) { return af_writn(kConc, 1, b, 3); }, 2,
       "データ書き込み失敗(1) F[0]N[3]WN[2]", 3},
      {"af_writnb past the end", 1, 3, [](void* b) { return af_writnb(kConc, 1, 1, b, 3); }, 2,
       "データ書き込み失敗(3) B[1]F[0]N[3]WN[2]", 3},
  };
  mkdir("ad001");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    af_reset();
    af_init();
    const std::string rel = c.folder ? "ad001/V8CONC.DAT" : "V8CONC.DAT";
    // Two whole records are there before the limit applies, so room 2 leaves no space for another
    // and room 3 leaves space for one.
    put_work(rel, disk_header(2, 1) + std::string(2 * kConcSize, 'o'));
    ASSERT_EQ(af_open(kConc, c.folder, 0), 0);
    // The open made the case's folder current. Going back to 0 shows that the folder 1 cases work
    // by their own argument.
    af_bset(0);
    storage_test::rec.traces.clear();
    std::vector<uint8_t> recs = pattern(3 * kConcSize, 4);

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    rlimit low = old;
    // Room 3 gives 32 + 3 * 104 = 344 bytes. Three records written from index 1 then fit only at 1
    // and 2: the call gives 2 and the count becomes 3.
    low.rlim_cur = 32 + static_cast<rlim_t>(c.room) * kConcSize;
    // By default SIGXFSZ ends the process. With the signal ignored, the write returns an error
    // that the library can report.
    auto* old_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    const int got = c.call(recs.data());
    // The limit holds for every file this process writes, so it is lifted before the checks and
    // the closing of files.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);

    EXPECT_EQ(got, c.result);
    EXPECT_TRUE(traced(c.text));
    EXPECT_EQ(af_rcntb(kConc, c.folder), c.count);
    af_end();
    const std::string file = work(rel);
    EXPECT_EQ(be32_at(file, 0), c.count);
    // The size agrees with the count: nothing of the refused records is left behind the last
    // counted one.
    EXPECT_EQ(file.size(), 32u + static_cast<size_t>(c.count) * kConcSize);
  }
}


// A record cut off at the end of the file (a full disk, a program stopped mid-write) is not
// counted, and the next append writes over it: every record stays in its place.
TEST_F(AfFiles, AppendsLandAtTheRecordCountPastACutOffTail) {
  struct Case {
    const char* what;
    int folder;
    int (*call)(void* buf);
    int result;
  };
  const Case cases[] = {
      {"af_writ at the count", 0, [](void* b) { return af_writ(kConc, 2, b); }, 2},
      {"af_writ below -1", 0, [](void* b) { return af_writ(kConc, -2, b); }, 2},
      {"af_writb below -1", 1, [](void* b) { return af_writb(kConc, 1, -3, b); }, 2},
      {"af_writn at the count", 0, [](void* b) { return af_writn(kConc, 2, b, 1); }, 1},
      {"af_writnb below -1", 1, [](void* b) { return af_writnb(kConc, 1, -2, b, 1); }, 1},
  };
  mkdir("ad001");
  const std::vector<uint8_t> want = conc_record(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    af_reset();
    af_init();
    const std::string rel = c.folder ? "ad001/V8CONC.DAT" : "V8CONC.DAT";
    // Five stray bytes follow the two records, so the file ends at 245 while the next record
    // belongs at 32 + 2 * 104 = 240. An append at the end of the file would shift the record by
    // five bytes.
    put_work(rel, disk_header(2, 1) + std::string(2 * kConcSize, 'o') + "TAIL!");
    ASSERT_EQ(af_open(kConc, c.folder, 0), 0);
    // Back to folder 0, so that the folder 1 cases depend on their argument.
    af_bset(0);
    std::vector<uint8_t> rec = want;
    EXPECT_EQ(c.call(rec.data()), c.result);
    std::vector<uint8_t> back(kConcSize);
    EXPECT_EQ(af_readb(kConc, c.folder, 2, back.data()), 2);
    EXPECT_EQ(back, want);
    af_end();
    const std::string file = work(rel);
    // The new record covers the five stray bytes completely: 240 + 104 = 344.
    EXPECT_EQ(file.size(), 32u + 3 * kConcSize);
    EXPECT_EQ(be32_at(file, 0), 3);
    EXPECT_EQ(file.substr(32, 2 * kConcSize), std::string(2 * kConcSize, 'o'));
  }

  // The tail left by a write that the file system cut off after 5 bytes.
  af_reset();
  af_init();
  put_work("V8CONC.DAT", disk_header(2, 1) + std::string(2 * kConcSize, 'o'));
  ASSERT_EQ(af_open(kConc, 0, 0), 0);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit low = old;
  // The limit falls five bytes into the third record, so the system accepts part of the write and
  // leaves a real cut-off tail.
  low.rlim_cur = 32 + 2 * kConcSize + 5;
  auto* old_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
  std::vector<uint8_t> rec = conc_record(3);
  const int cut = af_writ(kConc, -2, rec.data());
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(cut, -5);
  EXPECT_EQ(af_rcnt(kConc), 2);
  ASSERT_EQ(work("V8CONC.DAT").size(), 32u + 2 * kConcSize + 5) << "the write was cut off after 5 bytes";
  // Different contents from the cut-off record, so the read below shows that the second append
  // replaced its bytes.
  rec = want;
  EXPECT_EQ(af_writ(kConc, -2, rec.data()), 2);
  std::vector<uint8_t> back(kConcSize);
  EXPECT_EQ(af_read(kConc, 2, back.data()), 2);
  EXPECT_EQ(back, want);
  af_end();
  EXPECT_EQ(work("V8CONC.DAT").size(), 32u + 3 * kConcSize);
  EXPECT_EQ(be32_at(work("V8CONC.DAT"), 0), 3);
}
// The header's count is compared with the records that the file's size allows. A smaller count is
// accepted, as with a file that has a cut-off or uncounted tail. A negative or larger one gives 2,
// where 1 stands for a file that could not be opened at all.
TEST_F(AfFiles, ImpossibleHeaderCountsAreRefused) {
  struct Case {
    const char* what;
    int32_t count;
    int records;
    int result;
  };
  const Case cases[] = {
      {"negative", -1, 0, 2},
      {"more than the file holds", 5, 2, 2},
      {"exactly the records there", 2, 2, 0},
      {"fewer than the records there", 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    af_reset();
    af_init();
    put_work("V8CONC.DAT", disk_header(c.count, 1) + std::string(static_cast<size_t>(c.records) * kConcSize, 'x'));
    EXPECT_EQ(af_open(kConc, 0, 0), c.result);
    EXPECT_EQ(af_is_open(kConc, 0), c.result == 0);
    std::vector<uint8_t> out(kConcSize);
    if (c.result != 0) {
      // The read tries the open again, meets the same header and gives -3.
      EXPECT_EQ(af_read(kConc, 0, out.data()), -3);
    }
  }
}

// A file shorter than its header (empty, or cut inside it) is refused and closed: nothing is
// appended at its start and no close writes a count over it.
TEST_F(AfFiles, AFileShorterThanItsHeaderIsClosedAndNeverWritten) {
  // Lengths 3, 0 and 20 all lie below the 32-byte header. An empty file that exists is not treated
  // like a missing one, which would be given a new header.
  for (const std::string& file : {std::string("abc"), std::string(), std::string(20, 'h')}) {
    SCOPED_TRACE(file.size());
    af_reset();
    af_init();
    put_work("V8CONC.DAT", file);
    EXPECT_EQ(af_open(kConc, 0, 0), 2);
    EXPECT_FALSE(af_is_open(kConc, 0));
    EXPECT_TRUE(traced("=== ERROR === af_read(-4) 読み込み no[0]\n"));
    EXPECT_TRUE(traced("=== ERROR af_open BNO[0] NO[" + std::to_string(kConc) + "]=== header read\n"));
    std::vector<uint8_t> r = conc_record(1);
    // Had the refused file stayed open with count 0, this append at index 0 would have been
    // accepted.
    EXPECT_EQ(af_writ(kConc, 0, r.data()), -3);
    EXPECT_EQ(af_close(kConc, 0), 0);
    af_end();
    EXPECT_EQ(work("V8CONC.DAT"), file);
  }
}

TEST_F(AfFiles, DeleteClosesThenRemoves) {
  mkdir("ad003");
  std::vector<uint8_t> r = conc_record(1);
  EXPECT_EQ(af_writb(kConc, 3, -2, r.data()), 0);
  EXPECT_EQ(af_writ(kConc, -2, r.data()), 0);
  // af_deleteb takes the folder first and then the kind, the reverse of af_open and af_close.
  EXPECT_EQ(af_deleteb(3, kConc), 0);
  EXPECT_FALSE(af_is_open(kConc, 3));
  EXPECT_FALSE(work_has("ad003/V8CONC.DAT"));
  // af_delete works in the current folder, still 0 here, so the two deletes remove different
  // files.
  EXPECT_EQ(af_delete(kConc), 0);
  EXPECT_FALSE(work_has("V8CONC.DAT"));
  EXPECT_EQ(af_deleteb(kAfFolderCount, kConc), -1);
}

TEST_F(AfFiles, ExistsLooksInTheNumberedFolder) {
  mkdir("ad002");
  af_bset(2);
  // The result is 0 when the file exists and 1 when it does not.
  EXPECT_EQ(af_exists(kConc), 1);
  put_work("ad002/V8CONC.DAT", disk_header(0, 1));
  EXPECT_EQ(af_exists(kConc), 0);
  af_bset(0);
  put_work("V8CONC.DAT", disk_header(0, 1));
  // Folder 0's files lie directly in the work folder, but this lookup goes by the name ad000, so a
  // closed file there is not found.
  EXPECT_EQ(af_exists(kConc), 1) << "folder 0 is looked for in ad000";
  ASSERT_EQ(af_open(kConc, 0, 0), 0);
  EXPECT_EQ(af_exists(kConc), 0) << "an open file exists";
}

TEST_F(AfFiles, KindWithoutLayoutKeepsMemoryOrderBehindABigEndianHeader) {
  const int kind = 175;  // V8CERR.DAT, 44 bytes
  std::vector<uint8_t> r = pattern(44, 3);
  ASSERT_EQ(af_writ(kind, -2, r.data()), 0);
  af_end();
  const std::string file = work("V8CERR.DAT");
  // The header is converted even for a kind whose records are written byte for byte as they lie in
  // memory.
  EXPECT_EQ(file.substr(0, 32), disk_header(1, 1));
  EXPECT_EQ(file.substr(32), std::string(r.begin(), r.end()));
}

TEST_F(AfFiles, UnitConversionRunsOnRecordReadsOnly) {
  std::vector<uint8_t> r(kConcSize, 0);
  const int16_t v = 24;
  std::memcpy(&r[72], &v, 2);
  ASSERT_EQ(af_writ(kConc, -2, r.data()), 0);
  // From here reads convert units: the stored 24 comes back as 3.
  af_setfcv_si(1);
  std::vector<uint8_t> out(kConcSize);
  ASSERT_EQ(af_read(kConc, 0, out.data()), 0);
  int16_t got;
  std::memcpy(&got, &out[72], 2);
  EXPECT_EQ(got, 3);
  // Writes do not convert back, so the 3 replaces the 24 on disk. Reading with the conversion off
  // proves it.
  ASSERT_EQ(af_writ(kConc, 0, out.data()), 0) << "written back converted";
  af_setfcv_si(0);
  ASSERT_EQ(af_readn(kConc, 0, out.data(), 1), 1);
  std::memcpy(&got, &out[72], 2);
  EXPECT_EQ(got, 3);

  // a short multi-record read converts only the records it read
  af_setfcv_si(1);
  std::vector<uint8_t> two(2 * kConcSize, 0);
  // The file holds one record, so the second half of the buffer is not filled by the read. Its 24
  // would turn into 3 if the conversion ran over the two records asked for instead of the one
  // read.
  std::memcpy(&two[kConcSize + 72], &v, 2);
  ASSERT_EQ(af_readn(kConc, 0, two.data(), 2), 1);
  std::memcpy(&got, &two[kConcSize + 72], 2);
  EXPECT_EQ(got, 24);
}

// The Wks_ calls work in zd folders numbered by the current folder, not in the ad folders, and
// they create a missing file just as af_open does.
TEST_F(AfFiles, ProjectFolderOpens) {
  mkdir("zd005");
  af_bset(5);
  EXPECT_EQ(Wks_rcnt(kAfKindFtpmas), 0);
  EXPECT_EQ(work("zd005/FTPMAS.DAT"), disk_header(0, 1));
  EXPECT_EQ(af_bget(), 5);

  af_bset(1);  // the fixture's data folder C:\ODRIX4\DATA\ holds zd001
  EXPECT_EQ(Wks_rcnt2(kAfKindFtpmas2, "data root"), 0);
  EXPECT_EQ(get("c/ODRIX4/DATA/zd001/FTPMAS2.DAT"), disk_header(0, 1));

  EXPECT_EQ(Wks_open(kAfKindFtpmas, 999, 0, nullptr), 1) << "the snapshot project lies past the matrix";
}

TEST_F(AfFiles, MasterFillerMakesUpTheDefaultCounts) {
  // Folder 3 is current and ad003 does not exist, yet the masters are filled in the work folder
  // itself.
  af_bset(3);
  af_init_masters();
  EXPECT_EQ(af_is_init(), 0);
  EXPECT_EQ(work("V8CONC.DAT").size(), 32u + 15 * 104);
  EXPECT_EQ(be32_at(work("V8CONC.DAT"), 0), 15);
  EXPECT_EQ(be32_at(work("V8BOLT.DAT"), 0), 5);
  EXPECT_EQ(be32_at(work("V8ROOM.DAT"), 0), 40);
  // Kinds with no default records still get a file, made of the header alone.
  EXPECT_EQ(work("V8JOIN.DAT"), disk_header(0, 1));
  EXPECT_EQ(work("V8SYTA.DAT"), disk_header(0, 1));
  EXPECT_FALSE(work_has("V8SUMI.DAT")) << "kind 8 is not one of the master kinds";
  // The filler only adds what is short of the default count, so a second run must not append
  // another 15.
  af_init_masters();
  EXPECT_EQ(be32_at(work("V8CONC.DAT"), 0), 15) << "full files stay as they are";
}

TEST_F(AfFiles, VersionFromFtverSys) {
  // Cleared first, so that a value from the surrounding environment cannot lead to another
  // FTVER.SYS.
  unsetenv("V8PROG");
  EXPECT_STREQ(af_version(), "2.45");
  EXPECT_TRUE(traced("#### Kiso Version [FTVER.SYS]\n"));
  // Leading blanks are skipped and the text ends at the next blank, so only 3.10 is left of the
  // first line.
  put_work("FTVER.SYS", "  3.10 build\r\nnext\r\n");
  EXPECT_STREQ(af_version(), "3.10");
  put("c/PROG/FTVER.SYS", "4.0\r\n");
  // The folder named by V8PROG goes before the work folder, whose file still says 3.10.
  setenv("V8PROG", "C:\\PROG", 1);
  EXPECT_STREQ(af_version(), "4.0");
  unsetenv("V8PROG");
}

TEST_F(AfFiles, ControlValueOfV8ctl1) {
  // Starts at -1 to show that the call stores 0 itself when there is no record; the return value
  // is 0 in both cases.
  int v = -1;
  EXPECT_EQ(af_ctl1_value(&v), 0);
  EXPECT_EQ(v, 0) << "no record 0";
  std::vector<uint8_t> r(static_cast<size_t>(af_rsize(kAfKindV8ctl1)), 0);
  const int32_t x = 77;
  std::memcpy(&r[kAfCtl1Offset], &x, 4);
  ASSERT_EQ(af_writ(kAfKindV8ctl1, -2, r.data()), 0);
  EXPECT_EQ(af_ctl1_value(&v), 0);
  EXPECT_EQ(v, 77);
}

TEST_F(AfFiles, BitsProcessFileAndSmallHelpers) {
  // Non-zero entries set their bit whatever their value: entries 0 and 2 give 1 + 4 = 5. Entry 32
  // falls on bit 0, which is already set.
  const int flags[] = {1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1};
  EXPECT_EQ(af_pack_bits(flags, 3), 5);
  EXPECT_EQ(af_pack_bits(flags, 33), 5) << "bit 32 wraps to bit 0";
  // One element more than the call fills, holding 42 as a guard against a write past the last
  // flag.
  int out[kAfProcessBits + 1];
  out[kAfProcessBits] = 42;
  EXPECT_EQ(af_unpack_bits((1 << 19) | 2, out), 20);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[19], 1);
  EXPECT_EQ(out[kAfProcessBits], 42) << "only 20 flags are written";

  // No path has been set yet, so the write fails with -1.
  EXPECT_EQ(af_proc_write2(1, 2), -1);
  EXPECT_TRUE(traced("=====<< process file open error mkmkmk !! >>=====\n"));
  af_proc_path("PROC.TXT");
  EXPECT_EQ(af_proc_write2(1, 2), 0);
  EXPECT_EQ(work("PROC.TXT"), "1 2\r\n");
  EXPECT_EQ(af_proc_write3(-1, 0, 30), 0);
  EXPECT_EQ(work("PROC.TXT"), "-1 0 30\r\n");

  EXPECT_EQ(af_sleep(3), 0);
  EXPECT_TRUE(traced("SLEEP[3]\n"));
  mkdir("sub");
  EXPECT_EQ(af_chdir("sub"), 0);
  EXPECT_TRUE(traced("CHDIR[sub]\n"));
  EXPECT_EQ(fs::current_path(), fs::path(root_ + "/work/sub"));

  // Six bytes take five characters and the terminator, so the value is cut to ABCDE.
  char q[6];
  setenv("QSKMN", "ABCDEFGH", 1);
  EXPECT_EQ(af_getenv_qskmn(q, sizeof q), 0);
  EXPECT_STREQ(q, "ABCDE");
  unsetenv("QSKMN");
  af_getenv_qskmn(q, sizeof q);
  EXPECT_STREQ(q, "");
  EXPECT_EQ(af_stub1() + af_stub2() + af_stub4() + af_printer_no(), 0);
}

TEST_F(AfFiles, MakeFolderUsesFileCallsOnlyInItsFolder) {
  put_work("V8A.DAT", "a");
  put_work("v8b.dat", "b");
  put_work("X.DAT", "x");
  put_work("ad002/OLD.DAT", "old");
  put_work("ad002/keep.txt", "keep");
  // A folder whose name fits the .DAT pattern, to show that the clean-up removes files only.
  mkdir("ad002/SUB.DAT");
  std::vector<uint8_t> r = conc_record(1);
  // Leaves a file open in the target folder. af_make_folder has to close it before removing it, or
  // a later close could still write to it.
  ASSERT_EQ(af_writb(kConc, 2, -2, r.data()), 0);
  EXPECT_EQ(af_make_folder(2), 0);
  EXPECT_FALSE(af_is_open(kConc, 2));
  EXPECT_EQ(work("ad002/V8A.DAT"), "a");
  EXPECT_EQ(work("ad002/v8b.dat"), "b");
  // Only files whose names begin with V8, in either case, are copied from the work folder; X.DAT
  // stays behind.
  EXPECT_FALSE(work_has("ad002/X.DAT"));
  EXPECT_FALSE(work_has("ad002/OLD.DAT"));
  EXPECT_FALSE(work_has("ad002/V8CONC.DAT"));
  EXPECT_TRUE(work_has("ad002/keep.txt"));
  EXPECT_TRUE(work_has("ad002/SUB.DAT"));
  // Folder ad003 did not exist: it is made before the copy.
  EXPECT_EQ(af_make_folder(3), 0);
  EXPECT_EQ(work("ad003/V8A.DAT"), "a");
  EXPECT_EQ(af_make_folder(kAfFolderCount), -1);
}

TEST_F(AfFiles, PrinterCleanUpNeverEmptiesAFolder) {
  put_work("uprint1.dat", "u");
  put_work("uprint.txt", "t");
  put_work("core", "c");
  // The clean-up goes into subfolders for files named core but leaves their other files alone.
  put_work("sub/core", "c");
  put_work("sub/other", "o");
  put_work("hozA", "h");
  mkdir("hozempty");
  // Names beginning with hoz are removed as files or as empty folders; one with something inside
  // must keep its contents.
  put_work("hozfull/x", "x");
  EXPECT_EQ(af_lprm(), 0);
  EXPECT_FALSE(work_has("uprint1.dat"));
  EXPECT_TRUE(work_has("uprint.txt"));
  EXPECT_FALSE(work_has("core"));
  EXPECT_FALSE(work_has("sub/core"));
  EXPECT_TRUE(work_has("sub/other"));
  EXPECT_FALSE(work_has("hozA"));
  EXPECT_FALSE(work_has("hozempty"));
  EXPECT_EQ(work("hozfull/x"), "x");
}

TEST_F(AfFiles, SystemStartsAProgramWithoutAShell) {
  const std::string writer = std::string(VERTA_TEST_BIN) + "/verta_storage_af_writer";
  EXPECT_EQ(af_system(writer.c_str()), 2) << "the helper's exit code for missing arguments";
  // A shell would run the part after the semicolon and create the file hacked. Here the whole text
  // is one command to start, which fails with -1.
  EXPECT_EQ(af_system("no-such-program; touch hacked"), -1);
  EXPECT_FALSE(work_has("hacked"));
}

// The pile master program writes its masters while the input program has them open without
// writing; the input program's close must not take the records away.
TEST_F(AfFiles, SecondProcessWritesWhileTheFileIsOpenHere) {
  ASSERT_EQ(af_open(kAfKindFtpmas, 0, 0), 0);
  EXPECT_EQ(af_rcnt(kAfKindFtpmas), 0);
  const std::string cmd =
      std::string(VERTA_TEST_BIN) + "/verta_storage_af_writer " + root_ + "/work " + std::to_string(kAfKindFtpmas) + " 6";
  const int h = plat::start_program(cmd);
  // start_program gives a value of 32 or more when the program was started; smaller values are
  // errors.
  ASSERT_GE(h, 32);
  // The writer must have finished before the close below, so that its count of 6 is already in the
  // header when this process lets go of the file.
  ASSERT_EQ(plat::wait_program(h), 0);
  // This process still has count 0 in memory and wrote nothing. A close that wrote its count would
  // hide the six records.
  EXPECT_EQ(af_end(), 0);

  const std::string file = work("FTPMAS.DAT");
  ASSERT_EQ(file.size(), 32u + 6 * 206584);
  EXPECT_EQ(be32_at(file, 0), 6);
  // Starts the library again after af_end, so the read opens the file anew and takes the count
  // from the header.
  af_init();
  std::vector<uint8_t> recs(6 * 206584);
  ASSERT_EQ(af_readn(kAfKindFtpmas, 0, recs.data(), 6), 6);
  // The writer puts the record's number, from 1, at byte 1000, so a misplaced or swapped record
  // would show.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(recs[static_cast<size_t>(i) * 206584 + 1000], i + 1) << i;
}

}  // namespace
