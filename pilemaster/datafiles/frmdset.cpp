// Frame data set.
#include "pilemaster/datafiles/frmdset.h"

#include <array>
#include <iterator>

#include "common/storage/af_trace.h"
#include "pilemaster/datafiles/ds_sets.h"

namespace {

// The shape settles how READ builds a member and how it is released: kSingle is one record, kTable
// a block as long as the file, and the other four are grids whose layout comes from layout_of.
enum class FrmdsetShape : uint8_t { kSingle, kNodes, kXSpans, kYSpans, kPanels, kTable };

// Grids of nz + 2 levels with two spare rows and positions; what af_frmread fills.
constexpr DsGridLayout kNodes = {{0, 0, 1, 2}, {0, 1, 0, 2}, {1, 0, 0, 2}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
// With nx 3, ny 2, nz 4 the array is 6 planes of 4 rows of 5 records, filled with 5 planes of 3
// rows of 3, 45 records.
constexpr DsGridLayout kXSpans = {{0, 0, 1, 2}, {0, 1, 0, 2}, {1, 0, 0, 2}, {1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}};
// Rows run along x here. The same spans give 6 planes of 5 rows of 4 records, filled with 5 planes
// of 4 rows of 2, 40 records.
constexpr DsGridLayout kYSpans = {{0, 0, 1, 2}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 1, 0, 0}, {1, 0, 0, 1}, {0, 0, 1, 1}};
constexpr DsGridLayout kFrmdsetPanels = {{0, 0, 1, 2}, {0, 1, 0, 2}, {1, 0, 0, 2}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}};

// A member: number, name, kind, record size, shape and the message of a failed allocation
// in READ ("== Malloc Eroor !! in <word>(<name>) ==").
struct FrmEntry {
  int16_t member;
  const char* name;
  int16_t kind;
  int32_t rsize;
  FrmdsetShape shape;
  const char* word;
  const char* fail_name;
  // FRM2 and FRM3 give -2 and -3, so a caller should test for a negative result and not for -1.
  int8_t failure;  // the result of a failed allocation
};

// Slots in g_frm.members follow this order. ds_dump_cmf prints the first kDumped entries, so a new
// member placed among them changes the dump and calls for a new kDumped.
constexpr FrmEntry kFrmdsetMembers[] = {
    {20, "WAL", 130, 284, FrmdsetShape::kTable, "kdset", "FWAL", -1},
    {0, "FRM0", 103, 32, FrmdsetShape::kSingle, "frmdset", "FRM0", -1},
    {1, "FRM1", 104, 104, FrmdsetShape::kSingle, "frmdset", "FRM1", -1},
    {2, "FRM2", 105, 116, FrmdsetShape::kSingle, "frmdset", "FRM2", -2},
    {3, "FRM3", 106, 92, FrmdsetShape::kSingle, "frmdset", "FRM3", -3},
    {4, "FRM4", 107, 64, FrmdsetShape::kNodes, "kdset", "FRM4", -1},
    {5, "FRM5", 108, 96, FrmdsetShape::kNodes, "kdset", "FRM5", -1},
    {6, "FRM6", 109, 120, FrmdsetShape::kNodes, "kdset", "FRM6", -1},
    {7, "FRM7", 110, 92, FrmdsetShape::kXSpans, "kdset", "FRM7", -1},
    {8, "FRM8", 111, 92, FrmdsetShape::kYSpans, "kdset", "FRM8", -1},
    {9, "FRM9", 112, 48, FrmdsetShape::kPanels, "kdset", "FRM9", -1},
    {10, "FRM10", 113, 44, FrmdsetShape::kXSpans, "kdset", "FRM10", -1},
    {11, "FRM11", 114, 44, FrmdsetShape::kYSpans, "kdset", "FRM11", -1},
    {12, "FRM12", 115, 16, FrmdsetShape::kNodes, "kdset", "FRM12", -1},
    {13, "FRM13", 116, 32, FrmdsetShape::kNodes, "kdset", "FRM13", -1},
    {14, "FRM14", 117, 32, FrmdsetShape::kNodes, "kdset", "FRM14", -1},
    {15, "FRM15", 118, 48, FrmdsetShape::kXSpans, "kdset", "FRM15", -1},
    {16, "FRM16", 119, 48, FrmdsetShape::kYSpans, "kdset", "FRM16", -1},
    {17, "FRM17", 120, 48, FrmdsetShape::kNodes, "kdset", "FRM17", -1},
    {142, "FRM18", 100, 44, FrmdsetShape::kTable, "frmdset", "FRM18", -1},
    {148, "SLBB", 198, 32, FrmdsetShape::kTable, "frmset", "FSLBB", -1},
};
constexpr int kMemberSlbb = 148;
constexpr int kMemberFrm11 = 11;
constexpr int kDumped = 19;  // WAL and FRM0 to FRM17 lead the table

struct FrmState {
  std::array<void*, std::size(kFrmdsetMembers)> members{};
};
FrmState g_frm;

int frmdset_index_of(int member) { return ds_index_of(kFrmdsetMembers, member); }

