// Tests of the headless back end and the script interpreter: key names, scripts run in this
// process through get_message, errors, added commands, and scripts that drive a program.
#include "common/platform/script.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "common/platform/tests/test_support.h"
#include "common/platform/tests/ui_support.h"

using namespace plat;
using verta_test::ui_log;
using verta_test::ui_log_matching;

namespace {

using Lines = std::vector<std::string>;

// Script texts are UTF-8 (plain literals of the tests are Shift-JIS).
std::string utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(KeyNames, NamesAndCombinations) {
  struct Case {
    const char* name;
    // 0 marks a name that parse_key_combo must refuse; the outputs are then not looked at.
    int vkey;
    uint32_t mods;
  } cases[] = {
      {"Enter", vk::enter, 0},          {"return", vk::enter, 0},      {"ESC", vk::escape, 0},
      {"Tab", vk::tab, 0},              {"Backspace", vk::back, 0},    {"Left", vk::left, 0},
      {"F1", vk::f1, 0},                {"f12", vk::f1 + 11, 0},       {"Delete", vk::del, 0},
      {"NumDecimal", vk::decimal, 0},   {"Num7", vk::numpad0 + 7, 0},  {"a", 'A', 0},
      {"Z", 'Z', 0},                    {"7", '7', 0},                 {"-", vk::oem_minus, 0},
      {"Ctrl+C", 'C', mod::control},    {"Shift+Tab", vk::tab, mod::shift},
      {"ctrl+shift+F2", vk::f1 + 1, mod::control | mod::shift},
      {"F13", 0, 0},                    {"Hyper+A", 0, 0},             {"Ctrl+", 0, 0},
      {"*", 0, 0},                      {"", 0, 0},
  };
  for (const Case& c : cases) {
    // Neither start value is what a plain key such as Enter expects, so an output that is left
    // unset on success is noticed.
    int v = -1;
    uint32_t m = 99;
    bool ok = parse_key_combo(c.name, &v, &m);
    EXPECT_EQ(ok, c.vkey != 0) << c.name;
    if (ok) {
      EXPECT_EQ(v, c.vkey) << c.name;
      EXPECT_EQ(m, c.mods) << c.name;
    }
  }
}

// The characters follow the Japanese keyboard, where Shift and the colon key give '*' and Shift+0
// gives nothing. A result of 0 means that the key has no character.
TEST(KeyNames, CharactersOfKeys) {
  EXPECT_EQ(key_char('A', false), 'a');
  EXPECT_EQ(key_char('A', true), 'A');
  EXPECT_EQ(key_char('0', true), 0);
  EXPECT_EQ(key_char(vk::oem_colon, true), '*');
  EXPECT_EQ(key_char(vk::oem_at, false), '@');
  EXPECT_EQ(key_char(vk::f1, false), 0);
  // The up arrow shares scan code 0x48 with the 8 of the number pad; the extended flag tells them
  // apart.
  bool ext = false;
  EXPECT_EQ(scan_code(vk::up, &ext), 0x48);
  EXPECT_TRUE(ext);
  EXPECT_EQ(scan_code('Q', &ext), 0x10);
  EXPECT_FALSE(ext);
}

// Script errors are recorded instead of ending the test program.
std::vector<std::string>& errors() {
  // The list outlives each test, so SetUp has to clear it before a test counts its errors.
  static std::vector<std::string> e;
  return e;
}

// Fixture for scripts run inside the test process: the test's own message loop plays the program,
// and the script moves on only while that loop asks for messages.
class ScriptTest : public verta_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    errors().clear();
    // This handler returns instead of ending the process, so a test can look at the message
    // afterwards and at script_running, which is false once an error has stopped the script.
    script_set_error_handler([](const std::string& m) { errors().push_back(m); });
  }

  // Loads a script (UTF-8) and takes messages until the script is through (or an error
  // stopped it), then while messages are ready.
  void run(const std::string& text) {
    std::string err;
    // A failed ASSERT here leaves only run, not the test that called it, so tests check errors()
    // or the log as well.
    ASSERT_TRUE(script_load_text(text, &err)) << err;
    Message m;
    // The guard bounds the number of messages, so a script that never gets through cannot keep the
    // loop turning for ever.
    for (int guard = 0; guard < 100000 && script_running(); ++guard) {
      ASSERT_TRUE(get_message(m));
      translate_message(m);
      dispatch_message(m);
    }
    // The last command may have left messages in the queue; they must be handled before the test
    // looks at their effects.
    pump_messages();
  }
};

