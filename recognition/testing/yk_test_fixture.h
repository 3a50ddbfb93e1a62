// Test fixture of the recognition program: the calculation's fixture (a temporary
// installation C:\ODRIX4 with its data folder C:\ODRIX4\DATA\ and project 1, fresh framework
// and platform state) with the storage layer configured for the recognition program and
// fresh projection and recognition state; and an injected clock and generator for the run.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/driver/warn.h"
#include "common/framework/v3d_view.h"
#include "common/platform/memory.h"
#include "recognition/auto_elements.h"
#include "recognition/auto_run.h"
#include "recognition/testing/yk_building.h"
#include "common/platform/tests/test_support.h"

namespace yk_test {

class YkTest : public calc_test::CalcTest {
 protected:
  static constexpr const char* kLog = "c/ODRIX4/YUSKO.LOG";

  void SetUp() override {
    CalcTest::SetUp();
    auto_run().project = 1;
  }

  void fresh_state() override {
    CalcTest::fresh_state();
    plat::reset_memory();
    wfc_configure(WfcProgram::recognition);
    v3d_reset_state();
    warn_reset();
    auto_reset_elements();
    auto_reset_run();
  }

  // Back to a fresh start on project 1, as at the start of a process (one case of a table).
  void restart() {
    CalcTest::restart();
    auto_run().project = 1;
  }

  std::string log() {
    wfc_log_flush();  // the lines the run still holds
    return get(kLog);
  }

#ifdef YUSK4_PATH
  // Runs the built program (by default the recognition program) headless on project 1 with a
  // script (none when empty), writing its end screenshot when a path is given; its exit code.
  int run_program(const std::string& script, const std::string& screenshot = "", const char* program = YUSK4_PATH) {
    std::string env = "VERTA_HEADLESS=1 VERTA_ROOT='" + root_ + "' XDG_RUNTIME_DIR='" + root_ + "' ";
    if (!script.empty()) {
      put("script.txt", script);
      env += "VERTA_SCRIPT='" + root_ + "/script.txt' ";
    }
    if (!screenshot.empty()) env += "VERTA_SCREENSHOT='" + screenshot + "' ";
    const std::string cmd = env + "'" + program + "' 1 > '" + root_ + "/out.txt' 2>&1";
    const int status = verta_test::run_command(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status);
  }
#endif
};

// The run's clock at 2026-12-13 09:05:07 in the local time of the tests' zone, UTC.
inline std::time_t fixed_clock() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 13;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  return timegm(&t);
}

// A generator that gives 13, 1, 2, 3, 47, 58, 69, 70, 81 and then 0 after every seeding; the
// last seed is kept.
struct FixedDraws {
  static inline size_t next = 0;
  static inline unsigned seed = 0;
  static void reseed(unsigned s) {
    seed = s;
    next = 0;
  }
  static int draw() {
    static constexpr int kDraws[] = {13, 1, 2, 3, 47, 58, 69, 70, 81};
    return next < std::size(kDraws) ? kDraws[next++] : 0;
  }
};

// Sets the fixed clock and generator for the run and the local time zone to UTC; unset puts
// the zone back to the process's.
inline void inject_run_sources(bool on) {
  if (on) {
    setenv("TZ", "UTC", 1);
    auto_run().clock = fixed_clock;
    auto_run().seed = FixedDraws::reseed;
    auto_run().draw = FixedDraws::draw;
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace yk_test
