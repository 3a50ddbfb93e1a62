// Output program start-up and frame window: the program entry, the frame window procedure
// with its command table, the About box and splash, the status bar and the program-wide
// state of the output program.
#pragma once

// The program entry: the project number on the command line, the show state of the frame.
// Returns the quit code (0); a failed start ends with 0 as well.
int WinMain(const char* cmdline, int show);
