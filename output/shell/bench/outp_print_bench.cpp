// The submission report (提出用出力) printed by the built output program, headless, on generated
// box buildings of 10 x 10, 30 x 30 and 40 x 40 spans of 6000 by 4000 and three storeys of
// 3000 (a 180 wall on every span, a slab in every bay), each after one untimed run of the
// recognition and every calculation step. The time is the whole process from its start to its
// end with the PDF written; the measure is pages a second.
//
// The bound is on what load cannot move: the instructions the output program runs printing
// the report of 10 x 10 and of 40 x 40, counted by valgrind's cachegrind on one more print of
// each after the timed rounds (some minutes for 40 x 40). That print runs on one processor, so
// the labels are placed on one thread: the threads' waits for each other would move the count
// from one print to the next, the placement's result is the same. The program exits 1 when
// either count rises by more than a fifth over the one recorded in outp_print_bench.figures
// beside this file (--record writes the file anew from the run), or when a report fails.
//
// For information, the output program's processor time (all its threads, from wait4, the least
// of the timed prints; load on the machine moved it by a quarter and more) and the pages a
// second against 10 x 10: the drawings of a larger building hold more labels each, and each
// label is placed clear of those near it, but a page of a larger building also holds more of
// everything else (without any placement at all 40 x 40 printed at about 0.47 of the pages a
// second of 10 x 10). The three are timed in rounds, one print of each a round, each time the
// shortest of at least five rounds.
//
// With --huge the largest building the input takes, 100 x 100 spans of five storeys (some 2,700
// pages, minutes a print), is timed in the same rounds; its pages a second against 10 x 10 are
// printed for information (one fast round of 10 x 10 moves it past any bound set near it).
//
//   outp_print_bench [--huge] [--record] [benchmark options]
//   outp_print_bench --print SPANS STOREYS [PDF]
//       prints the report of one building of any size once (SPANS, or XSPANSxYSPANS for a
//       building longer one way), and says how many pages it took and how long; nothing is
//       compared. With PDF the report is kept there.
//
// Built by an optimised configuration with VERTA_BENCH=ON as the target outp_print_bench.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <poppler-document.h>
#include <string>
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

constexpr int kSmall = 10, kLarge = 30, kLargest = 40, kStoreys = 3;
constexpr int kHuge = 100, kHugeStoreys = 5;      // on demand (--huge)
constexpr double kMostRise = 0.2;        // of the instructions against the figure recorded
constexpr const char* kFiguresHead =
    "# The instructions the output program runs printing the submission report of box buildings\n"
    "# of n x n spans and three storeys (instructions/n), in millions, counted by valgrind's\n"
    "# cachegrind on one processor; written by outp_print_bench --record. outp_print_bench fails\n"
    "# when a figure rises by more than a fifth.\n";
constexpr int kRuns = 5, kMostRuns = 20;
constexpr double kSeconds = 1.0;

std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The calculation's dialog: every step (全マーク), 保有水平耐力 and 基礎, then 実行.
constexpr const char* kEveryStep =
    "timeout 3600000\nwindow Computation\nctl-click #100\nctl-click #1010\nctl-check #1011 1\nctl-click #1\n";

// The output program: printer, the submission selection, then 提出用出力 with its question and
// the print dialog, as the user prints the report.
std::string print_script() {
  return u8s(u8"timeout 3600000\nwindow \"出力選択    PDF\"\nctl-click プリンタ\nctl-click 提出用出力選択\n"
             u8"ctl-click 提出用出力\nanswer OK\nwindow 印刷\nanswer OK\ngone 印刷\n"
             u8"window \"ヴェルタ４ OUTPUT\"\nclose\n");
}

// An installation laid out by the suite's own script from this build, in a temporary folder
// removed at the end, with one building as its project 1.
struct Installation {
  std::string root, programs;
  Installation() {
    char tmpl[] = "/tmp/verta-print-XXXXXX";
    root = mkdtemp(tmpl);
    programs = root + "/c/ODRIX4";
    const std::string layout = std::string(VERTA_SOURCE) + "/scripts/layout.sh '" + VERTA_BUILD + "' '" + root + "' >/dev/null";
    if (std::system(layout.c_str()) != 0) {
      std::fprintf(stderr, "outp_print_bench: the installation could not be laid out\n");
      std::exit(2);
    }
    fs::create_directories(root + "/run");
    fs::permissions(root + "/run", fs::perms::owner_all);
    fs::create_directories(root + "/c/ODRIX4DATA/zd001");
    bench::put_file(root, "vorn4.script", kEveryStep);
    bench::put_file(root, "ravlet4.script", print_script());
  }
  // Makes it the root of the suite's paths and of the programs' clipboard.
  void enter() const {
    setenv("VERTA_ROOT", root.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
    setenv("VERTA_HEADLESS", "1", 1);
  }
  ~Installation() {
    bench::remove_installation(root);
  }
};

bool g_huge = false;  // --huge: the huge building too

// The buildings timed, by their spans; each has kStoreys storeys but the huge one.
std::vector<int> buildings() {
  std::vector<int> n = {kSmall, kLarge, kLargest};
  if (g_huge) n.push_back(kHuge);
  return n;
}
int storeys_of(int n) { return n == kHuge ? kHugeStoreys : kStoreys; }

// The installation of each building, by its spans along x and y.
Installation& installation(int spans, int y_spans = 0) {
  static std::map<std::pair<int, int>, std::unique_ptr<Installation>> all;
  std::unique_ptr<Installation>& i = all[{spans, y_spans > 0 ? y_spans : spans}];
  if (!i) i = std::make_unique<Installation>();
  i->enter();
  return *i;
}

// Keeps this process (a child about to start a program) to the first processor it may run on.
void one_processor() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) {
      CPU_ZERO(&set);
      CPU_SET(cpu, &set);
      sched_setaffinity(0, sizeof set, &set);
      return;
    }
}

