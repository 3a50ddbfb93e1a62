// Byte layouts of record files: which bytes of the 32-byte header and of a record are 2-,
// 4- or 8-byte items, and the conversion between memory order (little-endian) and disk
// order (big-endian) that the record-file library applies around every read and write.
// Converting only reverses bytes in fixed places, so converting twice restores a buffer.
#pragma once

#include <cstdint>

#include "common/storage/af_kinds.h"

constexpr int32_t kCnvHeaderSize = 32;            // bytes of a record-file header
constexpr int32_t kCnvFileBuffer = 1000000;       // chunk buffer of the file converter

// Run types. A run list ends with a run of type kRunEnd.
constexpr int16_t kRunEnd = 0;
constexpr int16_t kRunSkip = 1;   // skip count bytes (text, single bytes, padding)
constexpr int16_t kRunSwap2 = 2;  // reverse count 2-byte items
constexpr int16_t kRunSwap4 = 4;  // reverse count 4-byte items
constexpr int16_t kRunSwap8 = 8;  // reverse count 8-byte items

struct LayoutRun {
  int16_t type;
  int16_t count;
};

// One layout: the file it was made for, its header runs (applied once when the header size
// is not 0) and its record runs (applied pass after pass over the records).
struct ByteLayout {
  const char* file_name;
  int32_t header_size;
  const LayoutRun* header_runs;
  int32_t record_size;  // the record size the layout was made for (file converter chunks)
  const LayoutRun* record_runs;
};

// The layouts of one build and, per kind, the number of its layout (-1 for none).
struct LayoutSet {
  const ByteLayout* layouts;
  int32_t count;
  int32_t kind_layout[kAfKindCount];
};

// The layouts of the input and calculation programs. Layout 0 holds the header runs that
// every header conversion uses.
const LayoutSet& cnv_layouts_base();

// Chooses the layouts and kind table that cnv_record and the file converter use (a build
// with tables of its own); null selects the base tables.
void cnv_use(const LayoutSet* layouts, const AfKindTable* kinds);
const LayoutSet& cnv_layouts();

// Bytes one pass of a run list covers (skips included; an unknown type covers its count).
int64_t cnv_run_bytes(const LayoutRun* runs);

// Applies a layout to length bytes of buf in place: with header set and a non-zero header
// size the header runs once from the start, then, when the layout's record size is not 0,
// the record runs pass after pass until length is reached. Items that would reach past
// length are left as they are. Returns 0.
int cnv_swap(int header, void* buf, const ByteLayout* layout, int32_t length);

// Converts length bytes of buf in place. header set: the 32-byte header (layout 0's header
// runs). Otherwise the records of the kind, one record (the kind's record size) at a time
// through its layout; a kind without a layout is left as it is and gives 1. Otherwise 0.
int cnv_record(int kind, int32_t length, int header, void* buf);

// The same with explicit tables.
int cnv_record_in(const LayoutSet& set, const AfKindTable& kinds, int kind, int32_t length, int header,
                  void* buf);

// File converter: converts the file named in layout number layout, in the current folder,
// in place. 0 when done, 1 when the file cannot be opened, -1 when the layout number is
// not valid or its header size exceeds the chunk buffer.
int cnv_file_in_place(int layout);

// Converts source_dir/<file> into target_dir/<file> (created or truncated). 0 when done,
// 1 when either file cannot be opened, -1 as above.
int cnv_file_copy(int layout, const char* source_dir, const char* target_dir);

// The same for every layout of the table in order; 0.
int cnv_all_in_place();
int cnv_all_copy(const char* source_dir, const char* target_dir);
