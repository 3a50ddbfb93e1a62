// The node groups' spring-model solve at its largest size (63 nodes): mtx_invert and the 14
// products of mtx_product3 against Eigen's partial-pivot LU inverse with the same 14
// products. Prints both times and their ratio for information. The bound is on instructions,
// counted by valgrind's callgrind on two more runs of this program (the same from one run to
// the next whatever the load): exits 1 when the own solve runs more than kMaxRatio times
// Eigen's instructions, when a solve fails or when the two inverses differ by more than 1e-9
// relative.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "calculation/driver/bench/bench_times.h"
#include "calculation/seismic/axl_groups.h"

namespace {

constexpr int kN = 63;
constexpr int kComponents = 14;
// The own solve runs some 1.6 times Eigen's instructions (measured: 1.597); a fifth above.
constexpr double kMaxRatio = 1.9;

// A spring model's matrix: a chain of springs with every fourth node on the ground.
const Eigen::MatrixXd& model() {
  static const Eigen::MatrixXd k = [] {
    std::mt19937 random(20261214u);
    std::uniform_real_distribution<double> length(1.0, 8.0);
    Eigen::MatrixXd m = Eigen::MatrixXd::Zero(kN, kN);
    for (int i = 0; i + 1 < kN; ++i) {
      const double s = 1.0 / length(random);
      m(i, i) += s, m(i + 1, i + 1) += s, m(i, i + 1) -= s, m(i + 1, i) -= s;
    }
    for (int i = 0; i < kN; i += 4) m(i, i) += 1000.0;
    return m;
  }();
  return k;
}

struct Rows {
  std::vector<double> data;
  std::vector<double*> rows;
  Rows(int r, int c) : data(static_cast<size_t>(r * c)) {
    for (int i = 0; i < r; ++i) rows.push_back(data.data() + i * c);
  }
};

// mtx_invert and the products; returns the inverse in k.
bool own_solve(Rows& k, Rows& f, Rows& r) {
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j) k.rows[static_cast<size_t>(i)][j] = model()(i, j);
  if (mtx_invert(k.rows.data(), kN, kN) != 0) return false;
  for (int p = 0; p < kComponents; ++p) {
    for (int i = 0; i < kN; ++i) f.rows[static_cast<size_t>(i)][0] = i + p;
    if (mtx_product3(k.rows.data(), f.rows.data(), r.rows.data(), kN, kN, 1) != 0) return false;
  }
  return true;
}

void BM_Own(benchmark::State& state) {
  Rows k(kN, kN), f(kN, 1), r(kN, 1);
  for (auto _ : state) {
    bool solved = true;
    bench::counted("own", [&] { solved = own_solve(k, f, r); });
    if (!solved) {
      state.SkipWithError("mtx_invert failed");
      break;
    }
    benchmark::DoNotOptimize(r.data.data());
  }
}
BENCHMARK(BM_Own)->Unit(benchmark::kMicrosecond);

void BM_Eigen(benchmark::State& state) {
  Eigen::VectorXd f(kN), r(kN);
  for (auto _ : state) {
    bench::counted("eigen", [&] {
      const Eigen::MatrixXd inv = model().partialPivLu().inverse();
      for (int p = 0; p < kComponents; ++p) {
        for (int i = 0; i < kN; ++i) f(i) = i + p;
        r.noalias() = inv * f;
      }
    });
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_Eigen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, double> times = bench::run_all(&argc, argv);

  Rows k(kN, kN), f(kN, 1), r(kN, 1);
  const bool solved = own_solve(k, f, r);
  const Eigen::MatrixXd ref = model().partialPivLu().inverse();
  double diff = 0.0;
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j) diff = std::max(diff, std::fabs(k.rows[static_cast<size_t>(i)][j] - ref(i, j)));
  diff /= ref.cwiseAbs().maxCoeff();
  const double own = times["BM_Own"], eigen = times["BM_Eigen"];
  const double ratio = eigen > 0 ? own / eigen : 0.0;
  std::printf("n = %d, %d components: own %.3f us, Eigen %.3f us, ratio %.3f, for information\n", kN, kComponents, own,
              eigen, ratio);
  std::printf("largest relative difference of the inverses: %.3e\n", diff);
  const bool counted = bench::instructions_within("own against Eigen", bench::count_instructions("own", "^BM_Own$"),
                                                  bench::count_instructions("eigen", "^BM_Eigen$"), kMaxRatio);
  const bool ok = counted && solved && own > 0 && eigen > 0 && diff <= 1e-9 && !bench::failed();
  std::printf("%s\n", ok ? "within the limits" : "OUTSIDE THE LIMITS");
  return ok ? 0 : 1;
}
