#!/usr/bin/env bash
# The README's building of one's own, its foundations (install/README.md "A building on
# foundations": a footing, a pile type made in the pile master program, a pile list and its
# transfer, a spread footing and a pile cap, a pile group) and a basement box, walked as a user
# does in a real window: an X server (Xvfb, started here unless DISPLAY names one that answers),
# the programs started by ./run.sh without VERTA_HEADLESS, keys and clicks through xdotool. Then
# K1 and K2 are moved to a footing of 0.9 x 4.0 m, K2 made a direct footing (the pile group then
# names a list of the wrong kind), the data check and the calculation run again, a basement list
# is made, reopened and edited, and the report printed a second time.
#
# Every step leaves a numbered screenshot in OUTDIR (NN-what.png) for a person to look at; the
# printed reports go there too (report-1.pdf, report-2.pdf) with the programs' logs, and the end
# prints the README's hand figures found (or not) in the first report and every error line of
# the logs. Not a test: nothing here decides whether a screen is right.
#
# Usage: scripts/walk/foundation_walk.sh OUTDIR [--build DIR] [--display :N]
#   --build DIR   the programs to run (default build/release-werror, else run.sh's build/release)
#   --display :N  the X display for Xvfb when DISPLAY is not set (default :57)
# Needs Xvfb, xdotool, python3 (scripts/walk/xshot.py takes the screenshots) and pdftotext.
# Exits 1 when a program's window does not come up, 2 on bad arguments.
set -uo pipefail

usage() { sed -n '/^# Usage:/,/^# Exits/p' "$0" | sed 's/^# \{0,1\}//'; }
src=$(cd "$(dirname "$0")/../.." && pwd)
out=""
build=""
display=":57"
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=${2:-}; shift 2 || { usage; exit 2; } ;;
    --display) display=${2:-}; shift 2 || { usage; exit 2; } ;;
    -h|--help) usage; exit 0 ;;
    -*) usage; exit 2 ;;
    *) [ -z "$out" ] || { usage; exit 2; }; out=$1; shift ;;
  esac
done
[ -n "$out" ] || { usage; exit 2; }
for tool in xdotool python3 pdftotext; do
  command -v "$tool" > /dev/null || { echo "foundation_walk: $tool is not installed" >&2; exit 2; }
done
mkdir -p "$out" || exit 2
out=$(cd "$out" && pwd)
if [ -z "$build" ]; then
  build=build/release-werror
  [ -x "$src/$build/input/ODRIX4" ] || [ -x "$src/$build/ODRIX4" ] || build=build/release
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/verta-walk.XXXXXX")
xvfb_pid=""
run_pid=""
cleanup() {
  # Only the processes started here, by their ids.
  [ -z "$run_pid" ] || kill "$run_pid" 2> /dev/null
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2> /dev/null
  rm -rf "$root"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] || ! xdotool getmouselocation > /dev/null 2>&1; then
  command -v Xvfb > /dev/null || { echo "foundation_walk: no display and no Xvfb" >&2; exit 2; }
  export DISPLAY=$display
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 > "$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.2; done
  xdotool getmouselocation > /dev/null 2>&1 || { echo "foundation_walk: Xvfb did not start on $DISPLAY" >&2; exit 1; }
fi
unset VERTA_HEADLESS VERTA_SCRIPT

shot_n=0
shot() {
  shot_n=$((shot_n + 1))
  python3 "$src/scripts/walk/xshot.py" "$out/$(printf '%02d' "$shot_n")-$1.png" || echo "foundation_walk: no screenshot $1" >&2
}
windows() { xdotool search --onlyvisible --name . 2> /dev/null | wc -l; }
# Waits up to $2 seconds for a window whose title matches $1; the walk ends when none comes.
wait_window() {
  for _ in $(seq $(($2 * 4))); do
    xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 && { sleep 1; return 0; }
    sleep 0.25
  done
  shot "no-window"
  echo "foundation_walk: no window \"$1\" came up within $2 s" >&2
  exit 1
}
# Waits up to $3 seconds until the count of windows is above ($1 -gt) or back to (-le) $2: a
# child program's window come up, or the child ended; the walk ends when it does not happen.
wait_count() {
  for _ in $(seq $(($3 * 4))); do test "$(windows)" "$1" "$2" && { sleep 2; return 0; }; sleep 0.25; done
  shot "no-change-of-windows"
  echo "foundation_walk: no window came up or went within $3 s (count $1 $2)" >&2
  exit 1
}
wait_child() { wait_count -gt "$1" 60; }
wait_child_end() { wait_count -le "$1" 1800; }

