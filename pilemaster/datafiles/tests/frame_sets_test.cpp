// The frame, OP1 and T data sets, and the release of every member of the four member-number
// sets under injected allocation failures.
#include <functional>
#include <string>
#include <vector>

#include "pilemaster/datafiles/cm2dset.h"
#include "pilemaster/datafiles/tests/pm_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define VERTA_HEAP_COUNTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VERTA_HEAP_COUNTED 1
#endif
#endif
#ifdef VERTA_HEAP_COUNTED
// The sanitizer runtime's count of the bytes allocated and not yet freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using pm_test::all_zero;
using pm_test::record_index;
using pm_test::SetFiles;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Bytes the program holds on the heap, where the sanitizer counts them (else 0).
#ifdef VERTA_HEAP_COUNTED
constexpr bool kHeapCounted = true;
size_t heap_in_use() { return __sanitizer_get_current_allocated_bytes(); }
#else
constexpr bool kHeapCounted = false;
size_t heap_in_use() { return 0; }
#endif

class FrameSets : public SetFiles {};

TEST_F(FrameSets, FrameGridsAreFilledFromTheirFiles) {
  // FRM8, y spans: 3 levels of 5 x-lines of 4 records; levels 0, 1 of x-lines 0 to 3 of
  // the 2 y-spans come from the file's 16 records.
  indexed_kind(111, 16);
  ASSERT_EQ(frmdset(3, 2, 1, 8, kDsRead), 0);
  auto*** g = static_cast<uint8_t***>(frm_member(8));
  ASSERT_NE(g, nullptr);
  for (int l = 0; l < 3; ++l)
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 4; ++y) {
        const uint8_t* rec = g[l][x] + y * 92;
        if (l < 2 && x < 4 && y < 2)
          EXPECT_EQ(record_index(rec), (l * 4 + x) * 2 + y);
        else
          EXPECT_TRUE(all_zero(rec, 92));
      }
  EXPECT_EQ(frmdset(3, 2, 1, 8, 7), 0);  // any other mode frees
  EXPECT_EQ(frm_member(8), nullptr);
  // One record short: the reader says so and the member is held zero-filled.
  indexed_kind(111, 15);
  CaptureStdout();
  ASSERT_EQ(frmdset(3, 2, 1, 8, kDsRead), 0);
  EXPECT_EQ(GetCapturedStdout(), "=== DATA ERROR in af_frmread(fno[111]) CNT[15] XYZ[16]\n");
  EXPECT_TRUE(all_zero(static_cast<uint8_t***>(frm_member(8))[0][0], 4 * 92));
  // FRM9, panels: 12 records of 48 bytes for nx 3, ny 2, nz 1.
  indexed_kind(112, 12);
  ASSERT_EQ(frmdset(3, 2, 1, 9, kDsRead), 0);
  EXPECT_EQ(record_index(static_cast<uint8_t***>(frm_member(9))[1][1] + 2 * 48), 11);
}