TEST_F(ScriptTest, ClicksAndTypesIntoAWindow) {
  Hwnd main = open("dbl", "計算", style::overlapped, 100, 100, 300, 224);
  // A second window makes the script's choice by title matter: the input must reach only the one
  // it named.
  open("plain", "Other", style::popup, 600, 100, 100, 100);
  pump_messages();
  // Drops what was logged while the windows opened, so that only the script's doings are compared.
  ui_log().clear();
  run(utf8(u8"# a comment\n"
           u8"window 計算\n"
           u8"click 10 20\n"
           u8"type \"壁A b\"\n"
           u8"key Ctrl+C Enter\n"
           u8"close\n"));
  EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors()[0]);
  EXPECT_FALSE(is_window(main));
  std::vector<std::string> keys;
  // "character" and the blank after it are 10 long, and the 3 characters that follow hold the
  // code. A shorter code brings part of the next field along: 65 gives "65 " and 3 gives "3 0".
  for (const auto& l : ui_log())
    if (l.find("character") != std::string::npos) keys.push_back(l.substr(l.find("character") + 10, 3));
  // The kanji arrives as its two Shift-JIS bytes, 149 and 199, in two messages. Ctrl+C arrives as
  // character 3 and Enter as 13.
  EXPECT_EQ(keys, (Lines{"149", "199", "65 ", "32 ", "98 ", "3 0", "13 "}));
  EXPECT_EQ(ui_log_matching("left"), (Lines{"計算 left_down 1 10 20", "計算 left_up 0 10 20"}));
  EXPECT_EQ(ui_log().back(), "計算 destroy 0");
}

TEST_F(ScriptTest, WaitsForWindowsToComeAndGo) {
  Hwnd main = open("plain", "Main", style::popup, 0, 0, 100, 100);
  set_timer(main, 1, 30);  // the program opens "Later" on its first timer and closes it on the next
  static int ticks = 0;
  // A static is initialised only once in a process, so a repeated run of the test would otherwise
  // start from the old count.
  ticks = 0;
  WindowClass wc = verta_test::window_class("ticker", [](Hwnd h, uint32_t k, WParam wp, LParam lp) -> LResult {
                   return default_window_proc(h, k, wp, lp);
                 });
  register_class(wc);
  std::string err;
  ASSERT_TRUE(script_load_text("window Later\nclick 1 1\ngone Later\n", &err)) << err;  // the default time-out: a loaded machine may be slow
  Message m;
  Hwnd later = 0;
  for (int guard = 0; guard < 100000 && script_running(); ++guard) {
    ASSERT_TRUE(get_message(m));
    if (m.kind == msg::timer) {
      ++ticks;
      // The window opens at the second tick, about 60 ms in, and goes at the fourth. The script
      // reaches "window Later" before the window exists and "gone Later" while it is still there,
      // so both commands have to wait.
      if (ticks == 2) later = open("ticker", "Later", style::popup, 200, 0, 50, 50);
      if (ticks == 4) destroy_window(later);
    }
    dispatch_message(m);
  }
  EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors()[0]);
  // Fewer ticks would mean that the script got through while the window was still open.
  EXPECT_GE(ticks, 4);
}

