// The grid files' record order and the one-read loader.
#include "pilemaster/datafiles/gx_files.h"

#include <cstring>

#include "common/storage/af_files.h"
#include "pilemaster/datafiles/ds_sets.h"

// Turns positions in the plan grid into record numbers and reads a grid file into one buffer.
// GxFile::load sets the record size and the count by which copy later checks each record number.
int64_t gx_node(int nx, int ny, int64_t l, int64_t j, int64_t k) {
  return l * (int64_t{nx} + 1) * (int64_t{ny} + 1) + j * (int64_t{nx} + 1) + k;
}

int64_t gx_panel(int nx, int ny, int64_t l, int64_t j, int64_t k) {
  return l * int64_t{nx} * ny + j * nx + k;
}

namespace {
// With nx 3 and ny 2 a level has 3 · 5 + 2 = 17 records: 9 x-spans and 8 y-spans.
int64_t per_level(int nx, int ny) { return int64_t{nx} * (2 * int64_t{ny} + 1) + ny; }
}  // namespace

int64_t gx_xspan(int nx, int ny, int64_t l, int64_t i, int64_t k) {
  return l * per_level(nx, ny) + i * (2 * int64_t{nx} + 1) + k;
}

int64_t gx_yspan(int nx, int ny, int64_t l, int64_t i, int64_t k) {
  return l * per_level(nx, ny) + nx + k * (2 * int64_t{nx} + 1) + i;
}

GxFile::~GxFile() { ds_release(records); }

bool GxFile::load(int kind) {
  rsize = af_rsize(kind);
  const int n = af_rcnt(kind);
  records = static_cast<uint8_t*>(ds_table_block(n > 0 ? n : 0, rsize));
  if (!records) return false;
  // The result of the read, not n, becomes the limit that copy obeys.
  const int got = n > 0 ? ds_read_into(kind, 0, records, int64_t{n} * rsize, n) : 0;
  count = got > 0 ? got : 0;
  return true;
}

void GxFile::copy(uint8_t* dst, int64_t r) const {
  if (r >= 0 && r < count) std::memcpy(dst, records + r * rsize, static_cast<size_t>(rsize));
}
