// Tests of the switchable unit conversion after reads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/storage/af_units.h"
#include "common/storage/tests/af_test_support.h"

namespace {

using af_test::AfTest;
using af_test::pattern;

// AfTest resets the unit conversion before and after a test, so a switch turned on in one test
// does not reach the next.
class AfUnits : public AfTest {};

int32_t stride_of(int kind) { return af_kinds_base().kinds[kind].record_size; }

// Stores v at byte offset off in the field's own type. memcpy is used because the buffer holds
// plain bytes and the offset need not be aligned for the type.
void put_value(std::vector<uint8_t>& rec, uint8_t type, int off, double v) {
  switch (type) {
    case kFcvF32: case kFcvF32Short: { float f = static_cast<float>(v); std::memcpy(&rec[off], &f, 4); break; }
    case kFcvF64: std::memcpy(&rec[off], &v, 8); break;
    case kFcvI16: { int16_t s = static_cast<int16_t>(v); std::memcpy(&rec[off], &s, 2); break; }
    case kFcvI32: { int32_t i = static_cast<int32_t>(v); std::memcpy(&rec[off], &i, 4); break; }
  }
}

// A double holds each of these field types exactly, so the comparison loses nothing by reading
// them all through one return type.
double get_value(const std::vector<uint8_t>& rec, uint8_t type, int off) {
  switch (type) {
    case kFcvF32: case kFcvF32Short: { float f; std::memcpy(&f, &rec[off], 4); return f; }
    case kFcvF64: { double d; std::memcpy(&d, &rec[off], 8); return d; }
    case kFcvI16: { int16_t s; std::memcpy(&s, &rec[off], 2); return s; }
    default: { int32_t i; std::memcpy(&i, &rec[off], 4); return i; }
  }
}

// One field of an otherwise zero record: in is stored at off, and out is what must be read back
// once the switch is on.
struct Case {
  const char* what;
  int kind;
  uint8_t type;
  int off;
  double in;
  // Results too large for 16 bits keep their low bits: 4000 * 10 = 40000 is read back as 40000 -
  // 65536 = -25536.
  double out;
  // A guard decides whether the field is converted. With -1 none is set, and the byte stays zero.
  int guard_off = -1;  // a byte (or a 16-bit integer when guard_short) set before converting
  int guard_val = 0;
  bool guard_short = false;
};

// The rounded-up cases come out as if a little less than 1 were added and the fraction then
// dropped toward zero: 24 * 0.0980665 = 2.35 gives 3, -2.35 gives -1 and 0 stays 0. The whole-unit
// cases of kind 2 fit an added half instead: 3.3 * 98.0665 = 323.62 gives 324, 147.1 gives 147 and
// -323.62 gives -323.
const Case kCases[] = {
    {"stress, rounded up", 0, kFcvI16, 72, 24, 3},
    {"stress, rounded up, negative", 0, kFcvI16, 72, -24, -1},
    {"stress, rounded up, zero", 0, kFcvI16, 72, 0, 0},
    {"stress", 0, kFcvF32, 24, 100, static_cast<float>(100 * 0.0980665)},
    {"ten, rounded", 19, kFcvI32, 28, 300, 3000},
    {"ten, rounded, negative", 19, kFcvI32, 40, -1, -9},
    {"stress in whole units", 2, kFcvF32, 24, 3.3, 324.0},
    {"stress in whole units 1.5", 2, kFcvF32, 28, 1.5, 147.0},
    {"stress in whole units, negative", 2, kFcvF32, 24, -3.3, -323.0},
    {"force, last bolt value", 3, kFcvF32, 156, 2, static_cast<float>(2 * 9.80665)},
    {"force on a double", 32, kFcvF64, 96, 1, 9.80665},
    {"ten on a double", 18, kFcvF64, 1312, 1.5, 15},
    {"ten, truncated", 52, kFcvI16, 26, -3, -30},
    {"ten, truncated keeps the low 16 bits", 52, kFcvI16, 52, 4000, -25536},
    {"force, rounded up", 130, kFcvI16, 16, 10, 99},
    {"force, rounded up, negative", 130, kFcvI16, 18, -10, -97},
    {"V8WAD type 10", 60, kFcvF32, 8, 2.5, 25, 0, 10},
    {"V8WAD type 11", 60, kFcvF32, 8, 2.5, 25, 0, 11},
    {"V8WAD type 12 stays", 60, kFcvF32, 8, 2.5, 2.5, 0, 12},
    {"V8WWL count 20", 81, kFcvI16, 46, 7, 70, 34, 20, true},
    {"V8WWL count 0 stays", 81, kFcvI16, 46, 7, 7, 34, 0, true},
    {"V8WWL count 21 stays", 81, kFcvI16, 36, 7, 7, 24, 21, true},
    {"V8CNEL 4th double stays", 127, kFcvF64, 24, 1, 1},
    {"V8CNEL 7th double", 127, kFcvF64, 48, 1, 9.80665},
    {"V8CNEL 38th double", 127, kFcvF64, 296, 1, 9.80665},
    {"V8CNEL 40th double stays", 127, kFcvF64, 312, 1, 1},
    {"V8CGJ flag 0 converts 248", 369, kFcvF32, 248, 1, static_cast<float>(9.80665), 786, 0},
    {"V8CGJ flag 0 converts the twin of 248", 369, kFcvF32, 636, 1, static_cast<float>(9.80665), 786, 0},
    {"V8CGJ flag 2 keeps 248", 369, kFcvF32, 248, 1, 1, 786, 2},
    {"V8CGJ flag 2 truncates the twin of 36", 369, kFcvI16, 424, 100, 9, 786, 2},
    {"V8CGJ flag 0 keeps 36", 369, kFcvI16, 36, 100, 100, 786, 0},
    {"V8CGJ flag 2 rounds 148 up to a whole value", 369, kFcvF32, 148, 100, 10, 786, 2},
    {"V8CGJ flag 2 keeps the low 16 bits of 148", 369, kFcvF32, 148, 400000, -26309, 786, 2},
};

TEST_F(AfUnits, TableOfCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> rec(static_cast<size_t>(stride_of(c.kind)), 0);
    put_value(rec, c.type, c.off, c.in);
    if (c.guard_off >= 0) {
      if (c.guard_short)
        put_value(rec, kFcvI16, c.guard_off, c.guard_val);
      else
        rec[c.guard_off] = static_cast<uint8_t>(c.guard_val);
    }
    const std::vector<uint8_t> stored = rec;

    // The previous case left the switch on, so it has to be reset before the unchanged record can
    // be checked.
    af_fcv_reset();
    EXPECT_EQ(af_fcv_si(c.kind, 1, rec.data(), 0), 0);
    EXPECT_EQ(rec, stored) << "switch off: unchanged";

    af_setfcv_si(1);
    // The result reports the switch and not a change: it is 1 also for the cases whose value stays
    // as it was.
    EXPECT_EQ(af_fcv_si(c.kind, 1, rec.data(), 0), 1);
    if (c.type == kFcvF32)
      EXPECT_FLOAT_EQ(static_cast<float>(get_value(rec, c.type, c.off)), static_cast<float>(c.out));
    else
      EXPECT_DOUBLE_EQ(get_value(rec, c.type, c.off), c.out);
  }
}

