// VORN4, the calculation program: the framework entry hands the command line to the
// program's main routine, with the storage layer writing the calculation's run log and
// error list.
#include "calculation/driver/program/calc_main.h"
#include "common/framework/fw_main.h"
#include "common/storage/wfc_state.h"

namespace {

int g_exit_code = 0;  // the main routine's: a refused project ends the program with 1

int vorn_main(const char* cmdline) {
  g_exit_code = calc_main(cmdline);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wfc_configure(WfcProgram::calculation);
  const int code = fw_win_main(argc, argv, vorn_main, FwInstanceLock::program);
  return code != 0 ? code : g_exit_code;
}
