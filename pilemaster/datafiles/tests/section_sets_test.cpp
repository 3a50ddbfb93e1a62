// The section data set, the grid readers of both families and the CM0 common-record set.
#include <cstring>
#include <functional>
#include <string>

#include "pilemaster/datafiles/tests/pm_fixture.h"

namespace {

using pm_test::all_zero;
using pm_test::record_index;
using pm_test::SetFiles;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class SectionSets : public SetFiles {};

// Record of the line-pair files at level l (P = nx(2ny + 1) + ny records per level).
int xspan_record(int nx, int ny, int l, int yline, int k) { return l * (nx * (2 * ny + 1) + ny) + yline * (2 * nx + 1) + k; }
int yspan_record(int nx, int ny, int l, int xline, int k) {
  return l * (nx * (2 * ny + 1) + ny) + nx + k * (2 * nx + 1) + xline;
}

// Checks a record slot: the index of the expected record when the file holds it, else zero.
void expect_record(const uint8_t* rec, int rsize, int expected, int count) {
  if (expected < count)
    EXPECT_EQ(record_index(rec), expected);
  else
    EXPECT_TRUE(all_zero(rec, static_cast<size_t>(rsize))) << "record " << expected << " is past the file";
}

TEST_F(SectionSets, LinePairOrderOfTheGirderFile) {
  // nx 2, ny 1, nz 1: 7 line records per level.
  indexed_kind(56, 14);
  uint8_t*** xg = ds_alloc3(4, 3, 3, 2, 0);
  uint8_t*** yg = ds_alloc3(4, 3, 3, 2, 0);
  ASSERT_EQ(af_gxread_to(2, 1, 1, xg, yg), 0);
  EXPECT_EQ(record_index(yg[2][0] + 80), 11);
  EXPECT_EQ(record_index(xg[0][0] + 80), 7);
  EXPECT_EQ(record_index(yg[0][0]), 2);
  EXPECT_EQ(record_index(xg[1][1]), 6);
  EXPECT_TRUE(all_zero(xg[0][0] + 160, 80));  // level slot nz + 1 is not filled
  EXPECT_TRUE(all_zero(xg[2][0], 240));       // x span 2 does not exist
  ds_free3(0, 0, 0, 0, xg);
  ds_free3(0, 0, 0, 0, yg);
}

// Every reader into caller arrays on a file one record short of what it fills: the
// positions of existing records are filled, the missing one stays zero.
TEST_F(SectionSets, ReadersIntoCallerArraysOnAShortFile) {
  const int nx = 2, ny = 1, nz = 2;
  const int per_level = nx * (2 * ny + 1) + ny;
  const struct {
    const char* name;
    int kind, code, records;
  } cases[] = {
      {"girders", 56, 2, (nz + 1) * per_level},
      {"walls", 73, 4, nz * per_level},
      {"panels", 75, 3, (nz + 1) * nx * ny},
      {"nodes", 48, 1, (nz + 1) * (nx + 1) * (ny + 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    indexed_kind(c.kind, c.records - 1);
    const int count = c.records - 1;
    const int rs = af_rsize(c.kind);
    uint8_t*** a = ds_alloc3(nx + 2, ny + 2, nz + 2, c.code, 0);
    uint8_t*** b = ds_alloc3(nx + 2, ny + 2, nz + 2, c.code, 0);
    switch (c.kind) {
      case 56:
      case 73: {
        ASSERT_EQ(c.kind == 56 ? af_gxread_to(nx, ny, nz, a, b) : af_gxread2_to(nx, ny, nz, a, b), 0);
        const int levels = c.kind == 56 ? nz + 1 : nz;
        for (int l = 0; l < levels; ++l) {
          for (int i = 0; i <= ny; ++i)
            for (int k = 0; k < nx; ++k) expect_record(a[k][i] + l * rs, rs, xspan_record(nx, ny, l, i, k), count);
          for (int i = 0; i <= nx; ++i)
            for (int k = 0; k < ny; ++k) expect_record(b[i][k] + l * rs, rs, yspan_record(nx, ny, l, i, k), count);
        }
        break;
      }
      case 75:
        ASSERT_EQ(af_gxread3_to(nx, ny, nz, a), 0);
        for (int l = 0; l <= nz; ++l)
          for (int k = 0; k < nx; ++k)
            for (int j = 0; j < ny; ++j) expect_record(a[k][j] + l * rs, rs, l * nx * ny + j * nx + k, count);
        break;
      default:
        ASSERT_EQ(af_gxread4_to(nx, ny, nz, a), 0);
        for (int l = 0; l <= nz; ++l)
          for (int k = 0; k <= nx; ++k)
            for (int j = 0; j <= ny; ++j)
              expect_record(a[k][j] + l * rs, rs, l * (nx + 1) * (ny + 1) + j * (nx + 1) + k, count);
    }
    ds_free3(0, 0, 0, 0, a);
    ds_free3(0, 0, 0, 0, b);
  }
}

// The flat readers, top level first, on a full file and on a file one record short.
TEST_F(SectionSets, FlatReadersPutTheTopLevelFirst) {
  const int nx = 2, ny = 1, nz = 2;
  const int per_level = nx * (2 * ny + 1) + ny;
  for (int short_by : {0, 1}) {
    SCOPED_TRACE(short_by);
    // Girders: GSEX [y line][slot][x span], GSEY [x line][slot][y span], slot s level nz - s.
    int count = (nz + 1) * per_level - short_by;
    indexed_kind(56, count);
    ASSERT_EQ(af_gxread(nx, ny, nz), 0);
    for (int i = 0; i <= ny; ++i)
      for (int s = 0; s <= nz; ++s)
        for (int k = 0; k < nx; ++k)
          expect_record(cm0_section(kCm0Gsex) + ((i * (nz + 1) + s) * nx + k) * 80, 80,
                        xspan_record(nx, ny, nz - s, i, k), count);
    for (int i = 0; i <= nx; ++i)
      for (int s = 0; s <= nz; ++s)
        for (int k = 0; k < ny; ++k)
          expect_record(cm0_section(kCm0Gsey) + ((i * (nz + 1) + s) * ny + k) * 80, 80,
                        yspan_record(nx, ny, nz - s, i, k), count);
    // Walls: nz storeys in the file, slot s storey nz - 1 - s, slot nz zero.
    count = nz * per_level - short_by;
    indexed_kind(73, count);
    ASSERT_EQ(af_gxread2(nx, ny, nz), 0);
    for (int i = 0; i <= ny; ++i)
      for (int s = 0; s <= nz; ++s)
        for (int k = 0; k < nx; ++k)
          expect_record(cm0_section(kCm0Wsex) + ((i * (nz + 1) + s) * nx + k) * 40, 40,
                        s < nz ? xspan_record(nx, ny, nz - 1 - s, i, k) : count, count);
    for (int i = 0; i <= nx; ++i)
      for (int s = 0; s <= nz; ++s)
        for (int k = 0; k < ny; ++k)
          expect_record(cm0_section(kCm0Wsey) + ((i * (nz + 1) + s) * ny + k) * 40, 40,
                        s < nz ? yspan_record(nx, ny, nz - 1 - s, i, k) : count, count);
    // Panels and nodes.
    count = (nz + 1) * nx * ny - short_by;
    indexed_kind(75, count);
    ASSERT_EQ(af_gxread3(nx, ny, nz), 0);
    for (int s = 0; s <= nz; ++s)
      for (int j = 0; j < ny; ++j)
        for (int k = 0; k < nx; ++k)
          expect_record(cm0_section(kCm0Sse) + ((s * ny + j) * nx + k) * 56, 56, (nz - s) * nx * ny + j * nx + k,
                        count);
    count = (nz + 1) * (nx + 1) * (ny + 1) - short_by;
    indexed_kind(48, count);
    ASSERT_EQ(af_gxread4(nx, ny, nz), 0);
    for (int s = 0; s <= nz; ++s)
      for (int j = 0; j <= ny; ++j)
        for (int k = 0; k <= nx; ++k)
          expect_record(cm0_section(kCm0Cse) + ((s * (ny + 1) + j) * (nx + 1) + k) * 140, 140,
                        (nz - s) * (nx + 1) * (ny + 1) + j * (nx + 1) + k, count);
  }
  // The releasers.
  ds_free_gx1();
  ds_free_gx2();
  ds_free_gx3();
  ds_free_gx4();
  for (Cm0Section s : {kCm0Cse, kCm0Sse, kCm0Gsex, kCm0Gsey, kCm0Wsex, kCm0Wsey}) EXPECT_EQ(cm0_section(s), nullptr);
}

TEST_F(SectionSets, FlatReaderCases) {
  // Four panels, nx 2, ny 1, nz 1: records 2, 3 (level 1) come first.
  indexed_kind(75, 4);
  ASSERT_EQ(af_gxread3(2, 1, 1), 0);
  const uint8_t* sse = cm0_section(kCm0Sse);
  const int order[] = {2, 3, 0, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(record_index(sse + i * 56), order[i]);
  // Each failing allocation gives its number and keeps what the members held.
  const struct {
    std::function<int()> reader;
    int at, result;
    const char* text;
  } failures[] = {
      {[] { return af_gxread3(2, 1, 1); }, 0, -1, "Malloc Error in af_gxread(1)\n"},
      {[] { return af_gxread3(2, 1, 1); }, 1, -2, "Malloc Error in af_gxread(2)\n"},
      {[] { return af_gxread(2, 1, 1); }, 2, -3, "Malloc Error in af_gxread(3)\n"},
      {[] { return af_gxread4(2, 1, 1); }, 1, -2, "Malloc Error in af_gxread(2)\n"},
  };
  for (const auto& f : failures) {
    CaptureStdout();
    ds_fail_allocation_at(f.at);
    EXPECT_EQ(f.reader(), f.result);
    ds_fail_allocation_after(-1);
    EXPECT_EQ(GetCapturedStdout(), f.text);
  }
  EXPECT_EQ(cm0_section(kCm0Sse), sse);
  EXPECT_EQ(cm0_section(kCm0Gsex), nullptr);
  // A second read replaces the array.
  ASSERT_EQ(af_gxread3(2, 1, 0), 0);
  EXPECT_EQ(record_index(cm0_section(kCm0Sse)), 0);
}

TEST_F(SectionSets, GridMembersAndTables) {
  indexed_kind(56, 14);
  indexed_kind(49, 3);
  ASSERT_EQ(kdset(2, 1, 1, 20, kDsRead), 0);
  auto*** xg = static_cast<uint8_t***>(kd_member(20));
  auto*** yg = static_cast<uint8_t***>(kd_member(20, true));
  ASSERT_NE(xg, nullptr);
  ASSERT_NE(yg, nullptr);
  EXPECT_EQ(record_index(yg[2][0] + 80), 11);
  EXPECT_TRUE(all_zero(yg[3][2], 3 * 80));  // (nx + 2) × (ny + 2) blocks of nz + 2 records
  // A held member is kept, also when only the first array is held.
  EXPECT_EQ(kdset(2, 1, 1, 20, 2), 0);  // any mode but 0 reads
  EXPECT_EQ(kd_member(20), xg);
  ASSERT_EQ(kdset(2, 1, 1, 11, kDsRead), 0);
  EXPECT_EQ(record_index(static_cast<uint8_t*>(kd_member(11)) + 80), 2);
  // Empty tables stay none without a word; unknown members do nothing.
  CaptureStdout();
  EXPECT_EQ(kdset(2, 1, 1, 12, kDsRead), 0);
  EXPECT_EQ(kdset(2, 1, 1, 52, kDsFree), 0);
  EXPECT_EQ(kdset(2, 1, 1, 99, kDsRead), 0);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(kd_member(12), nullptr);
  // FREE releases both arrays.
  EXPECT_EQ(kdset(2, 1, 1, 20, kDsFree), 0);
  EXPECT_EQ(kd_member(20), nullptr);
  EXPECT_EQ(kd_member(20, true), nullptr);
  // COM0 is the slot of the CM0 set.
  ASSERT_EQ(kdset(0, 0, 0, 0, kDsRead), 0);
  EXPECT_EQ(kd_member(0), cm0_member(kCm0Com0));
  // ds_clear_frame keeps COM0 and FBSL.
  indexed_kind(99, 1);
  kdset(0, 0, 0, 52, kDsRead);
  void* fbsl = kd_member(52);
  ds_clear_frame();
  EXPECT_EQ(kd_member(11), nullptr);
  EXPECT_EQ(kd_member(52), fbsl);
  EXPECT_NE(kd_member(0), nullptr);
}

TEST_F(SectionSets, AllocationFailureLines) {
  const struct {
    int member, at;
    const char* text;
  } cases[] = {
      {0, 0, "== Malloc Eroor !! in kdset(COM0) ==\n"},
      {10, 0, "== Malloc Eroor !! in kdset(FCSE) ==\n"},
      {13, 0, "== Malloc Eroor !! in kdset(FCSTL) ==\n"},
      {20, 0, "== Malloc Eroor !! in kdset(FGSEX) ==\n"},
      {20, 17, "== Malloc Eroor !! in kdset(FGSEY) ==\n"},  // 17 blocks make the first grid
      {30, 20, "== Malloc Eroor !! in kdset(WSEY) ==\n"},
      {40, 3, "== Malloc Eroor !! in kdset(FSSE) ==\n"},
  };
  indexed_kind(44, 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    CaptureStdout();
    ds_fail_allocation_at(c.at);
    EXPECT_EQ(kdset(2, 1, 1, c.member, kDsRead), -1);
    ds_fail_allocation_after(-1);
    EXPECT_EQ(GetCapturedStdout(), c.text);
    EXPECT_EQ(kd_member(c.member, true), nullptr);
    kdset(2, 1, 1, c.member, kDsFree);  // the first grid stays held when the second fails
    EXPECT_EQ(kd_member(c.member), nullptr);
  }
}

// COM0 with 16-bit values at 472 and 474; MAX with its counts.
class CommonRecords : public SetFiles {
 protected:
  void com0(int16_t a, int16_t b) {
    std::string r(504, '\0');
    std::memcpy(&r[472], &a, 2);
    std::memcpy(&r[474], &b, 2);
    kind_file(20, r);
  }
  void max(int16_t cll, int32_t cdt) {
    std::string r(224, '\0');
    std::memcpy(&r[4], &cll, 2);
    std::memcpy(&r[48], &cdt, 4);
    kind_file(37, r);
  }
  void wand() { indexed_kind(129, 1); }
};

TEST_F(CommonRecords, LoadSizesTablesFromTheRecords) {
  com0(3, 1);
  max(2, 0);
  wand();
  indexed_kind(32, 7);
  indexed_kind(220, 7);
  indexed_kind(45, 4);
  indexed_kind(0, 15);
  CaptureStdout();
  EXPECT_EQ(cm0_load(), 0);
  GetCapturedStdout();
  auto* fcdf = static_cast<uint8_t*>(cm0_member(kCm0Fcdf));
  auto* fcdj = static_cast<uint8_t*>(cm0_member(kCm0Fcdj));
  ASSERT_NE(fcdf, nullptr);
  ASSERT_NE(fcdj, nullptr);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(record_index(fcdf + i * 264), i);
    EXPECT_EQ(record_index(fcdj + i * 144), i);
  }
  const auto* cll = static_cast<uint8_t*>(cm0_member(kCm0Cll));
  ASSERT_NE(cll, nullptr);
  EXPECT_EQ(record_index(cll + 48), 1);
  EXPECT_EQ(cm0_member(kCm0Cdt), nullptr);   // count 0
  EXPECT_EQ(cm0_member(kCm0Sins), nullptr);  // empty file
  EXPECT_EQ(record_index(static_cast<uint8_t*>(cm0_member(kCm0Conc)) + 14 * 104), 14);
  // The dump lists COM0 ... RAIN.
  CaptureStdout();
  ds_dump_cm0();
  const std::string dump = GetCapturedStdout();
  EXPECT_EQ(dump.rfind("======<< CM0 DATA START >>===================\nCM0.COM0=[", 0), 0u) << dump;
  EXPECT_NE(dump.find("CM0.GDT=[0]\nCM0.CONC=["), std::string::npos) << dump;
  // A second load replaces the group; cmfree releases it.
  EXPECT_EQ(cm0_load(), 0);
  CaptureStdout();
  EXPECT_EQ(cmfree(), 0);
  EXPECT_EQ(GetCapturedStdout(), "(2)START CMFREE !!\n(2)END !!\n");
  for (int m = 0; m < kCm0MemberCount; ++m) EXPECT_EQ(cm0_member(static_cast<Cm0Member>(m)), nullptr);
}

TEST_F(CommonRecords, CountsFromRecordsAreChecked) {
  const struct {
    int16_t a, b;    // COM0 at 472, 474
    int16_t cll;     // MAX at 4
    int32_t cdt;     // MAX at 48
    int result;
    bool fcdf, cll_held;
  } cases[] = {
      {-3, 0, 0, 0, 0, false, false},       // L negative: FCDF and FCDJ stay none
      {-1, 0, -5, 0, 0, false, false},      // L 0; a negative count is none
      {0, 0, 1, 0x7fffffff, 13, true, true},  // CDT would pass the largest block: its number
  };
  wand();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    com0(c.a, c.b);
    max(c.cll, c.cdt);
    CaptureStdout();
    EXPECT_EQ(cm0_load(), c.result);
    GetCapturedStdout();
    if (c.result != 0) continue;
    EXPECT_EQ(cm0_member(kCm0Fcdf) != nullptr, c.fcdf);
    EXPECT_EQ(cm0_member(kCm0Fcdj) != nullptr, c.fcdf);
    EXPECT_EQ(cm0_member(kCm0Cll) != nullptr, c.cll_held);
  }
  EXPECT_EQ(cm0_member(kCm0Max), nullptr);  // released after the failure
}

TEST_F(CommonRecords, MissingWandIsReported) {
  com0(0, 0);
  max(0, 0);
  CaptureStdout();
  EXPECT_EQ(cm0_load(), 0);
  const std::string out = GetCapturedStdout();
  EXPECT_NE(out.find(" V8WAND read error\n"), std::string::npos) << out;
  EXPECT_NE(cm0_member(kCm0Wand), nullptr);
}

TEST_F(CommonRecords, FailureNumbers) {
  // With MAX counts 0 and SINS holding records the blocks are made in the order MAX, COM0,
  // COM1, COM2, COM4, CTL1, CTL2, CONC, SSSS, RAIN, WAND, FCDF, FCDJ, SINS.
  com0(0, 0);
  max(0, 0);
  wand();
  indexed_kind(29, 2);
  const int numbers[] = {7, 1, 2, 3, 4, 5, 6, 15, 16, 17, 18, 8, 9, 9};
  for (int at = 0; at < 14; ++at) {
    SCOPED_TRACE(at);
    CaptureStdout();
    ds_fail_allocation_at(at);
    EXPECT_EQ(cm0_load(), numbers[at]);
    ds_fail_allocation_after(-1);
    const std::string out = GetCapturedStdout();
    EXPECT_NE(out.find("(2)START CMFREE !!\n"), std::string::npos) << out;  // the group is released
    if (at == 0) {
      EXPECT_EQ(out.rfind("=====<<<<   MAX File not found !!  >>>>=======\n", 0), 0u) << out;
    }
    if (at == 10) {
      EXPECT_EQ(out.rfind("wand malloc error\n", 0), 0u) << out;
    }
    for (int m = 0; m < kCm0MemberCount; ++m) EXPECT_EQ(cm0_member(static_cast<Cm0Member>(m)), nullptr);
  }
  // Under a general shortage WAND is looked at first.
  CaptureStdout();
  ds_fail_allocation_after(1);
  EXPECT_EQ(cm0_load(), 18);
  ds_fail_allocation_after(-1);
  GetCapturedStdout();
}

TEST_F(CommonRecords, SectionsAndMasters) {
  indexed_kind(48, 12);
  indexed_kind(56, 3);
  CaptureStdout();
  EXPECT_EQ(cm0_load_sections(), 0);
  GetCapturedStdout();
  EXPECT_EQ(record_index(cm0_section(kCm0Cse) + 9 * 140), 9);
  EXPECT_EQ(record_index(cm0_section(kCm0Gsex) + 2 * 80), 2);
  EXPECT_TRUE(all_zero(cm0_section(kCm0Gsex) + 3 * 80, 7 * 80));
  for (int at = 0; at < 3; ++at) {
    ds_fail_allocation_at(at);
    EXPECT_EQ(cm0_load_sections(), at + 1);
    ds_fail_allocation_after(-1);
    EXPECT_EQ(cm0_section(kCm0Cse), nullptr);
  }

  // The first master block holds V8COM3.DAT record 0, whose 268 bytes it is.
  std::string com3(268, '\x5a');
  kind_file(23, com3);
  indexed_kind(24, 1);
  indexed_kind(4, 12);
  CaptureStdout();
  EXPECT_EQ(cm0_load_masters(), 0);
  GetCapturedStdout();
  const auto* first = static_cast<uint8_t*>(cm0_master(0));
  EXPECT_EQ(first[0], 0x5a);
  EXPECT_EQ(first[267], 0x5a);
  EXPECT_EQ(record_index(static_cast<uint8_t*>(cm0_master(7)) + 9 * 172), 9);
  for (int at = 0; at < 9; ++at) {
    ds_fail_allocation_at(at);
    EXPECT_EQ(cm0_load_masters(), at + 1);
    ds_fail_allocation_after(-1);
    for (int b = 0; b < kCm0MasterBlocks; ++b) EXPECT_EQ(cm0_master(b), nullptr);
  }
}

}  // namespace
