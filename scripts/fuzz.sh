#!/usr/bin/env bash
# Builds and runs one fuzz target with clang's libFuzzer and the address and
# undefined-behaviour sanitizers.
#
#   scripts/fuzz.sh TARGET [SECONDS] [libFuzzer options...]   run TARGET (default 60 s; 0: no limit)
#   scripts/fuzz.sh --list                                    name every target
#
# e.g. scripts/fuzz.sh bpe_expand 0 -runs=1000000
#
# A target is <folder>/tests/fuzz/TARGET.cpp with its seeds in <folder>/tests/fuzz/TARGET/,
# registered by verta_fuzz_target in the folder's CMakeLists.txt. clang takes no
# -fexec-charset=CP932, so the build compiles a copy of the sources (build/fuzz/src) whose
# non-ASCII literals are written as octal escapes of their Shift-JIS bytes. The corpus that
# the runs grow is kept in build/fuzz/corpus/TARGET (the seeds are read, never written);
# inputs that crash go to build/fuzz/artifacts/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
work="$src/build/fuzz"

targets() {
  git ls-files --cached --others --exclude-standard | grep -E '/tests/fuzz/[^/]+\.cpp$' || true
}

if [ "${1:-}" = "--list" ]; then
  targets | sed -E 's#.*/tests/fuzz/([^/]+)\.cpp$#\1#' | sort
  exit 0
fi
if [ $# -lt 1 ] || [[ "$1" == -* ]]; then
  sed -n '5,8p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
name=$1
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))

file=$(targets | grep -E "/tests/fuzz/$name\.cpp$" | head -1 || true)
if [ -z "$file" ]; then
  echo "fuzz.sh: no target $name (scripts/fuzz.sh --list names them)" >&2
  exit 2
fi
seeds="$src/${file%.cpp}"

# The fuzz build needs clang, its libFuzzer and python3 for the copy, besides the usual
# build packages; none of them is needed by ./test.sh.
. ./scripts/setup.sh
VERTA_PACKAGES+=(clang libclang-rt-dev python3)
verta_install_packages

export CCACHE_BASEDIR="$src" CCACHE_NOHASHDIR=true
# Runs of several targets may start together: one at a time makes the copy and builds.
mkdir -p "$work"
exec 9>"$work/build.lock"
flock 9
git ls-files --cached --others --exclude-standard |
  python3 scripts/fuzz_escape.py "$src" "$work/src"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVERTA_FUZZ=ON -DVERTA_TESTS=OFF >/dev/null
cmake --build "$work/build" --target "fuzz_$name"
flock -u 9
exec 9>&-

exe=$(find "$work/build" -type f -name "fuzz_$name" -perm -u+x | head -1)
corpus="$work/corpus/$name"
artifacts="$work/artifacts/$name"
mkdir -p "$corpus" "$artifacts"
limit=()
[ "$seconds" != 0 ] && limit=(-max_total_time="$seconds")

export VERTA_HEADLESS=1
# Targets write their inputs to scratch files; memory-backed ones keep the runs fast.
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$src/scripts/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "fuzz.sh: $exe ${limit[*]} $* $corpus $seeds"
exec "$exe" "${limit[@]}" -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" "$corpus" "$seeds"
