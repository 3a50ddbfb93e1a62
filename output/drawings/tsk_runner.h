// Task runner: numbered tasks, each run after the earlier ones it waits for, on several threads
// at once; the threads are kept, asleep, from one run to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Runs task(k) for every k below waits_for.size(), each after every task waits_for[k] names
// (each an earlier task, below k), on up to `threads` threads at once counting the caller's,
// those that the longest chains of tasks wait for first. Returns when every task has run.
// Throws std::invalid_argument, running nothing, when a task waits for itself or a later one.
// When a task throws, the tasks not yet begun are not run and the first exception is thrown
// again here once the others have returned.
void tsk_run_after(const std::vector<std::vector<uint32_t>>& waits_for, int threads,
                   const std::function<void(size_t)>& task);
