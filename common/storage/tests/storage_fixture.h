// Test fixture of the project database: a temporary root holding an installation
// C:\ODRIX4 with its data folder C:\ODRIX4\DATA\ and project 1's folder, and hooks that
// record what the layer asked of the program.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/fault.h"
#include "common/platform/tests/test_support.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"

namespace storage_test {

struct Recorder {
  std::vector<std::string> boxes, questions, traces, dialogs;
  std::vector<std::pair<std::string, std::string>> copies;
  struct FolderCall {
    int mode;
    std::string source, target;
    bool got_slots;
  };
  std::vector<FolderCall> folder_calls;
  int answer = 1;               // what the question returns
  std::string chosen;           // the file the dialog returns; empty: cancelled
  std::string fail_copy_of;     // a copy whose source contains this text fails
  int folder_result = 0;        // what the folder copy returns
};

inline Recorder rec;

inline int rec_box(const char* t) {
  rec.boxes.push_back(t);
  return 1;
}
inline int rec_ask(const char* t) {
  rec.questions.push_back(t);
  return rec.answer;
}
inline int rec_dialog(int, const char* filter, char* folder, const char* name) {
  rec.dialogs.push_back(std::string(filter) + "|" + folder + "|" + name);
  if (rec.chosen.empty()) return 0;
  std::strncpy(folder, rec.chosen.c_str(), kStoragePathBuffer - 1);
  return 1;
}
inline void rec_trace(const char* t) { rec.traces.push_back(t); }
inline int rec_copy(const char* s, const char* t) {
  rec.copies.emplace_back(s, t);
  return !rec.fail_copy_of.empty() && std::string(s).find(rec.fail_copy_of) != std::string::npos;
}
inline int rec_folder(int mode, const TableHeader* slots, const char* s, const char* t) {
  rec.folder_calls.push_back({mode, s, t, slots == wfc_state().slots});
  return rec.folder_result;
}

class StorageTest : public verta_test::TempRoot {
 protected:
  static constexpr const char* kProject = "c/ODRIX4/DATA/zd001/";
  static constexpr const char* kLog = "c/ODRIX4/ZELVO.LOG";

  void SetUp() override {
    TempRoot::SetUp();
    wfc_reset();
    rec = Recorder();
    StorageHooks h;
    h.message_box = rec_box;
    h.ask = rec_ask;
    h.file_dialog = rec_dialog;
    h.trace = rec_trace;
    h.copy_file = rec_copy;
    h.copy_folder = rec_folder;
    storage_set_hooks(h);
    put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n[WINDOW]\r\nw_zoom_x=0\r\n");
    put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n");
    std::filesystem::create_directories(root_ + "/" + kProject);
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(1);
  }
  void TearDown() override {
    wfc_reset();
    TempRoot::TearDown();
  }

  std::string table(const char* name) { return get(std::string(kProject) + name + ".DAT"); }
  std::string log() {
    wfc_log_flush();  // the lines the run still holds
    return get(kLog);
  }
  bool logged(const std::string& line) { return log().find(line) != std::string::npos; }
  // Project 1's deletion stopped after its mark (a wait for the disk failing under
  // VERTA_SYNC=1), a file the deletion does not know keeping the folder: the mark's bytes, with
  // the mark taken away (empty when no deletion left one).
  std::string stopped_deletion_mark() {
    const std::string mark = "c/ODRIX4/DATA/DELETING.001";
    put(std::string(kProject) + "NOTES.TXT", "not a table");
    for (int k = 1; k <= 8; k++) {
      setenv("VERTA_SYNC", "1", 1);
      plat::fault_set(plat::FaultKind::sync, k);
      wfc_delete_project(1);
      plat::fault_set(plat::FaultKind::none, 0);
      unsetenv("VERTA_SYNC");
      if (!has(mark)) continue;
      const std::string bytes = get(mark);
      std::filesystem::remove(root_ + "/" + mark);
      if (std::filesystem::exists(root_ + "/" + kProject)) return bytes;
    }
    return "";
  }
};

// A header as the layer writes it.
inline std::string header_bytes(const char* name, int32_t rsize, int32_t count, int32_t offset = 40,
                                int32_t hint = 1, uint8_t flags = 3) {
  TableHeader h;
  std::memset(&h, 0, sizeof h);
  std::memcpy(h.name, name, strnlen(name, sizeof h.name));  // a name of the field's full width has no NUL
  h.rsize = rsize;
  h.rcount = count;
  h.offset = offset;
  h.hint = hint;
  h.flags = flags;
  return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

inline int32_t i32_at(const std::string& s, size_t at) {
  int32_t v = 0;
  if (at + 4 <= s.size()) std::memcpy(&v, s.data() + at, 4);
  return v;
}

// Runs body in a forked copy of the test and waits for it to end; its exit status.
inline int in_child(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace storage_test
