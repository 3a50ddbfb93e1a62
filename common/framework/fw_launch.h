// Framework launcher: starting the suite's other programs (without a shell), the waiting
// side of the "START" / "ENDSIM" clipboard handshake, and the library call that no program
// uses.
#pragma once

#include <cstdint>

// The exit code of a program of the chain that its user cancelled before it did anything (the
// calculation's dialog closed without a run): nothing was written; the program that waited
// says so rather than that the work ended.
inline constexpr int kFwCancelledExitCode = 4;

// Puts "START" on the clipboard and starts the program of the Windows command line; then
// takes messages (each dispatched, each record seen by the event hook) until the clipboard
// text begins with "ENDSIM" or the started program has ended. 0 then; -1 when the program
// could not be started ("[%s] Exec Error(%d)\n" in the launcher's error box, the clipboard
// still holding "START"). With exit_code, the wait goes on (messages taken) until the program
// has ended, and exit_code receives its exit code (128 + signal when a signal ended it).
int16_t fw_run_and_wait(const char* cmdline, int* exit_code = nullptr);
// Starts the program without waiting: 0, or -1 after the launcher's error box. With handle,
// the started program's handle (for plat::program_exited) goes there.
int16_t fw_run(const char* cmdline, int* handle = nullptr);
// Starts the converter without waiting: 0, or -1 after the launcher's error box (a missing
// program names the installation folder where mufa.exe belongs).
int16_t fw_run_converter(const char* cmdline);
// Loads a library by its absolute path, calls its function without arguments and unloads it,
// tracing each step; a relative name is not loaded. No program uses it. Returns 0.
int16_t fw_call_dll(const char* library, const char* function);
