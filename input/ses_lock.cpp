// The input program's lock on its data folder: a second input program on the same folder,
// whatever its environment (another login, sudo, another runtime folder), would open the
// same projects and the same snapshot project, and one program's answer to the save question
// would throw away what the other saved.
#include <string>

#include "common/framework/fw_boxes.h"
#include "common/platform/files.h"
#include "common/platform/instance.h"
#include "common/platform/text.h"
#include "input/ses_main.h"

namespace {

constexpr char kLockName[] = "ODRIX4.LCK";
constexpr char kInUse[] = "このデータフォルダは他の入力プログラムが使用中です\n";

plat::FileLock& folder_lock() {
  static plat::FileLock lock;
  return lock;
}

// The lock file's Windows path in the folder, which may or may not end with a backslash.
std::string lock_path(const std::string& folder) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < folder.size(); i += plat::sjis_char_len(folder, i)) last = i;
  const bool separated = last != std::string::npos && folder[last] == '\\';
  return folder + (separated ? "" : "\\") + kLockName;
}

}  // namespace

bool ses_claim_data_folder(const char* folder) {
  if (!folder || !*folder) return true;
  switch (folder_lock().claim(plat::map_path(lock_path(folder)))) {
    case plat::FileLock::Claim::held:
      return true;
    case plat::FileLock::Claim::taken:
      fw_refuse((std::string(kInUse) + folder).c_str());
      return false;
    case plat::FileLock::Claim::unavailable:
      break;
  }
  // No lock file can be made there (a folder that cannot be written): nothing can be saved
  // there either, so the folder is not guarded; the one left is not held any longer.
  folder_lock().release();
  return true;
}

void ses_release_data_folder() { folder_lock().release(); }
