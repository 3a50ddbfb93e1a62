// Report item table: the fixed rows of the output program's report items and their groups.
#include "output/shell/outp_items.h"

#include <cstring>

#include "common/platform/controls.h"
#include "common/platform/msgbox.h"
#include "common/storage/wfc_hold.h"
#include "common/storage/wfc_tables.h"
#include "output/drawings/drw_view.h"
#include "output/itemdata/idat_calc_results.h"
#include "output/report/itm_engine.h"
#include "output/report/ws_template.h"
#include "output/shell/outp_main.h"

namespace {

// Keeps one state object with an entry for each report item row and works out which rows can be
// offered. fill_table lays the constant rows over empty ones and marks the defined rows available;
// outp_availability_pass then walks the rows in ascending order and withdraws those that the
// completed calculation steps, a project setting, a text load or a drawing check rule out.
// Template problems met during a load stay with the row until outp_tell_template_problem shows
// them. The pass uses ccpm and snow_mode from the program state as it finds them, so both must be
// set first.
struct ItemRowDef {
  int row;
  // The sign picks the path in the availability pass: 0 to kTextCodeMax is loaded as text, while a
  // negative drawing code carries its category in the hundreds, so -217 is category 2.
  int16_t code;
  const char* title;
  // A .WS name for rows with a positive code, except the two graph rows 119 and 122, where it is
  // empty; for negative codes it is empty or a short label such as 5-(4).
  const char* reference;
  int32_t submission;  // submission class
};

// The defined rows; every other row is empty (code -1, no title, not available).
const ItemRowDef kItemRowDefs[] = {
    {0, 101, "コンクリート材料", "M-1.WS", 3},
    {1, 102, "鉄筋許容応力度", "M-2.WS", 3},
    {2, 103, "荷重", "M-3.WS", 3},
    {3, 104, "壁せん断配筋", "M-4.WS", 3},
    {4, 105, "梁配筋", "M-5.WS", 3},
    {5, 106, "壁配筋", "M-6.WS", 3},
    {10, 6, "建物規模", "D-1.WS", 1},
    {11, 23, "通りデータ", "D-2.WS", 1},
    {12, 22, "階データ", "D-3.WS", 1},
    {13, 50, "壁リスト", "D-4.WS", 1},
    {14, 51, "床リスト", "D-5.WS", 1},
    {15, 53, "梁リスト", "D-6.WS", 1},
    {16, 52, "開口リスト", "D-7.WS", 1},
    {17, 56, "スラブ筋リスト", "D-31.WS", 1},
    {18, 54, "特殊荷重リスト", "D-8.WS", 1},
    {19, 55, "片持特殊荷重リスト", "D-32.WS", 1},
    {20, 31, "階別耐力壁", "D-9.WS", 1},
    {21, 33, "階別地震力直接入力", "D-10.WS", 1},
    {22, 32, "層別　梁・床", "D-11.WS", 1},
    {23, 34, "床面積", "D-12.WS", 1},
    {24, 35, "階別　梁・壁の応力割増", "D-13.WS", 1},
    {25, 25, "地震力・荷重計算係数", "D-14.WS", 1},
    {26, 26, "土圧係数", "D-15.WS", 1},
    {27, 27, "積雪荷重考慮", "D-16.WS", 1},
    {28, 28, "剛性係数", "D-17.WS", 1},
    {29, 29, "応力解析方法", "D-18.WS", 1},
    {30, 30, "階別反曲点高比", "D-19.WS", 1},
    {31, 37, "梁判定データ", "D-23.WS", 1},
    {32, 39, "梁共通データ", "D-24.WS", 1},
    {33, 38, "梁階別データ", "D-25.WS", 1},
    {34, 40, "柱共通データ", "D-26.WS", 1},
    {35, 41, "柱断面検定用式選択", "D-27.WS", 1},
    {36, 57, "柱配筋マスタセット", "D-28.WS", 1},
    {37, 60, "梁配筋マスタセット", "D-29.WS", 1},
    {38, 59, "保有耐力用外力分布", "D-30.WS", 1},
    {39, 36, "さがり距離データ", "D-33.WS", 1},
    {40, 401, "片持ち梁配置データ", "D-22.WS", 1},
    {41, 400, "片持ち床配置データ", "D-21.WS", 1},
    {43, -100, "壁略伏図", "", 3},
    {44, -201, "床略伏図", "", 3},
    {45, -202, "梁略伏図", "", 3},
    {46, -205, "片持梁・片持床伏図", "", 3},
    {47, -217, "スラブ筋伏図", "", 1},
    {48, -214, "特殊荷重伏図", "", 1},
    {49, -215, "片持特殊伏図", "", 1},
    {50, -216, "節点状態伏図", "", 1},
    {51, -306, "壁･梁･開口 軸組図", "", 3},
    {52, -319, "部材別反曲点高比軸図", "", 1},
    {53, 61, "任意点荷重リスト", "D-34.WS", 1},
    {54, -120, "壁柱設定伏図", "", 0},
    {55, 62, "梁断面リスト", "D-35.WS", 1},
    {56, -221, "梁断面リスト伏図", "", 1},
    {57, 42, "風荷重データ", "D-36.WS", 1},
    {58, -222, "節点移動伏図", "", 0},
    {60, -258, "略伏図", "1-(2)", 1},
    {61, -359, "略軸組図", "1-(3)", 1},
    {62, -123, "壁配筋伏図", "", 1},
    {63, -124, "壁せん断配筋伏図", "", 1},
    {69, 83, "データチェック", "D-20.WS", 1},
    {70, -1, "表紙", "", 1},
    {71, 20, "概要・設計者記入欄", "TTLB.WS", 1},
    {72, 300, "使用コンクリートの許容応力度", "C-1.WS", 1},
    {73, 301, "鉄筋許容応力度", "C-2.WS", 1},
    {74, 302, "床荷重表", "C-3.WS", 1},
    {75, 303, "梁荷重表", "C-4.WS", 1},
    {76, 304, "壁荷重表", "C-5.WS", 1},
    {77, 122, "壁梁 C, Mo, Qo", "C-6.WS", 1},
    {78, 308, "片持梁 Mo, Qo", "C-33.WS", 1},
    {79, 123, "壁軸力表", "C-7.WS", 1},
    {80, -203, "壁軸力伏図", "5-(4)", 1},
    {81, 127, "地震力荷重‐通り別", "C-8.WS", 1},
    {82, 128, "地震層せん断力", "C-9.WS", 1},
    {83, 124, "壁量算定用床面積", "C-10.WS", 1},
    {84, 131, "壁量の検討(1)", "C-11.WS", 1},
    {85, 311, "壁量の検討(2)", "C-35.WS", 1},
    {86, 134, "層間変形角および剛性率の算定", "C-19.WS", 1},
    {87, 133, "偏心率", "C-20.WS", 1},
    {88, 135, "平均せん断応力度", "C-15.WS", 1},
    {89, 309, "ねじれ補正", "C-34.WS", 1},
    {90, 141, "横方向せん断筋", "C-16.WS", 1},
    {91, 142, "縦方向せん断筋", "C-17.WS", 1},
    {92, 305, "耐力壁の端部曲げ補強", "C-18.WS", 1},
    {93, 126, "壁梁の剛性", "C-13.WS", 3},
    {94, 125, "壁の剛性", "C-14.WS", 3},
    {95, 136, "部材応力表　梁応力", "C-21.WS", 3},
    {96, 137, "部材応力表　壁応力", "C-22.WS", 3},
    {97, -409, "モーメント図 (長期)", "6-(1)", 1},
    {98, -409, "モーメント図 (積雪)", "6-(1)", 1},
    {99, -409, "モーメント図 (地震)", "6-(1)", 1},
    {100, -104, "壁長伏図", "5-(9)", 1},
    {101, -307, "荷重壁･壁梁 軸組図", "", 3},
    {102, -318, "梁配筋配置 軸組図", "", 1},
    {103, 150, "梁断面検定", "C-23.WS", 1},
    {104, 156, "梁断面検定 (部材指定)", "C-23.WS", 0},
    {105, 160, "梁断面検定 (NGのみ)", "C-23.WS", 0},
    {106, 162, "梁断面検定 (柱抜け)", "C-23.WS", 0},
    {107, 151, "壁断面検定", "C-24.WS", 1},
    {108, 157, "壁断面検定 (部材指定)", "C-24.WS", 0},
    {109, 161, "壁断面検定 (NGのみ)", "C-24.WS", 0},
    {110, 152, "壁の終局・節点ﾓｰﾒﾝﾄ", "C-27.WS", 3},
    {111, 153, "梁の終局・節点ﾓｰﾒﾝﾄ", "C-26.WS", 3},
    {112, -410, "節点ﾓｰﾒﾝﾄ図 左加力", "", 3},
    {113, -411, "節点ﾓｰﾒﾝﾄ図 右加力", "", 3},
    {114, 155, "保有水平耐力判定表", "C-28.WS", 1},
    {115, 154, "通り別耐力集計表", "C-29.WS", 1},
    {116, -412, "崩壊ﾓｰﾒﾝﾄ図 左加力", "", 3},
    {117, -413, "崩壊ﾓｰﾒﾝﾄ図 右加力", "", 3},
    {118, 306, "内力仕事表", "C-30.WS", 1},
    {119, 500, "保有水平耐力ｸﾞﾗﾌ", "", 1},
    {120, 163, "風荷重", "C-36.WS", 1},
    {121, -408, "応力壁･ﾌﾚｰﾑ 軸組図", "5-(15)", 1},
    {122, 501, "層せん断力ｸﾞﾗﾌ", "", 1},
    {123, 317, "付着の保証設計", "C-42.WS", 1},
    {124, 312, "壁率", "C-12.WS", 0},
    {125, -462, "壁梁のＣ,Ｍｏ,Ｑ図", "5-(1)", 1},
    {126, 310, "構造設計概要書", "KSG.WS", 1},
    {127, 158, "ﾜｰﾆﾝｸﾞﾒｯｾｰｼﾞ", "C-31.WS", 1},
    {128, 159, "計算終了ﾒｯｾｰｼﾞ", "C-32.WS", 1},
    {129, 557, "", "CONT31.WS", 1},
    {130, 108, "杭許容支持力・算定式", "FD-01.WS", 3},
    {131, 64, "杭リスト", "FD-02.WS", 3},
    {132, 68, "代表データ", "FD-03.WS", 3},
    {133, 65, "杭本数リスト", "FD-07.WS", 3},
    {134, -232, "基礎荷重集中配置", "14  ", 3},
    {135, 63, "基礎荷重集中リスト", "FD-04.WS", 3},
    {136, 77, "地中梁データ", "FD-09.WS", 3},
    {137, -231, "フーチング伏図", "14  ", 3},
    {138, 66, "水平抵抗", "FD-06.WS", 3},
    {140, 69, "フーチングリスト", "FD-05.WS", 3},
    {141, -233, "床（下）配置", "14  ", 3},
    {142, -234, "片持床（下）配置", "14  ", 3},
    {143, 600, "片持床（下）データ", "FD-08.WS", 3},
    {144, -351, "杭軸組図", "14  ", 3},
    {160, 165, "杭本数算定", "FC-01.WS", 3},
    {161, -911, "鉛直支持力表", "14  ", 3},
    {162, 601, "杭の水平抵抗分担と応力(Ｘ)", "FC-02.WS", 3},
    {163, 602, "杭の水平抵抗分担と応力(Ｙ)", "FC-03.WS", 3},
    {164, 168, "杭頭モーメント", "FC-04.WS", 3},
    {165, -452, "杭モーメント図(Ｘ)", "14  ", 3},
    {166, -453, "杭モーメント図(Ｙ)", "14  ", 3},
    {167, -901, "杭のＮ－Ｍ相関図", "14  ", 3},
    {168, 169, "杭の断面算定", "FC-06.WS", 3},
    {169, 603, "杭の断面算定(場所打ち杭)", "FC-07.WS", 3},
    {170, 67, "杭フーチング（ねじりの検討）", "FC-08.WS", 3},
    {171, 173, "ベタ基礎の接地圧１", "FC-11.WS", 3},
    {172, 174, "ベタ基礎の接地圧２", "FC-12.WS", 3},
    {173, 172, "ベタ基礎の接地圧３", "FC-13.WS", 3},
    {174, 604, "ベタ基礎スラブの算定", "FC-14.WS", 3},
    {175, 175, "直接基礎", "FC-21.WS", 3},
    {176, 178, "布基礎の接地圧１", "FC-31.WS", 3},
    {177, 605, "布基礎の接地圧２", "FC-32.WS", 3},
    {178, 177, "布基礎の接地圧３", "FC-33.WS", 3},
    {179, -230, "基礎反力図(長期)", "14  ", 3},
    {180, -454, "地中梁ﾓｰﾒﾝﾄ図(長期)", "14  ", 3},
    {181, -455, "地中梁ﾓｰﾒﾝﾄ図(積雪)", "14  ", 3},
    {182, -456, "地中梁ﾓｰﾒﾝﾄ図(地震)", "14  ", 3},
    {183, 606, "地中梁断面算定", "FC-51.WS", 3},
    {190, 199, "地下室の設計入力", "MD-05.WS", 3},
    {191, 607, "地下室の設計", "MC-47.WS", 3},
    {192, 608, "地下室スラブ簡易計算", "MC-48.WS", 3},
    {193, 609, "地下室の支点反力", "MC-49.WS", 3},
    {194, 610, "地下室の水平移動", "MC-50.WS", 3},
    {200, -457, "断面検定比図(長期)", "7-(3)", 1},
    {201, -460, "断面検定比図(左加力時)", "7-(3)", 1},
    {202, -461, "断面検定比図(右加力時)", "7-(3)", 1},
    {203, -235, "地震時軸力伏図", "6-(2)", 1},
    {204, 313, "転倒モーメント", "C-38.WS", 1},
    {205, 314, "総曲げ抵抗モーメント", "C-39.WS", 1},
    {206, 315, "壁梁の曲げ抵抗モーメント", "C-40.WS", 1},
    {207, 316, "壁脚の終局曲げモーメント", "C-41.WS", 1},
    {208, -463, "曲げ抵抗モーメント図(左加力)", "10-(5)", 1},
    {209, -464, "曲げ抵抗モーメント図(右加力)", "10-(5)", 1},
    {220, 611, "ベタ基礎スラブの算定(片持ち)", "FC-14a.WS", 3},
};

// The groups in tab order: the sixth tab holds the highest rows.
const ItemGroup kItemGroupDefs[kItemGroups] = {
    {0, 0, 9, 1020, 1029, "ﾏｽﾀｰﾘｽﾄ", "MAS"},
    {0, 10, 39, 1030, 1059, "ﾃﾞｰﾀﾘｽﾄ-1", "DAT1"},
    {0, 40, 69, 1060, 1089, "ﾃﾞｰﾀﾘｽﾄ-2", "DAT2"},
    {0, 70, 99, 1090, 1119, "計算結果-1", "CAL1"},
    {0, 100, 129, 1120, 1149, "計算結果-2", "CAL2"},
    {0, 190, 219, 1210, 1239, "計算結果-3", "CAL3"},
    {0, 130, 159, 1150, 1179, "基礎-1", "KISO"},
    {0, 160, 189, 1180, 1209, "基礎-2", "KISO2"},
};

// The table as at program start: every defined row available, nothing chosen.
void fill_table(ItemTableState& s) {
  // Problem texts and their shown marks go together: a text left with its mark set would never be
  // told.
  for (int row = 0; row < kItemRows; ++row) {
    s.template_problem[row].clear();
    s.problem_shown[row] = false;
  }
  // Every row is emptied first, because the definitions below have gaps (rows 6 to 9, for example)
  // and those must end up unavailable with code -1. The control id follows from the row number,
  // except for kRowSecondSlab, which gets -1.
  for (int row = 0; row < kItemRows; ++row)
    s.items[row] = {row == kRowSecondSlab ? -1 : kItemFirstControl + row, -1, "", "", 0, 0, 0};
  // Only the fields that differ from an empty row are set, so the control id from the loop above
  // stays. A row number in the definitions must be below kItemRows, since it indexes the array
  // unchecked.
  for (const ItemRowDef& d : kItemRowDefs) {
    ReportItem& it = s.items[d.row];
    it.code = d.code;
    it.title = d.title;
    it.reference = d.reference;
    it.available = 1;
    it.flags = d.submission;
  }
  // The groups are copied into the state rather than used from the constant table, so a refill
  // also undoes changes made to them through outp_group.
  std::memcpy(s.groups, kItemGroupDefs, sizeof s.groups);
}

}  // namespace

