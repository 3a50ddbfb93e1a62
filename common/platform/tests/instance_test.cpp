#include "common/platform/instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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

}  // namespace
