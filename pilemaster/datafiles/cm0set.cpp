// CM0 common-record data set.
#include "pilemaster/datafiles/cm0set.h"

#include <array>
#include <cstring>
#include <iterator>

#include "common/storage/af_files.h"
#include "common/storage/af_trace.h"
#include "pilemaster/datafiles/ds_sets.h"
#include "pilemaster/datafiles/gx_files.h"

namespace {

// A member of the common group: its kind, record size, how many records it holds, its
// failure number and its name in the dump (null: not dumped).
enum class Count : uint8_t {
  kFirst,    // record 0
  kFifteen,  // 15 records
  kMax16,    // MAX's 16-bit value at max_at
  kMax32,    // MAX's 32-bit value at max_at
  kLevels,   // L = COM0's 16-bit values at 472 and 474 added, plus 1
  kFile,     // the file's record count
};

struct Cm0Entry {
  int16_t kind;
  int32_t rsize;
  Count count;
  int16_t max_at;
  int8_t failure;
  const char* dump_name;
};

constexpr Cm0Entry kCommon[kCm0MemberCount] = {
    /* MAX  */ {37, 224, Count::kFirst, 0, 7, "MAX"},
    /* COM0 */ {20, 504, Count::kFirst, 0, 1, "COM0"},
    /* COM1 */ {21, 184, Count::kFirst, 0, 2, "COM1"},
    /* COM2 */ {22, 108, Count::kFirst, 0, 3, "COM2"},
    /* COM4 */ {24, 5936, Count::kFirst, 0, 4, "COM4"},
    /* CTL1 */ {34, 1432, Count::kFirst, 0, 5, "CTL1"},
    /* CTL2 */ {35, 416, Count::kFirst, 0, 6, "CTL2"},
    /* FCDF */ {32, 264, Count::kLevels, 0, 8, "FCDF"},
    /* FCDJ */ {220, 144, Count::kLevels, 0, 9, nullptr},
    /* SINS */ {29, 8, Count::kFile, 0, 9, nullptr},
    /* CSTL */ {44, 92, Count::kMax16, 2, 9, "CSTL"},
    /* CLL  */ {45, 48, Count::kMax16, 4, 10, "CLL"},
    /* GSTL */ {46, 188, Count::kMax16, 10, 11, "GSTL"},
    /* GRL  */ {47, 88, Count::kMax16, 12, 12, "GRL"},
    /* CDT  */ {49, 40, Count::kMax32, 48, 13, "CDT"},
    /* GDT  */ {58, 40, Count::kMax32, 68, 14, "GDT"},
    /* CONC */ {0, 104, Count::kFifteen, 0, 15, "CONC"},
    /* SSSS */ {2, 136, Count::kFifteen, 0, 16, "SSSS"},
    /* RAIN */ {1, 72, Count::kFifteen, 0, 17, "RAIN"},
    /* WAND */ {129, 5888, Count::kFirst, 0, 18, nullptr},
};

// The order in which a missing block is looked for after the allocations.
constexpr Cm0Member kCheckOrder[] = {kCm0Wand, kCm0Com0, kCm0Com1, kCm0Com2, kCm0Com4, kCm0Ctl1,
                                     kCm0Ctl2, kCm0Cstl, kCm0Cll,  kCm0Gstl, kCm0Grl,  kCm0Cdt,
                                     kCm0Gdt,  kCm0Conc, kCm0Ssss, kCm0Rain};

constexpr Cm0Member kDumpOrder[] = {kCm0Com0, kCm0Com1, kCm0Com2, kCm0Com4, kCm0Fcdf, kCm0Ctl1,
                                    kCm0Ctl2, kCm0Max,  kCm0Cstl, kCm0Cll,  kCm0Gstl, kCm0Grl,
                                    kCm0Cdt,  kCm0Gdt,  kCm0Conc, kCm0Ssss, kCm0Rain};

// The master group: kind read (0: not read), records read, block bytes.
struct MasterBlock {
  int16_t kind;
  int8_t records;
  int32_t bytes;
};
// The first block takes V8COM3.DAT, whose record is the block's 268 bytes.
constexpr MasterBlock kMasters[kCm0MasterBlocks] = {
    {23, 1, 268},   {30, 10, 2800}, {31, 10, 2120}, {3, 10, 1920}, {5, 10, 1280},
    {6, 10, 1360},  {7, 10, 1600},  {4, 10, 1720},  {0, 0, 1600},
};

// Section group first records: kind and block bytes (10 records).
struct SectionBlock {
  Cm0Section member;
  int16_t kind;
  int32_t bytes;
};
constexpr SectionBlock kSections[] = {{kCm0Cse, 48, 1400}, {kCm0Gsex, 56, 800}, {kCm0Gsey, 57, 800}};

struct Cm0State {
  std::array<void*, kCm0MemberCount> common{};
  std::array<uint8_t*, kCm0SectionCount> sections{};
  std::array<void*, kCm0MasterBlocks> masters{};
};
Cm0State g_cm0;

template <typename T>
void release(T*& p) {
  ds_release(p);
  p = nullptr;
}

int16_t i16_at(const void* rec, int at) {
  int16_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(rec) + at, sizeof v);
  return v;
}

