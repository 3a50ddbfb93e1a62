// Test support of the version-up program: fake installation services, and dialogs driven by a
// script while a feed notes every message box and dialog that asks the user.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/messages.h"
#include "common/platform/msgbox.h"
#include "common/platform/script.h"
#include "common/platform/tests/test_support.h"
#include "common/platform/tests/dialog_support.h"
#include "common/platform/text.h"
#include "versionup/inf_list.h"
#include "versionup/upd_dialogs.h"
#include "versionup/upd_install.h"
#include "versionup/upd_paths.h"
#include "versionup/upd_services.h"

namespace verta_test {

// What the fake knows of one target file.
struct FakeFile {
  std::string cur_dir;                  // the folder of its installed copy, "" for none
  std::deque<uint32_t> find_bits{0};    // find_file's answers in turn; the last one stays
  std::deque<uint32_t> install_bits{0};  // install_file's answers in turn; the last one stays
};

class FakeServices : public UpdServices {
 public:
  std::map<std::string, FakeFile> files;  // by target name
  std::map<std::string, int64_t> times;   // by path
  std::map<std::string, UpdVersionInfo> versions;
  std::vector<std::string> log;
  std::function<void(const std::string& name)> on_find;  // called at each find

  uint32_t find_file(uint32_t flags, const std::string& name, const std::string& app_dir, std::string& cur_dir,
                     std::string& dest_dir) override {
    log.push_back(plat::sformat("find %s %u %s", name.c_str(), flags, app_dir.c_str()));
    if (on_find) on_find(name);
    FakeFile& f = files[name];
    cur_dir = f.cur_dir;
    dest_dir = app_dir;
    return next(f.find_bits);
  }
  uint32_t install_file(uint32_t flags, const std::string& src_name, const std::string& dst_name,
                        const std::string& src_dir, const std::string& dest_dir, const std::string& cur_dir,
                        std::string& tmp_name) override {
    log.push_back(plat::sformat("install %s %u %s %s %s", dst_name.c_str(), flags, upd_join(src_dir, src_name).c_str(),
                                dest_dir.c_str(), cur_dir.c_str()));
    uint32_t bits = next(files[dst_name].install_bits);
    tmp_name = (bits & upd_inst::temp_file) ? "~TMP1.TMP" : "";
    return bits;
  }
  bool file_time(const std::string& path, int64_t& time) override {
    log.push_back("time " + path);
    auto it = times.find(path);
    if (it == times.end()) return false;
    time = it->second;
    return true;
  }
  bool delete_file(const std::string& path) override {
    log.push_back("delete " + path);
    return true;
  }
  bool version_info(const std::string& path, UpdVersionInfo& info) override {
    auto it = versions.find(path);
    if (it == versions.end()) return false;
    info = it->second;
    return true;
  }
  std::string language_name(uint16_t language) override {
    return language == 0x411 ? "Japanese" : plat::sformat("Language %04x", language);
  }

  // The log lines that begin with a word.
  std::vector<std::string> calls(const std::string& word) const {
    std::vector<std::string> v;
    for (const std::string& l : log)
      if (l.compare(0, word.size() + 1, word + " ") == 0) v.push_back(l);
    return v;
  }

 private:
  static uint32_t next(std::deque<uint32_t>& q) {
    uint32_t v = q.empty() ? 0 : q.front();
    if (q.size() > 1) q.pop_front();
    return v;
  }
};


// What asked the user: "box TEXT" for a message box, "dialog KIND" for the loop's dialogs.
inline std::vector<std::string>& asked() {
  static std::vector<std::string> v;
  return v;
}
inline std::vector<plat::Hwnd>& asked_windows() {
  static std::vector<plat::Hwnd> v;
  return v;
}

inline std::string dialog_kind(plat::Hwnd h) {
  if (plat::dialog_item(h, upd_ctl::versions)) return "confirm";
  if (plat::dialog_item(h, upd_ctl::source_root)) return "insert disk";
  if (plat::dialog_item(h, upd_ctl::installed_list)) return "conflict";
  if (plat::dialog_item(h, upd_ctl::skip)) return "in use";
  if (plat::dialog_item(h, upd_ctl::progress_bar)) return "progress";
  return "other";
}

// Notes the topmost window when it is new, then lets the script go on.
inline int noting_feed() {
  std::vector<plat::Hwnd> tops = plat::screen_windows();
  if (!tops.empty()) {
    plat::Hwnd h = tops.back();
    auto& seen = asked_windows();
    if (std::find(seen.begin(), seen.end(), h) == seen.end()) {
      seen.push_back(h);
      if (plat::is_message_box(h)) asked().push_back("box " + plat::message_box_text(h));
      else if (plat::is_dialog(h) && dialog_kind(h) != "progress") asked().push_back("dialog " + dialog_kind(h));
    }
  }
  return plat::script_feed();
}

// A temporary root and an empty installation list.
class InfTest : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    inf_list_init();
  }
  void TearDown() override {
    inf_list_free();
    TempRoot::TearDown();
  }
};

// A fresh user interface with the fake services in force.
class UpdUiTest : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    dialog_begin();
    plat::set_idle_interval(5);
    asked().clear();
    asked_windows().clear();
    inf_list_init();
    upd_reset_state();
    upd_set_services(&fake_);
  }
  void TearDown() override {
    upd_set_services(nullptr);
    inf_list_init();
    upd_reset_state();
    plat::set_input_feed(nullptr);
    dialog_end();
    TempRoot::TearDown();
  }

  // Loads a script (UTF-8 lines) that answers what the run asks.
  void script(const std::string& lines) {
    std::string err;
    ASSERT_TRUE(plat::script_load_text("timeout 3000\n" + lines, &err)) << err;
    plat::set_input_feed(noting_feed);
  }
  // The script ran through without an error.
  void expect_script_done() {
    EXPECT_EQ(script_errors(), std::vector<std::string>{});
    EXPECT_EQ(plat::script_line(), 0) << "the run ended before the script was through";
  }

  FakeServices fake_;
};

}  // namespace verta_test
