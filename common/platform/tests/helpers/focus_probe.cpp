// Test program for the keyboard focus of the SDL2 back end under an X server without a window
// manager, where a window that takes the keyboard and then goes leaves it to no window. The
// probe opens its window and loses the keyboard three times to a second window (this program
// started with the argument "window", which shows a window for a moment and ends), each time
// pressing a key through the X server (xdotool) afterwards:
// - the second window is a program that the probe started and watched end: "key after a
//   started program ended", or "no key after a started program ended";
// - it is a program started by someone else, and the probe's window is clicked: "key after a
//   click", or "no key after a click";
// - it is a program started by someone else, and the probe shows a box: "box answered with a
//   key" and "key after the box", or "box not answered" (a box that never gets the key is
//   ended by an alarm) and "no key after the box".
#include <SDL.h>
#include <SDL_syswm.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/display.h"
#include "common/platform/display_sdl.h"
#include "common/platform/messages.h"
#include "common/platform/msgbox.h"
#include "common/platform/process.h"
#include "common/platform/window.h"

extern char** environ;

namespace {

using namespace plat;

constexpr uint64_t kKeyWaitMs = 8000;
constexpr unsigned kBoxAlarmSeconds = 30;

WParam g_last_key = 0;  // the virtual key of the last key-down message

LResult probe_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  if (kind == msg::key_down) g_last_key = wp;
  return default_window_proc(h, kind, wp, lp);
}

std::string self_path() {
  char buf[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

pid_t spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// Runs a program with its arguments (no shell) and waits for it.
void run(std::vector<std::string> args) {
  pid_t pid = spawn(std::move(args));
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
}

// Takes and dispatches messages for ms milliseconds, or until done says so.
template <typename Done>
bool pump_until(uint64_t ms, Done done) {
  const uint64_t until = SDL_GetTicks64() + ms;
  Message m;
  while (SDL_GetTicks64() < until) {
    if (done()) return true;
    if (!get_message(m)) return false;
    translate_message(m);
    dispatch_message(m);
  }
  return done();
}

// Presses the key (xdotool's name, and the virtual key it gives) and waits for its message.
bool key_arrives(const char* name, WParam vkey) {
  g_last_key = 0;
  run({"xdotool", "key", name});
  return pump_until(kKeyWaitMs, [vkey] { return g_last_key == vkey; });
}

// A second window for a moment: it takes the keyboard as it is shown, and gives it to nobody.
int show_window_briefly() {
  if (display_start() != DisplayKind::sdl) return 2;
  WindowClass wc;
  wc.name = "Other";
  wc.proc = default_window_proc;
  wc.background = 0x808080;
  register_class(wc);
  create_window("Other", "ほか", style::overlapped_window | style::visible, 100, 100, 300, 200);
  display_present();
  SDL_Window* w = static_cast<SDL_Window*>(sdl_window());
  const uint64_t until = SDL_GetTicks64() + 10000;
  while (SDL_GetKeyboardFocus() != w && SDL_GetTicks64() < until) {
    display_pump();
    SDL_Delay(20);
  }
  display_stop();
  return 0;
}

void on_alarm(int) {
  static const char text[] = "box not answered\n";
  ssize_t n = write(1, text, sizeof text - 1);
  (void)n;
  _exit(5);
}

}  // namespace

// As the SDL probe: SDL and the X libraries keep blocks the leak check cannot follow.
extern "C" int __lsan_is_turned_off() { return 1; }

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "window") == 0) return show_window_briefly();
  if (display_start() != DisplayKind::sdl) {
    std::printf("no sdl\n");
    return 2;
  }
  WindowClass wc;
  wc.name = "Probe";
  wc.proc = probe_proc;
  wc.background = 0xFFFFFF;
  register_class(wc);
  Hwnd h = create_window("Probe", "プローブ", style::overlapped_window | style::visible, 40, 30, 400, 240);
  display_present();
  SDL_Window* own = static_cast<SDL_Window*>(sdl_window());
  if (!pump_until(10000, [own] { return SDL_GetKeyboardFocus() == own; })) {
    std::printf("no focus at the start\n");
    return 3;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(own, &info) || info.subsystem != SDL_SYSWM_X11) {
    std::printf("not x11\n");
    return 3;
  }
  const std::string id = std::to_string(info.info.x11.window);
  const std::string self = self_path();
  std::fflush(stdout);

  // A program this one started, watched until it ends, as the input program waits for the
  // recognition and the calculation. It is started from its own folder by its name.
  const std::string folder = self.substr(0, self.rfind('/'));
  const std::string name = self.substr(self.rfind('/') + 1);
  if (chdir(folder.c_str()) != 0) return 3;
  const int started = start_program(name + " window");
  if (started < 32) {
    std::printf("not started\n");
    return 3;
  }
  pump_until(30000, [started] { return program_exited(started); });
  pump_until(300, [] { return false; });
  std::printf(key_arrives("b", 'B') ? "key after a started program ended\n" : "no key after a started program ended\n");
  std::fflush(stdout);

  // A window of a program this one knows nothing of, then a click on this one.
  run({self, "window"});
  pump_until(300, [] { return false; });
  run({"xdotool", "mousemove", "--window", id, "--sync", "200", "150"});
  run({"xdotool", "click", "1"});
  pump_until(300, [] { return false; });
  std::printf(key_arrives("c", 'C') ? "key after a click\n" : "no key after a click\n");
  std::fflush(stdout);

  // Again, then a box that is answered with Enter a second after it opens.
  run({self, "window"});
  pump_until(300, [] { return false; });
  signal(SIGALRM, on_alarm);
  alarm(kBoxAlarmSeconds);
  pid_t answer = spawn({"xdotool", "sleep", "1", "key", "Return"});
  const int r = message_box(h, "確認", "！！！", mb::ok);
  alarm(0);
  if (answer > 0) waitpid(answer, nullptr, 0);
  std::printf(r == id::ok ? "box answered with a key\n" : "box ended otherwise\n");
  std::printf(key_arrives("d", 'D') ? "key after the box\n" : "no key after the box\n");
  std::fflush(stdout);
  display_stop();
  return 0;
}
