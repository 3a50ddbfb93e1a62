// T data set.
#include "pilemaster/datafiles/cmtdset.h"

#include <array>
#include <iterator>

#include "common/storage/af_trace.h"
#include "pilemaster/datafiles/ds_sets.h"

namespace {

// Grids of nz + 2 levels, two spare entries each way: nz levels of the nodes [y][x] (231,
// 239) or [x][y] (232), nz + 1 levels of the panels [y span][x span] (233).
constexpr DsGridLayout kNodesYX = {{0, 0, 1, 2}, {0, 1, 0, 2}, {1, 0, 0, 2}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0}};
// The node grid turned round: rows run along x and records along y. With nx 3, ny 2, nz 4 it makes
// 6 planes of 5 rows of 4 records, and the fill takes 4 planes of 4 rows of 3, so the file must
// hold 48 records.
constexpr DsGridLayout kNodesXY = {{0, 0, 1, 2}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 0}};
// With nx 3, ny 2, nz 4 the array is 6 planes of 4 rows of 5 records, and the file fills 5 planes
// of 2 rows of 3, 30 records. The spare entries stay zero.
constexpr DsGridLayout kPanels = {{0, 0, 1, 2}, {0, 1, 0, 2}, {1, 0, 0, 2}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}};

// How ALLOC treats a member.
enum class Alloc : uint8_t {
  kWarn,     // a held member is reported; nz below 1 makes nothing
  kQuiet,    // a held member is not reported; nz below 1 is reported as a missing file
  kSpans,    // nx + ny records; a held member is not reported, none to make is
  kOne,      // one record whatever nz is; a held member is reported
};

// For a grid, rsize must agree with af_rsize(kind): the blocks are sized by rsize, but af_frmread
// copies by af_rsize, so a smaller rsize here would let the copy run past a block.
struct CmtEntry {
  int16_t member;
  int16_t kind;
  int32_t rsize;
  const char* name;        // in READ's messages
  const char* alloc_name;  // in ALLOC's, when it differs
  const DsGridLayout* grid;  // null for a table
  Alloc alloc;
};

// An entry's position is also its slot in g_cmt.members: member 230 is slot 0 and member 393 slot
// 28. Numbers must be unique, since the search stops at the first match.
constexpr CmtEntry kCmtdsetMembers[] = {
    {230, 230, 52, "FTRCL", nullptr, nullptr, Alloc::kWarn},
    {231, 231, 160, "TFRM60", nullptr, &kNodesYX, Alloc::kWarn},
    {232, 232, 160, "TFRM61", nullptr, &kNodesXY, Alloc::kWarn},
    {233, 233, 288, "TFRM9", nullptr, &kPanels, Alloc::kWarn},
    {234, 234, 392, "FTSOW", nullptr, nullptr, Alloc::kWarn},
    {235, 235, 152, "FTCSTL", nullptr, nullptr, Alloc::kWarn},
    {236, 236, 40, "FTMAX", nullptr, nullptr, Alloc::kWarn},
    {237, 237, 40, "FTHAN", nullptr, nullptr, Alloc::kWarn},
    {238, 238, 72, "FTKAI", nullptr, nullptr, Alloc::kWarn},
    {239, 239, 32, "TJIKU", nullptr, &kNodesYX, Alloc::kWarn},
    {240, 240, 216, "FTKHE", nullptr, nullptr, Alloc::kWarn},
    {241, 241, 1040, "FTCW", nullptr, nullptr, Alloc::kWarn},
    {242, 242, 76, "FTZW", nullptr, nullptr, Alloc::kWarn},
    {243, 243, 1192, "FTGP", nullptr, nullptr, Alloc::kWarn},
    {244, 244, 448, "FTSD1", nullptr, nullptr, Alloc::kWarn},
    {245, 245, 112, "FTSD2", nullptr, nullptr, Alloc::kWarn},
    {246, 246, 80, "FTT1", nullptr, nullptr, Alloc::kWarn},
    {247, 247, 148, "FTT2", nullptr, nullptr, Alloc::kWarn},
    {248, 248, 1160, "TXSOW", "FTXSOW", nullptr, Alloc::kQuiet},
    {249, 249, 244, "TGSTL", "FTGSTL", nullptr, Alloc::kQuiet},
    {250, 250, 504, "TSWAD", nullptr, nullptr, Alloc::kQuiet},
    {251, 251, 744, "TSCOD", nullptr, nullptr, Alloc::kQuiet},
    {252, 252, 520, "TSGID", nullptr, nullptr, Alloc::kQuiet},
    {253, 253, 188, "TSTGW", nullptr, nullptr, Alloc::kQuiet},
    {254, 254, 2048, "TSGP3", nullptr, nullptr, Alloc::kQuiet},
    {255, 255, 132, "TSBR", nullptr, nullptr, Alloc::kQuiet},
    {256, 256, 444, "TIP", nullptr, nullptr, Alloc::kQuiet},
    {257, 257, 804, "TIGP", nullptr, nullptr, Alloc::kQuiet},
    {393, 540, 23712, "FTGP21", nullptr, nullptr, Alloc::kWarn},
    {394, 541, 1088, "FT2CW", nullptr, nullptr, Alloc::kWarn},
    {395, 542, 1056, "TSNM", nullptr, nullptr, Alloc::kWarn},
    {396, 543, 136, "FTHAN2", nullptr, nullptr, Alloc::kWarn},
    {397, 544, 196, "FTKAI2", nullptr, nullptr, Alloc::kWarn},
    {398, 545, 172, "TSSRCL", nullptr, nullptr, Alloc::kSpans},
    {399, 546, 10416, "FTGP97S", nullptr, nullptr, Alloc::kOne},
};
// Its READ message lacks the closing bracket.
constexpr int kUnclosedName = 399;
// Kept by ds_clear3.
constexpr int kKeptByClear[] = {395, 399};

