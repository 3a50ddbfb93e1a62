// ODRIX4, the input program: the framework entry hands the command line to the program main.
#include "common/framework/fw_main.h"
#include "input/ses_main.h"

// The input program keeps a second copy off its data folder by a lock in the folder itself.
int main(int argc, char** argv) { return fw_win_main(argc, argv, ses_program_main, FwInstanceLock::program); }
