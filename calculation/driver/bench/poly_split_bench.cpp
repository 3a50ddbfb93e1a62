// The split of one panel and the lookup of every side's piece, on elliptic panels. The work
// grows with the cube of the corner count, so 64 corners should take at most about 64 times
// as long as 16.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "calculation/driver/poly_split.h"

namespace {

void split_ellipse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<PolyPt> p;
  for (int i = 0; i < n; ++i) {
    double t = 2 * std::numbers::pi * i / n;
    p.push_back({8000 * std::cos(t), 5000 * std::sin(t)});
  }
  std::vector<uint8_t> flags(n, 0);
  std::vector<PolyPt> out;
  for (auto _ : state) {
    poly_split(p.data(), flags.data(), n);
    for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(poly_pieces(p[i], p[(i + 1) % n], out));
  }
}
BENCHMARK(split_ellipse)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
