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
. "$src/scripts/tests/own_building_steps.sh"
walk_install

# Step 6: the calculation program's dialog.
computation_script "$tmp/vorn4.script"
# Step 7: the output program's dialog and the print dialog.
print_script "$tmp/ravlet4.script"
# The input program, one step of the README after another (steps 1 to 5: own_building_steps.sh).
cat > "$tmp/odrix4.script" <<EOF
timeout 60000
wait ヴェルタ４
key Escape
$(own_building_steps)
# 6. 計算処理 / 一貫計算, until the input program has read the results back.
$(calculate_lines "$tmp/vorn4.script")
# 7. 出力 / 出力, until the output program has ended; then Escape and save.
$(print_lines "$tmp/ravlet4.script")
window "Menu Window"
key Escape
answer Yes
EOF

pdf="$tmp/report.pdf"
run_input "$pdf"
[ -f "$root/c/ODRIX4DATA/zd003/WKIBO.DAT" ] || fail "the building is not project 3"
text=$(pdftotext -layout "$pdf" - 2>/dev/null)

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
