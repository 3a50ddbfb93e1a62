// A small windowed program for the script tests: opens "Main" (a class with double clicks)
// and "Other" (owned by Main, plain), logs the messages its windows get to the file named by
// its first argument, captures the mouse while the right button is down, and ends when Main
// is destroyed.
#include <cstdio>

#include "common/platform/messages.h"

using namespace plat;

namespace {

FILE* g_log = nullptr;
Hwnd g_main = 0;

bool logged(uint32_t k) {
  return (k >= msg::key_down && k <= msg::character) || (k >= msg::mouse_move && k <= msg::mouse_wheel) ||
         k == msg::nc_left_down || k == msg::close || k == msg::destroy || k == msg::command;
}

LResult log_proc(Hwnd h, uint32_t k, WParam wp, LParam lp) {
  if (logged(k) && g_log) {
    std::string t = window_title(h);
    if (k == msg::key_down || k == msg::key_up || k == msg::character)
      std::fprintf(g_log, "%s %s %u %08x\n", t.c_str(), msg::name(k), static_cast<unsigned>(wp),
                   static_cast<unsigned>(lp));
    else if (k >= msg::mouse_move && k <= msg::middle_dblclk)
      std::fprintf(g_log, "%s %s %u %d %d\n", t.c_str(), msg::name(k), static_cast<unsigned>(wp),
                   lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp)));
    else
      std::fprintf(g_log, "%s %s %u\n", t.c_str(), msg::name(k), static_cast<unsigned>(wp));
    std::fflush(g_log);
  }
  if (k == msg::right_down) set_capture(h);
  if (k == msg::right_up) release_capture();
  if (k == msg::destroy && h == g_main) post_quit(0);
  return default_window_proc(h, k, wp, lp);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: msglog LOGFILE\n");
    return 2;
  }
  g_log = std::fopen(argv[1], "wb");
  if (!g_log) return 2;
  register_class(WindowClass{"dbl", log_proc, class_style::dblclks, 0, true, cursor::arrow, ""});
  register_class(WindowClass{"plain", log_proc, 0, rgb(255, 255, 255), true, cursor::arrow, ""});
  g_main = create_window("dbl", "Main", style::overlapped | style::visible, 100, 100, 300, 224);
  create_window("plain", "Other", style::popup | style::visible, 600, 100, 200, 100, g_main);
  Message m;
  while (get_message(m)) {
    translate_message(m);
    dispatch_message(m);
  }
  std::fclose(g_log);
  return static_cast<int>(m.wp);
}