const DsGridLayout& layout_of(FrmdsetShape s) {
  switch (s) {
    case FrmdsetShape::kXSpans: return kXSpans;
    case FrmdsetShape::kYSpans: return kYSpans;
    case FrmdsetShape::kPanels: return kFrmdsetPanels;
    // Serves kNodes; the single and table shapes are handled before READ asks for a layout.
    default: return kNodes;
  }
}

int frmdset_read_member(int nx, int ny, int nz, int i) {
  const FrmEntry& e = kFrmdsetMembers[i];
  void*& m = g_frm.members[i];
  // Traced ahead of the held test, so it appears on each READ of member 11, even one that loads
  // nothing.
  if (e.member == kMemberFrm11) af_trace("CALL FRM_DSET( FRM11 )\n");
  if (m) return 0;
  bool made = true;
  switch (e.shape) {
    case FrmdsetShape::kSingle:
      m = ds_calloc(static_cast<size_t>(e.rsize));
      made = m != nullptr;
      // The read result is not used: if record 0 cannot be read, the member is still held.
      if (made) ds_read_first(e.kind, m, e.rsize);
      break;
    case FrmdsetShape::kTable:
      // An empty file counts as made: the result is 0 without a message, and the slot stays null.
      made = ds_read_table(e.kind, e.rsize, 0, &m) != kDsTableNoMemory;
      break;
    default: {
      const DsGridLayout& g = layout_of(e.shape);
      // Code 5 fixes the record at 120 bytes, which equals member 6's rsize, so both codes give
      // the same block size.
      auto*** grid = ds_grid_make(g, nx, ny, nz, e.member == 6 ? 5 : kDsShapeCaller, e.rsize);
      made = grid != nullptr;
      if (made) {
        m = grid;
        // A file too short for the layout copies nothing; the grid stays held and zero-filled, and
        // READ gives 0.
        ds_grid_fill(g, nx, ny, nz, grid, e.kind);
      }
      break;
    }
  }
  if (made) return 0;
  af_trace("== Malloc Eroor !! in %s(%s) ==\n", e.word, e.fail_name);
  return e.failure;
}

// Storage for nz records without reading the file: nz 10 gives 320 zeroed bytes. With nz below 1
// the result is 0 and the member stays none.
int alloc_slbb(int nz, int i) {
  void*& m = g_frm.members[i];
  if (m) return 0;
  if (nz < 1) {
    af_trace("=====<< File not find MNO[%d] >>=======\n", kMemberSlbb);
    return 0;
  }
  m = ds_table_block(nz, kFrmdsetMembers[i].rsize);
  if (m) return 0;
  af_trace("== Malloc Eroor !! in frmdset(slbb) ==\n");
  return -1;
}

void frmdset_free_member(int i) {
  void*& m = g_frm.members[i];
  const FrmdsetShape s = kFrmdsetMembers[i].shape;
  // The releaser must match the shape: a grid pointer is not the start of its allocation, and its
  // planes and rows are separate blocks that ds_free3 walks.
  if (s == FrmdsetShape::kSingle || s == FrmdsetShape::kTable)
    ds_release(m);
  else
    ds_free3(0, 0, 0, 0, static_cast<uint8_t***>(m));
  // Without this, a later READ would take the released member as held and hand out a dangling
  // pointer.
  m = nullptr;
}

}  // namespace

int frmdset(int nx, int ny, int nz, int member, int mode) {
  const int i = frmdset_index_of(member);
  // An unknown member is ignored without a trace.
  if (i < 0) return 0;
  switch (mode) {
    case 1: return frmdset_read_member(nx, ny, nz, i);
    // ALLOC does nothing for the other members and still gives 0, so their slots do not change.
    case 2: return member == kMemberSlbb ? alloc_slbb(nz, i) : 0;
    // FREE is the default: a mode other than 1 or 2, such as 3 or -1, releases the member too.
    default: frmdset_free_member(i); return 0;
  }
}

int ds_clear1() {
  // Member 148 outlives this clear; it goes with its own FREE or with frm_reset.
  for (size_t i = 0; i < std::size(kFrmdsetMembers); ++i)
    if (kFrmdsetMembers[i].member != kMemberSlbb) frmdset_free_member(static_cast<int>(i));
  return 0;
}

int ds_dump_cmf() {
  DsDumpLine lines[kDumped];
  // Copies names and addresses only; a member that is none prints as 0.
  for (int i = 0; i < kDumped; ++i) lines[i] = {kFrmdsetMembers[i].name, g_frm.members[i]};
  return ds_dump("CMF", "CMF", lines, kDumped);
}

// The array still belongs to the set, so callers must not free it or keep the pointer past a
// release. Null covers both an unknown number and a member not held.
void* frm_member(int member) {
  const int i = frmdset_index_of(member);
  return i < 0 ? nullptr : g_frm.members[i];
}

// Releases member 148 as well, which ds_clear1 leaves.
void frm_reset() {
  for (size_t i = 0; i < std::size(kFrmdsetMembers); ++i) frmdset_free_member(static_cast<int>(i));
}