int32_t i32_at(const void* rec, int at) {
  int32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(rec) + at, sizeof v);
  return v;
}

// Records a member is given (below 1: it stays none).
int64_t records_of(const Cm0Entry& e) {
  const void* max = g_cm0.common[kCm0Max];
  const void* com0 = g_cm0.common[kCm0Com0];
  switch (e.count) {
    case Count::kFirst: return 1;
    case Count::kFifteen: return 15;
    case Count::kMax16: return i16_at(max, e.max_at);
    case Count::kMax32: return i32_at(max, e.max_at);
    case Count::kLevels: return int64_t{i16_at(com0, 472)} + i16_at(com0, 474) + 1;
    case Count::kFile: return af_rcnt(e.kind);
  }
  return 0;
}

// Allocates a member: false when its block could not be had (a count below 1 is not).
bool allocate(Cm0Member m) {
  const Cm0Entry& e = kCommon[m];
  const int64_t n = records_of(e);
  if (n < 1) return true;
  if (n > kCm0MaxBlock / e.rsize) return false;
  g_cm0.common[m] = ds_table_block(n, e.rsize);
  return g_cm0.common[m] != nullptr;
}

void read_member(Cm0Member m) {
  void* block = g_cm0.common[m];
  if (!block) return;
  const Cm0Entry& e = kCommon[m];
  const int64_t n = records_of(e);
  if (e.count == Count::kFirst)
    ds_read_first(e.kind, block, e.rsize);
  else
    ds_read_into(e.kind, 0, block, n * e.rsize, static_cast<int>(n));
}

int fail(int number) {
  cmfree();
  return number;
}

// Number of records r·s·t of a flat array, -1 when a factor is negative or it overflows.
int64_t records3(int64_t r, int64_t s, int64_t t) {
  int64_t a, b;
  if (r < 0 || s < 0 || t < 0 || __builtin_mul_overflow(r, s, &a) || __builtin_mul_overflow(a, t, &b)) return -1;
  return b;
}

// The blocks of a flat reader, made all or none.
struct FlatBlocks {
  uint8_t* block[2] = {nullptr, nullptr};
  ~FlatBlocks() {
    ds_release(block[0]);
    ds_release(block[1]);
  }
};

// Loads a grid file and makes n blocks of the given record counts: 0, or the reader's
// failure number after its message.
int flat_start(int kind, GxFile& f, FlatBlocks& out, const int64_t* records, int n) {
  if (!f.load(kind)) {
    af_trace("Malloc Error in af_gxread(1)\n");
    return -1;
  }
  for (int i = 0; i < n; ++i) {
    out.block[i] = static_cast<uint8_t*>(ds_table_block(records[i], f.rsize));
    if (!out.block[i]) {
      af_trace("Malloc Error in af_gxread(%d)\n", i + 2);
      return -(i + 2);
    }
  }
  return 0;
}

// Stores a new block in a section member, releasing what it held.
void keep(Cm0Section s, uint8_t*& block) {
  ds_release(g_cm0.sections[s]);
  g_cm0.sections[s] = block;
  block = nullptr;
}

