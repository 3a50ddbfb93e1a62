// Project database: the rollback journal of the tables a program writes, and its replay when a
// program that wrote was ended before it had done.
//
// The journal ROLLBACK.JNL lies in the project folder. It is made whole before it is seen: its
// head goes into a file without a name (or ROLLBACK.TMP, where the file system makes none),
// which is then linked as ROLLBACK.JNL. Before a byte that a table
// file held when the journal began is written over, the 65,536-byte block around it goes into
// the journal (once); before a file is first written, its length; before a table is deleted, it
// is moved aside to ROLLBACK.NNN, the entry first. A batch of entries is written, then the head
// that counts it; only then do the table writes it stands for begin. At the commit every file
// written reaches the disk, then the journal goes (that is the commit), then the tables moved
// aside. A journal found when a project is selected belongs to a program that ended before its
// commit, unless its writer still holds it (a lock on the journal, which ends with its process):
// when it is whole, the tables are put back as they were when it began, and the journal and the
// tables moved aside go. A journal that is not whole (cut short, damaged, another project's, a
// link or no plain file) is never replayed, even in part, and never removed: the project is
// refused until it is restored from an archive or its results are deleted. The journal names its
// folder by name, number and the project's stored identity (a project made before identities
// were stored: the folder itself on the disk), the folder's path only as a hint: a journal
// whose folder moved with the data folder above it, or was copied whole, is replayed where it
// lies now, and one of another project, or of the row's earlier project, never.
//
// Beside the journal, ROLLBACK.SUM keeps what each table it covers holds when the journal began,
// before the write under way and after it (XXH3 of its bytes a unit at a time, worked in memory
// before each write from the bytes written and the old bytes the journal takes; past a table's
// old length, which the replay cuts away, a sample of them: see journal_hashed_end): a journal is replayed only over tables that hold one of these, whatever
// their files' times, rights or links; a table that holds anything else (a backup put back by
// hand) keeps it, and the journal is set aside with its sums and side files in a folder of its
// own.
//
// When the journal cannot take an entry (a full disk, a quota), the write it stands before and
// every later write of the run are refused; at the commit the tables go back as they were when
// the journal began, so the run leaves the project as it found it.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <strings.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/tables/journal.h"
#include "common/tables/project_id.h"

#include <xxh_x86dispatch.h>  // XXH3 on the processor's widest vectors

namespace {

// Whether the journal's entries and the tables of a commit wait for the disk (VERTA_SYNC=1).
// The order of the writes alone keeps the contract for a program that is killed or crashes
// while the system runs on; waiting for the disk extends it to a power cut or a system crash,
// at the cost of writing every table and the old bytes to the disk while the chain waits.
bool durable() {
  static const bool on = plat::sync_wanted();
  return on;
}

constexpr int64_t kJournalBlock = 65536;
constexpr int64_t kHeadSize = sizeof(JournalHead);
constexpr int64_t kEntrySize = sizeof(JournalEntry);
// How long a writer waits for the journal of another program before the project counts as
// busy: enough for a program that is ending to commit, under load.
constexpr int kBusyWaitMs = 5000;
constexpr int kBusyPollMs = 10;
constexpr const char* kJournalName = "ROLLBACK.JNL";
constexpr const char* kJournalNew = "ROLLBACK.TMP";
constexpr const char* kJournalAside = "ROLLBACK.OLD";  // a journal set aside, never replayed
constexpr const char* kSumsName = "ROLLBACK.SUM";   // the content of the tables it covers

struct Touched {
  int64_t length = 0;        // the file's length when the journal began; -1 when there was none
  std::map<int64_t, int64_t> saved;  // the byte ranges [first, second) the journal holds
};

struct Journal {
  int fd = -1;
  pid_t owner = 0;
  int16_t project = -1;
  JournalHead head{};      // as the file holds it
  uint64_t identity = 0;   // the seed of the entries' sums
  int64_t size = 0;        // bytes of the journal that the head counts
  bool unsynced = false;   // entries that keep old bytes have not reached the disk yet
  std::string pending;     // entries not written yet
  uint32_t pending_entries = 0;
  int sides = 0;           // tables moved aside
  std::unordered_map<std::string, Touched> touched;  // by table name
  JournalSums* sums = nullptr;  // ROLLBACK.SUM, mapped (none: recovery judges by the files' times)
  struct Slot {
    int at = 0;         // in sums
    int64_t base = 0;   // the length the counts measure from (journal_hashed_end)
    // The units by number. Below base a unit counts once the journal holds old bytes of it (the
    // index of its first such entry kept, plus 1) and a write changed it; past base, once written.
    struct Unit {
      uint64_t value = 0;  // as the file holds it, once counted
      uint32_t first = 0;  // its first entry of old bytes, plus 1 (0: none)
      uint8_t counted = 0;
    };
    std::vector<Unit> units;
    int64_t watermark = 0;  // 1 + the latest first entry of a unit counted (JournalContent::entries)
    std::unordered_map<int64_t, uint64_t> words;  // the sampled words the run wrote, as the file holds them
    Unit& unit(int64_t u) {
      if (u >= static_cast<int64_t>(units.size())) units.resize(static_cast<size_t>(u) + 1 + static_cast<size_t>(u) / 2);
      return units[static_cast<size_t>(u)];
    }
    // What the last write changed of them, as it was: put back when the write landed nothing.
    std::vector<std::pair<int64_t, Unit>> last_units;
    std::vector<std::pair<int64_t, uint64_t>> last_words;
    int64_t last_watermark = 0;
  };
  std::unordered_map<std::string, Slot> slots;  // by table name
};

Journal g_journal;
// The error of the journal's first failed entry in this run (0: none): every write is refused
// until the commit, which puts the tables back.
int g_stopped = 0;
// Whether the run stopped at a table's failed write rather than at the journal's.
bool g_halted = false;
// The project whose journal was found not whole (-1: none).
int16_t g_broken = -1;
// The last commit put the run's tables back whole.
bool g_put_back = false;

std::string native(const std::string& winpath) { return plat::map_path(winpath); }
std::string journal_path(int16_t project) { return native(wfc_project_dir(project) + "\\" + kJournalName); }
std::string new_journal_path(int16_t project) { return native(wfc_project_dir(project) + "\\" + kJournalNew); }
std::string side_path(int16_t project, int64_t n) {
  return native(plat::sformat("%s\\ROLLBACK.%03d", wfc_project_dir(project).c_str(), static_cast<int>(n)));
}
std::string table_path(int16_t project, const std::string& name) { return native(wfc_table_path(project, name.c_str())); }
std::string sums_path(int16_t project) { return native(wfc_project_dir(project) + "\\" + kSumsName); }

// A word at a time: the journal of a large table holds tens of megabytes, summed as written.
uint64_t checksum(uint64_t h, const void* data, size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, sizeof w);
    h = (h ^ w) * 0x100000001b3ull;
    h ^= h >> 29;
  }
  for (; i < n; i++) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

constexpr uint64_t kSeed = 0xcbf29ce484222325ull;

uint32_t fold(uint64_t h) { return static_cast<uint32_t>(h ^ (h >> 32)); }

// The bytes of the head of a journal of version (those before identities were stored are shorter).
int64_t head_size(int32_t version) { return version >= kJournalVersionBeforeSums ? kHeadSize : kJournalHeadBeforeProjectId; }

// Where the entries of a journal of version begin: past its content from version 5 on.
int64_t entries_start(int32_t version) { return version >= kJournalVersion ? kJournalEntriesAt : head_size(version); }

uint32_t head_sum(JournalHead h) {
  h.sum = 0;
  return fold(checksum(kSeed, &h, static_cast<size_t>(head_size(h.version))));
}

// The seed of the entries' sums: an entry of another journal does not fit this one.
uint64_t identity(const JournalHead& h) {
  uint64_t v = checksum(kSeed, &h.place, sizeof h.place);
  v = checksum(v, &h.pid, sizeof h.pid);
  return checksum(v, &h.started, sizeof h.started);
}

uint32_t entry_sum(uint64_t seed, JournalEntry e, const void* bytes, size_t n) {
  e.sum = 0;
  return fold(checksum(checksum(seed, &e, sizeof e), bytes, n));
}

std::string folder_name(int16_t project) { return plat::sformat("zd%03d", project); }

// The project folder's full path as the system resolves it, hashed: a hint in the head that
// seeds the entries' sums, never judged (the folder may have been moved or copied since).
uint64_t place_of(int16_t project) {
  const std::string dir = native(wfc_project_dir(project));
  char resolved[PATH_MAX];
  const std::string path = realpath(dir.c_str(), resolved) ? std::string(resolved) : dir;
  return checksum(kSeed, path.data(), path.size());
}

// Whether a journal's head names this project's folder: its name and number. Whose project it
// was written for is told by the project's identity alone (identity_fit).
bool names_folder(const JournalHead& h, int16_t project) {
  return strnlen(h.folder, sizeof h.folder) < sizeof h.folder && folder_name(project) == h.folder && h.project == project;
}

// Whether the journal was written for the project now in the folder: the identity it carries
// against the project's. Undecided when either has none to compare (a journal of an earlier
// release, a project made before identities were stored, a PROJECT.ID that cannot be read):
// such a journal is never replayed, whatever the folder's place or file number.
// (A head of version 2 or 3 holds no identity: its field is read as 0.)
WfcIdFit identity_fit(const JournalHead& h, int16_t project) {
  return wfc_project_id_fit(wfc_project_id_judged(wfc_project_dir(project)), h.project_id);
}

