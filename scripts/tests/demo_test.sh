#!/usr/bin/env bash
# The demo of the whole chain on both samples from a laid-out installation: the input
# program's integrated calculation must complete every step it was given (recognition, steps
# 0 to 8, the foundations, and the ultimate strength for sample B, whose route is 3) and the
# output program must print the submission report, of more than 40 pages, to the PDF whose
# path the demo prints last. The reports hold the seismic forces of the buildings' real
# heights and non-zero wind forces; B's holds chapter 10. Then the demo's options: --help,
# a missing value, a build folder or a report's folder it refuses, and a run without --root
# that leaves no folder behind.
# Usage: demo_test.sh <build folder>
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/verta-demo-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

# Leaks are the unit tests' to find; here the programs run whole.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

# The report's text, one page after another.
text_of() { pdftotext -layout "$1" - 2>/dev/null; }
# Whether the text holds a line matching the extended regular expression.
holds() { grep -Eq -- "$2" <<< "$1"; }

# sample, project folder, completion bits expected (recognition 0 and 1, steps 0 to 8 as 2 to
# 11, the ultimate strength 12), then the regular expressions of lines the report must hold.
check_sample() {
  local sample=$1 project=$2 bits_expected=$3
  shift 3
  local root="$tmp/root-$sample"
  if ! "$src/scripts/demo.sh" --sample "$sample" --build "$build" --root "$root" > "$tmp/demo-$sample.out" 2>&1; then
    cat "$tmp/demo-$sample.out"
    fail "demo.sh --sample $sample ended with an error"
    return
  fi
  local pdf
  pdf=$(tail -n 1 "$tmp/demo-$sample.out")
  # A table is a 40-byte header, then its records; the bits are the first word of record 0.
  local bits
  bits=$(od -An -t u4 -j 40 -N 4 "$root/c/ODRIX4DATA/$project/CCPM.DAT" 2>/dev/null | tr -d ' ')
  if [ -z "$bits" ] || [ $((bits & 0x1FFF)) -ne $((bits_expected)) ]; then
    fail "sample $sample: completion bits ${bits:-none} ($bits_expected of 0 to 12 expected)"
  else
    printf 'ok: sample %s: completion bits 0x%X\n' "$sample" "$bits"
  fi
  # The calculation program's run reached its end: its last window closed with "ENDSIM".
  grep -aq "ENDSIM" "$root/run/verta-clipboard" 2>/dev/null || fail "sample $sample: the clipboard does not hold ENDSIM"
  # No step the report shows read a record that is not there.
  if grep -aq "record missing" "$root/c/ODRIX4/ZELVO.LOG" 2>/dev/null; then
    fail "sample $sample: the run log has: $(grep -a "record missing" "$root/c/ODRIX4/ZELVO.LOG" | head -n 1)"
  fi
  local lower
  lower=$(tr AB ab <<< "$sample")
  if [ "$pdf" != "$root/demo/sample_${lower}_report.pdf" ] || [ ! -s "$pdf" ]; then
    cat "$tmp/demo-$sample.out"
    fail "sample $sample: the demo's last line is not the printed report: $pdf"
    return
  fi
  local pages
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  if [ -z "$pages" ] || [ "$pages" -le 40 ]; then
    fail "sample $sample: the report has ${pages:-no} pages (more than 40 expected)"
  else
    echo "ok: sample $sample: $pages pages in $pdf"
  fi
  local text
  text=$(text_of "$pdf")
  for line in "$@"; do
    holds "$text" "$line" || fail "sample $sample: no line of the report matches: $line"
  done
}

# Sample A (route 1, 5.90 m): T = 0.02 x 5.90 = 0.118 s, Ai of 2F 1.207 and Qi 109.2 kN; the
# wind force of each storey (X, then its shear, Y, its shear) not zero; the summary says route
# 1 needs no ultimate strength.
check_sample A zd001 0xFFF \
  '建物高さ h \(m\) = 5\.90 +固有周期 T X \(s\) = 0\.118' \
  '^ X +2F .* 1\.207 .* 109\.2 ' \
  '^ 2F +885\.1 +1\.200 +9\.24 +9\.24 +885\.1 +1\.200 +13\.86 +13\.86' \
  '^ 1F +885\.1 +1\.149 +18\.00 +27\.24 +885\.1 +1\.149 +27\.00 +40\.86' \
  '保有水平耐力の検討 .*ルート１では不要'
