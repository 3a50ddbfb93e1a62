// The data-set mechanism and the foundation and pile data set.
#include "pilemaster/datafiles/cmftdset.h"

#include <filesystem>

#include "pilemaster/datafiles/tests/pm_fixture.h"
#include "pilemaster/datafiles/wks_files.h"

namespace {

using pm_test::PileFiles;
using pm_test::record_index;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Checks the loader cmftdset, the readers, writers and allocators under it, and the dump, against
// small files written for each test. Most file contents carry the record index, so a test can tell
// from a slot which record landed there and from zeros that a slot was not filled. Exact message
// texts are compared through captured standard output. Allocation failures are set up with
// ds_fail_allocation_after, whose argument is the number of allocations that still succeed; -1
// switches the failures off again.
constexpr int kRec = 206584;

class DataSet : public PileFiles {
 protected:
  // The base SetUp has to come first, as the paths here are built on root_. The working directory
  // is changed because the library opens its files by relative path.
  void SetUp() override {
    PileFiles::SetUp();
    std::filesystem::current_path(root_);  // the library's own paths: ad005/<name>
    std::filesystem::create_directories(root_ + "/ad005");
  }
  // The library's file of a kind in folder 5, count records carrying their index.
  void indexed_file(const char* name, int count, int rsize) {
    put(std::string("ad005/") + name, record_file(count, indexed_records(count, rsize)));
  }
  // The project's FTPMAS.DAT with count records whose byte 0 is index + 1.
  void project_masters(int count) {
    // Records are zero but for byte 0, and index + 1 keeps even the first record distinct from
    // zero fill.
    std::string recs(static_cast<size_t>(kRec) * count, '\0');
    for (int i = 0; i < count; ++i) recs[static_cast<size_t>(i) * kRec] = static_cast<char>(i + 1);
    put(std::string(kProject) + "FTPMAS.DAT", record_file(count, recs));
  }
  static bool zero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
      if (p[i]) return false;
    return true;
  }
};

TEST_F(DataSet, MemberTablesMatchTheKindTable) {
  int members = 0;
  for (int m = 0; m < 700; ++m) {
    if (cmft_shape(m) == kFtNone) continue;
    ++members;
    // The member table and the kind table each state a record size; a mismatch would make the
    // loader step through a file with the wrong stride.
    EXPECT_EQ(cmft_rsize(m), af_rsize(cmft_kind(m))) << m;
  }
  EXPECT_EQ(members, 102);
  // Member and kind numbers can differ: member 390 uses kind 532, which is itself no member
  // number.
  EXPECT_EQ(cmft_kind(390), 532);
  EXPECT_EQ(cmft_kind(391), 533);
  for (int m = 359; m <= 388; ++m) EXPECT_EQ(cmft_shape(m), kFtNone) << m;
  EXPECT_EQ(cmft_shape(300), kFtRows);
  EXPECT_EQ(cmft_shape(327), kFtGrid);
}

