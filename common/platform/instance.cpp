// Single-instance locks: an exclusive lock on a file, held by the running copy of a program.
// The kernel drops the lock when the process ends, so a copy that crashed or was killed never
// blocks the next one.
#include "common/platform/instance.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "common/platform/files.h"
#include "common/platform/process.h"

namespace plat {

namespace {

// Readable by others, so that a copy run by another user (sudo) can lock it too: a lock
// needs no write access.
constexpr mode_t kLockMode = 0644;
constexpr mode_t kFolderMode = 0700;

constexpr int kClaimTries = 100;

FileLock g_instance;  // the framework's lock of the running program

// A mark of the installation root: FNV-1a of its real path.
uint64_t root_mark() {
  std::string root = verta_root();
  if (char* real = realpath(root.c_str(), nullptr)) {
    root = real;
    free(real);
  }
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : root) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

FileLock::Claim FileLock::claim(const std::string& native_path, bool shared) {
  if (fd_ >= 0 && native_path == path_ && (!shared_ || shared)) return Claim::held;  // a whole lock serves a reader too
  if (adopt(native_path)) return Claim::held;
  // Never through a link, and never blocked by a pipe someone left there.
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  for (int tries = 0; tries < kClaimTries; ++tries) {
    int fd = ::open(native_path.c_str(), O_RDWR | O_CREAT | kFlags, kLockMode);
    if (fd < 0 && errno == EACCES) {
      fd = ::open(native_path.c_str(), O_RDONLY | kFlags);
      if (fd < 0 && errno == ENOENT) errno = EACCES;  // none there, and none can be made
    }
    if (fd < 0) {
      error_ = errno;
      return errno == ELOOP || errno == EISDIR ? Claim::not_file : Claim::unavailable;
    }
    struct stat mine;
    if (fstat(fd, &mine) != 0 || !S_ISREG(mine.st_mode)) {
      ::close(fd);
      return Claim::not_file;
    }
    int r;
    while ((r = flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
      const bool taken = errno == EWOULDBLOCK;
      error_ = errno;
      ::close(fd);
      return taken ? Claim::taken : Claim::unavailable;
    }
    // The holder before may have let go and removed the file since it was opened here: the
    // lock counts only on the file that is still at the path.
    struct stat there;
    if (lstat(native_path.c_str(), &there) == 0 && mine.st_dev == there.st_dev && mine.st_ino == there.st_ino) {
      release();
      fd_ = fd;
      path_ = native_path;
      shared_ = shared;
      return Claim::held;
    }
    ::close(fd);
  }
  error_ = EAGAIN;
  return Claim::unavailable;
}

// The lock handed on by the starting program counts when it is the lock of the very file at
// the path and the descriptor holds it (the starting program still does: the lock is shared).
bool FileLock::adopt(const std::string& native_path) {
  const int fd = handed_descriptor();
  if (fd < 0) return false;
  struct stat mine, there;
  if (fstat(fd, &mine) != 0 || lstat(native_path.c_str(), &there) != 0 || !S_ISREG(there.st_mode) ||
      mine.st_dev != there.st_dev || mine.st_ino != there.st_ino)
    return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
  take_handed_descriptor();
  release();
  fd_ = fd;
  path_ = native_path;
  borrowed_ = true;
  return true;
}

void FileLock::release() {
  if (fd_ < 0) return;
  // Still locked here: no one else takes it meanwhile. A reader removes it only when no other
  // reader holds it too (its lock then becomes whole).
  if (!borrowed_ && (!shared_ || flock(fd_, LOCK_EX | LOCK_NB) == 0)) unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
  borrowed_ = false;
  shared_ = false;
}

void FileLock::hand_on(bool on) { hand_on_descriptor(on ? fd_ : -1); }

std::string instance_lock_path(std::string_view name) {
  const char* run = getenv("XDG_RUNTIME_DIR");
  if (run && run[0] == '/') {
    char mark[17];
    snprintf(mark, sizeof mark, "%016" PRIx64, root_mark());
    return std::string(run) + "/verta-" + std::string(name) + "-" + mark + ".lock";
  }
  return verta_root() + "/" + std::string(name) + ".lock";
}

bool claim_instance(std::string_view name) {
  release_instance();
  const std::string path = instance_lock_path(name);
  mkdir(path.substr(0, path.rfind('/')).c_str(), kFolderMode);  // the root may not exist yet
  return g_instance.claim(path) != FileLock::Claim::taken;
}

void release_instance() { g_instance.release(); }

std::string instance_name() {
  char buf[PATH_MAX + 1];
  const ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);  // native: '/' is never part of a character
  const std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  std::string name = path.substr(path.rfind('/') + 1);
  if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".exe") == 0) name.resize(name.size() - 4);
  return name.empty() ? "VERTA" : name;
}

}  // namespace plat
