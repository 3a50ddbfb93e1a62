// Test support for windows and messages: a fresh user-interface state per test and a
// window procedure that logs what its windows receive.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/platform/headless.h"
#include "common/platform/messages.h"
#include "common/platform/script.h"
#include "common/platform/window.h"

namespace verta_test {

// Lines "<title> <kind> <details>" of the messages the logging procedure saw.
inline std::vector<std::string>& ui_log() {
  static std::vector<std::string> log;
  return log;
}

// The message kinds worth logging: input, close, destroy, timers and user messages.
inline bool ui_logged_kind(uint32_t k) {
  using namespace plat;
  switch (k) {
    case msg::key_down:
    case msg::key_up:
    case msg::character:
    case msg::mouse_move:
    case msg::left_down:
    case msg::left_up:
    case msg::left_dblclk:
    case msg::right_down:
    case msg::right_up:
    case msg::right_dblclk:
    case msg::mouse_wheel:
    case msg::nc_left_down:
    case msg::close:
    case msg::destroy:
    case msg::timer:
    case msg::command:
      return true;
    default:
      return k >= msg::user_first;
  }
}

// One log line: mouse messages show the wp and the signed client x and y; keys and
// characters the wp and lp in hex; others the wp.
inline std::string ui_describe(plat::Hwnd h, uint32_t k, plat::WParam wp, plat::LParam lp) {
  using namespace plat;
  char buf[160];
  std::string title = window_title(h);
  if ((k >= msg::mouse_move && k <= msg::middle_dblclk) || k == msg::nc_left_down)
    std::snprintf(buf, sizeof buf, "%s %s %u %d %d", title.c_str(), msg::name(k), static_cast<unsigned>(wp),
                  lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp)));
  else if (k == msg::key_down || k == msg::key_up || k == msg::character)
    std::snprintf(buf, sizeof buf, "%s %s %u %08x", title.c_str(), msg::name(k), static_cast<unsigned>(wp),
                  static_cast<unsigned>(lp));
  else if (k == msg::mouse_wheel)
    std::snprintf(buf, sizeof buf, "%s %s %d %d %d", title.c_str(), msg::name(k), hi_word(wp),
                  lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp)));
  else
    std::snprintf(buf, sizeof buf, "%s %s %u", title.c_str(), msg::name(k), static_cast<unsigned>(wp));
  return buf;
}

inline plat::LResult logging_proc(plat::Hwnd h, uint32_t k, plat::WParam wp, plat::LParam lp) {
  if (ui_logged_kind(k)) ui_log().push_back(ui_describe(h, k, wp, lp));
  return plat::default_window_proc(h, k, wp, lp);
}

// The log lines of one kind prefix ("Main left_"), for short comparisons.
inline std::vector<std::string> ui_log_matching(const std::string& part) {
  std::vector<std::string> v;
  for (const auto& l : ui_log())
    if (l.find(part) != std::string::npos) v.push_back(l);
  return v;
}

// A class of a name and procedure, black background.
inline plat::WindowClass window_class(const char* name, plat::WndProc proc, uint32_t cs = 0) {
  plat::WindowClass wc;
  wc.name = name;
  wc.proc = proc;
  wc.style = cs;
  return wc;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::reset_ui();
    ui_log().clear();
    plat::register_class(window_class("dbl", logging_proc, plat::class_style::dblclks));
    plat::WindowClass plain = window_class("plain", logging_proc);
    plain.background = plat::rgb(255, 255, 255);
    plat::register_class(plain);
  }
  void TearDown() override {
    plat::reset_ui();
    ui_log().clear();
  }

  // A shown top-level window of a class.
  plat::Hwnd open(const char* cls, const char* title, uint32_t st, int x, int y, int w, int h, plat::Hwnd owner = 0) {
    return plat::create_window(cls, title, st | plat::style::visible, x, y, w, h, owner);
  }
};

}  // namespace verta_test