TEST_F(AfUnits, SwitchOffLeavesEveryKindAsStored) {
  for (int k = 0; k < kAfKindCount; ++k) {
    const int32_t rs = stride_of(k);
    std::vector<uint8_t> recs = pattern(rs * 2, static_cast<uint8_t>(k));
    const std::vector<uint8_t> stored = recs;
    EXPECT_EQ(af_fcv_si(k, 2, recs.data(), 0), 0);
    EXPECT_EQ(recs, stored) << k;
  }
}

TEST_F(AfUnits, KindOutsideTheTableIsUnchangedWithSwitchOn) {
  // A value other than 1 turns the conversion on as well, and the calls below still return 1, not
  // 7.
  af_setfcv_si(7);
  EXPECT_TRUE(traced("af_setfcv_si(7)\n"));
  for (int k : {4, 99, 296, 532, 699}) {
    std::vector<uint8_t> rec = pattern(stride_of(k), 1);
    const std::vector<uint8_t> stored = rec;
    EXPECT_EQ(af_fcv_si(k, 1, rec.data(), 0), 1) << k;
    EXPECT_EQ(rec, stored) << k;
  }
}

TEST_F(AfUnits, RunOfRecordsEqualsOneByOne) {
  af_setfcv_si(1);
  // The list includes kinds with guards, such as 60, 81 and 369, because a run must look at the
  // guard of each record and not reuse that of the first.
  for (int k : {0, 2, 3, 19, 60, 81, 127, 369}) {
    SCOPED_TRACE(k);
    const int32_t rs = stride_of(k);
    std::vector<uint8_t> run(static_cast<size_t>(rs) * 3, 0);
    for (int i = 0; i < 3; ++i) {  // small whole values everywhere, guards varied per record
      // The shorts are 2, 3 and 4 in the three records, so the flag byte at 786 of kind 369
      // differs between them too.
      for (int off = 0; off + 2 <= rs; off += 2) put_value(run, kFcvI16, i * rs + off, 2 + i);
      // The first byte becomes 9, 10 and 11, which gives the three records of kind 60 different
      // types.
      run[static_cast<size_t>(i) * rs] = static_cast<uint8_t>(9 + i);
    }
    std::vector<uint8_t> single = run;
    af_fcv_si(k, 3, run.data(), 0);
    for (int i = 0; i < 3; ++i) af_fcv_si(k, 1, single.data() + static_cast<size_t>(i) * rs, 0);
    EXPECT_EQ(run, single);
  }
}

// Every field and guard of the table lies inside the record it converts.
TEST(AfUnitsTable, RulesLieInsideTheirRecords) {
  const FcvTable& t = af_fcv_table_base();
  for (int i = 0; i < t.count; ++i) {
    const FcvKind& k = t.kinds[i];
    // A stride of zero in the table means that the record size of the kind is used.
    const int32_t stride = k.stride > 0 ? k.stride : stride_of(k.kind);
    for (int j = 0; j < k.rule_count; ++j) {
      const FcvRule& r = k.rules[j];
      // Adds up the offset of the last element over the nested ranges: a range of 3 with step 8
      // adds 2 * 8 = 16. Ranges with count 0 are unused and must be left out, or they would
      // subtract a step.
      int64_t reach = r.offset;
      for (const FcvRange& range : r.ranges)
        if (range.count > 0) reach += static_cast<int64_t>(range.count - 1) * range.step;
      const int width = r.type == kFcvF64 ? 8 : r.type == kFcvI16 ? 2 : 4;
      EXPECT_LE(reach + width, stride) << "kind " << k.kind << " rule " << j;
      if (r.guard.kind != kFcvAlways) {
        // A relative guard moves with its field: a field at 46 with a guard offset of -12 has its
        // guard at 34. The sum can fall below zero, so the lower bound is checked as well.
        const int64_t g = r.guard.relative ? r.offset + r.guard.offset : r.guard.offset;
        EXPECT_GE(g, 0) << "kind " << k.kind;
        // A kFcvShortIn guard is read as 2 bytes, the other kinds as one.
        EXPECT_LE(g + (r.guard.kind == kFcvShortIn ? 2 : 1), stride) << "kind " << k.kind;
      }
    }
  }
}

}  // namespace
