// Calculation result items: the common frame of the builder of every item that shows results
// of the structural calculation, its branches for the member loads, the axial forces, the
// floor areas, the seismic loads and the wall quantity, and the routing to the other branches.
#include "output/itemdata/idat_calc_results.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "calculation/driver/wall_rules.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/kw_stor.h"
#include "common/tables/kw_sui.h"
#include "common/tables/snows.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"
#include "common/tables/wt_ctl.h"
#include "output/itemdata/idat_calc_frame.h"
#include "output/itemdata/idat_helpers.h"
#include "output/itemdata/idat_lines.h"
#include "output/itemdata/idat_slots.h"
#include "output/report/item_work.h"
#include "output/report/itm_engine.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_main.h"

namespace idat_calc {

int storeys() {
  const Wkibo& b = outp_state().wkibo;
  return b.above + b.basement + b.penthouse;
}

const char* direction_label(int direction) { return direction == 0 ? "X" : "Y"; }

std::string frame_line_name(int direction, int line) {
  Wsp s;
  idat_read(direction == 0 ? F_WSPY : F_WSPX, line, s);
  return idat_text(s.line_name);
}

std::string floor_name(int index) { return idat_line::wkai_level(index); }
std::string storey_name(int index) { return idat_line::wkai_storey(index); }

void text(const Build& b, int field, const std::string& value) { idat_put_text(b.row, field, b.line, "%s", value.c_str()); }
void real(const Build& b, int field, float value) { idat_put_real(b.row, field, b.line, value); }
void word(const Build& b, int field, int value) { idat_put_short(b.row, field, b.line, static_cast<int16_t>(value)); }
void whole(const Build& b, int field, int32_t value) { idat_put_long(b.row, field, b.line, value); }

void page_note(int row, int line, int column, const char* note, bool end_line) {
  ItemWork* w = itw_row(row);
  if (w == nullptr || line < 0 || line >= kWsImageLines || column < 0 || column >= kWsLineBytes - 1) return;
  char* at = w->page_image[line];
  const size_t room = static_cast<size_t>(kWsLineBytes - 1 - column);
  // Never cut a double-byte character in two at the line's end.
  const size_t n = plat::sjis_cut_len(note, room);
  for (int c = 0; c < column; ++c)
    if (at[c] == '\0') at[c] = ' ';
  std::memcpy(at + column, note, n);
  if (end_line) at[static_cast<size_t>(column) + n] = '\0';
}

std::string span_label(const WtElm& element) {
  char label[kIdatSpanLabel];
  idat_wall_group_label(label, sizeof label, element);
  return label;
}

void each_group_element(const std::function<bool(const WtElm&)>& visit) {
  for (int32_t g = 0; g < wfc_rcnt(F_WT_CTL); ++g) {
    WtCtl group;
    if (!idat_read(F_WT_CTL, g, group)) continue;
    const int64_t count = static_cast<int64_t>(group.walls) + group.beams;
    if (count <= 0) continue;
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(group.first_record) + count, wfc_rcnt(F_WT_ELM));
    for (int64_t k = std::max<int64_t>(group.first_record, 0); k < last; ++k) {
      WtElm element;
      if (!idat_read(F_WT_ELM, static_cast<int32_t>(k), element)) continue;
      if (!visit(element)) break;
    }
  }
}

}  // namespace idat_calc

