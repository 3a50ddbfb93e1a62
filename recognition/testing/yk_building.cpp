// Test support: a small building's input tables.
#include "recognition/testing/yk_building.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "calculation/driver/testing/calc_building.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/mload.h"

namespace yk_test {

namespace {

constexpr int32_t kSupportsBelowStorey = 500;  // mm: the support distance under the storey height

// Returns the size after the push, so the number is one more than the index: the first record
// added gets 1, the second 2.
template <typename T>
int32_t append(std::vector<T>& list, const T& record) {
  list.push_back(record);
  return static_cast<int32_t>(list.size());
}

// Coordinates of the grid lines: 0, then the running sums of the spans.
std::vector<int32_t> lines(const std::vector<int32_t>& spans) {
  // There is always one coordinate more than there are spans: spans of 6000 and 4000 give 0, 6000,
  // 10000. An empty list still gives the single line at 0, so back() is valid for the callers.
  std::vector<int32_t> at{0};
  for (int32_t s : spans) at.push_back(at.back() + s);
  return at;
}

}  // namespace

Building::Building(const Plan& plan) {
  const int32_t gx = static_cast<int32_t>(plan.spans_x.size()) + 1;
  const int32_t gy = static_cast<int32_t>(plan.spans_y.size()) + 1;
  const int32_t levels = static_cast<int32_t>(plan.storeys.size()) + 1;
  nx = 2 * gx + 1;
  ny = 2 * gy + 1;
  nz = levels;
  const std::vector<int32_t> at_x = lines(plan.spans_x), at_y = lines(plan.spans_y), at_z = lines(plan.storeys);

  rcnt.nx = static_cast<int16_t>(gx);
  rcnt.ny = static_cast<int16_t>(gy);
  rcnt.levels = static_cast<int16_t>(levels);
  rcnt.above = static_cast<int16_t>(plan.storeys.size());
  rcnt.cells_x = nx;
  rcnt.cells_y = ny;
  rcnt.cell_levels = nz;
  rcnt.cell_count = nx * ny * nz;
  rcnt.node_count = gx * gy * nz;
  // These counts size the record vectors, which the numbering loops index without a bounds check,
  // so a change to either must be matched in the other. One span each way and one storey give 4
  // segments per level and 8 in all, with 8 nodes, 2 panels and 6 names.
  rcnt.segment_count = ((gx - 1) * gy + gx * (gy - 1)) * nz;
  rcnt.panel_count = (gx - 1) * (gy - 1) * nz;
  rcnt.name_count = gx + gy + nz;
  rcnt.length_x = at_x.back();
  rcnt.length_y = at_y.back();
  rcnt.height = at_z.back();

  // snprintf cuts a title that is too long for the field and keeps the terminating zero.
  std::snprintf(wkibo.name, sizeof wkibo.name, "%s", plan.title.c_str());
  wkibo.above = rcnt.above;
  wkibo.spans_x = static_cast<int16_t>(gx - 1);
  wkibo.spans_y = static_cast<int16_t>(gy - 1);
  wkibo.unit_flag = 1;
  ccpm.done_bits = plan.status;

  // The numbering of a new grid: nodes across all levels; per level the segments of the
  // lines along x, then along y; panels across all levels; margins keep record 0.
  cells.assign(static_cast<size_t>(rcnt.cell_count), IdSeg{});
  nodes.assign(static_cast<size_t>(rcnt.node_count), PSeg{});
  segs.assign(static_cast<size_t>(rcnt.segment_count), WSeg{});
  segs2.assign(static_cast<size_t>(rcnt.segment_count), WSeg2{});
  panels.assign(static_cast<size_t>(rcnt.panel_count), SSeg{});
  names.assign(static_cast<size_t>(rcnt.name_count), ASeg{});
  int32_t next_node = 0, next_seg = 0, next_panel = 0;
  for (int z = 0; z < nz; ++z)
    for (int y = 1; y < ny - 1; y += 2)
      for (int x = 1; x < nx - 1; x += 2) {
        IdSeg& c = cell(x, y, z);
        c.kind = cell_kind::node;
        c.record = next_node++;
        c.flags = node_flag::state_x;
        PSeg& p = nodes[static_cast<size_t>(c.record)];
        p.x = at_x[static_cast<size_t>(x / 2)];
        p.y = at_y[static_cast<size_t>(y / 2)];
        p.z = at_z[static_cast<size_t>(z)];
      }
  // Pass 0 walks the lines along x (y fixed and odd), pass 1 those along y, so within a level the
  // second group is numbered after the whole first group.
  for (int z = 0; z < nz; ++z)
    for (int pass = 0; pass < 2; ++pass)
      for (int line = 1; line < (pass == 0 ? ny : nx) - 1; line += 2)
        for (int k = 0; k < (pass == 0 ? nx : ny); k += 2) {
          IdSeg& c = pass == 0 ? cell(k, line, z) : cell(line, k, z);
          c.kind = cell_kind::segment;
          // Margin cells at both ends of a line get the segment kind but take no number. With nx =
          // 5, k runs over 0, 2 and 4, and only 2 gets a record.
          if (k < 2 || k > (pass == 0 ? nx : ny) - 3) continue;
          c.record = next_seg++;
          WSeg& w = segs[static_cast<size_t>(c.record)];
          w.mlwll = w.mlgir = w.mhiwll = 1;
          w.wall_column = 3;
        }
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; y += 2)
      for (int x = 0; x < nx; x += 2) {
        IdSeg& c = cell(x, y, z);
        c.kind = cell_kind::panel;
        // Cells with even x and y are panels, but those touching a margin stay unnumbered, which
        // keeps next_panel within panel_count.
        if (x >= 2 && y >= 2 && x <= nx - 3 && y <= ny - 3) c.record = next_panel++;
      }
  int32_t next_name = 0;
  // Takes the next name record, points the given cell at it and stores the line's coordinate. The
  // captured counter runs on across the three loops below, so the records lie in the order X, Y,
  // L.
  auto name = [&](IdSeg& c, const char* prefix, int number, int32_t coordinate) {
    c.record = next_name;
    ASeg& a = names[static_cast<size_t>(next_name++)];
    // The name field holds five characters: a longer name is cut there.
    std::string text(prefix);
    text += std::to_string(number);
    std::memset(a.name, 0, sizeof a.name);
    // Copying at most one byte less than the field leaves the last zero of the memset as
    // terminator.
    std::memcpy(a.name, text.data(), std::min(text.size(), sizeof a.name - 1));
    a.coordinate = coordinate;
  };
  // The names hang on margin cells of the lowest level, whose records the loops above left
  // unnumbered. Lines count from 1, so x = 3 is X2, while levels count from 0, with L0 the lowest.
  for (int x = 1; x < nx - 1; x += 2) name(cell(x, 0, 0), "X", x / 2 + 1, at_x[static_cast<size_t>(x / 2)]);
  for (int y = 1; y < ny - 1; y += 2) name(cell(0, y, 0), "Y", y / 2 + 1, at_y[static_cast<size_t>(y / 2)]);
  for (int z = 0; z < nz; ++z) name(cell(0, 0, z), "L", z, at_z[static_cast<size_t>(z)]);

