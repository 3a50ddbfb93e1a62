// Processes: starting a program from a Windows command line, without a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Splits a Windows command line into its program and arguments: blanks separate, double
// quotes group. When the program path holds blanks without quotes ("C:\My Dir\YUSK4.EXE 1"),
// the longest leading run of words that names an existing program is taken as the program.
// For the text viewer ("Notepad.exe FILE") everything after the program is one argument
// (surrounding quotes removed). An empty or blank line gives an empty vector.
std::vector<std::string> split_command_line(std::string_view cmdline);

// Starts a program from a Windows command line ("C:\ODRIX4\YUSK4.EXE 3"): no shell; the
// executable is resolved through the path mapping without regard to case, with or without
// ".exe"; the arguments are passed as they stand (Shift-JIS). "Notepad.exe FILE" opens FILE
// in $VISUAL, else xdg-open (a headless run, headless_mode(), only records the request).
// Returns a start code as the programs test it: 32 or more when started (a handle for
// program_exited), below 32 on failure: 2 the program was not found, 5 not executable,
// 8 it could not be started.
int start_program(std::string_view cmdline);

// A function start_program calls before it starts a program or a viewer, so
// that what this program holds back in memory reaches its files before the child reads or
// appends to them. Adding the same function twice keeps one.
void add_before_start(void (*fn)());
// Calls those functions now, as start_program does: for a program started some other way (a
// shell command of a test or a tool), which finds the project as this program left it.
void run_before_start();

// A lock a program shares with a program it starts and waits for: from now on every started
// program receives the descriptor fd as its descriptor 3, named by VERTA_LOCK_FD in its
// environment (-1: none, the default; no other descriptor ever reaches a started program).
void hand_on_descriptor(int fd);
// The descriptor handed on to this program so, while it has not been taken (-1 when none).
// The variable is read once and removed from the environment; the descriptor is closed in
// every program this one starts.
int handed_descriptor();
// The handed descriptor belongs to its taker from now on: handed_descriptor gives -1.
void take_handed_descriptor();

// The exit code of the running program when it ends on its own (its main returns, or a box
// left unanswered without a display ends it): the highest code raised so far, 0 at the start.
// 1 stands for a refusal, 2 for a failed write.
void raise_exit_code(int code);
int exit_code();

// The path of the running program's own file in its Windows form ("C:\ODRIX4\SIDLO" for a
// program under the root; a native path elsewhere); "" when it cannot be found.
std::string program_path();

// Watching a started program: true when the program of handle h has ended (or h is unknown);
// exit_code receives its exit code (128 + signal when a signal ended it).
bool program_exited(int h, int* exit_code = nullptr);

// True while a program that this one started (not a recorded viewer request) has not ended.
bool programs_running();

// How many of the suite's programs that this one started have been seen to end (the text
// viewer not counted), looking at the running ones first. The display takes the keyboard
// back when it grows: the window of the program that ended had it.
unsigned programs_ended();

// Blocks until the program of handle h ends; returns its exit code (-1 for an unknown handle).
int wait_program(int h);

// The native process id of the program of handle h, -1 when h is unknown or it was only
// recorded (a headless viewer request). Lets a caller tell its own child's messages apart.
int program_pid(int h);

// The requests to open a file in the text viewer made by headless runs (tests read them):
// the native path of each file, "" when the viewer was asked for without a file.
const std::vector<std::string>& viewer_requests();

// Forgets the viewer requests, the programs that have ended, the exit code raised and the
// descriptors handed on either way (tests start from here).
void process_reset();

// Calling a function of a shared library: the library is loaded, the function (no arguments,
// no result) called, the library unloaded. Only an absolute path is loaded (a Windows path with
// a drive letter, mapped, or a native path beginning with '/'), so a bare name can never pick
// a library from a search path.
enum class LibraryCall { called, not_absolute, load_failed, no_function };
LibraryCall call_library_function(std::string_view library, std::string_view function);

}  // namespace plat
