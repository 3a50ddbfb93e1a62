// Data-set mechanism: multi-level arrays, the readers that fill them and the writers that
// store them.
#include "pilemaster/datafiles/ds_sets.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/storage/af_files.h"
#include "common/storage/af_trace.h"

namespace {

struct DsState {
  int fail_after = -1;  // allocations left before one fails; negative: none fails
  bool once = false;    // only that one fails
  bool failed = false;  // an injected failure happened
};
DsState g_ds;
size_t g_ds_largest = 0;  // larger blocks are refused; 0: any size is tried

// Every block of the mechanism comes from here, zero-filled.
void* zalloc(size_t bytes) {
  if (g_ds_largest != 0 && bytes > g_ds_largest) {
    g_ds.failed = true;
    return nullptr;
  }
  if (g_ds.fail_after == 0) {
    g_ds.failed = true;
    if (g_ds.once) g_ds.fail_after = -1;
    return nullptr;
  }
  if (g_ds.fail_after > 0) --g_ds.fail_after;
  return std::calloc(bytes ? bytes : 1, 1);
}

// Byte size of count items of size bytes; false when it does not fit.
bool bytes_of(int64_t count, int64_t size, size_t& out) {
  if (count < 0 || size < 0) return false;
  uint64_t r;
  if (__builtin_mul_overflow(static_cast<uint64_t>(count), static_cast<uint64_t>(size), &r) || r > SIZE_MAX)
    return false;
  out = static_cast<size_t>(r);
  return true;
}

// The hidden head of an outer table: the shape the array was made with.
struct DsSetsShape {
  int64_t outer;  // planes of a grid, rows of a row array
  int64_t inner;  // rows of each plane of a grid; 0 for a row array
};
static_assert(sizeof(DsSetsShape) % alignof(void*) == 0);

DsSetsShape* shape_of(void* outer) { return reinterpret_cast<DsSetsShape*>(static_cast<uint8_t*>(outer) - sizeof(DsSetsShape)); }

// An outer table of n pointers behind its shape head.
void* alloc_outer(int64_t n, DsSetsShape shape) {
  size_t bytes;
  if (!bytes_of(n, sizeof(void*), bytes) || bytes > SIZE_MAX - sizeof(DsSetsShape)) return nullptr;
  auto* head = static_cast<DsSetsShape*>(zalloc(sizeof(DsSetsShape) + bytes));
  if (!head) return nullptr;
  *head = shape;
  return head + 1;
}

int shape_size(int code, int rsize) {
  switch (code) {
    case 1: return 140;
    case 2: return 80;
    case 3: return 56;
    case 4: return 40;
    case 5: return 120;
    case kDsShapeCaller: return rsize;
    default: return 0;
  }
}

// Releases the rows made so far of a row array (rows[0..n)) and the array.
void free_rows(uint8_t** rows) {
  const DsSetsShape* s = shape_of(rows);
  for (int64_t i = 0; i < s->outer; ++i) std::free(rows[i]);
  std::free(shape_of(rows));
}

void free_grid(uint8_t*** grid) {
  const DsSetsShape* s = shape_of(grid);
  for (int64_t i = 0; i < s->outer; ++i) {
    if (!grid[i]) continue;
    for (int64_t j = 0; j < s->inner; ++j) std::free(grid[i][j]);
    std::free(grid[i]);
  }
  std::free(shape_of(grid));
}

// Reads every record of the current folder's file of a kind (need at most) into a new
// buffer after checking there are need of them from first on. The texts name the reader.
struct ReaderTexts {
  const char* data_error;  // count, needed; with the kind first when with_kind is set
  const char* no_memory;   // with the kind when with_kind is set
  bool with_kind;
};

constexpr ReaderTexts kFrmreadTexts = {"=== DATA ERROR in af_frmread(fno[%d]) CNT[%d] XYZ[%d]\n",
                                       "Malloc Error in af_frmread(fno[%d])\n", true};
constexpr ReaderTexts kFrmread2Texts = {"=== DATA ERROR in frmread2(fno[%d]) CNT[%d] XYZ[%d]\n",
                                        "Malloc Error in frmread2(fno[%d])\n", true};
constexpr ReaderTexts kF4readTexts = {"=== DATA ERROR in af_f4read() CNT[%d] XYZ[%d]\n", "Malloc Error in af_f4read(1)\n",
                                      false};
constexpr ReaderTexts kF6readTexts = {"=== DATA ERROR in af_f6read() CNT[%d] XYZ[%d]\n", "Malloc Error in af_f6read(1)\n",
                                      false};

// Loads the records a reader copies from: all records of the file (or n from first when
// first is not negative). Returns the buffer, or null with *result set to -2 or -1.
uint8_t* load(int kind, int64_t need, int first, int64_t n, const ReaderTexts& t, int* result) {
  const int count = af_rcnt(kind);
  if (count < need) {
    if (t.with_kind)
      af_trace(t.data_error, kind, count, static_cast<int>(need));
    else
      af_trace(t.data_error, count, static_cast<int>(need));
    *result = -2;
    return nullptr;
  }
  const int64_t records = first >= 0 ? n : count;
  size_t bytes;
  uint8_t* buf = bytes_of(records, af_rsize(kind), bytes) ? static_cast<uint8_t*>(zalloc(bytes)) : nullptr;
  if (!buf) {
    if (t.with_kind)
      af_trace(t.no_memory, kind);
    else
      af_trace("%s", t.no_memory);
    *result = -1;
    return nullptr;
  }
  if (records > 0) af_readn(kind, first >= 0 ? first : 0, buf, static_cast<int>(records));
  *result = 0;
  return buf;
}

// Copies planes x rows x positions records of buf into grid in file order.
void spread3(const uint8_t* buf, int64_t planes, int64_t rows, int64_t pos, int rsize, uint8_t*** grid) {
  for (int64_t i = 0; i < planes; ++i)
    for (int64_t j = 0; j < rows; ++j)
      std::memcpy(grid[i][j], buf + ((i * rows + j) * pos) * rsize, static_cast<size_t>(pos * rsize));
}

int ds_sets_read_rows(int a, int b, uint8_t** rows, int kind, int first) {
  const int64_t cells = (a > 0 && b > 0) ? static_cast<int64_t>(a) * b : 0;
  int result;
  uint8_t* buf = load(kind, (first > 0 ? first : 0) + cells, first, cells, kFrmread2Texts, &result);
  if (!buf) return result;
  const int rsize = af_rsize(kind);
  for (int64_t i = 0; i < (cells ? a : 0); ++i)
    std::memcpy(rows[i], buf + i * b * rsize, static_cast<size_t>(static_cast<int64_t>(b) * rsize));
  std::free(buf);
  return 0;
}

int fixed_read(int kind, int nx, int ny, int nz, uint8_t*** grid, const ReaderTexts& t) {
  const int64_t planes = nz + 2, rows = ny + 1, pos = nx + 1;
  const bool any = planes > 0 && rows > 0 && pos > 0;
  int result;
  uint8_t* buf = load(kind, any ? planes * rows * pos : 0, -1, 0, t, &result);
  if (!buf) return result;
  if (any) spread3(buf, planes, rows, pos, af_rsize(kind), grid);
  std::free(buf);
  return 0;
}

// Gathers records records of an array into one buffer (fill) and writes them from record
// first, deleting the file first when replace is set. 0; 1 when no buffer could be had.
template <typename Fill>
int gather_write(int kind, int64_t records, int first, int replace, const char* no_memory, Fill fill) {
  const int rsize = af_rsize(kind);
  size_t bytes;
  auto* buf = bytes_of(records, rsize, bytes) ? static_cast<uint8_t*>(zalloc(bytes)) : nullptr;
  if (!buf) {
    af_trace("%s", no_memory);
    return 1;
  }
  fill(buf, static_cast<int64_t>(rsize));
  if (replace) af_delete(kind);
  if (records > 0) af_writn(kind, first, buf, static_cast<int>(records));
  std::free(buf);
  return 0;
}

}  // namespace