// GSEX and GSEY (or WSEX and WSEY) from a line-pair file; storeys: the file holds nz storeys.
int flat_lines(int kind, Cm0Section xs, Cm0Section ys, int nx, int ny, int nz, bool storeys) {
  GxFile f;
  FlatBlocks b;
  const int64_t records[] = {records3(nx, int64_t{nz} + 1, int64_t{ny} + 1), records3(ny, int64_t{nz} + 1, int64_t{nx} + 1)};
  if (const int r = flat_start(kind, f, b, records, 2)) return r;
  const int rs = f.rsize;
  const int64_t top = storeys ? int64_t{nz} - 1 : nz;
  for (int64_t s = 0; s <= nz; ++s) {
    if (top - s < 0) continue;  // the slot past the file's storeys stays zero
    for (int64_t i = 0; i <= ny; ++i)
      for (int64_t k = 0; k < nx; ++k)
        f.copy(b.block[0] + ((int64_t{i} * (int64_t{nz} + 1) + s) * nx + k) * rs, gx_xspan(nx, ny, top - s, i, k));
    for (int64_t i = 0; i <= nx; ++i)
      for (int64_t k = 0; k < ny; ++k)
        f.copy(b.block[1] + ((int64_t{i} * (int64_t{nz} + 1) + s) * ny + k) * rs, gx_yspan(nx, ny, top - s, i, k));
  }
  keep(xs, b.block[0]);
  keep(ys, b.block[1]);
  return 0;
}

}  // namespace

void*& ds_com0() { return g_cm0.common[kCm0Com0]; }

int cm0_load() {
  for (void*& p : g_cm0.common) release(p);
  if (!allocate(kCm0Max)) {
    af_trace("=====<<<<   MAX File not found !!  >>>>=======\n");
    return fail(7);
  }
  if (ds_read_first(37, g_cm0.common[kCm0Max], kCommon[kCm0Max].rsize) != 0)
    std::memset(g_cm0.common[kCm0Max], 0, static_cast<size_t>(kCommon[kCm0Max].rsize));

  std::array<bool, kCm0MemberCount> missing{};
  for (Cm0Member m : {kCm0Com0, kCm0Com1, kCm0Com2, kCm0Com4, kCm0Ctl1, kCm0Ctl2, kCm0Cstl, kCm0Cll, kCm0Gstl,
                      kCm0Grl, kCm0Cdt, kCm0Gdt, kCm0Conc, kCm0Ssss, kCm0Rain, kCm0Wand})
    missing[m] = !allocate(m);
  for (Cm0Member m : kCheckOrder) {
    if (!missing[m]) continue;
    if (m == kCm0Wand) af_trace("wand malloc error\n");
    return fail(kCommon[m].failure);
  }

  // Blocks come zero-filled; COM0 gives the lengths of FCDF and FCDJ.
  ds_read_first(20, g_cm0.common[kCm0Com0], kCommon[kCm0Com0].rsize);
  for (Cm0Member m : {kCm0Fcdf, kCm0Fcdj, kCm0Sins})
    if (!allocate(m)) return fail(kCommon[m].failure);

  for (Cm0Member m : {kCm0Com1, kCm0Com2, kCm0Com4, kCm0Ctl1, kCm0Ctl2, kCm0Sins, kCm0Fcdf, kCm0Fcdj, kCm0Cstl,
                      kCm0Cll, kCm0Gstl, kCm0Grl, kCm0Cdt, kCm0Gdt, kCm0Conc, kCm0Ssss, kCm0Rain})
    read_member(m);
  if (ds_read_first(129, g_cm0.common[kCm0Wand], kCommon[kCm0Wand].rsize) != 0) af_trace(" V8WAND read error\n");
  return 0;
}

int cmfree() {
  af_trace("(2)START CMFREE !!\n");
  for (void*& p : g_cm0.common) release(p);
  af_trace("(2)END !!\n");
  return 0;
}

int cm0_load_sections() {
  cm0_free_sections();
  for (const SectionBlock& s : kSections) {
    g_cm0.sections[s.member] = static_cast<uint8_t*>(ds_calloc(static_cast<size_t>(s.bytes)));
    if (!g_cm0.sections[s.member]) {
      cm0_free_sections();
      return static_cast<int>(&s - kSections) + 1;
    }
  }
  for (const SectionBlock& s : kSections) ds_read_into(s.kind, 0, g_cm0.sections[s.member], s.bytes, 10);
  return 0;
}