# Positions in the programs' virtual screen (1024 x 768, the default window places); the SDL
# window's own place is added.
OX=0
OY=0
at() { xdotool mousemove $(($1 + OX)) $(($2 + OY)); sleep 0.2; }
click() { at "$1" "$2"; xdotool click "${3:-1}"; sleep 0.7; }
dblclick() { at "$1" "$2"; xdotool click --repeat 2 --delay 80 1; sleep 1.2; }
rclick() { click "$1" "$2" 3; }
key() { local k; for k in "$@"; do xdotool key "$k"; sleep 0.25; done; }
enters() { local _; for _ in $(seq "$1"); do xdotool key Return; sleep 0.15; done; }
type_() { xdotool type --delay 80 "$1"; sleep 0.3; }
# The "Menu Window": top item i on the left, item j of the chosen one on the right.
top() { click $((783 + 50)) $((302 + 16 + 26 * $1)); }
sub() { click $((783 + 150)) $((302 + 16 + 26 * $1)); sleep 0.5; }
# "List Select": row r, 入 力; "Set On & Off": the heading and the level rows.
row() { click $((2 + 60)) $((577 + 40 + 16 * ($1 - 1))); }
new_list() { click $((2 + 140)) $((577 + 15)); sleep 0.6; }
levels() { click $((617 + 60)) $((151 + $1)); }
drag_plan() {
  at 30 104; xdotool mousedown 1; sleep 0.3; at 300 300; at 580 474; xdotool mouseup 1; sleep 1.5
}
# Whether the check box at window point X Y shows its mark: dark pixels in the middle of the
# box, which is white when clear.
ticked() {
  local f
  f=$(mktemp --suffix=.png)
  python3 "$src/scripts/walk/xshot.py" "$f" $(($1 + OX - 3)) $(($2 + OY - 3)) 7 7 || { rm -f "$f"; return 1; }
  python3 - "$f" << 'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
width, height = struct.unpack(">II", data[16:24])
at, idat = 8, b""
while at < len(data):
    n, kind = struct.unpack(">I4s", data[at:at + 8])
    if kind == b"IDAT":
        idat += data[at + 8:at + 8 + n]
    at += 12 + n
raw = zlib.decompress(idat)
row = 1 + 3 * width
dark = sum(1 for y in range(height) for x in range(width)
           if sum(raw[y * row + 1 + 3 * x:y * row + 4 + 3 * x]) < 200)
sys.exit(0 if dark >= 3 else 1)
PY
  local status=$?
  rm -f "$f"
  return $status
}
tick() { ticked "$1" "$2" || click "$1" "$2"; }
# The calculation program's dialog "Computation": 全マーク, then the extra steps named, 実行;
# until the input program has read the results back.
calculate() {
  local before
  before=$(windows)
  top 6; sub 1
  wait_child "$before"
  shot "computation-as-opened"
  click 177 385
  local step
  # The dialog ticks 基礎 and 地下室の設計 itself where their results would be out of date, and
  # a click on a ticked box unticks it: a box is clicked only when it is not ticked yet.
  for step in "$@"; do
    case "$step" in 基礎) tick 309 314 ;; 地下室) tick 309 344 ;; esac
  done
  shot "computation-ticked"
  click 421 385
  wait_child_end "$before"
  shot "after-calculation"
}
# 出力 / 出力: プリンタ, その３, 提出用出力選択 (the tabs 計算結果-3, 基礎-1, 基礎-2 shown),
# 提出用出力, OK, 印刷 OK; the report to $1, then ファイル / 終了.
print_report() {
  local before pdf=$1
  before=$(windows)
  rm -f "$root/print.pdf"
  top 7; sub 2
  wait_child "$before"
  click 698 228; click 698 291; click 370 603; sleep 0.5
  click 522 196; shot "output-tab-results-3"
  click 588 196; shot "output-tab-foundation-1"
  click 640 196; shot "output-tab-foundation-2"
  click 704 603; sleep 1; shot "output-question"
  key Return; sleep 2; shot "print-dialog"
  click 578 457
  for _ in $(seq 600); do [ -s "$root/print.pdf" ] && break; sleep 1; done
  sleep 3
  [ -s "$root/print.pdf" ] || { shot "no-report"; echo "foundation_walk: no report was printed" >&2; exit 1; }
  cp "$root/print.pdf" "$pdf"
  click 129 134; click 132 199
  wait_child_end "$before"
  shot "after-print"
}

