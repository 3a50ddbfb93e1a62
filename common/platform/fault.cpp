// Injected faults: the counting point of writes, renames and unlinks.
#include "common/platform/fault.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace plat {

namespace {

struct Fault {
  FaultKind kind = FaultKind::none;
  int64_t at = 0;
  int64_t count = 0;
  int64_t failed = 0;
  int64_t calls = 0;  // system calls
  bool counting = false;
  bool shapes = false;                // VERTA_FAULT_SHAPES names a file
  std::vector<uint64_t> kill_shapes;  // of the calls counted, in turn
  std::vector<uint64_t> call_shapes;  // of the system calls counted, in turn
};

void report_count();

// Made once and never destroyed: the count is written at the program's end (atexit), after the
// destructors of statics made before that handler was set, this one among them.
Fault& fault() {
  static Fault& f = *[] {
    Fault& d = *new Fault;
    const char* setting = std::getenv("VERTA_FAULT");
    if (setting && *setting) {
      const char* colon = std::strchr(setting, ':');
      if (colon) {
        d.at = std::strtoll(colon + 1, nullptr, 10);
        if (std::strncmp(setting, "kill:", 5) == 0) d.kind = FaultKind::kill;
        if (std::strncmp(setting, "full:", 5) == 0) d.kind = FaultKind::full;
        if (std::strncmp(setting, "sync:", 5) == 0) d.kind = FaultKind::sync;
        if (std::strncmp(setting, "call:", 5) == 0) d.kind = FaultKind::call;
      }
      d.counting = true;
    }
    if (const char* file = std::getenv("VERTA_FAULT_COUNT"); file && *file) {
      d.counting = true;
      const char* shapes = std::getenv("VERTA_FAULT_SHAPES");
      d.shapes = shapes && *shapes;
      std::atexit(report_count);
    }
    return &d;
  }();
  return f;
}

void report_count() {
  const char* file = std::getenv("VERTA_FAULT_COUNT");
  if (!file) return;
  if (FILE* out = std::fopen(file, "w")) {
    std::fprintf(out, "%lld %lld %lld\n", static_cast<long long>(fault().count), static_cast<long long>(fault().failed),
                 static_cast<long long>(fault().calls));
    std::fclose(out);
  }
  if (!fault().shapes) return;
  if (FILE* out = std::fopen(std::getenv("VERTA_FAULT_SHAPES"), "w")) {
    for (const uint64_t shape : fault().kill_shapes)
      std::fprintf(out, "kill %016llx\n", static_cast<unsigned long long>(shape));
    for (const uint64_t shape : fault().call_shapes)
      std::fprintf(out, "call %016llx\n", static_cast<unsigned long long>(shape));
    std::fclose(out);
  }
}

// The shape of the call being counted: the return addresses of the innermost frames above this
// one, each as its offset in its module (the programs are position-independent, loaded at
// another address each run) with the module's name, folded into one number. Four frames reach
// from the counting point through the storage layer's step that makes the call (a table's
// write of its records at its close, the journal's entry for a table deleted, the commit's
// removal of a side file): deeper, every table's own caller would be a shape of its own.
[[gnu::noinline]] uint64_t call_shape() {
  constexpr int kFrames = 4;
  void* frames[kFrames + 1];
  const int n = backtrace(frames, kFrames + 1);
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  const auto fold = [&h](uint64_t v) {
    for (int i = 0; i < 8; i++, v >>= 8) h = (h ^ (v & 0xff)) * 1099511628211ull;
  };
  for (int i = 1; i < n; i++) {
    Dl_info info{};
    uintptr_t at = reinterpret_cast<uintptr_t>(frames[i]);
    if (dladdr(frames[i], &info) && info.dli_fbase) {
      at -= reinterpret_cast<uintptr_t>(info.dli_fbase);
      for (const char* c = info.dli_fname; c && *c; c++) fold(static_cast<unsigned char>(*c));
    }
    fold(at);
  }
  return h;
}

}  // namespace

void fault_set(FaultKind kind, int64_t at) {
  Fault& f = fault();
  f.kind = kind;
  f.at = at;
  f.count = 0;
  f.failed = 0;
  f.calls = 0;
  f.counting = true;
  f.kill_shapes.clear();
  f.call_shapes.clear();
}

int64_t fault_count() { return fault().count; }

int64_t fault_failed() { return fault().failed; }

int64_t fault_calls() { return fault().calls; }

void call_point() {
#ifdef VERTA_FAULT_HOOK
  Fault& f = fault();
  if (!f.counting) return;
  if (f.shapes) f.call_shapes.push_back(call_shape());
  if (++f.calls == f.at && f.kind == FaultKind::call) {
    std::raise(SIGKILL);
    _exit(137);
  }
#endif
}

ssize_t call_write(int fd, const void* bytes, size_t n) {
  call_point();
  return ::write(fd, bytes, n);
}

ssize_t call_pwrite(int fd, const void* bytes, size_t n, off_t at) {
  call_point();
  return ::pwrite(fd, bytes, n, at);
}

ssize_t call_pwritev(int fd, const iovec* pieces, int count, off_t at) {
  call_point();
  return ::pwritev(fd, pieces, count, at);
}

int call_ftruncate(int fd, off_t length) {
  call_point();
  return ::ftruncate(fd, length);
}

int call_fsync(int fd) {
  call_point();
  return ::fsync(fd);
}

int call_fdatasync(int fd) {
  call_point();
  return ::fdatasync(fd);
}

int call_rename(const char* from, const char* to) {
  call_point();
  return ::rename(from, to);
}

int call_unlink(const char* path) {
  call_point();
  return ::unlink(path);
}

int call_linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  call_point();
  return ::linkat(from_dir, from, to_dir, to, flags);
}

int call_mkdir(const char* path, mode_t mode) {
  call_point();
  return ::mkdir(path, mode);
}

int call_rmdir(const char* path) {
  call_point();
  return ::rmdir(path);
}

bool fault_point(FaultCall call) {
#ifndef VERTA_FAULT_HOOK
  (void)call;
  return true;
#else
  Fault& f = fault();
  if (!f.counting) return true;
  if (f.shapes) f.kill_shapes.push_back(call_shape());
  const int64_t n = ++f.count;
  if (f.kind == FaultKind::kill && n == f.at) {
    // As a kill of the process: nothing more reaches any file, no handler runs.
    std::raise(SIGKILL);
    _exit(137);
  }
  if (f.kind == FaultKind::full && n >= f.at && call == FaultCall::write) {
    f.failed++;
    errno = ENOSPC;
    return false;
  }
  if (f.kind == FaultKind::sync && n >= f.at && call == FaultCall::sync) {
    f.failed++;
    errno = EIO;
    return false;
  }
  return true;
#endif
}

void fault_linger() {
#ifdef VERTA_FAULT_HOOK
  const char* folder = std::getenv("VERTA_LINGER");
  if (!folder || !*folder) return;
  int n = 1;
  for (;; n++)
    if (access((std::string(folder) + "/ended." + std::to_string(n)).c_str(), F_OK) != 0) break;
  const std::string ended = std::string(folder) + "/ended." + std::to_string(n);
  const std::string go = std::string(folder) + "/go." + std::to_string(n);
  const int fd = open(ended.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd >= 0) close(fd);
  for (int waited = 0; waited < 60000 && access(go.c_str(), F_OK) != 0; waited += 10) usleep(10000);
#endif
}

}  // namespace plat
