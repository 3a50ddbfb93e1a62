// Project database: the table catalogue, the slots, opening and closing table files with
// the limit of open tables, and the piecewise transfer of records.
#include "common/storage/wfc_tables.h"
#include "common/storage/wfc_hold.h"
#include "common/storage/wfc_read_into.h"

#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/process.h"
#include "common/platform/text.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/tables/ccpm.h"
#include "common/tables/rcnt.h"

// Headers and records are little-endian memory images.
static_assert(std::endian::native == std::endian::little);

namespace {

struct CatalogueEntry {
  int16_t id;
  const char* name;
  int32_t rsize;
  int32_t hint;
};

// The tables every program of the suite knows: id, name, record size, capacity hint.
constexpr CatalogueEntry kCatalogue[] = {
    {0, "RCNT", 88, 0},
    {1, "IDSEG", 36, 0},
    {2, "P_SEG", 96, 0},
    {3, "W_SEG", 148, 0},
    {4, "S_SEG", 232, 0},
    {5, "A_SEG", 28, 0},
    {6, "WKIBO", 76, 1},
    {7, "CCPM", 296, 1},
    {8, "SYSTRP", 384, 1},
    {9, "W_SEG2", 88, 0},
    {20, "WEBASE", 1372, 1},
    {21, "WEKST", 60, 22},
    {22, "WKAI", 52, 22},
    {23, "WSPX", 44, 100},
    {24, "WSPY", 44, 100},
    {25, "JIS_K", 108, 1},
    {26, "GR_PRS", 48, 1},
    {27, "SNOWS", 56, 1},
    {28, "SL_GO", 40, 1},
    {29, "OUR_K", 56, 1},
    {30, "HAN_I", 56, 21},
    {31, "KI_WL", 52, 21},
    {32, "SO_GS", 40, 21},
    {33, "KI_QI", 68, 21},
    {34, "S_S", 44, 21},
    {35, "O_WARI", 96, 21},
    {36, "WKOUZSN", 56, 22},
    {37, "GHAN", 56, 1},
    {38, "SO_GP", 56, 50},
    {39, "GDXY", 60, 1},
    {40, "CDK", 80, 1},
    {41, "CSKI", 88, 1},
    {42, "WIND", 56, 21},
    {50, "WLIST", 56, 400},
    {51, "SLIST", 88, 400},
    {52, "KLIST", 256, 400},
    {53, "GLIST", 60, 400},
    {54, "TLIST", 104, 400},
    {55, "CTLST", 64, 400},
    {56, "SLKL", 72, 400},
    {57, "KI_MC", 80, 21},
    {58, "HOSF", 36, 1},
    {59, "KI_HOXY", 40, 21},
    {60, "KI_MG", 80, 21},
    {61, "ALOD", 64, 400},
    {62, "GDLIST", 52, 400},
    {63, "KSLIST", 776, 400},
    {64, "FTPIL", 3780, 400},
    {65, "FTPIND", 44, 400},
    {66, "KST", 1440, 1},
    {67, "FTOUTP", 660, 1},
    {68, "FTKYOPI", 384, 1},
    {69, "FTFTIN", 440, 400},
    {70, "WL_ELM", 6480, 0},
    {71, "GL_ELM", 36, 0},
    {74, "SLC", 404, 1},
    {75, "WK_ELM", 40, 0},
    {76, "WK_TTL", 32, 0},
    {77, "KMM", 72, 400},
    {78, "SLC2", 404, 1},
    {79, "KW_KJGW", 208, 1},
    {80, "KW_KJCW", 52, 1},
    {81, "IRCG", 22, 0},
    {82, "HFTBL", 252, 1},
    {83, "CHKRSL", 176, 1},
    {85, "WL_SQAR", 2468, 1},
    {86, "KW_KJGW2", 208, 1},
    {87, "KW_KJCW2", 52, 1},
    {88, "KW_KJGW_SAT", 144, 1},
    {89, "KW_KJCW_SAT", 20, 1},
    {101, "MCONC", 92, 400},
    {102, "MTETSU", 52, 400},
    {103, "MLOAD", 76, 400},
    {104, "MLWLL", 64, 400},
    {105, "MLGIR", 72, 400},
    {106, "MHIWLL", 80, 400},
    {107, "MHIGIR", 94, 400},
    {108, "SISIN_MAST", 206584, 6},
    {121, "KICNT", 28, 1},
    {122, "KW_KJG", 356, 32000},
    {123, "KW_KJC", 120, 3200},
    {124, "KW_STOR", 48, 3200},
    {125, "KW_GOSTC", 56, 3200},
    {126, "KW_GOSTG", 56, 3200},
    {127, "KW_SUI", 44, 50},
    {128, "KW_JIS", 84, 50},
    {129, "KW_JIST", 52, 1},
    {130, "KW_IAW", 32, 40},
    {131, "KW_2IAW", 64, 40},
    {132, "KW_MTD", 72, 1},
    {133, "KW_HEN", 88, 1},
    {134, "KW_GOU", 80, 1},
    {135, "KW_NEZI", 92, 1},
    {136, "KW_FOG", 80, 1},
    {137, "KW_FOW", 100, 1},
    {138, "WT_CTL", 48, 1},
    {139, "WT_ELM", 240, 1},
    {140, "KW_TAU", 36, 1},
    {141, "KW_YOKO", 340, 1},
    {142, "KW_TATE", 44, 1},
    {143, "WTJT", 24, 1},
    {144, "KW_KJG_SAT", 124, 32000},
    {145, "KW_KJC_SAT", 68, 3200},
    {146, "MOKUP", 2048, 1},
    {147, "KW_GSEPA", 28, 1},
    {148, "KW_OVH", 48, 1},
    {150, "KW_GDAW", 1352, 1},
    {151, "KW_CDAW", 1296, 1},
    {152, "CKW_PCW", 212, 1},
    {153, "CKW_PCG", 644, 1},
    {154, "CKW_TR", 168, 1},
    {155, "CKW_KAI", 192, 1},
    {156, "KW_GDAWB", 1352, 1},
    {157, "KW_CDAWB", 1296, 1},
    {158, "KW_WARN", 336, 1},
    {159, "KW_EDMS", 176, 1},
    {160, "KW_GDAWN", 1352, 1},
    {161, "KW_CDAWN", 1296, 1},
    {162, "KW_GDAWH", 1352, 1},
    {163, "KW_WIND", 68, 1},
    {164, "KW_CHIHAN", 56, 1},
    {165, "S_KIHON", 172, 1},
    {166, "FTSIGX", 4688, 1},
    {167, "FTSIGY", 4688, 1},
    {168, "FTS_SUI", 672, 1},
    {169, "K_PSAN", 1220, 1},
    {170, "KW_KJG2", 356, 32000},
    {171, "KW_KJC2", 120, 3200},
    {172, "KW_BETA", 1244, 1},
    {173, "KW_BTS", 956, 1},
    {174, "KW_BTB", 168, 1},
    {175, "T_DKISO", 2856, 1},
    {176, "KW_FOGKM", 424, 1},
    {177, "KW_BETAN", 1244, 1},
    {178, "KW_BTSN", 956, 1},
    {179, "KM_GDAW", 1884, 1},
    {180, "KW_BTBN", 168, 1},
    {181, "OUT_MEMO", 752, 1},
    {182, "DRAW", 320, 1},
    {183, "FTVERP", 2312, 1},
    {184, "FK5FOA", 40, 1},
    {185, "FK5FOB", 56, 1},
    {186, "FK5FOC", 28, 1},
    {187, "FK5FOD", 64, 1},
    {188, "FK5FOE", 72, 1},
    {189, "FK5FOF", 72, 1},
    {190, "FK5FOG", 32, 1},
    {191, "FK5FOH", 28, 1},
    {192, "FK5FOI", 72, 1},
    {193, "FK5FOJ", 88, 1},
    {194, "FK5FOK", 72, 1},
    {195, "FK5FOL", 64, 1},
    {196, "FK5FOM", 48, 1},
    {197, "FK5FON", 88, 1},
    {198, "FK5FOO", 88, 1},
    {199, "BOX_INP", 1120, 400},
    {200, "BOX_OUTPUT", 170252, 1},
};
static_assert(std::size(kCatalogue) == 157);

const CatalogueEntry* catalogue(int16_t id) {
  for (const CatalogueEntry& e : kCatalogue)
    if (e.id == id) return &e;
  return nullptr;
}

bool valid_id(int16_t id) { return id >= 0 && id < kWfcSlots; }

// The slot's name as text, bounded by its field.
std::string slot_name(const TableHeader& h) { return std::string(h.name, strnlen(h.name, kWfcNameSize)); }

// The first failed write of the run, kept for the end of the step.
WfcWriteFailure g_failure;
bool g_write_failed = false;

void note_write_failure(int16_t id, int error) {
  if (g_write_failed) {
    g_failure.count++;
    return;
  }
  g_write_failed = true;
  g_failure = WfcWriteFailure{};
  std::memcpy(g_failure.table, wfc_state().slots[id].name, kWfcNameSize);
  g_failure.table[kWfcNameSize - 1] = 0;
  g_failure.error = error;
  g_failure.count = 1;
  // What the run wrote before stands on no whole result: the journal puts it all back.
  g_failure.rolled_back = wfc_journal_halted() || (!wfc_journal_stopped() && wfc_journal_halt(error) != 0);
  g_failure.journal = !g_failure.rolled_back && wfc_journal_stopped() != 0;
}

int open_table(int16_t id, bool create);
int close_tables(bool keep_held);

// The open file of id, opening the table on demand; nullptr when it has none. A table about
// to be written is made when missing, even by a reader.
FILE* open_file(int16_t id, bool writing = false) {
  if (!valid_id(id)) return nullptr;
  WfcState& s = wfc_state();
  if (!s.files[id]) open_table(id, writing || !s.reader);
  return s.files[id];
}

// Checks a header read from a table file of size bytes: its name the catalogue's, its data
// offset 40, its record size positive and its record count within the file. *file_rsize
// receives the file's record size, or the catalogue's for a file that holds no records.
bool header_fits(const TableHeader& disk, int64_t size, const CatalogueEntry& def, int32_t* file_rsize) {
  if (strnlen(disk.name, kWfcNameSize) == kWfcNameSize || std::strcmp(disk.name, def.name) != 0) return false;
  if (disk.offset != kWfcHeaderSize || disk.rsize <= 0 || disk.rcount < 0) return false;
  if (disk.rcount > (size - kWfcHeaderSize) / disk.rsize) return false;
  *file_rsize = disk.rcount > 0 ? disk.rsize : def.rsize;
  return true;
}

// Reads and checks the header of an existing table file. An empty file leaves the slot as
// it is. A header is taken only when its name is the catalogue's, its data offset 40, its
// record size positive and its record count within the file: the name builds paths and the
// size and count place the records. The slot keeps the catalogue's record size, the size of
// a record in the callers' buffers; *file_rsize receives the file's, except for a file that
// holds no records, which takes the catalogue's.
bool load_header(FILE* f, const CatalogueEntry& def, TableHeader& slot, int32_t* file_rsize) {
  if (fseeko(f, 0, SEEK_END) != 0) return false;
  int64_t size = ftello(f);
  if (size < 0 || fseeko(f, 0, SEEK_SET) != 0) return false;
  if (size == 0) return true;
  TableHeader disk;
  if (size < kWfcHeaderSize || fread(&disk, sizeof disk, 1, f) != 1) return false;
  static const TableHeader never_closed{};
  if (std::memcmp(&disk, &never_closed, sizeof disk) == 0) {
    // Records were written but the program ended before the first close gave the file its
    // header: keep the catalogue's layout and count the whole records that are there.
    slot.rcount = static_cast<int32_t>(std::min<int64_t>((size - kWfcHeaderSize) / slot.rsize, INT32_MAX));
    return true;
  }
  if (!header_fits(disk, size, def, file_rsize)) return false;
  slot.rcount = disk.rcount;
  slot.offset = disk.offset;
  slot.hint = disk.hint;
  slot.flags = static_cast<uint8_t>(disk.flags | kWfcDefined);  // it is a catalogue table
  return true;
}

// Reads bytes at the current position in pieces; each piece goes through a scratch block
// so that a failed piece leaves its part of the buffer as it was. Several pieces are asked of
// the file in one call: the pieces read whole before a failure reach the buffer, as they
// would piece by piece.
int get_bytes(int16_t id, int64_t bytes, void* buffer) {
  WfcState& s = wfc_state();
  FILE* f = valid_id(id) ? s.files[id] : nullptr;
  if (!f) return -1;
  if (bytes < 0) {
    wfc_logf("%s seek=%ld read %d.bytes error\n", slot_name(s.slots[id]).c_str(), static_cast<long>(bytes), 0);
    return -1;
  }
  constexpr int64_t kPiecesPerCall = 8;
  // Never destroyed: a program's static object may read a table from its destructor at exit.
  static std::vector<char>& scratch = *new std::vector<char>;
  const int64_t chunk = std::min(bytes, kPiecesPerCall * kWfcPiece);
  if (static_cast<int64_t>(scratch.size()) < chunk) scratch.resize(static_cast<size_t>(chunk));
  const int64_t whole = bytes / kWfcPiece * kWfcPiece;  // the bytes of the full pieces
  char* p = static_cast<char*>(buffer);
  for (int64_t done = 0; done < bytes;) {
    const int64_t want = std::min(chunk, bytes - done);
    const int64_t got = static_cast<int64_t>(fread(scratch.data(), 1, static_cast<size_t>(want), f));
    if (got == want) {
      std::memcpy(p + done, scratch.data(), static_cast<size_t>(got));
      done += got;
      continue;
    }
    // The pieces read whole go to the buffer; the piece that failed does not.
    const int64_t kept = std::min((done + got) / kWfcPiece * kWfcPiece, whole) - done;
    if (kept > 0) std::memcpy(p + done, scratch.data(), static_cast<size_t>(kept));
    if (done + kept < whole) {
      wfc_logf("%s BYTE_PER read error\n", slot_name(s.slots[id]).c_str());
    } else {
      wfc_logf("%s seek=%ld read %d.bytes error\n", slot_name(s.slots[id]).c_str(), static_cast<long>(bytes), 0);
    }
    return -1;
  }
  return static_cast<int>(bytes - whole);
}

// Writes n bytes at pos of the stream's file, each call of the system counted (a stream would
// cut them into calls of its own): the stream then stands after them. The bytes written.
int64_t write_at(FILE* f, int64_t pos, const void* bytes, int64_t n) {
  if (fflush(f) != 0) return 0;  // the stream holds nothing read ahead or left to write
  int64_t done = 0;
  while (done < n) {
    const ssize_t w = plat::call_pwrite(fileno(f), static_cast<const char*>(bytes) + done, static_cast<size_t>(n - done),
                                        static_cast<off_t>(pos + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += w;
  }
  const int saved = errno;
  fseeko(f, pos + done, SEEK_SET);
  if (done < n) errno = saved ? saved : ENOSPC;
  return done;
}

// Writes bytes at the current position in pieces and flushes; *written receives the bytes
// known to be written. The pieces go to the file in one call, the same bytes in the same
// order; a failure is told of the piece it stopped in, as piece by piece. *landed, when
// given, receives the bytes that reached the file, whole pieces or not.
int put_bytes(int16_t id, int64_t bytes, const void* buffer, int64_t* written, int64_t* landed = nullptr) {
  WfcState& s = wfc_state();
  *written = 0;
  if (landed) *landed = 0;
  FILE* f = valid_id(id) ? s.files[id] : nullptr;
  if (!f) return -1;
  std::string name = slot_name(s.slots[id]);
  if (bytes < 0) {
    wfc_logf("%s seek=%ld write error\n", name.c_str(), 0L);
    return -1;
  }
  const int64_t whole = bytes / kWfcPiece * kWfcPiece;  // the bytes of the full pieces
  errno = 0;
  const int64_t pos = ftello(f);
  int64_t put = 0;
  if (bytes > 0) {
    // The old bytes go into the journal first; without it nothing is written.
    int error = pos < 0 ? errno : wfc_journal_cover(s.slots[id].name, fileno(f), pos, pos + bytes, buffer);
    if (!error) error = wfc_journal_sync();
    if (!error && !plat::fault_point(plat::FaultCall::write)) error = errno;
    if (error) {
      wfc_journal_refused(s.slots[id].name);
      errno = error;
    } else {
      wfc_journal_writing(s.slots[id].name, fileno(f), pos, buffer, bytes);
      put = write_at(f, pos, buffer, bytes);
      if (put < bytes) wfc_journal_fell_short(s.slots[id].name, put == 0);
    }
  }
  if (landed) *landed = put;
  if (put < bytes) {
    note_write_failure(id, errno);
    *written = std::min(put / kWfcPiece * kWfcPiece, whole);  // the pieces written whole
    if (*written < whole) {
      wfc_logf("%s BYTE_PER write error\n", name.c_str());
    } else {
      wfc_logf("%s seek=%ld write error\n", name.c_str(), static_cast<long>(*written));
    }
    return -1;
  }
  if (fflush(f) != 0) {
    note_write_failure(id, errno);
    *written = whole;
    wfc_logf("%s seek=%ld write error\n", name.c_str(), static_cast<long>(*written));
    return -1;
  }
  *written = bytes;
  return static_cast<int>(bytes - whole);
}

// File offset of record i of table id: records lie in the file at the file's record size.
int64_t record_offset(int16_t id, int64_t i) {
  const WfcState& s = wfc_state();
  return static_cast<int64_t>(s.slots[id].offset) + i * s.file_rsize[id];
}

// The header that the close of open table id writes: the slot's (the open flag stays set in
// the file) with the file's record size.
TableHeader closing_header(int16_t id) {
  const WfcState& s = wfc_state();
  TableHeader disk = s.slots[id];
  disk.handle = 0;
  disk.rsize = s.file_rsize[id];
  return disk;
}

// Positions the file at record first; false for a negative index or a failed seek.
bool seek_record(FILE* f, int16_t id, int32_t first) {
  if (first < 0) return false;
  return fseeko(f, record_offset(id, first), SEEK_SET) == 0;
}

// Block cache of the open tables. The programs read and write records one at a time, by row,
// by column and back and forth between levels; each transfer would otherwise be a seek and a
// system call. Aligned blocks of the open files are held in memory, shared by all tables, the
// least recently used going first when the cache is full. A held block holds what the file
// will hold once the table is flushed: the file's bytes, zeros past the file's end (a gap that
// a write leaves reads as zeros) and the writes not yet in the file.
//
// Writes land in their blocks and reach the file when the table is flushed: when it is closed,
// defined again or deleted, when the project is selected, when the layer is reset, before a
// child program starts, at exit and when a block holding writes must make room. A flush writes
// the table's held bytes in file order, each run of adjacent bytes in one call, so that a
// program killed on the way leaves every file as a prefix of what it was to hold; the header,
// which counts the records, reaches the file only at close, after the records. Transfers larger
// than a block, at the current position or of a file of another record size go to the file
// itself, after the table's held bytes; the table's blocks then go. Nothing else changes a file
// while it is open.
constexpr int64_t kCacheBlock = 65536;
constexpr size_t kCacheBlocks = 1024;  // 64 MB at most, shared by all tables
size_t g_cache_limit = kCacheBlocks;

struct CachedBlock {
  int16_t id = -1;
  int64_t number = 0;                 // file offset / kCacheBlock
  int64_t dirty_from = 0, dirty_to = 0;  // bytes of the block the file does not hold yet
  std::vector<char> bytes;            // kCacheBlock bytes
};
using BlockList = std::list<CachedBlock>;

BlockList g_blocks;  // every held block, the most recently used first

// A table's records held whole in memory (wfc_hold): each record's bytes but its longest run
// of zeros, one after another, and where each begins and its run of zeros.
struct HeldRecords {
  struct Place {
    uint64_t at;          // in bytes
    uint32_t zeros_at;    // the run of zeros left out, from the record's start
    uint32_t zeros;       // its length
  };
  int32_t rsize = 0;
  std::vector<Place> places;
  std::vector<char> bytes;
};

struct TableCache {
  std::unique_ptr<HeldRecords> held;  // by wfc_hold, until a write or a close
  std::unordered_map<int64_t, BlockList::iterator> blocks;  // by number
  std::set<int64_t> dirty;  // numbers of the blocks that hold writes
  int64_t disk = 0;         // the file's length
  int64_t size = 0;         // its length once the held writes reach it
  int64_t stream = -1;      // where the file would stand after a transfer served here; -1 it stands right
  bool failed = false;      // a flush failed: the file may lack records the slot counts
  bool header_read = false;  // the file had a header when opened: on_disk holds it
  TableHeader on_disk{};
  pid_t owner = 0;          // the process that opened the file (a forked copy writes nothing)
};

TableCache g_cache[kWfcSlots];

void forget_blocks(int16_t id) {
  TableCache& c = g_cache[id];
  for (auto& [number, at] : c.blocks) g_blocks.erase(at);
  c.blocks.clear();
  c.dirty.clear();
}

void forget_cache(int16_t id) {
  forget_blocks(id);
  g_cache[id] = TableCache{};
}

// Takes the file's length as the table's, as after a transfer of the file itself.
void sizes_from_file(int16_t id, FILE* f) {
  struct stat st;
  TableCache& c = g_cache[id];
  if (fstat(fileno(f), &st) == 0) c.disk = c.size = st.st_size;
}

// Writes bytes [from, to) of id's held blocks to the file at their place, in calls of at most
// IOV_MAX pieces; a longer run is cut at a record boundary. 0, or the system's error number
// when a call fails (ENOSPC where a call writes nothing and says no more).
int write_run(int16_t id, int fd, int64_t from, int64_t to) {
  const TableCache& c = g_cache[id];
  const int64_t rsize = std::max<int32_t>(wfc_state().file_rsize[id], 1);
  std::vector<iovec> pieces;
  std::vector<WfcImage> images;  // each piece's block, when the call writes all it holds
  while (from < to) {
    int64_t end = to;
    if ((to - from) / kCacheBlock + 2 > IOV_MAX) {
      end = from + (IOV_MAX - 2) * kCacheBlock;
      const int64_t boundary = kWfcHeaderSize + (end - kWfcHeaderSize) / rsize * rsize;
      if (boundary > from) end = boundary;
    }
    pieces.clear();
    images.clear();
    for (int64_t at = from; at < end;) {
      const int64_t number = at / kCacheBlock, start = number * kCacheBlock;
      const int64_t upto = std::min(end, start + kCacheBlock);
      CachedBlock& b = *c.blocks.at(number);
      pieces.push_back({b.bytes.data() + (at - start), static_cast<size_t>(upto - at)});
      // The file's block is the held one once the call landed, unless the call stops short of its writes.
      const bool whole = at <= start + b.dirty_from && upto >= start + b.dirty_to;
      images.push_back(whole ? WfcImage{b.bytes.data(), start, kCacheBlock} : WfcImage{});
      at = upto;
    }
    if (!plat::fault_point(plat::FaultCall::write)) return ENOSPC;
    const char* name = wfc_state().slots[id].name;
    wfc_journal_writing(name, fd, from, pieces.data(), static_cast<int>(pieces.size()), images.data());
    const ssize_t w = plat::call_pwritev(fd, pieces.data(), static_cast<int>(pieces.size()), static_cast<off_t>(from));
    if (w != end - from) wfc_journal_fell_short(name, w <= 0);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return errno ? errno : EIO;
    if (w == 0) return ENOSPC;
    from += w;
  }
  return 0;
}

// Writes the held bytes of id to its file in file order; the blocks stay, holding the file's
// bytes. -1 (run-log line, the table's blocks let go, its count lowered to the whole records
// the file holds) when a write fails.
int flush_table(int16_t id) {
  TableCache& c = g_cache[id];
  FILE* f = wfc_state().files[id];
  if (c.dirty.empty() || !f) return 0;
  int error = 0;
  int64_t run_from = -1, run_to = -1;
  // The journal takes the old bytes the held blocks change first, and reaches the disk once.
  const char* name = wfc_state().slots[id].name;
  for (int64_t number : c.dirty) {
    const CachedBlock& b = *c.blocks.at(number);
    const int64_t start = number * kCacheBlock;
    if (!error)
      error = wfc_journal_cover(name, fileno(f), start + b.dirty_from, start + b.dirty_to, b.bytes.data() + b.dirty_from);
  }
  if (!error) error = wfc_journal_sync();
  for (int64_t number : c.dirty) {
    CachedBlock& b = *c.blocks.at(number);
    const int64_t from = number * kCacheBlock + b.dirty_from, to = number * kCacheBlock + b.dirty_to;
    if (run_to != from) {
      if (run_from >= 0 && !error) error = write_run(id, fileno(f), run_from, run_to);
      run_from = from;
    }
    run_to = to;
  }
  if (run_from >= 0 && !error) error = write_run(id, fileno(f), run_from, run_to);
  if (error) {
    wfc_journal_refused(name);
    if (run_from < 0) run_from = 0;
    TableHeader& h = wfc_state().slots[id];
    wfc_logf("%s seek=%ld write error\n", slot_name(h).c_str(), static_cast<long>(run_from));
    note_write_failure(id, error);
    forget_blocks(id);
    sizes_from_file(id, f);
    c.failed = true;
    // The records that did not reach the file are not counted: what is read back, and the
    // header written at close, agree with the file.
    const int64_t whole = (c.disk - h.offset) / std::max(wfc_state().file_rsize[id], 1);
    h.rcount = static_cast<int32_t>(std::clamp<int64_t>(whole, 0, std::max(h.rcount, 0)));
    return -1;
  }
  for (int64_t number : c.dirty) c.blocks.at(number)->dirty_from = c.blocks.at(number)->dirty_to = 0;
  c.dirty.clear();
  c.disk = std::max(c.disk, c.size);
  return 0;
}

// The block number of id, held now as the most recently used; read from the file when it was
// not held. nullptr when the file cannot be read there.
CachedBlock* held_block(int16_t id, FILE* f, int64_t number) {
  TableCache& c = g_cache[id];
  if (auto at = c.blocks.find(number); at != c.blocks.end()) {
    g_blocks.splice(g_blocks.begin(), g_blocks, at->second);
    return &*at->second;
  }
  std::vector<char> bytes;
  while (g_blocks.size() >= g_cache_limit) {  // the least recently used block makes room
    CachedBlock& last = g_blocks.back();
    const int16_t owner = last.id;
    // Held writes go in file order with the table's others; a failed flush lets them all go.
    if (last.dirty_to > last.dirty_from && flush_table(owner) != 0) continue;
    g_cache[owner].blocks.erase(last.number);
    bytes.swap(last.bytes);
    g_blocks.pop_back();
  }
  bytes.assign(static_cast<size_t>(kCacheBlock), 0);
  const int64_t start = number * kCacheBlock;
  for (int64_t got = 0, want = std::min(kCacheBlock, c.disk - start); got < want;) {
    const ssize_t r = pread(fileno(f), bytes.data() + got, static_cast<size_t>(want - got), static_cast<off_t>(start + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return nullptr;
    if (r == 0) break;  // the file is shorter than it was: the rest reads as zeros
    got += r;
  }
  g_blocks.push_front(CachedBlock{id, number, 0, 0, std::move(bytes)});
  c.blocks[number] = g_blocks.begin();
  return &g_blocks.front();
}

// Serves bytes at file offset pos from the blocks; false when the file will not hold them all
// or cannot be read (the caller then reads the file itself and reports as it does).
// Serves n records from first out of the held copy; false when the table is not held or does
// not hold them all.
bool held_read(int16_t id, int32_t first, int32_t n, void* buffer) {
  const HeldRecords* h = g_cache[id].held.get();
  if (!h || first < 0 || n <= 0 || h->rsize != wfc_state().slots[id].rsize ||
      static_cast<int64_t>(first) + n > static_cast<int64_t>(h->places.size()))
    return false;
  char* out = static_cast<char*>(buffer);
  for (int32_t i = 0; i < n; ++i, out += h->rsize) {
    const HeldRecords::Place& p = h->places[static_cast<size_t>(first) + i];
    const char* in = h->bytes.data() + p.at;
    std::memcpy(out, in, p.zeros_at);
    std::memset(out + p.zeros_at, 0, p.zeros);
    std::memcpy(out + p.zeros_at + p.zeros, in + p.zeros_at, static_cast<size_t>(h->rsize) - p.zeros_at - p.zeros);
  }
  g_cache[id].stream = record_offset(id, static_cast<int64_t>(first) + n);
  return true;
}

bool cached_read(int16_t id, FILE* f, int64_t pos, int64_t bytes, void* buffer) {
  TableCache& c = g_cache[id];
  if (pos < 0 || pos + bytes > c.size) return false;
  char* out = static_cast<char*>(buffer);
  for (int64_t at = pos; at < pos + bytes;) {
    const int64_t number = at / kCacheBlock, start = number * kCacheBlock;
    const int64_t upto = std::min(pos + bytes, start + kCacheBlock);
    const CachedBlock* b = held_block(id, f, number);
    if (!b) return false;
    std::memcpy(out + (at - pos), b->bytes.data() + (at - start), static_cast<size_t>(upto - at));
    at = upto;
  }
  c.stream = pos + bytes;
  return true;
}

// Holds bytes written at file offset pos in the blocks; false when a block cannot be read (the
// caller then writes the file itself: what was held reaches it first and is overwritten).
bool cached_write(int16_t id, FILE* f, int64_t pos, int64_t bytes, const void* data) {
  TableCache& c = g_cache[id];
  const char* in = static_cast<const char*>(data);
  for (int64_t at = pos; at < pos + bytes;) {
    const int64_t number = at / kCacheBlock, start = number * kCacheBlock;
    const int64_t upto = std::min(pos + bytes, start + kCacheBlock);
    CachedBlock* b = held_block(id, f, number);
    if (!b) return false;
    std::memcpy(b->bytes.data() + (at - start), in + (at - pos), static_cast<size_t>(upto - at));
    if (b->dirty_to <= b->dirty_from) {
      b->dirty_from = at - start;
      b->dirty_to = upto - start;
    } else {
      b->dirty_from = std::min(b->dirty_from, at - start);
      b->dirty_to = std::max(b->dirty_to, upto - start);
    }
    c.dirty.insert(number);
    c.size = std::max(c.size, upto);
    at = upto;
  }
  c.stream = pos + bytes;
  return true;
}

// Before a transfer of the file itself: the table's held bytes reach the file, and the file
// stands where the last transfer served from the blocks left it.
bool to_file(int16_t id, FILE* f) {
  flush_table(id);
  TableCache& c = g_cache[id];
  if (c.stream < 0) return true;
  const int64_t at = c.stream;
  c.stream = -1;
  return fseeko(f, at, SEEK_SET) == 0;
}

// A table whose file holds records of another size than the catalogue's (written by another
// release, or damaged) moves each record on its own: the smaller of the two sizes, at the
// record's place in the file. The rest of a record read is zero; the rest of a record in the
// file keeps what it holds, and a record written past the end of the file is made whole.

// Reads n records from first into out, records of the catalogue's size; -1 at the first
// record that cannot be read (its part of out stays as it was). The stream then stands at
// the record after the last.
int read_resized(int16_t id, FILE* f, int32_t first, int32_t n, char* out) {
  const WfcState& s = wfc_state();
  const int32_t size = s.slots[id].rsize;
  const int32_t part = std::min(size, s.file_rsize[id]);
  for (int32_t i = 0; i < n; i++, out += size) {
    const int64_t at = record_offset(id, static_cast<int64_t>(first) + i);
    if (part > kCacheBlock || !cached_read(id, f, at, part, out)) {
      g_cache[id].stream = -1;
      if (fseeko(f, at, SEEK_SET) != 0) {
        wfc_logf("%s Read Seek Error\n", slot_name(s.slots[id]).c_str());
        return -1;
      }
      if (get_bytes(id, part, out) < 0) return -1;
    }
    std::memset(out + part, 0, static_cast<size_t>(size - part));
  }
  g_cache[id].stream = record_offset(id, static_cast<int64_t>(first) + n);
  return static_cast<int>(static_cast<int64_t>(n) * size % kWfcPiece);
}

// Writes n records of the catalogue's size from in at first; *whole receives the records
// that the file now holds whole. -1 at the first failure.
int write_resized(int16_t id, FILE* f, int32_t first, int32_t n, const char* in, int64_t* whole) {
  const WfcState& s = wfc_state();
  const int32_t size = s.slots[id].rsize;
  const int32_t part = std::min(size, s.file_rsize[id]);
  const std::string name = slot_name(s.slots[id]);
  int rc = 0;
  int32_t done = 0;  // records whose part was written
  for (; done < n; done++, in += size) {
    const int64_t at = record_offset(id, static_cast<int64_t>(first) + done);
    int64_t written = 0;
    if (fseeko(f, at, SEEK_SET) != 0) {
      wfc_logf("%s Write Seek Err\n", name.c_str());
      rc = -1;
      break;
    }
    if (put_bytes(id, part, in, &written) < 0) {
      rc = -1;
      break;
    }
  }
  const int64_t from = record_offset(id, first), end = record_offset(id, static_cast<int64_t>(first) + done);
  struct stat st;
  bool grown = true;
  if (rc == 0 && fstat(fileno(f), &st) == 0 && st.st_size < end) {
    wfc_journal_growing(s.slots[id].name, end);
    grown = plat::call_ftruncate(fileno(f), end) == 0;
    if (!grown) wfc_journal_fell_short(s.slots[id].name, true);
  }
  if (rc == 0 && (fstat(fileno(f), &st) != 0 || !grown)) {
    note_write_failure(id, errno);
    wfc_logf("%s seek=%ld write error\n", name.c_str(), static_cast<long>(end - from));
    rc = -1;
  }
  forget_blocks(id);  // the file itself changed
  sizes_from_file(id, f);
  *whole = fstat(fileno(f), &st) == 0 ? std::clamp<int64_t>((st.st_size - from) / s.file_rsize[id], 0, done) : 0;
  return rc < 0 ? -1 : static_cast<int>(static_cast<int64_t>(n) * size % kWfcPiece);
}

}  // namespace

// Helpers shared with the path module.

void wfc_forget_caches() {
  for (int id = 0; id < kWfcSlots; id++) forget_cache(static_cast<int16_t>(id));
}

void wfc_note_journal_failure(const char* name, int error) {
  if (g_write_failed) {
    g_failure.count++;
    g_failure.journal = true;
    return;
  }
  g_write_failed = true;
  g_failure = WfcWriteFailure{};
  if (name) std::strncpy(g_failure.table, name, kWfcNameSize - 1);
  g_failure.error = error;
  g_failure.count = 1;
  g_failure.journal = true;
}

namespace {

// Bytes [from, from + n) of the open table id as it reads now: its held blocks, else its file
// (zeros past the file's end). False when the file cannot be read there.
bool held_bytes(int16_t id, FILE* f, int64_t from, int64_t n, char* out) {
  const TableCache& c = g_cache[id];
  for (int64_t at = from; at < from + n;) {
    const int64_t number = at / kCacheBlock, start = number * kCacheBlock;
    const int64_t upto = std::min(from + n, start + kCacheBlock);
    char* into = out + (at - from);
    if (auto b = c.blocks.find(number); b != c.blocks.end()) {
      std::memcpy(into, b->second->bytes.data() + (at - start), static_cast<size_t>(upto - at));
    } else {
      std::memset(into, 0, static_cast<size_t>(upto - at));
      for (int64_t got = 0, want = std::min(upto, c.disk) - at; got < want;) {
        const ssize_t r = pread(fileno(f), into + got, static_cast<size_t>(want - got), static_cast<off_t>(at + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return false;
        if (r == 0) break;  // shorter than it was: zeros stand for what is not there
        got += r;
      }
    }
    at = upto;
  }
  return true;
}

// The records of table id as the program holds them, into t; false when they cannot be taken
// whole or would not be held again as they are.
bool take_table(int16_t id, const CatalogueEntry& def, WfcUnsaved::Table& t) {
  const WfcState& s = wfc_state();
  t.id = id;
  if (FILE* f = s.files[id]) {
    if (s.file_rsize[id] != def.rsize) return false;
    t.rcount = std::max(s.slots[id].rcount, 0);
    t.records.resize(static_cast<size_t>(t.rcount) * static_cast<size_t>(def.rsize));
    return held_bytes(id, f, record_offset(id, 0), static_cast<int64_t>(t.records.size()), t.records.data());
  }
  // Written under the journal and closed since: the file holds what the program wrote.
  FILE* f = plat::file_open_plain(wfc_table_path(s.project, def.name), "rb");
  if (!f) return false;
  TableHeader slot = s.slots[id];
  slot.rsize = def.rsize;
  slot.rcount = 0;
  int32_t file_rsize = def.rsize;
  bool ok = load_header(f, def, slot, &file_rsize) && file_rsize == def.rsize && slot.rcount >= 0;
  if (ok) {
    t.rcount = slot.rcount;
    t.records.resize(static_cast<size_t>(t.rcount) * static_cast<size_t>(def.rsize));
    ok = fseeko(f, kWfcHeaderSize, SEEK_SET) == 0 && fread(t.records.data(), 1, t.records.size(), f) == t.records.size();
  }
  std::fclose(f);
  return ok;
}

}  // namespace

WfcUnsaved wfc_unsaved() {
  wfc_journal_forget_put_back();
  WfcUnsaved out;
  const WfcState& s = wfc_state();
  if (g_write_failed || wfc_journal_stopped()) return out;  // what the run lost is told already
  size_t blocks = 0;
  for (const CatalogueEntry& e : kCatalogue) {
    const TableCache& c = g_cache[e.id];
    const TableHeader header = s.files[e.id] ? closing_header(e.id) : TableHeader{};
    const bool held = s.files[e.id] && (!c.dirty.empty() || !c.header_read ||
                                        std::memcmp(&header, &c.on_disk, sizeof header) != 0);
    if (!held && !wfc_journal_touches(e.name)) continue;
    if (e.rsize > kCacheBlock || out.tables.size() + 1 > static_cast<size_t>(kWfcMaxOpen - 1)) return {};
    WfcUnsaved::Table t;
    if (!take_table(e.id, e, t)) return {};
    if (!t.records.empty()) {
      const int64_t from = kWfcHeaderSize, to = from + static_cast<int64_t>(t.records.size());
      blocks += static_cast<size_t>((to - 1) / kCacheBlock - from / kCacheBlock + 1);
    }
    if (blocks > g_cache_limit / 2) return {};
    out.tables.push_back(std::move(t));
  }
  out.taken = true;
  return out;
}

bool wfc_hold_unsaved(const WfcUnsaved& unsaved) {
  const bool put_back = wfc_journal_put_back();
  wfc_journal_forget_put_back();
  if (!put_back || !unsaved.taken) return false;
  WfcState& s = wfc_state();
  auto there = [&s](const WfcUnsaved::Table& t) {
    return plat::file_exists(wfc_table_path(s.project, wfc_catalogue_name(t.id)));
  };
  // Looked at before anything is held: a table the run made went with the put-back, and making
  // it again would be a write.
  for (const WfcUnsaved::Table& t : unsaved.tables)
    if (t.rcount > 0 && !there(t)) return false;
  for (const WfcUnsaved::Table& t : unsaved.tables)
    if (there(t) && (!open_file(t.id) || s.file_rsize[t.id] != s.slots[t.id].rsize)) return false;
  for (const WfcUnsaved::Table& t : unsaved.tables) {
    if (!s.files[t.id]) continue;
    FILE* f = s.files[t.id];
    if (!t.records.empty() &&
        !cached_write(t.id, f, record_offset(t.id, 0), static_cast<int64_t>(t.records.size()), t.records.data()))
      return false;
    s.slots[t.id].rcount = t.rcount;
  }
  return true;
}

void wfc_let_go_tables() {
  WfcState& s = wfc_state();
  for (int id = 0; id < kWfcSlots; id++) {
    forget_cache(static_cast<int16_t>(id));
    if (s.files[id]) fclose(s.files[id]);
    s.files[id] = nullptr;
    wfc_define(static_cast<int16_t>(id));
  }
  s.open_count = 0;
}

void wfc_set_cache_limit(size_t blocks) {
  g_cache_limit = blocks ? std::max<size_t>(blocks, 2) : kCacheBlocks;
  wfc_flush();
  while (g_blocks.size() > g_cache_limit) forget_blocks(g_blocks.back().id);
}

const WfcWriteFailure* wfc_write_failure() { return g_write_failed ? &g_failure : nullptr; }

void wfc_clear_write_failure() { g_write_failed = false; }

std::string wfc_write_reason(int error) { return plat::write_reason(error); }

int wfc_flush() {
  int rc = 0;
  for (int id = 0; id < kWfcSlots; id++)
    if (flush_table(static_cast<int16_t>(id)) != 0) rc = -1;
  return rc;
}

namespace {

// Before a child program starts and at exit: the held records reach the files (the headers
// stay as they are). A forked copy of the program writes nothing.
void flush_own_tables() {
  for (int id = 0; id < kWfcSlots; id++)
    if (g_cache[id].owner == wfc_own_pid()) flush_table(static_cast<int16_t>(id));
  wfc_commit();  // a forked copy commits nothing
  wfc_log_flush();  // a failure's line, should the log have gone before
}

}  // namespace

std::string wfc_project_dir(int16_t n) { return plat::sformat("%szd%03d", wfc_state().datadir.c_str(), n); }

std::string wfc_table_path(int16_t n, const char* name) {
  return plat::sformat("%szd%03d\\%s.DAT", wfc_state().datadir.c_str(), n, name);
}

const char* wfc_catalogue_name(int16_t id) {
  const CatalogueEntry* e = catalogue(id);
  return e ? e->name : nullptr;
}

// The table functions.

int wfc_define(int16_t id) {
  if (!valid_id(id)) return 0;
  WfcState& s = wfc_state();
  if (s.files[id]) {  // let go of the file, its records written; its header is not rewritten
    flush_table(id);
    fclose(s.files[id]);
    s.files[id] = nullptr;
    forget_cache(id);
    if (s.open_count > 0) s.open_count--;
  }
  TableHeader& h = s.slots[id];
  std::memset(&h, 0, sizeof h);
  h.offset = kWfcHeaderSize;
  if (const CatalogueEntry* e = catalogue(id)) {
    std::strncpy(h.name, e->name, kWfcNameSize - 1);
    h.rsize = e->rsize;
    h.hint = e->hint;
    h.flags = kWfcDefined;
  }
  s.file_rsize[id] = h.rsize;
  return 0;
}

int wfc_select(int16_t n) {
  WfcState& s = wfc_state();
  for (int id = 0; id < kWfcSlots; id++) wfc_define(static_cast<int16_t>(id));
  wfc_commit();  // what was written in the project before stands
  s.project = n;
  s.open_count = 0;
  wfc_stage_settle(wfc_project_dir(n));  // files replaced together: all or none
  wfc_journal_recover(n);  // a program ended before its commit: its tables go back
  return 0;
}

int wfc_open(int16_t id) { return open_table(id, !wfc_state().reader); }

namespace {

// wfc_open, making a missing table file only when create is set: otherwise the table stays
// closed and empty (-1, the slot still defined, nothing logged).
int open_table(int16_t id, bool create) {
  WfcState& s = wfc_state();
  const CatalogueEntry* def = valid_id(id) ? catalogue(id) : nullptr;
  std::string path = def ? wfc_table_path(s.project, def->name) : "";
  // Looked at first, so that a missing table never closes the tables open.
  if (!create && def && !plat::file_exists(path)) return -1;
  // At the limit the tables close, but a held table stays open with its records in memory: it
  // holds no write (a write ends the hold), so its close would change nothing in its file, and
  // a program that holds a table reads it all through its run.
  if (s.open_count > kWfcMaxOpen - 1) close_tables(true);
  if (!valid_id(id)) return 0;
  TableHeader& h = s.slots[id];
  if (!(h.flags & kWfcDefined) || !def) return 0;
  if (s.files[id]) return 0;  // already open: its slot holds newer values than the file
  FILE* f = plat::file_open_plain(path, "r+b");
  s.file_rsize[id] = def->rsize;  // a new or empty file takes the catalogue's layout
  bool ok = true;
  if (f) {
    setvbuf(f, nullptr, _IONBF, 0);  // every piece reaches the file at once
    ok = load_header(f, *def, h, &s.file_rsize[id]);
    if (!ok) {
      fclose(f);
      f = nullptr;
    }
  } else if (errno == ENOENT && create) {
    // Only a table that is not there is made: a file that exists but cannot be opened
    // (permissions, a read-only medium) holds the project's records and stays as it is.
    if (wfc_journal_create(def->name) == 0) f = plat::file_open_plain(path, "w+b");
    if (f) setvbuf(f, nullptr, _IONBF, 0);
  } else if (errno == ENOENT) {
    return -1;  // gone since it was looked at: still a table this reader does not make
  }
  if (!f) {
    h.flags = static_cast<uint8_t>(h.flags & ~kWfcDefined);
    wfc_logf("%s File Open Error\n", def->name);
    return -1;
  }
  s.files[id] = f;
  h.flags |= kWfcOpen;
  s.open_count++;
  forget_cache(id);
  sizes_from_file(id, f);
  g_cache[id].owner = wfc_own_pid();
  // The header as the file holds it: a close that would write the same bytes writes nothing.
  g_cache[id].header_read = g_cache[id].disk >= kWfcHeaderSize &&
                            pread(fileno(f), &g_cache[id].on_disk, sizeof(TableHeader), 0) == sizeof(TableHeader);
  static const bool registered = [] {
    std::atexit(flush_own_tables);
    plat::add_before_start(flush_own_tables);
    wfc_catch_signals();
    return true;
  }();
  (void)registered;
  return 0;
}

}  // namespace

int wfc_close_all() { return close_tables(false); }

namespace {

// Closes the tables open; with keep_held the held tables stay open when they are few enough to
// leave room for others under the limit.
int close_tables(bool keep_held) {
  WfcState& s = wfc_state();
  int held_open = 0;
  for (int id = 0; keep_held && id < kWfcSlots; id++)
    if (s.files[id] && g_cache[id].held) held_open++;
  keep_held = keep_held && held_open <= kWfcMaxOpen / 2;
  int rc = 0;
  for (int id = 0; id < kWfcSlots; id++) {
    FILE* f = s.files[id];
    if (!f || (keep_held && g_cache[id].held)) continue;
    // The records first, then the header that counts them; where records did not reach the
    // file, the header counts only the whole records it holds.
    const bool flushed = flush_table(static_cast<int16_t>(id)) == 0 && !g_cache[id].failed;
    const bool header_read = g_cache[id].header_read;
    const TableHeader on_disk = g_cache[id].on_disk;
    s.files[id] = nullptr;
    forget_cache(static_cast<int16_t>(id));
    TableHeader& h = s.slots[id];
    TableHeader disk = closing_header(static_cast<int16_t>(id));
    struct stat st;
    if (!flushed) {
      rc = -1;
      const int64_t whole = fstat(fileno(f), &st) == 0 ? (st.st_size - kWfcHeaderSize) / std::max(disk.rsize, 1) : 0;
      disk.rcount = static_cast<int32_t>(std::clamp<int64_t>(whole, 0, std::max(disk.rcount, 0)));
    }
    errno = 0;
    if (header_read && std::memcmp(&disk, &on_disk, sizeof disk) == 0) {  // the file holds it already
      h.flags = static_cast<uint8_t>(h.flags & ~kWfcOpen);
      fclose(f);
      continue;
    }
    int error = wfc_journal_cover(h.name, fileno(f), 0, sizeof disk, &disk);
    if (!error) error = wfc_journal_sync();
    if (!error && !plat::fault_point(plat::FaultCall::write)) error = errno;
    bool landed = false;
    if (!error) {
      wfc_journal_writing(h.name, fileno(f), 0, &disk, sizeof disk);
      landed = write_at(f, 0, &disk, sizeof disk) == static_cast<int64_t>(sizeof disk);
      if (!landed) wfc_journal_fell_short(h.name, false);
    }
    if (error) wfc_journal_refused(h.name);
    if (error || !landed || fflush(f) != 0) {
      note_write_failure(static_cast<int16_t>(id), error ? error : errno);
      wfc_logf("%s 管理ライトエラー\n", slot_name(h).c_str());
      rc = -1;
    }
    h.flags = static_cast<uint8_t>(h.flags & ~kWfcOpen);
    fclose(f);
  }
  s.open_count = keep_held ? held_open : 0;
  wfc_log_flush();  // the end of a step: its log lines go out with its tables
  return rc;
}

}  // namespace

int32_t wfc_rcnt(int16_t id) { return open_file(id) ? wfc_state().slots[id].rcount : 0; }

int32_t wfc_rsize(int16_t id) {
  if (!valid_id(id)) return 0;
  open_file(id);
  return wfc_state().slots[id].rsize;
}

bool wfc_holds_named_record(int16_t id) {
  // A table neither open nor holding records on disk holds no entry; asking it for its count
  // would make its file.
  if (!valid_id(id) || (!wfc_state().files[id] && wfc_stored_rcnt(id) <= 0)) return false;
  const int32_t n = wfc_rcnt(id), size = wfc_rsize(id);
  if (n <= 0 || size <= 0) return false;
  std::vector<uint8_t> record(static_cast<size_t>(size));
  for (int32_t r = 0; r < n; ++r)
    if (wfc_read(id, r, 1, record.data()) != -1 && record[0] != 0) return true;
  return false;
}

TableHeader* wfc_slot(int16_t id) {
  if (!valid_id(id)) {
    static TableHeader empty;
    std::memset(&empty, 0, sizeof empty);
    return &empty;
  }
  open_file(id);
  return &wfc_state().slots[id];
}

namespace {

constexpr int32_t kUnfitting = -1;   // file_count: the file does not fit the layout
constexpr int32_t kUnreadable = -2;  // file_count: the file cannot be read

// The records that the table file at path holds by its header, laid out as def, looked at
// without taking it as a table: 0 for a missing file, kUnfitting when the file does not fit
// the catalogue's layout (see wfc_table_fits), kUnreadable when it is there but cannot be
// read.
int32_t file_count(const CatalogueEntry* def, const std::string& path) {
  FILE* f = plat::file_open_plain(path, "rb");
  if (!f) return errno == ENOENT ? 0 : kUnreadable;  // no file yet: the table is empty
  int32_t count = kUnfitting;
  TableHeader disk;
  // The size and the header straight from the file, past the stream's buffer: each start of a
  // program counts every table of the project, and a stream would read a block of each for
  // the header's 40 bytes, and ask the size of the file twice.
  struct stat st;
  const int64_t size = fstat(fileno(f), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
  const ssize_t got = size >= kWfcHeaderSize ? pread(fileno(f), &disk, sizeof disk, 0) : 0;
  // A file of no bytes never had its header: a table this program made is open, and one
  // that another made and closed has one, so it is a file that lost what it held.
  if (got == static_cast<ssize_t>(sizeof disk)) {
    static const TableHeader never_closed{};
    int32_t file_rsize = def->rsize;
    if (std::memcmp(&disk, &never_closed, sizeof disk) == 0)
      count = static_cast<int32_t>(std::min<int64_t>((size - kWfcHeaderSize) / def->rsize, INT32_MAX));
    else if (header_fits(disk, size, *def, &file_rsize) && file_rsize == def->rsize)
      count = disk.rcount;
  } else if (size < 0 || got < 0) {
    count = kUnreadable;
  }
  fclose(f);
  return count;
}

// The same for the file of table id in the current project: 0 for an open table too.
int32_t stored_count(int16_t id) {
  const CatalogueEntry* def = catalogue(id);
  const WfcState& s = wfc_state();
  if (!def || s.files[id]) return 0;  // an open table's slot is newer than its file
  return file_count(def, wfc_table_path(s.project, def->name));
}

// Whether the file of table id can be opened for reading and writing, looked at without
// creating or changing it: a missing file can be made when its folder takes new files (a
// missing folder is left to the program, as before).
WfcFault access_fault(int16_t id) {
  const CatalogueEntry* def = catalogue(id);
  const WfcState& s = wfc_state();
  if (!def || s.files[id]) return WfcFault::none;
  const std::string path = wfc_table_path(s.project, def->name);
  if (FILE* f = plat::file_open_plain(path, "r+b")) {
    fclose(f);
    return WfcFault::none;
  }
  if (errno == ENOENT) {
    const std::string dir = plat::map_path(wfc_project_dir(s.project));
    struct stat st;
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || access(dir.c_str(), W_OK | X_OK) == 0)
      return WfcFault::none;
    return WfcFault::unwritable;
  }
  if (FILE* f = plat::file_open_plain(path, "rb")) {
    fclose(f);
    return WfcFault::unwritable;
  }
  return WfcFault::unreadable;
}

// The first table that holds fewer records than another table of the project says it must:
// the grid counts of RCNT for the plan tables, and a project record of WKIBO for RCNT's. The
// tables open in this program are newer than their files and are not looked at.
int16_t short_table() {
  const WfcState& s = wfc_state();
  if (s.files[F_RCNT] || s.files[F_WKIBO]) return -1;
  if (wfc_stored_rcnt(F_WKIBO) > 0 && wfc_stored_rcnt(F_RCNT) <= 0) return F_RCNT;
  if (wfc_stored_rcnt(F_RCNT) <= 0) return -1;
  FILE* f = plat::file_open_plain(wfc_table_path(wfc_state().project, "RCNT"), "rb");
  if (!f) return -1;
  Rcnt r{};
  const bool read = fseeko(f, kWfcHeaderSize, SEEK_SET) == 0 && fread(&r, sizeof r, 1, f) == 1;
  fclose(f);
  if (!read) return -1;
  const std::pair<int16_t, int32_t> needs[] = {{F_IDSEG, r.cell_count}, {F_P_SEG, r.node_count},
                                               {F_W_SEG, r.segment_count}, {F_S_SEG, r.panel_count},
                                               {F_A_SEG, r.name_count}};
  for (const auto& [id, count] : needs)
    if (count > 0 && !s.files[id] && wfc_stored_rcnt(id) < count) return id;
  return -1;
}

}  // namespace

int32_t wfc_file_rcnt(int16_t id, const char* path) {
  const CatalogueEntry* def = catalogue(id);
  return def && path ? std::max(file_count(def, path), kUnfitting) : -1;
}

bool wfc_table_fits(int16_t id) { return stored_count(id) != kUnfitting; }

int32_t wfc_stored_rcnt(int16_t id) { return std::max(stored_count(id), 0); }

int16_t wfc_damaged_table() {
  for (const CatalogueEntry& e : kCatalogue)
    if (!wfc_table_fits(e.id)) return e.id;
  return -1;
}

bool wfc_project_holds_tables(int16_t n) {
  const std::string dir = wfc_project_dir(n);
  if (!plat::dir_exists(dir)) return false;
  for (const plat::DirEntry& e : plat::list_dir(dir)) {
    if (e.is_dir || !plat::name_matches("*.DAT", e.name)) continue;
    const std::string stem = e.name.substr(0, e.name.size() - 4);
    for (const CatalogueEntry& c : kCatalogue)
      if (plat::name_matches(c.name, stem)) return true;
  }
  return false;
}

namespace {

// The tables the recognition and the calculation make, with the completion marks of CCPM that
// vouch for them: the recognition's tables underlie every step (all marks), the calculation's
// its own steps (bits 2 to 13). The input program's tables are not among them.
constexpr uint32_t kRecognitionMarks = 0x3FFFu;  // bits 0 to 13
constexpr uint32_t kCalculationMarks = 0x3FFCu;  // bits 2 to 13

uint32_t result_marks(int16_t id) {
  switch (id) {
    case F_WL_ELM: case F_GL_ELM: case F_SLC: case F_WK_ELM: case F_WK_TTL: case F_KW_KJGW: case F_KW_KJCW:
    case F_IRCG: case F_HFTBL: case F_WL_SQAR:
      return kRecognitionMarks;
    case F_KW_KJGW2: case F_KW_KJCW2: case F_KW_KJGW_SAT: case F_KW_KJCW_SAT: case F_FTOUTP: case F_FTKYOPI:
    case F_FTVERP: case F_BOX_OUTPUT:
      return kCalculationMarks;
    default:
      break;
  }
  if (id >= F_KICNT && id <= F_KW_BTBN && id != F_KW_EDMS) return kCalculationMarks;
  if (id >= F_FK5FOA && id <= F_FK5FOO) return kCalculationMarks;
  return 0;
}

// The marks a result table cut short takes with it: those that vouch for it, and the steps run
// only when ticked that read it. The foundations read the forces of the calculation's steps;
// every step, the basement's too, reads the recognition's tables; the basement's own results
// are its table.
uint32_t mended_marks(int16_t id) {
  const uint32_t vouched = result_marks(id);
  uint32_t m = vouched;
  if (vouched & kCalculationMarks) m |= kCcpmFoundationsDone;
  if (vouched == kRecognitionMarks || id == F_BOX_OUTPUT) m |= kCcpmBasementDone;
  return m;
}

// Whether the file of table id holds no bytes or fewer records than its header counts.
bool cut_short(int16_t id) {
  const CatalogueEntry* def = catalogue(id);
  const WfcState& s = wfc_state();
  if (!def || s.files[id]) return false;
  const std::string path = wfc_table_path(s.project, def->name);
  if (plat::file_size(path) == 0) return true;
  return stored_count(id) == kUnfitting;
}

}  // namespace

int wfc_mend_results() {
  if (wfc_journal_broken(wfc_state().project)) return 0;  // nothing is written then
  uint32_t marks = 0;
  int mended = 0;
  for (const CatalogueEntry& e : kCatalogue) {
    const uint32_t m = mended_marks(e.id);
    if (!m || !cut_short(e.id) || !wfc_journal_delete(e.name)) continue;
    wfc_logf("%s のデータが途中で切れています: 未計算として計算し直します\n", e.name);
    marks |= m;
    mended++;
  }
  if (!mended) return 0;
  Ccpm ccpm{};
  if (wfc_stored_rcnt(F_CCPM) > 0 && wfc_table_fits(F_CCPM) && wfc_read(F_CCPM, 0, 1, &ccpm) != -1 &&
      (ccpm.done_bits & marks)) {
    ccpm.done_bits &= ~marks;
    wfc_writ(F_CCPM, 0, 1, &ccpm);
  }
  wfc_close_all();
  wfc_commit();
  return mended;
}

namespace {

// The tables each completion mark's step fills with at least one record for any building the
// input accepts (one storey at least, so one grid line each way and one level above ground):
// its elements for the recognition; the storey table (made from the input in the load step and
// written back by every run); per storey or per line the horizontal loads, the seismic forces,
// the wall quantities and the stress model's lines, the rigidity table, the Ps table and the
// ultimate strengths of the storeys. Tables that a building may rightly leave empty (girders,
// the checks of members it may not have, foundations, the basement) are not among them: the
// axial forces and the beam and column checks vouch for none of their own.
struct MarkTables {
  uint32_t bit;
  int16_t tables[2];
};
constexpr int16_t kNoTable = -1;
constexpr MarkTables kMarkTables[] = {
    {0, {F_WL_ELM, kNoTable}},     {1, {F_WL_ELM, kNoTable}},     {2, {F_KW_STOR, kNoTable}},
    {4, {F_KW_SUI, kNoTable}},     {5, {F_KW_JIS, F_KW_JIST}},    {6, {F_KW_2IAW, F_WT_CTL}},
    {7, {F_KW_GOU, kNoTable}},     {8, {F_KW_YOKO, kNoTable}},    {9, {F_WT_CTL, kNoTable}},
    {12, {F_CKW_KAI, kNoTable}},   {13, {F_CKW_KAI, kNoTable}},
};

// The records table id holds for a reader: those of its open slot, or those its file holds.
int32_t held_records(int16_t id) {
  return wfc_state().files[id] ? wfc_state().slots[id].rcount : wfc_stored_rcnt(id);
}

}  // namespace

uint32_t wfc_hollow_marks() {
  Ccpm ccpm{};
  if (wfc_stored_rcnt(F_CCPM) <= 0 || !wfc_table_fits(F_CCPM) || wfc_read(F_CCPM, 0, 1, &ccpm) == -1) return 0;
  uint32_t hollow = 0;
  // Each set mark whose step's tables hold nothing.
  for (const MarkTables& m : kMarkTables) {
    if (!(ccpm.done_bits & (1u << m.bit))) continue;
    for (const int16_t id : m.tables)
      if (id != kNoTable && held_records(id) <= 0) hollow |= 1u << m.bit;
  }
  // The recognition's own marks (bits 0 and 1), then the calculation's (bits 2 to 13): each
  // group set vouches for at least one record of the tables its steps make, which also covers
  // the marks that vouch for no table of their own.
  for (const uint32_t step : {kRecognitionMarks, kCalculationMarks}) {
    const uint32_t group = step == kRecognitionMarks ? kRecognitionMarks & ~kCalculationMarks : step;
    if (!(ccpm.done_bits & group)) continue;
    bool holds = false;
    for (const CatalogueEntry& e : kCatalogue)
      if (result_marks(e.id) == step && held_records(e.id) > 0) {
        holds = true;
        break;
      }
    if (!holds) hollow |= ccpm.done_bits & group;
  }
  return hollow;
}

WfcTableFault wfc_project_fault() {
  if (wfc_journal_broken(wfc_state().project)) return {kWfcJournalId, WfcFault::journal};
  for (const CatalogueEntry& e : kCatalogue) {
    if (const WfcFault kind = access_fault(e.id); kind != WfcFault::none) return {e.id, kind};
    const int32_t count = stored_count(e.id);
    if (count == kUnreadable) return {e.id, WfcFault::unreadable};
    if (count == kUnfitting) return {e.id, WfcFault::damaged};
  }
  if (const int16_t id = short_table(); id >= 0) return {id, WfcFault::damaged};
  return {};
}

int32_t wfc_file_rsize(int16_t id) {
  if (!valid_id(id)) return 0;
  open_file(id);
  return wfc_state().file_rsize[id];
}

int wfc_read(int16_t id, int32_t first, int32_t n, void* buffer) {
  FILE* f = open_file(id);
  if (!f) return -1;
  const WfcState& s = wfc_state();
  const TableHeader& h = s.slots[id];
  if (held_read(id, first, n, buffer)) return static_cast<int>(static_cast<int64_t>(n) * h.rsize % kWfcPiece);
  const bool resized = s.file_rsize[id] != h.rsize;
  const int64_t bytes = static_cast<int64_t>(n) * h.rsize;
  if (!resized && first >= 0 && bytes > 0 && bytes <= kCacheBlock &&
      cached_read(id, f, record_offset(id, first), bytes, buffer))
    return static_cast<int>(bytes % kWfcPiece);
  flush_table(id);  // the file itself is read
  g_cache[id].stream = -1;
  if (!seek_record(f, id, first)) {
    wfc_logf("%s Read Seek Error\n", slot_name(h).c_str());
    return -1;
  }
  if (resized && n > 0) return read_resized(id, f, first, n, static_cast<char*>(buffer));
  return get_bytes(id, bytes, buffer);
}

bool wfc_hold(int16_t id, size_t most) {
  if (!valid_id(id)) return false;
  g_cache[id].held.reset();
  FILE* f = open_file(id);
  if (!f) return false;
  const WfcState& s = wfc_state();
  const int32_t rsize = s.slots[id].rsize, count = s.slots[id].rcount;
  if (rsize <= 0 || count < 0 || s.file_rsize[id] != rsize) return false;
  auto h = std::make_unique<HeldRecords>();
  h->rsize = rsize;
  const size_t places = static_cast<size_t>(count) * sizeof(HeldRecords::Place);
  if (places > most) return false;
  h->places.reserve(static_cast<size_t>(count));
  // Read straight from the file in runs of records, past the block cache, which the table
  // held would only fill.
  const int32_t run = std::max<int32_t>(1, static_cast<int32_t>(kCacheBlock * 4 / rsize));
  std::vector<char> records;
  for (int32_t first = 0; first < count; first += run) {
    const int32_t n = std::min(run, count - first);
    records.resize(static_cast<size_t>(n) * static_cast<size_t>(rsize));
    if (wfc_read_into(id, first, n, records.data()) != n) return false;
    for (int32_t i = 0; i < n; ++i) {
      const char* r = records.data() + static_cast<size_t>(i) * static_cast<size_t>(rsize);
      // The longest run of zero bytes, the first of the longest.
      uint32_t best_at = 0, best = 0;
      for (uint32_t k = 0; k < static_cast<uint32_t>(rsize);) {
        if (r[k] != 0) {
          ++k;
          continue;
        }
        uint32_t end = k;
        while (end < static_cast<uint32_t>(rsize) && r[end] == 0) ++end;
        if (end - k > best) best_at = k, best = end - k;
        k = end;
      }
      const size_t kept = static_cast<size_t>(rsize) - best;
      if (places + h->bytes.size() + kept > most) return false;
      h->places.push_back({h->bytes.size(), best_at, best});
      h->bytes.insert(h->bytes.end(), r, r + best_at);
      h->bytes.insert(h->bytes.end(), r + best_at + best, r + rsize);
    }
  }
  h->bytes.shrink_to_fit();
  g_cache[id].held = std::move(h);
  return true;
}

void wfc_release(int16_t id) {
  if (valid_id(id)) g_cache[id].held.reset();
}

size_t wfc_held_bytes(int16_t id) {
  if (!valid_id(id) || !g_cache[id].held) return 0;
  const HeldRecords& h = *g_cache[id].held;
  return h.bytes.capacity() + h.places.capacity() * sizeof(HeldRecords::Place);
}

int wfc_read_into(int16_t id, int32_t first, int32_t n, void* buffer) {
  FILE* f = open_file(id);
  if (!f || first < 0 || n <= 0) return -1;
  const WfcState& s = wfc_state();
  const int32_t rsize = s.slots[id].rsize;
  if (s.file_rsize[id] != rsize || flush_table(id) != 0) return -1;  // wfc_read converts, or tells
  g_cache[id].stream = -1;  // the file itself is read
  if (!seek_record(f, id, first)) return -1;
  const size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(rsize);
  return fread(buffer, 1, bytes, f) == bytes ? n : -1;
}

int wfc_writ(int16_t id, int32_t first, int32_t n, const void* buffer) {
  if (valid_id(id)) g_cache[id].held.reset();
  FILE* f = open_file(id, true);
  if (!f) return -1;
  WfcState& s = wfc_state();
  TableHeader& h = s.slots[id];
  TableCache& c = g_cache[id];
  c.stream = -1;
  if (first < 0) {
    wfc_logf("%s Write Seek Err\n", slot_name(h).c_str());
    return -1;
  }
  const bool resized = s.file_rsize[id] != h.rsize;
  const int64_t bytes = static_cast<int64_t>(n) * h.rsize;
  if (bytes == 0) {  // nothing moves; the file stands at the record
    c.stream = record_offset(id, first);
    return 0;
  }
  int rc;
  int64_t whole = 0;  // records held or written whole
  if (!resized && bytes > 0 && bytes <= kCacheBlock && cached_write(id, f, record_offset(id, first), bytes, buffer)) {
    rc = static_cast<int>(bytes % kWfcPiece);
    whole = n;
  } else {
    flush_table(id);  // the file itself is written, after what the table holds
    c.stream = -1;
    if (!seek_record(f, id, first)) {
      wfc_logf("%s Write Seek Err\n", slot_name(h).c_str());
      return -1;
    }
    if (resized && n > 0) {
      rc = write_resized(id, f, first, n, static_cast<const char*>(buffer), &whole);
    } else {
      // The records that reached the file whole count, within a piece that failed too: the
      // header written at close then counts every record the file holds from this write.
      int64_t written = 0, landed = 0;
      rc = put_bytes(id, bytes, buffer, &written, &landed);
      forget_blocks(id);
      sizes_from_file(id, f);
      whole = landed / h.rsize;
    }
  }
  // Only whole records count, so the header never claims more than the file is given.
  int64_t end = first + whole;
  if (whole > 0 && end <= INT32_MAX && static_cast<uint32_t>(end) > static_cast<uint32_t>(h.rcount))
    h.rcount = static_cast<int32_t>(end);
  return rc;
}

int wfc_get(int16_t id, int32_t bytes, void* buffer) {
  if (valid_id(id) && wfc_state().files[id] && !to_file(id, wfc_state().files[id])) return -1;
  return get_bytes(id, bytes, buffer);
}

int wfc_put(int16_t id, int32_t bytes, const void* buffer) {
  if (valid_id(id)) g_cache[id].held.reset();
  FILE* f = valid_id(id) ? wfc_state().files[id] : nullptr;
  if (f && !to_file(id, f)) return -1;
  int64_t written = 0;
  const int rc = put_bytes(id, bytes, buffer, &written);
  if (f) {  // the file itself changed at the stream's position
    forget_blocks(id);
    sizes_from_file(id, f);
    g_cache[id].header_read = false;  // the header too, maybe
  }
  return rc;
}

int wfc_names(int16_t id, char* out, int32_t capacity) {
  FILE* f = open_file(id);
  if (!f || !out) return 0;
  const TableHeader& h = wfc_state().slots[id];
  flush_table(id);  // the names are read from the file, by seeking
  g_cache[id].stream = -1;
  int32_t count = h.rcount < capacity ? h.rcount : capacity;
  if (count <= 0) return 0;
  if (id == F_FTPIND) {
    // Only a table that holds records gets a record buffer: its file then holds at least
    // one record of this size, whatever size the header gives.
    std::vector<char> rec(static_cast<size_t>(h.rsize));
    for (int32_t i = 0; i < count; i++) {
      std::fill(rec.begin(), rec.end(), 0);
      wfc_read(id, i, 1, rec.data());
      int16_t v = 0;
      if (rec.size() >= sizeof v) std::memcpy(&v, rec.data(), sizeof v);
      char text[32];
      snprintf(text, sizeof text, "%3d     ", v);
      std::memcpy(out + kWfcListName * i, text, kWfcListName - 1);  // longer numbers are cut
      out[kWfcListName * i + kWfcListName - 1] = 0;
    }
    return 0;
  }
  for (int32_t i = 0; i < count; i++) {
    char name[kWfcListName] = {};
    if (fseeko(f, record_offset(id, i), SEEK_SET) == 0) {
      size_t got = fread(name, 1, sizeof name, f);  // a short read keeps zeros after it
      (void)got;
    }
    std::memcpy(out + kWfcListName * i, name, sizeof name);
  }
  return 0;
}

int wfc_del(int16_t id) {
  if (!valid_id(id)) return 0;
  WfcState& s = wfc_state();
  if (s.files[id]) wfc_close_all();
  const CatalogueEntry* def = catalogue(id);
  if ((s.slots[id].flags & kWfcDefined) && def) {
    wfc_journal_delete(def->name);
    wfc_define(id);
  }
  return 0;
}

int wfc_ftn(const char* name) {
  if (!name) return -1;
  std::string_view want(name);
  const WfcState& s = wfc_state();
  for (int id = 0; id < kWfcSlots; id++)
    if (std::string_view(s.slots[id].name, strnlen(s.slots[id].name, kWfcNameSize)) == want) return id;
  return -1;
}

int wfc_clear_marks() {
  for (int id = 0; id < kWfcSlots; id++) {
    TableHeader* h = wfc_slot(static_cast<int16_t>(id));
    h->name[14] = 0;
    h->name[15] = 0;
  }
  return 0;
}
