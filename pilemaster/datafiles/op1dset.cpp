// OP1 data set.
#include "pilemaster/datafiles/op1dset.h"

#include <array>
#include <iterator>

#include "common/storage/af_trace.h"
#include "pilemaster/datafiles/ds_sets.h"

namespace {

// Keeps one array per member in static slots and fills or empties them on request. op1dset checks
// the mode and then the member before a helper runs, because the helpers index the table and the
// slots by member minus kFirst without a check of their own. The member number also goes to the
// readers as the file kind. READ and ALLOC leave a held slot alone, so new contents or sizes need
// a FREE first.
constexpr int kFirst = 200;

// 207: nz storeys of ny + 1 y-lines of nx spans; 208: nz storeys of nx + 1 x-lines of ny
// spans; two spare entries each way.
constexpr DsGridLayout kXGrid = {{0, 0, 1, 2}, {0, 1, 0, 2}, {1, 0, 0, 2}, {1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 0}};
// Each group holds factors of nx, ny and nz and an addend. With nx 3, ny 2 and nz 4 the first
// three groups give 6, 5 and 4 allocated entries, the last three the 2 spans, 4 lines and 4
// storeys that are filled.
constexpr DsGridLayout kYGrid = {{0, 0, 1, 2}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 1, 0, 0}, {1, 0, 0, 1}, {0, 0, 1, 0}};

// A member (number kFirst + index): its record size, grid (null for a table), the words of
// its failed READ and ALLOC messages and whether ALLOC with nz below 1 is reported.
struct Op1Entry {
  int32_t rsize;
  const DsGridLayout* grid;
  const char* read_fail;   // word(name) of a failed READ
  const char* alloc_fail;  // word(name) of a failed ALLOC
  bool report_empty_alloc;
};

constexpr Op1Entry kOp1dsetMembers[] = {
    {64, nullptr, "op1dset(FO1KYO)", "op1dset(FO1KYO)", false},
    {104, nullptr, "op1dset(FO1KAI1)", "op1dset(FO1KAI1)", false},
    {40, nullptr, "op1dset(FO1CTL)", "op1dset(FO1CTL)", false},
    {104, nullptr, "op1dset(FO1KOBE)", "op1dset(FO1KOBE)", true},
    {360, nullptr, "op1dset(FO1RCSA)", "op1dset(FO1RCSA)", true},
    {360, nullptr, "op1dset(FO1RCKE)", "op1dset(FO1RCKE)", true},
    {1152, nullptr, "op1dset(FO1SRKE)", "op1dset(FO1SRKE)", true},
    {56, &kXGrid, "kdset(O1F10)", "op1dset(O1F10)", false},
    {56, &kYGrid, "kdset(FRM11)", "op1dset(OP1F11)", false},
    {504, nullptr, "op1dset(FO1COM0)", "op1dset(FO1COM0)", false},
};
constexpr int kReadsAtAlloc = 206;  // ALLOC also reads the file's first records

struct Op1State {
  std::array<void*, std::size(kOp1dsetMembers)> members{};
};
Op1State g_op1;

int op1dset_no_memory(const char* what) {
  af_trace("== Malloc Eroor !! in %s ==\n", what);
  return -1;
}

int op1dset_read_member(int nx, int ny, int nz, int member) {
  const Op1Entry& e = kOp1dsetMembers[member - kFirst];
  void*& m = g_op1.members[member - kFirst];
  if (m) return 0;
  if (e.grid) {
    auto*** g = ds_grid_make(*e.grid, nx, ny, nz, kDsShapeCaller, e.rsize);
    if (!g) return op1dset_no_memory(e.read_fail);
    m = g;
    ds_grid_fill(*e.grid, nx, ny, nz, g, member);
    return 0;
  }
  const int r = ds_read_table(member, e.rsize, 0, &m);
  if (r == kDsTableNoMemory) return op1dset_no_memory(e.read_fail);
  // An empty file still returns 0, so a caller learns from op1_member, not from the result,
  // whether there is an array.
  if (r == kDsTableEmpty) af_trace("=====<< File not find MNO[%d] >>=======\n", member);
  return 0;
}

int op1dset_alloc_member(int nx, int ny, int nz, int member) {
  const Op1Entry& e = kOp1dsetMembers[member - kFirst];
  void*& m = g_op1.members[member - kFirst];
  if (m) {
    af_trace("WARNING:MF[%d] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n", member);
    return 0;
  }
  // Grids branch off before the test of nz: for them it counts storeys and the two spare planes
  // exist even at 0, while for a table it is the record count.
  if (e.grid) {
    m = ds_grid_make(*e.grid, nx, ny, nz, kDsShapeCaller, e.rsize);
    return m ? 0 : op1dset_no_memory(e.alloc_fail);
  }
  if (nz < 1) {
    if (e.report_empty_alloc) af_trace("=====<< File not find MNO[%d] >>=======\n", member);
    return 0;
  }
  m = ds_table_block(nz, e.rsize);
  if (!m) return op1dset_no_memory(e.alloc_fail);
  // nz caps the read at the size of the block; a shorter file leaves the remaining records zero.
  if (member == kReadsAtAlloc) ds_read_into(member, 0, m, int64_t{nz} * e.rsize, nz);
  return 0;
}

void op1dset_free_member(int member) {
  void*& m = g_op1.members[member - kFirst];
  if (kOp1dsetMembers[member - kFirst].grid)
    ds_free3(0, 0, 0, 0, static_cast<uint8_t***>(m));
  else
    ds_release(m);
  m = nullptr;
}

// The upper bound is exclusive: ten entries from 200 make 209 the last valid number.
bool valid(int member) { return member >= kFirst && member < kFirst + static_cast<int>(std::size(kOp1dsetMembers)); }

}  // namespace

int op1dset(int nx, int ny, int nz, int member, int mode) {
  static const char* const kModeWord[] = {"FREE", "READ", "ALLOC"};
  // The mode is checked first because the member message below uses it as an index into kModeWord.
  if (mode < 0 || mode > 2) {
    af_trace("=====<<<< Function PARA ERROR in OP1DSET[%d]\n", member);
    return 0;
  }
  if (!valid(member)) {
    af_trace("=====<<<< (%s)PARA ERROR in OP1DSET[%d]\n", kModeWord[mode], member);
    return 0;
  }
  switch (mode) {
    case 1: return op1dset_read_member(nx, ny, nz, member);
    case 2: return op1dset_alloc_member(nx, ny, nz, member);
    default: op1dset_free_member(member); return 0;
  }
}

int ds_clear_op1() {
  op1_reset();
  return 0;
}

void* op1_member(int member) { return valid(member) ? g_op1.members[member - kFirst] : nullptr; }

void op1_reset() {
  for (int m = kFirst; m < kFirst + static_cast<int>(std::size(kOp1dsetMembers)); ++m) op1dset_free_member(m);
}