void* ds_calloc(size_t bytes) { return zalloc(bytes); }

void ds_release(void* block) { std::free(block); }

uint8_t*** ds_alloc3(int a, int b, int c, int code, int rsize) {
  const int size = shape_size(code, rsize);
  size_t block;
  if (a <= 0 || b <= 0 || c <= 0 || size <= 0 || !bytes_of(c, size, block)) return nullptr;
  auto** grid = static_cast<uint8_t***>(alloc_outer(a, {a, b}));
  if (!grid) return nullptr;
  for (int i = 0; i < a; ++i) {
    grid[i] = static_cast<uint8_t**>(zalloc(sizeof(uint8_t*) * static_cast<size_t>(b)));
    for (int j = 0; grid[i] && j < b; ++j) {
      grid[i][j] = static_cast<uint8_t*>(zalloc(block));
      if (!grid[i][j]) {
        free_grid(grid);
        return nullptr;
      }
    }
    if (!grid[i]) {
      free_grid(grid);
      return nullptr;
    }
  }
  return grid;
}

uint8_t** ds_alloc2(int a, int b, int rsize) {
  size_t block;
  if (a <= 0 || b <= 0 || rsize <= 0 || !bytes_of(b, rsize, block)) return nullptr;
  auto** rows = static_cast<uint8_t**>(alloc_outer(a, {a, 0}));
  if (!rows) return nullptr;
  for (int i = 0; i < a; ++i) {
    rows[i] = static_cast<uint8_t*>(zalloc(block));
    if (!rows[i]) {
      free_rows(rows);
      return nullptr;
    }
  }
  return rows;
}