namespace {

using namespace idat_calc;

void rounded(const Build& b, int field, double shape, float value) {
  char t[kWsTextSlot];
  itm_format_rounded(shape, value, t, sizeof t);
  text(b, field, t);
}

// The first columns of a member row: direction, frame line and floor.
void member_head(const Build& b, int direction, int line, int storey) {
  text(b, 0, direction_label(direction));
  word(b, 1, direction);
  text(b, 2, frame_line_name(direction, line));
  word(b, 3, line);
  text(b, 4, floor_name(storeys() - storey));
}

// ---- 122: wall-beam C, Mo, Qo ----------------------------------------------------------------

int wall_beam_loads(Build& b) {
  // The members' keys, read once; the selection then orders them by direction, line (up to
  // the direction's span count) and storey (from the top).
  struct Key {
    int16_t direction, line, storey;
  };
  std::vector<Key> keys;
  for (int32_t i = 0; i < b.records; ++i) {
    KwKjg r;
    if (!idat_read(F_KW_KJG, i, r)) return -1;
    keys.push_back({r.NAME_DIR, r.NAME_LINE, r.NAME_Z});
  }
  const Wkibo& scale = outp_state().wkibo;
  for (int d = 0; d < 2; ++d)
    for (int line = 0; line <= (d == 0 ? scale.spans_y : scale.spans_x); ++line)
      for (int s = storeys(); s >= 0; --s)
        for (int32_t i = 0; i < b.records; ++i)
          if (keys[i].direction == d && keys[i].line == line && keys[i].storey == s &&
              b.chosen.size() < static_cast<size_t>(b.records))
            b.chosen.push_back(i);

  for (int32_t i : b.chosen) {
    KwKjg r;
    if (!idat_read(F_KW_KJG, i, r) || r.NAME[0] == 0) continue;
    member_head(b, r.NAME_DIR, r.NAME_LINE, r.NAME_Z);
    word(b, 5, r.NAME_Z);
    text(b, 6, idat_text(r.NAME));
    word(b, 7, b.serial++);
    // The five quantities of a load group: C left, M, C right, Q left, Q right.
    auto quantities = [&](int g, float out[5]) {
      out[0] = r.C[g][0];
      out[1] = r.M[g];
      out[2] = r.C[g][1];
      out[3] = r.Q[g][0];
      out[4] = r.Q[g][1];
    };
    float slab[5], special[5], girder[5], small[5], g4[5], g5[5];
    quantities(2, slab);
    quantities(3, special);
    quantities(4, g4);
    quantities(5, g5);
    quantities(0, girder);
    quantities(1, small);
    // The snow load: the part kept apart at 260-276.
    const float snow[5] = {r.CQM_X[kj_cqm::c_i], r.CQM_X[kj_cqm::m0], r.CQM_X[kj_cqm::c_j], r.CQM_X[kj_cqm::q_i],
                           r.CQM_X[kj_cqm::q_j]};
    text(b, 8, " スラブ ");
    text(b, 14, "大梁特殊");
    text(b, 20, " 大  梁 ");
    text(b, 26, " 合  計 ");
    text(b, 32, " 小  梁 ");
    text(b, 38, " 積  雪 ");
    for (int k = 0; k < 5; ++k) {
      special[k] = special[k] + g4[k] + g5[k];
      real(b, 9 + k, slab[k]);
      real(b, 15 + k, special[k]);
      real(b, 21 + k, girder[k]);
      real(b, 27 + k, slab[k] + special[k] + girder[k] + small[k]);
      real(b, 33 + k, small[k]);
      real(b, 39 + k, snow[k]);
    }
    ++b.line;
  }
  return 0;
}

// ---- 123: wall axial forces --------------------------------------------------------------------

int wall_axial_forces(Build& b) {
  for (int32_t i = 0; i < b.records; ++i) {
    KwKjc r;
    if (!idat_read(F_KW_KJC, i, r) || r.NAME[0] == 0) continue;
    member_head(b, r.NAME_DIR, r.NAME_LINE, r.NAME_Z);
    word(b, 5, r.NAME_Z);
    word(b, 6, i + 1);
    text(b, 7, idat_text(r.NAME));
    const float values[10] = {r.S_K, r.B_D, r.G_D, r.T_K, r.W_D, r.reserved44, r.M_D, r.S_S, r.N_K, r.N_T};
    for (int k = 0; k < 10; ++k) real(b, 8 + k, values[k]);
    ++b.line;
  }
  return 0;
}

// ---- 124: floor areas for the wall quantity --------------------------------------------------

// The wall-quantity entry of storey number z: false when the step left none.
bool wall_quantity_entry(int16_t z, Kw2iaw& entry) {
  const int32_t n = wfc_rcnt(F_KW_2IAW);
  for (int32_t i = 0; i < n; ++i)
    if (idat_read(F_KW_2IAW, i, entry) && entry.zid == z) return true;
  return false;
}

// The verdict of a storey's wall thickness from its wall-quantity entry: blank when the wall
// quantity was not calculated, else OK or NG with the directions whose thinnest wall fails.
std::string thickness_verdict(int16_t z) {
  Kw2iaw q;
  if (!wall_quantity_entry(z, q)) return "";
  const bool x = (q.checks & iaw_check::thin_x) != 0, y = (q.checks & iaw_check::thin_y) != 0;
  if (!x && !y) return "ＯＫ";
  return x && y ? "ＮＧ(XY)" : x ? "ＮＧ(X)" : "ＮＧ(Y)";
}

// The minimum wall thickness rule of a storey, the thickness it asks and its verdict. Where
// the design does not check the walls by the storey height, the storey drift within 1/2000
// stands for the height ratio, and the text says so.
std::string thickness_rule(int position, int kind, int16_t z) {
  Wkai k;
  idat_read(F_WKAI, position + 1, k);
  JisK j;
  idat_read(F_JIS_K, 0, j);
  const Rcnt& c = outp_grid().rcnt;
  const WallThicknessRule rule = wall_thickness_rule(c.above, kind <= 0, position == c.penthouse);
  const int h = k.support_distance;
  const std::string verdict = thickness_verdict(z);
  const std::string tail = verdict.empty() ? "" : "  " + verdict;
  if (wall_ratio_applies(j, kind <= 0))
    return plat::sformat("%d 以上, かつ h/%d＝%d/%d＝%d", rule.t, rule.d, h, rule.d, h / rule.d) + tail;
  return plat::sformat("%d 以上 (h/%dに代え層間変形角1/%d以内)", rule.t, rule.d, kWallDriftLimit) + tail;
}

// The storey height against the limit of a wall-type storey; over it the storey stands only
// by the ultimate lateral strength of route 3, which the text names.
std::string storey_height_verdict(float height_m) {
  JisK j;
  idat_read(F_JIS_K, 0, j);
  const auto mm = static_cast<int32_t>(std::lround(height_m * 1000.0));
  if (mm <= kWallStoreyHeightLimit) return plat::sformat("%5d ≦%d ＯＫ", mm, kWallStoreyHeightLimit);
  if (wall_storey_too_high(mm, j)) return plat::sformat("%5d ＞%d ＮＧ", mm, kWallStoreyHeightLimit);
  return plat::sformat("%5d 保有水平耐力で確認", mm);
}

int floor_areas(Build& b) {
  for (int s = storeys(); s >= 0; --s)
    for (int32_t i = 0; i < b.records; ++i) {
      KwStor r;
      if (idat_read(F_KW_STOR, i, r) && r.Z == s && b.chosen.size() < static_cast<size_t>(b.records))
        b.chosen.push_back(i);
    }
  // The record collected last, the lowest level, gives no row.
  for (size_t p = 0; p + 1 < b.chosen.size(); ++p) {
    KwStor r;
    if (!idat_read(F_KW_STOR, b.chosen[p], r)) return -1;
    if (r.B == 2) continue;
    text(b, 0, idat_text(r.FLNAME));
    real(b, 1, r.SI);
    real(b, 2, r.CSI);
    const auto a = static_cast<int32_t>(r.SI * 1000), c = static_cast<int32_t>(r.CSI * 1000);
    real(b, 3, static_cast<float>((a + c / 2) / 1000.0));
    text(b, 4, thickness_rule(static_cast<int>(p), r.B, r.Z));
    // A basement storey is not in the analysis, which leaves its height 0: its own height is
    // the level table's.
    float height = r.H;
    if (r.B <= 0 && !(r.H > 0)) {
      Wkai k;
      if (idat_read(F_WKAI, static_cast<int32_t>(p) + 1, k)) height = static_cast<float>(k.storey_height / 1000.0);
    }
    text(b, 5, storey_height_verdict(height));
    ++b.line;
  }
  return 0;
}

// ---- 127: seismic loads per frame line -----------------------------------------------------------

int line_loads(Build& b) {
  if (idat_line_totals_alloc() != 0) return -1;
  idat_line_totals_fill();
  Snows snow;
  idat_read(F_SNOWS, 0, snow);
  const IdatTotals& totals = idat_totals();
  for (int32_t i = 0; i < b.records; ++i) {
    KwSui r;
    if (!idat_read(F_KW_SUI, i, r)) continue;
    const float total = static_cast<size_t>(i) < totals.count ? totals.values[i] : 0.0f;
    text(b, 0, direction_label(r.HK));
    word(b, 1, r.HK);
    text(b, 2, frame_line_name(r.HK, r.TN));
    word(b, 3, r.TN);
    text(b, 4, floor_name(storeys() - r.KN));
    real(b, 5, outp_state().snow_mode == 2 ? r.S - snow.coefficient20 * total : r.S);
    real(b, 6, r.G);
    real(b, 7, r.T);
    real(b, 8, r.W);
    real(b, 9, total);
    real(b, 10, r.TL);
    real(b, 11, r.NTL);
    ++b.line;
  }
  bret_free_groups();
  return 0;
}

// ---- 128: seismic storey shear ---------------------------------------------------------------------

int storey_shear(Build& b) {
  // X records (even) in the upper half of the positions, Y records (odd) in the lower half;
  // shown from the last position down.
  const int32_t c = b.records, half = c / 2;
  b.chosen.assign(static_cast<size_t>(c), 0);
  int32_t even = half, odd = 0;
  for (int32_t i = 0; i < c; ++i) {
    int32_t& at = i % 2 == 0 ? even : odd;
    if (at < c) b.chosen[static_cast<size_t>(at++)] = i;
  }
  Wkibo scale;
  idat_read(F_WKIBO, 0, scale);
  for (int32_t pos = c - 1; pos >= 0; --pos) {
    KwJis r;
    if (!idat_read(F_KW_JIS, b.chosen[static_cast<size_t>(pos)], r)) return -1;
    const bool x = pos >= half;
    const bool basement = scale.basement > 0 && r.kind <= 0;
    text(b, 0, x ? "X" : "Y");
    word(b, 1, x ? 0 : 1);
    text(b, 2, idat_text(r.name));
    real(b, 3, r.WI);
    if (basement) rounded(b, 4, 8.2, r.Win); else text(b, 4, "    --   ");
    real(b, 5, r.value56);
    real(b, 6, r.TWi);
    if (basement) rounded(b, 7, 8.2, r.TWin); else text(b, 7, "    --   ");
    real(b, 8, r.ai);
    real(b, 9, r.Ai);
    real(b, 10, r.Ci);
    if (basement) rounded(b, 11, 5.3, r.ki); else text(b, 11, " --  ");
    if (basement) rounded(b, 12, 8.3, r.kw); else text(b, 12, "   --   ");
    real(b, 13, r.Qi);
    real(b, 14, r.pi);
    ++b.line;
  }
  return 0;
}

// ---- 131: wall quantity ------------------------------------------------------------------------------

// A value with its marks: "%5.1f" and blanks, then ｲ, ﾛ, ﾊ and '*' at 6 to 9 for mark bits 0
// to 3; ten characters.
std::string marked(float value, uint8_t marks) {
  char t[32];
  std::snprintf(t, sizeof t, "%5.1f    ", static_cast<double>(value));
  std::string s(t);
  if (s.size() < 10) s.resize(10, ' ');
  static const char kMarks[4] = {'\xB2', '\xDB', '\xCA', '*'};
  for (int bit = 0; bit < 4; ++bit)
    if (marks & (1u << bit)) s[static_cast<size_t>(6 + bit)] = kMarks[bit];
  return s.substr(0, 10);
}

int wall_quantity(Build& b) {
  for (int32_t i = 0; i < b.records; ++i) {
    Kw2iaw r;
    if (!idat_read(F_KW_2IAW, i, r)) return -1;
    float ratio[2];
    int32_t length[2];
    for (int d = 0; d < 2; ++d) {
      ratio[d] = static_cast<int32_t>(r.Si * 100) > 0 ? r.L[d] / r.Si : 0.0f;
      const float rounded_up = r.L[d] + 0.05f;  // in single precision: 12.95 gives 13
      length[d] = static_cast<int32_t>(rounded_up);
    }
    const float k[2] = {r.KX, r.KY};
    text(b, 0, idat_text(r.name));
    real(b, 1, r.Si);
    for (int d = 0; d < 2; ++d) {
      whole(b, 2 + 3 * d, length[d]);
      real(b, 3 + 3 * d, r.Nlw[d]);
      real(b, 4 + 3 * d, ratio[d]);
      whole(b, 8 + 4 * d, length[d]);
      text(b, 9 + 4 * d, marked(k[d], r.mark[d]));
      real(b, 10 + 4 * d, ratio[d]);
      text(b, 11 + 4 * d, (r.checks & (1 << d)) ? "ＯＫ" : "ＮＧ");
    }
    ++b.line;
  }
  return 0;
}

}  // namespace

