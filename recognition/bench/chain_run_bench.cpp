// The whole chain of the built programs (headless) on generated box buildings: the recognition,
// then every step of the calculation (steps 0 to 8, the ultimate strength and the foundation)
// through its dialog to "ENDSIM", on n x n spans of 6000 by 4000, three storeys of 3000, a
// 180 wall on every span and a slab in every bay. The input tables are written before each
// run and are not timed.
//
// The bounds are on what load cannot move, counted on more runs of each building after the
// timed rounds (the processor has no counters to read on the virtual machines this runs on,
// and the processor time of a program moves with load by as much as a third there):
// - the instructions each of the two programs runs, counted by valgrind's cachegrind;
// - the misses of the last-level cache in reads and, apart, in writes, in cachegrind's
//   simulation of a fixed cache on the same run: work that loads memory from all over costs
//   time and few instructions (apart, so that the many misses of the tables' bytes written
//   do not hide a rise of the misses in reads);
// - the system calls each program makes that read (read, pread64, readv, ...) and the bytes
//   they return, that write (write, pwrite64, writev, ...), wait for the disk (fsync,
//   fdatasync, ...), rename and unlink, sleep (nanosleep, clock_nanosleep) and block (poll,
//   select, futex, flock, wait4, ...), counted by strace on one more run: a read of what the
//   program already holds, a wait for the disk or a sleep costs time and few or no
//   instructions of the program;
// - the instructions of the journal's work at each table write, counted apart by valgrind's
//   callgrind on one more run: every instruction run within the calls the tables make to
//   wfc_journal_writing (the sums the journal keeps of each table it covers, ROLLBACK.SUM, what
//   a replay judges a table by) and, apart, to wfc_journal_cover (the old bytes it keeps, and
//   what the sums take of them). They are a few per cent of the program's instructions, so the
//   sums worked twice would pass the bound on the whole;
// - the times each program gave up the processor to wait (its voluntary context switches, from
//   wait4), the least of the timed runs: any wait of the program, for the disk, a sleep, a lock
//   or a pipe, is one; load on the machine takes the processor from a program without it
//   waiting (involuntary switches, not counted).
// The program exits 1 when any of these for either program on 10 x 10, 20 x 20 or 40 x 40
// spans rises by more than a fifth over the one recorded in chain_run_bench.figures beside this
// file (a call recorded as 0 allows none; the voluntary switches, a few a run, are allowed a
// fifth and kSwitchSlack more; --record writes the file anew from the run), when a run of the
// chain fails (a program's exit not 0, no "ENDSIM"), when
// the two programs' instructions on 40 x 40 are more than 4.5 times those on 20 x 20 (four
// times the cells), or when the larger of the two programs' peak memories exceeds 1.5 times
// the bytes of the tables the run writes. The processor time of each program (from wait4, the
// least of the timed runs) is printed for information.
//
// For information, the wall time of the chain against floors measured in the same run and
// fixed by the data alone: every input table read once and the element table (WL_ELM) as the
// recognition leaves it read once, and every table the two programs leave written once at its
// final size, each file from its start in one sequential pass with the bytes the first run left
// (reads land in one reused megabyte and writes come from bytes held, read into memory by the
// system beforehand, so the first touch of fresh memory is not in it); the same passes with as
// much fresh memory touched as the tables hold, asked for huge pages as the programs ask for
// their large blocks; and the older floor of as many bytes as the two programs read and wrote
// (the totals of their read and write calls). Load on the machine moves these ratios by up to
// twice, so none is a bound.
// Each timed run starts with nothing of the earlier runs left to write back to the disk.
// The runs are timed in rounds, one run of each a round, and every time is the shortest of at
// least five rounds, and of more until they have taken a second.
//
// With --huge the chain also runs on 100 x 100 spans of five storeys (WL_ELM alone is then
// about 800 MB, and a round takes some ten seconds more); its counts are bounded only when
// figures for it are recorded.
//
//   chain_run_bench [--huge] [--record] [benchmark options]
//   chain_run_bench --write-building SPANS STOREYS DIR
//       lays out an installation in DIR (a new folder) with the box building of SPANS x SPANS
//       spans and STOREYS storeys as project 1 and the calculation's script, and says how to
//       run the chain on it; nothing is timed.
//
// Built by an optimised configuration with VERTA_BENCH=ON as the target chain_run_bench.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calculation/driver/bench/bench_project.h"
#include "calculation/driver/bench/bench_times.h"
#include "common/platform/clipboard.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "recognition/testing/yk_building.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTiny = 10, kSmall = 20, kLarge = 40, kStoreys = 3;
constexpr int kHuge = 100, kHugeStoreys = 5;  // on demand (--huge)
constexpr double kMaxGrowth = 4.5, kMaxMemory = 1.5;
constexpr double kMostRise = 0.2;  // of a count against the figure recorded
constexpr const char* kFiguresHead =
    "# What the recognition and the calculation do on box buildings of n x n spans and three\n"
    "# storeys (<what>/<program>/n): instructions, in millions, and misses of the last-level\n"
    "# cache in reads and in writes (ll_read_misses, ll_write_misses), in thousands, counted by\n"
    "# valgrind's cachegrind with a fixed simulated cache; the system calls that write, wait for\n"
    "# the disk, rename, unlink, sleep and block (writes, syncs, renames, unlinks, sleeps, blocks),\n"
    "# and the calls that read and the kilobytes they returned (reads, read_kib), counted by strace;\n"
    "# the instructions within the calls to the journal's sums and to its cover of old bytes\n"
    "# (sums, covers), in thousands, counted by callgrind; the voluntary context switches, the\n"
    "# least of the timed runs (waits).\n"
    "# Written by chain_run_bench --record; chain_run_bench fails when a figure rises by more\n"
    "# than a fifth (a 0 allows none).\n";