TEST_F(FrameSets, FrameSingleRecordsTablesAndSlabs) {
  indexed_kind(104, 1);
  indexed_kind(130, 3);
  ASSERT_EQ(frmdset(0, 0, 0, 1, kDsRead), 0);
  ASSERT_EQ(frmdset(0, 0, 0, 20, kDsRead), 0);
  EXPECT_EQ(record_index(static_cast<uint8_t*>(frm_member(20)) + 2 * 284), 2);
  CaptureStdout();
  EXPECT_EQ(frmdset(0, 0, 0, 142, kDsRead), 0);  // empty table: none, no word
  EXPECT_EQ(frmdset(1, 1, 1, 11, kDsRead), 0);
  EXPECT_EQ(frmdset(1, 1, 1, 11, kDsRead), 0);
  EXPECT_EQ(frmdset(1, 1, 1, 4, kDsAlloc), 0);
  EXPECT_EQ(frmdset(1, 1, 0, 148, kDsAlloc), 0);
  EXPECT_EQ(frmdset(1, 1, 1, 19, kDsRead), 0);
  const std::string out = GetCapturedStdout();
  EXPECT_LT(out.find("CALL FRM_DSET( FRM11 )\n"), out.rfind("CALL FRM_DSET( FRM11 )\n")) << out;  // also when held
  EXPECT_NE(out.find("=====<< File not find MNO[148] >>=======\n"), std::string::npos) << out;
  EXPECT_EQ(frm_member(142), nullptr);
  EXPECT_EQ(frm_member(4), nullptr);
  EXPECT_EQ(frm_member(148), nullptr);
  ASSERT_EQ(frmdset(0, 0, 3, 148, kDsAlloc), 0);
  EXPECT_TRUE(all_zero(static_cast<uint8_t*>(frm_member(148)), 3 * 32));
  void* slbb = frm_member(148);
  EXPECT_EQ(frmdset(0, 0, 5, 148, kDsAlloc), 0);
  EXPECT_EQ(frm_member(148), slbb);
  // The dump lists WAL and FRM0 to FRM17; the clear keeps SLBB.
  CaptureStdout();
  ds_dump_cmf();
  const std::string dump = GetCapturedStdout();
  EXPECT_EQ(dump.rfind("======<< CMF DATA START >>===================\nCMF.WAL=[", 0), 0u) << dump;
  EXPECT_NE(dump.find("CMF.FRM0=[0]\nCMF.FRM1=["), std::string::npos) << dump;
  EXPECT_NE(dump.find("CMF.FRM17=[0]\n======<< CMF DATA END"), std::string::npos) << dump;
  ds_clear1();
  EXPECT_EQ(frm_member(20), nullptr);
  EXPECT_EQ(frm_member(1), nullptr);
  EXPECT_EQ(frm_member(11), nullptr);
  EXPECT_EQ(frm_member(148), slbb);
}

