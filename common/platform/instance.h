// Single-instance lock: tells a program whether a copy of it is already running for the same
// user and installation root, so that two copies never edit one project.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The native path of the lock file of the program named name: in $XDG_RUNTIME_DIR (the name
// then carries a mark of $VERTA_ROOT, so that separate roots do not meet), else in the root.
std::string instance_lock_path(std::string_view name);

// Takes the lock of the program named name (a locked file, never inherited by programs this
// one starts). False when another process holds it; true when this process holds it now or
// when no lock file can be made (a missing runtime folder never keeps a program from
// starting). The lock ends with release_instance or with the process, however it ends, so a
// crashed program leaves nothing that blocks the next start.
bool claim_instance(std::string_view name);

// Lets go of the lock this process holds, if any, and removes its file (the file of a
// process that ended without letting go stays, unlocked, and is taken by the next claim).
void release_instance();

// The name under which the running program locks: its file name without ".exe".
std::string instance_name();

}  // namespace plat