// The system calls counted, by the kind of figure they count in.
constexpr std::pair<const char*, const char*> kCalls[] = {
    {"read", "reads"},            {"pread64", "reads"},         {"readv", "reads"},       {"preadv", "reads"},
    {"preadv2", "reads"},
    {"write", "writes"},          {"pwrite64", "writes"},       {"writev", "writes"},     {"pwritev", "writes"},
    {"pwritev2", "writes"},       {"copy_file_range", "writes"}, {"sendfile", "writes"},   {"fsync", "syncs"},
    {"fdatasync", "syncs"},       {"sync", "syncs"},            {"syncfs", "syncs"},      {"sync_file_range", "syncs"},
    {"msync", "syncs"},           {"rename", "renames"},        {"renameat", "renames"},  {"renameat2", "renames"},
    {"unlink", "unlinks"},        {"unlinkat", "unlinks"},      {"nanosleep", "sleeps"},  {"clock_nanosleep", "sleeps"},
    {"poll", "blocks"},           {"ppoll", "blocks"},          {"select", "blocks"},     {"pselect6", "blocks"},
    {"epoll_wait", "blocks"},     {"epoll_pwait", "blocks"},    {"futex", "blocks"},      {"flock", "blocks"},
    {"wait4", "blocks"},          {"waitid", "blocks"}};
constexpr const char* kCallKinds[] = {"reads", "writes", "syncs", "renames", "unlinks", "sleeps", "blocks"};
// The functions through which the tables hand the journal what they write, for its sums, and
// the range they are about to write over, for its old bytes: the instructions within the calls
// to each are that work's (figures "sums" and "covers").
constexpr std::pair<const char*, const char*> kJournalEntries[] = {{"sums", "wfc_journal_writing("},
                                                                  {"covers", "wfc_journal_cover("}};
// The voluntary context switches a program is allowed above a fifth over its figure: a run
// makes a few (4 to 7), and a wait of the system now and then (a page of a file read back from
// the disk) is not a slowdown of the program; a wait at every table open is hundreds.
constexpr double kSwitchSlack = 20;
constexpr int kRuns = 5, kMostRuns = 200;
constexpr double kSeconds = 1.0;

// The calculation's dialog: every step (全マーク), 保有水平耐力 and 基礎, then 実行.
constexpr const char* kEveryStep =
    "timeout 3600000\nwindow Computation\nctl-click #100\nctl-click #1010\nctl-check #1011 1\nctl-click #1\n";

// An installation with project 1, made the root of the suite's paths and of the programs'
// clipboard; the temporary one of the benchmark is removed at the end.
struct Project {
  std::string root;
  std::string folder;
  bool keep = false;
  explicit Project(const std::string& at = "") : root(bench::temp_installation(at)), keep(!at.empty()) {
    folder = root + "/c/ODRIX4/DATA/zd001";
    bench::put_file(root, "vorn4.script", kEveryStep);
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    setenv("VERTA_HEADLESS", "1", 1);
    unsetenv("VERTA_SYNC");  // the programs as they are set up: the waits for the disk counted are none
    wfc_configure(WfcProgram::recognition);
    wfc_init();
    wfc_select(1);
  }
  ~Project() {
    if (keep)
      wfc_close_all();
    else
      bench::remove_installation(root);
  }
};

bool g_huge = false;  // --huge: the chain on kHuge spans too

