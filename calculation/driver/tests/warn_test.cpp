// Warning record: the stage clearing of the first step of a run, the re-clear of the bending
// return, the slots with a number in their flag byte, and the write of a new record.
#include "calculation/driver/warn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "calculation/driver/testing/calc_test_fixture.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

class Warn : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    warn_reset();
  }
  void TearDown() override {
    warn_reset();
    CalcTest::TearDown();
  }
  // A stored record with every flag set and value n + 1 in slot n.
  static KwWarn all_set() {
    KwWarn w{};
    for (int i = 0; i < kWarnSlots; ++i) w.flag[i] = 1;
    for (int i = 0; i < kWarnValues; ++i) w.value[i] = static_cast<float>(i + 1);
    return w;
  }
  static std::set<int> cleared(const KwWarn& w) {
    std::set<int> out;
    for (int i = 0; i < kWarnSlots; ++i)
      if (w.flag[i] == 0 && w.value[i] == 0.0f) out.insert(i);
    return out;
  }
};

TEST_F(Warn, StageStartClearsItsStageAndTheLaterOnes) {
  struct Case {
    int code;
    std::set<int> slots;
  };
  const std::set<int> from_ultimate = {50, 51, 52, 53, 54, 56, 57, 49, 44};
  std::set<int> from_beams = {40, 41, 42, 43};
  from_beams.insert(from_ultimate.begin(), from_ultimate.end());
  std::set<int> from_walls = {22, 23, 24, 25, 27, 28, 30, 31, 35, 36, 32, 33, 34, 37, 55};
  from_walls.insert(from_beams.begin(), from_beams.end());
  const Case cases[] = {
      {6, from_walls},
      {10, from_beams},
      {12, from_ultimate},
      {13, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    warn_reset();
    write_table(F_KW_WARN, std::vector<KwWarn>{all_set()});
    EXPECT_EQ(warn_begin_step(c.code), 0);
    EXPECT_EQ(cleared(warn_state().record), c.slots);
    EXPECT_EQ(warn_state().record.value[60], 61.0f);  // second values are no slots
    // Within the run, a second start changes nothing.
    warn_set(22, 7.0);
    warn_begin_step(2);
    EXPECT_EQ(warn_state().record.flag[22], 1);
    EXPECT_EQ(warn_state().record.flag[9], 1);
  }
}

// The repeated stress step after the bending return clears rows 7 to 10 again, without
// reading the stored record.
TEST_F(Warn, ReclearClearsAgainWithoutReading) {
  write_table(F_KW_WARN, std::vector<KwWarn>{all_set()});
  warn_begin_step(9);
  warn_set(32, 1.0);
  warn_set(40, 2.0);
  warn_set(30, 3.0);
  warn_set_reclear();
  warn_begin_step(9);
  EXPECT_EQ(warn_state().record.flag[32], 0);
  EXPECT_EQ(warn_state().record.flag[40], 0);
  EXPECT_EQ(warn_state().record.value[30], 3.0f);
  EXPECT_EQ(warn_state().reclear, 0);
}

TEST_F(Warn, SetClearAndSecondValues) {
  warn_state().record.value[52] = 9.0f;
  EXPECT_EQ(warn_set(52, 2.0), 0);
  EXPECT_EQ(warn_state().record.flag[52], 2);
  EXPECT_EQ(warn_get(52), 9.0f);
  warn_set(53, 2.9);
  EXPECT_EQ(warn_state().record.flag[53], 2);
  EXPECT_EQ(warn_set2(51, 3.0, 4.0, 0), 0);
  EXPECT_EQ(warn_state().record.flag[51], 1);
  EXPECT_EQ(warn_get(51), 3.0f);
  EXPECT_EQ(warn_state().record.value[60], 4.0f);
  warn_set(24, 5.0);
  EXPECT_EQ(warn_get(24), 5.0f);
  EXPECT_EQ(warn_clear(24), 0);
  EXPECT_EQ(warn_state().record.flag[24], 0);
  EXPECT_EQ(warn_get(24), 0.0f);
}

TEST_F(Warn, FirstRunOnANewProjectCreatesTheRecord) {
  warn_begin_step(2);
  EXPECT_EQ(cleared(warn_state().record).size(), static_cast<size_t>(kWarnSlots));
  warn_set(9, 12000.0);
  EXPECT_EQ(warn_write(), 0);
  wfc_close_all();
  const std::string file = table("KW_WARN");
  ASSERT_EQ(file.size(), 40u + 336u);
  const std::vector<KwWarn> stored = read_table<KwWarn>(F_KW_WARN);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].flag[9], 1);
  EXPECT_EQ(stored[0].value[9], 12000.0f);
}

TEST_F(Warn, EveryUsedSlotHasItsText) {
  const std::set<int> unused = {29, 38, 39, 45, 46, 47, 48, 60, 61, 62, 63};
  for (int i = 0; i < kWarnSlots; ++i) EXPECT_EQ(kWarnTexts[i][0] == '\0', unused.count(i) == 1) << i;
  EXPECT_STREQ(kWarnTexts[52], "計算処理内容      Ｘ方向");
}

}  // namespace
