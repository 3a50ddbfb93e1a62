// Fuzz target of the recovery's reader of a rollback journal: its head, its entries, the content
// of its tables in it and a set-aside begun. The input is a journal left in project 1's folder
// beside two tables: its first byte picks the journal's version (this one, or the one before,
// without content) and its place (the project folder, or the folder ROLLBACK.OLD that a
// set-aside ended after its journal went leaves, read for the box it still owes), the next two the length of the content of the tables that follows (the
// rest of the content zeros), and the rest are its entries. The head is made by the target to
// name the folder and count the entries found, and every sum made whole (wfc_journal_seal), so
// that the rest is read. Whatever it holds the opening ends: a journal refused stays in its
// place as it was and the tables with it; one set aside lies in ROLLBACK.OLD and the tables
// are as they were; one replayed is gone. One lying set aside is never replayed: it stays there,
// its length as it was, and so do the tables.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fuzz/fuzz_target.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/journal.h"

static std::string folder() { return verta_fuzz::scratch_dir() + "/c/ODRIX4/DATA/zd001"; }

// An installation below the scratch folder: C:\ODRIX4 with the data folder C:\ODRIX4\DATA\.
static void install() {
  const std::string& root = verta_fuzz::scratch_dir();
  setenv("VERTA_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/windows");
  std::filesystem::create_directories(folder());
  verta_fuzz::write_file(root + "/windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n", 12);
  verta_fuzz::write_file(root + "/c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n", 17);
}

static const char* const kTables[] = {"CCPM.DAT", "KW_KJC.DAT"};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (install(), true);
  (void)ready;
  if (size < 3) return 0;
  std::filesystem::remove_all(folder());
  std::filesystem::create_directories(folder());
  wfc_reset();
  VERTA_FUZZ_CHECK(wfc_init() == 0);
  VERTA_FUZZ_CHECK(wfc_project_id_renew(wfc_project_dir(1)));
  const WfcProjectId id = wfc_project_id(wfc_project_dir(1));
  std::vector<std::vector<uint8_t>> tables;
  for (size_t k = 0; k < 2; k++) {
    std::vector<uint8_t> bytes(40 + 300 * (k + 1));
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<uint8_t>(i * 7 + k);
    verta_fuzz::write_file(folder() + "/" + kTables[k], bytes.data(), bytes.size());
    tables.push_back(bytes);
  }
  // The journal: its head, the content of the tables (this version), the entries.
  const bool earlier = data[0] & 1, set_aside = data[0] & 2;
  const size_t content = std::min<size_t>(static_cast<size_t>(data[1] | data[2] << 8), size - 3);
  std::string bytes(earlier ? sizeof(JournalHead) : static_cast<size_t>(kJournalEntriesAt), '\0');
  if (!earlier) std::memcpy(bytes.data() + kJournalSumsAt, data + 3, std::min(content, sizeof(JournalSums)));
  bytes.append(reinterpret_cast<const char*>(data + 3 + content), size - 3 - content);
  JournalHead head{};
  std::memcpy(head.magic, kJournalHeadMagic, sizeof head.magic);
  head.version = earlier ? kJournalVersionBeforeSums : kJournalVersion;
  std::strcpy(head.folder, "zd001");
  head.project = 1;
  head.pid = 1;
  head.project_id[0] = id.id[0];
  head.project_id[1] = id.id[1];
  head.bytes = static_cast<int64_t>(bytes.size());
  for (size_t at = earlier ? sizeof head : static_cast<size_t>(kJournalEntriesAt); at + sizeof(JournalEntry) <= bytes.size();) {
    JournalEntry e;
    std::memcpy(&e, bytes.data() + at, sizeof e);
    head.entries++;
    at += sizeof e + (e.kind == kJournalBytes && e.length > 0 && e.length <= 65536 ? static_cast<size_t>(e.length) : 0);
  }
  std::memcpy(bytes.data(), &head, sizeof head);
  wfc_journal_seal(bytes);
  const std::string journal = folder() + "/ROLLBACK.JNL", kept = folder() + "/ROLLBACK.OLD/ROLLBACK.JNL";
  if (set_aside) std::filesystem::create_directories(folder() + "/ROLLBACK.OLD");
  verta_fuzz::write_file(set_aside ? kept : journal, bytes.data(), bytes.size());

  wfc_select(1);
  const bool broken = wfc_journal_broken(1);
  const bool aside = access((folder() + "/ROLLBACK.OLD/ROLLBACK.JNL").c_str(), F_OK) == 0;
  const bool there = access(journal.c_str(), F_OK) == 0;
  if (broken) {
    const std::vector<uint8_t> now = verta_fuzz::read_file(journal);
    VERTA_FUZZ_CHECK(now.size() == bytes.size() && std::memcmp(now.data(), bytes.data(), bytes.size()) == 0);
  }
  VERTA_FUZZ_CHECK(!(there && aside));
  if (set_aside) {
    VERTA_FUZZ_CHECK(!there && !broken && aside && verta_fuzz::read_file(kept).size() == bytes.size());
    for (size_t k = 0; k < 2; k++) VERTA_FUZZ_CHECK(verta_fuzz::read_file(folder() + "/" + kTables[k]) == tables[k]);
  }
  if (broken || aside || there)
    for (size_t k = 0; k < 2; k++) VERTA_FUZZ_CHECK(verta_fuzz::read_file(folder() + "/" + kTables[k]) == tables[k]);
  wfc_reset();
  return 0;
}