int cm0_free_sections() {
  for (uint8_t*& p : g_cm0.sections) release(p);
  return 0;
}

int cm0_load_masters() {
  cm0_free_masters();
  for (int64_t i = 0; i < kCm0MasterBlocks; ++i) {
    g_cm0.masters[i] = ds_calloc(static_cast<size_t>(kMasters[i].bytes));
    if (!g_cm0.masters[i]) {
      cm0_free_masters();
      return i + 1;
    }
  }
  for (int64_t i = 0; i < kCm0MasterBlocks; ++i) {
    const MasterBlock& b = kMasters[i];
    if (b.records == 1)
      ds_read_first(b.kind, g_cm0.masters[i], b.bytes);
    else if (b.records > 1)
      ds_read_into(b.kind, 0, g_cm0.masters[i], b.bytes, b.records);
  }
  return 0;
}

int cm0_free_masters() {
  for (void*& p : g_cm0.masters) release(p);
  return 0;
}

int af_gxread(int nx, int ny, int nz) { return flat_lines(kGxKindLines, kCm0Gsex, kCm0Gsey, nx, ny, nz, false); }

int af_gxread2(int nx, int ny, int nz) { return flat_lines(kGxKindWalls, kCm0Wsex, kCm0Wsey, nx, ny, nz, true); }

int af_gxread3(int nx, int ny, int nz) {
  GxFile f;
  FlatBlocks b;
  const int64_t records = records3(nx, int64_t{nz} + 1, ny);
  if (const int r = flat_start(kGxKindPanels, f, b, &records, 1)) return r;
  for (int64_t s = 0; s <= nz; ++s)
    for (int64_t j = 0; j < ny; ++j)
      for (int64_t k = 0; k < nx; ++k)
        f.copy(b.block[0] + ((s * ny + j) * nx + k) * f.rsize, gx_panel(nx, ny, nz - s, j, k));
  keep(kCm0Sse, b.block[0]);
  return 0;
}

int af_gxread4(int nx, int ny, int nz) {
  GxFile f;
  FlatBlocks b;
  const int64_t records = records3(int64_t{nx} + 1, int64_t{nz} + 1, int64_t{ny} + 1);
  if (const int r = flat_start(kGxKindNodes, f, b, &records, 1)) return r;
  for (int64_t s = 0; s <= nz; ++s)
    for (int64_t j = 0; j <= ny; ++j)
      for (int64_t k = 0; k <= nx; ++k)
        f.copy(b.block[0] + ((s * (int64_t{ny} + 1) + j) * (int64_t{nx} + 1) + k) * f.rsize, gx_node(nx, ny, nz - s, j, k));
  keep(kCm0Cse, b.block[0]);
  return 0;
}

int ds_free_gx1() {
  release(g_cm0.sections[kCm0Cse]);
  return 0;
}

int ds_free_gx2() {
  release(g_cm0.sections[kCm0Gsex]);
  release(g_cm0.sections[kCm0Gsey]);
  return 0;
}

int ds_free_gx3() {
  release(g_cm0.sections[kCm0Sse]);
  return 0;
}

int ds_free_gx4() {
  release(g_cm0.sections[kCm0Wsex]);
  release(g_cm0.sections[kCm0Wsey]);
  return 0;
}

int ds_dump_cm0() {
  DsDumpLine lines[std::size(kDumpOrder)];
  for (size_t i = 0; i < std::size(kDumpOrder); ++i)
    lines[i] = {kCommon[kDumpOrder[i]].dump_name, g_cm0.common[kDumpOrder[i]]};
  return ds_dump("CM0", "CM0", lines, static_cast<int>(std::size(kDumpOrder)));
}

void* cm0_member(Cm0Member m) { return m >= 0 && m < kCm0MemberCount ? g_cm0.common[m] : nullptr; }

uint8_t* cm0_section(Cm0Section s) { return s >= 0 && s < kCm0SectionCount ? g_cm0.sections[s] : nullptr; }

void* cm0_master(int block) { return block >= 0 && block < kCm0MasterBlocks ? g_cm0.masters[block] : nullptr; }

void cm0_reset() {
  for (void*& p : g_cm0.common) release(p);
  cm0_free_sections();
  cm0_free_masters();
}