  // Storey rows from the top: the roof line, one row per storey, the foundation line; row
  // nz - z holds the storey whose walls belong to level z.
  storeys.assign(static_cast<size_t>(nz + 1), Wkai{});
  // Rows run downwards while plan.storeys runs upwards. With three storeys nz is 4: row 1 is 3F
  // and takes plan.storeys[2], row 3 is 1F and takes plan.storeys[0], row 4 is the foundation
  // line.
  for (int r = 0; r <= nz; ++r) {
    Wkai& w = storeys[static_cast<size_t>(r)];
    if (r == 0) {
      std::snprintf(w.level_name, sizeof w.level_name, "RF");
    } else if (r == nz) {
      std::snprintf(w.level_name, sizeof w.level_name, "FS");
      std::snprintf(w.storey_name, sizeof w.storey_name, "F");
    } else {
      const std::string storey = std::to_string(nz - r) + "F";
      std::snprintf(w.level_name, sizeof w.level_name, "%.5s", storey.c_str());
      std::snprintf(w.storey_name, sizeof w.storey_name, "%.5s", storey.c_str());
      // The distance between vertical supports (+20), which the wall-thickness rule takes,
      // is not the storey height (+16): the two differ, so a reader of the wrong field shows.
      w.storey_height = plan.storeys[static_cast<size_t>(nz - r - 1)];
      w.support_distance = w.storey_height - kSupportsBelowStorey;
    }
  }
  concretes[0].name[0] = 'C';
  concretes[0].unit_weight = 24.0f;
}