int idat_calc_results(int code, int row) {
  const ItemWork* w = itw_row(row);
  if (w == nullptr) return -1;
  Build b{code, row, w->value_slots, 0, 0, {}};
  b.chosen.reserve(static_cast<size_t>(std::max<int32_t>(b.records, 0)));
  int result = 0;
  switch (code) {
    case 122:
      result = wall_beam_loads(b);
      break;
    case 123:
      result = wall_axial_forces(b);
      break;
    case 124:
      result = floor_areas(b);
      break;
    case 127:
      result = line_loads(b);
      break;
    case 128:
      result = storey_shear(b);
      break;
    case 131:
      result = wall_quantity(b);
      break;
    case 125:
    case 126:
      result = member_stiffness(b);
      break;
    case 133:
      result = eccentricity(b);
      break;
    case 134:
      result = storey_drift(b);
      break;
    case 135:
      result = shear_stress(b);
      break;
    case 136:
    case 137:
      result = member_forces(b);
      break;
    case 141:
      result = horizontal_shear_bars(b);
      break;
    case 142:
      result = vertical_shear_bars(b);
      break;
    case 150:
    case 156:
    case 160:
    case 162:
      result = beam_checks(b);
      break;
    case 151:
    case 157:
    case 161:
      result = wall_checks(b);
      break;
    case 152:
    case 306:
    case 314:
    case 316:
      result = ultimate_walls(b);
      break;
    case 153:
    case 315:
    case 317:
      result = ultimate_girders(b);
      break;
    case 155:
    case 313:
      result = storey_strength(b);
      break;
    case 154:
      result = line_strength(b);
      break;
    case 158:
      result = warnings(b);
      break;
    case 159:
      result = run_summary(b);
      break;
    case 300:
      result = concretes_in_use(b);
      break;
    case 301:
      result = bar_grades(b);
      break;
    case 302:
      result = floor_loads(b);
      break;
    case 303:
      result = beam_loads(b);
      break;
    case 304:
      result = wall_loads(b);
      break;
    case 305:
      result = wall_end_bars(b);
      break;
    case 163:
      result = wind_loads(b);
      break;
    case 308:
      result = cantilevers(b);
      break;
    case 309:
      result = torsion_correction(b);
      break;
    case 311:
      result = wall_quantity_strength(b);
      break;
    case 312:
      result = wall_ratio(b);
      break;
    default:
      break;  // a code without a branch: no rows
  }
  if (result < 0) return -1;
  idat_set_lines(row, b.line);
  return 0;
}