# Sample B (route 3, 9.00 m): Qi 130.1, 270.4 and 374.0 kN; chapter 10 with its judgement.
check_sample B zd002 0x1FFF \
  '建物高さ h \(m\) = 9\.00' \
  '^ X +3F .* 130\.1 ' '^ X +2F .* 270\.4 ' '^ X +1F .* 374\.0 ' \
  '^保有水平耐力判定表' \
  '^ X +1F +1870\.1 .*ＯＫ'

# The options.
"$src/scripts/demo.sh" --help > "$tmp/help.out" 2>&1 || fail "--help ended with an error"
for option in --sample --build --root --out --help; do
  grep -q -- "^  $option" "$tmp/help.out" || fail "--help has no line for $option"
done
for option in --build --root --sample --out; do
  "$src/scripts/demo.sh" "$option" > "$tmp/missing.out" 2>&1
  status=$?
  if [ "$status" -ne 2 ] || [ "$(wc -l < "$tmp/missing.out")" -ne 1 ] || ! grep -q "needs a value" "$tmp/missing.out"; then
    fail "$option without a value: exit $status, $(head -c 200 "$tmp/missing.out")"
  fi
done
"$src/scripts/demo.sh" --sample C > "$tmp/bad.out" 2>&1
[ $? -eq 2 ] || fail "--sample C was taken"

# A build folder that is not there or holds no programs, and a report that cannot go where
# --out says: one line and exit code 2 before anything starts (no temporary folder made).
mkdir -p "$tmp/no-programs/input" "$tmp/refused-tmp"
while IFS='|' read -r what args expected; do
  # shellcheck disable=SC2086  # the arguments are words
  TMPDIR="$tmp/refused-tmp" "$src/scripts/demo.sh" $args > "$tmp/refused.out" 2>&1
  status=$?
  if [ "$status" -ne 2 ] || [ "$(wc -l < "$tmp/refused.out")" -ne 1 ] || ! grep -qF -- "$expected" "$tmp/refused.out"; then
    fail "$what: exit $status, $(head -c 300 "$tmp/refused.out")"
  elif [ -n "$(ls -A "$tmp/refused-tmp")" ]; then
    fail "$what: something was started: $(ls "$tmp/refused-tmp")"
  else
    echo "ok: $what: $(cat "$tmp/refused.out")"
  fi
done <<EOF
--build missing|--build $tmp/absent|--build $tmp/absent: no such folder
--build without programs|--build $tmp/no-programs|missing from the build $tmp/no-programs: ODRIX4 (input/ODRIX4), YUSK4
--out in a missing folder|--build $build --out $tmp/absent/a.pdf|cannot go to $tmp/absent/a.pdf: no such folder $tmp/absent
--out naming a folder|--build $build --out $tmp|cannot go to $tmp: it is a folder
EOF

# Without --root: the report is written where --out names, and the temporary folder goes.
mkdir -p "$tmp/own-tmp"
if ! TMPDIR="$tmp/own-tmp" "$src/scripts/demo.sh" --build "$build" --out "$tmp/a.pdf" > "$tmp/plain.out" 2>&1; then
  cat "$tmp/plain.out"
  fail "demo.sh without --root ended with an error"
else
  [ "$(tail -n 1 "$tmp/plain.out")" = "$tmp/a.pdf" ] && [ -s "$tmp/a.pdf" ] || fail "the report is not at --out"
  [ -z "$(ls -A "$tmp/own-tmp")" ] || fail "the temporary folder was left: $(ls "$tmp/own-tmp")"
fi

[ "$failed" -eq 0 ] || exit 1
echo "demo: all checks passed"
