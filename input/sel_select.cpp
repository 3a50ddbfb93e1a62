// Project selection: until the screen is there, the project of WBUK.DAT is taken.
#include "input/sel_select.h"

#include <string>

#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "input/ses_state.h"

namespace {
constexpr int16_t kSnapshotProject = 999;
}

int16_t sel_select_project() {
  SesState& st = ses_state();
  int16_t n = static_cast<int16_t>(wfc_curno(0));
  if (n < 1 || n > 300) n = 1;
  wfc_close_all();
  std::string folder = plat::sformat("%szd%03d", wfc_datadir(), n);
  if (!plat::dir_exists(folder)) wfc_create_project(n);
  wfc_close_all();
  // The snapshot is taken after a new project exists, so that it never holds another's data.
  wfc_copy_project(n, kSnapshotProject);
  wfc_select(n);
  wfc_curno(n);
  st.current_project = n;
  st.running = ses_run::editing;
  return 0;
}
