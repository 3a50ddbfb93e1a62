// The input program's locks. Its data folder: a second input program on the same folder,
// whatever its environment (another login, sudo, another runtime folder), would open the
// same projects and the same snapshot project, and one program's answer to the save question
// would throw away what the other saved. The project it works on: the recognition and
// calculation programs, started directly, would write it between its saves.
#include <string>

#include "common/framework/fw_boxes.h"
#include "common/platform/files.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_locks.h"
#include "common/storage/wfc_tables.h"
#include "input/ses_main.h"

namespace {

bool told(const std::string& refusal) {
  if (refusal.empty()) return true;
  fw_refuse(refusal.c_str());
  return false;
}

}  // namespace

bool ses_claim_data_folder(const char* folder) {
  if (!folder || !*folder) return true;
  return told(wfc_lock(WfcLock::data_folder, folder));
}

void ses_release_data_folder() { wfc_unlock(WfcLock::data_folder); }

bool ses_claim_project(int16_t n, bool* made) {
  const std::string folder = wfc_project_dir(n);
  const bool missing = !plat::dir_exists(folder);
  if (missing) plat::make_dir(folder);
  if (made) *made = missing;
  if (told(wfc_lock_project(n))) return true;
  if (missing) plat::remove_dir(folder);
  return false;
}

void ses_release_project(int16_t n, bool made) {
  wfc_unlock(WfcLock::project);
  if (made) plat::remove_dir(wfc_project_dir(n));  // only while nothing was put into it
}
