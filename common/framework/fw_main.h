// Framework program entry: the start shared by the input, recognition and calculation
// programs (start-up number, single-instance test, main class, storage hooks) before it
// hands over to the program's own main routine.
#pragma once

#include <cstdint>

// The main window class.
inline constexpr char kFwMainClass[] = "ヴェルタ４";

using FwProgramMain = int (*)(const char* cmdline);

// Who keeps a second copy of the program from running: the framework, by its instance lock
// per user and installation root (the recognition and calculation programs), or the program
// itself once it knows what it works on (the input program locks its data folder).
enum class FwInstanceLock { framework, program };

// The program entry. The start-up number becomes the low 8 bits of atoi(cmdline) (0 for an
// empty line); every slot is freed; when a top-level window of the main class with an empty
// title exists, or (with the framework's lock) another process runs this program (its
// instance lock, per user and root, is held), the program ends at once with exit code 0;
// else the lock is held until program_main returns; the main class is registered, the
// storage layer's message box, question, file dialog and trace are bound to the framework's
// (its copy hooks stay as the program set them), and program_main runs with cmdline; the
// tables' held records then reach their files and a failed write not yet told is told
// (fw_report_write_failure). Returns the program's exit code: what program_main returns, or
// when that is 0, plat::exit_code (2 after a failed write).
int fw_win_main(const char* cmdline, FwProgramMain program_main, FwInstanceLock lock = FwInstanceLock::framework);
// The same with main()'s arguments joined by blanks into the command line.
int fw_win_main(int argc, char** argv, FwProgramMain program_main, FwInstanceLock lock = FwInstanceLock::framework);

// The start-up number taken from the command line.
int8_t fw_startup_number();
