// Frame model: the arrays of the one frame in memory, their allocation by kind and group,
// and the zero-filled 1-D and 2-D helpers that the engine's work arrays use.
#include "calculation/basement/frame/frm_model.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "common/framework/fw_hooks.h"
#include "common/framework/fw_memory.h"
#include "common/platform/text.h"

namespace {

// Holds the arrays of one frame in a single shared model, each addressed by its kind number. A
// table built at compile time from the kind traits gives the record size and whether the kind is a
// flat list or a table of rows, and K5_COMSET allocates or releases by it. The group functions
// call it for whole sets of kinds. The analysis and result groups take their sizes from the
// control record, so the input arrays must exist and be filled first.
FrameModel model;

struct KindInfo {
  size_t size;       // bytes of one record; 0: the kind has no array
  bool table;
};

template <int K>
constexpr KindInfo kind_info() {
  if constexpr (FrmKindOf<K>::exists)
    return {sizeof(typename FrmKindOf<K>::type), FrmKindOf<K>::table};
  else
    return {0, false};
}

template <size_t... K>
constexpr auto kind_table(std::index_sequence<K...>) {
  return std::array<KindInfo, sizeof...(K)>{kind_info<static_cast<int>(K)>()...};
}

constexpr auto kKinds = kind_table(std::make_index_sequence<kFrmKinds>());

const KindInfo* info_of(int kind) {
  // A kind without an array is refused like a number out of range, so callers need only test for
  // null.
  if (kind < 0 || kind >= kFrmKinds || kKinds[kind].size == 0) return nullptr;
  return &kKinds[kind];
}

// Row count 2 + n and record count 2 + n of a table asked for n, in a wide type.
long long spare(int n) { return static_cast<long long>(n) + 2; }

const FrameControl* control() { return frm_list<kFrmControl>(); }

}  // namespace

FrameModel& frm_model() { return model; }

void frm_reset() {
  // The arrays go first, because clearing the model drops the only pointers to them.
  for (int k = 0; k < kFrmKinds; k++)
    if (kKinds[k].size) K5_COMSET(0, 0, k, 0);
  model = FrameModel{};
}

// For a table this is the allocated number of records per row, including the two spare ones.
int32_t frm_count(int kind) {
  if (kind < 0 || kind >= kFrmKinds) return 0;
  return (model.list[kind] || model.table[kind]) ? model.count[kind] : 0;
}

// Mode 2 allocates and mode 0 releases. An existing array is kept at its old size with result 0,
// so changed counts need a release first. A list asked for fewer than 1 record also returns 0,
// with nothing allocated.
int K5_COMSET(int rows, int count, int kind, int mode) {
  if (mode != 0 && mode != 2) return 0;
  const KindInfo* k = info_of(kind);
  if (!k) {
    fw_trace(plat::sformat("===<<<<(1) PARA ERROR in K5_COMSET[%d]\n", kind).c_str());
    fflush(stdout);
    return mode == 2 ? -1 : 0;
  }
  if (mode == 0) {
    if (k->table) {
      // The stored row count is used, so a release does not depend on the arguments or on counts
      // changed since the allocation.
      frm_free2d(model.rows[kind], model.count[kind], model.table[kind]);
      model.table[kind] = nullptr;
    } else {
      iifree(model.list[kind]);
      model.list[kind] = nullptr;
    }
    model.rows[kind] = model.count[kind] = 0;
    return 0;
  }
  if (k->table) {
    if (model.table[kind]) return 0;
    // Asked for 3 rows of 11 records, the table gets 5 rows of 13. The wide type keeps the product
    // from overflowing before the limits are tested.
    long long r = spare(rows), c = spare(count);
    if (r * c <= 0 || r > kFrmMaxRows || c > 0x7fffffff) return -1;
    void** t = frm_alloc2d(static_cast<int>(r), static_cast<int>(c), k->size);
    if (!t) return -1;
    model.table[kind] = t;
    model.rows[kind] = static_cast<int32_t>(r);
    model.count[kind] = static_cast<int32_t>(c);
    return 0;
  }
  if (model.list[kind] || count < 1) return 0;
  void* l = frm_alloc1d(count, k->size);
  if (!l) return -1;
  model.list[kind] = l;
  model.count[kind] = count;
  return 0;
}

// The result is 0 even when an allocation fails; test the arrays themselves.
int frm_input_arrays(int a) {
  int mode = a == 1 ? 2 : 0;
  K5_COMSET(0, 1, kFrmControl, mode);
  for (int kind : {kFrmJoint, kFrmSupport, kFrmMaterial, kFrmMember, kFrmJointLoad, kFrmMemberLoad,
                   kFrmForcedDisp, kFrmCombination, kFrmSection})
    K5_COMSET(0, kFrmListSize, kind, mode);
  K5_COMSET(0, kFrmCaseNames, kFrmCaseName, mode);
  return 0;
}

