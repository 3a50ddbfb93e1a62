// PRC section of a pile point's slot: values from the pile list row, the master entry of the
// chosen master set and the steel table; the size message; indexes that leave the data.
#include <gtest/gtest.h>

#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_entry.h"
#include "calculation/piles/pile_sui.h"
#include "common/storage/tests/storage_fixture.h"

namespace {

// Calls pilesec_prc_prepare on tables built in memory and checks the PRC record it fills, the size
// message and the -1 returns. SetUp fills one list row, the same entry in both master sets and
// slot 3 of the work record. The indexes in prepare() point at exactly that data, so the two must
// change together. Each test then alters single inputs and calls prepare() again on the same work
// object.
class PrcPrepare : public storage_test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    // The workset is global, so it is cleared here and again in TearDown to keep data from passing
    // between tests.
    zcmft_reset();
    zcmft.kyopi.resize(1);
    zcmft.kyopi[0].master_set = 1;
    zcmft.plst.resize(1);
    zcmft.pmas.resize(kPileGuidelines);
    zcmft.pmas2.resize(kPileGuidelines);
    // List numbers count from 1, so list 1 is plst[0]; kind, row, type and entry are plain
    // zero-based indexes.
    FtpilRecord& l = zcmft.plst[0];
    l.kind[1] = kPilePrc;
    FtpilSizeRow& row = l.rows[1][2];
    row.area = 684.08f;
    row.inertia = 93456.789f;
    row.modulus = 400;
    row.modulus2 = 2000;
    // The sets differ only in prestress, 10000 against 9000, so sigma_pi shows which one was read.
    for (auto* set : {&zcmft.pmas, &zcmft.pmas2}) {
      PileMasterEntry& e = entry(*set);
      e.num[kPmPsModulus] = 2000;
      e.num[kPmTransferModulus] = 350;
      e.num[kPmSteelF] = 3000;
      e.num[pile_size_item(3, kRowPrestress)] = set == &zcmft.pmas2 ? 10000 : 9000;
    }
    w = std::make_unique<PileSuiWork>();
    w->fts_sui.kei[3] = 400;
    w->fts_sui.thickness[3] = 65;
    w->mat[1].fc_s = 800;
  }
  void TearDown() override {
    zcmft_reset();
    StorageTest::TearDown();
  }
  static PileMasterEntry& entry(std::vector<PileMasterRecord>& set) { return set[2].pile_types[4].entries[5]; }
  // Slot 3, direction 1, material slot 1, guideline 2, list 1, type 4, kind 1, row 2, entry 5.
  int prepare(int mode = 1) { return pilesec_prc_prepare(*w, mode, 3, 1, 1, 2, 1, 4, 1, 2, 5); }
  std::unique_ptr<PileSuiWork> w;
};

TEST_F(PrcPrepare, FillsTheSectionFromListMasterAndTable) {
  ASSERT_EQ(prepare(), 0);
  const PrcSectionRecord& p = w->prc[3];
  EXPECT_EQ(p.d, 40);
  EXPECT_EQ(p.t, 6.5);
  EXPECT_FLOAT_EQ(static_cast<float>(p.a), 684.08f);
  EXPECT_NEAR(p.i, 93456.79, 1e-6);  // seven significant digits
  // Moduli come out multiplied by 1000 (400 becomes 400000), while the strengths keep their stored
  // values.
  EXPECT_EQ(p.ec, 400000);
  EXPECT_EQ(p.es, 2000000);
  EXPECT_EQ(p.eci, 350000);
  EXPECT_EQ(p.ep, 2000000);
  EXPECT_EQ(p.sigma_pi, 10000) << "the 2001 set";
  EXPECT_EQ(p.fy, 3000);
  EXPECT_EQ(p.fc_limit, 800);
  // Class byte 0 and series byte 0 count as 1.
  EXPECT_EQ(p.ap, 6.4);
  EXPECT_EQ(p.as, 12.7);
  // Equals the mid-wall radius: 40 / 2 - 6.5 / 2 = 16.75.
  EXPECT_DOUBLE_EQ(p.rp, 16.75);
  EXPECT_DOUBLE_EQ(p.rs, 16.55);
  EXPECT_FALSE(logged("PRC"));

  zcmft.kyopi[0].master_set = 0;
  ASSERT_EQ(prepare(), 0);
  EXPECT_EQ(w->prc[3].sigma_pi, 9000) << "the 1991 set";

  // Mode 3 reads the layer sizes; fts_sui still holds 400 and 65.
  w->layer_d[3] = 350;
  w->layer_t[3] = 60;
  ASSERT_EQ(prepare(3), 0);
  EXPECT_EQ(w->prc[3].d, 35);
  EXPECT_EQ(w->prc[3].t, 6);
  EXPECT_EQ(w->prc[3].ap, 4.48);
}

