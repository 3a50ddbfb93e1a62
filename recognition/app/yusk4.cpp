// YUSK4, the recognition program: the framework entry hands the command line to the run,
// with the storage layer writing the recognition's run log and error list.
#include "common/framework/fw_main.h"
#include "common/storage/wfc_state.h"
#include "recognition/auto_run.h"

namespace {

int g_exit_code = 0;  // the run's: a refused project ends the program with 1

int yusk_main(const char* cmdline) {
  g_exit_code = auto_main(cmdline);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wfc_configure(WfcProgram::recognition);
  const int code = fw_win_main(argc, argv, yusk_main, FwInstanceLock::program);
  return code != 0 ? code : g_exit_code;
}
