#!/usr/bin/env bash
# The installation that run.sh lays out: every program of the suite is there and starts
# (headless, on a script that ends it at once), and a build that lacks one is refused with a
# line that names it.
# Usage: layout_test.sh <build folder>
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/verta-layout.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

root="$tmp/root"
if ! "$src/scripts/layout.sh" "$build" "$root" > "$tmp/layout.out" 2>&1; then
  cat "$tmp/layout.out"
  fail "layout.sh on the whole build"
fi
if ! "$src/scripts/samples.sh" "$root" > "$tmp/samples.out" 2>&1; then
  cat "$tmp/samples.out"
  fail "samples.sh"
fi
# Each sample laid out has an identity of its own: a whole record, not the other's.
ids=""
for project in zd001 zd002; do
  id="$root/c/ODRIX4DATA/$project/PROJECT.ID"
  if [ "$(stat -c %s "$id" 2>/dev/null)" != 24 ] || [ "$(head -c 4 "$id")" != WPID ]; then
    fail "samples.sh gave $project no identity"
  fi
  ids+="$(od -An -tx1 "$id" 2>/dev/null | tr -d ' \n')
"
done
[ "$(printf '%s' "$ids" | sort -u | wc -l)" = 2 ] || fail "the samples' identities are the same"
inst="$root/c/ODRIX4"
mkdir -p "$root/run"
chmod 700 "$root/run"

# Each program with its arguments and a script that ends it at its first screen; the
# recognition program, which starts its run at once, on an empty project number, whose
# missing plan grid it refuses with its fatal box. (The demo test runs it on a sample.) A fourth
# argument is the exit code the program ends with, where it is not 0 (a refusal; the
# calculation's dialog cancelled, which runs nothing).
starts() {
  local exe=$1 args=$2 script=$3 want=${4:-0}
  if [ ! -x "$inst/$exe" ]; then
    fail "$exe is not in the installation folder"
    return
  fi
  printf 'timeout 20000\n%s\n' "$script" > "$tmp/$exe.script"
  (cd "$inst" && VERTA_ROOT="$root" XDG_RUNTIME_DIR="$root/run" VERTA_HEADLESS=1 VERTA_SCRIPT="$tmp/$exe.script" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 120 "./$exe" $args > "$tmp/$exe.out" 2>&1)
  local code=$?
  if [ "$code" -ne "$want" ]; then
    cat "$tmp/$exe.out"
    fail "$exe ended with exit code $code"
  else
    echo "ok: $exe starts and ends"
  fi
}

starts ODRIX4 "" 'wait ヴェルタ４
key Escape
window "Select Data"
key Escape'
starts YUSK4 "3" 'expect-message 規模データエラー
answer OK'
starts VORN4 "1" 'window Computation
ctl-click 中止' 4
starts ravlet4 "1" 'window "出力選択    PDF"
ctl-click ｷｬﾝｾﾙ
gone "出力選択    PDF"
window "ヴェルタ４ OUTPUT"
close'
starts TORBELN ":0 1" 'sleep 1300
key F10
key F10'
starts SIDLO "" 'expect-message "ファイル C:\\ODRIX4\\SIDLO.INF が見つかりません．フロッピーディスクを調べてください．"
answer OK' 1

# A second layout converts again only a template whose installed copy is older than its
# source, and leaves an up-to-date one as it is (here holding other bytes, which a rewrite
# would replace).
wsdir="$inst/wsdir"
stale=$(ls "$src/install/wsdir" | grep -v README | head -1)
fresh=$(ls "$src/install/wsdir" | grep -v README | sed -n 2p)
printf stale > "$wsdir/$stale"
touch -d '2000-01-01' "$wsdir/$stale"
printf kept > "$wsdir/$fresh"
touch -r "$src/install/wsdir/$fresh" -d '+1 hour' "$wsdir/$fresh"  # an hour after its source
start_ns=$(date +%s%N)
"$src/scripts/layout.sh" "$build" "$root" > "$tmp/layout2.out" 2>&1 || { cat "$tmp/layout2.out"; fail "second layout.sh"; }
elapsed_ms=$((($(date +%s%N) - start_ns) / 1000000))
if ! iconv -f UTF-8 -t CP932 "$src/install/wsdir/$stale" | cmp -s - "$wsdir/$stale"; then
  fail "the template $stale, older than its source, was not converted again"