// The program shows the wait cursor while it is busy and the arrow when it is at its input
// again: a key the script sends after "wait-cursor arrow" reaches the program's input, not its
// busy loop.
TEST_F(ScriptTest, WaitsForTheCursorShape) {
  Hwnd main = open("plain", "Main", style::popup, 0, 0, 100, 100);
  // Starts from a known shape, so that a wait cursor left by something earlier cannot satisfy the
  // script's first line.
  set_cursor(cursor::arrow);
  set_timer(main, 1, 20);  // busy from the 2nd to the 5th tick
  std::string err;
  ASSERT_TRUE(script_load_text("wait-cursor wait\nwait-cursor Arrow\nwindow Main\nkey Enter\n", &err)) << err;
  Message m;
  int ticks = 0;
  int key_at = 0;
  // The script may be through once its key is queued, so the loop goes on until the key has been
  // taken from the queue as well.
  for (int guard = 0; guard < 100000 && (script_running() || !key_at); ++guard) {
    ASSERT_TRUE(get_message(m));
    if (m.kind == msg::timer) {
      ++ticks;
      if (ticks == 2) set_cursor(cursor::wait);
      if (ticks == 5) set_cursor(cursor::arrow);
    }
    // Keeps the tick count at the first key press only; 0 stands for no key yet.
    if (m.kind == msg::key_down && !key_at) key_at = ticks;
    dispatch_message(m);
  }
  EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors()[0]);
  // The wait cursor comes at tick 2 and the arrow at tick 5. A key seen earlier would have been
  // sent while the program was still busy.
  EXPECT_GE(key_at, 5);
  kill_timer(main, 1);
}

TEST_F(ScriptTest, Errors) {
  // Some cases need a window that can be chosen, and "gone Main 0" needs one that stays.
  open("plain", "Main", style::popup, 0, 0, 100, 100);
  // Each message gives the script's line, with blank lines counted, then the command and what was
  // wrong. 4294967306 is 2 to the 32nd plus 10: cut to 32 bits it would pass as the coordinate 10,
  // so it must be refused by its full value.
  struct Case {
    const char* script;
    const char* error;
  } cases[] = {
      {"frobnicate 1\n", "script:1: unknown command \"frobnicate\""},
      {"\n\nclick 1 2\n", "script:3: click: no window chosen (use: window TITLE)"},
      {"window Main\nclick 1\n", "script:2: click: expected: X Y [left|right|middle]"},
      {"window Main\nclick 1 2 sideways\n", "script:2: click: expected: X Y [left|right|middle]"},
      {"key Ctrl+Nothing\n", "script:1: key: unknown key \"Ctrl+Nothing\""},
      {"timeout 50\nwindow Nope\n", "script:2: window: window \"Nope\" did not appear within 50 ms"},
      {"gone Main 0\n", "script:1: gone: window \"Main\" did not go within 0 ms"},
      {"sleep x\n", "script:1: sleep: expected: sleep MS"},
      {"sleep 9999999999\n", "script:1: sleep: expected: sleep MS"},
      {"window Main\nclick 4294967306 1\n", "script:2: click: expected: X Y [left|right|middle]"},
      {"wheel 0\n", "script:1: wheel: expected: wheel NOTCHES (non-zero, positive away from the user)"},
      {"wait-cursor hourglass\n", "script:1: wait-cursor: expected: wait-cursor arrow|cross|wait|ibeam [MS]"},
      {"wait-cursor wait 0\n", "script:1: wait-cursor: the cursor did not become wait within 0 ms"},
  };
  for (const Case& c : cases) {
    errors().clear();
    run(c.script);
    ASSERT_EQ(errors().size(), 1u) << c.script;
    EXPECT_EQ(errors()[0], c.error);
    EXPECT_FALSE(script_running());
  }
  std::string err;
  // A quote that is not closed is found while loading, so the load itself fails and the error
  // handler is not needed.
  EXPECT_FALSE(script_load_text("window Main\ntype \"open\n", &err));
  EXPECT_EQ(err, "script:2: unclosed quote");
  EXPECT_FALSE(script_load_file("/nonexistent/script.txt", &err));
}

// Quoted words: blanks, \" and \\ inside, and double-byte characters whose trail byte is '\'.
TEST_F(ScriptTest, QuotedTitlesAndAddedCommands) {
  // The command stays registered after the test has ended, so what it writes to must not be a
  // local variable of the test.
  static std::vector<std::vector<std::string>> calls;
  calls.clear();
  ASSERT_TRUE(script_register("Probe", [](ScriptCall& c) {
    calls.push_back(c.args);
    // Attempts count from 0: calls 0 and 1 ask to be called again after 5 ms and call 2 ends the
    // command, which makes the three calls expected below.
    if (c.attempt < 2) return ScriptResult::again(5);
    return ScriptResult::done();
  }) || true);  // registered once per test program
  // Names are compared without regard to case, and a name already taken is refused.
  EXPECT_FALSE(script_register("probe", [](ScriptCall&) { return ScriptResult::done(); }));
  run(utf8(u8"probe \"表示 の\" \"a\\\"b\" c\\d \"\"\n"));
  ASSERT_EQ(calls.size(), 3u);
  // Outside quotes the backslash of c\d stays as it is, and a pair of quotes with nothing between
  // still counts as a word.
  EXPECT_EQ(calls[0], (Lines{"表示 の", "a\"b", "c\\d", ""}));
}

