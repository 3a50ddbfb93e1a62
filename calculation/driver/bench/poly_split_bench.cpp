// The split of one panel and the lookup of every side's piece, on elliptic panels of 16 and 64
// corners; the times are printed for information. The bounds are on instructions, counted by
// valgrind's callgrind on more runs of this program, only the first split of each size
// instrumented (the same from one run to the next whatever the load): the program exits 1
// when the instructions of either size rise by more than a fifth over the figure recorded in
// poly_split_bench.figures beside this file, or when those of 64 corners against 16 (the
// work grows with the cube of the corners: at most 64 times) rise by more than a fifth over
// the growth recorded there.
//
//   poly_split_bench [--record] [benchmark options]
// --record writes the figures anew from the run: after a change that makes the split do more
// work on purpose, or with another compiler or library.
//
// Built by an optimised configuration with VERTA_BENCH=ON as the target poly_split_bench.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "calculation/driver/bench/bench_times.h"
#include "calculation/driver/poly_split.h"

namespace {

constexpr int kSmall = 16, kLarge = 64;
constexpr double kMostRise = 0.2;  // of a figure against the one recorded
constexpr const char* kFiguresHead =
    "# The instructions of one split of an elliptic panel of n corners and the lookup of every\n"
    "# side's piece (instructions/n), counted by valgrind's callgrind, and those of 64 corners\n"
    "# against 16 (growth). Written by poly_split_bench --record; poly_split_bench fails when a\n"
    "# figure rises by more than a fifth.\n";

void split_ellipse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<PolyPt> p;
  for (int i = 0; i < n; ++i) {
    double t = 2 * std::numbers::pi * i / n;
    p.push_back({8000 * std::cos(t), 5000 * std::sin(t)});
  }
  std::vector<uint8_t> flags(n, 0);
  std::vector<PolyPt> out;
  int64_t pieces = 0;
  for (auto _ : state) {
    bench::counted("split/" + std::to_string(n), [&] {
      poly_split(p.data(), flags.data(), n);
      for (int i = 0; i < n; ++i) pieces += poly_pieces(p[i], p[(i + 1) % n], out) >= 3 ? 1 : 0;
    });
    benchmark::DoNotOptimize(pieces);
  }
  if (pieces == 0) state.SkipWithError("no side had a piece");
}
BENCHMARK(split_ellipse)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const bool record = bench::take_flag(&argc, argv, "--record");
  bench::run_all(&argc, argv);
  bool ok = !bench::failed();
  std::map<std::string, double> figures;
  for (int n : {kSmall, kLarge}) {
    const std::string size = std::to_string(n);
    figures["instructions/" + size] =
        static_cast<double>(bench::count_instructions("split/" + size, "^split_ellipse/" + size + "$"));
    ok = ok && figures["instructions/" + size] > 0;
  }
  const double small = figures["instructions/" + std::to_string(kSmall)];
  figures["growth"] = small > 0 ? figures["instructions/" + std::to_string(kLarge)] / small : 0;
  if (record) {
    for (const auto& [name, value] : figures) std::printf("%s: %.2f\n", name.c_str(), value);
    return bench::record_figures(POLY_FIGURES, kFiguresHead, figures, ok) ? 0 : 1;
  }
  const std::map<std::string, double> recorded = bench::read_figures(POLY_FIGURES);
  for (const auto& [name, value] : figures) {
    const std::string what = name == "growth" ? "the instructions of 64 corners against 16"
                                              : "the instructions of " + name.substr(name.find('/') + 1) + " corners";
    ok = bench::within_recorded(recorded, name, value, kMostRise, what.c_str()) && ok;
  }
  std::printf("%s\n", ok ? "within the limits" : "OUTSIDE THE LIMITS");
  return ok ? 0 : 1;
}
