// Record-file library: the open-file matrix, the af_ functions and the library's helpers.
#include "common/storage/af_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/process.h"
#include "common/platform/text.h"
#include "common/storage/af_trace.h"
#include "common/storage/af_units.h"
#include "common/storage/wfc_paths.h"

namespace {

constexpr int kSpawnFailed = 32;  // start_program codes below this are failures

struct AfEntry {
  FILE* fp = nullptr;
  int32_t count = 0;
  int32_t word = 0;
  bool dirty = false;  // this process changed the count or wrote the header since the open
  bool listed = false;  // in g_used
};

struct AfState {
  bool init = false;
  int folder = 0;  // current folder
  int header_size = kCnvHeaderSize;
  int opened = 0;  // successful opens since the last close of everything
  int32_t rsize[kAfKindCount] = {};
  int32_t default_count[kAfKindCount] = {};
  const AfBuild* build = nullptr;
  std::string proc_path;
  std::string version;
};
AfState g_af;
// The matrix lives beside the state and only the entries ever opened (listed in g_used) are
// cleared: an entry changes only while its file is open, and clearing all 350,000 would cost
// every start of the library (and every fuzz input) far more than its work. Its memory comes
// zero-filled from the system and is never written as a whole, so that a program touches only
// the pages of the entries it opens.
struct Matrix {
  AfEntry* entries;
  Matrix() : entries(static_cast<AfEntry*>(std::calloc(static_cast<size_t>(kAfFolderCount) * kAfKindCount, sizeof(AfEntry)))) {
    if (!entries) throw std::bad_alloc();
  }
  ~Matrix() { std::free(entries); }
  Matrix(const Matrix&) = delete;
  Matrix& operator=(const Matrix&) = delete;
  AfEntry& operator[](size_t i) { return entries[i]; }
};
Matrix g_matrix;
std::vector<uint32_t> g_used;

// Closes (without writing) and clears every entry opened since the last clearing.
void clear_used_entries() {
  for (uint32_t i : g_used) {
    if (g_matrix[i].fp) fclose(g_matrix[i].fp);
    g_matrix[i] = AfEntry{};
  }
  g_used.clear();
}

AfBuild make_base_build() { return {&af_kinds_base(), &cnv_layouts_base(), af_fcv_si, nullptr, nullptr}; }

const AfBuild& build() { return g_af.build ? *g_af.build : af_build_base(); }

bool folder_ok(int folder) { return folder >= 0 && folder < kAfFolderCount; }
bool entry_ok(int kind, int folder) { return af_kind_valid(kind) && folder_ok(folder); }

size_t entry_index(int kind, int folder) {
  return static_cast<size_t>(folder) * kAfKindCount + static_cast<size_t>(kind);
}

AfEntry& entry(int kind, int folder) { return g_matrix[entry_index(kind, folder)]; }

int64_t record_pos(int64_t r, int32_t rsize) { return kCnvHeaderSize + r * rsize; }

const char* kind_name(int kind) { return build().kinds->kinds[kind].name; }

// The library's own path of a kind in a folder.
std::string folder_path(int kind, int folder) {
  if (folder <= 0) return kind_name(kind);
  char head[16];
  snprintf(head, sizeof head, "ad%03d/", folder);
  return std::string(head) + kind_name(kind);
}

std::string folder_dir(int folder) {
  char dir[16];
  snprintf(dir, sizeof dir, "ad%03d", folder);
  return dir;
}

// Converts n records in place between memory and disk order, in pieces whose byte length
// fits the converter's length.
void convert_records(int kind, void* buf, int64_t n, int32_t rsize) {
  if (rsize <= 0 || n <= 0) return;
  const int64_t per = std::max<int64_t>(1, std::numeric_limits<int32_t>::max() / rsize);
  uint8_t* p = static_cast<uint8_t*>(buf);
  for (int64_t done = 0; done < n; done += per) {
    const int64_t k = std::min(per, n - done);
    cnv_record(kind, static_cast<int32_t>(k * rsize), 0, p + done * rsize);
  }
}

void unit_conversion(int kind, int count, void* buf) {
  if (build().unit_conversion) build().unit_conversion(kind, count, buf, 0);
}

// Closes every open entry, kind by kind and within a kind folder by folder.
void close_every_entry() {
  std::vector<uint32_t> order = g_used;
  std::sort(order.begin(), order.end(), [](uint32_t a, uint32_t b) {
    return std::pair(a % kAfKindCount, a / kAfKindCount) < std::pair(b % kAfKindCount, b / kAfKindCount);
  });
  for (uint32_t i : order)
    if (g_matrix[i].fp) af_close(static_cast<int>(i % kAfKindCount), static_cast<int>(i / kAfKindCount));
}

// Opens the entry on demand with af_open (mode 0): true when it is open afterwards.
bool ensure_open(int kind, int folder, bool note) {
  if (entry(kind, folder).fp) return true;
  if (note && build().read_open_note) af_trace("%s\n", build().read_open_note);
  return af_open(kind, folder, 0) == 0 && entry(kind, folder).fp;
}

// Reads the header of an open entry into buf, converted to memory order.
bool read_header(int kind, FILE* f, void* buf) {
  if (fseeko(f, 0, SEEK_SET) != 0 || fread(buf, kCnvHeaderSize, 1, f) != 1) return false;
  cnv_record(kind, kCnvHeaderSize, 1, buf);
  return true;
}

// Writes buf as the header of an open entry; buf is converted for the write and back.
bool write_header(int kind, FILE* f, void* buf) {
  if (fseeko(f, 0, SEEK_SET) != 0 || !plat::fault_point(plat::FaultCall::write)) return false;
  cnv_record(kind, kCnvHeaderSize, 1, buf);
  const bool ok = fwrite(buf, kCnvHeaderSize, 1, f) == 1;
  cnv_record(kind, kCnvHeaderSize, 1, buf);
  return ok;
}

// Reads up to n records from r of an open entry, converts those read; the number read.
int64_t read_records(int kind, FILE* f, int64_t r, void* buf, int64_t n) {
  const int32_t rsize = g_af.rsize[kind];
  if (rsize <= 0 || fseeko(f, record_pos(r, rsize), SEEK_SET) != 0) return 0;
  return static_cast<int64_t>(fread(buf, static_cast<size_t>(rsize), static_cast<size_t>(n), f));
}

// Writes n records at r; the buffer is converted for the write and back. The number of
// whole records written. An append is a write at the record count too, never at the end of
// the file: a record cut off by a failed write must not push every later one out of place.
int64_t write_records(int kind, FILE* f, int64_t r, void* buf, int64_t n) {
  const int32_t rsize = g_af.rsize[kind];
  if (rsize <= 0) return 0;
  if (fseeko(f, record_pos(r, rsize), SEEK_SET) != 0 || !plat::fault_point(plat::FaultCall::write)) return 0;
  convert_records(kind, buf, n, rsize);
  const int64_t w = static_cast<int64_t>(fwrite(buf, static_cast<size_t>(rsize), static_cast<size_t>(n), f));
  convert_records(kind, buf, n, rsize);
  return w;
}

// True when the header's count is possible for the file: not negative, and no more
// records than the file holds.
bool header_plausible(int kind, FILE* f, const RecordFileHeader& h) {
  if (h.count < 0) return false;
  const int32_t rsize = g_af.rsize[kind];
  if (rsize <= 0 || h.count == 0) return true;  // the header itself was just read whole
  // Every access seeks first, so the size is asked without moving to the end.
  struct stat st;
  if (fstat(fileno(f), &st) != 0) return false;
  return record_pos(h.count, rsize) <= static_cast<int64_t>(st.st_size);
}

int open_step(int kind, int folder, int mode, const std::string& path) {
  AfEntry& e = entry(kind, folder);
  if (e.fp) af_close(kind, folder);  // callers open only closed entries; never leak a file
  if (e.fp) return 1;
  if (g_af.opened >= kAfOpenLimit) {
    close_every_entry();
    g_af.opened = 0;
  }
  FILE* fp = plat::file_open(path, mode == 0 ? "r+b" : "w+b");
  if (fp) {
    // Unbuffered, so that fwrite tells a refused write at once instead of at a later flush.
    setvbuf(fp, nullptr, _IONBF, 0);
    ++g_af.opened;
    e.fp = fp;
    e.dirty = false;
    if (!e.listed) {
      e.listed = true;
      g_used.push_back(static_cast<uint32_t>(entry_index(kind, folder)));
    }
  } else if (mode == 1 || errno != ENOENT) {
    // Only a missing file is made: one that is there but cannot be opened (permissions, a
    // read-only medium) keeps what it holds.
    af_trace("=== ERROR af_open(2) BNO[%d] NO[%d]=== ファイルオープン\n", folder, kind);
    return 1;
  } else {
    const int made = open_step(kind, folder, 1, path);
    if (made == 1) return 1;
    if (made == 0) {
      af_close(kind, folder);
      const int again = open_step(kind, folder, 0, path);
      if (again == 1) af_trace("=== ERROR af_open(1) BNO[%d] NO[%d]=== ファイルオープン\n", folder, kind);
      return again;
    }
    // made 2 or 3: the new file is open but its header failed; read what it holds
  }
  af_bset(folder);
  RecordFileHeader h{};
  if (mode == 1 && fp) {
    h.word = build().kinds->kinds[kind].header_word;
    if (af_writ(kind, -1, &h) != -1) return 3;
  }
  // A file shorter than its header, or whose count it cannot hold, is let go: records
  // appended to it would start inside the header, and reads and the close would run past
  // the data.
  if (af_read(kind, -1, &h) != -1) {
    af_trace("=== ERROR af_open BNO[%d] NO[%d]=== header read\n", folder, kind);
    fclose(e.fp);
    e.fp = nullptr;
    return 2;
  }
  if (!header_plausible(kind, e.fp, h)) {
    af_trace("=== ERROR af_open BNO[%d] NO[%d] CNT[%d]=== header count\n", folder, kind, h.count);
    fclose(e.fp);
    e.fp = nullptr;
    return 2;
  }
  e.count = h.count;
  e.word = h.word;
  return 0;
}

}  // namespace

