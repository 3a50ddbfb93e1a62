#!/usr/bin/env bash
# The README's "Entering a building of your own" followed step by step on a fresh installation,
# through scripts of input events that use the screens' own names and keys: a one-storey,
# one-span building of 6.0 x 4.0 m and 3.0 m entered from an empty row, calculated by 一貫計算
# and printed from 出力. The printed seismic storey shear and wind forces must be those worked
# out by hand below.
# Usage: own_building_test.sh <build folder>
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/verta-own-building.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
root="$tmp/root"
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}
# Leaks are the unit tests' to find; here the programs run whole.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

# The installation as run.sh lays it out: the samples hold projects 1 and 2.
"$src/scripts/layout.sh" "$build" "$root" > "$tmp/layout.out" 2>&1 || { cat "$tmp/layout.out"; exit 1; }
"$src/scripts/samples.sh" "$root" || exit 1
mkdir -p "$root/run"
chmod 700 "$root/run"

# Step 6: the calculation program's dialog.
cat > "$tmp/vorn4.script" <<'EOF'
timeout 900000
window Computation
ctl-click 全マーク
ctl-click 基礎
ctl-click 実行
EOF
# Step 7: the output program's dialog and the print dialog.
cat > "$tmp/ravlet4.script" <<'EOF'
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
# The input program, one step of the README after another. The screen is 1024 x 768 with the
# default window places: the "Menu Window" holds its top items at (50, 16 + 26 i) and the items
# of the chosen one at (150, 16 + 26 i); in "Set On & Off" the heading stands at y 24, the
# levels from the top down at y 40 and 56; a right click at (4, 4) ends a form.
cat > "$tmp/odrix4.script" <<EOF
timeout 60000
wait ヴェルタ４
key Escape
# 1. The first empty row: the third, under the two samples.
window "Select Data"
key Down
key Down
key Enter
# The name, then 地上階数 1, 地下階数 0, ペント 0, Ｘスパン数 1 and Ｙスパン数 1.
window 初期データ
ctl-set #1000 わたしの建物
ctl-set #1086 1
ctl-set #1087 0
ctl-set #1088 0
ctl-set #1089 1
ctl-set #1090 1
ctl-click 決定
# 2. The storey keeps 3000; the spans X2 6000 and Y2 4000.
window "STORY LENGTH"
click 8 8 right
window "SPAN LENGTH"
click 100 56
type 6000
click 230 56
type 4000
click 8 8 right
# 3. 部材 / 壁: wall list W1 of 180 mm, on the walls of the top level (shown alone at first).
window "Menu Window"
click 50 68
click 150 16
window "List Select"
click 140 15
window 漢字入力
ctl-set #1000 W1
key Enter
window "Input Window"
key Enter
type 180
click 4 4 right
window "List Select"
click 60 40
window "Set On & Off"
screen-press 30 104
screen-move 300 300
screen-release 580 474
# 部材 / 梁: FG1, 基礎梁 of 450 x 1200, on the base level alone.
window "Menu Window"
click 150 68
window "List Select"
click 140 15
window 漢字入力
ctl-set #1000 FG1
key Enter
window "Input Window"
key Right
key Enter
type 450
key Enter
type 1200
click 4 4 right
window "List Select"
click 60 40
window "Set On & Off"
click 60 40
click 60 56
screen-press 30 104
screen-move 300 300
screen-release 580 474
# 部材 / 床: S1 of 150 mm with the loads of 荷重マスタ 1 (住宅), on both levels.
window "Menu Window"
click 150 120
window "List Select"
click 140 15
window 漢字入力
ctl-set #1000 S1
key Enter
window "Input Window"
key Enter
key Enter
key Right
key Enter
click 4 4 right
window "List Select"
click 60 40
window "Set On & Off"
click 60 24
screen-press 30 104
screen-move 300 300
screen-release 580 474
# 4. 一般入力 / 地震係数: the three heights, 3000 mm.
window "Menu Window"
click 50 42
click 150 94
window "Input Window"
type 3000
key Enter
type 3000
key Enter
type 3000
click 4 4 right
# 5. 一般入力 / 風荷重: the storey 1F, its areas 4.0 x 1.5 = 6.00 m2 (X) and 6.0 x 1.5 = 9.00 m2 (Y).
window "Menu Window"
click 50 42
click 150 380
window 階選択
dblclick 40 40
window "Input Window"
key Enter
key Enter
key Enter
key Enter
type 6.00
key Enter
type 9.00
click 4 4 right
# 6. 計算処理 / 一貫計算, until the input program has read the results back.
window "Menu Window"
child-script $tmp/vorn4.script
click 50 172
click 150 42
wait-cursor wait 60000
wait-cursor arrow 1800000
# 7. 出力 / 出力, until the output program has ended; then Escape and save.
window "Menu Window"
child-script $tmp/ravlet4.script
click 50 198
click 150 68
wait-children 900000
window "Menu Window"
key Escape
answer Yes
EOF

