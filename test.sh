#!/usr/bin/env bash
# Installs what the build needs, builds the test configuration (AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer) and the release programs, both with warnings
# as errors, and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts/setup.sh
verta_install_packages

build=${VERTA_TEST_BUILD:-build/test}
# Line tables are debug information enough for the sanitizers' reports (file and line of
# every frame) and compile and link in much less time than full debug information. A warning
# fails the build here, where the compiler is the one the suite is written against.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVERTA_SANITIZE=ON -DVERTA_TESTS=ON -DVERTA_WERROR=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake --build "$build"
# The optimised programs as run.sh builds them, here with warnings as errors: the optimiser's
# flow analysis warns where the unoptimised test build does not (a copy it proves overlapping,
# a bound it proves cut).
release=${VERTA_TEST_RELEASE_BUILD:-build/release-werror}
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERTA_SANITIZE=OFF -DVERTA_TESTS=OFF -DVERTA_WERROR=ON
cmake --build "$release"
# Leaks fail the tests; scripts/lsan.supp names the system libraries' own, with reasons.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export VERTA_HEADLESS=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