// x runs fastest, then y, then z: with nx = ny = 5, cell (2, 1, 1) is index 32. at() checks only
// the combined index, so x and y must be kept in range by the caller: x = nx would give the first
// cell of the next row.
IdSeg& Building::cell(int x, int y, int z) { return cells.at(static_cast<size_t>((z * ny + y) * nx + x)); }
// The record number comes from the cell, whose kind is not checked here or in the two accessors
// below. The position must therefore be of the matching sort: both odd for a node, one odd for a
// segment, both even for a panel.
PSeg& Building::node(int x, int y, int z) { return nodes.at(static_cast<size_t>(cell(x, y, z).record)); }
WSeg& Building::seg(int x, int y, int z) { return segs.at(static_cast<size_t>(cell(x, y, z).record)); }
SSeg& Building::panel(int x, int y, int z) { return panels.at(static_cast<size_t>(cell(x, y, z).record)); }

int32_t Building::add_wall_list(int16_t kind, int16_t thickness) {
  WlistRecord r{};
  // The name is built before the append, so its number equals the one returned: the first list is
  // W1 and returns 1.
  std::snprintf(r.name, sizeof r.name, "W%zu", wall_lists.size() + 1);
  r.kind = kind;
  r.thickness = thickness;
  return append(wall_lists, r);
}

int32_t Building::add_beam_list(int16_t kind, int16_t width, int16_t depth) {
  GlistRecord r{};
  std::snprintf(r.name, sizeof r.name, "G%zu", beam_lists.size() + 1);
  r.kind = kind;
  r.width = width;
  r.depth = depth;
  r.shape = 1;
  return append(beam_lists, r);
}

int32_t Building::add_opening_list(const std::vector<KlistOpening>& openings) {
  Klist r{};
  std::snprintf(r.name, sizeof r.name, "AW%zu", opening_lists.size() + 1);
  r.count = static_cast<int16_t>(openings.size());
  // The second bound keeps the copy inside the record's fixed array when more openings are passed.
  for (size_t i = 0; i < openings.size() && i < kKlistOpenings; ++i) r.openings[i] = openings[i];
  return append(opening_lists, r);
}

int32_t Building::add_slab_list(int16_t thickness) {
  Slist r{};
  std::snprintf(r.name, sizeof r.name, "S%zu", slab_lists.size() + 1);
  r.thickness = thickness;
  return append(slab_lists, r);
}

// The list number goes to the segment record and the presence bit to the cell. The bit is or-ed
// in, so a wall, a beam and an opening can share one span cell.
void Building::wall(int x, int y, int z, int32_t list) {
  seg(x, y, z).wall_list = list;
  cell(x, y, z).flags |= 0x1;
}

void Building::beam(int x, int y, int z, int32_t list) {
  seg(x, y, z).beam_list = list;
  cell(x, y, z).flags |= 0x4;
}

void Building::opening(int x, int y, int z, int32_t list) {
  seg(x, y, z).opening_list = list;
  cell(x, y, z).flags |= 0x2;
}

void Building::special_load(int x, int y, int z, int kind, int16_t list, int16_t further) {
  // The list sits in the low 16 bits and the further spans in the high 16: list 3 over 2 further
  // spans is 0x00020003. Going through uint16_t stops a negative list from spreading its sign into
  // the upper half.
  seg(x, y, z).special_load[kind] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(further)) << 16 |
                                                         static_cast<uint16_t>(list));
  // Kinds 0 to 3 set bits 0x10, 0x20, 0x40 and 0x80, clear of the member bits below them.
  cell(x, y, z).flags |= 0x10u << kind;
}

void Building::slab(int x, int y, int z, int32_t list) {
  SSeg& p = panel(x, y, z);
  p.strip_slab[0] = static_cast<int16_t>(list);
  p.ref_x_index = static_cast<int16_t>(x);
  p.ref_y_index = static_cast<int16_t>(y);
  // The reference point is the panel's corner with the lowest x and y: panel (2, 2) takes node (1,
  // 1), at 0, 0.
  const PSeg& corner = node(x - 1, y - 1, z);
  p.ref_x = corner.x;
  p.ref_y = corner.y;
  p.ref_z = corner.z;
  cell(x, y, z).flags |= 0x1;
}

