#!/usr/bin/env bash
# Builds the frame solver's benchmark in an optimised configuration without sanitizers and
# runs it: the skyline solver against LAPACK's banded solver. Arguments go to the benchmark.
# It installs what every benchmark of the configuration needs: valgrind and strace count what
# the chain and the output program do.
set -euo pipefail
cd "$(dirname "$0")/.."
. ./scripts/setup.sh
VERTA_PACKAGES+=(libbenchmark-dev valgrind strace)
verta_install_packages

build=${VERTA_BENCH_BUILD:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERTA_SANITIZE=OFF -DVERTA_TESTS=OFF -DVERTA_BENCH=ON
cmake --build "$build" --target frm_skyline_bench
"$build/calculation/basement/frame/bench/frm_skyline_bench" "$@"
