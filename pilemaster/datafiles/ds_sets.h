// Data-set mechanism: program-wide members that hold record files of the current folder in
// memory as tables, row arrays (a table of row pointers, each to a block of records) and
// grids (a table of plane pointers, each to a table of row pointers, each to a block of
// records); the allocators and releasers of those arrays, the readers that fill them from a
// file in record order, the writers that store them back, and the dump of a set's members.
//
// Every array remembers the shape it was made with, so releasing it frees exactly what was
// made whatever dimensions the caller passes; every block is zero-filled when made.
#pragma once

#include <cstddef>
#include <cstdint>

// Data-set modes.
constexpr int kDsFree = 0;
constexpr int kDsRead = 1;
constexpr int kDsAlloc = 2;

// Record sizes of the shape codes of ds_alloc3 (code 10 takes the caller's size).
constexpr int kDsShapeCaller = 10;

// A zero-filled block of bytes (a valid block also for 0 bytes), or none when it cannot be
// had. Released with ds_release.
void* ds_calloc(size_t bytes);
void ds_release(void* block);

// A grid of a planes of b rows of c records, the record size given by the shape code (1 140
// bytes, 2 80, 3 56, 4 40, 5 120, 10 rsize). None when a dimension or the record size is not
// positive, the code is unknown, the size overflows or storage runs out (nothing is kept).
uint8_t*** ds_alloc3(int a, int b, int c, int code, int rsize);
// A row array of a rows of b records of rsize bytes; none as for ds_alloc3.
uint8_t** ds_alloc2(int a, int b, int rsize);
// Release a grid or a row array as it was made (the dimensions are not used). 0 for none,
// else 1.
int ds_free3(int a, int b, int c, int code, uint8_t*** grid);
int ds_free2(int a, int b, uint8_t** rows);

// Readers of the current folder's file of a kind into an array, records in file order. 0
// done; -2 the file has fewer records than the array needs (nothing copied); -1 no storage
// for the read buffer.
// z planes of y rows of x records: record (i*y + j)*x + k goes to grid[i][j] + k records.
int af_frmread(int x, int y, int z, uint8_t*** grid, int kind);
// a rows of b records: record i*b + j goes to rows[i] + j records.
int frmread2(int a, int b, uint8_t** rows, int kind);
// The same from record first on.
int frmread2b(int a, int b, uint8_t** rows, int kind, int first);
// Kind 107 (V8FRM4.DAT, 64-byte records) and kind 109 (V8FRM6.DAT, 120-byte records):
// nz + 2 planes of ny + 1 rows of nx + 1 records.
int af_f4read(int nx, int ny, int nz, uint8_t*** grid);
int af_f6read(int nx, int ny, int nz, uint8_t*** grid);

// Writers into the current folder's file of a kind: the a x b blocks of c records of a grid
// (or the a rows of b records of a row array) gathered in order and written from record
// first with af_writn, the file deleted first when replace is not 0. 0; 1 when no buffer
// could be had (nothing written).
int af_matwrit3(int kind, int a, int b, int c, int first, int replace, uint8_t*** grid);
int af_matwrit2(int kind, int a, int b, int first, int replace, uint8_t** rows);

// One member of a set's dump: its name and its pointer.
struct DsDumpLine {
  const char* name;
  const void* member;
};
// Prints the dump of a set: "======<< <title> DATA START >>===...", one "<set>.<name>=[%x]"
// line per member with its address in full hexadecimal (0 for none), then
// "======<< <title> DATA END >>===...". 0.
int ds_dump(const char* title, const char* set, const DsDumpLine* lines, int n);

// --- member helpers shared by the sets' loaders -------------------------------------------

// A zero-filled table of records records of rsize bytes, or none when a number is negative,
// the size overflows or storage runs out.
void* ds_table_block(int64_t records, int64_t rsize);

// Reads up to n records of the current folder's file of a kind from record first into a
// block of bytes bytes, never more records of the kind's size than the block holds. The
// number read (af_readn's result), or 0 when not one record fits or n is below 1.
int ds_read_into(int kind, int first, void* block, int64_t bytes, int n);
// Record 0 of a kind into a block when one record fits: af_read's result (0 when read), or
// -6 when it does not fit.
int ds_read_first(int kind, void* block, int64_t bytes);

// READ of a table member of a set: when the current folder's file of the kind holds count
// records, slot gets a zero-filled block of max(count, least) records of rsize bytes with
// the file's records from record 0. An empty file with least below 1 makes nothing.
constexpr int kDsTableHeld = 0;       // slot holds the new block
constexpr int kDsTableEmpty = 1;      // the file holds no records: slot stays none
constexpr int kDsTableNoMemory = -1;  // no storage: slot stays none
int ds_read_table(int kind, int rsize, int least, void** slot);

// The index of a member in a set's table of entries with a member field, or -1.
template <typename Entry, size_t N>
int ds_index_of(const Entry (&table)[N], int member) {
  for (size_t i = 0; i < N; ++i)
    if (table[i].member == member) return static_cast<int>(i);
  return -1;
}

// One extent of a member's array: x·nx + y·ny + z·nz + add (-1 when it does not fit an int).
struct DsExtent {
  int8_t x, y, z;
  int16_t add;
};
int ds_extent(DsExtent e, int nx, int ny, int nz);

// A grid member of a set: the planes, rows and records ds_alloc3 makes, and what af_frmread
// fills (fill_z planes of fill_y rows of fill_x records).
struct DsGridLayout {
  DsExtent planes, rows, records;
  DsExtent fill_x, fill_y, fill_z;
};
uint8_t*** ds_grid_make(const DsGridLayout& g, int nx, int ny, int nz, int code, int rsize);
// af_frmread of the part the layout fills, from the kind's file.
int ds_grid_fill(const DsGridLayout& g, int nx, int ny, int nz, uint8_t*** grid, int kind);

// A row-array member of a set: the rows and records ds_alloc2 makes, and what a reader fills
// (fill_rows rows of fill_records records).
struct DsRowLayout {
  DsExtent rows, records;
  DsExtent fill_rows, fill_records;
};
uint8_t** ds_rows_make(const DsRowLayout& r, int nx, int ny, int nz, int rsize);
// frmread2 of the part the layout fills (frmread2b from record first when it is above 0).
int ds_rows_fill(const DsRowLayout& r, int nx, int ny, int nz, uint8_t** rows, int kind, int first);

// Test support: makes the allocation after the next n fail (n < 0: none fails).
void ds_fail_allocation_after(int n);
// Test support: makes only the allocation after the next n fail.
void ds_fail_allocation_at(int n);
// Test support: whether an injected failure has happened since it was set.
bool ds_allocation_failed();
// Test support: refuses every block larger than bytes as memory that could not be had (0:
// none is refused for its size).
void ds_refuse_blocks_over(size_t bytes);
