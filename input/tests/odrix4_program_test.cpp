// The built program in an installation of its own, driven by a script: the splash, a new
// project, the input screen and the end with the tables saved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/platform/tests/test_support.h"
#include "input/tests/input_test_support.h"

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
  // the runtime folder is the root's, so the program's lock lies there.
  std::string command(const std::string& script, const std::string& out) {
    const std::string path = put(out + ".script", script);
    return "cd '" + inst_ + "' && exec env -u XDG_RUNTIME_DIR VERTA_HEADLESS=1 VERTA_ROOT='" + root_ + "' VERTA_SCRIPT='" +
           path + "' ./ODRIX4 > '" + root_ + "/" + out + "' 2>&1";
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

  // Polls until the lock of the running copy is held (or free), up to 20 seconds.
  bool lock_becomes(bool free) {
    for (int i = 0; i < 400; ++i) {
      if (verta_test::lock_free(root_ + "/ODRIX4.lock") == free) return true;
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

// While one copy runs, a second ends at once without opening anything (a script it would
// run fails after two seconds); once the first is killed, the next one starts and works.
TEST_F(Odrix4, ASecondCopyEndsAtOnceUntilTheFirstIsGone) {
  const std::string first = command(input_test::u8s(u8"wait ヴェルタ４\nsleep 60000\n"), "first.txt");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", first.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  struct Kill {  // the first copy never outlives the test
    pid_t pid;
    ~Kill() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } first_copy{pid};
  ASSERT_TRUE(lock_becomes(false)) << get("first.txt");

  int status = std::system(command("timeout 2000\nwindow NOSUCHWINDOW\n", "second.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << get("second.txt");
  EXPECT_EQ(get("second.txt"), "");
  EXPECT_FALSE(has("c/ODRIX4DATA/zd003"));

  ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_TRUE(lock_becomes(true));
  status = std::system(command(new_project_script(), "third.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << get("third.txt");
  EXPECT_TRUE(has("c/ODRIX4DATA/zd003/RCNT.DAT"));
}

}  // namespace
