// Check result CHKRSL (table 83): one finding of a data check. The input program's check
// rebuilds the table; the recognition and calculation programs append findings of the same
// layout.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kChkrslGroup = 64;
constexpr int kChkrslLocation = 96;

struct ChkrslRecord {
  int16_t code;                     // message code; 0 stands for a check without findings
  int16_t x_no;                     // X position number (0 without position)
  int16_t y_no;                     // Y position number
  int16_t level;                    // plan level index, 0 the lowest
  uint8_t severity;                 // 1 light, 2 heavy (an error), 3 outside the method's scope
  uint8_t category;                 // member category, 0 other
  int16_t number;                   // list or master concerned (1-based)
  float value;                      // angle of a building-shape finding, else 0
  char group[kChkrslGroup];         // name of the check group
  char location[kChkrslLocation];   // location text, empty without position
};

static_assert(sizeof(ChkrslRecord) == 176);
static_assert(offsetof(ChkrslRecord, code) == 0);
static_assert(offsetof(ChkrslRecord, x_no) == 2);
static_assert(offsetof(ChkrslRecord, y_no) == 4);
static_assert(offsetof(ChkrslRecord, level) == 6);
static_assert(offsetof(ChkrslRecord, severity) == 8);
static_assert(offsetof(ChkrslRecord, category) == 9);
static_assert(offsetof(ChkrslRecord, number) == 10);
static_assert(offsetof(ChkrslRecord, value) == 12);
static_assert(offsetof(ChkrslRecord, group) == 16);
static_assert(offsetof(ChkrslRecord, location) == 80);

// The foundation step's finding of a foundation member that no load-concentration list names.
constexpr int16_t kNoFootingFinding = 75;
// The data check's findings of foundation references that name no list, or a list of another
// kind (the foundation step leaves such a reference out).
// The data check's findings of a concrete or steel master whose stored values differ from
// those its kind and strength give.
constexpr int16_t kChkConcreteOffRule = 39, kChkSteelOffRule = 41;
constexpr int16_t kChkGroupListMissing = 57, kChkGroupListNotPiled = 58, kChkGirderListMissing = 59,
                  kChkFootingListMissing = 64, kChkPileListMissing = 67;

