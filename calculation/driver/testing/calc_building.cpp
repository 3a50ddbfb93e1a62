// Test support: a small building written into the current project.
#include "calculation/driver/testing/calc_building.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/tables/a_seg.h"
#include "common/tables/ccpm.h"
#include "common/tables/gl_elm.h"
#include "common/tables/glist.h"
#include "common/tables/han_i.h"
#include "common/tables/idseg.h"
#include "common/tables/jis_k.h"
#include "common/tables/ki_wl.h"
#include "common/tables/ki_qi.h"
#include "common/tables/kicnt.h"
#include "common/storage/kslist_members.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_kjgw.h"
#include "common/tables/mconc.h"
#include "common/tables/mload.h"
#include "common/tables/p_seg.h"
#include "common/tables/rcnt.h"
#include "common/tables/s_s.h"
#include "common/tables/s_seg.h"
#include "common/tables/slist.h"
#include "common/tables/o_wari.h"
#include "common/tables/our_k.h"
#include "common/tables/snows.h"
#include "common/tables/so_gp.h"
#include "common/tables/so_gs.h"
#include "common/tables/w_seg.h"
#include "common/tables/w_seg2.h"
#include "common/tables/webase.h"
#include "common/tables/wekst.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wkouzsn.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wlist.h"

namespace calc_test {

namespace {

template <size_t N>
void set_name(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::snprintf(field, N, "%-5s", text);
}

// A text into a fixed field, cut to what the field holds before its terminating byte.
template <size_t N>
void put_text(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

bool inner(const Building& b, int x, int y) { return x > 0 && y > 0 && x < b.nx - 1 && y < b.ny - 1; }

enum class Member { wall, girder, foundation_column, none };

// A concrete master "C" of unit weight 24 kN/m3.
Mconc concrete_of(float strength, float young, float shear) {
  Mconc c{};
  c.name[0] = 'C';
  c.kind = 1;
  c.strength = strength;
  c.unit_weight = 24.0f;
  c.young = young;
  c.shear = shear;
  return c;
}

// The member of span cell (x, y) on the levels above the lowest.
Member member_of(const BuildingPlan& plan, int x, int y) {
  const std::pair<int, int> at{x, y};
  if (std::find(plan.girders.begin(), plan.girders.end(), at) != plan.girders.end()) return Member::girder;
  if (std::find(plan.empty.begin(), plan.empty.end(), at) != plan.empty.end()) return Member::none;
  return Member::wall;
}

// The link words of the element at (x, y, z), as the recognition leaves them on an
// orthogonal grid: the neighbours at its two nodes along the line and up and down (up is
// +y beside a line in X, -x beside a line in Y), which of them carry a member, which touch
// the node with their last piece, and which touch it with a wall column.
void link_words(const Building& b, std::vector<WlElm>& elms, int x, int y, int z) {
  WlElm& el = elms[static_cast<size_t>(element_number(b, x, y, z))];
  const bool in_x = y % 2 == 1;
  for (int end = 0; end < 2; ++end) {
    const int e = end == 0 ? -1 : 1;
    const int at[3][2] = {{in_x ? x + 2 * e : x, in_x ? y : y + 2 * e},
                          {in_x ? x + e : x - 1, in_x ? y + 1 : y + e},
                          {in_x ? x + e : x + 1, in_x ? y - 1 : y + e}};
    // Along the line the neighbour before the start node ends there; up and down, the
    // neighbour ends at the node when it lies before it on its own line.
    const bool ends[3] = {end == 0, !in_x, in_x};
    for (int k = 0; k < 3; ++k) {
      const int d = 7 * end + k;
      const int tx = at[k][0], ty = at[k][1];
      if (tx < 0 || ty < 0 || tx >= b.nx || ty >= b.ny) continue;
      el.TP[d][0] = static_cast<int16_t>(tx);
      el.TP[d][1] = static_cast<int16_t>(ty);
      const uint16_t bit = kElmLinkBits[d];
      if (ends[k]) el.EBIT |= bit;
      const int ne = element_number(b, tx, ty, z);
      if (ne < 0 || !inner(b, tx, ty)) continue;
      const WlElm& n = elms[static_cast<size_t>(ne)];
      if (n.N == 0) continue;
      el.BIT |= bit;
      if (n.ELM[ends[k] ? n.N - 1 : 0].P & piece_flag::wall_column) el.BTS |= bit;
    }
  }
}

}  // namespace

int element_number(const Building& b, int x, int y, int z) {
  const int xs = (b.nx + 1) / 2, ys = (b.ny + 1) / 2;  // span positions along a line
  if (y % 2 == 1 && x % 2 == 0) return ((y / 2) * b.nz + z) * xs + x / 2;
  if (x % 2 == 1 && y % 2 == 0) return (b.ny - 1) / 2 * b.nz * xs + ((x / 2) * b.nz + z) * ys + y / 2;
  return -1;
}

Building write_building(const BuildingPlan& plan) {
  Building b;
  const int gx = plan.spans_x + 1, gy = plan.spans_y + 1;
  b.nx = 2 * gx + 1;
  b.ny = 2 * gy + 1;
  b.nz = plan.above + 1;
  b.elements = (b.ny - 1) / 2 * b.nz * ((b.nx + 1) / 2) + (b.nx - 1) / 2 * b.nz * ((b.ny + 1) / 2);

  Wkibo wkibo{};
  std::snprintf(wkibo.name, sizeof wkibo.name, "%s", plan.title.c_str());
  wkibo.above = static_cast<int16_t>(plan.above);
  wkibo.spans_x = static_cast<int16_t>(plan.spans_x);
  wkibo.spans_y = static_cast<int16_t>(plan.spans_y);
  wkibo.unit_flag = 1;

  Rcnt rcnt{};
  rcnt.nx = static_cast<int16_t>(gx);
  rcnt.ny = static_cast<int16_t>(gy);
  rcnt.levels = static_cast<int16_t>(b.nz);
  rcnt.above = static_cast<int16_t>(plan.above);
  rcnt.cells_x = b.nx;
  rcnt.cells_y = b.ny;
  rcnt.cell_levels = b.nz;
  rcnt.cell_count = b.nx * b.ny * b.nz;
  rcnt.node_count = gx * gy * b.nz;
  rcnt.segment_count = ((gx - 1) * gy + gx * (gy - 1)) * b.nz;
  rcnt.panel_count = (gx - 1) * (gy - 1) * b.nz;
  rcnt.name_count = gx + gy + b.nz;
  rcnt.length_x = plan.spans_x * plan.span_x_mm;
  rcnt.length_y = plan.spans_y * plan.span_y_mm;
  rcnt.height = plan.above * plan.storey_mm;

  std::vector<IdSeg> cells(static_cast<size_t>(rcnt.cell_count));
  std::vector<PSeg> nodes;
  std::vector<WSeg> segs;
  std::vector<SSeg> panels;
  std::vector<WlElm> elms(static_cast<size_t>(b.elements));
  std::vector<GlElm> gls;
  for (int z = 0; z < b.nz; ++z)
    for (int y = 0; y < b.ny; ++y)
      for (int x = 0; x < b.nx; ++x) {
        IdSeg& c = cells[static_cast<size_t>((z * b.ny + y) * b.nx + x)];
        const int e = element_number(b, x, y, z);
        if (e >= 0) c.element = e;
        if (!inner(b, x, y)) continue;
        if (x % 2 == 1 && y % 2 == 1) {
          c.kind = cell_kind::node;
          c.record = static_cast<int32_t>(nodes.size());
          PSeg p{};
          p.x = (x / 2) * plan.span_x_mm;
          p.y = (y / 2) * plan.span_y_mm;
          p.z = z * plan.storey_mm;
          nodes.push_back(p);
        } else if (x % 2 == 1 || y % 2 == 1) {
          c.kind = cell_kind::segment;
          c.record = static_cast<int32_t>(segs.size());
          Member member = z == 0 ? (plan.base_members ? Member::girder : Member::none) : member_of(plan, x, y);
          const bool wall_above = b.nz > 1 && member_of(plan, x, y) == Member::wall;
          if (member == Member::girder && z == 0 && plan.supported_base && wall_above)
            member = Member::foundation_column;
          WSeg w{};
          if (member == Member::girder || member == Member::foundation_column) {
            w.beam_list = 1;
            c.flags = 0x4;
          } else if (member == Member::wall) {
            w.wall_list = 1;
            c.flags = 0x1;
          }
          segs.push_back(w);
          if (member == Member::none) continue;
          WlElm& el = elms[static_cast<size_t>(e)];
          el.P = y % 2 == 1 ? 1 : 2;
          el.N = 1;
          const int len = y % 2 == 1 ? plan.span_x_mm : plan.span_y_mm;
          el.PT[1][0] = len;
          el.MP = (y % 2 == 1 ? (x - 1) / 2 : (y - 1) / 2) * len;
          // The world position of the start node, where the stress step places the member on its line.
          el.O_PT[0] = ((x - 1) / 2) * plan.span_x_mm;
          el.O_PT[1] = ((y - 1) / 2) * plan.span_y_mm;
          el.O_PT[2] = z * plan.storey_mm;
          ElmPiece& p = el.ELM[0];
          p.MP = 0;
          p.EP = len;
          p.OT[0] = static_cast<int16_t>(len);
          if (member == Member::foundation_column) {
            p.P = piece_flag::wall_column | piece_flag::foundation_girder;
            p.OT[1] = 600;
            p.OT[2] = 300;
          } else if (member == Member::girder) {
            // A girder line of its own: the piece holds both its ends.
            p.P = piece_flag::girder | 0x100 | 0x200;
            if (z == 0 && plan.supported_base) p.P |= piece_flag::foundation_girder;
            p.OT[1] = 600;
            p.OT[2] = 300;
            p.GL_REC = static_cast<int32_t>(gls.size());
            p.FRD = p.GL_REC;
            GlElm g{};
            g.L[0] = len;
            g.L[1] = 600;
            g.L[2] = 300;
            g.FRD = p.GL_REC;
            gls.push_back(g);
          } else {
            p.P = piece_flag::wall_column;
            // Slabs on the levels above: the wall takes its floor loads from the recognition's records.
            if (plan.slab_list) p.P |= piece_flag::slab_left | piece_flag::slab_right;
            p.OT[1] = static_cast<int16_t>(plan.storey_mm);
            p.OT[2] = 180;
          }
          p.LST = 1;
        } else {
          c.kind = cell_kind::panel;
          c.record = static_cast<int32_t>(panels.size());
          SSeg s{};
          if (z > 0 && plan.slab_list) {
            s.strip_slab[0] = plan.slab_list;
            c.flags = 0x1;  // a slab panel, not divided
            s.ref_x_index = static_cast<int16_t>(x);  // its slab covers this panel alone
            s.ref_y_index = static_cast<int16_t>(y);
          }
          panels.push_back(s);
        }
      }
  // Column loads are numbered level by level, lines along x first, as the recognition does.
  for (int z = 0; z < b.nz; ++z)
    for (int pass = 0; pass < 2; ++pass)
      for (int line = 1; line < (pass == 0 ? b.ny : b.nx) - 1; line += 2)
        for (int k = 0; k < (pass == 0 ? b.nx : b.ny); ++k) {
          const int x = pass == 0 ? k : line, y = pass == 0 ? line : k;
          const int e = element_number(b, x, y, z);
          if (e < 0 || !inner(b, x, y)) continue;
          ElmPiece& p = elms[static_cast<size_t>(e)].ELM[0];
          if ((p.P & piece_flag::kind_mask) == piece_flag::wall_column) p.FRD = b.column_loads++;
        }
  b.girder_lines = static_cast<int>(gls.size());
  for (int z = 0; z < b.nz; ++z)
    for (int y = 1; y < b.ny - 1; ++y)
      for (int x = 1; x < b.nx - 1; ++x) {
        const int e = element_number(b, x, y, z);
        if (e >= 0 && elms[static_cast<size_t>(e)].N > 0) link_words(b, elms, x, y, z);
      }

  std::vector<ASeg> names(static_cast<size_t>(rcnt.name_count));
  for (int i = 0; i < gx; ++i) put_text(names[static_cast<size_t>(i)].name, "X" + std::to_string(i + 1));
  for (int i = 0; i < gy; ++i) put_text(names[static_cast<size_t>(gx + i)].name, "Y" + std::to_string(i + 1));
  for (int i = 0; i < b.nz; ++i) put_text(names[static_cast<size_t>(gx + gy + i)].name, std::to_string(i + 1) + "FL");

  Ccpm ccpm{};
  ccpm.done_bits = plan.done_bits;
  Webase webase{};
  std::snprintf(webase.name, sizeof webase.name, "%s", plan.title.c_str());
  webase.above = static_cast<int16_t>(plan.above);
  webase.spans_x = static_cast<int16_t>(plan.spans_x);
  webase.spans_y = static_cast<int16_t>(plan.spans_y);

  // Storey rows from the top: the roof line, one line per storey, the foundation line.
  const int rows = b.nz + 1;
  std::vector<Wkai> wkai(static_cast<size_t>(rows));
  std::vector<Wekst> wekst(static_cast<size_t>(rows));
  std::vector<Wkouzsn> drops(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    std::string level, storey;
    if (r == 0) {
      level = "RF";
    } else if (r == rows - 1) {
      level = "FS";
      storey = "F";
    } else {
      level = storey = std::to_string(plan.above + 1 - r) + "F";
    }
    const int height = (r == 0 || r == rows - 1) ? 0 : plan.storey_mm;
    Wkai& k = wkai[static_cast<size_t>(r)];
    set_name(k.level_name, level.c_str());
    if (r > 0) set_name(k.storey_name, storey.c_str());
    k.storey_height = height;
    k.support_distance = height;
    Wekst& w = wekst[static_cast<size_t>(r)];
    std::memcpy(w.level_name, k.level_name, 8);
    std::memcpy(w.storey_name, k.storey_name, 8);
    w.storey_height = height;
    // Row r of the levels above ground is storey above - r; the ground row is storey 0.
    if (r < rows - 1) {
      w.output_storey = static_cast<int16_t>(plan.above - r);
      w.level_position = static_cast<int16_t>(r == rows - 2 ? 0 : 1);
    }
    std::memcpy(drops[static_cast<size_t>(r)].level_name, k.level_name, 8);
    std::memcpy(drops[static_cast<size_t>(r)].storey_name, k.storey_name, 8);
  }
  std::vector<SS> areas(static_cast<size_t>(b.nz));
  for (SS& s : areas) s.computed = 1;

  Kicnt kicnt{};
  kicnt.ELM_CNT = b.elements;
  kicnt.GL_CNT = b.girder_lines;
  kicnt.COL_LOADS = b.column_loads;
  kicnt.GIR_LOADS = b.girder_lines;

  write_table(F_WKIBO, std::vector<Wkibo>{wkibo});
  write_table(F_RCNT, std::vector<Rcnt>{rcnt});
  write_table(F_IDSEG, cells);
  write_table(F_P_SEG, nodes);
  write_table(F_W_SEG, segs);
  write_table(F_W_SEG2, std::vector<WSeg2>(segs.size()));
  write_table(F_S_SEG, panels);
  write_table(F_A_SEG, names);
  write_table(F_CCPM, std::vector<Ccpm>{ccpm});
  write_table(F_WEBASE, std::vector<Webase>{webase});
  write_table(F_WKAI, wkai);
  write_table(F_WEKST, wekst);
  write_table(F_WKOUZSN, drops);
  write_table(F_S_S, areas);
  write_table(F_JIS_K, std::vector<JisK>{JisK{}});
  // One concrete for every level, the wall list of the walls and the beam list of the girders.
  const Mconc concrete = concrete_of(0.0f, 2100.0f, 900.0f);
  std::vector<KiWl> walls_by_level(static_cast<size_t>(b.nz));
  for (KiWl& k : walls_by_level) k.concrete = 1;
  std::vector<SoGs> floors_by_level(static_cast<size_t>(b.nz + 1));
  for (SoGs& g : floors_by_level) g.beam_concrete = g.slab_concrete = 1;
  // The other storey-wise tables as a new project of the input program starts them: bars 6 cm
  // from the beams' faces, force factors of 1 and no seismic data given directly.
  SoGp bar_depth{};
  bar_depth.dt[0] = bar_depth.dt[1] = 6.0f;
  OWari factors{};
  for (float* pair : {factors.beam_long_moment, factors.beam_long_shear, factors.beam_seismic_moment,
                      factors.beam_seismic_shear, factors.column_long_moment, factors.column_long_shear,
                      factors.column_seismic_moment, factors.column_seismic_shear})
    pair[0] = pair[1] = 1.0f;
  WlistRecord wall{};
  std::snprintf(wall.name, sizeof wall.name, "W18");
  wall.kind = 1;
  wall.thickness = 180;
  GlistRecord beam{};
  std::snprintf(beam.name, sizeof beam.name, "FG1");
  beam.kind = 2;
  beam.width = 300;
  beam.depth = 600;
  beam.shape = 3;
  beam.slab_thickness = 150;

  // Footing lists, placed as the input program places them: one on each foundation column of
  // the lowest level, gathering that column's own load.
  std::vector<KslistRecord> footings;
  if (plan.footings)
    for (int y = 1; y < b.ny - 1; ++y)
      for (int x = 1; x < b.nx - 1; ++x) {
        const int e = element_number(b, x, y, 0);
        if (e < 0 || elms[static_cast<size_t>(e)].N == 0) continue;
        ElmPiece& column = elms[static_cast<size_t>(e)].ELM[0];
        const uint32_t foundation_column = piece_flag::wall_column | piece_flag::foundation_girder;
        if ((column.P & foundation_column) != foundation_column) continue;
        KslistRecord k{};
        k.name[0] = 'F';
        kslist_add_member(k, static_cast<int16_t>(column.FRD + 1));
        footings.push_back(k);
        column.FOOT_GRP = static_cast<int16_t>(footings.size());
      }
  Snows snow{};
  snow.mode = plan.snow_long != 0.0f ? 2 : 0;
  snow.long_share = plan.snow_long;

  write_table(F_KICNT, std::vector<Kicnt>{kicnt});
  write_table(F_KSLIST, footings);
  write_table(F_SNOWS, std::vector<Snows>{snow});
  write_table(F_MCONC, std::vector<Mconc>{concrete});
  write_table(F_KI_WL, walls_by_level);
  write_table(F_SO_GS, floors_by_level);
  write_table(F_SO_GP, std::vector<SoGp>(static_cast<size_t>(b.nz), bar_depth));
  write_table(F_O_WARI, std::vector<OWari>(static_cast<size_t>(b.nz), factors));
  write_table(F_KI_QI, std::vector<KiQi>(static_cast<size_t>(b.nz)));
  write_table(F_WLIST, std::vector<WlistRecord>{wall});
  write_table(F_GLIST, std::vector<GlistRecord>{beam});
  write_table(F_WL_ELM, elms);
  write_table(F_GL_ELM, gls);
  return b;
}

Building write_box_building(int spans_x, int spans_y, int above, bool supported) {
  BuildingPlan plan;
  plan.spans_x = spans_x;
  plan.spans_y = spans_y;
  plan.above = above;
  plan.base_members = supported;
  plan.supported_base = supported;
  plan.slab_list = 1;
  const Building b = write_building(plan);
  write_table(F_MCONC, std::vector<Mconc>{concrete_of(2400.0f, 2270.0f, 944.5f)});
  Mload m{};
  std::snprintf(m.name, sizeof m.name, "L1");
  std::snprintf(m.load_name, sizeof m.load_name, "住宅");
  m.load[3] = 1800;
  m.load[4] = 800;
  write_table(F_MLOAD, std::vector<Mload>{m});
  Slist s{};
  std::snprintf(s.name, sizeof s.name, "S15");
  s.thickness = 150;
  s.load_master = 1;
  s.finish_load = 600;
  s.use_master = 1;
  std::memcpy(s.loads, m.load, sizeof s.loads);
  std::memcpy(s.master_name, m.load_name, sizeof m.load_name);
  write_table(F_SLIST, std::vector<Slist>{s});
  JisK j{};
  j.height = above * plan.storey_mm;
  j.eaves_height = j.height;
  j.period_height = j.height;
  j.zone_z = 1.0f;
  j.soil_tc = 0.6f;
  j.co[0] = j.co[1] = 0.2f;
  j.ci_factor = 1.0f;
  j.transfer_angle = 45.0f;
  j.terrain = 2;
  j.wind_speed = 34;
  write_table(F_JIS_K, std::vector<JisK>{j});
  write_table(F_HAN_I, std::vector<HanI>(static_cast<size_t>(b.nz + 1)));
  // Load numbers run level by level, the walls along x first (line by line), then those
  // along y; a wall takes the tributary area of the bay on each side it has one.
  // The foundation columns of the base come first and take no floor load.
  const int walls = (spans_y + 1) * spans_x + (spans_x + 1) * spans_y;
  std::vector<KwKjcw> floor(static_cast<size_t>(b.column_loads - above * walls));
  auto add = [&floor](int bays, float area) {
    KwKjcw f{};
    f.S_K = 6.0f * area * static_cast<float>(bays);
    f.S_J = 5.0f * area * static_cast<float>(bays);
    floor.push_back(f);
  };
  for (int level = 1; level <= above; ++level) {
    for (int line = 0; line <= spans_y; ++line)
      for (int span = 0; span < spans_x; ++span) add((line > 0) + (line < spans_y), 8.0f);
    for (int line = 0; line <= spans_x; ++line)
      for (int span = 0; span < spans_y; ++span) add((line > 0) + (line < spans_x), 4.0f);
  }
  write_table(F_KW_KJCW, floor);
  OurK o{};
  o.torsion = 1;
  write_table(F_OUR_K, std::vector<OurK>{o});
  return b;
}

}  // namespace calc_test
