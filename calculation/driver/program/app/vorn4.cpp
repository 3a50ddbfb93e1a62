// VORN4, the calculation program: the framework entry hands the command line to the
// program's main routine, with the storage layer writing the calculation's run log and
// error list.
#include "calculation/driver/program/calc_main.h"
#include "common/framework/fw_main.h"
#include "common/storage/wfc_state.h"

namespace {

int vorn_main(const char* cmdline) {
  calc_main(cmdline);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  wfc_configure(WfcProgram::calculation);
  return fw_win_main(argc, argv, vorn_main);
}
