/*
 * Runs the Linux installation services on real files below a temporary root, where the folders c
 * and d serve as drives C: and D:. Tests prepare files by native path, call the service with drive
 * paths, then look at the result natively again. Finding and installing answer with bits, 0 for
 * success, and an install that can't finish may also hand back the name of a temporary copy that
 * the caller has to delete.
 */
#include "versionup/upd_services.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "common/platform/tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own services object on a fresh temporary root.
class LinuxServices : public verta_test::TempRoot {
 protected:
  UpdLinuxServices s_;
  // The names in a native folder below the root.
  std::vector<std::string> names(const std::string& rel) {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(fs::path(root_) / rel)) v.push_back(e.path().filename().string());
    // Directory iteration has no set order, so the names are sorted to compare reliably with a
    // fixed list.
    std::sort(v.begin(), v.end());
    return v;
  }
};

TEST_F(LinuxServices, FindFile) {
  put("c/ODRIX4/A.EXE", "old");
  std::string cur, dest;
  // The file on disk is A.EXE, so the lookup must ignore case to report its folder.
  EXPECT_EQ(s_.find_file(0, "a.exe", "C:\\ODRIX4", cur, dest), 0u);
  EXPECT_EQ(cur, "C:\\ODRIX4");
  EXPECT_EQ(dest, "C:\\ODRIX4");
  // b.exe doesn't exist: a missing file is no error, it just leaves the current folder empty.
  EXPECT_EQ(s_.find_file(kUpdSharedFile, "b.exe", "C:\\ODRIX4", cur, dest), 0u);
  EXPECT_EQ(cur, "");
  // The drive prefix makes this three characters longer than the buffer size, even before the file
  // name is added.
  std::string deep = "C:\\" + std::string(kUpdPathBuffer, 'd');
  EXPECT_EQ(s_.find_file(0, "a.exe", deep, cur, dest), upd_find::buffer_too_small);
}

TEST_F(LinuxServices, InstallReplacesTheTargetWithTheSourcesTimeAndMode) {
  put("d/rel/a.exe", "new program");
  put("c/ODRIX4/a.exe", "old");
  chmod((root_ + "/d/rel/a.exe").c_str(), 0750);
  // The first entry is the access time, the second the modification time. The odd 500 nanoseconds
  // would be lost if the time were copied in whole seconds.
  struct timespec t[2] = {{1000000000, 0}, {1000000000, 500}};
  utimensat(AT_FDCWD, (root_ + "/d/rel/a.exe").c_str(), t, 0);
  // Starts non-empty to show that a successful install clears it.
  std::string tmp = "x";
  EXPECT_EQ(s_.install_file(0, "a.exe", "a.exe", "D:\\rel\\", "C:\\ODRIX4", "C:\\ODRIX4", tmp), 0u);
  EXPECT_EQ(tmp, "");
  EXPECT_EQ(get("c/ODRIX4/a.exe"), "new program");
  EXPECT_EQ(names("c/ODRIX4"), std::vector<std::string>{"a.exe"});  // no temporary copy left
  struct stat st;
  ASSERT_EQ(stat((root_ + "/c/ODRIX4/a.exe").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  int64_t src = 0, dst = 0;
  ASSERT_TRUE(s_.file_time("D:\\rel\\a.exe", src));
  ASSERT_TRUE(s_.file_time("C:\\ODRIX4\\A.EXE", dst));
  EXPECT_EQ(src, dst);
  // File times count nanoseconds: 1000000000 seconds and 500 nanoseconds give 1000000000000000500,
  // which needs 64 bits.
  EXPECT_EQ(src, 1000000000LL * 1000000000LL + 500);
  EXPECT_FALSE(s_.file_time("C:\\ODRIX4\\none.exe", dst));
}

TEST_F(LinuxServices, InstallFailures) {
  put("d/rel/a.exe", "new");
  fs::create_directories(root_ + "/c/ODRIX4/dir.exe");
  std::string tmp;
  EXPECT_EQ(s_.install_file(0, "none.exe", "a.exe", "D:\\rel", "C:\\ODRIX4", "", tmp), upd_inst::cannot_read_src);
  // A missing target folder is reported and not created, as the next check confirms.
  EXPECT_EQ(s_.install_file(0, "a.exe", "a.exe", "D:\\rel", "C:\\MISSING", "", tmp), upd_inst::cannot_create);
  EXPECT_FALSE(fs::exists(root_ + "/c/MISSING"));
  // A folder in the target's place: the copy stays for the caller to delete.
  uint32_t bits = s_.install_file(0, "a.exe", "dir.exe", "D:\\rel", "C:\\ODRIX4", "", tmp);
  // The copy was written but couldn't be renamed over a folder, so both bits are set. The
  // temp_file bit tells the caller that tmp holds a name.
  EXPECT_EQ(bits, upd_inst::temp_file | upd_inst::cannot_rename);
  ASSERT_FALSE(tmp.empty());
  EXPECT_EQ(get("c/ODRIX4/" + tmp), "new");
  // The returned name has no folder, so it must be joined to the target folder before deleting.
  EXPECT_TRUE(s_.delete_file("C:\\ODRIX4\\" + tmp));
  EXPECT_EQ(names("c/ODRIX4"), std::vector<std::string>{"dir.exe"});
}

// A link in the target's place is replaced: nothing is written where it pointed.
TEST_F(LinuxServices, ALinkAtTheTargetIsReplacedNotFollowed) {
  put("d/rel/a.exe", "new");
  put("outside/keep.txt", "keep");
  fs::create_directories(root_ + "/c/ODRIX4");
  fs::create_symlink(root_ + "/outside/keep.txt", root_ + "/c/ODRIX4/a.exe");
  std::string tmp;
  EXPECT_EQ(s_.install_file(0, "a.exe", "a.exe", "D:\\rel", "C:\\ODRIX4", "C:\\ODRIX4", tmp), 0u);
  EXPECT_EQ(get("outside/keep.txt"), "keep");
  // Reading the file follows links, so the content check below couldn't by itself tell a link from
  // a regular file.
  EXPECT_FALSE(fs::is_symlink(root_ + "/c/ODRIX4/a.exe"));
  EXPECT_EQ(get("c/ODRIX4/a.exe"), "new");
}

// The source file exists, yet the query returns false: callers must cope with having no version
// details. Language names still work without a file.
TEST_F(LinuxServices, NoVersionRecords) {
  put("d/rel/a.exe", "new");
  UpdVersionInfo vi;
  EXPECT_FALSE(s_.version_info("D:\\rel\\a.exe", vi));
  EXPECT_EQ(s_.language_name(0x411), "Japanese");
}

}  // namespace