ItemTableState& outp_item_state() {
  static ItemTableState state;
  // Runs fill_table once, on the first call. The state is passed in directly because calling
  // outp_item_state from inside this initialisation would enter it again before it has finished.
  static const bool filled = (fill_table(state), true);
  (void)filled;
  return state;
}

// Refills the same object in place, so pointers got earlier from outp_item and outp_group stay
// valid but see the starting values again.
void outp_items_reset() { fill_table(outp_item_state()); }

// Returns true only when a message was shown; a row out of range, without a problem or already
// told gives false. The text itself is kept after showing.
bool outp_tell_template_problem(int row, plat::Hwnd owner) {
  if (row < 0 || row >= kItemRows) return false;
  ItemTableState& s = outp_item_state();
  if (s.template_problem[row].empty() || s.problem_shown[row]) return false;
  // Marked before the box opens, so a call for the same row made while the box is still up does
  // not open a second one.
  s.problem_shown[row] = true;
  plat::message_box(owner, s.template_problem[row], "notice", plat::mb::ok | plat::mb::icon_exclamation);
  return true;
}

ReportItem* outp_item(int row) {
  if (row < 0 || row >= kItemRows) return nullptr;
  return &outp_item_state().items[row];
}

ItemGroup* outp_group(int group) {
  if (group < 0 || group >= kItemGroups) return nullptr;
  return &outp_item_state().groups[group];
}

