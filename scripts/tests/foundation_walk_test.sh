#!/usr/bin/env bash
# The README's "A building on foundations" followed step by step on a fresh installation, through
# scripts of input events that use the screens' own names and keys: the building of "Entering a
# building of your own" entered and calculated once, then a footing list, a pile type and entry
# made in the pile master program, a pile list and its transfer, a spread footing and a pile cap
# placed on two foundation members, a pile group, 基礎 ticked and calculated again, and the
# submission report of the edition the README names printed. The printed foundation chapter's
# footing and pile figures must be the README's, worked by hand here.
# Usage: foundation_walk_test.sh <build folder>
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/verta-foundation-walk.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
root="$tmp/root"
. "$src/scripts/tests/own_building_steps.sh"
walk_install

computation_script "$tmp/vorn4.script"
torbeln_script "$tmp/torbeln.script"
# The output program's dialog: the third edition of the submission report, its own selection.
print_script "$tmp/ravlet4.script" その３
cat > "$tmp/odrix4.script" <<EOF
timeout 60000
wait ヴェルタ４
key Escape
$(own_building_steps)
# Foundations 1. The first 一貫計算 makes the foundation members.
$(calculate_lines "$tmp/vorn4.script")
# 2. 基礎 / 代表データ: the settings as they come (fe 100 and 200 kN/m2).
window "Menu Window"
click 50 354
click 150 16
window "Input Window"
click 4 4 right
# 3. 基礎 / フーチング: list FT1 as the form offers it (2.0 x 2.0 m, D 0.8 m).
window "Menu Window"
click 50 354
click 150 146
$(new_list_lines FT1)
click 4 4 right
# 4. マスター / 杭支持力: the pile master program on the project's master. In the guideline
# list (構造設計指針（東京都）, the first) Enter; in the pile-type list f2 names pile type 1
# "PHC" with number 1 (ＰＨＣ（打込み）); Esc, Enter on it and Enter on its first entry: the
# formula screen. Up from the name reaches the formula's six coefficients (those of a driven
# pile, 300 1 10 3 1 2); then the name, 杭種２ 1 (A種), ヤング係数 40000, Fc 85, prestress 4
# and, in size column 1, 杭径 300, 杭厚 60, Ae 452.4 and Ie 34607.8. Esc and f10 to the end.
$(printf '%s\n' 'window "Menu Window"' "child-script $tmp/torbeln.script" 'click 50 224' 'click 150 224' \
  'wait-children 600000' 'child-script')
# 4. 基礎 / 杭: pile list P1 (guideline 1, pile type 1, entry 1 as the form offers them), its
# description kept, tip N 50, sandy soil N 10 over Ls 8 m (Enter from 指針 to 先端 N 値), and
# in size row 1 (Enter 13 times more) 杭径 300 with the capacities left 0 (computed) and w
# (E0) 700 N/cm2; then 杭データ転送, answered はい.
window "Menu Window"
click 50 354
click 150 42
$(new_list_lines P1)
window 漢字入力
key Enter
window "Input Window"
$(printf 'key Enter\n%.0s' $(seq 12))
type 50
key Enter
type 10
key Enter
type 8
$(printf 'key Enter\n%.0s' $(seq 13))
type 300
$(printf 'key Enter\n%.0s' $(seq 5))
type 700
click 4 4 right
window "Menu Window"
click 50 354
click 150 380
answer Yes
# (6, the foundation-girder lists, are for girders between footings with no wall on them.)
# 5. 基礎 / 基礎荷重集中: list K1, 直接基礎 on footing list 1, as the form offers it.
window "Menu Window"
click 50 354
click 150 94
$(new_list_lines K1)
click 4 4 right
window "List Select"
click 60 40
# Then the member on the footing: the base level alone in "Set On & Off", and a click on the
# foundation girder of line X1 near its Y1 end.
window "Set On & Off"
click 60 40
click 60 56
screen-click 91 428
# And list K2 in the second row: 杭基礎 (Left on 基礎の種別) on footing list 1 with pile list 1
# and the pile count worked out, on the foundation girder of line X2 near its Y1 end.
window "List Select"
click 60 56
click 140 15
window 漢字入力
ctl-set #1000 K2
key Enter
window "Input Window"
key Enter
key Left
key Enter
key Enter
type 1
click 4 4 right
window "List Select"
click 60 56
screen-click 525 428
# 基礎 / 杭水平抵抗: group 1 the piles of load-concentration list 2 (K2), 30 kN in X and in Y.
window "Menu Window"
click 50 354
click 150 120
window "Input Window"
type 2
key Enter
type 30
key Enter
type 30
click 4 4 right
# 7. 計算処理 / 一貫計算 with 基礎 ticked.
$(calculate_lines "$tmp/vorn4.script")
# 8. 出力 / 出力: プリンタ, その３, 提出用出力選択, 提出用出力; then Escape and save.
$(print_lines "$tmp/ravlet4.script")
window "Menu Window"
key Escape
answer Yes
EOF