echo "foundation_walk: installation in $root, screenshots in $out, display $DISPLAY"
(cd "$src" && VERTA_ROOT="$root" VERTA_RUN_BUILD="$build" VERTA_PRINT_FILE="$root/print.pdf" \
  XDG_RUNTIME_DIR="$root" exec ./run.sh > "$out/run.out" 2>&1) &
run_pid=$!
# run.sh builds what is out of date first: allow it a while.
wait_window "Select Data" 1200
geometry=$(xdotool search --onlyvisible --name "Select Data" getwindowgeometry --shell 2> /dev/null | head -5)
OX=$(sed -n 's/^X=//p' <<< "$geometry" | head -1)
OY=$(sed -n 's/^Y=//p' <<< "$geometry" | head -1)
OX=${OX:-0}
OY=${OY:-0}
shot "select-data"

# The building of one's own (README "Entering a building of your own").
key Down Down Return
sleep 3
shot "initial-data-opened"
type_ MYHOUSE; key Tab; type_ 1; key Tab; type_ 0; key Tab; type_ 0; key Tab; type_ 1; key Tab; type_ 1
shot "initial-data"
click 262 344; sleep 1
shot "story-length"
rclick 572 432
click 473 424; type_ 6000; click 600 424; type_ 4000
shot "span-length"
rclick 522 432
top 2; sub 0; new_list; type_ W1; key Return; sleep 0.5; key Return; type_ 180
shot "wall-list"
rclick 232 342; row 1; drag_plan
top 2; sub 2; new_list; type_ FG1; key Return; sleep 0.5; key Right Return; type_ 450; key Return; type_ 1200
shot "beam-list"
rclick 232 342; row 1; levels 40; levels 56; drag_plan
top 2; sub 4; new_list; type_ S1; key Return; sleep 0.5; key Return Return Right Return
shot "slab-list"
rclick 232 342; row 1; levels 24; drag_plan
shot "plan-walls-beams-slabs"
top 1; sub 3; type_ 3000; key Return; type_ 3000; key Return; type_ 3000
shot "seismic-coefficients"
rclick 232 87
top 1; sub 14; dblclick 42 617; enters 4; type_ 6.00; key Return; type_ 9.00
shot "wind"
rclick 312 352
# Foundations 1: the first calculation makes the foundation members.
calculate 基礎
# 2: 代表データ as it comes.
top 13; sub 0; shot "foundation-settings"; rclick 107 162
# 3: footing list FT1 as the form offers it; Enter through to its last field and once more.
top 13; sub 5; new_list; type_ FT1; key Return; sleep 1
shot "footing-form"
enters 14; shot "footing-last-field"; key Return; sleep 0.8; shot "footing-enter-after-last"
rclick 112 172
# 4.1: the pile master program.
before=$(windows)
top 8; sub 8
wait_child "$before"
shot "pile-master"
key Return; key F2; sleep 0.5; shot "pile-master-names"
type_ PHC; key Return; type_ "        "; key Return; type_ 1; shot "pile-master-names-typed"
key Escape; key Return; key Return; sleep 0.5; shot "pile-master-formula"
key Up; shot "pile-master-up-once"
key Up Up Up Up Up; shot "pile-master-up-six"
type_ 300; key Return; type_ 1; key Return; type_ 10; key Return; type_ 3; key Return; type_ 1; key Return; type_ 2; key Return
type_ "PHC300A                                         "; key Return; type_ "PHC300A                 "; key Return
type_ 1; key Return; type_ 40000; key Return; type_ 85; key Return; type_ 4; key Return Return Return Return
type_ 300; key Return; type_ 60; key Return; type_ 452.4; key Return; type_ 34607.8
shot "pile-master-filled"
key Escape; shot "pile-master-entry-list"
key F10; shot "pile-master-f10-1"; key F10; shot "pile-master-f10-2"; key F10; shot "pile-master-f10-3"
key F10
wait_child_end "$before"
shot "after-pile-master"
# 4.2: pile list P1; 4.3: 杭データ転送, はい.
top 13; sub 1; new_list; type_ P1; key Return; sleep 1
shot "pile-form-description"
key Return; enters 12; type_ 50; key Return; type_ 10; key Return; type_ 8; enters 13; type_ 300; enters 5; type_ 700
shot "pile-form-filled"
rclick 72 112
top 13; sub 14; sleep 0.5; shot "transfer-question"
click 264 318; sleep 1; shot "transfer-done"
# 5: K1 (直接基礎) on X1, K2 (杭基礎, pile list 1) on X2, on the base level alone.
top 13; sub 3; new_list; type_ K1; key Return; sleep 1; shot "load-list-form"
rclick 72 142; row 1; levels 40; levels 56
click 91 428; shot "k1-placed"
row 2; new_list; type_ K2; key Return; sleep 0.8; key Return Left Return Return; type_ 1
shot "k2-form"
rclick 72 142; row 2; click 525 428; shot "k2-placed"
# 4.5: the pile group: list 2, 30 kN in X and Y.
top 13; sub 4; sleep 0.5; type_ 2; key Return; type_ 30; key Return; type_ 30
shot "pile-groups"
rclick 272 147
# 7, 8: calculate with 基礎 and print.
calculate 基礎
print_report "$out/report-1.pdf"

