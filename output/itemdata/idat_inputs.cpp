// Master, building, storey and settings items: the first half of the input listing, one value
// line per listed record of an input table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/storage/wfc_tables.h"
#include "common/tables/cdk.h"
#include "common/tables/cski.h"
#include "common/tables/gdxy.h"
#include "common/tables/ghan.h"
#include "common/tables/gr_prs.h"
#include "common/tables/han_i.h"
#include "common/tables/jis_k.h"
#include "common/tables/ki_hoxy.h"
#include "common/tables/ki_qi.h"
#include "common/tables/ki_wl.h"
#include "common/tables/mconc.h"
#include "common/tables/mhiwll.h"
#include "common/tables/mlgir.h"
#include "common/tables/mload.h"
#include "common/tables/mlwll.h"
#include "common/tables/mtetsu.h"
#include "common/tables/o_wari.h"
#include "common/tables/our_k.h"
#include "common/tables/rcnt.h"
#include "common/tables/s_s.h"
#include "common/tables/sl_go.h"
#include "common/tables/snows.h"
#include "common/tables/so_gp.h"
#include "common/tables/so_gs.h"
#include "common/tables/wind.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wkouzsn.h"
#include "common/tables/wsp.h"
#include "output/itemdata/idat_builders.h"
#include "output/itemdata/idat_lines.h"
#include "output/itemdata/idat_slots.h"
#include "output/report/item_work.h"
#include "output/report/itm_engine.h"
#include "output/shell/outp_main.h"

