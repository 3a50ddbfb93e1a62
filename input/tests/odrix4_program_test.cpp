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

  // The command that runs the program exe of the installation (copied there first) with its
  // arguments on a script (UTF-8) in the root, its output to out, in the runtime folder given.
  std::string program(const std::string& exe, const std::string& args, const std::string& script,
                      const std::string& out, const std::string& runtime) {
    if (!fs::exists(inst_ + "/" + exe))
      fs::copy_file(exe == "YUSK4"     ? YUSK4_PATH
                    : exe == "VORN4"   ? VORN4_PATH
                    : exe == "ravlet4" ? RAVLET4_PATH
                                       : ODRIX4_PATH,
                    inst_ + "/" + exe);
    const std::string path = put(out + ".script", script);
    return "cd '" + inst_ + "' && exec env XDG_RUNTIME_DIR='" + runtime + "' VERTA_HEADLESS=1 VERTA_ROOT='" + root_ +
           "' VERTA_SCRIPT='" + path + "' ./" + exe + " " + args + " > '" + root_ + "/" + out + "' 2>&1";
  }
  // Every file of the data folder and below with its contents (links by their target).
  std::map<std::string, std::string> data_files() {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(root_ + "/c/ODRIX4DATA")) {
      const std::string rel = e.path().string().substr(root_.size() + 1);
      all[rel] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string() : e.is_directory() ? "/" : get(rel);
    }
    return all;
  }
  static int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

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
    plat::run_before_start();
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
  const int status = verta_test::run_command(command(new_project_script(), "out.txt").c_str());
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
  // The first copy starts its run log just after it takes the lock: read the log once that
  // start is in it, or the check below would see the first copy's own line as a change.
  ASSERT_TRUE(poll([&] { return get("c/ODRIX4/ZELVO.LOG").find("Execute Compulate Number(") != std::string::npos; }))
      << get("first.txt");

  const std::string log = get("c/ODRIX4/ZELVO.LOG");
  int status = verta_test::run_command(command(refused_script(), "second.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << get("second.txt");
  EXPECT_EQ(get("second.txt"),
            input_test::u8s(u8"ODRIX4: ！！！: このデータフォルダは他の入力プログラムが使用中です C:\\ODRIX4DATA\\ (") +
                root_ + "/c/ODRIX4DATA)\n");
  EXPECT_FALSE(has("c/ODRIX4DATA/zd003"));
  EXPECT_EQ(get("c/ODRIX4/ZELVO.LOG"), log);  // the run log of the first is not cut

  ASSERT_EQ(kill(first.pid, SIGKILL), 0);
  first.wait();
  ASSERT_TRUE(lock_becomes(true));
  status = verta_test::run_command(command(new_project_script(), "third.txt").c_str());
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
    // The sample has no identity: the first copy draws one before it writes the project.
    for (const auto& e : fs::directory_iterator(project))
      if (e.path().filename() != "PROJECT.ID")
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

    const int status = verta_test::run_command(command(refused_script(), "second.txt", root_ + "/run2").c_str());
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

  const int status = verta_test::run_command(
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
    const int status = verta_test::run_command(command(script, "out.txt").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << get("out.txt");
    EXPECT_EQ(get("out.txt").find("Sanitizer"), std::string::npos) << get("out.txt");
    EXPECT_TRUE(files() == before);
  }
}

// A project the user may not change or read: its folder and files belong to another user
// (the programs run as an unprivileged user when the test runs as root), the folder and
// files read-only, or one table unreadable. The input program names the table and the
// reason (or, for a folder where it cannot make the project's lock file, that file and the
// folder), opens nothing and offers no new-project dialog, and every file stays as it was;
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
    const char8_t* writers;  // the notice of the programs that write the project
  } cases[] = {
      {"read-only", nullptr, u8"RCNT に書き込めません",
       u8"PROJECT.LCK を作れません（書き込みが許可されていません）\\nこのフォルダには書き込めません"},
      {"unreadable table", "IDSEG.DAT", u8"IDSEG を読み込めません", u8"IDSEG を読み込めません"},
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
    auto notice = [](const char8_t* text) {
      return "expect-message \"" + input_test::u8s(text) + "\\nC:\\ODRIX4DATA\\zd003\"\n";
    };
    const std::string script = input_test::u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\nwait ！！！\n") +
                               notice(c.writers) + "answer OK\nwindow \"Select Data\"\nkey Escape\n";
    int status = verta_test::run_command(verta_test::unprivileged(command(script, "out.txt")).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << get("out.txt");
    EXPECT_EQ(get("out.txt").find("Sanitizer"), std::string::npos) << get("out.txt");
    EXPECT_TRUE(files() == before);
    // The programs the input program starts meet it alone and refuse it the same way.
    struct Program {
      const char* exe;
      const char* args;
      const char8_t* box;
      bool writes;
    } programs[] = {{"YUSK4", "1", u8"！！！", true}, {"VORN4", "1", u8"！！！", true}, {"ravlet4", "3", u8"notice", false}};
    for (const Program& p : programs) {
      SCOPED_TRACE(p.exe);
      const std::string path = put(std::string(p.exe) + ".script", "timeout 20000\nwait " + input_test::u8s(p.box) + "\n" +
                                                                      notice(p.writes ? c.writers : c.text) + "answer OK\n");
      const std::string run = "cd '" + inst_ + "' && exec env -u XDG_RUNTIME_DIR VERTA_HEADLESS=1 VERTA_ROOT='" + root_ +
                              "' VERTA_SCRIPT='" + path + "' ASAN_OPTIONS=detect_leaks=0 ./" + p.exe + " " + p.args +
                              " > '" + root_ + "/prog.txt' 2>&1";
      status = verta_test::run_command(verta_test::unprivileged(run).c_str());
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 1) << get("prog.txt");
      // The notice with its line breaks as blanks, copied character by character: replacing
      // them in place GCC 12 takes, inlined into the optimised build, for an overlapping copy.
      const std::string notice_text = input_test::u8s(p.writes ? c.writers : c.text);
      std::string text;
      for (size_t i = 0; i < notice_text.size(); ++i) {
        if (notice_text.compare(i, 2, "\\n") == 0) {
          text += ' ';
          ++i;
        } else {
          text += notice_text[i];
        }
      }
      const std::string told = std::string(p.exe) + ": " + input_test::u8s(p.box) + ": " + text +
                               " C:\\ODRIX4DATA\\zd003 (";  // the folder of this machine follows
      EXPECT_NE(get("prog.txt").find(told), std::string::npos) << get("prog.txt");
      EXPECT_TRUE(files() == before);
    }
    fs::permissions(project, fs::perms::all, fs::perm_options::add);
    for (const auto& e : fs::directory_iterator(project)) fs::permissions(e.path(), fs::perms::owner_all);
  }
  verta_test::make_unprivileged_tree(root_, false);
}

