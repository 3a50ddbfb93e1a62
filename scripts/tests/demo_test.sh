#!/usr/bin/env bash
# The demo of the whole chain on sample A from a laid-out installation: the input program's
# integrated calculation must complete every step it was given (recognition, steps 0 to 8,
# the ultimate strength and the foundations) and the output program must print the
# submission report, of more than 40 pages, to the PDF whose path the demo prints last.
# Usage: demo_test.sh <build folder>
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/verta-demo-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
root="$tmp/root"
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

# Leaks are the unit tests' to find; here the programs run whole.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
if ! "$src/scripts/demo.sh" --build "$build" --root "$root" > "$tmp/demo.out" 2>&1; then
  cat "$tmp/demo.out"
  echo "FAILED: demo.sh ended with an error"
  exit 1
fi
pdf=$(tail -n 1 "$tmp/demo.out")

# Completion bits of the project: recognition (0, 1), steps 0 to 8 (2 to 11) and the
# ultimate strength (12).
# A table is a 40-byte header, then its records; the bits are the first word of record 0.
ccpm="$root/c/ODRIX4DATA/zd001/CCPM.DAT"
bits=$(od -An -t u4 -j 40 -N 4 "$ccpm" 2>/dev/null | tr -d ' ')
if [ -z "$bits" ] || [ $((bits & 0x1FFF)) -ne $((0x1FFF)) ]; then
  fail "completion bits of the sample: ${bits:-none} (every one of 0 to 12 expected)"
else
  printf 'ok: completion bits 0x%X\n' "$bits"
fi
# The calculation program's run reached its end: its last window closed with "ENDSIM".
if ! grep -aq "ENDSIM" "$root/run/verta-clipboard" 2>/dev/null; then
  fail "the clipboard does not hold ENDSIM"
fi

if [ "$pdf" != "$root/demo/sample_a_report.pdf" ] || [ ! -s "$pdf" ]; then
  cat "$tmp/demo.out"
  fail "the demo's last line is not the printed report: $pdf"
else
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  if [ -z "$pages" ] || [ "$pages" -le 40 ]; then
    fail "the report has ${pages:-no} pages (more than 40 expected)"
  else
    echo "ok: $pages pages in $pdf"
  fi
fi
[ "$failed" -eq 0 ] || exit 1
echo "demo: all checks passed"
