// The pile master program's unit conversion after reads and its byte layouts: the tables of
// the other programs with this build's differences.
#include <iterator>
#include <vector>

#include "common/storage/af_layouts.h"
#include "common/storage/af_trace.h"
#include "common/storage/af_units.h"
#include "pilemaster/datafiles/af_f4.h"

namespace {

using namespace fcv;

// --- unit conversion --------------------------------------------------------------------

constexpr double kFcvTenthForce = 0.980665;
// af_fcv_si_f4 converts this kind one record at a time so that it can trace each step; other kinds
// go through in a single call.
constexpr int kKindCnt = 121;  // traces its conversion
constexpr uint16_t kCgjPart = 388;

// Column guards: each of the three positions converts its first two values only when its
// type byte is none of 7, 8 and 9.
std::vector<FcvRule> cgd_rules() {
  // These three values, at 40, 44 and 48, carry no condition, unlike those added in the loop.
  std::vector<FcvRule> r = {rep(ten(40), 3, 4)};
  for (uint16_t j = 0; j < 3; ++j) {
    // Byte 2 + j guards the values at 16 + 4j and 28 + 4j. For j = 1, byte 3 decides for offsets
    // 20 and 32.
    r.push_back(when(ten(static_cast<uint16_t>(16 + 4 * j)), kFcvByteNotIn, static_cast<int16_t>(2 + j), 7, 9));
    r.push_back(when(ten(static_cast<uint16_t>(28 + 4 * j)), kFcvByteNotIn, static_cast<int16_t>(2 + j), 7, 9));
  }
  return r;
}

// Owns what its table points to. Moving it keeps the vectors' buffers and so the pointers; a
// copy's table would still point into the source object.
struct F4Units {
  std::vector<std::vector<FcvRule>> rules;  // one list per kind, kept for the table's pointers
  std::vector<FcvKind> kinds;
  FcvTable table{};

