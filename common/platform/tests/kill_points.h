// Test support for the kill tests: which of a run's calls a test kills the program at. A
// count run (VERTA_FAULT_COUNT with VERTA_FAULT_SHAPES) gives every call its shape, where in
// the program it is made; calls of one shape leave alike what the recovery finds (a table's
// records cut at another length, another of the commit's side files left), so that killing
// at each of them repeats one case. Every shape is killed at its first and its last call, and
// where it repeats, at calls spread evenly between them.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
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
// the last (none is hit: the run ends whole). The shards take the points in turn, so that each
// holds calls from the whole run.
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

// A name with each run of digits as one N: the files a kill leaves are told apart by what they
// are (a side file, a mark, a project's folder), not by the number drawn for them.
inline std::string numbers_blanked(const std::string& name) {
  std::string out;
  for (const char c : name)
    if (!(c >= '0' && c <= '9')) out += c;
    else if (out.empty() || out.back() != 'N') out += 'N';
  return out;
}

// What a kill left, by its shape, that one run of the suite has already handed to the
// sanitised program (a start of it costs some ten of an optimised one): each shape once in the
// whole run, whichever shard meets it first, rather than once in each shard. The shards of a
// test share a file named by `key` in the run's folder VERTA_TEST_RUN_DIR (test.sh makes one
// for each run and removes it at the end); without that folder each instance keeps its own.
class SanitisedShapes {
 public:
  explicit SanitisedShapes(std::string key) : key_(std::move(key)) {}

  // Whether this shape is the run's first: the caller hands it to the sanitised program.
  bool first(const std::string& shape) {
    if (!seen_.insert(shape).second) return false;
    const char* dir = std::getenv("VERTA_TEST_RUN_DIR");
    if (dir == nullptr || *dir == 0) return true;
    std::string name;  // the key as a file name
    for (const char c : key_) name += (c == '/' || c == ' ') ? '_' : c;
    const std::string file = std::string(dir) + "/" + name + ".shapes";
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) {
      if (fd >= 0) close(fd);
      return true;  // not shared: this shard hands it over itself
    }
    // A line a shape: its hash (the library's string hash, the same in every process).
    const std::string line = std::to_string(std::hash<std::string>{}(shape)) + "\n";
    std::string held = "\n";
    char buf[4096];
    for (ssize_t n; (n = pread(fd, buf, sizeof buf, static_cast<off_t>(held.size() - 1))) > 0;)
      held.append(buf, static_cast<size_t>(n));
    const bool fresh = held.find("\n" + line) == std::string::npos;
    if (fresh) {
      const ssize_t put = write(fd, line.data(), line.size());
      (void)put;  // a note not written only lets another shard hand the shape over as well
    }
    close(fd);  // the lock goes with it
    return fresh;
  }

  // The shapes this instance met.
  size_t met() const { return seen_.size(); }

 private:
  std::string key_;
  std::set<std::string> seen_;
};

}  // namespace verta_test