TEST_F(DataSet, MastersAreReadWithAMinimumSize) {
  // A file of 4 records still gives an array of 6, with records 4 and 5 zero; a file of 8 is held
  // in full.
  const struct {
    int records;  // in the project's file
    int held;     // records in the array
  } cases[] = {{6, 6}, {4, 6}, {8, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    project_masters(c.records);
    ASSERT_EQ(Wks_rcnt(296), c.records);
    EXPECT_EQ(cmftdset(0, 0, 6, 296, kDsRead), 0);
    auto* m = static_cast<uint8_t*>(cmft_member(296));
    ASSERT_NE(m, nullptr);
    for (int i = 0; i < c.records; ++i) EXPECT_EQ(m[static_cast<size_t>(i) * kRec], i + 1);
    for (int i = c.records; i < c.held; ++i) EXPECT_TRUE(zero(m + static_cast<size_t>(i) * kRec, kRec));
    cmftdset(0, 0, 6, 296, kDsFree);
    EXPECT_EQ(cmft_member(296), nullptr);
    // The file is closed so that the next case counts the newly written file and not the one still
    // open.
    af_close(296, 5);
  }
}

TEST_F(DataSet, EmptyMasterStaysZeroFilled) {
  ASSERT_EQ(Wks_rcnt(296), 0);
  CaptureStdout();
  EXPECT_EQ(cmftdset(0, 0, 6, 296, kDsRead), 0);
  // An empty file is reported, yet the call returns 0 and the member gets its minimum array.
  EXPECT_EQ(GetCapturedStdout(), "=====<< File not find MNO[296] >>=======\n");
  auto* m = static_cast<uint8_t*>(cmft_member(296));
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(zero(m, static_cast<size_t>(kRec) * 6));
}

TEST_F(DataSet, HeldMembersAreNeverReplaced) {
  project_masters(2);
  Wks_rcnt(296);
  cmftdset(0, 0, 6, 296, kDsRead);
  auto* m = static_cast<uint8_t*>(cmft_member(296));
  // 99 occurs in neither version of the file, so finding it later proves that the array was
  // neither read again nor cleared.
  m[0] = 99;
  project_masters(3);  // the file changes: a second READ reads nothing
  EXPECT_EQ(cmftdset(0, 0, 6, 296, kDsRead), 0);
  EXPECT_EQ(cmft_member(296), m);
  EXPECT_EQ(m[0], 99);
  CaptureStdout();
  EXPECT_EQ(cmftdset(0, 0, 6, 296, kDsAlloc), 0);
  EXPECT_EQ(GetCapturedStdout(), "WARNING:MF[296] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n");
  EXPECT_EQ(m[0], 99);
  // After FREE a READ loads it again (the open file still holds 2 records as counted).
  cmftdset(0, 0, 6, 296, kDsFree);
  EXPECT_EQ(cmftdset(0, 0, 6, 296, kDsRead), 0);
  // Back to the file's value 1: the mark went away with the freed array.
  EXPECT_EQ(static_cast<uint8_t*>(cmft_member(296))[0], 1);
  // ALLOC of a table with nz 0 makes nothing and says nothing; FREE of none does nothing.
  CaptureStdout();
  EXPECT_EQ(cmftdset(0, 0, 0, 390, kDsAlloc), 0);
  EXPECT_EQ(cmftdset(0, 0, 0, 391, kDsFree), 0);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(cmft_member(390), nullptr);
  EXPECT_EQ(cmftdset(0, 0, 6, 390, kDsAlloc), 0);
  EXPECT_TRUE(zero(static_cast<uint8_t*>(cmft_member(390)), static_cast<size_t>(kRec) * 6));
}

TEST_F(DataSet, ParameterErrors) {
  // 259 and 392 lie just outside members 260 and 391, 359 starts the gap up to 388, and 532 is a
  // kind number. The last case has both a bad mode and a bad number and expects the mode message,
  // which fixes the order of the checks.
  const struct {
    int member, mode;
    const char* text;
  } cases[] = {
      {532, kDsRead, "=====<<<< (READ)PARA ERROR in CMFTDSET[532]\n"},
      {359, kDsAlloc, "=====<<<< (ALLOC)PARA ERROR in CMFTDSET[359]\n"},
      {259, kDsFree, "=====<<<< (FREE)PARA ERROR in CMFTDSET[259]\n"},
      {392, kDsRead, "=====<<<< (READ)PARA ERROR in CMFTDSET[392]\n"},
      {296, 3, "=====<<<< Function PARA ERROR in CMTDSET[296]\n"},
      {532, -1, "=====<<<< Function PARA ERROR in CMTDSET[532]\n"},
  };
  for (const auto& c : cases) {
    CaptureStdout();
    EXPECT_EQ(cmftdset(0, 0, 6, c.member, c.mode), 0);
    EXPECT_EQ(GetCapturedStdout(), c.text);
  }
  // None of the refused calls may have left an array behind in member 296.
  EXPECT_EQ(cmft_member(296), nullptr);
}

TEST_F(DataSet, AllocationFailureNamesTheMember) {
  const struct {
    int member, mode;
    const char* text;
  } cases[] = {
      {296, kDsRead, "== Malloc Eroor !! in cmtdset(FFTPMAS) ==\n"},
      {390, kDsAlloc, "== Malloc Eroor !! in cmtdset(FFT2PMAS) ==\n"},
      {389, kDsAlloc, "== Malloc Eroor !! in cmtdset(FFTOUT2P) ==\n"},
      {260, kDsAlloc, "== Malloc Eroor !! in cmtdset(FFTTMAX) ==\n"},
      {391, kDsAlloc, "== Malloc Eroor !! in cmtdset(FFTKYO2PI) ==\n"},
      {285, kDsRead, "== Malloc Eroor !! in ftdset(fsb) ==\n"},
      {292, kDsAlloc, "== Malloc Eroor !! in ftdset(focty) ==\n"},
      {331, kDsAlloc, "== Malloc Eroor !! in cmtdset(mno=[331]) ==\n"},
      {327, kDsRead, "== Malloc Eroor !! in cmtdset(mno=[327]) ==\n"},
      {334, kDsAlloc, "== Malloc Eroor !! in cmtdset(mno=[334]) ==\n"},
  };
  for (const auto& c : cases) {
    // Members built from several blocks fail at the pointer array or further in, and each failure
    // must release the earlier blocks and leave the member none.
    for (int after : {0, 1, 3}) {  // the first allocation fails, or one further in
      SCOPED_TRACE(testing::Message() << c.member << " after " << after);
      if (c.member == 296 || c.member == 260 || c.member == 334 || c.member == 389 || c.member == 390 ||
          c.member == 391) {
        if (after) continue;  // a table is one allocation
      }
      CaptureStdout();
      ds_fail_allocation_after(after);
      EXPECT_EQ(cmftdset(2, 1, 6, c.member, c.mode), -1);
      ds_fail_allocation_after(-1);
      const std::string out = GetCapturedStdout();
      // The text is searched for rather than compared whole, so other output around it does not
      // fail the test.
      EXPECT_NE(out.find(c.text), std::string::npos) << out;
      EXPECT_EQ(cmft_member(c.member), nullptr);
    }
  }
  // A failed allocation leaves the member none, so the next call tries again.
  EXPECT_EQ(cmftdset(2, 1, 6, 331, kDsAlloc), 0);
  EXPECT_NE(cmft_member(331), nullptr);
}

TEST_F(DataSet, GridIsFilledInFileOrder) {
  // Exactly the records the grid takes: 3 planes of 6 rows of 8, 144 in all.
  indexed_file("FTFRM71.DAT", 3 * 6 * 8, 80);
  ASSERT_EQ(cmftdset(2, 1, 3, 327, kDsRead), 0);
  auto*** g = static_cast<uint8_t***>(cmft_member(327));
  ASSERT_NE(g, nullptr);
  // The array is larger than the filled part, 5 planes of 8 rows of 11 records. Entry [1][2]
  // record 3 must carry (1 · 6 + 2) · 8 + 3 = 67, and the spare entries must stay zero.
  for (int p = 0; p < 5; ++p)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 11; ++c) {
        const uint8_t* rec = g[p][r] + c * 80;
        if (p < 3 && r < 6 && c < 8)
          EXPECT_EQ(record_index(rec), (p * 6 + r) * 8 + c);
        else
          EXPECT_TRUE(zero(rec, 80)) << p << " " << r << " " << c;
      }
  EXPECT_EQ(cmftdset(2, 1, 3, 327, kDsFree), 0);
  EXPECT_EQ(cmft_member(327), nullptr);
}

