// Fuzz target of the first-line readers of the storage layer: ODRIX4.INI (installation
// drive and folder), CRDIR.DAT (data folder), WBUK.DAT (current project) and FTVER.SYS (the
// foundation version). Input: three length bytes, then the bytes of ODRIX4.INI, CRDIR.DAT and
// WBUK.DAT of those lengths, then FTVER.SYS. CRDIR.DAT lies in C:\ODRIX4 and WBUK.DAT in C:\DATA,
// so they are read when the lines before name those folders. Any bytes give values within the
// readers' bounds, and reading changes no file.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/fuzz/fuzz_target.h"
#include "common/platform/text.h"
#include "common/storage/af_files.h"
#include "common/storage/wfc_paths.h"

struct FirstLineFile {
  const char* path;  // below the scratch root
  std::vector<uint8_t> bytes;
};

static bool no_space(const std::string& s) { return s.find_first_of(" \t\r\n\v\f") == std::string::npos; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = verta_fuzz::scratch("root");
  static const bool ready = [] {
    std::filesystem::create_directories(root + "/windows");
    std::filesystem::create_directories(root + "/c/ODRIX4");
    std::filesystem::create_directories(root + "/c/DATA");
    return setenv("VERTA_ROOT", root.c_str(), 1) == 0 && unsetenv("V8PROG") == 0 && chdir(root.c_str()) == 0;
  }();
  VERTA_FUZZ_CHECK(ready);
  if (size < 3) return 0;

  FirstLineFile files[] = {{"windows/ODRIX4.INI", {}}, {"c/ODRIX4/CRDIR.DAT", {}}, {"c/DATA/WBUK.DAT", {}}, {"FTVER.SYS", {}}};
  const uint8_t* p = data + 3;
  const uint8_t* end = data + size;
  for (int i = 0; i < 4; ++i) {
    const size_t left = static_cast<size_t>(end - p);
    const size_t n = i < 3 ? std::min<size_t>(data[i], left) : left;
    files[i].bytes.assign(p, p + n);
    p += n;
    verta_fuzz::write_file(root + "/" + files[i].path, files[i].bytes.data(), n);
  }

  const int found = wfc_init();
  VERTA_FUZZ_CHECK(found == 0 || found == 1);
  const std::string drive = wfc_drive(), folder = wfc_folder(), datadir = wfc_datadir();
  VERTA_FUZZ_CHECK(drive.size() == 2 && drive[1] == ':');
  VERTA_FUZZ_CHECK(folder.size() <= kWfcLineMax && (folder.empty() || folder[0] != '\\'));
  VERTA_FUZZ_CHECK(datadir.size() <= kWfcLineMax && (found == 0 || datadir.empty()));
  VERTA_FUZZ_CHECK(plat::sjis_cut_len(datadir, datadir.size()) == datadir.size());
  VERTA_FUZZ_CHECK(datadir.find('\n') == std::string::npos);
  const int project = wfc_curno(0);
  VERTA_FUZZ_CHECK(project >= -32768 && project <= 32767);

  const std::string version = af_version();
  VERTA_FUZZ_CHECK(!version.empty() && version.size() <= kAfVersionLine && no_space(version));

  for (const FirstLineFile& f : files) VERTA_FUZZ_CHECK(verta_fuzz::read_file(root + "/" + f.path) == f.bytes);
  return 0;
}
