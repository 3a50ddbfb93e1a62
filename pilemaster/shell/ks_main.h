// Program shell of the pile master program: its main routine, which the form host runs in the
// first tick of the main form's timer.
#pragma once

// Runs the program on the form host with the process's arguments. 0.
int ks_main(int argc, char** argv);
