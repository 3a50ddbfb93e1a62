// Test support for the kill tests: which of a run's calls a test kills the program at. A
// count run (VERTA_FAULT_COUNT with VERTA_FAULT_SHAPES) gives every call its shape, where in
// the program it is made; calls of one shape leave alike what the recovery finds (a table's
// records cut at another length, another of the commit's side files left), so that killing
// at each of them repeats one case. Every shape is killed at its first and its last call, and
// where it repeats, at calls spread evenly between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace verta_test {

// The shapes of the calls of one kind ("kill": the storage layer's calls, "call": the system
// calls) in the order counted, from the file VERTA_FAULT_SHAPES named.
inline std::vector<std::string> fault_shapes(const std::string& file, const std::string& kind) {
  std::vector<std::string> out;
  std::ifstream in(file);
  std::string k, shape;
  while (in >> k >> shape)
    if (k == kind) out.push_back(shape);
  return out;
}

// The kill points (1 for the first call) of shard `shard` of `shards`, from call `first` on,
// of a run whose calls have these shapes: each shape's first and last call from `first` on,
// and up to per_shape of its calls in all (two at least), spread evenly; then the call after
// the last (none is hit: the run ends whole). The shards take the points in turn, so that each holds calls
// from the whole run.
inline std::vector<int64_t> kill_points(const std::vector<std::string>& shapes, int64_t first, int shard, int shards,
                                        size_t per_shape = 8) {
  std::map<std::string, std::vector<int64_t>> calls_of;
  for (int64_t at = first < 1 ? 1 : first; at <= static_cast<int64_t>(shapes.size()); at++)
    calls_of[shapes[static_cast<size_t>(at - 1)]].push_back(at);
  const size_t most = per_shape < 2 ? 2 : per_shape;
  std::vector<bool> chosen(shapes.size() + 2, false);
  for (const auto& [shape, calls] : calls_of) {
    const size_t n = calls.size();
    if (n <= most) {
      for (const int64_t at : calls) chosen[static_cast<size_t>(at)] = true;
      continue;
    }
    // The j-th of `most` points spread from the first (j = 0) to the last, rounded.
    for (size_t j = 0; j < most; j++)
      chosen[static_cast<size_t>(calls[(j * (n - 1) + (most - 1) / 2) / (most - 1)])] = true;
  }
  chosen[shapes.size() + 1] = true;
  std::vector<int64_t> mine;
  int turn = 0;
  for (size_t at = 1; at < chosen.size(); at++)
    if (chosen[at] && turn++ % shards == shard) mine.push_back(static_cast<int64_t>(at));
  return mine;
}

}  // namespace verta_test
