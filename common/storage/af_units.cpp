// Switchable unit conversion of record files: the switch, the hook after reads and the
// conversion table of the input and calculation programs.
#include "common/storage/af_units.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "common/storage/af_trace.h"

namespace {

using namespace fcv;

// The default member value is the off state; af_fcv_reset relies on that by assigning a freshly
// built FcvState.
struct FcvState {
  int on = 0;
};
FcvState g_fcv;

// --- the table --------------------------------------------------------------------------

constexpr FcvRule kV8conc[] = {rep(stress(24), 10, 4), stress_up(72), rep(stress(76), 4, 4)};
constexpr FcvRule kV8rain[] = {rep(stress_up(18), 5, 2), stress_up(40), stress_up(42)};
constexpr FcvRule kV8ssss[] = {stress(16), stress(20), stress_whole(24), stress_whole(28),
                               rep(stress_up(32), 8, 2), stress_up(96), stress_up(98)};
// The first range applied is the outer one: four positions 4 bytes apart, each repeated six times
// 16 bytes apart. As 4 × 4 = 16, together they cover 24 adjacent floats, at 64 to 156.
constexpr FcvRule kV8bolt[] = {rep(rep(force(64), 4, 4), 6, 16)};
constexpr FcvRule kV8kaju[] = {rep(ten64(1160), 20, 8)};
constexpr FcvRule kV8room[] = {rep(ten_round32(28), 4, 4)};
constexpr FcvRule kV8com1[] = {force(112), force(120), force(156)};
constexpr FcvRule kV8fcdf[] = {force(0),   force(4),   force(32),  force(36),  rep(force(208), 10, 4),
                               force64(40), force64(48), rep(force64(64), 3, 8), force64(96)};
constexpr FcvRule kV8swl[] = {ten_round(30)};
constexpr FcvRule kV8cgd[] = {rep(force(16), 9, 4)};
// A stored integer times ten has no fraction, so the cut loses nothing here.
constexpr FcvRule kV8csc[] = {rep(ten_cut(26), 14, 2)};
constexpr FcvRule kV8csd[] = {rep(ten_cut(32), 7, 2)};
// Only wall types 10 and 11 carry a value at 8 in these units.
constexpr FcvRule kV8wad[] = {when(ten(8), kFcvByteIn, 0, 10, 11)};
// Each of six values converts only when its count at 12 bytes before it is 1 to 20.
constexpr FcvRule kV8wwl[] = {when(rep(ten_round(36), 6, 2), kFcvShortIn, -12, 1, 20, true)};
constexpr FcvRule kV8cnt[] = {rep(force(0), 10, 4)};
constexpr FcvRule kV8cnf[] = {rep(force(0), 55, 4)};
// Of every ten doubles the 4th to 6th and the 9th and 10th are not forces.
constexpr FcvRule kV8cnel[] = {rep(rep(force64(0), 4, 80), 3, 8), rep(rep(force64(48), 4, 80), 2, 8)};
constexpr FcvRule kV8wal[] = {force_up(16), force_up(18), stress(68), stress(72)};
constexpr FcvRule kV8grg[] = {force(84), force(88), force(20), force(24)};
constexpr FcvRule kV8focckx[] = {rep(force(0), 154, 4)};
// Two parts of 388 bytes; the flag byte at 786 chooses the fields of the second set.
constexpr uint16_t kCgjPart = 388;
// Counted from the start of the record, not of a part: 786 lies beyond 2 × 388 = 776, so this one
// byte decides for both parts.
constexpr int16_t kCgjFlag = 786;
// With the flag at 2, the 16-bit values at 36 and 38 and the float at 148 convert; with another
// value, the floats at 248 and 304 to 316 do. Each also applies 388 bytes further on. No field may
// be reached by two rules that both pass, since it would be scaled twice.
constexpr FcvRule kV8cgj[] = {
    rep(rep(force(72), 2, kCgjPart), 16, 4),
    rep(rep(force(176), 2, kCgjPart), 18, 4),
    rep(rep(force(252), 2, kCgjPart), 3, 4),
    rep(force(272), 2, kCgjPart),
    rep(stress(284), 2, kCgjPart),
    when(rep(force(248), 2, kCgjPart), kFcvByteNotIn, kCgjFlag, 2, 2),
    when(rep(rep(force(304), 2, kCgjPart), 4, 4), kFcvByteNotIn, kCgjFlag, 2, 2),
    when(rep(rep(stress_cut(36), 2, kCgjPart), 2, 2), kFcvByteIn, kCgjFlag, 2, 2),
    when(rep(stress_up_short(148), 2, kCgjPart), kFcvByteIn, kCgjFlag, 2, 2),
};

// N is deduced from the array, so the rule count follows when rules are added or removed. Stride 0
// makes af_fcv_apply use the record size of the kind.
template <size_t N>
constexpr FcvKind af_units_entry(int16_t kind, const FcvRule (&rules)[N]) {
  return {kind, 0, rules, static_cast<int32_t>(N)};
}

// A kind needs a single entry, because af_fcv_find stops at the first match. Kind 99 is listed
// without rules: it is found, but its records stay unchanged.
constexpr FcvKind kBaseKinds[] = {
    af_units_entry(0, kV8conc),     af_units_entry(1, kV8rain),   af_units_entry(2, kV8ssss),  af_units_entry(3, kV8bolt),
    af_units_entry(18, kV8kaju),    af_units_entry(19, kV8room),  af_units_entry(21, kV8com1), af_units_entry(32, kV8fcdf),
    af_units_entry(41, kV8swl),     af_units_entry(51, kV8cgd),   af_units_entry(52, kV8csc),  af_units_entry(54, kV8csd),
    af_units_entry(60, kV8wad),     af_units_entry(81, kV8wwl),   {99, 0, nullptr, 0}, af_units_entry(121, kV8cnt),
    af_units_entry(125, kV8cnf),    af_units_entry(127, kV8cnel), af_units_entry(130, kV8wal), af_units_entry(152, kV8grg),
    af_units_entry(221, kV8focckx), af_units_entry(369, kV8cgj),
};

constexpr FcvTable kBaseTable = {kBaseKinds, static_cast<int32_t>(std::size(kBaseKinds))};

// --- applying rules ---------------------------------------------------------------------

int width_of(uint8_t type) {
  switch (type) {
    case kFcvF32: case kFcvI32: case kFcvF32Short: return 4;
    case kFcvF64: return 8;
    case kFcvI16: return 2;
    // Width 0 makes convert_one leave a field of unknown type alone.
    default: return 0;
  }
}

// Truncation toward zero that cannot overflow: NaN gives 0, values beyond int64 clamp.
int64_t trunc_int(double v) {
  if (std::isnan(v)) return 0;
  // The limit lies a little below 2^63 (about 9.223e18), so the cast below only sees values that
  // int64 can hold; casting a larger one would be undefined.
  if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

bool guard_passes(const uint8_t* rec, int32_t stride, const FcvGuard& g, int64_t field_off) {
  if (g.kind == kFcvAlways) return true;
  const int64_t off = g.relative ? field_off + g.offset : g.offset;
  const int width = g.kind == kFcvShortIn ? 2 : 1;
  // A guard field outside the record fails the guard for kFcvByteNotIn too, so the value stays as
  // stored.
  if (off < 0 || off + width > stride) return false;
  int v;
  if (g.kind == kFcvShortIn) {
    int16_t s;
    std::memcpy(&s, rec + off, 2);
    v = s;
  } else {
    // The byte is read as signed: 0xFF compares as -1, not 255.
    v = static_cast<int8_t>(rec[off]);
  }
  const bool in = v >= g.lo && v <= g.hi;
  return g.kind == kFcvByteNotIn ? !in : in;
}

void convert_one(uint8_t* rec, int32_t stride, const FcvRule& r, int64_t off) {
  const int width = width_of(r.type);
  // The whole field must fit in the record; otherwise the last record's conversion could write
  // past the buffer.
  if (width == 0 || off < 0 || off + width > stride) return;
  if (!guard_passes(rec, stride, r.guard, off)) return;
  uint8_t* p = rec + off;
  double x = 0;
  switch (r.type) {
    case kFcvF32: case kFcvF32Short: { float f; std::memcpy(&f, p, 4); x = f; break; }
    case kFcvF64: std::memcpy(&x, p, 8); break;
    case kFcvI16: { int16_t s; std::memcpy(&s, p, 2); x = s; break; }
    case kFcvI32: { int32_t i; std::memcpy(&i, p, 4); x = i; break; }
  }
  // The second factor scales before rounding: stress_whole turns 240 into 240 × 0.0980665 × 1000 =
  // 23535.96, stored as 23536.
  double y = x * r.factor * r.factor2;
  int64_t n = 0;
  const bool whole = r.op != kFcvScale;
  // A stored 24 under stress_up gives 2.353596 + 0.999999 = 3.353595, hence 3, while 0 stays 0.
  if (r.op == kFcvUp) n = trunc_int(y + kFcvUpAdd);
  else if (r.op == kFcvNearest) n = trunc_int(y + kFcvNearestAdd);
  else if (r.op == kFcvCut) n = trunc_int(y);
  switch (r.type) {
    case kFcvF32: {
      float f = static_cast<float>(whole ? static_cast<double>(n) : y);
      std::memcpy(p, &f, 4);
      break;
    }
    case kFcvF32Short: {
      // The casts keep the low 16 bits and read them as signed, so a result of 40000 is stored as
      // -25536.0.
      float f = whole ? static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(n))) : static_cast<float>(y);
      std::memcpy(p, &f, 4);
      break;
    }
    case kFcvF64: { double d = whole ? static_cast<double>(n) : y; std::memcpy(p, &d, 8); break; }
    case kFcvI16: {
      // An integer field cannot hold a fraction, so even kFcvScale truncates here.
      int16_t s = static_cast<int16_t>(static_cast<uint16_t>(whole ? n : trunc_int(y)));
      std::memcpy(p, &s, 2);
      break;
    }
    case kFcvI32: {
      int32_t i = static_cast<int32_t>(static_cast<uint32_t>(whole ? n : trunc_int(y)));
      std::memcpy(p, &i, 4);
      break;
    }
  }
}

