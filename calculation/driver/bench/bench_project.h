// Benchmark support for benchmarks that keep a temporary installation of the suite's tables.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"

namespace bench {

// Ends the use of the installation at root and removes its folder: the tables closed and
// committed and the run log closed first, so that nothing is left for the exit handlers to
// write into the folder removed (they would make its drive folder again).
inline void remove_installation(const std::string& root) {
  wfc_close_all();
  wfc_commit();
  wfc_log_close();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace bench
