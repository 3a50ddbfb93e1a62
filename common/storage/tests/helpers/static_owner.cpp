// Test helper: a program whose object of static storage, made before the tables are first used,
// reads, writes, closes the tables and commits when the program ends, from its destructor:
// after the exit handlers and the static objects that the tables, the journal and the paths
// made on their first use (destroyed in the reverse order of their making). Argument: <root>
// (the installation root, holding project 1). At work it writes kRecords records of KW_KJC
// (N_T 1) and reads them back from the file, more than one cached block, so that the read
// goes through the layer's scratch; at exit it reads them again and appends one record (N_T
// 2). Exit 0 when every read and write was taken.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_kjc.h"

namespace {

constexpr int32_t kRecords = 65536 / sizeof(KwKjc) + 1;

std::vector<KwKjc> records(float n, int32_t count) {
  std::vector<KwKjc> r(static_cast<size_t>(count));
  std::memset(r.data(), 0, r.size() * sizeof(KwKjc));
  for (KwKjc& k : r) k.N_T = n;
  return r;
}

bool read_back() {
  std::vector<KwKjc> got = records(0.0f, kRecords);
  if (wfc_read(F_KW_KJC, 0, kRecords, got.data()) < 0) return false;
  for (const KwKjc& k : got)
    if (k.N_T != 1.0f) return false;
  return true;
}

struct Owner {
  ~Owner() {
    if (!read_back()) std::_Exit(6);
    const std::vector<KwKjc> last = records(2.0f, 1);
    if (wfc_writ(F_KW_KJC, kRecords, 1, last.data()) < 0 || wfc_close_all() != 0 || wfc_commit() != 0) std::_Exit(7);
  }
};

Owner& owner() {
  static Owner o;
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  owner();  // made before anything of the tables
  setenv("VERTA_ROOT", argv[1], 1);
  wfc_configure(WfcProgram::calculation);
  if (wfc_init() != 0) return 3;
  wfc_select(1);
  const std::vector<KwKjc> first = records(1.0f, kRecords);
  if (wfc_writ(F_KW_KJC, 0, kRecords, first.data()) < 0 || wfc_close_all() != 0) return 4;
  return read_back() ? 0 : 5;
}