const AfBuild& af_build_base() {
  static const AfBuild b = make_base_build();
  return b;
}

void af_use_build(const AfBuild* b) {
  g_af.build = b;
  cnv_use(b ? b->layouts : nullptr, b ? b->kinds : nullptr);
}

// --- library and folders -----------------------------------------------------------------

int af_init() {
  if (g_af.init) af_end();
  g_af.init = true;
  g_af.folder = 0;
  g_af.header_size = kCnvHeaderSize;
  clear_used_entries();  // opened before the start: dropped, as the matrix is emptied
  const AfKindTable& kinds = *build().kinds;
  for (int k = 0; k < kAfKindCount; ++k) {
    g_af.rsize[k] = kinds.kinds[k].record_size;
    g_af.default_count[k] = kinds.kinds[k].default_count;
  }
  return 0;
}

int af_end() {
  if (g_af.init) close_every_entry();
  g_af.init = false;
  return 0;
}

int af_is_init() { return g_af.init ? 1 : 0; }

int af_close_all() {
  close_every_entry();
  return 0;
}

int af_close_folder(int b) {
  if (!folder_ok(b)) return -1;
  for (int k = 0; k < kAfKindCount; ++k)
    if (entry(k, b).fp) af_close(k, b);
  return 0;
}

int af_bset(int b) {
  if (b >= kAfFolderCount) return -1;
  if (b >= 0) g_af.folder = b;
  return 0;
}

