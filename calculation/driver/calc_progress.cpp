// Progress line and run log: for now only the run-log half of the progress line.
#include "calculation/driver/calc_progress.h"

#include "common/storage/wfc_paths.h"

int calc_progress(const char* text) {
  wfc_log(text);
  return 0;
}