// The buildings timed, by their spans; each has kStoreys storeys but the huge one.
std::vector<int> buildings() {
  std::vector<int> n = {kTiny, kSmall, kLarge};
  if (g_huge) n.push_back(kHuge);
  return n;
}
int storeys_of(int n) { return n == kHuge ? kHugeStoreys : kStoreys; }

Project* g_project = nullptr;
Project& project() {
  if (!g_project) g_project = new Project();
  return *g_project;
}

// How a program is run: as it is, under cachegrind (its instructions and cache misses
// counted), under strace (its system calls counted) or under callgrind (the journal's work
// counted).
enum class How { timed, counted, traced, journal };

// What a program's run took: its exit status, wall time, peak resident memory and the bytes
// and calls of its reads and writes (from /proc before it is reaped; 0 where not readable).
struct Ran {
  int status = -1;
  double ms = 0, user_ms = 0;  // wall time; processor time in the program itself
  uintmax_t waits = 0;         // voluntary context switches
  bench::Counted counted;      // under cachegrind (0 when not)
  std::map<std::string, uintmax_t> calls;  // under strace: the calls of each kind of kCallKinds
  uintmax_t read_bytes = 0;                // under strace: the bytes the calls that read returned
  std::map<std::string, uintmax_t> journal;  // under callgrind: the instructions of each of kJournalEntries
  uintmax_t peak = 0;
  uintmax_t rchar = 0, wchar = 0, syscr = 0, syscw = 0;
};

void read_io(pid_t pid, Ran& r) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  uintmax_t value = 0;
  while (in >> key >> value) {
    if (key == "rchar:") r.rchar = value;
    if (key == "wchar:") r.wchar = value;
    if (key == "syscr:") r.syscr = value;
    if (key == "syscw:") r.syscw = value;
  }
}

// strace's command tracing the calls of kCalls of a program and all its threads into log, one
// line a call (no bytes of the data shown); the calls are stopped at through a filter in the
// kernel, the others run as they are.
std::vector<std::string> strace_command(const std::string& log) {
  std::string calls = "trace=";
  for (const auto& [call, kind] : kCalls) calls += std::string(call) + ",";
  calls.pop_back();
  return {"strace", "--seccomp-bpf", "-f", "-qq", "-s", "0", "-e", "signal=none", "-o", log, "-e", calls};
}

// The calls of each kind in strace's trace in log, and the bytes the calls that read returned.
// A line is "[pid] call(arguments) = result", or a call cut by another thread's,
// "[pid] call(arguments <unfinished ...>" then "[pid] <... call resumed>...) = result": a call
// is counted where it starts, its result taken where it is given. Every kind there, 0 when not
// called; empty when the log holds no call of a traced program (or cannot be read).
std::map<std::string, uintmax_t> traced_calls(const std::string& log, uintmax_t* read_bytes) {
  std::map<std::string, std::string> kind_of;
  for (const auto& [call, kind] : kCalls) kind_of[call] = kind;
  std::map<std::string, uintmax_t> out;
  *read_bytes = 0;
  std::ifstream in(log);
  std::string line;
  bool any = false;
  while (std::getline(in, line)) {
    size_t at = line.find_first_not_of("0123456789 ");  // the pid, with -f
    if (at == std::string::npos) continue;
    std::string call;
    bool starts = true;
    if (line.compare(at, 5, "<... ") == 0) {
      const size_t to = line.find(" resumed>", at + 5);
      if (to == std::string::npos) continue;
      call = line.substr(at + 5, to - at - 5);
      starts = false;
    } else {
      const size_t open = line.find('(', at);
      if (open == std::string::npos) continue;
      call = line.substr(at, open - at);
    }
    const auto kind = kind_of.find(call);
    if (kind == kind_of.end()) continue;
    any = true;
    if (starts) out[kind->second] += 1;
    if (kind->second == std::string("reads") && line.find("<unfinished", at) == std::string::npos) {
      // The result: after the last " = " that follows the closing parenthesis and blanks
      // (an error's text after it holds parentheses of its own).
      for (size_t eq = line.rfind(" = "); eq != std::string::npos && eq > 0; eq = line.rfind(" = ", eq - 1)) {
        const size_t before = line.find_last_not_of(' ', eq);
        if (before == std::string::npos || line[before] != ')') continue;
        const long long got = std::strtoll(line.c_str() + eq + 3, nullptr, 10);
        if (got > 0) *read_bytes += static_cast<uintmax_t>(got);
        break;
      }
    }
  }
  if (any)
    for (const char* kind : kCallKinds) out[kind] += 0;
  return out;
}