int ds_free3(int, int, int, int, uint8_t*** grid) {
  if (!grid) return 0;
  free_grid(grid);
  return 1;
}

int ds_free2(int, int, uint8_t** rows) {
  if (!rows) return 0;
  free_rows(rows);
  return 1;
}

int af_frmread(int x, int y, int z, uint8_t*** grid, int kind) {
  const bool any = x > 0 && y > 0 && z > 0;
  int result;
  uint8_t* buf = load(kind, any ? static_cast<int64_t>(x) * y * z : 0, -1, 0, kFrmreadTexts, &result);
  if (!buf) return result;
  if (any) spread3(buf, z, y, x, af_rsize(kind), grid);
  std::free(buf);
  return 0;
}

int frmread2(int a, int b, uint8_t** rows, int kind) { return ds_sets_read_rows(a, b, rows, kind, -1); }

int frmread2b(int a, int b, uint8_t** rows, int kind, int first) {
  return ds_sets_read_rows(a, b, rows, kind, first < 0 ? 0 : first);
}

int af_f4read(int nx, int ny, int nz, uint8_t*** grid) { return fixed_read(107, nx, ny, nz, grid, kF4readTexts); }

int af_f6read(int nx, int ny, int nz, uint8_t*** grid) { return fixed_read(109, nx, ny, nz, grid, kF6readTexts); }

int af_matwrit3(int kind, int a, int b, int c, int first, int replace, uint8_t*** grid) {
  const bool any = a > 0 && b > 0 && c > 0;
  return gather_write(kind, any ? static_cast<int64_t>(a) * b * c : 0, first, replace,
                      "=====<<< Malocc Eroor !! in af_matwrit3() \n", [&](uint8_t* buf, int64_t rsize) {
                        for (int64_t i = 0; i < (any ? a : 0); ++i)
                          for (int64_t j = 0; j < b; ++j)
                            std::memcpy(buf + (i * b + j) * c * rsize, grid[i][j], static_cast<size_t>(c * rsize));
                      });
}

