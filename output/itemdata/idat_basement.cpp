// Basement items: the input list of the basement sections, the design of their members, the
// slabs across the frame, the support reactions against the ground and the sliding check,
// all from the basement lists and the records of the basement design.
#include "output/itemdata/idat_basement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "calculation/sections/bars/bar_tables.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/box_inp.h"
#include "common/tables/box_output.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "output/itemdata/idat_slots.h"
#include "output/report/item_work.h"

namespace {

// Item codes.
constexpr int kInputList = 199;
constexpr int kDesign = 607;
constexpr int kSlabs = 608;
constexpr int kReactions = 609;
constexpr int kSliding = 610;

// A list shows every point load the record holds, one a line of the input list (at least the
// seven lines of its other values) and one a column of the design page.
constexpr int kInputLines = 7;
constexpr int kDesignRows = 39;
// Rows of the design table after the specified pitches: the shear stress, its ratio to the
// allowable and the largest spacing the bars were held to.
constexpr int kRowShear = 36, kRowShearRatio = 37, kRowLargest = 38;

const char* const kKindName[] = {"    ", "左壁", "中壁", "右壁", "頂版", "中版", "底版"};
const char* const kLevel[] = {"頂", "底"};

// The state of the item being built: the records read last.
struct IdatBasementState {
  std::unique_ptr<BoxOutput> out = std::make_unique<BoxOutput>();
  BoxInp inp{};
  Mconc mconc{};
  Mtetsu mtetsu{};
};
IdatBasementState& state() {
  static IdatBasementState s;
  return s;
}

const char* kind_name(int kind) { return kind >= 0 && kind <= 6 ? kKindName[kind] : kKindName[0]; }
const char* level_text(int level) { return level == 0 || level == 1 ? kLevel[level] : ""; }

// The mark of a check byte of a design record: 2 NG is starred.
const char* mark(uint8_t check) {
  switch (check) {
    case 2:
      return "*";
    case 3:
      return "    ";
    default:
      return " ";
  }
}

// Every point load the record holds (the calculation refuses a count beyond them).
int held_points(const BoxInp& in) { return in.point_count < kBoxPointLoads ? in.point_count : kBoxPointLoads; }

// x truncated toward zero; a value read from a file that is no number or lies beyond the
// int32 range gives 0 rather than an undefined conversion.
int32_t to_int(double x) {
  if (!(x > -2147483649.0 && x < 2147483648.0)) return 0;
  return static_cast<int32_t>(x);
}
// A value in thousandths as the design table shows it.
int32_t milli(float x) { return to_int(x * 1000.0 + 0.1); }

// The masters of a list as texts only: a failed read leaves an empty name.
std::string master_names(int concrete, int steel, std::string& steel_name) {
  IdatBasementState& s = state();
  idat_read(F_MCONC, concrete - 1, s.mconc);
  idat_read(F_MTETSU, steel - 1, s.mtetsu);
  steel_name = idat_text(s.mtetsu.name);
  return idat_text(s.mconc.name);
}

bool read_output(int r) { return idat_read(F_BOX_OUTPUT, r, state().out.get(), sizeof(BoxOutput)); }
bool read_input(int16_t list) { return idat_read(F_BOX_INP, list - 1, state().inp); }

// The value-line capacity of an item: the engine made the arrays for this many lines.
int capacity(int row) {
  const ItemWork* w = itw_row(row);
  return w != nullptr ? w->value_slots : 0;
}

void input_lines(int row, int r, int& line) {
  const BoxInp& in = state().inp;
  std::string steel;
  std::string concrete = master_names(in.concrete, in.steel, steel);
  const int points = held_points(in);
  for (int k = 0; (k < kInputLines || k < points) && line < capacity(row); k++, line++) {
    int n = line;
    idat_put_text(row, 0, n, "%3d", r + 1);
    idat_put_short(row, 1, n, static_cast<int16_t>(r));
    switch (k) {
      case 0:
        idat_put_text(row, 2, n, "%s", idat_text(in.name).c_str());
        idat_put_text(row, 3, n, "%3d", in.spans);
        idat_put_text(row, 4, n, "%7.3f", in.height);
        if (in.earth_side <= 2) {
          const char* side[] = {" 左方向", " 右方向", " 両方向"};
          idat_put_text(row, 5, n, "%s", side[in.earth_side]);
        }
        idat_put_text(row, 6, n, "%s", concrete.c_str());
        idat_put_text(row, 13, n, "%8.1f", in.spring);
        idat_put_text(row, 14, n, "GL左%6.2f", in.ground_left);
        idat_put_text(row, 15, n, "固頂%6.0f", in.dead_top);
        break;
      case 1:
        idat_put_text(row, 4, n, "%7.3f", in.length);
        if (in.term == 1) idat_put_text(row, 5, n, "長期解析");
        if (in.term == 2) idat_put_text(row, 5, n, "短期解析");
        idat_put_text(row, 6, n, "%s", steel.c_str());
        idat_put_text(row, 13, n, "%6.0f", in.bearing);
        idat_put_text(row, 14, n, "GL右%6.2f", in.ground_right);
        idat_put_text(row, 15, n, "固底%6.0f", in.dead_bottom);
        break;
      case 2:
        idat_put_text(row, 2, n, "%-20s", idat_text(in.comment).c_str());
        idat_put_text(row, 4, n, "%s", in.first_open == 1 ? " あり" : " なし");
        if (in.snow == 1) idat_put_text(row, 5, n, "考慮する");
        if (in.snow == 2) idat_put_text(row, 5, n, "考慮しない");
        idat_put_text(row, 6, n, "  %3d", in.cover);
        idat_put_text(row, 13, n, "%8.1f", in.friction);
        idat_put_text(row, 14, n, "WL左%6.2f", in.water_left);
        idat_put_text(row, 15, n, "積頂%6.0f", in.live_top);
        break;
      case 3:
        idat_put_text(row, 4, n, "%s", in.last_open == 1 ? " あり" : " なし");
        if (in.buoyancy == 1) idat_put_text(row, 5, n, "考慮する");
        if (in.buoyancy == 2) idat_put_text(row, 5, n, "考慮しない");
        idat_put_text(row, 6, n, "%5.0f", static_cast<double>(in.snow_depth));
        idat_put_text(row, 13, n, "%8.2f", in.k0);
        idat_put_text(row, 14, n, "WL右%6.2f", in.water_right);
        idat_put_text(row, 15, n, "積底%6.0f", in.live_bottom);
        break;
      case 4:
        if (in.run == 1) idat_put_text(row, 2, n, "        計算指定:ON");
        if (in.run == 2) idat_put_text(row, 2, n, "        計算指定:OFF");
        idat_put_text(row, 6, n, "%5.0f", static_cast<double>(in.snow_weight));
        idat_put_text(row, 15, n, "γs %6.1f", in.gamma_soil);
        break;
      case 5:
        idat_put_text(row, 6, n, "%5.2f%5.2f", in.snow_long, in.snow_short);
        idat_put_text(row, 15, n, "γw %6.1f", in.gamma_water);
        break;
      case 6:
        idat_put_text(row, 15, n, "γc %6.1f", in.gamma_concrete);
        break;
      default:
        break;
    }
    if (k >= 1 && k <= 4) {
      if (in.spans < k)
        idat_put_text(row, 3, n, "   ―");
      else
        idat_put_text(row, 3, n, "%7.3f", in.span[k - 1]);
    }
    // The bars of the left wall, the middle walls, the right wall, the top and bottom slab.
    if (k <= 4) {
      int i = k < 4 ? k : 5;
      idat_put_text(row, 7, n, "%s", kind_name(i + 1));
      idat_put_text(row, 8, n, "%5.1f", in.thickness[i]);
      idat_put_text(row, 9, n, "D%2d  D%2d", in.bar1[i], in.bar2[i]);
      idat_put_text(row, 10, n, "%3d", in.max_spacing[i]);
      idat_put_text(row, 11, n, "%3d", in.end_pitch[i]);
      idat_put_text(row, 12, n, "%3d", in.mid_pitch[i]);
    }
    if (k < points) {
      const BoxPointLoad& p = in.point[k];
      idat_put_text(row, 16, n, "%2d.%5.2f%6.1f%6.1f %2s", k + 1, p.x, p.vertical, p.horizontal,
                    level_text(p.level));
    }
  }
}

int build_input_list(int row) {
  int line = 0;
  // The count is taken again on every pass, as the table may be read while it grows.
  for (int r = 0; r < wfc_rcnt(F_BOX_INP); r++) {
    if (!read_input(static_cast<int16_t>(r + 1)) || state().inp.name[0] == '\0') continue;
    input_lines(row, r, line);
  }
  return line;
}

// Width and separator blanks of the cells of each design table row.
struct CellShape {
  int8_t width, sep;
};
constexpr CellShape cell_shape(int m) {
  if (m == 0) return {4, 4};
  if (m <= 6) return {5, 3};
  if (m == 11 || m == 23 || m == 28 || m == 30 || m == 35 || m == kRowShearRatio) return {8, 0};
  return {7, 1};
}

// The text of one group's cell in design table row m, without its separator.
std::string design_cell(const BoxDesign& d, const BoxInp& in, int m) {
  char text[64] = "";
  int size = to_int(d.bar1 * 10.0 + 0.1);
  auto real = [&](double v) { std::snprintf(text, sizeof text, "%7.2f", v); };
  auto pitch = [&](int p) { std::snprintf(text, sizeof text, "D%2d@%-3d", size, p); };
  auto checked = [&](double v, uint8_t c) { std::snprintf(text, sizeof text, "%7.2f%s", v, mark(c)); };
  const int e = m >= 17 && m <= 21 ? 1 : 0;  // mid-span columns of the needed bars
  const int f = m >= 29 ? 1 : 0;             // mid-span columns of the specified pitch
  // No pitch specified: there are no bars to check, and the block says so ("なし" on its
  // bars row, blanks elsewhere) rather than showing "D13@0" with a ratio of 0.00 as if
  // checked and passed.
  if (m >= 22 && m <= 35 && d.pitch_provided[f] == 0)
    return m == 26 || m == 33 ? std::string("   なし") : std::string(static_cast<size_t>(cell_shape(m).width), ' ');
  switch (m) {
    case 0:
      std::snprintf(text, sizeof text, "  %-2d", d.group);
      break;
    case 1:
      std::snprintf(text, sizeof text, " %s", kind_name(d.kind));
      break;
    case 2:
      std::snprintf(text, sizeof text, "%5d", to_int(d.length * 1000.0));
      break;
    case 3:
    case 4:
    case 5:
    case 6: {
      const float v[] = {d.depth, d.cover, d.d, d.j};
      std::snprintf(text, sizeof text, "%5d", milli(v[m - 3]));
      break;
    }
    case 7:
      real(std::fabs(d.m_i) > std::fabs(d.m_j) ? d.m_i : d.m_j);
      break;
    case 8:
      real(d.m_mid);
      break;
    case 9:
      real(std::fabs(d.q_i) > std::fabs(d.q_j) ? d.q_i : d.q_j);
      break;
    case 10:
      real(d.q_mid);
      break;
    case 11:
      checked(d.delta * 10.0, d.ok_deflection);
      break;
    case 12:
    case 17:
      real(d.perim_needed[e] * 10.0);
      break;
    case 13:
    case 18:
      real(d.area_needed[e]);
      break;
    case 14:
    case 19:
      real(d.ratio_needed[e] * 100.0);
      break;
    case 15:
    case 20:
      real(d.spacing_needed[e]);
      break;
    case 16:
    case 21:
      // A needed spacing below the pitch step has no pitch: the bars a metre needs, NG.
      if (d.pitch_needed[e] == 0)
        std::snprintf(text, sizeof text, "%3d本NG", d.bars_needed[e]);
      else
        pitch(d.pitch_needed[e]);
      break;
    case 22:
    case 29:
      real(d.perim_provided[f] * 10.0);
      break;
    case 23:
      checked(d.bond_provided[0] / 1000.0, d.ok_bond_end);
      break;
    case 30:
      checked(d.bond_provided[1] / 1000.0, d.ok_bond_mid);
      break;
    case 24:
    case 31:
      real(d.area_provided[f]);
      break;
    case 25:
    case 32:
      real(d.ratio_provided[f] * 100.0);
      break;
    case 26:
    case 33:
      pitch(d.pitch_provided[f]);
      break;
    case 27:
    case 34:
      real(d.ma[f]);
      break;
    case 28:
      checked(d.m_ratio[0], d.ok_moment_end);
      break;
    case 35:
      checked(d.m_ratio[1], d.ok_moment_mid);
      break;
    case kRowShear:
      real(d.shear_stress / 1000.0);
      break;
    case kRowShearRatio:
      // Without an allowable shear stress in the concrete master there is nothing to check
      // against: said so, never passed.
      if (d.fs > 0)
        checked(d.shear_stress / 1000.0 / d.fs, d.shear_stress / 1000.0 > d.fs ? 2 : 1);
      else
        std::snprintf(text, sizeof text, "  未検定");
      break;
    case kRowLargest:
      std::snprintf(text, sizeof text, "%7d", box_largest_spacing(in, d.kind, d.kind <= 3 || box_strip_short(in, d.length)));
      break;
    default:
      break;
  }
  return text;
}

void design_line(int row, int line) {
  IdatBasementState& s = state();
  BoxOutput& o = *s.out;
  const BoxHead& h = o.head();
  const BoxInp& in = s.inp;
  std::string steel;
  std::string concrete = master_names(h.concrete, h.steel, steel);
  std::string name = idat_text(h.name), comment = idat_text(h.comment);
  idat_put_text(row, 0, line, "     %s", name.c_str());
  if (in.term == 2)
    idat_put_text(row, 1, line, "     %s　［ 短 期 ］", comment.c_str());
  else
    idat_put_text(row, 1, line, "     %s　［ 長 期 ］", comment.c_str());
  idat_put_text(row, 2, line, "     %s    %s    %8.2f %8.2f", concrete.c_str(), steel.c_str(), o.design(1).ft,
                o.design(1).fa);
  idat_put_text(row, 3, line, " %9.0f%9.0f%9.0f%9.0f ", in.dead_top, in.dead_bottom, in.live_top, in.live_bottom);
  idat_put_text(row, 4, line, " %9.0f%9.0f%9.0f%9.2f%9.2f%9.2f", in.gamma_soil * 1000.0, in.gamma_water * 1000.0,
                in.gamma_concrete * 1000.0, in.k0, in.ground_left, in.water_left);
  // Eleven cells of nine characters fill the 99 a text value holds; the page's margin is the
  // template's.
  std::string where, down, across;
  const int points = held_points(in);
  for (int k = 0; k < kBoxPointLoads; k++) {
    char cell[3][64];
    if (k < points) {
      const BoxPointLoad& p = in.point[k];
      std::snprintf(cell[0], sizeof cell[0], " %s:%5.2f", level_text(p.level), p.x);
      // A load beyond the box's outer faces stands on none of its members: the calculation
      // left it out, and the page says so where its forces would be.
      if (box_point_outside(in, p.level, p.x)) {
        std::snprintf(cell[1], sizeof cell[1], "   計算外");
        std::snprintf(cell[2], sizeof cell[2], "   計算外");
      } else {
        std::snprintf(cell[1], sizeof cell[1], "%9.0f", p.vertical * 1000.0);
        std::snprintf(cell[2], sizeof cell[2], "%9.0f", p.horizontal * 1000.0);
      }
    } else {
      std::snprintf(cell[0], sizeof cell[0], "    %5s", "");
      std::snprintf(cell[1], sizeof cell[1], "%9s", "");
      std::snprintf(cell[2], sizeof cell[2], "%9s", "");
    }
    where += cell[0];
    down += cell[1];
    across += cell[2];
  }
  idat_put_text(row, 5, line, "%s", where.c_str());
  idat_put_text(row, 6, line, "%s", down.c_str());
  idat_put_text(row, 7, line, "%s", across.c_str());
  const BoxExtreme* x = h.extreme;
  idat_put_text(row, 8, line, " %9.0f%9.0f%9.0f%9.0f", x[kBoxLeftEarth].max * 1000.0, x[kBoxLeftEarth].min * 1000.0,
                x[kBoxLeftWater].max * 1000.0, x[kBoxLeftWater].min * 1000.0);
  idat_put_text(row, 9, line, " %9.0f%9.0f%9.0f%9.0f", x[kBoxRightEarth].max * 1000.0,
                x[kBoxRightEarth].min * 1000.0, x[kBoxRightWater].max * 1000.0, x[kBoxRightWater].min * 1000.0);
  idat_put_text(row, 10, line, " %9.0f%9.0f%9.0f%9.0f ", x[kBoxBuoyancy].max * 1000.0, h.q_max * 1000.0,
                h.q_min * 1000.0, h.snow * 1000.0);

  // Blocks A and B of the design table by the span count: 4, 7, 10 or 13 groups.
  int spans = h.spans > kBoxMaxSpans ? kBoxMaxSpans : h.spans;
  if (spans == 1) idat_basement_design_rows(row, line, 0, 1, 4);
  if (spans >= 2) idat_basement_design_rows(row, line, 0, 1, 7);
  if (spans == 3) idat_basement_design_rows(row, line, 1, 8, 10);
  if (spans == 4) idat_basement_design_rows(row, line, 1, 8, 13);
}

void slab_lines(int row, int r, int& line) {
  BoxOutput& o = *state().out;
  const BoxHead& h = o.head();
  std::string name = idat_text(h.name);
  // The count comes from the file: the record holds eight slab records.
  int slabs = h.slabs < 0 ? 0 : h.slabs > kBoxSlabs ? kBoxSlabs : h.slabs;
  const char* part[] = {"短辺 端部", "短辺 中央", "長辺 端部", "長辺 中央"};
  // The slabs' shear is checked as the members' is, against the concrete's long-term
  // allowable shear stress (kN/m²).
  IdatBasementState& st = state();
  std::memset(&st.mconc, 0, sizeof st.mconc);
  idat_read(F_MCONC, h.concrete - 1, st.mconc);
  const double fs = st.mconc.shear_long * 10.0;
  for (int s = 1; s <= slabs; s++) {
    const BoxSlab& b = o.slab(s);
    for (int q = 0; q < 4 && line < capacity(row); q++, line++) {
      int t = q / 2, e = q % 2;
      idat_put_text(row, 0, line, "   %s", name.c_str());
      idat_put_short(row, 1, line, static_cast<int16_t>(r));
      if (b.kind == 6) idat_put_text(row, 2, line, "%3d  %s", b.group, "底版");
      if (b.kind == 4) idat_put_text(row, 2, line, "%3d  %s", b.group, "頂版");
      idat_put_short(row, 3, line, b.group);
      idat_put_text(row, 4, line, "%s", part[q]);
      idat_put_real(row, 5, line, b.ft);
      idat_put_real(row, 6, line, b.fa);
      idat_put_real(row, 7, line, b.d2 * 100);
      idat_put_real(row, 8, line, b.cover * 100);
      idat_put_real(row, 9, line, b.j * 100);
      idat_put_real(row, 10, line, t == 0 ? b.lx : b.ly);
      idat_put_real(row, 11, line, b.w);
      idat_put_real(row, 12, line, b.wx);
      idat_put_real(row, 13, line, b.moment[t][e]);
      idat_put_real(row, 14, line, b.shear[t]);
      idat_put_real(row, 15, line, b.area[t][e] * 10000);
      idat_put_real(row, 16, line, b.perim[t] * 100);
      idat_put_real(row, 17, line, b.shear_stress[t]);
      if (fs > 0)
        idat_put_text(row, 18, line, "%5.2f%s", b.shear_stress[t] / fs, b.shear_stress[t] > fs ? " NG" : "   ");
      else
        idat_put_text(row, 18, line, " 未検定 ");
      // A spacing below the 25-mm step has no pitch to show: the slab is too thin for its
      // bars, NG, with the count per metre that the spacing asks.
      const float spacing = b.spacing[t][e];
      if (b.pitch[t][e] == 0 && spacing > 0) {
        const int32_t bars = to_int(1.0 / spacing) + 1;
        if (b.bar2 < 1)
          idat_put_text(row, 19, line, "%2d-D%2d NG", bars, b.bar1);
        else
          idat_put_text(row, 19, line, "%2d-D%2dD%2dNG", bars, b.bar1, b.bar2);
      } else if (b.bar2 < 1) {
        idat_put_text(row, 19, line, " D%2d@%-3d", b.bar1, b.pitch[t][e]);
      } else {
        idat_put_text(row, 19, line, "D%2dD%2d@%-3d", b.bar1, b.bar2, b.pitch[t][e]);
      }
    }
  }
}

// A box that weighs no more than its uplift floats: ΣW (head) is not above 0.
bool floats(const BoxHead& h) { return !(h.sum_w > 0); }
constexpr const char* kFloats = "ＮＧ 浮き上がり";

void reaction_lines(int row, int r, int& line) {
  BoxOutput& o = *state().out;
  const BoxInp& in = state().inp;
  const BoxHead& h = o.head();
  std::string name = idat_text(h.name);
  // The count comes from the file: the record holds five supports, the list four spans.
  int supports = h.ns < 0 ? 0 : h.ns > kBoxSupports ? kBoxSupports : h.ns;
  for (int i = 0; i < supports && line < capacity(row); i++, line++) {
    const BoxSupportResult& s = o.support(i + 1);
    // Support i stands between spans i and i + 1 (counted from 1); each carries half.
    double x = 0;
    for (int k = 0; k < i && k < kBoxMaxSpans; k++) x += in.span[k];
    const double from = i == 0 ? x : x - in.span[i - 1] / 2.0;
    const double to = i == supports - 1 ? x : x + in.span[i] / 2.0;
    double w;
    if (i == 0)
      w = in.span[0] / 2.0;
    else if (i == supports - 1)
      w = in.span[i - 1] / 2.0;
    else
      w = (in.span[i - 1] + in.span[i]) / 2.0;
    // V and V/w are read from the one ground pressure the frame's ground reaction spreads over
    // S, from every load and its moment (the weights', the earth's, the water's and the
    // horizontal loads'): the force under the support's width, and its mean. The largest over
    // the width lies at one end of it, as the pressure runs straight (or as a triangle)
    // across, so it is never below the mean.
    const double v = box_ground_between(h, from, to);
    // No width carries no pressure: shown as 0 and unjudged, never divided by.
    double p = w != 0.0 ? v / w : 0.0;
    const double edge = std::max(box_ground_at(h, from), box_ground_at(h, to));
    const char* judge = p > in.bearing || edge > in.bearing ? "ＮＧ" : "ＯＫ";
    if ((p < 0 || w == 0.0) && !(edge > in.bearing)) judge = " ― ";
    if (floats(h)) judge = kFloats;
    idat_put_text(row, 0, line, "   %s", name.c_str());
    idat_put_short(row, 1, line, static_cast<int16_t>(r));
    idat_put_short(row, 2, line, static_cast<int16_t>(s.support));
    idat_put_real(row, 3, line, static_cast<float>(v));
    idat_put_real(row, 4, line, static_cast<float>(w));
    idat_put_real(row, 5, line, static_cast<float>(p));
    idat_put_real(row, 6, line, static_cast<float>(edge));
    idat_put_real(row, 7, line, in.bearing);
    idat_put_text(row, 8, line, "%s", judge);
  }
}

void sliding_line(int row, int line) {
  BoxOutput& o = *state().out;
  const BoxInp& in = state().inp;
  const BoxHead& h = o.head();
  const BoxExtreme* x = h.extreme;
  idat_put_text(row, 0, line, "         %s", idat_text(h.name).c_str());
  idat_put_text(row, 2, line, "%10.2f %10.2f %10.2f", x[kBoxLeftEarth].max, x[kBoxLeftEarth].min, h.wl1);
  idat_put_text(row, 3, line, "%10.2f %10.2f %10.2f", x[kBoxLeftWater].max, x[kBoxLeftWater].min, h.wl2);
  idat_put_text(row, 4, line, "                      %10.2f", h.wl1 + h.wl2);
  idat_put_text(row, 6, line, "%10.2f %10.2f %10.2f", x[kBoxRightEarth].max, x[kBoxRightEarth].min, h.wr1);
  idat_put_text(row, 7, line, "%10.2f %10.2f %10.2f", x[kBoxRightWater].max, x[kBoxRightWater].min, h.wr2);
  idat_put_text(row, 8, line, "                      %10.2f", h.wr1 + h.wr2);
  // Only the horizontal loads the design put on a joint push the box.
  double push = 0;
  for (int k = 0; k < held_points(in); k++)
    if (in.point[k].h_applied != 0) push += in.point[k].horizontal;
  idat_put_text(row, 9, line, "                      %10.2f", push);
  double f = std::fabs((h.wl1 + h.wl2) - (h.wr1 + h.wr2) + push);
  // The friction comes from the force pressing the box on the ground: its weight less the
  // uplift of the water (ΣW), and nothing when the water lifts it.
  double resist = (h.sum_w > 0 ? h.sum_w : 0.0) * in.friction;
  idat_put_text(row, 10, line, "           %10.2f", f);
  idat_put_text(row, 11, line, "%10.2f %10.2f %10.2f", h.sum_w, in.friction, resist);
  if (floats(h))
    idat_put_text(row, 12, line, "              ＮＧ（浮き上がり）");
  else
    idat_put_text(row, 12, line, "%s", f < resist ? "              ＯＫ" : "              ＮＧ");
}

// Items 608 to 610: one pass over the designed lists, each with its own input list.
int build_results(int code, int row) {
  int line = 0;
  for (int r = 0; r < wfc_rcnt(F_BOX_OUTPUT); r++) {
    if (!read_output(r) || !read_input(state().out->head().list)) continue;
    if (code == kSlabs) {
      if (state().inp.length >= 0.0001f) slab_lines(row, r, line);
    } else if (code == kReactions) {
      reaction_lines(row, r, line);
    } else if (line < capacity(row)) {
      sliding_line(row, line++);
    }
  }
  return line;
}

}  // namespace