int af_bget() { return g_af.folder; }

// --- open and close ---------------------------------------------------------------------

int af_open_path(int kind, int folder, int mode, const char* path) {
  if (!entry_ok(kind, folder) || (mode != 0 && mode != 1) || !path) return 1;
  return open_step(kind, folder, mode, path);
}

int af_open(int kind, int folder, int mode) {
  if (!entry_ok(kind, folder)) return 1;
  return af_open_path(kind, folder, mode, folder_path(kind, folder).c_str());
}

int Wks_open(int kind, int project, int mode, const char* root_flag) {
  if (!entry_ok(kind, project)) return 1;
  std::string path;
  if (project <= 0) {
    path = kind_name(kind);
  } else {
    char mid[16];
    snprintf(mid, sizeof mid, root_flag ? "zd%03d\\" : "./zd%03d/", project);
    path = (root_flag ? std::string(wfc_datadir()) : std::string()) + mid + kind_name(kind);
  }
  return af_open_path(kind, project, mode, path.c_str());
}

bool af_is_open(int kind, int folder) { return entry_ok(kind, folder) && entry(kind, folder).fp; }

bool af_uncounted(int kind, int folder) {
  if (!af_is_open(kind, folder)) return false;
  const AfEntry& e = entry(kind, folder);
  struct stat st;
  const int32_t rsize = g_af.rsize[kind];
  return e.count == 0 && rsize > 0 && fstat(fileno(e.fp), &st) == 0 && st.st_size >= record_pos(1, rsize);
}

