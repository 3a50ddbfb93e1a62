// Section data set and the grid readers into caller arrays.
#include "pilemaster/datafiles/kdset.h"

#include <array>
#include <iterator>

#include "common/storage/af_files.h"
#include "common/storage/af_trace.h"
#include "pilemaster/datafiles/cm0set.h"
#include "pilemaster/datafiles/ds_sets.h"
#include "pilemaster/datafiles/gx_files.h"

namespace {

// Holds the section arrays in static slots and loads or frees them by member number. kdset looks
// up the member's row in the table; the row's shape picks the allocation and the reader, and
// freeing goes by the same shape. A grid is allocated first and then handed to one of the public
// readers, which also serve arrays of other callers: they load the whole file and copy its records
// into place.
enum class KdsetShape : uint8_t { kCom0, kTable, kNodes, kLines, kWalls, kPanels };

// A member: its number, name in the messages (second: of the second array), kind, record
// size and shape code of its grids.
struct KdEntry {
  int8_t member;
  const char* name;
  const char* second;
  int16_t kind;
  int32_t rsize;
  KdsetShape shape;
  int8_t code;
};

constexpr KdEntry kKdsetMembers[] = {
    {0, "COM0", nullptr, 20, 504, KdsetShape::kCom0, 0},
    {10, "FCSE", nullptr, kGxKindNodes, 140, KdsetShape::kNodes, 1},
    {11, "FCDT", nullptr, 49, 40, KdsetShape::kTable, 0},
    {12, "FCLL", nullptr, 45, 48, KdsetShape::kTable, 0},
    {13, "FCSTL", nullptr, 44, 92, KdsetShape::kTable, 0},
    {20, "FGSEX", "FGSEY", kGxKindLines, 80, KdsetShape::kLines, 2},
    {21, "FGDT", nullptr, 58, 40, KdsetShape::kTable, 0},
    {22, "FGRL", nullptr, 47, 88, KdsetShape::kTable, 0},
    {23, "FGSTL", nullptr, 46, 188, KdsetShape::kTable, 0},
    {30, "FWSEX", "WSEY", kGxKindWalls, 40, KdsetShape::kWalls, 4},
    {40, "FSSE", nullptr, kGxKindPanels, 56, KdsetShape::kPanels, 3},
    {41, "FSDT0", nullptr, 76, 32, KdsetShape::kTable, 0},
    {42, "FSDT1", nullptr, 86, 104, KdsetShape::kTable, 0},
    {50, "FCGD", nullptr, 51, 100, KdsetShape::kTable, 0},
    {51, "FCGL", nullptr, 39, 60, KdsetShape::kTable, 0},
    {52, "FBSL", nullptr, 99, 348, KdsetShape::kTable, 0},
};

// Both arrays run parallel to kKdsetMembers, so a slot is found by table index and not by member
// number. second is filled just for the lines and walls shapes.
struct KdState {
  std::array<void*, std::size(kKdsetMembers)> first{};
  std::array<void*, std::size(kKdsetMembers)> second{};
};
KdState g_kd;

int kdset_index_of(int member) { return ds_index_of(kKdsetMembers, member); }

// COM0 lives in the slot behind ds_com0(), and its own entry in first stays unused. Returning a
// reference lets reading and freeing store through either slot alike.
void*& first_slot(int i) { return kKdsetMembers[i].shape == KdsetShape::kCom0 ? ds_com0() : g_kd.first[i]; }

int kdset_no_memory(const char* name) {
  af_trace("== Malloc Eroor !! in kdset(%s) ==\n", name);
  return -1;
}

// (nx + 2) × (ny + 2) pointers to blocks of nz + 2 records.
constexpr DsGridLayout kGrid = {{1, 0, 0, 2}, {0, 1, 0, 2}, {0, 0, 1, 2}, {}, {}, {}};

uint8_t*** grid(int nx, int ny, int nz, int code) { return ds_grid_make(kGrid, nx, ny, nz, code, 0); }

int kdset_read_member(int nx, int ny, int nz, int i) {
  const KdEntry& e = kKdsetMembers[i];
  void*& m = first_slot(i);
  // A held member is kept whatever nx, ny and nz are passed, so a change of grid size needs a FREE
  // before the READ.
  if (m) return 0;
  switch (e.shape) {
    case KdsetShape::kCom0:
      m = ds_calloc(static_cast<size_t>(e.rsize));
      if (!m) return kdset_no_memory(e.name);
      ds_read_first(e.kind, m, e.rsize);
      return 0;
    case KdsetShape::kTable:
      return ds_read_table(e.kind, e.rsize, 0, &m) == kDsTableNoMemory ? kdset_no_memory(e.name) : 0;
    case KdsetShape::kLines:
    case KdsetShape::kWalls: {
      auto*** x = grid(nx, ny, nz, e.code);
      if (!x) return kdset_no_memory(e.name);
      m = x;
      auto*** y = grid(nx, ny, nz, e.code);
      if (!y) return kdset_no_memory(e.second);
      g_kd.second[i] = y;
      if (e.shape == KdsetShape::kLines)
        af_gxread_to(nx, ny, nz, x, y);
      else
        af_gxread2_to(nx, ny, nz, x, y);
      return 0;
    }
    default: {
      auto*** g = grid(nx, ny, nz, e.code);
      if (!g) return kdset_no_memory(e.name);
      m = g;
      if (e.shape == KdsetShape::kNodes)
        af_gxread4_to(nx, ny, nz, g);
      else
        af_gxread3_to(nx, ny, nz, g);
      return 0;
    }
  }
}

void kdset_free_member(int i) {
  void*& m = first_slot(i);
  if (!m) return;
  const KdsetShape s = kKdsetMembers[i].shape;
  if (s == KdsetShape::kCom0 || s == KdsetShape::kTable) {
    ds_release(m);
  } else {
    // ds_free3 does not use the dimensions, so zeros do. Nodes and panels have no second grid; the
    // next call then passes null, which it accepts.
    ds_free3(0, 0, 0, 0, static_cast<uint8_t***>(m));
    ds_free3(0, 0, 0, 0, static_cast<uint8_t***>(g_kd.second[i]));
    g_kd.second[i] = nullptr;
  }
  m = nullptr;
}

// Loads a grid file for a reader into caller arrays.
bool kdset_load(GxFile& f, int kind) {
  if (f.load(kind)) return true;
  af_trace("Malloc Error in af_gxread(1)\n");
  return false;
}

int lines_to(int kind, int nx, int ny, int64_t levels, uint8_t*** xg, uint8_t*** yg) {
  GxFile f;
  if (!kdset_load(f, kind)) return -1;
  for (int64_t l = 0; l < levels; ++l) {
    for (int64_t i = 0; i <= ny; ++i)
      for (int64_t k = 0; k < nx; ++k) f.copy(xg[k][i] + int64_t{l} * f.rsize, gx_xspan(nx, ny, l, i, k));
    for (int64_t i = 0; i <= nx; ++i)
      for (int64_t k = 0; k < ny; ++k) f.copy(yg[i][k] + int64_t{l} * f.rsize, gx_yspan(nx, ny, l, i, k));
  }
  return 0;
}

}  // namespace

