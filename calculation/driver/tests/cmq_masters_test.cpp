// Load masters of the member-load routines: the arrays read at the start of a floor
// division and their failures, the snow settings, the slab list refreshed from its load
// masters, and the slab-record cache.
#include "calculation/driver/cmq_masters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/platform/memory.h"
#include "common/tables/mload.h"
#include "common/tables/slist.h"
#include "common/tables/snows.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

class Masters : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    cmq_reset();
  }
  void TearDown() override {
    cmq_reset();
    CalcTest::TearDown();
  }
  // The counts of the five arrays, con to ctkj.
  static std::vector<int> counts() {
    const CmqMasters& kj = cmq_state().kj;
    return {kj.con_count, kj.kwl_count, kj.kgs_count, kj.tkj_count, kj.ctkj_count};
  }
  void write_masters() {
    Mconc c{};
    c.name[0] = 'C';
    c.unit_weight = 24.0f;
    write_table(F_MCONC, std::vector<Mconc>{c, c});
    write_table(F_KI_WL, std::vector<KiWl>(3));
    write_table(F_SO_GS, std::vector<SoGs>(4));
    Tlist t{};
    t.type = 14;
    write_table(F_TLIST, std::vector<Tlist>{t, t});
    Ctlst ct{};
    ct.type = 2;
    write_table(F_CTLST, std::vector<Ctlst>{ct});
  }
};

TEST_F(Masters, BeginReadsEveryArrayAndEndFreesThem) {
  write_masters();
  cmq_tip_load() = 5;
  cmq_tip_edge() = 2;
  cmq_end_mode() = 1;
  EXPECT_EQ(cmq_begin(), 0);
  const CmqMasters& kj = cmq_state().kj;
  EXPECT_EQ(cmq_tip_load(), 0);
  EXPECT_EQ(cmq_tip_edge(), 0);
  EXPECT_EQ(cmq_end_mode(), 0);
  EXPECT_EQ(kj.con_count, 2);
  EXPECT_EQ(kj.kwl_count, 3);
  EXPECT_EQ(kj.kgs_count, 4);
  EXPECT_EQ(kj.tkj_count, 2);
  EXPECT_EQ(kj.ctkj_count, 1);
  EXPECT_EQ(kj.tkj[1].type, 14);
  EXPECT_EQ(kj.tkj[2].type, 0);  // the zeroed spare
  EXPECT_EQ(kj.ctkj[1].type, 0);
  EXPECT_NE(cmq_special(2), nullptr);
  EXPECT_EQ(cmq_special(3), nullptr);
  EXPECT_EQ(cmq_special(0), nullptr);
  EXPECT_NE(cmq_cant_special(1), nullptr);
  EXPECT_EQ(cmq_cant_special(2), nullptr);
  EXPECT_EQ(cmq_unit_weight(2), 24.0f);
  EXPECT_EQ(cmq_unit_weight(0), 0.0f);
  EXPECT_EQ(cmq_unit_weight(3), 0.0f);
  EXPECT_EQ(cmq_end(), 0);
  EXPECT_EQ(kj.tkj, nullptr);
  EXPECT_EQ(kj.con, nullptr);
  EXPECT_EQ(cmq_special(1), nullptr);
  EXPECT_EQ(cmq_end(), 0);  // absent arrays are skipped
}