// Callgrind's command counting the instructions of a program into files named by prefix and
// the pid of each process, names and places written out in full.
std::vector<std::string> callgrind_command(const std::string& prefix, const std::string& log) {
  return {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + prefix + ".%p", "--log-file=" + log,
          "--compress-strings=no", "--compress-pos=no"};
}

// The instructions within the calls to each function of kJournalEntries from outside it, by
// its figure, in every file callgrind wrote with prefix (a process each; removed after): the
// cost callgrind gives each such call, every instruction run within it, the function's own and
// those of what it calls. 0 for a function no file holds a call to.
std::map<std::string, uintmax_t> journal_instructions(const std::string& prefix) {
  std::map<std::string, uintmax_t> total;
  for (const auto& [figure, entry] : kJournalEntries) total[figure] = 0;
  const fs::path folder = fs::path(prefix).parent_path();
  const std::string stem = fs::path(prefix).filename().string() + ".";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(stem, 0) == 0) files.push_back(e.path());
  for (const fs::path& file : files) {
    std::ifstream in(file);
    std::string line, fn, cfn;
    const char* counting = nullptr;  // on the line after "calls=" of a call counted: its figure
    while (std::getline(in, line)) {
      if (counting) {
        // "position cost": the instructions of the call, all within it.
        const size_t blank = line.find(' ');
        if (blank != std::string::npos) total[counting] += std::strtoull(line.c_str() + blank + 1, nullptr, 10);
        counting = nullptr;
      } else if (line.rfind("fn=", 0) == 0) {
        fn = line.substr(3);
      } else if (line.rfind("cfn=", 0) == 0) {
        cfn = line.substr(4);
      } else if (line.rfind("calls=", 0) == 0) {
        for (const auto& [figure, entry] : kJournalEntries)
          if (cfn.rfind(entry, 0) == 0 && fn.rfind(entry, 0) != 0) counting = figure;
      }
    }
    std::error_code ec;
    fs::remove(file, ec);
  }
  return total;
}

// Runs the program on project 1, its output into out.txt of the root, with the script when
// given; counted under valgrind's cachegrind or traced under strace as `how` says.
Ran run_program(const char* path, const std::string& script = "", How how = How::timed) {
  const Project& p = project();
  const std::string out = p.root + "/out.txt", log = p.root + "/counts.txt";
  Ran r;
  const double start = bench::now_ms();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 1), dup2(fd, 2);
    if (script.empty())
      unsetenv("VERTA_SCRIPT");
    else
      setenv("VERTA_SCRIPT", script.c_str(), 1);
    if (how == How::counted) bench::exec_command(bench::cachegrind_command(log, true), path, "1");
    if (how == How::traced) bench::exec_command(strace_command(log), path, "1");
    if (how == How::journal) bench::exec_command(callgrind_command(p.root + "/callgrind", log), path, "1");
    if (how == How::timed) execl(path, path, "1", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return r;
  siginfo_t info{};
  waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
  r.ms = bench::now_ms() - start;
  read_io(pid, r);
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.peak = static_cast<uintmax_t>(use.ru_maxrss) * 1024;
  r.user_ms = bench::user_ms(use);
  r.waits = static_cast<uintmax_t>(use.ru_nvcsw);
  if (how == How::counted) r.counted = bench::cachegrind_counts(log);
  if (how == How::traced) r.calls = traced_calls(log, &r.read_bytes);
  if (how == How::journal) r.journal = journal_instructions(p.root + "/callgrind");
  return r;
}

// The recognition, then the calculation's every step; false unless both end with 0 and the
// calculation leaves "ENDSIM".
bool run_chain(Ran* recognition = nullptr, Ran* calculation = nullptr, How how = How::timed) {
  plat::clipboard_set_text("START");
  const Ran a = run_program(YUSK4_PATH, "", how);
  const Ran b = a.status == 0 ? run_program(VORN4_PATH, project().root + "/vorn4.script", how) : Ran{};
  if (recognition) *recognition = a;
  if (calculation) *calculation = b;
  return a.status == 0 && b.status == 0 && plat::clipboard_get_text().value_or("") == "ENDSIM";
}

// The project folder emptied and the building of n x n spans written into it.
void write_building(int n, int storeys = kStoreys) {
  Project& p = project();
  wfc_close_all();
  for (const auto& e : fs::directory_iterator(p.folder)) fs::remove_all(e.path());
  yk_test::write_box_input(n, n, storeys);
  wfc_close_all();
  wfc_commit();  // the programs find the input committed, not under way
}

