// Tests of the task runner: every task runs once, each after those it waits for, on one thread
// or several; a failing task's exception comes back; waits on a later task are refused.
#include "output/drawings/tsk_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Shapes of tasks, each checked on 1 to 4 threads: every task runs once, and only when every
// task it waits for has run to its end.
TEST(TskRunner, EachTaskOnceAfterThoseItWaitsFor) {
  struct Case {
    const char* what;
    std::vector<std::vector<uint32_t>> waits_for;
  };
  std::vector<Case> cases;
  cases.push_back({"none", {}});
  cases.push_back({"free of one another", std::vector<std::vector<uint32_t>>(200)});
  {
    // One long chain: the other threads find nothing and sleep until the last task frees
    // the fan that closes it.
    Case c{"a chain, then a fan after its end", {}};
    c.waits_for.emplace_back();
    for (uint32_t k = 1; k < 300; ++k) c.waits_for.push_back({k - 1});
    for (int k = 0; k < 100; ++k) c.waits_for.push_back({299});
    cases.push_back(c);
  }
  {
    // A pseudo-random mesh: each task waits for up to three earlier ones.
    Case c{"a mesh", {}};
    uint32_t x = 12345;
    for (uint32_t k = 0; k < 2000; ++k) {
      std::vector<uint32_t> w;
      for (int i = 0; i < 3 && k > 0; ++i) {
        x = x * 1103515245u + 12345u;
        const uint32_t j = (x >> 8) % k;
        if (std::find(w.begin(), w.end(), j) == w.end() && (x & 1) != 0) w.push_back(j);
      }
      c.waits_for.push_back(w);
    }
    cases.push_back(c);
  }
  for (const Case& c : cases)
    for (int threads = 1; threads <= 4; ++threads) {
      const size_t n = c.waits_for.size();
      std::unique_ptr<std::atomic<int>[]> runs(new std::atomic<int>[n]);
      for (size_t k = 0; k < n; ++k) runs[k] = 0;
      std::atomic<int> early{0};
      tsk_run_after(c.waits_for, threads, [&](size_t k) {
        for (uint32_t j : c.waits_for[k])
          if (runs[j].load() != 1) ++early;
        volatile double spend = 0;  // a task of some work, so that threads meet
        for (int i = 0; i < 2000; ++i) spend = spend + i;
        ++runs[k];
      });
      EXPECT_EQ(early.load(), 0) << c.what << ", " << threads << " threads";
      for (size_t k = 0; k < n; ++k) ASSERT_EQ(runs[k].load(), 1) << c.what << ", " << threads << " threads, task " << k;
    }
}

// A task that throws: its exception comes back from the run, no task waiting for it runs, and
// the runner runs the next tasks as before.
TEST(TskRunner, FailingTaskIsThrownAgain) {
  std::vector<std::vector<uint32_t>> waits_for(50);
  for (uint32_t k = 41; k < 50; ++k) waits_for[k] = {40};
  for (int threads = 1; threads <= 4; ++threads) {
    std::atomic<int> after{0};
    EXPECT_THROW(tsk_run_after(waits_for, threads,
                               [&](size_t k) {
                                 if (k == 40) throw std::runtime_error("task 40");
                                 if (k > 40) ++after;
                               }),
                 std::runtime_error)
        << threads << " threads";
    EXPECT_EQ(after.load(), 0) << threads << " threads";
    std::atomic<int> runs{0};
    tsk_run_after(waits_for, threads, [&](size_t) { ++runs; });
    EXPECT_EQ(runs.load(), 50) << threads << " threads";
  }
}

// Waits that could never be met (a task waiting for itself or for a later one) are refused
// before any task runs.
TEST(TskRunner, WaitOnItselfOrLaterRefused) {
  for (const std::vector<std::vector<uint32_t>>& waits_for :
       {std::vector<std::vector<uint32_t>>{{}, {1}}, std::vector<std::vector<uint32_t>>{{1}, {}}}) {
    int runs = 0;
    EXPECT_THROW(tsk_run_after(waits_for, 2, [&](size_t) { ++runs; }), std::invalid_argument);
    EXPECT_EQ(runs, 0);
  }
}

}  // namespace