// A program that does work on idle messages must go on getting them while the script sleeps.
TEST_F(ScriptTest, SleepDeliversIdleMessages) {
  std::string err;
  ASSERT_TRUE(script_load_text("sleep 120\n", &err));
  Message m;
  int idles = 0;
  while (script_running()) {
    ASSERT_TRUE(get_message(m));
    if (m.kind == msg::idle) ++idles;
  }
  EXPECT_GE(idles, 1);
}

TEST_F(ScriptTest, ScreenshotCallsTheHook) {
  static std::string shot;
  shot.clear();
  script_set_screenshot_hook([](const std::string& p) {
    shot = p;
    return true;
  });
  run("screenshot /tmp/x.png\n");
  EXPECT_EQ(shot, "/tmp/x.png");
  // A hook that returns false turns the command into a script error that names the file.
  script_set_screenshot_hook([](const std::string&) { return false; });
  run("screenshot /tmp/y.png\n");
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "script:1: screenshot: screenshot \"/tmp/y.png\" could not be written");
  script_set_screenshot_hook(nullptr);
  errors().clear();
  run("screenshot /tmp/z.png\n");  // no display: noted and skipped
  EXPECT_TRUE(errors().empty());
}

TEST_F(ScriptTest, ScriptIsNotPassedToStartedPrograms) {
  // The process number keeps test programs that run at the same time from sharing a file.
  std::string path = "/tmp/verta-script-" + std::to_string(getpid()) + ".txt";
  std::ofstream(path) << "child-script /tmp/child.txt\n";
  setenv("VERTA_SCRIPT", path.c_str(), 1);
  script_start_from_env();
  // Starting takes the variable out of the environment; a program started later would otherwise
  // inherit it and run the same script.
  EXPECT_EQ(std::getenv("VERTA_SCRIPT"), nullptr);
  EXPECT_TRUE(script_running());
  // Loading this text replaces the script taken from the file. The command then sets the variable
  // for programs started from here on, and without a path, as below, it removes it again.
  run("child-script /tmp/child.txt\n");
  ASSERT_NE(std::getenv("VERTA_SCRIPT"), nullptr);
  EXPECT_STREQ(std::getenv("VERTA_SCRIPT"), "/tmp/child.txt");
  run("child-script\n");
  EXPECT_EQ(std::getenv("VERTA_SCRIPT"), nullptr);
  std::remove(path.c_str());
}

// --- scripts that drive a program ---

struct RunResult {
  int status = -1;  // exit code, or -1 when killed or not run
  std::string log;
};

