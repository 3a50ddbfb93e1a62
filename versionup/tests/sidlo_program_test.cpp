// The program SIDLO, started headless from a release folder of a temporary root with a script
// of the user's answers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>

#include <filesystem>
#include <string>
#include <vector>

#include "common/platform/tests/dialog_support.h"
#include "common/platform/tests/test_support.h"

namespace {

namespace fs = std::filesystem;

using verta_test::u8s;

// Three files in two target folders: the installation folder and its folder "sub".
constexpr const char* kList =
    "[App]\r\nAppName=Release\r\n[Disks]\r\n1=Disk 1\r\n[SrcDirs]\r\n1=.\r\n2=bin\r\n[DstDirs]\r\n1=.\r\n2=sub\r\n"
    "[Files]\r\nProgram A,1-1:a.exe,1:a.exe,n\r\nLibrary B,1-2:b.dll,2:b.dll,y\r\nProgram C,1-2:c.exe,1:c.exe,\r\n"
    "[End]\r\n";

class Sidlo : public verta_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    fs::create_directories(root_ + "/d/rel");
    fs::copy_file(VERTA_SIDLO_EXE, root_ + "/d/rel/SIDLO");
    put("d/rel/SIDLO.INF", kList);
    put("d/rel/a.exe", "program A 1.25");
    put("d/rel/bin/b.dll", "library B 1.25");
    put("d/rel/bin/c.exe", "program C 1.25");
    put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n[WINDOW]\r\n");
    put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4DATA\\\r\n");
    put("c/ODRIX4/a.exe", "program A 1.2");
    put("c/ODRIX4/sub/b.dll", "library B 1.2");
    put("c/ODRIX4/VERSION.TXT", "1.2\r\n");
    for (const char* old : {"/c/ODRIX4/a.exe", "/c/ODRIX4/sub/b.dll"})  // the release is newer
      fs::last_write_time(root_ + old, fs::last_write_time(root_ + "/d/rel/a.exe") - std::chrono::hours(24));
  }

  // Runs SIDLO with a script (UTF-8); its exit code (3 after a script error, 124 on a hang).
  int run(const std::string& script) {
    put("script.txt", "timeout 10000\n" + script);
    std::string cmd = "cd '" + root_ + "/c' && env VERTA_ROOT='" + root_ + "' VERTA_HEADLESS=1 VERTA_SCRIPT='" +
                      root_ + "/script.txt' ASAN_OPTIONS=detect_leaks=0 timeout 60 '" + root_ + "/d/rel/SIDLO'";
    int status = verta_test::run_command(cmd.c_str());
    fs::remove(root_ + "/script.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // SIDLO started directly from the release folder with the script (UTF-8) and the environment
  // variables given; its wait status.
  int start_sidlo(const std::string& script, const std::map<std::string, std::string>& env) {
    put("script.txt", script);
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir((root_ + "/c").c_str()) != 0) _exit(126);
      setenv("VERTA_ROOT", root_.c_str(), 1);
      setenv("VERTA_HEADLESS", "1", 1);
      setenv("VERTA_SCRIPT", (root_ + "/script.txt").c_str(), 1);
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      for (const char* name : {"VERTA_FAULT", "VERTA_FAULT_COUNT", "VERTA_SYNC"}) unsetenv(name);
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      execl((root_ + "/d/rel/SIDLO").c_str(), "SIDLO", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    fs::remove(root_ + "/script.txt");
    return status;
  }

  // The temporary copies and the mark of a version-up in the installation.
  std::string leftovers() {
    std::string found;
    for (const auto& e : fs::recursive_directory_iterator(root_ + "/c/ODRIX4"))
      if (e.path().filename().string().rfind("~SID", 0) == 0) found += e.path().string() + " ";
    return found;
  }

  // Every entry below the root with its kind, size and contents' time.
  std::vector<std::string> listing() {
    std::vector<std::string> v;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      struct stat st;
      lstat(e.path().c_str(), &st);
      v.push_back(e.path().string() + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                  std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec));
    }
    std::sort(v.begin(), v.end());
    return v;
  }

  // Runs a whole version-up of the release (Yes at the confirmation) and checks the
  // installation it leaves.
  void install_and_check() {
    EXPECT_EQ(run(u8s(u8"window Release\n"
                      u8"expect-text #1008 \"[1.2]  →  [1.25]\"\n"
                      u8"ctl-click はい\n"
                      u8"expect-message バージョンアップが完了しました。\n"
                      u8"answer OK\n")),
              0);
    EXPECT_EQ(get("c/ODRIX4/a.exe"), "program A 1.25");
    EXPECT_EQ(get("c/ODRIX4/sub/b.dll"), "library B 1.25");
    EXPECT_EQ(get("c/ODRIX4/c.exe"), "program C 1.25");
    EXPECT_EQ(get("c/ODRIX4/VERSION.TXT"), "1.25\r\n");
  }
};

