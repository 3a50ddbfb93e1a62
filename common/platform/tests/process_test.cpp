#include "common/platform/process.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "common/platform/files.h"
#include "common/platform/tests/test_support.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

const std::string kEcho = std::string(VERTA_TEST_BIN) + "/verta_platform_echo_args";

// What the echo program wrote: its current folder, $VERTA_ROOT, program path and arguments.
struct Echo {
  std::string cwd, root, program;
  std::vector<std::string> args;
};

class Process : public verta_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    process_reset();
    out_ = root_ + "/echo.out";
    setenv("VERTA_ECHO_OUT", out_.c_str(), 1);
    unsetenv("VERTA_ECHO_EXIT");
    unsetenv("VERTA_ECHO_WAIT");
  }
  void TearDown() override {
    unsetenv("VERTA_ECHO_OUT");
    unsetenv("VERTA_ECHO_EXIT");
    unsetenv("VERTA_ECHO_WAIT");
    process_reset();
    TempRoot::TearDown();
  }
  // Copies the echo program to rel below the root (native UTF-8 path), executable or not.
  std::string install(const std::string& rel, bool executable = true) {
    fs::path p = fs::path(root_) / rel;
    fs::create_directories(p.parent_path());
    fs::copy_file(kEcho, p, fs::copy_options::overwrite_existing);
    fs::permissions(p, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    return p.string();
  }
  // Runs a command line to its end; the echo's report, or nothing when it did not start.
  std::optional<Echo> run(const std::string& cmdline, int* exit_code = nullptr) {
    unlink(out_.c_str());
    int h = start_program(cmdline);
    EXPECT_GE(h, 32) << cmdline;
    if (h < 32) return std::nullopt;
    int code = wait_program(h);
    if (exit_code) *exit_code = code;
    return read_echo();
  }
  std::optional<Echo> read_echo() {
    std::ifstream in(out_, std::ios::binary);
    if (!in) return std::nullopt;
    Echo e;
    std::getline(in, e.cwd);
    std::getline(in, e.root);
    std::getline(in, e.program);
    for (std::string line; std::getline(in, line);) e.args.push_back(line);
    return e;
  }
  std::string out_;
};

using Args = std::vector<std::string>;

// Sets an environment variable for the life of the object, then puts back what was there.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    if (old) old_ = old;
    had_ = old != nullptr;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

}  // namespace

TEST_F(Process, BlankInInstallFolderStartsThatProgramWithItsArgument) {
  std::string real = install("c/My Dir/YUSK4");
  install("c/My");  // "C:\My" must not be taken for the program
  EXPECT_EQ(split_command_line("C:\\My Dir\\YUSK4.EXE 1"), (Args{"C:\\My Dir\\YUSK4.EXE", "1"}));
  auto e = run("C:\\My Dir\\YUSK4.EXE 1");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->program, real);
  EXPECT_EQ(e->args, Args{"1"});
}

TEST_F(Process, SplitsBlanksAndQuotesWithoutFiles) {
  struct Case {
    std::string line;
    Args want;
  } cases[] = {
      {"C:\\ODRIX4\\YUSK4.EXE 3", {"C:\\ODRIX4\\YUSK4.EXE", "3"}},
      {"C:\\ODRIX4\\TORBELN.exe :0 12", {"C:\\ODRIX4\\TORBELN.exe", ":0", "12"}},
      {"  prog \t a   b  ", {"prog", "a", "b"}},
      {"\"C:\\My Dir\\x.exe\" 1 \"two words\" \"\"", {"C:\\My Dir\\x.exe", "1", "two words", ""}},
      {"prog a\"b c\"d", {"prog", "ab cd"}},
      {"C:\\ソフト\\壁.exe 表 1", {"C:\\ソフト\\壁.exe", "表", "1"}},
      {"Notepad.exe C:\\ODRIX4DATA\\ZD001\\CHECK.TXT", {"Notepad.exe", "C:\\ODRIX4DATA\\ZD001\\CHECK.TXT"}},
      {"notepad C:\\a b\\c d.txt ", {"notepad", "C:\\a b\\c d.txt"}},
      {"NOTEPAD.EXE \"C:\\a b\\c.txt\"", {"NOTEPAD.EXE", "C:\\a b\\c.txt"}},
      {"C:\\Program Files\\notepad.exe x y", {"C:\\Program Files\\notepad.exe", "x y"}},
      {"Notepad.exe", {"Notepad.exe"}},
      {"", {}},
      {"   ", {}},
  };
  for (auto& c : cases) EXPECT_EQ(split_command_line(c.line), c.want) << c.line;
}

