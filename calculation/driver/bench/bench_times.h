// Benchmark support: runs the registered benchmarks with the usual console output and keeps
// the mean time of each (in its own unit) for the program's verdict on their ratio; counts the
// instructions of a benchmark's work under valgrind's callgrind for the bounds that load on
// the machine cannot move.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <valgrind/callgrind.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Whether a run of a benchmark failed (it said so with SkipWithError, or a bench's own check
// found its work not done): the program then exits 1 whatever its times.
inline bool& failed() {
  static bool f = false;
  return f;
}

// Notes a failure of the benchmark's work, with what failed on stderr.
inline void fail(const std::string& what) {
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  failed() = true;
}

class Keeper : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> times;
  std::map<std::string, double> least;  // over the repetitions: the run least disturbed by a busy machine
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) fail(r.benchmark_name() + ": " + r.error_message);
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      const double t = r.GetAdjustedRealTime();
      times[r.benchmark_name()] = t;
      auto [at, fresh] = least.emplace(r.benchmark_name(), t);
      if (!fresh && t < at->second) at->second = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Counting: a run of the benchmark program under callgrind (count_instructions starts it) has
// VERTA_BENCH_COUNT set to the name of the work whose instructions it counts. Only that work's
// first run is instrumented (callgrind runs with the instrumentation off until asked); the
// program ends when its benchmarks have run, 0 when the work ran and nothing failed.
inline const char* counted_name() { return std::getenv("VERTA_BENCH_COUNT"); }
inline bool& counted_done() {
  static bool done = false;
  return done;
}

// Runs work, the benchmark's work named name; in the counting run of name, the first run's
// instructions are the ones counted.
template <class Work>
void counted(const std::string& name, Work&& work) {
  const char* want = counted_name();
  if (!want || counted_done() || name != want) {
    work();
    return;
  }
  CALLGRIND_START_INSTRUMENTATION;
  work();
  CALLGRIND_STOP_INSTRUMENTATION;
  counted_done() = true;
}

// Runs every benchmark named on the command line (all by default); their mean times by name,
// or with least the shortest of their repetitions. A failed run is noted (failed()). In a
// counting run the program ends here.
inline std::map<std::string, double> run_all(int* argc, char** argv, bool least = false) {
  benchmark::Initialize(argc, argv);
  Keeper keeper;
  benchmark::RunSpecifiedBenchmarks(&keeper);
  benchmark::Shutdown();
  if (counted_name()) {
    std::fflush(stdout);
    std::exit(!failed() && counted_done() ? 0 : 1);
  }
  return least ? keeper.least : keeper.times;
}

// The instructions of one run of the work `name` of this benchmark program, counted by
// valgrind's callgrind on a run of the program itself with the benchmark filter `filter`,
// one iteration each (the work's other runs, the set-up and the rest of the program are not
// instrumented); the same from one run to the next whatever the load on the machine. 0 when
// that run failed or counted nothing (said on stderr).
inline uintmax_t count_instructions(const std::string& name, const std::string& filter) {
  char self[4096];
  const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  if (len <= 0) return 0;
  self[len] = 0;
  char tmpl[] = "/tmp/verta-count-XXXXXX";
  const int fd = mkstemp(tmpl);
  if (fd < 0) return 0;
  close(fd);
  const std::string out = tmpl, log = out + ".log";
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    setenv("VERTA_BENCH_COUNT", name.c_str(), 1);
    const std::string out_arg = "--callgrind-out-file=" + out, log_arg = "--log-file=" + log,
                      filter_arg = "--benchmark_filter=" + filter;
    execlp("valgrind", "valgrind", "--tool=callgrind", "--instr-atstart=no", out_arg.c_str(), log_arg.c_str(), self,
           filter_arg.c_str(), "--benchmark_min_time=0", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  if (pid > 0) waitpid(pid, &status, 0);
  uintmax_t n = 0;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line))  // "totals: 123" (its "summary:" line may hold 0)
    if (line.rfind("totals:", 0) == 0) n = std::strtoull(line.c_str() + 7, nullptr, 10);
  std::remove(out.c_str());
  std::remove(log.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || n == 0) {
    std::fprintf(stderr, "the count of %s under callgrind failed (exit %d)\n", name.c_str(),
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
  }
  return n;
}

