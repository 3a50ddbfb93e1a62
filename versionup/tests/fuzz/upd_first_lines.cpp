// Fuzz target of the version-up program's first-line readers: ODRIX4.INI (the installation
// folder) and VERSION.TXT (the installed version). Input: a length byte, the bytes of
// ODRIX4.INI of that length, then VERSION.TXT, which lies in C:\ODRIX4 (read from the folder the
// INI names when that exists, else from C:\ODRIX4). Any bytes give a folder that exists or
// none, a version line without its line end, and a version value that is a finite number.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/fuzz/fuzz_target.h"
#include "common/platform/files.h"
#include "versionup/upd_main.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = verta_fuzz::scratch("root");
  static const bool ready = [] {
    std::filesystem::create_directories(root + "/windows");
    std::filesystem::create_directories(root + "/c/ODRIX4");
    // The program starts in a folder of a drive, which a relative folder is taken from.
    return setenv("VERTA_ROOT", root.c_str(), 1) == 0 && chdir((root + "/c").c_str()) == 0;
  }();
  VERTA_FUZZ_CHECK(ready);
  if (size < 1) return 0;
  const size_t ini_size = std::min<size_t>(data[0], size - 1);
  verta_fuzz::write_file(root + "/windows/ODRIX4.INI", data + 1, ini_size);
  verta_fuzz::write_file(root + "/c/ODRIX4/VERSION.TXT", data + 1 + ini_size, size - 1 - ini_size);

  const std::string install = upd_read_install_dir();
  VERTA_FUZZ_CHECK(install.empty() || plat::dir_exists(install));
  const std::string version = upd_read_version(install.empty() ? std::string("C:\\ODRIX4") : install);
  VERTA_FUZZ_CHECK(version.size() <= 300);
  VERTA_FUZZ_CHECK(version.find('\n') == std::string::npos && version.find('\0') == std::string::npos);
  VERTA_FUZZ_CHECK(std::isfinite(upd_version_value(version)));
  return 0;
}