pdf="$tmp/report.pdf"
run_input "$pdf"
text=$(pdftotext -layout "$pdf" - 2>/dev/null)
holds '^フーチング伏図|フーチング伏図 +》'
holds '^直接基礎$'
holds '基礎反力図\(長期\)'
# The pile pages. By hand, the PHC 300 of the pile master (Ae 452.4 cm2, Ie 34607.8 cm4, E 40000
# N/mm2, Fc 85, prestress 4 N/mm2) under K2, 10 m long, tip N 50, sandy soil N 10 over 8 m:
# Ap = pi 0.15^2, phi = pi 0.3, Ra = (300 N Ap + 10 Ns Ls / 3 phi) / 3 per pile, 2 Ra short; N + W
# = 136.4 + 80 on one pile. kh = 0.8 E0 B^-3/4 (E0 700 N/cm2, B 30 cm); beta = (kh B / 4EI)^1/4 in
# N and cm; the fixed head under Q = 30 kN takes M = Q / 2 beta; the head's edge stresses are
# sigma_e + N / Ae +- M / Z with Z = Ie / 15 cm, against fc = 2 Fc / 4 and fb = 2 sigma_e / 4.
hand=$(awk 'BEGIN { pi = 3.14159265359; ap = pi * 0.15^2; phi = pi * 0.3
  ra = (300 * 50 * ap + 10 * 10 * 8 / 3 * phi) / 3; nw = 136.4 + 80
  kh = 0.8 * 700 * 30^-0.75; beta = (kh * 30 / (4 * 4000000 * 34607.8))^0.25; m = 30000 / (2 * beta) / 100000
  sg = 4 + nw * 1000 / 45240; sm = m * 1e6 / (34607.8e4 / 150)
  printf "%.2f %.1f %.2f %.1f %.2f %.2f %.2f %.2f %.3f %.3f", kh, ra, nw / ra, 2 * ra, nw / (2 * ra), m, sg + sm, sg - sm,
    (sg + sm) / 42.5, (sm - sg) / 2.0 }')
read -r kh ra ratio ras ratios m sc st rc rt <<< "$hand"
echo "by hand: kh $kh, Ra $ra ($ratio), short $ras ($ratios), M $m, sigma_c $sc ($rc), sigma_t $st ($rt)"
# The pile master as the walk made it, on 杭許容支持力・算定式: its formula's coefficients and
# the section of column 1.
holds '^ Ra = 1 / 3・\{300\.00・ +1\.0・N・Ap \+ \( 10\.0・Ns・Ls / +3\.0 \+ 1\.0・qu・Lc / 2\.0 \)・φ \}$'
holds '^ 杭有効断面積 Ae +452\.4$'
holds '^ 杭断面二次ﾓｰﾒﾝﾄIe +34607\.8$'
# The pile list's size row 1 as the transfer filled it from the master: 杭径 and 先端径 300,
# the capacities 0 (computed), E, Ae, Ie, w and the kh worked out from it.
holds "^ +1 +300 +300 +0\.0 +0\.0 +0\.000 +0\.000 +40000\.0 +452\.4 +34607\.8 +700\.00 +$kh "
# 杭本数算定: one pile carries N + W = 216.4 kN, long and short term.
holds "^ +2 +K2 +136\.4( +0\.0){4} +1 +1 +1 +300 +80\.0 +216\.4 +216\.4 +216\.4 +$ra +$ratio +$ras +$ratios\$"
# The horizontal share and the head moment of K2's pile, then its section check: both edge
# stresses and their ratios, and a 判定 that names no shortage.
holds "^ +2 +K2 +1 +1 +1 +1- 300 +-$m +30\.00 +1- 300 +-$m +30\.00\$"
holds "^ σc \\(M\\) .* $sc +$sc\$"
holds "^ σt \\(M\\) .* $st +$st\$"
holds "^ σc/fc .* $rc +$rc\$"
holds "^ σt/fb .* $rt +$rt\$"
holds '^ 判定( +OK)*$'
grep -Eq '支持力なし|曲げ不足|せん断不足|水平力未検討' <<< "$text" && fail "a pile page names a shortage"
# The pile head twists K2's cap (FT1 again: 2.0 m wide, D 0.8 m, cover 10 cm) by T = M + (D / 2
# - 0.10) Q per pile. The cap is wider than deep, so its depth is the section's shorter side b
# and its width the longer D: tau_max = (3 + 2.6 / (D / b + 0.45)) T / (b^2 D), in N and mm.
tt=$(awk -v m="$m" 'BEGIN { t = (m + 0.30 * 30) * 1e6; b = 800; d = 2000
  printf "%.2f", (3 + 2.6 / (d / b + 0.45)) * t / (b * b * d) }')