// The verdict on the instructions of work against those of its reference: printed, and false
// when either was not counted or the ratio exceeds most.
inline bool instructions_within(const char* what, uintmax_t work, uintmax_t reference, double most) {
  const double ratio = reference > 0 ? static_cast<double>(work) / static_cast<double>(reference) : 0.0;
  const bool ok = work > 0 && reference > 0 && ratio <= most;
  std::printf("%s: %ju against %ju instructions, ratio %.3f (at most %.2f)%s\n", what, work, reference, ratio, most,
              ok ? "" : " FAILED");
  return ok;
}

// A monotonic clock in ms (<chrono> does not compile with the suite's execution character set).
inline double now_ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The processor time of this process in ms, in the program and in the system on its behalf.
// On an idle machine a run that waits for nothing takes as long by this clock as by now_ms;
// on a busy one, the time other processes hold the processor is not counted.
inline double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The processor time a child spent in the program itself (not in the system on its behalf),
// in ms, from what wait4 gave when it was reaped.
inline double user_ms(const rusage& use) {
  return static_cast<double>(use.ru_utime.tv_sec) * 1000.0 + static_cast<double>(use.ru_utime.tv_usec) / 1000.0;
}

// Whether the command line holds the option `flag`, which is taken out of it.
inline bool take_flag(int* argc, char** argv, const char* flag) {
  for (int i = 1; i < *argc; ++i)
    if (std::string(argv[i]) == flag) {
      std::copy(argv + i + 1, argv + *argc + 1, argv + i);  // the rest, and the closing null
      --*argc;
      return true;
    }
  return false;
}

// Figures recorded beside a benchmark (a text file of lines "name value", "#" lines
// comments), by name; empty when the file cannot be read.
inline std::map<std::string, double> read_figures(const std::string& path) {
  std::map<std::string, double> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    char* end = nullptr;
    const double value = std::strtod(line.c_str() + blank + 1, &end);
    if (end != line.c_str() + blank + 1) out[line.substr(0, blank)] = value;
  }
  return out;
}

// Writes the figures to path under the comment lines of head, when the run they come from
// held every other bound (ok) and gave some; says what it did, and false when nothing was
// written.
inline bool record_figures(const std::string& path, const std::string& head, const std::map<std::string, double>& figures,
                           bool ok) {
  if (!ok || figures.empty()) {
    std::fprintf(stderr, "nothing recorded: the run failed\n");
    return false;
  }
  std::ofstream out(path, std::ios::trunc);
  out << head;
  for (const auto& [name, value] : figures) {
    char text[64];
    std::snprintf(text, sizeof text, value == static_cast<double>(static_cast<intmax_t>(value)) ? "%.0f" : "%.1f", value);
    out << name << ' ' << text << '\n';
  }
  if (!out.flush()) {
    std::fprintf(stderr, "the figures could not be written to %s\n", path.c_str());
    return false;
  }
  std::printf("recorded in %s\n", path.c_str());
  return true;
}

// The verdict on a figure against the one recorded: printed, and false when it rose by more
// than `most` (0.2: a fifth) and `slack` or none is recorded. A figure recorded as 0 (calls a
// program did not make) allows only the slack.
inline bool within_recorded(const std::map<std::string, double>& recorded, const std::string& name, double figure,
                            double most, const char* what, double slack = 0) {
  const auto at = recorded.find(name);
  if (at == recorded.end() || at->second < 0) {
    std::printf("%s: %.1f, none recorded (FAILED: record the figures)\n", what, figure);
    return false;
  }
  const double bound = at->second * (1 + most) + slack;
  const bool ok = figure <= bound;
  if (at->second > 0)
    std::printf("%s: %.1f, recorded %.1f: %+.1f %% (at most %.1f)%s\n", what, figure, at->second,
                (figure / at->second - 1) * 100, bound, ok ? "" : " FAILED");
  else
    std::printf("%s: %.1f, recorded 0 (at most %.0f)%s\n", what, figure, slack, ok ? "" : " FAILED");
  return ok;
}