TEST_F(PrcPrepare, SizesWithoutSteel) {
  w->fts_sui.kei[3] = 360;
  ASSERT_EQ(prepare(), 0);
  EXPECT_EQ(w->prc[3].ap, 0);
  EXPECT_EQ(w->prc[3].as, 0);
  EXPECT_TRUE(logged("ＰＲＣ杭サイズエラー　！　HOU[1] HON[3] KSYU[7] KSYU2[0] D[36.00cm] T[6.50cm]"));

  w->fts_sui.kei[3] = 300;  // class 6 of D 30 has no pair: zero steel and no message
  entry(zcmft.pmas2).sel_a = 6;
  // The earlier size message is still logged, so only comparing the whole text shows that nothing
  // was added.
  const std::string before = log();
  ASSERT_EQ(prepare(), 0);
  EXPECT_EQ(w->prc[3].ap, 0);
  EXPECT_EQ(w->prc[3].as, 0);
  EXPECT_EQ(log(), before);

  struct Odd {
    int8_t cls, series;
    const char* line;
  } odd[] = {{8, 1, "KSYU2[7] D[30.00cm]"}, {1, 3, "KSYU2[0] D[30.00cm]"}, {1, -1, "KSYU2[0] D[30.00cm]"}};
  // KSYU2 prints the class less one, and a size error still returns 0.
  for (const Odd& o : odd) {
    entry(zcmft.pmas2).sel_a = o.cls;
    entry(zcmft.pmas2).sel_e = o.series;
    ASSERT_EQ(prepare(), 0);
    EXPECT_TRUE(logged(o.line)) << o.line;
    EXPECT_EQ(w->prc[3].ap, 0);
  }
}

TEST_F(PrcPrepare, OtherPileTypesAndIndexesOutsideTheData) {
  zcmft.plst[0].kind[1] = 4;
  EXPECT_EQ(prepare(), 0);
  EXPECT_EQ(w->prc[3].d, 0) << "only PRC piles get a section";
  // Restored so that each row below differs from a valid call in one index only.
  zcmft.plst[0].kind[1] = kPilePrc;
  struct Bad {
    int slot, mat, guideline, list, type, kind, row, entry;
  } bads[] = {{4, 1, 2, 1, 4, 1, 2, 5},  {-1, 1, 2, 1, 4, 1, 2, 5}, {3, 4, 2, 1, 4, 1, 2, 5}, {3, 1, 6, 1, 4, 1, 2, 5},
              {3, 1, 2, 2, 4, 1, 2, 5},  {3, 1, 2, 0, 4, 1, 2, 5},  {3, 1, 2, 1, 8, 1, 2, 5}, {3, 1, 2, 1, 4, 3, 2, 5},
              {3, 1, 2, 1, 4, 1, 10, 5}, {3, 1, 2, 1, 4, 1, 2, 20}, {3, 1, -1, 1, 4, 1, 2, 5}};
  for (const Bad& b : bads)
    EXPECT_EQ(pilesec_prc_prepare(*w, 1, b.slot, 0, b.mat, b.guideline, b.list, b.type, b.kind, b.row, b.entry), -1);
  // Rejected calls must leave the section unwritten.
  EXPECT_EQ(w->prc[3].d, 0);
}

}  // namespace