struct CmtState {
  // One owned array per entry, null for none. The pointer is a plain block or a uint8_t***
  // according to the entry's grid field, so it must be released through cmtdset_free_member.
  std::array<void*, std::size(kCmtdsetMembers)> members{};
};
CmtState g_cmt;

int cmtdset_index_of(int member) { return ds_index_of(kCmtdsetMembers, member); }

void warn_held(int member) { af_trace("WARNING:MF[%d] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n", member); }

void cmtdset_file_not_found(int member) { af_trace("=====<< File not find MNO[%d] >>=======\n", member); }

// A held member is left as it is, so fresh file contents need a FREE before the READ.
int cmtdset_read_member(int nx, int ny, int nz, const CmtEntry& e, void*& m) {
  if (m) return 0;
  if (e.grid) {
    auto*** g = ds_grid_make(*e.grid, nx, ny, nz, kDsShapeCaller, e.rsize);
    m = g;
    // The fill's result is not passed on: when the file has fewer records than the layout needs,
    // nothing is copied and the member is held zero-filled.
    if (g) ds_grid_fill(*e.grid, nx, ny, nz, g, e.kind);
  } else {
    // With least 0 the table is exactly as long as the file, and nz plays no part.
    const int r = ds_read_table(e.kind, e.rsize, 0, &m);
    // An empty file gives 0 with the slot still null, so a caller must test cmt_member and not
    // rely on the result alone.
    if (r == kDsTableEmpty) {
      cmtdset_file_not_found(e.member);
      return 0;
    }
  }
  // A grid also arrives here null when a dimension is not positive, for example nz -2 giving 0
  // planes; that is reported like lack of storage.
  if (m) return 0;
  af_trace(e.member == kUnclosedName ? "== Malloc Eroor !! in cmtdset(%s ==\n" : "== Malloc Eroor !! in cmtdset(%s) ==\n",
           e.name);
  return -1;
}