int af_close(int kind, int folder) {
  if (!entry_ok(kind, folder)) return 0;
  AfEntry& e = entry(kind, folder);
  if (!e.fp) return 0;
  if (e.dirty) {
    // Only a count this process changed goes back: another program (the pile master
    // program) may have written the file while it was open here.
    const int saved = g_af.folder;
    g_af.folder = folder;
    RecordFileHeader h{};
    if (af_read(kind, -1, &h) != -1) {
      g_af.folder = saved;
      return 1;
    }
    h.count = e.count;
    if (af_writ(kind, -1, &h) != -1 || fflush(e.fp) != 0) {
      g_af.folder = saved;
      return 2;
    }
    g_af.folder = saved;
  }
  fclose(e.fp);
  e.fp = nullptr;
  e.dirty = false;
  return 0;
}

int af_release(int kind, int folder) {
  if (!entry_ok(kind, folder)) return 0;
  AfEntry& e = entry(kind, folder);
  if (e.fp) fclose(e.fp);
  e.fp = nullptr;
  e.dirty = false;
  return 0;
}

// --- reading ----------------------------------------------------------------------------

int af_read(int kind, int r, void* buf) {
  if (!buf) return -6;
  const int folder = g_af.folder;
  if (!af_kind_valid(kind) || !ensure_open(kind, folder, true)) return -3;
  AfEntry& e = entry(kind, folder);
  if (r == -1) {
    if (!read_header(kind, e.fp, buf)) {
      af_trace("=== ERROR === af_read(-4) 読み込み no[%d]\n", kind);
      return -4;
    }
    return -1;
  }
  if (r < 0 || r >= e.count) {
    af_trace("=== ERROR === af_read() シーク位置 no[%d] rec[%d]\n", kind, r);
    return -2;
  }
  const int64_t got = read_records(kind, e.fp, r, buf, 1);
  cnv_record(kind, g_af.rsize[kind], 0, buf);
  unit_conversion(kind, 1, buf);
  if (got != 1) {
    af_trace("=== ERROR === af_read(-3) 読み込み no[%d] rec[%d]\n", kind, r);
    return -3;
  }
  return r;
}

int af_readb(int kind, int folder, int r, void* buf) {
  if (!buf) return -6;
  if (!entry_ok(kind, folder)) return -3;
  const int saved = g_af.folder;
  const bool open = ensure_open(kind, folder, false);
  g_af.folder = saved;
  if (!open) return -3;
  AfEntry& e = entry(kind, folder);
  if (r == -1) {
    if (!read_header(kind, e.fp, buf)) {
      af_trace("=== ERROR === af_readb(-3) 読み込み\n");
      return -3;
    }
    return -1;
  }
  if (r < 0 || r >= e.count) {
    af_trace("=== ERROR === af_readb(-2) no[%d] シーク位置\n", kind);
    return -2;
  }
  const int64_t got = read_records(kind, e.fp, r, buf, 1);
  cnv_record(kind, g_af.rsize[kind], 0, buf);
  unit_conversion(kind, 1, buf);
  if (got != 1) {
    af_trace("=== ERROR === af_readb(-4) 読み込み\n");
    return -4;
  }
  return r;
}