// The data check's message table: the text of each code (the list of the checks, the report's
// data-check item); a code without a text has an empty one.
constexpr int kChkrslMessages = 90;  // codes 0 to 89
struct ChkrslMessage {
  int16_t code;
  const char* text;
};
inline constexpr ChkrslMessage kChkrslMessageTable[] = {
    {1, "壁配置で指定された壁リストがない"},
    {3, "開口配置で指定された開口リストがない"},
    {5, "開口配置で指定された開口リストの開口サイズにゼロがある"},
    {7, "床配置で指定された床リストがない"},
    {8, "片持床配置属性１番で指定された床リストがない"},
    {9, "梁配置で指定された梁リストがない"},
    {10, "片持床配置属性２番で指定された床リストがない"},
    {11, "小梁リストで指定された梁リストがない"},
    {12, "片持梁配置属性１番で指定された梁リストがない"},
    {13, "小梁配置で指定された小梁リストの小梁距離がゼロ以下である"},
    {14, "片持梁配置属性２番で指定された梁リストがない"},
    {15, "特殊荷重配置属性０番で指定された特殊荷重リストがない"},
    {16, "特殊荷重配置属性１番で指定された特殊荷重リストがない"},
    {18, "特殊荷重配置属性２番で指定された特殊荷重リストがない"},
    {20, "特殊荷重配置属性３番で指定された特殊荷重リストがない"},
    {21, "片持特殊配置属性１番で指定された片持特殊荷重リストがない"},
    {22, "片持特殊配置属性２番で指定された片持特殊荷重リストがない"},
    {23, "片持梁の配置されていない位置に片持特殊荷重リスト属性１番を配置した"},
    {24, "片持梁の配置されていない位置に片持特殊荷重リスト属性２番を配置した"},
    {25, "片持特殊配置属性１番で指定された特殊荷重リストの指定距離が材長を超えた"},
    {26, "片持特殊配置属性２番で指定された特殊荷重リストの指定距離が材長を超えた"},
    {27, "スラブ筋配置で指定されたスラブ筋リストがない"},
    {29, "スラブ筋配置で指定されたスラブ筋リストの断面積がゼロである"},
    {31, "階別耐力壁で指定されたコンクリート材料マスタがない"},
    {32, "階別梁床で指定されたコンクリート材料マスタがない"},
    {33, "片持床属性１番と床が重なっている"},
    {34, "片持床属性２番と床が重なっている"},
    {35, "片持梁属性１番と壁、梁が重なっている"},
    {36, "片持梁属性２番と壁、梁が重なっている"},
    {37, "梁判定で入力されたＰｗＭＡＸが１．２％を超えている"},
    {38, "１５度を超えたセットバックがある"},
    {39, "コンクリート材料マスタの値が種別とＦｃによる値と異なる（入力値→規則の値）"},
    {40, "１５度以下のセットバックがある"},
    {41, "鉄筋許容応力度マスタの値が短期引張による値と異なる（入力値→規則の値）"},
    {42, "１５度を超えた平面傾斜がある"},
    {45, "１５度以下の平面傾斜がある"},
    {46, "１５度を超えた床の傾斜がある"},
    {48, "１５度以下の床の傾斜がある"},
    {50, "梁断面リストの指定階が間違っている"},
    {51, "梁断面リストで指定した梁リストと配置されている梁が異なっている"},
    {52, "梁断面リストが配置されているが、梁が配置されていない"},
    {53, "床荷重をうまく分割できません"},
    {54, "床面積がゼロ又は小さい床がある"},
    {55, "さがり距離の入力にゼロのデータがある"},
    {56, "建物規模と出力用規模のデータ内容で異なったデータが入力されている"},
    {57, "杭水平抵抗のグループで指定された基礎荷重集中リストがない"},
    {58, "杭水平抵抗のグループで指定された基礎荷重集中リストが杭基礎でない"},
    {59, "地中梁データで指定された基礎荷重集中リストがない"},
    {60, "下に伝達する部材がありません"},
    {61, "床位置が閉領域になっていません"},
    {62, "床領域内に不正な壁か大梁があります"},
    {63, "床の多角形数が制限を超えています"},
    {64, "基礎荷重集中リストで指定されたフーチングリストがない"},
    {65, "片持梁配置属性１番で指定された梁リストが基礎の種別です"},
    {66, "片持梁配置属性２番で指定された梁リストが基礎の種別です"},
    {67, "杭基礎の基礎荷重集中リストで指定された杭リストがない"},
    {70, "特殊荷重配置属性０番で指定された特殊荷重リストの指定距離が材長を超えた"},
    {71, "特殊荷重配置属性１番で指定された特殊荷重リストの指定距離が材長を超えた"},
    {72, "特殊荷重配置属性２番で指定された特殊荷重リストの指定距離が材長を超えた"},
    {73, "特殊荷重配置属性３番で指定された特殊荷重リストの指定距離が材長を超えた"},
    {75, "基礎荷重集中リストで選択されていない部材No.です"},
    {76, "地震係数の固有周期算定用の高さ（０のとき建物の高さ）がゼロ以下である"},
    {77, "風荷重の見付面積がＸ方向の全ての階でゼロである（Ｘ方向の風荷重はゼロ）"},
    {78, "風荷重の見付面積がＹ方向の全ての階でゼロである（Ｙ方向の風荷重はゼロ）"},
    {80, "壁、梁の配置されていない位置に特殊荷重リスト属性０番を配置した"},
    {81, "壁、梁の配置されていない位置に特殊荷重リスト属性１番を配置した"},
    {82, "壁、梁の配置されていない位置に特殊荷重リスト属性２番を配置した"},
    {83, "壁、梁の配置されていない位置に特殊荷重リスト属性３番を配置した"},
    {84, "地震係数の地表面粗度区分が１から４のいずれでもない"},
    {85, "小梁リストで指定された梁リストの梁種別が小梁以外である"},
    {86, "地震係数の地盤周期Ｔｃがゼロ以下である"},
    {87, "地震係数の地域係数Ｚがゼロ以下である"},
    {88, "地震係数の標準せん断力係数Ｃｏがゼロ以下である"},
    {89, "柱断面検定用式の割増係数がゼロ以下である"},
};

// The message of a code; empty for a code without one (also outside 0..89).
inline const char* chkrsl_message(int code) {
  for (const ChkrslMessage& m : kChkrslMessageTable)
    if (m.code == code) return m.text;
  return "";
}
