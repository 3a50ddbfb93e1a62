// Write locks of the project database: one lock file a kind of folder, held through the
// platform's file locks.
#include "common/storage/wfc_locks.h"

#include <time.h>

#include <cerrno>
#include <iterator>

#include "common/platform/files.h"
#include "common/platform/instance.h"
#include "common/platform/text.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_tables.h"

namespace {

struct LockKind {
  const char* file;    // the lock file's name in the folder
  const char* in_use;  // the refusal when another program holds it
};
constexpr LockKind kKinds[] = {
    {"ODRIX4.LCK", "このデータフォルダは他の入力プログラムが使用中です\n"},
    {"PROJECT.LCK", "この物件は他のプログラムが使用中です\n"},
    {"FTPMAS.LCK", "この杭マスターは他のプログラムが使用中です\n"},
    {"PROJECT.LCK", "この物件は他のプログラムが使用中です\n"},
    {"FTPMAS.LCK", "この杭マスターは他のプログラムが使用中です\n"},
};

// How long a reader waits for a writer before it says the project is busy: a program that
// has just ended its work (its window closed) lets go within this, one at work does not.
constexpr int kReadWaitMs = 3000;
constexpr int kReadPollMs = 20;

struct Held {
  plat::FileLock lock;
  std::string folder;
};

// The locks are never destroyed: a program's static object may close and commit the tables
// from its destructor at exit, and the process's end lets go of what is still held.
plat::FileLock& removal_lock() {
  static plat::FileLock* lock = new plat::FileLock;
  return *lock;
}

Held& held(WfcLock kind) {
  static Held* locks = new Held[std::size(kKinds)];
  return locks[static_cast<size_t>(kind)];
}

const LockKind& kind_of(WfcLock kind) { return kKinds[static_cast<size_t>(kind)]; }

// The lock file's Windows path in the folder, which may or may not end with a backslash.
std::string lock_path(const std::string& folder, const char* name) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < folder.size(); i += plat::sjis_char_len(folder, i)) last = i;
  const bool separated = last != std::string::npos && folder[last] == '\\';
  return folder + (separated ? "" : "\\") + name;
}

// Why no lock file could be had.
std::string unavailable_reason(plat::FileLock::Claim claim, int error) {
  if (claim == plat::FileLock::Claim::not_file) return "通常のファイルではありません";
  if (error == ENOENT || error == ENOTDIR) return "フォルダがありません";
  return wfc_write_reason(error);
}

}  // namespace

std::string wfc_lock(WfcLock kind, const std::string& folder) {
  Held& h = held(kind);
  const LockKind& k = kind_of(kind);
  const plat::FileLock::Claim claim =
      h.lock.claim(plat::map_path(lock_path(folder, k.file)), kind == WfcLock::project_read);
  switch (claim) {
    case plat::FileLock::Claim::held:
      h.folder = folder;
      return "";
    case plat::FileLock::Claim::taken:
      return k.in_use + folder;
    case plat::FileLock::Claim::unavailable:
    case plat::FileLock::Claim::not_file:
      break;
  }
  // Without its lock a folder is never written: another program could write between.
  return std::string(k.file) + " を作れません（" + unavailable_reason(claim, h.lock.error()) +
         "）\nこのフォルダには書き込めません\n" + folder;
}

std::string wfc_lock_project(int16_t n) { return wfc_lock(WfcLock::project, wfc_project_dir(n)); }

std::string wfc_lock_project_for_reading(int16_t n) {
  const std::string folder = wfc_project_dir(n);
  const std::string in_use = kind_of(WfcLock::project_read).in_use + folder;
  for (int waited = 0;; waited += kReadPollMs) {
    const std::string refusal = wfc_lock(WfcLock::project_read, folder);
    // Where no lock file can be had, no writer has one either: the folder is read as it is
    // (its tables say themselves whether they can be read).
    if (refusal != in_use) return "";
    if (waited >= kReadWaitMs) return refusal;
    const timespec pause{0, kReadPollMs * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

void wfc_unlock(WfcLock kind) {
  Held& h = held(kind);
  h.lock.release();
  h.folder.clear();
}

bool wfc_lock_for_removal(int16_t n) {
  const std::string folder = wfc_project_dir(n);
  if (wfc_locked_folder(WfcLock::project) == folder) return true;
  return removal_lock().claim(plat::map_path(lock_path(folder, kind_of(WfcLock::project).file))) !=
         plat::FileLock::Claim::taken;
}

void wfc_unlock_for_removal(int16_t n) {
  if (wfc_locked_folder(WfcLock::project) == wfc_project_dir(n)) wfc_unlock(WfcLock::project);
  removal_lock().release();
}

void wfc_unlock_all() {
  for (size_t k = 0; k < std::size(kKinds); ++k) wfc_unlock(static_cast<WfcLock>(k));
}

std::string wfc_locked_folder(WfcLock kind) {
  const Held& h = held(kind);
  return h.lock.holds() ? h.folder : std::string();
}

void wfc_hand_on_project_lock(bool on) { held(WfcLock::project).lock.hand_on(on); }