// Starts the test program msglog with VERTA_SCRIPT set, waits for it (killed after 30 s).
RunResult run_msglog(const std::string& dir, const std::string& script) {
  std::string script_path = dir + "/script.txt";
  std::string log_path = dir + "/log.txt";
  std::ofstream(script_path, std::ios::binary) << script;
  std::string prog = std::string(VERTA_TEST_BIN) + "/verta_platform_msglog";
  pid_t pid = fork();
  if (pid == 0) {
    setenv("VERTA_SCRIPT", script_path.c_str(), 1);
    setenv("VERTA_HEADLESS", "1", 1);
    int null = open("/dev/null", O_WRONLY);
    // Standard error is thrown away, so that the message of a script meant to fail does not appear
    // among the test's output.
    if (null >= 0) dup2(null, 2);
    execl(prog.c_str(), prog.c_str(), log_path.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and the buffered output that
    // the child has copied from the test process.
    _exit(127);
  }
  RunResult r;
  int status = 0;
  // 3000 looks 10 ms apart make up the 30 s.
  for (int i = 0; i < 3000; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A status of -1 can also mean a program that a signal ended. That one has been waited for
  // already, so waitpid does not return 0 for it, and only a program still running is killed.
  if (r.status == -1 && waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    // Collects the killed program, so that no zombie stays behind.
    waitpid(pid, &status, 0);
  }
  // Read only after the program has ended, so the log is complete; if the program made none, the
  // text is empty.
  std::ifstream in(log_path, std::ios::binary);
  r.log.assign(std::istreambuf_iterator<char>(in), {});
  return r;
}

// Needs only a folder for the script and the log, since the windows belong to the started program
// and not to this process.
class ScriptProgramTest : public verta_test::TempRoot {};

TEST_F(ScriptProgramTest, OpensClicksAndTypes) {
  RunResult r = run_msglog(root_, utf8(u8"# the program opens Main; click into it and type\n"
                                        u8"window Main\n"
                                        u8"click 10 20\n"
                                        u8"type 壁A\n"
                                        u8"dblclick 30 40\n"
                                        u8"press 50 60\n"
                                        u8"screen-release 900 700\n"
                                        u8"press 70 80 right\n"
                                        u8"screen-release 900 700 right\n"
                                        u8"close\n"));
  EXPECT_EQ(r.status, 0);
  // The kanji comes as two character messages without key messages, while A comes as a real key
  // with Shift pressed around it. In c01e0001 the two top bits mark the release and 1e is the scan
  // code. The left release at 900 700 leaves no line, but the right one reaches Main as 800 576,
  // the same point counted from a client area that starts at 100 124.
  EXPECT_EQ(r.log,
            "Main mouse_move 0 10 20\n"
            "Main left_down 1 10 20\n"
            "Main left_up 0 10 20\n"
            "Main character 149 00000000\n"
            "Main character 199 00000000\n"
            "Main key_down 16 002a0001\n"
            "Main key_down 65 001e0001\n"
            "Main character 65 001e0001\n"
            "Main key_up 65 c01e0001\n"
            "Main key_up 16 c02a0001\n"
            "Main mouse_move 0 30 40\n"
            "Main left_down 1 30 40\n"
            "Main left_up 0 30 40\n"
            "Main left_dblclk 1 30 40\n"
            "Main left_up 0 30 40\n"
            "Main mouse_move 0 50 60\n"
            "Main left_down 1 50 60\n"
            "Main mouse_move 0 70 80\n"
            "Main right_down 2 70 80\n"
            "Main mouse_move 2 800 576\n"
            "Main right_up 0 800 576\n"
            "Main close 0\n"
            "Other destroy 0\n"
            "Main destroy 0\n");
}

TEST_F(ScriptProgramTest, ScriptErrorEndsTheProgram) {
  RunResult r = run_msglog(root_, "timeout 100\nwindow Absent\n");
  // No handler is set in the started program, so the error ends it with this exit code.
  EXPECT_EQ(r.status, script_error_exit);
}

// A script that cannot be read is named with the reason, whatever keeps it from being read
// (a folder opens as a file does and fails only at its first read), and the program ends as
// on any other script error, with one line on standard error.
TEST_F(ScriptProgramTest, AScriptThatCannotBeReadIsNamedWithItsReason) {
  const std::string folder = root_ + "/folder.script";
  std::filesystem::create_directories(folder);
  // The text is a valid script, so only the missing permission can make the load fail.
  const std::string locked = put("locked.script", "key Escape\n");
  chmod(locked.c_str(), 0);
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {root_ + "/missing.script", "No such file or directory"},
      {folder, "Is a directory"},
      {locked, "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.path == locked && geteuid() == 0) continue;  // root reads it all the same
    std::string err;
    EXPECT_FALSE(script_load_file(c.path, &err));
    EXPECT_EQ(err, c.path + ": cannot be read: " + c.reason);
  }
  // The block runs in a child process, so the changed environment and handler do not reach the
  // other tests. The null handler puts back the behaviour of ending the program. If the error did
  // not end it, exit(0) would, and the exit code would not match.
  EXPECT_EXIT(
      {
        script_set_error_handler(nullptr);
        setenv("VERTA_SCRIPT", folder.c_str(), 1);
        script_start_from_env();
        std::exit(0);
      },
      ::testing::ExitedWithCode(script_error_exit), "^VERTA_SCRIPT [^\n]*folder\\.script: cannot be read: Is a directory\n$");
}

}  // namespace
