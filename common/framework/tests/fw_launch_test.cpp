#include "common/framework/fw_launch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_clipboard.h"
#include "common/framework/fw_events.h"
#include "common/framework/tests/fw_test_support.h"
#include "common/platform/clipboard.h"
#include "common/platform/headless.h"
#include "common/platform/process.h"
#include "common/platform/window.h"
#include "common/storage/wfc_paths.h"

namespace fs = std::filesystem;

using verta_test::BoxSeen;
using verta_test::boxes_seen;

namespace {

class Launch : public verta_test::FwTest {
 protected:
  void SetUp() override {
    FwTest::SetUp();
    plat::process_reset();
    verta_test::answer_boxes_with({"Enter"});
    marks_ = root_ + "/marks";
    fs::create_directories(marks_);
    setenv("VERTA_FW_MARKS", marks_.c_str(), 1);
    install("verta_framework_parent", "c/ODRIX4/PARENT.EXE");
    install("verta_framework_child", "c/ODRIX4/CHILD.EXE");
    fw_open_window(0, 0, 0, 300, 200, 0, "ヴェルタ４");
  }
  void TearDown() override {
    unsetenv("VERTA_FW_MARKS");
    plat::process_reset();
    FwTest::TearDown();
  }
  void install(const char* program, const std::string& rel) {
    fs::path to = fs::path(root_) / rel;
    fs::create_directories(to.parent_path());
    fs::copy_file(fs::path(VERTA_TEST_BIN) / program, to, fs::copy_options::overwrite_existing);
  }
  // Runs a program to its end (killed after 30 s); its exit code, -1 when it was killed.
  int run_to_end(const std::string& cmdline) {
    int h = plat::start_program(cmdline);
    EXPECT_GE(h, 32);
    if (h < 32) return -2;
    int code = 0;
    for (int i = 0; i < 3000; ++i) {
      if (plat::program_exited(h, &code)) return code;
      usleep(10 * 1000);
    }
    kill(plat::program_pid(h), SIGKILL);
    plat::wait_program(h);
    ADD_FAILURE() << "still running: " << cmdline;
    return -1;
  }
  std::string mark(const char* name) { return get("marks/" + std::string(name)); }
  std::string marks_;
};

// The parent's wait ends on the child's "ENDSIM", while the child is still running; the
// child got its start-up number from its command line (300 keeps its low 8 bits, 44).
TEST_F(Launch, WaitEndsWhenTheChildClosesItsWindow) {
  EXPECT_EQ(run_to_end("C:\\ODRIX4\\PARENT.EXE C:\\ODRIX4\\CHILD.EXE 300 close"), 0);
  EXPECT_EQ(mark("opened"), "44");
  EXPECT_EQ(mark("parent"), "rc=0 clip=ENDSIM closing=1 exited=0\n");
}

// A child that dies without closing its window ends the wait too.
TEST_F(Launch, WaitEndsWhenTheChildCrashes) {
  EXPECT_EQ(run_to_end("C:\\ODRIX4\\PARENT.EXE C:\\ODRIX4\\CHILD.EXE 1 crash"), 0);
  EXPECT_EQ(mark("opened"), "1");
  EXPECT_EQ(mark("parent"), "rc=0 clip=START closing=0 exited=0\n");
}

// In this process: "START" goes on before the child starts, and the wait goes on while the
// child runs (its messages dispatched), ending on "ENDSIM".
TEST_F(Launch, RunAndWaitInProcess) {
  EXPECT_EQ(fw_run_and_wait("C:\\ODRIX4\\CHILD.EXE 2 close"), 0);
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
  EXPECT_TRUE(fs::exists(marks_ + "/closing"));
  EXPECT_FALSE(fs::exists(marks_ + "/exited"));
  EXPECT_TRUE(boxes_seen().empty());
}

// Asked for the exit code, the wait goes on past "ENDSIM" to the child's end: 0 for a child
// that ended on its own, 128 + the signal for one that was killed.
TEST_F(Launch, RunAndWaitGivesTheExitCode) {
  int code = -1;
  EXPECT_EQ(fw_run_and_wait("C:\\ODRIX4\\CHILD.EXE 2 close", &code), 0);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(fs::exists(marks_ + "/exited"));
  EXPECT_EQ(fw_run_and_wait("C:\\ODRIX4\\CHILD.EXE 1 crash", &code), 0);
  EXPECT_EQ(code, 128 + SIGKILL);
  EXPECT_TRUE(boxes_seen().empty());
}

TEST_F(Launch, MissingProgramShowsTheLauncherBox) {
  EXPECT_EQ(fw_run_and_wait("C:\\ODRIX4\\NOPE.EXE 1"), -1);
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "START");
  EXPECT_EQ(fw_run("C:\\ODRIX4\\NOPE.EXE"), -1);
  ASSERT_EQ(boxes_seen().size(), 2u);
  for (const BoxSeen& b : boxes_seen()) {
    EXPECT_EQ(b.caption, "！！！");
    EXPECT_EQ(b.owner, fw_hwnd(0));
  }
  EXPECT_EQ(boxes_seen()[0].text, "[C:\\ODRIX4\\NOPE.EXE 1] Exec Error(2)\n");
  EXPECT_EQ(boxes_seen()[1].text, "[C:\\ODRIX4\\NOPE.EXE] Exec Error(2)\n");
}

