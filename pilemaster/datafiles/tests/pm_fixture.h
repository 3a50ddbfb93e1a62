// Test fixture of the pile master program's files: a temporary root whose ODRIX4.INI names
// the installation C:\ODRIX and whose CRDIR.DAT names the data root D:\WORK\, project 5's
// folder, the library started with this program's build, message boxes answered and noted.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/platform/headless.h"
#include "common/platform/messages.h"
#include "common/platform/msgbox.h"
#include "common/platform/tests/test_support.h"
#include "common/platform/window.h"
#include "common/storage/af_files.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/af_layouts.h"
#include "pilemaster/datafiles/af_f4.h"
#include "pilemaster/datafiles/cm0set.h"
#include "pilemaster/datafiles/cmftdset.h"
#include "pilemaster/datafiles/cmtdset.h"
#include "pilemaster/datafiles/ds_sets.h"
#include "pilemaster/datafiles/frmdset.h"
#include "pilemaster/datafiles/kdset.h"
#include "pilemaster/datafiles/op1dset.h"

namespace pm_test {

struct Box {
  std::string caption, text;
};
inline std::vector<Box> g_boxes;
inline std::vector<plat::Hwnd> g_answered;

// Answers every message box with Enter, noting its caption and text once.
inline int answer_boxes() {
  for (plat::Hwnd h : plat::screen_windows()) {
    if (!plat::is_message_box(h)) continue;
    bool seen = false;
    for (plat::Hwnd a : g_answered) seen = seen || a == h;
    if (seen) return 5;
    g_answered.push_back(h);
    g_boxes.push_back({plat::window_title(h), plat::message_box_text(h)});
    plat::press_keys("Enter");
    return 0;
  }
  return 5;
}

class PileFiles : public verta_test::TempRoot {
 protected:
  static constexpr const char* kProject = "d/WORK/zd005/";
  static constexpr const char* kZmast = "c/ODRIX/Zmast/";

  void SetUp() override {
    TempRoot::SetUp();
    setenv("VERTA_TRACE", "1", 1);  // the trace lines tell which way the library went
    plat::reset_ui();
    plat::set_idle_interval(5);
    g_boxes.clear();
    g_answered.clear();
    plat::set_input_feed(answer_boxes);
    put("windows/ODRIX4.INI", "C:\\ODRIX\r\n[WINDOW]\r\n");
    put("c/ODRIX/CRDIR.DAT", "D:\\WORK\\\r\n");
    std::filesystem::create_directories(root_ + "/" + kProject);
    std::filesystem::create_directories(root_ + "/" + kZmast);
    af_init_f4();
    af_bset(5);
  }
  void TearDown() override {
    unsetenv("VERTA_TRACE");
    cmft_reset();
    ds_fail_allocation_after(-1);
    af_reset();
    storage_reset_hooks();
    plat::set_input_feed(nullptr);
    plat::reset_ui();
    TempRoot::TearDown();
  }

  // A record file of count records: header (count, word 1) then the records' bytes.
  std::string record_file(int32_t count, const std::string& records) {
    std::string h(32, '\0');
    h[0] = static_cast<char>(count >> 24);
    h[1] = static_cast<char>(count >> 16);
    h[2] = static_cast<char>(count >> 8);
    h[3] = static_cast<char>(count);
    h[7] = 1;
    return h + records;
  }
  // count records of rsize bytes whose first 4 bytes hold their index (little-endian, as a
  // kind without a byte layout keeps them).
  std::string indexed_records(int count, int rsize) {
    std::string s(static_cast<size_t>(count) * rsize, '\0');
    for (int i = 0; i < count; ++i) std::memcpy(&s[static_cast<size_t>(i) * rsize], &i, sizeof i);
    return s;
  }
};

// The data sets over the library's own files of folder 5 (ad005/<name>); every set is
// released after each test.
class SetFiles : public PileFiles {
 protected:
  void SetUp() override {
    PileFiles::SetUp();
    std::filesystem::current_path(root_);
    std::filesystem::create_directories(root_ + "/ad005");
  }
  void TearDown() override {
    kd_reset();
    frm_reset();
    op1_reset();
    cmt_reset();
    cm0_reset();
    PileFiles::TearDown();
  }
  // The file of a kind in folder 5 holding records given in memory order (converted to disk
  // order as the library writes them). Any open entry of the kind is closed first.
  void kind_file(int kind, std::string records) {
    af_close(kind, 5);
    const int rsize = af_rsize(kind);
    const int count = rsize > 0 ? static_cast<int>(records.size() / rsize) : 0;
    cnv_record(kind, static_cast<int32_t>(records.size()), 0, records.data());
    put(std::string("ad005/") + af_name(kind), record_file(count, records));
  }
  // count records of the kind, each carrying its index in its first 4 bytes.
  void indexed_kind(int kind, int count) { kind_file(kind, indexed_records(count, af_rsize(kind))); }
};

inline bool all_zero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

// Index stored in the first 4 bytes of a record.
inline int record_index(const uint8_t* rec) {
  int v;
  std::memcpy(&v, rec, sizeof v);
  return v;
}

}  // namespace pm_test
