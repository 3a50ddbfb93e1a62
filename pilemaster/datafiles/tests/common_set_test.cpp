// The common data set.
#include "pilemaster/datafiles/cm2dset.h"

#include <cstring>
#include <string>

#include "pilemaster/datafiles/tests/pm_fixture.h"

namespace {

using pm_test::all_zero;
using pm_test::record_index;
using pm_test::SetFiles;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Each test writes numbered records with indexed_kind, loads them with cm2dset, then uses
// record_index on a place in the loaded block to see which file record landed there. Sizes and
// offsets in the tests are bytes, so a step of one record is its full record size.
class CommonSet : public SetFiles {
 protected:
  // ZCM2 outlives a test and a held member is not read again, so members left loaded here would
  // hide the next test's files.
  void TearDown() override {
    cm2_reset();
    SetFiles::TearDown();
  }
  // READ or ALLOC with stdout captured; the output.
  std::string quietly(int nx, int ny, int nz, int member, int mode, int expect = 0) {
    // Only one stdout capture can be open at a time, so this must not be called between
    // CaptureStdout and GetCapturedStdout. The result is checked with EXPECT, so a wrong code
    // still lets the capture be closed.
    CaptureStdout();
    EXPECT_EQ(cm2dset(nx, ny, nz, member, mode), expect) << member;
    return GetCapturedStdout();
  }
};

TEST_F(CommonSet, MemberTable) {
  int members = 0, alloc = 0;
  // The range starts below 0 and runs past the highest member on purpose: cm2_slot must give null
  // for a number that is no member.
  for (int m = -1; m < 700; ++m) {
    if (!cm2_slot(m)) continue;
    ++members;
    alloc += cm2_has_alloc(m) ? 1 : 0;
    EXPECT_EQ(cm2_rsize(m), af_rsize(cm2_kind(m))) << m;
  }
  EXPECT_EQ(members, 152);
  EXPECT_EQ(alloc, 94);
  EXPECT_EQ(cm2_slot(41), &ZCM2.FCX);
  EXPECT_EQ(cm2_slot(392), &ZCM2.CRCLTS);
  EXPECT_EQ(cm2_slot(228), &ZCM2.LO5);
  EXPECT_EQ(cm2_rsize(78), 348);  // this build's longer section records
  EXPECT_EQ(cm2_rsize(138), 140);
  EXPECT_EQ(cm2_rsize(139), 116);
}

TEST_F(CommonSet, XGridIsFilledByYStoreyAndX) {
  // 18 records are 2 y-lines of 3 storeys of 3 x positions, from nx 2, ny 1, nz 3. The grid itself
  // is larger, 3 by 5 by 4, and the places beyond the file's records must be zero.
  indexed_kind(133, 18);
  ASSERT_EQ(cm2dset(2, 1, 3, 41, kDsRead), 0);
  auto*** g = static_cast<uint8_t***>(ZCM2.FCX);
  ASSERT_NE(g, nullptr);
  for (int y = 0; y < 3; ++y)
    for (int s = 0; s < 5; ++s)
      for (int x = 0; x < 4; ++x) {
        const uint8_t* rec = g[y][s] + x * 320;
        if (y < 2 && s < 3 && x < 3)
          EXPECT_EQ(record_index(rec), (y * 3 + s) * 3 + x);
        else
          EXPECT_TRUE(all_zero(rec, 320));
      }
  // Without this FREE the next READ would find the member held and never meet the shorter file.
  EXPECT_EQ(cm2dset(2, 1, 3, 41, kDsFree), 0);
  EXPECT_EQ(ZCM2.FCX, nullptr);
  // One record short: the reader says so and every element stays zero.
  indexed_kind(133, 17);
  EXPECT_EQ(quietly(2, 1, 3, 41, kDsRead), "=== DATA ERROR in af_frmread(fno[133]) CNT[17] XYZ[18]\n");
  g = static_cast<uint8_t***>(ZCM2.FCX);
  for (int y = 0; y < 3; ++y)
    for (int s = 0; s < 5; ++s) EXPECT_TRUE(all_zero(g[y][s], 4 * 320));
  // FGY: x positions 0 to 2, levels 0 to 3, y position 0 only.
  indexed_kind(155, 12);
  ASSERT_EQ(cm2dset(2, 1, 3, 44, kDsRead), 0);
  auto*** fgy = static_cast<uint8_t***>(ZCM2.FGY);
  EXPECT_EQ(record_index(fgy[2][3]), 11);
  EXPECT_TRUE(all_zero(fgy[2][3] + 320, 320));
}

TEST_F(CommonSet, OwnLayoutGrids) {
  // OWD: 2 × nz × 50 of 4 × (nz + 2) × 52; COND [storey][y][x].
  indexed_kind(65, 2 * 2 * 50);
  // The 7 and 9 play no part in the size. The last record is storey 1, row 1, place 49: (1 * 2 +
  // 1) * 50 + 49 = 199.
  ASSERT_EQ(cm2dset(7, 9, 2, 38, kDsRead), 0);
  auto*** owd = static_cast<uint8_t***>(ZCM2.OWD);
  EXPECT_EQ(record_index(owd[1][1] + 49 * 32), 199);
  EXPECT_TRUE(all_zero(owd[3][3] + 51 * 32, 32));
  indexed_kind(361, 2 * 3 * 2);
  ASSERT_EQ(cm2dset(1, 2, 2, 361, kDsRead), 0);
  EXPECT_EQ(record_index(static_cast<uint8_t***>(ZCM2.COND)[1][2] + 156), 11);
}

TEST_F(CommonSet, TheThreeMembersOfTheWhqFile) {
  indexed_kind(131, 21);
  const struct {
    int16_t com0;  // storeys at 472 of COM0; 0: no COM0 held
    // Row 1 of WHQT starts at storeys * 6 in the file, where storeys come from COM0, or from nz
    // when no COM0 is held: 3 * 6 = 18, 2 * 6 = 12. The count is the storeys too. For 40 the start
    // is 240, past the 21 records, so nothing is filled and the -1 is not used.
    int row1_first, row1_count;
  } cases[] = {{0, 18, 3}, {2, 12, 2}, {40, -1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.com0);
    if (c.com0) {
      std::string r(504, '\0');
      std::memcpy(&r[472], &c.com0, 2);
      kind_file(20, r);
      // COM0 has to be loaded before the three members, as their READ takes the storeys from it.
      ASSERT_EQ(kdset(0, 0, 0, 0, kDsRead), 0);
    }
    CaptureStdout();
    for (int m : {39, 76, 75}) ASSERT_EQ(cm2dset(1, 2, 3, m, kDsRead), 0);
    const std::string out = GetCapturedStdout();
    auto** x = static_cast<uint8_t**>(ZCM2.WHQX);
    auto** y = static_cast<uint8_t**>(ZCM2.WHQY);
    auto** t = static_cast<uint8_t**>(ZCM2.WHQT);
    for (int s = 0; s < 3; ++s) {
      // The file's 21 records are split as 0 to 8 for WHQX, 9 to 11 for row 0 of WHQT, 12 to 17
      // for WHQY and 18 to 20 for row 1 of WHQT when no COM0 is held.
      for (int p = 0; p < 3; ++p) EXPECT_EQ(record_index(x[s] + p * 8), s * 3 + p);
      for (int p = 0; p < 2; ++p) EXPECT_EQ(record_index(y[s] + p * 8), 12 + s * 2 + p);
      EXPECT_EQ(record_index(t[0] + s * 8), 9 + s);
    }
    for (int p = 0; p < 5; ++p) {
      if (p < c.row1_count)
        EXPECT_EQ(record_index(t[1] + p * 8), c.row1_first + p);
      else
        EXPECT_TRUE(all_zero(t[1] + p * 8, 8));
    }
    // COM0's 40 storeys are cut to the row's five places: 5 records from 240.
    if (c.com0 == 40) {
      EXPECT_EQ(out, "=== DATA ERROR in frmread2(fno[131]) CNT[21] XYZ[245]\n");
    }
    // Both sets are released so that the next case reads afresh with its own COM0, or with none.
    for (int m : {39, 76, 75}) cm2dset(1, 2, 3, m, kDsFree);
    kdset(0, 0, 0, 0, kDsFree);
  }
  // ALLOC gives WHQT four rows of nz + 2.
  ASSERT_EQ(cm2dset(1, 2, 3, 76, kDsAlloc), 0);
  EXPECT_TRUE(all_zero(static_cast<uint8_t**>(ZCM2.WHQT)[3], 5 * 8));
}

TEST_F(CommonSet, MemberNumbersAndTheirLines) {
  // The cases run in order on one shared set, and the pointer checks after the loop depend on what
  // they leave behind. Each call returns 0, even when it prints an error line.
  const struct {
    int nz, member, mode;
    const char* text;
  } cases[] = {
      {1, 20, kDsRead, "=====<<<< PARA ERROR in CM2DSET[20]\n"},
      {1, 59, kDsRead, "=====<<<< PARA ERROR in CM2DSET[59]\n"},
      {1, 89, kDsRead, "=====<<<< PARA ERROR in CM2DSET[89]\n"},
      {1, 142, kDsRead, "=====<<<< PARA ERROR in CM2DSET[142]\n"},
      {1, 146, kDsRead, "=====<<<< PARA ERROR in CM2DSET[146]\n"},
      {1, 211, kDsRead, "=====<<<< PARA ERROR in CM2DSET[211]\n"},
      {1, 393, kDsRead, "=====<<<< PARA ERROR in CM2DSET[393]\n"},
      {1, 77, kDsAlloc, "=====<<<<(222) PARA ERROR in CM2DSET[77]\n"},
      {1, 38, kDsAlloc, "=====<<<<(222) PARA ERROR in CM2DSET[38]\n"},
      {1, 20, kDsAlloc, "=====<<<<(222) PARA ERROR in CM2DSET[20]\n"},
      {1, 20, kDsFree, "=====<<<<(111) PARA ERROR in CM2DSET[20]\n"},
      {1, 18, 3, ""},
      {0, 93, kDsAlloc, "=====<< File not find MNO[93] >>=======\n"},
      {0, 18, kDsAlloc, ""},
      {1, 18, kDsRead, "=====<< File not find MNO[18] >>=======\n"},
      {1, 40, kDsRead, ""},   // FLR: silent when empty
      {1, 129, kDsRead, ""},  // SSC
      {1, 135, kDsRead, ""},  // fsb reads only when its file has records
      {2, 123, kDsRead, "ZZZZZ[2]\n=== DATA ERROR in frmread2(fno[88]) CNT[0] XYZ[800]\n"},
      {1, 392, kDsFree, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.member << " mode " << c.mode);
    EXPECT_EQ(quietly(1, 1, c.nz, c.member, c.mode), c.text);
  }
  EXPECT_EQ(ZCM2.CMQ2, nullptr);
  EXPECT_EQ(ZCM2.CNEL, nullptr);
  // The READ of 135 above leaves fsb allocated although its file has no records.
  EXPECT_NE(ZCM2.fsb, nullptr);
  // READ of BSP loads it; ALLOC of a loaded member keeps it.
  indexed_kind(79, 2);
  EXPECT_EQ(quietly(0, 0, 0, 77, kDsRead), "");
  indexed_kind(127, 1);
  quietly(0, 0, 0, 18, kDsRead);
  void* cnel = ZCM2.CNEL;
  // The request for 4 records does not resize the block made for 1; the unchanged pointer below
  // confirms it.
  EXPECT_EQ(quietly(0, 0, 4, 18, kDsAlloc), "WARNING:MF[18] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n");
  EXPECT_EQ(ZCM2.CNEL, cnel);
}

TEST_F(CommonSet, TablesAreZeroFilledAndBahyoHasItsLeast) {
  // Two records are fewer than nz, so the table still gets 5 places and the last three are zero.
  // With 6 records in the file, further down, it holds all 6: the larger of the two counts wins.
  indexed_kind(212, 2);
  ASSERT_EQ(cm2dset(0, 0, 5, 212, kDsRead), 0);
  const auto* b = static_cast<uint8_t*>(ZCM2.bahyo);
  EXPECT_EQ(record_index(b + 104), 1);
  EXPECT_TRUE(all_zero(b + 2 * 104, 3 * 104));
  // Loaded once: a changed file is not read again until FREE.
  indexed_kind(212, 6);
  ASSERT_EQ(cm2dset(0, 0, 5, 212, kDsRead), 0);
  EXPECT_EQ(ZCM2.bahyo, b);
  cm2dset(0, 0, 5, 212, kDsFree);
  ASSERT_EQ(cm2dset(0, 0, 5, 212, kDsRead), 0);
  EXPECT_EQ(record_index(static_cast<uint8_t*>(ZCM2.bahyo) + 5 * 104), 5);
  // ALLOC of a table: nz zero records.
  ASSERT_EQ(cm2dset(0, 0, 3, 106, kDsAlloc), 0);
  EXPECT_TRUE(all_zero(static_cast<uint8_t*>(ZCM2.RCG), 3 * 1268));
}

TEST_F(CommonSet, CountTraceLines) {
  indexed_kind(121, 2);
  // The step numbers show the path taken: a full load passes 1 to 9 and asks for 2 * 48 = 96
  // bytes, a held member goes from 1 straight to 9, an empty file from 3 to 8, and a failed
  // allocation stops after the size line.
  EXPECT_EQ(quietly(0, 0, 0, 19, kDsRead),
            "cm2dset(MCNT)======(1)\ncm2dset(MCNT)======(2)\nrcnt=[2]\ncm2dset(MCNT)======(3)\n"
            "cm2dset(MCNT)======(4)\ncm2dset(MCNT)======(5)\nmalloc size=[96]\ncm2dset(MCNT)======(6)\n"
            "cm2dset(MCNT)======(7)\ncm2dset(MCNT)======(8)\ncm2dset(MCNT)======(9)\n");
  EXPECT_EQ(record_index(static_cast<uint8_t*>(ZCM2.CNT) + 48), 1);
  EXPECT_EQ(quietly(0, 0, 0, 19, kDsRead), "cm2dset(MCNT)======(1)\ncm2dset(MCNT)======(9)\n");
  cm2dset(0, 0, 0, 19, kDsFree);
  indexed_kind(121, 0);
  EXPECT_EQ(quietly(0, 0, 0, 19, kDsRead),
            "cm2dset(MCNT)======(1)\ncm2dset(MCNT)======(2)\nrcnt=[0]\ncm2dset(MCNT)======(3)\n"
            "=====<< File not find MNO[19] >>=======\ncm2dset(MCNT)======(8)\ncm2dset(MCNT)======(9)\n");
  indexed_kind(121, 1);
  CaptureStdout();
  // Index 0 makes the first allocation fail; the call with -1 afterwards turns the injection off.
  ds_fail_allocation_at(0);
  EXPECT_EQ(cm2dset(0, 0, 0, 19, kDsRead), -1);
  ds_fail_allocation_after(-1);
  EXPECT_EQ(GetCapturedStdout(),
            "cm2dset(MCNT)======(1)\ncm2dset(MCNT)======(2)\nrcnt=[1]\ncm2dset(MCNT)======(3)\n"
            "cm2dset(MCNT)======(4)\ncm2dset(MCNT)======(5)\nmalloc size=[48]\n"
            "== Malloc Eroor !! in frmdset(FCNT) ==\n");
}

TEST_F(CommonSet, AllocationFailureWords) {
  indexed_kind(123, 1);
  // The words are compared exactly, and they can differ by mode: member 29 names FGCMQ0 on READ
  // but FGCMQ on ALLOC.
  const struct {
    int member, mode;
    const char* text;
  } cases[] = {
      {18, kDsAlloc, "== Malloc Eroor !! in frmdset(FCNEL) ==\n"},
      {212, kDsAlloc, "== Malloc Eroor !! in cm2dset(bahyo) ==\n"},
      {41, kDsAlloc, "== Malloc Eroor !! in kdset(FOCCX) ==\n"},
      {361, kDsAlloc, "== Malloc Eroor !! in cmtdset(COND) ==\n"},
      {29, kDsRead, "== Malloc Eroor !! in frmdset(FGCMQ0) ==\n"},
      {29, kDsAlloc, "== Malloc Eroor !! in frmdset(FGCMQ) ==\n"},
      {40, kDsAlloc, "== Malloc Eroor !! in frmdset(FFLR) ==\n"},
      {56, kDsAlloc, "== Malloc Eroor !! in kdset(LOC2) ==\n"},
      {38, kDsRead, "== Malloc Eroor !! in kdset(OWD) ==\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    CaptureStdout();
    ds_fail_allocation_at(0);
    EXPECT_EQ(cm2dset(1, 1, 1, c.member, c.mode), -1);
    ds_fail_allocation_after(-1);
    EXPECT_EQ(GetCapturedStdout(), c.text);
    // A failed load must leave the slot null, or a later call would take the member as held.
    EXPECT_EQ(*cm2_slot(c.member), nullptr);
  }
  // Dimensions that give no element are a failed allocation.
  EXPECT_EQ(quietly(-2, 0, 1, 41, kDsAlloc, -1), "== Malloc Eroor !! in kdset(FOCCX) ==\n");
}

TEST_F(CommonSet, DumpAndClear) {
  cm2dset(0, 0, 2, 19, kDsAlloc);
  CaptureStdout();
  EXPECT_EQ(ds_dump_cm2(), 0);
  const std::string dump = GetCapturedStdout();
  // rfind with position 0 can match only at the start, so this tests the prefix. It stops at the
  // bracket because the address of CNT changes from run to run.
  EXPECT_EQ(dump.rfind("======<< CM2 DATA START >>===================\nZCM2.CNT=[", 0), 0u) << dump;
  EXPECT_NE(dump.find("]\nZCM2.CNEL=[0]\nZCM2.BSP=[0]\n"), std::string::npos);
  EXPECT_NE(dump.find("ZCM2.SSC=[0]\nZCM2.SSK=[0]\n======<< CM2 DATA END"), std::string::npos);
  EXPECT_EQ(dump.find("ZCM2.wad"), std::string::npos);
  size_t lines = 0;
  for (char ch : dump) lines += ch == '\n' ? 1 : 0;
  // 109 slot lines plus the start and end lines; the dump lists fewer slots than the 152 members.
  EXPECT_EQ(lines, 109u + 2);
  EXPECT_EQ(ds_clear2(), 0);
  EXPECT_EQ(ZCM2.CNT, nullptr);
}

// Every member READ (and ALLOC where it has one), with an allocation failure injected at
// each allocation in turn, then FREE with the same dimensions: the slot is none after FREE
// and LeakSanitizer sees nothing left.
TEST_F(CommonSet, EveryMemberIsReleasedAlsoAfterAFailure) {
  indexed_kind(131, 30);
  indexed_kind(212, 1);
  indexed_kind(63, 12);
  CaptureStdout();
  for (int m = 0; m < 400; ++m) {
    if (!cm2_slot(m)) continue;
    for (int mode : {kDsRead, kDsAlloc}) {
      if (mode == kDsAlloc && !cm2_has_alloc(m)) continue;
      SCOPED_TRACE(testing::Message() << m << " mode " << mode);
      // Round -1 runs with no failure injected, then 0, 1, 2 and so on fail one allocation each,
      // until the index lies beyond the last allocation of the call.
      for (int at = -1;; ++at) {
        ds_fail_allocation_at(at);
        const int r = cm2dset(2, 1, 2, m, mode);
        // The flag is read before the injection is reset, so that it still tells about this call.
        const bool failed = ds_allocation_failed();
        ds_fail_allocation_after(-1);
        // This exit skips the FREE, so a member can stay loaded: the ALLOC rounds may then begin
        // with a held member, and TearDown releases what the last round leaves.
        if (at >= 0 && !failed) break;
        // A call hit by a failure may return any code, but without one it has to return 0.
        EXPECT_TRUE(r == 0 || failed) << r;
        cm2dset(2, 1, 2, m, kDsFree);
        EXPECT_EQ(*cm2_slot(m), nullptr);
      }
    }
  }
  GetCapturedStdout();
}

}  // namespace
