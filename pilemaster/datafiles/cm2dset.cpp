// Common data set.
#include "pilemaster/datafiles/cm2dset.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "common/storage/af_files.h"
#include "common/storage/af_trace.h"
#include "pilemaster/datafiles/cm0set.h"
#include "pilemaster/datafiles/ds_sets.h"

// Loads, allocates, frees and dumps the common data blocks, whose pointers all live in this one
// global. A static table gives each member its file kind, record size, shape, flags and slot, and
// cm2dset looks a member up there and passes it to the read, allocate or free routine. The shape
// then chooses between a flat table, a row array and a three-level grid. A held slot is not loaded
// again, so a member must be freed before it can be read with new data or sizes. Reading WHQT also
// looks at the COM0 record, which should be loaded first if its storey count is to be used.
Zcm2 ZCM2;

namespace {

// T is one flat block of records, G a three-level pointer grid and R an array of row pointers. The
// shape fixes how a block is made, and free_member must release it by the same shape.
enum class Shape : uint8_t { T, G, R };
using enum Shape;

// Flag bits of a member: the first permits ALLOC, the second makes ALLOC report a count below 1,
// and the third keeps READ quiet when the file has no records.
constexpr uint8_t kCm2Alloc = 1;
constexpr uint8_t kCm2ReportEmpty = 2;
constexpr uint8_t kCm2Silent = 4;

// Extents: x·nx + y·ny + z·nz + add.
constexpr DsExtent kNx{1, 0, 0, 0}, kNx1{1, 0, 0, 1}, kNx2{1, 0, 0, 2};
constexpr DsExtent kNy{0, 1, 0, 0}, kNy1{0, 1, 0, 1}, kNy2{0, 1, 0, 2};
constexpr DsExtent kNz{0, 0, 1, 0}, kNz1{0, 0, 1, 1}, kNz2{0, 0, 1, 2};
// Lines of both directions together, (nx + 1) + (ny + 1). With nx = 5 and ny = 3, 10 lines are
// filled and 12 allocated.
constexpr DsExtent kLines2{1, 1, 0, 2}, kLines4{1, 1, 0, 4};
constexpr DsExtent k2{0, 0, 0, 2}, k4{0, 0, 0, 4}, k50{0, 0, 0, 50}, k52{0, 0, 0, 52};
constexpr DsExtent k100{0, 0, 0, 100}, k102{0, 0, 0, 102}, k400{0, 0, 0, 400}, k402{0, 0, 0, 402};

// X grids [y][storey][x], Y grids [x][storey][y]; READ fills all y (x) lines, S storeys
// or levels, and N nodes or spans: af_frmread (N, S, lines).
constexpr DsGridLayout kXNodesStoreys = {kNy2, kNz2, kNx2, kNx1, kNz, kNy1};
// The first three extents are the allocated size, the last three the filled part as nodes,
// storeys, lines. With nx = 4, ny = 3 and nz = 5 the grid is 6 × 7 × 5, and READ fills 4 nodes on
// 5 storeys for 5 lines.
constexpr DsGridLayout kYNodesStoreys = {kNx2, kNz2, kNy2, kNy1, kNz, kNx1};
constexpr DsGridLayout kXSpansLevels = {kNy2, kNz2, kNx2, kNx, kNz1, kNy1};
constexpr DsGridLayout kYSpansLevels = {kNx2, kNz2, kNy2, kNy, kNz1, kNx1};
constexpr DsGridLayout kXSpansStoreys = {kNy2, kNz2, kNx2, kNx, kNz, kNy1};
constexpr DsGridLayout kYSpansStoreys = {kNx2, kNz2, kNy2, kNy, kNz, kNx1};
constexpr DsGridLayout kXNodesLevels = {kNy2, kNz2, kNx2, kNx1, kNz1, kNy1};
constexpr DsGridLayout kYNodesLevels = {kNx2, kNz2, kNy2, kNy1, kNz1, kNx1};
// OWD: 4 × (nz + 2) × 52 whatever the plan grid, 2 × nz × 50 filled.
constexpr DsGridLayout kOwd = {k4, kNz2, k52, k50, kNz, k2};
// COND and CORA [storey][y][x].
constexpr DsGridLayout kStoreyNodes = {kNz2, kNy2, kNx2, kNx1, kNy1, kNz};

// Row arrays: rows × records, READ fills fill_rows × fill_records.
constexpr DsRowLayout kLinesNz = {kLines4, kNz2, kLines2, kNz};
// Levels number nz + 1, one more than storeys, so these rows fill one record more than kLinesNz
// within the same allocation.
constexpr DsRowLayout kLinesLevels = {kLines4, kNz2, kLines2, kNz1};
constexpr DsRowLayout kOld = {kNz2, k102, kNz1, k100};
constexpr DsRowLayout kWhqx = {kNz2, kNy2, kNz, kNy1};
constexpr DsRowLayout kWhqy = {kNz2, kNx2, kNz, kNx1};  // from record nz·(ny + 2)
constexpr DsRowLayout kWhqt = {k2, kNz2, {}, {}};       // 4 rows by ALLOC; rows read on their own
constexpr DsRowLayout kYLevels = {kNy2, kNz2, kNy1, kNz1};
constexpr DsRowLayout kXLevels = {kNx2, kNz2, kNx1, kNz1};
constexpr DsRowLayout kGrsl = {kNz2, k402, kNz1, k400};
constexpr DsRowLayout kPanelsNodes = {kNy2, kNx2, kNy1, kNx1};
constexpr DsRowLayout kYStoreys = {kNy2, kNz2, kNy1, kNz};
constexpr DsRowLayout kXStoreys = {kNx2, kNz2, kNx1, kNz};
constexpr DsRowLayout kCrsl = {kNz2, k402, kNz, k400};

// The pointer that matches the member's shape must be set: the grid and row code dereferences it
// without a test. Flat tables use neither.
struct MemberLayout {
  const DsGridLayout* grid;
  const DsRowLayout* rows;
};
constexpr MemberLayout none{nullptr, nullptr};
constexpr MemberLayout kGridXNodesStoreys{&kXNodesStoreys, nullptr}, kGridYNodesStoreys{&kYNodesStoreys, nullptr};
constexpr MemberLayout kGridXSpansLevels{&kXSpansLevels, nullptr}, kGridYSpansLevels{&kYSpansLevels, nullptr};
constexpr MemberLayout kGridXSpansStoreys{&kXSpansStoreys, nullptr}, kGridYSpansStoreys{&kYSpansStoreys, nullptr};
constexpr MemberLayout kGridXNodesLevels{&kXNodesLevels, nullptr}, kGridYNodesLevels{&kYNodesLevels, nullptr};
constexpr MemberLayout kGridOwd{&kOwd, nullptr}, kGridStoreyNodes{&kStoreyNodes, nullptr};
constexpr MemberLayout kRowsLinesNz{nullptr, &kLinesNz}, kRowsLinesLevels{nullptr, &kLinesLevels};
constexpr MemberLayout kRowsOld{nullptr, &kOld}, kRowsWhqx{nullptr, &kWhqx}, kRowsWhqy{nullptr, &kWhqy};
constexpr MemberLayout kRowsWhqt{nullptr, &kWhqt}, kRowsYLevels{nullptr, &kYLevels}, kRowsXLevels{nullptr, &kXLevels};
constexpr MemberLayout kRowsGrsl{nullptr, &kGrsl}, kRowsPanelsNodes{nullptr, &kPanelsNodes};
constexpr MemberLayout kRowsYStoreys{nullptr, &kYStoreys}, kRowsXStoreys{nullptr, &kXStoreys};
constexpr MemberLayout kRowsCrsl{nullptr, &kCrsl};

// One row of the member table. The slot is a pointer to a Zcm2 field, so the table stays constant
// while the blocks change. alloc_tag may be null, in which case messages use tag.
struct Cm2Entry {
  const char* field;
  int16_t member;
  int16_t kind;
  int32_t rsize;
  Shape shape;
  const char* tag;
  const char* alloc_tag;
  const char* word;
  uint8_t flags;
  MemberLayout layout;
  void* Zcm2::*slot;
};

constexpr Cm2Entry kMembers[] = {
#define VERTA_ZCM2_ENTRY(field, member, kind, rsize, shape, tag, alloc_tag, word, flags, layout) \
  {#field, member, kind, rsize, shape, tag, alloc_tag, word, flags, layout, &Zcm2::field},
    VERTA_ZCM2(VERTA_ZCM2_ENTRY)
#undef VERTA_ZCM2_ENTRY
};
// Adding or dropping a member in the list must be matched here, or the build stops.
static_assert(std::size(kMembers) == 152);

// Members with a part of their own.
constexpr int kMemberCnt = 19;
// READ gives this table at least nz records, even when its file holds fewer.
constexpr int kMemberBahyo = 212;
constexpr int kMemberFsb = 135;
constexpr int kMemberCrsl = 123;
constexpr int kMemberWhqy = 75;
constexpr int kMemberWhqt = 76;
constexpr int kWhqtAllocRows = 4;
constexpr int kCom0Storeys = 472;  // 16-bit storey count in the COM0 record

// The 109 slots of the dump, in its order.
constexpr const char* kCm2dsetDumpOrder[] = {
    "CNT",   "CNEL",  "BSP",   "BSL",   "BML",    "SWL",    "SPL",   "JZAK",  "WWL",   "WLL",   "BOW",
    "SOW",   "CWD",   "CSW",   "CGD",   "CBMQ",   "GCMQ",   "CNF",   "HKOU",  "WSL",   "KJM",   "CCO",
    "GCO",   "OWD",   "KRL",   "AAB",   "PLOS",   "OLD",    "WHQX",  "CRG",   "GRG",   "FLR",   "FCX",
    "FCY",   "FGX",   "FGY",   "FBX",   "FBY",    "FWX",    "FWY",   "FRX",   "FRY",   "FDX",   "FDY",
    "FKX",   "FKY",   "LO1",   "LO2",   "LO3",    "LO4",    "LO5",   "SGX",   "SGY",   "SCX",   "SCY",
    "SWX",   "SWY",   "SBX",   "SBY",   "SPX",    "SPY",    "SCMX",  "SCMY",  "SGMX",  "SGMY",  "CMQ2",
    "SEN_M", "JYU_M", "BOLT_M", "JOINT_M", "SUM_M", "DAN",   "GKAI",  "MBG",   "SPGDX", "SPGDY", "SPGUX",
    "SPGUY", "SPGKO", "JOILK", "GRCL",  "GRSL",   "SRL",    "GLB",   "RCG",   "RCGK",  "RCG2",  "SRCG",
    "SRCGK", "SSG",   "SSGK",  "CKAI",  "MBC",    "STC",    "SPCDX", "SPCDY", "SPCUX", "SPCUY", "SPCKO",
    "CRCL",  "CRCLTS", "CRSL", "RCC",   "RCCK",   "RCC2",   "SRCC",  "SRCCK", "SSC",   "SSK",
};
static_assert(std::size(kCm2dsetDumpOrder) == 109);

// Gives null for an unknown member; each caller tests for that.
const Cm2Entry* find(int member) {
  const int i = ds_index_of(kMembers, member);
  return i < 0 ? nullptr : &kMembers[i];
}

// Returns a reference into ZCM2, so assigning through it changes the shared slot itself.
void*& slot_of(const Cm2Entry& e) { return ZCM2.*e.slot; }

int no_memory(const Cm2Entry& e, bool alloc) {
  af_trace("== Malloc Eroor !! in %s(%s) ==\n", e.word, alloc && e.alloc_tag ? e.alloc_tag : e.tag);
  return -1;
}

void file_not_found(int member) { af_trace("=====<< File not find MNO[%d] >>=======\n", member); }

void cnt_trace(int step) { af_trace("cm2dset(MCNT)======(%d)\n", step); }

// READ of a table: the file's records in a zero-filled block (bahyo at least nz records).
int read_table(int nz, const Cm2Entry& e, void*& m) {
  const bool cnt = e.member == kMemberCnt;
  const int count = af_rcnt(e.kind);
  if (cnt) {
    af_trace("rcnt=[%d]\n", count);
    cnt_trace(3);
  }
  // With nz = 5 and 3 records in the file, the bahyo block gets 5 records: 3 read and 2 left zero.
  // For other tables the floor of 0 also turns a negative count into an empty table.
  const int least = e.member == kMemberBahyo ? nz : 0;
  const int64_t records = std::max(count, least);
  // An empty table is no error: the result is 0 and the slot stays null, so callers must test the
  // pointer as well as the result.
  if (records < 1) {
    if (!(e.flags & kCm2Silent)) file_not_found(e.member);
    return 0;
  }
  if (cnt) cnt_trace(4);
  m = ds_table_block(records, e.rsize);
  if (cnt) {
    cnt_trace(5);
    af_trace("malloc size=[%d]\n", static_cast<int>(std::min<int64_t>(records * e.rsize, INT32_MAX)));
  }
  if (!m) return no_memory(e, false);
  if (cnt) cnt_trace(6);
  // Reads only what the file holds, not the padded number of records. A bahyo block with an empty
  // file stays all zero.
  if (count >= 1) ds_read_into(e.kind, 0, m, records * e.rsize, count);
  if (cnt) cnt_trace(7);
  return 0;
}

// Start record of a reader, held to what an int can say (no file holds more).
int first_record(int64_t r) { return static_cast<int>(std::clamp<int64_t>(r, 0, INT32_MAX)); }

// The two rows of WHQT: row 0 nz records from nz·(ny + 1); row 1 n records from
// n·(nx + ny + 3), n the storeys of COM0 when it is held and gives more than 0 (at most the
// nz + 2 places of the row), else nz.
void read_whqt(int nx, int ny, int nz, int kind, uint8_t** rows) {
  // With ny = 3 and nz = 5, row 0 starts at record 20.
  frmread2b(1, nz, rows, kind, first_record(int64_t{nz} * (int64_t{ny} + 1)));
  int64_t n = nz;
  if (const void* com0 = ds_com0()) {
    // Copied out byte by byte because the record is a raw block; a storey count of 0 or less
    // leaves n at nz.
    int16_t storeys;
    std::memcpy(&storeys, static_cast<const uint8_t*>(com0) + kCom0Storeys, sizeof storeys);
    if (storeys > 0) n = storeys;
  }
  // Only the number read is cut to the row's length; the start record still uses the full n. With
  // nx = 4, ny = 3, nz = 5 and 6 storeys in COM0, row 1 reads 6 records from record 60 into its 7
  // places.
  const int64_t places = int64_t{nz} + 2;
  frmread2b(1, static_cast<int>(std::min(n, places)), rows + 1, kind,
            first_record(n * (int64_t{nx} + ny + 3)));
}

// Makes the row array, stores it in the slot, then fills it. WHQT, FSB and WHQY each differ in how
// they fill; the rest start at record 0.
int read_rows(int nx, int ny, int nz, const Cm2Entry& e, void*& m) {
  const DsRowLayout& s = *e.layout.rows;
  if (e.member == kMemberCrsl) af_trace("ZZZZZ[%d]\n", nz);
  auto** rows = ds_rows_make(s, nx, ny, nz, e.rsize);
  if (!rows) return no_memory(e, false);
  m = rows;
  if (e.member == kMemberWhqt) {
    read_whqt(nx, ny, nz, e.kind, rows);
  } else if (e.member == kMemberFsb) {
    // With no records in the file the rows are kept but not filled, so the member is still held.
    if (af_rcnt(e.kind) != 0) ds_rows_fill(s, nx, ny, nz, rows, e.kind, 0);
  } else {
    // With ny = 3 and nz = 5, WHQY starts at record 25. The product is made in 64 bits and then
    // held to the int range.
    const int64_t first = e.member == kMemberWhqy ? int64_t{nz} * (int64_t{ny} + 2) : 0;
    ds_rows_fill(s, nx, ny, nz, rows, e.kind, first_record(first));
  }
  return 0;
}

// Does nothing but trace when the slot is already held, and does not compare the sizes, so new nx,
// ny or nz take effect only after a free. Returns -1 when memory runs out.
int cm2dset_read_member(int nx, int ny, int nz, const Cm2Entry& e) {
  void*& m = slot_of(e);
  const bool cnt = e.member == kMemberCnt;
  if (cnt) cnt_trace(1);
  int result = 0;
  if (!m) {
    if (cnt) cnt_trace(2);
    switch (e.shape) {
      case T: result = read_table(nz, e, m); break;
      case R: result = read_rows(nx, ny, nz, e, m); break;
      case G: {
        auto*** g = ds_grid_make(*e.layout.grid, nx, ny, nz, kDsShapeCaller, e.rsize);
        if (!g) return no_memory(e, false);
        m = g;
        ds_grid_fill(*e.layout.grid, nx, ny, nz, g, e.kind);
        break;
      }
    }
    if (result != 0) return result;
    if (cnt) cnt_trace(8);
  }
  if (cnt) cnt_trace(9);
  return result;
}

// Makes a block without reading a file. A held slot is kept, with a warning and result 0, so the
// old block is neither lost nor resized.
int alloc_member(int nx, int ny, int nz, const Cm2Entry& e) {
  void*& m = slot_of(e);
  if (m) {
    af_trace("WARNING:MF[%d] MALLOC ALEREADY KEEP==>MALLOC CANCELL !!\n", e.member);
    return 0;
  }
  switch (e.shape) {
    case T:
      // For flat tables nz is the number of records wanted, not a storey count. Below 1 nothing is
      // made, and the result is still 0.
      if (nz < 1) {
        if (e.flags & kCm2ReportEmpty) file_not_found(e.member);
        return 0;
      }
      m = ds_table_block(nz, e.rsize);
      break;
    case G: m = ds_grid_make(*e.layout.grid, nx, ny, nz, kDsShapeCaller, e.rsize); break;
    case R:
      if (e.member == kMemberWhqt) {
        // WHQT gets four rows here but only the two of its layout in READ, so code that uses rows
        // 2 and 3 needs the ALLOC form.
        m = ds_alloc2(kWhqtAllocRows, ds_extent(kNz2, nx, ny, nz), e.rsize);
      } else {
        m = ds_rows_make(*e.layout.rows, nx, ny, nz, e.rsize);
      }
      break;
  }
  return m ? 0 : no_memory(e, true);
}

// The casts rely on the block having been made by the same shape. Clearing the slot lets a later
// READ load again and keeps ALLOC from cancelling.
void free_member(const Cm2Entry& e) {
  void*& m = slot_of(e);
  switch (e.shape) {
    case T: ds_release(m); break;
    case G: ds_free3(0, 0, 0, 0, static_cast<uint8_t***>(m)); break;
    case R: ds_free2(0, 0, static_cast<uint8_t**>(m)); break;
  }
  m = nullptr;
}

}  // namespace

// The meaning of nz depends on the mode and shape. An unknown member, or ALLOC on one without the
// flag, is only traced and gives 0, so -1 means just one thing: memory ran out.
int cm2dset(int nx, int ny, int nz, int member, int mode) {
  const Cm2Entry* e = find(member);
  switch (mode) {
    case kDsRead:
      if (!e) {
        af_trace("=====<<<< PARA ERROR in CM2DSET[%d]\n", member);
        return 0;
      }
      return cm2dset_read_member(nx, ny, nz, *e);
    case kDsAlloc:
      if (!e || !(e->flags & kCm2Alloc)) {
        af_trace("=====<<<<(222) PARA ERROR in CM2DSET[%d]\n", member);
        return 0;
      }
      return alloc_member(nx, ny, nz, *e);
    case kDsFree:
      if (!e) {
        af_trace("=====<<<<(111) PARA ERROR in CM2DSET[%d]\n", member);
        return 0;
      }
      free_member(*e);
      return 0;
    default:
      return 0;
  }
}

int ds_dump_cm2() {
  DsDumpLine lines[std::size(kCm2dsetDumpOrder)];
  for (size_t i = 0; i < std::size(kCm2dsetDumpOrder); ++i) {
    lines[i] = {kCm2dsetDumpOrder[i], nullptr};
    // Slots are matched by field name; a name that matches no field would be dumped as a null
    // member.
    for (const Cm2Entry& e : kMembers)
      if (std::strcmp(e.field, kCm2dsetDumpOrder[i]) == 0) lines[i].member = slot_of(e);
  }
  return ds_dump("CM2", "ZCM2", lines, static_cast<int>(std::size(kCm2dsetDumpOrder)));
}

int ds_clear2() {
  cm2_reset();
  return 0;
}

// Gives the address of the slot, not the block, so the caller can see or replace the pointer. The
// slot itself may hold null.
void** cm2_slot(int member) {
  const Cm2Entry* e = find(member);
  return e ? &slot_of(*e) : nullptr;
}

bool cm2_has_alloc(int member) {
  const Cm2Entry* e = find(member);
  return e && (e->flags & kCm2Alloc);
}

// Unknown members give -1 because 0 is a real file kind.
int cm2_kind(int member) {
  const Cm2Entry* e = find(member);
  return e ? e->kind : -1;
}

int cm2_rsize(int member) {
  const Cm2Entry* e = find(member);
  return e ? e->rsize : 0;
}

// Frees each member in the table. The COM0 slot that read_whqt uses belongs to the CM0 set and is
// left alone.
void cm2_reset() {
  for (const Cm2Entry& e : kMembers) free_member(e);
}
