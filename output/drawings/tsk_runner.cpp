// Task runner: numbered tasks, each run after the earlier ones it waits for, on several threads
// at once. A task takes some microseconds: a thread goes on at once with a task the one it has
// just run set free; one that finds none spins a moment, then sleeps until a task is set free
// or the last is done, leaving its core to the rest of the process.
#include "output/drawings/tsk_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <queue>
#include <stdexcept>
#include <thread>

namespace {

// A moment's pause of a thread that spins.
inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

// Looks for a task this many times, a few pauses apart (some microseconds in all), before it
// sleeps: a task set free at once is taken without a sleep and a wake, while a thread left
// with nothing for longer no longer takes a core another thread of the process could use.
constexpr int kSpins = 64;
constexpr int kPausesASpin = 8;

// Threads kept for running tasks at once, asleep between runs: a report runs thousands.
class Crew {
 public:
  // Runs job on this thread and on so many more at once; returns when every one has returned.
  // A thread that comes to the job after this one's returned from it leaves it alone: the job
  // is done with the threads that came to it.
  static void run(int more, const std::function<void()>& job) {
    Crew& c = crew();
    {
      const std::lock_guard lock(c.m_);
      while (static_cast<int>(c.threads_.size()) < more) c.threads_.emplace_back([&c] { c.serve(); });
      c.job_ = &job;
      c.wanted_ = more;
      c.taken_ = 0;
    }
    c.wake_.notify_all();
    job();
    std::unique_lock lock(c.m_);
    c.job_ = nullptr;
    c.returned_.wait(lock, [&] { return c.busy_ == 0; });
  }

 private:
  static Crew& crew() {
    static Crew c;
    return c;
  }
  ~Crew() {
    {
      const std::lock_guard lock(m_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  void serve() {
    std::unique_lock lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || (job_ != nullptr && taken_ < wanted_); });
      if (stop_) return;
      const std::function<void()>* job = job_;
      ++taken_;
      ++busy_;
      lock.unlock();
      (*job)();
      lock.lock();
      if (--busy_ == 0) returned_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable wake_, returned_;
  std::vector<std::thread> threads_;
  const std::function<void()>* job_ = nullptr;
  int wanted_ = 0, taken_ = 0, busy_ = 0;
  bool stop_ = false;
};

}  // namespace

void tsk_run_after(const std::vector<std::vector<uint32_t>>& waits_for, int threads,
                   const std::function<void(size_t)>& task) {
  const size_t n = waits_for.size();
  for (size_t k = 0; k < n; ++k)
    for (uint32_t j : waits_for[k])
      if (j >= k) throw std::invalid_argument("a task waits for itself or a later task");
  // Those waiting for each task.
  std::vector<uint32_t> first(n + 1, 0), then;
  for (const auto& w : waits_for)
    for (uint32_t j : w) ++first[j + 1u];
  for (size_t k = 0; k < n; ++k) first[k + 1] += first[k];
  then.resize(first[n]);
  {
    std::vector<uint32_t> at(first.begin(), first.end() - 1);
    for (size_t k = 0; k < n; ++k)
      for (uint32_t j : waits_for[k]) then[at[j]++] = static_cast<uint32_t>(k);
  }
  // The longest run of tasks each waiting for the one before that starts at each: the longer,
  // the sooner a task is taken (the others can wait), the first first of those alike.
  std::vector<uint32_t> level(n, 1);
  for (size_t k = n; k-- > 0;)
    for (uint32_t t = first[k]; t < first[k + 1]; ++t) level[k] = std::max(level[k], level[then[t]] + 1);
  auto later = [&](uint32_t a, uint32_t b) { return level[a] != level[b] ? level[a] < level[b] : a > b; };
  std::vector<std::atomic<uint32_t>> left(n);
  std::priority_queue<uint32_t, std::vector<uint32_t>, decltype(later)> ready(later);
  for (size_t k = 0; k < n; ++k) {
    left[k].store(static_cast<uint32_t>(waits_for[k].size()), std::memory_order_relaxed);
    if (waits_for[k].empty()) ready.push(static_cast<uint32_t>(k));
  }
  std::mutex busy;  // held while ready is read or changed, or failed set
  std::atomic<size_t> waiting{ready.size()}, finished{0};
  std::atomic<bool> failing{false};
  std::exception_ptr failed;
  // A thread with no task spins a moment, then sleeps until one is set free or the last done.
  std::atomic<uint32_t> news{0};
  std::atomic<int> sleeping{0};
  auto tell = [&] {
    news.fetch_add(1);
    if (sleeping.load() > 0) news.notify_all();
  };
  auto work = [&] {
    std::vector<uint32_t> freed;
    uint32_t k = 0;
    bool have = false;
    int spins = 0;
    for (;;) {
      if (!have) {
        if (finished.load(std::memory_order_acquire) == n) return;
        if (waiting.load(std::memory_order_acquire) == 0) {
          if (++spins < kSpins) {
            for (int p = 0; p < kPausesASpin; ++p) spin_pause();
            continue;
          }
          spins = 0;
          // Asleep only while nothing has been told since it last looked: a task set free or
          // the last done after `seen` was read wakes it, or keeps it from sleeping at all.
          const uint32_t seen = news.load();
          if (waiting.load() != 0 || finished.load() == n) continue;
          sleeping.fetch_add(1);
          news.wait(seen);
          sleeping.fetch_sub(1);
          continue;
        }
        {
          const std::lock_guard lock(busy);
          if (!ready.empty()) {
            k = ready.top();
            ready.pop();
            waiting.fetch_sub(1, std::memory_order_relaxed);
            have = true;
          }
        }
        if (!have) continue;
        spins = 0;
      }
      if (!failing.load(std::memory_order_relaxed)) {
        try {
          task(k);
        } catch (...) {
          const std::lock_guard lock(busy);
          if (!failed) failed = std::current_exception();
          failing = true;
        }
      }
      freed.clear();
      for (uint32_t t = first[k]; t < first[k + 1u]; ++t)
        if (left[then[t]].fetch_sub(1, std::memory_order_acq_rel) == 1) freed.push_back(then[t]);
      have = !freed.empty();
      if (have) {
        // The first it set free it runs itself; the rest go to the others.
        std::sort(freed.begin(), freed.end(), [&](uint32_t a, uint32_t b) { return later(b, a); });
        k = freed.front();
        if (freed.size() > 1) {
          {
            const std::lock_guard lock(busy);
            for (size_t f = 1; f < freed.size(); ++f) ready.push(freed[f]);
            waiting.fetch_add(freed.size() - 1, std::memory_order_release);
          }
          tell();
        }
      }
      if (finished.fetch_add(1, std::memory_order_acq_rel) + 1 == n) tell();
    }
  };
  if (n == 0) return;
  Crew::run(std::max(threads, 1) - 1, work);
  if (failed) std::rethrow_exception(failed);
}