namespace {

int readn_in(int kind, int folder, int r, void* buf, int n, const char* range_text) {
  AfEntry& e = entry(kind, folder);
  if (r == -1) {
    read_header(kind, e.fp, buf);  // a failed header read is not told apart here
    return -1;
  }
  if (r < 0 || r >= e.count) {
    af_trace(range_text, kind);
    return -2;
  }
  const int64_t got = read_records(kind, e.fp, r, buf, n);
  convert_records(kind, buf, got, g_af.rsize[kind]);
  unit_conversion(kind, static_cast<int>(got), buf);
  return static_cast<int>(got);
}

}  // namespace

int af_readn(int kind, int r, void* buf, int n) {
  if (!buf) return -6;
  if (n < 1) return -4;
  const int folder = g_af.folder;
  if (!af_kind_valid(kind) || !ensure_open(kind, folder, false)) return -3;
  return readn_in(kind, folder, r, buf, n, "=== ERROR === af_readn(-2) no[%d] シーク位置\n");
}

int af_readnb(int kind, int folder, int r, void* buf, int n) {
  if (!buf) return -6;
  if (n < 1) return -4;
  if (!entry_ok(kind, folder)) return -3;
  const int saved = g_af.folder;
  const bool open = ensure_open(kind, folder, false);
  g_af.folder = saved;
  if (!open) return -3;
  return readn_in(kind, folder, r, buf, n, "=== ERROR === af_readnb(-2) no[%d] シーク位置\n");
}

// --- writing ----------------------------------------------------------------------------

namespace {

// Results and texts of the single-record writes, which differ between the two variants.
struct WritTexts {
  const char* range;   // with the kind
  int record_code;
  const char* record;
  int header_code;
  const char* header;  // may take the kind
  int append_code;
  const char* append;
};

constexpr WritTexts kWritTexts = {"=== ERROR === af_writ(-2) no[%d] シーク位置\n",
                                  -3, "=== ERROR === af_writ(-3) 書き込み\n",
                                  -4, "=== ERROR === af_writ(-4) 書き込み no[%d]\n",
                                  -5, "=== ERROR === af_writ(-5) 書き込み\n"};
constexpr WritTexts kWritbTexts = {"=== ERROR === af_writb(-2) no[%d] シーク位置\n",
                                   -5, "=== ERROR === af_writb(-5) 書き込み\n",
                                   -4, "=== ERROR === af_writb(-4) 書き込み\n",
                                   -3, "=== ERROR === af_writb(-3) 書き込み\n"};

void trace_text(const char* text, int kind) {
  if (std::strstr(text, "%d"))
    af_trace(text, kind);
  else
    af_trace("%s", text);
}

int writ_in(int kind, int folder, int r, void* buf, const WritTexts& t) {
  AfEntry& e = entry(kind, folder);
  const int32_t count = e.count;
  if (r >= 0 && r < count) {
    if (write_records(kind, e.fp, r, buf, 1) != 1) {
      af_trace("%s", t.record);
      return t.record_code;
    }
    return r;
  }
  if (r == -1) {
    if (!write_header(kind, e.fp, buf)) {
      trace_text(t.header, kind);
      return t.header_code;
    }
    e.dirty = true;  // the close puts the count kept here back over the count written
    return -1;
  }
  if (r == count || r < -1) {
    if (write_records(kind, e.fp, count, buf, 1) != 1) {
      af_trace("%s", t.append);
      return t.append_code;
    }
    e.count = count + 1;
    e.dirty = true;
    return count;
  }
  trace_text(t.range, kind);
  return -2;
}

// The n-record writes; given_folder selects the texts of the given-folder variant.
int writn_in(int kind, int folder, int r, void* buf, int n, bool given_folder) {
  AfEntry& e = entry(kind, folder);
  const int32_t count = e.count;
  if (r >= 0 && r < count) {
    const int64_t w = write_records(kind, e.fp, r, buf, n);
    if (w < n) {
      if (given_folder)
        af_trace("データ書き込み失敗(3) B[%d]F[%d]N[%d]WN[%d]", folder, kind, n, static_cast<int>(w));
      else
        af_trace("データ書き込み失敗(1) F[%d]N[%d]WN[%d]", kind, n, static_cast<int>(w));
    }
    if (r + w > count) {
      e.count = static_cast<int32_t>(r + w);
      e.dirty = true;
    }
    return static_cast<int>(w);
  }
  if (r == -1) {
    if (write_header(kind, e.fp, buf)) e.dirty = true;  // a failure is not told apart here
    return -1;
  }
  if (r == count || r < -1) {
    const int64_t w = write_records(kind, e.fp, count, buf, n);
    if (w < n) {
      if (given_folder)
        af_trace("データ書き込み失敗(4) B[%d]F[%d]N[%d]WN[%d]", folder, kind, n, static_cast<int>(w));
      else
        af_trace("データ書き込み失敗(2) F[%d]N[%d]WN[%d]", kind, n, static_cast<int>(w));
    }
    if (w > 0) {
      e.count = static_cast<int32_t>(count + w);
      e.dirty = true;
    }
    return static_cast<int>(w);
  }
  if (given_folder)
    af_trace("=== ERROR === af_writnb(-2) no[%d] シーク位置\n", kind);
  else
    af_trace("=== ERROR === af_writn(-2) no[%d] シーク位置\n", kind);
  return -2;
}

// Opens a given folder's entry on demand, keeping the current folder.
bool open_keeping_folder(int kind, int folder) {
  const int saved = g_af.folder;
  const bool open = ensure_open(kind, folder, false);
  g_af.folder = saved;
  return open;
}

}  // namespace

