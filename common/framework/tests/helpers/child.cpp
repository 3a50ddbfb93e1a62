// Test program: a program that the input program waits for. Its command line is
// "<start-up number> <mode>"; it opens its slot 0 window and then, by mode:
//   close  closes the window (which puts "ENDSIM" on the clipboard), lingers, and ends;
//   crash  is killed without closing anything;
//   linger stays open until it is killed.
// It leaves marker files in $VERTA_FW_MARKS: "opened" (with its start-up number), "closing"
// just before the window closes, "exited" at the end.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/framework/fw_main.h"
#include "common/framework/fw_slots.h"

namespace {

void mark(const char* name, const std::string& text = "") {
  const char* dir = std::getenv("VERTA_FW_MARKS");
  if (!dir) return;
  std::string path = std::string(dir) + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
}

int child_main(const char* cmdline) {
  const char* mode = std::strchr(cmdline, ' ');
  mode = mode ? mode + 1 : "";
  fw_open_window(0, 10, 10, 200, 100, 3, "child");
  mark("opened", std::to_string(fw_startup_number()));
  usleep(300 * 1000);  // a parent that returned early would not see "closing" yet
  if (std::strcmp(mode, "crash") == 0) raise(SIGKILL);
  if (std::strcmp(mode, "linger") == 0)
    for (;;) pause();
  mark("closing");
  fw_close_window(0);
  usleep(1000 * 1000);  // "ENDSIM" alone must end the parent's wait
  mark("exited");
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return fw_win_main(argc, argv, child_main); }
