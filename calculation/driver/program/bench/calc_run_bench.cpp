// Steps 0 to 4 of the calculation (loads and axial forces, the horizontal loads, the seismic
// forces, the wall quantity, rigidity and eccentricity) in this process, on generated box
// buildings: n x n spans of 6000 by 4000, three storeys of 3000 on a bare base level, a
// 180 wall on every span and a slab in every bay. Before each run the project folder is
// emptied and the building written, untimed, so that every run starts from the same files;
// the run is timed up to its tables' close. Each timed run (also of the reference) starts with
// nothing of the earlier runs left to write back to the disk.
//
// The reference, measured in the same run: the tables the run writes (the files it creates or
// changes), cleared and written again through the storage layer one record a call with the
// records the run left in them, and closed; the reference is checked to leave the same files.
// The bounds are on instructions, counted by valgrind's callgrind on one more run of each of
// the four (the same from one run to the next whatever the load; the times are printed for
// information: load moves them, and the reference's time moves with the storage's own speed).
// The program exits 1 when steps 0 to 4 on 20 x 20 spans run more than kMaxAgainstWrites times
// the instructions of their reference, when those on 40 x 40 spans (four times the cells) run
// more than kMaxGrowth times those on 20 x 20, when the 40 x 40 run's peak memory exceeds 1.5
// times the bytes of the tables it writes, or when a run fails (a step not completed, the
// reference not leaving the run's files). The four are timed in rounds, one run of each a round, and each time is the
// shortest of at least thirty rounds, and of more until they have taken a second: on a busy
// machine the shortest runs are the least disturbed, and side by side the runs a ratio
// compares see the same bursts of load, so the verdict holds from one invocation to the next.
// The runs are timed by the processor time of the process (in the program and in the system
// on its behalf): the runs wait for no device, so on an idle machine this is their elapsed
// time, and on a busy one the time other processes hold the processor stays out of it.
// The process keeps the memory it frees, as the program does, so the runs after the first
// take no fresh pages; the peak memory is measured by the first run of the large building,
// with the heap given back before it.
//
// Built by an optimised configuration with VERTA_BENCH=ON as the target calc_run_bench.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "calculation/driver/bench/bench_project.h"
#include "calculation/driver/bench/bench_times.h"
#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/driver/program/calc_main.h"
#include "calculation/driver/program/calc_steps.h"
#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/warn.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/platform/memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"

namespace fs = std::filesystem;