TEST_F(Process, ResolvesWithoutRegardToCaseAndExtension) {
  std::string yusk = install("c/ODRIX4/yusk4");
  std::string torbeln = install("c/ODRIX4/TORBELN.exe");
  std::string ravlet = install("c/ODRIX4/Ravlet.EXE");
  install("c/ODRIX4/plain.exe", false);
  std::string plain = install("c/ODRIX4/PLAIN");  // the executable one wins over the other spelling
  struct Case {
    std::string line, program;
    Args args;
  } cases[] = {
      {"C:\\ODRIX4\\YUSK4.EXE 3", yusk, {"3"}},
      {"c:\\odrix4\\Yusk4 3", yusk, {"3"}},
      {"C:\\ODRIX4\\TORBELN.exe :0 5", torbeln, {":0", "5"}},
      {"C:/Odrix4/torbeln 5", torbeln, {"5"}},
      {"C:\\ODRIX4\\RAVLET.EXE 7", ravlet, {"7"}},
      {"C:\\ODRIX4\\plain.exe", plain, {}},
      {yusk + " \"a b\" c", yusk, {"a b", "c"}},  // a native path works as well (tools)
  };
  for (auto& c : cases) {
    auto e = run(c.line);
    ASSERT_TRUE(e) << c.line;
    EXPECT_EQ(e->program, c.program) << c.line;
    EXPECT_EQ(e->args, c.args) << c.line;
  }
}

TEST_F(Process, ArgumentsPassAsShiftJisBytesAndFoldersStepOverDoubleByteCharacters) {
  // "表" is 95 5C: its trail byte is a backslash and must not split the folder name.
  install("c/\xE8\xA1\xA8/YUSK4");
  auto e = run("C:\\表\\YUSK4.EXE 壁リスト 2");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->args, (Args{"壁リスト", "2"}));
  EXPECT_EQ(e->args[0], "\x95\xC7\x83\x8A\x83\x58\x83\x67");
}

TEST_F(Process, StartFailuresGiveTheirCodes) {
  install("c/ODRIX4/DATA.EXE", false);
  install("c/ODRIX4/YUSK4");
  fs::create_directories(fs::path(root_) / "c/ODRIX4/FOLDER.EXE");
  struct Case {
    std::string line;
    int code;
  } cases[] = {
      {"C:\\ODRIX4\\MISSING.EXE 1", 2},
      {"C:\\NOWHERE\\YUSK4.EXE 1", 2},
      {"", 2},
      {"YUSK4.EXE 1", 2},  // not in the current folder
      {"sh -c true", 2},   // no search path: a data file cannot choose a system command
      {"C:\\ODRIX4\\DATA.EXE", 5},
      {"C:\\ODRIX4\\FOLDER.EXE", 5},
  };
  for (auto& c : cases) EXPECT_EQ(start_program(c.line), c.code) << c.line;
}

TEST_F(Process, ProgramWithoutFolderIsFoundInTheCurrentFolderOnly) {
  std::string yusk = install("c/ODRIX4/YUSK4.EXE");
  ASSERT_TRUE(set_current_dir("C:\\ODRIX4"));
  auto e = run("yusk4.exe 1");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->program, yusk);
  // The child inherits the current folder and the environment.
  EXPECT_EQ(e->cwd, root_ + "/c/ODRIX4");
  EXPECT_EQ(e->root, root_);
}

// A started program gets standard input, output and error and nothing else of this one:
// not the files it has open, even those a library opened without close-on-exec.
TEST_F(Process, StartedProgramInheritsNoOtherDescriptors) {
  install("c/ODRIX4/YUSK4");
  std::string fds = root_ + "/fds.out";
  EnvVar report("VERTA_ECHO_FDS", fds.c_str());
  int plain = ::open((root_ + "/c/ODRIX4/YUSK4").c_str(), O_RDONLY);  // no O_CLOEXEC
  ASSERT_GE(plain, 0);
  put("c/ODRIX4/DATA.TXT", "x");
  FILE* mapped = file_open("C:\\ODRIX4\\DATA.TXT", "r");
  ASSERT_NE(mapped, nullptr);
  auto e = run("C:\\ODRIX4\\YUSK4.EXE 1");
  ::close(plain);
  fclose(mapped);
  ASSERT_TRUE(e);
  ASSERT_TRUE(has("fds.out"));
  EXPECT_EQ(get("fds.out"), "");
}

