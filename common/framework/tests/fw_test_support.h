// Test support of the framework core: a temporary root that also holds the clipboard store,
// fresh platform and framework state, and a collector of the events that injected input gives.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/framework/fw_events.h"
#include "common/framework/fw_slots.h"
#include "common/platform/clipboard.h"
#include "common/platform/headless.h"
#include "common/platform/messages.h"
#include "common/platform/msgbox.h"
#include "common/platform/controls.h"
#include "common/platform/filedlg.h"
#include "common/platform/tests/test_support.h"

namespace verta_test {

// Ends the modal loops with a quit request when a dialog or a program would wait for ever.
// A loop that takes the quit request as no event (the framework's event wait does, and so a
// form or a field whose script failed or ran out waits on) would hold the test until the
// test runner's time-out: when the guarded call has not returned kGraceMs after the request,
// the test program says so and ends with a failure at once.
class Watchdog {
 public:
  static constexpr int kGraceMs = 10000;
  explicit Watchdog(int ms) {
    thread_ = std::thread([this, ms] {
      std::unique_lock lock(mu_);
      if (!cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done_; })) {
        fired_ = true;
        plat::post_quit(99);
        if (!cv_.wait_for(lock, std::chrono::milliseconds(kGraceMs), [this] { return done_; })) {
          std::fprintf(stderr,
                       "watchdog: still waiting %d ms after the quit request (a form, field or box whose script "
                       "failed or ran out waits for input that never comes); the test fails here\n",
                       kGraceMs);
          std::fflush(stderr);
          std::_Exit(1);
        }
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
  // True once the time ran out and the quit request was posted (read after the tested call).
  bool fired() const {
    std::lock_guard lock(mu_);
    return fired_;
  }

 private:
  mutable std::mutex mu_;
  std::condition_variable cv_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};


// One event as fw_get_event reported it.
struct Seen {
  int code;
  int key;
  int x, y;
  int slot;
  bool operator==(const Seen&) const = default;
};

// A box or dialog as the answering feed found it: a message box's text, the filter entries
// of a file dialog (and the one selected), or the titles of a dialog's controls.
struct BoxSeen {
  std::string caption;
  std::string text;
  plat::Hwnd owner;
  int selected = -1;
};

struct BoxAnswers {
  std::vector<BoxSeen> seen;
  std::vector<plat::Hwnd> done;
  std::vector<std::string> keys;  // the key combinations that answer each box, in turn
  bool close = false;             // answer with a close request instead
};

inline BoxAnswers& box_answers() {
  static BoxAnswers a;
  return a;
}
inline std::vector<BoxSeen>& boxes_seen() { return box_answers().seen; }

// The input feed that answers boxes: asked whenever the queue would wait (inside a box's or a
// dialog's own loop too), it notes the topmost shown window that is no slot's and presses its
// keys once.
inline int answer_boxes() {
  BoxAnswers& a = box_answers();
  std::vector<plat::Hwnd> tops = plat::screen_windows();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    plat::Hwnd h = *it;
    bool slot = false;
    for (int i = 0; i < kFwSlotCount; ++i) slot = slot || fw_hwnd(static_cast<int16_t>(i)) == h;
    if (slot) continue;
    if (std::find(a.done.begin(), a.done.end(), h) != a.done.end()) return 5;
    BoxSeen b{plat::window_title(h), "", plat::window_owner(h)};
    if (plat::is_message_box(h)) {
      b.text = plat::message_box_text(h);
    } else if (plat::is_file_dialog(h)) {
      plat::Hwnd types = plat::find_child(h, plat::fdlg::types);
      int n = static_cast<int>(plat::send_message(types, plat::cb::get_count));
      for (int i = 0; i < n; ++i) {
        std::string entry;
        plat::send_message(types, plat::cb::get_lb_text, static_cast<plat::WParam>(i),
                           reinterpret_cast<plat::LParam>(&entry));
        b.text += (i ? "|" : "") + entry;
      }
      b.selected = static_cast<int>(plat::send_message(types, plat::cb::get_cur_sel));
    } else {
      for (plat::Hwnd c : plat::child_windows(h)) {
        if (!b.text.empty()) b.text += "|";
        b.text += plat::window_title(c);
      }
    }
    a.seen.push_back(b);
    a.done.push_back(h);
    if (a.close) plat::input_close(h);
    for (const std::string& k : a.keys) plat::press_keys(k);
    return 0;
  }
  return 5;
}

// Answers every box from here on with the key combinations given.
inline void answer_boxes_with(std::vector<std::string> keys) {
  box_answers() = BoxAnswers{};
  box_answers().keys = std::move(keys);
  plat::set_input_feed(answer_boxes);
}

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
    plat::set_input_feed(nullptr);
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