int af_writ(int kind, int r, void* buf) {
  if (!buf) return -6;
  const int folder = g_af.folder;
  if (!af_kind_valid(kind) || !ensure_open(kind, folder, false)) return -3;
  return writ_in(kind, folder, r, buf, kWritTexts);
}

int af_writn(int kind, int r, void* buf, int n) {
  if (!buf) return -6;
  if (n < 1) return -4;
  const int folder = g_af.folder;
  if (!af_kind_valid(kind) || !ensure_open(kind, folder, false)) return -3;
  return writn_in(kind, folder, r, buf, n, false);
}

int af_writb(int kind, int folder, int r, void* buf) {
  if (!buf) return -6;
  if (!entry_ok(kind, folder) || !open_keeping_folder(kind, folder)) return -3;
  return writ_in(kind, folder, r, buf, kWritbTexts);
}

int af_writnb(int kind, int folder, int r, void* buf, int n) {
  if (!buf) return -6;
  if (n < 1) return -4;
  if (!entry_ok(kind, folder) || !open_keeping_folder(kind, folder)) return -3;
  return writn_in(kind, folder, r, buf, n, true);
}

// --- information ------------------------------------------------------------------------

int af_rsize(int kind) { return af_kind_valid(kind) ? g_af.rsize[kind] : 0; }

const char* af_name(int kind) { return af_kind_valid(kind) ? kind_name(kind) : ""; }

int af_rcnt(int kind) {
  if (!af_kind_valid(kind)) return 0;
  if (!entry(kind, g_af.folder).fp) af_open(kind, g_af.folder, 0);
  return entry(kind, g_af.folder).count;
}

int af_hword(int kind) {
  if (!af_kind_valid(kind)) return 0;
  if (!entry(kind, g_af.folder).fp) af_open(kind, g_af.folder, 0);
  return entry(kind, g_af.folder).word;
}

int af_rcntb(int kind, int folder) {
  if (!entry_ok(kind, folder)) return 0;
  const int saved = g_af.folder;
  if (!entry(kind, folder).fp) af_open(kind, folder, 0);
  g_af.folder = saved;
  return entry(kind, folder).count;
}

int Wks_rcnt(int kind) { return Wks_rcnt2(kind, nullptr); }

int Wks_rcnt2(int kind, const char* root_flag) {
  if (!af_kind_valid(kind)) return 0;
  if (!entry(kind, g_af.folder).fp) {
    if (build().workspace_open)
      build().workspace_open(kind, g_af.folder, 0, root_flag);
    else
      Wks_open(kind, g_af.folder, 0, root_flag);
  }
  return entry(kind, g_af.folder).count;
}