// A lock handed on reaches the started programs as their descriptor 3, named in their
// environment, while it is handed on and only then; a name inherited by this program is
// never passed on.
TEST_F(Process, AHandedOnLockIsTheOnlyDescriptorAStartedProgramGets) {
  install("c/ODRIX4/YUSK4");
  EnvVar report("VERTA_ECHO_FDS", (root_ + "/fds.out").c_str());
  EnvVar inherited("VERTA_LOCK_FD", "9");
  put("lock", "");
  const int lock = ::open((root_ + "/lock").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  struct stat st;
  ASSERT_EQ(fstat(lock, &st), 0);
  // Descriptor 3 itself, when it is free here, is handed on as it stands.
  const int three = lock != 3 && fcntl(3, F_GETFD) == -1 ? dup3(lock, 3, O_CLOEXEC) : -1;
  std::vector<int> cases = {lock, -1};
  if (three == 3) cases.push_back(three);
  for (const int handed : cases) {
    SCOPED_TRACE(handed);
    hand_on_descriptor(handed);
    ASSERT_TRUE(run("C:\\ODRIX4\\YUSK4.EXE 1"));
    EXPECT_EQ(get("fds.out"), handed < 0 ? "" : "3 " + std::to_string(st.st_ino) + "\nVERTA_LOCK_FD=3\n");
    if (handed >= 0) {
      EXPECT_EQ(fcntl(handed, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);  // still closed on exec here
    }
  }
  hand_on_descriptor(-1);
  ::close(lock);
  if (three >= 0) ::close(three);
}

TEST_F(Process, ExitIsWatchedAndTheChildIsReaped) {
  install("c/ODRIX4/YUSK4");
  std::string gate = root_ + "/gate";
  setenv("VERTA_ECHO_WAIT", gate.c_str(), 1);
  setenv("VERTA_ECHO_EXIT", "7", 1);
  int h = start_program("C:\\ODRIX4\\YUSK4.EXE 3");
  ASSERT_GE(h, 32);
  int pid = program_pid(h);
  ASSERT_GT(pid, 0);
  int code = 0;
  EXPECT_FALSE(program_exited(h, &code));
  put("gate", "");
  while (!program_exited(h, &code)) usleep(10000);
  EXPECT_EQ(code, 7);
  EXPECT_EQ(wait_program(h), 7);
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);  // already collected: no zombie
  EXPECT_EQ(errno, ECHILD);

  EXPECT_TRUE(program_exited(12345, &code));
  EXPECT_EQ(code, -1);
  EXPECT_EQ(wait_program(12345), -1);
  EXPECT_EQ(program_pid(12345), -1);
}

TEST_F(Process, AKilledProgramReportsItsSignal) {
  install("c/ODRIX4/YUSK4");
  std::string gate = root_ + "/gate";
  setenv("VERTA_ECHO_WAIT", gate.c_str(), 1);
  int h = start_program("C:\\ODRIX4\\YUSK4.EXE 3");
  ASSERT_GE(h, 32);
  ASSERT_EQ(kill(program_pid(h), SIGKILL), 0);
  EXPECT_EQ(wait_program(h), 128 + SIGKILL);
}

TEST_F(Process, ProgramsNobodyWaitsForAreCollectedAtTheNextStart) {
  install("c/ODRIX4/YUSK4");
  int first = start_program("C:\\ODRIX4\\YUSK4.EXE 1");
  ASSERT_GE(first, 32);
  int pid = program_pid(first);
  // Wait until it has ended (a zombie) without collecting it.
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, pid, &info, WEXITED | WNOWAIT), 0);
  int second = start_program("C:\\ODRIX4\\YUSK4.EXE 2");
  ASSERT_GE(second, 32);
  EXPECT_NE(second, first);
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  int code = -5;
  EXPECT_TRUE(program_exited(first, &code));
  EXPECT_EQ(code, 0);
  wait_program(second);
}

