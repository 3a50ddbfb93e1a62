// Framework program entry: the start shared by the input, recognition and calculation
// programs (start-up number, single-instance test, main class, storage hooks) before it
// hands over to the program's own main routine.
#pragma once

#include <cstdint>

// The main window class.
inline constexpr char kFwMainClass[] = "ヴェルタ４";

using FwProgramMain = int (*)(const char* cmdline);

// Who keeps a second copy of the program from running: the framework, by its instance lock
// per user and installation root, or the program itself once it knows what it works on (the
// input program locks its data folder; the recognition and calculation programs lock their
// project first, then the instance: fw_claim_project).
enum class FwInstanceLock { framework, program };

// The program entry. The start-up number becomes the low 8 bits of atoi(cmdline) (0 for an
// empty line); every slot is freed; when a top-level window of the main class with an empty
// title exists, or (with the framework's lock) another process runs this program (its
// instance lock, per user and root, is held), the program ends at once with exit code 0;
// else the lock is held until program_main returns (every lock of the project database
// the program still holds goes then too); the main class is registered, the
// storage layer's message box, question, file dialog and trace are bound to the framework's
// (its copy hooks stay as the program set them), and program_main runs with cmdline; the
// tables' held records then reach their files and a failed write not yet told is told
// (fw_report_write_failure). Returns the program's exit code: what program_main returns, or
// when that is 0, plat::exit_code (2 after a failed write).
int fw_win_main(const char* cmdline, FwProgramMain program_main, FwInstanceLock lock = FwInstanceLock::framework);
// The same with main()'s arguments joined by blanks into the command line.
int fw_win_main(int argc, char** argv, FwProgramMain program_main, FwInstanceLock lock = FwInstanceLock::framework);

// The locks of a program that writes project n (the recognition and calculation programs),
// taken before its first write: the project's write lock, shared with the input program when
// that started this one and waits for it, then the program's instance lock (per user and
// installation root). False after a box that names the folder another program writes, or the
// lock file that cannot be made (nothing is held then); the program ends refused.
bool fw_claim_project(int16_t n);
// Lets go of what fw_claim_project took, once the program's tables are closed.
void fw_release_project();

// The start-up number taken from the command line.
int8_t fw_startup_number();
