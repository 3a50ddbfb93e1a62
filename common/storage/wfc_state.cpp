// Project database state: one instance for the program, reset for tests.
#include "common/storage/wfc_state.h"

#include <cstring>

#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_paths.h"

namespace {
WfcState g_state;
}

WfcState& wfc_state() { return g_state; }

void wfc_reset() {
  wfc_log_close();
  wfc_flush();  // the records held reach the files; the headers are not rewritten
  wfc_commit();
  // Closing has to follow the flush: flush_table skips a slot with no file, and wfc_forget_caches
  // then drops whatever writes were still held.
  for (FILE*& f : g_state.files) {
    if (f) fclose(f);
    f = nullptr;
  }
  wfc_forget_caches();
  // Cleared after the flush, which may itself have noted a failure.
  wfc_clear_write_failure();
  // Zero restores the default limit of 1024 blocks.
  wfc_set_cache_limit(0);
  // Zeroed slots lack kWfcDefined, so open_table opens nothing until wfc_define or wfc_select
  // fills them again.
  std::memset(g_state.slots, 0, sizeof g_state.slots);
  std::memset(g_state.file_rsize, 0, sizeof g_state.file_rsize);
  g_state.open_count = 0;
  g_state.project = 1;
  g_state.drive.clear();
  g_state.folder.clear();
  g_state.datadir.clear();
  g_state.reader = false;
  wfc_configure(WfcProgram::input);
  storage_reset_hooks();
}

void wfc_configure(WfcProgram program) {
  g_state.program = program;
  switch (program) {
    case WfcProgram::recognition:
      // The names are string literals, so the stored pointers stay valid for the whole run.
      g_state.log_name = "YUSKO.LOG";
      g_state.error_name = "JERR";
      break;
    case WfcProgram::output:
      g_state.log_name = "TRAMKO.LOG";
      g_state.error_name = "CERR";
      break;
    case WfcProgram::input:
    case WfcProgram::calculation:
    case WfcProgram::versionup:
      g_state.log_name = "ZELVO.LOG";
      g_state.error_name = "CERR";
      break;
  }
}
