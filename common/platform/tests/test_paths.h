// The paths of this build a test names (VERTA_SOURCE_DIR, a program's path, ...), given to
// each test program by the build as verta_test_path("<name>") and read at run time, so that
// no test source compiles in the path of the clone it is built in.
#pragma once

// The path of the name; a name the build gives no path ends the program with a message.
const char* verta_test_path(const char* name);
