// Fuzz target of the scripts that VERTA_SCRIPT names: any bytes in the file either load as
// the input feed or are refused with a message naming the file, and a refused script leaves
// no feed behind.
#include <string>

#include "common/fuzz/fuzz_target.h"
#include "common/platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = verta_fuzz::scratch("script.txt");
  verta_fuzz::write_file(path, data, size);
  plat::reset_script();
  std::string error;
  if (plat::script_load_file(path, &error)) {
    VERTA_FUZZ_CHECK(error.empty());
  } else {
    VERTA_FUZZ_CHECK(error.find(path) != std::string::npos);
    VERTA_FUZZ_CHECK(!plat::script_running());
  }
  plat::reset_script();
  return 0;
}
