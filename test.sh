#!/usr/bin/env bash
# Installs what the build needs, builds the release programs and the test configuration
# (AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer), both with warnings as
# errors, and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts/setup.sh
verta_install_packages

# The optimised programs as run.sh builds them, here with warnings as errors: the optimiser's
# flow analysis warns where the unoptimised test build does not (a copy it proves overlapping,
# a bound it proves cut). They keep the injected-fault points (one file's counting, off unless
# a test sets it), so that the kill tests end these programs at each call rather than the
# sanitised ones: one optimised build serves both. In both configurations the library sources
# are compiled a batch to a translation unit (VERTA_UNITY_LIBS): the standard headers are
# parsed once a batch instead of once a file. run.sh and demo.sh keep compiling file by file,
# as a developer's edit rebuilds one file there rather than its batch.
release=${VERTA_TEST_RELEASE_BUILD:-build/release-werror}
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERTA_SANITIZE=OFF -DVERTA_TESTS=OFF -DVERTA_WERROR=ON \
  -DVERTA_FAULT_POINTS=ON -DVERTA_UNITY_LIBS=ON
cmake --build "$release"

build=${VERTA_TEST_BUILD:-build/test}
# Line tables are debug information enough for the sanitizers' reports (file and line of
# every frame) and compile and link in much less time than full debug information. A warning
# fails the build here, where the compiler is the one the suite is written against. The test
# sources are compiled a batch to a translation unit (VERTA_UNITY_TESTS).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVERTA_SANITIZE=ON -DVERTA_TESTS=ON -DVERTA_WERROR=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVERTA_UNITY_TESTS=ON \
  -DVERTA_UNITY_LIBS=ON -DVERTA_KILL_PROGRAMS="$PWD/$release"
cmake --build "$build"

# Leaks fail the tests; scripts/lsan.supp names the system libraries' own, with reasons. The
# frames of a report are not named (symbolize=0: module and offset): naming them reads the
# debug information of every module at each end of a process only to match the suppressed
# leaks of the system libraries, about half a second of processor time for each of some
# thousands of processes. A run that fails runs its failed tests again with the frames named.
lsan_default=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-$lsan_default:symbolize=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export VERTA_HEADLESS=1
# The tests' scratch (the fixtures' roots, the script tests' folders under TMPDIR) in memory
# where /dev/shm has room: the tests write and read their projects again and again, and on a
# disk that other work keeps busy every write would wait behind it. Each run gets its own
# folder, removed at the end.
scratch=""
if [ -z "${VERTA_TEST_TMP:-}" ] && [ -w /dev/shm ] &&
   [ "$(df -Pk /dev/shm 2>/dev/null | awk 'NR==2 {print $4}')" -ge $((4 * 1024 * 1024)) ] 2>/dev/null; then
  scratch=$(mktemp -d /dev/shm/verta-tests.XXXXXX)
  # Open to every user as /tmp is (sticky): some tests run the programs as an unprivileged user
  # on a root below it.
  chmod 1777 "$scratch"
  export VERTA_TEST_TMP="$scratch" TMPDIR="$scratch"
fi
# This run's own folder, shared by the tests' shards: the kill tests note there which shapes of
# what a kill left the sanitised programs already met, so that the shards of a test hand each
# shape to them once in the run rather than once a shard.
run_dir=$(mktemp -d "${TMPDIR:-/tmp}/verta-run.XXXXXX")
export VERTA_TEST_RUN_DIR="$run_dir"
trap 'rm -rf "$run_dir" ${scratch:+"$scratch"}' EXIT
status=0
# A suite's output kept whole in the JUnit file (ctest keeps a kilobyte of a passed test's by
# default): the tests GoogleTest skipped are named at its end.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300 --test-output-size-passed 1048576 \
  --output-junit "$PWD/$build/tests.xml" |
  tee "$build/tests.log" || status=$?
# Where the time went, after the result.
./scripts/test_times.sh "$build/tests.xml" "$build/tests.log"
if [ "$status" -ne 0 ]; then
  echo "Running the failed tests again with the frames of the sanitizers' reports named:"
  # Each test afresh: no shape taken as met by the sanitised programs in the first run.
  VERTA_TEST_RUN_DIR="" LSAN_OPTIONS=${LSAN_OPTIONS/:symbolize=0/} ctest --test-dir "$build" --output-on-failure --rerun-failed \
    -j "$(nproc)" --timeout 300 || true
fi
exit "$status"