int af_header(int kind, void* out) {
  if (af_read(kind, -1, out) != -1) return 1;
  const int32_t count = entry(kind, g_af.folder).count;
  std::memcpy(out, &count, sizeof count);
  return 0;
}

int af_headerb(int kind, int folder, void* out) {
  if (af_readb(kind, folder, -1, out) != -1) return 1;
  const int32_t count = entry(kind, folder).count;
  std::memcpy(out, &count, sizeof count);
  return 0;
}

int af_exists(int kind) {
  if (!af_kind_valid(kind)) return 1;
  if (entry(kind, g_af.folder).fp) return 0;
  FILE* f = plat::file_open(folder_dir(g_af.folder) + "/" + kind_name(kind), "r+b");
  if (!f) return 1;
  fclose(f);
  return 0;
}

// --- files and folders ------------------------------------------------------------------

int af_delete(int kind) { return af_deleteb(g_af.folder, kind); }

int af_deleteb(int folder, int kind) {
  if (!entry_ok(kind, folder)) return -1;
  af_close(kind, folder);
  plat::delete_file(folder_path(kind, folder));
  return 0;
}

int af_flush(int kind) { return af_flushb(kind, g_af.folder); }

int af_flushb(int kind, int folder) {
  if (entry_ok(kind, folder) && entry(kind, folder).fp) fflush(entry(kind, folder).fp);
  return 0;
}

namespace {

// Copies a file byte for byte; false when either side fails.
bool copy_file(const std::string& src, const std::string& dst) {
  FILE* in = plat::file_open(src, "rb");
  if (!in) return false;
  FILE* out = plat::file_open(dst, "wb");
  if (!out) {
    fclose(in);
    return false;
  }
  char chunk[65536];
  bool ok = true;
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, in)) > 0)
    if (fwrite(chunk, 1, n, out) != n) {
      ok = false;
      break;
    }
  if (ferror(in)) ok = false;
  fclose(in);
  if (fclose(out) != 0) ok = false;
  return ok;
}

// Deletes the files of folder dir whose names match pattern; folders are left alone.
void delete_matching(const std::string& dir, const char* pattern) {
  for (const plat::DirEntry& d : plat::list_dir(dir))
    if (!d.is_dir && plat::name_matches(pattern, d.name)) plat::delete_file(dir + "/" + d.name);
}

}  // namespace

int af_make_folder(int b) {
  if (b < 1) return 0;
  if (!folder_ok(b)) return -1;
  af_close_folder(b);
  const std::string dir = folder_dir(b);
  plat::make_dir(dir);
  delete_matching(dir, "*.DAT");
  for (const plat::DirEntry& d : plat::list_dir("."))
    if (!d.is_dir && plat::name_matches("V8*.DAT", d.name)) copy_file(d.name, dir + "/" + d.name);
  return 0;
}

int af_init_masters() {
  static constexpr int kMasterKinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 17, 18, 19};
  af_init();
  for (int kind : kMasterKinds) {
    const int count = af_rcnt(kind);
    const int want = g_af.default_count[kind];
    const int32_t rsize = g_af.rsize[kind];
    if (count < want && rsize > 0) {
      std::vector<uint8_t> zeros(static_cast<size_t>(want - count) * static_cast<size_t>(rsize));
      af_writn(kind, count, zeros.data(), want - count);
    }
  }
  af_end();
  return 0;
}

// --- helpers ----------------------------------------------------------------------------

int af_system(const char* command) {
  if (!command) return 0;
  const int h = plat::start_program(command);
  if (h < kSpawnFailed) return -1;
  return plat::wait_program(h);
}

int af_sleep(int n) {
  af_trace("SLEEP[%d]\n", n);
  af_trace("END\n");
  return 0;
}

int af_chdir(const char* path) {
  af_trace("CHDIR[%s]\n", path ? path : "");
  if (path) plat::set_current_dir(path);
  af_trace("END\n");
  return 0;
}

