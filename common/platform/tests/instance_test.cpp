#include "common/platform/instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <cstdlib>
#include <string>

#include "common/platform/process.h"
#include "common/platform/tests/test_support.h"

namespace {

class Instance : public verta_test::TempRoot {
 protected:
  void TearDown() override {
    plat::release_instance();
    TempRoot::TearDown();
  }
  verta_test::ScopedEnv runtime_{"XDG_RUNTIME_DIR", nullptr};  // the user's runtime folder stays untouched
};

TEST_F(Instance, TheLockLiesInTheRuntimeFolderAndKeepsRootsApart) {
  EXPECT_EQ(plat::instance_lock_path("ODRIX4"), root_ + "/ODRIX4.lock");
  setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
  const std::string here = plat::instance_lock_path("ODRIX4");
  EXPECT_EQ(here.rfind(root_ + "/run/verta-ODRIX4-", 0), 0u) << here;
  EXPECT_NE(plat::instance_lock_path("YUSK4"), here);
  setenv("VERTA_ROOT", (root_ + "/other").c_str(), 1);
  EXPECT_NE(plat::instance_lock_path("ODRIX4"), here);
  setenv("VERTA_ROOT", root_.c_str(), 1);
  EXPECT_EQ(plat::instance_lock_path("ODRIX4"), here);
  EXPECT_EQ(plat::instance_name().find(".exe"), std::string::npos);
  EXPECT_FALSE(plat::instance_name().empty());
}

TEST_F(Instance, AHeldLockRefusesTheNextClaimUntilItIsLetGo) {
  setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);  // made when missing
  const std::string path = plat::instance_lock_path("ODRIX4");
  EXPECT_TRUE(plat::claim_instance("ODRIX4"));
  EXPECT_FALSE(verta_test::lock_free(path));
  EXPECT_TRUE(verta_test::lock_free(plat::instance_lock_path("YUSK4")));  // per program
  plat::release_instance();
  EXPECT_FALSE(has("run/" + path.substr(path.rfind('/') + 1)));  // nothing left behind

  // Another holder (another process, or here another opening of the file) refuses the claim.
  const int other = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(plat::claim_instance("ODRIX4"));
  close(other);  // as when that process ends, however it ends: the file stays, unlocked
  EXPECT_TRUE(plat::claim_instance("ODRIX4"));
  EXPECT_FALSE(verta_test::lock_free(path));

  // A runtime folder where no lock file can be made keeps no program from starting.
  plat::release_instance();
  put("file", "x");
  setenv("XDG_RUNTIME_DIR", (root_ + "/file").c_str(), 1);
  EXPECT_TRUE(plat::claim_instance("ODRIX4"));
}