namespace {

using namespace idat_line;

// Fills the input listing one value line at a time, with one builder function per item code.
// idat_input_builder finds the builder in kBuilders; the builder then reads the table record
// numbered l.record and writes its fields by number into the line held in IdatLine. Each builder
// returns 1 once the line is filled, 0 when the record is to be left out and -1 when a table
// cannot be read. Two builders also touch the program state: idat_inputs_grid_lines takes the span
// counts from it and snow_settings stores the snow mode there.
const char* yes_no(int value) { return value == 0 ? "しない" : "す  る"; }
// Shared by beam_common and column_common: 0 picks the required number of bars, and other values
// pick the required anchorage length.
const char* bar_output(int value) { return value == 0 ? "必要鉄筋本数を出力" : "必要定着長さを出力"; }

// ---- Masters -------------------------------------------------------------------------

int concrete_master(IdatLine& l) {
  Mconc m;
  if (!idat_read(F_MCONC, l.record, m)) return -1;
  // An empty name marks a record to leave out; the test stands before the first write, so a
  // skipped record puts nothing in the line.
  if (m.name[0] == 0) return 0;
  word(l, 0, list_number(l));
  text(l, 1, idat_text(m.name));
  text(l, 2, m.kind == 1 ? "普通コン" : m.kind == 2 ? "軽量１種" : "軽量２種");
  // Stresses are stored at 100 times the shown value, and dividing by 100.0 keeps the fraction:
  // 2150 shows as 21.5. The unit weight below is shown as stored.
  real(l, 3, static_cast<float>(m.strength / 100.0));
  real(l, 4, m.unit_weight);
  // The order of this list sets the fields: entry k goes to field 5 + k, so the bond stresses fill
  // fields 11 to 14.
  const float stresses[10] = {m.young,         m.shear,         m.compression_long, m.compression_short,
                              m.shear_long,    m.shear_short,   m.bond_top_long,    m.bond_long,
                              m.bond_top_short, m.bond_short};
  for (int k = 0; k < 10; ++k) real(l, 5 + k, static_cast<float>(stresses[k] / 100.0));
  return 1;
}

int steel_master(IdatLine& l) {
  Mtetsu m;
  if (!idat_read(F_MTETSU, l.record, m)) return -1;
  if (m.name[0] == 0) return 0;
  word(l, 0, list_number(l));
  text(l, 1, idat_text(m.name));
  // Stored as 100 times the shown value; the fraction is dropped.
  const int32_t stresses[5] = {m.stress12, m.ft_long, m.stress24, m.ft_short, m.stress28};
  // Integer division, unlike in concrete_master: a stored 19999 shows as 199.
  for (int k = 0; k < 5; ++k) whole(l, 2 + k, stresses[k] / 100);
  return 1;
}

int load_master(IdatLine& l) {
  Mload m;
  if (!idat_read(F_MLOAD, l.record, m)) return -1;
  // Only the first of the two names decides whether the record is listed; load_name may be empty.
  if (m.name[0] == 0) return 0;
  text(l, 0, idat_text(m.name));
  text(l, 1, idat_text(m.load_name));
  for (int k = 0; k < 5; ++k) whole(l, 2 + k, m.load[k]);
  return 1;
}

int wall_shear_master(IdatLine& l) {
  Mlwll m;
  if (!idat_read(F_MLWLL, l.record, m)) return -1;
  if (m.name[0] == 0) return 0;
  Mtetsu steel;
  // The steel master is read before any field is written, so a failed read or a nameless steel
  // leaves the line untouched.
  if (!read_master(F_MTETSU, m.steel, steel)) return -1;
  if (steel.name[0] == 0) return 0;
  text(l, 0, idat_text(m.name));
  // An arrangement other than 1 or 2 shows as the third, staggered text.
  text(l, 1, m.arrangement == 1 ? "シングル" : m.arrangement == 2 ? "ダ ブ ル " : "千    鳥 ");
  // Each field joins two bar sizes and their pitch: sizes 10 and 13 at pitch 200 give
  // "D10-D13-@200". Bars 0 and 1 go with pitch 0, bars 2 and 3 with pitch 1.
  idat_put_text(l.row, 2, l.line, "D%2d-D%2d-@%3d", m.bar[0], m.bar[1], m.pitch[0]);
  idat_put_text(l.row, 3, l.line, "D%2d-D%2d-@%3d", m.bar[2], m.bar[3], m.pitch[1]);
  text(l, 4, idat_text(steel.name));
  return 1;
}

int beam_bar_master(IdatLine& l) {
  Mlgir m;
  if (!idat_read(F_MLGIR, l.record, m)) return -1;
  if (m.name[0] == 0) return 0;
  // Both steels must be readable and named before the line is started. The main steel is settled
  // first, so when it is nameless the record is left out without reading the stirrup steel.
  Mtetsu main_steel, stirrup_steel;
  if (!read_master(F_MTETSU, m.main_steel, main_steel)) return -1;
  if (main_steel.name[0] == 0) return 0;
  if (!read_master(F_MTETSU, m.stirrup_steel, stirrup_steel)) return -1;
  if (stirrup_steel.name[0] == 0) return 0;
  word(l, 0, list_number(l));
  text(l, 1, idat_text(m.name));
  word(l, 2, m.value10);
  word(l, 3, m.value64);
  // The twelve bar values take fields 4 to 15, which is why the next value goes to field 16.
  for (int k = 0; k < 12; ++k) word(l, 4 + k, m.bars[k]);
  real(l, 16, m.value60);
  text(l, 17, idat_text(main_steel.name));
  for (int k = 0; k < 3; ++k) word(l, 18 + k, m.value26[k]);
  text(l, 21, idat_text(stirrup_steel.name));
  return 1;
}

int wall_bar_master(IdatLine& l) {
  Mhiwll m;
  if (!idat_read(F_MHIWLL, l.record, m)) return -1;
  if (m.name[0] == 0) return 0;
  // Unlike in beam_bar_master, a steel with an empty name does not drop the record here; only a
  // failed read stops it.
  Mtetsu steel[2];
  for (int k = 0; k < 2; ++k)
    if (!read_master(F_MTETSU, m.steel[k], steel[k])) return -1;
  word(l, 0, list_number(l));
  text(l, 1, idat_text(m.name));
  word(l, 2, m.value12);
  word(l, 3, m.value20);
  text(l, 4, idat_text(steel[0].name));
  word(l, 5, m.value14);
  word(l, 6, m.value22);
  text(l, 7, idat_text(steel[1].name));
  return 1;
}

// ---- Building, lines and storeys -------------------------------------------------------

int building(IdatLine& l) {
  Wkibo k;
  if (!idat_read(F_WKIBO, l.record, k)) return -1;
  text(l, 0, idat_text(k.name));
  // The counts follow the name in fields 1 to 5, in this order.
  const int16_t values[5] = {k.above, k.basement, k.penthouse, k.spans_x, k.spans_y};
  for (int f = 0; f < 5; ++f) word(l, 1 + f, values[f]);
  return 1;
}

int idat_inputs_storeys(IdatLine& l) {
  Wkai k;
  if (!idat_read(F_WKAI, l.record, k)) return -1;
  if (k.level_name[0] == 0) return 0;
  text(l, 0, idat_text(k.level_name));
  text(l, 1, idat_text(k.storey_name));
  // The top and the bottom rows are levels without a storey height.
  if (l.record > 0 && l.record < l.records - 1) {
    // The casts make the arguments match %ld, as long may be wider than the stored type.
    idat_put_text(l.row, 2, l.line, "%5ld", static_cast<long>(k.storey_height));
    idat_put_text(l.row, 3, l.line, "%5ld", static_cast<long>(k.support_distance));
  }
  return 1;
}

int idat_inputs_grid_lines(IdatLine& l) {
  const Wkibo& k = outp_state().wkibo;
  // A direction has one more line than it has spans: 4 spans give 5 lines, records 0 to 4.
  const int lines[2] = {k.spans_x + 1, k.spans_y + 1};
  const int16_t tables[2] = {F_WSPX, F_WSPY};
  for (int d = 0; d < 2; ++d) {
    Wsp s;
    // A line beyond the direction's count, or one that cannot be read, leaves its half empty.
    if (l.record >= lines[d] || !idat_read(tables[d], l.record, s)) continue;
    text(l, 2 * d, idat_text(s.line_name));
    // The first line of a direction shows its name without a span length.
    if (l.record > 0) idat_put_text(l.row, 2 * d + 1, l.line, "%5d", s.span_length);
  }
  // The line counts as filled even if neither direction gave it a name, so both halves can stay
  // empty.
  return 1;
}

// Storey tables: the level name of WKAI record i, or the storey name of record i + 1.
bool level_name(const IdatLine& l, std::string& name) {
  Wkai k;
  if (!idat_read(F_WKAI, l.record, k)) return false;
  name = idat_text(k.level_name);
  return true;
}
bool idat_inputs_storey_name(const IdatLine& l, std::string& name) {
  Wkai k;
  // Storey names sit one record further on than the storey's own data: record 0 of a storey table
  // takes its name from WKAI record 1.
  if (!idat_read(F_WKAI, l.record + 1, k)) return false;
  name = idat_text(k.storey_name);
  return true;
}

// A storey table's record with its name in field 0: the level name of WKAI record i
// (by_level) or the storey name of record i + 1. false when either read fails.
template <class Record>
bool storey_record(const IdatLine& l, int16_t table, bool by_level, Record& r) {
  std::string name;
  // Both reads must succeed before the name is written, so a failure leaves no name standing
  // without its values.
  if (!(by_level ? level_name(l, name) : idat_inputs_storey_name(l, name)) || !idat_read(table, l.record, r)) return false;
  text(l, 0, name);
  return true;
}

int storey_walls(IdatLine& l) {
  std::string storey;
  KiWl r;
  if (!idat_inputs_storey_name(l, storey) || !idat_read(F_KI_WL, l.record, r)) return -1;
  // The first byte of the record, read raw, decides whether it is listed; 0 leaves it out before
  // the concrete master is looked up.
  if (reinterpret_cast<const uint8_t*>(&r)[0] == 0) return 0;
  Mconc m;
  if (!read_master(F_MCONC, r.concrete, m)) return -1;
  if (m.name[0] == 0) return 0;
  text(l, 0, storey);
  text(l, 1, idat_text(m.name));
  return 1;
}

int level_concrete(IdatLine& l) {
  std::string level;
  SoGs r;
  if (!level_name(l, level) || !idat_read(F_SO_GS, l.record, r)) return -1;
  // The same first-byte rule as in storey_walls; after it, either concrete having an empty name
  // also drops the line.
  if (reinterpret_cast<const uint8_t*>(&r)[0] == 0) return 0;
  Mconc beam, slab;
  if (!read_master(F_MCONC, r.beam_concrete, beam)) return -1;
  if (beam.name[0] == 0) return 0;
  if (!read_master(F_MCONC, r.slab_concrete, slab)) return -1;
  if (slab.name[0] == 0) return 0;
  text(l, 0, level);
  text(l, 1, idat_text(beam.name));
  text(l, 2, idat_text(slab.name));
  return 1;
}

int seismic_direct(IdatLine& l) {
  KiQi r;
  if (!storey_record(l, F_KI_QI, true, r)) return -1;
  text(l, 1, r.direct == 0 ? "無効" : "有効");
  // Both lists must keep the same order of quantities: index 0 fills fields 2 to 7 and index 1
  // fills fields 8 to 13, so a quantity and its counterpart are six fields apart.
  const float x[6] = {r.weight[0], r.ai[0], r.ci[0], r.qi[0], r.added_weight[0], r.shear_stress[0]};
  const float y[6] = {r.weight[1], r.ai[1], r.ci[1], r.qi[1], r.added_weight[1], r.shear_stress[1]};
  for (int k = 0; k < 6; ++k) {
    real(l, 2 + k, x[k]);
    real(l, 8 + k, y[k]);
  }
  return 1;
}

int idat_inputs_floor_areas(IdatLine& l) {
  SS r;
  if (!storey_record(l, F_S_S, true, r)) return -1;
  // A value other than 0 or 1 leaves field 1 unwritten, while the areas are still shown.
  if (r.computed == 0 || r.computed == 1) text(l, 1, r.computed == 0 ? "しない" : "す  る");
  real(l, 2, r.area);
  real(l, 3, r.cantilever_area);
  return 1;
}

int stress_increase(IdatLine& l) {
  OWari r;
  if (!storey_record(l, F_O_WARI, false, r)) return -1;
  // The sixteen factors, beams then wall columns, in their stored order.
  float factors[16];
  // Ties the copy to the record layout: the factors must fill exactly the bytes before reserved,
  // and a member added among them stops the build instead of shifting the values.
  static_assert(sizeof factors == offsetof(OWari, reserved));
  std::memcpy(factors, &r, sizeof factors);
  for (int k = 0; k < 16; ++k) real(l, 1 + k, factors[k]);
  return 1;
}

int hanging_distances(IdatLine& l) {
  Rcnt c;
  Wkouzsn r;
  if (!idat_read(F_RCNT, 0, c)) return -1;
  // Lists records 0 to above + penthouse, one more than the storeys counted: 5 above and 1
  // penthouse give records 0 to 6. Later records are left out before their table is read.
  if (l.record > c.above + c.penthouse) return 0;
  if (!idat_read(F_WKOUZSN, l.record, r)) return -1;
  text(l, 0, idat_text(r.level_name));
  text(l, 1, idat_text(r.storey_name));
  idat_put_text(l.row, 2, l.line, "%ld", static_cast<long>(r.hang_x));
  idat_put_text(l.row, 3, l.line, "%ld", static_cast<long>(r.hang_y));
  return 1;
}

int beam_levels(IdatLine& l) {
  SoGp r;
  if (!storey_record(l, F_SO_GP, true, r)) return -1;
  real(l, 1, r.dt[0]);
  real(l, 2, r.dt[1]);
  return 1;
}

int wind_data(IdatLine& l) {
  Wind r;
  if (!storey_record(l, F_WIND, false, r)) return -1;
  // Grouped by direction, not by quantity: fields 1 to 3 hold index 0 and fields 4 to 6 hold index
  // 1.
  const float values[6] = {r.pressure[0], r.force_coefficient[0], r.area[0],
                           r.pressure[1], r.force_coefficient[1], r.area[1]};
  for (int k = 0; k < 6; ++k) real(l, 1 + k, values[k]);
  return 1;
}

int strength_distribution(IdatLine& l) {
  KiHoxy r;
  if (!storey_record(l, F_KI_HOXY, false, r)) return -1;
  real(l, 1, r.force[0]);
  real(l, 2, r.force[1]);
  return 1;
}

// ---- Calculation settings ----------------------------------------------------------------

int seismic_settings(IdatLine& l) {
  JisK r;
  if (!idat_read(F_JIS_K, l.record, r)) return -1;
  const int32_t heights[4] = {r.height, r.eaves_height, r.period_height, r.ground_offset};
  for (int k = 0; k < 4; ++k) whole(l, k, heights[k]);
  // Every value other than 1 shows as route 3, so a further route would need its own text here.
  text(l, 4, r.byte86 == 1 ? "  ルート１" : "  ルート３");
  text(l, 5, yes_no(r.byte71));
  // These eight values fill fields 6 to 13; adding one would run into the text in field 14.
  const float values[8] = {r.penthouse_k, r.zone_z, r.soil_tc, r.co[0],
                           r.co[1],                 r.ci_factor, r.period[0], r.period[1]};
  for (int k = 0; k < 8; ++k) real(l, 6 + k, values[k]);
  text(l, 14, r.col_run_sw == 1 ? "  各 階 毎" : "下の階に同じ");
  real(l, 15, r.transfer_angle);
  real(l, 16, r.end_moment_factor);
  real(l, 17, r.centre_moment_factor);
  text(l, 18, yes_no(r.gl_end_sw));
  // Only the divisor is stored, so a stored 4 shows as "1/4".
  idat_put_text(l.row, 19, l.line, "1/%1d", r.gl_end_div);
  whole(l, 20, r.terrain);
  whole(l, 21, r.wind_speed);
  real(l, 22, r.value88);
  return 1;
}

int earth_pressure(IdatLine& l) {
  GrPrs r;
  if (!idat_read(F_GR_PRS, l.record, r)) return -1;
  const float values[4] = {r.k0, r.soil_weight, r.surcharge, r.water_level};
  for (int k = 0; k < 4; ++k) real(l, k, values[k]);
  return 1;
}

int snow_settings(IdatLine& l) {
  Snows r;
  if (!idat_read(F_SNOWS, l.record, r)) return -1;
  word(l, 0, r.value0);
  whole(l, 1, r.value4);
  // A mode other than 0 or 1 shows as the third text, for both short and long term, but the number
  // itself is what the next statement stores. If the record cannot be read, the program state
  // keeps its former mode.
  text(l, 2, r.mode == 0 ? "考 慮 し な い" : r.mode == 1 ? "短 期 で 考 慮" : "短期・長期で考慮");
  outp_state().snow_mode = r.mode;  // the snow items and the availability pass follow it
  const float values[4] = {r.long_share, r.coefficient16, r.coefficient20, r.seismic_share};
  for (int k = 0; k < 4; ++k) real(l, 3 + k, values[k]);
  return 1;
}

int stiffness_factors(IdatLine& l) {
  SlGo r;
  if (!idat_read(F_SL_GO, l.record, r)) return -1;
  real(l, 0, r.one_side);
  real(l, 1, r.both_sides);
  return 1;
}

int analysis_method(IdatLine& l) {
  OurK r;
  if (!idat_read(F_OUR_K, l.record, r)) return -1;
  // yes_no treats any nonzero value as yes.
  text(l, 0, yes_no(r.torsion));
  real(l, 1, r.min_factor);
  real(l, 2, r.value16);
  return 1;
}

int inflection_points(IdatLine& l) {
  HanI r;
  if (!idat_read(F_HAN_I, l.record, r)) return -1;
  text(l, 0, idat_text(r.level_name));
  text(l, 1, idat_text(r.storey_name));
  for (int d = 0; d < 2; ++d) {
    // The top and the bottom rows are levels without a storey of their own.
    if (l.record == 0 || l.record == l.records - 1) {
      // Blank text is written, so the field is filled on these rows too, though without a ratio.
      text(l, 2 + d, "      ");
    } else {
      char ratio[kWsTextSlot];
      // The ratio is formatted into a local buffer and written with text, not real, so the field
      // holds text on the blank and the numbered rows alike.
      itm_format_rounded(6.3, r.HAN[d], ratio, sizeof ratio);
      text(l, 2 + d, ratio);
    }
  }
  return 1;
}

int beam_judgement(IdatLine& l) {
  Ghan r;
  if (!idat_read(F_GHAN, l.record, r)) return -1;
  real(l, 0, r.strength_factor);
  // Only 1 means yes here, whereas beam_common and column_common take any nonzero value as yes; a
  // stored 2 would read differently in the two places.
  text(l, 1, r.extra_depth == 1 ? "する" : "しない");
  text(l, 2, r.short_term_shear == 1 ? "耐力式(RC規準式)" : "強度式(ｾﾝﾀｰ式)");
  // Lower and upper limit share one field per index: 0.2 and 1.2 show as "0.20 / 1.20".
  idat_put_text(l.row, 3, l.line, "%4.2f / %4.2f", r.stirrup_lower[0], r.stirrup_upper[0]);
  idat_put_text(l.row, 4, l.line, "%4.2f / %4.2f", r.stirrup_lower[1], r.stirrup_upper[1]);
  text(l, 5, r.bending_return == 1 ? "する" : "しない");
  real(l, 6, r.factor24);
  text(l, 7, r.section_lists == 0 ? "梁配筋ﾏｽﾀｾｯﾄによる" : "梁断面ﾘｽﾄによる");
  text(l, 8, r.bond_method == 0 ? "センター指針" : "壁式規準(2015年)");
  // Any value other than 0 or 1 falls to the last text, the larger of the two strengths.
  text(l, 9, r.crack_test == 0   ? "コンクリートの短期せん断応力による"
             : r.crack_test == 1 ? "せん断ひび割れ強度式による"
                                 : "ｺﾝｸﾘｰﾄの短期せん断応力とせん断ひび割れ強度式の大きい方");
  return 1;
}

int beam_common(IdatLine& l) {
  Gdxy r;
  if (!idat_read(F_GDXY, l.record, r)) return -1;
  for (int d = 0; d < 2; ++d) {
    const double alpha = r.shear_factor[d];
    // The method picks the formula text, and one outside 0 to 2 leaves the field unwritten.
    // Methods 0 and 2 show the factor, so method 2 with 1.5 ends in "α=1.5"; method 1 has no
    // factor to show.
    if (r.shear_method[d] == 0) idat_put_text(l.row, d, l.line, "1,2式の最小値 α=%3.1f", alpha);
    if (r.shear_method[d] == 1) text(l, d, "Qd=Qo+ΣMy/l'");
    if (r.shear_method[d] == 2) idat_put_text(l.row, d, l.line, "Qd=QL+α*Qk : α=%3.1f", alpha);
  }
  text(l, 2, r.slab_bars == 0 ? "しない" : "する");
  text(l, 3, bar_output(r.anchorage_out));
  return 1;
}

int column_common(IdatLine& l) {
  Cdk r;
  if (!idat_read(F_CDK, l.record, r)) return -1;
  // These switches are tested against 0, so any other value shows as yes.
  text(l, 0, r.lever_arm == 0 ? "j=0.8*l" : "j=7/8(l-dt)");
  text(l, 1, r.attached_walls == 0 ? "しない" : "する");
  text(l, 2, r.end_wall_bars == 0 ? "しない" : "する");
  word(l, 3, r.wall_bar_cover);
  real(l, 4, r.pitch_factor);
  text(l, 5, bar_output(r.anchorage_out));
  real(l, 6, r.dt_one);
  real(l, 7, r.dt_two);
  text(l, 8, r.simple_moment == 0 ? "ＲＣ規準による" : "壁式規準による(2015年)");
  return 1;
}

int column_formulas(IdatLine& l) {
  Cski r;
  if (!idat_read(F_CSKI, l.record, r)) return -1;
  for (int d = 0; d < 2; ++d) {
    // The bytes at 0 and 1, the floats at 4 and 8 and the bytes at 20 and 21.
    const double alpha = r.shear_factor[0][d];
    // All three methods print the factor here, unlike in beam_common. Only the first row of each
    // array is shown, with d choosing the entry.
    if (r.shear_method[0][d] == 0) idat_put_text(l.row, d, l.line, "1,2式の最小値 : %3.1f", alpha);
    if (r.shear_method[0][d] == 1) idat_put_text(l.row, d, l.line, "Qo+ΣMy/b'    : %3.1f", alpha);
    if (r.shear_method[0][d] == 2) idat_put_text(l.row, d, l.line, "QL+α*Qk      : %3.1f", alpha);
    text(l, 2 + d, r.strength[0][d] == 0 ? "Ｑａｓ" : "Ｑａｕ");
  }
  return 1;
}

// Pairs an item code with the function that fills one line of that item.
struct Entry {
  int16_t code;
  IdatLineBuilder build;
};

// The order of the entries is free, since the search compares codes. Each code must appear once,
// because the first match wins and a second entry would not be reached.
const Entry kBuilders[] = {
    {101, concrete_master},  {102, steel_master},     {103, load_master},       {104, wall_shear_master},
    {105, beam_bar_master},  {106, wall_bar_master},  {6, building},            {22, idat_inputs_storeys},
    {23, idat_inputs_grid_lines},        {31, storey_walls},      {32, level_concrete},     {33, seismic_direct},
    {34, idat_inputs_floor_areas},       {35, stress_increase},   {36, hanging_distances},  {38, beam_levels},
    {42, wind_data},         {59, strength_distribution}, {25, seismic_settings}, {26, earth_pressure},
    {27, snow_settings},     {28, stiffness_factors}, {29, analysis_method},    {30, inflection_points},
    {37, beam_judgement},    {39, beam_common},       {40, column_common},      {41, column_formulas},
};

}  // namespace

// Returns nullptr for a code that is not in the table, so the caller must test the result before
// calling it.
IdatLineBuilder idat_input_builder(int code) {
  for (const Entry& e : kBuilders)
    if (e.code == code) return e.build;
  return nullptr;
}
