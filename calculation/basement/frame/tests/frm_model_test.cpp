// Frame model arrays: allocation by kind and group, the spare rows and records of the tables,
// release, bad kinds and the work-array helpers.
#include <gtest/gtest.h>

#include <cstring>

#include "calculation/basement/frame/frm_model.h"
#include "calculation/basement/frame/tests/frame_support.h"

namespace frame_test {
namespace {

using Model = FrameTest;

// Checks how the frame model's arrays are allocated, counted, kept and released, and the helpers
// for work arrays and matrix products. K5_COMSET handles one kind at a time, with mode 2 to
// allocate and mode 0 to release; the group functions do the same for the input, analysis and
// result sets, the last two sized from the control record. All of them work on the one shared
// model, which the fixture resets around each test.
bool all_zero(const void* p, size_t bytes) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < bytes; i++)
    if (b[i]) return false;
  return true;
}

TEST_F(Model, TableHasTwoSpareRowsAndRecordsAndIsKeptWhenAskedAgain) {
  // A table gets two more rows and two more records than asked for: 4 rows of 6 become 6 rows of
  // 8.
  ASSERT_EQ(K5_COMSET(4, 6, kFrmCaseMemberCmq, 2), 0);
  const FrameModel& m = frm_model();
  ASSERT_NE(m.table[kFrmCaseMemberCmq], nullptr);
  EXPECT_EQ(m.rows[kFrmCaseMemberCmq], 6);
  EXPECT_EQ(frm_count(kFrmCaseMemberCmq), 8);
  for (int r = 0; r < 6; r++) {
    ASSERT_NE(frm_row<kFrmCaseMemberCmq>(r), nullptr);
    EXPECT_TRUE(all_zero(frm_row<kFrmCaseMemberCmq>(r), 8 * sizeof(CaseMemberCmq))) << r;
  }
  EXPECT_EQ(frm_row<kFrmCaseMemberCmq>(6), nullptr);
  frm_row<kFrmCaseMemberCmq>(5)[7].value[6] = 1.5;  // the last record of the last row is ours

  void** before = m.table[kFrmCaseMemberCmq];
  // A larger request doesn't grow an existing table; a new size needs a release first.
  EXPECT_EQ(K5_COMSET(10, 10, kFrmCaseMemberCmq, 2), 0);
  EXPECT_EQ(m.table[kFrmCaseMemberCmq], before);
  EXPECT_EQ(frm_row<kFrmCaseMemberCmq>(5)[7].value[6], 1.5);

  EXPECT_EQ(K5_COMSET(4, 6, kFrmCaseMemberCmq, 0), 0);
  EXPECT_EQ(m.table[kFrmCaseMemberCmq], nullptr);
  EXPECT_EQ(frm_count(kFrmCaseMemberCmq), 0);
  EXPECT_EQ(K5_COMSET(4, 6, kFrmCaseMemberCmq, 0), 0);  // releasing an absent array
  EXPECT_TRUE(traces().empty());
}

TEST_F(Model, ListsOtherModesAndBadKinds) {
  EXPECT_EQ(K5_COMSET(0, 0, kFrmAnaJoint, 2), 0);  // a count below 1 skips the list
  EXPECT_EQ(frm_list<kFrmAnaJoint>(), nullptr);
  EXPECT_EQ(K5_COMSET(0, 5, kFrmAnaJoint, 1), 0);  // mode 1 only asks
  EXPECT_EQ(frm_list<kFrmAnaJoint>(), nullptr);
  ASSERT_EQ(K5_COMSET(0, 5, kFrmAnaJoint, 2), 0);
  ASSERT_NE(frm_list<kFrmAnaJoint>(), nullptr);
  EXPECT_TRUE(all_zero(frm_list<kFrmAnaJoint>(), 5 * sizeof(AnaJoint)));
  EXPECT_EQ(frm_count(kFrmAnaJoint), 5);
  EXPECT_TRUE(traces().empty());

  // This copy, compared byte for byte below, shows that a bad kind changes no pointer or count.
  // Releasing a bad kind leaves a trace line but still returns 0; allocating one returns -1.
  FrameModel before = frm_model();
  for (int kind : {99, 8, 41, 55, -1}) {
    traces().clear();
    EXPECT_EQ(K5_COMSET(0, 5, kind, 0), 0) << kind;
    ASSERT_EQ(traces().size(), 1u) << kind;
    EXPECT_EQ(traces()[0], "===<<<<(1) PARA ERROR in K5_COMSET[" + std::to_string(kind) + "]\n");
    EXPECT_EQ(K5_COMSET(0, 5, kind, 2), -1) << kind;
    EXPECT_EQ(std::memcmp(&before, &frm_model(), sizeof before), 0) << kind;
  }
}