// The highest set bit among 0 to 12 decides alone; lower steps need not be set. Status 0x28 has
// bits 3 and 5, the scan from the top meets bit 5 first, and the result is row 82. Higher bits are
// ignored, so kBendingStepBit by itself still gives 70.
int outp_calc_level_row(uint32_t status) {
  // Row allowed by each step bit from bit 3 on; bits 0-2 allow no calculation row.
  static const int kLevelRows[13] = {70, 70, 70, 80, 81, 82, 85, 87, 91, 102, 106, 109, 129};
  for (int bit = 12; bit >= 0; --bit)
    if (status & (1u << bit)) return kLevelRows[bit];
  return 70;
}

// Ignores bits 0 and 1 only: status 0x3 counts as uncalculated, but 0x4 does not, although
// outp_calc_level_row still answers 70 for it.
bool outp_uncalculated(uint32_t status) { return (status & ~0x3u) == 0; }

namespace {

constexpr int kRowAfterCalculation = 125;  // rows from here on are not governed by it
constexpr int kRowBeamChecksNg = 105;      // loaded between two reads of WT_CTL
constexpr int kRowBond = 123;
constexpr int kRowBendingFirst = 204, kRowBendingLast = 209;
// This is bit 13, just above the range that outp_calc_level_row scans, so the bending rows need
// their own test in the pass.
constexpr uint32_t kBendingStepBit = 0x2000;
constexpr int kTextCodeMax = 776;
constexpr int kDrawingSize = 10;  // view size of a drawing at start

// Default loader of the pass when the caller gives none; load_text reads a negative result as a
// failed load.
int32_t engine_load(int row) { return itm_engine(itm_mode::load, row, 0, nullptr, nullptr, 0, 0); }

// Default drawing check of the pass; a result of -1 withdraws the row.
int32_t view_check(int row) { return drw_view(drw_mode::check, 0, nullptr, row, -1, -1); }

// Rows above the level that the completed steps still allow.
bool level_allows(int row, int level) {
  // Rows up to the level pass, and so do rows from 125 on, whatever the level. Between them four
  // rows follow a step earlier than their position suggests: at level 85 rows 120, 122 and 124 are
  // allowed, row 121 waits for level 102, and row 123 has no exception and needs level 129.
  if (row <= level || row >= kRowAfterCalculation) return true;
  return ((row == 120 || row == 122) && level >= 82) || (row == 121 && level >= 102) || (row == 124 && level >= 85);
}

void check_drawing(int row, ReportItem& it, DrawingCheck check) {
  // Integer division drops the last two digits of the code: -104 gives 1 and -409 gives 4. The
  // category is stored in the shared drawing state before the check is called.
  int category = it.code / -100;
  drw_shared().category = static_cast<int16_t>(category);
  // Start values for the row's drawing choice are written only when it has a work record; the
  // check below runs either way.
  if (ItemWork* w = itw_row(row)) {
    itw_draw_code(*w) = it.code;
    itw_draw_direction(*w) = 0;
    itw_draw_xline(*w) = 1;
    itw_draw_yline(*w) = 1;
    // Category 1 drawings, such as code -104, start on floor 1, the others on 0.
    itw_draw_floor(*w) = category == 1 ? 1 : 0;
    itw_draw_size(*w) = kDrawingSize;
  }
  if (check(row) == -1) it.available = 0;
}

void load_text(int row, ReportItem& it, ItemLoader load) {
  OutpState& s = outp_state();
  // The control record is shared program state, so it is read afresh here to make this row's load
  // start from the stored values, and read once more after the load so that later rows do not see
  // what the load may have left in it.
  if (row == kRowBeamChecksNg) wfc_read(F_WT_CTL, 0, 1, &s.wt_ctl);
  // The problem list also holds entries from earlier rows, so only growth beyond this count
  // belongs to the present row.
  const size_t problems = ws_state().problems.size();
  int32_t r = load(row);
  if (row == kRowBeamChecksNg) wfc_read(F_WT_CTL, 0, 1, &s.wt_ctl);  // the stored record again
  const ItemWork* w = itw_row(row);
  // A load that succeeds but yields no rows withdraws the item just like a failed one, so an empty
  // report is not offered.
  if (r < 0 || !w || w->row_count < 1) it.available = 0;
  // A template refused on the way is told when the item is chosen for printing.
  if (ws_state().problems.size() > problems) {
    std::string& text = outp_item_state().template_problem[row];
    // Only the last problem is kept if the load added several. The entries end with the newline
    // that the Error.dat list needs, which is stripped for the message box.
    text = ws_state().problems.back();
    while (!text.empty() && text.back() == '\n') text.pop_back();
  }
}

}  // namespace

