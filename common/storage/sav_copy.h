// Table file copy: the input program's body of the file-copy hook, a copy that expands
// files compressed in the LZ (SZDD) format.
#pragma once

#include <string>

// Copies source to target (created or replaced), expanding a compressed source. The source
// is opened first: when it cannot be opened the target is left as it was. Returns 0, or the
// copy's negative code; a read, format, write or memory failure is shown in an OK box with
// both paths.
int sav_copy_file(const char* source, const char* target);

// The same copy without its box, for a caller that tells many copies in one message.
int sav_copy_quietly(const char* source, const char* target);

// The box text of a failed copy's code with both paths, or "" for a failure that shows none.
std::string sav_copy_failure(int code, const char* source, const char* target);
