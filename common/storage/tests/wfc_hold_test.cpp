// Tests of a table held in memory for a program that reads it over and over: each record
// reads as the file holds it, with the same result, and a write or a close ends the hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "common/storage/tests/storage_fixture.h"
#include "common/storage/wfc_hold.h"

namespace storage_test {
namespace {

using HeldTables = StorageTest;

constexpr int32_t kRsize = 6480;  // an element record
constexpr int32_t kHeader = 40;

std::string bytes_of(int32_t seed) {
  std::string r(kRsize, '\0');
  for (int32_t i = 0; i < kRsize; ++i) r[i] = static_cast<char>((i * 7 + seed) % 255 + 1);
  return r;
}

// Records with their zeros where a record can have them: none, all, at the start, at the end,
// two runs (the longer one left out) and two runs of one length (the first left out).
std::vector<std::string> records() {
  std::vector<std::string> r;
  r.push_back(bytes_of(1));
  r.push_back(std::string(kRsize, '\0'));
  r.push_back(bytes_of(2).replace(0, 1000, 1000, '\0'));
  r.push_back(bytes_of(3).replace(kRsize - 900, 900, 900, '\0'));
  r.push_back(bytes_of(4).replace(10, 100, 100, '\0').replace(2000, 3000, 3000, '\0'));
  r.push_back(bytes_of(5).replace(100, 50, 50, '\0').replace(500, 50, 50, '\0'));
  return r;
}

void write_all(const std::vector<std::string>& r) {
  for (size_t i = 0; i < r.size(); ++i) ASSERT_EQ(wfc_writ(F_WL_ELM, static_cast<int32_t>(i), 1, r[i].data()), kRsize);
  ASSERT_EQ(wfc_close_all(), 0);
  wfc_select(1);
}

// Reads n records from first: their bytes and the result, or the result alone on failure.
std::string read_records(int32_t first, int32_t n) {
  std::string out(static_cast<size_t>(n) * kRsize, 'x');
  const int rc = wfc_read(F_WL_ELM, first, n, out.data());
  return std::to_string(rc) + ":" + (rc < 0 ? "" : out);
}

TEST_F(HeldTables, HeldRecordsReadAsTheFileHoldsThem) {
  const std::vector<std::string> r = records();
  write_all(r);
  struct Read {
    int32_t first, n;
  };
  // Each record, runs of them, and past the records (as the file answers).
  const Read reads[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {0, 6}, {2, 3}, {4, 2}, {5, 2}, {6, 1}, {-1, 1}};
  std::vector<std::string> from_file;
  for (const Read& x : reads) from_file.push_back(read_records(x.first, x.n));
  EXPECT_EQ(from_file[6], "6880:" + r[0] + r[1] + r[2] + r[3] + r[4] + r[5]);  // 38880 % 32000
  ASSERT_EQ(wfc_close_all(), 0);  // no block of the file left in the cache
  wfc_select(1);

  ASSERT_TRUE(wfc_hold(F_WL_ELM, size_t{1} << 20));
  // Each record without its longest run of zeros: 6480 + 0 + 5480 + 5580 + 3480 + 6430 bytes.
  EXPECT_GE(wfc_held_bytes(F_WL_ELM), size_t{27450});
  EXPECT_LT(wfc_held_bytes(F_WL_ELM), size_t{6 * kRsize});
  // The file changed behind the layer's back: the held records are read, not the file.
  {
    std::fstream f(root_ + "/" + kProject + "WL_ELM.DAT", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(kHeader + kRsize);
    f.write(r[0].data(), kRsize);
  }
  for (size_t i = 0; i < std::size(reads); ++i)
    EXPECT_EQ(read_records(reads[i].first, reads[i].n), from_file[i]) << reads[i].first << " " << reads[i].n;
  wfc_release(F_WL_ELM);
  EXPECT_EQ(wfc_held_bytes(F_WL_ELM), 0u);
  EXPECT_EQ(read_records(1, 1), std::to_string(kRsize) + ":" + r[0]);  // the file again
}

// A write to the table, its close or a new project ends the hold: what is read next is what
// the file holds with the write.
TEST_F(HeldTables, AWriteOrACloseEndsTheHold) {
  const std::vector<std::string> r = records();
  struct Case {
    const char* what;
    void (*end)(const std::string& record);
  } cases[] = {
      {"a write", [](const std::string& record) { ASSERT_EQ(wfc_writ(F_WL_ELM, 2, 1, record.data()), kRsize); }},
      {"a close", [](const std::string& record) {
         ASSERT_EQ(wfc_writ(F_WL_ELM, 2, 1, record.data()), kRsize);
         ASSERT_EQ(wfc_close_all(), 0);
       }},
      {"a new project", [](const std::string&) { wfc_select(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_all(r);
    ASSERT_TRUE(wfc_hold(F_WL_ELM, size_t{1} << 20));
    const std::string changed = bytes_of(9);
    c.end(changed);
    EXPECT_EQ(wfc_held_bytes(F_WL_ELM), 0u);
    EXPECT_EQ(read_records(2, 1), std::to_string(kRsize) + ":" + (std::string(c.what) == "a new project" ? r[2] : changed));
  }
}

// Opening more tables than may be open at once closes the others but not a held table, whose
// records stay in memory (it holds no write: its close would change nothing in its file).
TEST_F(HeldTables, AHeldTableStaysOpenAtTheOpenLimit) {
  const std::vector<std::string> r = records();
  write_all(r);
  ASSERT_TRUE(wfc_hold(F_WL_ELM, size_t{1} << 20));
  {
    std::fstream f(root_ + "/" + kProject + "WL_ELM.DAT", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(kHeader + kRsize);
    f.write(r[0].data(), kRsize);
  }
  // Twice as many tables as may be open: the limit is reached (the first of them is closed).
  const int16_t others[] = {F_TLIST, F_CTLST, F_SLKL, F_KI_MC, F_HOSF, F_KI_HOXY, F_KI_MG, F_ALOD,
                            F_GDLIST, F_KSLIST, F_FTPIL, F_FTPIND, F_KST, F_FTOUTP, F_FTKYOPI, F_FTFTIN};
  static_assert(std::size(others) == 2 * kWfcMaxOpen);
  for (int16_t id : others) ASSERT_EQ(wfc_open(id), 0) << id;
  EXPECT_EQ(wfc_state().files[others[0]], nullptr);
  EXPECT_NE(wfc_state().files[F_WL_ELM], nullptr);
  EXPECT_GT(wfc_held_bytes(F_WL_ELM), 0u);
  EXPECT_EQ(read_records(1, 1), std::to_string(kRsize) + ":" + r[1]);  // held, not the file
  EXPECT_EQ(read_records(0, 6), "6880:" + r[0] + r[1] + r[2] + r[3] + r[4] + r[5]);
  // A close ends it as ever.
  ASSERT_EQ(wfc_close_all(), 0);
  EXPECT_EQ(wfc_held_bytes(F_WL_ELM), 0u);
  EXPECT_EQ(read_records(1, 1), std::to_string(kRsize) + ":" + r[0]);
}

// A table that would take more than the bound is not held and reads from the file as before.
TEST_F(HeldTables, ATableOverTheBoundIsNotHeld) {
  const std::vector<std::string> r = records();
  write_all(r);
  for (size_t most : {size_t{0}, size_t{100}, size_t{20000}}) {
    EXPECT_FALSE(wfc_hold(F_WL_ELM, most)) << most;
    EXPECT_EQ(wfc_held_bytes(F_WL_ELM), 0u) << most;
  }
  EXPECT_EQ(read_records(3, 2), std::to_string(2 * kRsize) + ":" + r[3] + r[4]);
}

}  // namespace
}  // namespace storage_test