TEST_F(DataSet, RowArraysAreFilledAsTheirMemberSays) {
  // rows and records give the allocated size, the fill columns the part that comes from the file.
  // For 288 with nx 3 and ny 2 that is 5 rows of 4, filled as 4 rows of 2, so row 3 record 1
  // carries index 7.
  const struct {
    int member;
    const char* file;
    int rsize, rows, records, fill_rows, fill_records;
  } cases[] = {
      // nx 3, ny 2
      {303, "FTFRM9.DAT", 68, 4, 5, 2, 3},     // ny rows of nx
      {288, "FTFOCGY.DAT", 1860, 5, 4, 4, 2},  // nx + 1 rows of ny, rows over x
      {285, "FTFSB.DAT", 104, 4, 5, 3, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    // 40 records are more than any case takes, so the surplus must not spill into the spare
    // entries.
    indexed_file(c.file, 40, c.rsize);
    ASSERT_EQ(cmftdset(3, 2, 0, c.member, kDsRead), 0);
    auto** rows = static_cast<uint8_t**>(cmft_member(c.member));
    for (int i = 0; i < c.rows; ++i)
      for (int j = 0; j < c.records; ++j) {
        const uint8_t* rec = rows[i] + j * c.rsize;
        if (i < c.fill_rows && j < c.fill_records)
          EXPECT_EQ(record_index(rec), i * c.fill_records + j);
        else
          EXPECT_TRUE(zero(rec, c.rsize));
      }
    cmftdset(3, 2, 0, c.member, kDsFree);
  }
}

TEST_F(DataSet, ReadersCheckTheRecordCount) {
  indexed_file("FTFRM71.DAT", 23, 80);
  uint8_t*** g = ds_alloc3(4, 3, 2, kDsShapeCaller, 80);
  CaptureStdout();
  // 2 · 3 · 4 = 24 records are needed and 23 are there. The reader must refuse before it copies,
  // which the zero check below confirms.
  EXPECT_EQ(af_frmread(2, 3, 4, g, 327), -2);
  EXPECT_EQ(GetCapturedStdout(), "=== DATA ERROR in af_frmread(fno[327]) CNT[23] XYZ[24]\n");
  EXPECT_TRUE(zero(g[0][0], 160));
  af_close(327, 5);
  indexed_file("FTFRM71.DAT", 30, 80);
  EXPECT_EQ(af_frmread(2, 3, 4, g, 327), 0);
  // The last record taken: plane 3, row 2, record 1 is (3 · 3 + 2) · 2 + 1 = 23. The six records
  // beyond it are ignored.
  EXPECT_EQ(record_index(g[3][2] + 80), 23);
  EXPECT_EQ(ds_free3(4, 3, 2, kDsShapeCaller, g), 1);

  indexed_file("FTFRM9.DAT", 10, 68);
  uint8_t** rows = ds_alloc2(2, 3, 68);
  CaptureStdout();
  // The last argument is the first record to read: 5 + 2 · 3 = 11 exceeds the 10 held. Two rows of
  // two need just 9, so the next call succeeds and ends at record 8.
  EXPECT_EQ(frmread2b(2, 3, rows, 303, 5), -2);
  EXPECT_EQ(GetCapturedStdout(), "=== DATA ERROR in frmread2(fno[303]) CNT[10] XYZ[11]\n");
  EXPECT_EQ(frmread2b(2, 2, rows, 303, 5), 0);
  EXPECT_EQ(record_index(rows[1] + 68), 8);
  EXPECT_EQ(frmread2(2, 3, rows, 303), 0);
  EXPECT_EQ(record_index(rows[1] + 2 * 68), 5);
  EXPECT_EQ(ds_free2(2, 3, rows), 1);

  // The fixed readers: nz + 2 planes of ny + 1 rows of nx + 1 records.
  ASSERT_EQ(af_rsize(107), 64);
  ASSERT_EQ(af_rsize(109), 120);
  indexed_file("V8FRM4.DAT", 2 * 2 * 2, 64);
  uint8_t*** f4 = ds_alloc3(2, 2, 2, kDsShapeCaller, 64);
  EXPECT_EQ(af_f4read(1, 1, 0, f4), 0);
  // Planes have 2 · 2 records, so plane 1, row 0, record 1 is number 5. With nz 1 a third plane
  // raises the need to 12, more than the 8 in the file.
  EXPECT_EQ(record_index(f4[1][0] + 64), 5);
  CaptureStdout();
  EXPECT_EQ(af_f4read(1, 1, 1, f4), -2);
  EXPECT_EQ(GetCapturedStdout(), "=== DATA ERROR in af_f4read() CNT[8] XYZ[12]\n");
  ds_free3(0, 0, 0, 0, f4);
  // Shape code 5 stands for 120-byte records, the size asserted above for kind 109.
  uint8_t*** f6 = ds_alloc3(1, 1, 1, 5, 0);
  CaptureStdout();
  EXPECT_EQ(af_f6read(0, 0, -2, f6), 0);  // no planes: nothing needed from the empty file
  EXPECT_EQ(af_f6read(0, 0, 0, f6), -2);
  EXPECT_EQ(GetCapturedStdout(), "=== DATA ERROR in af_f6read() CNT[0] XYZ[2]\n");
  ds_free3(0, 0, 0, 0, f6);
}

TEST_F(DataSet, ReaderWithoutStorage) {
  // 30 records satisfy both readers, so the -1 can come just from the failed allocation and not
  // from the count check.
  indexed_file("FTFRM71.DAT", 30, 80);
  uint8_t*** g = ds_alloc3(4, 3, 2, kDsShapeCaller, 80);
  uint8_t** rows = ds_alloc2(2, 3, 80);
  CaptureStdout();
  ds_fail_allocation_after(0);
  EXPECT_EQ(af_frmread(2, 3, 4, g, 327), -1);
  // The failure is set anew before each reader, so that each one meets it at its own first
  // allocation.
  ds_fail_allocation_after(0);
  EXPECT_EQ(frmread2(2, 3, rows, 327), -1);
  ds_fail_allocation_after(-1);
  EXPECT_EQ(GetCapturedStdout(), "Malloc Error in af_frmread(fno[327])\nMalloc Error in frmread2(fno[327])\n");
  ds_free3(0, 0, 0, 0, g);
  ds_free2(0, 0, rows);
}

TEST(DsAlloc, ShapesAndRefusals) {
  EXPECT_EQ(ds_alloc3(0, 1, 1, 1, 0), nullptr);
  EXPECT_EQ(ds_alloc3(1, 0, 1, 1, 0), nullptr);
  EXPECT_EQ(ds_alloc3(1, 1, -1, 1, 0), nullptr);
  EXPECT_EQ(ds_alloc3(1, 1, 1, 6, 0), nullptr);
  EXPECT_EQ(ds_alloc3(1, 1, 1, kDsShapeCaller, 0), nullptr);
  EXPECT_EQ(ds_alloc2(0, 1, 8), nullptr);
  EXPECT_EQ(ds_alloc2(1, 1, 0), nullptr);
  // Record size by shape code; index 0 is a filler because the codes start at 1.
  const int sizes[] = {0, 140, 80, 56, 40, 120};
  for (int code = 1; code <= 5; ++code) {
    uint8_t*** g = ds_alloc3(2, 3, 5, code, 0);
    ASSERT_NE(g, nullptr);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j)
        for (int b = 0; b < 5 * sizes[code]; ++b) ASSERT_EQ(g[i][j][b], 0);
    EXPECT_EQ(ds_free3(9, 9, 9, code, g), 1);  // the dimensions given do not matter
  }
  EXPECT_EQ(ds_free3(1, 1, 1, 1, nullptr), 0);
  EXPECT_EQ(ds_free2(1, 1, nullptr), 0);
  // A failure part way releases what was made (LeakSanitizer sees the rest).
  for (int after = 0; after < 7; ++after) {  // 7 allocations make the grid
    ds_fail_allocation_after(after);
    EXPECT_EQ(ds_alloc3(2, 2, 1, 1, 0), nullptr) << after;
    ds_fail_allocation_after(after);
    // The two-row array takes just three allocations, so from 3 on it would succeed.
    if (after < 3) {
      EXPECT_EQ(ds_alloc2(2, 1, 8), nullptr) << after;
    }
    ds_fail_allocation_after(-1);
  }
}