TEST_F(Model, GroupsFollowTheControlRecord) {
  // The input lists have a fixed size, whereas the counts set below size the analysis lists at
  // count + 1, because numbering starts at 1: NC = 3 gives 4 joint records.
  frm_input_arrays(1);
  for (int kind : {kFrmJoint, kFrmSupport, kFrmMaterial, kFrmSection, kFrmMember, kFrmMemberLoad,
                   kFrmCombination, kFrmJointLoad, kFrmForcedDisp})
    EXPECT_EQ(frm_count(kind), kFrmListSize) << kind;
  EXPECT_EQ(frm_count(kFrmCaseName), kFrmCaseNames);
  EXPECT_EQ(frm_count(kFrmControl), 1);
  FrameControl& c = *frm_list<kFrmControl>();
  c.nc = 3;
  c.ms = 2;
  c.mc = 4;
  c.ns = 1;
  c.nl = 0;
  c.forced = 7;

  // The address is kept to show that the analysis group leaves the input's list in place, whatever
  // count c.forced holds.
  FrameForcedDisp* forced = frm_list<kFrmForcedDisp>();
  frm_analysis_arrays(1);
  EXPECT_EQ(frm_list<kFrmForcedDisp>(), forced);  // the input's 500 entries stay
  EXPECT_EQ(frm_count(kFrmForcedDisp), kFrmListSize);
  EXPECT_EQ(frm_count(kFrmAnaControl), 1);
  EXPECT_EQ(frm_count(kFrmAnaJoint), 4);
  EXPECT_EQ(frm_count(kFrmAnaMaterial), 3);
  EXPECT_EQ(frm_count(kFrmAnaMember), 5);
  EXPECT_EQ(frm_count(kFrmAnaSupport), 2);
  EXPECT_EQ(frm_count(kFrmCaseCounts), 1);
  // No load case: only the spare rows.
  for (int kind : {kFrmCaseJointLoad, kFrmCaseMemberCmq, kFrmCaseForcedDisp})
    EXPECT_EQ(frm_model().rows[kind], 3) << kind;
  // Entry 0 and the two spares add up: NC + 1 + 2 = 6 joint records and MC + 1 + 2 = 7 member
  // records. The 3 rows come from NL = 0 in the same way.
  EXPECT_EQ(frm_count(kFrmCaseJointLoad), 6);
  EXPECT_EQ(frm_count(kFrmCaseMemberCmq), 7);

  frm_result_arrays(1);
  // Here rows is 0 for a list and NL + 3 = 3 for a table; a count follows its own total, such as
  // NS + 3 = 4 for kFrmFoo.
  struct Shape {
    int kind, rows, count;
  } shapes[] = {{kFrmFoa, 0, 1}, {kFrmFob, 0, 4}, {kFrmFoc, 0, 4}, {kFrmFod, 0, 3},
                {kFrmFoe, 0, 5}, {kFrmFof, 0, 2}, {kFrmFog, 0, 1}, {kFrmFoh, 0, 1},
                {kFrmFoi, 3, 6}, {kFrmFoj, 3, 7}, {kFrmFok, 3, 6}, {kFrmFol, 3, 6},
                {kFrmFom, 3, 6}, {kFrmFon, 3, 7}, {kFrmFoo, 3, 4}};
  for (const Shape& s : shapes) {
    EXPECT_EQ(frm_model().rows[s.kind], s.rows) << s.kind;
    EXPECT_EQ(frm_count(s.kind), s.count) << s.kind;
  }

  frm_result_arrays(0);
  frm_analysis_arrays(0);
  frm_input_arrays(0);
  frm_input_arrays(0);  // a second release is harmless
  for (int k = 0; k < kFrmKinds; k++) {
    EXPECT_EQ(frm_model().list[k], nullptr) << k;
    EXPECT_EQ(frm_model().table[k], nullptr) << k;
  }
  EXPECT_TRUE(traces().empty());
}

TEST_F(Model, ForgetDropsTheArraysWithoutReleasing) {
  frm_input_arrays(1);
  // Once the model forgets the arrays, this copy holds the pointers needed to release them, so it
  // must be put back before the release below.
  FrameModel kept = frm_model();
  frm_forget_arrays();
  EXPECT_EQ(frm_list<kFrmJoint>(), nullptr);
  EXPECT_EQ(frm_count(kFrmJoint), 0);
  frm_model() = kept;  // the arrays are still ours to release
  frm_input_arrays(0);
  EXPECT_EQ(frm_list<kFrmJoint>(), nullptr);
}