// Valgrind's cachegrind, which counts the instructions a program runs and simulates its
// caches: the same counts from one run to the next whatever the load on the machine. The
// simulated caches are fixed (32 KB first-level instruction and data caches, 8-way, and an
// 8 MB 16-way last level, lines of 64 bytes) rather than read from the processor, so that the
// misses are the same on any machine. Its summary goes to the file log.
inline std::vector<std::string> cachegrind_command(const std::string& log, bool simulate_caches) {
  std::vector<std::string> c = {"valgrind", "--tool=cachegrind", "--cachegrind-out-file=/dev/null", "--log-file=" + log};
  if (simulate_caches)
    c.insert(c.end(), {"--cache-sim=yes", "--I1=32768,8,64", "--D1=32768,8,64", "--LL=8388608,16,64"});
  else
    c.push_back("--cache-sim=no");
  return c;
}

// Replaces this process (a child made to run a program) with the command, then the program
// with its one argument; returns only when nothing could be started.
inline void exec_command(std::vector<std::string> command, const std::string& program, const std::string& arg) {
  command.push_back(program);
  command.push_back(arg);
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
}

// What cachegrind counted of a run, from the summary in its log: the instructions, and the
// misses of the simulated last-level cache in reads (of instructions and data) and in writes
// (0 without the simulation). Instructions 0 when the log holds no summary.
struct Counted {
  uintmax_t instructions = 0, ll_read_misses = 0, ll_write_misses = 0;
};
inline Counted cachegrind_counts(const std::string& log) {
  // The first number after the label on a line of the summary ("I   refs:      1,234,567").
  auto number_after = [](const std::string& line, const char* label, uintmax_t* into) {
    const size_t at = line.find(label);
    if (at == std::string::npos) return;
    uintmax_t n = 0;
    bool digits = false;
    for (size_t i = at + std::string(label).size(); i < line.size(); ++i) {
      if (line[i] >= '0' && line[i] <= '9') {
        n = n * 10 + static_cast<uintmax_t>(line[i] - '0');
        digits = true;
      } else if (line[i] != ',' && digits) {
        break;
      }
    }
    *into = n;
  };
  Counted c;
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    number_after(line, "I   refs:", &c.instructions);
    // "LL misses:  1,234  ( 1,000 rd   + 234 wr)"
    if (line.find("LL misses:") == std::string::npos) continue;
    const size_t open = line.find('(');
    if (open == std::string::npos) continue;
    const std::string parts = line.substr(open);
    number_after(parts, "(", &c.ll_read_misses);
    number_after(parts, "+", &c.ll_write_misses);
  }
  return c;
}

// One timed item of interleaved rounds: its work, with an untimed prepare before and finish
// after each run.
struct Timed {
  std::string name;
  std::function<void()> prepare, work, finish;
};

// Runs the items in rounds, each item once a round in their order, and gives the shortest run
// of each (ms) by name: at least `rounds` rounds, and more until they have taken `seconds` in
// all (at most `most` rounds); the rounds made go to *made when given. On a busy
// machine the shortest run is the one least disturbed, and as the items a ratio compares run
// side by side, bursts of load reach them alike: the verdict holds from one invocation to the
// next. The runs are timed by `clock` (ms), the monotonic clock unless given.
inline std::map<std::string, double> shortest_in_rounds(const std::vector<Timed>& items, int rounds, double seconds,
                                                        int most, int* made = nullptr,
                                                        double (*clock)() = now_ms) {
  std::map<std::string, double> least;
  double total = 0.0;
  int n = 0;
  if (counted_name()) rounds = most = 1;  // a counting run: each work once
  for (; n < most && (n < rounds || total < seconds * 1000.0); ++n)
    for (const Timed& t : items) {
      if (t.prepare) t.prepare();
      const double start = clock();
      counted(t.name, t.work);
      const double ms = clock() - start;
      if (t.finish) t.finish();
      auto [at, fresh] = least.emplace(t.name, ms);
      if (!fresh) at->second = std::min(at->second, ms);
      total += ms;
    }
  if (made) *made = n;
  return least;
}