int af_pack_bits(const int* flags, int n) {
  uint32_t bits = 0;
  for (int i = 0; flags && i < n; ++i)
    if (flags[i] != 0) bits |= 1u << (i % 32);
  return static_cast<int>(bits);
}

int af_unpack_bits(int bits, int* flags) {
  for (int i = 0; flags && i < kAfProcessBits; ++i) flags[i] = (static_cast<uint32_t>(bits) >> i) & 1u;
  return kAfProcessBits;
}

void af_proc_path(const char* path) { g_af.proc_path = path ? path : ""; }

namespace {

int proc_write(const char* text) {
  FILE* f = g_af.proc_path.empty() ? nullptr : plat::file_open(g_af.proc_path, "w+");
  if (!f) {
    af_trace("=====<< process file open error mkmkmk !! >>=====\n");
    return -1;
  }
  fputs(text, f);
  fclose(f);
  return 0;
}

}  // namespace

int af_proc_write2(int a, int b) {
  char text[48];
  snprintf(text, sizeof text, "%d %d\n", a, b);
  return proc_write(text);
}

int af_proc_write3(int a, int b, int c) {
  char text[64];
  snprintf(text, sizeof text, "%d %d %d\n", a, b, c);
  return proc_write(text);
}

const char* af_version() {
  const char* prog = std::getenv("V8PROG");
  const std::string path = prog ? std::string(prog) + "\\FTVER.SYS" : std::string("FTVER.SYS");
  af_trace("#### Kiso Version [%s]\n", path.c_str());
  g_af.version = kAfDefaultVersion;
  if (FILE* f = plat::file_open(path, "r")) {
    char line[kAfVersionLine + 1] = {};
    if (fgets(line, sizeof line, f)) {
      const char* ws = " \t\r\n\v\f";
      const size_t start = std::strspn(line, ws);
      const size_t len = std::strcspn(line + start, ws);
      if (len > 0) g_af.version.assign(line + start, len);
    }
    fclose(f);
  }
  af_trace("#### Kiso Version [%s]\n", g_af.version.c_str());
  return g_af.version.c_str();
}

int af_lprm() {
  char printer[32];
  const int no = af_printer_no();
  if (no == 0)
    snprintf(printer, sizeof printer, "lpqsk");
  else
    snprintf(printer, sizeof printer, "lpqsk%d", no);
  const std::string request = std::string("lprm -P") + printer;
  for (int i = 0; i < kAfLprmTimes; ++i) af_system(request.c_str());
  delete_matching(".", "uprint*.dat");
  plat::delete_file("core");
  for (const plat::DirEntry& d : plat::list_dir("."))
    if (d.is_dir) plat::delete_file(d.name + "/core");
  // hoz*: files, and folders only when they are empty; never a folder's contents
  for (const plat::DirEntry& d : plat::list_dir("."))
    if (plat::name_matches("hoz*", d.name)) {
      if (d.is_dir)
        plat::remove_dir(d.name);
      else
        plat::delete_file(d.name);
    }
  return 0;
}

int af_ctl1_value(int* out) {
  if (!out) return 0;
  const int32_t rsize = af_rsize(kAfKindV8ctl1);
  std::vector<uint8_t> rec(static_cast<size_t>(std::max<int32_t>(rsize, kAfCtl1Offset + 4)));
  int32_t v = 0;
  if (af_read(kAfKindV8ctl1, 0, rec.data()) == 0 && rsize >= kAfCtl1Offset + 4)
    std::memcpy(&v, rec.data() + kAfCtl1Offset, sizeof v);
  *out = v;
  return 0;
}

int af_getenv_qskmn(char* out, int length) {
  if (!out || length <= 0) return 0;
  const char* v = std::getenv("QSKMN");
  const std::string text = v ? plat::sjis_cut(v, static_cast<size_t>(length - 1)) : std::string();
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

int af_stub1() { return 0; }
int af_stub2() { return 0; }
int af_stub4() { return 0; }
int af_printer_no() { return 0; }

void af_reset() {
  clear_used_entries();
  g_af = AfState{};
  cnv_use(nullptr, nullptr);
}
