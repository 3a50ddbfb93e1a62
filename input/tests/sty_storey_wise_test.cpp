// Storey-wise tables: the default records, the reset of every table, the selection window
// and the opening of one record in its form.
#include "input/sty_storey_wise.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "input/tests/input_test_support.h"

namespace {

int16_t i16(const std::vector<uint8_t>& r, size_t at) {
  int16_t v;
  std::memcpy(&v, r.data() + at, 2);
  return v;
}
float f32(const std::vector<uint8_t>& r, size_t at) {
  float v;
  std::memcpy(&v, r.data() + at, 4);
  return v;
}

// A default record of the table, built in a buffer of its catalogue size.
std::vector<uint8_t> default_of(int16_t table, size_t size) {
  std::vector<uint8_t> r(size);
  sty_default_story_record(table, r.data());
  return r;
}

TEST(StoryDefaults, EveryTableGetsItsValuesAndNothingElse) {
  struct Case {
    int16_t table;
    size_t size;
    std::vector<std::pair<size_t, int16_t>> words;  // int16 values
    std::vector<std::pair<size_t, float>> floats;
  };
  const std::vector<Case> cases = {
      {F_KI_WL, 52, {{0, 1}}, {}},
      {F_SO_GS, 40, {{0, 1}, {4, 1}}, {}},
      {F_KI_QI, 68, {}, {}},
      {F_S_S, 44, {{8, 1}}, {{0, 0.00001f}}},
      {F_O_WARI,
       96,
       {},
       {{0, 1.f}, {4, 1.f}, {8, 1.f}, {12, 1.f}, {16, 1.f}, {20, 1.f}, {24, 1.f}, {28, 1.f},
        {32, 1.f}, {36, 1.f}, {40, 1.f}, {44, 1.f}, {48, 1.f}, {52, 1.f}, {56, 1.f}, {60, 1.f}}},
      {F_SO_GP, 56, {}, {{0, 6.f}, {4, 6.f}}},
      {F_WIND, 56, {}, {}},
      {F_KI_MC,
       80,
       {{0, 120}, {2, 150}, {4, 180}, {6, 120}, {8, 150}, {10, 180}, {16, 1}, {18, 2}, {20, 3}, {22, 4},
        {24, 1}, {26, 2}, {28, 3}, {30, 4}, {32, 1}, {34, 2}, {36, 3}, {38, 3}, {40, 1}, {42, 2}, {44, 3},
        {46, 3}},
       {}},
      {F_KI_MG,
       80,
       {{0, 120}, {2, 150}, {4, 180}, {6, 120}, {8, 150}, {10, 180}, {16, 1}, {18, 2}, {20, 3}, {22, 4},
        {24, 1}, {26, 2}, {28, 3}, {30, 4}},
       {}},
      {F_KI_HOXY, 40, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::vector<uint8_t> r = default_of(c.table, c.size);
    std::vector<bool> set(c.size);
    for (auto [at, v] : c.words) {
      EXPECT_EQ(i16(r, at), v) << at;
      set[at] = set[at + 1] = true;
    }
    for (auto [at, v] : c.floats) {
      EXPECT_EQ(f32(r, at), v) << at;
      for (size_t k = 0; k < 4; ++k) set[at + k] = true;
    }
    for (size_t at = 0; at < c.size; ++at) {
      if (!set[at]) EXPECT_EQ(r[at], 0) << "byte " << at;
    }
  }
}

TEST(StoryDefaults, ATableOutsideTheListIsLeftAsItIs) {
  std::vector<uint8_t> r(60, 0x42);
  sty_default_story_record(F_WEKST, r.data());
  EXPECT_EQ(r, std::vector<uint8_t>(60, 0x42));
}

}  // namespace
