// Member load records: the byte layout as written to the table, the table set by mode, and
// the refusal of load numbers outside the table.
#include "calculation/driver/load_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_test_fixture.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

// Each test starts by writing its own tables, because kj_read and kj_write calls refuse a load
// number that has no record yet.
class Records : public calc_test::CalcTest {
 protected:
  // The table set chosen with kj_select holds for later calls, so it is reset here and a test that
  // picks mode 1 does not pass it on.
  void TearDown() override {
    kj_reset();
    CalcTest::TearDown();
  }
  // The record bytes of record n of a table file, behind its 40-byte header.
  std::string record_bytes(const char* table_name, size_t size, size_t n) {
    // Record 1 of a 356-byte table starts at 40 + 356 = 396. A file cut off inside the record
    // gives a shorter string, so callers check the size before they read fields.
    return table(table_name).substr(kWfcHeaderSize + n * size, size);
  }
};

// Copies the bytes out because a field in a string need not be aligned for T. There is no range
// check: offset + sizeof(T) must lie within bytes.
template <typename T>
T at(const std::string& bytes, size_t offset) {
  T v{};
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

TEST_F(Records, GirderLayoutOnDisk) {
  // Two records, with the write going to the second, so that a wrong record size also shows as
  // shifted fields.
  write_table(F_KW_KJG, std::vector<KwKjg>(2));
  KwKjg r{};
  std::memcpy(r.NAME, "G01-02A1", 8);
  r.C[kj_row::wall_weight][0] = -1.25f;
  r.Q[kj_row::wall_weight][1] = 3.5f;
  r.M[kj_row::wall_weight] = 7.0f;
  r.CQM_J[kj_cqm::c_i] = 2.5f;
  r.WT[1] = 4.0f;
  r.B = kj_state::self_weight | kj_state::floor_loads;
  r.MTD[0] = 3;
  r.MTD[1] = -1;
  ASSERT_EQ(kj_write_girder(1, r), 0);
  wfc_close_all();
  const std::string b = record_bytes("KW_KJG", 356, 1);
  ASSERT_EQ(b.size(), 356u);
  EXPECT_EQ(b.substr(0, 8), "G01-02A1");
  EXPECT_EQ(at<float>(b, 152), -1.25f);  // C row 4, end i
  // Q starts at 168 with 8 bytes per row (ends i and j): row 4, end j is at 168 + 32 + 4 = 204.
  EXPECT_EQ(at<float>(b, 168 + 8 * 4 + 4), 3.5f);
  EXPECT_EQ(at<float>(b, 216 + 4 * 4), 7.0f);
  EXPECT_EQ(at<float>(b, 280), 2.5f);
  EXPECT_EQ(at<float>(b, 336), 4.0f);
  // self_weight is bit 0x1, so floor_loads has to bring in 0x100.
  EXPECT_EQ(at<uint32_t>(b, 348), 0x101u);
  EXPECT_EQ(at<int16_t>(b, 352), 3);
  EXPECT_EQ(at<int16_t>(b, 354), -1);
}

TEST_F(Records, ColumnLayoutOnDisk) {
  write_table(F_KW_KJC, std::vector<KwKjc>(1));
  KwKjc r{};
  r.M_D = 1.5f;
  r.N_K = 2.5f;
  r.N_JK = 3.5f;
  r.B = kj_state::self_weight;
  ASSERT_EQ(kj_write_column(0, r), 0);
  wfc_close_all();
  const std::string b = record_bytes("KW_KJC", 120, 0);
  ASSERT_EQ(b.size(), 120u);
  EXPECT_EQ(at<float>(b, 48), 1.5f);
  EXPECT_EQ(at<float>(b, 52), 2.5f);
  EXPECT_EQ(at<float>(b, 60), 3.5f);
  EXPECT_EQ(at<uint32_t>(b, 116), 1u);
}

TEST_F(Records, ModeSelectsTheTableSet) {
  write_table(F_KW_KJG, std::vector<KwKjg>(1));
  write_table(F_KW_KJG2, std::vector<KwKjg>(1));
  write_table(F_KW_KJC, std::vector<KwKjc>(1));
  write_table(F_KW_KJC2, std::vector<KwKjc>(1));
  KwKjg g{};
  g.WT[0] = 9.0f;
  KwKjc c{};
  c.W_D = 8.0f;
  ASSERT_EQ(kj_select(1), 0);
  EXPECT_EQ(kj_tables().girder, F_KW_KJG2);
  EXPECT_EQ(kj_tables().column, F_KW_KJC2);
  // The write calls name no table; the mode selected before them decides where the record goes.
  kj_write_girder(0, g);
  kj_write_column(0, c);
  kj_select(0);
  EXPECT_EQ(kj_tables().girder, F_KW_KJG);
  wfc_close_all();
  EXPECT_EQ(read_table<KwKjg>(F_KW_KJG2)[0].WT[0], 9.0f);
  EXPECT_EQ(read_table<KwKjc>(F_KW_KJC2)[0].W_D, 8.0f);
  // The first set must still hold its zeros, which shows that mode 1 wrote to the second set
  // alone.
  EXPECT_EQ(read_table<KwKjg>(F_KW_KJG)[0].WT[0], 0.0f);
  EXPECT_EQ(read_table<KwKjc>(F_KW_KJC)[0].W_D, 0.0f);
}

TEST_F(Records, LoadNumbersOutsideTheTableAreRefused) {
  write_table(F_KW_KJG, std::vector<KwKjg>(2));
  write_table(F_KW_KJC, std::vector<KwKjc>(2));
  // With two records the valid numbers are 0 and 1, so 2 is the first one past the end, where an
  // unchecked write could append.
  for (int32_t n : {-1, 2, 1000}) {
    SCOPED_TRACE(n);
    KwKjg g{};
    g.WT[0] = 5.0f;  // a buffer that a failed read must not change
    EXPECT_EQ(kj_read_girder(n, g), -1);
    EXPECT_EQ(g.WT[0], 5.0f);
    EXPECT_EQ(kj_write_girder(n, g), -1);
    KwKjc c{};
    c.M_D = 5.0f;
    EXPECT_EQ(kj_read_column(n, c), -1);
    EXPECT_EQ(c.M_D, 5.0f);
    EXPECT_EQ(kj_write_column(n, c), -1);
  }
  wfc_close_all();
  EXPECT_EQ(read_table<KwKjg>(F_KW_KJG).size(), 2u);  // never extended
  EXPECT_EQ(read_table<KwKjc>(F_KW_KJC).size(), 2u);
}

}  // namespace
