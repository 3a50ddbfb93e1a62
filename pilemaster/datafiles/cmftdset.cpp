// Foundation and pile data set: its member tables and its loader.
#include "pilemaster/datafiles/cmftdset.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>

#include "common/storage/af_files.h"
#include "common/storage/af_trace.h"
#include "pilemaster/datafiles/ds_sets.h"

namespace {

// Table members: member, kind, record bytes, name (the kind's file name without ".DAT"),
// and the name the allocation-failure message gives when it is not "F" + name.
struct FtTable {
  // The number must lie between kFtMemberFirst and kFtMemberLast, since make_index uses it as an
  // array position.
  int16_t member;
  // This number, not the member, goes to af_rcnt and af_readn. The two are equal except for
  // members 390 (kind 532) and 391 (kind 533), so a mix-up shows up in those two alone.
  int16_t kind;
  // Needs 32 bits: a record of FTPMAS is 206584 bytes, far above the int16_t limit of 32767.
  int32_t rsize;
  const char* name;
  // The message format puts an F in front of either name: member 389 prints FFTOUT2P, while member
  // 260, which has null here, prints FFTTMAX.
  const char* fail_name;
};

// The order of the rows is free, because lookups go through kIndex. A member may stand in one of
// the three tables only: make_index would let the later entry replace the earlier one without a
// word.
constexpr FtTable kTables[] = {
    {260, 260, 140, "FTTMAX", nullptr},     {261, 261, 8496, "FTHSG", nullptr},
    {262, 262, 8, "FTHGRP", nullptr},       {263, 263, 3780, "FTPLST", nullptr},
    {264, 264, 8, "FTCGRP", nullptr},       {265, 265, 60, "FTLBGRP", nullptr},
    {266, 266, 24, "FTDAN", nullptr},       {267, 267, 48, "FTSLOAD", nullptr},
    {268, 268, 84, "FTADDAP", nullptr},     {269, 269, 516, "FTADDST", nullptr},
    {270, 270, 516, "FTADDSG", nullptr},    {271, 271, 48, "FTPLCH", nullptr},
    {272, 272, 136, "FTDIKS", nullptr},     {273, 273, 152, "FTDIKK", nullptr},
    {274, 274, 180, "FTOUTF", nullptr},     {275, 275, 180, "FTOUTP", nullptr},
    {276, 276, 64, "FTGLST", nullptr},      {277, 277, 96, "FTGRST", nullptr},
    {278, 278, 32, "FTSRL", nullptr},       {279, 279, 32, "FTGRSL", nullptr},
    {280, 280, 72, "FTKYOFT", nullptr},     {281, 281, 52, "FTKYOPI", nullptr},
    {282, 282, 28, "FTGHAN", nullptr},      {283, 283, 80, "FTGDAN", nullptr},
    {284, 284, 72, "FTGMBB", nullptr},      {295, 295, 24, "FTFSD", nullptr},
    {296, 296, 206584, "FTPMAS", nullptr},  {297, 297, 32, "FTFRM0", nullptr},
    {305, 305, 40, "FTPIND", nullptr},      {306, 306, 68, "FTPSIJ", nullptr},
    {307, 307, 2852, "FTDKISO", nullptr},   {308, 308, 64, "FTHMEN", nullptr},
    {309, 309, 96, "FTSTRESS", nullptr},    {310, 310, 164, "FTSHON", nullptr},
    {311, 311, 96, "FTKHON", nullptr},      {312, 312, 8328, "FTMALTX", nullptr},
    {313, 313, 8328, "FTMALTY", nullptr},   {314, 314, 224, "FTMSUI", nullptr},
    {315, 315, 1220, "FTPSAN", nullptr},    {316, 316, 4688, "FTSIGX", nullptr},
    {317, 317, 4688, "FTSIGY", nullptr},    {318, 318, 664, "FTSSUI", nullptr},
    {321, 321, 784, "FTPKEN", nullptr},     {322, 322, 60, "FTBUN", nullptr},
    {323, 323, 84, "FTTDAP", nullptr},      {324, 324, 2312, "FTVERP", nullptr},
    {325, 325, 32, "FTFRMS2", nullptr},     {326, 326, 32, "FTFRMS1", nullptr},
    {334, 334, 48, "FTGCO", nullptr},       {335, 335, 48, "FTGSP", nullptr},
    {336, 336, 324, "FTSPL", nullptr},      {337, 337, 168, "FTGRG", nullptr},
    {338, 338, 36, "FTSWL", nullptr},       {339, 339, 44, "FTBRN", nullptr},
    {340, 340, 28, "FTPJJ", nullptr},       {341, 341, 52, "FTFSD2", nullptr},
    {346, 346, 20, "FTHOJI", nullptr},      {347, 347, 80, "FTSANS", nullptr},
    {348, 348, 568, "FTGCMQ2", nullptr},    {349, 349, 32, "FTWSJ", nullptr},
    {350, 350, 2852, "FTDKISOK", nullptr},  {351, 351, 2800, "FTDKIFU", nullptr},
    {352, 352, 2800, "FTDKIFUK", nullptr},  {353, 353, 676, "FTNUNO", nullptr},
    {354, 354, 676, "FTNUNOK", nullptr},    {355, 355, 1300, "FTSURZ", nullptr},
    {356, 356, 244, "FTSURB", nullptr},     {357, 357, 2336, "FTRCG", nullptr},
    {358, 358, 2332, "FTRCGK", nullptr},    {389, 389, 100, "FTOUTP2", "FTOUT2P"},
    {390, 532, 206584, "FTPMAS2", "FT2PMAS"}, {391, 533, 160, "FTKYO2PI", nullptr},
};

// Row-array members. Rows run over y (ny + 2 rows of nx + 2 records) or, with over_x, over
// x (nx + 2 rows of ny + 2 records); READ fills the first N + 1 - less_rows rows of the
// first M + 1 - less_records records (N, M the rows' and records' span counts). tag names
// the member in the allocation-failure message (null: the member number does).
struct FtRows {
  // Also serves as the file kind: frmread2 receives it directly, and cmft_kind returns it
  // unchanged.
  int16_t member;
  int32_t rsize;
  const char* name;
  // With nx = 4 and ny = 3, false gives 5 rows of 6 records and true gives 6 rows of 5.
  bool over_x;
  // Shortens what READ fills and leaves the storage as it is. Member 303 alone sets it: with nx =
  // 4 and ny = 3 it gets 5 rows of 6 records, of which 3 rows of 4 are filled.
  int8_t less_rows;
  int8_t less_records;
  // Null is allowed only for members 325 to 358, whose failure message prints the number. A null
  // tag outside that range would reach a %s.
  const char* tag;
};

constexpr FtRows kRows[] = {
    {285, 104, "FTFSB", false, 0, 0, "fsb"},      {286, 88, "FTFQSK", false, 0, 0, "gqsk"},
    {287, 1860, "FTFOCGX", false, 0, 1, "focgx"}, {288, 1860, "FTFOCGY", true, 0, 1, "focgy"},
    {289, 364, "FTFOCCX", false, 0, 0, "foccx"},  {290, 364, "FTFOCCY", true, 0, 0, "foccy"},
    {291, 1860, "FTFOTGX", false, 0, 1, "fotgx"}, {292, 1860, "FTFOTGY", true, 0, 1, "focty"},
    {293, 364, "FTFOTCX", false, 0, 0, "fotcx"},  {294, 364, "FTFOTCY", true, 0, 0, "fotcy"},
    {298, 64, "FTFRM4", false, 0, 0, "rm4"},      {299, 96, "FTFRM5", false, 0, 0, "rm5"},
    {300, 196, "FTFRM6", false, 0, 0, "rm6"},     {301, 188, "FTFRM7", false, 0, 1, "rm7"},
    {302, 188, "FTFRM8", true, 0, 1, "rm8"},      {303, 68, "FTFRM9", false, 1, 1, "rm9"},
    {304, 48, "FTFRM17", false, 0, 0, "rm17"},    {319, 96, "FTFOCRX", false, 0, 0, "focrx"},
    {320, 96, "FTFOCRY", true, 0, 0, "focry"},    {331, 196, "FTFRM6B", false, 0, 0, nullptr},
    {332, 188, "FTFRM7B", false, 0, 1, nullptr},  {333, 188, "FTFRM8B", true, 0, 1, nullptr},
};

// Grid members: nz + 2 planes. Fine grids (fine set) have 3N + 5 rows of 3M + 5 records and
// READ fills nz planes of 3N + 3 rows of 3M + 2 records; the others N + 2 rows of M + 2
// records, filled nz x (N + 1) x (M + 1). N counts y spans and M x spans, swapped with over_x.
struct FtGrid {
  int16_t member;
  int32_t rsize;
  const char* name;
  bool over_x;
  bool fine;
};

// Every grid member lies within 325 to 358, which report_no_memory relies on: its last branch
// looks in kRows and would take a grid's index for a row array's.
constexpr FtGrid kGrids[] = {
    {327, 80, "FTFRM71", false, true},   {328, 80, "FTFRM81", true, true},
    {329, 80, "FTFRM72", false, true},   {330, 80, "FTFRM82", true, true},
    {342, 936, "FTFOCGX2", false, true}, {343, 936, "FTFOCGY2", true, true},
    {344, 272, "FTFOCRX2", false, false}, {345, 272, "FTFOCRY2", true, false},
};

// 72 tables, 22 row arrays and 8 grids. A new member needs the total raised; a number entered
// twice is still counted and is not detected.
static_assert(std::size(kTables) + std::size(kRows) + std::size(kGrids) == 102);

// Both ends are included, hence the + 1. Numbers within the range that no table describes, such as
// 359 to 388, still have a slot, which stays null.
constexpr int kSlots = kFtMemberLast - kFtMemberFirst + 1;

// Where each member number is described: its shape and its index in that shape's table.
struct Index {
  // The default marks a number as having no member, so every entry that make_index leaves
  // untouched is rejected by its callers.
  int8_t shape = kFtNone;
  // Meaningful only when shape is not kFtNone; an unknown number also carries 0 here, which would
  // otherwise point at the first row of a table.
  int16_t at = 0;
};

// Inverts the three tables into one array by member number, so a lookup needs no search. Member
// 285 is the first row of kRows, so its entry becomes {kFtRows, 0}. It runs at compile time for
// kIndex, where a member number outside the range is a build error rather than a stray write.
constexpr std::array<Index, kSlots> make_index() {
  std::array<Index, kSlots> ix{};
  for (size_t i = 0; i < std::size(kTables); ++i)
    ix[kTables[i].member - kFtMemberFirst] = {kFtTable, static_cast<int16_t>(i)};
  for (size_t i = 0; i < std::size(kRows); ++i)
    ix[kRows[i].member - kFtMemberFirst] = {kFtRows, static_cast<int16_t>(i)};
  for (size_t i = 0; i < std::size(kGrids); ++i)
    ix[kGrids[i].member - kFtMemberFirst] = {kFtGrid, static_cast<int16_t>(i)};
  return ix;
}
constexpr std::array<Index, kSlots> kIndex = make_index();

struct FtState {
  // Null means not loaded. Otherwise the pointer is a record block, a uint8_t** or a uint8_t***,
  // and the shape in kIndex is the sole way to tell which. The extents used at allocation are not
  // kept, so whoever walks a member must know its nx, ny and nz.
  std::array<void*, kSlots> members{};
};
FtState g_ft;

// An out-of-range number gives the same kFtNone as a gap in the range, so callers need a single
// test.
Index index_of(int member) {
  if (member < kFtMemberFirst || member > kFtMemberLast) return {};
  return kIndex[member - kFtMemberFirst];
}

// Returns the pointer by reference, so that assigning to it changes the set. It does not check the
// range: index_of must have accepted the number first.
void*& slot(int member) { return g_ft.members[member - kFtMemberFirst]; }

// The allocation-failure message of a member.
void report_no_memory(int member, const Index& ix) {
  // Has to come first. It catches the grids, which have no row in kRows, and the row arrays 331 to
  // 333, whose tag is null.
  if (member >= 325 && member <= 358)
    af_trace("== Malloc Eroor !! in cmtdset(mno=[%d]) ==\n", member);
  else if (ix.shape == kFtTable) {
    const FtTable& t = kTables[ix.at];
    af_trace("== Malloc Eroor !! in cmtdset(F%s) ==\n", t.fail_name ? t.fail_name : t.name);
  } else
    af_trace("== Malloc Eroor !! in ftdset(%s) ==\n", kRows[ix.at].tag);
}

// Extents of a row-array or grid member: planes (grids), rows, records, and what READ fills.
struct Extents {
  // The storage. The fill counts below are smaller in each direction, except for the single plane
  // of a row array.
  int planes, rows, records;
  int fill_planes, fill_rows, fill_records;
};

Extents rows_extents(const FtRows& r, int nx, int ny) {
  const int n = r.over_x ? nx : ny, m = r.over_x ? ny : nx;
  // For nx = 4 and ny = 3, FTFOCGX (n = 3, m = 4) gets 5 rows of 6 records and READ fills 4 rows
  // of 4. FTFOCGY runs over x (n = 4, m = 3) and gets 6 rows of 5, filled 5 rows of 3.
  return {1, n + 2, m + 2, 1, n + 1 - r.less_rows, m + 1 - r.less_records};
}

Extents grid_extents(const FtGrid& g, int nx, int ny, int nz) {
  const int n = g.over_x ? nx : ny, m = g.over_x ? ny : nx;
  // For nx = 4, ny = 3 and nz = 2 without over_x: 4 planes of 14 rows of 17 records, filled 2
  // planes of 12 rows of 14.
  if (g.fine) return {nz + 2, 3 * n + 5, 3 * m + 5, nz, 3 * n + 3, 3 * m + 2};
  // The same counts give 4 planes of 5 rows of 6 records, filled 2 planes of 4 rows of 5.
  return {nz + 2, n + 2, m + 2, nz, n + 1, m + 1};
}

int cmftdset_read_member(int nx, int ny, int nz, int member, const Index& ix) {
  void*& m = slot(member);
  // A loaded member is neither read again nor resized, even when the counts differ from those of
  // the first call. To reload it, FREE it first.
  if (m) return 0;
  switch (ix.shape) {
    case kFtTable: {
      const FtTable& t = kTables[ix.at];
      const int count = af_rcnt(t.kind);
      // The block takes the larger of the two counts, so a caller can reserve room beyond the
      // file: nz = 10 with 4 records on file gives space for 10, of which 4 are read.
      m = ds_table_block(std::max(nz, count), t.rsize);
      if (!m) {
        report_no_memory(member, ix);
        return -1;
      }
      // A file without records is not a failure: the block stays in the slot and the result is 0,
      // so the trace line is the only sign of it.
      if (count >= 1)
        af_readn(t.kind, 0, m, count);
      else
        af_trace("=====<< File not find MNO[%d] >>=======\n", member);
      return 0;
    }
    case kFtRows: {
      const FtRows& r = kRows[ix.at];
      const Extents e = rows_extents(r, nx, ny);
      auto** rows = ds_alloc2(e.rows, e.records, r.rsize);
      if (!rows) {
        report_no_memory(member, ix);
        return -1;
      }
      m = rows;
      // Takes rows before records, the reverse of the af_frmread call for grids. All the counts
      // are ints, so a swap would compile.
      frmread2(e.fill_rows, e.fill_records, rows, member);
      return 0;
    }
    // Stands for grids. cmftdset has already turned away kFtNone, which would otherwise index
    // kGrids here.
    default: {
      const FtGrid& g = kGrids[ix.at];
      const Extents e = grid_extents(g, nx, ny, nz);
      auto*** grid = ds_alloc3(e.planes, e.rows, e.records, kDsShapeCaller, g.rsize);
      if (!grid) {
        report_no_memory(member, ix);
        return -1;
      }
      m = grid;
      // The counts go innermost first (records, rows, planes), opposite to the order ds_alloc3
      // takes them in.
      af_frmread(e.fill_records, e.fill_rows, e.fill_planes, grid, member);
      return 0;
    }
  }
}

int cmftdset_alloc_member(int nx, int ny, int nz, int member, const Index& ix) {
  void*& m = slot(member);
  // The existing storage and its contents are kept at their old size, even if this call asks for
  // more, and the result is still 0.
  if (m) {
    af_trace("WARNING:MF[%d] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n", member);
    return 0;
  }
  switch (ix.shape) {
    case kFtTable:
      // For a table nz is a number of records, not of storeys. Returning here rather than breaking
      // keeps the null slot from being reported as an allocation failure, so a result of 0 does
      // not prove that the slot is filled.
      if (nz < 1) return 0;
      m = ds_table_block(nz, kTables[ix.at].rsize);
      break;
    case kFtRows: {
      const Extents e = rows_extents(kRows[ix.at], nx, ny);
      m = ds_alloc2(e.rows, e.records, kRows[ix.at].rsize);
      break;
    }
    default: {
      const Extents e = grid_extents(kGrids[ix.at], nx, ny, nz);
      m = ds_alloc3(e.planes, e.rows, e.records, kDsShapeCaller, kGrids[ix.at].rsize);
      break;
    }
  }
  if (!m) {
    report_no_memory(member, ix);
    return -1;
  }
  return 0;
}

void cmftdset_free_member(int member, const Index& ix) {
  void*& m = slot(member);
  if (!m) return;
  // The void* does not show how many pointer levels hang below it, so the shape must choose the
  // release that matches the allocation.
  if (ix.shape == kFtTable)
    ds_release(m);
  else if (ix.shape == kFtRows)
    ds_free2(0, 0, static_cast<uint8_t**>(m));
  else
    ds_free3(0, 0, 0, kDsShapeCaller, static_cast<uint8_t***>(m));
  // The null lets a later READ or ALLOC fill the slot again and makes a second FREE do nothing.
  m = nullptr;
}

}  // namespace