TEST_F(Sidlo, InstallsTheListedFilesAndRecordsTheVersion) { install_and_check(); }

// ODRIX4.INI naming the installation relative to the folder SIDLO starts in, and a list
// saved with LF line ends: the same installation as with their usual forms.
TEST_F(Sidlo, ARelativeInstallationAndAnLfListInstallAsUsual) {
  put("windows/ODRIX4.INI", "ODRIX4\\\r\n[WINDOW]\r\n");  // SIDLO starts in the root of C:
  std::string lf = kList;
  for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  put("d/rel/SIDLO.INF", lf);
  install_and_check();
  EXPECT_FALSE(has("c/ODRIX4/ODRIX4"));
}

// The user's No ends the run as done; a refusal ends it with exit code 1.
TEST_F(Sidlo, RunsThatChangeNothing) {
  struct Case {
    const char* what;
    const char* version;
    std::string script;
    int exit_code;
  };
  const Case cases[] = {
      {"No at the confirmation: no message", "1.2\r\n", u8s(u8"window Release\nctl-click いいえ\n"), 0},
      {"Enter at the confirmation is No", "1.2\r\n", u8s(u8"window Release\nkey Enter\n"), 0},
      {"a newer installation", "1.3\r\n",
       u8s(u8"expect-message 既存のヴェルタの方が新しいバージョンです。\nanswer OK\n"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("c/ODRIX4/VERSION.TXT", c.version);
    std::vector<std::string> before = listing();
    EXPECT_EQ(run(c.script), c.exit_code);
    EXPECT_EQ(listing(), before);
  }
}

// The second file cannot be made: Abort stops the run, which ends with exit code 2, and the
// old version stays recorded.
TEST_F(Sidlo, AStoppedRunKeepsTheOldVersion) {
  fs::remove_all(root_ + "/c/ODRIX4/sub");
  EXPECT_EQ(run(u8s(u8"window Release\n"
                    u8"ctl-click はい\n"
                    u8"expect-message "
                    u8"コピー先のドライブに新しいファイルを作成することができません．\n"
                    u8"answer Abort\n"
                    u8"expect-message \"バージョンアップに失敗しました。\\n[1011]\"\n"
                    u8"answer OK\n")),
            2);
  EXPECT_EQ(get("c/ODRIX4/a.exe"), "program A 1.25");
  EXPECT_EQ(get("c/ODRIX4/VERSION.TXT"), "1.2\r\n");
}

// The version record cannot be written (a folder stands in its place): the files are in, the
// run says it failed and ends with exit code 2.
TEST_F(Sidlo, AVersionRecordThatCannotBeWrittenFailsTheRun) {
  fs::remove(root_ + "/c/ODRIX4/VERSION.TXT");
  fs::create_directory(root_ + "/c/ODRIX4/VERSION.TXT");
  EXPECT_EQ(run(u8s(u8"window Release\n"
                    u8"ctl-click はい\n"
                    u8"expect-message \"バージョンアップに失敗しました。\\n[1005]\"\n"
                    u8"answer OK\n")),
            2);
  EXPECT_EQ(get("c/ODRIX4/a.exe"), "program A 1.25");
}

// Nothing of a list that could write outside the installation is done.
TEST_F(Sidlo, ListsReachingOutsideAreRefused) {
  fs::create_directories(root_ + "/outside");
  fs::create_directory_symlink(root_ + "/outside", root_ + "/c/ODRIX4/link");
  struct Case {
    const char* dst_dir;
    const char* dst_name;
    const char* named;
  };
  const Case cases[] = {
      {"..\\x", "a.exe", "..\\x"},   {"C:\\x", "a.exe", "C:\\x"}, {"\\x", "a.exe", "\\x"},
      {".", "..\\a.exe", "..\\a.exe"}, {".", "sub\\a.exe", "sub\\a.exe"}, {"link", "a.exe", "link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    put("d/rel/SIDLO.INF", std::string("[App]\r\nAppName=Release\r\n[Disks]\r\n1=Disk 1\r\n[SrcDirs]\r\n1=.\r\n"
                                       "[DstDirs]\r\n1=.\r\n2=") +
                               c.dst_dir + "\r\n[Files]\r\nA,1-1:a.exe,1:a.exe,\r\nX,1-1:a.exe,2:" + c.dst_name +
                               ",\r\n[End]\r\n");
    std::string named;
    for (const char* p = c.named; *p; ++p) named += *p == '\\' ? std::string("\\\\") : std::string(1, *p);
    std::vector<std::string> before = listing();
    EXPECT_EQ(run(u8s(u8"expect-message \"インストールリストに使用できないフォルダ名またはファイル名があります．\\n") +
                  named + "\"\nanswer OK\n"),
              1);
    EXPECT_EQ(listing(), before);
  }
}

// A version-up ended at each of its counted writes, renames and unlinks in turn, as a kill ends
// it (SIDLO itself, which must end by SIGKILL): every file is its old or its new version, never
// part of one; the next run, left at the confirmation's No, settles what the killed one left:
// the installation is then byte for byte as before or as after the version-up, with no
// temporary copy or mark left; and a run after it installs the new version whole.
TEST_F(Sidlo, AVersionUpKilledAtEachCallLeavesTheInstallationAsBeforeOrAfter) {
  // A library of 1 MiB, copied in pieces.
  std::string library = "library B 1.25";
  library.resize(1 << 20, 'b');
  put("d/rel/bin/b.dll", library);
  const std::string yes = u8s(u8"timeout 10000\nwindow Release\nctl-click はい\n"
                              u8"expect-message バージョンアップが完了しました。\nanswer OK\n");
  const std::string no = u8s(u8"timeout 10000\nwindow Release\nctl-click いいえ\n");
  const std::vector<std::string> installation = {"c/ODRIX4/a.exe", "c/ODRIX4/sub/b.dll", "c/ODRIX4/c.exe",
                                                 "c/ODRIX4/VERSION.TXT"};
  using Files = std::map<std::string, std::string>;
  auto files = [&] {
    Files now;
    for (const std::string& f : installation) now[f] = has(f) ? get(f) : "";
    return now;
  };
  const Files old_files = files();
  const std::string count = root_ + "/calls.txt";
  auto restore_old = [&] {
    for (const auto& [f, bytes] : old_files) {
      fs::remove(root_ + "/" + f);
      if (!bytes.empty()) put(f, bytes);
    }
    for (const char* old : {"/c/ODRIX4/a.exe", "/c/ODRIX4/sub/b.dll"})
      fs::last_write_time(root_ + old, fs::last_write_time(root_ + "/d/rel/a.exe") - std::chrono::hours(24));
  };
  int status = start_sidlo(yes, {{"VERTA_FAULT_COUNT", count}});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const Files new_files = files();
  ASSERT_EQ(new_files.at("c/ODRIX4/sub/b.dll"), library);
  int64_t calls = 0;
  std::ifstream(count) >> calls;
  ASSERT_GT(calls, 16);
  for (int64_t at = 1; at <= calls; at++) {
    SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
    restore_old();
    status = start_sidlo(yes, {{"VERTA_FAULT", "kill:" + std::to_string(at)}});
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "not killed: " << status;
    for (const auto& [f, now] : files())
      EXPECT_TRUE(now == old_files.at(f) || now == new_files.at(f)) << f << " is neither old nor new";
    status = start_sidlo(no, {});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const Files settled = files();
    EXPECT_TRUE(settled == old_files || settled == new_files) << "the installation is partly new";
    EXPECT_EQ(leftovers(), "");
    status = start_sidlo(yes, {});
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(files(), new_files);
    EXPECT_EQ(leftovers(), "");
  }
}

// Under VERTA_SYNC=1 a wait for the disk that fails before the files are moved in (injected at
// the first one) stops the version-up, which says so and leaves the installation as before with
// nothing beside it; without the fault the run with the waits installs as usual.
TEST_F(Sidlo, AFailedWaitForTheDiskStopsTheVersionUpBeforeAnythingMoves) {
  auto installation = [&] {
    std::string all;
    for (const char* f : {"c/ODRIX4/a.exe", "c/ODRIX4/sub/b.dll", "c/ODRIX4/c.exe", "c/ODRIX4/VERSION.TXT"})
      all += std::string(f) + "=" + (has(f) ? get(f) : "(none)") + "\n";
    return all;
  };
  const std::string before = installation();
  const std::string count = root_ + "/calls.txt";
  const int status = start_sidlo(u8s(u8"timeout 10000\nwindow Release\nctl-click はい\n"
                                     u8"expect-message \"バージョンアップに失敗しました。\\n[1005]\"\nanswer OK\n"),
                                 {{"VERTA_SYNC", "1"}, {"VERTA_FAULT", "sync:1"}, {"VERTA_FAULT_COUNT", count}});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  int64_t calls = 0, failed = 0;
  std::ifstream(count) >> calls >> failed;
  EXPECT_GT(failed, 0) << "no wait for the disk was failed";
  fs::remove(count);
  EXPECT_EQ(installation(), before);
  EXPECT_EQ(leftovers(), "");
  const int whole = start_sidlo(u8s(u8"timeout 10000\nwindow Release\nctl-click はい\n"
                                    u8"expect-message バージョンアップが完了しました。\nanswer OK\n"),
                                {{"VERTA_SYNC", "1"}});
  ASSERT_TRUE(WIFEXITED(whole) && WEXITSTATUS(whole) == 0) << whole;
  EXPECT_EQ(get("c/ODRIX4/VERSION.TXT"), "1.25\r\n");
  EXPECT_EQ(get("c/ODRIX4/a.exe"), "program A 1.25");
  EXPECT_EQ(leftovers(), "");
}

TEST_F(Sidlo, MissingListOrInstallation) {
  struct Case {
    const char* what;
    const char* ini;  // nullptr: no ODRIX4.INI
    bool list;
    std::string script;
  };
  std::string no_ini = u8s(u8"expect-message ヴァージョンアップに必要なファイルがありません。\nanswer OK\n");
  const Case cases[] = {
      {"no list", "C:\\ODRIX4\\\r\n", false,
       u8s(u8"expect-message \"ファイル D:\\\\rel\\\\SIDLO.INF が見つかりません．フロッピーディスクを調べてください．\"\n"
           u8"answer OK\n")},
      {"no ODRIX4.INI", nullptr, true, no_ini},
      {"an empty first line", "\r\nC:\\ODRIX4\r\n", true, no_ini},
      {"no such folder", "C:\\NOWHERE\r\n", true, no_ini},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(root_ + "/windows/ODRIX4.INI");
    if (c.ini) put("windows/ODRIX4.INI", c.ini);
    fs::remove(root_ + "/d/rel/SIDLO.INF");
    if (c.list) put("d/rel/SIDLO.INF", kList);
    std::vector<std::string> before = listing();
    EXPECT_EQ(run(c.script), 1);
    EXPECT_EQ(listing(), before);
  }
}

}  // namespace