TEST_F(Model, TooManyRowsLeaveTheTableAbsent) {
  // The limit includes the spare rows: kFrmMaxRows − 2 just fits, and one more fails.
  EXPECT_EQ(K5_COMSET(kFrmMaxRows - 2, 1, kFrmFoi, 2), 0);
  EXPECT_EQ(frm_model().rows[kFrmFoi], kFrmMaxRows);
  EXPECT_EQ(K5_COMSET(kFrmMaxRows - 1, 1, kFrmFoj, 2), -1);
  EXPECT_EQ(frm_model().table[kFrmFoj], nullptr);
  EXPECT_EQ(K5_COMSET(-2, 5, kFrmFok, 2), -1);  // (rows + 2)·(count + 2) not positive
  // Here the product is (5 + 2)·(−3 + 2) = −7; the call before it gives (−2 + 2)·(5 + 2) = 0.
  EXPECT_EQ(K5_COMSET(5, -3, kFrmFok, 2), -1);
  EXPECT_EQ(frm_model().table[kFrmFok], nullptr);
}

TEST_F(Model, WorkArrayHelpers) {
  // The frm_ helpers refuse an empty size silently. The KK_ ones return null too but leave a trace
  // line, so the list checked below holds their four calls alone.
  EXPECT_EQ(frm_alloc1d(0, 8), nullptr);
  EXPECT_EQ(frm_alloc2d(0, 3, 8), nullptr);
  EXPECT_EQ(frm_alloc2d(3, 0, 8), nullptr);
  EXPECT_EQ(frm_free2d(3, 3, nullptr), 0);

  EXPECT_EQ(KK_MALLOC1(0, 8), nullptr);
  EXPECT_EQ(KK_MALLOC2(0, 4, 8), nullptr);
  EXPECT_EQ(KK_MALLOC2(4, -1, 8), nullptr);
  EXPECT_EQ(KK_MALLOC2(kFrmMaxRows + 1, 1, 8), nullptr);
  EXPECT_EQ(traces(), (std::vector<std::string>{"<<<<< KK_MALLOC1  ERROR  NO SIZE>>>>>\n",
                                                "<<<<< KK_MALLOC2  ERROR  NO SIZE>>>>>\n",
                                                "<<<<< KK_MALLOC2  ERROR  NO SIZE>>>>>\n",
                                                "<<<<< KK_MALLOC2  ERROR >>>>>\n"}));
  traces().clear();

  double* v = static_cast<double*>(KK_MALLOC1(4, sizeof(double)));
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(all_zero(v, 4 * sizeof(double)));
  void** t = KK_MALLOC2(3, 4, sizeof(double));
  ASSERT_NE(t, nullptr);
  // Every cell gets a non-zero value so that clearing shows. Row 2 lies past the two rows zeroed
  // below and keeps 2 + 3 + 1 = 6 in its last cell.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 4; c++) static_cast<double*>(t[r])[c] = r + c + 1;
  kk_zero_rows(2, 4, sizeof(double), t);
  EXPECT_TRUE(all_zero(t[0], 4 * sizeof(double)));
  EXPECT_TRUE(all_zero(t[1], 4 * sizeof(double)));
  EXPECT_EQ(static_cast<double*>(t[2])[3], 6.0);
  EXPECT_TRUE(traces().empty());

  EXPECT_EQ(kk_free1(v), 0);
  // Null counts as an error here, while frm_free2d above accepts it and returns 0.
  EXPECT_EQ(kk_free1(nullptr), -1);
  EXPECT_EQ(kk_free2(3, 4, t), 0);
  EXPECT_EQ(kk_free2(3, 4, nullptr), -1);
}

TEST_F(Model, MatrixProductLeavesOutExactZerosOnly) {
  // A (2 × 3) with exact zeros, B (3 × 2); rows and columns from 1.
  double a[3][4] = {{}, {0, 2, 0, -1}, {0, 0, 0.5, 3}};
  double b[4][3] = {{}, {0, 1, 2}, {0, 1e300, -1e300}, {0, 4, 5}};
  double c[3][3] = {{}, {0, 7, 7}, {0, 7, 7}};  // cleared before the sums
  double* ar[] = {a[0], a[1], a[2]};
  double* br[] = {b[0], b[1], b[2], b[3]};
  double* cr[] = {c[0], c[1], c[2]};
  frm_mat_mul(ar, br, cr, 2, 3, 2);
  for (int i = 1; i <= 2; i++)
    for (int k = 1; k <= 2; k++) {
      double full = 0;
      // This plain sum keeps the zero terms; with finite values they add nothing, so exact
      // equality can be demanded.
      for (int j = 1; j <= 3; j++) full += a[i][j] * b[j][k];
      EXPECT_EQ(c[i][k], full) << i << "," << k;
    }
  // 2·1 + 0·1e300 − 1·4 = −2, with the 7 stored beforehand gone.
  EXPECT_EQ(c[1][1], -2.0);
  EXPECT_EQ(c[2][2], 0.5 * -1e300 + 15.0);
}

}  // namespace
}  // namespace frame_test