// A lock file of a folder of the program's choosing: moving to another folder lets go of the
// first only once the second is held.
TEST_F(Instance, AFileLockMovesToAnotherFileOnlyWhenItHoldsIt) {
  const std::string a = root_ + "/a.lck", b = root_ + "/b.lck";
  plat::FileLock lock;
  EXPECT_EQ(lock.claim(a), plat::FileLock::Claim::held);
  EXPECT_EQ(lock.claim(a), plat::FileLock::Claim::held);  // held already
  EXPECT_FALSE(verta_test::lock_free(a));

  const int other = open(b.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(lock.claim(b), plat::FileLock::Claim::taken);
  EXPECT_EQ(lock.path(), a);
  EXPECT_FALSE(verta_test::lock_free(a));
  close(other);

  EXPECT_EQ(lock.claim(b), plat::FileLock::Claim::held);
  EXPECT_TRUE(verta_test::lock_free(a));
  EXPECT_FALSE(has("a.lck"));
  EXPECT_EQ(lock.claim(root_ + "/no/folder.lck"), plat::FileLock::Claim::unavailable);
  EXPECT_TRUE(lock.holds());
  lock.release();
  EXPECT_FALSE(lock.holds());
  EXPECT_FALSE(has("b.lck"));
}

// A reader's lock: readers hold it together; a whole lock is refused while one of them holds
// it, and refuses them while it is held (and serves its holder's reading too). The file goes
// with the last reader only.
TEST_F(Instance, ReadersShareTheirLockAndKeepTheWholeOneOut) {
  using Claim = plat::FileLock::Claim;
  const std::string path = root_ + "/r.lck";
  plat::FileLock reader1, reader2, writer;
  EXPECT_EQ(reader1.claim(path, true), Claim::held);
  EXPECT_EQ(reader2.claim(path, true), Claim::held);
  EXPECT_EQ(writer.claim(path), Claim::taken);
  reader1.release();
  EXPECT_TRUE(has("r.lck"));  // the other reader's still
  EXPECT_EQ(writer.claim(path), Claim::taken);
  reader2.release();
  EXPECT_FALSE(has("r.lck"));
  EXPECT_EQ(writer.claim(path), Claim::held);
  EXPECT_EQ(reader1.claim(path, true), Claim::taken);
  EXPECT_EQ(writer.claim(path, true), Claim::held);
  writer.release();
  EXPECT_FALSE(has("r.lck"));
  EXPECT_EQ(reader1.claim(path, true), Claim::held);
  reader1.release();
  EXPECT_FALSE(has("r.lck"));
}

// Only a plain file is a lock file: a link planted in its place is never followed (its target
// is neither made nor touched), and a folder or a pipe there is refused as well. A folder
// that is missing makes none.
TEST_F(Instance, AFileLockTakesNothingButAPlainFile) {
  const std::string path = root_ + "/x.lck";
  put("target", "the user's own");
  struct Case {
    const char* what;
    void (*plant)(const std::string& path, const std::string& root);
    plat::FileLock::Claim claim;
  } cases[] = {
      {"link to a file", [](const std::string& p, const std::string& r) { ASSERT_EQ(symlink((r + "/target").c_str(), p.c_str()), 0); },
       plat::FileLock::Claim::not_file},
      {"link to nothing", [](const std::string& p, const std::string& r) { ASSERT_EQ(symlink((r + "/made").c_str(), p.c_str()), 0); },
       plat::FileLock::Claim::not_file},
      {"folder", [](const std::string& p, const std::string&) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); },
       plat::FileLock::Claim::not_file},
      {"pipe", [](const std::string& p, const std::string&) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
       plat::FileLock::Claim::not_file},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(path);
    c.plant(path, root_);
    plat::FileLock lock;
    EXPECT_EQ(lock.claim(path), c.claim);
    EXPECT_FALSE(lock.holds());
    EXPECT_EQ(get("target"), "the user's own");
    EXPECT_FALSE(has("made"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path)));  // left as it was
  }
  plat::FileLock lock;
  EXPECT_EQ(lock.claim(root_ + "/no/folder.lck"), plat::FileLock::Claim::unavailable);
  EXPECT_EQ(lock.error(), ENOENT);
}

// The descriptor of this process open on the file at the native path, -1 when none.
int descriptor_of(const std::string& native) {
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(e.path(), ec) == native) return std::atoi(e.path().filename().c_str());
  }
  return -1;
}

// A lock handed on by the program that started this one (its descriptor named in the
// environment) is this program's claim of the same file: held at once, though the starter
// holds it too, and let go without removing the file the starter still holds. A descriptor
// of another file is no claim of this one.
TEST_F(Instance, AHandedOnLockIsTheClaimOfItsOwnFileOnly) {
  const std::string path = root_ + "/p.lck";
  plat::FileLock starter;
  ASSERT_EQ(starter.claim(path), plat::FileLock::Claim::held);
  const int own = descriptor_of(path);
  ASSERT_GE(own, 0);
  const int other = open((root_ + "/other").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(other, 0);
  for (const int handed : {own, other}) {
    SCOPED_TRACE(handed == own ? "its own file" : "another file");
    // The started program, here a copy of this process, which keeps the descriptors.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      setenv("VERTA_LOCK_FD", std::to_string(handed).c_str(), 1);
      plat::process_reset();
      plat::FileLock lock;
      const plat::FileLock::Claim want = handed == own ? plat::FileLock::Claim::held : plat::FileLock::Claim::taken;
      int code = lock.claim(path) == want ? 0 : 1;
      if (getenv("VERTA_LOCK_FD")) code |= 2;  // never passed on further
      lock.release();
      if (access(path.c_str(), F_OK) != 0) code |= 4;
      _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(verta_test::lock_free(path));  // still the starter's
  }
  close(other);
  starter.release();
  EXPECT_TRUE(verta_test::lock_free(path));
  EXPECT_FALSE(has("p.lck"));
}

}  // namespace
