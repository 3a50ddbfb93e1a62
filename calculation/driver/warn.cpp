// Warning record of a run and the texts of its slots.
#include "calculation/driver/warn.h"

#include <cstring>

#include "common/storage/wfc_tables.h"

namespace {

constexpr int kStageRows = 13;
constexpr int kRowWidth = 10;
// Cannot be 0, which is a real slot. Row entries left out of the initializer are 0, so a row
// without this mark would run on and clear slot 0.
constexpr int kRowEnd = -1;
constexpr int kTableEnd = 99;

// The slots of each stage, in clearing order.
constexpr int kStages[kStageRows][kRowWidth] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, kRowEnd},
    {16, 17, 18, 19, 20, 21, 26, kRowEnd},
    {9, 10, kRowEnd},
    {11, 12, 13, 14, 15, 58, 59, kRowEnd},
    {22, 23, kRowEnd},
    {24, 25, 27, 28, kRowEnd},
    {30, 31, 35, 36, kRowEnd},
    {32, 33, 34, 37, 55, kRowEnd},
    {40, 41, kRowEnd},
    {42, 43, kRowEnd},
    {50, 51, 52, 53, 54, 56, 57, 49, 44, kRowEnd},
    {kRowEnd},
    {kTableEnd},
};

// The first row a stage code clears.
int first_row(int code) {
  // Clearing runs from the returned row downwards, so code 6 starts at slot 22 and leaves slots 0
  // to 21, 26, 58 and 59 alone. No code returns row 0, so slots 0 to 8 keep their stored state.
  // Row 11 is empty: other codes clear nothing.
  switch (code) {
    case 0: case 1: return 1;
    case 2: return 2;
    case 3: case 4: case 5: return 3;
    case 6: return 4;
    case 7: return 5;
    case 8: case 9: return 7;
    case 10: return 8;
    case 11: return 9;
    case 12: return 10;
    default: return 11;
  }
}

WarnState g_warn;

// The slots whose flag byte holds a number instead of a mark.
bool byte_slot(int slot) { return slot == 52 || slot == 53; }

}  // namespace

// Indexed by slot number, so the empty strings hold places; removing one would shift every later
// text.
const char kWarnTexts[kWarnSlots][kWarnTextSize] = {
    "同一階で高さの異なる床がある",
    "床面積を直接入力した",
    "平面の最大傾斜角度が15度を超えた",
    "床面の最大傾斜角度が15度を超えた",
    "セットバックの最大角度が15度を超えた",
    "Fc18～27N/mm2以外のコンクリート強度を使用している（ＮＧ）",
    "耐力壁の算出形式を各階毎とした",
    "耐力壁の算出形式で下の階に同じとした",
    "階高が３．５ｍを超えている階がある",
    "建築延べ床面積が5～10000m2を超えた",
    "上下階の荷重伝達角度が45度以外を使用している",
    "地震力用荷重（Ｗｉ）を直接入力した",
    "地震力計算用係数（Ａｉ）を直接入力した",
    "地震力計算用係数（Ｃｉ）を直接入力した",
    "地震力計算用係数（Ｑｉ）を直接入力した",
    "１次固有周期（Ｔ）を直接入力した",
    "特殊荷重がある",
    "特殊荷重にマイナスの荷重がある",
    "片持梁特殊荷重がある",
    "片持梁特殊荷重にマイナス荷重がある",
    "片持床に先端荷重がある",
    "厚さ12cm未満の耐力壁が配置されている",
    "壁量でのＮＧ数（Ｘ）",
    "壁量でのＮＧ数（Ｙ）",
    "層間変形角でのＮＧ数（Ｘ）",
    "層間変形角でのＮＧ数（Ｙ）",
    "仕様規定に満たない厚さの耐力壁が配置されている",
    "耐力壁のない階でのＮＧ数（Ｘ）",
    "耐力壁のない階でのＮＧ数（Ｙ）",
    "",
    "ねじれ補正を行わないとした",
    "ねじれ補正係数の最低値",
    "同一階で異なる反曲点の入力を行った箇所がある",
    "壁の応力が伝達できない個所がある",
    "平均せん断応力度（τ）を超えた箇所がある",
    "剛性率偏心率でのＮＧ数（Ｘ）",
    "剛性率偏心率でのＮＧ数（Ｙ）",
    "45cm以上であるが0.3hoを満たさない耐力壁がある",
    "",
    "",
    "梁断面検定でのＮＧ数(Ｘ)",
    "梁断面検定でのＮＧ数(Ｙ)",
    "壁断面検定でのＮＧ数(Ｘ)",
    "壁断面検定でのＮＧ数(Ｙ)",
    "付着の保証設計でのＮＧ数",
    "",
    "",
    "",
    "",
    "Ｄｓを直接入力した（0.50以外の値）",
    "保有水平耐力の計算で外力分布を直接入力した",
    "保有水平耐力の計算で梁がせん断破壊している箇所がある（ＮＧ数）",
    "計算処理内容      Ｘ方向",
    "計算処理内容      Ｙ方向",
    "保有水平耐力の計算で壁がせん断破壊している箇所がある（ＮＧ数）",
    "τの直接入力をした",
    "保有水平耐力の判定でのＮＧ数（Ｘ）",
    "保有水平耐力の判定でのＮＧ数（Ｙ）",
    "階別追加地震用荷重を入力した",
    "任意点荷重を入力した",
    "",
    "",
    "",
    "",
};

WarnState& warn_state() { return g_warn; }

void warn_reset() { g_warn = WarnState{}; }

int warn_begin_step(int code) {
  // Later steps stop here, which keeps the flags that earlier steps of the run have set.
  if (g_warn.started && !g_warn.reclear) return 0;
  // A re-clear works on the record in memory, because a read would replace the values set so far
  // in this run. The switch therefore belongs after the first start.
  if (!g_warn.reclear) {
    std::memset(&g_warn.record, 0, sizeof g_warn.record);
    wfc_read(F_KW_WARN, 0, 1, &g_warn.record);
  }
  g_warn.started = 1;
  g_warn.reclear = 0;
  for (int row = first_row(code); row < kStageRows; ++row)
    for (int k = 0; k < kRowWidth; ++k) {
      const int n = kStages[row][k];
      if (n == kRowEnd) break;
      // Both marks are tested before the clear because neither is a slot: -1 ends the row, 99 the
      // whole walk.
      if (n == kTableEnd) return 0;
      warn_clear(n);
    }
  return 0;
}

void warn_set_reclear() { g_warn.reclear = 1; }

int warn_write() {
  wfc_writ(F_KW_WARN, 0, 1, &g_warn.record);
  return 0;
}

int warn_set(int slot, double value) {
  if (byte_slot(slot)) {
    // The byte keeps the low eight bits of the integer, so 300 would be stored as 44.
    g_warn.record.flag[slot] = static_cast<uint8_t>(static_cast<int>(value));
    return 0;
  }
  g_warn.record.flag[slot] = 1;
  g_warn.record.value[slot] = static_cast<float>(value);
  return 0;
}

int warn_clear(int slot) {
  g_warn.record.flag[slot] = 0;
  g_warn.record.value[slot] = 0.0f;
  return 0;
}

int warn_set2(int slot, double value, double second, int index) {
  g_warn.record.flag[slot] = 1;
  g_warn.record.value[slot] = static_cast<float>(value);
  // Index 0 goes to value[60]. Clearing the slot leaves this second value in place, and no stage
  // row lists 60 or above.
  g_warn.record.value[60 + index] = static_cast<float>(second);
  return 0;
}

float warn_get(int slot) { return g_warn.record.value[slot]; }
