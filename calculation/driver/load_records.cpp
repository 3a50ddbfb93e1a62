// Member load records: the table set and the checked record access.
#include "calculation/driver/load_records.h"

#include "common/storage/wfc_tables.h"

namespace {

KjTables g_tables{F_KW_KJG, F_KW_KJC};

bool in_table(int16_t id, int32_t n) { return n >= 0 && n < wfc_rcnt(id); }

// A read goes through a scratch copy, so that a failed read never leaves a half-read or
// stale record for the caller to write back.
template <typename T>
int read_record(int16_t id, int32_t n, T& rec) {
  if (!in_table(id, n)) return -1;
  T scratch{};
  if (wfc_read(id, n, 1, &scratch) == -1) return -1;
  rec = scratch;
  return 0;
}

template <typename T>
int write_record(int16_t id, int32_t n, const T& rec) {
  if (!in_table(id, n)) return -1;
  return wfc_writ(id, n, 1, &rec) == -1 ? -1 : 0;
}

}  // namespace

KjTables& kj_tables() { return g_tables; }

void kj_reset() { g_tables = KjTables{F_KW_KJG, F_KW_KJC}; }

int kj_select(int mode) {
  g_tables = mode == 1 ? KjTables{F_KW_KJG2, F_KW_KJC2} : KjTables{F_KW_KJG, F_KW_KJC};
  return 0;
}

int kj_read_girder(int32_t n, KwKjg& rec) { return read_record(g_tables.girder, n, rec); }
int kj_write_girder(int32_t n, const KwKjg& rec) { return write_record(g_tables.girder, n, rec); }
int kj_read_column(int32_t n, KwKjc& rec) { return read_record(g_tables.column, n, rec); }
int kj_write_column(int32_t n, const KwKjc& rec) { return write_record(g_tables.column, n, rec); }