int af_matwrit2(int kind, int a, int b, int first, int replace, uint8_t** rows) {
  const bool any = a > 0 && b > 0;
  return gather_write(kind, any ? static_cast<int64_t>(a) * b : 0, first, replace,
                      "=====<<< Malocc Eroor !! in af_matwrit2() \n", [&](uint8_t* buf, int64_t rsize) {
                        for (int64_t i = 0; i < (any ? a : 0); ++i)
                          std::memcpy(buf + i * b * rsize, rows[i], static_cast<size_t>(b * rsize));
                      });
}

int ds_dump(const char* title, const char* set, const DsDumpLine* lines, int n) {
  af_trace("======<< %s DATA START >>===================\n", title);
  for (int i = 0; i < n; ++i)
    af_trace("%s.%s=[%" PRIxPTR "]\n", set, lines[i].name, reinterpret_cast<uintptr_t>(lines[i].member));
  af_trace("======<< %s DATA END >>=====================\n", title);
  return 0;
}

void* ds_table_block(int64_t records, int64_t rsize) {
  size_t bytes;
  return bytes_of(records, rsize, bytes) ? zalloc(bytes) : nullptr;
}

int ds_read_into(int kind, int first, void* block, int64_t bytes, int n) {
  const int rsize = af_rsize(kind);
  if (!block || rsize <= 0 || n < 1) return 0;
  const int64_t fit = std::min<int64_t>(n, bytes / rsize);
  return fit < 1 ? 0 : af_readn(kind, first, block, static_cast<int>(fit));
}

int ds_read_first(int kind, void* block, int64_t bytes) {
  const int rsize = af_rsize(kind);
  if (!block || rsize <= 0 || rsize > bytes) return -6;
  return af_read(kind, 0, block);
}

int ds_read_table(int kind, int rsize, int least, void** slot) {
  const int count = af_rcnt(kind);
  const int64_t records = std::max(count, least);
  if (count < 1 && least < 1) return kDsTableEmpty;
  void* block = ds_table_block(records, rsize);
  if (!block) return kDsTableNoMemory;
  *slot = block;
  if (count >= 1) ds_read_into(kind, 0, block, records * rsize, count);
  return kDsTableHeld;
}

int ds_extent(DsExtent e, int nx, int ny, int nz) {
  const int64_t v = int64_t{e.x} * nx + int64_t{e.y} * ny + int64_t{e.z} * nz + e.add;
  return v < INT32_MIN || v > INT32_MAX ? -1 : static_cast<int>(v);
}

uint8_t*** ds_grid_make(const DsGridLayout& g, int nx, int ny, int nz, int code, int rsize) {
  return ds_alloc3(ds_extent(g.planes, nx, ny, nz), ds_extent(g.rows, nx, ny, nz), ds_extent(g.records, nx, ny, nz),
                   code, rsize);
}

int ds_grid_fill(const DsGridLayout& g, int nx, int ny, int nz, uint8_t*** grid, int kind) {
  return af_frmread(ds_extent(g.fill_x, nx, ny, nz), ds_extent(g.fill_y, nx, ny, nz), ds_extent(g.fill_z, nx, ny, nz),
                    grid, kind);
}

uint8_t** ds_rows_make(const DsRowLayout& r, int nx, int ny, int nz, int rsize) {
  return ds_alloc2(ds_extent(r.rows, nx, ny, nz), ds_extent(r.records, nx, ny, nz), rsize);
}

int ds_rows_fill(const DsRowLayout& r, int nx, int ny, int nz, uint8_t** rows, int kind, int first) {
  const int a = ds_extent(r.fill_rows, nx, ny, nz), b = ds_extent(r.fill_records, nx, ny, nz);
  return first > 0 ? frmread2b(a, b, rows, kind, first) : frmread2(a, b, rows, kind);
}

void ds_fail_allocation_after(int n) { g_ds = {n, false, false}; }

void ds_fail_allocation_at(int n) { g_ds = {n, true, false}; }

bool ds_allocation_failed() { return g_ds.failed; }

void ds_refuse_blocks_over(size_t bytes) { g_ds_largest = bytes; }
