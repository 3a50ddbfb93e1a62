// Fuzz target of the side files of the timber import, read from the installation folder: the
// input's first byte chooses the file (0 a master file, also read directly, 1 "ybsiyou.txt",
// 2 "Siyouzai.txt"), the rest is its contents, read by the defaults of a new model (the model
// itself is cleared once, so a run spends its time on the side files). Any bytes read without
// a fault; the tables keep their terminated texts and the material lines their 64 slots.
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/fuzz/fuzz_target.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "input/timber/d2w_import.h"
#include "input/timber/d2w_model.h"

using verta_fuzz::terminated;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string root = verta_fuzz::scratch("root");
  static const std::string install = root + "/c/ODRIX4/";
  static const bool laid_out = [] {
    std::filesystem::create_directories(root + "/windows");
    std::filesystem::create_directories(install);
    verta_fuzz::write_file(root + "/windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n", 12);
    d2w_load(nullptr);
    return true;
  }();
  (void)laid_out;
  const char* names[3] = {"CJOIN.TXT", "ybsiyou.txt", "Siyouzai.txt"};
  int which = data[0] % 3;
  for (const char* name : names) std::filesystem::remove(install + name);
  verta_fuzz::write_file(install + names[which], data + 1, size - 1);

  const char* old_root = std::getenv("VERTA_ROOT");
  std::string saved = old_root ? old_root : "";
  setenv("VERTA_ROOT", root.c_str(), 1);
  wfc_init();
  d2w_defaults();
  if (which == 0) {
    int r = d2w_read_master("C:\\ODRIX4\\CJOIN.TXT");
    VERTA_FUZZ_CHECK(r == 0 || r == -1 || r == -2);
  }
  const TimberModel& m = d2w_model();
  VERTA_FUZZ_CHECK(m.material_line_count >= 0 && m.material_line_count <= 64);
  for (const auto& t : m.material_text) VERTA_FUZZ_CHECK(terminated(t));
  for (const auto& r : m.ybsiyou_table) VERTA_FUZZ_CHECK(terminated(r.name));
  for (const auto& r : m.column_joint) VERTA_FUZZ_CHECK(terminated(r.code) && terminated(r.name));
  for (const auto& r : m.wall_face) VERTA_FUZZ_CHECK(terminated(r.name));
  for (const auto& r : m.opening) VERTA_FUZZ_CHECK(terminated(r.code));
  VERTA_FUZZ_CHECK(m.stress_count >= 0 && m.stress_count <= 6);
  wfc_reset();
  if (old_root)
    setenv("VERTA_ROOT", saved.c_str(), 1);
  else
    unsetenv("VERTA_ROOT");
  return 0;
}
