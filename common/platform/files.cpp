// Files and paths: the mapping of Windows paths under $VERTA_ROOT, text-mode streams and
// the folder and disk queries.
#include "common/platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "common/platform/fault.h"
#include "common/platform/text.h"

namespace plat {

namespace {

bool is_sep(char c) { return c == '\\' || c == '/'; }

// Equal without regard to the case of ASCII letters (UTF-8 names: ASCII bytes never occur
// inside a multi-byte sequence, so folding ASCII is safe).
bool iequal_ascii(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool exists_native(const char* p) {
  struct stat st;
  return lstat(p, &st) == 0;
}

bool exists_native(const std::string& p) { return exists_native(p.c_str()); }

// Folder listings kept for the matching of names, so that a folder looked through for
// several missing names is read once. A kept listing is used only while the folder is known
// unchanged: its device, inode, size, link count and both change times (to the nanosecond)
// are as they were when it was read, asked of the file system itself (a network file system
// asks its server). Every change of a folder's entries sets its times to the time of the
// change, so a later change shows as other times as long as that time falls in a later tick
// of the file system's clock than the stamp the listing was read with; a listing is kept
// only where that is sure (listing_settled).
constexpr int64_t kListingSettled = int64_t{3'000'000'000};  // ns
constexpr size_t kListingsKept = 32;

struct FolderStamp {
  uint32_t dev_major = 0, dev_minor = 0;
  uint64_t ino = 0, size = 0;
  uint32_t nlink = 0;
  int64_t mtime = 0, ctime = 0;  // ns
  bool operator==(const FolderStamp&) const = default;
};

struct Listing {
  std::string dir;
  FolderStamp stamp;
  std::vector<std::string> names;
};

struct Listings {
  std::mutex lock;
  std::vector<Listing> kept;
  size_t next = 0;  // the one replaced next when all places are taken
};

// Never destroyed: a program's own static objects may reach the paths in their destructors at
// exit, after the objects made later than theirs are gone.
Listings& listings() {
  static Listings* l = new Listings;
  return *l;
}

int64_t ns_of(const statx_timestamp& t) { return t.tv_sec * int64_t{1'000'000'000} + t.tv_nsec; }

FolderStamp stamp_of(const struct statx& sx) {
  return {sx.stx_dev_major, sx.stx_dev_minor, sx.stx_ino, sx.stx_size, sx.stx_nlink, ns_of(sx.stx_mtime),
          ns_of(sx.stx_ctime)};
}

// The stamp of a folder; false when it is no folder or cannot be asked.
bool folder_stamp(const char* dir, FolderStamp& out) {
  struct statx sx;
  if (statx(AT_FDCWD, dir, AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &sx) != 0 || !S_ISDIR(sx.stx_mode)) return false;
  out = stamp_of(sx);
  return true;
}

std::atomic<int64_t> g_listing_clock_ahead{0};  // ns; tests only (listings_clock_ahead)

int64_t ns_of(const timespec& t) { return t.tv_sec * int64_t{1'000'000'000} + t.tv_nsec; }

// The resolution of the coarse real-time clock, the clock the kernel stamps changes with.
int64_t coarse_resolution() {
  static const int64_t res = [] {
    timespec r;
    return clock_getres(CLOCK_REALTIME_COARSE, &r) == 0 ? ns_of(r) : int64_t{10'000'000};
  }();
  return res;
}

// Whether a change of a folder made after its stamp was taken is sure to give it other times.
// fine_now and coarse_now: the real-time clock and the coarse one, read before the stamp.
//
// Anywhere, a folder last changed at least kListingSettled before (by the fine clock) is
// settled: that guards file systems that keep coarse times of their own (FAT's two seconds)
// or times from another machine's clock (a network server).
//
// Where the kernel stamps a change itself (tmpfs, ext2/3/4, XFS, btrfs), a change's time is
// the kernel's coarse clock at the change, cut down to the file system's granularity (one
// nanosecond, or one second on ext2/3 and ext4 with small inodes: there every stamp has no
// nanoseconds), or on kernels with multigrain times a fine time taken then, which is never
// below the coarse clock. The coarse clock never goes back (unless it is set back, below),
// and the reading coarse_now was taken before the stamp, so every later change is stamped at
// least coarse_now cut down to the granularity. Once the folder's newest time is a full
// granule behind coarse_now, that later stamp is above it: the change shows. One more tick of
// the coarse clock is left as a margin. The fine clock could not stand for coarse_now: the
// coarse clock lags it by a tick at least, and by more where ticks are late (a virtual
// machine's stalled processor). A clock set back after a listing was kept could stamp a later
// change with exactly the time it was kept with: a chance as remote as it is with the window
// of kListingSettled, and one the size and link count still catch for most changes of entries.
// A folder stamped in the future (a clock set back before it was read) is never settled.
bool listing_settled(const FolderStamp& stamp, int dir_fd, int64_t fine_now, int64_t coarse_now) {
  const int64_t newest = std::max(stamp.mtime, stamp.ctime);
  if (newest <= fine_now - kListingSettled) return true;
  struct statfs fs;
  if (fstatfs(dir_fd, &fs) != 0) return false;
  constexpr int64_t kSecond = 1'000'000'000;
  int64_t granule;
  switch (fs.f_type) {
    case TMPFS_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC: granule = 1; break;
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
      granule = stamp.mtime % kSecond != 0 || stamp.ctime % kSecond != 0 ? 1 : kSecond;
      break;
    default: return false;
  }
  return newest <= coarse_now - granule - coarse_resolution();
}

// A look at a path that stands for lstat and, where it finds a folder itself (no link), for
// the clocks and the stamp that a listing of that folder is kept by: the search for a missing
// path's deepest folder that exists asks once where it would ask twice.
struct FolderLook {
  timespec fine{}, coarse{};
  FolderStamp stamp;
  bool stamped = false;  // a folder, with its stamp

  void read_clocks() {
    clock_gettime(CLOCK_REALTIME, &fine);
    clock_gettime(CLOCK_REALTIME_COARSE, &coarse);
  }

  // Whether path exists, as lstat would say.
  bool take(const char* path) {
    read_clocks();
    struct statx sx;
    if (statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &sx) != 0)
      return errno == ENOENT || errno == ENOTDIR ? false : exists_native(path);
    stamped = S_ISDIR(sx.stx_mode);
    if (stamped) stamp = stamp_of(sx);
    return true;
  }
};

// Calls use(names) with the entry names of folder dir (a kept listing or a fresh one); false
// when the folder cannot be read. look: a look at dir taken a moment before, if any.
template <class Use>
bool with_listing(const char* dir, Use use, const FolderLook* look = nullptr) {
  FolderLook own;
  if (!look || !look->stamped) {
    own.read_clocks();
    own.stamped = folder_stamp(dir, own.stamp);
    look = &own;
  }
  const FolderStamp& stamp = look->stamp;
  const bool stamped = look->stamped;
  Listings& ls = listings();
  std::lock_guard<std::mutex> guard(ls.lock);
  Listing* same_dir = nullptr;
  for (Listing& l : ls.kept) {
    if (l.dir != dir) continue;
    if (stamped && l.stamp == stamp) {
      use(l.names);
      return true;
    }
    same_dir = &l;
  }
  DIR* d = opendir(dir);
  if (!d) return false;
  Listing fresh{dir, stamp, {}};
  while (dirent* e = readdir(d)) fresh.names.emplace_back(e->d_name);
  use(fresh.names);
  const int64_t ahead = g_listing_clock_ahead.load(std::memory_order_relaxed);
  const bool settled =
      stamped && listing_settled(stamp, dirfd(d), ns_of(look->fine) + ahead, ns_of(look->coarse) + ahead);
  closedir(d);
  if (!settled) return true;
  if (same_dir) {
    *same_dir = std::move(fresh);
  } else if (ls.kept.size() < kListingsKept) {
    ls.kept.push_back(std::move(fresh));
  } else {
    ls.kept[ls.next] = std::move(fresh);
    ls.next = (ls.next + 1) % kListingsKept;
  }
  return true;
}

// Matches the last component of path (dir_len: where its separator stands) against the
// entries of its folder without regard to case and spells it as the entry does: the exact
// name wins; among several case variants the smallest name, so the choice does not depend
// on the order of the folder. True when the entry it names exists. missing: the path as
// spelled is already known not to exist.
// look: a look at the folder taken a moment before, if any.
bool match_component(std::string& path, size_t dir_len, bool missing = false, const FolderLook* look = nullptr) {
  if (!missing && exists_native(path)) return true;
  const std::string_view want = std::string_view(path).substr(dir_len + 1);
  std::string best;
  path[dir_len] = '\0';  // the folder, for a moment
  const bool listed = with_listing(path.c_str(), [&](const std::vector<std::string>& names) {
    for (const std::string& n : names)
      if (iequal_ascii(n, want) && (best.empty() || n < best)) best = n;
  }, look);
  path[dir_len] = '/';
  if (!listed || best.empty()) return false;
  path.replace(dir_len + 1, std::string::npos, best);
  return exists_native(path);
}

// Calls f(part) with each component of a Windows path, split at '\' and '/' (stepping over
// double-byte characters), empty ones left out, until f returns false.
template <class F>
void for_each_component(std::string_view s, F f) {
  size_t start = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t len = sjis_char_len(s, i);
    if (len == 1 && is_sep(s[i])) {
      if (i > start && !f(s.substr(start, i - start))) return;
      start = i + 1;
    }
    i += len;
  }
  if (s.size() > start) f(s.substr(start));
}

std::vector<std::string_view> split_components(std::string_view s) {
  std::vector<std::string_view> parts;
  parts.reserve(8);
  for_each_component(s, [&](std::string_view part) {
    parts.push_back(part);
    return true;
  });
  return parts;
}

// Whether a Windows path starts with a drive ("C:").
bool files_has_drive(std::string_view winpath) {
  return winpath.size() >= 2 && winpath[1] == ':' && isalpha(static_cast<unsigned char>(winpath[0]));
}

// Appends the folder of drive letter to out: the Windows directory when the drive is C and
// the path's first component is WINDOWS (true: that component is taken), else the drive's
// own folder.
bool append_drive_folder(std::string& out, char letter, std::string_view first) {
  letter = static_cast<char>(tolower(static_cast<unsigned char>(letter)));
  if (letter == 'c' && sjis_iequal(first, "WINDOWS")) {
    out += "/windows";
    return true;
  }
  out += '/';
  out += letter;
  return false;
}

std::string native_cwd() {
  char buf[4096];
  if (getcwd(buf, sizeof buf)) return buf;
  return ".";
}

// A drive always exists on the platform the programs were made for: its folder (and the
// root) is created on first use.
void ensure_drive(const std::string& root, const std::string& drive) {
  if (exists_native(drive)) return;
  mkdir(root.c_str(), 0755);
  mkdir(drive.c_str(), 0755);
}

// The drive a path is resolved below: made when first used (ensure_drive). Where something
// below the drive is found, the drive exists and nothing is asked of it.
struct DriveBase {
  const std::string* root = nullptr;  // null: the base is no drive (the current folder)

  void ensure(const std::string& base) const {
    if (root) ensure_drive(*root, base);
  }
};

// The length of the drive folder ("<root>/c") or the Windows directory ("<root>/windows")
// that the native path n lies in; 0 when it lies in neither.
size_t drive_folder_length(std::string_view root, std::string_view n) {
  auto ends_at = [n](size_t len) { return n.size() == len || n[len] == '/'; };
  constexpr std::string_view kWindows = "/windows";
  if (n.size() >= root.size() + kWindows.size() && n.substr(0, root.size()) == root &&
      n.substr(root.size(), kWindows.size()) == kWindows && ends_at(root.size() + kWindows.size()))
    return root.size() + kWindows.size();
  if (n.size() >= root.size() + 2 && n.substr(0, root.size()) == root && n[root.size()] == '/' &&
      isalpha(static_cast<unsigned char>(n[root.size() + 1])) && ends_at(root.size() + 2))
    return root.size() + 2;
  return 0;
}

// Resolves components below base, which ".." may climb back to its first floor bytes.
// missing_path: a native path known a moment ago not to exist (lstat), which need not be asked again.
std::string resolve_below(std::string base, size_t floor, const std::vector<std::string_view>& parts,
                          DriveBase drive = {}, const std::string* missing_path = nullptr) {
  size_t room = base.size();
  for (std::string_view part : parts) room += part.size() * 3 + 1;  // a byte becomes at most 3 in UTF-8
  base.reserve(room);
  size_t first = 0;     // the first component the walk below looks for
  bool missing = false;  // that component as spelled is known not to exist
  FolderLook look;       // the look at its folder, where one was taken
  // Most paths name a file that exists as spelled, or a new one in a folder that does: then
  // every component matches itself, and one look at the whole path (or at its folder) stands
  // for one look per component. A path that does not exist is looked for from its deepest
  // folder that exists as spelled, which is where a walk down from the base would first fail
  // to find a component as spelled (every folder above one that exists exists as spelled).
  if (std::none_of(parts.begin(), parts.end(), [](std::string_view p) { return p == "." || p == ".."; })) {
    std::vector<size_t> seps;  // where the separator before each component stands
    seps.reserve(parts.size());
    for (std::string_view part : parts) {
      seps.push_back(base.size());
      base += '/';
      base += cp932_to_utf8(part);
    }
    if ((!missing_path || *missing_path != base) && exists_native(base)) return base;
    if (parts.empty()) {
      drive.ensure(base);
      return base;
    }
    size_t k = parts.size() - 1;  // components [0, k) exist as spelled, component k does not
    for (; k > 0; --k) {
      base[seps[k]] = '\0';  // the folder, for a moment
      const bool folder = look.take(base.c_str());
      base[seps[k]] = '/';
      if (folder) break;
      look.stamped = false;
    }
    if (k == 0) drive.ensure(base.substr(0, seps[0]));
    base.resize(seps[k]);
    first = k;
    missing = true;
  } else {
    drive.ensure(base);
  }
  bool exists = true;
  for (size_t i = first; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part == ".") continue;
    if (part == "..") {
      if (base.size() > floor) base.erase(base.rfind('/'));
      exists = exists_native(base.empty() ? "/" : base);  // back in a folder that may exist
      continue;
    }
    const size_t dir_len = base.size();
    base += '/';
    base += cp932_to_utf8(part);
    if (exists) exists = match_component(base, dir_len, i == first && missing, i == first ? &look : nullptr);
  }
  return base;
}

// Sets out to the folder under which the drives lie: $VERTA_ROOT, else ~/.verta.
void assign_root(std::string& out) {
  const char* r = getenv("VERTA_ROOT");
  if (r && *r) {
    out = r;
  } else {
    const char* home = getenv("HOME");
    out = home && *home ? home : ".";
    out += "/.verta";
  }
  while (out.size() > 1 && out.back() == '/') out.pop_back();
}

}  // namespace

std::string verta_root() {
  std::string root;
  assign_root(root);
  return root;
}

std::string windows_dir() { return "C:\\WINDOWS"; }

void listings_clock_ahead(int64_t ns) { g_listing_clock_ahead.store(ns, std::memory_order_relaxed); }

namespace {

// map_path; missing_path: a native path known a moment ago not to exist (lstat).
std::string map_known(std::string_view winpath, const std::string* missing_path) {
  if (!winpath.empty() && winpath[0] == '/') return cp932_to_utf8(winpath);
  const std::string root = verta_root();
  std::string base;
  if (files_has_drive(winpath)) {
    std::vector<std::string_view> parts = split_components(winpath.substr(2));
    base = root;
    if (append_drive_folder(base, winpath[0], parts.empty() ? std::string_view() : parts[0]))
      parts.erase(parts.begin());
    const size_t floor = base.size();
    return resolve_below(std::move(base), floor, parts, DriveBase{&root}, missing_path);
  }
  if (!winpath.empty() && is_sep(winpath[0])) {
    base = root + "/" + static_cast<char>(tolower(current_drive()));
    const size_t floor = base.size();
    return resolve_below(std::move(base), floor, split_components(winpath), DriveBase{&root}, missing_path);
  }
  base = native_cwd();
  // ".." climbs no higher than the drive (or the Windows directory) of the current folder.
  const size_t floor = drive_folder_length(root, base);
  return resolve_below(std::move(base), floor, split_components(winpath), {}, missing_path);
}

}  // namespace

std::string map_path(std::string_view winpath) { return map_known(winpath, nullptr); }

std::string unmap_path(std::string_view native) {
  std::string root = verta_root();
  std::string n(native);
  std::string win;
  auto tail = [&](size_t from) {
    std::string t = utf8_to_cp932(n.substr(from));
    for (char& c : t)
      if (c == '/') c = '\\';  // UTF-8 to CP932 output: a '/' here was a real separator
    return t;
  };
  const size_t drive = drive_folder_length(root, n);
  if (drive != 0 && drive != root.size() + 2) return windows_dir() + tail(drive);
  if (drive != 0) {
    win = std::string(1, static_cast<char>(toupper(static_cast<unsigned char>(n[root.size() + 1])))) + ":";
    std::string t = tail(root.size() + 2);
    return win + (t.empty() ? "\\" : t);
  }
  return utf8_to_cp932(n);
}

char current_drive() {
  std::string root = verta_root(), cwd = native_cwd();
  if (cwd.size() >= root.size() + 2 && cwd.compare(0, root.size() + 1, root + "/") == 0 &&
      (cwd.size() == root.size() + 2 || cwd[root.size() + 2] == '/') &&
      islower(static_cast<unsigned char>(cwd[root.size() + 1])))
    return static_cast<char>(toupper(static_cast<unsigned char>(cwd[root.size() + 1])));
  return 'C';
}

std::string current_dir() { return unmap_path(native_cwd()); }

bool set_current_dir(std::string_view winpath) { return chdir(map_path(winpath).c_str()) == 0; }

namespace {

// A text-mode stream: CR LF on write, CR LF or LF on read, over a file descriptor.
struct TextStream {
  int fd;
  bool cr_pending = false;  // a CR read at the end of a chunk, waiting for its LF
  int held = -1;            // a byte read after a lone CR that did not fit the caller's buffer
};

// Bytes taken from the file that the reader has not been given yet.
off64_t text_ahead(const TextStream& ts) { return (ts.cr_pending ? 1 : 0) + (ts.held >= 0 ? 1 : 0); }

ssize_t text_read(void* cookie, char* buf, size_t size) {
  auto* ts = static_cast<TextStream*>(cookie);
  if (size == 0) return 0;
  size_t out = 0;
  if (ts->held >= 0) {
    buf[out++] = static_cast<char>(ts->held);
    ts->held = -1;
  }
  char raw[4096];
  while (out == 0) {
    // Each byte read gives at most one byte out, a pending CR one more; a caller's buffer of
    // one byte with a CR pending still reads one byte, and what does not fit is held.
    size_t want = std::min(sizeof raw, size - (ts->cr_pending ? 1 : 0));
    if (want == 0) want = 1;
    ssize_t n = ::read(ts->fd, raw, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) {
      if (ts->cr_pending) {
        ts->cr_pending = false;
        buf[out++] = '\r';
      }
      return static_cast<ssize_t>(out);
    }
    for (ssize_t i = 0; i < n; i++) {
      char c = raw[i];
      if (ts->cr_pending) {
        ts->cr_pending = false;
        if (c == '\n') {
          buf[out++] = '\n';
          continue;
        }
        buf[out++] = '\r';
      }
      if (c == '\r')
        ts->cr_pending = true;
      else if (out < size)
        buf[out++] = c;
      else
        ts->held = static_cast<unsigned char>(c);  // only when one byte was read into a full buffer
    }
  }
  return static_cast<ssize_t>(out);
}

bool files_write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = call_write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

ssize_t text_write(void* cookie, const char* buf, size_t size) {
  auto* ts = static_cast<TextStream*>(cookie);
  std::string out;
  out.reserve(size + size / 16);
  for (size_t i = 0; i < size;) {  // each run of bytes up to a line end, a CR before the LF
    const void* lf = std::memchr(buf + i, '\n', size - i);
    const size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - buf) : size;
    out.append(buf + i, end - i);
    if (!lf) break;
    out += "\r\n";
    i = end + 1;
  }
  return files_write_all(ts->fd, out.data(), out.size()) ? static_cast<ssize_t>(size) : 0;
}

// A move from the current place counts from the next byte the reader gets, so the bytes
// read ahead (a pending CR, a held byte) are given back to the file first; a position query
// (the current place plus 0) then reads them again rather than losing them.
int text_seek(void* cookie, off64_t* pos, int whence) {
  auto* ts = static_cast<TextStream*>(cookie);
  off64_t offset = *pos;
  if (whence == SEEK_CUR) offset -= text_ahead(*ts);
  off_t r = lseek(ts->fd, offset, whence);
  if (r < 0) return -1;
  ts->cr_pending = false;
  ts->held = -1;
  *pos = r;
  return 0;
}

int text_close(void* cookie) {
  auto* ts = static_cast<TextStream*>(cookie);
  int r = ::close(ts->fd);
  delete ts;
  return r;
}

// The native path of winpath with every component spelled as written, into out, for a path
// that names its place without climbing (no "." or ".." component) and is relative or on a
// drive; false otherwise. It is the mapped path whenever every component exists as spelled.
// Asked at every open, so it builds in the caller's buffer.
bool written_spelling(std::string_view winpath, std::string& out) {
  out.clear();
  const bool drive = files_has_drive(winpath);
  // The current drive's root needs the current folder anyway; a native path is mapped as it is.
  if (!drive && (winpath.empty() || is_sep(winpath[0]))) return false;
  bool plain = true, first = true;
  for_each_component(drive ? winpath.substr(2) : winpath, [&](std::string_view part) {
    if (part == "." || part == "..") return plain = false;
    if (first && drive) {
      first = false;
      assign_root(out);
      if (append_drive_folder(out, winpath[0], part)) return true;
    }
    first = false;
    if (!out.empty()) out += '/';
    out += cp932_to_utf8(part);
    return true;
  });
  return plain && !first;
}

// Opens winpath with the open flags given. Most names are asked for as they are spelled on
// disk: the written spelling is tried first, without creating anything, and only a path it
// does not reach is looked up folder by folder (a new file is made only after that lookup,
// in the spelling a case variant on disk already has). An exclusive creation always looks up.
int open_mapped(std::string_view winpath, int flags) {
  // Not kept per thread: a program's exit handlers (its last commit and log lines) open files
  // after the main thread's own objects are gone.
  std::string written;
  if ((flags & O_EXCL) || !written_spelling(winpath, written))
    return ::open(map_path(winpath).c_str(), flags | O_CLOEXEC, 0644);
  const int fd = ::open(written.c_str(), (flags & ~O_CREAT) | O_CLOEXEC);
  if (fd >= 0) return fd;
  const int error = errno;
  const std::string mapped = map_path(winpath);
  // Without a creation, the open as written was this very open.
  if (!(flags & O_CREAT) && mapped == written) {
    errno = error;
    return -1;
  }
  return ::open(mapped.c_str(), flags | O_CLOEXEC, 0644);
}

// stat of winpath, its written spelling first as open_mapped does. The written spelling is
// looked at without following a link: what is no link, stat finds the same; where nothing is,
// the lookup need not look again, and stat would fail as lstat did.
int stat_mapped(std::string_view winpath, struct stat* st) {
  std::string written;  // as open_mapped's
  if (!written_spelling(winpath, written)) return stat(map_path(winpath).c_str(), st);
  if (lstat(written.c_str(), st) == 0) {
    if (!S_ISLNK(st->st_mode) || stat(written.c_str(), st) == 0) return 0;
    return stat(map_path(winpath).c_str(), st);
  }
  const int error = errno;
  const std::string mapped = map_known(winpath, &written);
  if (mapped == written) {
    errno = error;
    return -1;
  }
  return stat(mapped.c_str(), st);
}

}  // namespace

namespace {

FILE* open_stream(std::string_view winpath, const char* mode, bool plain) {
  if (!mode || !*mode) {
    errno = EINVAL;
    return nullptr;
  }
  bool plus = strchr(mode, '+') != nullptr;
  bool binary = strchr(mode, 'b') != nullptr;
  int flags;
  switch (mode[0]) {
    case 'r': flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
  }
  // A plain file is opened without following a link in its place and without waiting for a
  // FIFO's other end; what is then found must be a regular file.
  if (plain) flags |= O_NOFOLLOW | O_NONBLOCK;
  int fd = open_mapped(winpath, flags);
  if (fd < 0) return nullptr;
  // Opened for writing, a folder is refused by open itself (EISDIR). One fstat serves both
  // looks: the storage layer opens every table a few times at each start of a program.
  struct stat st;
  const bool reading = (flags & O_ACCMODE) == O_RDONLY;
  const bool stated = (reading || plain) && fstat(fd, &st) == 0;
  if (reading && stated && S_ISDIR(st.st_mode)) {
    ::close(fd);
    errno = EISDIR;
    return nullptr;
  }
  if (plain) {
    if (!stated || !S_ISREG(st.st_mode)) {
      ::close(fd);
      errno = EINVAL;
      return nullptr;
    }
    // F_SETFL changes only the status flags (the access mode and the creation flags among
    // these are ignored), so the flags of the open less O_NONBLOCK are the file's own less it.
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  char cmode[4] = {mode[0], 0, 0, 0};
  if (plus) cmode[1] = '+';
  FILE* f;
  if (binary) {
    f = fdopen(fd, cmode);
  } else {
    auto* ts = new TextStream{fd};
    cookie_io_functions_t io{text_read, text_write, text_seek, text_close};
    f = fopencookie(ts, cmode, io);
    if (!f) delete ts;
  }
  if (!f) {
    int e = errno;
    ::close(fd);
    errno = e;
  }
  return f;
}

}  // namespace

FILE* file_open(std::string_view winpath, const char* mode) { return open_stream(winpath, mode, false); }

FILE* file_open_plain(std::string_view winpath, const char* mode) { return open_stream(winpath, mode, true); }

bool make_dir(std::string_view winpath) {
  std::string p = map_path(winpath);
  if (!fault_point(FaultCall::mkdir)) return false;
  if (call_mkdir(p.c_str(), 0755) == 0) return true;
  struct stat st;
  return errno == EEXIST && stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool remove_dir(std::string_view winpath) {
  if (!fault_point(FaultCall::rmdir)) return false;
  return call_rmdir(map_path(winpath).c_str()) == 0;
}

bool move_file(std::string_view from, std::string_view to) {
  if (!fault_point(FaultCall::rename)) return false;
  return call_rename(map_path(from).c_str(), map_path(to).c_str()) == 0;
}

bool delete_file(std::string_view winpath) {
  std::string p = map_path(winpath);
  struct stat st;
  if (lstat(p.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (!fault_point(FaultCall::unlink)) return false;
  return call_unlink(p.c_str()) == 0;
}

bool sync_wanted() {
  const char* v = std::getenv("VERTA_SYNC");
  return v && *v && std::strcmp(v, "0") != 0;
}

namespace {

// Waits until the file or folder at native is on the disk (a file's data and length); false
// with errno set.
bool sync_native(const std::string& native, bool folder) {
  if (!fault_point(FaultCall::sync)) return false;
  const int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (folder ? O_DIRECTORY : O_NONBLOCK));
  if (fd < 0) return false;
  const bool ok = (folder ? call_fsync(fd) : call_fdatasync(fd)) == 0;
  const int error = errno;
  close(fd);
  errno = error;
  return ok;
}

}  // namespace

bool sync_file(std::string_view winpath) {
  if (!sync_wanted()) return true;
  const std::string native = map_path(winpath);
  const size_t slash = native.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
  return sync_native(native, false) && sync_native(folder, true);
}

bool sync_folder(std::string_view winpath) { return !sync_wanted() || sync_native(map_path(winpath), true); }

bool file_exists(std::string_view winpath) {
  struct stat st;
  return stat_mapped(winpath, &st) == 0 && S_ISREG(st.st_mode);
}

bool dir_exists(std::string_view winpath) {
  struct stat st;
  return stat_mapped(winpath, &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t file_size(std::string_view winpath) {
  struct stat st;
  if (stat_mapped(winpath, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

uint64_t free_bytes(std::string_view winpath) {
  std::string p = map_path(winpath);
  struct statvfs sv;
  while (statvfs(p.c_str(), &sv) != 0) {
    size_t slash = p.rfind('/');
    if (slash == std::string::npos || p == "/") return 0;
    p = slash == 0 ? "/" : p.substr(0, slash);
  }
  return static_cast<uint64_t>(sv.f_bfree) * sv.f_frsize;
}

int low_open(std::string_view winpath, int flags) {
  int o = (flags & kLowWrite) ? ((flags & kLowRead) ? O_RDWR : O_WRONLY) : O_RDONLY;
  if (flags & kLowCreate) o |= O_CREAT;
  if (flags & kLowExclusive) o |= O_EXCL;
  if (flags & kLowTruncate) o |= O_TRUNC;
  if (flags & kLowAppend) o |= O_APPEND;
  return open_mapped(winpath, o);
}

int64_t low_read(int handle, void* buffer, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::read(handle, static_cast<char*>(buffer) + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(done);
}

int64_t low_write(int handle, const void* buffer, size_t n) {
  size_t done = 0;
  while (done < n) {
    if (!fault_point(FaultCall::write)) return done ? static_cast<int64_t>(done) : -1;
    ssize_t w = call_write(handle, static_cast<const char*>(buffer) + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return done ? static_cast<int64_t>(done) : -1;
    done += static_cast<size_t>(w);
  }
  return static_cast<int64_t>(done);
}

int64_t low_length(int handle) {
  struct stat st;
  if (fstat(handle, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

int low_close(int handle) { return ::close(handle); }

std::vector<DirEntry> list_dir(std::string_view winpath) {
  std::vector<DirEntry> out;
  std::string p = map_path(winpath);
  DIR* d = opendir(p.c_str());
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    struct stat st;
    DirEntry de;
    de.name = utf8_to_cp932(e->d_name);
    if (stat((p + "/" + e->d_name).c_str(), &st) == 0) {
      de.is_dir = S_ISDIR(st.st_mode);
      de.size = static_cast<int64_t>(st.st_size);
    }
    out.push_back(de);
  }
  closedir(d);
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return out;
}

bool folder_names(std::string_view winpath, std::vector<std::string>& names) {
  names.clear();
  const std::string p = map_path(winpath);
  return with_listing(p.c_str(), [&](const std::vector<std::string>& native) {
    for (const std::string& n : native)
      if (n != "." && n != "..") names.push_back(utf8_to_cp932(n.c_str()));
  });
}

std::string write_reason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "ディスクの空きがありません";
    case EFBIG: return "ファイルの大きさが上限を超えます";
    case EACCES:
    case EPERM:
    case EROFS: return "書き込みが許可されていません";
    case ENOENT:
    case ENOTDIR: return "書き込み先のフォルダがありません";
    default: return sformat("書き込みエラー(%d)", error);
  }
}

bool name_matches(std::string_view pattern, std::string_view name) {
  // Iterative wildcard match with one backtrack point, by characters.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto step = [](std::string_view s, size_t i) { return sjis_char_len(s, i); };
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
      continue;
    }
    if (p < pattern.size()) {
      size_t pl = step(pattern, p), nl = step(name, n);
      bool same = pattern[p] == '?' ? true : sjis_iequal(pattern.substr(p, pl), name.substr(n, nl));
      if (same) {
        p += pattern[p] == '?' ? 1 : pl;
        n += nl;
        continue;
      }
    }
    if (star == std::string_view::npos) return false;
    p = star + 1;
    mark += step(name, mark);
    n = mark;
  }
  while (p < pattern.size() && pattern[p] == '*') p++;
  return p == pattern.size();
}

}  // namespace plat