// Runs a program of the installation on its project, its output into out.txt of the root,
// with the script when given and the print file set; its exit status, and the processor time
// it took in the program itself (ms, all its threads) into *user when given. With `counted`,
// under valgrind's cachegrind on one processor, the instructions it ran into *counted.
int run_program(const Installation& in, const std::string& exe, const std::string& script, const std::string& pdf = "",
                double* user = nullptr, uintmax_t* counted = nullptr) {
  const std::string log = in.root + "/counts.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open((in.root + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 1), dup2(fd, 2);
    if (chdir(in.programs.c_str()) != 0) _exit(127);
    if (script.empty())
      unsetenv("VERTA_SCRIPT");
    else
      setenv("VERTA_SCRIPT", script.c_str(), 1);
    if (!pdf.empty()) setenv("VERTA_PRINT_FILE", pdf.c_str(), 1);
    const std::string path = in.programs + "/" + exe;
    if (counted) {
      one_processor();
      bench::exec_command(bench::cachegrind_command(log, false), path, "1");
      _exit(127);
    }
    execl(path.c_str(), path.c_str(), "1", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  if (user) *user = bench::user_ms(use);
  if (counted) *counted = bench::cachegrind_counts(log).instructions;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The building of n x m spans (n x n when m is 0) in its installation, with the chain run on
// it; false when a program failed.
bool calculated(int n, int storeys, int m = 0) {
  const Installation& in = installation(n, m);
  wfc_configure(WfcProgram::recognition);
  wfc_init();
  wfc_select(1);
  yk_test::write_box_input(n, m > 0 ? m : n, storeys);
  wfc_close_all();
  for (const char* master : {"FTPMAS.DAT", "FTPMAS2.DAT"})
    fs::copy_file(in.programs + "/zmast/" + master, in.root + "/c/ODRIX4DATA/zd001/" + master,
                  fs::copy_options::overwrite_existing);
  plat::clipboard_set_text("START");
  return run_program(in, "YUSK4", "") == 0 && run_program(in, "VORN4", in.root + "/vorn4.script") == 0 &&
         plat::clipboard_get_text().value_or("") == "ENDSIM";
}

// The report of the building of n x m spans printed; its pages, 0 when the print failed, and
// the output program's processor time (ms) into *user when given; counted under cachegrind,
// its instructions into *counted, when given.
int print(int n, int m = 0, double* user = nullptr, uintmax_t* counted = nullptr) {
  const Installation& in = installation(n, m);
  const std::string pdf = in.root + "/report.pdf";
  fs::remove(pdf);
  if (run_program(in, "ravlet4", in.root + "/ravlet4.script", pdf, user, counted) != 0) return 0;
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdf));
  return doc ? doc->pages() : 0;
}

struct Printed {
  std::map<int, int> pages;                 // by spans
  std::map<int, std::vector<double>> user;  // the output program's processor time of every print (ms), by spans
  bench::Shortest s;
};

const Printed& printed() {
  static Printed p;
  if (p.s.rounds > 0) return p;
  std::vector<bench::Timed> items;
  for (int n : buildings()) {
    p.pages[n] = 0;
    if (!calculated(n, storeys_of(n))) {
      std::fprintf(stderr, "the chain did not end well on %d x %d spans (see %s/out.txt)\n", n, n,
                   installation(n).root.c_str());
      p.s.failed = true;
      continue;
    }
    items.push_back({"print/" + std::to_string(n), nullptr, [n] {
                       double user = 0;
                       const int pages = print(n, 0, &user);
                       if (pages == 0) p.s.failed = true;
                       p.pages[n] = pages;
                       p.user[n].push_back(user);
                     },
                     nullptr});
  }

  p.s.ms = bench::shortest_in_rounds(items, kRuns, kSeconds, kMostRuns, &p.s.rounds);
  if (p.s.rounds == 0) p.s.rounds = 1;
  return p;
}

