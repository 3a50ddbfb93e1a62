// Fuzz target of the archive's outside bytes: the size list odrix.wbd, the volume marks, the
// check list odrix.crc and the pieces that a restore joins and expands. Input: the size list,
// a 0 byte, the bytes of every volume mark, a 0 byte, the check list (none when empty), a 0
// byte, then the piece of the first two tables of the catalogue (the same bytes for both).
// The mark check answers whether the mark begins with its own name; a restore changes the
// project only when the list is whole, every listed table's piece holds exactly its size and
// expands to a table that fits its layout (or to no bytes, as a table saved from an empty
// file), and, with a check list, the size list and every listed table have a line there with
// their CRC-32: then those tables are their expansions, otherwise every table is as it was;
// no compressed file is left behind.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/fuzz/fuzz_target.h"
#include "common/storage/bpe_codec.h"
#include "common/storage/sav_archive.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"

static const char* const kArchive = "A:\\zd001";
static const char* const kProject = "C:\\ODRIX4\\DATA\\zd001";

static void quiet(const char*) {}
static int ok_box(const char*) { return 1; }
// Yes to the restore itself, No to every further disk: a mark that does not fit ends the run.
static int answer(const char* text) { return std::string(text) == "復元実行"; }
static uint64_t floppy_free(std::string_view) { return kSavFloppyCapacity; }

static std::string part(const uint8_t*& p, const uint8_t* end) {
  const uint8_t* stop = p;
  while (stop < end && *stop != 0) ++stop;
  std::string s(reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p));
  p = stop < end ? stop + 1 : end;
  return s;
}

// The size that a list line gives: leading blanks, then digits (of the first 64 bytes);
// -1 without digits or past a 32-bit long.
static int64_t line_size(std::string line) {
  line.resize(std::min<size_t>(line.size(), 64));
  size_t i = std::min(line.find_first_not_of(" \t"), line.size());
  const size_t first = i;
  int64_t n = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    if ((n = n * 10 + (line[i] - '0')) > 2147483647) return -1;
  return i > first ? n : -1;
}

// The 256 sizes of a whole list; empty when a line is missing, cut or not a size.
static std::vector<int64_t> list_sizes(const std::string& list) {
  std::vector<int64_t> sizes;
  size_t at = 0;
  while (sizes.size() < kSavTables) {
    const size_t nl = list.find('\n', at);
    if (nl == std::string::npos) return {};
    sizes.push_back(line_size(list.substr(at, nl - at)));
    if (sizes.back() < 0) return {};
    at = nl + 1;
  }
  return sizes;
}

// The CRC-32 by file name of a check list's first 257 lines (CR LF read as LF): a name,
// blanks, exactly 8 hexadecimal digits, at most 64 bytes; the first line of a name counts.
static std::map<std::string, uint32_t> list_checks(const std::string& raw) {
  std::string text;
  for (size_t i = 0; i < raw.size(); ++i)
    if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text += raw[i];
  std::map<std::string, uint32_t> checks;
  size_t at = 0;
  for (int n = 0; n < kSavCheckLines; ++n) {
    const size_t nl = text.find('\n', at);
    if (nl == std::string::npos) break;
    const std::string line = text.substr(at, nl - at);
    at = nl + 1;
    const size_t blank = line.find_first_of(" \t");
    if (line.size() > 64 || blank == 0 || blank == std::string::npos) continue;
    const size_t digits = line.find_first_not_of(" \t", blank);
    if (digits == std::string::npos || line.size() - digits != 8 ||
        line.find_first_not_of("0123456789ABCDEFabcdef", digits) != std::string::npos)
      continue;
    checks.emplace(line.substr(0, blank), static_cast<uint32_t>(std::stoul(line.substr(digits), nullptr, 16)));
  }
  return checks;
}

static bool checked(const std::map<std::string, uint32_t>& checks, const std::string& name, const std::string& bytes) {
  auto it = checks.find(name);
  return it != checks.end() && it->second == sav_crc32(0, bytes.data(), bytes.size());
}

