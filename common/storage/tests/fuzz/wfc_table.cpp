// Fuzz target of the project tables' file open and read: the first byte picks a table, the
// rest is its file. A file whose header is refused is left as it was; an accepted one reads
// its records into a buffer sized from the table's own count and size, and records read and
// written back leave every record byte of the file as it was.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fuzz/fuzz_target.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"

static const char* const kTables[] = {"WKIBO", "CCPM", "WKAI"};

// An installation below the scratch folder: C:\ODRIX4 with the data folder C:\ODRIX4\DATA\.
static void install() {
  const std::string& root = verta_fuzz::scratch_dir();
  setenv("VERTA_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/windows");
  std::filesystem::create_directories(root + "/c/ODRIX4/DATA/zd001");
  verta_fuzz::write_file(root + "/windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n", 12);
  verta_fuzz::write_file(root + "/c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n", 17);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (install(), true);
  (void)ready;
  if (size == 0) return 0;
  wfc_reset();
  VERTA_FUZZ_CHECK(wfc_init() == 0);
  wfc_select(1);
  const char* name = kTables[data[0] % 3];
  const int16_t id = static_cast<int16_t>(wfc_ftn(name));
  VERTA_FUZZ_CHECK(id >= 0);
  const std::string path = verta_fuzz::scratch_dir() + "/c/ODRIX4/DATA/zd001/" + name + ".DAT";
  verta_fuzz::write_file(path, data + 1, size - 1);
  const std::vector<uint8_t> before(data + 1, data + size);

  if (wfc_open(id) != 0) {
    wfc_close_all();
    VERTA_FUZZ_CHECK(verta_fuzz::read_file(path) == before);
    wfc_reset();
    return 0;
  }
  const int32_t count = wfc_rcnt(id), rsize = wfc_rsize(id), file_rsize = wfc_file_rsize(id);
  VERTA_FUZZ_CHECK(count >= 0 && rsize > 0 && file_rsize > 0);
  VERTA_FUZZ_CHECK(before.empty() || 40 + static_cast<int64_t>(count) * file_rsize <= static_cast<int64_t>(before.size()));
  std::vector<uint8_t> records(static_cast<size_t>(count) * static_cast<size_t>(rsize) + 1);
  VERTA_FUZZ_CHECK(wfc_read(id, 0, count, records.data()) >= 0);
  VERTA_FUZZ_CHECK(wfc_writ(id, 0, count, records.data()) >= 0);
  VERTA_FUZZ_CHECK(wfc_rcnt(id) == count);
  wfc_close_all();
  const std::vector<uint8_t> after = verta_fuzz::read_file(path);
  if (!before.empty()) {
    VERTA_FUZZ_CHECK(after.size() == before.size());
    VERTA_FUZZ_CHECK(std::equal(before.begin() + 40, before.end(), after.begin() + 40));
  }
  wfc_reset();
  return 0;
}
