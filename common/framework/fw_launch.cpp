// Framework launcher: programs started through the platform's process starter (arguments
// without a shell, the executable resolved through the path mapping) and the clipboard
// handshake with the programs the input program waits for.
#include "common/framework/fw_launch.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_clipboard.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_hooks.h"
#include "common/platform/process.h"
#include "common/storage/wfc_paths.h"

namespace {

constexpr int kStartedFrom = 32;  // start results below this are failures
constexpr int kNotFound = 2;
constexpr char kEndSim[] = "ENDSIM";
constexpr int kEndSimLen = sizeof kEndSim - 1;

std::string format(const char* fmt, const char* a, const char* b) {
  int n = std::snprintf(nullptr, 0, fmt, a, b);
  std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  std::snprintf(s.data(), s.size() + 1, fmt, a, b);
  return s;
}

std::string exec_error(const char* cmdline, int result) {
  std::string code = std::to_string(result);
  return format("[%s] Exec Error(%s)\n", cmdline, code.c_str());
}

// Starts the program; the start result (32 or more when it runs).
int start(const char* cmdline) { return plat::start_program(cmdline ? cmdline : ""); }

bool clipboard_says_endsim() {
  char text[kEndSimLen] = {};
  if (!fw_clipboard_text(fw_clip_mode::read, kEndSimLen, text)) return false;
  return std::memcmp(text, kEndSim, kEndSimLen) == 0;
}

}  // namespace

int16_t fw_run_and_wait(const char* cmdline, int* exit_code) {
  if (!cmdline) cmdline = "";
  char start_text[] = "START";
  fw_clipboard_text(fw_clip_mode::replace, sizeof start_text - 1, start_text);
  fw_trace(format("START(%s)\n", cmdline, "").c_str());
  int h = start(cmdline);
  if (h < kStartedFrom) {
    fw_launch_error(exec_error(cmdline, h).c_str());
    return -1;
  }
  // The clipboard is read after every message taken (the queue's idle wake-up keeps them
  // coming), and a program that ended without "ENDSIM" (a crash) ends the wait as well.
  FwEvent own;
  for (;;) {
    fw_get_event(&own);
    if (clipboard_says_endsim()) break;
    if (plat::program_exited(h)) break;
  }
  if (exit_code) {
    // Its tables are closed at "ENDSIM"; whether it ended well is known when it has ended.
    while (!plat::program_exited(h, exit_code)) fw_get_event(&own);
  }
  return 0;
}

int16_t fw_run(const char* cmdline, int* handle) {
  if (!cmdline) cmdline = "";
  int h = start(cmdline);
  if (h < kStartedFrom) {
    fw_launch_error(exec_error(cmdline, h).c_str());
    return -1;
  }
  if (handle) *handle = h;
  return 0;
}

int16_t fw_run_converter(const char* cmdline) {
  if (!cmdline) cmdline = "";
  int h = start(cmdline);
  if (h >= kStartedFrom) return 0;
  if (h == kNotFound)
    fw_launch_error(format("変換プログラムがありません\n%s\\%s に mufa.exe があるか確認して下さい。", wfc_drive(),
                           wfc_folder())
                        .c_str());
  else
    fw_launch_error(exec_error(cmdline, h).c_str());
  return -1;
}

int16_t fw_call_dll(const char* library, const char* function) {
  switch (plat::call_library_function(library ? library : "", function ? function : "")) {
    case plat::LibraryCall::called:
      fw_trace("LoadLibrary\n");
      fw_trace("GetProcAddress\n");
      break;
    case plat::LibraryCall::no_function:
      fw_trace("LoadLibrary\n");
      fw_trace("GetProcAddress Error\n");
      break;
    default:  // not loaded: a relative name is refused like a library that is not there
      fw_trace("LoadLibrary Error\n");
      break;
  }
  return 0;
}
