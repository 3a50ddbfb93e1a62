// Timber model import: the loader, the section table and the three figures.
#include "input/timber/d2w_import.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "input/timber/d2w_model.h"
#include "input/timber/d2w_sections.h"

namespace {

constexpr int kLineLimit = 128;  // the buffer of the header, the title and the scanned lines

// One row of the section table: a tag and, for a few sections, the key of older files.
struct Section {
  // Compared with the whole line, so a trailing blank or any other extra byte keeps a line from
  // being taken as this tag.
  const char* tag;
  // Null for a section without an older key; d2w_dispatch tests for that before comparing.
  const char* old_key;
  // A plain function pointer, so the lambdas in the table may capture nothing. The macros write
  // the storey or the kind into each lambda's body as a constant.
  int (*read)(D2wFile&);
};

// Per-storey families list one row a storey; the fourth-storey tags and the placement
// sections that the import passes over are not here, so their lines are skipped as lines
// that are no tag.
#define SEC(fn) [](D2wFile& f) { return fn(0, f); }
#define STOREY(fn, s) [](D2wFile& f) { return fn(0, f, s); }
#define RECT(s, w) [](D2wFile& f) { return d2w_sec_rect(0, f, s, w); }

// Searched from the top, and the first match wins. Because whole lines are compared, a tag that
// begins like another cannot hide it, and the rows need no special order as long as tags and keys
// stay distinct.
const Section kSections[] = {
    {"*_IP_一般事項_*", ":GENERAL1", SEC(d2w_sec_ip)},
    {"*_TATE_建物形状とスパン_*", ":GENERAL2", SEC(d2w_sec_tate)},
    {"*_TAKA_高さ_*", ":GENERAL3", SEC(d2w_sec_taka)},
    {"*_KOTEI_固定荷重_*", ":GENERAL4", SEC(d2w_sec_kotei)},
    {"*_KAZEMEN_風見付け面積_*", ":GENERAL5", SEC(d2w_sec_kazemen)},
    {"*_ZAIRYOU_使用材料_*", ":GENERAL6", SEC(d2w_sec_zairyou)},
    {"*_HOUSIN_設計方針_*", ":GENERAL7", SEC(d2w_sec_housin)},
    {"*_KEISAN_計算用データ_*", ":GENERAL8", SEC(d2w_sec_keisan)},
    {"*_MOKUZAI_木材応力度_*", ":ORYOKUDO", SEC(d2w_sec_mokuzai)},
    {"*_MOKUTANZAI_木材応力度(短期)_*", nullptr, SEC(d2w_sec_mokutanzai)},
    {"*_MOKU3ZAI_木材3応力度_*", nullptr, SEC(d2w_sec_moku3zai)},
    {"*_MOKU4ZAI_木材4応力度_*", nullptr, SEC(d2w_sec_moku4zai)},
    {"*_KO2TEI_固定荷重2_*", nullptr, SEC(d2w_sec_ko2tei)},
    {"*_CHECKL_チェックリスト_*", nullptr, SEC(d2w_sec_checkl)},
    {"*_GSTBL_算定用梁背_*", nullptr, SEC(d2w_sec_gstbl)},
    {"*_JINTUUKOULIST_基礎梁人通口リスト_*", nullptr, SEC(d2w_sec_jintuukoulist)},
    {"*_KGJYOULIST_基礎梁条件リスト_*", nullptr, SEC(d2w_sec_kgjyoulist)},
    {"*_SETUTENIDOU_節点移動_*", nullptr, SEC(d2w_sec_setutenidou)},
    {"*_BRACE_筋交い仕様_*", nullptr, SEC(d2w_sec_brace)},
    {"*_BRACETAN_筋交い端部仕様_*", nullptr, SEC(d2w_sec_bracetan)},
    {"*_CJOIN_柱接合部_*", nullptr, SEC(d2w_sec_cjoin)},
    {"*_SJOIN_床接合部_*", nullptr, SEC(d2w_sec_sjoin)},
    {"*_DJOIN_胴差し接合部_*", nullptr, SEC(d2w_sec_djoin)},
    {"*_KABEMEN_壁面仕様_*", nullptr, SEC(d2w_sec_kabemen)},
    {"*_KAIKOU_開口仕様_*", nullptr, SEC(d2w_sec_kaikou)},
    {"*_CALSLB_床倍率結果_*", nullptr, SEC(d2w_sec_calslb)},
    {"*_CALWAL_耐力壁線結果_*", nullptr, SEC(d2w_sec_calwal)},
    {"*_CALKOYA_小屋裏結果_*", nullptr, SEC(d2w_sec_calkoya)},
    {"*_HEYAMEI1_部屋名称(1階)_*", nullptr, STOREY(d2w_sec_heyamei, 0)},
    {"*_HEYAMEI2_部屋名称(2階)_*", nullptr, STOREY(d2w_sec_heyamei, 1)},
    {"*_HEYAMEI3_部屋名称(3階)_*", nullptr, STOREY(d2w_sec_heyamei, 2)},
    {"*_KISOGHAI_基礎梁配置_*", nullptr, SEC(d2w_sec_kisoghai)},
    {"*_Z3KABES_ザムロ３壁仕様_*", nullptr, SEC(d2w_sec_z3kabes)},
    {"*_Z3KABEM_ザムロ３壁面_*", nullptr, SEC(d2w_sec_z3kabem)},
    {"*_Z3MENZAI_ザムロ３面材_*", nullptr, SEC(d2w_sec_z3menzai)},
    {"*_Z3KUGIH_ザムロ３釘配列_*", nullptr, SEC(d2w_sec_z3kugih)},
    {"*_HOPT_配置設定_", ":VIEW", SEC(d2w_sec_hopt)},
    {"*_KI_基礎_*", ":KISO", SEC(d2w_sec_ki)},
    {"*_CHIG_地中梁_*", ":CHICYUU", SEC(d2w_sec_chig)},
    {"*_CHIG2_地中梁2_*", nullptr, SEC(d2w_sec_chig2)},
    {"*_DODA_土台_*", ":DODAI", SEC(d2w_sec_doda)},
    {"*_2JIB_二次部材_*", ":BUZAI", SEC(d2w_sec_2jib)},
    {"*_QSK_高度計算_", ":QUORSK", SEC(d2w_sec_qsk)},
    {"*_SYOGEN_建物諸元_*", nullptr, SEC(d2w_sec_syogen)},
    {"*_SOKUDOATU_速度圧_*", nullptr, SEC(d2w_sec_sokudoatu)},
    {"*_KAN1_簡易用領域(1階)_*", ":KANI_YUKA1", STOREY(d2w_sec_kan, 0)},
    {"*_KAN2_簡易用領域(2階)_*", ":KANI_YUKA2", STOREY(d2w_sec_kan, 1)},
    {"*_KAN3_簡易用領域(3階)_*", ":KANI_YUKA3", STOREY(d2w_sec_kan, 2)},
    {"*_YUKAYANEBAI1_床屋根倍率(1階)_*", nullptr, RECT(0, kD2wFloorRoofMultiplier)},
    {"*_YUKAYANEBAI2_床屋根倍率(2階)_*", nullptr, RECT(1, kD2wFloorRoofMultiplier)},
    {"*_YUKAYANEBAI3_床屋根倍率(3階)_*", nullptr, RECT(2, kD2wFloorRoofMultiplier)},
    {"*_HIUCHIBAI1_火打ち倍率(1階)_*", nullptr, RECT(0, kD2wHbraceMultiplier)},
    {"*_HIUCHIBAI2_火打ち倍率(2階)_*", nullptr, RECT(1, kD2wHbraceMultiplier)},
    {"*_HIUCHIBAI3_火打ち倍率(3階)_*", nullptr, RECT(2, kD2wHbraceMultiplier)},
    {"*_HIUCHIYBAI1_火打ち倍率Y(1階)_*", nullptr, RECT(0, kD2wHbraceMultiplierY)},
    {"*_HIUCHIYBAI2_火打ち倍率Y(2階)_*", nullptr, RECT(1, kD2wHbraceMultiplierY)},
    {"*_HIUCHIYBAI3_火打ち倍率Y(3階)_*", nullptr, RECT(2, kD2wHbraceMultiplierY)},
    {"*_HIHAICHI1_火打ち配置(1階)_*", nullptr, RECT(0, kD2wHbraceLayout)},
    {"*_HIHAICHI2_火打ち配置(2階)_*", nullptr, RECT(1, kD2wHbraceLayout)},
    {"*_HIHAICHI3_火打ち配置(3階)_*", nullptr, RECT(2, kD2wHbraceLayout)},
    {"*_KC1_柱計算結果(1階)_*", nullptr, STOREY(d2w_sec_kc, 0)},
    {"*_KC2_柱計算結果(2階)_*", nullptr, STOREY(d2w_sec_kc, 1)},
    {"*_KC3_柱計算結果(3階)_*", nullptr, STOREY(d2w_sec_kc, 2)},
    {"*_K2C1_柱計算結果2(1階)_*", nullptr, STOREY(d2w_sec_k2c, 0)},
    {"*_K2C2_柱計算結果2(2階)_*", nullptr, STOREY(d2w_sec_k2c, 1)},
    {"*_K2C3_柱計算結果2(3階)_*", nullptr, STOREY(d2w_sec_k2c, 2)},
    {"*_K3C1_柱計算結果3(1階)_*", nullptr, STOREY(d2w_sec_k3c, 0)},
    {"*_K3C2_柱計算結果3(2階)_*", nullptr, STOREY(d2w_sec_k3c, 1)},
    {"*_K3C3_柱計算結果3(3階)_*", nullptr, STOREY(d2w_sec_k3c, 2)},
    {"*_KG1_大梁計算結果(1階)_*", nullptr, STOREY(d2w_sec_kg, 0)},
    {"*_KG2_大梁計算結果(2階)_*", nullptr, STOREY(d2w_sec_kg, 1)},
    {"*_KG3_大梁計算結果(3階)_*", nullptr, STOREY(d2w_sec_kg, 2)},
    {"*_KT1_耐力壁計算結果(1階)_*", nullptr, STOREY(d2w_sec_kt, 0)},
    {"*_KT2_耐力壁計算結果(2階)_*", nullptr, STOREY(d2w_sec_kt, 1)},
    {"*_KT3_耐力壁計算結果(3階)_*", nullptr, STOREY(d2w_sec_kt, 2)},
    {"*_KT21_耐力壁計算結果2(1階)_*", nullptr, STOREY(d2w_sec_kt2, 0)},
    {"*_KT22_耐力壁計算結果2(2階)_*", nullptr, STOREY(d2w_sec_kt2, 1)},
    {"*_KT23_耐力壁計算結果2(3階)_*", nullptr, STOREY(d2w_sec_kt2, 2)},
    {"*_KW1_壁計算結果(1階)_*", nullptr, STOREY(d2w_sec_kw, 0)},
    {"*_KW2_壁計算結果(2階)_*", nullptr, STOREY(d2w_sec_kw, 1)},
    {"*_KW3_壁計算結果(3階)_*", nullptr, STOREY(d2w_sec_kw, 2)},
    {"*_KZ_全体計算結果_*", nullptr, SEC(d2w_sec_kz)},
    {"*_KAIBUBUN_階別部分_*", nullptr, SEC(d2w_sec_kaibubun)},
    {"*_KKT_階別通り別計算結果_*", nullptr, SEC(d2w_sec_kkt)},
    {"*_KAITOORI2_階別通り別結果２_*", nullptr, SEC(d2w_sec_kaitoori2)},
    {"*_KAIHOUCAL2_階方向別結果２_*", nullptr, SEC(d2w_sec_kaihoucal2)},
    {"*_DOK_軸力伝達_*", nullptr, SEC(d2w_sec_dok)},
    {"*_NDF_節点軸力_*", nullptr, SEC(d2w_sec_ndf)},
    {"*_ND2F_節点軸力2_*", nullptr, SEC(d2w_sec_nd2f)},
    {"*_CKEN_柱断面検定_*", nullptr, SEC(d2w_sec_cken)},
    {"*_GKEN_梁断面検定_*", nullptr, SEC(d2w_sec_gken)},
    {"*_KABEKEI_壁形状_*", nullptr, SEC(d2w_sec_kabekei)},
};

#undef SEC
#undef STOREY
#undef RECT

// Steps 5 to 10 of the load, over an opened file.
int load_file(D2wFile& f) {
  TimberModel& m = d2w_model();
  std::string line;
  if (!f.read_line(line, kLineLimit)) return -1;
  d2w_copy_text(m.model_header, line.c_str());
  // Set before any section is read, because read_spans takes its number of lines from it. Header
  // and count stay set even when the title line is missing and the result is -2.
  d2w_state().span_count = d2w_header_span_count(m.model_header);
  if (!f.read_line(line, kLineLimit)) return -2;
  d2w_copy_text(m.model_title, line.c_str());
  d2w_copy_text(m.model_title_out, line.c_str());
  while (f.read_line(line, kLineLimit)) d2w_dispatch(line, f);
  // Reached once no bytes are left. Section routines advance the same f, so the loop goes on
  // wherever a routine stopped; leftover data and unknown sections pass through it line by line as
  // lines that match no tag.
  return 0;
}

// Steps 1 to 4 of the load.
void start_load() {
  // Stands until load_file has a header line to take the count from, and so remains after a load
  // that fails before that.
  d2w_state().span_count = 50;
  d2w_clear_model();
  d2w_select_model(0);
  d2w_clear_flags();
  // Comes last, after the clearing steps, so that the defaults are what a section finds when a
  // value is absent or does not convert.
  d2w_defaults();
}

// A double as an int, cut toward zero; beyond the range of int it stops at its end (NaN
// gives 0), so that no file value makes the conversion undefined.
int cut_to_int(double v) {
  // NaN fails both range tests below and would reach the cast, so it is sorted out first.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  // Only values that fit arrive here: 1234.9 gives 1234 and -0.5 gives 0.
  return static_cast<int>(v);
}

}  // namespace

