#!/usr/bin/env bash
# The whole chain headless, as a user without a display can see the suite work: sample A
# (サンプルＡ) opened in the input program, its integrated calculation (一貫計算: recognition,
# then every step with 保有水平耐力 and 基礎), then the output program printing the submission
# report (提出用出力選択, 提出用出力) to a PDF, whose path it prints last.
#
# Usage: scripts/demo.sh [--build DIR] [--root DIR]
#   --build DIR  a build folder that holds the programs already (otherwise the release
#                configuration is built as run.sh builds it)
#   --root DIR   the root to lay the installation out in (otherwise a new temporary folder;
#                the user's own root is never touched)
set -euo pipefail
cd "$(dirname "$0")/.."

build=""
root=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --root) root=$2; shift 2 ;;
    *) echo "usage: scripts/demo.sh [--build DIR] [--root DIR]" >&2; exit 2 ;;
  esac
done

if [ -z "$build" ]; then
  . ./scripts/setup.sh
  verta_build_release
  build=${VERTA_RUN_BUILD:-build/release}
fi
build=$(cd "$build" && pwd)
[ -n "$root" ] || root=$(mktemp -d "${TMPDIR:-/tmp}/verta-demo.XXXXXX")
mkdir -p "$root"
root=$(cd "$root" && pwd)

./scripts/layout.sh "$build" "$root"
./scripts/samples.sh "$root"

# The run is the demo's own: its clipboard (the programs' hand-shake) and the printed file
# stay under its root.
work="$root/demo"
mkdir -p "$work" "$root/run"
chmod 700 "$root/run"
export VERTA_ROOT="$root" VERTA_HEADLESS=1 XDG_RUNTIME_DIR="$root/run"
pdf="$work/sample_a_report.pdf"
rm -f "$pdf"

# The calculation program's dialog: every step (全マーク), 保有水平耐力 and 基礎, then 実行.
cat > "$work/vorn4.script" <<'EOF'
timeout 900000
window Computation
ctl-click #100
ctl-click #1010
ctl-click #1011
ctl-click #1
EOF

# The input program: past the splash, project 1 (サンプルＡ) chosen, 計算処理 / 一貫計算 from the
# menu window. It shows the wait cursor from the start of recognition until it has read the
# calculation's results back (its wait loop takes every key until then); at the arrow again,
# Escape ends the session and the project is saved.
cat > "$work/odrix4.script" <<EOF
timeout 60000
wait ヴェルタ４
key Escape
window "Select Data"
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

# The output program on project 1: printer, the submission selection, then 提出用出力 with its
# question and the print dialog.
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
echo "demo: integrated calculation of サンプルＡ (log: $work/odrix4.out)"
if ! VERTA_SCRIPT="$work/odrix4.script" ./ODRIX4 > "$work/odrix4.out" 2>&1; then
  echo "demo: the input program failed; its output:" >&2
  cat "$work/odrix4.out" >&2
  exit 1
fi
echo "demo: printing the submission report (log: $work/ravlet4.out)"
if ! VERTA_SCRIPT="$work/ravlet4.script" VERTA_PRINT_FILE="$pdf" ./ravlet4 1 > "$work/ravlet4.out" 2>&1; then
  echo "demo: the output program failed; its output:" >&2
  cat "$work/ravlet4.out" >&2
  exit 1
fi
[ -s "$pdf" ] || { echo "demo: no report was printed" >&2; exit 1; }
echo "$pdf"