void Building::node_beam(int x, int y, int z, int entry, int16_t list, int16_t length, int16_t direction) {
  CantileverBeamSlot& b = node(x, y, z).cantilever[entry];
  b.beam_list = list;
  b.length = length;
  b.quadrant = direction;
  static constexpr int16_t kUnit[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  // The offset is the unit vector times the length: direction 2 with length 1500 gives dx = -1500,
  // dy = 0. The mask keeps the table index within 0 to 3, while quadrant stores the direction as
  // given.
  b.dx = static_cast<int16_t>(kUnit[direction & 3][0] * length);
  b.dy = static_cast<int16_t>(kUnit[direction & 3][1] * length);
  // Sets the common bit and one for the entry: entry 0 gives 0x11, entry 1 gives 0x21.
  cell(x, y, z).flags |= 0x1u | (0x10u << entry);
}

void Building::write() const {
  using calc_test::write_table;
  // Single records are wrapped in a one-element vector because write_table takes a whole table.
  write_table(F_WKIBO, std::vector<Wkibo>{wkibo});
  write_table(F_RCNT, std::vector<Rcnt>{rcnt});
  write_table(F_CCPM, std::vector<Ccpm>{ccpm});
  write_table(F_IDSEG, cells);
  write_table(F_P_SEG, nodes);
  write_table(F_W_SEG, segs);
  write_table(F_W_SEG2, segs2);
  write_table(F_S_SEG, panels);
  write_table(F_A_SEG, names);
  write_table(F_WKAI, storeys);
  write_table(F_JIS_K, std::vector<JisK>{jis_k});
  write_table(F_WLIST, wall_lists);
  write_table(F_GLIST, beam_lists);
  write_table(F_KLIST, opening_lists);
  write_table(F_SLIST, slab_lists);
  write_table(F_MCONC, concretes);
  write_table(F_MTETSU, bars);
}

// Starts from the box's tables, reads back what must survive, then writes the plan's tables over
// them. The reads of F_MCONC and F_JIS_K have to come before b.write(), which replaces both.
void write_box_input(int spans_x, int spans_y, int storeys, int wall_thickness, int windows) {
  calc_test::write_box_building(spans_x, spans_y, storeys);  // the storey tables, masters and settings
  for (int16_t id : {F_WL_ELM, F_GL_ELM, F_KICNT, F_KW_KJCW, F_KW_KJGW}) wfc_del(id);
  Plan plan;
  plan.spans_x.assign(static_cast<size_t>(spans_x), 6000);
  plan.spans_y.assign(static_cast<size_t>(spans_y), 4000);
  plan.storeys.assign(static_cast<size_t>(storeys), 3000);
  Building b(plan);
  const int32_t wall = b.add_wall_list(1, wall_thickness);
  const int32_t slab = b.add_slab_list(150);
  // A reference into the vector: adding another slab list could move the records and leave it
  // dangling.
  Slist& s = b.slab_lists.back();
  const Mload load = calc_test::read_table<Mload>(F_MLOAD).at(0);
  s.finish_load = 600;
  s.load_master = 1;
  s.use_master = 1;
  std::memcpy(s.loads, load.load, sizeof s.loads);
  std::memcpy(s.master_name, load.load_name, sizeof load.load_name);
  // Without this and the next line, write() would put the Building's own default records in place
  // of the box's.
  b.concretes = calc_test::read_table<Mconc>(F_MCONC);
  b.jis_k = calc_test::read_table<JisK>(F_JIS_K).at(0);
  int32_t opening = 0;
  if (windows == 1) {
    KlistOpening window{};
    window.ref_x = 1000, window.ref_y = 900, window.width = 1200, window.height = 1200;
    opening = b.add_opening_list({window});
  } else if (windows >= 2) {
    KlistOpening first{};
    first.ref_x = 1000, first.ref_y = 900, first.width = 800, first.height = 1200;
    KlistOpening second = first;
    // The first window ends at 1800 and the second runs from 2600 to 3400, so both fit the shorter
    // span of 4000.
    second.ref_x = 2600;
    opening = b.add_opening_list({first, second});
  }
  auto wall_at = [&](int x, int y, int z) {
    b.wall(x, y, z, wall);
    if (windows) b.opening(x, y, z, opening);
  };
  // Level 0 is skipped: walls belong to the level at their top, so one storey gives walls and
  // slabs on level 1 only.
  for (int z = 1; z < b.nz; ++z) {
    // Odd y with even x gives the spans along x, and the next pair of loops those along y. The
    // bounds leave out the margins.
    for (int y = 1; y < b.ny - 1; y += 2)
      for (int x = 2; x < b.nx - 1; x += 2) wall_at(x, y, z);
    for (int x = 1; x < b.nx - 1; x += 2)
      for (int y = 2; y < b.ny - 1; y += 2) wall_at(x, y, z);
    for (int y = 2; y < b.ny - 2; y += 2)
      for (int x = 2; x < b.nx - 2; x += 2) b.slab(x, y, z, slab);
  }
  b.write();
  wfc_close_all();
}

}  // namespace yk_test
