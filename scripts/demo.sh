#!/usr/bin/env bash
# The whole chain headless, as a user without a display can see the suite work: a sample
# project (サンプルＡ or サンプルＢ) opened in the input program, its integrated calculation
# (一貫計算: recognition, then every step with 基礎, and 保有水平耐力 where the building's
# calculation route is route 3), then the output program printing the submission report
# (提出用出力選択, 提出用出力) to a PDF, whose path it prints last.
set -euo pipefail

usage() {
  cat <<'EOF'
usage: scripts/demo.sh [--sample A|B] [--build DIR] [--root DIR] [--out FILE]
  --sample A|B  the sample project to calculate and print: A サンプルＡ (2 storeys, route 1,
                the default) or B サンプルＢ (3 storeys, route 3, with 保有水平耐力)
  --build DIR   a build folder that holds the programs already (otherwise the release
                configuration is built as run.sh builds it)
  --root DIR    the root to lay the installation out in and to keep, with the report and the
                programs' logs in DIR/demo (otherwise a new temporary folder, removed at the end;
                the user's own root is never touched)
  --out FILE    where the report goes without --root (default: verta-demo-sample-a.pdf or
                verta-demo-sample-b.pdf in the current folder)
  --help        this text
EOF
}

# The value of an option: the next argument, which must be there.
value() {
  if [ $# -lt 2 ] || [ -z "$2" ]; then
    echo "demo.sh: $1 needs a value (see --help)" >&2
    exit 2
  fi
}

sample=A
build=""
root=""
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --sample) value "$@"; sample=$2; shift 2 ;;
    --build) value "$@"; build=$2; shift 2 ;;
    --root) value "$@"; root=$2; shift 2 ;;
    --out) value "$@"; out=$2; shift 2 ;;
    --help | -h) usage; exit 0 ;;
    *) echo "demo.sh: unknown argument: $1 (see --help)" >&2; exit 2 ;;
  esac
done
case "$sample" in
  A | a) sample=a; project=1; name=サンプルＡ ;;
  B | b) sample=b; project=2; name=サンプルＢ ;;
  *) echo "demo.sh: --sample takes A or B, not: $sample" >&2; exit 2 ;;
esac
[ -n "$out" ] || out="verta-demo-sample-$sample.pdf"
# Relative paths are the caller's.
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
# What the run needs from the caller is looked at before anything starts: a build folder that
# holds the programs, and a folder the report can be written to.
if [ -n "$build" ]; then
  [ -d "$build" ] || { echo "demo.sh: --build $build: no such folder" >&2; exit 2; }
  build=$(cd "$build" && pwd)
  if ! why=$("$(dirname "$0")/layout.sh" --check "$build" 2>&1); then
    echo "demo.sh: --build: ${why#layout.sh: }" >&2
    exit 2
  fi
fi
if [ -z "$root" ]; then
  folder=$(dirname "$out")
  why=""
  if [ ! -d "$folder" ]; then
    why="no such folder $folder"
  elif [ ! -w "$folder" ]; then
    why="the folder $folder cannot be written"
  elif [ -d "$out" ]; then
    why="it is a folder"
  fi
  [ -z "$why" ] || { echo "demo.sh: the report cannot go to $out: $why (see --out)" >&2; exit 2; }
fi
cd "$(dirname "$0")/.."

if [ -z "$build" ]; then
  . ./scripts/setup.sh
  verta_build_release
  build=$(cd "${VERTA_RUN_BUILD:-build/release}" && pwd)
fi
if [ -n "$root" ]; then
  mkdir -p "$root"
  root=$(cd "$root" && pwd)
  keep=1
else
  root=$(mktemp -d "${TMPDIR:-/tmp}/verta-demo.XXXXXX")
  keep=0
  trap 'rm -rf "$root"' EXIT
fi

./scripts/layout.sh "$build" "$root"
./scripts/samples.sh "$root"

# The run is the demo's own: its clipboard (the programs' hand-shake) and the printed file
# stay under its root.
work="$root/demo"
mkdir -p "$work" "$root/run"
chmod 700 "$root/run"
export VERTA_ROOT="$root" VERTA_HEADLESS=1 XDG_RUNTIME_DIR="$root/run"
pdf="$work/sample_${sample}_report.pdf"
rm -f "$pdf"

# The calculation route the project's 地震係数 form holds (JIS_K byte 86 behind the table's
# 40-byte header: 1 route 1, else route 3). Route 1 asks for no ultimate lateral strength.
jis_k="$root/c/ODRIX4DATA/$(printf 'zd%03d' "$project")/JIS_K.DAT"
route=$(od -An -t u1 -j $((40 + 86)) -N 1 "$jis_k" 2>/dev/null | tr -d ' ')
ultimate=""
[ "${route:-1}" = 1 ] || ultimate="ctl-click #1010"

# The calculation program's dialog: every step (全マーク), 保有水平耐力 for route 3, 基礎, then 実行.
cat > "$work/vorn4.script" <<EOF
timeout 900000
window Computation
ctl-click #100
$ultimate
ctl-check #1011 1
ctl-click #1
EOF

# The input program: past the splash, the project's row chosen (サンプルＡ the first, サンプルＢ
# the second), 計算処理 / 一貫計算 from the menu window. It shows the wait cursor from the start
# of recognition until it has read the calculation's results back (its wait loop takes every
# key until then); at the arrow again, Escape ends the session and the project is saved.
rows=""
[ "$project" = 1 ] || rows="key Down"
cat > "$work/odrix4.script" <<EOF
timeout 60000
wait ヴェルタ４
key Escape
window "Select Data"
$rows
key Enter
window "Menu Window"
child-script $work/vorn4.script
click 50 172
click 150 42
wait-cursor wait 60000
wait-cursor arrow 1800000
window "Menu Window"
key Escape
answer Yes
EOF

# The output program on the project: printer, the submission selection, then 提出用出力 with
# its question and the print dialog.
cat > "$work/ravlet4.script" <<'EOF'
timeout 900000
window "出力選択    PDF"
ctl-click プリンタ
ctl-click 提出用出力選択
ctl-click 提出用出力
answer OK
window 印刷
answer OK
gone 印刷
window "ヴェルタ４ OUTPUT"
close
EOF

cd "$root/c/ODRIX4"
# A program's failure shows its output; without --root the folder that held it goes.
failed() {
  echo "demo: $1; its output:" >&2
  cat "$2" >&2
  exit 1
}
echo "demo: integrated calculation of $name (log: $work/odrix4.out)"
VERTA_SCRIPT="$work/odrix4.script" ./ODRIX4 > "$work/odrix4.out" 2>&1 ||
  failed "the input program failed" "$work/odrix4.out"
echo "demo: printing the submission report (log: $work/ravlet4.out)"
VERTA_SCRIPT="$work/ravlet4.script" VERTA_PRINT_FILE="$pdf" ./ravlet4 "$project" > "$work/ravlet4.out" 2>&1 ||
  failed "the output program failed" "$work/ravlet4.out"
[ -s "$pdf" ] || { echo "demo: no report was printed" >&2; exit 1; }
if [ "$keep" = 0 ]; then
  cp -f "$pdf" "$out"
  pdf=$out
fi
echo "$pdf"