TEST_F(FrameSets, FrameAllocationFailures) {
  indexed_kind(130, 1);
  indexed_kind(100, 1);
  indexed_kind(198, 1);
  const struct {
    int member, mode, result;
    const char* text;
  } cases[] = {
      {0, kDsRead, -1, "== Malloc Eroor !! in frmdset(FRM0) ==\n"},
      {2, kDsRead, -2, "== Malloc Eroor !! in frmdset(FRM2) ==\n"},
      {3, kDsRead, -3, "== Malloc Eroor !! in frmdset(FRM3) ==\n"},
      {6, kDsRead, -1, "== Malloc Eroor !! in kdset(FRM6) ==\n"},
      {20, kDsRead, -1, "== Malloc Eroor !! in kdset(FWAL) ==\n"},
      {142, kDsRead, -1, "== Malloc Eroor !! in frmdset(FRM18) ==\n"},
      {148, kDsRead, -1, "== Malloc Eroor !! in frmset(FSLBB) ==\n"},
      {148, kDsAlloc, -1, "== Malloc Eroor !! in frmdset(slbb) ==\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    CaptureStdout();
    ds_fail_allocation_at(0);
    EXPECT_EQ(frmdset(1, 1, 1, c.member, c.mode), c.result);
    ds_fail_allocation_after(-1);
    EXPECT_EQ(GetCapturedStdout(), c.text);
    EXPECT_EQ(frm_member(c.member), nullptr);
  }
}

TEST_F(FrameSets, Op1Members) {
  CaptureStdout();
  ASSERT_EQ(op1dset(0, 0, 3, 204, kDsAlloc), 0);
  void* rcsa = op1_member(204);
  ASSERT_NE(rcsa, nullptr);
  EXPECT_TRUE(all_zero(static_cast<uint8_t*>(rcsa), 1080));
  EXPECT_EQ(op1dset(0, 0, 3, 204, kDsAlloc), 0);
  EXPECT_EQ(op1dset(0, 0, 3, 204, 3), 0);
  EXPECT_EQ(GetCapturedStdout(),
            "WARNING:MF[204] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n"
            "=====<<<< Function PARA ERROR in OP1DSET[204]\n");
  EXPECT_EQ(op1_member(204), rcsa);

  // 206 reads up to nz records at ALLOC.
  indexed_kind(206, 5);
  ASSERT_EQ(op1dset(0, 0, 2, 206, kDsAlloc), 0);
  EXPECT_EQ(record_index(static_cast<uint8_t*>(op1_member(206)) + 1152), 1);

  // ALLOC with nz 0: reported for 203 to 206 only; READ of an empty table is reported.
  const struct {
    int member, mode;
    const char* text;
  } quiet[] = {
      {200, kDsAlloc, ""},
      {209, kDsAlloc, ""},
      {203, kDsAlloc, "=====<< File not find MNO[203] >>=======\n"},
      {203, kDsRead, "=====<< File not find MNO[203] >>=======\n"},
      {210, kDsRead, "=====<<<< (READ)PARA ERROR in OP1DSET[210]\n"},
      {199, kDsAlloc, "=====<<<< (ALLOC)PARA ERROR in OP1DSET[199]\n"},
      {211, kDsFree, "=====<<<< (FREE)PARA ERROR in OP1DSET[211]\n"},
      {205, -1, "=====<<<< Function PARA ERROR in OP1DSET[205]\n"},
  };
  for (const auto& c : quiet) {
    SCOPED_TRACE(c.member);
    CaptureStdout();
    EXPECT_EQ(op1dset(0, 0, 0, c.member, c.mode), 0);
    EXPECT_EQ(GetCapturedStdout(), c.text);
    EXPECT_EQ(op1_member(c.member), nullptr);
  }

  // 207: nz storeys of ny + 1 y-lines of nx spans, 12 records for nx 2, ny 1, nz 3.
  indexed_kind(207, 12);
  ASSERT_EQ(op1dset(2, 1, 3, 207, kDsRead), 0);
  EXPECT_EQ(record_index(static_cast<uint8_t***>(op1_member(207))[2][1] + 56), 11);
  const struct {
    int member, mode;
    const char* text;
  } failures[] = {
      {201, kDsAlloc, "== Malloc Eroor !! in op1dset(FO1KAI1) ==\n"},
      {208, kDsRead, "== Malloc Eroor !! in kdset(FRM11) ==\n"},
      {208, kDsAlloc, "== Malloc Eroor !! in op1dset(OP1F11) ==\n"},
      {207, kDsAlloc, "== Malloc Eroor !! in op1dset(O1F10) ==\n"},
  };
  op1dset(2, 1, 3, 207, kDsFree);
  for (const auto& c : failures) {
    SCOPED_TRACE(c.member);
    CaptureStdout();
    ds_fail_allocation_at(0);
    EXPECT_EQ(op1dset(2, 1, 3, c.member, c.mode), -1);
    ds_fail_allocation_after(-1);
    EXPECT_EQ(GetCapturedStdout(), c.text);
  }
}

TEST_F(FrameSets, TMembers) {
  for (int m = 230; m <= 399; ++m)
    if (cmt_kind(m) >= 0) {
      EXPECT_EQ(cmt_rsize(m), af_rsize(cmt_kind(m))) << m;
    }
  // 396 reads kind 543.
  indexed_kind(543, 2);
  ASSERT_EQ(cmtdset(0, 0, 0, 396, kDsRead), 0);
  EXPECT_EQ(record_index(static_cast<uint8_t*>(cmt_member(396)) + 136), 1);
  // ALLOC sizes: 398 nx + ny records, 399 one record whatever nz is.
  ASSERT_EQ(cmtdset(3, 2, 0, 398, kDsAlloc), 0);
  EXPECT_TRUE(all_zero(static_cast<uint8_t*>(cmt_member(398)), 5 * 172));
  ASSERT_EQ(cmtdset(0, 0, 5, 399, kDsAlloc), 0);
  EXPECT_TRUE(all_zero(static_cast<uint8_t*>(cmt_member(399)), 10416));
  // 233: nz + 1 levels of ny rows of nx panels: 8 records for nx 2, ny 2, nz 1.
  indexed_kind(233, 8);
  ASSERT_EQ(cmtdset(2, 2, 1, 233, kDsRead), 0);
  EXPECT_EQ(record_index(static_cast<uint8_t***>(cmt_member(233))[1][1] + 288), 7);

  const struct {
    int nx, ny, nz, member, mode;
    const char* text;
  } lines[] = {
      {0, 0, 0, 250, kDsAlloc, "=====<< File not find MNO[250] >>=======\n"},
      {0, 0, 0, 230, kDsAlloc, ""},
      {0, 0, 0, 235, kDsRead, "=====<< File not find MNO[235] >>=======\n"},
      {0, 0, 0, 398, kDsAlloc, ""},  // held: not reported
      {0, 0, 0, 399, kDsAlloc, "WARNING:MF[399] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n"},
      {2, 2, 1, 233, kDsAlloc, "WARNING:MF[233] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n"},
      {0, 0, 0, 258, kDsRead, "=====<<<< (READ)PARA ERROR in CMTDSET[258]\n"},
      {0, 0, 0, 392, kDsAlloc, "=====<<<< (ALLOC)PARA ERROR in CMTDSET[392]\n"},
      {0, 0, 0, 540, kDsFree, "=====<<<< (FREE)PARA ERROR in CMTDSET[540]\n"},
      {0, 0, 0, 230, 5, "=====<<<< Function PARA ERROR in CMTDSET[230]\n"},
  };
  for (const auto& c : lines) {
    SCOPED_TRACE(c.member);
    CaptureStdout();
    EXPECT_EQ(cmtdset(c.nx, c.ny, c.nz, c.member, c.mode), 0);
    EXPECT_EQ(GetCapturedStdout(), c.text);
  }
  EXPECT_EQ(cmt_member(250), nullptr);
  EXPECT_EQ(cmt_member(230), nullptr);
  cmtdset(0, 0, 0, 398, kDsFree);
  CaptureStdout();
  EXPECT_EQ(cmtdset(1, -1, 0, 398, kDsAlloc), 0);  // nothing to make: reported as held
  EXPECT_EQ(GetCapturedStdout(), "WARNING:MF[398] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n");
  EXPECT_EQ(cmt_member(398), nullptr);

  const struct {
    int member, mode;
    const char* text;
  } failures[] = {
      {399, kDsRead, "== Malloc Eroor !! in cmtdset(FTGP97S ==\n"},
      {399, kDsAlloc, "== Malloc Eroor !! in cmtdset(FTGP97S) ==\n"},
      {248, kDsRead, "== Malloc Eroor !! in cmtdset(TXSOW) ==\n"},
      {248, kDsAlloc, "== Malloc Eroor !! in cmtdset(FTXSOW) ==\n"},
      {249, kDsAlloc, "== Malloc Eroor !! in cmtdset(FTGSTL) ==\n"},
      {231, kDsRead, "== Malloc Eroor !! in cmtdset(TFRM60) ==\n"},
  };
  cmtdset(0, 0, 0, 399, kDsFree);
  indexed_kind(546, 1);
  indexed_kind(248, 1);
  for (const auto& c : failures) {
    SCOPED_TRACE(c.member);
    CaptureStdout();
    ds_fail_allocation_at(0);
    EXPECT_EQ(cmtdset(1, 1, 1, c.member, c.mode), -1);
    ds_fail_allocation_after(-1);
    EXPECT_EQ(GetCapturedStdout(), c.text);
    EXPECT_EQ(cmt_member(c.member), nullptr);
  }
  // The clear keeps 395 and 399.
  cmtdset(2, 2, 1, 233, kDsFree);
  cmtdset(0, 0, 1, 395, kDsAlloc);
  cmtdset(0, 0, 1, 399, kDsAlloc);
  ds_clear3();
  EXPECT_EQ(cmt_member(396), nullptr);
  EXPECT_NE(cmt_member(395), nullptr);
  EXPECT_NE(cmt_member(399), nullptr);
}

// Every member of the four sets, READ and ALLOC with an allocation failure injected at each
// allocation in turn, then FREE: the member is none after FREE (LeakSanitizer sees the rest).
TEST_F(FrameSets, EveryMemberIsReleasedAlsoAfterAFailure) {
  struct Set {
    const char* name;
    std::function<int(int, int)> call;  // member, mode
    std::function<void*(int)> held;
    std::vector<int> members;
  };
  std::vector<int> t_members;
  for (int m = 230; m <= 257; ++m) t_members.push_back(m);
  for (int m = 393; m <= 399; ++m) t_members.push_back(m);
  const Set sets[] = {
      {"kdset", [](int m, int mode) { return kdset(2, 1, 1, m, mode); },
       [](int m) { return kd_member(m) ? kd_member(m) : kd_member(m, true); },
       {0, 10, 11, 12, 13, 20, 21, 22, 23, 30, 40, 41, 42, 50, 51, 52}},
      {"frmdset", [](int m, int mode) { return frmdset(2, 1, 1, m, mode); }, frm_member,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 142, 148}},
      {"op1dset", [](int m, int mode) { return op1dset(2, 1, 1, m, mode); }, op1_member,
       {200, 201, 202, 203, 204, 205, 206, 207, 208, 209}},
      {"cmtdset", [](int m, int mode) { return cmtdset(2, 1, 1, m, mode); }, cmt_member, t_members},
  };
  // Tables hold records; grids are read from files one record short.
  for (int kind : {20, 49, 45, 130, 103, 200, 206, 230, 546}) indexed_kind(kind, 2);
  indexed_kind(56, 10);
  CaptureStdout();
  for (const Set& s : sets)
    for (int m : s.members)
      for (int mode : {kDsRead, kDsAlloc}) {
        SCOPED_TRACE(testing::Message() << s.name << " " << m << " mode " << mode);
        for (int at = -1;; ++at) {
          ds_fail_allocation_at(at);
          const int r = s.call(m, mode);
          const bool failed = ds_allocation_failed();
          ds_fail_allocation_after(-1);
          if (at >= 0 && !failed) break;
          EXPECT_TRUE(r == 0 || failed) << r;
          s.call(m, kDsFree);
          EXPECT_EQ(s.held(m), nullptr);
        }
      }
  GetCapturedStdout();
}