elif [ "$(cat "$wsdir/$fresh")" != kept ]; then
  fail "the up-to-date template $fresh was written again"
else
  echo "ok: a second layout ($elapsed_ms ms) converts $stale again and leaves $fresh alone"
fi

# A build without the calculation program: the layout fails and names it.
partial="$tmp/partial"
for rel in input/ODRIX4 recognition/YUSK4 output/ravlet4 pilemaster/TORBELN versionup/SIDLO \
           install/tools/zmast_tables install/tools/install_data pilemaster/pmas_defaults; do
  mkdir -p "$partial/$(dirname "$rel")"
  ln -s "$build/$rel" "$partial/$rel"
done
if "$src/scripts/layout.sh" "$partial" "$tmp/root2" > "$tmp/partial.out" 2>&1; then
  fail "layout.sh accepted a build without VORN4"
elif ! grep -q 'VORN4' "$tmp/partial.out"; then
  cat "$tmp/partial.out"
  fail "layout.sh did not name VORN4"
else
  echo "ok: a build without VORN4 is refused: $(grep VORN4 "$tmp/partial.out")"
fi

# run.sh without a display and without a script says what it needs and stops at once,
# before it installs or builds anything.
start_ns=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY -u VERTA_SCRIPT VERTA_HEADLESS= timeout 10 "$src/run.sh" > "$tmp/run.out" 2>&1
code=$?
elapsed_ms=$((($(date +%s%N) - start_ns) / 1000000))
lines=$(wc -l < "$tmp/run.out")
if [ "$code" -eq 0 ] || [ "$code" -eq 124 ] || [ "$lines" -ne 1 ] || [ "$elapsed_ms" -ge 1000 ] ||
   ! grep -q 'VERTA_HEADLESS=1 and VERTA_SCRIPT' "$tmp/run.out"; then
  cat "$tmp/run.out"
  fail "run.sh without a display: exit code $code after $elapsed_ms ms, $lines lines"
else
  echo "ok: run.sh without a display: exit code $code after $elapsed_ms ms: $(cat "$tmp/run.out")"
fi

# run.sh with a data root it cannot make (a file in the way) or write (a read-only folder, as
# an unprivileged user) says so in one line with exit code 2, before it builds anything.
printf x > "$tmp/a-file"
mkdir -p "$tmp/read-only"
chmod 555 "$tmp/read-only"
roots=("$tmp/a-file/root")
if [ "$(id -u)" -ne 0 ]; then
  roots+=("$tmp/read-only/root")
else
  echo "skipped: run.sh with a read-only data root (root writes it anyway)"
fi
for bad in "${roots[@]}"; do
  start_ns=$(date +%s%N)
  env -u VERTA_HEADLESS DISPLAY=:0 VERTA_ROOT="$bad" timeout 10 "$src/run.sh" > "$tmp/run-root.out" 2>&1
  code=$?
  elapsed_ms=$((($(date +%s%N) - start_ns) / 1000000))
  lines=$(wc -l < "$tmp/run-root.out")
  if [ "$code" -ne 2 ] || [ "$lines" -ne 1 ] || [ "$elapsed_ms" -ge 1000 ] ||
     ! grep -q "the data root $bad cannot be made or written" "$tmp/run-root.out"; then
    cat "$tmp/run-root.out"
    fail "run.sh with the data root $bad: exit code $code after $elapsed_ms ms, $lines lines"
  else
    echo "ok: run.sh with the data root $bad: exit code $code after $elapsed_ms ms: $(cat "$tmp/run-root.out")"
  fi
done
chmod 755 "$tmp/read-only"

if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "layout: all checks passed"
