// The built program in an installation of its own, driven by a script: the splash, a new
// project, the input screen and the end with the tables saved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "common/platform/tests/test_support.h"
#include "input/tests/input_test_support.h"
#include "input/tests/sample_projects.h"

namespace fs = std::filesystem;

namespace {

class Odrix4 : public verta_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    inst_ = root_ + "/c/ODRIX4";
    fs::create_directories(inst_ + "/scr");
    fs::create_directories(root_ + "/c/ODRIX4DATA");
    fs::copy_file(ODRIX4_PATH, inst_ + "/ODRIX4");
    fs::copy_file(std::string(VERTA_SOURCE_DIR) + "/install/scr/odrix.bmp", inst_ + "/scr/odrix.bmp");
    put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
    put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4DATA\\\r\n");
    put("c/ODRIX4DATA/WBUK.DAT", "3");
  }

  // The command that runs the program on a script (UTF-8) in the root, its output to out;
  // without a runtime folder (the framework's locks then lie in the root), or in the one given.
  std::string command(const std::string& script, const std::string& out, const std::string& runtime = "") {
    const std::string path = put(out + ".script", script);
    const std::string env = runtime.empty() ? "env -u XDG_RUNTIME_DIR" : "env XDG_RUNTIME_DIR='" + runtime + "'";
    return "cd '" + inst_ + "' && exec " + env + " VERTA_HEADLESS=1 VERTA_ROOT='" + root_ + "' VERTA_SCRIPT='" + path +
           "' ./ODRIX4 > '" + root_ + "/" + out + "' 2>&1";
  }

  // Starts the program on a script in the background; the test kills it if it still runs.
  struct Running {
    pid_t pid = -1;
    ~Running() {
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    int wait() {  // its exit code, -1 when it did not end by itself
      int status = 0;
      const pid_t got = waitpid(pid, &status, 0);
      pid = -1;
      return got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  };
  void start(Running& r, const std::string& cmd) {
    r.pid = fork();
    ASSERT_GE(r.pid, 0);
    if (r.pid == 0) {
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  // The script of a copy that finds the data folder in use: the notice, then the end.
  static std::string refused_script() {
    return input_test::u8s(u8"wait ！！！\nexpect-message \"このデータフォルダは他の入力プログラムが使用中です\\n") +
           "C:\\\\ODRIX4DATA\\\\\"\nanswer OK\n";
  }

  // The script that creates project 3 from the splash and ends with the tables saved.
  std::string new_project_script() {
    return input_test::u8s(
               u8"wait ヴェルタ４\n"
               u8"screenshot ") + root_ + "/splash.png\n" + input_test::u8s(
               u8"key Escape\n"
               u8"window \"Select Data\"\nkey Enter\n"
               u8"window 初期データ\n"
               u8"ctl-set #1000 試験\nctl-set #1086 2\nctl-set #1087 0\nctl-set #1088 0\n"
               u8"ctl-set #1089 3\nctl-set #1090 2\nctl-click 決定\n") + input_test::end_new_editors() +
           input_test::u8s(u8"screenshot ") + root_ + "/screen.png\n" + "key Escape\nanswer Yes\n";
  }

  // Polls until the lock of the running copy on the data folder is held (or free), up to 20
  // seconds.
  bool lock_becomes(bool free) {
    return poll([&] { return verta_test::lock_free(root_ + "/c/ODRIX4DATA/ODRIX4.LCK") == free; });
  }
  static bool poll(const std::function<bool()>& done) {
    for (int i = 0; i < 400; ++i) {
      if (done()) return true;
      usleep(50000);
    }
    return false;
  }

  std::string inst_;
};

TEST_F(Odrix4, StartsCreatesAProjectShowsTheInputScreenAndEnds) {
  const int status = std::system(command(new_project_script(), "out.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << get("out.txt");
  EXPECT_GT(fs::file_size(root_ + "/splash.png"), 0u);
  EXPECT_GT(fs::file_size(root_ + "/screen.png"), 0u);
  const std::string rcnt = get("c/ODRIX4DATA/zd003/RCNT.DAT");
  const Rcnt r = input_test::record_at<Rcnt>(rcnt, 0);
  EXPECT_EQ(r.nx, 4);
  EXPECT_EQ(r.ny, 3);
  EXPECT_EQ(r.levels, 3);
  EXPECT_TRUE(has("c/ODRIX4DATA/zd999/WKIBO.DAT"));
  EXPECT_EQ(get("c/ODRIX4DATA/WBUK.DAT"), "3");
  EXPECT_NE(get("windows/ODRIX4.INI").find("w_menu_x=784"), std::string::npos);
}

// While one copy runs, a second on the same data folder shows that the folder is in use and
// ends with a refusal, having written nothing but the notice's line on standard error; once
// the first is killed, the next one starts and works.
TEST_F(Odrix4, ASecondCopyIsRefusedUntilTheFirstIsGone) {
  Running first;
  start(first, command(input_test::u8s(u8"wait ヴェルタ４\nsleep 60000\n"), "first.txt"));
  ASSERT_TRUE(lock_becomes(false)) << get("first.txt");

  const std::string log = get("c/ODRIX4/ZELVO.LOG");
  int status = std::system(command(refused_script(), "second.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << get("second.txt");
  EXPECT_EQ(get("second.txt"),
            input_test::u8s(u8"ODRIX4: ！！！: このデータフォルダは他の入力プログラムが使用中です C:\\ODRIX4DATA\\\n"));
  EXPECT_FALSE(has("c/ODRIX4DATA/zd003"));
  EXPECT_EQ(get("c/ODRIX4/ZELVO.LOG"), log);  // the run log of the first is not cut

  ASSERT_EQ(kill(first.pid, SIGKILL), 0);
  first.wait();
  ASSERT_TRUE(lock_becomes(true));
  status = std::system(command(new_project_script(), "third.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << get("third.txt");
  EXPECT_TRUE(has("c/ODRIX4DATA/zd003/RCNT.DAT"));
  EXPECT_TRUE(lock_becomes(true));
  EXPECT_FALSE(has("c/ODRIX4DATA/ODRIX4.LCK"));  // let go at the end
}

// The lock lies in the data folder, whatever the runtime folder: a second copy started from
// another login (another runtime folder) is refused too, and the first copy's project is as
// it was whether its user keeps the work or throws it away.
TEST_F(Odrix4, ACopyInAnotherRuntimeFolderIsRefusedAndTheProjectStays) {
  const std::string project = root_ + "/c/ODRIX4DATA/zd001";
  auto files = [&] {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(project))
      all[e.path().filename().string()] = get("c/ODRIX4DATA/zd001/" + e.path().filename().string());
    return all;
  };
  put("c/ODRIX4DATA/WBUK.DAT", "1");
  for (const char* answer : {"Yes", "No"}) {
    SCOPED_TRACE(answer);
    fs::remove_all(project);
    fs::remove_all(root_ + "/c/ODRIX4DATA/zd999");
    put("zmast/FTPMAS.DAT", "");
    put("zmast/FTPMAS2.DAT", "");
    ASSERT_TRUE(sample_projects::install("sample_a", project, root_ + "/zmast"));
    const auto before = files();
    fs::create_directories(root_ + "/run1");
    fs::create_directories(root_ + "/run2");
    // The first copy opens project 1 and waits a while in the input screen before it ends.
    Running first;
    start(first, command(input_test::u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\n") +
                             "window \"Menu Window\"\nsleep 6000\nkey Escape\nanswer " + answer + "\n",
                         "first.txt", root_ + "/run1"));
    ASSERT_TRUE(poll([&] { return has("c/ODRIX4DATA/zd999/WKIBO.DAT"); })) << get("first.txt");
    const auto snapshot = get("c/ODRIX4DATA/zd999/WKIBO.DAT");

    const int status = std::system(command(refused_script(), "second.txt", root_ + "/run2").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << get("second.txt");
    EXPECT_EQ(get("c/ODRIX4DATA/zd999/WKIBO.DAT"), snapshot);

    EXPECT_EQ(first.wait(), 0) << get("first.txt");
    EXPECT_TRUE(files() == before);
  }
}

// The program killed inside the new project's dialog 初期データ leaves a folder that is no
// project: the next program's list offers its number as empty, and the folder is gone.
TEST_F(Odrix4, KilledInsideTheNewProjectsDialogLeavesNoProject) {
  Running first;
  start(first, command(input_test::u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\n"
                                       u8"window 初期データ\nsleep 60000\n"),
                       "first.txt"));
  // The dialog is up once the snapshot of the new project is there.
  ASSERT_TRUE(poll([&] { return has("c/ODRIX4DATA/zd999/WKIBO.DAT"); })) << get("first.txt");
  usleep(500000);
  ASSERT_TRUE(has("c/ODRIX4DATA/zd003/WKIBO.DAT"));
  ASSERT_EQ(kill(first.pid, SIGKILL), 0);
  first.wait();
  ASSERT_TRUE(lock_becomes(true));

  const int status = std::system(
      command(input_test::u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Escape\n"), "second.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << get("second.txt");
  EXPECT_FALSE(has("c/ODRIX4DATA/zd003"));
}

// A project whose plan table IDSEG gives record size 72 (the catalogue's is 36), and one
// whose WKIBO holds no record beside its plan: choosing either shows the notice naming the
// table and the project, opens nothing and offers no new-project dialog; the list comes
// back, and every file of the project stays as it was.
TEST_F(Odrix4, ADamagedProjectIsNotOpenedAndStaysAsItWas) {
  const std::string project = root_ + "/c/ODRIX4DATA/zd003";
  struct Case {
    const char* table;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"IDSEG",
       [](std::string& f) {
         const int32_t rsize = 72, count = static_cast<int32_t>((f.size() - 40) / 72);
         f.replace(20, 4, reinterpret_cast<const char*>(&rsize), 4);
         f.replace(24, 4, reinterpret_cast<const char*>(&count), 4);
       }},
      {"WKIBO", [](std::string& f) { f.resize(40, '\0'), f.replace(24, 4, std::string(4, '\0')); }},
      {"IDSEG", [](std::string& f) { f.clear(); }},  // cut to 0 bytes: not an empty plan
      {"IDSEG", [](std::string& f) {  // fewer cells than RCNT counts
         const int32_t count = 104;
         f.replace(24, 4, reinterpret_cast<const char*>(&count), 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    fs::remove_all(project);
    put("zmast/FTPMAS.DAT", "");  // the pile masters play no part here
    put("zmast/FTPMAS2.DAT", "");
    ASSERT_TRUE(sample_projects::install("sample_a", project, root_ + "/zmast"));
    const std::string rel = std::string("c/ODRIX4DATA/zd003/") + c.table + ".DAT";
    std::string damaged = get(rel);
    c.damage(damaged);
    put(rel, damaged);
    auto files = [&] {
      std::map<std::string, std::string> all;
      for (const auto& e : fs::directory_iterator(project))
        all[e.path().filename().string()] = get("c/ODRIX4DATA/zd003/" + e.path().filename().string());
      return all;
    };
    const auto before = files();
    const std::string script = input_test::u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\nwait ！！！\n") +
                               "expect-message \"" + c.table +
                               input_test::u8s(u8" のデータが壊れています\\nC:\\ODRIX4DATA\\zd003\"\nanswer OK\n") +
                               "window \"Select Data\"\nkey Escape\n";
    const int status = std::system(command(script, "out.txt").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << get("out.txt");
    EXPECT_EQ(get("out.txt").find("Sanitizer"), std::string::npos) << get("out.txt");
    EXPECT_TRUE(files() == before);
  }
}

// A project the user may not change or read: its folder and files belong to another user
// (the programs run as an unprivileged user when the test runs as root), the folder and
// files read-only, or one table unreadable. The input program names the table and the
// reason, opens nothing and offers no new-project dialog, and every file stays as it was;
// the recognition, calculation and output programs name it too, on standard error as well,
// and end with exit code 1.
TEST_F(Odrix4, AProjectThatCannotBeWrittenOrReadIsRefusedByEveryProgram) {
  const std::string project = root_ + "/c/ODRIX4DATA/zd003";
  for (const char* exe : {"YUSK4", "VORN4", "ravlet4"})
    fs::copy_file(std::string(exe) == "YUSK4" ? YUSK4_PATH : std::string(exe) == "VORN4" ? VORN4_PATH : RAVLET4_PATH,
                  inst_ + "/" + exe);
  put("zmast/FTPMAS.DAT", "");
  put("zmast/FTPMAS2.DAT", "");
  struct Case {
    const char* what;
    const char* file;   // the one file made unreadable, or null: every file read-only
    const char8_t* text;  // the notice
  } cases[] = {
      {"read-only", nullptr, u8"RCNT に書き込めません"},
      {"unreadable table", "IDSEG.DAT", u8"IDSEG を読み込めません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    verta_test::make_unprivileged_tree(root_, true);
    fs::remove_all(project);
    ASSERT_TRUE(sample_projects::install("sample_a", project, root_ + "/zmast"));
    verta_test::make_unprivileged_tree(root_, true);
    if (c.file) {
      fs::permissions(project + "/" + c.file, fs::perms::none);
    } else {
      verta_test::make_unprivileged_tree(project, false);  // the project is another user's
      for (const auto& e : fs::directory_iterator(project))
        fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      fs::permissions(project, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    auto files = [&] {
      std::map<std::string, std::string> all;
      for (const auto& e : fs::directory_iterator(project)) {
        std::ifstream in(e.path(), std::ios::binary);
        all[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
      }
      return all;
    };
    const auto before = files();
    const std::string notice = "expect-message \"" + input_test::u8s(c.text) + "\\nC:\\ODRIX4DATA\\zd003\"\n";
    const std::string script = input_test::u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\nwait ！！！\n") +
                               notice + "answer OK\nwindow \"Select Data\"\nkey Escape\n";
    int status = std::system(verta_test::unprivileged(command(script, "out.txt")).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << get("out.txt");
    EXPECT_EQ(get("out.txt").find("Sanitizer"), std::string::npos) << get("out.txt");
    EXPECT_TRUE(files() == before);
    // The programs the input program starts meet it alone and refuse it the same way.
    struct Program {
      const char* exe;
      const char* args;
      const char8_t* box;
    } programs[] = {{"YUSK4", "1", u8"！！！"}, {"VORN4", "1", u8"！！！"}, {"ravlet4", "3", u8"notice"}};
    for (const Program& p : programs) {
      SCOPED_TRACE(p.exe);
      const std::string path = put(std::string(p.exe) + ".script", "timeout 20000\nwait " + input_test::u8s(p.box) + "\n" +
                                                                      notice + "answer OK\n");
      const std::string run = "cd '" + inst_ + "' && exec env -u XDG_RUNTIME_DIR VERTA_HEADLESS=1 VERTA_ROOT='" + root_ +
                              "' VERTA_SCRIPT='" + path + "' ASAN_OPTIONS=detect_leaks=0 ./" + p.exe + " " + p.args +
                              " > '" + root_ + "/prog.txt' 2>&1";
      status = std::system(verta_test::unprivileged(run).c_str());
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 1) << get("prog.txt");
      const std::string told = std::string(p.exe) + ": " + input_test::u8s(p.box) + ": " + input_test::u8s(c.text) +
                               " C:\\ODRIX4DATA\\zd003\n";
      EXPECT_NE(get("prog.txt").find(told), std::string::npos) << get("prog.txt");
      EXPECT_TRUE(files() == before);
    }
    fs::permissions(project, fs::perms::all, fs::perm_options::add);
    for (const auto& e : fs::directory_iterator(project)) fs::permissions(e.path(), fs::perms::owner_all);
  }
  verta_test::make_unprivileged_tree(root_, false);
}

}  // namespace