pdf="$tmp/report.pdf"
if ! (cd "$root/c/ODRIX4" && VERTA_ROOT="$root" VERTA_HEADLESS=1 XDG_RUNTIME_DIR="$root/run" VERTA_PRINT_FILE="$pdf" \
      VERTA_SCRIPT="$tmp/odrix4.script" ./ODRIX4 > "$tmp/odrix4.out" 2>&1); then
  cat "$tmp/odrix4.out"
  echo "FAILED: the input program ended with an error"
  exit 1
fi
[ -s "$pdf" ] || { cat "$tmp/odrix4.out"; echo "FAILED: no report was printed"; exit 1; }
[ -f "$root/c/ODRIX4DATA/zd003/WKIBO.DAT" ] || fail "the building is not project 3"
text=$(pdftotext -layout "$pdf" - 2>/dev/null)
holds() { grep -Eq -- "$1" <<< "$text" || fail "no line of the report matches: $1"; }

# By hand. The weight of storey 1F: the roof slab, 150 mm of concrete (3.6 kN/m2) and the
# seismic live load of a dwelling (0.6 kN/m2) over 6.0 x 4.0 m, and the upper half of the walls,
# 0.18 m x 24 kN/m3 over the 2 x (6.0 + 4.0) m of wall lines, 1.5 m high.
# T = 0.02 x 3.0 = 0.06 s is below Tc = 0.6 s, so Rt = 1; one storey has Ai = 1; with Z = 1 and
# Co = 0.2, Ci = 0.2 and Qi = 0.2 W.
read -r W Qi < <(awk 'BEGIN { w = (3.6 + 0.6) * 6.0 * 4.0 + 0.18 * 24 * 2 * (6.0 + 4.0) * 1.5;
                              printf "%.1f %.1f\n", w, 1.0 * 1.0 * 1.0 * 0.2 * w }')
echo "by hand: W = $W kN, Qi = $Qi kN"
holds '建物高さ h \(m\) = 3\.00 +固有周期 T X \(s\) = 0\.060'
holds "^ X +1F +${W//./\\.} .* 1\\.000 +1\\.000 +0\\.200 .* ${Qi//./\\.} "
holds "^ Y +1F +${W//./\\.} .* 1\\.000 +1\\.000 +0\\.200 .* ${Qi//./\\.} "
# Wind: H = 3.0 m is below Zb = 5 m (terrain III), so Er = 1.7 (5/450)^0.2, E = 2.5 Er^2,
# q = 0.6 E 34^2 and Cf = 1.2; P = q Cf A.
read -r q Px Py < <(awk 'BEGIN { er = 1.7 * exp(0.2 * log(5 / 450)); q = 0.6 * er * er * 2.5 * 34 * 34;
                                 printf "%.1f %.2f %.2f\n", q, q * 1.2 * 6.00 / 1000, q * 1.2 * 9.00 / 1000 }')
echo "by hand: q = $q N/m2, P = $Px kN (X), $Py kN (Y)"
holds "^ 1F +${q//./\\.} +1\\.200 +${Px//./\\.} +${Px//./\\.} +${q//./\\.} +1\\.200 +${Py//./\\.} +${Py//./\\.}"
# Nothing the data check found keeps the report from being complete.
grep -q "風荷重の見付面積" <<< "$text" && fail "the data check reports a direction without wind areas"

[ "$failed" -eq 0 ] || exit 1
echo "own building: all checks passed"