// Loading the sets again and again with a clear in between keeps the heap where one load
// left it: each clear releases what it forgets (what it keeps, a later load finds held).
// Under AddressSanitizer the allocated bytes are compared; LeakSanitizer checks the rest.
TEST_F(FrameSets, RepeatedLoadsWithClearsDoNotGrow) {
  constexpr int kN = 20;           // spans of the plan grid in both directions
  constexpr size_t kRound = 1 << 17;  // bytes a round loads at the least
  for (int kind : {20, 49, 45, 130, 103, 200, 206, 230, 546, 99, 131, 212, 63}) indexed_kind(kind, 2);
  indexed_kind(56, 10);
  struct Set {
    const char* name;
    std::function<int(int, int)> call;  // member, mode
    std::vector<int> members;
    int (*clear)();
  };
  auto numbers = [](int first, int last, bool (*is_member)(int)) {
    std::vector<int> v;
    for (int m = first; m <= last; ++m)
      if (is_member(m)) v.push_back(m);
    return v;
  };
  const Set sets[] = {
      {"kdset", [](int m, int mode) { return kdset(kN, kN, 3, m, mode); },
       {0, 10, 11, 12, 13, 20, 21, 22, 23, 30, 40, 41, 42, 50, 51, 52}, ds_clear_frame},
      {"frmdset", [](int m, int mode) { return frmdset(kN, kN, 3, m, mode); },
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 20, 142, 148}, ds_clear1},
      {"op1dset", [](int m, int mode) { return op1dset(kN, kN, 3, m, mode); }, numbers(200, 209, [](int) { return true; }),
       ds_clear_op1},
      {"cmtdset", [](int m, int mode) { return cmtdset(kN, kN, 3, m, mode); },
       numbers(230, 399, [](int m) { return m <= 257 || m >= 393; }), ds_clear3},
      {"cmftdset", [](int m, int mode) { return cmftdset(kN, kN, 3, m, mode); },
       numbers(kFtMemberFirst, kFtMemberLast, [](int m) { return cmft_shape(m) != kFtNone; }), ds_clear_ft},
      {"cm2dset", [](int m, int mode) { return cm2dset(kN, kN, 3, m, mode); },
       numbers(0, 399, [](int m) { return cm2_slot(m) != nullptr; }), ds_clear2},
  };
  for (const Set& s : sets) {
    SCOPED_TRACE(s.name);
    size_t loaded = 0, cleared[4] = {};
    CaptureStdout();
    for (size_t& after : cleared) {
      for (int m : s.members) {
        s.call(m, kDsRead);
        s.call(m, kDsAlloc);
      }
      loaded = heap_in_use();
      s.clear();
      after = heap_in_use();
    }
    GetCapturedStdout();
    // A round holds a few hundred kB; the library's open files move the count by a few kB.
    if (kHeapCounted) {
      EXPECT_GT(loaded, cleared[0] + kRound) << "the round loads too little to tell";
      for (size_t after : cleared) EXPECT_LT(after, cleared[0] + kRound / 8);
    }
  }
  cm2_reset();
}

}  // namespace
