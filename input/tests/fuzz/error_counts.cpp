// Fuzz target of the error-list counting of the result summary: any bytes as CERR.DAT are
// counted without fault, and no more entries are counted than the file has lines.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/fuzz/fuzz_target.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "input/cres_summary.h"
#include "input/ses_state.h"

// Sets up a scratch installation with project folder zd001 once per process, then puts each input
// in place as that project's CERR.DAT and runs the counting on a zeroed summary record. The five
// counters it fills are checked one by one and then as a sum.
static bool set_up_installation() {
  const std::string root = verta_fuzz::scratch_dir();
  setenv("VERTA_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/windows");
  std::filesystem::create_directories(root + "/c/ODRIX4");
  std::filesystem::create_directories(root + "/c/DATA/zd001");
  const std::string ini = "C:\\ODRIX4\r\n", crdir = "C:\\DATA\\\r\n";
  verta_fuzz::write_file(root + "/windows/ODRIX4.INI", ini.data(), ini.size());
  verta_fuzz::write_file(root + "/c/ODRIX4/CRDIR.DAT", crdir.data(), crdir.size());
  wfc_reset();
  ses_reset_state();
  return wfc_init() == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = set_up_installation();
  VERTA_FUZZ_CHECK(ready);
  setenv("VERTA_ROOT", verta_fuzz::scratch_dir().c_str(), 1);
  verta_fuzz::write_file(verta_fuzz::scratch("c/DATA/zd001/CERR.DAT"), data, size);
  KwEdms s{};
  VERTA_FUZZ_CHECK(cres_count_error_codes(&s) == 0);
  // The added 1 covers a last line without a newline: "a\nb" holds one newline but two lines.
  const long lines = std::count(data, data + size, '\n') + 1;
  const long counted = s.errors_1000 + s.errors_8000 + s.errors_15000 + s.errors_20000 + s.errors_22000;
  // Each counter is checked by itself because a negative one could hide an excess in the sum: -1
  // and 3 add up to 2.
  VERTA_FUZZ_CHECK(s.errors_1000 >= 0 && s.errors_8000 >= 0 && s.errors_15000 >= 0 && s.errors_20000 >= 0 &&
                   s.errors_22000 >= 0);
  VERTA_FUZZ_CHECK(counted <= lines);
  return 0;
}
