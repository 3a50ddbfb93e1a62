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

FileLock::Claim FileLock::claim(const std::string& native_path) {
  if (fd_ >= 0 && native_path == path_) return Claim::held;
  for (int tries = 0; tries < kClaimTries; ++tries) {
    int fd = ::open(native_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockMode);
    if (fd < 0 && errno == EACCES) fd = ::open(native_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return Claim::unavailable;
    int r;
    while ((r = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r != 0) {
      const bool taken = errno == EWOULDBLOCK;
      ::close(fd);
      return taken ? Claim::taken : Claim::unavailable;
    }
    // The holder before may have let go and removed the file since it was opened here: the
    // lock counts only on the file that is still at the path.
    struct stat mine, there;
    if (fstat(fd, &mine) == 0 && stat(native_path.c_str(), &there) == 0 && mine.st_dev == there.st_dev &&
        mine.st_ino == there.st_ino) {
      release();
      fd_ = fd;
      path_ = native_path;
      return Claim::held;
    }
    ::close(fd);
  }
  return Claim::unavailable;
}

void FileLock::release() {
  if (fd_ < 0) return;
  unlink(path_.c_str());  // still locked here: no one else takes it meanwhile
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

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