// A project that one program writes (the input program that has it open, or the calculation
// in its dialog) is refused to every other: the recognition and the calculation started on
// it, from the same runtime folder as the writer or from another, and the output program,
// which reads it, name the project's folder and end with exit code 1; the input program offers
// its list again. Nothing of the project
// changes. Once the writer is killed, the project is free at once.
TEST_F(Odrix4, AProjectOneProgramWritesIsRefusedToEveryOther) {
  const std::string project = root_ + "/c/ODRIX4DATA/zd001";
  put("zmast/FTPMAS.DAT", "");
  put("zmast/FTPMAS2.DAT", "");
  ASSERT_TRUE(sample_projects::install("sample_a", project, root_ + "/zmast"));
  put("c/ODRIX4DATA/WBUK.DAT", "1");
  const std::string run1 = root_ + "/run1", run2 = root_ + "/run2";
  fs::create_directories(run1);
  fs::create_directories(run2);
  // Recognised first, so that the calculation stays in its dialog.
  ASSERT_EQ(exit_code(verta_test::run_command(program("YUSK4", "1", "", "yusk.txt", run1).c_str())), 0) << get("yusk.txt");
  const std::string lock = project + "/PROJECT.LCK";
  const std::string in_use = input_test::u8s(u8"expect-message \"この物件は他のプログラムが使用中です\\n") +
                             "C:\\\\ODRIX4DATA\\\\zd001\"\nanswer OK\n";
  // The writer's script ends in its screen: once the second of two screenshots is there,
  // the writer has done what it does before it waits for the user.
  const std::string idle = "screenshot " + root_ + "/shot1.png\nscreenshot " + root_ + "/shot2.png\nsleep 60000\n";
  struct Writer {
    const char* what;
    const char* exe;
    std::string script;
  } writers[] = {
      {"input", "ODRIX4",
       input_test::u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\nwindow \"Menu Window\"\n") + idle},
      {"calculation", "VORN4", "timeout 90000\nwindow Computation\n" + idle},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    fs::remove(root_ + "/shot2.png");
    Running first;
    start(first, program(w.exe, "1", w.script, "first.txt", run1));
    ASSERT_TRUE(poll([&] { return has("shot2.png"); })) << get("first.txt");
    ASSERT_FALSE(verta_test::lock_free(lock));
    const auto before = data_files();
    for (const char* exe : {"YUSK4", "VORN4"})
      for (const std::string& runtime : {run1, run2}) {
        SCOPED_TRACE(std::string(exe) + " in " + runtime);
        const int status = verta_test::run_command(program(exe, "1", input_test::u8s(u8"timeout 20000\nwait ！！！\n") + in_use, "second.txt", runtime).c_str());
        EXPECT_EQ(exit_code(status), 1) << get("second.txt");
        EXPECT_TRUE(data_files() == before);
      }
    {  // the output program reads nothing of a project being written: after a moment's wait it says so
      const int status = verta_test::run_command(
          program("ravlet4", "1", input_test::u8s(u8"timeout 20000\nwait notice\n") + in_use, "second.txt", run1).c_str());
      EXPECT_EQ(exit_code(status), 1) << get("second.txt");
      EXPECT_NE(get("second.txt").find(input_test::u8s(u8"ravlet4: notice: この物件は他のプログラムが使用中です ") +
                                       "C:\\ODRIX4DATA\\zd001 ("),
                std::string::npos)
          << get("second.txt");
      EXPECT_TRUE(data_files() == before);
    }
    if (std::string(w.exe) == "VORN4") {  // a second input program is refused by the data folder's lock
      const std::string script = input_test::u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\nwait ！！！\n") +
                                 in_use + "window \"Select Data\"\nkey Escape\n";
      EXPECT_EQ(exit_code(verta_test::run_command(program("ODRIX4", "", script, "input.txt", run2).c_str())), 0) << get("input.txt");
      auto after = data_files();
      for (const auto& [file, bytes] : before) {
        if (file.rfind("c/ODRIX4DATA/zd001/", 0) == 0) {
          EXPECT_EQ(after[file], bytes) << file;
        }
      }
      for (const auto& [file, bytes] : after) EXPECT_TRUE(before.count(file)) << "new: " << file;
    }
    ASSERT_EQ(kill(first.pid, SIGKILL), 0);
    first.wait();
    EXPECT_TRUE(verta_test::lock_free(lock));
  }
  EXPECT_EQ(exit_code(verta_test::run_command(program("YUSK4", "1", "", "yusk.txt", run2).c_str())), 0) << get("yusk.txt");
  EXPECT_FALSE(has("c/ODRIX4DATA/zd001/PROJECT.LCK"));
}

