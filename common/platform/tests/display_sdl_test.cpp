// The SDL2 back end under a private X server (Xvfb): the window shows the virtual screen
// pixel for pixel, and a key pressed through the X server arrives as key-down, character and
// key-up messages, a click and a wheel notch as mouse messages, a close asked for by the X
// server as one close request. Skipped when Xvfb or xdotool cannot be run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/platform/display_sdl.h"
#include "common/platform/input.h"

extern char** environ;

namespace {

constexpr int kFirstDisplay = 93;
constexpr int kLastDisplay = 140;

bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }

bool on_path(const char* prog) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t i = 0;
  while (i <= p.size()) {
    size_t j = p.find(':', i);
    if (j == std::string::npos) j = p.size();
    if (exists(p.substr(i, j - i) + "/" + prog)) return true;
    i = j + 1;
  }
  return false;
}

// The process named in an X server's lock file (its number as text), -1 when unreadable.
pid_t lock_pid(const std::string& lock) {
  std::FILE* f = std::fopen(lock.c_str(), "r");
  if (!f) return -1;
  long n = -1;
  if (std::fscanf(f, "%ld", &n) != 1) n = -1;
  std::fclose(f);
  return static_cast<pid_t>(n);
}

// A private X server on a free display number, stopped at the end.
class Xvfb {
 public:
  Xvfb() {
    if (!on_path("Xvfb")) return;
    for (int n = kFirstDisplay; n <= kLastDisplay && pid_ <= 0; ++n) {
      // Appended rather than "/tmp/.X" + ...: GCC 12 takes a literal inserted in front of a
      // string, inlined into the optimised build, for an overlapping copy.
      const std::string number = std::to_string(n);
      std::string sock = "/tmp/.X11-unix/X", lock = "/tmp/.X", disp = ":";
      sock += number;
      lock += number;
      lock += "-lock";
      if (exists(sock) || exists(lock)) continue;
      disp += number;
      std::vector<std::string> args = {"Xvfb", disp, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t fa;
      posix_spawn_file_actions_init(&fa);
      posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
      pid_t pid;
      int rc = posix_spawnp(&pid, "Xvfb", &fa, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&fa);
      if (rc != 0) return;
      // A slow start on a loaded machine is waited for; a server that exits lost a race
      // for the number, and the next one is tried.
      int status;
      bool exited = false;
      for (int i = 0; i < 400 && !exists(sock) && !exited; ++i) {  // 20 s at most
        exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!exited) usleep(50000);
      }
      if (!exited && exists(sock) && waitpid(pid, &status, WNOHANG) == pid) exited = true;
      // The socket may be another test's server that won the number while this one was
      // still on its way out: only a lock naming this server's process makes it ours.
      if (!exited && exists(sock) && lock_pid(lock) != pid) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        exited = true;
      }
      if (exited) continue;
      if (!exists(sock)) {  // it never came up: no X server for this test
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
        return;
      }
      pid_ = pid;
      display_ = disp;
    }
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status;
      waitpid(pid_, &status, 0);
    }
  }
  bool ok() const { return pid_ > 0; }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Runs a probe with DISPLAY set and without VERTA_HEADLESS; its output, or "" on failure.
std::string run_probe(const char* probe, const std::string& display, int* exit_code) {
  std::string prog = std::string(VERTA_TEST_BIN) + "/" + probe;
  std::string out = "/tmp/verta-sdl-probe-" + std::to_string(getpid()) + ".txt";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("VERTA_HEADLESS=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0)
      continue;
    env.push_back(v);
  }
  env.push_back("DISPLAY=" + display);
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  char* argv[] = {prog.data(), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid;
  int rc = posix_spawn(&pid, prog.c_str(), &fa, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return "";
  int status = 0;
  for (int i = 0; i < 1200; ++i) {  // 60 s at most: its own waits end before
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (i == 1199) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    usleep(50000);
  }
  *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::string text;
  if (FILE* f = std::fopen(out.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  std::remove(out.c_str());
  return text;
}

TEST(DisplaySdl, WindowShowsTheScreenAndKeysArriveAsMessages) {
  if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  Xvfb x;
  if (!x.ok()) GTEST_SKIP() << "no X server could be started";
  int code = -1;
  std::string out = run_probe("verta_platform_sdl_probe", x.display(), &code);
  ASSERT_NE(out.find("sdl\n"), std::string::npos) << out;
  EXPECT_NE(out.find("pixels equal\n"), std::string::npos) << out;
  EXPECT_NE(out.find("cursor 1\ncursor 0\n"), std::string::npos) << out;  // cross-hair, then arrow
  // 'A' is 65; the character comes from the text input as 'a', 97.
  size_t down = out.find("key_down 65\n"), ch = out.find("character 97\n"), up = out.find("key_up 65\n");
  ASSERT_NE(down, std::string::npos) << out;
  ASSERT_NE(ch, std::string::npos) << out;
  ASSERT_NE(up, std::string::npos) << out;
  EXPECT_LT(down, ch);
  EXPECT_LT(ch, up);
  EXPECT_EQ(out.find("character 97\ncharacter 97\n"), std::string::npos) << "one character, not two: " << out;
  // A click and a wheel notch through the X server.
  EXPECT_NE(out.find("left_down 160 96\nleft_up 160 96\n"), std::string::npos) << out;
  EXPECT_NE(out.find("mouse_wheel 120\n"), std::string::npos) << out;
  // Closing the SDL window: one close request.
  size_t close = out.find("close\n");
  EXPECT_NE(close, std::string::npos) << out;
  EXPECT_EQ(out.find("close\n", close + 1), std::string::npos) << "one close request, not two: " << out;
  EXPECT_EQ(code, 0) << out;
}

// Without a window manager, a window that takes the keyboard and goes gives it to no window.
// The program's window takes it back when a program it started has ended, when it is
// clicked, and when it shows a box (which is then answered with Enter) and the box goes.
TEST(DisplaySdl, TheWindowTakesTheKeyboardBackWithoutAWindowManager) {
  if (!on_path("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  Xvfb x;
  if (!x.ok()) GTEST_SKIP() << "no X server could be started";
  int code = -1;
  std::string out = run_probe("verta_platform_focus_probe", x.display(), &code);
  EXPECT_EQ(out.find("no key"), std::string::npos) << out;
  EXPECT_EQ(out.find("not answered"), std::string::npos) << out;
  EXPECT_NE(out.find("key after a started program ended\n"), std::string::npos) << out;
  EXPECT_NE(out.find("key after a click\n"), std::string::npos) << out;
  EXPECT_NE(out.find("box answered with a key\n"), std::string::npos) << out;
  EXPECT_NE(out.find("key after the box\n"), std::string::npos) << out;
  EXPECT_EQ(code, 0) << out;
}

TEST(DisplaySdl, ScanCodesMapToVirtualKeys) {
  struct Case {
    int scancode, vkey;
  };
  const Case cases[] = {{4, 'A'},     {29, 'Z'},  {30, '1'},   {39, '0'},          {40, plat::vk::enter},
                        {41, plat::vk::escape},   {58, plat::vk::f1}, {80, plat::vk::left},
                        {45, plat::vk::oem_minus}, {135, plat::vk::oem_backslash}, {89, plat::vk::numpad0 + 1},
                        {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(plat::sdl_vkey(c.scancode), c.vkey) << c.scancode;
}

}  // namespace