// What a benchmark's rounds gave: the shortest run of each item by name, the rounds, and
// whether a run failed.
struct Shortest {
  std::map<std::string, double> ms;
  int rounds = 0;
  bool failed = false;
};

// Reports a time worked out beforehand (ms) as the benchmark's one manual time, with the
// runs it is the shortest of as the counter "runs"; for a benchmark registered with
// UseManualTime() and Iterations(1).
inline void report_time(benchmark::State& state, double ms, int runs) {
  for (auto _ : state) state.SetIterationTime(ms / 1000.0);
  state.counters["runs"] = runs;
}

// The time run_all gave benchmark `name` with argument n, 0 when it did not run.
inline double time_of(const std::map<std::string, double>& times, const char* name, int n) {
  const std::string prefix = std::string(name) + "/" + std::to_string(n) + "/";
  for (const auto& [run, time] : times)
    if (run.rfind(prefix, 0) == 0) return time;
  return 0.0;
}

// The bytes of every file of a folder, by name. Each file is read by the system straight into
// its string, sized beforehand: bytes a benchmark later writes from are then memory the system
// has already written to. Bytes placed there by the program itself are not: on a virtual
// machine whose guest system maps a process's pages for itself apart, the first write from
// each such page costs the system a fault (an 89 MB file took some 150 ms to write instead of
// 10 ms), which would count a cost of the benchmark's own memory in a floor.
inline std::map<std::string, std::string> folder_files(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::string& bytes = out[e.path().filename().string()];
    const int fd = open(e.path().c_str(), O_RDONLY);
    if (fd < 0) continue;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (ssize_t r; got < bytes.size() && (r = read(fd, bytes.data() + got, bytes.size() - got)) > 0;)
      got += static_cast<size_t>(r);
    // A file that grew while read is read to its end; one that shrank keeps what it held.
    for (char chunk[65536]; got == bytes.size();) {
      const ssize_t r = read(fd, chunk, sizeof chunk);
      if (r <= 0) break;
      bytes.append(chunk, static_cast<size_t>(r));
      got = bytes.size();
    }
    bytes.resize(got);
    close(fd);
  }
  return out;
}

// Writes back what the file system holds of the files below folder, so that a timed run
// starts with nothing of an earlier run waiting to go to the disk: the kernel would slow the
// run's writes, and the removal of files, by what is left waiting.
inline void settle(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  syncfs(fd);
  close(fd);
}

// Writes bytes to the file rel below root, making its folders.
inline void put_file(const std::string& root, const std::string& rel, const std::string& bytes) {
  const std::filesystem::path p = std::filesystem::path(root) / rel;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A temporary installation C:\ODRIX4 with its data folder and an empty project 1, made the
// root of the suite's paths; its folder, for the caller to remove. With `at`, the
// installation goes into that folder instead.
inline std::string temp_installation(const std::string& at = "") {
  char tmpl[] = "/tmp/verta-bench-XXXXXX";
  const std::string root = at.empty() ? std::string(mkdtemp(tmpl)) : at;
  setenv("VERTA_ROOT", root.c_str(), 1);
  put_file(root, "windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
  put_file(root, "c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n");
  put_file(root, "c/ODRIX4/DATA/WBUK.DAT", "1");
  std::filesystem::create_directories(root + "/c/ODRIX4/DATA/zd001");
  return root;
}

}  // namespace bench