void idat_basement_design_rows(int row, int line, int block, int first_group, int last_group) {
  BoxOutput& o = *state().out;
  if (first_group < 1) first_group = 1;
  if (last_group > kBoxGroups) last_group = kBoxGroups;
  for (int m = 0; m < kDesignRows; m++) {
    const CellShape shape = cell_shape(m);
    std::string text;
    for (int g = first_group; g <= last_group; g++) {
      const BoxDesign& d = o.design(g);
      // An empty design record keeps its column blank, so the later groups stay in theirs.
      text += d.group2 == 0 ? std::string(static_cast<size_t>(shape.width), ' ') : design_cell(d, state().inp, m);
      if (g < last_group) text.append(static_cast<size_t>(shape.sep), ' ');
    }
    idat_put_text(row, 11 + 2 * m + block, line, "%s", text.c_str());
  }
}

namespace {

// A list marked for design that has no design record: the calculation refused it. Where its
// design would stand, the page prints its name and comment, 計算しない and the reasons of the
// calculation's input check (the run log's words); a list that passed them stopped in the
// analysis.
void refused_line(int row, int line) {
  const BoxInp& in = state().inp;
  idat_put_text(row, 0, line, "     %s", idat_text(in.name).c_str());
  idat_put_text(row, 1, line, "     %s　［ 計算しない ］", idat_text(in.comment).c_str());
  const bool masters_read = in.concrete > 0 && in.steel > 0 && in.concrete <= wfc_rcnt(F_MCONC) &&
                            in.steel <= wfc_rcnt(F_MTETSU);
  int m = 0;
  box_input_errors(in, masters_read, rbar_is_deformed, [&](int, uint8_t, const char* text) {
    if (m < kDesignRows) idat_put_text(row, 11 + 2 * m++, line, "計算しない：%s", text);
  });
  if (m == 0) idat_put_text(row, 11, line, "計算しない：応力解析エラー");
}

}  // namespace

int idat_basement_design(int row) {
  IdatBasementState& s = state();
  std::memset(&s.mconc, 0, sizeof s.mconc);
  std::memset(&s.mtetsu, 0, sizeof s.mtetsu);
  int line = 0;
  // The lists in their order, each designed list with its design record (the records follow
  // the lists' order) and each refused one as refused.
  const int records = wfc_rcnt(F_BOX_OUTPUT);
  int r = 0;
  bool next_read = r < records && read_output(r);
  for (int16_t list = 1; list <= wfc_rcnt(F_BOX_INP) && line < capacity(row); list++) {
    if (next_read && s.out->head().list == list) {
      read_input(list);
      design_line(row, line++);
      r++;
      next_read = r < records && read_output(r);
    } else if (read_input(list) && s.inp.run == 1) {
      refused_line(row, line++);
    }
  }
  return line;
}

int idat_basement(int code, int row) {
  int lines;
  switch (code) {
    case kInputList:
      lines = build_input_list(row);
      break;
    case kDesign:
      lines = idat_basement_design(row);
      break;
    case kSlabs:
    case kReactions:
    case kSliding:
      lines = build_results(code, row);
      break;
    default:
      return -1;
  }
  idat_set_lines(row, lines);
  return 0;
}