  // Both vectors grow together, so index i means the same kind in each. The rule pointer and count
  // stay empty here and are set by build_units after the last add.
  void add(int16_t kind, int32_t stride, std::vector<FcvRule> r) {
    rules.push_back(std::move(r));
    kinds.push_back({kind, stride, nullptr, 0});
  }
};

// Returns a copy, so callers can edit the rules without touching the shared base table. A kind
// that is absent or has no rules gives an empty list.
std::vector<FcvRule> base_rules(int kind) {
  const FcvKind* k = af_fcv_find(af_fcv_table_base(), kind);
  return k && k->rules ? std::vector<FcvRule>(k->rules, k->rules + k->rule_count) : std::vector<FcvRule>{};
}

// Swaps one unit factor for another. The exact comparison of doubles relies on the rules holding
// the very constant passed as from; rules with other factors stay as they are.
std::vector<FcvRule> refactored(std::vector<FcvRule> r, double from, double to) {
  for (FcvRule& x : r)
    if (x.factor == from) x.factor = to;
  return r;
}

F4Units build_units() {
  F4Units u;
  const FcvTable& base = af_fcv_table_base();
  for (int i = 0; i < base.count; ++i) {
    const int16_t kind = base.kinds[i].kind;
    switch (kind) {
      // A kind left out of the table is not found by af_fcv_si_f4, which then returns 1 with the
      // records untouched.
      case 52:  // the section tables have longer records here and no rule
      case 54:
        break;
      case 21:
      case kKindCnt:
      case 125:
        u.add(kind, 0, refactored(base_rules(kind), kFcvForce, kFcvTen));
        break;
      case 51:
        u.add(kind, 0, cgd_rules());
        break;
      case 60:
        u.add(kind, 0, refactored(base_rules(kind), kFcvTen, kFcvForce));
        break;
      case 369: {
        std::vector<FcvRule> r = base_rules(kind);
        for (FcvRule& x : r)
          if (x.offset == 284) x.factor = kFcvForce;
        // The last two arguments give two places 388 bytes apart: 296 and 684 here, 300 and 688 in
        // the next line.
        r.push_back(rep(at(296, kFcvF32, kFcvScale, kFcvTenthForce), 2, kCgjPart));
        r.push_back(rep(at(300, kFcvF32, kFcvScale, kFcvTenthForce), 2, kCgjPart));
        u.add(kind, 0, std::move(r));
        break;
      }
      default:
        u.add(kind, base.kinds[i].stride, base_rules(kind));
    }
  }
  std::vector<FcvRule> flr = base_rules(132);
  // Six more values follow the base rules, at 3948 to 3968 in steps of 4.
  flr.push_back(rep(ten(3948), 6, 4));
  u.add(132, 0, std::move(flr));
  u.add(222, 0, base_rules(221));
  u.add(552, 0, {});
  // The strides of 553 and 554 are checked against the record size in af_fcv_si_f4; a stride of 0
  // never fails that check. The seven integers lie at 32 to 56.
  u.add(553, 116, {rep(at(32, kFcvI32, kFcvCut, kFcvTen), 7, 4)});
  u.add(554, 140, {rep(at(24, kFcvI32, kFcvCut, kFcvTen), 14, 4)});
  // The pointers are taken only now because a later add could move the kinds array and leave the
  // table pointing at freed memory.
  for (size_t i = 0; i < u.kinds.size(); ++i) {
    u.kinds[i].rules = u.rules[i].empty() ? nullptr : u.rules[i].data();
    u.kinds[i].rule_count = static_cast<int32_t>(u.rules[i].size());
  }
  u.table = {u.kinds.data(), static_cast<int32_t>(u.kinds.size())};
  return u;
}

// --- byte layouts -----------------------------------------------------------------------

// V8SWL.DAT, 104 bytes, as this program's records hold it.
constexpr LayoutRun kSwlRuns[] = {{kRunSkip, 8},   {kRunSwap2, 1}, {kRunSkip, 20}, {kRunSwap2, 23},
                                  {kRunSwap4, 3}, {kRunSkip, 4},  {kRunSwap4, 3}, {kRunEnd, 0}};
// The longer section records of this build: V8BSL.DAT 348, V8CSD.DAT 116, V8CSC.DAT 140.
constexpr LayoutRun kBsl2Runs[] = {{kRunSkip, 12}, {kRunSwap4, 40}, {kRunSwap2, 36}, {kRunSwap4, 1},
                                   {kRunSkip, 100}, {kRunEnd, 0}};
// The widths add up to the record size: 60 + 16 + 20 + 4 + 4 + 12 = 116, the sum cnv_check_layout
// makes.
constexpr LayoutRun kCsd2Runs[] = {{kRunSwap4, 15}, {kRunSkip, 16}, {kRunSwap4, 5}, {kRunSkip, 4},
                                   {kRunSwap4, 1},  {kRunSkip, 12}, {kRunEnd, 0}};
constexpr LayoutRun kCsc2Runs[] = {{kRunSkip, 24}, {kRunSwap4, 14}, {kRunSwap2, 12}, {kRunSwap4, 5},
                                   {kRunSwap2, 3}, {kRunSkip, 10},  {kRunEnd, 0}};
// TRCL.DAT: an entry made for 44-byte records whose runs cover 52; which bytes are items is
// not known here, so it reorders nothing and no kind reaches it.
constexpr LayoutRun kTrclRuns[] = {{kRunSkip, 52}, {kRunEnd, 0}};

// The set points into the layouts vector, so the two must stay together; moving the struct keeps
// that pointer good.
struct F4Layouts {
  std::vector<ByteLayout> layouts;
  LayoutSet set{};
};

F4Layouts build_layouts() {
  F4Layouts l;
  const LayoutSet& base = cnv_layouts_base();
  // Works on a copy, so the new SWL runs do not reach the base set. The base must hold at least
  // one layout, since its first one lends the header runs to the added entries.
  l.layouts.assign(base.layouts, base.layouts + base.count);
  const LayoutRun* header = base.layouts[0].header_runs;
  l.set.count = 0;
  std::copy(std::begin(base.kind_layout), std::end(base.kind_layout), std::begin(l.set.kind_layout));
  const int swl = base.kind_layout[41];
  if (swl >= 0) l.layouts[static_cast<size_t>(swl)].record_runs = kSwlRuns;
  const struct {
    ByteLayout layout;
    int16_t kinds[2];
  } added[] = {
      {{"V8BSL2.DAT", kCnvHeaderSize, header, 348, kBsl2Runs}, {552, 99}},
      {{"V8CSD2.DAT", kCnvHeaderSize, header, 116, kCsd2Runs}, {553, 54}},
      {{"V8CSC2.DAT", kCnvHeaderSize, header, 136, kCsc2Runs}, {554, 52}},
      {{"TRCL.DAT", kCnvHeaderSize, header, 44, kTrclRuns}, {-1, -1}},
  };
  for (const auto& a : added) {
    // The vector's size before the push is the index the new layout will get, so the mapping must
    // come first. With n layouts held, kinds 552 and 99 both get n. An index of -1 marks an entry
    // without a kind.
    for (int16_t k : a.kinds)
      if (k >= 0) l.set.kind_layout[k] = static_cast<int32_t>(l.layouts.size());
    l.layouts.push_back(a.layout);
  }
  // Taken after the last push, which may have moved the array.
  l.set.layouts = l.layouts.data();
  l.set.count = static_cast<int32_t>(l.layouts.size());
  return l;
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the returned reference and its
// inner pointers stay good.
const FcvTable& af_fcv_table_f4() {
  static const F4Units u = build_units();
  return u.table;
}

const LayoutSet& cnv_layouts_f4() {
  static const F4Layouts l = build_layouts();
  return l.set;
}

// Returns 0 only when the conversion switch is off. A result of 1 does not mean that values
// changed: it also covers kinds without a rule or with a stride that is too long. The last
// argument is ignored.
int af_fcv_si_f4(int kind, int count, void* buf, int) {
  if (af_fcv_switch() == 0) return 0;
  const FcvTable& t = af_fcv_table_f4();
  const FcvKind* k = af_fcv_find(t, kind);
  // A rule made for records longer than the kind's records here converts nothing.
  if (!k || !af_kind_valid(kind) || k->stride > af_kinds_f4().kinds[kind].record_size) return 1;
  if (kind != kKindCnt) {
    af_fcv_apply(t, af_kinds_f4(), kind, count, buf);
    return 1;
  }
  af_trace("SI_CONV========(1)\n");
  const int rsize = af_kinds_f4().kinds[kind].record_size;
  // A null buffer skips the loop but still leaves both outer trace lines. The offset is computed
  // in 64 bits so that a large count cannot overflow an int.
  for (int i = 0; buf && i < count; ++i) {
    af_trace("NNNN===[%d]\n", i);
    af_fcv_apply(t, af_kinds_f4(), kind, 1, static_cast<uint8_t*>(buf) + static_cast<int64_t>(i) * rsize);
    af_trace("===(9)===\n");
    af_trace("===(10)===\n");
  }
  af_trace("SI_CONV========(2)\n");
  return 1;
}

// A run's type is also its width in bytes, so type times count gives its length. A mismatch
// appears only in the trace; the result is 0 in each case, also for an index out of range.
int cnv_check_layout(int layout) {
  const LayoutSet& s = cnv_layouts_f4();
  if (layout < 0 || layout >= s.count) return 0;
  const ByteLayout& l = s.layouts[layout];
  int64_t total = 0;
  for (const LayoutRun* r = l.record_runs; r && r->type != kRunEnd; ++r) total += int64_t{r->type} * r->count;
  if (total != l.record_size) af_trace("EEEEEEEEEEE rsz[%d] tt[%d]\n", l.record_size, static_cast<int>(total));
  return 0;
}
