// Fuzz target of the readers that take WKIBO.DAT directly, without the table layer: the
// project list of the selection screen, its unit check, and the project titles of the
// framework's transfer dialogs. Input: the bytes of project 1's WKIBO.DAT. Whatever the file
// holds, the list entry carries the record's name (cut to its field) or nothing, the unit
// check asks only for a record of the old units, and a title always ends within its field.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/framework/fw_dialogs.h"
#include "common/fuzz/fuzz_target.h"
#include "common/platform/text.h"
#include "common/storage/wfc_state.h"
#include "common/tables/wkibo.h"
#include "input/sel_select.h"
#include "input/ses_state.h"
#include "input/tests/fuzz/fuzz_editing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = verta_fuzz::scratch("root");
  static const bool ready = input_fuzz::start_editing(root);
  VERTA_FUZZ_CHECK(ready);
  verta_fuzz::write_file(root + "/c/ODRIX4DATA/zd001/WKIBO.DAT", data, size);

  // What record 0 holds: 40 header bytes, then the record, read only whole.
  const bool whole = size >= kWfcHeaderSize + sizeof(Wkibo);
  Wkibo w{};
  if (whole) std::memcpy(&w, data + kWfcHeaderSize, sizeof w);
  const std::string name(w.name, strnlen(w.name, sizeof w.name));

  std::vector<char> table(kSelEntryBytes);
  sel_build_entry(table.data(), 1);
  VERTA_FUZZ_CHECK(std::memcmp(table.data(), "|  1|", 5) == 0);
  VERTA_FUZZ_CHECK(table[kSelEntryBytes - 1] == 1 && table[65] == 0);
  const std::string field(table.data() + 5, 60);
  const size_t kept = plat::sjis_cut_len(name, 60);
  VERTA_FUZZ_CHECK(field.compare(0, kept, name, 0, kept) == 0);
  VERTA_FUZZ_CHECK(field.find_first_not_of(' ', kept) == std::string::npos);

  // The old units make the check ask; the answer declines the converter.
  input_fuzz::boxes().shown = 0;
  const int16_t asked = sel_check_units();
  VERTA_FUZZ_CHECK(asked == (whole && w.unit_flag == 0 ? 1 : 0));
  VERTA_FUZZ_CHECK(input_fuzz::boxes().shown == asked);

  // The titles walk all 300 project folders: only one input in 64 takes them.
  if (size % 64 == 0) {
    std::vector<uint8_t> exists(kFwProjects);
    std::vector<char> titles(static_cast<size_t>(kFwProjects) * kFwProjectTitle);
    auto* names = reinterpret_cast<char(*)[kFwProjectTitle]>(titles.data());
    VERTA_FUZZ_CHECK(fw_project_names(exists.data(), names) == 1 && exists[0] == 1);
    const size_t title = strnlen(names[0], kFwProjectTitle);
    VERTA_FUZZ_CHECK(title < kFwProjectTitle);
    const size_t stored = size > kWfcHeaderSize ? size - kWfcHeaderSize : 0;
    VERTA_FUZZ_CHECK(title <= stored && std::memcmp(names[0], data + kWfcHeaderSize, title) == 0);
  }
  return 0;
}
