// Timber data file sections: the reading steps that many sections share (text lines into
// fields, dropped lines, counted rows, heap counts, side files of the installation).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "input/timber/d2w_file.h"
#include "input/timber/d2w_model.h"

constexpr int kD2wLine = 128;      // the buffer of most text lines
constexpr int kD2wLongLine = 250;  // the buffer of the long text lines

// A plain text line into a field; the field is left as it was at the end of the file.
bool d2w_plain(D2wFile& f, int limit, char* field, size_t size);
// A marked text line (":" and the text) into a field: the line without its first character.
bool d2w_marked(D2wFile& f, int limit, char* field, size_t size);
template <size_t N>
inline bool d2w_plain(D2wFile& f, int limit, char (&field)[N]) {
  return d2w_plain(f, limit, field, N);
}
template <size_t N>
inline bool d2w_marked(D2wFile& f, int limit, char (&field)[N]) {
  return d2w_marked(f, limit, field, N);
}

// Reads n lines and drops them.
void d2w_drop_lines(D2wFile& f, int n);

// Runs body(k) for the rows k = 0 .. n - 1 of a counted section. It stops early at the end of
// the file, and after a row that read nothing: every later row would then read nothing from
// the same place as well.
template <class Body>
void d2w_rows(D2wFile& f, int64_t n, Body body) {
  for (int64_t k = 0; k < n; ++k) {
    if (f.at_end()) return;
    size_t before = f.tell();
    body(k);
    if (f.tell() == before) return;
  }
}

// Row k of a table of cap rows, or a scratch row that takes the values of the rows beyond.
template <class T>
inline T& d2w_row(T* table, int64_t k, int64_t cap, T& scratch) {
  return k >= 0 && k < cap ? table[k] : scratch;
}

// A counted section: the count line "%d\n", then body(row) for each row, the rows beyond the
// table's cap rows read into a scratch row and dropped. Returns the count as read.
template <class T, class Body>
int32_t d2w_counted(D2wFile& f, T* table, int64_t cap, Body body) {
  int32_t n = 0;
  D2wScan(f).d(n).nl();
  T scratch{};
  d2w_rows(f, n, [&](int64_t k) { body(d2w_row(table, k, cap, scratch)); });
  return n;
}

// A count read for a heap array: n itself, or 0 when n is below 0 or the rest of the file
// cannot hold n records of lines_per_record lines (a line takes at least one byte).
int32_t d2w_heap_count(const D2wFile& f, int32_t n, int lines_per_record);

// A side file's path in the installation folder, or "" when the installation is not known.
std::string d2w_install_path(const char* name);
