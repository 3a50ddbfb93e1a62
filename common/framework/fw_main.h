// Framework program entry: the start shared by the input, recognition and calculation
// programs (start-up number, single-instance test, main class, storage hooks) before it
// hands over to the program's own main routine.
#pragma once

#include <cstdint>

// The main window class.
inline constexpr char kFwMainClass[] = "ヴェルタ４";

using FwProgramMain = int (*)(const char* cmdline);

// The program entry. The start-up number becomes the low 8 bits of atoi(cmdline) (0 for an
// empty line); every slot is freed; when a top-level window of the main class with an empty
// title exists, or another process runs this program (its instance lock, per user and root,
// is held) the program ends at once; else the lock is held until program_main returns; the main class is registered, the storage layer's
// message box, question, file dialog and trace are bound to the framework's (its copy hooks
// stay as the program set them), and program_main runs with cmdline. Returns 0, the exit
// code of a normal end.
int fw_win_main(const char* cmdline, FwProgramMain program_main);
// The same with main()'s arguments joined by blanks into the command line.
int fw_win_main(int argc, char** argv, FwProgramMain program_main);

// The start-up number taken from the command line.
int8_t fw_startup_number();