// Writes back what the file system holds of the project's files, so that a timed run starts
// with nothing of an earlier run waiting to go to the disk (the kernel would slow the writes
// of the timed run for it, by as much as other work on the machine has left waiting too).
void settle() { bench::settle(project().folder); }

std::map<std::string, std::string> project_files() { return bench::folder_files(project().folder); }

// One untimed run of n x n spans: the files the run left and those it wrote (new or changed),
// the bytes of the tables among them, and what each program took.
struct Measured {
  bool ok = false;
  std::vector<std::string> files, written, inputs;  // inputs: the tables there before the run, and WL_ELM
  uintmax_t read_bytes = 0, written_bytes = 0, table_bytes = 0;
  Ran recognition, calculation;
};
std::map<int, Measured>& measured() {
  static std::map<int, Measured> m;
  return m;
}

const Measured& measure(int n) {
  auto at = measured().find(n);
  if (at != measured().end()) return at->second;
  write_building(n, storeys_of(n));
  const std::map<std::string, std::string> before = project_files();
  Measured m;
  m.ok = run_chain(&m.recognition, &m.calculation);
  if (!m.ok) std::fprintf(stderr, "the chain did not end well on %d x %d spans (see %s/out.txt)\n", n, n, project().root.c_str());
  for (const auto& [name, bytes] : project_files()) {
    const std::string path = project().folder + "/" + name;
    m.files.push_back(path);
    if (before.count(name) != 0 || name == "WL_ELM.DAT") m.inputs.push_back(path);
    m.read_bytes += bytes.size();
    const auto old = before.find(name);
    if (old != before.end() && old->second == bytes) continue;
    m.written.push_back(path);
    m.written_bytes += bytes.size();
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".DAT") == 0) m.table_bytes += bytes.size();
  }
  return measured()[n] = m;
}

