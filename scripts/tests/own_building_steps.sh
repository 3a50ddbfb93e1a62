# The README's "Entering a building of your own", steps 1 to 5, as script lines for the input
# program: a one-storey, one-span building of 6.0 x 4.0 m and 3.0 m entered from an empty row
# (the third, under the two samples), through the screens' own names and keys. The screen is
# 1024 x 768 with the default window places: the "Menu Window" holds its top items at
# (50, 16 + 26 i) and the items of the chosen one at (150, 16 + 26 i); in "Set On & Off" the
# heading stands at y 24, the levels from the top down at y 40 and 56; a right click at (4, 4)
# ends a form. Sourced by the tests that walk the README; with it the installation they start from,
# the child programs' dialogs and the input program's run.
own_building_steps() {
  cat <<EOF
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
$(new_list_lines W1)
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
$(new_list_lines FG1)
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
$(new_list_lines S1)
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
EOF
}

# The calculation program's dialog (step 6): every step, the foundations too, then 実行.
# Writes the child script to $1.
computation_script() {
  cat > "$1" <<'EOF'
timeout 900000
window Computation
ctl-click 全マーク
ctl-check 基礎 1
ctl-click 実行
EOF
}

# The installation as run.sh lays it out in $root from the build $build (the samples hold projects
# 1 and 2), with $tmp for the tests' files; fail() notes a failed check.
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}
# A line of the printed report, $text, matches the pattern $1.
holds() { grep -Eq -- "$1" <<< "$text" || fail "no line of the report matches: $1"; }
walk_install() {
  # Leaks are the unit tests' to find; here the programs run whole.
  export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
  "$src/scripts/layout.sh" "$build" "$root" > "$tmp/layout.out" 2>&1 || { cat "$tmp/layout.out"; exit 1; }
  "$src/scripts/samples.sh" "$root" || exit 1
  mkdir -p "$root/run"
  chmod 700 "$root/run"
}

# The output program's dialog and the print dialog: プリンタ, the edition $2 if given,
# 提出用出力選択 and 提出用出力. Writes the child script to $1.
print_script() {
  {
    printf '%s\n' 'timeout 900000' 'window "出力選択    PDF"' 'ctl-click プリンタ'
    [ -z "${2:-}" ] || printf 'ctl-click %s\n' "$2"
    cat <<'EOF'
ctl-click 提出用出力選択
ctl-click 提出用出力
answer OK
window 印刷
answer OK
gone 印刷
window "ヴェルタ４ OUTPUT"
close
EOF
  } > "$1"
}

# Script lines: 計算処理 / 一貫計算 with the dialog of the child script $1, until the input
# program has read the results back; 出力 / 出力 with the dialog of $1, until the output
# program has ended.
calculate_lines() {
  printf '%s\n' 'window "Menu Window"' "child-script $1" 'click 50 172' 'click 150 42' 'wait-cursor wait 60000' \
    'wait-cursor arrow 1800000'
}
print_lines() {
  printf '%s\n' 'window "Menu Window"' "child-script $1" 'click 50 198' 'click 150 68' 'wait-children 900000'
}

# Script lines: a new list named $1 from "List Select" (入 力, the name), up to its form.
new_list_lines() {
  printf '%s\n' 'window "List Select"' 'click 140 15' 'window 漢字入力' "ctl-set #1000 $1" 'key Enter' 'window "Input Window"'
}

# The input program on the script $tmp/odrix4.script, printing to $1; ends the test when the
# program fails or prints nothing.
run_input() {
  if ! (cd "$root/c/ODRIX4" && VERTA_ROOT="$root" VERTA_HEADLESS=1 XDG_RUNTIME_DIR="$root/run" VERTA_PRINT_FILE="$1" \
        VERTA_SCRIPT="$tmp/odrix4.script" ./ODRIX4 > "$tmp/odrix4.out" 2>&1); then
    cat "$tmp/odrix4.out"
    echo "FAILED: the input program ended with an error"
    exit 1
  fi
  [ -s "$1" ] || { cat "$tmp/odrix4.out"; echo "FAILED: no report was printed"; exit 1; }
}

# The pile master program's keys (README, foundations step 4): pile type 1 of guideline 1 a
# driven PHC pile, its entry 1 a PHC 300 of A種. Writes the child script to $1.
torbeln_script() {
  cat > "$1" <<'EOF2'
timeout 60000
wait ヴェルタ杭マスター入力
# 構造設計指針（東京都）, then f2 on its pile types: row 1 named PHC (typed over the dashes), no
# 副名称, 杭種Ｎｏ. 1; Esc.
key Enter
key F2
type PHC
key Enter
type "        "
key Enter
type 1
key Escape
# The pile type, its first entry: the formula screen. Up from 名称 to the six coefficients.
key Enter
key Enter
key Up
key Up
key Up
key Up
key Up
key Up
type 300
key Enter
type 1
key Enter
type 10
key Enter
type 3
key Enter
type 1
key Enter
type 2
key Enter
# 名称, 略名称, 杭種２ (A種), ヤング係数, コンクリート強度, プレストレス量; the next three kept.
type "PHC300A                                         "
key Enter
type "PHC300A                 "
key Enter
type 1
key Enter
type 40000
key Enter
type 85
key Enter
type 4
key Enter
key Enter
key Enter
key Enter
# Column [ 1 ]: 杭径, 杭厚, Ae, Ie; Esc, then f10 from the entry list to the end.
type 300
key Enter
type 60
key Enter
type 452.4
key Enter
type 34607.8
key Escape
key F10
key F10
key F10
key F10
EOF2
}