namespace {

bool g_reference_differs = false;  // the reference does not leave the run's files
bool g_step_failed = false;        // a run did not complete steps 0 to 4

constexpr int kSmall = 20, kLarge = 40;
// Steps 0 to 4 on 20 x 20 run some 5.7 times the instructions of their reference (measured:
// 5.66), those on 40 x 40 some 3.5 times those on 20 x 20 (measured: 3.53); a fifth above the
// first, the second's bound as it was (four times the cells).
constexpr double kMaxAgainstWrites = 6.8, kMaxGrowth = 4.5, kMaxMemory = 1.5;
// Each time: the shortest of at least kRuns rounds, and of more until they have taken kSeconds.
constexpr int kRuns = 30, kMostRuns = 200;
constexpr double kSeconds = 1.0;

// A temporary installation with project 1 for the calculation program, removed at the end.
struct Project {
  std::string root;
  std::string folder;
  Project() : root(bench::temp_installation()), folder(root + "/c/ODRIX4/DATA/zd001") {
    plat::mem_keep_freed();  // as every program's start does
    wfc_configure(WfcProgram::calculation);
    wfc_init();
    wfc_select(1);
    calc_grid().project = 1;
  }
  ~Project() {
    bench::remove_installation(root);
  }
};

Project& project() {
  static Project p;
  return p;
}

// Where the time of the untimed runs goes: each work routine of steps 0 to 4 timed through
// the driver's table of routines, in ms by name; what the run takes beyond them is the
// driver's own (loading and saving the model, progress lines, closing the tables).
CalcStepEntries g_real = calc_default_entries();
std::map<int, std::map<std::string, double>> g_profile;
int g_profiled = 0;  // the building size being profiled

using bench::now_ms;

template <typename F>
int timed(const char* name, F work) {
  const double start = now_ms();
  const int r = work();
  g_profile[g_profiled][name] += now_ms() - start;
  return r;
}

CalcStepEntries profiling_entries() {
  CalcStepEntries e = g_real;
  e.file_init = [] { return timed("calc_file_init", [] { return g_real.file_init(); }); };
  e.concrete_use = [] { return timed("lst_concrete_use", [] { return g_real.concrete_use(); }); };
  e.floor_areas = [] { return timed("flr_areas", [] { return g_real.floor_areas(); }); };
  e.load = [](int m) { return timed("load_main", [m] { return g_real.load(m); }); };
  e.axial = [](int m) { return timed("axl_main", [m] { return g_real.axial(m); }); };
  e.horizontal = [] { return timed("hld_main", [] { return g_real.horizontal(); }); };
  e.seismic = [] { return timed("seis_main", [] { return g_real.seismic(); }); };
  e.wall_stress = [](int m) { return timed("wst_main", [m] { return g_real.wall_stress(m); }); };
  e.wall_quantity = [] { return timed("WKWALK", [] { return g_real.wall_quantity(); }); };
  e.rigidity = [] { return timed("rig_rigidity", [] { return g_real.rigidity(); }); };
  e.centres = [] { return timed("rig_centres", [] { return g_real.centres(); }); };
  e.eccentricity = [] { return timed("wk_gohen", [] { return g_real.eccentricity(); }); };
  return e;
}

// A table the run writes: its id, record size and count, and the bytes of its file.
struct Written {
  int16_t id;
  int32_t rsize, rcount;
  std::string name, file;  // the file's name and bytes
};

std::map<std::string, std::string> project_files() { return bench::folder_files(project().folder); }

// Resident-memory figures of this process from /proc, in bytes: "VmRSS" or "VmHWM" (the peak).
uintmax_t memory(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stoull(line.substr(line.find(':') + 1)) * 1024;
  return 0;
}

// Starts the peak over from the memory in use now; false where the system does not allow it.
bool restart_peak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

// The project folder emptied and the building of n x n spans written, and the program's state
// as at its start with the plan grid loaded and its window open.
void prepare(int n) {
  project();
  wfc_close_all();
  wfc_log_close();
  for (const auto& e : fs::directory_iterator(project().folder)) fs::remove(e.path());
  wfc_select(1);  // the slots forget the removed files
  calc_test::write_box_building(n, n, 3);
  calc_reset_grid();
  calc_reset_model();
  calc_reset_progress();
  calc_reset_driver();
  warn_reset();
  calc_grid().project = 1;
  fw_init();
  fw_open_window(kFwMainSlot, 0, 0, kCalcProgressWidth, kCalcProgressHeight, 3, "計算");
  if (calc_load_scale() != 0) {
    std::fprintf(stderr, "the plan grid did not load\n");
    g_step_failed = true;
  }
}

// Steps 0 to 4, their tables closed; true when every step completed.
bool run_steps() {
  int16_t states[kCalcSteps] = {};
  for (int i = 0; i <= 4; ++i) states[i] = 1;
  const int result = calc_run_steps(0, 4, states);
  wfc_close_all();
  return result == 0;
}

void finish() {
  calc_free_scale();
  fw_close_window(kFwMainSlot);
  fw_end();
  wfc_close_all();
}

bool completed() {
  Ccpm c{};
  if (wfc_rcnt(F_CCPM) > 0) wfc_read(F_CCPM, 0, 1, &c);
  wfc_close_all();
  return (c.done_bits & 0xFFu) == 0xFFu;
}

// One untimed run of n x n spans: the tables it writes (new or changed files) and its peak
// memory above what the process held at its start (0 when it cannot be measured).
struct Measured {
  std::vector<Written> tables;
  uintmax_t table_bytes = 0;
  uintmax_t peak = 0;
};
std::map<int, Measured>& measured() {
  static std::map<int, Measured> m;
  return m;
}

const Measured& measure(int n) {
  auto at = measured().find(n);
  if (at != measured().end()) return at->second;
  prepare(n);
  const std::map<std::string, std::string> before = project_files();
  malloc_trim(0);  // the heap the program keeps holds no freed pages: the peak counts the run's own
  const uintmax_t start = memory("VmRSS:");
  const bool peak_known = restart_peak();
  g_profiled = n;
  calc_driver_state().entries = profiling_entries();
  const double start_time = now_ms();
  const bool ok = run_steps();
  g_profile[n]["(whole run)"] = now_ms() - start_time;
  const uintmax_t peak = memory("VmHWM:");
  // The driver's own share: loading the element table and saving the model again.
  double since = now_ms();
  calc_load_storeys(0);
  calc_load_elements();
  g_profile[n]["(model load)"] = now_ms() - since;
  since = now_ms();
  calc_save_model();
  wfc_close_all();
  g_profile[n]["(model save)"] = now_ms() - since;
  calc_free_model();
  finish();
  Measured m;
  if (!ok || !completed()) {
    std::fprintf(stderr, "steps 0 to 4 did not complete on %d x %d spans\n", n, n);
    g_step_failed = true;
  }
  m.peak = peak_known && peak > start ? peak - start : 0;
  for (const auto& [name, bytes] : project_files()) {
    const auto old = before.find(name);
    if (old != before.end() && old->second == bytes) continue;
    const size_t dot = name.rfind(".DAT");
    if (dot == std::string::npos) continue;  // the run log and error lists are not tables
    const int id = wfc_ftn(name.substr(0, dot).c_str());
    if (id < 0) continue;
    const auto table = static_cast<int16_t>(id);
    m.tables.push_back({table, wfc_rsize(table), wfc_rcnt(table), name, bytes});
    m.table_bytes += bytes.size();
  }
  if (m.tables.empty() && !g_step_failed) {
    std::fprintf(stderr, "the run of %d x %d spans wrote no table\n", n, n);
    g_step_failed = true;
  }
  wfc_close_all();
  return measured()[n] = m;
}

// The reference: the run's tables cleared and written again with the records the run left in
// them, one record a call, and closed. A table the run left without records is only created.
void write_tables(const Measured& m) {
  for (const Written& t : m.tables) {
    wfc_del(t.id);
    if (t.rcount == 0) wfc_rcnt(t.id);  // opens, and so creates, the table
    for (int32_t r = 0; r < t.rcount; ++r)
      wfc_writ(t.id, r, 1, t.file.data() + kWfcHeaderSize + static_cast<size_t>(r) * static_cast<size_t>(t.rsize));
  }
  wfc_close_all();
}

// Whether the reference leaves the files the run left: written once after the run of n x n
// spans, every table's file compared byte for byte.
bool reference_matches(int n) {
  const Measured& m = measure(n);
  prepare(n);
  finish();
  write_tables(m);
  const std::map<std::string, std::string> files = project_files();
  bool same = true;
  for (const Written& t : m.tables) {
    const auto at = files.find(t.name);
    if (at != files.end() && at->second == t.file) continue;
    std::fprintf(stderr, "the reference does not write %s as the run of %d x %d spans does\n", t.name.c_str(), n, n);
    same = false;
  }
  return same;
}


// Every timed run, in interleaved rounds of steps 0 to 4 and their reference on both
// buildings: the shortest of each by name ("steps/20", "writes/40").
const bench::Shortest& shortest() {
  static bench::Shortest s;
  if (s.rounds > 0) return s;
  // The large building first, so that its peak memory is measured in a process that has run
  // nothing before.
  for (int n : {kLarge, kSmall})
    if (!reference_matches(n)) g_reference_differs = true;
  std::vector<bench::Timed> items;
  for (int n : {kSmall, kLarge}) {
    const Measured& m = measure(n);
    std::string size(1, '/');
    size += std::to_string(n);
    items.push_back({"steps" + size, [n] { prepare(n), bench::settle(project().folder); },
                     [] { g_step_failed = !run_steps() || g_step_failed; }, [] { finish(); }});
    items.push_back({"writes" + size, [] { bench::settle(project().folder); }, [&m] { write_tables(m); }, nullptr});
  }
  s.ms = bench::shortest_in_rounds(items, kRuns, kSeconds, kMostRuns, &s.rounds, bench::cpu_ms);
  return s;
}

void steps_0_to_4(benchmark::State& state) {
  const bench::Shortest& s = shortest();
  bench::report_time(state, s.ms.at("steps/" + std::to_string(state.range(0))), s.rounds);
  if (g_step_failed) state.SkipWithError("a step failed");
}
BENCHMARK(steps_0_to_4)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void table_writes(benchmark::State& state) {
  const bench::Shortest& s = shortest();
  bench::report_time(state, s.ms.at("writes/" + std::to_string(state.range(0))), s.rounds);
}
BENCHMARK(table_writes)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, double> t = bench::run_all(&argc, argv, true);
  auto time_of = [&t](const char* name, int n) { return bench::time_of(t, name, n); };
  for (const auto& [n, steps] : g_profile) {
    std::printf("untimed run of %d x %d spans, ms:", n, n);
    for (const auto& [name, ms] : steps) std::printf(" %s %.0f", name.c_str(), ms);
    std::printf("\n");
  }
  bool ok = !g_reference_differs && !g_step_failed && !bench::failed();
  if (!ok) std::printf("a run failed (FAILED)\n");
  const double small = time_of("steps_0_to_4", kSmall), large = time_of("steps_0_to_4", kLarge);
  const double writes = time_of("table_writes", kSmall);
  if (small > 0 && writes > 0)
    std::printf("steps 0 to 4 on %d x %d against their table writes: %.2f, for information\n", kSmall, kSmall,
                small / writes);
  if (small > 0 && large > 0)
    std::printf("steps 0 to 4 on %d x %d against %d x %d: %.2f, for information\n", kLarge, kLarge, kSmall, kSmall,
                large / small);
  if (small > 0 && large > 0 && writes > 0) {
    const std::string s = std::to_string(kSmall), l = std::to_string(kLarge);
    const uintmax_t steps_small = bench::count_instructions("steps/" + s, "^steps_0_to_4/" + s + "/");
    const uintmax_t writes_small = bench::count_instructions("writes/" + s, "^table_writes/" + s + "/");
    const uintmax_t steps_large = bench::count_instructions("steps/" + l, "^steps_0_to_4/" + l + "/");
    ok = bench::instructions_within(("steps 0 to 4 on " + s + " x " + s + " against their table writes").c_str(),
                                    steps_small, writes_small, kMaxAgainstWrites) &&
         ok;
    ok = bench::instructions_within(("steps 0 to 4 on " + l + " x " + l + " against " + s + " x " + s).c_str(),
                                    steps_large, steps_small, kMaxGrowth) &&
         ok;
  } else {
    std::printf("steps 0 to 4 or their reference did not run: nothing is bounded\n");
  }
  if (const auto at = measured().find(kLarge); at != measured().end() && at->second.peak > 0) {
    const double ratio = static_cast<double>(at->second.peak) / static_cast<double>(at->second.table_bytes);
    std::printf("peak memory of %d x %d: %ju bytes, tables written %ju bytes: %.2f (at most %.1f)\n", kLarge, kLarge,
                at->second.peak, at->second.table_bytes, ratio, kMaxMemory);
    ok = ok && ratio <= kMaxMemory;
  }
  return ok ? 0 : 1;
}