echo "by hand: cap of K2 tau_max $tt N/mm2"
holds "^ τmax .* $tt +$tt\$"
# Both arms come from the one depth the page prints: dt = cover 0.10 + a 0.10 = 0.20 m, so
# j = 7/8 (0.8 - 0.2) = 0.525 m and e = 0.8 / 2 - 0.10 = 0.30 m, the arm T above takes.
holds '^ dt .* 0\.100 \+ 0\.100 = 0\.200$'
holds '^ j .* 0\.525$'
holds '^ e .* 0\.30 +0\.30$'
# The strip-foundation pressures beside fe with their verdict; the members that no list names.
# Footing 1 (K1) carries its own wall and weight: (136.40 + 80) / 4.0 = 54.10 kN/m2, OK; the
# walls on the pile and on no footing have no pressure.
holds 'ﾌｰﾁﾝｸﾞ1 .* 54\.100 +100\.00 +OK$'
holds '^ +4 .* 杭負担 *$'
holds '^ +1 .* 基礎無 *$'
holds '部材No\.001：基礎荷重集中リストが配置されていません'
# By hand, the spread footing FT1 under the foundation member: Lx = Ly = 2.0 m, D = 0.8 m, the
# projection l = 0.8 m, bars at a = 10 cm, embedment h = 1.0 m and unit weight 20 kN/m3 (the
# form's offers), fe 100 and 200 kN/m2 (the settings' offers). The footing and the soil on it
# weigh W = 20 x 1.0 x 2.0 x 2.0 = 80 kN; the member's load N is the one the reaction plan
# prints under it. sigma_e = (N + W) / (Lx Ly) against fe; the slab feels sigma = sigma_e - 20;
# per metre M = sigma l^2 / 2 and Q = sigma l; j = 7/8 (D - a).
row=$(grep -E '^ +1 +K1 +長期 ' <<< "$text")
[ -n "$row" ] || fail "no long-term row of footing K1 on 直接基礎"
read -r nw lx ly d j se verdict fe sigma m q < <(awk '{ print $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14 }' <<< "$row")
n=$(awk -v nw="${nw:-0}" 'BEGIN { printf "%.2f", nw - 80 }')
echo "footing K1: N + W = $nw kN, so N = $n kN"
grep -Fxq -- "$n" <<< "$(sed -n '/基礎反力図(長期)/,/》/p' <<< "$text" | tr -s ' ' '\n')" ||
  fail "the footing's N ($n kN) is no member load of the reaction plan"
expect=$(awk -v nw="${nw:-0}" 'BEGIN { se = nw / 4.0; s = se - 20.0;
  printf "2.000 2.000 0.800 %.2f OK 100.00 %.2f %.2f %.2f", se, s, s * 0.64 / 2, s * 0.8 }')
echo "by hand: $expect, j = 0.6125 m"
[ "$lx $ly $d $se $verdict $fe $sigma $m $q" = "$expect" ] ||
  fail "footing K1 prints $lx $ly $d $se $verdict $fe $sigma $m $q, by hand $expect"
# j = 0.6125 lies on the rounding edge of three decimals.
awk -v j="${j:-0}" 'BEGIN { exit !(j >= 0.612 && j <= 0.613) }' || fail "footing K1 prints j = $j m, by hand 0.6125"
[ "$failed" -eq 0 ] || exit 1
echo "foundation walk: all checks passed"
