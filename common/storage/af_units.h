// Switchable unit conversion of record files: after a read, the records of certain kinds
// can be converted in place from gravitational units (tonne-force, kgf/cm2) to SI units
// (kilonewton, N/mm2). A process-wide switch governs it; it starts off, and while it is off
// every read hands the records over exactly as stored. The rules are data (FcvTable), so
// a build with rules of its own applies them with the same machinery.
#pragma once

#include <cstdint>

#include "common/storage/af_kinds.h"

constexpr double kFcvForce = 9.80665;    // tonne-force to kilonewton
constexpr double kFcvStress = 0.0980665; // kgf/cm2 to N/mm2
constexpr double kFcvTen = 10.0;
constexpr double kFcvUpAdd = 0.999999;   // added before truncation by the rounded-up rules
constexpr double kFcvNearestAdd = 0.5;
constexpr int kFcvMaxRanges = 4;         // nested index ranges of one field position

// Field types, in memory byte order.
enum FcvType : uint8_t {
  kFcvF32 = 1,
  kFcvF64,
  kFcvI16,
  kFcvI32,
  kFcvF32Short,  // a float that holds a whole 16-bit value: the result keeps its low 16 bits
};

// Operations on x, the stored value, with the rule's factors f and g (g is 1 unless given).
enum FcvOp : uint8_t {
  kFcvScale = 1,  // x × f × g
  kFcvUp,         // x × f × g + 0.999999, truncated toward zero
  kFcvNearest,    // x × f × g + 0.5, truncated toward zero
  kFcvCut,        // x × f × g, truncated toward zero
};

// Guard on another field of the same record.
enum FcvGuardKind : uint8_t {
  kFcvAlways = 0,
  kFcvByteIn,     // the signed byte lies in lo..hi
  kFcvByteNotIn,  // the signed byte lies outside lo..hi
  kFcvShortIn,    // the 16-bit integer lies in lo..hi
};

struct FcvRange {
  uint16_t count;
  uint16_t step;  // bytes
};

struct FcvGuard {
  uint8_t kind;       // FcvGuardKind
  uint8_t relative;   // 1: offset is added to the converted field's offset
  int16_t offset;
  int16_t lo, hi;
};

// One conversion: the field at offset, or for an array the fields reached by up to four
// nested index ranges (the outermost first; unused ranges have count 0).
struct FcvRule {
  uint16_t offset;
  uint8_t type;  // FcvType
  uint8_t op;    // FcvOp
  double factor;
  double factor2;
  FcvRange ranges[kFcvMaxRanges];
  FcvGuard guard;
};

// The rules of one kind. stride 0 means the kind's record size.
struct FcvKind {
  int16_t kind;
  int32_t stride;
  const FcvRule* rules;
  int32_t rule_count;
};

struct FcvTable {
  const FcvKind* kinds;
  int32_t count;
};

// Builders of rules, for the tables of every build.
namespace fcv {

constexpr FcvRule at(uint16_t off, uint8_t type, uint8_t op, double f, double g = 1.0) {
  FcvRule r{};
  r.offset = off;
  r.type = type;
  r.op = op;
  r.factor = f;
  r.factor2 = g;
  return r;
}
// Adds an index range inside those the rule already has.
constexpr FcvRule rep(FcvRule r, uint16_t count, uint16_t step) {
  for (FcvRange& range : r.ranges)
    if (range.count == 0) {
      range = {count, step};
      break;
    }
  return r;
}
constexpr FcvRule when(FcvRule r, uint8_t kind, int16_t offset, int16_t lo, int16_t hi, bool relative = false) {
  r.guard = {kind, static_cast<uint8_t>(relative ? 1 : 0), offset, lo, hi};
  return r;
}

// The named rules.
constexpr FcvRule force(uint16_t off) { return at(off, kFcvF32, kFcvScale, kFcvForce); }
constexpr FcvRule force64(uint16_t off) { return at(off, kFcvF64, kFcvScale, kFcvForce); }
constexpr FcvRule force_up(uint16_t off) { return at(off, kFcvI16, kFcvUp, kFcvForce); }
constexpr FcvRule stress(uint16_t off) { return at(off, kFcvF32, kFcvScale, kFcvStress); }
constexpr FcvRule stress_up(uint16_t off) { return at(off, kFcvI16, kFcvUp, kFcvStress); }
constexpr FcvRule stress_cut(uint16_t off) { return at(off, kFcvI16, kFcvCut, kFcvStress); }
constexpr FcvRule stress_whole(uint16_t off) { return at(off, kFcvF32, kFcvNearest, kFcvStress, 1000.0); }
constexpr FcvRule stress_up_short(uint16_t off) { return at(off, kFcvF32Short, kFcvUp, kFcvStress); }
constexpr FcvRule ten(uint16_t off) { return at(off, kFcvF32, kFcvScale, kFcvTen); }
constexpr FcvRule ten64(uint16_t off) { return at(off, kFcvF64, kFcvScale, kFcvTen); }
constexpr FcvRule ten_round(uint16_t off) { return at(off, kFcvI16, kFcvNearest, kFcvTen); }
constexpr FcvRule ten_round32(uint16_t off) { return at(off, kFcvI32, kFcvNearest, kFcvTen); }
constexpr FcvRule ten_cut(uint16_t off) { return at(off, kFcvI16, kFcvCut, kFcvTen); }
}  // namespace fcv

// The conversion table of the input and calculation programs.
const FcvTable& af_fcv_table_base();

// Sets the switch (0 off, anything else on) and traces "af_setfcv_si(%d)\n".
void af_setfcv_si(int on);
// The switch as set.
int af_fcv_switch();

// The hook after a read: with the switch off returns 0 and changes nothing. Otherwise
// converts count records of the kind from the start of buf by the base table and returns 1,
// also for a kind the table does not list. The fourth argument is not read.
int af_fcv_si(int kind, int count, void* buf, int unused);

// Converts count records of the kind in buf by table (the switch is not looked at); the
// stride of a kind is taken from kinds unless its entry gives one. Fields and guards that
// would lie outside a record are left alone.
void af_fcv_apply(const FcvTable& table, const AfKindTable& kinds, int kind, int count, void* buf);

// The entry of a kind in a table, or null.
const FcvKind* af_fcv_find(const FcvTable& table, int kind);

// Switch off again (tests).
void af_fcv_reset();
