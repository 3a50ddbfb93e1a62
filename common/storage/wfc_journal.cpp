// Project database: the rollback journal of the tables a program writes, and its replay when a
// program that wrote was ended before it had done.
//
// The journal ROLLBACK.JNL lies in the project folder. Before a byte that a table file held
// when the journal began is written over, the 65,536-byte block around it goes into the
// journal (once); before a file is first written, its length; before a table is deleted, it is
// moved aside to ROLLBACK.NNN, the entry first. The entries that keep old bytes reach the disk
// before the bytes they keep are written over. At the commit every file written reaches the
// disk, then the journal goes (that is the commit), then the tables moved aside. A journal
// found when a project is selected belongs to a program that ended before its commit, unless
// its writer still holds it (a lock on the journal, which ends with its process): the tables
// are put back as they were when it began, and the journal and the tables moved aside go.
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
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

namespace {

// Whether the journal's entries and the tables of a commit wait for the disk (VERTA_SYNC=1).
// The order of the writes alone keeps the contract for a program that is killed or crashes
// while the system runs on; waiting for the disk extends it to a power cut or a system crash,
// at the cost of writing every table and the old bytes to the disk while the chain waits.
bool durable() {
  static const bool on = [] {
    const char* v = std::getenv("VERTA_SYNC");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return on;
}

constexpr int64_t kJournalBlock = 65536;
// How long a writer waits for the journal of another program before the project counts as
// busy: enough for a program that is ending to commit, under load.
constexpr int kBusyWaitMs = 5000;
constexpr int kBusyPollMs = 10;
constexpr const char* kJournalName = "ROLLBACK.JNL";

struct Touched {
  int64_t length = 0;        // the file's length when the journal began; -1 when there was none
  std::map<int64_t, int64_t> saved;  // the byte ranges [first, second) the journal holds
};

struct Journal {
  int fd = -1;
  pid_t owner = 0;
  int16_t project = -1;
  int64_t size = 0;        // bytes of the journal
  bool unsynced = false;   // entries that keep old bytes have not reached the disk yet
  std::string pending;     // entries not written yet
  bool unguarded = false;  // the journal could not take an entry: the writes go on without it
  int sides = 0;           // tables moved aside
  std::unordered_map<std::string, Touched> touched;  // by table name
};

Journal g_journal;

std::string native(const std::string& winpath) { return plat::map_path(winpath); }
std::string journal_path(int16_t project) { return native(wfc_project_dir(project) + "\\" + kJournalName); }
std::string side_path(int16_t project, int64_t n) {
  return native(plat::sformat("%s\\ROLLBACK.%03d", wfc_project_dir(project).c_str(), static_cast<int>(n)));
}
std::string table_path(int16_t project, const std::string& name) { return native(wfc_table_path(project, name.c_str())); }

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

uint32_t entry_sum(JournalEntry e, const void* bytes, size_t n) {
  e.sum = 0;
  const uint64_t h = checksum(checksum(0xcbf29ce484222325ull, &e, sizeof e), bytes, n);
  return static_cast<uint32_t>(h ^ (h >> 32));
}

void sync_dir(int16_t project) {
  const int d = open(native(wfc_project_dir(project)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  fsync(d);
  close(d);
}

// Removes the tables moved aside by an ended journal, from the first on (they go from the last).
void remove_sides(int16_t project) {
  for (int n = 1;; n++) {
    const std::string side = side_path(project, n);
    if (unlink(side.c_str()) != 0 && errno == ENOENT) break;
  }
}

bool own() { return g_journal.fd >= 0 && g_journal.owner == wfc_own_pid(); }

// Whether the file open at fd is the one at the path now (a journal committed meanwhile is gone).
bool still_at(int fd, const std::string& path) {
  struct stat mine, there;
  return fstat(fd, &mine) == 0 && stat(path.c_str(), &there) == 0 && mine.st_dev == there.st_dev &&
         mine.st_ino == there.st_ino;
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
  JournalEntry e{};
  std::memcpy(e.magic, kJournalMagic, sizeof e.magic);
  e.kind = kind;
  std::strncpy(e.name, name.c_str(), sizeof e.name - 1);
  e.offset = offset;
  e.length = length;
  e.sum = entry_sum(e, bytes, n);
  std::string& pending = g_journal.pending;
  pending.append(reinterpret_cast<const char*>(&e), sizeof e);
  if (n) pending.append(static_cast<const char*>(bytes), n);
}

// Writes the entries added since the last write at the journal's end; 0 or the system's error
// number (the journal then ends where it ended, and the entries are dropped).
int write_pending() {
  Journal& j = g_journal;
  const int64_t want = static_cast<int64_t>(j.pending.size());
  int64_t done = 0;
  errno = 0;
  while (done < want) {
    if (!plat::fault_point(plat::FaultCall::write)) break;
    const ssize_t w = pwrite(j.fd, j.pending.data() + done, static_cast<size_t>(want - done), static_cast<off_t>(j.size + done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += w;
  }
  j.pending.clear();
  if (done < want) {
    const int error = errno ? errno : ENOSPC;
    if (ftruncate(j.fd, static_cast<off_t>(j.size)) != 0) {
      // The torn entry stays; the replay stops at it.
    }
    return error;
  }
  j.size += want;
  return 0;
}

// Opens the journal of the current project for this program's writes. 0 or an error number.
int begin() {
  Journal& j = g_journal;
  const int16_t project = wfc_state().project;
  if (own() && j.project == project) return 0;
  if (own()) commit_journal();
  if (j.fd >= 0 && j.owner != wfc_own_pid()) j.fd = -1;  // a forked copy: the journal is its parent's
  j = Journal{};
  const std::string path = journal_path(project);
  int fd = -1;
  for (int waited = 0;; waited += kBusyPollMs) {
    wfc_journal_recover(project);  // one left by an ended program goes first
    fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return errno ? errno : EIO;
    // The holder before may have committed, and so removed the journal, since it was opened
    // here: only the journal still at the path guards the writes.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && still_at(fd, path)) break;
    close(fd);
    // Another program writes the project: one that is ending commits within a moment (the
    // output program just closed, say), one at work keeps it busy.
    if (waited >= kBusyWaitMs) return EBUSY;
    const timespec pause{0, kBusyPollMs * 1000000L};
    nanosleep(&pause, nullptr);
  }
  if (ftruncate(fd, 0) != 0) {
    const int error = errno;
    close(fd);
    return error;
  }
  j.fd = fd;
  j.owner = wfc_own_pid();
  j.project = project;
  static const bool registered = pthread_atfork(commit_before_fork, nullptr, nullptr) == 0;
  (void)registered;
  return 0;
}

// The entries of a journal's bytes that are whole, in order, with the offset of their bytes.
struct Read {
  JournalEntry entry;
  int64_t at;
};

std::vector<Read> whole_entries(const std::string& bytes) {
  std::vector<Read> out;
  size_t at = 0;
  while (at + sizeof(JournalEntry) <= bytes.size()) {
    JournalEntry e;
    std::memcpy(&e, bytes.data() + at, sizeof e);
    if (std::memcmp(e.magic, kJournalMagic, sizeof e.magic) != 0 || strnlen(e.name, sizeof e.name) == sizeof e.name)
      break;
    const int64_t n = e.kind == kJournalBytes ? e.length : 0;
    if (n < 0 || n > kJournalBlock || (e.offset < 0 && e.kind == kJournalBytes)) break;
    if (at + sizeof e + static_cast<size_t>(n) > bytes.size()) break;
    if (e.sum != entry_sum(e, bytes.data() + at + sizeof e, static_cast<size_t>(n))) break;
    out.push_back({e, static_cast<int64_t>(at + sizeof e)});
    at += sizeof e + static_cast<size_t>(n);
  }
  return out;
}

// A table name from the journal builds a path: only names of the catalogue are taken.
bool catalogue_table(const char* name) {
  for (int id = 0; id < kWfcSlots; id++)
    if (const char* c = wfc_catalogue_name(static_cast<int16_t>(id)); c && std::strcmp(c, name) == 0) return true;
  return false;
}

// Puts the tables of the entries back as they were when the journal began. Each table's first
// entries tell: no file then (it goes), or its length, the old bytes and, when it was deleted,
// the side file that holds it. Everything after the table's first deletion concerns files
// made since, which the side file replaces. Done again after an interruption, it does the same.
int replay(int16_t project, const std::string& bytes) {
  const std::vector<Read> entries = whole_entries(bytes);
  std::vector<std::string> order;
  std::map<std::string, std::vector<const Read*>> by_table;
  for (const Read& r : entries) {
    if (!catalogue_table(r.entry.name)) continue;
    auto [it, fresh] = by_table.try_emplace(r.entry.name);
    if (fresh) order.push_back(r.entry.name);
    it->second.push_back(&r);
  }
  for (const std::string& name : order) {
    const std::vector<const Read*>& list = by_table[name];
    const std::string path = table_path(project, name);
    const JournalEntry& first = list.front()->entry;
    if (first.kind == kJournalLength && first.length < 0) {
      unlink(path.c_str());
      continue;
    }
    const Read* moved = nullptr;
    for (const Read* r : list)
      if (r->entry.kind == kJournalMoved) {
        moved = r;
        break;
      }
    if (moved) {
      const std::string side = side_path(project, moved->entry.offset);
      if (access(side.c_str(), F_OK) == 0) rename(side.c_str(), path.c_str());
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) continue;
    for (const Read* r : list) {
      if (r == moved) break;
      if (r->entry.kind == kJournalBytes &&
          pwrite(fd, bytes.data() + r->at, static_cast<size_t>(r->entry.length), static_cast<off_t>(r->entry.offset)) < 0)
        continue;
    }
    if (first.kind == kJournalLength && ftruncate(fd, static_cast<off_t>(first.length)) != 0) {
      // left as it is; the header counts what it held
    }
    fsync(fd);
    close(fd);
  }
  return static_cast<int>(order.size());
}

}  // namespace

void wfc_journal_recover(int16_t project) {
  Journal& j = g_journal;
  if (own() && j.project == project) return;  // this program's own
  const std::string path = journal_path(project);
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) remove_sides(project);  // a commit that ended before its side files went
    return;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {  // its writer is at work
    close(fd);
    return;
  }
  // Its writer may have committed since it was opened here, removing it: a journal no longer at
  // the path stands for writes that stand.
  if (!still_at(fd, path)) {
    close(fd);
    return;
  }
  std::string bytes;
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    bytes.resize(static_cast<size_t>(st.st_size));
    if (pread(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) bytes.clear();
  }
  const int tables = replay(project, bytes);
  sync_dir(project);
  unlink(path.c_str());
  sync_dir(project);
  remove_sides(project);
  close(fd);
  if (tables > 0)
    wfc_logf("%s: 中断された書き込みの前に戻しました (%d テーブル)\n", kJournalName, tables);
}

namespace {

// Whether a write goes on when the journal fails with error: only a journal that another program
// holds stops it. A journal the disk or the folder does not take (a full disk, a folder that
// takes no new files) leaves the writes as they were without one, their failures told by the
// tables' own writes.
int unguarded(int error) {
  if (error == 0 || error == EBUSY) return error;
  g_journal.unguarded = true;
  return 0;
}

int cover(const char* name, int fd, int64_t from, int64_t to, const char* now);

}  // namespace

int wfc_journal_cover(const char* name, int fd, int64_t from, int64_t to, const void* now) {
  if (to <= from) return 0;
  return unguarded(cover(name, fd, from, to, static_cast<const char*>(now)));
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
  if (j.unguarded) return 0;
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
  if (!own()) return 0;
  if (const int error = write_pending()) return unguarded(error);
  if (!j.unsynced) return 0;
  if (durable() && fdatasync(j.fd) != 0) return unguarded(errno ? errno : EIO);
  j.unsynced = false;
  return 0;
}

int wfc_journal_create(const char* name) {
  if (const int error = begin()) return unguarded(error);
  Journal& j = g_journal;
  if (j.unguarded) return 0;
  j.touched[name] = Touched{-1, {}};
  append(kJournalLength, name, 0, -1);
  return unguarded(write_pending());
}

bool wfc_journal_delete(const char* name) {
  const std::string winpath = wfc_table_path(wfc_state().project, name);
  struct stat st;
  if (lstat(native(winpath).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (const int error = begin(); error == EBUSY) return false;
  Journal& j = g_journal;
  if (!own() || j.unguarded) return plat::delete_file(winpath);
  if (auto it = j.touched.find(name); it != j.touched.end() && it->second.length < 0) {
    // Made since the journal began: the replay removes it anyway.
    j.touched.erase(it);
    return plat::delete_file(winpath);
  }
  const int n = j.sides + 1;
  append(kJournalMoved, name, n, 0);
  j.unsynced = true;
  if (wfc_journal_sync() != 0 || j.unguarded) return plat::delete_file(winpath);
  j.sides = n;
  j.touched.erase(name);
  return plat::move_file(winpath, plat::sformat("%s\\ROLLBACK.%03d", wfc_project_dir(j.project).c_str(), n));
}

namespace {

int commit_journal() {
  Journal& j = g_journal;
  if (j.fd >= 0 && j.owner != wfc_own_pid()) j = Journal{};  // a forked copy commits nothing
  if (!own()) return 0;
  int rc = 0;
  if (durable()) {
    for (const auto& [name, t] : j.touched) {
      const int fd = open(table_path(j.project, name).c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) continue;
      if (fdatasync(fd) != 0) rc = -1;
      close(fd);
    }
    sync_dir(j.project);
  }
  // The commit: once the journal is gone, the tables stand as written.
  if (!plat::fault_point(plat::FaultCall::unlink) || unlink(journal_path(j.project).c_str()) != 0) rc = -1;
  if (durable()) sync_dir(j.project);
  for (int n = j.sides; n >= 1; n--) {
    if (!plat::fault_point(plat::FaultCall::unlink)) break;
    unlink(side_path(j.project, n).c_str());
  }
  close(j.fd);
  j = Journal{};
  return rc;
}

}  // namespace

int wfc_commit() {
  if (!own()) return commit_journal();
  const int flushed = wfc_flush();
  return commit_journal() == 0 && flushed == 0 ? 0 : -1;
}