// Headless: VERTA_HEADLESS=1, or no display at all (the display back end is headless then too).
TEST_F(Process, HeadlessViewerOnlyRecordsTheFile) {
  for (bool forced : {true, false}) {
    EnvVar headless("VERTA_HEADLESS", forced ? "1" : nullptr);
    EnvVar display("DISPLAY", forced ? ":0" : nullptr);
    EnvVar wayland("WAYLAND_DISPLAY", nullptr);
    EnvVar visual("VISUAL", (kEcho + " --wait").c_str());  // must not run
    struct Case {
      std::string line, file;
    } cases[] = {
        {"Notepad.exe C:\\ODRIX4DATA\\ZD001\\CHECK.TXT", "C:\\ODRIX4DATA\\ZD001\\CHECK.TXT"},
        {"notepad c:\\a b\\c d.txt", "c:\\a b\\c d.txt"},
        {"C:\\WINDOWS\\NOTEPAD.EXE \"C:\\x\\y.txt\"", "C:\\x\\y.txt"},
    };
    unlink(out_.c_str());
    for (auto& c : cases) {
      size_t before = viewer_requests().size();
      int h = start_program(c.line);
      EXPECT_GE(h, 32) << c.line;
      ASSERT_EQ(viewer_requests().size(), before + 1) << c.line;
      EXPECT_EQ(viewer_requests().back(), map_path(c.file)) << c.line;
      int code = -5;
      EXPECT_TRUE(program_exited(h, &code));
      EXPECT_EQ(code, 0);
    }
    EXPECT_FALSE(has("echo.out")) << forced;
  }
  process_reset();
  EXPECT_TRUE(viewer_requests().empty());
}

// What the program holds back for its files is written before a program or a viewer starts
// (each function once, however often it was added); a line without a program starts nothing.
TEST_F(Process, FunctionsRunBeforeAStart) {
  static int calls = 0;
  void (*count)() = [] { ++calls; };
  add_before_start(count);
  add_before_start(count);
  EnvVar headless("VERTA_HEADLESS", "1");
  start_program("");
  EXPECT_EQ(calls, 0);
  start_program("Notepad.exe C:\\X.TXT");
  EXPECT_EQ(calls, 1);
  install("c/ODRIX4/YUSK4");
  EXPECT_TRUE(run("C:\\ODRIX4\\YUSK4.EXE 1").has_value());
  EXPECT_EQ(calls, 2);
}

TEST_F(Process, ViewerRunsVisualWithTheFileAsOneArgument) {
  EnvVar headless("VERTA_HEADLESS", nullptr);
  EnvVar display("DISPLAY", ":0");
  EnvVar visual("VISUAL", (kEcho + " --wait").c_str());
  put("c/a b/CHECK.TXT", "x");
  auto e = run("Notepad.exe C:\\A B\\check.txt");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->program, kEcho);
  EXPECT_EQ(e->args, (Args{"--wait", root_ + "/c/a b/CHECK.TXT"}));
  EXPECT_TRUE(viewer_requests().empty());
}

// Library calls load only absolute paths. The C library is already loaded, so calling its
// rand through a fresh load moves the same sequence on by one value.
class Libraries : public verta_test::TempRoot {};

TEST_F(Libraries, LoadsOnlyAbsolutePathsAndCallsTheFunction) {
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&rand), &info), 0);
  std::string libc = info.dli_fname;
  ASSERT_EQ(libc.front(), '/');
  srand(7);
  rand();
  int second = rand();
  srand(7);
  EXPECT_EQ(plat::call_library_function(libc, "rand"), plat::LibraryCall::called);
  EXPECT_EQ(rand(), second);

  struct Case {
    std::string library, function;
    plat::LibraryCall want;
  } cases[] = {
      {std::filesystem::path(libc).filename().string(), "rand", plat::LibraryCall::not_absolute},
      {"lib\\x.dll", "f", plat::LibraryCall::not_absolute},
      {"C:x.dll", "f", plat::LibraryCall::not_absolute},
      {"", "f", plat::LibraryCall::not_absolute},
      {"/no/such/library.so", "f", plat::LibraryCall::load_failed},
      {"C:\\NOSUCH\\X.DLL", "f", plat::LibraryCall::load_failed},
      {libc, "no_such_function_here", plat::LibraryCall::no_function},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::call_library_function(c.library, c.function), c.want) << c.library;
}

namespace {

// Outside the root the program's own path stays native (the version-up program's test runs a
// copy under the root, where it comes in its Windows form).
TEST_F(Process, ProgramPathOutsideTheRoot) {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(program_path(), std::string(buf, static_cast<size_t>(n)));
}

}  // namespace