const char* program_name() {
  switch (wfc_state().program) {
    case WfcProgram::input: return "ODRIX4";
    case WfcProgram::recognition: return "YUSK4";
    case WfcProgram::calculation: return "VORN4";
    case WfcProgram::output: return "ravlet4";
    case WfcProgram::versionup: return "SIDLO";
  }
  return "";
}

void sync_dir(int16_t project) {
  const int d = open(native(wfc_project_dir(project)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  plat::call_fsync(d);
  close(d);
}

// Opens a file of the project folder that must be a plain file: never through a link, never a
// FIFO or a device (opening one does not wait). -1 with errno set otherwise (ELOOP for a link,
// EINVAL for anything else that is no plain file).
int open_plain(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Whether the name is free or a plain file (not a link, folder, FIFO or device).
bool plain_or_absent(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

bool read_at(int fd, void* out, int64_t n, int64_t at) {
  char* p = static_cast<char*>(out);
  for (int64_t got = 0; got < n;) {
    const ssize_t r = pread(fd, p + got, static_cast<size_t>(n - got), static_cast<off_t>(at + got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += r;
  }
  return true;
}

// A call of putting a project back (the replay, the removal of the journal and of the side
// files) as a point where the tests' injected kill ends the program. Nothing there fails as
// a full disk would have it: old bytes go back in place, files get shorter or go.
void replay_point(plat::FaultCall call) { (void)plat::fault_point(call); }

// Whether name is that of a side file, ROLLBACK.NNN, in any case.
bool side_name(const char* name) {
  if (strncasecmp(name, "ROLLBACK.", 9) != 0) return false;
  for (int i = 9; i < 12; i++)
    if (name[i] < '0' || name[i] > '9') return false;
  return name[12] == 0;
}

// Removes every table moved aside that lies in the folder (native path), whatever its number:
// one left by an earlier journal must never be taken later for a table this one moved.
void remove_side_files(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> sides;
  while (const dirent* e = readdir(dir))
    if (side_name(e->d_name)) sides.push_back(folder + "/" + e->d_name);
  closedir(dir);
  for (const std::string& side : sides) {
    replay_point(plat::FaultCall::unlink);
    plat::call_unlink(side.c_str());
  }
}

// Removes the tables moved aside by an ended journal.
void remove_sides(int16_t project) { remove_side_files(native(wfc_project_dir(project))); }

// A new journal that its program did not finish making (killed before it was linked as the
// journal, or between the link and the removal): it stood for no table write.
void remove_unfinished(int16_t project) {
  const std::string path = new_journal_path(project);
  const int fd = open_plain(path, O_RDONLY);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) plat::call_unlink(path.c_str());
  close(fd);
}

bool own() { return g_journal.fd >= 0 && g_journal.owner == wfc_own_pid(); }

// Whether the file open at fd is the one at the path now (a journal committed meanwhile is gone).
bool still_at(int fd, const std::string& path) {
  struct stat mine, there;
  return fstat(fd, &mine) == 0 && stat(path.c_str(), &there) == 0 && mine.st_dev == there.st_dev &&
         mine.st_ino == there.st_ino;
}

// ROLLBACK.SUM: what each table the journal covers holds, changed in memory before each of its
// writes (see JournalSums). A table's count takes the units the run changed (see
// journal_hashed_end), worked from the bytes the run writes alone, the value of each unit and
// word the run changed kept in memory: no old byte is valued, and a table is never read back
// for them, but for the rest of a unit that a write of the file itself (not through the table
// cache, whose blocks hold the units whole) changes in part.

// XXH3 of n zeros, for the sizes of units.
uint64_t zeros_hash(int64_t n) {
  static const std::vector<unsigned char> zeros(kJournalUnit);
  static const uint64_t head = XXH3_64bits(zeros.data(), kJournalHeadUnit);
  static const uint64_t first = XXH3_64bits(zeros.data(), kJournalUnit - kJournalHeadUnit);
  static const uint64_t unit = XXH3_64bits(zeros.data(), kJournalUnit);
  return n == kJournalHeadUnit ? head : n == kJournalUnit - kJournalHeadUnit ? first : n == kJournalUnit ? unit : 0;
}

// A unit's value: XXH3 of its n bytes, then XXH3 of that seeded with the unit's number (a unit's
// bytes count at its place alone); 0 for a unit of zeros.
uint64_t unit_value(int64_t unit, const unsigned char* p, int64_t n) {
  const uint64_t h = XXH3_64bits(p, static_cast<size_t>(n));
  return h == zeros_hash(n) ? 0 : XXH3_64bits_withSeed(&h, sizeof h, static_cast<XXH64_hash_t>(unit));
}

uint64_t word_value(int64_t at, uint64_t word) {
  return word ? XXH3_64bits_withSeed(&word, sizeof word, static_cast<XXH64_hash_t>(at)) : 0;
}

// Stores to the mapped file land in the order written: a program ended between two of them
// leaves the slot with the content before or after the write (or both the same).
void in_order() { std::atomic_signal_fence(std::memory_order_seq_cst); }

void close_sums(Journal& j) {
  if (j.sums) munmap(j.sums, sizeof(JournalSums));
  j.sums = nullptr;
  j.slots.clear();
}

// The content of the tables in the journal made at fd (its head not written yet), mapped;
// nullptr where it cannot be (no room, a file system that cannot map it): the journal then has
// no proof of the tables, and a recovery sets it aside rather than replay it. The room from
// the head to the entries is taken whole, the content's blocks among it: a store to a mapped
// page that the disk cannot hold would end the program.
// nullptr with errno set where the file cannot hold it (a full disk, a file-size limit).
JournalSums* make_sums(int fd, uint64_t seed) {
  if (const int error = posix_fallocate(fd, 0, kJournalEntriesAt); error != 0) {
    errno = error;
    return nullptr;
  }
  void* p = mmap(nullptr, sizeof(JournalSums), PROT_READ | PROT_WRITE, MAP_SHARED, fd, kJournalSumsAt);
  if (p == MAP_FAILED) return nullptr;
  JournalSums* sums = static_cast<JournalSums*>(p);
  sums->journal = seed;
  in_order();
  std::memcpy(sums->magic, kJournalSumsMagic, sizeof sums->magic);
  return sums;
}

// The slot of table name, made with content when it has none; nullptr when there are no sums.
JournalSum* slot(const std::string& name, const JournalContent* content = nullptr) {
  Journal& j = g_journal;
  if (!j.sums) return nullptr;
  if (auto it = j.slots.find(name); it != j.slots.end()) return &j.sums->slots[it->second.at];
  if (!content || j.sums->used >= kJournalSumSlots) return nullptr;
  const int k = j.sums->used;
  JournalSum& s = j.sums->slots[k];
  std::strncpy(s.name, name.c_str(), sizeof s.name - 1);
  s.began = s.before = s.after = *content;
  s.unsure = 0;
  in_order();
  j.sums->used = k + 1;  // counted once whole
  Journal::Slot& made = j.slots[name];
  made.at = k;
  made.base = std::max<int64_t>(content->length, 0);
  return &s;
}

// The table's file is gone (deleted, or moved aside): one made again is all new to the replay.
void slot_made_anew(const std::string& name) {
  if (auto it = g_journal.slots.find(name); it != g_journal.slots.end()) {
    it->second.base = 0;
    it->second.units.clear();
    it->second.watermark = 0;
    it->second.words.clear();
  }
}

// The table's next content, before the call that makes it.
void moves_to(JournalSum& s, JournalContent next) {
  s.before = s.after;
  in_order();
  s.after = next;
  in_order();
}

// Reads the file's bytes [from, to) into out, zeros past length (its length) and past its end;
// false when it cannot.
bool file_bytes(int fd, int64_t length, int64_t from, int64_t to, unsigned char* out) {
  const int64_t there = std::clamp<int64_t>(length - from, 0, to - from);
  int64_t got = 0;
  while (got < there) {
    const ssize_t r = pread(fd, out + got, static_cast<size_t>(there - got), static_cast<off_t>(from + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    got += r;
  }
  std::memset(out + got, 0, static_cast<size_t>(to - from - got));
  return true;
}

// The journal's entry index keeps the old bytes [lo, hi) of table name, changed by the write
// it stands before: their units count from then on (see writing).
void mark_changed(const char* name, int64_t lo, int64_t hi, uint32_t index) {
  if (!slot(name)) return;
  Journal::Slot& sl = g_journal.slots.at(name);
  for (int64_t u = journal_unit_of(lo); journal_unit_start(u) < hi; u++)
    if (Journal::Slot::Unit& unit = sl.unit(u); unit.first == 0) unit.first = index + 1;
}

// The end of the bytes past base within the unit that base lies inside (base itself where a
// unit starts there): a unit counts below base only once the run changed its old bytes, so
// these first appended bytes count word by word, each word's bytes below base as zeros.
int64_t edge_end(int64_t base) {
  const int64_t u = journal_unit_of(base);
  return journal_unit_start(u) < base ? journal_unit_end(u) : base;
}

// Before pieces are written to table name at `at` (fd its file; images, when given, the file
// around each piece once it landed): its slot takes the content they leave. Each unit the
// pieces change that counts (past base, or whose old bytes the journal took) is valued anew
// from the image, from the pieces where they hold it whole, else from the pieces and the rest
// of the unit in the file; each counted word from the pieces and the word the run left there
// (zeros where it left none). A unit within base whose old bytes the journal did not take is
// one the write leaves as it was (the journal compares them).
void writing(const char* name, int fd, int64_t at, const iovec* pieces, int count, const WfcImage* images) {
  JournalSum* s = slot(name);
  if (!s || s->unsure) return;
  Journal::Slot& sl = g_journal.slots.at(name);
  const int64_t hashed = journal_hashed_end(sl.base);
  JournalContent next = s->after;
  if (next.length < 0) next.length = 0;
  sl.last_units.clear();
  sl.last_words.clear();
  sl.last_watermark = sl.watermark;
  const int64_t range_from = at;
  uint64_t range_before = 0;  // the values of the units and words it changes, before it
  // Kept for the program's life: the tables' last writes may come from a handler at its exit.
  static std::vector<unsigned char>& unit = *new std::vector<unsigned char>(kJournalUnit);
  for (int k = 0; k < count; k++) {
    const unsigned char* p = static_cast<const unsigned char*>(pieces[k].iov_base);
    const int64_t end = at + static_cast<int64_t>(pieces[k].iov_len);
    const WfcImage* image = images && images[k].bytes ? &images[k] : nullptr;
    for (int64_t u = journal_unit_of(at); journal_unit_start(u) < std::min(end, hashed); u++) {
      const int64_t us = journal_unit_start(u), ue = journal_unit_end(u);
      Journal::Slot::Unit was = sl.unit(u);
      if (us < sl.base && was.first == 0) continue;  // the journal found the write leaves it as it was
      const unsigned char* bytes = nullptr;
      if (image && us >= image->at && ue <= image->at + image->n) {
        bytes = reinterpret_cast<const unsigned char*>(image->bytes) + (us - image->at);
      } else if (at <= us && ue <= end) {
        bytes = p + (us - at);
      } else {
        const int64_t lo = std::max(us, at), hi = std::min(ue, end);
        if ((us < lo && !file_bytes(fd, next.length, us, lo, unit.data())) ||
            (hi < ue && !file_bytes(fd, next.length, hi, ue, unit.data() + (hi - us)))) {
          s->unsure = 1;
          return;
        }
        std::memcpy(unit.data() + (lo - us), p + (lo - at), static_cast<size_t>(hi - lo));
        bytes = unit.data();
      }
      const uint64_t now = unit_value(u, bytes, ue - us);
      next.sum += now - (was.counted ? was.value : 0);
      range_before += was.counted ? was.value : 0;
      sl.last_units.push_back({u, was});
      Journal::Slot::Unit& unit = sl.unit(u);
      unit.value = now;
      unit.counted = 1;
      sl.watermark = std::max<int64_t>(sl.watermark, unit.first);
    }
    // A word the pieces write in part: its other bytes as the run left them (zeros where it
    // left none), those below base zeros.
    const auto word_written = [&](int64_t w) {
      uint64_t& word = sl.words[w];
      const uint64_t old = word;
      sl.last_words.emplace_back(w, old);
      unsigned char b[8];
      std::memcpy(b, &old, sizeof b);
      for (int64_t i = 0; i < 8; i++)
        if (w + i >= at && w + i < end && w + i >= sl.base) b[i] = p[w + i - at];
      std::memcpy(&word, b, sizeof word);
      next.sum += word_value(w, word) - word_value(w, old);
      range_before += word_value(w, old);
    };
    for (int64_t w = std::max(at, sl.base) & ~int64_t{7}; w < std::min(end, edge_end(sl.base)); w += 8) word_written(w);
    for (int64_t w = journal_next_sampled(std::max(hashed, at & ~int64_t{7})); w < end; w += 8 * kJournalSumStride)
      word_written(w);
    at = end;
    next.length = std::max(next.length, end);
  }
  next.entries = sl.watermark;
  moves_to(*s, next);
  // The range of the call: a program ended in it may leave any bytes there.
  s->range_before = range_before;
  s->range_from = range_from;
  s->range_to = at;
  in_order();
}

int commit_journal();

// A copy of the program made by fork goes on with the project as this program left it and may
// write it itself: what this program wrote stands first, as before it starts another program.
void commit_before_fork() {
  if (own()) wfc_commit();
}

// Adds an entry to those that go to the journal at its next write (write_pending): the entries
// that keep old bytes reach the file together, before the table writes they stand for.
void append(JournalKind kind, const std::string& name, int64_t offset, int64_t length, const void* bytes = nullptr,
            size_t n = 0) {
  Journal& j = g_journal;
  JournalEntry e{};
  std::memcpy(e.magic, kJournalMagic, sizeof e.magic);
  e.kind = kind;
  std::strncpy(e.name, name.c_str(), sizeof e.name - 1);
  e.offset = offset;
  e.length = length;
  e.index = static_cast<uint32_t>(j.head.entries + j.pending_entries);
  e.sum = entry_sum(j.identity, e, bytes, n);
  j.pending.append(reinterpret_cast<const char*>(&e), sizeof e);
  if (n) j.pending.append(static_cast<const char*>(bytes), n);
  j.pending_entries++;
}

// Writes the head at the start of the journal. 0 or the system's error number.
int write_head(int fd, JournalHead& head) {
  head.sum = head_sum(head);
  errno = 0;
  if (!plat::fault_point(plat::FaultCall::write)) return ENOSPC;
  if (plat::call_pwrite(fd, &head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return errno ? errno : ENOSPC;
  return 0;
}

// Writes the entries added since the last write at the journal's end, then the head that counts
// them; 0 or the system's error number (the journal then ends where it ended, and the entries
// are dropped).
int write_pending() {
  Journal& j = g_journal;
  if (j.pending.empty()) return 0;
  const int64_t want = static_cast<int64_t>(j.pending.size());
  int64_t done = 0;
  errno = 0;
  while (done < want) {
    if (!plat::fault_point(plat::FaultCall::write)) break;
    const ssize_t w = plat::call_pwrite(j.fd, j.pending.data() + done, static_cast<size_t>(want - done), static_cast<off_t>(j.size + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += w;
  }
  int error = done < want ? (errno ? errno : ENOSPC) : 0;
  // The entries and the head that counts them reach the disk together (wfc_journal_sync), before
  // the table writes they stand for: a power cut on the way leaves a head that counts entries
  // the disk may lack, and the journal is then refused rather than trusted.
  JournalHead next = j.head;
  next.entries += j.pending_entries;
  next.bytes = j.size + want;
  if (!error) error = write_head(j.fd, next);
  j.pending.clear();
  j.pending_entries = 0;
  if (error) {
    if (plat::call_ftruncate(j.fd, static_cast<off_t>(j.size)) != 0) {
      // The torn entries stay after the counted ones, which the replay alone takes.
    }
    return error;
  }
  j.head = next;
  j.size += want;
  return 0;
}

// A new journal made as a file without a name in the project folder, to be linked as the
// journal once its head is whole: nothing is left to remove after, and a program ended before
// the link leaves nothing. -1 where the file system makes no such file (ROLLBACK.TMP then).
bool g_no_unnamed = false;  // for tests: as on a file system that makes no such file
int open_unnamed(int16_t project) {
  if (g_no_unnamed) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return open(native(wfc_project_dir(project)).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
}

// Links the file made by open_unnamed at path; 0, or -1 with errno (EEXIST: a journal is there).
int link_unnamed(int fd, const std::string& path) {
  const std::string self = plat::sformat("/proc/self/fd/%d", fd);
  return plat::call_linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

enum class Found : int8_t { none, undone, live, broken };

Found recover(int16_t project);

// Opens the journal of the current project for this program's writes. 0 or an error number:
// EBUSY while another program writes the project, EBADMSG while a journal that is not whole
// lies in it.
int begin() {
  Journal& j = g_journal;
  const int16_t project = wfc_state().project;
  if (own() && j.project == project) return g_stopped;
  if (own()) commit_journal();
  if (j.fd >= 0 && j.owner != wfc_own_pid()) j.fd = -1;  // a forked copy: the journal is its parent's
  j = Journal{};
  if (g_stopped) return g_stopped;
  const std::string made = new_journal_path(project);
  JournalHead head{};
  JournalSums* sums = nullptr;
  int fd = -1;
  bool unnamed = false, unnamed_ok = true;
  for (int waited = 0;; waited += kBusyPollMs) {
    int error = 0;
    switch (recover(project)) {  // one left by an ended program goes first
      case Found::live: error = EBUSY; break;
      case Found::broken: return EBADMSG;
      default: break;
    }
    // Every journal carries the project's identity, the only thing a later opening replays it
    // by: a project without one (made by an earlier release), or whose PROJECT.ID cannot be
    // read, is given a fresh one first, on the disk before the journal names it.
    if (!error && wfc_project_id(wfc_project_dir(project)).state != WfcProjectId::whole &&
        !wfc_project_id_renew(wfc_project_dir(project)))
      return errno ? errno : ENOSPC;
    if (!error) {
      fd = unnamed_ok ? open_unnamed(project) : -1;
      unnamed = fd >= 0;
      if (!unnamed) fd = open_plain(made, O_RDWR | O_CREAT);
      if (fd < 0) return errno ? errno : EIO;
      if (flock(fd, LOCK_EX | LOCK_NB) != 0) {  // another program makes its journal now
        close(fd);
        error = EBUSY;
      }
    }
    if (!error) {
      head = JournalHead{};
      std::memcpy(head.magic, kJournalHeadMagic, sizeof head.magic);
      head.version = kJournalVersion;
      std::strncpy(head.folder, folder_name(project).c_str(), sizeof head.folder - 1);
      head.project = project;
      head.pid = static_cast<int32_t>(wfc_own_pid());
      std::strncpy(head.program, program_name(), sizeof head.program - 1);
      head.place = place_of(project);
      head.folder_id = 0;  // no longer judged: the project's identity tells the journal's project
      if (const WfcProjectId id = wfc_project_id(wfc_project_dir(project)); id.state == WfcProjectId::whole) {
        head.project_id[0] = id.id[0];
        head.project_id[1] = id.id[1];
      }
      head.started = static_cast<int64_t>(std::time(nullptr));
      head.bytes = kJournalEntriesAt;
      // The content of the tables first, then the head: the journal is seen with its proof.
      error = plat::call_ftruncate(fd, 0) != 0 ? errno : 0;
      // A journal whose content cannot be made is never linked: it would be one without its
      // proof, which every opening after sets aside and refuses.
      if (!error && !(sums = make_sums(fd, identity(head)))) error = errno ? errno : ENOSPC;
      if (!error) error = write_head(fd, head);
      if (!error && durable() && plat::call_fdatasync(fd) != 0) error = errno ? errno : EIO;
      // Seen as the journal only once its head is whole; a journal there already is a writer's
      // that began since (the one found above was undone).
      if (!error && !plat::fault_point(plat::FaultCall::rename)) error = ENOSPC;
      bool unlinkable = false;  // an unnamed file that this system cannot link (no /proc): by name then
      if (!error && unnamed && link_unnamed(fd, journal_path(project)) != 0) {
        error = errno == EEXIST ? EBUSY : errno;
        unlinkable = error != EBUSY;
      }
      if (!error && !unnamed && plat::call_linkat(AT_FDCWD, made.c_str(), AT_FDCWD, journal_path(project).c_str(), 0) != 0) error = errno == EEXIST ? EBUSY : errno;
      if (error) {
        if (!unnamed) plat::call_unlink(made.c_str());
        if (sums) munmap(sums, sizeof(JournalSums));
        sums = nullptr;
        close(fd);
      }
      if (unlinkable) {
        unnamed_ok = false;
        continue;
      }
    }
    if (!error) break;
    if (error != EBUSY) return error;
    // Another program writes the project: one that is ending commits within a moment (the
    // output program just closed, say), one at work keeps it busy.
    if (waited >= kBusyWaitMs) return EBUSY;
    const timespec pause{0, kBusyPollMs * 1000000L};
    nanosleep(&pause, nullptr);
  }
  if (durable()) sync_dir(project);
  if (!unnamed && plat::fault_point(plat::FaultCall::unlink)) plat::call_unlink(made.c_str());
  j.fd = fd;
  j.owner = wfc_own_pid();
  j.project = project;
  j.head = head;
  j.identity = identity(head);
  j.size = kJournalEntriesAt;
  j.sums = sums;
  static const bool registered = pthread_atfork(commit_before_fork, nullptr, nullptr) == 0;
  (void)registered;
  return 0;
}

// A table name from the journal builds a path: only names of the catalogue are taken.
bool catalogue_table(const char* name) {
  for (int id = 0; id < kWfcSlots; id++)
    if (const char* c = wfc_catalogue_name(static_cast<int16_t>(id)); c && std::strcmp(c, name) == 0) return true;
  return false;
}

// One whole entry of the journal, where it lies.
struct Whole {
  JournalEntry entry{};
  int64_t at = 0;  // the offset of its bytes in the journal
};

// What the journal says of one table.
struct TableUndo {
  int64_t last_length = -2;   // the length the latest entry gives the file now being written
  std::vector<size_t> entries;  // its entries, in the journal's order (indexes into Checked::whole)
  // Drawn from them once all are read: the entries that concern the file the table was when
  // the journal began (those up to its first move aside that went through), that move's side
  // file (0: none), and the length the file had then (-1: no file; -2: not told).
  size_t own = 0;
  int64_t side = 0;
  int64_t length = -2;
};

// The journal read and checked whole, before anything is done with it.
struct Checked {
  JournalHead head{};
  std::vector<Whole> whole;        // every whole entry, counted by the head or after them
  std::vector<std::string> order;  // the tables in the order of their first entries
  std::map<std::string, TableUndo> tables;
  bool unconfirmed = false;  // neither the journal nor the project has an identity to tell it by
};

// One entry's own fields: what it may be at index, and the bytes that follow it (-1 when it
// cannot be an entry of this journal).
int64_t entry_bytes(const JournalEntry& e, int64_t index) {
  if (std::memcmp(e.magic, kJournalMagic, sizeof e.magic) != 0 || e.index != index) return -1;
  if (strnlen(e.name, sizeof e.name) == sizeof e.name || !catalogue_table(e.name)) return -1;
  switch (e.kind) {
    case kJournalLength: return e.length >= -1 && e.offset == 0 ? 0 : -1;
    case kJournalBytes: return e.offset >= 0 && e.length > 0 && e.length <= kJournalBlock ? e.length : -1;
    case kJournalMoved: return e.offset >= 1 && e.offset <= kJournalMaxSide && e.length == 0 ? 0 : -1;
    default: return -1;
  }
}

// Which of a table's entries concern the file it was when the journal began. A move aside is
// followed by the entries of a file made anew (its length -1) when it went through, and by
// those of the same file (its length then) when its rename failed: the entries up to the first
// move not so followed are the old file's, and that move's side file holds it.
void draw_own(const std::vector<Whole>& whole, TableUndo& t) {
  t.own = t.entries.size();
  for (size_t k = 0; k < t.entries.size(); k++) {
    const JournalEntry& e = whole[t.entries[k]].entry;
    if (e.kind == kJournalLength && t.length == -2) t.length = e.length;
    if (e.kind != kJournalMoved) continue;
    if (k + 1 < t.entries.size()) {
      const JournalEntry& next = whole[t.entries[k + 1]].entry;
      if (next.kind == kJournalLength && next.length >= 0) continue;  // the move failed
    }
    t.own = k;
    t.side = e.offset;
    return;
  }
}

// Reads the journal open at fd and checks it whole: the head fits this project, every entry it
// counts is whole (sum, kind, number, a table of the catalogue, offsets and lengths within the
// table and the journal) and the tables it names are plain files or none. What follows the
// counted entries must be entries of the same journal, the last maybe cut: the whole ones are
// taken as well (a head written again may have been lost with the power, and an entry holds
// only old bytes). False when any of it does not hold.
bool check(int16_t project, int fd, Checked& out) {
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size < kJournalHeadBeforeProjectId) return false;
  const int64_t size = st.st_size;
  JournalHead& h = out.head;
  if (!read_at(fd, &h, kJournalHeadBeforeProjectId, 0)) return false;
  if (std::memcmp(h.magic, kJournalHeadMagic, sizeof h.magic) != 0 ||
      (h.version != kJournalVersion && h.version != kJournalVersionBeforeSums &&
       h.version != kJournalVersionBeforeProjectId && h.version != kJournalVersionBeforeFolderId))
    return false;
  const int64_t head_bytes = head_size(h.version), start = entries_start(h.version);
  if (size < start || !read_at(fd, &h, head_bytes, 0) || h.sum != head_sum(h)) return false;
  if (!names_folder(h, project)) return false;
  switch (identity_fit(h, project)) {
    case WfcIdFit::same: break;
    case WfcIdFit::differs: return false;
    case WfcIdFit::undecided: out.unconfirmed = true; break;
  }
  if (h.entries < 0 || h.entries > UINT32_MAX || h.bytes < start || h.bytes > size) return false;
  const uint64_t seed = identity(h);
  std::vector<char> bytes;
  int64_t at = start;
  int64_t last_side = 0;
  for (int64_t i = 0;; i++) {
    const bool counted = i < h.entries;
    const int64_t end = counted ? h.bytes : size;
    if (!counted && at >= size) break;
    if (at + kEntrySize > end) {
      if (counted) return false;  // cut short
      break;                      // the unfinished batch, cut in an entry
    }
    JournalEntry e;
    if (!read_at(fd, &e, kEntrySize, at)) return false;
    const int64_t n = entry_bytes(e, i);
    if (n < 0) return false;
    if (at + kEntrySize + n > end) {
      if (counted) return false;
      break;
    }
    bytes.resize(static_cast<size_t>(n));
    if (n && !read_at(fd, bytes.data(), n, at + kEntrySize)) return false;
    if (e.sum != entry_sum(seed, e, bytes.data(), static_cast<size_t>(n))) return false;
    out.whole.push_back({e, at + kEntrySize});
    at += kEntrySize + n;
    // The entries of a table follow one another as the writer makes them: its length first, or
    // its deletion; old bytes only within the length the file had; a deletion only of a file
    // that was there, to the next side file; a file made again after a deletion had none.
    auto [it, fresh] = out.tables.try_emplace(e.name);
    TableUndo& t = it->second;
    if (fresh) out.order.push_back(e.name);
    t.entries.push_back(out.whole.size() - 1);
    switch (e.kind) {
      case kJournalLength:  // again only for a file made anew, or one whose move failed
        if (!fresh && e.length != -1 && t.last_length != -2) return false;
        t.last_length = e.length;
        break;
      case kJournalBytes:
        if (fresh || e.offset > t.last_length - e.length) return false;
        break;
      case kJournalMoved:
        if ((!fresh && t.last_length < 0) || e.offset != last_side + 1) return false;
        last_side = e.offset;
        t.last_length = -2;
        break;
      default:
        return false;
    }
    if (i + 1 == h.entries && at != h.bytes) return false;
  }
  if (h.entries == 0 && h.bytes != start) return false;
  // The files the replay writes: plain files of the folder, and never grown by it.
  for (const std::string& name : out.order) {
    TableUndo& t = out.tables[name];
    draw_own(out.whole, t);
    const std::string path = table_path(project, name);
    if (!plain_or_absent(path)) return false;
    std::string target = path;
    if (t.side > 0) {
      const std::string side = side_path(project, t.side);
      if (!plain_or_absent(side)) return false;
      if (access(side.c_str(), F_OK) == 0) target = side;
    }
    struct stat ts;
    if (t.length >= 0 && lstat(target.c_str(), &ts) == 0 && ts.st_size < t.length) return false;
  }
  return true;
}

// Puts the tables of a checked journal back as they were when it began. A table that was not
// there then goes. Otherwise the side file of its move aside, when there is one, takes its
// place again (what was written since concerns files made anew), and the old bytes of its own
// entries go back in reverse order, so that the oldest of bytes kept twice (before and after a
// move aside that failed) stands; then the file gets its old length. Done again after an
// interruption, it does the same; each of its writes, renames and unlinks is a kill point of
// the tests. The number of tables.
int replay(int16_t project, int fd, const Checked& c) {
  std::vector<char> bytes;
  for (const std::string& name : c.order) {
    const TableUndo& t = c.tables.at(name);
    const std::string path = table_path(project, name);
    if (t.length == -1) {
      replay_point(plat::FaultCall::unlink);
      plat::call_unlink(path.c_str());
      continue;
    }
    if (t.side > 0) {
      const std::string side = side_path(project, t.side);
      if (access(side.c_str(), F_OK) == 0) {
        replay_point(plat::FaultCall::rename);
        plat::call_rename(side.c_str(), path.c_str());
      }
    }
    if (t.length < 0) continue;  // moved aside before anything was written: the side file is it
    const int table = open_plain(path, O_WRONLY);
    if (table < 0) continue;
    for (size_t k = t.own; k-- > 0;) {
      const Whole& w = c.whole[t.entries[k]];
      if (w.entry.kind != kJournalBytes) continue;
      bytes.resize(static_cast<size_t>(w.entry.length));
      if (!read_at(fd, bytes.data(), w.entry.length, w.at)) continue;
      replay_point(plat::FaultCall::write);
      if (plat::call_pwrite(table, bytes.data(), bytes.size(), static_cast<off_t>(w.entry.offset)) < 0) {
        // left as it is; the next opening finds the table as the header counts it
      }
    }
    replay_point(plat::FaultCall::write);
    if (plat::call_ftruncate(table, static_cast<off_t>(t.length)) != 0) {
      // left as it is; the header counts what it held
    }
    plat::call_fsync(table);
    close(table);
  }
  return static_cast<int>(c.order.size());
}

// The content of the tables in the journal at fd, when it holds it whole (of this version, its
// magic and its journal's identity).
bool read_sums(int fd, const JournalHead& h, JournalSums& out) {
  return h.version >= kJournalVersion && read_at(fd, &out, sizeof out, kJournalSumsAt) &&
         std::memcmp(out.magic, kJournalSumsMagic, sizeof out.magic) == 0 && out.journal == identity(h) &&
         out.used >= 0 && out.used <= kJournalSumSlots && strnlen(out.changed, sizeof out.changed) < sizeof out.changed &&
         (!out.changed[0] || catalogue_table(out.changed));  // a name the box shows: only a table's
}

const JournalSum* find_slot(const JournalSums& sums, const std::string& name) {
  for (int k = 0; k < sums.used; k++) {
    const JournalSum& s = sums.slots[k];
    if (strnlen(s.name, sizeof s.name) < sizeof s.name && name == s.name) return &s;
  }
  return nullptr;
}

// A table's file measured as its slot counts it (see JournalSums above).
struct Measured {
  int64_t length = -1;
  bool began = false;  // as the journal began: its old bytes in place, its old length
  // The units and words counted: where each lies, its first entry of old bytes plus 1 (0: past
  // the old length, always counted), its value.
  // A unit with old bytes that a content does not take yet must hold them (as_began): the
  // replay writes them back there.
  struct Part {
    int64_t from, to;
    uint32_t first;
    uint64_t value;
    bool as_began;
  };
  std::vector<Part> parts;
  void add(int64_t from, int64_t to, uint32_t first, uint64_t value, bool as_began = false) {
    if (value || first) parts.push_back({from, to, first, value, as_began});
  }
  // The count of the parts taken by entries, but those that meet [lo, hi); false (kept) when a
  // part outside it not taken is not as it began.
  bool count(int64_t entries, uint64_t& sum, int64_t lo = 0, int64_t hi = 0) const {
    sum = 0;
    for (const Part& p : parts) {
      if (p.to > lo && p.from < hi) continue;
      if (p.first <= entries)
        sum += p.value;
      else if (!p.as_began)
        return false;
    }
    return true;
  }
  bool is(const JournalContent& c) const {
    uint64_t sum = 0;
    return length == c.length && count(c.entries, sum) && sum == c.sum;
  }
  // As before the write under way (s) but for bytes within its range, of a length between the
  // two: the write ended part way.
  bool within_write(const JournalSum& s) const {
    const int64_t lo = s.range_from, hi = s.range_to;
    uint64_t sum = 0;
    return hi > lo && s.before.length >= 0 && length >= std::min(s.before.length, s.after.length) &&
           length <= std::max(s.before.length, s.after.length) && count(s.after.entries, sum, lo, hi) &&
           sum == s.before.sum - s.range_before;
  }
};

// The file at path measured: with own_old (the file is the one the table was when the journal
// began) against the journal's old bytes at jfd; otherwise as a file made anew. False when it
// cannot be read.
bool measure(const std::string& path, int jfd, const Checked& c, const TableUndo& t, bool own_old, Measured& out) {
  out = Measured{};
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    out.began = own_old && t.length == -1;  // there was none
    return errno == ENOENT;
  }
  const int table = open_plain(path, O_RDONLY);
  if (table < 0) return false;
  const bool replayed = own_old && t.length >= 0;
  const int64_t base = replayed ? t.length : 0, hashed = journal_hashed_end(base);
  bool ok = fstat(table, &st) == 0;
  out.length = st.st_size;
  // The units whose old bytes the journal holds, by their first entry; whether the old bytes
  // are all in place.
  std::map<int64_t, uint32_t> first;
  std::map<int64_t, std::vector<const Whole*>> olds;  // each unit's entries, the latest first
  std::vector<char> kept, there;
  bool in_place = replayed && st.st_size == t.length;
  for (size_t k = 0; ok && replayed && k < t.own; k++) {
    const Whole& w = c.whole[t.entries[k]];
    if (w.entry.kind != kJournalBytes) continue;
    for (int64_t u = journal_unit_of(w.entry.offset); journal_unit_start(u) < w.entry.offset + w.entry.length; u++) {
      first.try_emplace(u, w.entry.index + 1);
      olds[u].insert(olds[u].begin(), &w);
    }
    if (!in_place) continue;
    kept.resize(static_cast<size_t>(w.entry.length));
    there.resize(kept.size());
    ok = read_at(jfd, kept.data(), w.entry.length, w.at);
    in_place = ok && read_at(table, there.data(), w.entry.length, w.entry.offset) && kept == there;
  }
  // A file whose length the journal was not told (moved aside before any write) is one the
  // replay leaves as it is: as the journal began.
  out.began = own_old && (t.length == -2 || in_place);
  std::vector<unsigned char> unit(kJournalUnit), back(kJournalUnit);
  for (const auto& [u, entry] : first) {
    const int64_t us = journal_unit_start(u), n = journal_unit_end(u) - us;
    ok = ok && file_bytes(table, st.st_size, us, us + n, unit.data());
    // The unit as the replay leaves it: the old bytes in place, the oldest last, cut to its old length.
    std::copy(unit.begin(), unit.begin() + n, back.begin());
    for (const Whole* w : olds[u]) {
      const int64_t lo = std::max(us, w->entry.offset), hi = std::min(us + n, w->entry.offset + w->entry.length);
      ok = ok && read_at(jfd, back.data() + (lo - us), hi - lo, w->at + (lo - w->entry.offset));
    }
    if (t.length < us + n) std::fill(back.begin() + std::max<int64_t>(t.length - us, 0), back.begin() + n, 0);
    if (ok) out.add(us, us + n, entry, unit_value(u, unit.data(), n), std::memcmp(unit.data(), back.data(), static_cast<size_t>(n)) == 0);
  }
  // Past the old length: every unit up to the hashed end, then the sampled words.
  constexpr int64_t kStep = 1 << 20;  // a whole number of units
  std::vector<unsigned char> bytes(kStep);
  // The words past the old length in the unit it lies inside, each word's bytes below it zeros.
  if (const int64_t lo = base & ~int64_t{7}, hi = std::min<int64_t>(edge_end(base), st.st_size); ok && lo < hi) {
    std::vector<unsigned char> edge(static_cast<size_t>((hi - lo + 7) & ~int64_t{7}));
    ok = file_bytes(table, st.st_size, lo, lo + static_cast<int64_t>(edge.size()), edge.data());
    std::fill(edge.begin(), edge.begin() + (base - lo), 0);
    for (int64_t w = lo; ok && w < hi; w += 8) {
      uint64_t word;
      std::memcpy(&word, edge.data() + (w - lo), sizeof word);
      out.add(w, w + 8, 0, word_value(w, word));
    }
  }
  // The first unit that starts at or past the old length, and the steps from its 4 KiB.
  const int64_t from = edge_end(base);
  for (int64_t at = from / kJournalUnit * kJournalUnit; ok && at < st.st_size; at += kStep) {
    const int64_t n = std::min<int64_t>(kStep, st.st_size - at);
    ok = file_bytes(table, st.st_size, at, at + kStep, bytes.data());
    for (int64_t u = journal_unit_of(std::max(at, from)); ok && journal_unit_start(u) < std::min(at + n, hashed); u++) {
      const int64_t us = journal_unit_start(u);
      out.add(us, journal_unit_end(u), 0, unit_value(u, bytes.data() + (us - at), journal_unit_end(u) - us));
    }
    for (int64_t w = journal_next_sampled(std::max(hashed, at)); ok && w < at + n; w += 8 * kJournalSumStride) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + (w - at), sizeof word);
      out.add(w, w + 8, 0, word_value(w, word));
    }
  }
  close(table);
  return ok;
}

// Whether every table the replay would change holds what the journal's run left there (after
// its last write, or before the write it was ended in), or what it held when the journal began,
// or is on its way back by a replay that began: judged by the bytes the tables hold, counted
// against the content the run kept in the journal as it wrote (sums; nullptr when the journal
// holds none, or none whole). A table put there since by hand (a backup copied over the folder)
// holds neither, and the replay would write the run's old bytes into it: its name in *changed.
// A table whose content the run could not keep (a write that landed in part or was refused
// after its journal entry), and a journal without its content, are never judged otherwise (by
// times, rights or file numbers): *changed then names the table, or is "" for the journal. A
// chmod, a copy that keeps or loses the times, a link or an attribute changes no byte, and the
// journal is replayed.
bool as_run_left(int16_t project, int fd, const Checked& c, const JournalSums* sums, std::string* changed) {
  changed->clear();
  if (c.order.empty()) return true;  // it stood for no write
  if (!sums) return false;
  if (sums->replaying) return true;
  for (const std::string& name : c.order) {
    const TableUndo& t = c.tables.at(name);
    const JournalSum* s = find_slot(*sums, name);
    // The file at the table's place is the one the journal began with unless that one lies
    // moved aside, in its side file. Without a slot (the run was ended before it made one) the
    // table is as it began or changed; with its content unsure, as it began or before the write.
    const bool own_old = !(t.side > 0 && access(side_path(project, t.side).c_str(), F_OK) == 0);
    Measured now;
    const bool left = measure(table_path(project, name), fd, c, t, own_old, now) &&
                      (now.began || (s && now.is(s->before)) ||
                       (s && !s->unsure && (now.is(s->after) || now.within_write(*s))));
    if (!left) {
      *changed = name;
      return false;
    }
  }
  return true;
}

// Tells the journal at fd that its replay begins: an opening after this program ends on the way
// goes on with it, whatever the tables then hold.
void replay_begins(int fd) {
  const int32_t on = 1;
  if (plat::call_pwrite(fd, &on, sizeof on, kJournalSumsAt + offsetof(JournalSums, replaying)) != sizeof on) {
    // the next opening judges the tables again
  }
}

// The journal at fd checked and, when whole, undone; the number of tables, or -1 when it is
// not whole (nothing was done).
int undo(int16_t project, int fd) {
  Checked c;
  if (!check(project, fd, c)) return -1;
  return replay(project, fd, c);
}

// After an undo: the journal goes, then the tables moved aside.
void remove_journal(int16_t project, int tables, const char* why) {
  sync_dir(project);
  replay_point(plat::FaultCall::unlink);
  plat::call_unlink(journal_path(project).c_str());
  sync_dir(project);
  remove_sides(project);
  if (tables > 0) wfc_logf("%s: %s (%d テーブル)\n", kJournalName, why, tables);
}

// The folder that takes a journal set aside, with what a recovery by hand needs of it (its sums
// and the tables its run moved aside), named by the folder of the project's: ROLLBACK.OLD, or
// ROLLBACK.OLD.2 and on when one is there already (each set-aside keeps its own). One that a
// set-aside ended in before its journal went is taken again. "" when none can be made.
std::string aside_folder(int16_t project) {
  const std::string folder = wfc_project_dir(project);
  for (int n = 1; n <= kJournalMaxSide; n++) {
    const std::string name = n == 1 ? std::string(kJournalAside) : plat::sformat("%s.%d", kJournalAside, n);
    const std::string path = native(folder + "\\" + name);
    if (plat::call_mkdir(path.c_str(), 0755) == 0) return name;
    if (errno != EEXIST) return "";
    struct stat st, journal;
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && lstat((path + "/" + kJournalName).c_str(), &journal) != 0 &&
        errno == ENOENT)
      return name;  // a set-aside that ended before its journal went
  }
  return "";
}

// The box of a set-aside: what it found (changed: the table; "": the journal's lack of content)
// and where the journal lies (in the folder name, or where it was when it could not be moved).
void tell_aside(int16_t project, const std::string& changed, const std::string& name, bool moved) {
  const std::string folder = wfc_project_dir(project);
  const std::string cause =
      changed.empty()              ? plat::sformat("%s に中断時のテーブルの内容がありません", kJournalName)
      : changed == kProjectIdFile ? plat::sformat("%s がこの物件のものか %s で確かめられません", kJournalName, kProjectIdFile)
                                  : plat::sformat("%s の後に %s.DAT が変更されています", kJournalName, changed.c_str());
  const std::string text =
      moved ? plat::sformat("%s\n中断された書き込みを戻さず、退避したテーブルと共に %s に残します\n%s", cause.c_str(), name.c_str(),
                            (folder + "\\" + name).c_str())
            : plat::sformat("%s\n中断された書き込みを戻さず、%s に移せないためそのまま残します\n%s", cause.c_str(), kJournalAside,
                            folder.c_str());
  wfc_logf("%s\n", text.c_str());
  wfc_tell(text);
}

constexpr int32_t kAsideBegun = 1, kAsideTold = 2;  // JournalSums::aside

void mark_aside(int fd, int32_t state) {
  replay_point(plat::FaultCall::write);
  if (plat::call_pwrite(fd, &state, sizeof state, kJournalSumsAt + offsetof(JournalSums, aside)) == sizeof state && durable())
    plat::call_fdatasync(fd);
}

// A journal whose tables were changed since its run (changed names the first; "" when the
// journal holds no content of its tables to judge them by): the tables stay as they are, the
// user is told, and the journal is kept aside in a folder of its own with the tables its run
// moved aside, never replayed. The journal (fd, with its content: proof) is marked first, with
// what was found, so that a set-aside ended on the way is finished by the next opening whatever
// the tables hold then, into the same folder; then the side files go, the journal last; the
// box is told, and the journal marked told (one ended before, lying set aside, is told by the
// next opening: tell_set_aside). A journal without content cannot be marked: its box is told
// before it goes.
void set_aside(int16_t project, int fd, bool proof, const std::string& changed) {
  if (proof) {
    struct {
      int32_t aside = kAsideBegun;
      char changed[16] = {};
    } mark;
    static_assert(sizeof mark == offsetof(JournalSums, slots) - offsetof(JournalSums, aside));
    // The bytes up to the first NUL, at most all but the last, which stays NUL: strncpy's copy,
    // written so that the optimiser's truncation warning does not take the whole-field copy for
    // a cut text.
    std::memcpy(mark.changed, changed.c_str(), strnlen(changed.c_str(), sizeof mark.changed - 1));
    replay_point(plat::FaultCall::write);
    if (plat::call_pwrite(fd, &mark, sizeof mark, kJournalSumsAt + offsetof(JournalSums, aside)) == sizeof mark && durable())
      plat::call_fdatasync(fd);
  }
  const std::string folder = wfc_project_dir(project);
  const std::string name = aside_folder(project);
  bool aside = !name.empty();
  if (aside) {
    const std::string dir = native(folder + "\\" + name), here = native(folder);
    std::vector<std::string> moving;
    if (DIR* d = opendir(here.c_str())) {
      while (const dirent* e = readdir(d))
        if (side_name(e->d_name)) moving.push_back(e->d_name);
      closedir(d);
    }
    moving.push_back(kSumsName);  // beside a journal of an earlier version
    moving.push_back(kJournalName);
    for (const std::string& file : moving) {
      if (!proof && file == kJournalName) tell_aside(project, changed, name, true);
      replay_point(plat::FaultCall::rename);
      if (plat::call_rename((here + "/" + file).c_str(), (dir + "/" + file).c_str()) != 0 && errno != ENOENT) aside = false;
      if (!aside) break;
    }
    sync_dir(project);
  }
  // A journal that cannot be moved aside stays where it is, and the next opening finds the
  // same tables and says the same again: the user is told that it stayed.
  if (proof || !aside) tell_aside(project, changed, name, aside);
  if (proof && aside) mark_aside(fd, kAsideTold);
}

// Tells the set-asides of project's folder that were ended after their journal went and before
// their box was told.
void tell_set_aside(int16_t project) {
  const std::string folder = wfc_project_dir(project);
  for (int n = 1; n <= kJournalMaxSide; n++) {
    const std::string name = n == 1 ? std::string(kJournalAside) : plat::sformat("%s.%d", kJournalAside, n);
    const int fd = open_plain(native(folder + "\\" + name + "\\" + kJournalName), O_RDWR);
    if (fd < 0) {
      if (errno == ENOENT && access(native(folder + "\\" + name).c_str(), F_OK) != 0) return;  // no more set-asides
      continue;
    }
    JournalHead h{};
    static JournalSums sums;
    if (read_at(fd, &h, kHeadSize, 0) && std::memcmp(h.magic, kJournalHeadMagic, sizeof h.magic) == 0 &&
        h.sum == head_sum(h) && read_sums(fd, h, sums) && sums.aside == kAsideBegun) {
      tell_aside(project, sums.changed, name, true);
      mark_aside(fd, kAsideTold);
    }
    close(fd);
  }
}

Found recover(int16_t project) {
  Journal& j = g_journal;
  if (own() && j.project == project) return Found::none;  // this program's own
  const std::string path = journal_path(project);
  if (g_broken == project) g_broken = -1;
  const int fd = open_plain(path, O_RDWR);
  if (fd < 0) {
    if (errno == ENOENT) {  // a commit that ended before its side files went, or a set-aside before its box
      tell_set_aside(project);
      remove_sides(project);
      if (access(sums_path(project).c_str(), F_OK) == 0) plat::call_unlink(sums_path(project).c_str());
      remove_unfinished(project);
      return Found::none;
    }
    g_broken = project;  // a link, a FIFO, a folder or a file that cannot be read in its place
    return Found::broken;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {  // its writer is at work
    close(fd);
    return Found::live;
  }
  // Its writer may have committed since it was opened here, removing it: a journal no longer at
  // the path stands for writes that stand.
  if (!still_at(fd, path)) {
    close(fd);
    return Found::none;
  }
  Checked c;
  if (!check(project, fd, c)) {
    g_broken = project;
    close(fd);
    return Found::broken;
  }
  // A set-aside that began goes on; otherwise the tables are judged by the journal's content.
  static JournalSums sums;
  const bool proof = read_sums(fd, c.head, sums);
  std::string changed;
  if (proof && sums.aside)
    changed = sums.changed;
  else if (c.unconfirmed && proof)
    changed = kProjectIdFile;  // not this project's for sure: never replayed, whatever the tables hold
  if ((proof && sums.aside) || c.unconfirmed || !as_run_left(project, fd, c, proof ? &sums : nullptr, &changed)) {
    set_aside(project, fd, proof, changed);
    close(fd);
    remove_unfinished(project);
    return Found::none;
  }
  replay_begins(fd);
  const int tables = replay(project, fd, c);
  remove_journal(project, tables, "中断された書き込みの前に戻しました");
  close(fd);
  remove_unfinished(project);
  return Found::undone;
}

}  // namespace

void wfc_journal_recover(int16_t project) { recover(project); }

void wfc_journal_without_unnamed(bool on) { g_no_unnamed = on; }

std::string wfc_journal_set_aside(int16_t project) {
  DIR* dir = opendir(native(wfc_project_dir(project)).c_str());
  if (!dir) return "";
  const size_t n = std::strlen(kJournalAside);
  std::string found;
  while (const dirent* e = readdir(dir))
    if (strncasecmp(e->d_name, kJournalAside, n) == 0 && (e->d_name[n] == 0 || e->d_name[n] == '.') &&
        (found.empty() || found > e->d_name))
      found = e->d_name;
  closedir(dir);
  return found;
}

bool wfc_journal_broken(int16_t project) {
  if (g_broken != project) return false;
  struct stat st;
  return lstat(journal_path(project).c_str(), &st) == 0;
}

void wfc_journal_discard(const std::string& folder) {
  plat::delete_file(folder + "\\" + kJournalName);
  plat::delete_file(folder + "\\" + kSumsName);
  plat::delete_file(folder + "\\" + kJournalNew);
  remove_side_files(native(folder));
}

std::string wfc_journal_name() { return kJournalName; }

std::string wfc_journal_writer(int16_t n) {
  const int fd = open_plain(journal_path(n), O_RDONLY);
  if (fd < 0) return "";
  JournalHead h{};
  const bool live = flock(fd, LOCK_SH | LOCK_NB) != 0;  // its writer holds it
  const bool read = live && read_at(fd, &h, kJournalHeadBeforeProjectId, 0);
  close(fd);
  return read && std::memcmp(h.magic, kJournalHeadMagic, sizeof h.magic) == 0 ? std::string(h.program, strnlen(h.program, sizeof h.program)) : "";
}

void wfc_journal_seal(std::string& bytes) {
  if (bytes.size() < static_cast<size_t>(kJournalHeadBeforeProjectId)) return;
  JournalHead h{};
  std::memcpy(&h, bytes.data(), static_cast<size_t>(kJournalHeadBeforeProjectId));
  const size_t head_bytes = static_cast<size_t>(head_size(h.version));
  if (bytes.size() < head_bytes) return;
  std::memcpy(&h, bytes.data(), head_bytes);
  h.sum = head_sum(h);
  std::memcpy(bytes.data(), &h, head_bytes);
  const uint64_t seed = identity(h);
  if (h.version >= kJournalVersion && bytes.size() >= static_cast<size_t>(kJournalSumsAt) + sizeof(JournalSums) &&
      std::memcmp(bytes.data() + kJournalSumsAt, kJournalSumsMagic, sizeof kJournalSumsMagic) == 0)
    std::memcpy(bytes.data() + kJournalSumsAt + offsetof(JournalSums, journal), &seed, sizeof seed);
  for (size_t at = static_cast<size_t>(entries_start(h.version)); at + kEntrySize <= bytes.size();) {
    JournalEntry e;
    std::memcpy(&e, bytes.data() + at, sizeof e);
    const size_t n = e.kind == kJournalBytes && e.length > 0 && e.length <= kJournalBlock ? static_cast<size_t>(e.length) : 0;
    if (at + kEntrySize + n > bytes.size()) break;
    e.sum = entry_sum(seed, e, bytes.data() + at + kEntrySize, n);
    std::memcpy(bytes.data() + at, &e, sizeof e);
    at += kEntrySize + n;
  }
}

void wfc_journal_writing(const char* name, int fd, int64_t at, const iovec* pieces, int count, const WfcImage* images) {
  if (own()) writing(name, fd, at, pieces, count, images);
}

void wfc_journal_writing(const char* name, int fd, int64_t at, const void* bytes, int64_t n) {
  const iovec piece{const_cast<void*>(bytes), static_cast<size_t>(std::max<int64_t>(n, 0))};
  wfc_journal_writing(name, fd, at, &piece, 1, nullptr);
}

void wfc_journal_growing(const char* name, int64_t length) {
  JournalSum* s = own() ? slot(name) : nullptr;
  if (!s || s->unsure || s->after.length >= length) return;
  moves_to(*s, {length, s->after.sum, s->after.entries});  // the zeros it grows by add nothing
}

void wfc_journal_refused(const char* name) {
  // The journal may hold old bytes of the write, which the counts take as written from then on.
  if (JournalSum* s = own() ? slot(name) : nullptr) s->unsure = 1;
}

void wfc_journal_fell_short(const char* name, bool nothing) {
  JournalSum* s = own() ? slot(name) : nullptr;
  if (!s) return;
  if (nothing) {
    s->after = s->before;
    Journal::Slot& sl = g_journal.slots.at(name);
    for (auto it = sl.last_units.rbegin(); it != sl.last_units.rend(); ++it) sl.unit(it->first) = it->second;
    sl.watermark = sl.last_watermark;
    for (auto it = sl.last_words.rbegin(); it != sl.last_words.rend(); ++it) sl.words[it->first] = it->second;
    sl.last_units.clear();
    sl.last_words.clear();
  } else {
    s->unsure = 1;  // what landed is not known: recovery judges this table by its file's times
  }
}

int wfc_journal_stopped() { return g_stopped; }

int wfc_journal_ready() {
  if (g_stopped) return 0;  // the run's writes stopped already: its commit tells it
  const int error = begin();
  return error == EBUSY || error == EBADMSG ? 0 : error;
}

bool wfc_journal_touches(const char* name) { return own() && g_journal.touched.count(name) > 0; }

bool wfc_journal_put_back() { return g_put_back; }

void wfc_journal_forget_put_back() { g_put_back = false; }

bool wfc_journal_halted() { return g_stopped && g_halted; }

int wfc_journal_halt(int error) {
  if (g_stopped || !own() || error == EBUSY || error == EBADMSG) return g_stopped;
  g_stopped = error ? error : EIO;
  g_halted = true;
  wfc_logf("テーブルを書き込めません: 書き込みを止め、実行前に戻します\n");
  return g_stopped;
}

namespace {

// A journal that cannot take an entry stops the run's writes: the write it stood before and
// every later one are refused (the first told as the journal's failure), and the commit puts
// the tables back. A journal that another program holds, or one that is not whole, refuses the
// write alone.
int stop(int error, const char* name) {
  if (error == 0 || error == EBUSY || error == EBADMSG) return error;
  if (!g_stopped) {
    g_stopped = error;
    wfc_note_journal_failure(name, error);
    wfc_logf("%s に書き込めません: 書き込みを止め、実行前に戻します\n", kJournalName);
  }
  return g_stopped;
}

int cover(const char* name, int fd, int64_t from, int64_t to, const char* now);

}  // namespace

int wfc_journal_cover(const char* name, int fd, int64_t from, int64_t to, const void* now) {
  if (g_stopped) return g_stopped;
  if (to <= from) return 0;
  return stop(cover(name, fd, from, to, static_cast<const char*>(now)), name);
}

namespace {

// Adds [lo, hi) to the ranges the journal holds, merged with its neighbours.
void hold(Touched& t, int64_t lo, int64_t hi) {
  auto next = t.saved.lower_bound(lo);
  if (next != t.saved.begin() && std::prev(next)->second >= lo) {
    --next;
    lo = next->first;
    hi = std::max(hi, next->second);
    next = t.saved.erase(next);
  }
  while (next != t.saved.end() && next->first <= hi) {
    hi = std::max(hi, next->second);
    next = t.saved.erase(next);
  }
  t.saved[lo] = hi;
}

// The runs of [0, n) where old and now differ, in pieces of kCompare bytes: a table written
// back whole mostly writes the bytes it holds already, which need no keeping.
constexpr int64_t kCompare = 64;
std::vector<std::pair<int64_t, int64_t>> changed(const char* old, const char* now, int64_t n) {
  std::vector<std::pair<int64_t, int64_t>> runs;
  for (int64_t at = 0; at < n; at += kCompare) {
    const int64_t upto = std::min(n, at + kCompare);
    if (std::memcmp(old + at, now + at, static_cast<size_t>(upto - at)) == 0) continue;
    if (!runs.empty() && runs.back().second == at)
      runs.back().second = upto;
    else
      runs.emplace_back(at, upto);
  }
  return runs;
}

int cover(const char* name, int fd, int64_t from, int64_t to, const char* now) {
  if (const int error = begin()) return error;
  Journal& j = g_journal;
  auto [it, fresh] = j.touched.try_emplace(name);
  Touched& t = it->second;
  if (fresh) {
    struct stat st;
    if (fstat(fd, &st) != 0) {
      j.touched.erase(it);
      return errno;
    }
    t.length = st.st_size;
    append(kJournalLength, name, 0, t.length);
    const JournalContent began{t.length, 0, 0};
    slot(name, &began);
  }
  if (t.length <= 0) return 0;
  // The parts of [from, to) within the old length that the journal does not hold yet: the file
  // still has its old bytes there.
  const int64_t end = std::min(to, t.length);
  std::vector<std::pair<int64_t, int64_t>> gaps;
  int64_t at = from;
  auto it2 = t.saved.upper_bound(at);
  if (it2 != t.saved.begin() && std::prev(it2)->second > at) at = std::prev(it2)->second;
  while (at < end) {
    const int64_t next = it2 == t.saved.end() ? end : std::min(end, it2->first);
    if (next > at) gaps.emplace_back(at, next);
    if (it2 == t.saved.end()) break;
    at = std::max(at, it2->second);
    ++it2;
  }
  std::vector<char> block;
  for (const auto& [gap_from, gap_to] : gaps)
    for (int64_t start = gap_from; start < gap_to; start += kJournalBlock) {
      const int64_t n = std::min(kJournalBlock, gap_to - start);
      block.resize(static_cast<size_t>(n));
      for (int64_t got = 0; got < n;) {
        const ssize_t r = pread(fd, block.data() + got, static_cast<size_t>(n - got), static_cast<off_t>(start + got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return errno;
        if (r == 0) {  // shorter than it was: zeros stand for what is not there
          std::fill(block.begin() + got, block.end(), 0);
          break;
        }
        got += r;
      }
      // Without the new bytes, the whole range is kept; with them, only what they change (the
      // rest keeps its old bytes and is compared again when written again).
      const std::vector<std::pair<int64_t, int64_t>> runs =
          now ? changed(block.data(), now + (start - from), n) : std::vector<std::pair<int64_t, int64_t>>{{0, n}};
      for (const auto& [lo, hi] : runs) {
        mark_changed(name, start + lo, start + hi, static_cast<uint32_t>(j.head.entries + j.pending_entries));
        append(kJournalBytes, name, start + lo, hi - lo, block.data() + lo, static_cast<size_t>(hi - lo));
        j.unsynced = true;
        hold(t, start + lo, start + hi);
      }
    }
  return 0;
}

}  // namespace

int wfc_journal_sync() {
  Journal& j = g_journal;
  if (g_stopped) return g_stopped;
  if (!own()) return 0;
  if (const int error = write_pending()) return stop(error, nullptr);
  if (!j.unsynced) return 0;
  if (durable() && plat::call_fdatasync(j.fd) != 0) return stop(errno ? errno : EIO, nullptr);
  j.unsynced = false;
  return 0;
}

int wfc_journal_create(const char* name) {
  if (g_stopped) return g_stopped;
  if (const int error = stop(begin(), name)) return error;
  Journal& j = g_journal;
  j.touched[name] = Touched{-1, {}};
  // Its slot before its entry: a table the journal names has one, unless there was no room.
  const JournalContent none{-1, 0, 0};
  JournalSum* s = slot(name, &none);
  append(kJournalLength, name, 0, -1);
  if (const int error = stop(write_pending(), name)) return error;
  if (s) moves_to(*s, {0, 0, 0});
  return 0;
}

namespace {

// Moves the file of table name aside to the next side file, its entry first. Whether it went.
bool move_aside(const char* name, const std::string& winpath) {
  Journal& j = g_journal;
  const int n = j.sides + 1;
  if (n > kJournalMaxSide) {
    stop(EMLINK, name);
    return false;
  }
  append(kJournalMoved, name, n, 0);
  j.unsynced = true;
  if (wfc_journal_sync() != 0) return false;
  j.sides = n;
  j.touched.erase(name);
  return plat::move_file(winpath, plat::sformat("%s\\ROLLBACK.%03d", wfc_project_dir(j.project).c_str(), n));
}

}  // namespace

bool wfc_journal_delete(const char* name) {
  const std::string winpath = wfc_table_path(wfc_state().project, name);
  struct stat st;
  if (lstat(native(winpath).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (g_stopped || stop(begin(), name) != 0) return false;
  Journal& j = g_journal;
  const JournalContent there{st.st_size, 0, 0};  // as the replay would leave it, when first touched here
  JournalSum* s = slot(name, &there);
  if (s) moves_to(*s, {-1, 0, 0});
  bool gone = false;
  if (auto it = j.touched.find(name); it != j.touched.end() && it->second.length < 0) {
    // Made since the journal began: the replay removes it anyway.
    j.touched.erase(it);
    gone = plat::delete_file(winpath);
  } else {
    gone = move_aside(name, winpath);
  }
  if (!gone && s) s->after = s->before;  // the file stays as it was
  if (gone) slot_made_anew(name);
  return gone;
}


namespace {

int commit_journal() {
  Journal& j = g_journal;
  if (j.fd >= 0 && j.owner != wfc_own_pid()) j = Journal{};  // a forked copy commits nothing
  if (g_stopped) {
    // The run's writes stopped: what it wrote goes back, and the run ends as if not begun.
    g_put_back = false;
    if (own()) {
      if (j.sums) j.sums->replaying = 1;  // an opening after an end on the way goes on with it
      in_order();
      const int tables = undo(j.project, j.fd);
      if (tables >= 0) remove_journal(j.project, tables, "書き込めなかったため実行前に戻しました");
      g_put_back = tables >= 0;
      close(j.fd);
    }
    close_sums(j);
    j = Journal{};
    g_stopped = 0;
    g_halted = false;
    wfc_errors_settle(true);  // and the error list as the run found it
    wfc_let_go_tables();
    return -1;
  }
  g_put_back = false;
  wfc_errors_settle(false);
  if (!own()) return 0;
  int rc = 0;
  if (durable()) {
    for (const auto& [name, t] : j.touched) {
      const int fd = open_plain(table_path(j.project, name), O_RDONLY);
      if (fd < 0) continue;
      if (plat::call_fdatasync(fd) != 0) rc = -1;
      close(fd);
    }
    sync_dir(j.project);
  }
  // The commit: once the journal is gone, the tables stand as written.
  if (!plat::fault_point(plat::FaultCall::unlink) || plat::call_unlink(journal_path(j.project).c_str()) != 0) rc = -1;
  if (durable()) sync_dir(j.project);
  for (int n = j.sides; n >= 1; n--) {
    if (!plat::fault_point(plat::FaultCall::unlink)) break;
    plat::call_unlink(side_path(j.project, n).c_str());
  }
  close_sums(j);
  close(j.fd);
  j = Journal{};
  return rc;
}

}  // namespace

int wfc_commit() {
  if (!own() && !g_stopped) return commit_journal();
  const int flushed = wfc_flush();
  return commit_journal() == 0 && flushed == 0 ? 0 : -1;
}