// The copy's refusals in a headless run ('C' on the list into its first empty row): into a row
// whose folder is a link, and of a project whose journal was set aside (ROLLBACK.OLD in its
// folder). Each box is also one line on standard error; answered, the list comes back and the
// program ends with exit code 1 once the script leaves it. A script that ends at the box does not
// leave the program waiting there: it ends, with code 1 too. The row copied into gets no table.
TEST_F(Odrix4, ARefusedCopyIsToldOnStandardErrorAndByTheExitCode) {
  const std::string project = root_ + "/c/ODRIX4DATA/zd001", row = root_ + "/c/ODRIX4DATA/zd002";
  put("zmast/FTPMAS.DAT", "");
  put("zmast/FTPMAS2.DAT", "");
  ASSERT_TRUE(sample_projects::install("sample_a", project, root_ + "/zmast"));
  put("c/ODRIX4DATA/WBUK.DAT", "1");
  fs::create_directories(root_ + "/elsewhere");
  struct Case {
    const char* what;
    std::function<void()> make, undo;
    std::string box, line;
  } cases[] = {
      {"a row that is a link", [&] { fs::create_directory_symlink(root_ + "/elsewhere", row); },
       [&] { fs::remove(row); }, input_test::u8s(u8"zd002 にコピーできません\\nフォルダがリンクです\\nC:\\\\ODRIX4DATA\\\\zd002"),
       input_test::u8s(u8"ODRIX4: ！！！: zd002 にコピーできません フォルダがリンクです C:\\ODRIX4DATA\\zd002 (")},
      {"a project whose journal was set aside", [&] { put("c/ODRIX4DATA/zd001/ROLLBACK.OLD/ROLLBACK.JNL", "set aside"); },
       [&] { fs::remove_all(project + "/ROLLBACK.OLD"); },
       input_test::u8s(u8"zd001 をコピーできません\\n中断された書き込みの復旧記録を ROLLBACK.OLD に退避しています\\n"
                       u8"C:\\\\ODRIX4DATA\\\\zd001"),
       input_test::u8s(u8"ODRIX4: ！！！: zd001 をコピーできません 中断された書き込みの復旧記録を ROLLBACK.OLD に退避しています "
                       u8"C:\\ODRIX4DATA\\zd001 (")},
  };
  const std::string copy = input_test::u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey C\nkey Enter\nwait ！！！\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    for (const bool answered : {true, false}) {
      SCOPED_TRACE(answered ? "the box answered" : "the script ends at the box");
      const std::string script =
          copy + "expect-message \"" + c.box + "\"\n" + (answered ? "answer OK\nwindow \"Select Data\"\nkey Escape\n" : "");
      Running r;
      start(r, command(script, "out.txt"));
      int status = 0;
      ASSERT_TRUE(poll([&] { return waitpid(r.pid, &status, WNOHANG) == r.pid; })) << "still waits\n" << get("out.txt");
      r.pid = -1;
      EXPECT_EQ(exit_code(status), 1) << get("out.txt");
      const std::string out = get("out.txt");
      const size_t at = out.find(c.line);
      EXPECT_NE(at, std::string::npos) << out;
      EXPECT_EQ(out.find(c.line, at + 1), std::string::npos) << out;  // once
      EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
      for (const auto& e : fs::directory_iterator(root_ + "/elsewhere"))
        EXPECT_NE(e.path().extension(), ".DAT") << e.path();
      EXPECT_FALSE(fs::exists(row + "/WKIBO.DAT"));
    }
    c.undo();
  }
}