TEST_F(DataSet, WritersGatherAndReplace) {
  indexed_file("FTFRM4.DAT", 50, 64);
  uint8_t** rows = ds_alloc2(2, 3, 64);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j) rows[i][j * 64] = static_cast<uint8_t>(10 * i + j);
  // The fifth argument 1 replaces the file: its 50 records give way to the 6 gathered here.
  EXPECT_EQ(af_matwrit2(298, 2, 3, 0, 1, rows), 0);
  af_close(298, 5);
  const std::string f = get("ad005/FTFRM4.DAT");
  ASSERT_EQ(f.size(), 32u + 6 * 64);
  // The records follow a 32-byte header whose byte 3 holds the low part of the count. Record 4 is
  // row 1, position 1, hence the value 10 + 1 = 11.
  EXPECT_EQ(f[3], 6);
  EXPECT_EQ(f[32 + 4 * 64], 11);
  ds_free2(0, 0, rows);

  uint8_t*** g = ds_alloc3(2, 2, 2, 2, 0);
  // Plane 1, row 1, record 1 is the last of the 8 records, number (1 · 2 + 1) · 2 + 1 = 7, where
  // it is looked for in the file.
  g[1][1][80] = 7;
  EXPECT_EQ(af_matwrit3(327, 2, 2, 2, 0, 0, g), 0);  // appended to the empty file
  af_close(327, 5);
  const std::string f3 = get("ad005/FTFRM71.DAT");
  ASSERT_EQ(f3.size(), 32u + 8 * 80);
  EXPECT_EQ(f3[32 + 7 * 80], 7);
  CaptureStdout();
  ds_fail_allocation_after(0);
  // Even in replace mode the writer has to get its buffer before it touches the file; the
  // comparison with f3 below would otherwise find the old records gone.
  EXPECT_EQ(af_matwrit3(327, 2, 2, 2, 0, 1, g), 1);
  ds_fail_allocation_after(0);
  EXPECT_EQ(af_matwrit2(327, 2, 2, 0, 1, g[0]), 1);
  ds_fail_allocation_after(-1);
  EXPECT_EQ(GetCapturedStdout(),
            "=====<<< Malocc Eroor !! in af_matwrit3() \n=====<<< Malocc Eroor !! in af_matwrit2() \n");
  EXPECT_EQ(get("ad005/FTFRM71.DAT"), f3);
  ds_free3(0, 0, 0, 0, g);
}

TEST_F(DataSet, DumpAndClear) {
  cmftdset(0, 0, 1, 260, kDsAlloc);
  void* held = cmft_member(260);
  char expect[128];
  // The address is known just at run time, so the expected line is built from the held pointer; a
  // member that is none prints as 0.
  snprintf(expect, sizeof expect, "CMF.TMAX=[%lx]\n", reinterpret_cast<unsigned long>(held));
  const DsDumpLine lines[] = {{"TMAX", held}, {"HSG", nullptr}};
  CaptureStdout();
  EXPECT_EQ(ds_dump("CMF", "CMF", lines, 2), 0);
  EXPECT_EQ(GetCapturedStdout(), std::string("======<< CMF DATA START >>===================\n") + expect +
                                     "CMF.HSG=[0]\n======<< CMF DATA END >>=====================\n");
  // Clearing must release the member allocated at the start of the test, after which its slot
  // reads as none.
  EXPECT_EQ(ds_clear_ft(), 0);
  EXPECT_EQ(cmft_member(260), nullptr);
}

}  // namespace