bool d2w_dispatch(std::string_view line, D2wFile& f) {
  for (const Section& s : kSections)
    if (line == s.tag || (s.old_key && line == s.old_key)) {
      // The routine's own result is dropped. True tells the caller that the line was a known tag,
      // not that its values all converted.
      s.read(f);
      return true;
    }
  return false;
}

int32_t d2w_header_span_count(const char* header) {
  // Characters beyond the end of the line count as the terminator's zero.
  char c[6] = {};
  for (int k = 0; k < 6 && header[k]; ++k) c[k] = header[k];
  // Nothing checks that the character is a digit. For an empty header both characters are 0, so
  // each digit is -48, the number is -528 and the result -529; read_spans then reads no lines.
  auto digit = [&](int k) { return static_cast<int32_t>(static_cast<unsigned char>(c[k])) - '0'; };
  int32_t number;
  // The sixth character decides the width: "ABC12" gives 12 - 1 = 11, and "ABC105" gives 105 - 1 =
  // 104.
  if (c[5] >= '0' && c[5] <= '9')
    number = digit(3) * 100 + digit(4) * 10 + digit(5);
  else
    number = digit(3) * 10 + digit(4);
  return number - 1;
}

int d2w_load(const char* path) {
  // Done before the path is looked at, so results 3 and 2 also replace the previous model with the
  // defaults.
  start_load();
  if (!path) return 3;
  D2wFile f;
  if (!f.open(path)) return 2;
  return load_file(f);
}