// Where a program cannot make its lock file as a plain file, it writes nothing there: a data
// folder of another user whose project folders the user may write (the programs run as an
// unprivileged user when the test runs as root), or a link planted at the lock file of the
// data folder or of the project. The program names the lock file and the folder and ends with
// exit code 1 (the input program, refused a project, offers its list again); every file of
// the data folder stays as it was, and a link's target is neither made nor touched.
TEST_F(Odrix4, ALockFileThatCannotBeMadeRefusesTheFolder) {
  const std::string data = root_ + "/c/ODRIX4DATA";
  put("zmast/FTPMAS.DAT", "");
  put("zmast/FTPMAS2.DAT", "");
  const std::string not_file = input_test::u8s(u8"を作れません（通常のファイルではありません）\\nこのフォルダには書き込めません\\n");
  const std::string start = input_test::u8s(u8"timeout 20000\nwait ！！！\nexpect-message \"");
  const std::string project = "C:\\\\ODRIX4DATA\\\\zd001\"\nanswer OK\n";
  struct Case {
    const char* what;
    const char* exe;
    const char* link;  // the lock file planted as a link, or null: the data folder is another user's
    std::string script;
    int code;
  } cases[] = {
      {"data folder of another user", "ODRIX4", nullptr,
       start + input_test::u8s(u8"ODRIX4.LCK を作れません（書き込みが許可されていません）\\nこのフォルダには書き込めません\\n") +
           "C:\\\\ODRIX4DATA\\\\\"\nanswer OK\n",
       1},
      {"link at the data folder's lock", "ODRIX4", "ODRIX4.LCK",
       start + "ODRIX4.LCK " + not_file + "C:\\\\ODRIX4DATA\\\\\"\nanswer OK\n", 1},
      {"link at the project's lock, input", "ODRIX4", "zd001/PROJECT.LCK",
       input_test::u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\n") + start + "PROJECT.LCK " +
           not_file + project + "window \"Select Data\"\nkey Escape\n",
       0},
      {"link at the project's lock, recognition", "YUSK4", "zd001/PROJECT.LCK", start + "PROJECT.LCK " + not_file + project, 1},
      {"link at the project's lock, calculation", "VORN4", "zd001/PROJECT.LCK", start + "PROJECT.LCK " + not_file + project, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    verta_test::make_unprivileged_tree(root_, false);
    fs::remove_all(data);
    ASSERT_TRUE(sample_projects::install("sample_a", data + "/zd001", root_ + "/zmast"));
    put("c/ODRIX4DATA/WBUK.DAT", "1");
    put("target", "the user's own");
    if (c.link) {
      ASSERT_EQ(symlink((root_ + "/target").c_str(), (data + "/" + c.link).c_str()), 0);
    }
    const std::string command = program(c.exe, c.exe == std::string("ODRIX4") ? "" : "1", c.script, "out.txt", root_);
    verta_test::make_unprivileged_tree(root_, true);
    if (!c.link) {
      verta_test::make_unprivileged_tree(data, true);
      if (geteuid() == 0) {
        ASSERT_EQ(lchown(data.c_str(), 0, 0), 0);  // the data folder alone is another user's
      }
      fs::permissions(data, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    }
    const auto before = data_files();
    const int status = verta_test::run_command(verta_test::unprivileged(command).c_str());
    EXPECT_EQ(exit_code(status), c.code) << get("out.txt");
    EXPECT_EQ(get("out.txt").find("Sanitizer"), std::string::npos) << get("out.txt");
    EXPECT_TRUE(data_files() == before);
    EXPECT_EQ(get("target"), "the user's own");
    fs::permissions(data, fs::perms::owner_write, fs::perm_options::add);
  }
  verta_test::make_unprivileged_tree(root_, false);
}

}  // namespace
