// Test program: the waiting side of the handshake. Its command line is the command line of
// the program to run and wait for. It opens its slot 0 window, waits with fw_run_and_wait,
// and writes to $VERTA_FW_MARKS/parent one line: the result, the clipboard's text, and
// whether the child's "closing" and "exited" markers existed when the wait ended.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/framework/fw_clipboard.h"
#include "common/framework/fw_launch.h"
#include "common/framework/fw_main.h"
#include "common/framework/fw_slots.h"

namespace {

bool exists(const std::string& dir, const char* name) { return access((dir + "/" + name).c_str(), F_OK) == 0; }

int parent_main(const char* cmdline) {
  const char* marks = std::getenv("VERTA_FW_MARKS");
  std::string dir = marks ? marks : ".";
  fw_open_window(0, -1, -1, 616, 478, 0, kFwMainClass);
  int rc = fw_run_and_wait(cmdline);
  bool closing = exists(dir, "closing");
  bool exited = exists(dir, "exited");
  char clip[16] = {};
  fw_clipboard_text(0, sizeof clip - 1, clip);
  if (FILE* f = std::fopen((dir + "/parent").c_str(), "wb")) {
    std::fprintf(f, "rc=%d clip=%s closing=%d exited=%d\n", rc, clip, closing ? 1 : 0, exited ? 1 : 0);
    std::fclose(f);
  }
  fw_close_window(0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return fw_win_main(argc, argv, parent_main); }
