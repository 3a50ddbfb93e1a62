// Test support of the framework core: a temporary root that also holds the clipboard store,
// fresh platform and framework state, and a collector of the events that injected input gives.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/framework/fw_events.h"
#include "common/framework/fw_slots.h"
#include "common/platform/clipboard.h"
#include "common/platform/headless.h"
#include "common/platform/messages.h"
#include "common/platform/tests/test_support.h"

namespace verta_test {

// One event as fw_get_event reported it.
struct Seen {
  int code;
  int key;
  int x, y;
  int slot;
  bool operator==(const Seen&) const = default;
};

class FwTest : public TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    had_runtime_ = old != nullptr;
    if (old) old_runtime_ = old;
    setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);  // the real clipboard store stays untouched
    plat::reset_ui();
    plat::set_idle_interval(5);
    fw_reset_state();
  }
  void TearDown() override {
    fw_reset_state();
    plat::reset_ui();
    if (had_runtime_)
      setenv("XDG_RUNTIME_DIR", old_runtime_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    TempRoot::TearDown();
  }

  // Takes messages until the queue has nothing but the idle wake-up; the events (non-zero
  // results) in order. The current slot must be the same after every message.
  std::vector<Seen> collect() {
    std::vector<Seen> out;
    const int16_t current = fw_state().current;
    for (int guard = 0; guard < 1000; ++guard) {
      int code = fw_get_event(&ev_);
      EXPECT_EQ(fw_state().current, current);
      if (code != 0) out.push_back(Seen{code, ev_.key, ev_.x, ev_.y, ev_.slot});
      if (fw_state().message.kind == plat::msg::idle) break;
    }
    return out;
  }
  // Events with one code.
  static std::vector<Seen> with_code(const std::vector<Seen>& v, int code) {
    std::vector<Seen> out;
    for (const Seen& s : v)
      if (s.code == code) out.push_back(s);
    return out;
  }

  FwEvent ev_;

 private:
  bool had_runtime_ = false;
  std::string old_runtime_;
};

}  // namespace verta_test