// Looks the member up once and hands the entry to the worker for the mode, so the workers can rely
// on a valid shape. The result is -1 only when storage ran out; an unknown member or mode is
// traced and returns 0, which a caller cannot tell from success.
int cmftdset(int nx, int ny, int nz, int member, int mode) {
  const Index ix = index_of(member);
  switch (mode) {
    case kDsRead:
      if (ix.shape == kFtNone) {
        af_trace("=====<<<< (READ)PARA ERROR in CMFTDSET[%d]\n", member);
        return 0;
      }
      return cmftdset_read_member(nx, ny, nz, member, ix);
    case kDsAlloc:
      if (ix.shape == kFtNone) {
        af_trace("=====<<<< (ALLOC)PARA ERROR in CMFTDSET[%d]\n", member);
        return 0;
      }
      return cmftdset_alloc_member(nx, ny, nz, member, ix);
    case kDsFree:
      if (ix.shape == kFtNone) {
        af_trace("=====<<<< (FREE)PARA ERROR in CMFTDSET[%d]\n", member);
        return 0;
      }
      cmftdset_free_member(member, ix);
      return 0;
    default:
      af_trace("=====<<<< Function PARA ERROR in CMTDSET[%d]\n", member);
      return 0;
  }
}

int ds_clear_ft() {
  cmft_reset();
  return 0;
}

