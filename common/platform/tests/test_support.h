// Test support: a temporary $VERTA_ROOT per test, removed afterwards.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/platform/process.h"
#include "common/platform/tests/program_runs.h"

namespace verta_test {

// Runs a shell command that starts programs of the suite as a program of the suite starts one:
// what this process wrote to a project stands first, so the programs find it as it was left
// and may write it themselves. std::system's status.
inline int run_command(const std::string& command) {
  plat::run_before_start();
  return std::system(command.c_str());
}

// A shell command that runs command as an unprivileged user (nobody), for whom file
// permissions hold, when the test is root; command itself otherwise (the test's own
// permissions then hold).
inline std::string unprivileged(const std::string& command) {
  if (geteuid() != 0) return command;
  std::string quoted = "'";
  for (char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return "setpriv --reuid=65534 --regid=65534 --clear-groups /bin/sh -c " + quoted + "'";
}

// Gives the tree at native path to that user (to_user) or back to root; nothing when the test
// is not root.
inline void make_unprivileged_tree(const std::string& native, bool to_user) {
  if (geteuid() != 0) return;
  const uid_t id = to_user ? 65534 : 0;
  std::error_code ec;
  if (lchown(native.c_str(), id, id) != 0) ADD_FAILURE() << "lchown " << native;
  for (auto it = std::filesystem::recursive_directory_iterator(native, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (lchown(it->path().c_str(), id, id) != 0) ADD_FAILURE() << "lchown " << it->path();
}

// The folder for the tests' roots, whose work is files written and read again and again (the
// kill tests above all: a project laid out, a program run to its kill, the project opened and
// read back, thousands of times): VERTA_TEST_TMP when set, else /dev/shm when it is a writable
// folder with room to spare, so that those files stay in memory and never wait on a disk that
// other work keeps busy (what a kill leaves is the same there: a killed process's writes are in
// the files whether or not they reached the disk), else /tmp.
inline std::string fast_temp_parent() {
  if (const char* set = std::getenv("VERTA_TEST_TMP"); set && *set) return set;
  struct statvfs fs {};
  constexpr unsigned long long kRoom = 2ull << 30;
  if (access("/dev/shm", W_OK | X_OK) == 0 && statvfs("/dev/shm", &fs) == 0 &&
      static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize >= kRoom)
    return "/dev/shm";
  return "/tmp";
}

// Sets VERTA_ROOT to a fresh folder for the life of the fixture and restores the current
// folder afterwards. The folder lies below fast_temp_parent().
class TempRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    std::string tmpl = fast_temp_parent() + "/verta-test-XXXXXX";
    const char* made = mkdtemp(tmpl.data());
    ASSERT_NE(made, nullptr) << "mkdtemp " << tmpl;
    root_ = made;
    setenv("VERTA_ROOT", root_.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::current_path(old_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    unsetenv("VERTA_ROOT");
  }
  std::string root_;

  // Writes a native file below the root (folders created), returns its path.
  std::string put(const std::string& rel, const std::string& bytes) {
    std::filesystem::path p = std::filesystem::path(root_) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  // Reads a native file below the root ("" when missing).
  std::string get(const std::string& rel) {
    return file_bytes((std::filesystem::path(root_) / rel).string());
  }
  bool has(const std::string& rel) { return std::filesystem::exists(std::filesystem::path(root_) / rel); }

 private:
  std::filesystem::path old_cwd_;
};

// Sets (or, with nullptr, removes) an environment variable for the life of the object and
// puts back what it was.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (old) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

// True when nobody holds the lock of the file at the native path (a missing file holds none).
inline bool lock_free(const std::string& native) {
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

}  // namespace verta_test