// An empty table leaves only its own array absent: no line, and the later arrays are read.
TEST_F(Masters, EmptyTablesLeaveOnlyTheirArrayAbsent) {
  struct Case {
    int16_t empty;
    std::vector<int> counts;  // con, kwl, kgs, tkj, ctkj
  };
  const std::vector<Case> cases = {
      {F_MCONC, {0, 3, 4, 2, 1}}, {F_KI_WL, {2, 0, 4, 2, 1}}, {F_SO_GS, {2, 3, 0, 2, 1}},
      {F_TLIST, {2, 3, 4, 0, 1}}, {F_CTLST, {2, 3, 4, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.empty);
    restart();
    cmq_reset();
    wfc_log(nullptr);
    write_masters();
    wfc_del(c.empty);
    wfc_close_all();
    EXPECT_EQ(cmq_begin(), 0);
    const CmqMasters& kj = cmq_state().kj;
    EXPECT_EQ(counts(), c.counts);
    EXPECT_EQ(kj.tkj == nullptr, c.counts[3] == 0);
    EXPECT_EQ(kj.ctkj == nullptr, c.counts[4] == 0);
    EXPECT_EQ(log().find("iimalloc error"), std::string::npos) << log();
    // The cantilever special loads are there without any special load.
    if (c.empty == F_TLIST) {
      EXPECT_EQ(cmq_special(1), nullptr);
      ASSERT_NE(cmq_cant_special(1), nullptr);
      EXPECT_EQ(cmq_cant_special(1)->type, 2);
    }
    cmq_end();
  }
}

// A block that cannot be had logs its line and stops the reading: the later arrays stay absent.
TEST_F(Masters, FailedBlockStopsTheReading) {
  struct Case {
    int (*read)();
    int nth;
    const char* line;
    std::vector<int> counts;  // con, kwl, kgs, tkj, ctkj
  };
  const std::vector<Case> cases = {
      {cmq_read_masters, 1, "kj.con iimalloc error", {0, 0, 0, 0, 0}},
      {cmq_read_masters, 2, "kj.kwl iimalloc error", {2, 0, 0, 0, 0}},
      {cmq_read_masters, 3, "kj.kgs iimalloc error", {2, 3, 0, 0, 0}},
      {cmq_read_special, 1, "kj.tkj iimalloc error", {0, 0, 0, 0, 0}},
      {cmq_read_special, 2, "kj.ctkj iimalloc error", {0, 0, 0, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    restart();
    cmq_reset();
    wfc_log(nullptr);
    write_masters();
    plat::mem_fail_nth(c.nth);
    EXPECT_EQ(c.read(), -1);
    plat::reset_memory();
    EXPECT_EQ(counts(), c.counts);
    EXPECT_NE(log().find(std::string("(1) ") + c.line + "\r\n"), std::string::npos) << log();
    cmq_end();
  }
}

TEST_F(Masters, SnowCoefficientsOnlyForKindTwo) {
  struct Case {
    int16_t kind;
    float want_long, want_seis;
  };
  for (const Case& c : std::vector<Case>{{1, 0, 0}, {2, 0.7f, 0.35f}, {0, 0, 0}}) {
    SCOPED_TRACE(c.kind);
    Snows s{};
    s.mode = c.kind;
    s.long_share = 0.7f;
    s.coefficient16 = 0.5f;
    s.seismic_share = 0.35f;
    write_table(F_SNOWS, std::vector<Snows>{s});
    cmq_read_snow();
    EXPECT_EQ(cmq_state().snow.kind, c.kind);
    EXPECT_EQ(cmq_state().snow.snow_long, c.want_long);
    EXPECT_EQ(cmq_state().snow.snow_seis, c.want_seis);
  }
  write_table(F_SNOWS, std::vector<Snows>{});
  cmq_read_snow();
  EXPECT_EQ(cmq_state().snow.kind, 0);
  EXPECT_EQ(cmq_state().snow.snow_long, 0.0f);
}

TEST_F(Masters, SlabListTakesItsLoadMasters) {
  Mload used{};
  used.name[0] = 'M';
  std::memset(used.load_name, 'N', sizeof used.load_name);  // fills its field, no NUL
  for (int i = 0; i < 5; ++i) used.load[i] = 1000 * (i + 1);
  Mload unused = used;
  unused.name[0] = 0;
  write_table(F_MLOAD, std::vector<Mload>{used, unused});
  auto slab = [](int16_t master, int16_t use, char first = 'S') {
    Slist s{};
    s.name[0] = first;
    s.load_master = master;
    s.use_master = use;
    std::memcpy(s.master_name, "OWN", 4);
    for (int i = 0; i < 5; ++i) s.loads[i] = 7;
    return s;
  };
  write_table(F_SLIST, std::vector<Slist>{slab(1, 1), slab(0, 1), slab(1, 0), slab(2, 1), slab(1, 1, 0), slab(9, 1)});
  EXPECT_EQ(cmq_slab_names(), 0);
  wfc_close_all();
  const std::vector<Slist> s = read_table<Slist>(F_SLIST);
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(std::string(s[0].master_name, 24), std::string(23, 'N') + '\0');
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s[0].loads[i], 1000 * (i + 1));
  for (size_t k = 1; k < s.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_STREQ(s[k].master_name, "OWN");
    EXPECT_EQ(s[k].loads[2], 7);
  }
}

TEST_F(Masters, MasterNameCutBetweenCharacters) {
  Mload m{};
  m.name[0] = 'M';
  // 22 single bytes, then a double-byte character that would end at byte 24.
  std::memset(m.load_name, 'A', 22);
  std::memcpy(m.load_name + 22, "荷重", 4);
  write_table(F_MLOAD, std::vector<Mload>{m});
  Slist s{};
  s.name[0] = 'S';
  s.load_master = 1;
  s.use_master = 1;
  write_table(F_SLIST, std::vector<Slist>{s});
  cmq_slab_names();
  wfc_close_all();
  const Slist got = read_table<Slist>(F_SLIST)[0];
  EXPECT_EQ(std::string(got.master_name), std::string(22, 'A'));
}

TEST_F(Masters, SlabRecordCache) {
  std::vector<Slist> slabs(20);
  for (size_t i = 0; i < slabs.size(); ++i) {
    slabs[i].name[0] = 'S';
    slabs[i].thickness = static_cast<int16_t>(100 + i);
    slabs[i].finish_load = static_cast<int32_t>(i);
    slabs[i].loads[2] = static_cast<int32_t>(10 * i);
  }
  write_table(F_SLIST, slabs);
  CmqSlab out;
  EXPECT_EQ(cmq_slab_record(-3, out), 0);  // a negative index is record 0
  EXPECT_EQ(out.thickness, 100);
  EXPECT_EQ(cmq_last_thickness(), 100);
  for (int32_t i = 1; i < 16; ++i) EXPECT_EQ(cmq_slab_record(i, out), 0);
  // Records 0 to 15 fill the cache; record 0 is asked again, the others stay at one use.
  EXPECT_EQ(cmq_slab_record(0, out), 1);
  EXPECT_EQ(cmq_state().cache[0].uses, 2);
  // A cached record is not read again: a changed table does not show.
  slabs[5].thickness = 999;
  write_table(F_SLIST, slabs);
  EXPECT_EQ(cmq_slab_record(5, out), 1);
  EXPECT_EQ(out.thickness, 105);
  EXPECT_EQ(out.loads[2], 50);
  // The seventeenth record replaces the least-used entry, the first of equal ones (record 1).
  EXPECT_EQ(cmq_slab_record(16, out), 0);
  EXPECT_EQ(out.thickness, 116);
  EXPECT_EQ(cmq_last_thickness(), 116);
  EXPECT_EQ(cmq_state().cache[1].index, 16);
  EXPECT_EQ(cmq_state().cache[1].uses, 1);
  EXPECT_EQ(cmq_slab_record(1, out), 0);  // read again, into the least-used entry
  EXPECT_EQ(out.thickness, 101);
}

}  // namespace