void submission_report(benchmark::State& state) {
  const Printed& p = printed();
  const int n = static_cast<int>(state.range(0));
  const auto at = p.s.ms.find("print/" + std::to_string(n));
  bench::report_time(state, at == p.s.ms.end() ? 0 : at->second, p.s.rounds);
  state.counters["pages"] = p.pages.at(n);
  if (p.s.failed) state.SkipWithError("a report did not print");
}
BENCHMARK(submission_report)->Arg(kSmall)->Arg(kLarge)->Arg(kLargest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// One building printed once, by hand; the report kept at keep when given.
int print_once(const std::string& spans_word, int storeys, const std::string& keep) {
  int spans = 0, y_spans = 0;
  if (std::sscanf(spans_word.c_str(), "%dx%d", &spans, &y_spans) < 1) spans = 0;
  if (y_spans < 1) y_spans = spans;
  if (spans < 1 || storeys < 1) {
    std::fprintf(stderr, "usage: outp_print_bench --print SPANS[xYSPANS] STOREYS [PDF]\n");
    return 2;
  }
  if (!calculated(spans, storeys, y_spans)) {
    std::fprintf(stderr, "the chain did not end well on %d x %d spans (see %s/out.txt)\n", spans, y_spans,
                 installation(spans, y_spans).root.c_str());
    return 1;
  }
  const double start = bench::now_ms();
  double user = 0;
  const int pages = print(spans, y_spans, &user);
  const double ms = bench::now_ms() - start;
  std::printf("%d x %d spans, %d storeys: %d pages in %.1f s (%.1f pages a second), %.1f s of processor time%s\n", spans,
              y_spans, storeys, pages, ms / 1000, pages / (ms / 1000), user / 1000, pages > 0 ? "" : " (FAILED)");
  if (!keep.empty() && pages > 0) {
    std::error_code ec;
    fs::copy_file(installation(spans, y_spans).root + "/report.pdf", keep, fs::copy_options::overwrite_existing, ec);
    if (ec) std::fprintf(stderr, "the report could not be kept at %s\n", keep.c_str());
  }
  return pages > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--print")
    return print_once(argv[2], std::atoi(argv[3]), argc == 5 ? argv[4] : "");
  const bool record = bench::take_flag(&argc, argv, "--record");
  g_huge = bench::take_flag(&argc, argv, "--huge");
  if (g_huge)
    benchmark::RegisterBenchmark("submission_report", submission_report)->Arg(kHuge)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
  const std::map<std::string, double> t = bench::run_all(&argc, argv, true);
  const Printed& p = printed();
  bool ok = !p.s.failed && !bench::failed();
  auto rate = [&](int n) {
    const double ms = bench::time_of(t, "submission_report", n);
    return ms > 0 ? p.pages.at(n) / (ms / 1000) : 0.0;
  };
  for (int n : buildings())
    std::printf("%d x %d spans, %d storeys: %d pages, %.1f pages a second\n", n, n, storeys_of(n), p.pages.at(n), rate(n));
  // For information: load on the machine moves these by a quarter and more.
  for (int n : buildings()) {
    if (n == kSmall) continue;
    std::printf("pages a second on %d x %d against %d x %d: %.2f (for information)\n", n, n, kSmall, kSmall,
                rate(kSmall) > 0 ? rate(n) / rate(kSmall) : 0);
  }
  for (int n : buildings())
    if (const auto at = p.user.find(n); at != p.user.end() && !at->second.empty())
      std::printf("the output program's processor time on %d x %d: %.1f ms (least of %zu prints, for information)\n", n,
                  n, *std::min_element(at->second.begin(), at->second.end()), at->second.size());
  // The bounds, on the instructions of one more print of each building bounded, counted under
  // valgrind: the same from one print to the next whatever the load.
  const std::map<std::string, double> recorded = bench::read_figures(PRINT_FIGURES);
  std::map<std::string, double> figures;
  for (int n : {kSmall, kLargest}) {
    if (p.pages.count(n) == 0 || p.pages.at(n) == 0) continue;  // not calculated or printed: failed above
    uintmax_t counted = 0;
    if (print(n, 0, nullptr, &counted) == 0 || counted == 0) {
      std::printf("the report of %d x %d did not print under valgrind (see %s/out.txt and counts.txt; is it installed?)\n",
                  n, n, installation(n).root.c_str());
      ok = false;
      continue;
    }
    const std::string name = "instructions/" + std::to_string(n);
    const std::string what =
        "the output program's instructions on " + std::to_string(n) + " x " + std::to_string(n) + ", millions";
    figures[name] = static_cast<double>(counted) / 1e6;
    if (record)
      std::printf("%s: %.1f\n", what.c_str(), figures[name]);
    else
      ok = bench::within_recorded(recorded, name, figures[name], kMostRise, what.c_str()) && ok;
  }
  if (record) ok = bench::record_figures(PRINT_FIGURES, kFiguresHead, figures, ok && figures.size() == 2);
  return ok ? 0 : 1;
}