static std::string native(const std::string& below_root) { return verta_fuzz::scratch("root/" + below_root); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<int> ids;
  static const bool ready = [] {
    std::filesystem::create_directories(native("windows"));
    std::filesystem::create_directories(native("c/ODRIX4/DATA/zd001"));
    std::filesystem::create_directories(native("a/zd001"));
    const std::string ini = "C:\\ODRIX4\\\r\n", crdir = "C:\\ODRIX4\\DATA\\\r\n";
    verta_fuzz::write_file(native("windows/ODRIX4.INI"), ini.data(), ini.size());
    verta_fuzz::write_file(native("c/ODRIX4/CRDIR.DAT"), crdir.data(), crdir.size());
    setenv("VERTA_ROOT", verta_fuzz::scratch("root").c_str(), 1);
    wfc_reset();
    StorageHooks h = storage_hooks();
    h.trace = quiet;
    h.message_box = ok_box;
    h.ask = answer;
    storage_set_hooks(h);
    sav_state().free_bytes = floppy_free;
    for (int id = 0; id < kSavTables && ids.size() < 2; ++id) {
      wfc_define(static_cast<int16_t>(id));
      if (wfc_state().slots[id].flags & kWfcDefined) ids.push_back(id);
    }
    return wfc_init() == 0 && ids.size() == 2;
  }();
  VERTA_FUZZ_CHECK(ready);

  const uint8_t* p = data;
  const uint8_t* end = data + size;
  const std::string list = part(p, end);
  const std::string mark = part(p, end);
  const std::string check_list = part(p, end);
  const std::string piece(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p));

  const std::string archive = native("a/zd001/");
  std::filesystem::remove_all(archive);
  std::filesystem::create_directories(archive);
  verta_fuzz::write_file(archive + "odrix.wbd", list.data(), list.size());
  const char* const marks[] = {"flp_1st.fld", "flp_2nd.fld", "flp_3th.fld"};
  for (const char* name : marks) verta_fuzz::write_file(archive + name, mark.data(), mark.size());
  if (!check_list.empty()) verta_fuzz::write_file(archive + "odrix.crc", check_list.data(), check_list.size());
  const std::map<std::string, uint32_t> checks = list_checks(check_list);
  for (int d = 1; d <= 3; ++d) {
    const std::string name = marks[d - 1];
    VERTA_FUZZ_CHECK(sav_volume_mark(0, d, kArchive) == (mark.compare(0, name.size(), name) == 0 ? 1 : 0));
  }

  // The project's tables before, and what each becomes when the restore is whole.
  const std::vector<int64_t> sizes = list_sizes(list);
  std::vector<std::string> before, restored;
  bool whole = !sizes.empty() && (check_list.empty() || checked(checks, "odrix.wbd", list));
  for (int id = 0; id < kSavTables && whole; ++id) {  // no piece of any other table is in the archive
    wfc_define(static_cast<int16_t>(id));
    if (id != ids[0] && id != ids[1] && (wfc_state().slots[id].flags & kWfcDefined) && sizes[static_cast<size_t>(id)] != 0)
      whole = false;
  }
  int64_t total = 0;
  for (int k = 0; k < 2; ++k) {
    const TableHeader& slot = wfc_state().slots[ids[k]];
    const std::string name = std::string(slot.name) + ".DAT";
    verta_fuzz::write_file(archive + name, piece.data(), piece.size());
    const std::string table = native("c/ODRIX4/DATA/zd001/" + name);
    before.push_back("ORIGINAL " + name);
    verta_fuzz::write_file(table, before.back().data(), before.back().size());
    restored.push_back(before.back());
    const int64_t n = whole ? sizes[static_cast<size_t>(ids[k])] : 0;
    total += n;
    if (n == 0) continue;
    whole = whole && static_cast<size_t>(n) == piece.size();
    const std::string packed = verta_fuzz::scratch("packed"), plain = verta_fuzz::scratch("plain");
    verta_fuzz::write_file(packed, piece.data(), piece.size());
    if (whole && bpe_expand_file(packed.c_str(), plain.c_str()) == 0 &&
        (verta_fuzz::read_file(plain).empty() || wfc_file_rcnt(static_cast<int16_t>(ids[k]), plain.c_str()) >= 0)) {
      const std::vector<uint8_t> bytes = verta_fuzz::read_file(plain);
      restored.back().assign(bytes.begin(), bytes.end());
      if (!check_list.empty() && !checked(checks, name, restored.back())) whole = false;
    } else {
      whole = false;
    }
  }

  const int rc = sav_restore(wfc_state().slots, kArchive, kProject);
  VERTA_FUZZ_CHECK(rc == 0 || rc == -1);
  // Both tables fit on one disk: a whole archive is restored; another needs a second disk,
  // which the user declines.
  if (total <= static_cast<int64_t>(kSavFloppyCapacity)) VERTA_FUZZ_CHECK((rc == 0) == whole);
  if (rc == 0) VERTA_FUZZ_CHECK(whole);
  for (int k = 0; k < 2; ++k) {
    const std::string name = std::string(wfc_state().slots[ids[k]].name) + ".DAT";
    const std::vector<uint8_t> now = verta_fuzz::read_file(native("c/ODRIX4/DATA/zd001/" + name));
    VERTA_FUZZ_CHECK(std::string(now.begin(), now.end()) == (rc == 0 ? restored : before)[static_cast<size_t>(k)]);
  }
  for (const auto& e : std::filesystem::recursive_directory_iterator(native("c/ODRIX4/DATA/TMP")))
    VERTA_FUZZ_CHECK(!e.is_regular_file());
  return 0;
}
