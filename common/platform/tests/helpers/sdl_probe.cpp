// Test program for the SDL2 back end under an X server: opens the display, draws a window,
// compares the X window's pixels with the composed virtual screen, presses a key through
// the X server (xdotool) and logs the key messages that arrive. Output lines: "sdl",
// "pixels equal" or "pixels differ N", "cursor N" for the cross-hair and the arrow set by the
// program, then "<kind> <wp>" for each key message, then the click ("<kind> <x> <y>"), the
// wheel ("mouse_wheel <delta>") and "close" for each close request after the window is
// asked to close as a window manager does.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/platform/display.h"
#include "common/platform/display_sdl.h"
#include "common/platform/messages.h"
#include "common/platform/tests/x_pixels.h"
#include "common/platform/window.h"

extern char** environ;

namespace {

using namespace plat;
using verta_test::differing_pixels;

bool g_key_up = false;
bool g_wheel = false;
int g_closes = 0;

LResult probe_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  if (kind == msg::key_down || kind == msg::key_up || kind == msg::character) {
    std::printf("%s %u\n", msg::name(kind), static_cast<unsigned>(wp));
    if (kind == msg::key_up && wp == 'A') g_key_up = true;
  } else if (kind == msg::left_down || kind == msg::left_up) {
    std::printf("%s %d %d\n", msg::name(kind), lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp)));
  } else if (kind == msg::mouse_wheel) {
    std::printf("%s %d\n", msg::name(kind), hi_word(wp));
    g_wheel = true;
  } else if (kind == msg::close) {  // counted and refused, so that a second one would show
    std::printf("close\n");
    std::fflush(stdout);
    ++g_closes;
    return 0;
  }
  std::fflush(stdout);
  return default_window_proc(h, kind, wp, lp);
}

// Runs a program with its arguments (no shell) and waits for it.
int run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Asks the X window to close as a window manager does (WM_DELETE_WINDOW); false when the
// request cannot be sent.
bool request_close(Window win) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  if (!x11) return false;
  auto open_display = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
  auto intern = reinterpret_cast<Atom (*)(Display*, const char*, Bool)>(dlsym(x11, "XInternAtom"));
  auto send = reinterpret_cast<Status (*)(Display*, Window, Bool, long, XEvent*)>(dlsym(x11, "XSendEvent"));
  auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XFlush"));
  auto close_display = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
  if (!open_display || !intern || !send || !flush || !close_display) return false;
  Display* dpy = open_display(nullptr);
  if (!dpy) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = win;
  e.xclient.message_type = intern(dpy, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(intern(dpy, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  bool ok = send(dpy, win, False, NoEventMask, &e) != 0;
  flush(dpy);
  close_display(dpy);
  return ok;
}

}  // namespace

// The probe runs SDL and the X libraries that SDL and the probe load at run time for real.
// Blocks those libraries keep until the process ends (the desktop message bus, extension
// data of unloaded modules) have stacks that the leak check cannot follow through libraries
// without frame pointers, so no suppression can name them: the probe checks no leaks. The
// display code itself is leak-checked in-process by the other display tests.
extern "C" int __lsan_is_turned_off() { return 1; }

int main() {
  if (display_start() != DisplayKind::sdl) {
    std::printf("no sdl\n");
    return 2;
  }
  std::printf("sdl\n");
  WindowClass wc;
  wc.name = "Probe";
  wc.proc = probe_proc;
  wc.background = 0xFFFFFF;
  register_class(wc);
  Hwnd h = create_window("Probe", "プローブ", style::overlapped_window | style::visible, 40, 30, 400, 240);
  Message m;
  while (peek_message(m, true)) dispatch_message(m);
  Dc dc = window_client_dc(h);
  dc.text_out(10, 10, "壁A 表示の確認");
  dc.select_brush(Brush::hatched(Hatch::diagcross, 0xFF0000));
  dc.ellipse({20, 40, 200, 160});
  display_present();

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdl_window()), &info) || info.subsystem != SDL_SYSWM_X11) {
    std::printf("not x11\n");
    return 3;
  }
  long diff = -1;
  // Until the window is mapped and shown; a loaded machine may take its time.
  for (uint64_t until = SDL_GetTicks64() + 15000; SDL_GetTicks64() < until;) {
    display_pump();
    SDL_Delay(50);
    display_present();
    diff = differing_pixels(info.info.x11.window, compose_screen());
    if (diff == 0) break;
  }
  if (diff == 0) std::printf("pixels equal\n");
  else std::printf("pixels differ %ld\n", diff);
  // The program's cross-hair is the window's cursor at once.
  set_cursor(cursor::cross);
  std::printf("cursor %d\n", sdl_shown_cursor());
  set_cursor(cursor::arrow);
  std::printf("cursor %d\n", sdl_shown_cursor());
  std::fflush(stdout);

  std::string id = std::to_string(info.info.x11.window);
  run({"xdotool", "mousemove", "--sync", "100", "100"});
  run({"xdotool", "windowfocus", "--sync", id});
  run({"xdotool", "key", "a"});
  uint64_t until = SDL_GetTicks64() + 10000;
  while (!g_key_up && SDL_GetTicks64() < until && get_message(m)) {
    translate_message(m);
    dispatch_message(m);
  }
  // A click and a wheel notch away from the user at window point (200, 150): client point
  // (160, 96) of the window at (40, 30) under its caption.
  run({"xdotool", "mousemove", "--window", id, "--sync", "200", "150"});
  run({"xdotool", "click", "1"});
  run({"xdotool", "click", "4"});
  until = SDL_GetTicks64() + 10000;
  while (!g_wheel && SDL_GetTicks64() < until && get_message(m)) dispatch_message(m);
  // Closing the SDL window is one close request to the main window, not two.
  if (!request_close(info.info.x11.window)) std::printf("no close request sent\n");
  until = SDL_GetTicks64() + 10000;
  while (g_closes == 0 && SDL_GetTicks64() < until && get_message(m)) dispatch_message(m);
  until = SDL_GetTicks64() + 500;  // time for a second one to show
  while (SDL_GetTicks64() < until && get_message(m)) dispatch_message(m);
  display_stop();
  return g_key_up && g_wheel && g_closes == 1 ? 0 : 4;
}