// Each level adds its index times its step to off, and the innermost level converts one field. The
// first range with count 0 ends the descent, so ranges must be filled without gaps, as rep does; a
// rule without ranges converts just its own offset.
void walk(uint8_t* rec, int32_t stride, const FcvRule& r, int level, int64_t off) {
  if (level == kFcvMaxRanges || r.ranges[level].count == 0) {
    convert_one(rec, stride, r, off);
    return;
  }
  for (int i = 0; i < r.ranges[level].count; ++i)
    walk(rec, stride, r, level + 1, off + static_cast<int64_t>(i) * r.ranges[level].step);
}

}  // namespace

const FcvTable& af_fcv_table_base() { return kBaseTable; }

void af_setfcv_si(int on) {
  af_trace("af_setfcv_si(%d)\n", on);
  g_fcv.on = on;
}

int af_fcv_switch() { return g_fcv.on; }

void af_fcv_reset() { g_fcv = FcvState{}; }

// The result points into the table's own array, so it is valid only as long as that array.
const FcvKind* af_fcv_find(const FcvTable& table, int kind) {
  for (int i = 0; i < table.count; ++i)
    if (table.kinds[i].kind == kind) return &table.kinds[i];
  return nullptr;
}

// Nothing records that a buffer was converted: a second call scales the values again. The buffer
// must hold count × stride bytes, as its length is not passed.
void af_fcv_apply(const FcvTable& table, const AfKindTable& kinds, int kind, int count, void* buf) {
  // The kind is checked before it serves as an index into kinds.kinds below.
  if (!buf || count <= 0 || !af_kind_valid(kind)) return;
  const FcvKind* k = af_fcv_find(table, kind);
  if (!k || k->rule_count == 0) return;
  const int32_t stride = k->stride > 0 ? k->stride : kinds.kinds[kind].record_size;
  if (stride <= 0) return;
  uint8_t* p = static_cast<uint8_t*>(buf);
  // Rules run in table order on the same bytes, so a guard sees what earlier rules wrote. The base
  // table guards only on fields that it does not convert.
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < k->rule_count; ++j)
      walk(p + static_cast<int64_t>(i) * stride, stride, k->rules[j], 0, k->rules[j].offset);
}

// The base tables are fixed here; a build with its own rules has to call af_fcv_apply with them
// and check the switch itself.
int af_fcv_si(int kind, int count, void* buf, int /*unused*/) {
  if (g_fcv.on == 0) return 0;
  af_fcv_apply(kBaseTable, af_kinds_base(), kind, count, buf);
  return 1;
}