# The lists changed: footing list 2 FY of 0.9 x 4.0 m under K1 and K2, K2 a direct footing.
top 13; sub 5; row 2; new_list; type_ FY; key Return; sleep 0.8; enters 11; type_ 0.9; key Return; type_ 4.0
shot "footing-fy"
rclick 112 172
top 13; sub 3; row 1; new_list; key Return Return; type_ 2; shot "k1-on-fy"; rclick 72 142
row 2; new_list; key Return Right Return; type_ 2; shot "k2-direct-on-fy"; rclick 72 142
levels 40; levels 56; sleep 1; shot "plan-after-fy"
top 6; sub 0; sleep 3; shot "data-check"; key Return; sleep 0.5
calculate
# A basement list B1 (comment BOX, one point load), reopened: a click on the point load's
# distance, a value outside the box, then one inside.
top 7; sub 7; new_list; sleep 0.5; shot "basement-name"
type_ B1; key Return; sleep 0.7; shot "basement-comment"
type_ BOX; key Return; sleep 0.5
click 274 502; type_ 1; key Return; shot "basement-first"
rclick 72 87
row 1; new_list; sleep 0.5; shot "basement-reopened"
click 261 536; shot "basement-distance-clicked"
type_ 7.0; key Return; sleep 0.5; shot "basement-outside"
key Return; sleep 0.5; type_ 2.5; key Return; type_ 50; key Return; shot "basement-load"
rclick 72 87
calculate 基礎 地下室
print_report "$out/report-2.pdf"

# The end of the session: Escape, はい to 保存しますか？.
key Escape; sleep 1; shot "save-question"; key Return
for _ in $(seq 60); do kill -0 "$run_pid" 2> /dev/null || break; sleep 0.5; done
kill -0 "$run_pid" 2> /dev/null || run_pid=""
cp "$root"/c/ODRIX4/*.LOG "$out/" 2> /dev/null
cp "$root"/c/ODRIX4DATA/zd003/CHECK.TXT "$out/" 2> /dev/null

# What a person checks first: the README's hand figures in the first report, and error lines.
text=$(pdftotext -layout "$out/report-1.pdf" - 2> /dev/null)
for figure in 437.2 874.4 0.49 0.25 43.69 0.00697 -21.51 18.10 -0.54 54.10; do
  grep -Fq -- " $figure" <<< "$text" && echo "report-1: $figure found" || echo "report-1: $figure MISSING"
done
for log in "$out"/*.LOG; do
  [ -e "$log" ] || continue
  iconv -f CP932 -t UTF-8 "$log" 2> /dev/null | grep -n -i -E 'error|エラー' | sed "s|^|$(basename "$log"): |"
done
echo "foundation_walk: $shot_n screenshots in $out"