int d2w_load_bytes(std::string_view bytes) {
  // The same start as d2w_load, so a second load does not build on the values of the first.
  start_load();
  D2wFile f;
  f.open_bytes(bytes);
  return load_file(f);
}

int d2w_timber_weight(char* text, int which, int include_floor2) {
  if (which < 0 || which > 2) return 0;
  const TimberModel& m = d2w_model();
  const FloorResultBlock* blocks = d2w_state().results;
  // Value r of result block b, widened to double so that the products and sums below are not
  // rounded to float at each step.
  auto R = [&](int b, int r) { return static_cast<double>(blocks[b].block_r[r]); };
  const double snow_w2 = m.general[kD2wSnowUnitWeight2].r;
  const double depth = m.general[kD2wSnowDepth].r;
  // Only -1 switches the deduction on. The switch also picks the unit weight used for the snow
  // load, figure 2.
  const bool snow_deducted = m.general[kD2wSnowSwitch].i == -1;

  if (which == 2) {
    double w = snow_deducted ? snow_w2 : static_cast<double>(m.general[kD2wSnowUnitWeight].r);
    // Cut, not rounded: a unit weight of 20 and a depth of 33.33 give 666.6, written as "666".
    std::snprintf(text, kD2wFigureSize, "%d", cut_to_int(w * depth));
    return 0;
  }

  // The part common to both weights. Each product is divided by 1000 to bring it to kN, as are the
  // terms further down.
  const double c = R(1, 4) * R(1, 14) / 1000 + R(1, 5) * R(1, 15) / 1000;
  // The second-floor terms stay zero unless asked for. d belongs to figure 1 and e to figure 0, so
  // the pair must not be swapped in the final sum.
  double d = 0, e = 0;
  if (include_floor2) {
    const double area = m.height[kD2wFloor2Area].r;
    d = area * R(1, 12) / 1000;
    e = area * R(1, 13) / 1000;
  }
  double S = 0, T = 0;
  if (snow_deducted) {
    // u is the snow share for the seismic weight and t the one for the weight, both per unit of
    // area. With 20, a depth of 100 and 35 percent, u is 700, and an R(3, 0) of 50 then adds 700 *
    // 50 / 1000 = 35 to S.
    const double u = snow_w2 * depth * m.general[kD2wSnowSeismicPercent].r / 100;
    const double t = snow_w2 * depth * m.general[kD2wSnowLongTermPercent].r / 100;
    S = u * R(3, 0) / 1000 + u * R(2, 0) / 1000;
    T = t * R(3, 1) / 1000 + t * R(2, 1) / 1000;
    for (int i = 0; i < 9; ++i) {
      // An item takes part only when its cell is exactly -1 as a 32-bit number. Items 0 and 1 are
      // read by d2w_sec_tate, 2 to 8 by d2w_sec_ko2tei.
      if (m.load_item_b[i] != -1) continue;
      // The first two items use places 6 and 8, the others start again at 80: i = 2 gives 80 and i
      // = 8 gives 92. S takes place n and T the one after it, so block_r is read up to 93.
      const int n = i < 2 ? 6 + 2 * i : 76 + 2 * i;
      S += u * R(3, n) / 1000;
      S += u * R(2, n) / 1000;
      T += t * R(3, n + 1) / 1000;
      T += t * R(2, n + 1) / 1000;
    }
  }
  // Figure 0 takes e and loses T, figure 1 takes d and loses S. With the deduction off S and T are
  // zero, so no snow is taken away.
  const double figure = which == 0 ? c + R(2, 25) + e - T : c + R(2, 24) + d - S;
  // Rounded to two decimals, unlike the cut snow load. The size given to snprintf bounds the
  // write, so text must have room for kD2wFigureSize bytes.
  std::snprintf(text, kD2wFigureSize, "%.2f", figure);
  return 0;
}