int frm_analysis_arrays(int a) {
  int mode = a == 1 ? 2 : 0;
  const FrameControl none{};
  const FrameControl& c = control() ? *control() : none;
  // The input group holds this kind too. An existing list keeps its size, and releasing the
  // analysis arrays releases it as well.
  K5_COMSET(0, c.forced + 1, kFrmForcedDisp, mode);
  K5_COMSET(0, 1, kFrmAnaControl, mode);
  // One record more than the count makes the indexes 1 to nc usable; the other counted arrays
  // follow the same rule.
  K5_COMSET(0, c.nc + 1, kFrmAnaJoint, mode);
  K5_COMSET(0, c.ms + 1, kFrmAnaMaterial, mode);
  K5_COMSET(0, c.mc + 1, kFrmAnaMember, mode);
  K5_COMSET(0, c.ns + 1, kFrmAnaSupport, mode);
  K5_COMSET(0, c.nl + 1, kFrmCaseCounts, mode);
  K5_COMSET(c.nl + 1, c.nc + 1, kFrmCaseJointLoad, mode);
  K5_COMSET(c.nl + 1, c.mc + 1, kFrmCaseMemberCmq, mode);
  K5_COMSET(c.nl + 1, c.nc + 1, kFrmCaseForcedDisp, mode);
  return 0;
}

int frm_result_arrays(int a) {
  int mode = a == 1 ? 2 : 0;
  const FrameControl none{};
  const FrameControl& c = control() ? *control() : none;
  K5_COMSET(0, 1, kFrmFoa, mode);
  K5_COMSET(0, c.nc + 1, kFrmFob, mode);
  K5_COMSET(0, c.nc + 1, kFrmFoc, mode);
  K5_COMSET(0, c.ms + 1, kFrmFod, mode);
  K5_COMSET(0, c.mc + 1, kFrmFoe, mode);
  K5_COMSET(0, c.ns + 1, kFrmFof, mode);
  K5_COMSET(0, 1, kFrmFog, mode);
  K5_COMSET(0, c.nl + 1, kFrmFoh, mode);
  K5_COMSET(c.nl + 1, c.nc + 1, kFrmFoi, mode);
  K5_COMSET(c.nl + 1, c.mc + 1, kFrmFoj, mode);
  K5_COMSET(c.nl + 1, c.nc + 1, kFrmFok, mode);
  K5_COMSET(c.nl + 1, c.nc + 1, kFrmFol, mode);
  K5_COMSET(c.nl + 1, c.nc + 1, kFrmFom, mode);
  K5_COMSET(c.nl + 1, c.mc + 1, kFrmFon, mode);
  K5_COMSET(c.nl + 1, c.ns + 1, kFrmFoo, mode);
  return 0;
}

// Releases nothing, unlike frm_reset: arrays still allocated can no longer be reached through the
// model.
void frm_forget_arrays() { model = FrameModel{}; }

void* frm_alloc1d(int count, size_t size) {
  if (count < 1 || size == 0) return nullptr;
  return iimalloc(static_cast<size_t>(count) * size);
}

void** frm_alloc2d(int rows, int cols, size_t size) {
  if (rows < 1 || cols < 1 || rows > kFrmMaxRows || size == 0) return nullptr;
  void** t = static_cast<void**>(iimalloc(static_cast<size_t>(rows) * sizeof(void*)));
  if (!t) return nullptr;
  for (int r = 0; r < rows; r++) {
    t[r] = iimalloc(static_cast<size_t>(cols) * size);
    if (!t[r]) {
      // Only the r rows already obtained are released, so a failed allocation leaves nothing
      // behind.
      frm_free2d(r, cols, t);
      return nullptr;
    }
  }
  return t;
}

// rows must be the allocated number: a smaller one leaves rows unreleased, a larger one reads past
// the pointer array.
int frm_free2d(int rows, int, void** table) {
  if (!table) return 0;
  for (int r = 0; r < rows; r++) iifree(table[r]);
  iifree(table);
  return 1;
}

void* KK_MALLOC1(int count, size_t size) {
  if (count < 1) {
    fw_trace("<<<<< KK_MALLOC1  ERROR  NO SIZE>>>>>\n");
    return nullptr;
  }
  void* p = frm_alloc1d(count, size);
  if (!p) fw_trace("<<<<< KK_MALLOC1  ERROR >>>>>\n");
  return p;
}

void** KK_MALLOC2(int rows, int cols, size_t size) {
  // Two negative sizes have a positive product and pass this test, but frm_alloc2d then refuses
  // them, so the result is null as well.
  if (static_cast<long long>(rows) * cols < 1) {
    fw_trace("<<<<< KK_MALLOC2  ERROR  NO SIZE>>>>>\n");
    return nullptr;
  }
  void** t = frm_alloc2d(rows, cols, size);
  if (!t) fw_trace("<<<<< KK_MALLOC2  ERROR >>>>>\n");
  return t;
}

int kk_free1(void* array) {
  if (!array) return -1;
  iifree(array);
  return 0;
}

int kk_free2(int rows, int columns, void** table) {
  if (!table) return -1;
  frm_free2d(rows, columns, table);
  return 0;
}

// Each row is a separate block, so the table cannot be cleared in one piece.
void kk_zero_rows(int rows, int cols, size_t size, void** table) {
  if (!table || cols < 1) return;
  for (int r = 0; r < rows; r++)
    if (table[r]) std::memset(table[r], 0, static_cast<size_t>(cols) * size);
}

// Computes c = a·b for a of m × n and b of n × p, with indexes from 1. c must not share storage
// with a or b, because its rows are cleared while the inputs are still being read.
void frm_mat_mul(double* const* a, double* const* b, double* const* c, int m, int n, int p) {
  for (int i = 1; i <= m; i++) {
    for (int k = 1; k <= p; k++) c[i][k] = 0.0;
    for (int j = 1; j <= n; j++) {
      double aij = a[i][j];
      if (aij == 0.0) continue;
      for (int k = 1; k <= p; k++) c[i][k] += aij * b[j][k];
    }
  }
}