TEST_F(Launch, ConverterMessageNamesTheInstallation) {
  put("windows/ODRIX4.INI", "C:\\ODRIX4\r\n");
  wfc_init();
  EXPECT_EQ(fw_run_converter("C:\\ODRIX4\\MUFA.EXE"), -1);
  ASSERT_EQ(boxes_seen().size(), 1u);
  EXPECT_EQ(boxes_seen()[0].text, "変換プログラムがありません\nC:\\ODRIX4 に mufa.exe があるか確認して下さい。");
  EXPECT_EQ(boxes_seen()[0].caption, "！！！");
}

// A program that is there but cannot be run gives the plain launcher text with its code,
// from the converter launcher as well.
TEST_F(Launch, UnrunnableProgramShowsItsCode) {
  put("c/ODRIX4/MUFA.EXE", "not a program");
  EXPECT_EQ(fw_run_converter("C:\\ODRIX4\\MUFA.EXE"), -1);
  EXPECT_EQ(fw_run("C:\\ODRIX4\\MUFA.EXE 1"), -1);
  ASSERT_EQ(boxes_seen().size(), 2u);
  EXPECT_EQ(boxes_seen()[0].text, "[C:\\ODRIX4\\MUFA.EXE] Exec Error(5)\n");
  EXPECT_EQ(boxes_seen()[1].text, "[C:\\ODRIX4\\MUFA.EXE 1] Exec Error(5)\n");
}

// The wait compares the first six bytes of the clipboard text: "ENDSI" does not end it,
// "ENDSIMX" does. The event hook puts them on while the child is still lingering.
int g_wait_hook_calls = 0;
void clip_writing_hook(FwEvent*) {
  ++g_wait_hook_calls;
  if (g_wait_hook_calls == 1) plat::clipboard_set_text("ENDSI");
  if (g_wait_hook_calls == 5) plat::clipboard_set_text("ENDSIMX");
}

TEST_F(Launch, WaitNeedsAllSixBytesOfEndsim) {
  g_wait_hook_calls = 0;
  fw_set_event_hook(clip_writing_hook);
  EXPECT_EQ(fw_run_and_wait("C:\\ODRIX4\\CHILD.EXE 4 close"), 0);
  fw_set_event_hook(nullptr);
  EXPECT_EQ(g_wait_hook_calls, 5);
  EXPECT_FALSE(fs::exists(marks_ + "/closing"));  // the child's own "ENDSIM" came later
  for (int i = 0; i < 1000 && !fs::exists(marks_ + "/exited"); ++i) usleep(10 * 1000);
  EXPECT_TRUE(fs::exists(marks_ + "/exited"));
}

TEST_F(Launch, RunDoesNotWait) {
  EXPECT_EQ(fw_run("C:\\ODRIX4\\CHILD.EXE 3 close"), 0);
  EXPECT_FALSE(fs::exists(marks_ + "/closing"));  // the child lingers 300 ms before closing
  for (int i = 0; i < 1000 && !fs::exists(marks_ + "/exited"); ++i) usleep(10 * 1000);
  EXPECT_TRUE(fs::exists(marks_ + "/exited"));
  EXPECT_TRUE(boxes_seen().empty());
  EXPECT_EQ(fw_call_dll("/lib/none.so", "f"), 0);
}

}  // namespace