int kdset(int nx, int ny, int nz, int member, int mode) {
  const int i = kdset_index_of(member);
  if (i < 0) return 0;
  if (mode == 0) {
    kdset_free_member(i);
    return 0;
  }
  return kdset_read_member(nx, ny, nz, i);
}

int ds_clear_frame() {
  for (size_t i = 0; i < std::size(kKdsetMembers); ++i) {
    // COM0 is passed over because its slot is shared with another set; member 52 is FBSL. kd_reset
    // makes no such exception.
    if (kKdsetMembers[i].shape == KdsetShape::kCom0 || kKdsetMembers[i].member == 52) continue;
    kdset_free_member(static_cast<int>(i));
  }
  return 0;
}

int af_gxread_to(int nx, int ny, int nz, uint8_t*** xg, uint8_t*** yg) {
  return lines_to(kGxKindLines, nx, ny, int64_t{nz} + 1, xg, yg);
}

int af_gxread2_to(int nx, int ny, int nz, uint8_t*** xw, uint8_t*** yw) {
  return lines_to(kGxKindWalls, nx, ny, nz, xw, yw);
}

int af_gxread3_to(int nx, int ny, int nz, uint8_t*** panels) {
  GxFile f;
  if (!kdset_load(f, kGxKindPanels)) return -1;
  // The file runs along x first, while the array has x as its outer index: with nx 2, panels[1][0]
  // takes record 1 and panels[0][1] record 2.
  for (int64_t l = 0; l <= nz; ++l)
    for (int64_t k = 0; k < nx; ++k)
      for (int64_t j = 0; j < ny; ++j) f.copy(panels[k][j] + int64_t{l} * f.rsize, gx_panel(nx, ny, l, j, k));
  return 0;
}

int af_gxread4_to(int nx, int ny, int nz, uint8_t*** nodes) {
  GxFile f;
  if (!kdset_load(f, kGxKindNodes)) return -1;
  // The bounds are inclusive since nx spans have nx + 1 nodes. With nx 2 and ny 1 a level is 6
  // records, so nodes[0][1] at level 1 takes record 9.
  for (int64_t l = 0; l <= nz; ++l)
    for (int64_t k = 0; k <= nx; ++k)
      for (int64_t j = 0; j <= ny; ++j) f.copy(nodes[k][j] + int64_t{l} * f.rsize, gx_node(nx, ny, l, j, k));
  return 0;
}

void* kd_member(int member, bool second) {
  const int i = kdset_index_of(member);
  if (i < 0) return nullptr;
  return second ? g_kd.second[i] : first_slot(i);
}

void kd_reset() {
  for (size_t i = 0; i < std::size(kKdsetMembers); ++i) kdset_free_member(static_cast<int>(i));
}
