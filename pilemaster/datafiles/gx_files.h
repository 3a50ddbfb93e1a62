// The four grid files of the plan grid and the order of their records. Per level (storey for
// the wall file): V8CSE.DAT the (nx + 1)(ny + 1) nodes and V8SSE.DAT the nx·ny panels, x
// fastest; V8GSEX.DAT and V8WSEX.DAT the line pairs, the nx x-spans of y-line 0, then the
// spans between y-lines 0 and 1 of the nx + 1 x-lines, then y-line 1 and so on, P =
// nx(2ny + 1) + ny records per level. The readers load a whole file in one read and copy
// only records the file holds, so a short file leaves the rest of an array as it was.
#pragma once

#include <cstdint>

constexpr int kGxKindNodes = 48;   // V8CSE.DAT, 140-byte records, nz + 1 levels
constexpr int kGxKindLines = 56;   // V8GSEX.DAT, 80-byte records, nz + 1 levels
constexpr int kGxKindWalls = 73;   // V8WSEX.DAT, 40-byte records, nz storeys
constexpr int kGxKindPanels = 75;  // V8SSE.DAT, 56-byte records, nz + 1 levels

// Record numbers at level l: node (x k, y j); panel (x span k, y span j); x-span k of
// y-line i; y-span k of x-line i.
int64_t gx_node(int nx, int ny, int64_t l, int64_t j, int64_t k);
int64_t gx_panel(int nx, int ny, int64_t l, int64_t j, int64_t k);
int64_t gx_xspan(int nx, int ny, int64_t l, int64_t i, int64_t k);
int64_t gx_yspan(int nx, int ny, int64_t l, int64_t i, int64_t k);

// A grid file read whole.
struct GxFile {
  uint8_t* records = nullptr;  // count records of rsize bytes
  int64_t count = 0;
  int rsize = 0;
  GxFile() = default;
  GxFile(const GxFile&) = delete;
  GxFile& operator=(const GxFile&) = delete;
  ~GxFile();
  // Reads every record of the current folder's file of kind; false when no buffer could be
  // had.
  bool load(int kind);
  // Copies record r to dst when the file holds it; otherwise dst is left as it is.
  void copy(uint8_t* dst, int64_t r) const;
};
