// Single-instance locks: an exclusive lock on a file, held by the running copy of a program,
// tells another copy that it runs. The framework's lock is per user and installation root; a
// program may also lock a file of a folder it works in, whatever the environment says.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// An exclusive lock on a file, held by this process until it lets go or ends (the kernel
// drops it then, so a crashed holder leaves nothing that blocks the next claim), never
// inherited by programs this one starts.
class FileLock {
 public:
  enum class Claim {
    held,         // this process holds the lock now
    taken,        // another process holds it
    unavailable,  // no lock file can be made or opened there (error() tells why)
    not_file,     // something else than a plain file lies at the path (a link, a folder)
  };
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of the file at the native path, creating the file when missing; a file
  // of another user is locked through reading. A link at the path is never followed. The
  // lock handed on to this program by the program that started it (hand_on) is taken as
  // this one's when it is the lock of the same file. Once the new lock is held, a lock held
  // before on another path is let go; otherwise the old one stays. shared: a reader's lock,
  // which any number of readers hold together while no one holds it whole (and a lock handed
  // on, which the starting program holds whole, serves a reader as well).
  Claim claim(const std::string& native_path, bool shared = false);
  // Lets go of the lock, if any, and removes its file (the file of a process that ended
  // without letting go stays, unlocked, and is taken by the next claim). A lock handed on
  // by the starting program is only let go here: that program still holds it; a reader's
  // file is removed only when no other reader holds it.
  void release();
  bool holds() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // The error number of the last claim that found the lock unavailable.
  int error() const { return error_; }
  // on: the programs started from now on share this lock (for a program this one waits
  // for, which then holds it as its own); off: the next ones do not. The lock stays held
  // here throughout, so that nobody else can take it while the started program ends.
  void hand_on(bool on);

 private:
  bool adopt(const std::string& native_path);

  int fd_ = -1;
  std::string path_;
  int error_ = 0;
  bool borrowed_ = false;  // handed on by the starting program, which removes the file
  bool shared_ = false;    // a reader's lock: the file stays for the other readers
};

// The native path of the lock file of the program named name: in $XDG_RUNTIME_DIR (the name
// then carries a mark of $VERTA_ROOT, so that separate roots do not meet), else in the root.
std::string instance_lock_path(std::string_view name);

// Takes the lock of the program named name. False when another process holds it; true when
// this process holds it now or when no lock file can be made (a missing runtime folder never
// keeps a program from starting). The lock ends with release_instance or with the process.
bool claim_instance(std::string_view name);

// Lets go of the lock this process holds, if any, and removes its file.
void release_instance();

// The name under which the running program locks: its file name without ".exe".
std::string instance_name();

}  // namespace plat
