// Fuzz target of the error overview. The first byte says which lists exist; the rest is split
// at its first byte 0x01 into the recognition list and the calculation list. Whatever the
// lists hold, Error.dat is written and the result names the missing lists.
#include <filesystem>
#include <string>

#include "common/fuzz/fuzz_target.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "output/shell/outp_errors.h"

static std::string project() { return verta_fuzz::scratch_dir() + "/c/ODRIX4/DATA/zd001/"; }

static void install() {
  const std::string& root = verta_fuzz::scratch_dir();
  setenv("VERTA_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/windows");
  std::filesystem::create_directories(project());
  verta_fuzz::write_file(root + "/windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n", 12);
  verta_fuzz::write_file(root + "/c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n", 17);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (install(), true);
  (void)ready;
  if (size == 0) return 0;
  wfc_reset();
  VERTA_FUZZ_CHECK(wfc_init() == 0);
  outp_error_reset();
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  size_t cut = rest.find('\x01');
  std::string lists[2] = {rest.substr(0, cut), cut == std::string::npos ? "" : rest.substr(cut + 1)};
  const char* names[2] = {"Jerr.dat", "Cerr.dat"};
  int expected = 0;
  for (int i = 0; i < 2; ++i) {
    std::filesystem::remove(project() + names[i]);
    if (data[0] & (1 << i))
      verta_fuzz::write_file(project() + names[i], lists[i].data(), lists[i].size());
    else
      expected += i == 0 ? 10 : 1;
  }
  VERTA_FUZZ_CHECK(outp_build_error_list(1) == expected);
  VERTA_FUZZ_CHECK(std::filesystem::exists(project() + "Error.dat"));
  wfc_reset();
  return 0;
}
