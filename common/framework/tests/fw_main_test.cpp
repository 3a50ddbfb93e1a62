#include "common/framework/fw_main.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "common/framework/fw_hooks.h"
#include "common/framework/tests/fw_test_support.h"
#include "common/platform/instance.h"
#include "common/storage/storage_hooks.h"

namespace {

std::string g_cmdline;
int g_calls = 0;
int record_main(const char* cmdline) {
  g_cmdline = cmdline;
  ++g_calls;
  return 27;  // the program's exit code
}

int program_copy(const char*, const char*) { return 5; }

class Entry : public verta_test::FwTest {
 protected:
  void SetUp() override {
    FwTest::SetUp();
    g_cmdline.clear();
    g_calls = 0;
    storage_reset_hooks();
  }
  void TearDown() override {
    storage_reset_hooks();
    FwTest::TearDown();
  }
};

TEST_F(Entry, StartUpNumberAndMainRoutine) {
  struct Case {
    const char* cmdline;
    int startup;
  };
  const Case cases[] = {{"", 0}, {"3", 3}, {"300", 44}, {"-1", -1}, {"12 more words", 12}, {"abc", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmdline);
    fw_state().slots[11].kind = 9;
    EXPECT_EQ(fw_win_main(c.cmdline, record_main), 27);
    EXPECT_EQ(g_cmdline, c.cmdline);
    EXPECT_EQ(fw_startup_number(), c.startup);
    EXPECT_EQ(fw_state().slots[11].kind, 0);
  }
}

TEST_F(Entry, ArgumentsJoinedIntoTheCommandLine) {
  char prog[] = "PROG", a[] = "7", b[] = "C:\\ODRIX4";
  char* argv[] = {prog, a, b, nullptr};
  fw_win_main(3, argv, record_main);
  EXPECT_EQ(g_cmdline, "7 C:\\ODRIX4");
  EXPECT_EQ(fw_startup_number(), 7);
}

// Inside the program's main routine the framework's boxes and trace serve the storage layer;
// the copy hooks stay the program's.
int g_ask_result = -1;
int g_wait_shape = -1;
int storage_main(const char*) {
  fw_open_window(0, 0, 0, 100, 100, 0, "ヴェルタ４");
  storage_hooks().wait_cursor(1);
  g_wait_shape = static_cast<int>(plat::cursor_shape());
  storage_hooks().wait_cursor(0);
  g_ask_result = storage_hooks().ask("続けますか");
  storage_hooks().message_box("イニシャライズ出来ません");
  return 0;
}

TEST_F(Entry, BindsTheStorageHooks) {
  StorageHooks mine;
  mine.copy_file = program_copy;
  storage_set_hooks(mine);
  verta_test::answer_boxes_with({"Enter"});
  fw_win_main("", storage_main);
  EXPECT_EQ(storage_hooks().trace, &fw_trace);
  EXPECT_EQ(hook_copy_file("a", "b"), 5);
  EXPECT_EQ(g_ask_result, 1);
  EXPECT_EQ(g_wait_shape, static_cast<int>(plat::cursor::wait));
  ASSERT_EQ(verta_test::boxes_seen().size(), 2u);
  EXPECT_EQ(verta_test::boxes_seen()[0].text, "続けますか");
  EXPECT_EQ(verta_test::boxes_seen()[1].caption, "！！！");
  EXPECT_EQ(verta_test::boxes_seen()[1].text, "イニシャライズ出来ません");
}

// A window of the main class with an empty title is taken for a running copy: nothing runs.
TEST_F(Entry, SecondCopyEndsAtOnce) {
  fw_win_main("", record_main);  // registers the main class
  EXPECT_EQ(g_calls, 1);
  fw_open_window(0, 0, 0, 100, 100, 0, "ヴェルタ４");
  fw_win_main("", record_main);
  EXPECT_EQ(g_calls, 2);  // framework windows have titles: no copy is ever found
  plat::create_window(kFwMainClass, "", plat::style::popup, 0, 0, 10, 10);
  EXPECT_EQ(fw_win_main("", record_main), 0);
  EXPECT_EQ(g_calls, 2);
}

// A copy of the program running in another process holds its instance lock: this one ends
// without running its main routine, and starts once that copy has gone.
TEST_F(Entry, ACopyRunningInAnotherProcessIsRefused) {
  const std::string lock = plat::instance_lock_path(plat::instance_name());
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {  // the running copy, as the lock shows it
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    char c = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) < 0) _exit(2);
    _exit(0);  // ends without letting go: the lock goes with the process
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  EXPECT_EQ(fw_win_main("", record_main), 0);
  EXPECT_EQ(g_calls, 0);
  // A program that keeps its own lock runs whatever the framework's lock says.
  EXPECT_EQ(fw_win_main("", record_main, FwInstanceLock::program), 27);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(write(go[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
  EXPECT_EQ(fw_win_main("", record_main), 27);
  EXPECT_EQ(g_calls, 2);
  // The lock is held while the main routine runs, and let go after it.
  static bool held_inside = false;
  fw_win_main("", [](const char*) {
    held_inside = !verta_test::lock_free(plat::instance_lock_path(plat::instance_name()));
    return 0;
  });
  EXPECT_TRUE(held_inside);
  EXPECT_TRUE(verta_test::lock_free(plat::instance_lock_path(plat::instance_name())));
}

}  // namespace
