// Member list, bar master set, data check and cantilever placement items: the second half of
// the input listing, from the member lists, the bar master sets, the data check's findings
// and the cantilevers on the plan grid.
#include "output/itemdata/idat_members.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/storage/wfc_tables.h"
#include "common/tables/alod.h"
#include "common/tables/chkrsl.h"
#include "common/tables/ctlst.h"
#include "common/tables/gdlist.h"
#include "common/tables/glist.h"
#include "common/tables/ki_mc.h"
#include "common/tables/ki_mg.h"
#include "common/tables/klist.h"
#include "common/tables/mhiwll.h"
#include "common/tables/mlgir.h"
#include "common/tables/mload.h"
#include "common/tables/mlwll.h"
#include "common/tables/mtetsu.h"
#include "common/tables/slist.h"
#include "common/tables/slkl.h"
#include "common/tables/tlist.h"
#include "common/tables/wlist.h"
#include "common/tables/wsp.h"
#include "output/itemdata/idat_lines.h"
#include "output/report/item_work.h"
#include "output/report/itm_engine.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_main.h"

namespace {

using namespace idat_line;

// A value rounded half away from zero in 7 characters with 3 decimals.
void idat_members_rounded(const IdatLine& l, int field, float value) {
  char t[kWsTextSlot];
  itm_format_rounded(7.3, value, t, sizeof t);
  text(l, field, t);
}

// A value outside 1 to 3 gives an empty string, which the special load lists still write to their
// field.
const char* consideration(int value) {
  switch (value) {
    case 1:
      return "軸力に考慮";
    case 2:
      return "ＣＭＱに考慮";
    case 3:
      return "軸力CMQに考慮";
    default:
      return "";
  }
}

// ---- Member lists ------------------------------------------------------------------------

int wall_list(IdatLine& l) {
  // The list builders share one protocol: -1 when a read fails, 0 when the record's name is empty,
  // 1 once the line is written. The name test comes before the first write, so an unnamed record
  // puts nothing in the row.
  WlistRecord r;
  if (!idat_read(F_WLIST, l.record, r)) return -1;
  if (r.name[0] == 0) return 0;
  text(l, 0, idat_text(r.name));
  // Another kind leaves field 1 unwritten instead of showing a wrong label.
  if (r.kind == 1 || r.kind == 2) text(l, 1, r.kind == 1 ? "  耐 力 壁  " : "荷重伝達のみ");
  word(l, 2, r.thickness);
  text(l, 3, r.finished_faces == 0 ? "無し" : r.finished_faces == 1 ? "片面" : "両面");
  whole(l, 4, r.finish_load);
  static const char* const kTransfer[4] = {"上下方向", "左右方向", "下 方 向", "上 方 向"};
  // Codes 1 to 3 pick entries 0 to 2, and everything else falls to entry 3, so the index stays
  // inside the table: 2 gives "左右方向", while 0 and 4 both give "上 方 向".
  text(l, 5, kTransfer[r.transfer >= 1 && r.transfer <= 3 ? r.transfer - 1 : 3]);
  return 1;
}

int slab_list(IdatLine& l) {
  Slist r;
  if (!idat_read(F_SLIST, l.record, r)) return -1;
  if (r.name[0] == 0) return 0;
  // Loads from the load master, or the slab's own.
  Mload m{};
  // This one flag picks the source of fields 2, 4 and 5 to 9, so the master number, the load name
  // and the five loads come from the same place.
  const bool from_master = r.use_master == 1;
  if (from_master) {
    // The master is read and checked before the first write: a failed read or an unnamed master
    // ends the line while the row is still untouched.
    if (!read_master(F_MLOAD, r.load_master, m)) return -1;
    if (m.name[0] == 0) return 0;
  }
  text(l, 0, idat_text(r.name));
  word(l, 1, r.thickness);
  // 0 stands for a slab that carries its own loads.
  word(l, 2, from_master ? r.load_master : 0);
  whole(l, 3, r.finish_load);
  text(l, 4, from_master ? idat_text(m.load_name) : idat_text(r.master_name));
  for (int k = 0; k < 5; ++k) whole(l, 5 + k, from_master ? m.load[k] : r.loads[k]);
  return 1;
}

int idat_members_opening_list(IdatLine& l) {
  Klist r;
  if (!idat_read(F_KLIST, l.record, r)) return -1;
  if (r.name[0] == 0) return 0;
  word(l, 0, list_number(l));
  text(l, 1, idat_text(r.name));
  word(l, 2, r.weight);
  // The count is shown as stored, while the loop below works on a clamped copy of it.
  word(l, 3, r.count);
  // Only the openings the list's count holds are in use: the slots after them stay blank
  // (their zero bytes would read as openings of no size that count in the wall).
  constexpr int kWidths[6] = {3, 6, 6, 6, 6, 5};
  // The clamp keeps the index inside the record: a negative count lists no opening, and one above
  // kKlistOpenings stops at the last slot.
  for (int e = 0; e < std::clamp<int>(r.count, 0, kKlistOpenings); ++e) {
    const KlistOpening& o = r.openings[e];
    // Each opening takes seven fields, starting at field 4: opening 0 fills 4 to 10, opening 1
    // fills 11 to 17. The last of the seven is the valid or invalid mark.
    const int base = 7 * e + 4;
    const int values[6] = {e + 1, o.ref_x, o.ref_y, o.width, o.height, o.group};
    // The asterisk takes its width from kWidths, so the order of values and of kWidths must stay
    // matched.
    for (int k = 0; k < 6; ++k) idat_put_text(l.row, base + k, l.line, "%*d", kWidths[k], values[k]);
    text(l, base + 6, o.not_in_wall == 0 ? "有効" : "無効");
  }
  return 1;
}

int beam_list(IdatLine& l) {
  GlistRecord r;
  if (!idat_read(F_GLIST, l.record, r)) return -1;
  if (r.name[0] == 0) return 0;
  text(l, 0, idat_text(r.name));
  // Every kind other than 1 and 2 is shown as a small beam.
  text(l, 1, r.kind == 1 ? "一般梁" : r.kind == 2 ? "基礎梁" : "小  梁");
  word(l, 2, r.width);
  word(l, 3, r.depth);
  word(l, 4, r.shape);
  whole(l, 5, r.finish_load);
  word(l, 6, r.slab_thickness);
  return 1;
}

// What a special load of a kind shows: its rounded values (the diagram's or the point
// loads' pair) and its distances and ordinates, by their offsets 32..60 (field 6 + k).
struct SpecialKind {
  int pair;          // 0 none, 1 fields 3/14 from 12/64, 2 fields 4/15 from 12/64, 3 fields 5/16 from 16/68
  // For example, 0x21 has bits 0 and 5 set and so fills fields 6 and 11.
  uint8_t lengths;   // bit k: the int32 at 32 + 4k into field 6 + k
};

// Maps a load type to the fields it shows, so that special_list needs no case of its own per type.
// A type without a case here shows no values, just its number, name, type and consideration text.
SpecialKind special_kind(int kind) {
  // d01 selects D[0] and D[1] (fields 6 and 7), h0 selects H[0] (field 11), following the order of
  // the lengths array in special_list.
  constexpr uint8_t d01 = 0x03, h0 = 0x20;
  switch (kind) {
    case 1: case 3: case 4: case 5: case 6:
      return {1, h0};
    case 2: case 7: case 8: case 9:
      return {1, 0};
    case 10: case 19: case 20: case 21: case 26:
      return {1, d01 | h0};
    case 11:
      return {1, d01};
    case 12: case 13: case 25:
      return {1, 0x01 | h0};
    case 14:  // a uniform line load: its value is w itself, under the heading of line loads
      return {1, 0};
    case 15: case 16: case 17:
      return {3, 0};
    case 18:
      return {3, 0x01};
    case 22: case 24:
      // The added 0x40 is bit 6, H[1] in field 12, so these types fill fields 6, 7, 11 and 12.
      return {1, d01 | h0 | 0x40};
    case 23:
      // 0x07 is D[0] to D[2] and 0xE0 is H[0] to H[2]: fields 6 to 8 and 11 to 13.
      return {1, 0x07 | 0xE0};
    case 27:
      return {1, 0x07 | h0};
    case 28:
      // The six low bits give all five D values and H[0], fields 6 to 11.
      return {1, 0x3F};
    default:
      return {0, 0};
  }
}

int special_list(IdatLine& l) {
  Tlist r;
  if (!idat_read(F_TLIST, l.record, r)) return -1;
  if (r.name[0] == 0) return 0;
  word(l, 0, list_number(l));
  text(l, 1, idat_text(r.name));
  word(l, 2, r.type);
  const SpecialKind k = special_kind(r.type);
  if (k.pair == 1 || k.pair == 2) {
    // The field numbers follow from the pair: pair 1 puts w in field 3 and wE in field 14.
    idat_members_rounded(l, 2 + k.pair, r.w);
    idat_members_rounded(l, 13 + k.pair, r.wE);
  } else if (k.pair == 3) {
    idat_members_rounded(l, 5, r.P[0]);
    idat_members_rounded(l, 16, r.PE);
  }
  // The order is fixed by the masks of special_kind: element b belongs to bit b and field 6 + b.
  // Moving an element would print it under another heading.
  const int32_t lengths[8] = {r.D[0], r.D[1], r.D[2], r.D[3], r.D[4], r.H[0], r.H[1], r.H[2]};
  for (int b = 0; b < 8; ++b)
    if (k.lengths & (1u << b)) idat_put_text(l.row, 6 + b, l.line, "%ld", static_cast<long>(lengths[b]));
  text(l, 17, consideration(r.flags));
  return 1;
}

int cantilever_special_list(IdatLine& l) {
  Ctlst r;
  if (!idat_read(F_CTLST, l.record, r)) return -1;
  if (r.name[0] == 0) return 0;
  word(l, 0, list_number(l));
  text(l, 1, idat_text(r.name));
  word(l, 2, r.type);
  // The type decides which columns are filled: type 1 uses 3, 4 and 7, type 2 uses 5 and 8, type 3
  // uses 6 and 9. The others stay unwritten.
  if (r.type == 1) {
    idat_members_rounded(l, 3, r.P);
    idat_members_rounded(l, 7, r.PE);
    idat_put_text(l.row, 4, l.line, "%5d", r.a);
  } else if (r.type == 2 || r.type == 3) {
    idat_members_rounded(l, r.type == 2 ? 5 : 6, r.w);
    idat_members_rounded(l, r.type == 2 ? 8 : 9, r.wE);
  }
  text(l, 10, consideration(r.flags));
  return 1;
}

int slab_bar_list(IdatLine& l) {
  Slkl r;
  if (!idat_read(F_SLKL, l.record, r)) return -1;
  if (r.name[0] == 0) return 0;
  Mtetsu steel;
  // An unreadable steel master fails the whole line, unlike master_name, which would give an empty
  // name. The read stands before the first write, so no partial line is left.
  if (!read_master(F_MTETSU, r.steel, steel)) return -1;
  word(l, 0, list_number(l));
  text(l, 1, idat_text(r.name));
  word(l, 2, r.bar_size);
  text(l, 3, idat_text(steel.name));
  word(l, 4, r.bar_count);
  real(l, 5, r.area);
  return 1;
}

int point_load_list(IdatLine& l) {
  Alod r;
  if (!idat_read(F_ALOD, l.record, r)) return -1;
  if (r.name[0] == 0) return 0;
  text(l, 0, idat_text(r.name));
  // The stored storey is 1-based and WKAI is read by 0-based index, hence the - 1. An unreadable
  // level leaves the text empty without failing the line.
  text(l, 1, wkai_level(r.storey - 1));
  real(l, 2, r.load_mass);
  real(l, 3, r.load_weight);
  whole(l, 4, r.x);
  whole(l, 5, r.y);
  text(l, 6, r.in_calc == 0 ? "無効" : "有効");
  return 1;
}

int beam_section_list(IdatLine& l) {
  Gdlist r;
  if (!idat_read(F_GDLIST, l.record, r)) return -1;
  if (r.name[0] == 0) return 0;
  whole(l, 0, list_number(l));
  text(l, 1, idat_text(r.name));
  text(l, 2, wkai_level(r.level - 1));
  // Number and name share one field. When the master cannot be read, the number still shows, with
  // nothing after the colon.
  idat_put_text(l.row, 3, l.line, "%3d：%s", r.beam_list, master_name<GlistRecord>(F_GLIST, r.beam_list).c_str());
  idat_put_text(l.row, 4, l.line, "%3d：%s", r.bar_master, master_name<Mlgir>(F_MLGIR, r.bar_master).c_str());
  return 1;
}

// ---- Data check -----------------------------------------------------------------------------

// Labels of the value kinds of a finding.
constexpr int kValueKinds = 13;
// Must equal the position of the angle label in kValueLabels. This kind prints the float value,
// the others the integer number.
constexpr int kAngleKind = 11;
// Indexed by the finding's category, so the order is part of the data's meaning. Entry 0 is a
// filler: data_check prints a label only for categories above 0.
const char* const kValueLabels[kValueKinds] = {
    "        ",       "壁ﾘｽﾄ番号",      "開口ﾘｽﾄ番号",       "梁ﾘｽﾄ番号",       "小梁ﾘｽﾄ番号",
    "床ﾘｽﾄ番号",      "特殊荷重ﾘｽﾄ番号", "ｽﾗﾌﾞ筋ﾘｽﾄ番号",     "片持梁ﾃﾞｰﾀ番号",  "片持床ﾃﾞｰﾀ番号",
    "片持特殊荷重ﾘｽﾄ番号", "角度（度）",     "ｺﾝｸﾘｰﾄ材料ﾏｽﾀ番号"};

int data_check(IdatLine& l) {
  ChkrslRecord r;
  if (!idat_read(F_CHKRSL, l.record, r)) return -1;
  idat_put_text(l.row, 0, l.line, "%03d", r.code);
  // Code 0 stands for a check without findings: the line gets "000" and the message, and the
  // return value is kIdatLastLine instead of 1.
  if (r.code == 0) {
    text(l, 5, "エラーはありません");
    return kIdatLastLine;
  }
  // The same code goes into three fields: field 0 as zero-padded text, 7 becoming "007", and
  // fields 1 and 3 as plain numbers.
  word(l, 1, r.code);
  word(l, 3, r.code);
  text(l, 2, idat_text(r.group));
  text(l, 4, idat_text(r.location));
  text(l, 5, chkrsl_message(r.code));
  if (r.category == kAngleKind)
    idat_put_text(l.row, 6, l.line, "%19s = %4.1f", kValueLabels[kAngleKind], static_cast<double>(r.value));
  else if (r.category > 0 && r.category < kValueKinds)
    idat_put_text(l.row, 6, l.line, "%19s = %3d", kValueLabels[r.category], r.number);
  // Any severity other than 2 and 3 counts as a minor problem.
  text(l, 7, r.severity == 2 ? "重度な問題" : r.severity == 3 ? "適用外" : "軽度な問題");
  return 1;
}

struct IdatMembersEntry {
  int16_t code;
  IdatLineBuilder build;
};

// Holds the items where one record makes one line. Those that need their own loops are dispatched
// by idat_member_walk. The lookup compares codes, so the order of entries is free.
const IdatMembersEntry kIdatMembersBuilders[] = {
    {50, wall_list},      {51, slab_list},       {52, idat_members_opening_list},     {53, beam_list},
    {54, special_list},   {55, cantilever_special_list}, {56, slab_bar_list}, {61, point_load_list},
    {62, beam_section_list}, {83, data_check},
};

// ---- Bar master sets -----------------------------------------------------------------------

// One line of a bar master set for direction d and record i; false when a master read fails.
bool wall_bar_set_line(int row, int line, int d, int i, const KiMc& r) {
  // Three thresholds split the range into four columns. With thresholds 10, 20 and 30, columns 3
  // to 5 read up to 10, 20 and 30, and column 6 reads 30 or more, reusing threshold 2.
  for (int m = 0; m < 4; ++m) {
    Mlwll shear;
    Mhiwll bars;
    if (!read_master(F_MLWLL, r.shear_master[d][m], shear) || !read_master(F_MHIWLL, r.wall_master[d][m], bars))
      return false;
    const std::string b = idat_text(bars.name), s = idat_text(shear.name);
    if (m < 3)
      idat_put_text(row, 3 + m, line, "～%3d   %5s %5s", r.threshold[d][m], b.c_str(), s.c_str());
    else
      idat_put_text(row, 3 + m, line, "%3d以上 %5s %5s", r.threshold[d][2], b.c_str(), s.c_str());
  }
  // Wall set i takes the storey name of WKAI record i + 1, whereas beam set i takes the level name
  // of record i.
  idat_put_text(row, 2, line, "%s", wkai_storey(i + 1).c_str());
  return true;
}

// Same column scheme as the wall sets, with one bar master per column in place of a wall and a
// shear master.
bool beam_bar_set_line(int row, int line, int d, int i, const KiMg& r) {
  for (int m = 0; m < 4; ++m) {
    Mlgir bars;
    if (!read_master(F_MLGIR, r.beam_master[d][m], bars)) return false;
    const std::string b = idat_text(bars.name);
    if (m < 3)
      idat_put_text(row, 3 + m, line, "～%3d   %5s", r.threshold[d][m], b.c_str());
    else
      idat_put_text(row, 3 + m, line, "%3d以上  %5s", r.threshold[d][2], b.c_str());
  }
  idat_put_text(row, 2, line, "%s", wkai_level(i).c_str());
  return true;
}

// Two passes over the set's records, X then Y: two lines a record.
template <class Record>
int bar_set(int16_t table, int row, bool (*line_of)(int, int, int, int, const Record&)) {
  const int32_t records = wfc_rcnt(table);
  int line = 0;
  for (int d = 0; d < 2; ++d)
    for (int32_t i = 0; i < records; ++i) {
      Record r;
      // A failure returns before idat_set_lines, so the line count is set only when both passes
      // are complete.
      if (!idat_read(table, i, r)) return -1;
      idat_put_text(row, 0, line, "%s", d == 0 ? "X" : "Y");
      idat_put_short(row, 1, line, static_cast<int16_t>(d));
      if (!line_of(row, line, d, i, r)) return -1;
      ++line;
    }
  idat_set_lines(row, line);
  return 1;
}

// ---- Cantilevers on the plan grid -------------------------------------------------------------

std::string idat_members_grid_line_name(int16_t table, int index) {
  Wsp s;
  idat_read(table, index, s);
  return idat_text(s.line_name);
}

// One cantilever slab entry of a segment cell: pass 0 runs along X on a Y line, pass 1 along Y
// on an X line.
void slab_entry(int row, int line, int pass, int x, int y, int k, const CantileverSlabBlock& e) {
  static const char* const kSides[2][2] = {{"上", "下"}, {"左", "右"}};
  // Line positions are odd and segment positions even in the grid, so halving serves both: on pass
  // 0, cell x = 4, y = 3 gives Y line index 1 and the 1-based segment number 2.
  const std::string name = pass == 0 ? idat_members_grid_line_name(F_WSPY, y / 2) : idat_members_grid_line_name(F_WSPX, x / 2);
  idat_put_text(row, 1, line, "%s-%3d", name.c_str(), pass == 0 ? x / 2 : y / 2);
  idat_put_short(row, 2, line, static_cast<int16_t>(k + 1));
  // The meaning of side depends on the pass: above or below a Y line, left or right of an X line.
  if (e.side == 0 || e.side == 1) idat_put_text(row, 3, line, "%s", kSides[pass][e.side]);
  idat_put_text(row, 4, line, "%s", master_name<Slist>(F_SLIST, e.slab_list).c_str());
  idat_put_short(row, 5, line, e.start);
  idat_put_short(row, 6, line, e.length);
  idat_put_short(row, 7, line, e.projection);
  idat_put_long(row, 8, line, e.panel_value);
}

void beam_entry(int row, int line, int x, int y, int k, const CantileverBeamSlot& e) {
  static const char* const kDirections[4] = {"右", "上", "左", "下"};
  idat_put_text(row, 1, line, "%s-%s", idat_members_grid_line_name(F_WSPX, x / 2).c_str(), idat_members_grid_line_name(F_WSPY, y / 2).c_str());
  idat_put_short(row, 2, line, static_cast<int16_t>(k + 1));
  if (e.quadrant >= 0 && e.quadrant <= 3) idat_put_text(row, 3, line, "%s", kDirections[e.quadrant]);
  idat_put_text(row, 4, line, "%s", master_name<GlistRecord>(F_GLIST, e.beam_list).c_str());
  // The angle is stored in hundredths: 4550 is written as 45.5.
  idat_put_real(row, 5, line, static_cast<float>(e.angle / 100.0));
  idat_put_short(row, 6, line, e.length);
  idat_put_short(row, 7, line, e.panel_a);
  idat_put_short(row, 8, line, e.panel_b);
}

// The cantilever slab entries of a segment cell (W_SEG, or W_SEG2 for the lower slabs); null
// when the cell names no record loaded.
const CantileverSlabBlock* slab_entries(const IdSeg* cell, bool lower) {
  // The result points into the grid's own data, so the caller reads it in place and must not free
  // it.
  if (!lower) {
    const WSeg* s = outp_cell_segment(cell);
    return s != nullptr ? s->cantilever : nullptr;
  }
  const GridState& g = outp_grid();
  // The record number is checked against segment_count because it indexes segments2 directly.
  if (cell == nullptr || g.segments2 == nullptr || cell->record < 0 || cell->record >= g.segment_count) return nullptr;
  return g.segments2[cell->record].lower;
}

int cantilever_walk(int code, int row) {
  const GridState& g = outp_grid();
  const Wkibo& b = outp_state().wkibo;
  // Also the WKAI index of the first grid layer. The layers run downward from it: with 3 above, 1
  // basement and no penthouse, s = 0 reads record 4 and s = 4 reads record 0.
  const int storeys = b.above + b.basement + b.penthouse;
  int line = 0;
  for (int s = 0; s < g.nz; ++s) {
    const std::string level = wkai_level(storeys - s);
    // Captures line by reference, so it must run before the line++ in the entry call, or the level
    // name would land on the next line.
    auto begin = [&]() { idat_put_text(row, 0, line, "%s", level.c_str()); };
    if (code == 401) {
      for (int y = 1; y < g.ny - 1; y += 2)
        for (int x = 1; x < g.nx - 1; x += 2) {
          // Both loops step over odd positions, which are the nodes. Each node has two cantilever
          // slots, and a beam_list of 0 or less marks an empty one.
          const PSeg* node = outp_cell_node(outp_cell(x, y, s));
          if (node == nullptr) continue;
          for (int k = 0; k < 2; ++k)
            if (node->cantilever[k].beam_list > 0) {
              begin();
              beam_entry(row, line++, x, y, k, node->cantilever[k]);
            }
        }
      // Code 401 lists beams only; the segment passes below serve codes 400 and 600.
      continue;
    }
    for (int pass = 0; pass < 2; ++pass)
      for (int outer = 1; outer < (pass == 0 ? g.ny : g.nx) - 1; outer += 2)
        for (int inner = 2; inner < (pass == 0 ? g.nx : g.ny) - 2; inner += 2) {
          // The outer loop picks the grid line (odd) and the inner loop the segments along it
          // (even). Swapping them by pass keeps the listing ordered line by line in both
          // directions.
          const int x = pass == 0 ? inner : outer, y = pass == 0 ? outer : inner;
          const CantileverSlabBlock* entries = slab_entries(outp_cell(x, y, s), code == 600);
          if (entries == nullptr) continue;
          for (int k = 0; k < 2; ++k)
            if (entries[k].slab_list > 0) {
              begin();
              slab_entry(row, line++, pass, x, y, k, entries[k]);
            }
        }
  }
  // Lines are counted per entry found, so a plan without cantilevers sets 0 lines and still
  // returns 1.
  idat_set_lines(row, line);
  return 1;
}

}  // namespace

// Null means the code has no per-record builder, which includes the codes idat_member_walk
// handles.
IdatLineBuilder idat_member_builder(int code) {
  for (const IdatMembersEntry& e : kIdatMembersBuilders)
    if (e.code == code) return e.build;
  return nullptr;
}

// Fills a whole item in one call, line count included. -1 stands both for a code not handled here
// and for a failed read in a bar set.
int idat_member_walk(int code, int row) {
  switch (code) {
    case 57:
      return bar_set<KiMc>(F_KI_MC, row, wall_bar_set_line);
    case 60:
      return bar_set<KiMg>(F_KI_MG, row, beam_bar_set_line);
    case 400:
    case 401:
    case 600:
      return cantilever_walk(code, row);
    default:
      return -1;
  }
}
