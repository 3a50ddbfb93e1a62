// Test support for dialogs and controls: a fresh user-interface state with the control
// classes registered, a watchdog that ends a modal loop that would wait for ever, script
// errors recorded instead of ending the test program, and small template builders.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/display.h"
#include "common/platform/filedlg.h"
#include "common/platform/headless.h"
#include "common/platform/menu.h"
#include "common/platform/msgbox.h"
#include "common/platform/script.h"
#include "common/platform/text.h"

namespace verta_test {

// Ends the program's modal loops (a quit request) when a test has not finished in time.
class Watchdog {
 public:
  explicit Watchdog(int ms = 10000) {
    thread_ = std::thread([this, ms] {
      std::unique_lock lock(mu_);
      if (!cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done_; })) {
        fired_ = true;
        plat::post_quit(99);
      }
    });
  }
  ~Watchdog() {
    {
      std::lock_guard lock(mu_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  bool fired() const { return fired_; }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

inline std::vector<std::string>& script_errors() {
  static std::vector<std::string> e;
  return e;
}

// Script texts are UTF-8 (plain literals of the tests are Shift-JIS).
inline std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

inline plat::DialogItem item(int id, const char* cls, uint32_t st, const char* text, int x, int y, int cx, int cy) {
  return plat::DialogItem{id, cls, st, text, x, y, cx, cy};
}

// A fresh user-interface state with the controls registered.
inline void dialog_reset() {
  plat::reset_ui();
  plat::reset_dialogs();
  plat::reset_controls();
  plat::reset_menus();
  plat::reset_ui_signals();
  plat::reset_file_dialogs();
  plat::controls_register();
}
inline void dialog_begin() {
  dialog_reset();
  script_errors().clear();
  plat::script_set_error_handler([](const std::string& m) { script_errors().push_back(m); });
}
inline void dialog_end() {
  dialog_reset();
  plat::display_stop();
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { dialog_begin(); }
  void TearDown() override { dialog_end(); }
  static void reset() { dialog_reset(); }
  // Loads a script (UTF-8) that drives what follows.
  void script(const std::string& text) {
    std::string err;
    ASSERT_TRUE(plat::script_load_text(text, &err)) << err;
  }
  // Takes what is ready, with the keyboard rules of dlg.
  static void pump(plat::Hwnd dlg) {
    plat::Message m;
    while (plat::peek_message(m, true)) {
      if (m.kind == plat::msg::quit) break;
      if (plat::is_dialog_message(dlg, m)) continue;
      plat::translate_message(m);
      plat::dispatch_message(m);
    }
  }
  // A shown top-level window to own dialogs.
  plat::Hwnd owner_window() {
    plat::WindowClass wc;
    wc.name = "TestOwner";
    wc.proc = plat::default_window_proc;
    wc.background = 0xFFFFFF;
    plat::register_class(wc);
    plat::Hwnd h = plat::create_window("TestOwner", "Owner", plat::style::overlapped_window | plat::style::visible,
                                       20, 20, 600, 400);
    plat::pump_messages();
    return h;
  }
};

}  // namespace verta_test
