// The frame solver's skyline routines against LAPACKE_dpbsv on a band system of 2,000
// equations and half-bandwidth 100: both times, their ratio, both relative residuals and
// the difference of the solutions; the times for information. The bound is on instructions,
// counted by valgrind's callgrind on two more runs of this program (the same from one run to
// the next whatever the load): exits 1 when the skyline runs more than kMaxRatio times
// LAPACK's instructions, a solve fails, a residual exceeds 1e-12 or the solutions differ by
// more than 1e-10.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "calculation/basement/frame/tests/band_solve.h"
#include "calculation/driver/bench/bench_times.h"

namespace {

using frame_test::BandSystem;

// The skyline runs some 1.1 times LAPACK's instructions (measured: 1.090); a fifth above.
constexpr double kMaxRatio = 1.3;

const BandSystem& band() {
  static const BandSystem system(2000, 100, 20240517u);
  return system;
}

void BM_Skyline(benchmark::State& state) {
  frame_test::SkylineWork w;
  std::vector<double> x;
  for (auto _ : state) {
    int solved = -1;
    bench::counted("skyline", [&] { solved = frame_test::skyline_solve(band(), w, x); });
    if (solved != 0) {
      state.SkipWithError("not positive definite");
      break;
    }
    benchmark::DoNotOptimize(x.data());
  }
}
BENCHMARK(BM_Skyline)->Unit(benchmark::kMillisecond);

void BM_Lapack(benchmark::State& state) {
  std::vector<double> ab, x;
  for (auto _ : state) {
    int solved = -1;
    bench::counted("lapack", [&] { solved = frame_test::lapack_solve(band(), ab, x); });
    if (solved != 0) {
      state.SkipWithError("dpbsv failed");
      break;
    }
    benchmark::DoNotOptimize(x.data());
  }
}
BENCHMARK(BM_Lapack)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, double> times = bench::run_all(&argc, argv);

  frame_test::SkylineWork w;
  std::vector<double> xs, xl, ab;
  const BandSystem& a = band();
  int rs = frame_test::skyline_solve(a, w, xs);
  int rl = frame_test::lapack_solve(a, ab, xl);
  double diff = 0.0, size = 0.0;
  for (int i = 1; i <= a.n; i++) {
    diff = std::max(diff, std::fabs(xs[i] - xl[i]));
    size = std::max(size, std::fabs(xl[i]));
  }
  double skyline = times["BM_Skyline"], lapack = times["BM_Lapack"];
  double ratio = lapack > 0 ? skyline / lapack : 0.0;
  double res_s = a.residual(xs), res_l = a.residual(xl);
  std::printf("n = %d, half-bandwidth %d, NTERM = %zu\n", a.n, a.kd, w.nterm);
  std::printf("skyline %.3f ms, LAPACKE_dpbsv %.3f ms, ratio %.3f, for information\n", skyline, lapack, ratio);
  std::printf("relative residuals: skyline %.3e, LAPACK %.3e\n", res_s, res_l);
  std::printf("largest difference of the solutions: %.3e (largest |x| %.3e)\n", diff, size);
  const bool counted =
      bench::instructions_within("skyline against LAPACK", bench::count_instructions("skyline", "^BM_Skyline$"),
                                 bench::count_instructions("lapack", "^BM_Lapack$"), kMaxRatio);
  bool ok = counted && rs == 0 && rl == 0 && skyline > 0 && lapack > 0 && res_s <= 1e-12 && res_l <= 1e-12 &&
            diff <= 1e-10 && !bench::failed();
  std::printf("%s\n", ok ? "within the limits" : "OUTSIDE THE LIMITS");
  return ok ? 0 : 1;
}
