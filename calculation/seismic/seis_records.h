// Checked record reads of the seismic steps: a record the table does not hold is refused
// before the read, so a position taken from another table never reads past its end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "common/framework/fw_memory.h"

#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"

// Record rec of table id into out; false when the table does not hold it or the read fails.
template <typename T>
bool seis_read_record(int16_t id, int32_t rec, T& out) {
  return rec >= 0 && rec < wfc_rcnt(id) && wfc_read(id, rec, 1, &out) != -1;
}

// The same, with the run-log line "<<< Error >>> WFC_READ( name, REC[rec] )" when refused.
template <typename T>
bool seis_read_logged(int16_t id, const char* name, int32_t rec, T& out) {
  if (seis_read_record(id, rec, out)) return true;
  wfc_logf("<<< Error >>> WFC_READ( %s, REC[%3d] )\n", name, rec);
  return false;
}

// All records of table id in a block of iimalloc (the caller frees it); count 0 and nullptr
// for an empty table, count 0 when the read fails. false only when the block cannot be had.
template <typename T>
bool seis_read_all(int16_t id, T*& out, int32_t& count) {
  out = nullptr;
  count = std::max<int32_t>(wfc_rcnt(id), 0);
  if (count == 0) return true;
  out = static_cast<T*>(iimalloc(static_cast<size_t>(count) * sizeof(T)));
  if (!out) return false;
  if (wfc_read(id, 0, count, out) == -1) count = 0;
  return true;
}