// The shape test must precede slot, which would index outside the array for a number out of range.
// The caller casts the result according to cmft_shape; null means either no such member or not
// loaded.
void* cmft_member(int member) { return index_of(member).shape == kFtNone ? nullptr : slot(member); }

int cmft_shape(int member) { return index_of(member).shape; }

int cmft_kind(int member) {
  const Index ix = index_of(member);
  // Only tables store a kind of their own: 390 gives 532, the row array 285 gives 285, and 359,
  // which has no member, gives -1.
  return ix.shape == kFtTable ? kTables[ix.at].kind : ix.shape == kFtNone ? -1 : member;
}

int cmft_rsize(int member) {
  const Index ix = index_of(member);
  switch (ix.shape) {
    case kFtTable: return kTables[ix.at].rsize;
    case kFtRows: return kRows[ix.at].rsize;
    case kFtGrid: return kGrids[ix.at].rsize;
    default: return 0;
  }
}

// Walks the whole number range rather than the tables and skips the gaps. Pointers obtained
// earlier from cmft_member are invalid afterwards.
void cmft_reset() {
  for (int member = kFtMemberFirst; member <= kFtMemberLast; ++member) {
    const Index ix = index_of(member);
    if (ix.shape != kFtNone) cmftdset_free_member(member, ix);
  }
}