// Reads up to `most` bytes of a file from its start in one sequential pass, a megabyte a
// call; the bytes read.
size_t read_part(const std::string& path, size_t most) {
  static std::vector<char> chunk(size_t{1} << 20);
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  size_t done = 0;
  while (done < most) {
    const ssize_t got = read(fd, chunk.data(), std::min(chunk.size(), most - done));
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  close(fd);
  return done;
}

// Writes the first `size` of a file's own bytes over it in one sequential pass. Not truncated
// first: the file system would then push a rewritten file to the disk at its close.
size_t write_part(const std::string& path, const std::string& bytes, size_t size) {
  const int fd = open(path.c_str(), O_WRONLY);
  if (fd < 0) return 0;
  size = std::min(size, bytes.size());
  size_t done = 0;
  while (done < size) {
    const ssize_t put = write(fd, bytes.data() + done, size - done);
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  close(fd);
  return done;
}

// The floors of a building, on the files its run left. The files stay as they were.
struct Floor {
  const Measured* m = nullptr;
  std::map<std::string, std::string> now;  // the files as the run left them
  std::vector<std::pair<std::string, const std::string*>> written;

  // After a run of the building: its files' bytes, with nothing left to write back.
  void prepare() {
    now = project_files();
    settle();
    written.clear();
    for (const std::string& path : m->written)
      if (const auto at = now.find(fs::path(path).filename().string()); at != now.end() && !at->second.empty())
        written.emplace_back(path, &at->second);
  }
  // The floor of the data: every input table and WL_ELM read once, every table the run left
  // written once at its final size.
  void data() const {
    for (const std::string& path : m->inputs) read_part(path, SIZE_MAX);
    for (const auto& [path, bytes] : written) write_part(path, *bytes, bytes->size());
  }
  // The floor of the data with the fresh memory of its tables: the same passes, and as many
  // bytes as the input tables, WL_ELM and the tables written hold mapped anew, with the advice
  // to back them by huge pages the programs give their large blocks, and touched a page at a
  // time, then given back.
  void fresh() const {
    data();
    size_t bytes = 0;
    for (const std::string& path : m->inputs) {
      std::error_code ec;
      const uintmax_t size = fs::file_size(path, ec);
      if (!ec) bytes += static_cast<size_t>(size);
    }
    for (const auto& w : written) bytes += w.second->size();
    if (bytes == 0) return;
    void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return;
    madvise(at, bytes, MADV_HUGEPAGE);  // refused: ordinary pages, as the programs then get
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    volatile char* p = static_cast<char*>(at);
    for (size_t i = 0; i < bytes; i += page) p[i] = 1;
    munmap(at, bytes);
  }
  // The older floor: the bytes the two programs read and wrote (the totals of their read and
  // write calls), read from the files the run left and written over those it wrote with their
  // own bytes, file after file, each from its start in one sequential pass, going round the
  // files again while bytes remain.
  void totals() const {
    const uintmax_t to_read = m->recognition.rchar + m->calculation.rchar;
    const uintmax_t to_write = m->recognition.wchar + m->calculation.wchar;
    uintmax_t read_so_far = 0, written_so_far = 0;
    for (bool any = true; any && read_so_far < to_read;) {
      any = false;
      for (size_t i = 0; i < m->files.size() && read_so_far < to_read; ++i) {
        const size_t got = read_part(m->files[i], static_cast<size_t>(to_read - read_so_far));
        read_so_far += got;
        any = any || got > 0;
      }
    }
    while (!written.empty() && written_so_far < to_write)
      for (size_t i = 0; i < written.size() && written_so_far < to_write; ++i)
        written_so_far += write_part(written[i].first, *written[i].second, static_cast<size_t>(to_write - written_so_far));
  }
};

// The processor time of every timed run of the chain on each building by its spans, each
// program's in the program itself (ms).
struct Processor {
  std::map<int, std::vector<double>> recognition, calculation;
  std::map<int, std::vector<uintmax_t>> recognition_waits, calculation_waits;  // voluntary switches
};
Processor& processor() {
  static Processor p;
  return p;
}

// Every timed run, in interleaved rounds: on each building the chain, then its floor on the
// files that run left. The shortest of each by name
// ("chain/40", "floor/40").
const bench::Shortest& shortest() {
  static bench::Shortest s;
  static std::map<int, Floor> floors;
  if (s.rounds > 0) return s;
  std::vector<bench::Timed> items;
  for (int n : buildings()) {
    Floor& f = floors[n];
    f.m = &measure(n);
    std::string size(1, '/');
    size += std::to_string(n);
    items.push_back({"chain" + size, [n] { write_building(n, storeys_of(n)), settle(); },
                     [n] {
                       Ran a, b;
                       s.failed = !run_chain(&a, &b) || s.failed;
                       processor().recognition[n].push_back(a.user_ms);
                       processor().calculation[n].push_back(b.user_ms);
                       processor().recognition_waits[n].push_back(a.waits);
                       processor().calculation_waits[n].push_back(b.waits);
                     },
                     nullptr});
    items.push_back({"floor" + size, [&f] { f.prepare(); }, [&f] { f.data(); }, nullptr});
    items.push_back({"fresh" + size, [&f] { f.prepare(); }, [&f] { f.fresh(); }, nullptr});
    items.push_back({"totals" + size, [&f] { f.prepare(); }, [&f] { f.totals(); }, nullptr});
  }
  s.ms = bench::shortest_in_rounds(items, kRuns, kSeconds, kMostRuns, &s.rounds);
  return s;
}

void whole_chain(benchmark::State& state) {
  const bench::Shortest& s = shortest();
  bench::report_time(state, s.ms.at("chain/" + std::to_string(state.range(0))), s.rounds);
  if (s.failed) state.SkipWithError("the chain did not end well");
}
BENCHMARK(whole_chain)->Arg(kTiny)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void physical_floor(benchmark::State& state) {
  const bench::Shortest& s = shortest();
  bench::report_time(state, s.ms.at("floor/" + std::to_string(state.range(0))), s.rounds);
}
BENCHMARK(physical_floor)->Arg(kTiny)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void fresh_memory_floor(benchmark::State& state) {
  const bench::Shortest& s = shortest();
  bench::report_time(state, s.ms.at("fresh/" + std::to_string(state.range(0))), s.rounds);
}
BENCHMARK(fresh_memory_floor)->Arg(kTiny)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void io_totals_floor(benchmark::State& state) {
  const bench::Shortest& s = shortest();
  bench::report_time(state, s.ms.at("totals/" + std::to_string(state.range(0))), s.rounds);
}
BENCHMARK(io_totals_floor)->Arg(kTiny)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void print_program(const char* name, const Ran& r) {
  std::printf("  %s: %.0f ms, peak memory %ju bytes, read %ju bytes in %ju calls, wrote %ju bytes in %ju calls\n", name,
              r.ms, r.peak, r.rchar, r.syscr, r.wchar, r.syscw);
}

// Lays out the building for a run by hand.
int write_only(int spans, int storeys, const std::string& dir) {
  if (spans < 1 || storeys < 1 || dir.empty() || fs::exists(dir)) {
    std::fprintf(stderr, "usage: chain_run_bench --write-building SPANS STOREYS NEW-DIR\n");
    return 2;
  }
  fs::create_directories(dir);
  g_project = new Project(fs::absolute(dir).string());
  write_building(spans, storeys);
  const std::string& root = g_project->root;
  std::printf("cd %s && export VERTA_ROOT=%s XDG_RUNTIME_DIR=%s VERTA_HEADLESS=1\n", root.c_str(), root.c_str(), root.c_str());
  std::printf("%s 1 && VERTA_SCRIPT=%s/vorn4.script %s 1\n", YUSK4_PATH, root.c_str(), VORN4_PATH);
  delete g_project;
  g_project = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--write-building") return write_only(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
  const bool record = bench::take_flag(&argc, argv, "--record");
  g_huge = bench::take_flag(&argc, argv, "--huge");
  if (g_huge) {
    benchmark::RegisterBenchmark("whole_chain", whole_chain)->Arg(kHuge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark("physical_floor", physical_floor)->Arg(kHuge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark("fresh_memory_floor", fresh_memory_floor)->Arg(kHuge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    benchmark::RegisterBenchmark("io_totals_floor", io_totals_floor)->Arg(kHuge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
  }
  const std::map<std::string, double> t = bench::run_all(&argc, argv, true);
  auto time_of = [&t](const char* name, int n) { return bench::time_of(t, name, n); };
  bool ok = true;
  for (const auto& [n, m] : measured()) {
    std::printf("untimed run of %d x %d spans, %d storeys%s: %zu files of %ju bytes, %zu written of %ju bytes (tables %ju)\n", n, n,
                storeys_of(n), m.ok ? "" : " (FAILED)", m.files.size(), m.read_bytes, m.written.size(), m.written_bytes, m.table_bytes);
    print_program("recognition", m.recognition);
    print_program("calculation", m.calculation);
    ok = ok && m.ok;
  }
  std::printf("wall-clock ratios, for information (load moves them by up to twice):\n");
  for (int n : buildings()) {
    const double chain = time_of("whole_chain", n), floor = time_of("physical_floor", n);
    const double fresh = time_of("fresh_memory_floor", n), totals = time_of("io_totals_floor", n);
    if (chain > 0 && floor > 0 && fresh > 0)
      std::printf("  whole chain on %d x %d against its floor: %.2f; with fresh memory: %.2f; against the read and write totals: %.2f\n",
                  n, n, chain / floor, chain / fresh, totals > 0 ? chain / totals : 0.0);
  }
  if (const double small = time_of("whole_chain", kSmall), large = time_of("whole_chain", kLarge); small > 0 && large > 0)
    std::printf("  whole chain on %d x %d against %d x %d: %.2f\n", kLarge, kLarge, kSmall, kSmall, large / small);
  // For information, the processor time each program took in itself: load on this kind of
  // machine moves it by as much as a third, so the bounds are on instructions.
  const Processor& cpu = processor();
  for (int n : buildings())
    for (const auto& [program, runs] : {std::pair{"recognition", &cpu.recognition}, std::pair{"calculation", &cpu.calculation}})
      if (const auto at = runs->find(n); at != runs->end() && !at->second.empty())
        std::printf("the %s's processor time on %d x %d: %.1f ms (least of %zu runs)\n", program, n, n,
                    *std::min_element(at->second.begin(), at->second.end()), at->second.size());
  // The bounds, on what each program does, counted on three more runs of each building, under
  // cachegrind, strace and callgrind: the same from one run to the next whatever the load.
  const std::map<std::string, double> recorded = bench::read_figures(CHAIN_FIGURES);
  std::map<std::string, double> figures;
  for (int n : buildings()) {
    Ran counted[2], traced[2], summed[2];
    write_building(n, storeys_of(n));
    const bool counted_ok = run_chain(&counted[0], &counted[1], How::counted) && counted[0].counted.instructions != 0 &&
                            counted[1].counted.instructions != 0;
    write_building(n, storeys_of(n));
    const bool traced_ok = run_chain(&traced[0], &traced[1], How::traced) && !traced[0].calls.empty() &&
                           !traced[1].calls.empty();
    write_building(n, storeys_of(n));
    const bool summed_ok = run_chain(&summed[0], &summed[1], How::journal);
    if (!counted_ok || !traced_ok || !summed_ok) {
      std::printf("the chain on %d x %d spans did not end well under %s (see %s/out.txt and counts.txt; is it installed?)\n", n,
                  n, !counted_ok ? "cachegrind" : !traced_ok ? "strace" : "callgrind", project().root.c_str());
      ok = false;
      continue;
    }
    for (int k = 0; k < 2; ++k) {
      const std::string program = k == 0 ? "recognition" : "calculation";
      // The voluntary switches of the timed runs (none when a filter left the building out).
      const auto& waits = k == 0 ? cpu.recognition_waits : cpu.calculation_waits;
      const auto timed_waits = waits.find(n);
      const bool timed = timed_waits != waits.end() && !timed_waits->second.empty();
      const double least_waits =
          timed ? static_cast<double>(*std::min_element(timed_waits->second.begin(), timed_waits->second.end())) : -1;
      const std::string on = " on " + std::to_string(n) + " x " + std::to_string(n);
      const std::vector<std::tuple<std::string, double, std::string>> counts = {
          {"instructions", static_cast<double>(counted[k].counted.instructions) / 1e6, "instructions" + on + ", millions"},
          {"ll_read_misses", static_cast<double>(counted[k].counted.ll_read_misses) / 1e3,
           "last-level cache misses in reads" + on + ", thousands"},
          {"ll_write_misses", static_cast<double>(counted[k].counted.ll_write_misses) / 1e3,
           "last-level cache misses in writes" + on + ", thousands"},
          {"sums", static_cast<double>(summed[k].journal["sums"]) / 1e3, "instructions of the journal's sums" + on + ", thousands"},
          {"covers", static_cast<double>(summed[k].journal["covers"]) / 1e3,
           "instructions of the journal's cover of old bytes" + on + ", thousands"},
          {"reads", static_cast<double>(traced[k].calls["reads"]), "calls that read" + on},
          {"read_kib", static_cast<double>(traced[k].read_bytes) / 1024, "kilobytes read" + on},
          {"writes", static_cast<double>(traced[k].calls["writes"]), "calls that write" + on},
          {"syncs", static_cast<double>(traced[k].calls["syncs"]), "waits for the disk" + on},
          {"renames", static_cast<double>(traced[k].calls["renames"]), "renames" + on},
          {"unlinks", static_cast<double>(traced[k].calls["unlinks"]), "unlinks" + on},
          {"sleeps", static_cast<double>(traced[k].calls["sleeps"]), "calls that sleep" + on},
          {"blocks", static_cast<double>(traced[k].calls["blocks"]), "calls that block (poll, futex, flock, wait)" + on},
          {"waits", least_waits, "voluntary context switches" + on + " (least of the timed runs)"}};
      for (const auto& [kind, figure, said] : counts) {
        if (figure < 0) continue;  // not timed
        if (kind == "sums" && figure <= 0) {  // both programs write tables under their journal
          std::printf("the %s ran no instructions in %s...) on %d x %d (FAILED: is it still where the tables give the journal "
                      "their writes?)\n", program.c_str(), kJournalEntries[0].second, n, n);
          ok = false;
        }
        const std::string name = kind + "/" + program + "/" + std::to_string(n);
        const std::string what = "the " + program + "'s " + said;
        figures[name] = figure;
        if (record || (n == kHuge && recorded.count(name) == 0))
          std::printf("%s: %.1f\n", what.c_str(), figure);
        else
          ok = bench::within_recorded(recorded, name, figure, kMostRise, what.c_str(), kind == "waits" ? kSwitchSlack : 0) &&
               ok;
      }
    }
  }
  const std::string small = std::to_string(kSmall), large = std::to_string(kLarge);
  if (figures.count("instructions/recognition/" + small) != 0 && figures.count("instructions/recognition/" + large) != 0) {
    const double ratio = (figures["instructions/recognition/" + large] + figures["instructions/calculation/" + large]) /
                         (figures["instructions/recognition/" + small] + figures["instructions/calculation/" + small]);
    std::printf("the programs' instructions on %d x %d against %d x %d: %.2f (at most %.1f)\n", kLarge, kLarge, kSmall,
                kSmall, ratio, kMaxGrowth);
    ok = ok && ratio <= kMaxGrowth;
  }
  if (const auto at = measured().find(kLarge); at != measured().end() && at->second.table_bytes > 0) {
    const Measured& m = at->second;
    const uintmax_t peak = std::max(m.recognition.peak, m.calculation.peak);
    const double ratio = static_cast<double>(peak) / static_cast<double>(m.table_bytes);
    std::printf("peak memory on %d x %d: %ju bytes, tables written %ju bytes: %.2f (at most %.1f)\n", kLarge, kLarge,
                peak, m.table_bytes, ratio, kMaxMemory);
    ok = ok && ratio <= kMaxMemory;
  }
  if (bench::failed()) {
    std::printf("a run of the chain failed (FAILED)\n");
    ok = false;
  }
  if (record) ok = bench::record_figures(CHAIN_FIGURES, kFiguresHead, figures, ok);
  delete g_project;
  return ok ? 0 : 1;
}
