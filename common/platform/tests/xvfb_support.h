// A private X server (Xvfb) for the tests of the SDL2 back end and of the programs' windows,
// and the run of a test's probe program on it: with DISPLAY set and without VERTA_HEADLESS,
// its standard output as text.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace verta_test {

inline constexpr int kFirstDisplay = 93;
inline constexpr int kLastDisplay = 140;

inline bool exists(const std::string& p) { return access(p.c_str(), F_OK) == 0; }

inline bool on_path(const char* prog) {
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
inline pid_t lock_pid(const std::string& lock) {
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
inline std::string run_probe(const char* probe, const std::string& display, int* exit_code) {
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

}  // namespace verta_test