// Ties the hold on F_WL_ELM to the object's lifetime, so the release in the destructor follows on
// every way out of the scope.
OutpHeldElements::OutpHeldElements() { wfc_hold(F_WL_ELM, kMostHeldBytes); }
OutpHeldElements::~OutpHeldElements() { wfc_release(F_WL_ELM); }

// Availability is only withdrawn here: a row refused once stays refused in a later pass until
// outp_items_reset has run. The load and check arguments may be null, which selects the two
// default functions.
void outp_availability_pass(plat::Hwnd progress, ItemLoader load, DrawingCheck check) {
  OutpState& s = outp_state();
  // Must be a named local: it keeps the hold through the whole loop and the summary step, while an
  // unnamed temporary would release it at the end of this statement.
  const OutpHeldElements held;
  if (!load) load = engine_load;
  if (!check) check = view_check;
  int level = outp_calc_level_row(s.ccpm.done_bits);
  // Cleared before reading, so that if no record arrives bond_method is 0 and the bond row is
  // withdrawn instead of following an earlier project's value.
  s.ghan = Ghan{};
  wfc_read(F_GHAN, 0, 1, &s.ghan);
  // Opens the bracket around all the drawing checks; drw_check_end after the loop closes it, so an
  // early exit from the loop must not skip that call.
  drw_check_begin();
  for (int row = 0; row < kItemRows; ++row) {
    ReportItem& it = outp_item_state().items[row];
    if (!level_allows(row, level)) it.available = 0;
    // Rows 204 to 209 lie beyond the rows that level_allows governs, so without this test they
    // would be offered before their step is done.
    if (row >= kRowBendingFirst && row <= kRowBendingLast && !(s.ccpm.done_bits & kBendingStepBit)) it.available = 0;
    if (row == kRowBond && s.ghan.bond_method == 0) it.available = 0;
    // The cheap tests above come first, so a row they refuse is neither loaded nor checked. The
    // cover has nothing to load and keeps its availability; a code that is neither text nor
    // drawing does too.
    if (row != kRowCover && it.available) {
      if (it.code >= 0 && it.code <= kTextCodeMax)
        load_text(row, it, load);
      else if (item_is_drawing(it.code))
        check_drawing(row, it, check);
    }
    // Sent for every row, skipped ones included, so a full pass makes kItemRows steps.
    if (progress) plat::send_message(progress, plat::pbm::step_it);
  }
  drw_check_end();
  // The summary's foundation and basement rows read the NGs off those chapters' items.
  idat_summary_chapter_ngs();
  // The snow case exists only when snow is considered: neither snow moment diagram is offered
  // otherwise.
  if (s.snow_mode == 0) {
    // Done after the loop, so it overrides whatever the checks decided for these two rows.
    outp_item_state().items[kRowSnowMoments].available = 0;
    outp_item_state().items[kRowSnowFoundationMoments].available = 0;
  }
}