int cmtdset_alloc_member(int nx, int ny, int nz, const CmtEntry& e, void*& m) {
  if (m) {
    if (e.alloc == Alloc::kWarn || e.alloc == Alloc::kOne) warn_held(e.member);
    return 0;
  }
  int64_t records = nz;
  switch (e.alloc) {
    case Alloc::kWarn:
      if (e.grid) {
        m = ds_grid_make(*e.grid, nx, ny, nz, kDsShapeCaller, e.rsize);
        records = 1;
      } else if (nz < 1) {
        return 0;
      }
      break;
    case Alloc::kQuiet:
      if (nz < 1) {
        cmtdset_file_not_found(e.member);
        return 0;
      }
      break;
    case Alloc::kSpans:
      // Widened before adding so that two large spans cannot overflow an int. Spans 3 and 2 give 5
      // records of 172 bytes, 860 bytes.
      records = int64_t{nx} + ny;
      if (records < 1) {
        warn_held(e.member);
        return 0;
      }
      break;
    case Alloc::kOne:
      records = 1;
      break;
  }
  // Grids were already made in the switch; only tables take their length from records.
  if (!e.grid) m = ds_table_block(records, e.rsize);
  if (m) return 0;
  // Member 248, for instance, is named FTXSOW here but TXSOW in READ's message.
  af_trace("== Malloc Eroor !! in cmtdset(%s) ==\n", e.alloc_name ? e.alloc_name : e.name);
  return -1;
}

// Grids need ds_free3 because their pointer lies behind a hidden shape head, which also supplies
// the dimensions; the zeros passed are ignored. Both releasers accept null.
void cmtdset_free_member(const CmtEntry& e, void*& m) {
  if (e.grid)
    ds_free3(0, 0, 0, 0, static_cast<uint8_t***>(m));
  else
    ds_release(m);
  // Null marks the member as none, which lets a later READ or ALLOC work and keeps a second FREE
  // from releasing the block twice.
  m = nullptr;
}

}  // namespace

int cmtdset(int nx, int ny, int nz, int member, int mode) {
  static const char* const kModeWord[] = {"FREE", "READ", "ALLOC"};
  // This check must come before the member lookup, because the message for an unknown member
  // indexes kModeWord with mode.
  if (mode < 0 || mode > 2) {
    af_trace("=====<<<< Function PARA ERROR in CMTDSET[%d]\n", member);
    return 0;
  }
  const int i = cmtdset_index_of(member);
  if (i < 0) {
    af_trace("=====<<<< (%s)PARA ERROR in CMTDSET[%d]\n", kModeWord[mode], member);
    return 0;
  }
  // A reference to the slot, so the helpers store or clear the member in place.
  void*& m = g_cmt.members[i];
  switch (mode) {
    case 1: return cmtdset_read_member(nx, ny, nz, kCmtdsetMembers[i], m);
    case 2: return cmtdset_alloc_member(nx, ny, nz, kCmtdsetMembers[i], m);
    default: cmtdset_free_member(kCmtdsetMembers[i], m); return 0;
  }
}

// Members 395 and 399 stay held, and pointers to them stay valid, until a FREE or cmt_reset.
int ds_clear3() {
  for (size_t i = 0; i < std::size(kCmtdsetMembers); ++i) {
    bool kept = false;
    for (int k : kKeptByClear) kept = kept || kCmtdsetMembers[i].member == k;
    if (!kept) cmtdset_free_member(kCmtdsetMembers[i], g_cmt.members[i]);
  }
  return 0;
}

// The set keeps ownership: the pointer is good until the member is released. Null means either an
// unknown number or a member not held; cmt_kind tells the two apart.
void* cmt_member(int member) {
  const int i = cmtdset_index_of(member);
  return i < 0 ? nullptr : g_cmt.members[i];
}

int cmt_kind(int member) {
  const int i = cmtdset_index_of(member);
  return i < 0 ? -1 : kCmtdsetMembers[i].kind;
}

int cmt_rsize(int member) {
  const int i = cmtdset_index_of(member);
  return i < 0 ? 0 : kCmtdsetMembers[i].rsize;
}

// Unlike ds_clear3 this makes no exceptions.
void cmt_reset() {
  for (size_t i = 0; i < std::size(kCmtdsetMembers); ++i) cmtdset_free_member(kCmtdsetMembers[i], g_cmt.members[i]);
}
